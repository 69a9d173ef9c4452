/*
 * Draws the launcher's pictures in memory and writes them as numbered BMP files. Write drives it:
 * a helper paints each picture on a Canvas, which is then saved under its resource number. The
 * number tables also answer GetButtonSet and GetFlagBitmap, so the files written and the numbers
 * looked up agree.
 */
#include "CLauncherSkin.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "PatchPath.h"

namespace
{
// One row per language index. The numbers fill ButtonSet by position, so reordering its members
// would change what each column means.
const CLauncherSkin::ButtonSet g_akButtonSets[] = {
    {167, 168, 178, 196, 171, 169, 195, 177, 187, 192, 191, 198, 197}, // English
    {221, 220, 233, 232, 234, 253, 252, 265, 264, 277, 276, 290, 289}, // German
    {225, 224, 242, 239, 241, 257, 256, 269, 268, 282, 281, 294, 293}, // French
    {222, 223, 236, 237, 235, 255, 254, 267, 266, 279, 278, 292, 291}, // Spanish
    {227, 226, 248, 246, 247, 259, 258, 271, 270, 284, 283, 296, 295}, // Italian
    {229, 228, 249, 251, 250, 261, 260, 273, 272, 286, 285, 298, 297}, // Portuguese
    {231, 230, 245, 243, 244, 263, 262, 275, 274, 288, 287, 300, 299}, // Turkish
};

// Unchecked, checked.
const UINT g_aanFlags[7][2] = {{210, 209}, {208, 207}, {214, 213}, {212, 211}, {216, 215}, {218, 217}, {206, 219}};

// Three stripes per flag (our own colours, one set per language).
const COLORREF g_aauiFlagStripes[7][3] = {
    {RGB(30, 60, 140), RGB(230, 230, 230), RGB(190, 30, 40)}, {RGB(20, 20, 20), RGB(200, 30, 30), RGB(240, 200, 0)},
    {RGB(20, 50, 150), RGB(240, 240, 240), RGB(220, 40, 50)}, {RGB(200, 20, 30), RGB(250, 200, 0), RGB(200, 20, 30)},
    {RGB(0, 140, 70), RGB(245, 245, 245), RGB(205, 35, 45)},  {RGB(0, 110, 50), RGB(220, 30, 30), RGB(250, 220, 0)},
    {RGB(220, 20, 40), RGB(250, 250, 250), RGB(220, 20, 40)},
};

// A picture held as one COLORREF per pixel, top row first. Rectangles are half open: x1 and y1 lie
// just outside the painted area.
class Canvas
{
public:
    Canvas(int iWidth, int iHeight, COLORREF uiFill)
        : m_iWidth(iWidth), m_iHeight(iHeight), m_kPixels(size_t(iWidth) * size_t(iHeight), uiFill)
    {
    }

    void Set(int x, int y, COLORREF uiColor)
    {
        // Points outside are dropped. Without the test, x equal to the width would colour the
        // first pixel of the next row.
        if (x >= 0 && y >= 0 && x < m_iWidth && y < m_iHeight)
            m_kPixels[size_t(y) * size_t(m_iWidth) + size_t(x)] = uiColor;
    }
    void Fill(int x0, int y0, int x1, int y1, COLORREF uiColor)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                Set(x, y, uiColor);
    }
    void Frame(int x0, int y0, int x1, int y1, COLORREF uiColor)
    {
        // The bars lie inside the rectangle, so the far ones start at y1 - 1 and x1 - 1.
        Fill(x0, y0, x1, y0 + 1, uiColor);
        Fill(x0, y1 - 1, x1, y1, uiColor);
        Fill(x0, y0, x0 + 1, y1, uiColor);
        Fill(x1 - 1, y0, x1, y1, uiColor);
    }
    // Pixels outside a rounded rectangle of the canvas size become the transparent colour.
    void CutCorners(int iRadius)
    {
        for (int y = 0; y < m_iHeight; ++y)
            for (int x = 0; x < m_iWidth; ++x)
            {
                // Distance to the centre of the nearest corner circle, 0 along the straight edges.
                // With width 107 and radius 3, x = 0 gives 3, x = 104 gives 104 - 103 = 1 and x =
                // 106 gives 3, so both sides match.
                const int dx = x < iRadius ? iRadius - x : x >= m_iWidth - iRadius ? x - (m_iWidth - 1 - iRadius) : 0;
                const int dy = y < iRadius ? iRadius - y : y >= m_iHeight - iRadius ? y - (m_iHeight - 1 - iRadius) : 0;
                // With radius 3 the pixel (0, 0) has 9 + 9 = 18 > 9 and is cut, while (1, 1) has 4
                // + 4 = 8 and stays.
                if (dx * dx + dy * dy > iRadius * iRadius)
                    Set(x, y, CLauncherSkin::eTransparent);
            }
    }

