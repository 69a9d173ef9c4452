/*
 * Builds tab panes and tab controls from layout XML strings, checks the objects that come out,
 * then writes them as text again and checks that text. A test gets its object from Build, and
 * where the build is meant to succeed it goes on to RoundTrip or Write and looks up positions in
 * the returned string, so the order of elements is tested as well as their presence. The helpers
 * at the top assemble child elements that the tests join into a container. The fixture writes the
 * PNG files before each test, because the image elements refer to them by name.
 */
#include "UITabDescriptor.h"
#include "CAppScalarData.h"
#include "UICheckButton.h"
#include "UIFrameImage.h"
#include "UILayoutTestSupport.h"
#include "UIStateImage.h"
#include "UIStaticText.h"
#include "UITabControl.h"
#include "UITabPane.h"
#include "UIValueText.h"

namespace
{
// The two RectInfo rows are 40 by 16 each, stacked at y 0 and y 16. They are the two states that
// the tab test counts on each tab's face.
const char* const TAB_FACE = "<class name=\"UIStateImage\"><BaseInfo name=\"face\"/>"
                             "<ImageInfo name=\"tab.png\" ltwh=\"0, 0, 40, 16\"/><RectInfo ltwh=\"0, 0, 40, 16\"/>"
                             "<RectInfo ltwh=\"0, 16, 40, 16\"/></class>";

// The caption serves as both name and text, so a test can find a tab in the written XML by
// searching for name="One". It is inserted unescaped and must therefore hold no XML special
// characters.
std::string TabCaption(const char* pcText)
{
    return std::string("<class name=\"UIStaticText\"><BaseInfo name=\"") + pcText + "\"/><TextInfo data=\"" + pcText +
           "\"/></class>";
}

std::string TabPage(const char* pcID, const std::string& kInner = "")
{
    return std::string("<class name=\"UITabPanePage\"><BaseInfo id=\"") + pcID + "\" ltwh=\"0, 0, 100, 100\"/>" +
           kInner + "</class>";
}
} // namespace

class UITabDescriptorTest : public UIGameLayoutTest
{
protected:
    void SetUp() override
    {
        UIGameLayoutTest::SetUp();
        // The sizes cover the rectangles cut from the images: two states of 16 rows need 32 rows
        // in tab.png, and the frame uses the full 64 by 64.
        WriteLayoutPng("tab.png", 40, 32);
        WriteLayoutPng("frame.png", 64, 64);
    }
};

TEST_F(UITabDescriptorTest, PanePagesAreNumberedInOrderAndTheFirstIsShown)
{
    // The button sits between pages A and B to show that a child which is neither page nor frame
    // is dropped without using up a number: B is still 1 and C is 2. The showitem="2" checks that
    // the attribute does not choose the starting page, since page 0 is expected to be shown.
    const std::string kXml =
        "<class name=\"UITabPane\"><BaseInfo id=\"UID_PANE\" ltwh=\"0, 0, 200, 150\"/>"
        "<class name=\"UIFrameImage\"><ImageInfo name=\"frame.png\" ltwh=\"0, 0, 64, 64\" size=\"4\"/></class>" +
        TabPage("UID_PAGE_A", "<class name=\"UIStaticImage\"><BaseInfo name=\"inside\"/></class>") +
        "<class name=\"UIButton\"><BaseInfo name=\"dropped\"/></class>" + TabPage("UID_PAGE_B") +
        TabPage("UID_PAGE_C") + "<TabCtrlInfo showitem=\"2\"/><DataLinkInfo id=\"DID_PAGE\" type=\"eINT\"/></class>";
    NiRefPtr<UIObjectBase> spObject = Build(kXml.c_str());
    UITabPane* pkPane = NiCastTo<UITabPane>(spObject.Get());
    ASSERT_NE(pkPane, nullptr);
    ASSERT_EQ(pkPane->GetChildCount(), 3u);
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        // The page's place replaces the id given in the XML, so UID_PAGE_A ends up as 0.
        EXPECT_EQ(pkPane->GetChildAt(i)->GetID(), static_cast<std::int32_t>(i));
        EXPECT_EQ(pkPane->GetChildAt(i)->IsShow(), i == 0);
    }
    // The background is sized to the pane and is not a page.
    ASSERT_NE(pkPane->GetBackImage(), nullptr);
    EXPECT_EQ(pkPane->GetBackImage()->GetRect().GetWidth(), 200);
    EXPECT_EQ(static_cast<UINode*>(pkPane->GetChildAt(0))->GetChildCount(), 1u);

    const std::string kWritten = RoundTrip(pkPane);
    EXPECT_EQ(PosOf(kWritten, "dropped"), std::string::npos) << kWritten;
    EXPECT_EQ(PosOf(kWritten, "TabCtrlInfo"), std::string::npos) << kWritten;
    EXPECT_LT(PosOf(kWritten, "UIFrameImage"), PosOf(kWritten, "UITabPanePage")) << kWritten;
    EXPECT_LT(PosOf(kWritten, "UITabPanePage"), PosOf(kWritten, "<DataLinkInfo id=\"DID_PAGE\"")) << kWritten;
    NiRefPtr<UIObjectBase> spAgain = Build(kWritten.c_str());
    ASSERT_TRUE(spAgain);
    EXPECT_EQ(static_cast<UITabPane*>(spAgain.Get())->GetChildCount(), 3u);
    EXPECT_TRUE(static_cast<UITabPane*>(spAgain.Get())->GetBackImage());

    // The pane's link shows the page the item names.
    CAppDataItem* pkItem = CAppDataRegistry::GetInstance()->Find("DID_PAGE");
    // The test never creates this item itself; it is there because the pane was built with a
    // DataLinkInfo of that name. The eINT type is what allows the cast to numeric data below.
    ASSERT_NE(pkItem, nullptr);
    static_cast<CAppNumericData*>(pkItem)->SetIntValue(2);
    EXPECT_EQ(pkPane->GetCurrentPage(), pkPane->GetChildAt(2));
}

