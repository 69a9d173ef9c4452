// NiMBCFont: a font of the system's multi-byte code page whose glyphs live on square RGBA texture pages.
//
// A GDI font draws each (character, style) pair once, on first request, into a cell bitmap with GDI and copies it
// to the current page as white with the coverage as alpha (style 3 adds a one-pixel black outline); the glyph is
// then served from the glyph map. A bitmap font cuts one image file into equal cells by a glyph-set string and
// never makes glyphs later. Pages are source textures that keep their pixel data ("Font Texture", not static):
// a new glyph bumps the page's revision so the renderer uploads it again.
//
// Characters: a byte for which IsDBCSLeadByte holds and the byte after it form one character whose code is the
// two bytes read little-endian; any other byte is one character, sign-extended to 16 bits.
// Failures (no page, no DC, no cell bitmap) are reported through NiEngineMessageBox with the face name as the
// caption; the font then answers null glyphs. One thread at a time (glyph creation changes the pages and the
// map).
#pragma once

#include "NiRefCountedBase.h"
#include "NiRefPtr.h"
#include "NiTArray.h"
#include "NiTMap.h"
#include "windef.h"

#include <cstdint>

class NiSourceTexture;

// One glyph: page, style, code, and the glyph's rectangle in its page.
struct NiMBCGlyph
{
    std::uint8_t m_ucPage;
    std::uint8_t m_ucStyle;
    std::uint16_t m_usCode;
    std::uint16_t m_usX;
    std::uint16_t m_usY;
    std::uint16_t m_usWidth;
    std::uint16_t m_usHeight;
};

class NiMBCFont : public NiRefCountedBase
{
public:
    enum Style : std::int32_t
    {
        STYLE_NORMAL = 0,
        STYLE_BOLD = 1,
        STYLE_UNDERLINE = 2,
        STYLE_OUTLINE = 3
    };
    static constexpr std::uint32_t FACE_NAME_SIZE = 32;
    // Pages are indexed by a byte.
    static constexpr std::uint32_t MAX_PAGES = 256;
    // Buckets of the glyph map: a few thousand glyphs stay on short chains.
    static constexpr std::uint32_t GLYPH_MAP_BUCKETS = 4093;

    // A GDI font of that size (the GDI height, so the cell is size + 2) with pages of that side.
    NiMBCFont(std::uint16_t usSize, const char* pcFaceName, std::uint16_t usPageSize);
    // A bitmap font: the image file cut into cells, one per character of the glyph set, each size pixels high.
    NiMBCFont(std::uint16_t usSize, const char* pcFaceName, const char* pcTextureFile, const char* pcGlyphSet);
    ~NiMBCFont() override;
    NiMBCFont(const NiMBCFont&) = delete;
    NiMBCFont& operator=(const NiMBCFont&) = delete;

    // The code of the character at pcChar (two bytes when bDoubleByte) and the map key of a glyph.
    static std::uint16_t MakeCharCode(const char* pcChar, bool bDoubleByte);
    static std::uint32_t MakeGlyphKey(std::uint16_t usCode, std::int32_t iStyle)
    {
        return (std::uint32_t(usCode) << 16) | (std::uint32_t(iStyle) & 0xFF);
    }

    // The glyph of the character, made on first request by a GDI font; null when there is none.
    const NiMBCGlyph* GetGlyph(const char* pcChar, bool bDoubleByte, std::int32_t iStyle);
    // Sum of (style-0 glyph width + spacing) over the characters; 0 for null or empty text.
    std::uint32_t GetTextWidth(const char* pcText, std::int32_t iLetterSpacing);
    // Bytes from uiStart up to and including the first character that makes the width exceed usMaxWidth (all
    // bytes when none does); -1 for null or empty text.
    std::int32_t GetFittingByteCount(const char* pcText, std::uint16_t usMaxWidth, std::int32_t iLetterSpacing,
                                     std::uint32_t uiStart);

    std::uint16_t GetHeight() const { return m_usSize; }
    std::uint16_t GetCellSize() const { return m_usCellSize; }
    std::uint16_t GetPageSize() const { return m_usPageSize; }
    bool IsBitmapFont() const { return m_ucBitmap != 0; }
    const char* GetFaceName() const { return m_acFaceName; }
    // Null above the current page.
    NiRefPtr<NiSourceTexture> GetPageTexture(std::uint32_t uiPage) const;
    std::uint32_t GetPageCount() const { return m_kPages.GetSize(); }
    HFONT GetFontHandle(std::uint32_t uiIndex) const { return uiIndex < 3 ? m_ahFonts[uiIndex] : nullptr; }
    std::uint32_t GetTextureMemorySize() const;
    // Exact face name and the same size.
    bool Matches(const char* pcFaceName, std::uint16_t usSize) const;

    // Debug read-back: glyphs made so far and the pen.
    std::uint32_t GetGlyphCount() const { return m_kGlyphs.GetCount(); }
    std::uint16_t GetPenX() const { return m_usPenX; }
    std::uint16_t GetPenY() const { return m_usPenY; }

private:
    bool CreateFonts(const char* pcFaceName, std::uint16_t usSize);
    bool CreateCellBitmap(std::uint16_t usCellSize);
    bool AddFontTexture();
    const NiMBCGlyph* AddGlyph(std::uint32_t uiKey, const char* pcChar, bool bDoubleByte, std::int32_t iStyle);
    bool LoadBitmapGlyphs(const char* pcTextureFile, std::uint16_t usSize, const char* pcGlyphSet);
    void InsertGlyph(std::uint32_t uiKey, const NiMBCGlyph& kGlyph);
    void ReportFailure(const char* pcText) const;

    HFONT m_ahFonts[3];
    HDC m_hDC;
    HBITMAP m_hCellBitmap;
    std::uint32_t* m_puiCellPixels;
    char m_acFaceName[FACE_NAME_SIZE];
    std::uint16_t m_usSize;
    std::uint16_t m_usCellSize;
    std::uint16_t m_usPageSize;
    std::uint8_t m_ucBitmap;
    NiTArray<NiRefPtr<NiSourceTexture>> m_kPages;
    std::uint8_t m_ucCurrentPage;
    std::uint16_t m_usPenX;
    std::uint16_t m_usPenY;
    NiTMap<std::uint32_t, NiMBCGlyph*> m_kGlyphs;
};

typedef NiRefPtr<NiMBCFont> NiMBCFontPtr;
