// GDI text: cell heights, faces by family name through font files, weight, underline, grey levels, ExtTextOutA,
// text alignment, wide-character text and the box face of layout tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>
#include <windows.h>

#include "TestFolder.h"
#include "Win32Detail.h"

namespace
{
// "게임" (two double-byte characters) in code page 949.
const char s_acKorean[] = "\xb0\xd4\xc0\xd3";

class TextCanvas
{
public:
    TextCanvas(int width, int height) : m_iWidth(width), m_iHeight(height)
    {
        m_hDc = CreateCompatibleDC(nullptr);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        m_hBitmap = CreateDIBSection(m_hDc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_puiBits), nullptr, 0);
        m_hOldBitmap = SelectObject(m_hDc, m_hBitmap);
        SetTextColor(m_hDc, RGB(255, 255, 255));
        SetBkColor(m_hDc, RGB(0, 0, 0));
    }
    ~TextCanvas()
    {
        Select(nullptr);
        SelectObject(m_hDc, m_hOldBitmap);
        DeleteObject(m_hBitmap);
        DeleteDC(m_hDc);
    }

    // Selects a new font (the previous one is deleted); null only deletes.
    void Select(HFONT hFont)
    {
        if (m_hFont != nullptr)
        {
            SelectObject(m_hDc, m_hOldFont);
            DeleteObject(m_hFont);
            m_hFont = nullptr;
        }
        if (hFont != nullptr)
        {
            m_hOldFont = SelectObject(m_hDc, hFont);
            m_hFont = hFont;
        }
    }
    void UseFont(int height, const char* face, int weight = FW_NORMAL, DWORD underline = 0,
                 DWORD quality = ANTIALIASED_QUALITY)
    {
        Select(CreateFontA(height, 0, 0, 0, weight, 0, underline, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, quality, VARIABLE_PITCH, face));
    }
    void Clear() { std::fill(m_puiBits, m_puiBits + m_iWidth * m_iHeight, 0u); }
    // The blue coverage of every pixel after drawing the text at (1, 1) on a black canvas.
    std::vector<int> Draw(const char* text)
    {
        Clear();
        EXPECT_TRUE(ExtTextOutA(m_hDc, 1, 1, ETO_OPAQUE, nullptr, text, UINT(strlen(text)), nullptr));
        std::vector<int> coverage(size_t(m_iWidth * m_iHeight));
        for (size_t i = 0; i < coverage.size(); ++i)
            coverage[i] = int(m_puiBits[i] & 0xFF);
        return coverage;
    }
    // The same for UTF-16 text through TextOutW.
    std::vector<int> DrawWide(const std::u16string& text)
    {
        Clear();
        EXPECT_TRUE(TextOutW(m_hDc, 1, 1, reinterpret_cast<LPCWSTR>(text.c_str()), int(text.size())));
        std::vector<int> coverage(size_t(m_iWidth * m_iHeight));
        for (size_t i = 0; i < coverage.size(); ++i)
            coverage[i] = int(m_puiBits[i] & 0xFF);
        return coverage;
    }
    SIZE ExtentWide(const std::u16string& text)
    {
        SIZE size = {};
        EXPECT_TRUE(GetTextExtentPoint32W(m_hDc, reinterpret_cast<LPCWSTR>(text.c_str()), int(text.size()), &size));
        return size;
    }
    SIZE Extent(const char* text, int count = -1)
    {
        SIZE size = {};
        EXPECT_TRUE(GetTextExtentPoint32A(m_hDc, text, count < 0 ? int(strlen(text)) : count, &size));
        return size;
    }
    uint32_t At(int x, int y) const { return m_puiBits[y * m_iWidth + x]; }

    int m_iWidth, m_iHeight;
    HDC m_hDc = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;
    HGDIOBJ m_hOldFont = nullptr;
    HFONT m_hFont = nullptr;
    uint32_t* m_puiBits = nullptr;
};

