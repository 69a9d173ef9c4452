// Multi-byte GDI and bitmap fonts: codes and keys, glyph creation and caching, page rows and pages, the outline
// style, bitmap glyph sets, and the failures that must not write past a page.
#include "TestFolder.h"
#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// The n-th double-byte character of code page 949 (lead 0xB0 upward, trail 0xA1 to 0xFE).
std::string Hangul(std::uint32_t n)
{
    return std::string{char(0xB0 + n / 94), char(0xA1 + n % 94)};
}
} // namespace

TEST(NiMBCFontTest, CharacterCodesAndKeys)
{
    struct Case
    {
        const char* pcBytes;
        bool bDouble;
        std::uint16_t usCode;
    };
    const Case akCases[] = {{"A", false, 0x0041},
                            {"\x80", false, 0xFF80},
                            {"\xFF", false, 0xFFFF},
                            {"\xB0\xA1", true, 0xA1B0},
                            {"\x81\x41", true, 0x4181}};
    for (const Case& kCase : akCases)
        EXPECT_EQ(NiMBCFont::MakeCharCode(kCase.pcBytes, kCase.bDouble), kCase.usCode) << kCase.pcBytes;
    EXPECT_EQ(NiMBCFont::MakeGlyphKey(0xA1B0, 3), (0xA1B0u << 16) | 3u);
    EXPECT_EQ(NiMBCFont::MakeGlyphKey(0xFF80, 0x103), 0xFF800003u);
}

TEST(NiMBCFontTest, OneGlyphPerCharacterAndStyleAndMeasuringFillsThePage)
{
    NiMBCFontPtr spFont = new NiMBCFont(8, BoxFace(), 64);
    EXPECT_EQ(spFont->GetCellSize(), 10);
    EXPECT_EQ(spFont->GetPageCount(), 1u);
    EXPECT_EQ(spFont->GetPageTexture(0)->GetName(), NiInternedString("Font Texture"));
    EXPECT_FALSE(spFont->GetPageTexture(0)->GetStatic());
    const std::uint32_t uiRevision = spFont->GetPageTexture(0)->GetSourcePixelData()->GetRevision();

    const NiMBCGlyph* pkA = spFont->GetGlyph("a", false, 0);
    ASSERT_NE(pkA, nullptr);
    EXPECT_EQ(spFont->GetGlyph("a", false, 0), pkA);
    EXPECT_EQ(spFont->GetGlyphCount(), 1u);
    const NiMBCGlyph* pkOutlined = spFont->GetGlyph("a", false, 3);
    ASSERT_NE(pkOutlined, nullptr);
    EXPECT_NE(pkOutlined, pkA);
    EXPECT_EQ(spFont->GetGlyphCount(), 2u);
    EXPECT_EQ(pkA->m_usWidth, 6);   // 4 + 2
    EXPECT_EQ(pkA->m_usHeight, 10); // 8 + 2
    EXPECT_EQ(pkOutlined->m_usX, 6);
    EXPECT_EQ(pkOutlined->m_ucStyle, 3);
    EXPECT_EQ(spFont->GetPageTexture(0)->GetSourcePixelData()->GetRevision(), uiRevision + 2);

    // Measuring makes the style-0 glyphs it lacks: "bc" adds two, "ab" only one more.
    EXPECT_EQ(spFont->GetTextWidth("bc", 0), 12u);
    EXPECT_EQ(spFont->GetGlyphCount(), 4u);
    EXPECT_EQ(spFont->GetTextWidth("ab", -2), 8u);
    EXPECT_EQ(spFont->GetGlyphCount(), 4u);
    EXPECT_EQ(spFont->GetTextWidth(nullptr, 0), 0u);
    EXPECT_EQ(spFont->GetTextWidth("", 0), 0u);
    // "ab" + Hangul: 6 + 6 + 10; the byte count stops after the character that passes the width.
    const std::string kMixed = "ab" + Hangul(0) + "c";
    EXPECT_EQ(spFont->GetFittingByteCount(kMixed.c_str(), 12, 0, 0), 4);
    EXPECT_EQ(spFont->GetFittingByteCount(kMixed.c_str(), 11, 0, 0), 2);
    EXPECT_EQ(spFont->GetFittingByteCount(kMixed.c_str(), 500, 0, 1), 4);
    EXPECT_EQ(spFont->GetFittingByteCount("", 10, 0, 0), -1);
    EXPECT_EQ(spFont->GetTextureMemorySize(), 64u * 64u * 4u);
    EXPECT_TRUE(spFont->Matches("TestBox", 8));
    EXPECT_FALSE(spFont->Matches("testbox", 8));
    EXPECT_FALSE(spFont->Matches("TestBox", 9));
}

