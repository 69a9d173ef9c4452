// Text of the GDI subset: fonts as LOGFONT records, drawing and measuring through the font engine
// (GdiFontEngine), text alignment and font files.
#include <algorithm>
#include <cstring>

#include "GdiFontEngine.h"
#include "GdiObjects.h"
#include "Win32Detail.h"
#include "windows.h"

namespace detail
{
namespace
{
// Returns a copy of the selected font's record. If the handle in the context no longer finds a
// font, text is still drawn, with a plain record of height 16.
LOGFONTA DcFont(GdiDc& dc)
{
    auto font = LookupGdi<GdiFont>(dc.m_hFont, GdiKind::Font);
    if (font)
        return font->m_kLog;
    LOGFONTA log = {};
    log.lfHeight = 16;
    log.lfWeight = FW_NORMAL;
    return log;
}

// Mixes each channel by alpha from 0 to 255, where 0 gives under and 255 gives over exactly.
// Adding 127 rounds to the nearest value: 100 and 200 at alpha 128 give 38427 / 255 = 150.
COLORREF Blend(COLORREF under, COLORREF over, int alpha)
{
    auto mix = [alpha](int a, int b) { return (a * (255 - alpha) + b * alpha + 127) / 255; };
    return RGB(mix(GetRValue(under), GetRValue(over)), mix(GetGValue(under), GetGValue(over)),
               mix(GetBValue(under), GetBValue(over)));
}
} // namespace

// The ascent is optional: callers that need only the size pass null.
SIZE MeasureDcText(GdiDc& dc, const std::string& text, int* ascent, UINT codePage)
{
    const FontTextExtent extent = MeasureFontText(DcFont(dc), text, codePage);
    if (ascent != nullptr)
        *ascent = extent.m_iAscent;
    return extent.m_kSize;
}

// Measures first, because alignment and background both depend on the size, then paints the
// background and blends the glyphs over it. The code page must match the encoding of text in both
// the measuring and the drawing call.
bool DrawDcText(GdiDc& dc, int x, int y, const std::string& text, UINT codePage)
{
    const LOGFONTA font = DcFont(dc);
    const FontTextExtent extent = MeasureFontText(font, text, codePage);
    // The reference point by the text alignment.
    if ((dc.m_uiTextAlign & TA_CENTER) == TA_CENTER)
        x -= extent.m_kSize.cx / 2;
    else if ((dc.m_uiTextAlign & TA_RIGHT) != 0)
        x -= extent.m_kSize.cx;
    if ((dc.m_uiTextAlign & TA_BASELINE) == TA_BASELINE)
        y -= extent.m_iAscent;
    else if ((dc.m_uiTextAlign & TA_BOTTOM) != 0)
        y -= extent.m_kSize.cy;
    // The background must come before the glyphs, whose partly covered edge pixels are blended
    // with what is already there. This rectangle is passed without m_kOrigin, which is added below
    // only for the glyph pixels.
    if (dc.m_iBkMode == OPAQUE)
        FillDcRect(dc, RECT{LONG(x), LONG(y), LONG(x + extent.m_kSize.cx), LONG(y + extent.m_kSize.cy)},
                   dc.m_uiBkColor);
    // A context without a target bitmap has nothing to draw on, and this counts as success.
    if (!dc.m_spTarget)
        return true;
    const int left = x + dc.m_kOrigin.x;
    const int top = y + dc.m_kOrigin.y;
    const COLORREF color = dc.m_uiTextColor;
    RasterFontText(
        font, text,
        [&](int px, int py, int coverage)
        {
            const int tx = left + px, ty = top + py;
            // Glyph pixels may fall outside the target or the clip, so each one is tested before
            // it is read and written.
            if (dc.Drawable(tx, ty))
                dc.m_spTarget->Set(tx, ty, Blend(dc.m_spTarget->Get(tx, ty), color, coverage));
        },
        codePage);
    return true;
}

} // namespace detail

namespace
{
std::shared_ptr<detail::GdiDc> TextDc(HDC hdc)
{
    return detail::LookupGdi<detail::GdiDc>(hdc, detail::GdiKind::Dc);
}

// A negative count reads up to the terminating zero. Any other count takes exactly that many
// bytes, so the text needs no terminator then. Null text gives an empty string whatever the count.
std::string TextOf(LPCSTR text, int count)
{
    if (text == nullptr)
        return std::string();
    return count < 0 ? std::string(text) : std::string(text, size_t(count));
}

// UTF-8 of count UTF-16 units (count < 0: up to the terminating zero). False for text that is no UTF-16.
bool Utf8Of(LPCWSTR text, int count, std::string& utf8)
{
    utf8.clear();
    if (text == nullptr || count == 0)
        return true;
    const int length = count < 0 ? int(std::char_traits<WCHAR>::length(text)) : count;
    // Empty text returns early because WideCharToMultiByte treats a length of 0 as an error.
    if (length == 0)
        return true;
    // The first call only asks for the size, the second fills the buffer. The units for "A" and
    // the euro sign need 1 + 3 = 4 bytes. Since the length is explicit, no terminator is counted.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return false;
    utf8.resize(size_t(size));
    return WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(), size, nullptr, nullptr) == size;
}
} // namespace

