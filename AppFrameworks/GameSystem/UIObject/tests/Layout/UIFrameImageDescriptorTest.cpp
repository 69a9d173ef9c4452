/*
 * Checks the layout elements of frame images and of tooltips, which carry a frame and a text of
 * their own. Tables of small fragments are wrapped in a class element, created with Build,
 * compared through getters and then searched for in the text from RoundTrip. Creating a tooltip
 * also registers it with the UITooltipManager singleton, so those cases check the manager as well
 * as the object. The fixture provides the picture that the frames use and drops the manager after
 * each test.
 */
#include "UIFrameImageDescriptor.h"
#include "NiMBCFont.h"
#include "UICombinationForm.h"
#include "UIFrameImage.h"
#include "UILayoutTestSupport.h"
#include "UIStaticText.h"
#include "UITooltip.h"
#include "UITooltipManager.h"
#include "UIValueText.h"

class UIFrameImageDescriptorTest : public UIGameLayoutTest
{
protected:
    void SetUp() override
    {
        UIGameLayoutTest::SetUp();
        // Each ImageInfo in these tests names this picture, so it has to exist before a layout is
        // built. Its 64 x 64 pixels cover the largest rectangle used.
        WriteLayoutPng("frame.png", 64, 64);
    }
    void TearDown() override
    {
        // The manager keeps the last tooltip created as its control, so it is destroyed here to
        // keep that state out of the next test.
        UITooltipManager::DestroyInstance();
        UIGameLayoutTest::TearDown();
    }
};

TEST_F(UIFrameImageDescriptorTest, FrameElementSetsEdgeRectangleAndOffsetAndWritesThemBack)
{
    struct Case
    {
        const char* pcImage;
        // A missing size and an unreadable one differ: without the attribute the edge is 25, while
        // "x" gives 0.
        std::int16_t sEdge;
        // This is the offset in the last two numbers of ltwh_lt. For "0, 0, 64, 64, 10, 20" the
        // rectangle is the first four and the move is 10, 20.
        UIPoint kMove;
        const char* pcWritten;
    };
    const Case akCases[] = {
        // No "size": the edge is 25; "ltwh" is written back as "ltwh_lt" with no offset.
        {"<ImageInfo name=\"frame.png\" ltwh=\"0, 0, 64, 64\"/>", 25, UIPoint(0, 0),
         "<ImageInfo name=\"frame.png\" ltwh_lt=\"0, 0, 64, 64, 0, 0\" size=\"25\" />"},
        // The offset of "ltwh_lt" moves the frame image and is written back.
        {"<ImageInfo size=\"8\" name=\"frame.png\" ltwh_lt=\"0, 0, 64, 64, 10, 20\"/>", 8, UIPoint(10, 20),
         "<ImageInfo name=\"frame.png\" ltwh_lt=\"0, 0, 64, 64, 10, 20\" size=\"8\" />"},
        // The later rectangle decides; "ltwh" keeps the offset read before it.
        {"<ImageInfo name=\"frame.png\" ltwh_lt=\"1, 1, 2, 2, 3, 4\" ltwh=\"0, 0, 32, 32\" size=\"x\"/>", 0,
         UIPoint(3, 4), "<ImageInfo name=\"frame.png\" ltwh_lt=\"0, 0, 32, 32, 3, 4\" size=\"0\" />"},
        // A negative edge in a file is held at 0.
        {"<ImageInfo name=\"frame.png\" ltwh=\"0, 0, 64, 64\" size=\"-40\"/>", 0, UIPoint(0, 0), "size=\"0\""},
    };
    // In the third row ltwh_lt first sets the rectangle 1, 1, 2, 2 and the offset 3, 4. The ltwh
    // after it replaces only the rectangle, so the text written back combines 0, 0, 32, 32 with 3,
    // 4.
    for (const Case& kCase : akCases)
    {
        const std::string kXml =
            std::string("<class name=\"UIFrameImage\"><BaseInfo name=\"back\" ltwh=\"100, 100, 200, "
                        "100\"/>") +
            kCase.pcImage + "</class>";
        NiRefPtr<UIObjectBase> spObject = Build(kXml.c_str());
        UIFrameImage* pkFrame = NiCastTo<UIFrameImage>(spObject.Get());
        // The cast gives null for an object of another class, so the test stops here before the
        // pointer is used.
        ASSERT_NE(pkFrame, nullptr) << kCase.pcImage;
        EXPECT_EQ(pkFrame->GetBorderSize(), kCase.sEdge) << kCase.pcImage;
        // The move is kept apart from the position in BaseInfo, so the expected values do not
        // include its 100, 100.
        EXPECT_EQ(pkFrame->GetLastMove().x, kCase.kMove.x) << kCase.pcImage;
        EXPECT_EQ(pkFrame->GetLastMove().y, kCase.kMove.y) << kCase.pcImage;
        const std::string kWritten = RoundTrip(pkFrame);
        EXPECT_NE(PosOf(kWritten, kCase.pcWritten), std::string::npos) << kWritten;
        // The class elements come before "BaseInfo".
        EXPECT_LT(PosOf(kWritten, "<ImageInfo"), PosOf(kWritten, "<BaseInfo")) << kWritten;
    }
}

