/*
 * Checks that a box bounding volume gives back the centre, axes and extents it was built from, and
 * that its viewer text shows the same values after a type line.
 */
#include "NiBoxBoundingVolume.h"

#include "NiDebugLines.h"
#include "NiTArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(NiBoxBoundingVolumeTest, KeepsItsPartsAndShowsAsBoxBv)
{
    // The axes are the unit vectors in shifted order, so an axis kept at the wrong index shows up.
    const NiBoxBoundingVolume kBox(NiVector3(1.0f, 2.0f, 3.0f), NiVector3::UNIT_Y, NiVector3::UNIT_Z, NiVector3::UNIT_X,
                                   0.5f, 1.5f, 2.5f);
    EXPECT_EQ(kBox.GetType(), NiBoundingVolume::BOX_BV);
    EXPECT_EQ(kBox.GetCenter(), NiVector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(kBox.GetAxis(0), NiVector3::UNIT_Y);
    EXPECT_EQ(kBox.GetAxis(1), NiVector3::UNIT_Z);
    EXPECT_EQ(kBox.GetAxis(2), NiVector3::UNIT_X);
    EXPECT_FLOAT_EQ(kBox.GetExtent(0), 0.5f);
    EXPECT_FLOAT_EQ(kBox.GetExtent(1), 1.5f);
    EXPECT_FLOAT_EQ(kBox.GetExtent(2), 2.5f);

    EXPECT_STREQ(NiBoundingVolume::GetTypeName(NiBoundingVolume::BOX_BV), "BOX_BV");
    EXPECT_STREQ(NiBoundingVolume::GetTypeName(static_cast<NiBoundingVolume::Type>(77)), "UNKNOWN_BV");

    NiTArray<char*> kLines;
    const NiBoundingVolume& kVolume = kBox;
    kVolume.AddViewerStrings(&kLines);
    // The null call must neither crash nor add to kLines, which still holds 8 strings: type,
    // centre, three axes and three extents.
    kVolume.AddViewerStrings(nullptr);
    std::vector<std::string> kTexts;
    for (std::uint16_t i = 0; i < kLines.GetSize(); i++)
        kTexts.emplace_back(kLines.GetAt(i) ? kLines.GetAt(i) : "");
    NiFreeDebugLines(kLines);

    ASSERT_EQ(kTexts.size(), 8u);
    EXPECT_EQ(kTexts[0], "Type = BOX_BV");
    EXPECT_EQ(kTexts[1], "m_kCenter = (1,2,3)");
    EXPECT_EQ(kTexts[2], "m_akAxis[0] = (0,1,0)");
    EXPECT_EQ(kTexts[7], "m_afExtent[2] = 2.5");
}
