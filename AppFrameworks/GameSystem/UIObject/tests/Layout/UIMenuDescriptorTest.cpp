/*
 * Checks how layout XML for combination forms, menu bars and menu items becomes control objects
 * and goes back to text. The tests build an object from an XML string with Build, read it through
 * its getters, and pass good objects to RoundTrip, whose returned text is then searched. Comparing
 * PosOf with npos tells whether a fragment was written, while comparing two positions tells the
 * order of elements. The fixture writes menu.png first, because the image elements in the XML name
 * it.
 */
#include "UIMenuDescriptor.h"
#include "UIButton.h"
#include "UICheckButton.h"
#include "UICombinationForm.h"
#include "UILayoutTestSupport.h"
#include "UIMenuBar.h"
#include "UIMenuItem.h"
#include "UIRadioButton.h"

namespace
{
// Puts pcInner between BaseInfo and the closing tag, so it may hold nested classes or info
// elements. The default leaves an item that has BaseInfo alone.
std::string MenuItemXml(const char* pcName, const char* pcInner = "")
{
    return std::string("<class name=\"UIMenuItem\"><BaseInfo name=\"") + pcName + "\" ltwh=\"0, 0, 80, 16\"/>" +
           pcInner + "</class>";
}
} // namespace

class UIMenuDescriptorTest : public UIGameLayoutTest
{
protected:
    void SetUp() override
    {
        UIGameLayoutTest::SetUp();
        WriteLayoutPng("menu.png", 32, 32);
    }
};

TEST_F(UIMenuDescriptorTest, CombinationFormTakesFramePlacementAndChildrenButNoFormFlag)
{
    NiRefPtr<UIObjectBase> spObject =
        Build("<class name=\"UICombinationForm\"><BaseInfo id=\"UID_COMBO_FORM\" ltwh=\"10, 10, 200, 100\"/>"
              "<FormInfo alwaysOnTop=\"TRUE\"/><AlignInfo hor=\"CENTER\"/><MoveRect ltwh=\"0, 0, 200, 20\"/>"
              "<ImageInfo name=\"menu.png\" ltwh=\"0, 0, 32, 32\" size=\"6\"/><TooltipInfo data=\"tip\"/>"
              "<CommandLinkInfo id=\"CID_OPEN\"/><class name=\"UIButton\"><BaseInfo name=\"inside\"/></class></class>");
    UICombinationForm* pkForm = NiCastTo<UICombinationForm>(spObject.Get());
    ASSERT_NE(pkForm, nullptr);
    // The XML asks for alwaysOnTop TRUE, yet the flag stays off, since this kind of form ignores
    // FormInfo.
    EXPECT_FALSE(pkForm->IsAlwaysOnTop());
    EXPECT_EQ(pkForm->GetFrameBorderSize(), 6);
    ASSERT_NE(pkForm->GetFrameImage(), nullptr);
    ASSERT_NE(pkForm->GetMoveRect(), nullptr);
    EXPECT_EQ(pkForm->GetChildCount(), 1u);
    // TooltipInfo and CommandLinkInfo are present in the XML too and are dropped without failing
    // the build.
    EXPECT_TRUE(pkForm->GetTooltipData().IsEmpty());
    EXPECT_EQ(pkForm->GetCommandLink(0), nullptr);
    const std::string kWritten = RoundTrip(pkForm);
    EXPECT_EQ(PosOf(kWritten, "FormInfo"), std::string::npos) << kWritten;
    // The plain ltwh that was read comes back as ltwh_lt with the offset 0, 0 appended, so written
    // text need not match its source.
    EXPECT_NE(PosOf(kWritten, "<ImageInfo name=\"menu.png\" ltwh_lt=\"0, 0, 32, 32, 0, 0\" size=\"6\" />"),
              std::string::npos)
        << kWritten;
    EXPECT_LT(PosOf(kWritten, "<MoveRect"), PosOf(kWritten, "<ImageInfo")) << kWritten;
    EXPECT_LT(PosOf(kWritten, "<ImageInfo"), PosOf(kWritten, "name=\"inside\"")) << kWritten;
}

