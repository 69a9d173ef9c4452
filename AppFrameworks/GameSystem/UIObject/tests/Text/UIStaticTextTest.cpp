/*
 * Sets texts on a single-line label and reads back what became of them: the plain text with spaces
 * in place of tags, the child pictures and link buttons, and the position and colour of the drawn
 * text. The fixture picks a font size at which a space is 4 pixels wide, so the number of spaces
 * kept free for a child can be worked out. It also installs fake item names for the time of each
 * test. The last test feeds the label from data items, first directly and then through an
 * observing link.
 */
#include <cstring>
#include <string>

#include "CAppScalarData.h"
#include "NiMBCString2D.h"
#include "UIButton.h"
#include "UIStaticText.h"
#include "UITextTag.h"
#include "UIWidgetTestSupport.h"

namespace
{
// Kind 48 has a name for any index on purpose: when its tag is still refused, the cause must be
// the limit on kinds and not a missing name.
const char* FakeItemName(std::int32_t iKind, std::uint16_t usIndex)
{
    if (iKind == 3 && usIndex == 15)
        return "Rope";
    return iKind == 48 ? "Beyond" : nullptr;
}
} // namespace

class UIStaticTextTest : public UIWidgetTest
{
protected:
    void SetUp() override
    {
        UIWidgetTest::SetUp();
        m_pfnOldNames = UISetItemNameLookup(&FakeItemName);
        // Looks for the font size with a 4-pixel space; zero means none was found. The failed
        // assertion then keeps the test body from running, while TearDown still restores the
        // lookup.
        m_iSize = BoxSizeWithSpace(4);
        ASSERT_NE(m_iSize, 0);
    }
    void TearDown() override
    {
        UISetItemNameLookup(m_pfnOldNames);
        UIWidgetTest::TearDown();
    }

    // A static text at (x, y, w, h) in the box face with a 4-pixel space.
    NiRefPtr<UIStaticText> Text(std::int16_t sX, std::int16_t sY, std::int16_t sW, std::int16_t sH)
    {
        NiRefPtr<UIStaticText> spText = new UIStaticText;
        UIRect kRect;
        kRect.Set(sX, sY, sW, sH);
        spText->SetRect(kRect);
        spText->SetFont(TestFace(), m_iSize);
        return spText;
    }

    UIItemNameLookup m_pfnOldNames = nullptr;
    std::int32_t m_iSize = 0;
};

namespace
{
std::string Spaces(std::size_t uiCount)
{
    return std::string(uiCount, ' ');
}
} // namespace

TEST_F(UIStaticTextTest, EmoticonTagsBecomeSpaceAndAPicture)
{
    NiRefPtr<UIStaticText> spText = Text(100, 50, 300, 20);
    EXPECT_EQ(spText->SetText("Hello <e|3> there", true), 1);
    // The gap must cover the 18-pixel picture: 18 / 4 gives 4 whole spaces, and one more makes 5,
    // or 20 pixels.
    EXPECT_EQ(std::string(spText->GetText()), "Hello " + Spaces(5) + " there");
    ASSERT_EQ(spText->GetChildCount(), 1u);
    UIObjectBase* pkPicture = spText->GetChildAt(0);
    const std::int16_t sBefore = static_cast<std::int16_t>(spText->GetTextObject()->GetTextWidth("Hello "));
    // The picture's rectangle is relative to the label; only its screen rectangle adds the label's
    // left edge of 100.
    EXPECT_EQ(pkPicture->GetRect(), UIRect(sBefore, 0, static_cast<std::int16_t>(sBefore + 18), 18));
    EXPECT_EQ(pkPicture->GetScreenRect().m_sLeft, 100 + sBefore);
    // The label is not hit, the picture under it neither (no links).
    EXPECT_EQ(spText->HitTest(105, 55), nullptr);

    // A new text clears the children; one the emoticons do not know leaves a single space.
    spText->SetText("<e|77>x<e|99999999999>", true);
    // Each refused tag leaves one space: 77 is no known emoticon, and the second number is too
    // large for 32 bits.
    EXPECT_STREQ(spText->GetText(), " x ");
    EXPECT_EQ(spText->GetChildCount(), 0u);

    // Right alignment moves the picture with the text.
    NiRefPtr<UIStaticText> spRight = Text(0, 0, 200, 20);
    // The first argument is the vertical alignment, the second the horizontal one. The text then
    // starts at 200 minus its width, and the picture follows "ab" from there.
    spRight->SetTextAlign(0, UIObjectBase::ALIGN_RIGHT);
    spRight->SetText("ab<e|1>", true);
    ASSERT_EQ(spRight->GetChildCount(), 1u);
    const std::int16_t sWidth = spRight->GetTextWidth();
    const std::int16_t sAB = static_cast<std::int16_t>(spRight->GetTextObject()->GetTextWidth("ab"));
    EXPECT_EQ(spRight->GetChildAt(0)->GetScreenRect().m_sLeft, 200 - sWidth + sAB);
}

