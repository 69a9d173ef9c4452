// NiSmallObjectPool: the 256 fixed-size pools of the small-object allocator, one per block size 1..256.
//
// Each thread keeps a cache of free blocks per size in front of the pools (about 16 KB per size, 64 to 256
// blocks, chained through the blocks themselves), so that the common allocate/free pair takes no lock; the
// cache is refilled from and returned to its pool in batches under the pool's lock. Cached blocks are free
// blocks of their own pool that the pool does not see yet: a thread's cache gives half back when it fills up,
// everything when the thread ends, and on FlushThreadCache. A block may be freed on another thread than the
// one that allocated it. The pool object is created and destroyed by NiPoolAllocator on the main thread while
// no other engine thread runs; destroying it frees every chunk.
// The cache's fast path (a block from or into the calling thread's cache, nothing else) is inline in
// NiSmallObjectPool.inl, for the few allocator front ends that take it without a call.
// Failure: Allocate returns null when no chunk can be created.
#pragma once

#include <array>
#include <cstdint>

#include "NiFixedBlockPool.h"

class NiSmallObjectPool
{
public:
    static constexpr uint32_t MAX_BLOCK_SIZE = 256;

    NiSmallObjectPool();
    ~NiSmallObjectPool();

    NiSmallObjectPool(const NiSmallObjectPool&) = delete;
    NiSmallObjectPool& operator=(const NiSmallObjectPool&) = delete;

    // A block of exactly uiSize bytes (1..MAX_BLOCK_SIZE), or null.
    void* Allocate(uint32_t uiSize);
    // Gives back a block of uiSize bytes that came from Allocate.
    void Free(void* pvBlock, uint32_t uiSize);

    // Returns the calling thread's cached free blocks to their pools.
    void FlushThreadCache();

    // The fast path alone: a cached block of uiSize bytes (1..MAX_BLOCK_SIZE), or null when the calling thread's
    // cache has none; a block given back into the cache, or false when Free has to take it.
    inline void* AllocateCached(uint32_t uiSize);
    inline bool FreeCached(void* pvBlock, uint32_t uiSize);

    NiFixedBlockPool& GetPool(uint32_t uiSize) { return m_akPools[uiSize - 1]; }
    uint32_t GetTargetChunkSize() const { return m_uiTargetChunkSize; }

private:
    // A thread's free blocks per size (index = size), chained through their first 8 bytes.
    struct ThreadCache
    {
        uint32_t m_uiGeneration;
        uint16_t m_ausCount[MAX_BLOCK_SIZE + 1];
        void* m_apvHead[MAX_BLOCK_SIZE + 1];
    };
    struct ThreadCacheOwner;
    friend struct ThreadCacheOwner;

    ThreadCache* AcquireThreadCache();
    void* AllocateSlow(uint32_t uiSize);
    void FreeSlow(void* pvBlock, uint32_t uiSize);
    void FlushCache(ThreadCache* pkCache);
    static void ForgetCache(ThreadCache* pkCache);

    // How many blocks of each size a thread's cache keeps at most (index = size).
    static const std::array<uint16_t, MAX_BLOCK_SIZE + 1> ms_ausCacheCapacity;
    // constinit: the inline fast path reads the pointer directly, without a thread-local initialisation call.
    static constinit thread_local ThreadCache* ms_pkThreadCache;
    static constinit thread_local bool ms_bThreadCacheClosed; // set once the thread's cache went away at thread exit

    NiFixedBlockPool m_akPools[MAX_BLOCK_SIZE];
    uint32_t m_uiTargetChunkSize;
    uint32_t m_uiGeneration; // tells a thread's cache of this pool object from one of an earlier one
};