int Ink(const std::vector<int>& coverage)
{
    int sum = 0;
    for (int value : coverage)
        sum += value;
    return sum;
}

int RowInk(const std::vector<int>& coverage, int width, int row)
{
    int sum = 0;
    for (int x = 0; x < width; ++x)
        sum += coverage[size_t(row * width + x)];
    return sum;
}
} // namespace

TEST(GdiTextTest, PositiveHeightIsTheCellHeightOfTheDefaultKoreanFace)
{
    TextCanvas kCanvas(200, 64);
    for (int iSize : {10, 12, 14, 16, 20, 32})
    {
        kCanvas.UseFont(iSize, "Unknown Face");
        const SIZE kSize = kCanvas.Extent(s_acKorean);
        EXPECT_EQ(kSize.cy, iSize);
        EXPECT_GT(kSize.cx, iSize) << iSize; // two full-width characters
        TEXTMETRICA kMetrics = {};
        ASSERT_TRUE(GetTextMetricsA(kCanvas.m_hDc, &kMetrics));
        EXPECT_EQ(kMetrics.tmHeight, iSize);
        EXPECT_EQ(kMetrics.tmAscent + kMetrics.tmDescent, iSize);
    }
    // A negative height is the em: the cell is taller.
    kCanvas.UseFont(-16, "Unknown Face");
    EXPECT_GT(kCanvas.Extent(s_acKorean).cy, 16);
    // NUL and other control characters measure nothing; the cell height stays.
    kCanvas.UseFont(14, "Unknown Face");
    const SIZE kNul = kCanvas.Extent("\0", 1);
    EXPECT_EQ(kNul.cx, 0);
    EXPECT_EQ(kNul.cy, 14);
}

TEST(GdiTextTest, WeightUnderlineAndQualityChangeTheGlyphs)
{
    TextCanvas kCanvas(120, 40);
    kCanvas.UseFont(20, "Unknown Face");
    const std::vector<int> kNormal = kCanvas.Draw("Hm");
    kCanvas.UseFont(20, "Unknown Face", FW_BOLD);
    const std::vector<int> kBold = kCanvas.Draw("Hm");
    EXPECT_GT(Ink(kBold), Ink(kNormal) * 11 / 10);

    // The underline is a full row of ink below the baseline that the plain text does not have.
    kCanvas.UseFont(20, "Unknown Face", FW_NORMAL, TRUE);
    const std::vector<int> kUnderlined = kCanvas.Draw("Hm");
    const int iWidth = kCanvas.Extent("Hm").cx;
    bool bFullRow = false;
    for (int y = 0; y < 40; ++y)
        if (RowInk(kUnderlined, 120, y) >= 255 * iWidth && RowInk(kNormal, 120, y) < 255 * iWidth / 2)
            bFullRow = true;
    EXPECT_TRUE(bFullRow);

    // Antialiased text has grey levels; non-antialiased text only 0 and 255.
    auto greys = [](const std::vector<int>& coverage)
    {
        int n = 0;
        for (int value : coverage)
            n += value > 0 && value < 255 ? 1 : 0;
        return n;
    };
    EXPECT_GT(greys(kNormal), 5);
    kCanvas.UseFont(20, "Unknown Face", FW_NORMAL, FALSE, NONANTIALIASED_QUALITY);
    const std::vector<int> kMono = kCanvas.Draw("Hm");
    EXPECT_EQ(greys(kMono), 0);
    EXPECT_GT(Ink(kMono), 0);
}

