/*
 * Builds icon sets, icon grids and fixed icon grids from layout XML, checks the objects through
 * their getters, then writes them out and searches the text. The first two tests build that text a
 * second time, which shows the settings that are read but not written falling back to their
 * defaults. Further builds pin down the input each class refuses, and one test edits a built set
 * through its descriptor's property.
 */
#include "UIIconSetDescriptor.h"
#include "UIFixedIconArray.h"
#include "UIIconArray.h"
#include "UIIconSet.h"
#include "UILayoutTestSupport.h"
#include "UIValueText.h"

class UIIconSetDescriptorTest : public UIGameLayoutTest
{
};

TEST_F(UIIconSetDescriptorTest, IconSetSlotsFollowTheRectanglesAndFlagsReadBackTrue)
{
    NiRefPtr<UIObjectBase> spObject =
        Build("<class name=\"UIIconSet\"><BaseInfo id=\"UID_SLOTS\" ltwh=\"0, 0, 200, 40\"/>"
              "<RectInfo ltwh=\"0, 0, 32, 32\"/><UIIconSetInfo showhilight=\"FALSE\"/><TooltipInfo data=\"tip\"/>"
              "<RectInfo ltwh=\"40, 0, 32, 32\" other=\"1\"/><RectInfo ltwh=\"80, 0, 32, 32\"/>"
              "<IconSizeInfo size=\"30\"/><class name=\"UIButton\"/></class>");
    UIIconSet* pkSet = NiCastTo<UIIconSet>(spObject.Get());
    ASSERT_NE(pkSet, nullptr);
    ASSERT_EQ(pkSet->GetSlotCount(), 3u);
    EXPECT_EQ(pkSet->GetSlotRect(1)->m_sLeft, 40);
    // The capacity follows the slots: three RectInfo elements give three icons, although other
    // elements stand between them and one carries an unknown attribute.
    EXPECT_EQ(pkSet->GetIconCapacity(), 3u);
    EXPECT_EQ(pkSet->GetIconSize(), 30);
    EXPECT_FALSE(pkSet->GetSlotHighlight());
    EXPECT_TRUE(pkSet->IsDragEnabled());
    // The tooltip and the UIButton in the XML are skipped without failing the build, so the
    // tooltip stays empty and the set has no children.
    EXPECT_TRUE(pkSet->GetTooltipData().IsEmpty());
    EXPECT_EQ(pkSet->GetChildCount(), 0u);

    const std::string kWritten = RoundTrip(pkSet);
    // FALSE was read above, but the element is not written, so the set built from this text has
    // its highlight on again.
    EXPECT_EQ(PosOf(kWritten, "UIIconSetInfo"), std::string::npos) << kWritten;
    EXPECT_LT(PosOf(kWritten, "ltwh=\"0, 0, 32, 32\""), PosOf(kWritten, "ltwh=\"80, 0, 32, 32\"")) << kWritten;
    NiRefPtr<UIObjectBase> spAgain = Build(kWritten.c_str());
    ASSERT_TRUE(spAgain);
    EXPECT_TRUE(static_cast<UIIconSet*>(spAgain.Get())->GetSlotHighlight());

    // The property appends the rectangles of its text to the slots there are.
    Registry()
        ->FindDescriptor("UIIconSet")
        ->SetPropertyValue(pkSet, "RectInfo", "RectInfo", "0, 40, 32, 32;;40, 40, 32, 32");
    // Three slots plus two rectangles make 5; the empty entry between the two semicolons adds
    // none.
    EXPECT_EQ(pkSet->GetSlotCount(), 5u);
    // A set without a slot rectangle cannot be read.
    EXPECT_FALSE(Build("<class name=\"UIIconSet\"><IconSizeInfo size=\"30\"/></class>"));
}

