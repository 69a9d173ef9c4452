/*
 * Supplies glyph rectangles on texture pages and measures text with them. One constructor prepares
 * GDI fonts and a cell bitmap, and GetGlyph then draws a character the first time it is asked for;
 * the other cuts its glyphs from a ready image in advance. Both fill m_kGlyphs, keyed by character
 * code and style. Drawn glyphs go to the current page at the pen, row by row, and a full page is
 * followed by a new one. The measuring methods call GetGlyph too, so measuring a text can draw
 * glyphs and add pages.
 */
#include "NiMBCFont.h"

#include "NiEngineMessageBox.h"
#include "NiInternedString.h"
#include "NiPixelData.h"
#include "NiSourceTexture.h"
#include "NiTexelFormat.h"
#include "windows.h"

#include <algorithm>
#include <cstring>

namespace
{
// A page word that no glyph pixel has written yet: 0, or the debug heap's fill of fresh memory.
bool IsEmptyWord(std::uint32_t uiWord)
{
    return uiWord == 0 || uiWord == 0xCDCDCDCDu;
}

NiTexture::FormatPrefs FontTexturePrefs()
{
    NiTexture::FormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = NiTexture::PL_DEFAULT;
    kPrefs.m_eAlphaFormat = NiTexture::AF_DEFAULT;
    kPrefs.m_eMipMapped = NiTexture::MM_NO;
    return kPrefs;
}
} // namespace

// The cell is two pixels larger than the font size, which leaves a one pixel border for the
// outline: size 16 gives cells of 18. When a page or the cell bitmap can't be made,
// m_puiCellPixels stays null and AddGlyph answers null.
NiMBCFont::NiMBCFont(std::uint16_t usSize, const char* pcFaceName, std::uint16_t usPageSize)
    : m_ahFonts{nullptr, nullptr, nullptr}, m_hDC(nullptr), m_hCellBitmap(nullptr),
      m_puiCellPixels(nullptr), m_acFaceName{}, m_usSize(usSize), m_usCellSize(static_cast<std::uint16_t>(usSize + 2)),
      m_usPageSize(usPageSize), m_ucBitmap(0), m_kPages(0, 1), m_ucCurrentPage(0), m_usPenX(0), m_usPenY(0),
      m_kGlyphs(GLYPH_MAP_BUCKETS)
{
    if (pcFaceName)
        std::strncpy(m_acFaceName, pcFaceName, FACE_NAME_SIZE - 1);
    if (CreateFonts(m_acFaceName, usSize) && AddFontTexture())
        CreateCellBitmap(m_usCellSize);
}

// With m_ucBitmap set, GetGlyph answers null for a character outside the set instead of drawing
// it.
NiMBCFont::NiMBCFont(std::uint16_t usSize, const char* pcFaceName, const char* pcTextureFile, const char* pcGlyphSet)
    : m_ahFonts{nullptr, nullptr, nullptr}, m_hDC(nullptr), m_hCellBitmap(nullptr),
      m_puiCellPixels(nullptr), m_acFaceName{}, m_usSize(usSize), m_usCellSize(usSize), m_usPageSize(0), m_ucBitmap(1),
      m_kPages(0, 1), m_ucCurrentPage(0), m_usPenX(0), m_usPenY(0), m_kGlyphs(GLYPH_MAP_BUCKETS)
{
    if (pcFaceName)
        std::strncpy(m_acFaceName, pcFaceName, FACE_NAME_SIZE - 1);
    LoadBitmapGlyphs(pcTextureFile, usSize, pcGlyphSet);
}

NiMBCFont::~NiMBCFont()
{
    // AddGlyph selects the old bitmap and font back after drawing, so none of these objects is
    // still selected into the DC when it is deleted.
    if (m_hCellBitmap)
        DeleteObject(m_hCellBitmap);
    if (m_hDC)
        DeleteDC(m_hDC);
    for (HFONT& hFont : m_ahFonts)
    {
        if (hFont)
            DeleteObject(hFont);
        hFont = nullptr;
    }
    m_kPages.RemoveAll();
    NiTMap<std::uint32_t, NiMBCGlyph*>::Pos kPos = m_kGlyphs.GetFirstPos();
    while (kPos)
    {
        std::uint32_t uiKey = 0;
        NiMBCGlyph* pkGlyph = nullptr;
        m_kGlyphs.GetNext(kPos, uiKey, pkGlyph);
        delete pkGlyph;
    }
    m_kGlyphs.RemoveAll();
}

