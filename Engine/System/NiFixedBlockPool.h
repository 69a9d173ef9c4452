// NiFixedBlockPool: the blocks of one size (1..256 bytes) of the small-object allocator.
//
// Blocks come from chunks of min(25600 / size, 255) blocks. At most one completely free chunk is kept in
// reserve, so that allocating and freeing at a chunk boundary does not reach the system heap every time; a
// second chunk that empties is released. Each pool has its own recursive lock; pools of different sizes never
// block each other. The owning chunk of a freed block is found by binary search over the chunks sorted by
// address. Blocks are laid out at a stride rounded up to 8 bytes so that 64-bit values in them stay aligned:
// pools whose size is 4 more than a multiple of 8 (the blocks of header-carrying requests) start their blocks
// 4 bytes past an 8-byte boundary, so that the memory after the 4-byte size header is 8-byte aligned.
// Failure: Allocate returns null when the system heap has no memory for a new chunk.
#pragma once

#include <cstdint>

#include "NiEngineLock.h"
#include "NiPoolChunk.h"

class NiFixedBlockPool
{
public:
    static constexpr uint32_t TARGET_CHUNK_SIZE = 25600;

    NiFixedBlockPool();
    ~NiFixedBlockPool();

    NiFixedBlockPool(const NiFixedBlockPool&) = delete;
    NiFixedBlockPool& operator=(const NiFixedBlockPool&) = delete;

    // Sets the block size (1..256); the pool must hold no chunk.
    void Initialize(uint32_t uiBlockSize);
    // Frees every chunk, whether its blocks are in use or not.
    void Shutdown();

    void* Allocate();
    // Returns a block of this pool; a pointer that is not a block of this pool is ignored (false).
    bool Free(void* pvBlock);

    // Several blocks under one acquisition of the lock; returns how many were taken (fewer only on failure).
    uint32_t AllocateBatch(void** ppvBlocks, uint32_t uiCount);
    void FreeBatch(void* const* ppvBlocks, uint32_t uiCount);

    static uint8_t BlocksPerChunkFor(uint32_t uiBlockSize);

    // Read-back for checks and tests.
    uint32_t GetBlockSize() const { return m_uiBlockSize; }
    uint8_t GetBlocksPerChunk() const { return m_ucBlocksPerChunk; }
    uint32_t GetChunkCount();
    uint32_t GetFreeBlockCount();
    bool HasReserveChunk();
    bool Contains(const void* pvBlock);
    NiEngineLock& GetLock() { return m_kLock; }

private:
    void* AllocateLocked();
    bool FreeLocked(void* pvBlock);
    int32_t CreateChunkLocked();
    void ReleaseLastChunkLocked();
    int32_t FindChunkLocked(const uint8_t* pucBlock) const;
    uint32_t SortedPositionOf(const uint8_t* pucData) const;
    bool GrowArraysLocked();

    uint32_t m_uiBlockSize;
    uint32_t m_uiStride;
    uint32_t m_uiPhase; // offset of the first block from the 8-byte aligned chunk memory
    uint8_t m_ucBlocksPerChunk;

    NiPoolChunk* m_pkChunks;
    uint32_t m_uiChunkCount;
    uint32_t m_uiChunkCapacity;
    // The chunk records sorted by address: data pointers and the record index of each.
    uint8_t** m_ppucSortedData;
    uint32_t* m_puiSortedRecord;

    int32_t m_iAllocChunk;   // chunk last used for allocation, -1 for none
    int32_t m_iFreeChunk;    // chunk last used for freeing, -1 for none
    int32_t m_iReserveChunk; // the completely free chunk kept in reserve, -1 for none
    uint32_t m_uiChunksWithFree;

    NiEngineLock m_kLock;
};
