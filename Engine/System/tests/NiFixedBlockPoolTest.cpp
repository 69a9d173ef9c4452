/*
 * Drives the pool directly and watches how blocks and chunks come and go. Blocks are taken from a
 * chunk until it is full, and then another chunk is opened. Freed blocks form a list that is
 * reused from its head, and a chunk that becomes empty is kept if no other empty one is in
 * reserve. The tests hand blocks back in chosen orders and compare the chunk and free counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "NiFixedBlockPool.h"

// A pool used directly, without the allocator and thread caches in front of it.
class NiFixedBlockPoolTest : public ::testing::Test
{
protected:
    void SetUp() override { m_kPool.Initialize(100); }

    // Reports a null block but goes on, so the result has uiCount entries even after a failure.
    std::vector<void*> Take(uint32_t uiCount)
    {
        std::vector<void*> kBlocks;
        for (uint32_t ui = 0; ui < uiCount; ui++)
        {
            kBlocks.push_back(m_kPool.Allocate());
            EXPECT_NE(kBlocks.back(), nullptr);
        }
        return kBlocks;
    }

    NiFixedBlockPool m_kPool;
};

TEST_F(NiFixedBlockPoolTest, FreeBlocksChainThroughTheirFirstByte)
{
    const uint32_t uiBlocks = m_kPool.GetBlocksPerChunk();
    // A free block names the next one in a single byte, which limits how many blocks a chunk can
    // index.
    ASSERT_EQ(uiBlocks, 255u);
    std::vector<void*> kBlocks = Take(uiBlocks);
    EXPECT_EQ(m_kPool.GetChunkCount(), 1u);
    // A fresh chunk hands out its blocks in order.
    for (uint32_t ui = 1; ui < uiBlocks; ui++)
        EXPECT_GT(kBlocks[ui], kBlocks[ui - 1]);

    ASSERT_TRUE(m_kPool.Free(kBlocks[5]));
    ASSERT_TRUE(m_kPool.Free(kBlocks[9]));
    // Block 9 now heads the list and names block 5 as the next free one.
    EXPECT_EQ(*static_cast<uint8_t*>(kBlocks[9]), 5u);
    // The block freed last comes back first: 9, then 5. The chunk is then full again.
    EXPECT_EQ(m_kPool.Allocate(), kBlocks[9]);
    EXPECT_EQ(m_kPool.Allocate(), kBlocks[5]);
    EXPECT_EQ(m_kPool.GetChunkCount(), 1u);

    // A full chunk makes the next allocation open a second one.
    void* pvNext = m_kPool.Allocate();
    EXPECT_EQ(m_kPool.GetChunkCount(), 2u);
    m_kPool.Free(pvNext);
    for (void* pvBlock : kBlocks)
        m_kPool.Free(pvBlock);
}

TEST_F(NiFixedBlockPoolTest, ForeignPointersAreRefused)
{
    std::vector<void*> kBlocks = Take(2);
    uint8_t aucOutside[128];
    EXPECT_FALSE(m_kPool.Free(aucOutside));
    EXPECT_FALSE(m_kPool.Free(static_cast<uint8_t*>(kBlocks[1]) + 1)); // inside a block, not its start
    EXPECT_FALSE(m_kPool.Contains(aucOutside));
    EXPECT_TRUE(m_kPool.Contains(kBlocks[0]));
    // The refused calls must not have changed the count: 255 - 2 leaves 253.
    EXPECT_EQ(m_kPool.GetFreeBlockCount(), m_kPool.GetBlocksPerChunk() - 2u);
}

// Emptying several chunks in various orders keeps exactly one completely free chunk in reserve.
TEST_F(NiFixedBlockPoolTest, KeepsOneReserveChunkWhateverTheOrder)
{
    const uint32_t uiBlocks = m_kPool.GetBlocksPerChunk();
    const struct
    {
        const char* pcName;
        bool bReverse;
        bool bInterleave;
    } akOrders[] = {{"forward", false, false}, {"reverse", true, false}, {"interleaved", false, true}};
    for (const auto& kOrder : akOrders)
    {
        // From the second order on, the reserve chunk of the previous round is used first, so two
        // new chunks are enough to reach three.
        std::vector<void*> kBlocks = Take(3 * uiBlocks);
        ASSERT_EQ(m_kPool.GetChunkCount(), 3u) << kOrder.pcName;
        if (kOrder.bReverse)
            std::reverse(kBlocks.begin(), kBlocks.end());
        if (kOrder.bInterleave)
        {
            std::vector<void*> kMixed;
            // Take fills one chunk before the next, so the index ranges stand for chunks. Freeing
            // from the third, first and second in turn keeps all three partly used until the last
            // three calls.
            for (uint32_t ui = 0; ui < uiBlocks; ui++)
            {
                kMixed.push_back(kBlocks[2 * uiBlocks + ui]);
                kMixed.push_back(kBlocks[ui]);
                kMixed.push_back(kBlocks[uiBlocks + ui]);
            }
            kBlocks = kMixed;
        }
        for (void* pvBlock : kBlocks)
            ASSERT_TRUE(m_kPool.Free(pvBlock)) << kOrder.pcName;
        // When a second chunk becomes empty one of the two is released, so a single one is left in
        // any order.
        EXPECT_EQ(m_kPool.GetChunkCount(), 1u) << kOrder.pcName;
        EXPECT_TRUE(m_kPool.HasReserveChunk()) << kOrder.pcName;
        EXPECT_EQ(m_kPool.GetFreeBlockCount(), uiBlocks) << kOrder.pcName;
    }
}

// The first chunk stays full, so each round takes one block from the second and empties it again.
// Without the reserve, every round would open and release a chunk.
TEST_F(NiFixedBlockPoolTest, AlternatingAtAChunkBoundaryKeepsTheSpareChunk)
{
    const uint32_t uiBlocks = m_kPool.GetBlocksPerChunk();
    std::vector<void*> kBlocks = Take(uiBlocks);
    for (int i = 0; i < 100; i++)
    {
        void* pvBlock = m_kPool.Allocate();
        ASSERT_TRUE(m_kPool.Free(pvBlock));
        EXPECT_EQ(m_kPool.GetChunkCount(), 2u);
    }
    for (void* pvBlock : kBlocks)
        m_kPool.Free(pvBlock);
    // Emptying the first chunk makes two empty ones, and one of them goes.
    EXPECT_EQ(m_kPool.GetChunkCount(), 1u);
}

TEST_F(NiFixedBlockPoolTest, BatchesMoveBlocksUnderOneLock)
{
    void* apvBlocks[40];
    EXPECT_EQ(m_kPool.AllocateBatch(apvBlocks, 40), 40u);
    // The batch opened the first chunk and took 40 of its 255 blocks, leaving 215.
    EXPECT_EQ(m_kPool.GetFreeBlockCount(), m_kPool.GetBlocksPerChunk() - 40u);
    m_kPool.FreeBatch(apvBlocks, 40);
    EXPECT_EQ(m_kPool.GetFreeBlockCount(), m_kPool.GetBlocksPerChunk());
}
