// The window-side drawing helpers (FillRect, FrameRect, DrawTextA, system colours and metrics, icons) and the
// rectangle functions of the Win32 stand-in layer.
#include <algorithm>
#include <mutex>

#include "GdiObjects.h"
#include "Win32WindowDetail.h"
#include "windows.h"

namespace
{
// The shared pointer keeps the device context alive while the caller draws, even if its handle is
// deleted meanwhile. Callers treat an empty result as a bad handle.
std::shared_ptr<detail::GdiDc> UserDc(HDC hdc)
{
    return detail::LookupGdi<detail::GdiDc>(hdc, detail::GdiKind::Dc);
}

std::shared_ptr<detail::GdiBrush> UserBrush(HBRUSH hbr)
{
    return detail::LookupGdi<detail::GdiBrush>(hbr, detail::GdiKind::Brush);
}
} // namespace

extern "C" int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr)
{
    std::shared_ptr<detail::GdiDc> dc = UserDc(hDC);
    // A system colour index plus one may stand for its brush, as on the platform.
    if (reinterpret_cast<uintptr_t>(hbr) > 0 && reinterpret_cast<uintptr_t>(hbr) <= 31)
        hbr = GetSysColorBrush(int(reinterpret_cast<uintptr_t>(hbr) - 1));
    // Looked up only after the translation above, because the handle may have been a small number:
    // 6 stands for index 5, and the limit of 31 maps to index 30, the last slot GetSysColorBrush
    // has.
    std::shared_ptr<detail::GdiBrush> brush = UserBrush(hbr);
    if (!dc || !brush || lprc == nullptr)
        return 0;
    // A hollow brush paints nothing, yet the call still counts as a success.
    if (!brush->m_bHollow)
        detail::FillDcRect(*dc, *lprc, brush->m_uiColor);
    return 1;
}

// Draws a one-pixel frame inside the rectangle with four thin fills. Unlike FillRect it does not
// translate system colour indexes, so it needs a real brush handle.
extern "C" int WINAPI FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr)
{
    std::shared_ptr<detail::GdiDc> dc = UserDc(hDC);
    std::shared_ptr<detail::GdiBrush> brush = UserBrush(hbr);
    if (!dc || !brush || lprc == nullptr)
        return 0;
    // Without the empty test the strips would land outside: with bottom equal to top, the row at
    // bottom - 1 lies above the rectangle.
    if (brush->m_bHollow || IsRectEmpty(lprc))
        return 1;
    const RECT& r = *lprc;
    // Right and bottom are exclusive, so {0, 0, 10, 5} gets rows 0 and 4 and columns 0 and 9. The
    // corners are filled twice with the same colour.
    detail::FillDcRect(*dc, RECT{r.left, r.top, r.right, r.top + 1}, brush->m_uiColor);
    detail::FillDcRect(*dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, brush->m_uiColor);
    detail::FillDcRect(*dc, RECT{r.left, r.top, r.left + 1, r.bottom}, brush->m_uiColor);
    detail::FillDcRect(*dc, RECT{r.right - 1, r.top, r.right, r.bottom}, brush->m_uiColor);
    return 1;
}