TEST_F(UIFrameImageDescriptorTest, StyleTakesOnlyExactNames)
{
    struct Case
    {
        const char* pcAlign;
        std::int32_t iStyle;
        const char* pcWritten;
    };
    const Case akCases[] = {
        {"<AlignInfo style=\"frame\"/>", UIFrameImage::TYPE_FRAME, "<AlignInfo style=\"frame\" />"},
        {"<AlignInfo style=\"ver\"/>", UIFrameImage::TYPE_VERTICAL, "<AlignInfo style=\"ver\" />"},
        // "FRAME" is no item name: the style read before stays.
        {"<AlignInfo style=\"hor\"/><AlignInfo style=\"FRAME\" ver=\"TOP\"/>", UIFrameImage::TYPE_HORIZONTAL,
         "<AlignInfo style=\"hor\" />"},
    };
    // The third row has two AlignInfo elements. The first sets "hor", and the second fails to
    // replace it. Its ver attribute is not written back either, as the expected element closes
    // right after the style.
    for (const Case& kCase : akCases)
    {
        const std::string kXml = std::string("<class name=\"UIFrameImage\">") + kCase.pcAlign +
                                 "<ImageInfo name=\"frame.png\" ltwh=\"0, 0, 64, 64\" size=\"4\"/></class>";
        NiRefPtr<UIObjectBase> spObject = Build(kXml.c_str());
        UIFrameImage* pkFrame = NiCastTo<UIFrameImage>(spObject.Get());
        ASSERT_NE(pkFrame, nullptr);
        EXPECT_EQ(pkFrame->GetFrameType(), kCase.iStyle) << kCase.pcAlign;
        EXPECT_NE(PosOf(RoundTrip(pkFrame), kCase.pcWritten), std::string::npos) << kCase.pcAlign;
    }
}

TEST_F(UIFrameImageDescriptorTest, TooltipReadsTimesFrameAndTextAndBecomesTheManagersControl)
{
    const char* const pcXml =
        "<class name=\"UITooltip\"><BaseInfo id=\"UID_TIP\" ltwh=\"0, 0, 120, 40\"/>"
        "<TooltipInfo data=\"ignored\" keyword=\"FALSE\" hoverTime=\"0.5\" fadeTime=\"0.25\"/>"
        "<ImageInfo name=\"frame.png\" ltwh=\"0, 0, 64, 64\" size=\"6\"/>"
        "<TextInfo font=\"TestFace\" size=\"15\" style=\"bold\" color=\"#RGBA(1, 0, 0, 1)\"/></class>";
    NiRefPtr<UIObjectBase> spFirst = Build(pcXml);
    UITooltip* pkTooltip = NiCastTo<UITooltip>(spFirst.Get());
    ASSERT_NE(pkTooltip, nullptr);
    // Reading the layout is enough to make the tooltip the manager's control; no separate call
    // registers it.
    EXPECT_EQ(UITooltipManager::GetInstance()->GetTooltip(), pkTooltip);
    EXPECT_FLOAT_EQ(pkTooltip->GetHoverTime(), 0.5f);
    EXPECT_FLOAT_EQ(pkTooltip->GetFadeTime(), 0.25f);
    // The data attribute is ignored for a tooltip, although the two times in the same element are
    // read.
    EXPECT_TRUE(pkTooltip->GetTooltipData().IsEmpty());
    // The size in ImageInfo goes to the tooltip's frame, while the size in TextInfo becomes the
    // font height of its inner text.
    EXPECT_EQ(pkTooltip->GetFrameBorder(), 6);
    ASSERT_NE(pkTooltip->GetText()->GetFont(), nullptr);
    EXPECT_EQ(pkTooltip->GetText()->GetFont()->GetHeight(), 15);
    EXPECT_EQ(pkTooltip->GetText()->GetStyle(), 1);

    const std::string kWritten = RoundTrip(pkTooltip);
    // Times are written with six decimals, so 0.5 becomes 0.500000. The element holds just the two
    // times, so keyword and data are gone after the round trip.
    EXPECT_NE(PosOf(kWritten, "<TooltipInfo hoverTime=\"0.500000\" fadeTime=\"0.250000\" />"), std::string::npos)
        << kWritten;
    EXPECT_NE(PosOf(kWritten, "<TextInfo font=\"TestFace\" size=\"15\" style=\"bold\" color="), std::string::npos)
        << kWritten;
    EXPECT_EQ(PosOf(kWritten, "ignored"), std::string::npos) << kWritten;
    // Order: base, times, frame, text.
    EXPECT_LT(PosOf(kWritten, "<BaseInfo"), PosOf(kWritten, "<TooltipInfo"));
    EXPECT_LT(PosOf(kWritten, "<TooltipInfo"), PosOf(kWritten, "<ImageInfo"));
    EXPECT_LT(PosOf(kWritten, "<ImageInfo"), PosOf(kWritten, "<TextInfo"));

    // Of two tooltips read, the later one is the manager's.
    NiRefPtr<UIObjectBase> spSecond = Build("<class name=\"UITooltip\"><BaseInfo name=\"second\"/></class>");
    ASSERT_TRUE(spSecond);
    // The first tooltip is still held by spFirst, so the change of control comes from reading the
    // second one and not from the release of the first.
    EXPECT_EQ(UITooltipManager::GetInstance()->GetTooltip(), spSecond.Get());
}

