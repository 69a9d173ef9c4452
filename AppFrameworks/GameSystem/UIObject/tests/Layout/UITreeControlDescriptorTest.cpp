/*
 * Builds tree controls and combo boxes from layout XML and checks how their children are sorted
 * into special roles. In a tree, a UIListItem becomes the row template, from which as many rows
 * are built as ListControlInfo asks for, and other buildable children such as a button stay plain
 * children. In a combo box the class of a child decides which of the four parts it becomes, and a
 * child of another class fails the build. Objects are then written back to check that built rows
 * are left out and that parts come in a fixed order.
 */
#include "UITreeControlDescriptor.h"

#include <algorithm>

#include "UICheckButton.h"
#include "UIComboBox.h"
#include "UILayoutTestSupport.h"
#include "UIListControl.h"
#include "UIListItem.h"
#include "UIStateImage.h"
#include "UIStaticImage.h"
#include "UIStaticText.h"
#include "UITreeControl.h"

namespace
{
// The name "row" marks the template, so a test can search the written XML for it and see whether
// it occurs more than once.
const char* const TREE_ROW = "<class name=\"UIListItem\"><BaseInfo name=\"row\" ltwh=\"0, 0, 120, 16\"/>"
                             "<class name=\"UIStateImage\"><BaseInfo name=\"state\"/></class></class>";

// The inner XML follows BaseInfo, so the tree already has its id and its 120 by 100 rectangle
// ahead of the parts under test.
std::string TreeXml(const std::string& kInner)
{
    return "<class name=\"UITreeControl\"><BaseInfo id=\"UID_TREE\" ltwh=\"0, 0, 120, 100\"/>" + kInner + "</class>";
}

// The four parts of a combo box, each with a name that shows where it went.
const char* const COMBO_PARTS[] = {
    "<class name=\"UIStaticText\"><BaseInfo name=\"text\"/></class>",
    "<class name=\"UICheckButton\"><BaseInfo name=\"drop\"/></class>",
    "<class name=\"UIListControl\"><BaseInfo name=\"list\"/></class>",
    "<class name=\"UIStateImage\"><BaseInfo name=\"back\"/></class>",
};

std::string ComboXml(const std::string& kInner)
{
    return "<class name=\"UIComboBox\"><BaseInfo id=\"UID_COMBO\" ltwh=\"0, 0, 120, 20\"/>" + kInner + "</class>";
}
} // namespace

class UITreeControlDescriptorTest : public UIGameLayoutTest
{
protected:
    void SetUp() override
    {
        UIGameLayoutTest::SetUp();
        WriteLayoutPng("sel.png", 32, 32);
    }
};

TEST_F(UITreeControlDescriptorTest, RowsFollowTheCountInEitherOrderAndAreNotWritten)
{
    const std::string kInfo = "<ListControlInfo maxitem=\"5\" itemgap=\"18\"/>";
    // The count comes before the template, after it, and on both sides. In the third case the
    // later count of 5 has to replace the earlier 2, leaving 5 rows and not 2 or 7.
    const std::string akInners[] = {kInfo + TREE_ROW, std::string(TREE_ROW) + kInfo,
                                    "<ListControlInfo maxitem=\"2\"/>" + std::string(TREE_ROW) + kInfo};
    for (const std::string& kInner : akInners)
    {
        NiRefPtr<UIObjectBase> spObject =
            Build(TreeXml(kInner + "<class name=\"UIButton\"><BaseInfo name=\"plain\"/></class>"
                                   "<CommandLinkInfo id=\"CID_OPEN\"/><TooltipInfo data=\"ignored\"/>")
                      .c_str());
        UITreeControl* pkTree = NiCastTo<UITreeControl>(spObject.Get());
        ASSERT_NE(pkTree, nullptr) << kInner;
        ASSERT_EQ(pkTree->GetRowItemCount(), 5u) << kInner;
        EXPECT_EQ(pkTree->GetItemGap(), 18) << kInner;
        // The one child is the plain button. Neither the template nor the five rows count as
        // children, although the template does have the tree as its parent.
        EXPECT_EQ(pkTree->GetChildCount(), 1u) << kInner;
        // A tree ignores TooltipInfo, whereas the combo box further down keeps it.
        EXPECT_TRUE(pkTree->GetTooltipData().IsEmpty()) << kInner;
        ASSERT_NE(pkTree->GetRowTemplate(), nullptr);
        EXPECT_EQ(pkTree->GetRowTemplate()->GetParent(), pkTree);

        const std::string kWritten = RoundTrip(pkTree);
        EXPECT_NE(PosOf(kWritten, "<ListControlInfo maxitem=\"5\" itemgap=\"18\" />"), std::string::npos) << kWritten;
        // The template once, after the links and before the plain children; no built row.
        const std::size_t uiRow = PosOf(kWritten, "name=\"row\"");
        ASSERT_NE(uiRow, std::string::npos) << kWritten;
        // The search goes on just past the first match, so any second "row" would be a built row
        // that got written.
        EXPECT_EQ(kWritten.find("name=\"row\"", uiRow + 1), std::string::npos) << kWritten;
        EXPECT_LT(PosOf(kWritten, "CommandLinkInfo"), uiRow) << kWritten;
        EXPECT_LT(uiRow, PosOf(kWritten, "name=\"plain\"")) << kWritten;
    }

    // Without a template, or without a count, there are no rows, and both still read back.
    for (const std::string& kInner : {kInfo, std::string(TREE_ROW)})
    {
        NiRefPtr<UIObjectBase> spObject = Build(TreeXml(kInner).c_str());
        UITreeControl* pkTree = NiCastTo<UITreeControl>(spObject.Get());
        ASSERT_NE(pkTree, nullptr) << kInner;
        EXPECT_EQ(pkTree->GetRowItemCount(), 0u) << kInner;
        RoundTrip(pkTree);
    }
}

