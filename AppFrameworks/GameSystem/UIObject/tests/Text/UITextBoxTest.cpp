/*
 * Fills a multi-line box and checks how the text is split into lines and how tags, alignment and
 * data items show in them. A helper builds each box at (10, 20) with a loaded font, and another
 * reads single lines back. Unlike the label, the box keeps one text object for each line, so
 * positions are checked line by line. The tag test installs its fake item names itself, as the
 * fixture is the shared one without additions.
 */
#include <string>

#include "CAppScalarData.h"
#include "NiMBCString2D.h"
#include "UITextBox.h"
#include "UITextTag.h"
#include "UIWidgetTestSupport.h"

namespace
{
const char* BoxItemName(std::int32_t iKind, std::uint16_t usIndex)
{
    return iKind == 3 && usIndex == 15 ? "Rope" : nullptr;
}

// A box at (10, 20) of w x h in the box face of the size.
NiRefPtr<UITextBox> MakeBox(std::int16_t sWidth, std::int16_t sHeight, std::int32_t iSize)
{
    NiRefPtr<UITextBox> spBox = new UITextBox;
    UIRect kRect;
    kRect.Set(10, 20, sWidth, sHeight);
    spBox->SetRect(kRect);
    spBox->SetFontName(TestFace());
    spBox->SetFontSize(iSize);
    // Comes after the name and the size, since these two say which font to load.
    spBox->LoadFont();
    return spBox;
}

std::string LineText(const UITextBox* pkBox, std::uint32_t uiLine)
{
    const NiMBCString2D* pkLine = pkBox->GetLine(uiLine);
    return pkLine != nullptr && pkLine->GetText() != nullptr ? pkLine->GetText() : "<none>";
}
} // namespace

using UITextBoxTest = UIWidgetTest;

TEST_F(UITextBoxTest, LinesBreaksAndAutoHeight)
{
    NiRefPtr<UITextBox> spBox = MakeBox(300, 100, 12);
    spBox->SetAutoHeight(true);
    spBox->SetText("one line");
    ASSERT_EQ(spBox->GetLineCount(), 1u);
    // One line at size 12 takes 18 pixels, so two lines below make 36.
    EXPECT_EQ(spBox->GetRect().GetHeight(), 18);
    EXPECT_EQ(spBox->GetScreenRect().GetHeight(), 18);

    for (const char* pcText : {"a\\nb", "a\rb", "a\nb", "a\r\nb"})
    {
        // The first text holds a backslash and an n as two characters, not a line feed; the last
        // shows that CR and LF together make one break, not two.
        spBox->SetText(pcText);
        ASSERT_EQ(spBox->GetLineCount(), 2u) << pcText;
        EXPECT_EQ(LineText(spBox, 0), "a") << pcText;
        EXPECT_EQ(LineText(spBox, 1), "b") << pcText;
        EXPECT_EQ(spBox->GetRect().GetHeight(), 36) << pcText;
        // The second line is one advance under the first.
        EXPECT_EQ(spBox->GetLine(1)->GetY() - spBox->GetLine(0)->GetY(), 18);
    }

    // A long text is broken to the width; scrolling needs more lines than fit and a moved first line.
    NiRefPtr<UITextBox> spNarrow = MakeBox(40, 36, 12);
    spNarrow->SetText("aaaa bbbb cccc dddd eeee ffff");
    const std::uint32_t uiLines = spNarrow->GetLineCount();
    ASSERT_GT(uiLines, 2u);
    // 36 pixels of height hold two lines of 18.
    EXPECT_EQ(spNarrow->GetFittingLines(), 2);
    spNarrow->ScrollDown();
    EXPECT_EQ(spNarrow->GetFirstLine(), 0u);
    spNarrow->ScrollUp();
    EXPECT_EQ(spNarrow->GetFirstLine(), 0u);
    // A null or empty text changes nothing.
    spNarrow->SetText("");
    spNarrow->SetText(nullptr);
    EXPECT_EQ(spNarrow->GetLineCount(), uiLines);
}

