/*
 * Gives the allocator interface's virtual destructor its one out-of-line definition.
 */
#include "NiEngineAllocator.h"

NiEngineAllocator::~NiEngineAllocator() = default;
