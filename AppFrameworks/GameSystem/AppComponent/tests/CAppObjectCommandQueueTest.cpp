// The loader-thread command queue: its two lanes, Flush, the loader turns' sleeps and bursts, and a poster thread
// against both loader threads.
#include "CAppObjectCommandQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "CAppCommandBase.h"
#include "CAppGlobalLock.h"

namespace
{
std::vector<std::string> s_kRan;
std::vector<std::string> s_kDeleted;

class NamedCommand : public CAppCommandBase
{
    AppDeclareCommand(NamedCommand, CAppCommandBase)

        public : NamedCommand() = default;
    explicit NamedCommand(const char* pcName) : m_kName(pcName) {}
    ~NamedCommand() override { s_kDeleted.push_back(m_kName); }
    std::int32_t Execute() override
    {
        s_kRan.push_back(m_kName);
        return 0;
    }

private:
    std::string m_kName;
};

std::atomic<int> s_iSleeps{0};
void CountSleep(DWORD uiMilliseconds)
{
    EXPECT_EQ(uiMilliseconds, 1u);
    ++s_iSleeps;
}
void YieldSleep(DWORD)
{
    std::this_thread::yield();
}

class CAppObjectCommandQueueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_kRan.clear();
        s_kDeleted.clear();
        s_iSleeps = 0;
        SetLoaderSleepFunction(&CountSleep);
        m_pkQueue = CAppObjectCommandQueue::GetInstance();
    }
    void TearDown() override
    {
        CAppObjectCommandQueue::DestroyInstance();
        SetLoaderSleepFunction(nullptr);
    }
    CAppObjectCommandQueue* m_pkQueue = nullptr;
};