std::uint16_t NiMBCFont::MakeCharCode(const char* pcChar, bool bDoubleByte)
{
    // The first byte becomes the low half: 0xB0 0xA1 gives 0xA1B0. A single byte is sign-extended,
    // so 0x41 gives 0x0041 but 0xB0 gives 0xFFB0. Lookups and insertions both have to use this
    // method to agree on the code.
    if (bDoubleByte)
        return static_cast<std::uint16_t>(static_cast<std::uint8_t>(pcChar[0]) |
                                          (static_cast<std::uint8_t>(pcChar[1]) << 8));
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(static_cast<signed char>(pcChar[0])));
}

bool NiMBCFont::CreateFonts(const char* pcFaceName, std::uint16_t usSize)
{
    static const int s_aiWeights[3] = {FW_NORMAL, FW_BOLD, FW_NORMAL};
    // Slot 0 is the normal font, 1 the bold and 2 the underlined one; AddGlyph uses the style
    // value itself as the index.
    for (int i = 0; i < 3; ++i)
        m_ahFonts[i] =
            CreateFontA(usSize, 0, 0, 0, s_aiWeights[i], FALSE, i == 2 ? TRUE : FALSE, FALSE, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH, pcFaceName);
    return true;
}

bool NiMBCFont::CreateCellBitmap(std::uint16_t usCellSize)
{
    BITMAPINFO kInfo = {};
    kInfo.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    kInfo.bmiHeader.biWidth = usCellSize;
    // A negative height makes the bitmap top-down, with row 0 first in memory as AddGlyph expects.
    // At 32 bits a pixel the rows have no padding, so a pixel is found at i * uiCell + j.
    kInfo.bmiHeader.biHeight = -static_cast<LONG>(usCellSize);
    kInfo.bmiHeader.biPlanes = 1;
    kInfo.bmiHeader.biBitCount = 32;
    kInfo.bmiHeader.biCompression = BI_RGB;
    m_hDC = CreateCompatibleDC(nullptr);
    if (!m_hDC)
    {
        ReportFailure("!!!!! CreateCompatibleDC Failure !!!!!");
        return false;
    }
    void* pvBits = nullptr;
    m_hCellBitmap = CreateDIBSection(m_hDC, &kInfo, DIB_RGB_COLORS, &pvBits, nullptr, 0);
    if (!m_hCellBitmap || !pvBits)
    {
        ReportFailure("!!!!! CreateDIBSection Failure !!!!!");
        return false;
    }
    m_puiCellPixels = static_cast<std::uint32_t*>(pvBits);
    return true;
}

bool NiMBCFont::AddFontTexture()
{
    if (m_kPages.GetSize() >= MAX_PAGES)
        return false;
    NiRefPtr<NiPixelData> spPixels = NiPixelData::Create(m_usPageSize, m_usPageSize, NiTexelFormat::RGBA32, 1, 1);
    if (!spPixels)
    {
        ReportFailure("!!!!! AddFontTexture Failure !!!!!");
        return false;
    }
    NiRefPtr<NiSourceTexture> spTexture = NiSourceTexture::CreateFromPixelData(spPixels, FontTexturePrefs());
    if (!spTexture)
    {
        ReportFailure("!!!!! AddFontTexture Failure !!!!!");
        return false;
    }
    spTexture->SetName(NiInternedString("Font Texture"));
    spTexture->SetStatic(false);
    // Empty words are 0 (the outline rule reads them).
    std::memset(spPixels->LevelPixels(0, 0), 0, spPixels->LevelSize(0));
    m_kPages.Add(spTexture);
    m_ucCurrentPage = static_cast<std::uint8_t>(m_kPages.GetSize() - 1);
    m_usPenX = 0;
    m_usPenY = 0;
    return true;
}

const NiMBCGlyph* NiMBCFont::GetGlyph(const char* pcChar, bool bDoubleByte, std::int32_t iStyle)
{
    if (!pcChar)
        return nullptr;
    const std::uint32_t uiKey = MakeGlyphKey(MakeCharCode(pcChar, bDoubleByte), iStyle);
    NiMBCGlyph* pkGlyph = nullptr;
    if (m_kGlyphs.GetAt(uiKey, pkGlyph))
        return pkGlyph;
    if (m_ucBitmap)
        return nullptr;
    return AddGlyph(uiKey, pcChar, bDoubleByte, iStyle);
}