TEST(NiMBCFontTest, RowsAndPagesBreakAtTheirExactEdges)
{
    // Cell 10, double-byte glyphs 10 wide, page 30: pen x 20 + 10 reaches 30 and starts a row; rows at y 0, 10
    // and 20 fit (20 + 10 is not past 30), a row at 30 would pass it and starts a page.
    NiMBCFontPtr spFont = new NiMBCFont(8, BoxFace(), 30);
    std::vector<std::pair<int, int>> kPlaces;
    for (std::uint32_t i = 0; i < 7; ++i)
    {
        const NiMBCGlyph* pkGlyph = spFont->GetGlyph(Hangul(i).c_str(), true, 0);
        ASSERT_NE(pkGlyph, nullptr);
        EXPECT_EQ(pkGlyph->m_usWidth, 10);
        EXPECT_EQ(pkGlyph->m_ucPage, i < 6 ? 0 : 1) << i;
        kPlaces.emplace_back(pkGlyph->m_usX, pkGlyph->m_usY);
    }
    const std::vector<std::pair<int, int>> kExpected = {{0, 0}, {10, 0}, {0, 10}, {10, 10}, {0, 20}, {10, 20}, {0, 0}};
    EXPECT_EQ(kPlaces, kExpected);
    EXPECT_EQ(spFont->GetPageCount(), 2u);
    EXPECT_EQ(spFont->GetTextureMemorySize(), 30u * 30u * 4u * 2u);
}

TEST(NiMBCFontTest, OutlineStyleRingsTheGlyphInBlackAndTreatsDebugFillAsEmpty)
{
    NiMBCFontPtr spFont = new NiMBCFont(8, BoxFace(), 64);
    // The debug heap's fill counts as empty: prefill the page with it.
    NiPixelData* pkPixels = spFont->GetPageTexture(0)->GetSourcePixelData();
    auto* puiWords = reinterpret_cast<std::uint32_t*>(pkPixels->LevelPixels(0, 0));
    std::fill(puiWords, puiWords + 64 * 64, 0xCDCDCDCDu);

    // 'a' is a 4 x 8 box drawn at (1, 1) of a 6 x 10 glyph.
    const NiMBCGlyph* pkGlyph = spFont->GetGlyph("a", false, 3);
    ASSERT_NE(pkGlyph, nullptr);
    for (std::uint32_t y = 0; y < 10; ++y)
        for (std::uint32_t x = 0; x < 6; ++x)
        {
            const bool bInside = x >= 1 && x <= 4 && y >= 1 && y <= 8;
            const bool bCorner = (x == 0 || x == 5) && (y == 0 || y == 9);
            const std::uint32_t uiExpected = bInside ? 0xFFFFFFFFu : bCorner ? 0u : 0xFF000000u;
            EXPECT_EQ(PageWord(*spFont, 0, x, y), uiExpected) << x << "," << y;
        }
    // Style 0 beside it: white inside, 0 around, and no outline.
    pkGlyph = spFont->GetGlyph("a", false, 0);
    ASSERT_EQ(pkGlyph->m_usX, 6);
    EXPECT_EQ(PageWord(*spFont, 0, 6, 0), 0u);
    EXPECT_EQ(PageWord(*spFont, 0, 7, 1), 0xFFFFFFFFu);
    EXPECT_EQ(PageWord(*spFont, 0, 11, 9), 0u);
    // Words outside every glyph keep the fill.
    EXPECT_EQ(PageWord(*spFont, 0, 40, 40), 0xCDCDCDCDu);
}

