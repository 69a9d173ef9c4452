// The GDI subset: DIB sections and blits (the transparent mask technique), regions, rectangles and text.
#include <gtest/gtest.h>

#include <windows.h>

namespace
{
struct MemoryBitmap
{
    // Builds the DC first, then the bitmap, then selects it, keeping the displaced object for the
    // destructor.
    MemoryBitmap(int width, int height)
    {
        m_hDc = CreateCompatibleDC(nullptr);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // A negative height makes the rows run top-down, so pixel (x, y) is at m_puiBits[y * width
        // + x]. At 32 bits per pixel the rows need no padding.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        m_hBitmap = CreateDIBSection(m_hDc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&m_puiBits), nullptr, 0);
        m_hOld = SelectObject(m_hDc, m_hBitmap);
    }
    ~MemoryBitmap()
    {
        // A bitmap can't be deleted properly while selected into a DC, so the original object goes
        // back first.
        SelectObject(m_hDc, m_hOld);
        DeleteObject(m_hBitmap);
        DeleteDC(m_hDc);
    }
    HDC m_hDc = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOld = nullptr;
    // Points into memory owned by the DIB section and is valid only until m_hBitmap is deleted.
    uint32_t* m_puiBits = nullptr;
};
} // namespace

TEST(GdiTest, DibSectionBitsAndPixelsAgree)
{
    MemoryBitmap kBitmap(4, 3);
    ASSERT_NE(kBitmap.m_puiBits, nullptr);
    EXPECT_EQ(SetPixel(kBitmap.m_hDc, 1, 2, RGB(10, 20, 30)), RGB(10, 20, 30));
    // COLORREF keeps red in the low byte, but the DIB word keeps blue there: RGB(10, 20, 30) is
    // stored as 0A, 14, 1E from red down to blue.
    EXPECT_EQ(kBitmap.m_puiBits[2 * 4 + 1], 0x000A141Eu); // BGRA in memory, top-down
    EXPECT_EQ(GetPixel(kBitmap.m_hDc, 1, 2), RGB(10, 20, 30));
    BITMAP kInfo = {};
    ASSERT_EQ(GetObjectA(kBitmap.m_hBitmap, sizeof(kInfo), &kInfo), int(sizeof(BITMAP)));
    EXPECT_EQ(kInfo.bmWidth, 4);
    EXPECT_EQ(kInfo.bmHeight, 3);
    EXPECT_EQ(kInfo.bmBitsPixel, 32);
}

TEST(GdiTest, MaskAndPaintBlitsLeaveTransparentPixelsUndrawn)
{
    // Image: red with one magenta pixel; mask white where magenta. AND with the mask, then OR the image whose
    // magenta pixel was made black: the background shows through exactly there.
    MemoryBitmap kImage(2, 1), kMask(2, 1), kTarget(2, 1);
    SetPixel(kImage.m_hDc, 0, 0, RGB(200, 0, 0));
    SetPixel(kImage.m_hDc, 1, 0, RGB(0, 0, 0));
    SetPixel(kMask.m_hDc, 0, 0, RGB(0, 0, 0));
    SetPixel(kMask.m_hDc, 1, 0, RGB(255, 255, 255));
    RECT kAll = {0, 0, 2, 1};
    HBRUSH hBlue = CreateSolidBrush(RGB(0, 0, 90));
    FillRect(kTarget.m_hDc, &kAll, hBlue);
    DeleteObject(hBlue);
    // The mask has to come first. AND blackens pixel 0 and keeps pixel 1 at (0, 0, 90); OR then
    // adds (200, 0, 0) to the black and nothing to the blue. In the reverse order the AND would
    // wipe out the red just drawn.
    ASSERT_TRUE(BitBlt(kTarget.m_hDc, 0, 0, 2, 1, kMask.m_hDc, 0, 0, SRCAND));
    ASSERT_TRUE(BitBlt(kTarget.m_hDc, 0, 0, 2, 1, kImage.m_hDc, 0, 0, SRCPAINT));
    EXPECT_EQ(GetPixel(kTarget.m_hDc, 0, 0), RGB(200, 0, 0));
    EXPECT_EQ(GetPixel(kTarget.m_hDc, 1, 0), RGB(0, 0, 90));
}

TEST(GdiTest, RectangleFramesWithThePenAndFillsWithTheBrush)
{
    MemoryBitmap kBitmap(5, 5);
    HPEN hPen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HBRUSH hBrush = CreateSolidBrush(RGB(9, 8, 7));
    HGDIOBJ hOldPen = SelectObject(kBitmap.m_hDc, hPen);
    HGDIOBJ hOldBrush = SelectObject(kBitmap.m_hDc, hBrush);
    // Covers pixels 0 to 3 on both axes, so (3, 3) is still frame, (1, 1) is interior and (4, 4)
    // keeps the bitmap's initial zero.
    Rectangle(kBitmap.m_hDc, 0, 0, 4, 4);
    EXPECT_EQ(GetPixel(kBitmap.m_hDc, 0, 0), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(kBitmap.m_hDc, 3, 3), RGB(1, 2, 3));
    EXPECT_EQ(GetPixel(kBitmap.m_hDc, 1, 1), RGB(9, 8, 7));
    EXPECT_EQ(GetPixel(kBitmap.m_hDc, 4, 4), RGB(0, 0, 0)); // right and bottom edges are exclusive
    SelectObject(kBitmap.m_hDc, hOldPen);
    SelectObject(kBitmap.m_hDc, hOldBrush);
    DeleteObject(hPen);
    DeleteObject(hBrush);
}