    // A 24-bit bottom-up bitmap file.
    bool Save(const std::string& kPath) const
    {
        // BMP rows are padded to a multiple of 4 bytes: width 65 needs 195 bytes, and (195 + 3) &
        // ~3 makes it 196.
        const uint32_t uiStride = (uint32_t(m_iWidth) * 3 + 3) & ~3u;
        const uint32_t uiImage = uiStride * uint32_t(m_iHeight);
        // The 14-byte file header and the 40-byte info header come before the pixels. Zero filling
        // covers the row padding and the fields not set below, among them the compression field,
        // where 0 means uncompressed.
        std::vector<uint8_t> kFile(54 + uiImage, 0);
        // Writes the low byte first, as the format requires, whatever the byte order of the
        // machine.
        auto put16 = [&](size_t uiAt, uint32_t uiValue)
        {
            kFile[uiAt] = uint8_t(uiValue);
            kFile[uiAt + 1] = uint8_t(uiValue >> 8);
        };
        auto put32 = [&](size_t uiAt, uint32_t uiValue)
        {
            put16(uiAt, uiValue & 0xFFFF);
            put16(uiAt + 2, uiValue >> 16);
        };
        kFile[0] = 'B';
        kFile[1] = 'M';
        put32(2, uint32_t(kFile.size()));
        put32(10, 54);
        put32(14, 40);
        put32(18, uint32_t(m_iWidth));
        // A positive height means that rows are stored from bottom to top, which the row address
        // in the loop below must follow.
        put32(22, uint32_t(m_iHeight));
        put16(26, 1);
        put16(28, 24);
        put32(34, uiImage);
        for (int y = 0; y < m_iHeight; ++y)
        {
            // With height 25, picture row 0 goes to file row 24 and row 24 to file row 0.
            uint8_t* pucRow = kFile.data() + 54 + size_t(m_iHeight - 1 - y) * uiStride;
            for (int x = 0; x < m_iWidth; ++x)
            {
                const COLORREF uiColor = m_kPixels[size_t(y) * size_t(m_iWidth) + size_t(x)];
                // The file wants blue, green, red, the reverse of the byte order in a COLORREF.
                pucRow[x * 3] = GetBValue(uiColor);
                pucRow[x * 3 + 1] = GetGValue(uiColor);
                pucRow[x * 3 + 2] = GetRValue(uiColor);
            }
        }
        FILE* pkFile = std::fopen(kPath.c_str(), "wb");
        if (pkFile == nullptr)
            return false;
        const bool bWritten = std::fwrite(kFile.data(), 1, kFile.size(), pkFile) == kFile.size();
        // fclose stands first so that the file is closed after a short write too; its result also
        // catches data that could not be flushed.
        return std::fclose(pkFile) == 0 && bWritten;
    }

private:
    int m_iWidth;
    int m_iHeight;
    std::vector<COLORREF> m_kPixels;
};

COLORREF Scale(COLORREF uiColor, int iPercent)
{
    // The cap keeps bright colours from wrapping in a BYTE: 200 at 140 percent would be 280 and
    // becomes 255, while at 60 percent it is 120.
    auto channel = [iPercent](int iValue) { return BYTE(std::min(255, iValue * iPercent / 100)); };
    return RGB(channel(GetRValue(uiColor)), channel(GetGValue(uiColor)), channel(GetBValue(uiColor)));
}