const NiMBCGlyph* NiMBCFont::AddGlyph(std::uint32_t uiKey, const char* pcChar, bool bDoubleByte, std::int32_t iStyle)
{
    // Nothing to draw into, or a page that cannot hold one cell (no glyph could ever be placed).
    const std::uint32_t uiCell = m_usCellSize;
    if (!m_puiCellPixels || m_kPages.GetSize() == 0 || uiCell >= m_usPageSize)
        return nullptr;

    // 1. Place: rows are a cell high; a row that would pass the page's bottom starts a new page.
    if (std::uint32_t(m_usPenX) + uiCell >= m_usPageSize)
    {
        // The test above takes a whole cell because the real width is known only after drawing. On
        // a page of 256 with cells of 18, a pen at 237 still draws in its row and one at 238 comes
        // here. Rows start at 0, 18 and so on to 234; the next, at 252, would end at 270, so a new
        // page is opened.
        m_usPenY = static_cast<std::uint16_t>(m_usPenY + uiCell);
        m_usPenX = 0;
        if (std::uint32_t(m_usPenY) + uiCell > m_usPageSize && !AddFontTexture())
            return nullptr;
    }

    // 2-6. Draw the character white on black one pixel in from the cell's corner and measure it.
    const std::uint8_t ucStyle = static_cast<std::uint8_t>(iStyle);
    const int iFont = (ucStyle == STYLE_BOLD || ucStyle == STYLE_UNDERLINE) ? int(ucStyle) : int(STYLE_NORMAL);
    const UINT uiLength = bDoubleByte ? 2 : 1;
    HGDIOBJ hOldBitmap = SelectObject(m_hDC, m_hCellBitmap);
    HGDIOBJ hOldFont = SelectObject(m_hDC, m_ahFonts[iFont]);
    SetTextColor(m_hDC, RGB(255, 255, 255));
    SetBkColor(m_hDC, RGB(0, 0, 0));
    SetTextAlign(m_hDC, TA_LEFT);
    // The bitmap is reused, and what the last character left would be copied along with this one.
    std::memset(m_puiCellPixels, 0, uiCell * uiCell * 4);
    ExtTextOutA(m_hDC, 1, 1, ETO_OPAQUE, nullptr, pcChar, uiLength, nullptr);
    SIZE kExtent = {0, 0};
    GetTextExtentPoint32A(m_hDC, pcChar, int(uiLength), &kExtent);
    SelectObject(m_hDC, hOldFont);
    SelectObject(m_hDC, hOldBitmap);

    // The glyph and its copy stay inside the cell.
    const std::uint32_t uiWidth = std::min<std::uint32_t>(std::uint32_t(std::max<LONG>(kExtent.cx, 0)) + 2, uiCell);
    // Two pixels are added for the border and the sum is cut to the cell: with cells of 18, an
    // extent of 9 gives 11 and one of 20 gives 18. A larger value would run past the cell bitmap.
    const std::uint32_t uiHeight = std::min<std::uint32_t>(std::uint32_t(std::max<LONG>(kExtent.cy, 0)) + 2, uiCell);

    // 7-9. Copy into the page: white with the blue coverage as alpha, style 3 with a black outline.
    NiSourceTexture* pkPage = m_kPages.GetAt(m_ucCurrentPage);
    NiPixelData* pkPixels = pkPage->GetSourcePixelData();
    std::uint8_t* pucLevel = pkPixels ? pkPixels->LevelPixels(0, 0) : nullptr;
    if (!pucLevel)
        return nullptr;
    const std::uint32_t uiPage = m_usPageSize;
    // Counted in words, one page width to a row: on a page of 256, pen (11, 18) is word 256 * 18 +
    // 11 = 4619.
    std::uint32_t* puiDest = reinterpret_cast<std::uint32_t*>(pucLevel) + uiPage * m_usPenY + m_usPenX;
    if (ucStyle != STYLE_OUTLINE)
    {
        for (std::uint32_t i = 0; i < uiHeight; ++i)
            for (std::uint32_t j = 0; j < uiWidth; ++j)
            {
                const std::uint32_t s = m_puiCellPixels[i * uiCell + j];
                // The shift keeps only the low byte, so grey 0x00808080 becomes 0x80FFFFFF.
                puiDest[i * uiPage + j] = s ? ((s << 24) | 0xFFFFFFu) : 0;
            }
    }
    else
    {
        for (std::uint32_t i = 0; i < uiHeight; ++i)
            for (std::uint32_t j = 0; j < uiWidth; ++j)
            {
                const std::uint32_t s = m_puiCellPixels[i * uiCell + j];
                std::uint32_t& uiWord = puiDest[i * uiPage + j];
                if (!s)
                {
                    // A word that already holds something is the outline of a pixel to the left or
                    // above and has to stay.
                    if (IsEmptyWord(uiWord))
                        uiWord = 0;
                    continue;
                }
                const std::uint32_t a = s & 0xFF;
                // The pixel's own word is written even over an outline, while outlines fill empty
                // words only. With coverage 0x80 at j = 4 and 0xFF at j = 5, the first pixel puts
                // 0x80000000 at j = 5; the second replaces it with 0xFFFFFFFF and leaves the white
                // at j = 4 alone.
                uiWord = (a << 24) | 0xFFFFFFu;
                auto outline = [&](std::uint32_t y, std::uint32_t x)
                {
                    std::uint32_t& uiNeighbour = puiDest[y * uiPage + x];
                    if (IsEmptyWord(uiNeighbour))
                        uiNeighbour = a << 24;
                };
                // The four edge tests keep the outline within the glyph's own rectangle, so it
                // can't touch neighbouring glyphs or leave the page.
                if (j > 0)
                    outline(i, j - 1);
                if (i > 0)
                    outline(i - 1, j);
                if (j + 1 != uiWidth)
                    outline(i, j + 1);
                if (i + 1 != uiHeight)
                    outline(i + 1, j);
            }
    }
    // 10. The renderer uploads the page again.
    pkPixels->MarkAsChanged();

    // 11-12. Remember the glyph and move the pen.
    NiMBCGlyph* pkGlyph = nullptr;
    if (!m_kGlyphs.GetAt(uiKey, pkGlyph))
    {
        pkGlyph = new NiMBCGlyph{m_ucCurrentPage,
                                 ucStyle,
                                 static_cast<std::uint16_t>(uiKey >> 16),
                                 m_usPenX,
                                 m_usPenY,
                                 static_cast<std::uint16_t>(uiWidth),
                                 static_cast<std::uint16_t>(uiHeight)};
        m_kGlyphs.SetAt(uiKey, pkGlyph);
    }
    // Moves by the measured width, not by a cell, so narrow characters pack closer: after an 11
    // pixel glyph at 0 the next starts at 11.
    m_usPenX = static_cast<std::uint16_t>(m_usPenX + uiWidth);
    return pkGlyph;
}

