#include "CAppFrameTimer.h"

#include <gtest/gtest.h>

TEST(CAppFrameTimerTest, AdvancingFramesAccumulateAndCountPerSecond)
{
    CAppFrameTimer kTimer;
    kTimer.Init(60);
    EXPECT_EQ(0.0f, kTimer.GetAccumTime());
    for (int i = 0; i < 4; ++i)
        kTimer.Advance(0.25f);
    EXPECT_EQ(1.0f, kTimer.GetAccumTime());
    EXPECT_EQ(0.25f, kTimer.GetFrameTime());
    EXPECT_EQ(4, kTimer.GetFramesPerSecond());

    // Ticks follow the performance counter and never run backwards.
    float fLast = kTimer.GetCurrentTime();
    for (int i = 0; i < 100; ++i)
    {
        kTimer.Tick();
        EXPECT_GE(kTimer.GetCurrentTime(), fLast);
        fLast = kTimer.GetCurrentTime();
    }
    EXPECT_GE(kTimer.GetAccumTime(), 1.0f);
}