Canvas Background(int iIndex, bool bVary)
{
    // With bVary set, each background is 12 steps bluer and 6 greener than the one before.
    const int iTint = bVary ? iIndex * 12 : 0;
    Canvas kCanvas(1000, 650, RGB(0, 37, 67));
    // A vertical gradient: without tint, row 0 has green 30 and blue 60, row 649 has 30 + 24 = 54
    // and 60 + 49 = 109.
    for (int y = 0; y < 650; ++y)
        kCanvas.Fill(0, y, 1000, y + 1, RGB(0, 30 + y / 26 + iTint / 2, 60 + y / 13 + iTint));
    // Panels under the web panes, the bars and the button rows.
    kCanvas.Fill(620, 21, 976, 422, RGB(10, 60, 100));
    kCanvas.Fill(21, 306, 622, 422, RGB(10, 60, 100));
    kCanvas.Fill(143, 411, 854, 460, RGB(5, 45, 80));
    kCanvas.Fill(143, 491, 854, 627, RGB(10, 60, 100));
    kCanvas.Frame(620, 21, 976, 422, RGB(90, 150, 190));
    kCanvas.Frame(143, 491, 854, 627, RGB(90, 150, 190));
    // A title band, then the shape: rounded corners and a notch at the top are outside the window.
    kCanvas.Fill(21, 8, 600, 40, RGB(20, 80, 120));
    // Must follow the gradient, which covers the whole canvas and would paint over the transparent
    // corners and notch.
    kCanvas.CutCorners(18);
    kCanvas.Fill(420, 0, 580, 4, CLauncherSkin::eTransparent);
    return kCanvas;
}

// Round buttons and the Exit cross stand on the window's dark blue: the buttons fill their area with their
// background colour, so their corners are drawn in the colour they stand on.
const COLORREF g_uiButtonGround = RGB(0, 48, 92);

Canvas RoundButton(int iSize, COLORREF uiColor, bool bMark)
{
    Canvas kCanvas(iSize, iSize, g_uiButtonGround);
    // Size 110 gives radius 54 around (55, 55), so the disc reaches from pixel 1 to pixel 109.
    const int iRadius = iSize / 2 - 1;
    for (int y = 0; y < iSize; ++y)
        for (int x = 0; x < iSize; ++x)
        {
            const int dx = x - iSize / 2;
            const int dy = y - iSize / 2;
            // Squares are compared, so no root is needed. At radius 54, pixels more than 50 from
            // the centre form the darker rim.
            const int iDistance = dx * dx + dy * dy;
            if (iDistance <= iRadius * iRadius)
                kCanvas.Set(x, y, iDistance > (iRadius - 4) * (iRadius - 4) ? Scale(uiColor, 60) : uiColor);
        }
    // The mark is a triangle pointing right, drawn row by row: 30 pixels wide at y = 0, 15 at y =
    // 10 and nothing at y = -20 and 20.
    if (bMark) // a play mark for the start button
        for (int y = -20; y <= 20; ++y)
            kCanvas.Fill(iSize / 2 - 12, iSize / 2 + y, iSize / 2 - 12 + (20 - (y < 0 ? -y : y)) * 3 / 2,
                         iSize / 2 + y + 1, RGB(250, 250, 250));
    return kCanvas;
}

Canvas LinkButton(COLORREF uiColor)
{
    Canvas kCanvas(107, 40, uiColor);
    kCanvas.Frame(0, 0, 107, 40, Scale(uiColor, 60));
    kCanvas.Fill(20, 18, 87, 22, RGB(240, 240, 240)); // a text-like bar
    // Comes last so that the corners are cut out of the frame as well.
    kCanvas.CutCorners(3);
    return kCanvas;
}

Canvas OptionBox(bool bChecked)
{
    Canvas kCanvas(111, 19, RGB(0, 37, 67));
    kCanvas.Fill(2, 3, 15, 16, RGB(240, 240, 240));
    kCanvas.Frame(2, 3, 15, 16, RGB(128, 128, 128));
    if (bChecked)
        kCanvas.Fill(5, 6, 12, 13, RGB(53, 199, 188));
    kCanvas.Fill(20, 8, 100, 11, RGB(190, 200, 210));
    return kCanvas;
}

Canvas Flag(int iLanguage, bool bChecked)
{
    // Three stripes of 7 rows fill rows 2 to 22, which leaves a line of ground between them and
    // the frame. An unchecked flag has its stripes dimmed to 45 percent.
    Canvas kCanvas(65, 25, RGB(0, 37, 67));
    for (int i = 0; i < 3; ++i)
        kCanvas.Fill(2, 2 + i * 7, 63, 2 + (i + 1) * 7,
                     bChecked ? g_aauiFlagStripes[iLanguage][i] : Scale(g_aauiFlagStripes[iLanguage][i], 45));
    kCanvas.Frame(0, 0, 65, 25, bChecked ? RGB(255, 220, 80) : RGB(60, 80, 100));
    return kCanvas;
}

