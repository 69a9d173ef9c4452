/*
 * Serves blocks of 1 to MAX_BLOCK_SIZE bytes from one pool per byte size, with a per-thread cache
 * of free lists in front. Allocate and Free try the cache first; the slow paths create it, refill
 * it from the pool or hand blocks back in batches. A cache carries the generation number of its
 * pool object, so lists left over from a destroyed pool are dropped, not used. When a thread ends,
 * its cache is flushed to the live pool and closed.
 */
#include "NiSmallObjectPool.h"

#include "NiSmallObjectPool.inl"

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>

namespace
{
// A thread keeps up to about 16 KB of free blocks per size (between 64 and 256 blocks) and moves a quarter of
// that between its cache and the pool at once.
constexpr uint32_t kCacheBytesPerSize = 16384;
constexpr uint32_t kCacheMaxBlocks = 256;
constexpr uint32_t kCacheMinBlocks = 64;
// Sizes the block arrays on the stack: a refill moves at most 64 blocks, a give-back at most 128.
constexpr uint32_t kCacheMaxMove = kCacheMaxBlocks / 2;

constexpr uint16_t CacheCapacityFor(uint32_t uiSize)
{
    // Rounds up to a multiple of 8. Size 1 gives 2048 blocks, cut to 256; size 100 has stride 104
    // and gives 157.
    const uint32_t uiStride = (uiSize + 7u) & ~7u;
    const uint32_t uiBlocks = kCacheBytesPerSize / uiStride;
    return static_cast<uint16_t>(uiBlocks < kCacheMinBlocks   ? kCacheMinBlocks
                                 : uiBlocks > kCacheMaxBlocks ? kCacheMaxBlocks
                                                              : uiBlocks);
}

using NiSmallObjectPoolDetail::NextCachedBlock;
using NiSmallObjectPoolDetail::SetNextCachedBlock;

// The constructor adds 1 to the old value, so generations start at 1 and 0 can mark a cache that
// has no pool yet.
std::atomic<uint32_t> s_uiPoolGeneration{0};
// The live pool object, for the thread-exit flush.
std::atomic<NiSmallObjectPool*> s_pkLivePool{nullptr};
} // namespace

// The capacities as a table: the free path reads one entry instead of dividing.
static constexpr std::array<uint16_t, NiSmallObjectPool::MAX_BLOCK_SIZE + 1> MakeCacheCapacities()
{
    std::array<uint16_t, NiSmallObjectPool::MAX_BLOCK_SIZE + 1> kTable{};
    for (uint32_t uiSize = 1; uiSize <= NiSmallObjectPool::MAX_BLOCK_SIZE; uiSize++)
        kTable[uiSize] = CacheCapacityFor(uiSize);
    return kTable;
}
constinit const std::array<uint16_t, NiSmallObjectPool::MAX_BLOCK_SIZE + 1> NiSmallObjectPool::ms_ausCacheCapacity =
    MakeCacheCapacities();

// Drops the lists without following them, because the blocks may lie in memory already freed.
void NiSmallObjectPool::ForgetCache(ThreadCache* pkCache)
{
    std::memset(pkCache->m_ausCount, 0, sizeof(pkCache->m_ausCount));
    std::memset(pkCache->m_apvHead, 0, sizeof(pkCache->m_apvHead));
}

// Gives the thread's cached blocks back when the thread ends, as long as their pool object still exists.
struct NiSmallObjectPool::ThreadCacheOwner
{
    ThreadCache* m_pkCache = nullptr;
    ~ThreadCacheOwner()
    {
        NiSmallObjectPool* pkPool = s_pkLivePool.load(std::memory_order_acquire);
        if (m_pkCache && pkPool && pkPool->m_uiGeneration == m_pkCache->m_uiGeneration)
            pkPool->FlushCache(m_pkCache);
        std::free(m_pkCache);
        m_pkCache = nullptr;
        // Frees later in this thread's exit go straight to their pools.
        ms_pkThreadCache = nullptr;
        // Without this flag, a free from a later thread-local destructor would create a new cache
        // after its owner is gone.
        ms_bThreadCacheClosed = true;
    }
};

