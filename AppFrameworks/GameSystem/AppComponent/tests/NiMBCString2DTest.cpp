// Screen text on the box face (size 8: cell and line height 10; a single byte is a 6-pixel glyph advancing 4
// with the default letter spacing of -2, a double-byte character a 10-pixel glyph advancing 8; lines step 11).
#include "NiMBCString2D.h"
#include "CAppServiceRegion.h"
#include "Ni2DBuffer.h"
#include "NiRecordingRenderer.h"
#include "NiRenderTargetGroup.h"
#include "NiTexture.h"
#include "NiTexturingProperty.h"
#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// s_kRed and s_kBlue are also the colours the RED and BLUE tags are expected to give, and s_kWhite
// the colour of a new text.
const NiColorA s_kWhite(1, 1, 1, 1), s_kRed(1, 0, 0, 1), s_kBlue(0, 0, 1, 1);

// Each call makes a new font, so no glyphs are shared between texts unless a test passes the same
// font on.
NiMBCFontPtr BoxFont()
{
    return new NiMBCFont(8, BoxFace(), 256);
}

// Every rectangle of the text (one font page here) in order.
std::vector<NiScreenTexture::ScreenRect> Rects(const NiMBCString2D& kText)
{
    std::vector<NiScreenTexture::ScreenRect> kRects;
    NiRefPtr<NiScreenTexture> spTexture = kText.GetPageScreenTexture(0);
    // A text without a texture for page 0 gives an empty list. Glyphs on further pages would be
    // missed, so this suits fonts whose pages hold the whole text.
    for (std::uint32_t i = 0; spTexture && i < spTexture->GetRectCount(); ++i)
        kRects.push_back(spTexture->GetScreenRect(i));
    return kRects;
}

std::vector<std::string> Lines(const NiMBCString2D& kText)
{
    // These are the stored line texts, which still contain colour tags and line break characters
    // that have no rectangle of their own.
    std::vector<std::string> kLines;
    for (std::uint32_t i = 0; i < kText.GetLineTextCount(); ++i)
        kLines.push_back(kText.GetLineText(i).GetText());
    return kLines;
}

// Switches the service region for one scope. The region lives in a singleton, so it has to be put
// back even when a failed ASSERT leaves the test early, which the destructor takes care of.
class RegionScope
{
public:
    // The old region is read in the initialiser, before the body overwrites it.
    explicit RegionScope(std::int32_t iRegion) : m_iOld(CAppServiceRegion::GetInstance()->GetRegion())
    {
        CAppServiceRegion::GetInstance()->SetRegion(iRegion);
    }
    ~RegionScope() { CAppServiceRegion::GetInstance()->SetRegion(m_iOld); }

private:
    std::int32_t m_iOld;
};
} // namespace

