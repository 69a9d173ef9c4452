// The loader-thread bodies: the 91-command burst rule of the low thread, the same-turn drain of the high
// thread, and real threads that wait for posts and stop between turns.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "CAppCommandBase.h"
#include "CAppGlobalLock.h"
#include "CAppHighBackgroundProc.h"
#include "CAppLowBackgroundProc.h"
#include "CAppObjectCommandQueue.h"
#include "NiThread.h"

namespace
{
std::atomic<int> g_iRuns{0};
std::vector<int> g_kRunsAtSleep;

class CountCommand : public CAppCommandBase
{
    AppDeclareCommand(CountCommand, CAppCommandBase)

        public : std::int32_t Execute() override
    {
        ++g_iRuns;
        return 0;
    }
};

// Posts another high command from inside its own run.
class ChainCommand : public CAppCommandBase
{
    AppDeclareCommand(ChainCommand, CAppCommandBase)

        public : std::int32_t Execute() override
    {
        ++g_iRuns;
        CAppObjectCommandQueue::GetInstance()->PostHigh(new CountCommand);
        return 0;
    }
};

void RecordSleep(DWORD)
{
    g_kRunsAtSleep.push_back(g_iRuns.load());
}
} // namespace

class CAppBackgroundProcTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_iRuns = 0;
        g_kRunsAtSleep.clear();
        CAppObjectCommandQueue::GetInstance();
        SetLoaderSleepFunction(&RecordSleep);
    }
    void TearDown() override
    {
        SetLoaderSleepFunction(nullptr);
        CAppObjectCommandQueue::DestroyInstance();
    }

    static void PostLow(int iCount)
    {
        CAppGlobalLockGuard kLock;
        for (int i = 0; i < iCount; ++i)
            CAppObjectCommandQueue::GetInstance()->PostLow(new CountCommand);
    }
};

TEST_F(CAppBackgroundProcTest, LowThreadRunsBurstsOf91ThenYields)
{
    CAppLowBackgroundProc kProc;
    PostLow(200);
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(kProc.Turn());
    EXPECT_EQ(g_kRunsAtSleep, (std::vector<int>{91, 182}));
    EXPECT_EQ(kProc.GetRunCount(), 18);
    // The empty lane resets the count; a stopped procedure does not wait for a post.
    kProc.Stop();
    EXPECT_FALSE(kProc.Turn());
    EXPECT_EQ(kProc.GetRunCount(), 0);
    EXPECT_EQ(g_iRuns.load(), 200);
}

TEST_F(CAppBackgroundProcTest, HighThreadDrainsPostsMadeDuringItsTurnAndYieldsEvery101stTurn)
{
    CAppHighBackgroundProc kProc;
    {
        CAppGlobalLockGuard kLock;
        CAppObjectCommandQueue::GetInstance()->PostHigh(new ChainCommand);
    }
    EXPECT_TRUE(kProc.Turn());
    EXPECT_EQ(g_iRuns.load(), 2);
    EXPECT_EQ(CAppObjectCommandQueue::GetInstance()->GetHighCount(), 0u);

    kProc.Stop(); // empty turns below return at once
    for (int iTurn = 2; iTurn <= 100; ++iTurn)
        EXPECT_FALSE(kProc.Turn());
    EXPECT_TRUE(g_kRunsAtSleep.empty());
    EXPECT_FALSE(kProc.Turn()); // the 101st turn
    EXPECT_EQ(g_kRunsAtSleep.size(), 1u);
    EXPECT_EQ(kProc.GetTurnCount(), 0);
}

TEST_F(CAppBackgroundProcTest, IdleThreadsWakeForPostsAndStopBetweenTurns)
{
    SetLoaderSleepFunction(nullptr); // two threads: the real sleep, not the recording one
    CAppLowBackgroundProc kLow;
    CAppHighBackgroundProc kHigh;
    NiThread* pkLow = NiThread::Create(&kLow);
    NiThread* pkHigh = NiThread::Create(&kHigh);
    ASSERT_NE(pkLow, nullptr);
    ASSERT_NE(pkHigh, nullptr);
    pkLow->Resume();
    pkHigh->Resume();

    // Both threads go idle and wait; posts made later still run.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    PostLow(5);
    {
        CAppGlobalLockGuard kLock;
        CAppObjectCommandQueue::GetInstance()->PostHigh(new CountCommand);
    }
    const auto kDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (g_iRuns.load() < 6 && std::chrono::steady_clock::now() < kDeadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(g_iRuns.load(), 6);

    kLow.Stop();
    kHigh.Stop();
    EXPECT_TRUE(pkLow->WaitForCompletion());
    EXPECT_TRUE(pkHigh->WaitForCompletion());
    delete pkLow;
    delete pkHigh;
    // Neither thread kept the global lock.
    EXPECT_EQ(CAppGlobalLock::Get().GetDepth(), 0);
}
