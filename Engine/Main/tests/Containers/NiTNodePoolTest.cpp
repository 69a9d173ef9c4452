/*
 * Checks the static node pool behind the pooled lists and maps by its exact block and free counts.
 * The tests first take and return raw nodes, then let containers of different types, and finally
 * several threads, draw from the same pool. The fixture purges the pool around each test, since
 * the counts are only predictable from an empty start.
 */
#include "NiTNodePool.h"
#include "NiTPointerList.h"
#include "NiTPointerMap.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
// Each test starts from an empty pool; no pooled container is alive between tests.
class NiTNodePoolTest : public ::testing::Test
{
protected:
    void SetUp() override { NiTNodePool::Purge(); }
    void TearDown() override { NiTNodePool::Purge(); }
};

TEST_F(NiTNodePoolTest, BlocksOf2048NodesSpendOneNodeOnTheBlockList)
{
    EXPECT_EQ(NiTNodePool::GetBlockCount(), 0u);
    std::vector<void*> kNodes;
    kNodes.push_back(NiTNodePool::Allocate());
    EXPECT_EQ(NiTNodePool::GetBlockCount(), 1u);
    // Of the 2048 nodes one links the block and one was just handed out, which leaves 2046.
    EXPECT_EQ(NiTNodePool::GetFreeCount(), 2046u);

    while (kNodes.size() < 2047)
        kNodes.push_back(NiTNodePool::Allocate());
    EXPECT_EQ(NiTNodePool::GetBlockCount(), 1u); // the 2047th used the last free node
    EXPECT_EQ(NiTNodePool::GetFreeCount(), 0u);

    // With no free node left, this request has to bring in a second block.
    kNodes.push_back(NiTNodePool::Allocate());
    EXPECT_EQ(NiTNodePool::GetBlockCount(), 2u);

    for (void* pvNode : kNodes)
        NiTNodePool::Free(pvNode);
    EXPECT_EQ(NiTNodePool::GetFreeCount(), 2u * 2047u);
    EXPECT_EQ(NiTNodePool::GetBlockCount(), 2u); // the pool never shrinks before a purge
}

TEST_F(NiTNodePoolTest, NodesComeOutZeroedAndFreedNodesAreReused)
{
    auto* pkNode = static_cast<NiTNodePool::Node*>(NiTNodePool::Allocate());
    for (void* pvWord : pkNode->m_apvWord)
        EXPECT_EQ(pvWord, nullptr);
    pkNode->m_apvWord[0] = pkNode;
    pkNode->m_apvWord[1] = pkNode;
    pkNode->m_apvWord[2] = pkNode;
    // Words 0 and 1 go back dirty and still come out null below, but word 2 must already be null
    // when the node is freed.
    pkNode->m_apvWord[2] = nullptr; // emptied by its owner before it goes back
    NiTNodePool::Free(pkNode);

    auto* pkAgain = static_cast<NiTNodePool::Node*>(NiTNodePool::Allocate());
    // The node freed last is handed out first, ahead of the other free ones.
    EXPECT_EQ(pkAgain, pkNode);
    for (void* pvWord : pkAgain->m_apvWord)
        EXPECT_EQ(pvWord, nullptr);
    NiTNodePool::Free(pkAgain);
}

TEST_F(NiTNodePoolTest, MapsAndListsOfAnyTypeShareThePool)
{
    {
        NiTPointerMap<std::uint16_t, std::uint16_t> kShorts;
        NiTPointerMap<float, void*> kFloats;
        NiTPointerList<double*> kList;
        kShorts.SetAt(1, 2);
        kFloats.SetAt(1.5f, nullptr);
        kList.AddTail(nullptr);
        EXPECT_EQ(NiTNodePool::GetBlockCount(), 1u);
        // 2047 - 3 = 2044: each entry costs one node, and the containers themselves take none from
        // the pool.
        EXPECT_EQ(NiTNodePool::GetFreeCount(), 2044u);
    }
    EXPECT_EQ(NiTNodePool::GetFreeCount(), 2047u);
}

TEST_F(NiTNodePoolTest, ThreadsAllocateAndFreeAtTheSameTime)
{
    constexpr int iThreads = 6;
    std::vector<std::thread> kThreads;
    for (int t = 0; t < iThreads; t++)
    {
        kThreads.emplace_back(
            [t]
            {
                NiTPointerMap<std::uint32_t, std::uint32_t> kMap;
                // 3000 entries exceed the 2047 nodes of a block, so the threads also compete in
                // adding blocks. The maps are local to their threads; only the pool is shared.
                for (std::uint32_t i = 0; i < 3000; i++)
                    kMap.SetAt(i, static_cast<std::uint32_t>(t));
                for (std::uint32_t i = 0; i < 3000; i += 2)
                    kMap.RemoveAt(i);
                std::uint32_t uiValue = 0;
                // 2999 is odd and so survives the removal of the even keys.
                EXPECT_TRUE(kMap.GetAt(2999, uiValue));
                EXPECT_EQ(uiValue, static_cast<std::uint32_t>(t));
                EXPECT_EQ(kMap.GetCount(), 1500u);
            });
    }
    for (std::thread& kThread : kThreads)
        kThread.join();
    // The number of blocks depends on how the threads overlapped, so the check is relative. It
    // holds only after the joins, when the maps' destructors have returned their nodes.
    EXPECT_EQ(NiTNodePool::GetFreeCount(), NiTNodePool::GetBlockCount() * 2047u);
}
} // namespace