TEST(NiMBCString2DTest, LayoutTable)
{
    struct Case
    {
        const char* pcName;
        const char* pcText;
        std::uint16_t usMaxWidth, usMaxHeight; // 0: no SetMaxExtent
        // Its size doubles as the expected number of rectangles.
        std::vector<NiColorA> kColors;         // of the rectangles, in order
        std::vector<std::string> kLines;
        std::uint16_t usLineCount;
        bool bTruncated;
    };
    const NiColorA kGreen(0, 1, 0, 1);
    // A tag directly behind another is drawn as text: "<BLUE>x" gives 7 red rectangles. A
    // lower-case name takes no space but returns to white. A tag at the very end adds one
    // rectangle in its colour. With height 0 the first break cuts the text. At width 12 three
    // advances of 4 fit; a second line needs 11 + 10 = 21 pixels, so height 20 cuts where 21 does
    // not.
    const std::vector<Case> akCases = {
        {"two tags", "<RED>A<BLUE>B", 0, 0, {s_kRed, s_kBlue}, {"<RED>A<BLUE>B"}, 1, false},
        {"tag after tag", "<RED><BLUE>x", 0, 0, std::vector<NiColorA>(7, s_kRed), {"<RED><BLUE>x"}, 1, false},
        {"lower-case name", "<GREEN>a<red>y", 0, 0, {kGreen, s_kWhite}, {"<GREEN>a<red>y"}, 1, false},
        {"lone bracket", "a<b", 0, 0, std::vector<NiColorA>(3, s_kWhite), {"a<b"}, 1, false},
        {"tag at the end", "a<RED>", 0, 0, {s_kWhite, s_kRed}, {"a<RED>"}, 1, false},
        {"CR LF is two breaks",
         "ab\r\ncd",
         200,
         100,
         std::vector<NiColorA>(4, s_kWhite),
         {"ab\r", "\n", "cd"},
         3,
         false},
        {"maximum height 0", "ab\r\ncd", 0, 0, std::vector<NiColorA>(2, s_kWhite), {"ab\r\ncd"}, 1, true},
        {"wrap within three lines", "aaaa", 12, 21, std::vector<NiColorA>(4, s_kWhite), {"aaa", "a"}, 2, false},
        {"wrap at two line heights", "aaaa", 12, 20, std::vector<NiColorA>(3, s_kWhite), {"aaaa"}, 1, true},
    };
    for (const Case& kCase : akCases)
    {
        NiMBCString2DPtr spText = new NiMBCString2D(BoxFont(), 5, 7);
        // Markup and limits are set first because SetText with true lays the text out at once.
        spText->SetMarkupEnabled(true);
        if (kCase.usMaxWidth)
            spText->SetMaxExtent(kCase.usMaxWidth, kCase.usMaxHeight);
        spText->SetText(kCase.pcText, true);
        const std::vector<NiScreenTexture::ScreenRect> kRects = Rects(*spText);
        // An ASSERT, since the loop below indexes both lists with the same counter.
        ASSERT_EQ(kRects.size(), kCase.kColors.size()) << kCase.pcName;
        for (std::size_t i = 0; i < kRects.size(); ++i)
            EXPECT_EQ(kRects[i].m_kColor, kCase.kColors[i]) << kCase.pcName << " " << i;
        EXPECT_EQ(Lines(*spText), kCase.kLines) << kCase.pcName;
        EXPECT_EQ(spText->GetLineCount(), kCase.usLineCount) << kCase.pcName;
        EXPECT_EQ(spText->IsTruncated(), kCase.bTruncated) << kCase.pcName;
        // Each line counts the cell height of 10 plus the line spacing of 1, the last one
        // included, so three lines give 33.
        EXPECT_EQ(spText->GetHeight(), 11 * kCase.usLineCount) << kCase.pcName;
    }
}

TEST(NiMBCString2DTest, RectanglesFollowThePenAndTagColoursStay)
{
    NiMBCString2DPtr spText = new NiMBCString2D(BoxFont(), 5, 7);
    spText->SetMarkupEnabled(true);
    // The literal is split because a hex escape takes every hex digit that follows: "\xA1B" would
    // be read as one number.
    const std::string kText = "<RED>A<BLUE>\xB0\xA1"
                              "B";
    spText->SetText(kText.c_str(), true);
    std::vector<NiScreenTexture::ScreenRect> kRects = Rects(*spText);
    ASSERT_EQ(kRects.size(), 3u);
    // The glyph tells where its image lies on the font page; the rectangle's texture position must
    // agree with it.
    const NiMBCGlyph* pkA = spText->GetGlyphs()[0];
    EXPECT_EQ(kRects[0].m_sPixTop, 7);
    EXPECT_EQ(kRects[0].m_sPixLeft, 5);
    EXPECT_EQ(kRects[0].m_sPixWidth, 6);
    EXPECT_EQ(kRects[0].m_sPixHeight, 10);
    EXPECT_EQ(kRects[0].m_sTexLeft, pkA->m_usX);
    EXPECT_EQ(kRects[0].m_sTexTop, pkA->m_usY);
    EXPECT_EQ(kRects[1].m_sPixLeft, 9);   // after an advance of 6 - 2
    EXPECT_EQ(kRects[1].m_sPixWidth, 10); // the double-byte glyph
    // 9 plus the double-byte advance of 8.
    EXPECT_EQ(kRects[2].m_sPixLeft, 17);
    // The sum of the advances, 4 + 8 + 4, not the right edge of the last glyph, which reaches 2
    // pixels further.
    EXPECT_EQ(spText->GetWidth(), 16);
    EXPECT_EQ(spText->GetColor(), s_kBlue);
    NiRefPtr<NiScreenTexture> spPage = spText->GetPageScreenTexture(0);
    EXPECT_EQ(spPage->GetTexturingProperty()->GetApplyMode(), NiTexturingProperty::APPLY_MODULATE);
    // spPage is fetched once and its flags are read after later SetText calls too, so these checks
    // count on the text keeping the same screen texture.
    EXPECT_EQ(spPage->GetChangeFlags() & 0xF, 0xF);

    // The colour the last tag left stays: a plain text set next is blue.
    spText->SetText("xy", true);
    EXPECT_EQ(Rects(*spText)[1].m_kColor, s_kBlue);

    // SetColor with the current colour touches nothing; a new colour recolours every rectangle.
    spText->SetMarkupEnabled(true);
    // Makes red the current colour, so that the SetColor below has nothing to change.
    spText->SetText("<RED>a", true);
    spPage->ClearChangeFlags();
    spText->SetColor(s_kRed);
    EXPECT_EQ(spPage->GetChangeFlags(), 0);
    spText->SetText("<GREEN>a<BLUE>b", true);
    spPage->ClearChangeFlags();
    spText->SetColor(s_kWhite);
    // Both rectangles turn white although two different tags had coloured them: SetColor overrides
    // the tags of the present layout.
    EXPECT_EQ(Rects(*spText)[0].m_kColor, s_kWhite);
    EXPECT_EQ(Rects(*spText)[1].m_kColor, s_kWhite);
    EXPECT_EQ(spPage->GetChangeFlags() & 0xF, 0xF);

    // Setters that change nothing do not lay out again.
    spPage->ClearChangeFlags();
    spText->SetPosition(5, 7);
    // 3 is the style a new text starts with, and the position is the one given to the constructor.
    // Style 0 further down is a real change and must mark the page.
    spText->SetStyle(3);
    EXPECT_EQ(spPage->GetChangeFlags(), 0);
    spText->SetStyle(0);
    EXPECT_EQ(spPage->GetChangeFlags() & 0xF, 0xF);
}

