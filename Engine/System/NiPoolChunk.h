// NiPoolChunk: one chunk of equally sized blocks inside an NiFixedBlockPool.
//
// Free blocks form a list inside the chunk: the first byte of a free block holds the index of the next free
// block, so a chunk holds at most 255 blocks. Owned and locked by its pool.
#pragma once

#include <cstdint>

struct NiPoolChunk
{
    uint8_t* m_pucData;    // first block; blocks follow at the pool's stride
    uint8_t m_ucFirstFree; // index of the first free block (meaningless when none is free)
    uint8_t m_ucFreeCount; // number of free blocks
};