extern "C" HFONT WINAPI CreateFontIndirectA(const LOGFONTA* lplf)
{
    if (lplf == nullptr)
        return nullptr;
    auto font = std::make_shared<detail::GdiFont>();
    font->m_kLog = *lplf;
    // The caller's face name may fill the whole array without a terminator, so the stored copy is
    // always closed here.
    font->m_kLog.lfFaceName[LF_FACESIZE - 1] = '\0';
    return static_cast<HFONT>(detail::InsertGdiObject(font));
}

extern "C" HFONT WINAPI CreateFontA(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight,
                                    DWORD bItalic, DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet,
                                    DWORD iOutPrecision, DWORD iClipPrecision, DWORD iQuality, DWORD iPitchAndFamily,
                                    LPCSTR pszFaceName)
{
    // Starting from zeros matters for the face name: strncpy copies at most LF_FACESIZE - 1
    // characters and adds no terminator when the name is that long.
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

extern "C" BOOL WINAPI TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c)
{
    std::shared_ptr<detail::GdiDc> dc = TextDc(hdc);
    std::string utf8;
    // The text is converted to UTF-8 and drawn with CP_UTF8, so both TextOut forms share
    // DrawDcText. Null text is accepted only with a count of 0.
    if (!dc || (lpString == nullptr && c != 0) || !Utf8Of(lpString, c, utf8))
        return FALSE;
    return detail::DrawDcText(*dc, x, y, utf8, CP_UTF8) ? TRUE : FALSE;
}

extern "C" BOOL WINAPI ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCSTR lpString, UINT c,
                                   const INT*)
{
    std::shared_ptr<detail::GdiDc> dc = TextDc(hdc);
    // A larger count would turn negative in the cast to int, and TextOf would then read up to a
    // terminator instead of count bytes.
    if (!dc || (lpString == nullptr && c != 0) || c > 0x7FFFFFFF)
        return FALSE;
    // The rectangle is filled through the original context, before any narrowed clip and before
    // the text that goes on top.
    if (lprect != nullptr && (options & ETO_OPAQUE) != 0)
        detail::FillDcRect(*dc, *lprect, dc->m_uiBkColor);
    const std::string text = TextOf(lpString, int(c));
    if (lprect == nullptr || (options & ETO_CLIPPED) == 0)
        return detail::DrawDcText(*dc, x, y, text) ? TRUE : FALSE;
    // The narrower clip goes into a copy of the context, so it ends with this call. The copy still
    // draws into the same target bitmap.
    detail::GdiDc clipped = *dc;
    RECT area = *lprect;
    // The clip is kept in target coordinates, so the rectangle is moved by the origin first. With
    // origin (10, 20), (0, 0, 50, 10) becomes (10, 20, 60, 30); an existing clip of (0, 0, 40,
    // 100) cuts this to (10, 20, 40, 30).
    OffsetRect(&area, dc->m_kOrigin.x, dc->m_kOrigin.y);
    if (clipped.m_bClipSet)
        IntersectRect(&clipped.m_kClip, &clipped.m_kClip, &area);
    else
        clipped.m_kClip = area;
    clipped.m_bClipSet = true;
    return detail::DrawDcText(clipped, x, y, text) ? TRUE : FALSE;
}

extern "C" UINT WINAPI SetTextAlign(HDC hdc, UINT align)
{
    std::shared_ptr<detail::GdiDc> dc = TextDc(hdc);
    if (!dc)
        return GDI_ERROR;
    // The swap stores the new alignment and leaves the previous one in align, which is the value
    // to return.
    std::swap(dc->m_uiTextAlign, align);
    return align;
}

extern "C" UINT WINAPI GetTextAlign(HDC hdc)
{
    std::shared_ptr<detail::GdiDc> dc = TextDc(hdc);
    return dc ? dc->m_uiTextAlign : GDI_ERROR;
}

extern "C" int WINAPI AddFontResourceA(LPCSTR lpFileName)
{
    return detail::AddFontFile(lpFileName);
}

extern "C" BOOL WINAPI RemoveFontResourceA(LPCSTR lpFileName)
{
    return detail::RemoveFontFile(lpFileName) ? TRUE : FALSE;
}

// Unlike TextOutA, a negative count is refused here rather than read as "up to the terminator".
extern "C" BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl)
{
    std::shared_ptr<detail::GdiDc> dc = TextDc(hdc);
    if (!dc || psizl == nullptr || c < 0)
        return FALSE;
    *psizl = detail::MeasureDcText(*dc, TextOf(lpString, c), nullptr);
    return TRUE;
}

extern "C" BOOL WINAPI GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl)
{
    std::shared_ptr<detail::GdiDc> dc = TextDc(hdc);
    std::string utf8;
    if (!dc || psizl == nullptr || c < 0 || (lpString == nullptr && c != 0) || !Utf8Of(lpString, c, utf8))
        return FALSE;
    *psizl = detail::MeasureDcText(*dc, utf8, nullptr, CP_UTF8);
    return TRUE;
}

// The metrics are derived from measuring the letter "x" in the current font. Its width serves as
// the average width and the line height as the widest character. A height of 16 with an ascent of
// 13 leaves a descent of 3.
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