TEST(GdiTest, RegionsCombineByMode)
{
    HRGN hA = CreateRectRgn(0, 0, 10, 10);
    HRGN hB = CreateRectRgn(5, 5, 15, 15);
    // CombineRgn needs an existing destination region and replaces its contents, so an empty one
    // will do.
    HRGN hDst = CreateRectRgn(0, 0, 0, 0);
    struct Case
    {
        int m_iMode;
        int m_iComplexity;
        POINT m_kIn;
        POINT m_kOut;
    };
    // The squares span 0..9 and 5..14 and overlap in 5..9. Only the overlap is a single rectangle;
    // the other modes give stepped or split shapes, hence COMPLEXREGION. Each outside point tests
    // its mode: (7, 7) lies in both squares, so DIFF and XOR must drop it.
    const Case akCases[] = {
        {RGN_OR, COMPLEXREGION, {12, 12}, {12, 2}},
        {RGN_AND, SIMPLEREGION, {7, 7}, {2, 2}},
        {RGN_DIFF, COMPLEXREGION, {2, 2}, {7, 7}},
        {RGN_XOR, COMPLEXREGION, {12, 12}, {7, 7}},
    };
    for (const Case& c : akCases)
    {
        SCOPED_TRACE(c.m_iMode);
        EXPECT_EQ(CombineRgn(hDst, hA, hB, c.m_iMode), c.m_iComplexity);
        EXPECT_TRUE(PtInRegion(hDst, c.m_kIn.x, c.m_kIn.y));
        EXPECT_FALSE(PtInRegion(hDst, c.m_kOut.x, c.m_kOut.y));
    }
    // RGN_COPY reads only the first source, so the second may be null.
    EXPECT_EQ(CombineRgn(hDst, hA, nullptr, RGN_COPY), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(hDst, hA));
    EXPECT_EQ(CombineRgn(hDst, hA, nullptr, 99), ERROR);
    DeleteObject(hA);
    DeleteObject(hB);
    DeleteObject(hDst);
}

TEST(GdiTest, OneRowRunsMergeIntoTheSameRegionAsARectangle)
{
    HRGN hUnion = CreateRectRgn(0, 0, 0, 0);
    for (int y = 0; y < 4; ++y)
    {
        HRGN hRow = CreateRectRgn(2, y, 6, y + 1);
        // The union is both source and destination, growing by one row per pass. The four touching
        // rows must coalesce into one rectangle, or the SIMPLEREGION check below fails.
        CombineRgn(hUnion, hUnion, hRow, RGN_OR);
        DeleteObject(hRow);
    }
    HRGN hRect = CreateRectRgn(2, 0, 6, 4);
    EXPECT_TRUE(EqualRgn(hUnion, hRect));
    RECT kBox = {};
    EXPECT_EQ(GetRgnBox(hUnion, &kBox), SIMPLEREGION);
    EXPECT_EQ(kBox.right, 6);
    DeleteObject(hUnion);
    DeleteObject(hRect);
}

TEST(GdiTest, TextOfTheCodePageDrawsGlyphsInTheTextColour)
{
    MemoryBitmap kBitmap(80, 24);
    HFONT hFont = CreateFontA(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_SWISS, "MS Gothic");
    HGDIOBJ hOld = SelectObject(kBitmap.m_hDc, hFont);
    // A new DC has an opaque white background and black text. Without this mode the text cell
    // would be filled white and counted as lit, and without the colour set next the glyphs would
    // be invisible on the black bitmap.
    SetBkMode(kBitmap.m_hDc, TRANSPARENT);
    SetTextColor(kBitmap.m_hDc, RGB(255, 255, 255));
    // "게임" in code page 949.
    const char acKorean[] = "\xb0\xd4\xc0\xd3";
    // The length counts bytes, not characters: four bytes form two double-byte characters.
    ASSERT_TRUE(TextOutA(kBitmap.m_hDc, 0, 0, acKorean, 4));
    int iLit = 0;
    // The mask drops the unused top byte, and only pure white counts, so grey edge pixels of
    // smoothed glyphs are left out.
    for (int i = 0; i < 80 * 24; ++i)
        iLit += (kBitmap.m_puiBits[i] & 0xFFFFFF) == 0xFFFFFF ? 1 : 0;
    EXPECT_GT(iLit, 10);
    SIZE kSize = {};
    ASSERT_TRUE(GetTextExtentPoint32A(kBitmap.m_hDc, acKorean, 4, &kSize));
    EXPECT_GT(kSize.cx, 16);
    SelectObject(kBitmap.m_hDc, hOld);
    DeleteObject(hFont);
}