TEST_F(CAppObjectCommandQueueTest, LanesRunInOrderAndNullEntriesCountOrStop)
{
    EXPECT_FALSE(m_pkQueue->RunOneLow());
    m_pkQueue->PostLow(new NamedCommand("a"));
    m_pkQueue->PostLow(nullptr);
    m_pkQueue->PostLow(new NamedCommand("b"));
    EXPECT_TRUE(m_pkQueue->RunOneLow());
    EXPECT_TRUE(m_pkQueue->RunOneLow()); // the null entry: run, with nothing called
    EXPECT_EQ(s_kRan, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(m_pkQueue->RunOneLow());
    EXPECT_FALSE(m_pkQueue->RunOneLow());
    EXPECT_EQ(s_kRan, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(s_kDeleted, s_kRan);

    // A null entry ends one high-lane run; the next run goes on after it.
    s_kRan.clear();
    m_pkQueue->PostHigh(new NamedCommand("h1"));
    m_pkQueue->PostHigh(nullptr);
    m_pkQueue->PostHigh(new NamedCommand("h2"));
    m_pkQueue->RunAllHigh();
    EXPECT_EQ(s_kRan, (std::vector<std::string>{"h1"}));
    EXPECT_EQ(m_pkQueue->GetHighCount(), 1u);
    m_pkQueue->RunAllHigh();
    EXPECT_EQ(s_kRan, (std::vector<std::string>{"h1", "h2"}));
}

TEST_F(CAppObjectCommandQueueTest, FlushDeletesTheLowLaneUnrunAndRunsTheHighLane)
{
    m_pkQueue->PostLow(new NamedCommand("low1"));
    m_pkQueue->PostLow(new NamedCommand("low2"));
    m_pkQueue->PostHigh(new NamedCommand("high"));
    m_pkQueue->Flush();
    EXPECT_EQ(s_kRan, (std::vector<std::string>{"high"}));
    EXPECT_EQ(s_kDeleted, (std::vector<std::string>{"low1", "low2", "high"}));
    EXPECT_EQ(m_pkQueue->GetLowCount(), 0u);

    // What is still queued when the queue goes is deleted unrun.
    s_kRan.clear();
    s_kDeleted.clear();
    m_pkQueue->PostLow(new NamedCommand("left low"));
    m_pkQueue->PostHigh(new NamedCommand("left high"));
    CAppObjectCommandQueue::DestroyInstance();
    EXPECT_TRUE(s_kRan.empty());
    EXPECT_EQ(s_kDeleted, (std::vector<std::string>{"left low", "left high"}));
}

TEST_F(CAppObjectCommandQueueTest, LoaderTurnsSleepAfterBurstsAndWaitWhenIdle)
{
    // An empty low turn restarts the burst and waits for a post instead of sleeping; with the stop set the wait
    // returns at once.
    std::atomic<bool> bStopped{true};
    int32_t iBurst = 5;
    EXPECT_FALSE(LowBackgroundTurn(iBurst, bStopped));
    EXPECT_EQ(iBurst, 0);
    EXPECT_EQ(s_iSleeps, 0);

    // 91 commands in a row end with a sleep; the 92nd starts a new burst.
    for (int i = 0; i < 200; ++i)
        m_pkQueue->PostLow(new NamedCommand("c"));
    const int aiSleepsAfter[][2] = {{90, 0}, {91, 1}, {181, 1}, {182, 2}, {200, 2}};
    int iRun = 0;
    for (const auto& aiCase : aiSleepsAfter)
    {
        while (iRun < aiCase[0])
        {
            ASSERT_TRUE(LowBackgroundTurn(iBurst, bStopped));
            ++iRun;
        }
        EXPECT_EQ(s_iSleeps, aiCase[1]) << "after " << aiCase[0] << " commands";
    }
    EXPECT_EQ(s_kRan.size(), 200u);
    EXPECT_EQ(iBurst, 18);

    // The high turn sleeps after every 101 turns, whatever it ran.
    s_iSleeps = 0;
    int32_t iTurns = 0;
    for (int i = 0; i < 100; ++i)
        HighBackgroundTurn(iTurns, bStopped);
    EXPECT_EQ(s_iSleeps, 0);
    EXPECT_FALSE(HighBackgroundTurn(iTurns, bStopped));
    EXPECT_EQ(s_iSleeps, 1);
    EXPECT_EQ(iTurns, 0);
    EXPECT_EQ(CAppGlobalLock::Get().GetDepth(), 0);
}

TEST_F(CAppObjectCommandQueueTest, AnIdleTurnWaitsUntilAPostOrTheStop)
{
    std::atomic<bool> bStop{false};
    std::atomic<int> iTurnsDone{0};
    std::thread kLoader(
        [&]
        {
            int32_t iBurst = 0;
            while (LowBackgroundTurn(iBurst, bStop) || !bStop.load())
                ++iTurnsDone;
        });
    // The empty first turn waits: no further turn runs until something is posted.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(iTurnsDone, 0);
    {
        CAppGlobalLockGuard kLock;
        m_pkQueue->PostHigh(new NamedCommand("high")); // a post to either lane wakes the thread
    }
    for (int i = 0; i < 10000 && iTurnsDone == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GE(iTurnsDone, 1);
    bStop = true;
    WakeLoaderThreads();
    kLoader.join();
    EXPECT_TRUE(s_kRan.empty());
    EXPECT_EQ(s_iSleeps, 0);
}

class CountingCommand : public CAppCommandBase
{
    AppDeclareCommand(CountingCommand, CAppCommandBase)

        public : static inline std::atomic<int> ms_iRan{0};
    static inline std::atomic<int> ms_iLive{0};
    CountingCommand() { ++ms_iLive; }
    ~CountingCommand() override { --ms_iLive; }
    std::int32_t Execute() override
    {
        // The turn holds the global lock while a command runs.
        EXPECT_EQ(CAppGlobalLock::Get().GetOwnerThreadID(), GetCurrentThreadId());
        ++ms_iRan;
        return 0;
    }
};

TEST_F(CAppObjectCommandQueueTest, APosterThreadFeedsBothLoaderThreads)
{
    SetLoaderSleepFunction(&YieldSleep);
    constexpr int kCommands = 4000;
    std::atomic<bool> bStop{false};
    std::thread kLow([&] { RunLowBackground(bStop); });
    std::thread kHigh([&] { RunHighBackground(bStop); });
    std::thread kPoster(
        [&]
        {
            for (int i = 0; i < kCommands; ++i)
            {
                CAppGlobalLockGuard kLock;
                if (i % 4 == 0)
                    CAppObjectCommandQueue::GetInstance()->PostHigh(new CountingCommand);
                else
                    CAppObjectCommandQueue::GetInstance()->PostLow(new CountingCommand);
            }
        });
    kPoster.join();
    for (int i = 0; i < 20000 && CountingCommand::ms_iRan < kCommands; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    bStop = true;
    WakeLoaderThreads();
    kLow.join();
    kHigh.join();
    EXPECT_EQ(CountingCommand::ms_iRan, kCommands);
    EXPECT_EQ(CountingCommand::ms_iLive, 0);
}
} // namespace
