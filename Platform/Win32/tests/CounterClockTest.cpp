#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>
#include <vector>

#include "CounterClock.h"
#include "Win32Detail.h"
#include "windows.h"

namespace
{
// Hand-driven sources: the counter and the monotonic clock answer what the test set.
std::uint64_t g_uiTicks = 0;
std::uint64_t g_uiNs = 0;
std::uint64_t FakeTicks()
{
    return g_uiTicks;
}
std::uint64_t FakeNs()
{
    return g_uiNs;
}
using FakeClock = detail::CounterClock<&FakeTicks, &FakeNs>;
constexpr std::uint64_t kMs = 1000000;
} // namespace

class CounterClockTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_uiTicks = 5000;
        g_uiNs = 1000 * kMs;
    }
    // Both sources advance together, three ticks a nanosecond.
    static void Advance(std::uint64_t uiNs)
    {
        g_uiNs += uiNs;
        g_uiTicks += uiNs * 3;
    }
    // Calibrates kClock over 2 ms and returns its reading at the end.
    static std::uint64_t Calibrate(FakeClock& kClock)
    {
        EXPECT_EQ(kClock.Now(), g_uiNs);
        Advance(FakeClock::kCalibrationNs);
        EXPECT_EQ(kClock.Now(), g_uiNs);
        return g_uiNs;
    }
};

TEST_F(CounterClockTest, LearnsTheRateThenReadsTheCounterAlone)
{
    FakeClock kClock(true);
    // Before the counter was measured over long enough, the monotonic clock answers.
    EXPECT_EQ(kClock.Now(), g_uiNs);
    Advance(kMs);
    EXPECT_EQ(kClock.Now(), g_uiNs);
    Advance(kMs);
    const std::uint64_t uiCalibrated = g_uiNs;
    EXPECT_EQ(kClock.Now(), uiCalibrated);
    // Within the window the monotonic clock is not read: a stuck one does not hold the clock back.
    g_uiTicks += 3 * kMs;
    EXPECT_EQ(kClock.Now(), uiCalibrated + kMs);
    // A counter a little behind the one that set the base point (another processor's) reads the base point.
    g_uiTicks = 5000 + 3 * 2 * kMs - 30;
    g_uiNs += 10 * kMs;
    EXPECT_EQ(kClock.Now(), uiCalibrated);
    EXPECT_TRUE(kClock.IsCounting());
}

TEST_F(CounterClockTest, FollowsTheMonotonicClockAcrossWindows)
{
    FakeClock kClock(true);
    Calibrate(kClock);
    std::uint64_t uiLast = 0;
    // Uneven steps across many windows (which grow to the longest): every reading is the monotonic time.
    for (int i = 0; i < 400; ++i)
    {
        Advance((i % 7 + 1) * 3 * kMs + 123);
        const std::uint64_t uiNow = kClock.Now();
        EXPECT_EQ(uiNow, g_uiNs) << i;
        EXPECT_GE(uiNow, uiLast);
        uiLast = uiNow;
    }
    EXPECT_TRUE(kClock.IsCounting());
}

TEST_F(CounterClockTest, SlowCounterStaysWithinToleranceAndNeverStepsBack)
{
    FakeClock kClock(true);
    Calibrate(kClock);
    // The counter runs 0.01 % slower than it did while measured: each check refines the rate.
    std::uint64_t uiLast = 0;
    for (int i = 0; i < 2000; ++i)
    {
        g_uiNs += kMs;
        g_uiTicks += 3 * kMs - 300;
        const std::uint64_t uiNow = kClock.Now();
        EXPECT_GE(uiNow, uiLast);
        uiLast = uiNow;
    }
    EXPECT_TRUE(kClock.IsCounting());
    EXPECT_LT(std::llabs(std::int64_t(g_uiNs - uiLast)), std::int64_t(FakeClock::kToleranceNs));
}

TEST_F(CounterClockTest, CounterThatJumpsHandsOverToTheMonotonicClock)
{
    struct Case
    {
        const char* pcName;
        std::int64_t iTickJump;
    };
    const Case akCases[] = {{"forward by an hour", std::int64_t(3 * 3600 * 1000 * kMs)},
                            {"forward by 20 ms", std::int64_t(3 * 20 * kMs)},
                            {"back by a second", -std::int64_t(3 * 1000 * kMs)}};
    for (const Case& kCase : akCases)
    {
        SetUp();
        FakeClock kClock(true);
        Calibrate(kClock);
        Advance(kMs);
        const std::uint64_t uiBefore = kClock.Now();
        // Past the window (or behind its start), the check finds the counter out of step.
        Advance(FakeClock::kMaxWindowNs);
        g_uiTicks += std::uint64_t(kCase.iTickJump);
        const std::uint64_t uiAfter = kClock.Now();
        EXPECT_FALSE(kClock.IsCounting()) << kCase.pcName;
        EXPECT_GE(uiAfter, uiBefore) << kCase.pcName;
        // From then on readings follow the monotonic clock, offset by what was handed out at most.
        Advance(5 * kMs);
        EXPECT_EQ(kClock.Now(), uiAfter + 5 * kMs) << kCase.pcName;
    }
}

TEST_F(CounterClockTest, WithoutAnInvariantCounterReadsTheMonotonicClock)
{
    FakeClock kClock(false);
    EXPECT_FALSE(kClock.IsCounting());
    g_uiTicks = 0;
    EXPECT_EQ(kClock.Now(), g_uiNs);
    Advance(7 * kMs);
    EXPECT_EQ(kClock.Now(), g_uiNs);
}

TEST(ProgramClockTest, KeepsPaceWithTheMonotonicClockOnEveryThread)
{
    // Threads read the program clock together, each seeing it never step back, and it keeps within a
    // millisecond of the monotonic clock while the counter is learnt and after.
    std::vector<std::thread> kThreads;
    std::atomic<int> iFaults{0};
    for (int t = 0; t < 4; ++t)
        kThreads.emplace_back(
            [&]
            {
                std::uint64_t uiLast = 0;
                const std::uint64_t uiEnd = detail::MonotonicNanoseconds() + 30 * kMs;
                while (detail::MonotonicNanoseconds() < uiEnd)
                {
                    const std::uint64_t uiBefore = detail::MonotonicNanoseconds();
                    const std::uint64_t uiNow = detail::ProgramClockNanoseconds();
                    const std::uint64_t uiAfter = detail::MonotonicNanoseconds();
                    if (uiNow < uiLast || uiNow + kMs < uiBefore || uiNow > uiAfter + kMs)
                        ++iFaults;
                    uiLast = uiNow;
                }
            });
    for (std::thread& kThread : kThreads)
        kThread.join();
    EXPECT_EQ(iFaults.load(), 0);
    // QueryPerformanceCounter counts the same clock in 100 ns units.
    LARGE_INTEGER kCounter;
    ASSERT_TRUE(QueryPerformanceCounter(&kCounter));
    const std::int64_t iNs = std::int64_t(detail::MonotonicNanoseconds());
    EXPECT_LT(std::abs(kCounter.QuadPart * 100 - iNs), std::int64_t(kMs));
}
