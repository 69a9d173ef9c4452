/*
 * Checks where the allocator takes memory from, how size headers and alignment come out, and that
 * freed blocks return to their pools, also across threads. Requests pass either through the
 * allocator directly or through the front ends, NiEngineAlloc and the class operators of
 * NiHeapObject, and both routes must agree on the block layout. Small blocks come from one pool
 * per size up to 256 bytes, larger or specially aligned ones from the aligned heap. Freed blocks
 * may wait in a per-thread cache, so tests that count free blocks or chunks flush it first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <random>
#include <thread>
#include <vector>

#include "NiEngineAlloc.h"
#include "NiHeapObject.h"
#include "NiSystemTestFixtures.h"

namespace
{
// Reads the four bytes just before the caller's memory, lowest byte first. The value is the total
// including the header itself: a request for 252 bytes stores 256, as bytes 0, 1, 0, 0.
uint32_t SizeHeaderOf(const void* pvMemory)
{
    const uint8_t* pucHeader = static_cast<const uint8_t*>(pvMemory) - 4;
    return uint32_t(pucHeader[0]) | uint32_t(pucHeader[1]) << 8 | uint32_t(pucHeader[2]) << 16 |
           uint32_t(pucHeader[3]) << 24;
}

// Asks the pool of each size in turn, so a false answer means that no pool holds the block,
// whatever size it was filed under.
bool InAnyPool(const void* pvBlock)
{
    NiSmallObjectPool* pkPools = NiPoolAllocator::GetSmallObjectPool();
    for (uint32_t uiSize = 1; uiSize <= NiSmallObjectPool::MAX_BLOCK_SIZE; uiSize++)
    {
        if (pkPools->GetPool(uiSize).Contains(pvBlock))
            return true;
    }
    return false;
}

// A byte array needs no padding, which lets N pick the pool exactly: SizedObject<1> is expected in
// the pool of 1-byte blocks. Memory comes from the operators inherited from NiHeapObject.
template <size_t N> struct SizedObject : public NiHeapObject
{
    unsigned char m_aucBytes[N];
};

// The 16 bytes of floats are padded to 64 by the alignment, which also exceeds what plain new
// guarantees, so new must pass the alignment on to the allocator.
struct alignas(64) OverAlignedObject : public NiHeapObject
{
    float m_afValues[4];
};

} // namespace

// Which pool (0: the aligned heap) serves a request, and whether it carries the size header.
struct NiPoolRoutingCase
{
    const char* pcName;
    uint32_t uiSize;
    uint32_t uiAlignment;
    NiMemEvent eEvent;
    // True when the caller will name the size again on freeing; such blocks need no header.
    bool bSizeKnown;
    // Block size of the expected pool, with the 4 header bytes counted in where there is a header.
    uint32_t uiExpectedPool;
    bool bExpectedHeader;
};

class NiPoolAllocatorRouting : public NiMemoryTest, public ::testing::WithParamInterface<NiPoolRoutingCase>
{
};

TEST_P(NiPoolAllocatorRouting, ServesFromTheRightPlace)
{
    const NiPoolRoutingCase& kCase = GetParam();
    uint32_t uiSize = kCase.uiSize;
    uint32_t uiAlignment = kCase.uiAlignment;
    void* pvMemory = m_kAllocator.Allocate(uiSize, uiAlignment, kCase.eEvent, kCase.bSizeKnown, nullptr, -1, nullptr);
    ASSERT_NE(pvMemory, nullptr);
    // Fills the whole request before the header is examined, so a block whose payload overlapped
    // its header would be noticed.
    std::memset(pvMemory, 0xAB, uiSize);

    const uint8_t* pucBlock = static_cast<uint8_t*>(pvMemory) - (kCase.bExpectedHeader ? 4 : 0);
    // A request for zero bytes is served as one byte: 5 in total with a header, 1 without.
    const uint32_t uiRequest = kCase.uiSize == 0 ? 1 : kCase.uiSize;
    if (kCase.bExpectedHeader)
    {
        EXPECT_EQ(SizeHeaderOf(pvMemory), uiRequest + 4);
    }
    if (kCase.uiExpectedPool != 0)
    {
        EXPECT_TRUE(Pool(kCase.uiExpectedPool).Contains(pucBlock));
    }
    else
    {
        EXPECT_FALSE(InAnyPool(pucBlock));
    }
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pvMemory) % std::max<uint32_t>(kCase.uiAlignment, 4), 0u);

    // The way of freeing has to match the allocation. A block without a header needs its size from
    // the caller, a header block tells its own, and an aligned block has to be released by the
    // aligned event.
    if (kCase.bSizeKnown)
        m_kAllocator.Deallocate(pvMemory, eMemClassDelete, uiRequest);
    else if (kCase.bExpectedHeader)
        m_kAllocator.Deallocate(pvMemory, eMemFree, NI_MEM_SIZE_UNKNOWN);
    else
        m_kAllocator.Deallocate(pvMemory, eMemAlignedFree, NI_MEM_SIZE_UNKNOWN);
}

// The header decides the limit: 252 + 4 = 256 still fits the last pool, 253 + 4 = 257 goes to the
// heap, while class new without a header fits up to 256. Either an aligned event or an alignment
// other than 4 is enough to send a small request to the aligned heap, as the two 16-byte cases
// after "Aligned16" show.
INSTANTIATE_TEST_SUITE_P(
    Requests, NiPoolAllocatorRouting,
    ::testing::Values(NiPoolRoutingCase{"Alloc252", 252, 4, eMemAlloc, false, 256, true},
                      NiPoolRoutingCase{"Alloc253", 253, 4, eMemAlloc, false, 0, true},
                      NiPoolRoutingCase{"ClassNew256", 256, 4, eMemClassNew, true, 256, false},
                      NiPoolRoutingCase{"ClassNew257", 257, 4, eMemClassNew, true, 0, false},
                      NiPoolRoutingCase{"ClassNewArray100", 100, 4, eMemClassNewArray, false, 104, true},
                      NiPoolRoutingCase{"ClassNewZero", 0, 4, eMemClassNew, true, 1, false},
                      NiPoolRoutingCase{"AllocZero", 0, 4, eMemAlloc, false, 5, true},
                      NiPoolRoutingCase{"Aligned16", 16, 16, eMemAlignedAlloc, false, 0, false},
                      NiPoolRoutingCase{"AlignedEventAlignment4", 16, 4, eMemAlignedAlloc, false, 0, false},
                      NiPoolRoutingCase{"OtherAlignment", 16, 8, eMemAlloc, false, 0, false},
                      NiPoolRoutingCase{"Alloc4000", 4000, 4, eMemAlloc, false, 0, true}),
    [](const ::testing::TestParamInfo<NiPoolRoutingCase>& kInfo) { return std::string(kInfo.param.pcName); });

TEST(NiFixedBlockPoolSizes, BlocksPerChunk)
{
    const struct
    {
        uint32_t uiSize;
        uint32_t uiBlocks;
    } akCases[] = {{1, 255}, {100, 255}, {101, 253}, {128, 200}, {200, 128}, {252, 101}, {256, 100}};
    // The count is 25600 divided by the block size, rounded down and capped at 255: 25600 / 101
    // gives 253, 25600 / 252 gives 101, and 25600 / 100 would be 256 but stops at 255.
    for (const auto& kCase : akCases)
        EXPECT_EQ(NiFixedBlockPool::BlocksPerChunkFor(kCase.uiSize), kCase.uiBlocks) << kCase.uiSize;
}

TEST_F(NiMemoryTest, PoolsCoverEverySizeWithTheTargetChunk)
{
    EXPECT_EQ(Pools().GetTargetChunkSize(), 25600u);
    for (uint32_t uiSize = 1; uiSize <= 256; uiSize++)
    {
        EXPECT_EQ(Pool(uiSize).GetBlockSize(), uiSize);
        EXPECT_EQ(Pool(uiSize).GetBlocksPerChunk(), NiFixedBlockPool::BlocksPerChunkFor(uiSize));
        // Pools start without chunks; the first one comes with demand.
        EXPECT_EQ(Pool(uiSize).GetChunkCount(), 0u);
    }
}

TEST_F(NiMemoryTest, FrontEndsTreatZeroAndNull)
{
    void* pvZero = NiEngineAlloc(0);
    ASSERT_NE(pvZero, nullptr);
    EXPECT_EQ(SizeHeaderOf(pvZero), 5u);
    NiEngineFree(pvZero);

    auto* pkObject = new SizedObject<1>;
    EXPECT_TRUE(Pool(1).Contains(pkObject));
    delete pkObject;

    void* pvAligned = NiEngineAlignedAlloc(0, 32);
    ASSERT_NE(pvAligned, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pvAligned) % 32, 0u);
    NiEngineAlignedFree(pvAligned);

    // Null is accepted by the plain, aligned, scalar, array and direct ways of freeing, and must
    // not disturb the free counts checked at the end.
    NiEngineFree(nullptr);
    NiEngineAlignedFree(nullptr);
    SizedObject<8>* pkNull = nullptr;
    delete pkNull;
    SizedObject<8>* pkNullArray = nullptr;
    delete[] pkNullArray;
    m_kAllocator.Deallocate(nullptr, eMemFree, NI_MEM_SIZE_UNKNOWN);
    Pools().FlushThreadCache();
    // Pool 5 served the zero-byte request, one byte plus header. After the flush, its free blocks
    // must add up to everything its chunks hold.
    EXPECT_EQ(Pool(5).GetFreeBlockCount(), Pool(5).GetChunkCount() * Pool(5).GetBlocksPerChunk());
}

TEST_F(NiMemoryTest, ClassOperatorsUseScalarPoolsAndArrayHeaders)
{
    auto* pk256 = new SizedObject<256>;
    EXPECT_TRUE(Pool(256).Contains(pk256));
    delete pk256;

    auto* pk257 = new SizedObject<257>;
    EXPECT_FALSE(InAnyPool(pk257));
    delete pk257;

    auto* pkArray = new SizedObject<16>[4];
    // Writes the last byte of the last element, the far end of what the array asked for.
    pkArray[3].m_aucBytes[15] = 1;
    delete[] pkArray;

    auto* pkAligned = new OverAlignedObject;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pkAligned) % 64, 0u);
    delete pkAligned;
    auto* pkAlignedArray = new OverAlignedObject[3];
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pkAlignedArray) % 64, 0u);
    delete[] pkAlignedArray;
}

// Heap blocks of the front ends' fast path and of the allocator's full path are one kind: either side frees and
// reallocates what the other made, and the header names the total size on both.
TEST_F(NiMemoryTest, FrontEndHeapBlocksMixWithTheFullPath)
{
    // 253 is the smallest request that misses the pools once the header is added. 4092 and 4093
    // give totals of 4096 and 4097, one on either side of that size.
    for (uint32_t uiSize : {253u, 256u, 1000u, 4092u, 4093u, 70000u})
    {
        SCOPED_TRACE(uiSize);
        void* pvFront = NiEngineAlloc(uiSize);
        ASSERT_NE(pvFront, nullptr);
        EXPECT_FALSE(InAnyPool(pvFront));
        EXPECT_EQ(SizeHeaderOf(pvFront), uiSize + 4);
        // With a 4-byte header in front, the payload can only be 8-aligned if the block itself
        // starts 4 bytes before such a boundary.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(pvFront) % 8, 0u);
        std::memset(pvFront, 0x5A, uiSize);
        uint32_t uiNewSize = uiSize * 2;
        uint32_t uiAlignment = NI_MEM_DEFAULT_ALIGNMENT;
        void* pvGrown = m_kAllocator.Reallocate(pvFront, uiNewSize, uiAlignment, eMemAlloc, false, NI_MEM_SIZE_UNKNOWN,
                                                nullptr, -1, nullptr);
        ASSERT_NE(pvGrown, nullptr);
        // The last byte of the old contents shows that the full old size, read from the front
        // end's header, was carried over.
        EXPECT_EQ(static_cast<unsigned char*>(pvGrown)[uiSize - 1], 0x5A);
        m_kAllocator.Deallocate(pvGrown, eMemFree, NI_MEM_SIZE_UNKNOWN);

        uint32_t uiFullSize = uiSize;
        uint32_t uiFullAlignment = NI_MEM_DEFAULT_ALIGNMENT;
        void* pvFull = m_kAllocator.Allocate(uiFullSize, uiFullAlignment, eMemAlloc, false, nullptr, -1, nullptr);
        ASSERT_NE(pvFull, nullptr);
        std::memset(pvFull, 0xA5, uiSize);
        NiEngineFree(pvFull);

        uiFullSize = uiSize;
        void* pvKnown = m_kAllocator.Allocate(uiFullSize, uiFullAlignment, eMemClassNew, true, nullptr, -1, nullptr);
        ASSERT_NE(pvKnown, nullptr);
        // No header here, so the operator relies on the size passed to it. Without the 4 extra
        // bytes, 253 and 256 fit a pool while the larger sizes are heap blocks, and freeing must
        // make the same choice as the allocation.
        NiHeapObject::operator delete(pvKnown, uiSize);
    }
}

TEST_F(NiMemoryTest, EightByteValuesStayAligned)
{
    // Arrays of pointers from NiEngineAlloc and objects with pointers from class-level new.
    std::vector<void*> kBlocks;
    for (uint32_t uiSize = 8; uiSize <= 512; uiSize += 8)
    {
        // Three live blocks per size look beyond the first in a chunk. A request for 8 bytes
        // totals 12 with its header, and blocks packed 12 bytes apart could not all be 8-aligned.
        for (int i = 0; i < 3; i++)
        {
            void* pvMemory = NiEngineAlloc(uiSize);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(pvMemory) % 8, 0u) << uiSize;
            kBlocks.push_back(pvMemory);
        }
    }
    for (void* pvMemory : kBlocks)
        NiEngineFree(pvMemory);
    for (int i = 0; i < 10; i++)
    {
        auto* pkObject = new SizedObject<24>;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(pkObject) % 8, 0u);
        delete pkObject;
    }
}

TEST_F(NiMemoryTest, AllocationFailsOutsideTheMemoryManagersLifetime)
{
    NiMemoryManager::Shutdown();
    // The front ends report the missing manager differently: NiEngineAlloc returns null, while
    // class-level new throws as C++ callers of new expect.
    EXPECT_EQ(NiEngineAlloc(16), nullptr);
    EXPECT_THROW(new SizedObject<16>, std::bad_alloc);
    // The address is made up, so the call has to return before it looks for a header at address
    // 60.
    NiEngineFree(reinterpret_cast<void*>(uintptr_t(64))); // ignored: no allocator
    // Puts the fixture's allocator back in charge for whatever runs after the test body.
    ASSERT_TRUE(NiMemoryManager::Startup(&m_kAllocator));
}

TEST_F(NiMemoryTest, ReallocateKeepsContentsAcrossPoolsAndHeap)
{
    uint32_t uiSize = 40;
    uint32_t uiAlignment = 4;
    auto* pucMemory =
        static_cast<uint8_t*>(m_kAllocator.Allocate(uiSize, uiAlignment, eMemAlloc, false, nullptr, -1, nullptr));
    for (uint32_t ui = 0; ui < 40; ui++)
        pucMemory[ui] = static_cast<uint8_t>(ui);

    // Shrinking a header block keeps it.
    uiSize = 20;
    EXPECT_EQ(m_kAllocator.Reallocate(pucMemory, uiSize, uiAlignment, eMemAlloc, false, NI_MEM_SIZE_UNKNOWN, nullptr,
                                      -1, nullptr),
              pucMemory);
    // The size argument is written back: the caller learns that the kept block still offers its
    // original 40 bytes, not the 20 asked for.
    EXPECT_EQ(uiSize, 40u);

    // The walk crosses the limit of the pools: 204 bytes in total fit one, 604 and 4004 do not.
    // The drop to 30 then cuts the part whose contents are guaranteed.
    const uint32_t auiSizes[] = {200, 600, 4000, 30, 250};
    uint32_t uiKept = 40;
    for (uint32_t uiNew : auiSizes)
    {
        uiSize = uiNew;
        pucMemory = static_cast<uint8_t*>(m_kAllocator.Reallocate(pucMemory, uiSize, uiAlignment, eMemAlloc, false,
                                                                  NI_MEM_SIZE_UNKNOWN, nullptr, -1, nullptr));
        ASSERT_NE(pucMemory, nullptr);
        // Compared with the written-back size, not with uiNew, because a block that is kept on
        // shrinking reports its larger capacity.
        EXPECT_EQ(SizeHeaderOf(pucMemory) - 4, uiSize);
        // Only the smallest size seen so far is sure to have survived: 40 for the first three
        // steps, then 30, also after growing to 250.
        uiKept = std::min(uiKept, uiNew);
        for (uint32_t ui = 0; ui < uiKept; ui++)
            ASSERT_EQ(pucMemory[ui], static_cast<uint8_t>(ui)) << uiNew;
    }
    m_kAllocator.Deallocate(pucMemory, eMemFree, NI_MEM_SIZE_UNKNOWN);

    // Without a header: the caller knows the sizes; shrinking from the heap into a pool keeps the prefix.
    uiSize = 300;
    pucMemory =
        static_cast<uint8_t*>(m_kAllocator.Allocate(uiSize, uiAlignment, eMemClassNew, true, nullptr, -1, nullptr));
    for (uint32_t ui = 0; ui < 300; ui++)
        pucMemory[ui] = static_cast<uint8_t>(ui * 7);
    uiSize = 64;
    // Nothing in the block tells its old size, so the caller passes 300; after the move to the
    // pool, the free below must name 64.
    pucMemory = static_cast<uint8_t*>(
        m_kAllocator.Reallocate(pucMemory, uiSize, uiAlignment, eMemClassNew, true, 300, nullptr, -1, nullptr));
    EXPECT_TRUE(Pool(64).Contains(pucMemory));
    for (uint32_t ui = 0; ui < 64; ui++)
        ASSERT_EQ(pucMemory[ui], static_cast<uint8_t>(ui * 7));
    m_kAllocator.Deallocate(pucMemory, eMemClassDelete, 64);

    // Aligned reallocation stays on the aligned heap with its alignment.
    uiSize = 48;
    uiAlignment = 64;
    pucMemory = static_cast<uint8_t*>(
        m_kAllocator.Allocate(uiSize, uiAlignment, eMemAlignedAlloc, false, nullptr, -1, nullptr));
    std::memset(pucMemory, 0x5A, 48);
    uiSize = 1000;
    // Neither the caller nor a header names the old size here, yet the 48 bytes must survive the
    // move.
    pucMemory = static_cast<uint8_t*>(m_kAllocator.Reallocate(pucMemory, uiSize, uiAlignment, eMemAlignedRealloc, false,
                                                              NI_MEM_SIZE_UNKNOWN, nullptr, -1, nullptr));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(pucMemory) % 64, 0u);
    EXPECT_EQ(pucMemory[47], 0x5A);
    m_kAllocator.Deallocate(pucMemory, eMemAlignedFree, NI_MEM_SIZE_UNKNOWN);
}

TEST_F(NiMemoryTest, ThreadsShareThePoolsWithoutLosingBlocks)
{
    constexpr int kThreads = 8;
    // Blocks handed from one thread to the next are freed on another thread than their own.
    std::vector<std::vector<void*>> kHandOver(kThreads);
    std::vector<std::thread> kWorkers;
    for (int iThread = 0; iThread < kThreads; iThread++)
    {
        kWorkers.emplace_back(
            [iThread, &kHandOver]
            {
                // Seeding with the thread number gives each thread its own repeatable sequence of
                // requests.
                std::mt19937 kRandom(static_cast<unsigned>(iThread));
                std::vector<std::pair<uint8_t*, uint32_t>> kLive;
                for (int i = 0; i < 20000; i++)
                {
                    // Two of three draws allocate until 500 blocks are live. An empty list forces
                    // an allocation, since the other branch takes a remainder by its size.
                    if (kLive.size() < 500 && (kRandom() % 3 != 0 || kLive.empty()))
                    {
                        // Sizes from 1 to 300 mix pool blocks with heap blocks, which begin at
                        // 253.
                        uint32_t uiSize = 1 + kRandom() % 300;
                        auto* pucMemory = static_cast<uint8_t*>(NiEngineAlloc(uiSize));
                        ASSERT_NE(pucMemory, nullptr);
                        std::memset(pucMemory, iThread + 1, uiSize);
                        kLive.emplace_back(pucMemory, uiSize);
                    }
                    else
                    {
                        size_t uiPick = kRandom() % kLive.size();
                        auto [pucMemory, uiSize] = kLive[uiPick];
                        // Each thread fills its blocks with its own number plus one, so a block
                        // handed out to two threads at once shows up as a foreign byte.
                        for (uint32_t ui = 0; ui < uiSize; ui++)
                            ASSERT_EQ(pucMemory[ui], iThread + 1);
                        NiEngineFree(pucMemory);
                        // The last entry fills the gap, which removes the picked one without
                        // shifting the rest.
                        kLive[uiPick] = kLive.back();
                        kLive.pop_back();
                    }
                }
                for (auto& kEntry : kLive)
                    kHandOver[iThread].push_back(kEntry.first);
            });
    }
    // The freeing threads read the lists the workers fill, so the workers have to be finished
    // first.
    for (std::thread& kWorker : kWorkers)
        kWorker.join();

    std::vector<std::thread> kFreers;
    for (int iThread = 0; iThread < kThreads; iThread++)
    {
        kFreers.emplace_back(
            [iThread, &kHandOver]
            {
                // Each thread frees the next one's list, with thread 7 wrapping round to list 0,
                // so each list is freed exactly once.
                for (void* pvMemory : kHandOver[(iThread + 1) % kThreads])
                    NiEngineFree(pvMemory);
            });
    }
    for (std::thread& kFreer : kFreers)
        kFreer.join();

    // Every thread's cache went back at its exit: all blocks are free again, with at most one spare chunk.
    Pools().FlushThreadCache();
    for (uint32_t uiSize = 1; uiSize <= 256; uiSize++)
    {
        NiFixedBlockPool& kPool = Pool(uiSize);
        // Fewer free blocks than this would mean a block was lost between threads, more that one
        // was returned twice.
        EXPECT_EQ(kPool.GetFreeBlockCount(), kPool.GetChunkCount() * kPool.GetBlocksPerChunk()) << uiSize;
        EXPECT_LE(kPool.GetChunkCount(), 1u) << uiSize;
    }
}

TEST_F(NiMemoryTest, FreeingTwoChunksOfBlocksKeepsOneChunk)
{
    const uint32_t uiBlocks = Pool(64).GetBlocksPerChunk();
    std::vector<SizedObject<64>*> kObjects;
    // Blocks of 64 bytes reach the cap of 255 per chunk, so these 510 objects cannot fit into
    // fewer than two chunks.
    for (uint32_t ui = 0; ui < 2 * uiBlocks; ui++)
        kObjects.push_back(new SizedObject<64>);
    EXPECT_GE(Pool(64).GetChunkCount(), 2u);
    for (SizedObject<64>* pkObject : kObjects)
        delete pkObject;
    Pools().FlushThreadCache();
    // Blocks still in this thread's cache would keep their chunks in use, hence the flush above.
    // Of the emptied chunks one stays as a reserve and the others are released.
    EXPECT_EQ(Pool(64).GetChunkCount(), 1u);
    EXPECT_TRUE(Pool(64).HasReserveChunk());
}