TEST_F(UIIconSetDescriptorTest, IconArrayGridShowsFromTheStartIndexWhichIsNotWritten)
{
    NiRefPtr<UIObjectBase> spObject =
        Build("<class name=\"UIIconArray\"><BaseInfo id=\"UID_GRID\"/><IconArrayInfo column=\"5\" row=\"2\" "
              "itemcolgap=\"3\" itemrowgap=\"4\" startindex=\"10\"/><IconSizeInfo size=\"32\"/><RectInfo ltwh=\"1, "
              "1, 1, 1\"/></class>");
    UIIconArray* pkArray = NiCastTo<UIIconArray>(spObject.Get());
    ASSERT_NE(pkArray, nullptr);
    // Capacity is columns times rows, 5 * 2 = 10. The end index is inclusive: 10 + 10 - 1 = 19.
    EXPECT_EQ(pkArray->GetIconCapacity(), 10u);
    EXPECT_EQ(pkArray->GetStartIndex(), 10);
    EXPECT_EQ(pkArray->GetEndIndex(), 19);
    EXPECT_EQ(pkArray->GetColumnGap(), 3);
    EXPECT_EQ(pkArray->GetRowGap(), 4);
    const std::string kWritten = RoundTrip(pkArray);
    EXPECT_NE(PosOf(kWritten, "<IconArrayInfo column=\"5\" row=\"2\" itemcolgap=\"3\" itemrowgap=\"4\" />"),
              std::string::npos)
        << kWritten;
    EXPECT_EQ(PosOf(kWritten, "startindex"), std::string::npos) << kWritten;
    NiRefPtr<UIObjectBase> spAgain = Build(kWritten.c_str());
    ASSERT_TRUE(spAgain);
    EXPECT_EQ(static_cast<UIIconArray*>(spAgain.Get())->GetStartIndex(), 0);

    // Missing gaps count as 0, so the grid is accepted.
    NiRefPtr<UIObjectBase> spGapless =
        Build("<class name=\"UIIconArray\"><IconArrayInfo column=\"2\" row=\"3\"/></class>");
    ASSERT_TRUE(spGapless);
    EXPECT_EQ(static_cast<UIIconArray*>(spGapless.Get())->GetIconCapacity(), 6u);
}

TEST_F(UIIconSetDescriptorTest, FixedIconArrayDefaultsAndMarkerImage)
{
    NiRefPtr<UIObjectBase> spObject =
        Build("<class name=\"UIFixedIconArray\"><BaseInfo id=\"UID_FIXED\"/><IconArrayInfo column=\"4\" row=\"1\" "
              "itemcolgap=\"2\" itemrowgap=\"2\"/><class name=\"UIStaticImage\"><BaseInfo name=\"marker\"/></class>"
              "</class>");
    UIFixedIconArray* pkArray = NiCastTo<UIFixedIconArray>(spObject.Get());
    ASSERT_NE(pkArray, nullptr);
    // The XML gives neither showhilight nor size, so TRUE and 32 are the defaults. Writing spells
    // them out, together with an empty lock.
    EXPECT_TRUE(pkArray->GetSlotHighlight());
    EXPECT_EQ(pkArray->GetIconSize(), 32);
    EXPECT_EQ(pkArray->GetIconCapacity(), 4u);
    // A UIStaticImage child becomes the marker image. It is not written back, so its name must be
    // missing from the text below.
    ASSERT_NE(pkArray->GetMarkerImage(), nullptr);
    const std::string kWritten = RoundTrip(pkArray);
    EXPECT_NE(PosOf(kWritten, "itemrowgap=\"2\" lock=\"\" showhilight=\"TRUE\" size=\"32\""), std::string::npos)
        << kWritten;
    EXPECT_EQ(PosOf(kWritten, "marker"), std::string::npos) << kWritten;

    NiRefPtr<UIObjectBase> spOff = Build("<class name=\"UIFixedIconArray\"><IconArrayInfo column=\"1\" row=\"1\" "
                                         "showhilight=\"FALSE\" size=\"20\"/></class>");
    ASSERT_TRUE(spOff);
    EXPECT_FALSE(static_cast<UIFixedIconArray*>(spOff.Get())->GetSlotHighlight());
    EXPECT_EQ(static_cast<UIFixedIconArray*>(spOff.Get())->GetIconSize(), 20);
    // Neither array has an IconArrayInfo, and each holds a child that is not a UIStaticImage. The
    // second build shows that a refused child fails the whole form around it.
    EXPECT_FALSE(Build("<class name=\"UIFixedIconArray\"><class name=\"UIButton\"/></class>"));
    EXPECT_FALSE(Build("<class name=\"UIForm\"><class name=\"UIFixedIconArray\"><class name=\"UIStaticText\"/></class>"
                       "</class>"));
}