TEST_F(UIStaticTextTest, ItemAndNameTagsBecomeLinkButtons)
{
    RecordingCommands kCommands({"CID_CHATITEMINFOTOOLTIPSHOW", "CID_CHATNAMEINFOTOOLTIPSHOW"});
    NiRefPtr<UIStaticText> spText = Text(0, 0, 400, 20);
    spText->SetText("<i|3,15|x>", true);
    ASSERT_EQ(spText->GetChildCount(), 1u);
    UIButton* pkItem = NiCastTo<UIButton>(spText->GetChildAt(0));
    ASSERT_NE(pkItem, nullptr);
    ASSERT_NE(pkItem->GetCaption(), nullptr);
    EXPECT_STREQ(pkItem->GetText(), "[Rope]");
    const NiColorA kYellow = pkItem->GetCaption()->GetColor();
    EXPECT_EQ(kYellow, NiColorA(1.0f, 1.0f, 0.3f, 1.0f));
    EXPECT_EQ(pkItem->GetRect(), UIRect(0, 0, pkItem->GetCaption()->GetTextWidth(), 20));
    // The label keeps the button's place with spaces by the same rule as for pictures, width / 4 +
    // 1. A caption of 30 pixels would take 7 + 1 = 8 spaces, or 32 pixels.
    EXPECT_EQ(std::strlen(spText->GetText()), static_cast<std::size_t>(pkItem->GetCaption()->GetTextWidth() / 4 + 1));
    EXPECT_TRUE(pkItem->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, MAKELPARAM(2, 2)));
    EXPECT_TRUE(pkItem->OnLButtonUp(nullptr, WM_LBUTTONUP, 0, MAKELPARAM(2, 2)));
    // The click sends what stands in the tag after "i|", not the name shown.
    EXPECT_EQ(kCommands.Run(), std::vector<std::string>{"3,15|x"});
    // The right button does nothing on an item link.
    EXPECT_FALSE(spText->OnRButtonDown(nullptr, WM_RBUTTONDOWN, 0, MAKELPARAM(2, 2)));

    // Kinds past 47 and unknown items leave one space and no button.
    for (const char* pcTag : {"<i|48,15|x>", "<i|3,16|x>", "<i|3|x>", "<i|-1,15>", "<i|3,70000>"})
    {
        // The tags fail for different reasons: a kind over the limit, an item without a name, no
        // index, a negative kind, and an index above 65535, the most a 16-bit index holds. SetText
        // also clears the children, so pkItem must not be used from here on.
        spText->SetText(pcTag, true);
        EXPECT_STREQ(spText->GetText(), " ") << pcTag;
        EXPECT_EQ(spText->GetChildCount(), 0u) << pcTag;
    }

    spText->SetText("<n|Hero|12> hi", true);
    ASSERT_EQ(spText->GetChildCount(), 1u);
    UIButton* pkName = NiCastTo<UIButton>(spText->GetChildAt(0));
    ASSERT_NE(pkName, nullptr);
    EXPECT_STREQ(pkName->GetText(), "Hero:");
    EXPECT_EQ(pkName->GetCaption()->GetColor(), NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(pkName->IsRightButton());
    // Both mouse buttons, through the label, which passes presses to the child under the point.
    EXPECT_TRUE(spText->OnLButtonDown(nullptr, WM_LBUTTONDOWN, 0, MAKELPARAM(1, 1)));
    EXPECT_TRUE(pkName->OnLButtonUp(nullptr, WM_LBUTTONUP, 0, MAKELPARAM(1, 1)));
    EXPECT_TRUE(spText->OnRButtonDown(nullptr, WM_RBUTTONDOWN, 0, MAKELPARAM(1, 1)));
    EXPECT_TRUE(pkName->OnRButtonUp(nullptr, WM_RBUTTONUP, 0, MAKELPARAM(1, 1)));
    // One entry for each mouse button, both with the tag's whole content although the caption
    // shows only "Hero:".
    EXPECT_EQ(kCommands.Run(), (std::vector<std::string>{"Hero|12", "Hero|12"}));
}

TEST_F(UIStaticTextTest, TextsThatAreNoTagsStayAsTheyAre)
{
    NiRefPtr<UIStaticText> spText = Text(0, 0, 400, 20);
    for (const char* pcText : {"a<b>c", "a<bc|d>", "x<e|3", "<", "a<", "a<e", "<e|", "<|||>>"})
    {
        spText->SetText(pcText, true);
        // A tag needs one character after '<', then '|', and a closing '>'. In the last text that
        // character is itself a '|', so the part up to the first '>' is an unknown tag and becomes
        // a space; the second '>' stays.
        const std::string kExpected = std::strcmp(pcText, "<|||>>") == 0 ? " >" : pcText;
        EXPECT_EQ(std::string(spText->GetText()), kExpected) << pcText;
        EXPECT_EQ(spText->GetChildCount(), 0u) << pcText;
    }
    // No font: nothing is set.
    NiRefPtr<UIStaticText> spBare = new UIStaticText;
    EXPECT_EQ(spBare->SetText("x", true), 0);
    EXPECT_EQ(spBare->GetText(), nullptr);
}