TEST_F(UITreeControlDescriptorTest, HighlightImageTakesNameAndOffsetRectangleOnly)
{
    // Holds the attributes to read, the element expected back, the expected width of the image and
    // the expected x of its move. For "2, 3, 20, 10, 4, 6" the third number gives the width 20 and
    // the fifth the x move 4.
    struct Case
    {
        const char* pcAttributes;
        const char* pcWritten;
        std::int16_t sWidth;
        std::int16_t sX;
    };
    const Case akCases[] = {
        {"name=\"sel.png\" ltwh_lt=\"0, 0, 120, 16, 0, 0\"",
         "<HighLightImgInfo name=\"sel.png\" ltwh_lt=\"0, 0, 120, 16, 0, 0\" />", 120, 0},
        // The offset is the image's own move and reads back where it was applied.
        {"name=\"sel.png\" ltwh_lt=\"2, 3, 20, 10, 4, 6\"",
         "<HighLightImgInfo name=\"sel.png\" ltwh_lt=\"2, 3, 20, 10, 4, 6\" />", 20, 4},
        // "ltwh" is not read here: an empty rectangle and no offset.
        {"name=\"sel.png\" ltwh=\"0, 0, 120, 16\"",
         "<HighLightImgInfo name=\"sel.png\" ltwh_lt=\"0, 0, 0, 0, 0, 0\" />", 0, 0},
    };
    for (const Case& kCase : akCases)
    {
        const std::string kXml = TreeXml(std::string("<HighLightImgInfo ") + kCase.pcAttributes + "/>");
        NiRefPtr<UIObjectBase> spObject = Build(kXml.c_str());
        UITreeControl* pkTree = NiCastTo<UITreeControl>(spObject.Get());
        ASSERT_NE(pkTree, nullptr) << kXml;
        // The image was made from the HighLightImgInfo element and not from a child class element,
        // yet it is a real UIStaticImage with the tree as its parent.
        UIStaticImage* pkImage = NiCastTo<UIStaticImage>(pkTree->GetSelectionImage());
        ASSERT_NE(pkImage, nullptr) << kXml;
        EXPECT_EQ(pkImage->GetParent(), pkTree) << kXml;
        EXPECT_EQ(pkImage->GetRect().GetWidth(), kCase.sWidth) << kXml;
        EXPECT_EQ(pkImage->GetLastMove().x, kCase.sX) << kXml;
        const std::string kWritten = RoundTrip(pkTree);
        EXPECT_NE(PosOf(kWritten, kCase.pcWritten), std::string::npos) << kWritten;
    }
}

TEST_F(UITreeControlDescriptorTest, TreeDataLinkAndBrokenChildren)
{
    NiRefPtr<UIObjectBase> spObject =
        Build(TreeXml(std::string(TREE_ROW) +
                      "<ListControlInfo maxitem=\"3\"/><DataLinkInfo id=\"DID_TREE\" type=\"eTREEDATA\"/>")
                  .c_str());
    UITreeControl* pkTree = NiCastTo<UITreeControl>(spObject.Get());
    ASSERT_NE(pkTree, nullptr);
    // The control's class decides which link class is made: a tree gets UITreeControlDataLink
    // here, and a combo box gets UIComboBoxDataLink in the test below.
    ASSERT_NE(dynamic_cast<UITreeControlDataLink*>(pkTree->GetDataLink()), nullptr);
    const std::string kWritten = RoundTrip(pkTree);
    EXPECT_NE(PosOf(kWritten, "<DataLinkInfo id=\"DID_TREE\" type=\"eTREEDATA\" />"), std::string::npos) << kWritten;

    // In the second string the unknown class sits inside the row template, so a failure there has
    // to reach the tree as well.
    const std::string akBad[] = {
        TreeXml("<class name=\"UINoSuchClass\"/>"),
        TreeXml("<class name=\"UIListItem\"><class name=\"UINoSuchClass\"/></class>"),
    };
    for (const std::string& kXml : akBad)
        EXPECT_FALSE(Build(kXml.c_str())) << kXml;
}

