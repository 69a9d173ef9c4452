/*
 * Drives a frame timer from a hand-set performance counter, so each expected time is exact and no
 * test waits. The counter must be in place before the timer is built and initialised. Each test
 * then adds counts and ticks, and a tick without new counts yields no frame.
 */
#include "CAppFrameTimer.h"
#include "CAppDevDataControlManager.h"
#include "CAppScalarData.h"
#include "DataItemTestSupport.h"
#include "Win32Detail.h"

namespace
{
constexpr int64_t COUNTS_PER_SECOND = 10000000; // the layer's performance-counter frequency

// Drives the performance counter by hand while it lives.
class ManualCounter
{
public:
    // The override receives the address of m_iValue, so Add takes effect at once and the object
    // must stay where it is.
    explicit ManualCounter(int64_t iStart) : m_iValue(iStart) { detail::SetPerformanceCounterOverride(&m_iValue); }
    ~ManualCounter() { detail::SetPerformanceCounterOverride(nullptr); }
    void Add(int64_t iCounts) { m_iValue += iCounts; }

private:
    int64_t m_iValue;
};

} // namespace

class CAppFrameTimerTest : public DataRegistryFixture
{
protected:
    void TearDown() override
    {
        CAppDevDataControlManager::DestroyInstance();
        DataRegistryFixture::TearDown();
    }
};

TEST_F(CAppFrameTimerTest, TicksFollowTheCounterAndReportTheRateEachSecond)
{
    ManualCounter kCounter(123456789);
    CAppFrameTimer kTimer;
    kTimer.Init(60);
    EXPECT_FALSE(kTimer.Tick()); // no advance
    EXPECT_EQ(0.0f, kTimer.GetFrameTime());

    CAppDataItem* pkRate =
        CAppDevDataControlManager::GetInstance() ? CAppDataRegistry::GetInstance()->Find("DID_FRAMERATE") : nullptr;
    ASSERT_NE(nullptr, pkRate);
    RecordingObserver kObserver;
    pkRate->AddObserver(&kObserver);
    for (int i = 0; i < 8; ++i)
    {
        kCounter.Add(COUNTS_PER_SECOND / 8);
        EXPECT_TRUE(kTimer.Tick());
        EXPECT_FLOAT_EQ(0.125f, kTimer.GetFrameTime());
        // Refused ticks are not counted as frames: 16 calls in this loop still give a rate of 8.
        EXPECT_FALSE(kTimer.Tick());
    }
    EXPECT_EQ(8, kTimer.GetFramesPerSecond());
    EXPECT_EQ(8u, static_cast<CAppNumericData*>(pkRate)->GetUInt());
    EXPECT_EQ(1u, kObserver.m_kHeard.size());
    EXPECT_FLOAT_EQ(1.0f, kTimer.GetAccumTime());
}

TEST_F(CAppFrameTimerTest, SixtiethsStillAdvanceAfterTenDays)
{
    ManualCounter kCounter(0);
    CAppFrameTimer kTimer;
    kTimer.Init(60);
    // 864,000 seconds: a float there has steps of 0.0625, so adding 1/60 to it would change
    // nothing.
    kCounter.Add(10LL * 24 * 3600 * COUNTS_PER_SECOND);
    EXPECT_TRUE(kTimer.Tick());
    for (int i = 0; i < 120; ++i)
    {
        // Integer division gives 166,666 counts; the lost fraction adds up to 8 microseconds over
        // 120 frames, well inside the tolerance.
        kCounter.Add(COUNTS_PER_SECOND / 60);
        ASSERT_TRUE(kTimer.Tick()) << i;
        EXPECT_NEAR(1.0 / 60.0, kTimer.GetFrameTime(), 1e-6);
    }
    EXPECT_NEAR(10.0 * 24 * 3600 + 2.0, kTimer.GetAccumTimeDouble(), 1e-3);
}