extern "C" BOOL WINAPI DrawFrameControl(HDC hdc, LPRECT lprc, UINT uType, UINT uState)
{
    // Only the check box: a square at the left of the rectangle, vertically centred, white inside a one-pixel
    // frame (black when mono, else the shadow colour), with a small tick when checked.
    std::shared_ptr<detail::GdiDc> dc = UserDc(hdc);
    if (!dc || lprc == nullptr || uType != DFC_BUTTON || (uState & 0xFF) != DFCS_BUTTONCHECK)
        return FALSE;
    // The largest square that fits, at most 13 pixels: a 20 by 10 rectangle gives 10.
    const int size = std::min<int>(13, std::min(lprc->right - lprc->left, lprc->bottom - lprc->top));
    // No room to draw is not an error, so the request counts as handled.
    if (size <= 0)
        return TRUE;
    // With a height of 20 and a size of 13, the 7 spare rows put the box 3 below the top.
    const int top = lprc->top + (lprc->bottom - lprc->top - size) / 2;
    const RECT box = {lprc->left, top, LONG(lprc->left + size), LONG(top + size)};
    const COLORREF frame = (uState & DFCS_MONO) != 0 ? RGB(0, 0, 0) : GetSysColor(COLOR_BTNSHADOW);
    // The whole box is filled with the frame colour first and the white inner part laid over it,
    // which leaves one pixel of frame. The order matters.
    detail::FillDcRect(*dc, box, frame);
    const RECT inner = {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
    detail::FillDcRect(*dc, inner, RGB(255, 255, 255));
    // The tick spans five columns, cx - 2 to cx + 2. At size 7 these are box columns 1 to 5, just
    // inside the frame; a smaller box would have its frame overdrawn.
    if ((uState & DFCS_CHECKED) != 0 && size >= 7)
    {
        const int cx = box.left + size / 2;
        const int cy = box.top + size / 2;
        for (int i = -2; i <= 2; ++i)
            detail::FillDcRect(*dc, RECT{cx + i, cy + (i < 0 ? -i : i) - 1, cx + i + 1, cy + (i < 0 ? -i : i) + 1},
                               RGB(0, 0, 0));
    }
    return TRUE;
}

extern "C" BOOL WINAPI DrawFocusRect(HDC hDC, const RECT* lprc)
{
    std::shared_ptr<detail::GdiDc> dc = UserDc(hDC);
    if (!dc || lprc == nullptr || !dc->m_spTarget)
        return FALSE;
    // A dotted frame drawn by inverting every other pixel, so drawing it twice removes it.
    const RECT& r = *lprc;
    // The dot pattern follows the caller's coordinates, while the pixel written is shifted by the
    // origin of the device context. Pixels that Drawable rejects are skipped, and the mask keeps
    // the inverted value to 24 bits of colour.
    auto invert = [&](int x, int y)
    {
        const int tx = x + dc->m_kOrigin.x;
        const int ty = y + dc->m_kOrigin.y;
        if (((x + y) & 1) == 0 && dc->Drawable(tx, ty))
            dc->m_spTarget->Set(tx, ty, ~dc->m_spTarget->Get(tx, ty) & 0xFFFFFF);
    };
    for (int x = r.left; x < r.right; ++x)
    {
        invert(x, r.top);
        // In a rectangle one row high, top and bottom are the same row; inverting it twice would
        // erase the line just drawn.
        if (r.bottom - 1 > r.top)
            invert(x, r.bottom - 1);
    }
    // The corners were already handled by the horizontal pass, so the sides leave out the first
    // and last rows.
    for (int y = r.top + 1; y < r.bottom - 1; ++y)
    {
        invert(r.left, y);
        if (r.right - 1 > r.left)
            invert(r.right - 1, y);
    }
    return TRUE;
}

extern "C" int WINAPI DrawTextA(HDC hdc, LPCSTR lpchText, int cchText, LPRECT lprc, UINT format)
{
    std::shared_ptr<detail::GdiDc> dc = UserDc(hdc);
    if (!dc || lprc == nullptr || lpchText == nullptr)
        return 0;
    // A negative count means the text ends at its terminator; otherwise exactly cchText characters
    // are taken.
    const std::string text = cchText < 0 ? std::string(lpchText) : std::string(lpchText, size_t(cchText));
    const SIZE extent = detail::MeasureDcText(*dc, text, nullptr);
    // Measuring only: the rectangle keeps its left and top, gets the text's size, and nothing is
    // drawn.
    if ((format & DT_CALCRECT) != 0)
    {
        lprc->right = lprc->left + extent.cx;
        lprc->bottom = lprc->top + extent.cy;
        return extent.cy;
    }
    int x = lprc->left;
    // Text 40 wide in a rectangle 100 wide starts 30 in. Text wider than the rectangle starts left
    // of it when centred, and the clip below cuts both ends.
    if ((format & DT_CENTER) != 0)
        x = lprc->left + (lprc->right - lprc->left - extent.cx) / 2;
    else if ((format & DT_RIGHT) != 0)
        x = lprc->right - extent.cx;
    int y = lprc->top;
    // Vertical alignment is honoured only together with DT_SINGLELINE; otherwise the text starts
    // at the top.
    if ((format & DT_SINGLELINE) != 0 && (format & DT_VCENTER) != 0)
        y = lprc->top + (lprc->bottom - lprc->top - extent.cy) / 2;
    else if ((format & DT_SINGLELINE) != 0 && (format & DT_BOTTOM) != 0)
        y = lprc->bottom - extent.cy;
    // The text stays inside the rectangle.
    detail::GdiDc clipped = *dc;
    // The clip is kept in target coordinates, so the caller's rectangle is shifted by the origin
    // before the two are combined.
    RECT area = *lprc;
    OffsetRect(&area, dc->m_kOrigin.x, dc->m_kOrigin.y);
    // A clip already in force is narrowed, never widened. All of this happens on a copy, so the
    // caller's device context keeps its own clip.
    if (clipped.m_bClipSet)
        IntersectRect(&clipped.m_kClip, &clipped.m_kClip, &area);
    else
        clipped.m_kClip = area;
    clipped.m_bClipSet = true;
    detail::DrawDcText(clipped, x, y, text);
    return extent.cy;
}

// A fixed palette. An unknown index gives 0, which is also black, so the result cannot tell the
// two apart.
extern "C" DWORD WINAPI GetSysColor(int nIndex)
{
    switch (nIndex)
    {
    case COLOR_WINDOW:
    case COLOR_BTNHIGHLIGHT:
    case COLOR_HIGHLIGHTTEXT:
        return RGB(255, 255, 255);
    case COLOR_HIGHLIGHT:
        return RGB(0, 120, 215);
    case COLOR_WINDOWTEXT:
    case COLOR_BTNTEXT:
        return RGB(0, 0, 0);
    case COLOR_BTNFACE:
        return RGB(240, 240, 240);
    case COLOR_BTNSHADOW:
        return RGB(160, 160, 160);
    case COLOR_GRAYTEXT:
        return RGB(109, 109, 109);
    case COLOR_3DDKSHADOW:
        return RGB(105, 105, 105);
    case COLOR_3DLIGHT:
        return RGB(227, 227, 227);
    default:
        return 0;
    }
}

// Brushes are made on first use and cached, so an index gives the same shared handle each time. An
// index outside 0 to 30 gives null.
extern "C" HBRUSH WINAPI GetSysColorBrush(int nIndex)
{
    static std::mutex s_kLock;
    static HBRUSH s_ahBrushes[31] = {};
    if (nIndex < 0 || nIndex >= 31)
        return nullptr;
    // Held over both the test and the creation, so two threads asking at once cannot create two
    // brushes for one index.
    std::lock_guard<std::mutex> guard(s_kLock);
    if (s_ahBrushes[nIndex] == nullptr)
    {
        auto brush = std::make_shared<detail::GdiBrush>();
        brush->m_uiColor = GetSysColor(nIndex);
        brush->m_bStock = true;
        s_ahBrushes[nIndex] = static_cast<HBRUSH>(detail::InsertGdiObject(brush));
    }
    return s_ahBrushes[nIndex];
}

// Answers with fixed values, apart from the monitor count, which depends on whether there is a
// display. Unlisted metrics give 0.
extern "C" int WINAPI GetSystemMetrics(int nIndex)
{
    switch (nIndex)
    {
    case SM_CXSCREEN:
        return 1920;
    case SM_CYSCREEN:
        return 1080;
    case SM_CXVSCROLL:
    case SM_CXHTHUMB:
        return 17;
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    case SM_CYSIZE:
        return 18;
    case SM_CMONITORS:
        // The first question chooses the window backend (see HasWindowDisplay): ask it on the windows' thread.
        return detail::HasWindowDisplay() ? 1 : 0;
    default:
        return 0;
    }
}

extern "C" HICON WINAPI LoadIconA(HINSTANCE, LPCSTR)
{
    // Icons are not drawn by the headless backend; any icon loads as one shared token.
    return reinterpret_cast<HICON>(static_cast<uintptr_t>(0x3000));
}

extern "C" BOOL WINAPI DrawIcon(HDC, int, int, HICON hIcon)
{
    return hIcon != nullptr ? TRUE : FALSE;
}

extern "C" BOOL WINAPI SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom)
{
    if (lprc == nullptr)
        return FALSE;
    *lprc = {LONG(xLeft), LONG(yTop), LONG(xRight), LONG(yBottom)};
    return TRUE;
}