TEST_F(UIMenuDescriptorTest, MenuBarKeepsTheLastItemAsTemplateAndItsBaseRectangle)
{
    const std::string kXml = "<class name=\"UIMenuBar\"><BaseInfo id=\"UID_MENU\" ltwh=\"10, 20, 100, 50\"/>"
                             "<ImageInfo name=\"menu.png\" ltwh_lt=\"0, 0, 32, 32, 5, 7\"/>"
                             "<MenuBarInfo type=\"TRUE\"/>" +
                             MenuItemXml("first") + "<class name=\"UIButton\"><BaseInfo name=\"plain\"/></class>" +
                             MenuItemXml("second") + "</class>";
    NiRefPtr<UIObjectBase> spObject = Build(kXml.c_str());
    UIMenuBar* pkBar = NiCastTo<UIMenuBar>(spObject.Get());
    ASSERT_NE(pkBar, nullptr);
    ASSERT_NE(pkBar->GetItemTemplate(), nullptr);
    // Both items are read in turn and the later one replaces the earlier, so "second" is what
    // remains.
    EXPECT_STREQ(pkBar->GetItemTemplate()->GetName().GetText(), "second");
    EXPECT_TRUE(pkBar->IsRadioMode());
    // The frame's offset moves the bar; the base rectangle stays the one of "BaseInfo".
    EXPECT_EQ(pkBar->GetBaseRect().m_sLeft, 10);
    // The last two numbers of ltwh_lt, 5 and 7, are added to the 10 and 20 of BaseInfo, which
    // gives 15 and 27.
    EXPECT_EQ(pkBar->GetRect().m_sLeft, 15);
    EXPECT_EQ(pkBar->GetRect().m_sTop, 27);

    const std::string kWritten = RoundTrip(pkBar);
    EXPECT_NE(PosOf(kWritten, "<MenuBarInfo type=\"TRUE\" />"), std::string::npos) << kWritten;
    // Written before the offset's move, so the bar reads back in place.
    EXPECT_NE(PosOf(kWritten, "ltwh=\"10, 20, 100, 50\""), std::string::npos) << kWritten;
    EXPECT_EQ(PosOf(kWritten, "name=\"first\""), std::string::npos) << kWritten;
    // The template is written ahead of the ordinary children, although the XML has the button
    // before the second item.
    EXPECT_LT(PosOf(kWritten, "name=\"second\""), PosOf(kWritten, "name=\"plain\"")) << kWritten;
    // Radio mode shows up only as the MenuBarInfo type; no radio button element is written for it.
    EXPECT_EQ(PosOf(kWritten, "UIRadioButton"), std::string::npos) << kWritten;
}

TEST_F(UIMenuDescriptorTest, MenuBarTypeIsOnlyTheFirstAttribute)
{
    struct Case
    {
        const char* pcInfo;
        bool bRadio;
    };
    // The same type="TRUE" counts in first place and is not seen behind other="1". A missing
    // attribute or a missing element gives false as well.
    const Case akCases[] = {
        {"<MenuBarInfo type=\"TRUE\" other=\"1\"/>", true},
        {"<MenuBarInfo other=\"1\" type=\"TRUE\"/>", false},
        {"<MenuBarInfo/>", false},
        {"", false},
    };
    for (const Case& kCase : akCases)
    {
        NiRefPtr<UIObjectBase> spObject =
            Build((std::string("<class name=\"UIMenuBar\">") + kCase.pcInfo + "</class>").c_str());
        UIMenuBar* pkBar = NiCastTo<UIMenuBar>(spObject.Get());
        ASSERT_NE(pkBar, nullptr) << kCase.pcInfo;
        EXPECT_EQ(pkBar->IsRadioMode(), kCase.bRadio) << kCase.pcInfo;
        const std::string kWritten = RoundTrip(pkBar);
        // MenuBarInfo is written even for the inputs that had none, with FALSE spelled out.
        EXPECT_NE(PosOf(kWritten, kCase.bRadio ? "<MenuBarInfo type=\"TRUE\" />" : "<MenuBarInfo type=\"FALSE\" />"),
                  std::string::npos)
            << kWritten;
    }
}

TEST_F(UIMenuDescriptorTest, MenuItemTakesAnImageAndAButtonAndDropsOthers)
{
    NiRefPtr<UIObjectBase> spObject = Build(
        MenuItemXml("item", "<class name=\"UIStateImage\"><BaseInfo name=\"state\"/></class>"
                            "<class name=\"UICheckButton\"><BaseInfo name=\"check\"/></class>"
                            "<class name=\"UIStaticImage\"><BaseInfo name=\"arrow\"/><ImageInfo name=\"menu.png\" "
                            "ltwh=\"0, 0, 8, 8\"/></class><TooltipInfo data=\"x\"/>")
            .c_str());
    UIMenuItem* pkItem = NiCastTo<UIMenuItem>(spObject.Get());
    ASSERT_NE(pkItem, nullptr);
    // The check button is accepted as the item's button and the static image becomes its arrow.
    // The state image, though a known class, is left out without failing the item.
    ASSERT_NE(NiCastTo<UICheckButton>(pkItem->GetButton()), nullptr);
    ASSERT_NE(pkItem->GetArrowImage(), nullptr);
    EXPECT_STREQ(pkItem->GetArrowImage()->GetName().GetText(), "arrow");
    const std::string kWritten = RoundTrip(pkItem);
    EXPECT_EQ(PosOf(kWritten, "name=\"state\""), std::string::npos) << kWritten;
    // Arrow first, then button: the reverse of their order in the XML.
    EXPECT_LT(PosOf(kWritten, "name=\"arrow\""), PosOf(kWritten, "name=\"check\"")) << kWritten;
    // Dropping applies to classes that can be built. A nested class that is unknown fails the
    // whole item, and one without a name fails the menu bar.
    EXPECT_FALSE(Build(MenuItemXml("bad", "<class name=\"UINoSuchClass\"/>").c_str()));
    EXPECT_FALSE(Build("<class name=\"UIMenuBar\"><class/></class>"));
}