// A moved text has the rectangles, size, lines and background of the same text laid out at the new place,
// whether the move shifts the earlier layout or lays it out again.
TEST(NiMBCString2DTest, MovingMatchesALayoutAtTheNewOrigin)
{
    // Two steps per case: pfnSetUp leaves a finished layout, and pfnBeforeMove may then alter the
    // text so that this layout is out of date when the move comes. Lambdas without captures
    // convert to these plain function pointers.
    struct Case
    {
        const char* pcName;
        void (*pfnSetUp)(NiMBCString2D&);
        void (*pfnBeforeMove)(NiMBCString2D&);
    };
    const auto kNothing = [](NiMBCString2D&) {};
    // The cases with a text or extent set without layout are the delicate ones: the existing
    // rectangles no longer match the settings, so merely shifting them would give a wrong result
    // and the move has to lay out again.
    const Case akCases[] = {
        {"plain", [](NiMBCString2D& kText) { kText.SetText("ab cd", true); }, kNothing},
        {"wrapped and cut",
         [](NiMBCString2D& kText)
         {
             // Twelve characters need 48 pixels; at width 14 and height 25 they can't all be
             // placed, so a cut layout is moved.
             kText.SetMaxExtent(14, 25);
             kText.SetText("abcdefghijkl", true);
         },
         kNothing},
        {"background",
         [](NiMBCString2D& kText)
         {
             // The text comes first because SetBackground has no effect before there is a layout.
             kText.SetText("ab\ncd", true);
             kText.SetBackground(true);
         },
         kNothing},
        {"recoloured", [](NiMBCString2D& kText) { kText.SetText("abc", true); },
         [](NiMBCString2D& kText) { kText.SetColor(s_kRed); }},
        {"text set without layout", [](NiMBCString2D& kText) { kText.SetText("abc", true); },
         [](NiMBCString2D& kText) { kText.SetText("xy", false); }},
        {"extent changed without layout", [](NiMBCString2D& kText) { kText.SetText("abcdefgh", true); },
         [](NiMBCString2D& kText) { kText.SetExtent(14, 30); }},
        {"colour tags",
         [](NiMBCString2D& kText)
         {
             kText.SetMarkupEnabled(true);
             kText.SetText("a<RED>b", true);
         },
         kNothing},
    };
    for (const Case& kCase : akCases)
    {
        NiMBCString2DPtr spMoved = new NiMBCString2D(BoxFont(), 5, 7);
        kCase.pfnSetUp(*spMoved);
        kCase.pfnBeforeMove(*spMoved);
        // A negative x also checks that positions stay signed.
        spMoved->SetPosition(-3, 40);

        // Shares the font of spMoved so that equal characters have the same place on the font
        // page; the texture positions compared below depend on it.
        NiMBCString2DPtr spFresh = new NiMBCString2D(spMoved->GetFont(), 5, 7);
        kCase.pfnSetUp(*spFresh);
        kCase.pfnBeforeMove(*spFresh);
        spFresh->SetPosition(-3, 40);
        // Forces a full layout at the new origin, which makes spFresh the reference whichever way
        // SetPosition took.
        spFresh->Rebuild();

        const std::vector<NiScreenTexture::ScreenRect> kMoved = Rects(*spMoved);
        const std::vector<NiScreenTexture::ScreenRect> kFresh = Rects(*spFresh);
        ASSERT_EQ(kMoved.size(), kFresh.size()) << kCase.pcName;
        for (std::size_t i = 0; i < kMoved.size(); ++i)
        {
            EXPECT_EQ(kMoved[i].m_sPixLeft, kFresh[i].m_sPixLeft) << kCase.pcName << " " << i;
            EXPECT_EQ(kMoved[i].m_sPixTop, kFresh[i].m_sPixTop) << kCase.pcName << " " << i;
            EXPECT_EQ(kMoved[i].m_sPixWidth, kFresh[i].m_sPixWidth) << kCase.pcName << " " << i;
            EXPECT_EQ(kMoved[i].m_sTexLeft, kFresh[i].m_sTexLeft) << kCase.pcName << " " << i;
            EXPECT_EQ(kMoved[i].m_kColor, kFresh[i].m_kColor) << kCase.pcName << " " << i;
        }
        EXPECT_EQ(spMoved->GetWidth(), spFresh->GetWidth()) << kCase.pcName;
        EXPECT_EQ(spMoved->GetHeight(), spFresh->GetHeight()) << kCase.pcName;
        EXPECT_EQ(Lines(*spMoved), Lines(*spFresh)) << kCase.pcName;
        // An ASSERT, because the block below checks spMoved's background and relies on both texts
        // agreeing that there is one.
        ASSERT_EQ(spMoved->GetBackgroundTexture() != nullptr, spFresh->GetBackgroundTexture() != nullptr)
            << kCase.pcName;
        if (spMoved->GetBackgroundTexture())
        {
            EXPECT_EQ(spMoved->GetBackgroundTexture()->GetScreenRect(0).m_sPixLeft, -3);
            // The background starts one pixel above the text: 40 - 1.
            EXPECT_EQ(spMoved->GetBackgroundTexture()->GetScreenRect(0).m_sPixTop, 39);
        }
    }
}

