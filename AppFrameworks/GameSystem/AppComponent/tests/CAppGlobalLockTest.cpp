/*
 * Checks a process-wide lock that one thread may enter repeatedly. Owner and depth are followed on
 * a single thread first, then exclusion is tested with a second thread and with three competing
 * ones. Since the lock is shared by all the tests, each must leave it at depth 0.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "CAppGlobalLock.h"

TEST(CAppGlobalLockTest, NestedEntriesKeepOwnerAndDepthUntilTheLastLeave)
{
    CAppGlobalLock& kLock = CAppGlobalLock::Get();
    EnterGlobalLock();
    EnterGlobalLock();
    EXPECT_EQ(kLock.GetOwnerThreadID(), GetCurrentThreadId());
    EXPECT_EQ(kLock.GetDepth(), 2);
    LeaveGlobalLock();
    EXPECT_EQ(kLock.GetOwnerThreadID(), GetCurrentThreadId());
    EXPECT_EQ(kLock.GetDepth(), 1);
    LeaveGlobalLock();
    EXPECT_EQ(kLock.GetOwnerThreadID(), 0u);
    EXPECT_EQ(kLock.GetDepth(), 0);
}

TEST(CAppGlobalLockTest, AnotherThreadWaitsWhileTheLockIsHeld)
{
    std::atomic<bool> bEntered{false};
    // Declared outside the block so that the join comes after kHeld is released; joining inside
    // would deadlock, as the thread waits for that lock.
    std::thread kOther;
    {
        CAppGlobalLockGuard kHeld;
        kOther = std::thread(
            [&]
            {
                CAppGlobalLockGuard kInner;
                bEntered = true;
            });
        // A thread that starts late cannot fail this check, only make it less telling.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_FALSE(bEntered);
    }
    kOther.join();
    EXPECT_TRUE(bEntered);
    EXPECT_EQ(CAppGlobalLock::Get().GetDepth(), 0);
}

TEST(CAppGlobalLockTest, ThreadsEnteringAndNestingInTurnNeverOverlap)
{
    // A plain counter changed only under the lock: a thread let through without the mutex would lose updates (and
    // ThreadSanitizer reports the race).
    constexpr int kRounds = 20000;
    int iCounter = 0;
    auto Work = [&]
    {
        for (int i = 0; i < kRounds; ++i)
        {
            CAppGlobalLockGuard kOuter;
            // Read under the outer guard, written under the nested one: if entering the nested
            // guard let another thread in, its increment would be overwritten.
            const int iSeen = iCounter;
            {
                CAppGlobalLockGuard kNested;
                iCounter = iSeen + 1;
            }
        }
    };
    std::thread kFirst(Work);
    std::thread kSecond(Work);
    Work();
    kFirst.join();
    kSecond.join();
    EXPECT_EQ(iCounter, 3 * kRounds);
    EXPECT_EQ(CAppGlobalLock::Get().GetDepth(), 0);
    EXPECT_EQ(CAppGlobalLock::Get().GetOwnerThreadID(), 0u);
}
