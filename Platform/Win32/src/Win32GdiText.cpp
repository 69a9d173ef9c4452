// Text of the GDI subset through FreeType. Every face name maps to one Korean-capable font file (the first of
// TALUVESTA_FONT_FILE and the known NanumGothic / NanumBarunGothic / DejaVu paths that opens); the program's text
// is in the process code page and converted to UTF-8 with the layer's code-page functions.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "GdiObjects.h"
#include "Win32Detail.h"
#include "windows.h"

namespace detail
{
namespace
{
struct FontLibrary
{
    std::mutex m_kLock;
    FT_Library m_pLibrary = nullptr;
    bool m_bTried = false;
    std::map<int, FT_Face> m_kFaces; // by pixel height

    ~FontLibrary()
    {
        for (auto& entry : m_kFaces)
            FT_Done_Face(entry.second);
        if (m_pLibrary != nullptr)
            FT_Done_FreeType(m_pLibrary);
    }
};

FontLibrary& Fonts()
{
    static FontLibrary s_kFonts;
    return s_kFonts;
}

std::string FontFile()
{
    const char* override = std::getenv("TALUVESTA_FONT_FILE");
    static const char* const s_apcPaths[] = {
        "/usr/share/fonts/truetype/nanum/NanumGothic.ttf",
        "/usr/share/fonts/truetype/nanum/NanumBarunGothic.ttf",
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    };
    if (override != nullptr && *override != '\0')
        return override;
    for (const char* path : s_apcPaths)
        if (FILE* file = std::fopen(path, "rb"))
        {
            std::fclose(file);
            return path;
        }
    return std::string();
}

// The pixel height of a LOGFONT height: negative = character height, positive = cell height (about 1.2 x).
int PixelHeight(LONG height)
{
    if (height == 0)
        return 16;
    if (height < 0)
        return std::min<int>(-height, 512);
    return std::max<int>(1, std::min<int>(height * 5 / 6, 512));
}

// Called with the library lock held.
FT_Face FaceFor(int pixelHeight)
{
    FontLibrary& fonts = Fonts();
    auto it = fonts.m_kFaces.find(pixelHeight);
    if (it != fonts.m_kFaces.end())
        return it->second;
    if (fonts.m_pLibrary == nullptr)
    {
        if (fonts.m_bTried)
            return nullptr;
        fonts.m_bTried = true;
        if (FT_Init_FreeType(&fonts.m_pLibrary) != 0)
        {
            fonts.m_pLibrary = nullptr;
            return nullptr;
        }
    }
    const std::string path = FontFile();
    FT_Face face = nullptr;
    if (path.empty() || FT_New_Face(fonts.m_pLibrary, path.c_str(), 0, &face) != 0)
        return nullptr;
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelHeight));
    fonts.m_kFaces[pixelHeight] = face;
    return face;
}

std::u32string DecodeUtf8(const std::string& utf8)
{
    std::u32string text;
    for (size_t i = 0; i < utf8.size();)
    {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + size_t(length) > utf8.size())
        {
            text.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t code = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(utf8[i + size_t(k)]) & 0x3F);
        text.push_back(code);
        i += size_t(length);
    }
    return text;
}

int DcPixelHeight(GdiDc& dc)
{
    auto font = LookupGdi<GdiFont>(dc.m_hFont, GdiKind::Font);
    return PixelHeight(font ? font->m_kLog.lfHeight : 0);
}

COLORREF Blend(COLORREF under, COLORREF over, int alpha)
{
    auto mix = [alpha](int a, int b) { return (a * (255 - alpha) + b * alpha + 127) / 255; };
    return RGB(mix(GetRValue(under), GetRValue(over)), mix(GetGValue(under), GetGValue(over)),
               mix(GetBValue(under), GetBValue(over)));
}
} // namespace

SIZE MeasureDcText(GdiDc& dc, const std::string& ansiText, int* ascent)
{
    const int pixelHeight = DcPixelHeight(dc);
    SIZE size = {0, LONG(pixelHeight)};
    std::string utf8;
    ToUtf8(CP_ACP, ansiText, utf8);
    std::lock_guard<std::mutex> guard(Fonts().m_kLock);
    FT_Face face = FaceFor(pixelHeight);
    if (face == nullptr)
    {
        if (ascent != nullptr)
            *ascent = pixelHeight * 4 / 5;
        size.cx = LONG(DecodeUtf8(utf8).size()) * pixelHeight / 2;
        return size;
    }
    for (char32_t code : DecodeUtf8(utf8))
        if (FT_Load_Char(face, code, FT_LOAD_DEFAULT) == 0)
            size.cx += LONG(face->glyph->advance.x >> 6);
    size.cy = LONG(face->size->metrics.height >> 6);
    if (ascent != nullptr)
        *ascent = int(face->size->metrics.ascender >> 6);
    return size;
}