extern "C" BOOL WINAPI SetRectEmpty(LPRECT lprc)
{
    return SetRect(lprc, 0, 0, 0, 0);
}

// A null pointer counts as empty, and so does an inverted rectangle.
extern "C" BOOL WINAPI IsRectEmpty(const RECT* lprc)
{
    return lprc == nullptr || lprc->right <= lprc->left || lprc->bottom <= lprc->top ? TRUE : FALSE;
}

// The left and top edges belong to the rectangle, the right and bottom ones do not, so a point on
// a shared border falls in just one of two adjacent rectangles.
extern "C" BOOL WINAPI PtInRect(const RECT* lprc, POINT pt)
{
    return lprc != nullptr && pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top && pt.y < lprc->bottom
               ? TRUE
               : FALSE;
}

extern "C" BOOL WINAPI OffsetRect(LPRECT lprc, int dx, int dy)
{
    if (lprc == nullptr)
        return FALSE;
    lprc->left += dx;
    lprc->right += dx;
    lprc->top += dy;
    lprc->bottom += dy;
    return TRUE;
}

// Negative amounts shrink, and may invert: {10, 10, 20, 20} by -6 becomes {16, 16, 14, 14}, which
// IsRectEmpty reports as empty.
extern "C" BOOL WINAPI InflateRect(LPRECT lprc, int dx, int dy)
{
    if (lprc == nullptr)
        return FALSE;
    lprc->left -= dx;
    lprc->right += dx;
    lprc->top -= dy;
    lprc->bottom += dy;
    return TRUE;
}