TEST_F(UITextBoxTest, TagsMakePicturesAndItemNames)
{
    // Kept so that the end of the test can put the former global lookup back.
    const UIItemNameLookup pfnOld = UISetItemNameLookup(&BoxItemName);
    const std::int32_t iSize = BoxSizeWithSpace(3);
    ASSERT_NE(iSize, 0);
    NiRefPtr<UITextBox> spBox = MakeBox(400, 100, iSize);
    spBox->SetText("ab<e|2>cd <i|3,15|z> <i|49,1> <q|x>!");
    ASSERT_EQ(spBox->GetLineCount(), 1u);
    // With 3-pixel spaces the 18-pixel picture takes 18 / 3 + 1 = 7 of them. The refused tags
    // leave nothing here: the two spaces before '!' are the ones typed between the tags.
    EXPECT_EQ(LineText(spBox, 0), "ab" + std::string(7, ' ') + "cd [Rope]  !");
    ASSERT_EQ(spBox->GetChildCount(), 1u);
    const std::int16_t sAB = static_cast<std::int16_t>(spBox->GetLine(0)->GetTextWidth("ab"));
    EXPECT_EQ(spBox->GetChildAt(0)->GetRect(), UIRect(sAB, 6, static_cast<std::int16_t>(sAB + 18), 24));

    // An unclosed tag drops the text from there on.
    spBox->SetText("keep<e|1 lost");
    ASSERT_EQ(spBox->GetLineCount(), 1u);
    // A label keeps such an unfinished tag as plain text; the box ends the text before it.
    EXPECT_EQ(LineText(spBox, 0), "keep");

    // Centred lines are centred one by one, their pictures with them.
    spBox->SetTextAlign(0, UIObjectBase::ALIGN_CENTER);
    spBox->SetText("longer line\nx");
    ASSERT_EQ(spBox->GetLineCount(), 2u);
    for (std::uint32_t i = 0; i < 2; i++)
    {
        const std::int32_t iWidth = static_cast<std::int32_t>(spBox->GetLine(i)->GetTextWidth(nullptr));
        EXPECT_EQ(spBox->GetLine(i)->GetX(), 10 + (400 - iWidth) / 2) << i;
    }
    spBox->SetText("x<e|1>");
    const std::int32_t iFirst = static_cast<std::int32_t>(spBox->GetLine(0)->GetTextWidth(nullptr));
    const std::int16_t sX = static_cast<std::int16_t>(spBox->GetLine(0)->GetTextWidth("x"));
    // The picture's rectangle is relative to the box, so the 10 of the box's left edge, which the
    // line positions above include, is absent here.
    EXPECT_EQ(spBox->GetChildAt(0)->GetRect().m_sLeft, sX + (400 - iFirst) / 2);
    UISetItemNameLookup(pfnOld);
}

TEST_F(UITextBoxTest, DataItemsFillTheBox)
{
    NiRefPtr<UITextBox> spBox = MakeBox(300, 100, 12);
    CAppIntData kNumber(1);
    UITextBoxDataLink* pkLink = new UITextBoxDataLink;
    kNumber.AddObserver(pkLink);
    spBox->SetDataLink(pkLink);
    // The setter takes an unsigned value, so -5 is passed as its 32-bit pattern; the signed item
    // must turn it back into "-5".
    kNumber.SetColoredValue(static_cast<std::uint32_t>(-5), 1.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(LineText(spBox, 0), "-5");
    EXPECT_EQ(spBox->GetColor(), NiColorA(1.0f, 0.0f, 0.0f, 1.0f));

    // A bool item leaves the box empty.
    NiRefPtr<UITextBox> spOther = MakeBox(300, 100, 12);
    spOther->SetText("before");
    CAppBoolData kBool(2);
    UITextBoxDataLink* pkBoolLink = new UITextBoxDataLink;
    kBool.AddObserver(pkBoolLink);
    spOther->SetDataLink(pkBoolLink);
    kBool.SetBoolValue(true);
    // The former text is gone as well, where a label would show "TRUE".
    EXPECT_EQ(spOther->GetLineCount(), 0u);

    // A copy takes the font, not the text.
    NiRefPtr<UIObjectBase> spCopy;
    spBox->Clone(spCopy);
    UITextBox* pkCopy = NiCastTo<UITextBox>(spCopy.Get());
    ASSERT_NE(pkCopy, nullptr);
    EXPECT_EQ(pkCopy->GetFontSize(), 12);
    EXPECT_EQ(pkCopy->GetLineCount(), 0u);
}
