/*
 * Checks that a three-channel colour survives a binary round trip, and that its printed line shows
 * three decimals and is cut at a fixed length.
 */
#include "NiColor.h"
#include "NiEngineAlloc.h"
#include "NiMemStream.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(NiColorTest, StreamRoundTripAndViewerString)
{
    NiColor kColor(0.25f, 0.5f, 1.0f);
    NiMemStream kOut;
    ASSERT_TRUE(kColor.SaveBinary(kOut));
    ASSERT_EQ(kOut.GetSize(), 12u);
    NiMemStream kIn(kOut.GetData(), kOut.GetSize());
    NiColor kRead;
    ASSERT_TRUE(kRead.LoadBinary(kIn));
    EXPECT_EQ(kRead, kColor);
    EXPECT_FALSE(kRead.LoadBinary(kIn));

    char* pcLine = kColor.GetViewerString("m_kDiffuse");
    ASSERT_NE(pcLine, nullptr);
    EXPECT_STREQ(pcLine, "m_kDiffuse = (0.250,0.500,1.000)");
    NiEngineFree(pcLine);

    // A value wider than the reserve is cut, never written past the line.
    pcLine = NiColor(1e30f, 0.0f, 0.0f).GetViewerString("c");
    ASSERT_NE(pcLine, nullptr);
    // 1e30 has 31 digits before the decimal point, so the full line could not fit in 28
    // characters.
    EXPECT_EQ(std::strlen(pcLine), 28u);
    NiEngineFree(pcLine);
}
