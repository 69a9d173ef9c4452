/*
 * Supplies the program class's out-of-line destructor, which adds no cleanup of its own.
 */
#include "NiGPUProgram.h"

NiGPUProgram::~NiGPUProgram() = default;