TEST(NiMBCString2DTest, SetTextFirstLineBreaksAndWordRule)
{
    struct Case
    {
        std::int32_t iRegion;
        const char* pcText;
        std::uint16_t usMaxWidth;
        const char* pcLine;
        const char* pcRest; // null: the whole text fits
    };
    // Backslash and n as two characters break like a real newline, other escapes don't, and breaks
    // in a row are swallowed together. At width 30 seven characters fit. Region 2 goes back to the
    // last blank, or without one gives the seventh place to a hyphen: "wonder-" and "ful". Region
    // 0 cuts plainly after the seventh: "wonderf" and "ul".
    const Case akCases[] = {
        {0, "abc\ndef", 0, "abc", "def"},
        {0, "abc\\ndef", 0, "abc", "def"},
        {0, "abc\r\ndef", 0, "abc", "def"},
        {0, "abc\n\ndef", 0, "abc", "def"},
        {0, "abc\\xdef", 0, "abc\\xdef", nullptr},
        // Overflow when the line width + 4 reaches 30: at the 8th character.
        {2, "say hello", 30, "say ", "hello"},
        {2, "wonderful", 30, "wonder-", "ful"},
        {0, "say hello", 30, "say hel", "lo"},
        {0, "wonderful", 30, "wonderf", "ul"},
        {2, "say hi", 30, "say hi", nullptr},
    };
    for (const Case& kCase : akCases)
    {
        // Lives for one pass of the loop, so every case starts from the original region.
        RegionScope kRegion(kCase.iRegion);
        NiMBCString2DPtr spText = new NiMBCString2D(BoxFont(), 0, 0);
        if (kCase.usMaxWidth)
            spText->SetMaxExtent(kCase.usMaxWidth, 100);
        const char* pcRest = spText->SetTextFirstLine(kCase.pcText, true);
        EXPECT_STREQ(spText->GetText(), kCase.pcLine) << kCase.pcText;
        if (kCase.pcRest)
        {
            ASSERT_NE(pcRest, nullptr) << kCase.pcText;
            EXPECT_STREQ(pcRest, kCase.pcRest);
            // The rest is a position inside the passed text and not a copy, so it is valid only as
            // long as the caller's characters are.
            EXPECT_GE(pcRest, kCase.pcText);
        }
        else
            EXPECT_EQ(pcRest, nullptr) << kCase.pcText;
    }
    NiMBCString2DPtr spText = new NiMBCString2D(BoxFont(), 0, 0);
    // Empty and null texts also return null, so a loop that runs until the rest is null ends at
    // once.
    EXPECT_EQ(spText->SetTextFirstLine("", true), nullptr);
    EXPECT_EQ(spText->SetTextFirstLine(nullptr, true), nullptr);
}

