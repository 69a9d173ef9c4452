/*
 * Walks one AppCountdownTimer through starting, advancing, finishing, restarting and stopping,
 * checking state, remaining time and progress on the way.
 */
#include "AppCountdownTimer.h"

#include <limits>

#include <gtest/gtest.h>

TEST(AppCountdownTimerTest, RunsDownByFrameTimeAndStopsAtZero)
{
    AppCountdownTimer kTimer;
    EXPECT_TRUE(kTimer.IsDone()); // never started
    // Start takes milliseconds while the getters and Advance use seconds: 3000 becomes 3.0, and
    // advancing 1.5 gives progress 0.5.
    kTimer.Start(3000);
    EXPECT_EQ(kTimer.GetState(), AppCountdownTimer::eRunning);
    EXPECT_FLOAT_EQ(kTimer.GetTotal(), 3.0f);
    EXPECT_FLOAT_EQ(kTimer.GetProgress(), 0.0f);
    kTimer.Advance(1.5f);
    EXPECT_TRUE(kTimer.IsRunning());
    EXPECT_FLOAT_EQ(kTimer.GetRemaining(), 1.5f);
    EXPECT_FLOAT_EQ(kTimer.GetProgress(), 0.5f);
    // Hostile frame times change nothing.
    kTimer.Advance(-4.0f);
    kTimer.Advance(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(kTimer.GetRemaining(), 1.5f);
    // Overshoots the 1.5 left by 0.5; the remainder must clamp to 0, not go negative.
    kTimer.Advance(2.0f);
    EXPECT_EQ(kTimer.GetState(), AppCountdownTimer::eDone);
    EXPECT_FLOAT_EQ(kTimer.GetRemaining(), 0.0f);
    EXPECT_FLOAT_EQ(kTimer.GetProgress(), 1.0f);
    // Starting again restarts; a zero-length start is done at once.
    kTimer.Start(500);
    EXPECT_TRUE(kTimer.IsRunning());
    kTimer.Start(0);
    EXPECT_TRUE(kTimer.IsDone());
    kTimer.Start(500);
    // Stopping a running timer counts as done, too.
    kTimer.Stop();
    EXPECT_TRUE(kTimer.IsDone());
}
