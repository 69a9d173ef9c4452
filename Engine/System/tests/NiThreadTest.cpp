/*
 * Takes plain and looped threads from creation to deletion and checks the status, counts and
 * return values seen on the way. A thread is created suspended, so a test can configure it before
 * Resume lets its procedure run. The procedures live on the test's stack, so a resumed thread is
 * waited for before the test returns. Looped threads are stepped through a pair of semaphores: the
 * test waits for done, then signals start to release one unit.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "NiLoopedThread.h"
#include "NiLoopedThreadProcedure.h"
#include "NiSemaphore.h"
#include "NiSystemTestFixtures.h"
#include "NiThread.h"
#include "NiThreadProcedure.h"

namespace
{
using NiThreadTest = NiMemoryTest;

class ReturnValueProcedure : public NiThreadProcedure
{
public:
    uint32_t ThreadProcedure(NiThread*) override
    {
        m_bRan = true;
        return 42;
    }
    std::atomic<bool> m_bRan{false};
};

class CountingProcedure : public NiLoopedThreadProcedure
{
public:
    explicit CountingProcedure(uint32_t uiStopAfter) : m_uiStopAfter(uiStopAfter) {}
    // The unit that returns false is counted too: with a limit of 2 the first unit gives 1 < 2 and
    // goes on, the second gives 2 < 2 and ends the loop.
    bool LoopedProcedure(NiThread*) override { return ++m_uiUnits < m_uiStopAfter; }
    std::atomic<uint32_t> m_uiUnits{0};
    uint32_t m_uiStopAfter;
};
} // namespace

TEST_F(NiThreadTest, RunsItsProcedureOnceResumed)
{
    EXPECT_EQ(NiThread::Create(nullptr), nullptr);

    ReturnValueProcedure kProcedure;
    NiThread* pkThread = NiThread::Create(&kProcedure, 0xFFFFFFFFu);
    ASSERT_NE(pkThread, nullptr);
    EXPECT_EQ(pkThread->GetStatus(), NiThread::SUSPENDED);
    EXPECT_EQ(pkThread->GetPriority(), NiThread::NORMAL);
    EXPECT_EQ(pkThread->GetReturnValue(), 0xFFFFFFFFu);
    EXPECT_FALSE(pkThread->WaitForCompletion()); // a suspended thread is not waited for

    EXPECT_TRUE(pkThread->SetPriority(NiThread::NORMAL));
    EXPECT_FALSE(pkThread->SetPriority(7));
    EXPECT_EQ(pkThread->GetPriority(), NiThread::NORMAL);
    EXPECT_TRUE(pkThread->SetPriority(NiThread::BELOW_NORMAL));
    EXPECT_EQ(pkThread->GetPriority(), NiThread::BELOW_NORMAL);
    EXPECT_TRUE(pkThread->SetAffinity(1, 0x2));
    EXPECT_EQ(pkThread->GetProcessor(), 1u);
    EXPECT_EQ(pkThread->GetAffinityMask(), 0x2u);
    pkThread->SetName("worker");
    EXPECT_STREQ(pkThread->GetName(), "worker");

    // Suspend and Resume return the suspend count from before the call. Creation leaves it at 1
    // and Suspend raises it to 2; the first Resume lowers it to 1, so the thread stays suspended,
    // and the second brings it to 0 and the thread runs.
    EXPECT_EQ(pkThread->Suspend(), 1);
    EXPECT_EQ(pkThread->Resume(), 2);
    EXPECT_EQ(pkThread->GetStatus(), NiThread::SUSPENDED);
    EXPECT_EQ(pkThread->Resume(), 1);
    EXPECT_TRUE(pkThread->WaitForCompletion());
    EXPECT_TRUE(kProcedure.m_bRan);
    EXPECT_EQ(pkThread->GetReturnValue(), 42u);
    EXPECT_EQ(pkThread->GetStatus(), NiThread::COMPLETE);
    delete pkThread;
}

TEST_F(NiThreadTest, DeletingAThreadThatNeverRanDoesNotWait)
{
    ReturnValueProcedure kProcedure;
    NiThread* pkThread = NiThread::Create(&kProcedure);
    ASSERT_NE(pkThread, nullptr);
    delete pkThread;
    EXPECT_FALSE(kProcedure.m_bRan);
}

TEST_F(NiThreadTest, LoopedThreadRunsOneUnitPerSignalUntilStopped)
{
    CountingProcedure kProcedure(1000);
    NiLoopedThread* pkThread = NiLoopedThread::Create(&kProcedure);
    ASSERT_NE(pkThread, nullptr);
    ASSERT_EQ(pkThread->Resume(), 1);
    for (int i = 0; i < 3; ++i)
    {
        // The first Wait comes before any start signal, so done has to be signalled once before a
        // unit has run.
        pkThread->GetDoneSemaphore().Wait();
        pkThread->GetStartSemaphore().Signal();
    }
    // Shutdown follows the third start signal with no Wait on done between them, yet the third
    // unit must still run and be counted. A loop stopped this way returns 0.
    pkThread->Shutdown();
    EXPECT_TRUE(pkThread->WaitForCompletion());
    EXPECT_EQ(kProcedure.m_uiUnits, 3u);
    EXPECT_EQ(pkThread->GetReturnValue(), 0u);
    delete pkThread;
}

TEST_F(NiThreadTest, LoopedThreadWhoseUnitFailsEndsWithOne)
{
    CountingProcedure kProcedure(2);
    NiLoopedThread* pkThread = NiLoopedThread::Create(&kProcedure);
    ASSERT_NE(pkThread, nullptr);
    pkThread->Resume();
    for (int i = 0; i < 2; ++i)
    {
        pkThread->GetDoneSemaphore().Wait();
        pkThread->GetStartSemaphore().Signal();
    }
    // No Shutdown is needed here: the second unit returns false, which ends the loop by itself
    // with a return value of 1.
    EXPECT_TRUE(pkThread->WaitForCompletion());
    EXPECT_EQ(pkThread->GetReturnValue(), 1u);
    EXPECT_EQ(kProcedure.m_uiUnits, 2u);
    delete pkThread; // shutting down a finished loop does not block

    // A looped thread that was never resumed is deleted without waiting.
    CountingProcedure kIdle(5);
    delete NiLoopedThread::Create(&kIdle);
    EXPECT_EQ(kIdle.m_uiUnits, 0u);
}

TEST_F(NiThreadTest, SemaphoreKeepsItsCountBesideTheKernelObject)
{
    NiSemaphore kSemaphore(0, 2);
    ASSERT_TRUE(kSemaphore.IsValid());
    kSemaphore.Signal();
    kSemaphore.Signal();
    kSemaphore.Signal(); // beyond the maximum: refused, the count stays
    EXPECT_EQ(kSemaphore.GetCount(), 2);
    kSemaphore.Wait();
    EXPECT_EQ(kSemaphore.GetCount(), 1);
}