constinit thread_local NiSmallObjectPool::ThreadCache* NiSmallObjectPool::ms_pkThreadCache = nullptr;
constinit thread_local bool NiSmallObjectPool::ms_bThreadCacheClosed = false;

NiSmallObjectPool::NiSmallObjectPool()
    : m_uiTargetChunkSize(NiFixedBlockPool::TARGET_CHUNK_SIZE),
      m_uiGeneration(s_uiPoolGeneration.fetch_add(1, std::memory_order_relaxed) + 1)
{
    for (uint32_t ui = 0; ui < MAX_BLOCK_SIZE; ui++)
        m_akPools[ui].Initialize(ui + 1);
    // Published last, so a thread that loads the pointer sees initialized pools.
    s_pkLivePool.store(this, std::memory_order_release);
}

NiSmallObjectPool::~NiSmallObjectPool()
{
    NiSmallObjectPool* pkSelf = this;
    // Clears the pointer only while it still names this object; a pool constructed later stays
    // registered.
    s_pkLivePool.compare_exchange_strong(pkSelf, nullptr, std::memory_order_acq_rel);
    // The calling thread's cache holds blocks of chunks freed below: forget them.
    if (ms_pkThreadCache && ms_pkThreadCache->m_uiGeneration == m_uiGeneration)
        ForgetCache(ms_pkThreadCache);
    for (uint32_t ui = 0; ui < MAX_BLOCK_SIZE; ui++)
        m_akPools[ui].Shutdown();
}

void* NiSmallObjectPool::Allocate(uint32_t uiSize)
{
    // Size 0 wraps to the largest unsigned value, so one comparison turns away both 0 and
    // oversized requests.
    if (uiSize - 1 < MAX_BLOCK_SIZE)
    {
        if (void* pvBlock = AllocateCached(uiSize))
            return pvBlock;
    }
    return AllocateSlow(uiSize);
}

void NiSmallObjectPool::Free(void* pvBlock, uint32_t uiSize)
{
    if (uiSize - 1 < MAX_BLOCK_SIZE && FreeCached(pvBlock, uiSize))
        return;
    FreeSlow(pvBlock, uiSize);
}

NiSmallObjectPool::ThreadCache* NiSmallObjectPool::AcquireThreadCache()
{
    ThreadCache* pkCache = ms_pkThreadCache;
    if (!pkCache)
    {
        if (ms_bThreadCacheClosed)
            return nullptr;
        // Constructed when the thread first passes here, which registers the destructor that runs
        // at thread exit.
        static thread_local ThreadCacheOwner tls_kOwner;
        pkCache = static_cast<ThreadCache*>(std::malloc(sizeof(ThreadCache)));
        if (!pkCache)
            return nullptr;
        tls_kOwner.m_pkCache = pkCache;
        ms_pkThreadCache = pkCache;
        // Matches no new pool's generation, so the check below clears the uninitialized memory
        // from malloc.
        pkCache->m_uiGeneration = 0;
    }
    if (pkCache->m_uiGeneration != m_uiGeneration)
    {
        // Left over from an earlier pool object: its blocks are gone with it.
        ForgetCache(pkCache);
        pkCache->m_uiGeneration = m_uiGeneration;
    }
    return pkCache;
}

