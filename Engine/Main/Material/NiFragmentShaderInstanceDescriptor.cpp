/*
 * Gives the instance descriptor's virtual destructor its out-of-line definition.
 */
#include "NiFragmentShaderInstanceDescriptor.h"

NiFragmentShaderInstanceDescriptor::~NiFragmentShaderInstanceDescriptor() = default;
