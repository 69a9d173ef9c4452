/*
 * Checks the scalar helpers: a fast arctangent, snapping to zero, a clamped arc cosine, minimum
 * and maximum, start-up and shutdown, and a length-limited line formatter. The initialised state
 * outlives a single test, so the test that shuts it down initialises it again before ending.
 */
#include "NiMath.h"
#include "NiEngineAlloc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

TEST(NiMathTest, FastAtan2AtTheAxesAndOrigin)
{
    EXPECT_EQ(NiFastAtan2(0.0f, 0.0f), 0.0f);
    EXPECT_EQ(NiFastAtan2(0.0f, -1.0f), NI_PI);
    EXPECT_EQ(NiFastAtan2(1.0f, 0.0f), NI_HALF_PI);
    EXPECT_EQ(NiFastAtan2(-1.0f, 0.0f), -NI_HALF_PI);
    EXPECT_EQ(NiFastAtan2(0.0f, 1.0f), 0.0f);
}

TEST(NiMathTest, FastAtan2FollowsTheLibraryArctangentInEveryQuadrant)
{
    float fWorst = 0.0f;
    for (int i = 0; i < 720; i++)
    {
        // The half step samples from -179.75 degrees in steps of 0.5, which never lands on an
        // axis; the test above covers those exactly.
        const float fAngle = -NI_PI + (i + 0.5f) * (NI_TWO_PI / 720.0f);
        for (const float fRadius : {0.001f, 1.0f, 250.0f})
        {
            const float fY = fRadius * std::sin(fAngle);
            const float fX = fRadius * std::cos(fAngle);
            fWorst = std::fmax(fWorst, std::fabs(NiFastAtan2(fY, fX) - std::atan2(fY, fX)));
        }
    }
    EXPECT_LT(fWorst, 2e-5f);
}

TEST(NiMathTest, SnapToZeroKeepsSignedZerosAndLargerValues)
{
    struct Case
    {
        float fIn;
        float fOut;
        bool bSignBit;
    };
    const Case akCases[] = {
        {1e-9f, 0.0f, false}, {-1e-9f, 0.0f, false}, {1e-8f, 0.0f, false},
        {-0.0f, -0.0f, true}, {2e-8f, 2e-8f, false}, {-0.5f, -0.5f, true},
    };
    for (const Case& kCase : akCases)
    {
        float fValue = kCase.fIn;
        NiSnapToZero(fValue);
        EXPECT_EQ(fValue, kCase.fOut) << kCase.fIn;
        // Equality treats 0 and -0 as the same, so the sign bit is checked apart: a tiny negative
        // becomes +0, while an input of -0 stays -0.
        EXPECT_EQ(std::signbit(fValue), kCase.bSignBit) << kCase.fIn;
    }
}

TEST(NiMathTest, ClampedACosAndMinMax)
{
    // Without the clamp to 1, the arc cosine of 1.5 would be NaN.
    EXPECT_EQ(NiClampedACos(1.5f), 0.0f);
    EXPECT_EQ(NiClampedACos(-1.0f), NI_PI);
    EXPECT_NEAR(NiClampedACos(0.0f), NI_HALF_PI, 1e-6f);
    EXPECT_EQ(NiMinFloat(1.0f, 2.0f), 1.0f);
    EXPECT_EQ(NiMaxFloat(1.0f, 2.0f), 2.0f);
    // With a NaN the second value wins, as the comparisons are written.
    EXPECT_EQ(NiMinFloat(NAN, 2.0f), 2.0f);
}

TEST(NiMathTest, InitAndShutdownControlTheTable)
{
    NiMathInit();
    // Repeated initialisation is allowed and not counted: one shutdown undoes both calls.
    NiMathInit();
    EXPECT_TRUE(NiMathIsInitialized());
    NiMathShutdown();
    EXPECT_FALSE(NiMathIsInitialized());
    NiMathInit();
    EXPECT_TRUE(NiMathIsInitialized());
}

TEST(NiMathTest, FormatLineCutsAtTheBlockSize)
{
    char* pcLine = NiMathFormatLine(8, "%s = %d", "abc", 12345);
    ASSERT_NE(pcLine, nullptr);
    // A block of 8 holds seven characters and the terminator.
    EXPECT_STREQ(pcLine, "abc = 1");
    NiEngineFree(pcLine);
}