bool NiMBCFont::LoadBitmapGlyphs(const char* pcTextureFile, std::uint16_t usSize, const char* pcGlyphSet)
{
    if (!pcTextureFile)
        return false;
    NiRefPtr<NiSourceTexture> spTexture = NiSourceTexture::Create(pcTextureFile, FontTexturePrefs());
    if (!spTexture)
        return false;
    // Without a renderer the size comes from the image itself.
    if (spTexture->GetWidth() == 0)
        spTexture->ReadPixelDataFromFile();
    spTexture->SetName(NiInternedString(pcTextureFile));
    m_kPages.Add(spTexture);
    m_ucCurrentPage = static_cast<std::uint8_t>(m_kPages.GetSize() - 1);
    m_usPenX = 0;
    m_usPenY = 0;

    const std::uint32_t uiWidth = spTexture->GetWidth();
    const std::uint32_t uiHeight = spTexture->GetHeight();
    const std::size_t stSetLength = pcGlyphSet ? std::strlen(pcGlyphSet) : 0;
    // A null or empty glyph set, or an image without a size, leaves nothing to cut, so the page is
    // taken out again. The test also keeps the division below from a zero length.
    if (stSetLength == 0 || uiWidth == 0 || uiHeight == 0)
    {
        m_kPages.RemoveAt(m_ucCurrentPage);
        m_kPages.TrimTrailingEmpty();
        m_ucCurrentPage = 0;
        return false;
    }
    // The width is shared out over the bytes of the set: ten digits on an image 320 wide get 32
    // pixels each.
    const std::uint32_t uiCellWidth = uiWidth / static_cast<std::uint32_t>(stSetLength);
    std::uint32_t uiPenX = 0, uiPenY = 0;
    for (std::size_t i = 0; i < stSetLength; ++i)
    {
        // A lead byte at the very end counts as a single character, so the terminator is not taken
        // as its second half. Which bytes lead depends on the system's ANSI code page.
        const bool bDouble = IsDBCSLeadByte(static_cast<BYTE>(pcGlyphSet[i])) && i + 1 < stSetLength;
        const std::uint16_t usCode = MakeCharCode(pcGlyphSet + i, bDouble);
        if (bDouble)
            ++i;
        if (uiPenX + uiCellWidth > uiWidth)
        {
            uiPenY += usSize;
            uiPenX = 0;
        }
        // The page and the glyphs inserted so far stay. With usSize 32 and an image 24 high, not
        // even the first glyph is inserted.
        if (uiPenY + usSize > uiHeight || uiPenX > 0xFFFF || uiPenY > 0xFFFF)
            return false;
        InsertGlyph(MakeGlyphKey(usCode, 0),
                    NiMBCGlyph{m_ucCurrentPage, 0, usCode, static_cast<std::uint16_t>(uiPenX),
                               static_cast<std::uint16_t>(uiPenY),
                               static_cast<std::uint16_t>(std::min(uiCellWidth, 0xFFFFu)), usSize});
        uiPenX += uiCellWidth;
    }
    m_usPenX = static_cast<std::uint16_t>(std::min(uiPenX, 0xFFFFu));
    m_usPenY = static_cast<std::uint16_t>(std::min(uiPenY, 0xFFFFu));
    return true;
}

