/*
 * Pins down how a plane is built, measured, streamed and printed. The signed distance is the point
 * dotted with the normal, minus the constant.
 */
#include "NiPlane3.h"
#include "NiEngineAlloc.h"
#include "NiMemStream.h"

#include <gtest/gtest.h>

TEST(NiPlane3Test, ConstructionAndSignedDistance)
{
    EXPECT_EQ(NiPlane3(), NiPlane3(NiVector3::ZERO, 0.0f));
    // The constant comes from normal dot point, here 2, so the point (7,7,5) measures 5 - 2 = 3.
    const NiPlane3 kPlane(NiVector3::UNIT_Z, NiVector3(4, -1, 2));
    EXPECT_EQ(kPlane.GetConstant(), 2.0f);
    EXPECT_EQ(kPlane.Distance(NiVector3(7, 7, 5)), 3.0f);
    EXPECT_EQ(kPlane.Distance(NiVector3(0, 0, -1)), -3.0f);
    EXPECT_EQ(kPlane.Distance(NiVector3(9, 9, 2)), 0.0f);
}

TEST(NiPlane3Test, StreamAndViewerString)
{
    const NiPlane3 kPlane(NiVector3(0, 1, 0), -2.5f);
    NiMemStream kOut;
    ASSERT_TRUE(kPlane.SaveBinary(kOut));
    ASSERT_EQ(kOut.GetSize(), 16u);
    NiMemStream kIn(kOut.GetData(), kOut.GetSize());
    NiPlane3 kRead;
    ASSERT_TRUE(kRead.LoadBinary(kIn));
    EXPECT_EQ(kRead, kPlane);

    char* pcLine = kPlane.GetViewerString("m_kPlane");
    ASSERT_NE(pcLine, nullptr);
    EXPECT_STREQ(pcLine, "(0,1,0), -2.5");
    // The caller owns the returned string and must release it with NiEngineFree.
    NiEngineFree(pcLine);
}
