// The device lock on its own: nesting on one thread, exclusion between threads, and a lock taken while the
// process ran a single thread that a thread started afterwards waits for.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "D3D9DeviceLock.h"

namespace
{
using detail::D3D9DeviceLock;
using detail::D3D9DeviceLockScope;

TEST(D3D9DeviceLock, NestsOnTheHoldingThreadAndANullScopeTakesNothing)
{
    D3D9DeviceLock kLock;
    EXPECT_FALSE(kLock.IsHeldByCaller());
    {
        D3D9DeviceLockScope kOuter(&kLock);
        D3D9DeviceLockScope kInner(&kLock);
        D3D9DeviceLockScope kNone(nullptr);
        EXPECT_TRUE(kLock.IsHeldByCaller());
        EXPECT_EQ(kLock.GetLockDepth(), 2u);
    }
    EXPECT_FALSE(kLock.IsHeldByCaller());
    EXPECT_EQ(kLock.GetLockDepth(), 0u);
}

TEST(D3D9DeviceLock, ExcludesOtherThreads)
{
    D3D9DeviceLock kLock;
    uint64_t uiCounter = 0;
    std::vector<std::thread> kThreads;
    for (int i = 0; i < 4; ++i)
    {
        kThreads.emplace_back(
            [&]
            {
                for (int j = 0; j < 20000; ++j)
                {
                    D3D9DeviceLockScope kOuter(&kLock);
                    D3D9DeviceLockScope kInner(&kLock);
                    ++uiCounter;
                }
            });
    }
    for (std::thread& kThread : kThreads)
        kThread.join();
    EXPECT_EQ(uiCounter, 80000u);
    EXPECT_FALSE(kLock.IsHeldByCaller());
}

// Run in a fresh process, the only way to start with a single thread.
TEST(D3D9DeviceLockDeathTest, TakenAloneExcludesAndWakesALaterThread)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool bAlone = detail::IsSingleThreadedProcess();
            D3D9DeviceLock kLock;
            kLock.Lock();
            std::atomic<bool> bEntered{false};
            std::thread kThread(
                [&]
                {
                    D3D9DeviceLockScope kScope(&kLock);
                    bEntered.store(true);
                });
            // Time for the thread to find the lock held and go to sleep on it.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const bool bKeptOut = !bEntered.load();
            kLock.Unlock();
            kThread.join();
            std::exit(bAlone && bKeptOut && bEntered.load() && !kLock.IsHeldByCaller() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
} // namespace