TEST_F(UITabDescriptorTest, TabFaceReachesTabsBeforeAndAfterItAndFirstTabIsSelected)
{
    // The face stands between the second and third caption, so One and Two exist before the
    // control has a face and Three is added after. The edit box is there to be left out.
    const std::string kXml = "<class name=\"UITabControl\"><BaseInfo id=\"UID_TABS\" ltwh=\"0, 0, 200, 20\"/>" +
                             TabCaption("One") + TabCaption("Two") + TAB_FACE + TabCaption("Three") +
                             "<class name=\"UIEditBox\"/><TabCtrlInfo itemgap=\"3\"/>"
                             "<CommandLinkInfo id=\"CID_OPEN\" data=\"tab\"/></class>";
    NiRefPtr<UIObjectBase> spObject = Build(kXml.c_str());
    UITabControl* pkControl = NiCastTo<UITabControl>(spObject.Get());
    ASSERT_NE(pkControl, nullptr);
    ASSERT_EQ(pkControl->GetTabCount(), 3u);
    for (std::uint32_t i = 0; i < 3; ++i)
    {
        ASSERT_NE(pkControl->GetTab(i), nullptr);
        UIStateImage* pkFace = pkControl->GetTab(i)->GetStateImage();
        ASSERT_NE(pkFace, nullptr) << i;
        // Each tab has a face object of its own, separate from the one the control keeps as its
        // tab image.
        EXPECT_NE(pkFace, pkControl->GetTabImage()) << i;
        EXPECT_EQ(pkFace->GetStateCount(), 2u) << i;
    }
    EXPECT_EQ(pkControl->GetSelected(), 0);
    EXPECT_EQ(pkControl->GetItemGap(), 3);

    // Written, the face comes first, so the control read back is stable from then on.
    const std::string kFirst = Write(pkControl);
    NiRefPtr<UIObjectBase> spAgain = Build(kFirst.c_str());
    ASSERT_TRUE(spAgain);
    EXPECT_EQ(static_cast<UITabControl*>(spAgain.Get())->GetTabCount(), 3u);
    const std::string kWritten = RoundTrip(spAgain);
    // No colours: "TabCtrlInfo" holds the gap only; the face comes before the captions, in tab order.
    EXPECT_NE(PosOf(kWritten, "<TabCtrlInfo itemgap=\"3\" />"), std::string::npos) << kWritten;
    EXPECT_LT(PosOf(kWritten, "name=\"face\""), PosOf(kWritten, "name=\"One\"")) << kWritten;
    EXPECT_LT(PosOf(kWritten, "name=\"One\""), PosOf(kWritten, "name=\"Two\"")) << kWritten;
    EXPECT_LT(PosOf(kWritten, "name=\"Two\""), PosOf(kWritten, "name=\"Three\"")) << kWritten;
    EXPECT_NE(PosOf(kWritten, "CID_OPEN"), std::string::npos) << kWritten;
    EXPECT_EQ(PosOf(kWritten, "UIEditBox"), std::string::npos) << kWritten;
}

TEST_F(UITabDescriptorTest, TabColoursAreWrittenAsAPairFromThePushedOne)
{
    // The expected colours are made with ColorToText, so the test does not depend on how the
    // numbers are spelled.
    const std::string kBlank = ColorToText(NiColorA(0.0f, 0.0f, 0.0f, 0.0f)).GetText();
    const std::string kYellow = ColorToText(NiColorA(1.0f, 1.0f, 0.0f, 1.0f)).GetText();
    // kInfo is the element put into the control and kWritten the element expected back. The gap is
    // written as 0 even though neither input sets it.
    struct Case
    {
        std::string kInfo;
        std::string kWritten;
    };
    const Case akCases[] = {
        // Setting the pushed colour alone gives the normal colour transparent black.
        {"<TabCtrlInfo pushedColor=\"" + kYellow + "\"/>",
         "<TabCtrlInfo itemgap=\"0\" normalColor=\"" + kBlank + "\" pushedColor=\"" + kYellow + "\" />"},
        {"<TabCtrlInfo normalColor=\"" + kYellow + "\"/>",
         "<TabCtrlInfo itemgap=\"0\" normalColor=\"" + kYellow + "\" />"},
    };
    for (const Case& kCase : akCases)
    {
        const std::string kXml = "<class name=\"UITabControl\">" + kCase.kInfo + "</class>";
        NiRefPtr<UIObjectBase> spObject = Build(kXml.c_str());
        ASSERT_TRUE(spObject);
        const std::string kWritten = RoundTrip(spObject);
        EXPECT_NE(PosOf(kWritten, kCase.kWritten.c_str()), std::string::npos) << kWritten;
    }
}

TEST_F(UITabDescriptorTest, ChildThatCannotBeBuiltFailsEveryContainer)
{
    // These are an unknown class, a class element without a name, and an unknown class one level
    // down, whose failure has to pass from the page up to the pane. This differs from a known but
    // unsuitable child, such as the button in the pane test, which is dropped while the build
    // succeeds.
    const char* const apcXml[] = {
        "<class name=\"UITabControl\"><class name=\"UINoSuchClass\"/></class>",
        "<class name=\"UITabPane\"><class/></class>",
        "<class name=\"UITabPane\"><class name=\"UITabPanePage\"><class name=\"UINoSuchClass\"/></class></class>",
    };
    for (const char* pcXml : apcXml)
        EXPECT_FALSE(Build(pcXml)) << pcXml;
}
