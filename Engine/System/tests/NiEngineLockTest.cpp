#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "NiEngineLock.h"
#include "NiEngineLockGuard.h"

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