TEST_F(UITreeControlDescriptorTest, ComboPartsGoByClassInAnyOrderAndAreWrittenBackgroundFirst)
{
    // The order has to start ascending. next_permutation returns false when it wraps around to
    // ascending order, so starting there makes the loop visit all 24 orders of the four parts
    // once.
    std::vector<int> kOrder = {0, 1, 2, 3};
    do
    {
        std::string kInner;
        // The numbers are indexes into COMBO_PARTS, so the order 2, 0, 1, 3 puts the list first,
        // then the text, the button and the background.
        for (int i : kOrder)
            kInner += COMBO_PARTS[i];
        NiRefPtr<UIObjectBase> spObject =
            Build(ComboXml(kInner + "<TooltipInfo data=\"pick one\"/><CommandLinkInfo id=\"CID_OPEN\"/>"
                                    "<DataLinkInfo id=\"DID_PICK\" type=\"eINT\"/>")
                      .c_str());
        UIComboBox* pkBox = NiCastTo<UIComboBox>(spObject.Get());
        ASSERT_NE(pkBox, nullptr) << kInner;
        ASSERT_NE(pkBox->GetText(), nullptr) << kInner;
        ASSERT_NE(pkBox->GetButton(), nullptr) << kInner;
        ASSERT_NE(pkBox->GetList(), nullptr) << kInner;
        ASSERT_NE(pkBox->GetFrameImage(), nullptr) << kInner;
        // The names show that each part landed in the slot for its class, whatever place it had in
        // the XML.
        EXPECT_STREQ(pkBox->GetText()->GetName().GetText(), "text");
        EXPECT_STREQ(pkBox->GetButton()->GetName().GetText(), "drop");
        EXPECT_STREQ(pkBox->GetList()->GetName().GetText(), "list");
        EXPECT_STREQ(pkBox->GetFrameImage()->GetName().GetText(), "back");
        EXPECT_STREQ(pkBox->GetTooltipData().GetText(), "pick one");
        EXPECT_NE(dynamic_cast<UIComboBoxDataLink*>(pkBox->GetDataLink()), nullptr);

        const std::string kWritten = RoundTrip(pkBox);
        // The positions are listed in the order expected in the output: background, text, button,
        // list, link. A part that is not found gives npos, the largest possible value, so a gap
        // before a part that was found breaks the sorting. Parts missing at the end would still
        // look sorted, which is why the last entry is checked on its own.
        const std::size_t auiPos[] = {PosOf(kWritten, "name=\"back\""), PosOf(kWritten, "name=\"text\""),
                                      PosOf(kWritten, "name=\"drop\""), PosOf(kWritten, "name=\"list\""),
                                      PosOf(kWritten, "<DataLinkInfo id=\"DID_PICK\"")};
        EXPECT_TRUE(std::is_sorted(std::begin(auiPos), std::end(auiPos))) << kWritten;
        EXPECT_NE(auiPos[4], std::string::npos) << kWritten;
        EXPECT_NE(PosOf(kWritten, "<TooltipInfo data=\"pick one\""), std::string::npos) << kWritten;
        // A combo box drops the command link, while a tree writes it back.
        EXPECT_EQ(PosOf(kWritten, "CommandLinkInfo"), std::string::npos) << kWritten;
    } while (std::next_permutation(kOrder.begin(), kOrder.end()));

    // A later part of the same kind replaces the earlier one; a box with no parts writes none.
    NiRefPtr<UIObjectBase> spObject = Build(ComboXml("<class name=\"UIStaticText\"><BaseInfo name=\"first\"/></class>"
                                                     "<class name=\"UIStaticText\"><BaseInfo name=\"second\"/></class>")
                                                .c_str());
    UIComboBox* pkBox = NiCastTo<UIComboBox>(spObject.Get());
    ASSERT_NE(pkBox, nullptr);
    EXPECT_STREQ(pkBox->GetText()->GetName().GetText(), "second");
    EXPECT_EQ(PosOf(RoundTrip(pkBox), "first"), std::string::npos);
    NiRefPtr<UIObjectBase> spEmpty = Build(ComboXml("").c_str());
    ASSERT_NE(spEmpty, nullptr);
    // Starting at 1 steps past the combo box's own opening tag at position 0, so a match would be
    // a child element.
    EXPECT_EQ(RoundTrip(spEmpty).find("<class name=\"UI", 1), std::string::npos);

    // The edit box and the button are known classes but not combo parts, and they fail the build
    // even after a valid part. A tree takes the same button as a plain child.
    const std::string akBad[] = {
        ComboXml(std::string(COMBO_PARTS[0]) + "<class name=\"UIEditBox\"/>"),
        ComboXml("<class name=\"UIButton\"/>"),
        ComboXml("<class name=\"UINoSuchClass\"/>"),
    };
    for (const std::string& kXml : akBad)
        EXPECT_FALSE(Build(kXml.c_str())) << kXml;
}
