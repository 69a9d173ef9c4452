#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "NiEngineLock.h"
#include "NiEngineLockGuard.h"
#include "Win32ThreadDetail.h"

TEST(NiEngineLock, RecursiveEntryKeepsOwnerUntilLastUnlock)
{
    NiEngineLock kLock;
    EXPECT_EQ(kLock.GetOwningThreadId(), 0u);
    kLock.Lock();
    kLock.Lock();
    EXPECT_EQ(kLock.GetOwningThreadId(), GetCurrentThreadId());
    EXPECT_EQ(kLock.GetLockDepth(), 2u);
    kLock.Unlock();
    EXPECT_EQ(kLock.GetOwningThreadId(), GetCurrentThreadId());
    EXPECT_EQ(kLock.GetLockDepth(), 1u);
    kLock.Unlock();
    EXPECT_EQ(kLock.GetOwningThreadId(), 0u);
    EXPECT_EQ(kLock.GetLockDepth(), 0u);
}

TEST(NiEngineLock, ExcludesOtherThreads)
{
    NiEngineLock kLock;
    uint64_t uiCounter = 0;
    std::vector<std::thread> kThreads;
    for (int i = 0; i < 4; i++)
    {
        kThreads.emplace_back(
            [&]
            {
                for (int j = 0; j < 20000; j++)
                {
                    NiEngineLockGuard kOuter(kLock);
                    NiEngineLockGuard kInner(kLock);
                    EXPECT_EQ(kLock.GetOwningThreadId(), GetCurrentThreadId());
                    uiCounter++;
                }
            });
    }
    for (std::thread& kThread : kThreads)
        kThread.join();
    EXPECT_EQ(uiCounter, 80000u);
    EXPECT_EQ(kLock.GetLockDepth(), 0u);
}

// A lock taken while the process still ran one thread (the plain path) keeps out a thread started afterwards, and
// leaving it wakes that thread. Run in a fresh process, the only way to start with a single thread.
TEST(NiEngineLockDeathTest, TakenAloneExcludesAndWakesALaterThread)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool bAlone = detail::IsSingleThreadedProcess();
            NiEngineLock kLock;
            kLock.Lock();
            std::atomic<bool> bEntered{false};
            std::thread kThread(
                [&]
                {
                    kLock.Lock();
                    bEntered.store(true);
                    kLock.Unlock();
                });
            // Time for the thread to find the lock held and go to sleep on it.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const bool bKeptOut = !bEntered.load();
            kLock.Unlock();
            kThread.join();
            std::exit(bAlone && bKeptOut && bEntered.load() && kLock.GetOwningThreadId() == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