extern "C" BOOL WINAPI IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2)
{
    if (lprcDst == nullptr || lprcSrc1 == nullptr || lprcSrc2 == nullptr)
        return FALSE;
    // Built in a local first, so the destination may be one of the sources, as DrawTextA does with
    // its clip.
    RECT result = {std::max(lprcSrc1->left, lprcSrc2->left), std::max(lprcSrc1->top, lprcSrc2->top),
                   std::min(lprcSrc1->right, lprcSrc2->right), std::min(lprcSrc1->bottom, lprcSrc2->bottom)};
    // Rectangles that merely touch share no pixel and count as not intersecting; the destination
    // is then zeroed.
    if (IsRectEmpty(&result))
    {
        SetRectEmpty(lprcDst);
        return FALSE;
    }
    *lprcDst = result;
    return TRUE;
}

extern "C" BOOL WINAPI UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2)
{
    if (lprcDst == nullptr || lprcSrc1 == nullptr || lprcSrc2 == nullptr)
        return FALSE;
    // An empty rectangle adds nothing to the union. Taking minimums with {0, 0, 0, 0} would
    // otherwise stretch {5, 5, 9, 9} to the origin.
    if (IsRectEmpty(lprcSrc1))
    {
        *lprcDst = *lprcSrc2;
        return !IsRectEmpty(lprcSrc2);
    }
    if (IsRectEmpty(lprcSrc2))
    {
        *lprcDst = *lprcSrc1;
        return TRUE;
    }
    *lprcDst = {std::min(lprcSrc1->left, lprcSrc2->left), std::min(lprcSrc1->top, lprcSrc2->top),
                std::max(lprcSrc1->right, lprcSrc2->right), std::max(lprcSrc1->bottom, lprcSrc2->bottom)};
    return TRUE;
}