Canvas ExitButton(bool bHover)
{
    Canvas kCanvas(12, 12, RGB(0, 30, 60));
    const COLORREF uiColor = bHover ? RGB(255, 120, 100) : RGB(200, 210, 220);
    // Two diagonals cross here: i = 1 sets columns 1 and 10, i = 10 sets them the other way round,
    // and the outermost pixels stay clear.
    for (int i = 1; i < 11; ++i)
    {
        kCanvas.Fill(i, i, i + 1, i + 1, uiColor);
        kCanvas.Fill(11 - i, i, 12 - i, i + 1, uiColor);
    }
    return kCanvas;
}
} // namespace

const CLauncherSkin::ButtonSet& CLauncherSkin::GetButtonSet(int iLanguage)
{
    // Index 0 and anything out of range share the English row.
    return iLanguage >= 1 && iLanguage < 7 ? g_akButtonSets[iLanguage] : g_akButtonSets[0];
}

UINT CLauncherSkin::GetFlagBitmap(int iLanguage, bool bChecked)
{
    // Unlike the button set, an unknown language gets 0 here and not the English flag.
    return iLanguage >= 0 && iLanguage < 7 ? g_aanFlags[iLanguage][bChecked ? 1 : 0] : 0;
}

bool CLauncherSkin::Write(const std::string& kFolder, bool bVaryBackgrounds)
{
    // Made through the path layer, so that an existing folder in another case is used.
    CreateFolderChain(kFolder + "/");
    // Save runs before the earlier result is looked at, so one failed file does not stop the
    // others, yet the answer is true only when all were written.
    bool bWritten = true;
    auto save = [&](UINT nNumber, const Canvas& kCanvas)
    { bWritten = kCanvas.Save(kFolder + "/" + std::to_string(nNumber) + ".bmp") && bWritten; };

    for (int i = 0; i < eBackgroundCount; ++i)
        save(eFirstBackground + i, Background(i, bVaryBackgrounds));
    // The hue runs from (40, 120, 200) at 0 to (190, 72, 80) at 6. Another language needs a row in
    // all three tables as well as a higher limit here.
    for (int i = 0; i < 7; ++i)
    {
        // Each language has its own hue, so a skin change shows.
        const COLORREF uiHue = RGB(40 + i * 25, 120 - i * 8, 200 - i * 20);
        const ButtonSet& kSet = g_akButtonSets[i];
        save(kSet.m_nHomepageNormal, RoundButton(110, uiHue, false));
        save(kSet.m_nHomepageHover, RoundButton(110, Scale(uiHue, 140), false));
        save(kSet.m_nStartNormal, RoundButton(110, uiHue, true));
        save(kSet.m_nStartHover, RoundButton(110, Scale(uiHue, 140), true));
        save(kSet.m_nStartDisabled, RoundButton(110, RGB(110, 110, 110), true));
        const UINT anLinks[4][2] = {{kSet.m_nManualNormal, kSet.m_nManualHover},
                                    {kSet.m_nEventNormal, kSet.m_nEventHover},
                                    {kSet.m_nEvent2Normal, kSet.m_nEvent2Hover},
                                    {kSet.m_nFaqNormal, kSet.m_nFaqHover}};
        for (const auto& anLink : anLinks)
        {
            save(anLink[0], LinkButton(uiHue));
            save(anLink[1], LinkButton(Scale(uiHue, 140)));
        }
        save(g_aanFlags[i][0], Flag(i, false));
        save(g_aanFlags[i][1], Flag(i, true));
    }
    save(eExitNormal, ExitButton(false));
    save(eExitHover, ExitButton(true));
    // Both options use the same drawing without a label, so these four files form two equal pairs.
    save(eAutoStartUnchecked, OptionBox(false));
    save(eAutoStartChecked, OptionBox(true));
    save(eWindowModeUnchecked, OptionBox(false));
    save(eWindowModeChecked, OptionBox(true));
    return bWritten;
}