void NiMBCFont::InsertGlyph(std::uint32_t uiKey, const NiMBCGlyph& kGlyph)
{
    NiMBCGlyph* pkOld = nullptr;
    // The existing object is overwritten in place, so pointers to it stay valid. A character
    // listed twice in a glyph set ends up with its last cell.
    if (m_kGlyphs.GetAt(uiKey, pkOld))
    {
        *pkOld = kGlyph;
        return;
    }
    m_kGlyphs.SetAt(uiKey, new NiMBCGlyph(kGlyph));
}

std::uint32_t NiMBCFont::GetTextWidth(const char* pcText, std::int32_t iLetterSpacing)
{
    if (!pcText || !*pcText)
        return 0;
    std::uint32_t uiWidth = 0;
    for (const char* pc = pcText; *pc; ++pc)
    {
        const bool bDouble = IsDBCSLeadByte(static_cast<BYTE>(*pc)) && pc[1] != '\0';
        const NiMBCGlyph* pkGlyph = GetGlyph(pc, bDouble, STYLE_NORMAL);
        if (bDouble)
            ++pc;
        // Spacing is added after the last glyph too: widths 11 and 9 with spacing 1 make 22. A
        // character without a glyph adds nothing, not even spacing.
        if (pkGlyph)
            uiWidth += static_cast<std::uint32_t>(pkGlyph->m_usWidth + iLetterSpacing);
    }
    return uiWidth;
}

std::int32_t NiMBCFont::GetFittingByteCount(const char* pcText, std::uint16_t usMaxWidth, std::int32_t iLetterSpacing,
                                            std::uint32_t uiStart)
{
    // Null or empty text gives -1, but a uiStart at or past the end gives 0. uiStart has to be the
    // first byte of a character, since the scan takes whatever stands there as one.
    if (!pcText || !*pcText)
        return -1;
    const std::size_t stLength = std::strlen(pcText);
    std::int32_t iBytes = 0;
    std::uint32_t uiWidth = 0;
    for (std::size_t i = uiStart; i < stLength; ++i)
    {
        const bool bDouble = IsDBCSLeadByte(static_cast<BYTE>(pcText[i])) && i + 1 < stLength;
        const NiMBCGlyph* pkGlyph = GetGlyph(pcText + i, bDouble, STYLE_NORMAL);
        // Counted before the width test, so the character that passes the limit is included: three
        // single-byte glyphs of 10 without spacing against a limit of 25 give 3.
        iBytes += bDouble ? 2 : 1;
        if (bDouble)
            ++i;
        if (pkGlyph)
            uiWidth += static_cast<std::uint32_t>(pkGlyph->m_usWidth + iLetterSpacing);
        if (uiWidth > usMaxWidth)
            break;
    }
    return iBytes;
}

NiRefPtr<NiSourceTexture> NiMBCFont::GetPageTexture(std::uint32_t uiPage) const
{
    if (uiPage >= m_kPages.GetSize() || uiPage > m_ucCurrentPage)
        return nullptr;
    return m_kPages.GetAt(static_cast<std::uint16_t>(uiPage));
}

std::uint32_t NiMBCFont::GetTextureMemorySize() const
{
    // Four bytes a pixel: two pages of 512 make 2097152 bytes. A font cut from an image has page
    // size 0 and so gives 0.
    return std::uint32_t(m_usPageSize) * m_usPageSize * m_kPages.GetSize() * 4;
}

bool NiMBCFont::Matches(const char* pcFaceName, std::uint16_t usSize) const
{
    // Compares the size asked for at construction, not the cell size, which can be two larger.
    return pcFaceName && std::strcmp(m_acFaceName, pcFaceName) == 0 && m_usSize == usSize;
}

void NiMBCFont::ReportFailure(const char* pcText) const
{
    NiEngineMessageBox(pcText, m_acFaceName);
}