TEST(NiMBCString2DTest, SplitFirstLineCarriesTheColourTag)
{
    // Region 0 cuts by width alone, which makes the pieces exactly seven characters long.
    RegionScope kRegion(0);
    NiMBCString2DPtr spText = new NiMBCString2D(BoxFont(), 0, 0);
    spText->SetMarkupEnabled(true);
    spText->SetMaxExtent(30, 100);
    // Goes in as the colour of the piece to come and comes out as the colour in force at the cut.
    NiRefString kTag = "<DEFAULT>";
    // The tag takes no width, so seven letters still fit behind it.
    NiRefString kRest = spText->SplitFirstLine("<RED>abcdefghijklmnopq", kTag, true);
    EXPECT_STREQ(spText->GetText(), "<RED>abcdefg");
    EXPECT_STREQ(kRest.GetText(), "hijklmnopq");
    EXPECT_STREQ(kTag.GetText(), "<RED>");
    EXPECT_EQ(Rects(*spText).back().m_kColor, s_kRed);

    kRest = spText->SplitFirstLine(kRest.GetText(), kTag, true);
    // The tag from the previous call is put in front of the new piece, so the colour survives
    // although the rest itself has no tag.
    EXPECT_STREQ(spText->GetText(), "<RED>hijklmn");
    EXPECT_STREQ(kRest.GetText(), "opq");
    EXPECT_STREQ(kTag.GetText(), "<RED>");

    // The last piece fits: the text stays as passed in, the tag as it was.
    kRest = spText->SplitFirstLine(kRest.GetText(), kTag, true);
    // A null rest marks the last piece. Unlike the pieces before, it gets no tag in front.
    EXPECT_TRUE(kRest.IsNull());
    EXPECT_STREQ(spText->GetText(), "opq");

    // An explicit break ends the colour.
    kTag = "<BLUE>";
    kRest = spText->SplitFirstLine("ab\ncd", kTag, true);
    EXPECT_STREQ(spText->GetText(), "<BLUE>ab");
    EXPECT_STREQ(kRest.GetText(), "cd");
    // The passed tag still colours the line before the break but is reset for the next one.
    EXPECT_STREQ(kTag.GetText(), "<DEFAULT>");
    kTag = "<BLUE>";
    // A break at the very start gives a really empty line, without even the tag in front.
    kRest = spText->SplitFirstLine("\\ncd", kTag, true);
    EXPECT_EQ(spText->GetTextString().Length(), 0u);
    EXPECT_STREQ(kRest.GetText(), "cd");
}

