/*
 * Checks the index queue's contract: a capacity fixed by the first Init, insertion and removal at
 * both ends, search by value, and use by several threads at once. The first two tests run on one
 * thread and compare exact contents. The last one pushes from two threads while the test thread
 * pops, then counts how often each value arrived.
 */
#include "CNetIndexQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{
TEST(CNetIndexQueueTest, CapacityIsFixedByInit)
{
    CNetIndexQueue queue;
    ASSERT_TRUE(queue.Init(10));
    // The second Init must leave the capacity at 10, which the refused eleventh push confirms.
    EXPECT_FALSE(queue.Init(20));
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(queue.PushBack(i));
    EXPECT_FALSE(queue.PushBack(10));
    EXPECT_FALSE(queue.PushFront(10));
    int value = -1;
    ASSERT_TRUE(queue.PopFront(&value));
    EXPECT_EQ(0, value);
    EXPECT_TRUE(queue.PushBack(10));
    EXPECT_FALSE(queue.PushBack(11));
    EXPECT_EQ(10, queue.GetCount());
}

TEST(CNetIndexQueueTest, BothEndsAndLookups)
{
    CNetIndexQueue queue;
    ASSERT_TRUE(queue.Init(8));
    int value = 0;
    EXPECT_FALSE(queue.PopFront(&value));
    EXPECT_FALSE(queue.PeekBack(&value));
    queue.PushBack(2);
    queue.PushBack(3);
    queue.PushFront(1);
    queue.PushBack(2);
    int values[8] = {};
    ASSERT_EQ(4, queue.CopyOut(values, 8));
    EXPECT_EQ((std::vector<int>{1, 2, 3, 2}), std::vector<int>(values, values + 4));
    EXPECT_TRUE(queue.Contains(3));
    EXPECT_FALSE(queue.Contains(7));

    EXPECT_TRUE(queue.Remove(2)); // the front-most 2 only
    ASSERT_EQ(3, queue.CopyOut(values, 8));
    EXPECT_EQ((std::vector<int>{1, 3, 2}), std::vector<int>(values, values + 3));
    EXPECT_FALSE(queue.Remove(9));

    ASSERT_TRUE(queue.PeekFront(&value));
    EXPECT_EQ(1, value);
    ASSERT_TRUE(queue.PopBack(&value));
    EXPECT_EQ(2, value);
    queue.Clear();
    EXPECT_EQ(0, queue.GetCount());
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(queue.PushBack(i)); // every node came back to the free list
}

TEST(CNetIndexQueueTest, ThreadsLoseNothing)
{
    CNetIndexQueue queue;
    // With 64 places for 10000 values, producers can meet a full queue and must retry.
    ASSERT_TRUE(queue.Init(64));
    constexpr int kPerThread = 5000;
    std::vector<int> seen(2 * kPerThread, 0);
    std::thread producers[2];
    for (int p = 0; p < 2; ++p)
        producers[p] = std::thread(
            [&, p]
            {
                for (int i = 0; i < kPerThread; ++i)
                    while (!queue.PushBack(p * kPerThread + i))
                        std::this_thread::yield();
            });
    int taken = 0;
    // Popping has to come before the joins: a producer spins until there is room, so joining first
    // would never return.
    while (taken < 2 * kPerThread)
    {
        int value = 0;
        if (queue.PopFront(&value))
        {
            ++seen[value];
            ++taken;
        }
    }
    for (std::thread& t : producers)
        t.join();
    // The producers push 0 to 4999 and 5000 to 9999, so a count of 0 means a lost value and 2 a
    // doubled one.
    for (int count : seen)
        ASSERT_EQ(1, count);
}
} // namespace
