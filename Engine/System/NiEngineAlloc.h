// Raw engine memory: NiEngineAlloc / NiEngineFree and the aligned pair.
//
// For engine buffers (arrays, strings, stream buffers, string-table entries). A size of 0 is served as 1 byte.
// NiEngineAlloc blocks are 4-byte aligned, and 8-byte aligned when the size is a multiple of 8; ask
// NiEngineAlignedAlloc for more. Failure: null, never an exception; callers check. Freeing null does nothing.
// Blocks of one pair must be freed with the same pair. Any thread may call these.
#pragma once

#include <cstddef>

void* NiEngineAlloc(size_t stSize);
void NiEngineFree(void* pvMemory);
void* NiEngineAlignedAlloc(size_t stSize, size_t stAlignment);
void NiEngineAlignedFree(void* pvMemory);
