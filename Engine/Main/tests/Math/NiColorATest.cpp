/*
 * Checks that a four-channel colour compares by value, survives a binary round trip and prints its
 * channels to three decimals.
 */
#include "NiColorA.h"
#include "NiEngineAlloc.h"
#include "NiMemStream.h"

#include <gtest/gtest.h>

TEST(NiColorATest, ComparisonStreamAndViewerString)
{
    const NiColorA kColor(0.1f, 0.2f, 0.3f, 0.4f);
    EXPECT_EQ(kColor, NiColorA(0.1f, 0.2f, 0.3f, 0.4f));
    // A change in the last channel alone, or the first alone, must be enough to break equality.
    EXPECT_NE(kColor, NiColorA(0.1f, 0.2f, 0.3f, 0.5f));
    EXPECT_NE(kColor, NiColorA(0.0f, 0.2f, 0.3f, 0.4f));

    NiMemStream kOut;
    ASSERT_TRUE(kColor.SaveBinary(kOut));
    ASSERT_EQ(kOut.GetSize(), 16u);
    NiMemStream kIn(kOut.GetData(), kOut.GetSize());
    NiColorA kRead;
    ASSERT_TRUE(kRead.LoadBinary(kIn));
    EXPECT_EQ(kRead, kColor);

    char* pcLine = kColor.GetViewerString("m_kColor");
    ASSERT_NE(pcLine, nullptr);
    EXPECT_STREQ(pcLine, "m_kColor = (0.100,0.200,0.300,0.400)");
    NiEngineFree(pcLine);
}