TEST_F(UIFrameImageDescriptorTest, TooltipFontFallsBackToTheDefaultFont)
{
    struct Case
    {
        const char* pcText;
        // True when the text must use the very font object that the font manager returns as its
        // default.
        bool bDefault;
        std::int32_t iHeight; // -1: the default font's height
    };
    const Case akCases[] = {
        {"<TextInfo/>", true, -1},
        {"<TextInfo style=\"underline\"/>", true, -1},
        // A named font without a size takes the default font's height.
        {"<TextInfo font=\"TestFace\"/>", false, -1},
        {"<TextInfo font=\"TestFace\" size=\"11\"/>", false, 11},
    };
    for (const Case& kCase : akCases)
    {
        const std::string kXml = std::string("<class name=\"UITooltip\">") + kCase.pcText + "</class>";
        NiRefPtr<UIObjectBase> spObject = Build(kXml.c_str());
        UITooltip* pkTooltip = NiCastTo<UITooltip>(spObject.Get());
        ASSERT_NE(pkTooltip, nullptr);
        const NiMBCFont* pkFont = pkTooltip->GetText()->GetFont();
        ASSERT_NE(pkFont, nullptr) << kCase.pcText;
        // The pointers are compared, not the fonts' properties. TestFace without a size has the
        // default height but is still a different font, so height alone could not tell the two
        // apart.
        EXPECT_EQ(pkFont == CAppFontManager::GetInstance()->GetDefaultFont(), kCase.bDefault) << kCase.pcText;
        EXPECT_EQ(pkFont->GetHeight(), kCase.iHeight < 0 ? DefaultHeight() : kCase.iHeight) << kCase.pcText;
        // The default font is not named in the written element.
        const std::string kWritten = RoundTrip(pkTooltip);
        // The check works both ways: "font=" must be absent for the default font and present for a
        // named one.
        EXPECT_EQ(PosOf(kWritten, "font=") == std::string::npos, kCase.bDefault) << kWritten;
        // The element itself is written even when its font is the default and goes unnamed.
        EXPECT_NE(PosOf(kWritten, "<TextInfo"), std::string::npos) << kWritten;
    }
    // A named new tooltip gets the default font and is the manager's control.
    NiRefPtr<UIObjectBase> spNamed;
    // The descriptor takes the name before the id, the reverse of the registry's function of the
    // same name.
    Registry()->FindDescriptor("UITooltip")->CreateNamedObject(spNamed, "tip", 3);
    ASSERT_TRUE(spNamed);
    EXPECT_EQ(UITooltipManager::GetInstance()->GetTooltip(), spNamed.Get());
    EXPECT_EQ(static_cast<UITooltip*>(spNamed.Get())->GetText()->GetFont(),
              CAppFontManager::GetInstance()->GetDefaultFont());
}
