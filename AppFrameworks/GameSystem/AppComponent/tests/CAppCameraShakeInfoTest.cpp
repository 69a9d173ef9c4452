#include "CAppCameraShakeInfo.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(CAppCameraShakeInfoTest, DampedWaveOverTheDuration)
{
    CAppCameraShakeInfo kShake;
    kShake.m_fAmplitude = 2.0f;
    kShake.m_fStartTime = 10.0f;
    kShake.m_fFrequency = 0.75f;
    kShake.m_fSign = -1.0f;
    kShake.m_fDuration = 4.0f;
    auto wave = [&](float t) { return std::cos(t * 0.75f * 6.2831855f); };
    const struct
    {
        float fTime;
        float fExpected;
    } akCases[] = {
        {10.0f, -2.0f},                      // t = 0: full strength
        {12.0f, -2.0f * wave(2.0f) * 0.5f},  // halfway: half
        {13.0f, -2.0f * wave(3.0f) * 0.25f}, // three quarters
        {14.0f, -2.0f * wave(4.0f)},         // t = duration: decay 0, so undamped
        {14.01f, 0.0f},                      // beyond the duration
        {9.0f, -2.0f * wave(-1.0f) * 1.25f}, // before the start: the formula as it stands
    };
    for (const auto& kCase : akCases)
        EXPECT_NEAR(kShake.Evaluate(kCase.fTime, 123.0f), kCase.fExpected, 1e-5f) << "time " << kCase.fTime;

    kShake.m_fDuration = 0.0f;
    EXPECT_FLOAT_EQ(kShake.Evaluate(10.0f), -2.0f);
    EXPECT_EQ(kShake.Evaluate(10.5f), 0.0f);
}