TEST(GdiTextTest, RegisteredFontFilesAreMatchedByAnyFamilyName)
{
    const char* pcSource = "/usr/share/fonts/truetype/nanum/NanumMyeongjo.ttf";
    if (!std::filesystem::exists(pcSource))
        GTEST_SKIP() << "fonts-nanum's Myeongjo face is not installed";
    TestFolder kFolder;
    std::filesystem::copy_file(pcSource, kFolder.Path("Serif.ttf"));
    // "나눔명조", the Korean family name, in code page 949.
    const char* pcKoreanName = "\xb3\xaa\xb4\xae\xb8\xed\xc1\xb6";

    TextCanvas kCanvas(120, 40);
    kCanvas.UseFont(24, "NanumMyeongjo");
    const std::vector<int> kDefault = kCanvas.Draw(s_acKorean);

    ASSERT_EQ(AddFontResourceA(kFolder.ProgramPath("SERIF.TTF").c_str()), 1);
    kCanvas.UseFont(24, "nanummyeongjo");
    const std::vector<int> kSerif = kCanvas.Draw(s_acKorean);
    EXPECT_NE(kSerif, kDefault);
    kCanvas.UseFont(24, pcKoreanName);
    EXPECT_EQ(kCanvas.Draw(s_acKorean), kSerif);
    EXPECT_EQ(kCanvas.Extent(s_acKorean).cy, 24);

    EXPECT_TRUE(RemoveFontResourceA(kFolder.ProgramPath("Serif.ttf").c_str()));
    kCanvas.UseFont(24, "NanumMyeongjo");
    EXPECT_EQ(kCanvas.Draw(s_acKorean), kDefault);
    EXPECT_FALSE(RemoveFontResourceA(kFolder.ProgramPath("Serif.ttf").c_str()));

    // A file that is no font registers nothing.
    FILE* pkFile = fopen(kFolder.Path("junk.ttf").c_str(), "wb");
    fputs("not a font", pkFile);
    fclose(pkFile);
    EXPECT_EQ(AddFontResourceA(kFolder.ProgramPath("junk.ttf").c_str()), 0);
    EXPECT_EQ(AddFontResourceA(kFolder.ProgramPath("missing.ttf").c_str()), 0);
}

TEST(GdiTextTest, BoxFaceHasFixedExtentsAndExtTextOutFillsItsRectangle)
{
    detail::RegisterBoxFace("Layout Box");
    TextCanvas kCanvas(40, 20);
    kCanvas.UseFont(10, "Layout Box");
    struct Case
    {
        const char* pcText;
        int iCount;
        LONG lWidth;
    };
    const Case akCases[] = {{"a", 1, 5}, {"ab c", 4, 20}, {s_acKorean, 4, 20}, {"\0", 1, 0}, {"\xb0", 1, 5}};
    for (const Case& kCase : akCases)
    {
        const SIZE kSize = kCanvas.Extent(kCase.pcText, kCase.iCount);
        EXPECT_EQ(kSize.cx, kCase.lWidth) << kCase.pcText;
        EXPECT_EQ(kSize.cy, 10);
    }

    // "a" at (1, 1): columns 1..5, rows 1..10 full; a space leaves its box empty.
    kCanvas.Draw("a b");
    EXPECT_EQ(kCanvas.At(1, 1), 0x00FFFFFFu);
    EXPECT_EQ(kCanvas.At(5, 10), 0x00FFFFFFu);
    EXPECT_EQ(kCanvas.At(0, 1), 0u);
    EXPECT_EQ(kCanvas.At(6, 1), 0u); // the space
    EXPECT_EQ(kCanvas.At(11, 1), 0x00FFFFFFu);
    EXPECT_EQ(kCanvas.At(1, 11), 0u);

    // ETO_OPAQUE with a rectangle fills it with the background colour; ETO_CLIPPED keeps the text inside.
    kCanvas.Clear();
    SetBkColor(kCanvas.m_hDc, RGB(0, 0, 9));
    RECT kRect = {20, 0, 30, 5};
    ASSERT_TRUE(ExtTextOutA(kCanvas.m_hDc, 20, 0, ETO_OPAQUE | ETO_CLIPPED, &kRect, "aaaa", 4, nullptr));
    EXPECT_EQ(kCanvas.At(29, 4), 0x00FFFFFFu);
    EXPECT_EQ(kCanvas.At(30, 4), 0u);
    EXPECT_EQ(kCanvas.At(25, 6), 0u);
    SetBkColor(kCanvas.m_hDc, RGB(0, 0, 0));

    // Alignment moves the reference point: TA_RIGHT ends the text at x, TA_CENTER centres it.
    kCanvas.Clear();
    EXPECT_EQ(SetTextAlign(kCanvas.m_hDc, TA_RIGHT), UINT(TA_LEFT));
    ASSERT_TRUE(TextOutA(kCanvas.m_hDc, 10, 0, "a", 1));
    EXPECT_EQ(kCanvas.At(5, 0), 0x00FFFFFFu);
    EXPECT_EQ(kCanvas.At(9, 0), 0x00FFFFFFu);
    EXPECT_EQ(kCanvas.At(10, 0), 0u);
    EXPECT_EQ(SetTextAlign(kCanvas.m_hDc, TA_CENTER), UINT(TA_RIGHT));
    EXPECT_EQ(GetTextAlign(kCanvas.m_hDc), UINT(TA_CENTER));
    kCanvas.Clear();
    ASSERT_TRUE(TextOutA(kCanvas.m_hDc, 20, 0, "ab", 2));
    EXPECT_EQ(kCanvas.At(15, 0), 0x00FFFFFFu);
    EXPECT_EQ(kCanvas.At(14, 0), 0u);
    EXPECT_EQ(kCanvas.At(24, 0), 0x00FFFFFFu);
    EXPECT_EQ(kCanvas.At(25, 0), 0u);
}

