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
    std::thread kOther;
    {
        CAppGlobalLockGuard kHeld;
        kOther = std::thread(
            [&]
            {
                CAppGlobalLockGuard kInner;
                bEntered = true;
            });
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        EXPECT_FALSE(bEntered);
    }
    kOther.join();
    EXPECT_TRUE(bEntered);
    EXPECT_EQ(CAppGlobalLock::Get().GetDepth(), 0);
}