TEST(NiMBCString2DTest, SettersLimitsAndMeasuring)
{
    NiMBCString2DPtr spText = new NiMBCString2D(BoxFont(), 0, 0);
    EXPECT_EQ(spText->GetLineHeight(), 10);
    EXPECT_EQ(spText->GetLetterSpacing(), -2);
    EXPECT_EQ(spText->GetLineSpacing(), 1);
    EXPECT_EQ(spText->GetStyle(), 3);
    // With a width of 0 the call has no effect at all: the height of 20 is not taken either.
    spText->SetExtent(0, 20);
    EXPECT_EQ(spText->GetMaxWidth(), 0);
    EXPECT_EQ(spText->GetMaxHeight(), 0);
    spText->SetMaxExtent(5, 5);
    // Limits that are too small are raised to 10, the line height of this font, so that one line
    // has room.
    EXPECT_EQ(spText->GetMaxWidth(), 10);
    EXPECT_EQ(spText->GetMaxHeight(), 10);
    spText->SetExtent(30, 40);
    EXPECT_EQ(spText->GetMaxWidth(), 30);
    // No text has been laid out yet, and the height reported is that of the extent.
    EXPECT_EQ(spText->GetHeight(), 40);

    // Two double-byte characters, four bytes in all, to tell character counts from byte counts.
    const std::string kHangul = "\xB0\xA1\xB0\xA2";
    struct CountCase
    {
        const char* pcText;
        std::int32_t iChars;
    };
    const CountCase akCounts[] = {{nullptr, 0}, {"", 0}, {"a", 1}, {"ab", 2}, {kHangul.c_str(), 2}, {"a\xB0\xA1", 2}};
    for (const CountCase& kCase : akCounts)
        EXPECT_EQ(NiMBCString2D::CountChars(kCase.pcText), kCase.iChars);
    // An index past the end gives the length of the text, here 2, not an error.
    EXPECT_EQ(NiMBCString2D::GetByteOffsetOfChar("ab", 3), 2u);
    EXPECT_EQ(NiMBCString2D::GetByteOffsetOfChar(kHangul.c_str(), 1), 2u);
    EXPECT_EQ(NiMBCString2D::GetByteOffsetOfChar(nullptr, 1), 0u);

    // Measuring works without a layout. A null text in the calls below means the object's own, so
    // "abcd" is 4 * 4 = 16 wide.
    spText->SetText("abcd", false);
    EXPECT_EQ(spText->GetTextWidth(nullptr), 16u);
    // The end is exclusive: bytes 1 and 2 give 2 * 4 = 8. An end beyond the text gives 0 and is
    // not cut to the length.
    EXPECT_EQ(spText->GetByteRangeWidth(nullptr, 1, 3), 8u);
    EXPECT_EQ(spText->GetByteRangeWidth(nullptr, 1, 9), 0u);
    EXPECT_EQ(spText->GetByteRangeWidth(nullptr, 3, 3), 0u);
    // This range counts characters, not bytes: from 1 to 2 is the second double-byte character
    // alone, one advance of 8.
    EXPECT_EQ(spText->GetCharRangeWidth(kHangul.c_str(), 1, 2), 8u);
    EXPECT_EQ(spText->GetFittingByteCount(nullptr, 9, 1), 3);
    EXPECT_EQ(spText->GetFittingByteCount(nullptr, 9, 10), -1);
}

TEST(NiMBCString2DTest, BackgroundFollowsTheLaidOutSize)
{
    NiMBCString2DPtr spText = new NiMBCString2D(BoxFont(), 20, 30);
    // Without laid-out text there is no size to fill, and the request is not remembered either, so
    // it has to be repeated after SetText.
    spText->SetBackground(true);
    EXPECT_FALSE(spText->HasBackground());
    spText->SetText("abc", true);
    spText->SetBackground(true);
    ASSERT_TRUE(spText->GetBackgroundTexture());
    // A reference into the background's rectangle, read before the longer text renews it.
    // Afterwards the rectangle is fetched anew.
    const NiScreenTexture::ScreenRect& kRect = spText->GetBackgroundTexture()->GetScreenRect(0);
    EXPECT_EQ(kRect.m_sPixTop, 29);
    EXPECT_EQ(kRect.m_sPixLeft, 20);
    // Three advances of 4 plus 2 pixels, which cover the part of the last glyph that extends
    // beyond its advance.
    EXPECT_EQ(kRect.m_sPixWidth, 12 + 2);
    EXPECT_EQ(kRect.m_sPixHeight, 11);
    NiTexture* pkTexture = spText->GetBackgroundTexture()->GetTexturingProperty()->GetBaseMap()->GetTexture();
    EXPECT_EQ(pkTexture->GetName(), NiInternedString("Text BackGround"));

    // A longer text renews the rectangle; the colour follows SetBackgroundColor.
    spText->SetText("abcdef", true);
    EXPECT_EQ(spText->GetBackgroundTexture()->GetScreenRect(0).m_sPixWidth, 24 + 2);
    spText->SetBackgroundColor(NiColorA(0, 0, 0, 0.5f));
    EXPECT_EQ(spText->GetBackgroundTexture()->GetScreenRect(0).m_kColor, NiColorA(0, 0, 0, 0.5f));
    spText->SetBackground(false);
    EXPECT_FALSE(spText->GetBackgroundTexture());
}