TEST(GdiTextTest, WideTextDrawsLettersOfAnyLanguage)
{
    TextCanvas kCanvas(160, 40);
    kCanvas.UseFont(20, "Unknown Face");
    // Text the code page has draws and measures as its multi-byte form does.
    struct Same
    {
        std::u16string m_kWide;
        const char* m_pcAnsi;
    };
    for (const Same& kCase : {Same{u"Ab 12", "Ab 12"}, Same{u"\uac8c\uc784", s_acKorean}})
    {
        EXPECT_EQ(kCanvas.DrawWide(kCase.m_kWide), kCanvas.Draw(kCase.m_pcAnsi)) << kCase.m_pcAnsi;
        const SIZE kWide = kCanvas.ExtentWide(kCase.m_kWide);
        const SIZE kAnsi = kCanvas.Extent(kCase.m_pcAnsi);
        EXPECT_EQ(kWide.cx, kAnsi.cx);
        EXPECT_EQ(kWide.cy, kAnsi.cy);
    }
    // Letters code page 949 lacks (German, French, Turkish) draw as themselves, not as the question mark the
    // multi-byte conversion would leave, and with ink of their own (the accent above the plain letter).
    const std::vector<int> kQuestion = kCanvas.Draw("?");
    for (const std::u16string& kLetter :
         {std::u16string(u"\u00e9"), std::u16string(u"\u00fc"), std::u16string(u"\u015f")})
    {
        const std::vector<int> kShown = kCanvas.DrawWide(kLetter);
        EXPECT_GT(Ink(kShown), 0);
        EXPECT_NE(kShown, kQuestion);
        EXPECT_GT(kCanvas.ExtentWide(kLetter).cx, 0);
    }
    EXPECT_NE(kCanvas.DrawWide(u"\u00e9"), kCanvas.DrawWide(u"e"));
    // The default face has no accented Latin letters: they come from a fallback face, not the missing-glyph box.
    EXPECT_NE(kCanvas.DrawWide(u"\u00e9"), kCanvas.DrawWide(u"\ue000"));
    // An empty text draws nothing and measures a cell.
    EXPECT_EQ(Ink(kCanvas.DrawWide(u"")), 0);
    EXPECT_EQ(kCanvas.ExtentWide(u"").cx, 0);
}