TEST_F(UIStaticTextTest, SizeAlignmentAndColours)
{
    // A zero-size label takes the size of its first text.
    NiRefPtr<UIStaticText> spAuto = Text(10, 20, 0, 0);
    spAuto->SetText("abc", true);
    EXPECT_EQ(spAuto->GetRect().GetWidth(), spAuto->GetTextWidth());
    EXPECT_EQ(spAuto->GetRect().GetHeight(), spAuto->GetFont()->GetHeight());
    EXPECT_EQ(spAuto->GetTextObject()->GetX(), 10);

    // Centred in a box narrower than the text: starts left of the box.
    NiRefPtr<UIStaticText> spCentre = Text(100, 0, 10, 20);
    spCentre->SetTextAlign(UIObjectBase::ALIGN_CENTER, UIObjectBase::ALIGN_CENTER);
    spCentre->SetText("abcdefgh", true);
    // The offset is negative when the text is wider than the box: a width of 50 would give 100 +
    // (10 - 50) / 2 = 80.
    EXPECT_EQ(spCentre->GetTextObject()->GetX(), 100 + (10 - spCentre->GetTextWidth()) / 2);
    EXPECT_LT(spCentre->GetTextObject()->GetX(), 100);
    EXPECT_EQ(spCentre->GetTextObject()->GetY(), (20 - spCentre->GetFont()->GetHeight()) / 2);

    // The disabled colour shows while disabled; the normal colour comes back.
    const NiColorA kRed(1.0f, 0.0f, 0.0f, 1.0f);
    spCentre->SetColor(kRed);
    spCentre->SetDisableColor(0.5f, 0.5f, 0.5f, 1.0f);
    spCentre->SetDisable(true);
    EXPECT_EQ(spCentre->GetTextObject()->GetColor(), NiColorA(0.5f, 0.5f, 0.5f, 1.0f));
    spCentre->SetDisable(false);
    EXPECT_EQ(spCentre->GetTextObject()->GetColor(), kRed);
    // GetColor gives the label's own colour, while the text object carries the one being drawn,
    // which changes with the disabled state.
    EXPECT_EQ(spCentre->GetColor(), kRed);
    spCentre->SetAlpha(0.25f);
    EXPECT_FLOAT_EQ(spCentre->GetTextObject()->GetColor().a, 0.25f);

    // A copy shows the same text in the same font and colours.
    NiRefPtr<UIObjectBase> spCopy;
    spCentre->Clone(spCopy);
    UIStaticText* pkCopy = NiCastTo<UIStaticText>(spCopy.Get());
    ASSERT_NE(pkCopy, nullptr);
    EXPECT_STREQ(pkCopy->GetText(), "abcdefgh");
    EXPECT_EQ(pkCopy->GetFont(), spCentre->GetFont());
    EXPECT_TRUE(pkCopy->HasDisableColor());
}

TEST_F(UIStaticTextTest, DataItemsShowInTheirFormats)
{
    NiRefPtr<UIStaticText> spText = Text(0, 0, 200, 20);
    spText->SetText("old", true);
    CAppBoolData kBool(1);
    kBool.SetBoolValue(true);
    EXPECT_TRUE(spText->OnDataChanged(&kBool));
    EXPECT_STREQ(spText->GetText(), "TRUE");
    // An item of this type is refused: the call returns false and the former text stays, whereas a
    // null item is accepted and blanks the label.
    CAppDataItem kULong(eULONG, 2);
    EXPECT_FALSE(spText->OnDataChanged(&kULong));
    EXPECT_STREQ(spText->GetText(), "TRUE");
    CAppDoubleData kDouble(3);
    kDouble.m_dValue = 2.5;
    EXPECT_TRUE(spText->OnDataChanged(&kDouble));
    EXPECT_STREQ(spText->GetText(), "2.50");
    EXPECT_TRUE(spText->OnDataChanged(nullptr));
    EXPECT_STREQ(spText->GetText(), " ");

    // The link: "%u" for unsigned items, the item's colour when it has one of its own.
    CAppUIntData kCount(4);
    UIStaticTextDataLink* pkLink = new UIStaticTextDataLink;
    kCount.AddObserver(pkLink);
    spText->SetDataLink(pkLink);
    // The value runs from the item through the observing link to the label, so both connections
    // must exist before it is set. 4000000000 is above the signed 32-bit range and would show as
    // -294967296 if printed as signed.
    kCount.SetIntValue(4000000000u);
    EXPECT_STREQ(spText->GetText(), "4000000000");
    EXPECT_EQ(spText->GetColor(), NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    kCount.SetColoredValue(7, 0.0f, 1.0f, 0.0f, 1.0f);
    EXPECT_STREQ(spText->GetText(), "7");
    EXPECT_EQ(spText->GetColor(), NiColorA(0.0f, 1.0f, 0.0f, 1.0f));
}