void* NiSmallObjectPool::AllocateSlow(uint32_t uiSize)
{
    if (uiSize == 0 || uiSize > MAX_BLOCK_SIZE)
        return nullptr;
    ThreadCache* pkCache = AcquireThreadCache();
    NiFixedBlockPool& kPool = m_akPools[uiSize - 1];
    if (!pkCache)
        return kPool.Allocate();

    void* pvBlock = pkCache->m_apvHead[uiSize];
    if (pvBlock)
    {
        pkCache->m_apvHead[uiSize] = NextCachedBlock(pvBlock);
        pkCache->m_ausCount[uiSize]--;
        return pvBlock;
    }
    void* apvBlocks[kCacheMaxMove];
    // A quarter of the capacity: 64 blocks at capacity 256, 16 at capacity 64.
    const uint32_t uiTaken = kPool.AllocateBatch(apvBlocks, ms_ausCacheCapacity[uiSize] / 4);
    if (uiTaken == 0)
        return nullptr;
    // Keep the rest in allocation order: the next allocations walk the chunk upwards.
    void* pvHead = nullptr;
    // Links from the last block down to block 1, which ends as the head; block 0 goes to the
    // caller. With 16 taken, 15 stay cached; with 1, the loop does not run.
    for (uint32_t ui = uiTaken; ui-- > 1;)
    {
        SetNextCachedBlock(apvBlocks[ui], pvHead);
        pvHead = apvBlocks[ui];
    }
    pkCache->m_apvHead[uiSize] = pvHead;
    pkCache->m_ausCount[uiSize] = static_cast<uint16_t>(uiTaken - 1);
    return apvBlocks[0];
}

void NiSmallObjectPool::FreeSlow(void* pvBlock, uint32_t uiSize)
{
    if (uiSize == 0 || uiSize > MAX_BLOCK_SIZE)
        return;
    ThreadCache* pkCache = AcquireThreadCache();
    NiFixedBlockPool& kPool = m_akPools[uiSize - 1];
    if (!pkCache)
    {
        kPool.Free(pvBlock);
        return;
    }

    const uint16_t usCapacity = ms_ausCacheCapacity[uiSize];
    if (pkCache->m_ausCount[uiSize] >= usCapacity)
    {
        // Give half of the cache back to the pool; the most recently freed (warm) blocks stay.
        void* apvBlocks[kCacheMaxMove];
        const uint32_t uiKeep = usCapacity / 2;
        void* pvLast = pkCache->m_apvHead[uiSize];
        // Stops at the last block to keep: with capacity 256, 127 steps from the head reach block
        // 128.
        for (uint32_t ui = 1; ui < uiKeep; ui++)
            pvLast = NextCachedBlock(pvLast);
        void* pvGive = NextCachedBlock(pvLast);
        SetNextCachedBlock(pvLast, nullptr);
        uint32_t uiGiven = 0;
        // A full list of 227 keeps 113 blocks and gives back 114, within the array's 128 slots.
        while (pvGive)
        {
            apvBlocks[uiGiven++] = pvGive;
            pvGive = NextCachedBlock(pvGive);
        }
        kPool.FreeBatch(apvBlocks, uiGiven);
        pkCache->m_ausCount[uiSize] = static_cast<uint16_t>(uiKeep);
    }
    // The freed block becomes the head, so the next allocation of this size on this thread reuses
    // it first.
    SetNextCachedBlock(pvBlock, pkCache->m_apvHead[uiSize]);
    pkCache->m_apvHead[uiSize] = pvBlock;
    pkCache->m_ausCount[uiSize]++;
}

void NiSmallObjectPool::FlushThreadCache()
{
    ThreadCache* pkCache = ms_pkThreadCache;
    // Flushes the calling thread's cache only, and only when its blocks belong to this pool
    // object.
    if (pkCache && pkCache->m_uiGeneration == m_uiGeneration)
        FlushCache(pkCache);
}

void NiSmallObjectPool::FlushCache(ThreadCache* pkCache)
{
    void* apvBlocks[kCacheMaxMove];
    for (uint32_t uiSize = 1; uiSize <= MAX_BLOCK_SIZE; uiSize++)
    {
        void* pvBlock = pkCache->m_apvHead[uiSize];
        while (pvBlock)
        {
            uint32_t uiCount = 0;
            // A list may be longer than the array: 256 blocks go back in two batches of 128. The
            // links are read before the batch is freed.
            while (pvBlock && uiCount < kCacheMaxMove)
            {
                apvBlocks[uiCount++] = pvBlock;
                pvBlock = NextCachedBlock(pvBlock);
            }
            m_akPools[uiSize - 1].FreeBatch(apvBlocks, uiCount);
        }
        pkCache->m_apvHead[uiSize] = nullptr;
        pkCache->m_ausCount[uiSize] = 0;
    }
}