TEST(NiMBCString2DTest, CloneCopiesSettingsButNotText)
{
    NiMBCString2DPtr spText = new NiMBCString2D(BoxFont(), 3, 4);
    spText->SetText("abc", true);
    spText->SetMarkupEnabled(true);
    // The spacings and the extent differ from what a new text has (-2, 1 and 0), so a setting the
    // clone failed to copy would be noticed.
    spText->SetLetterSpacing(1);
    spText->SetLineSpacing(3);
    spText->SetMaxExtent(50, 60);
    spText->SetBackgroundColor(NiColorA(0.5f, 0.5f, 0.5f, 1));
    NiMBCString2DPtr spClone = spText->Clone();
    // The text pointer is null, not an empty string, so a caller has to set a text before reading
    // it.
    EXPECT_EQ(spClone->GetText(), nullptr);
    EXPECT_EQ(spClone->GetFont(), spText->GetFont());
    EXPECT_EQ(spClone->GetX(), 3);
    EXPECT_EQ(spClone->GetY(), 4);
    EXPECT_EQ(spClone->GetLetterSpacing(), 1);
    EXPECT_EQ(spClone->GetLineSpacing(), 3);
    EXPECT_EQ(spClone->GetMaxWidth(), 50);
    EXPECT_EQ(spClone->GetMaxHeight(), 60);
    EXPECT_TRUE(spClone->IsMarkupEnabled());
    EXPECT_EQ(spClone->GetBackgroundColor(), NiColorA(0.5f, 0.5f, 0.5f, 1));
}

TEST(NiMBCString2DTest, DrawsOnlyInsideAFrameWithATarget)
{
    NiRefPtr<NiRecordingRenderer> spRenderer = new NiRecordingRenderer;
    NiRefPtr<NiRenderTargetGroup> spGroup =
        NiRenderTargetGroup::Create(Ni2DBuffer::Create(64, 64), spRenderer, nullptr);
    spRenderer->SetDefaultRenderTargetGroup(spGroup);
    {
        // A page of 12 pixels has room for a single cell of 10, so three characters need three
        // pages and a complete draw makes three render calls.
        NiMBCFontPtr spFont = new NiMBCFont(8, BoxFace(), 12); // one glyph per page
        NiMBCString2DPtr spText = new NiMBCString2D(spFont, 0, 0);
        spText->SetText("\xB0\xA1\xB0\xA2\xB0\xA3", true);
        EXPECT_EQ(spText->GetPageScreenTextureCount(), 3u);
        // Drawing is tried in three states: outside a frame, in a frame without a target, and with
        // a target in use. The first two are ignored without an error. The call count adds up over
        // the test, so the 3 at the end all come from the last draw.
        spText->Draw(spRenderer);
        EXPECT_EQ(spRenderer->CountCalls("Do_RenderScreenTexture"), 0u);
        ASSERT_TRUE(spRenderer->BeginFrame());
        spText->Draw(spRenderer);
        EXPECT_EQ(spRenderer->CountCalls("Do_RenderScreenTexture"), 0u);
        ASSERT_TRUE(spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
        spText->Draw(spRenderer);
        EXPECT_EQ(spRenderer->CountCalls("Do_RenderScreenTexture"), 3u);
        spRenderer->EndUsingRenderTargetGroup();
        spRenderer->EndFrame();
    }
    // The text and its font are already gone with the block above; now the renderer lets go of the
    // target group that was created for it.
    spRenderer->SetDefaultRenderTargetGroup(nullptr);
}

TEST(NiMBCString2DTest, ClipHorizontalNarrowsEachPagesOwnGlyphs)
{
    NiMBCFontPtr spFont = new NiMBCFont(8, BoxFace(), 12); // one glyph per page
    NiMBCString2DPtr spText = new NiMBCString2D(spFont, 0, 0);
    spText->SetText("\xB0\xA1\xB0\xA2", true); // glyphs 10 wide at x 0 and 8
    spText->ClipHorizontal(0, 12);             // a rectangle must start strictly inside (0, 12)
    // The glyph at x 0 lies on the limit and not inside it, so it loses its whole width. Its
    // rectangle stays in the list with width 0, so the indices don't shift.
    EXPECT_EQ(spText->GetPageScreenTexture(0)->GetScreenRect(0).m_sPixWidth, 0);
    // From x 8 to the limit of 12, 4 of the 10 pixels remain.
    EXPECT_EQ(spText->GetPageScreenTexture(1)->GetScreenRect(0).m_sPixWidth, 4);
}