TEST(NiMBCFontTest, GlyphsWiderThanTheCellAndPagesTooSmallStayInBounds)
{
    // 'W' is 16 wide in a 10-pixel cell: the glyph is cut to the cell.
    NiMBCFontPtr spFont = new NiMBCFont(8, BoxFace(), 64);
    const NiMBCGlyph* pkWide = spFont->GetGlyph("W", false, 3);
    ASSERT_NE(pkWide, nullptr);
    EXPECT_EQ(pkWide->m_usWidth, 10);
    EXPECT_EQ(pkWide->m_usHeight, 10);
    EXPECT_EQ(spFont->GetGlyph("a", false, 0)->m_usX, 10);

    // A page no larger than the cell can hold no glyph.
    EngineBoxRecorder kBoxes;
    NiMBCFontPtr spTiny = new NiMBCFont(8, BoxFace(), 10);
    EXPECT_EQ(spTiny->GetGlyph("a", false, 0), nullptr);
    EXPECT_EQ(spTiny->GetTextWidth("abc", 0), 0u);
    EXPECT_EQ(spTiny->GetPageCount(), 1u);

    // A page size of 0 cannot be made: one box, no page, null glyphs.
    NiMBCFontPtr spNone = new NiMBCFont(8, BoxFace(), 0);
    EXPECT_EQ(spNone->GetPageCount(), 0u);
    EXPECT_EQ(spNone->GetGlyph("a", false, 0), nullptr);
    EXPECT_EQ(kBoxes.Boxes(), std::vector<std::string>{"!!!!! AddFontTexture Failure !!!!!|TestBox"});
}

TEST(NiMBCFontTest, NoPageBeyondTheByteOfThePageIndex)
{
    // A 12-pixel page holds one 10-pixel cell: every glyph opens a page.
    NiMBCFontPtr spFont = new NiMBCFont(8, BoxFace(), 12);
    for (std::uint32_t i = 0; i < 256; ++i)
    {
        const NiMBCGlyph* pkGlyph = spFont->GetGlyph(Hangul(i).c_str(), true, 0);
        ASSERT_NE(pkGlyph, nullptr) << i;
        EXPECT_EQ(pkGlyph->m_ucPage, i);
    }
    EXPECT_EQ(spFont->GetPageCount(), 256u);
    EXPECT_EQ(spFont->GetGlyph(Hangul(256).c_str(), true, 0), nullptr);
    EXPECT_EQ(spFont->GetPageCount(), 256u);
    EXPECT_NE(spFont->GetGlyph(Hangul(255).c_str(), true, 0), nullptr);
    EXPECT_EQ(spFont->GetPageTexture(256), nullptr);
}

TEST(NiMBCFontTest, BitmapFontsCutTheirImageByTheGlyphSet)
{
    TestFolder kFolder;
    ImageReadersInstalled kReaders;
    kFolder.WriteFile("digits.tga", MakeTGA(200, 20, 0xFFFFFFFF));
    NiMBCFontPtr spFont = new NiMBCFont(20, "Digits", kFolder.Path("digits.tga").c_str(), "0123456789");
    ASSERT_TRUE(spFont->IsBitmapFont());
    EXPECT_EQ(spFont->GetCellSize(), 20);
    EXPECT_EQ(spFont->GetGlyphCount(), 10u);
    for (int i = 0; i < 10; ++i)
    {
        const char c = char('0' + i);
        const NiMBCGlyph* pkGlyph = spFont->GetGlyph(&c, false, 0);
        ASSERT_NE(pkGlyph, nullptr);
        EXPECT_EQ(pkGlyph->m_usX, 20 * i);
        EXPECT_EQ(pkGlyph->m_usY, 0);
        EXPECT_EQ(pkGlyph->m_usWidth, 20);
        EXPECT_EQ(pkGlyph->m_usHeight, 20);
    }
    EXPECT_EQ(spFont->GetGlyph("A", false, 0), nullptr);
    EXPECT_EQ(spFont->GetGlyph("1", false, 3), nullptr); // bitmap glyphs exist in style 0 only
    EXPECT_EQ(spFont->GetTextWidth("12A", 0), 40u);

    // A missing image or an empty glyph set gives a font without glyphs.
    NiMBCFontPtr spMissing = new NiMBCFont(20, "None", kFolder.Path("none.tga").c_str(), "0123");
    EXPECT_EQ(spMissing->GetGlyph("0", false, 0), nullptr);
    EXPECT_EQ(spMissing->GetTextWidth("0", 0), 0u);
    NiMBCFontPtr spEmpty = new NiMBCFont(20, "Empty", kFolder.Path("digits.tga").c_str(), "");
    EXPECT_EQ(spEmpty->GetPageCount(), 0u);
    EXPECT_EQ(spEmpty->GetGlyph("0", false, 0), nullptr);
}