bool DrawDcText(GdiDc& dc, int x, int y, const std::string& ansiText)
{
    int ascent = 0;
    const SIZE extent = MeasureDcText(dc, ansiText, &ascent);
    if (dc.m_iBkMode == OPAQUE)
        FillDcRect(dc, RECT{LONG(x), LONG(y), LONG(x + extent.cx), LONG(y + extent.cy)}, dc.m_uiBkColor);
    if (!dc.m_spTarget)
        return true;
    std::string utf8;
    ToUtf8(CP_ACP, ansiText, utf8);
    const int pixelHeight = DcPixelHeight(dc);
    std::lock_guard<std::mutex> guard(Fonts().m_kLock);
    FT_Face face = FaceFor(pixelHeight);
    if (face == nullptr)
        return false;
    int penX = x + dc.m_kOrigin.x;
    const int baseline = y + dc.m_kOrigin.y + ascent;
    for (char32_t code : DecodeUtf8(utf8))
    {
        if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot glyph = face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
        {
            for (unsigned row = 0; row < bitmap.rows; ++row)
                for (unsigned column = 0; column < bitmap.width; ++column)
                {
                    const int alpha = bitmap.buffer[int(row) * bitmap.pitch + int(column)];
                    const int tx = penX + glyph->bitmap_left + int(column);
                    const int ty = baseline - glyph->bitmap_top + int(row);
                    if (alpha == 0 || !dc.Drawable(tx, ty))
                        continue;
                    dc.m_spTarget->Set(tx, ty, Blend(dc.m_spTarget->Get(tx, ty), dc.m_uiTextColor, alpha));
                }
        }
        penX += int(glyph->advance.x >> 6);
    }
    return true;
}

} // namespace detail

namespace
{
std::shared_ptr<detail::GdiDc> TextDc(HDC hdc)
{
    return detail::LookupGdi<detail::GdiDc>(hdc, detail::GdiKind::Dc);
}

std::string TextOf(LPCSTR text, int count)
{
    if (text == nullptr)
        return std::string();
    return count < 0 ? std::string(text) : std::string(text, size_t(count));
}
} // namespace

extern "C" HFONT WINAPI CreateFontIndirectA(const LOGFONTA* lplf)
{
    if (lplf == nullptr)
        return nullptr;
    auto font = std::make_shared<detail::GdiFont>();
    font->m_kLog = *lplf;
    font->m_kLog.lfFaceName[LF_FACESIZE - 1] = '\0';
    return static_cast<HFONT>(detail::InsertGdiObject(font));
}

extern "C" HFONT WINAPI CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                                    DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                                    DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily,
                                    LPCSTR pszFaceName)
{
    LOGFONTA log = {};
    log.lfHeight = cHeight;
    log.lfWidth = cWidth;
    log.lfEscapement = cEscapement;
    log.lfOrientation = cOrientation;
    log.lfWeight = cWeight;
    log.lfItalic = BYTE(bItalic);
    log.lfUnderline = BYTE(bUnderline);
    log.lfStrikeOut = BYTE(bStrikeOut);
    log.lfCharSet = BYTE(iCharSet);
    log.lfOutPrecision = BYTE(iOutPrecision);
    log.lfClipPrecision = BYTE(iClipPrecision);
    log.lfQuality = BYTE(iQuality);
    log.lfPitchAndFamily = BYTE(iPitchAndFamily);
    if (pszFaceName != nullptr)
        strncpy(log.lfFaceName, pszFaceName, LF_FACESIZE - 1);
    return CreateFontIndirectA(&log);
}

extern "C" BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c)
{
    std::shared_ptr<detail::GdiDc> dc = TextDc(hdc);
    if (!dc || (lpString == nullptr && c != 0))
        return FALSE;
    return detail::DrawDcText(*dc, x, y, TextOf(lpString, c)) ? TRUE : FALSE;
}

extern "C" BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl)
{
    std::shared_ptr<detail::GdiDc> dc = TextDc(hdc);
    if (!dc || psizl == nullptr || c < 0)
        return FALSE;
    *psizl = detail::MeasureDcText(*dc, TextOf(lpString, c), nullptr);
    return TRUE;
}

extern "C" BOOL WINAPI GetTextMetricsA(HDC hdc, LPTEXTMETRICA lptm)
{
    std::shared_ptr<detail::GdiDc> dc = TextDc(hdc);
    if (!dc || lptm == nullptr)
        return FALSE;
    int ascent = 0;
    const SIZE size = detail::MeasureDcText(*dc, "x", &ascent);
    *lptm = TEXTMETRICA{};
    lptm->tmHeight = size.cy;
    lptm->tmAscent = ascent;
    lptm->tmDescent = size.cy - ascent;
    lptm->tmAveCharWidth = size.cx;
    lptm->tmMaxCharWidth = size.cy;
    lptm->tmWeight = FW_NORMAL;
    return TRUE;
}
