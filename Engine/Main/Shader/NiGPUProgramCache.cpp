/*
 * Defines the destructor, the one function the abstract cache declares without making it pure.
 */
#include "NiGPUProgramCache.h"

NiGPUProgramCache::~NiGPUProgramCache() = default;
