// GDI objects, device contexts, bitmaps and pixel transfers of the Win32 stand-in layer.
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "GdiObjects.h"
#include "windows.h"

namespace detail
{
namespace
{
// Guards both the handle table and the handle counter. It is not recursive, so code that holds it
// must not call InsertGdiObject, LookupGdiObject or RemoveGdiObject. Being a function-local
// static, it is built on first use and is ready even for calls made during static initialisation.
std::mutex& GdiTableLock()
{
    static std::mutex s_kLock;
    return s_kLock;
}

// Maps handle values to objects. The table holds one shared reference; a DC or a running call can
// hold others, so erasing an entry does not necessarily destroy the object.
std::map<uintptr_t, std::shared_ptr<GdiObject>>& GdiTable()
{
    static std::map<uintptr_t, std::shared_ptr<GdiObject>> s_kTable;
    return s_kTable;
}

// Handles are plain numbers, not pointers: 0x100000, 0x100004 and so on. Values are not handed out
// again after a deletion, so a stale handle fails its lookup instead of reaching a newer object.
// Read and advance it only under GdiTableLock.
uintptr_t& NextGdiHandle()
{
    static uintptr_t s_uiNext = 0x100000;
    return s_uiNext;
}
} // namespace

// Returns false before touching any member if the size or depth is unsupported. The limit of 32768
// also keeps the stride arithmetic within int. The pixels start out as zero, which is black.
bool GdiBitmap::Init(int width, int height, int bitsPerPixel, bool topDown)
{
    if (width <= 0 || height <= 0 || width > 32768 || height > 32768 || (bitsPerPixel != 24 && bitsPerPixel != 32))
        return false;
    m_iWidth = width;
    m_iHeight = height;
    m_iBitsPerPixel = bitsPerPixel;
    // Rows are padded to a multiple of 4 bytes: a 24-bit row of 3 pixels needs 9 bytes and gets
    // (72 + 31) / 32 * 4 = 12.
    m_iStride = ((width * bitsPerPixel + 31) / 32) * 4;
    m_bTopDown = topDown;
    // The product is formed in size_t, because the largest permitted bitmap takes 4 GiB and would
    // overflow int.
    m_kBits.assign(size_t(m_iStride) * size_t(height), 0);
    return true;
}

// Takes y counted from the top, whatever the storage order. In a bottom-up bitmap of height 4, y =
// 0 is found in stored row 3. Coordinates are not checked, so callers must test them against the
// bitmap first.
uint8_t* GdiBitmap::Pixel(int x, int y)
{
    const int row = m_bTopDown ? y : m_iHeight - 1 - y;
    return m_kBits.data() + size_t(row) * size_t(m_iStride) + size_t(x) * size_t(m_iBitsPerPixel / 8);
}

COLORREF GdiBitmap::Get(int x, int y)
{
    const uint8_t* p = Pixel(x, y);
    // Pixels are stored as blue, green, red, while a COLORREF has red in its lowest byte, so the
    // order is reversed here and in Set.
    return RGB(p[2], p[1], p[0]);
}

void GdiBitmap::Set(int x, int y, COLORREF color)
{
    uint8_t* p = Pixel(x, y);
    p[0] = GetBValue(color);
    p[1] = GetGValue(color);
    p[2] = GetRValue(color);
    // A 24-bit pixel has no fourth byte; writing one would damage the next pixel or run past the
    // buffer.
    if (m_iBitsPerPixel == 32)
        p[3] = 0;
}

// Expects target coordinates, with the viewport origin already added. A pixel must lie inside the
// bitmap, the clip rectangle if set, and the clip region if there is one. Right and bottom edges
// are exclusive.
bool GdiDc::Drawable(int x, int y) const
{
    if (!m_spTarget || x < 0 || y < 0 || x >= m_spTarget->m_iWidth || y >= m_spTarget->m_iHeight)
        return false;
    if (m_bClipSet && (x < m_kClip.left || x >= m_kClip.right || y < m_kClip.top || y >= m_kClip.bottom))
        return false;
    return !m_spClipRegion || m_spClipRegion->Contains(x, y);
}

HGDIOBJ InsertGdiObject(std::shared_ptr<GdiObject> object)
{
    std::lock_guard<std::mutex> guard(GdiTableLock());
    const uintptr_t handle = NextGdiHandle();
    // The handle is read and advanced under one lock, so two threads cannot receive the same
    // value.
    NextGdiHandle() += 4;
    GdiTable()[handle] = std::move(object);
    return reinterpret_cast<HGDIOBJ>(handle);
}

// Hands out a shared reference, so the object stays alive for the caller even if another thread
// removes the handle meanwhile. The kind is not checked here; callers must test m_eKind before
// casting.
std::shared_ptr<GdiObject> LookupGdiObject(HGDIOBJ handle)
{
    std::lock_guard<std::mutex> guard(GdiTableLock());
    auto it = GdiTable().find(reinterpret_cast<uintptr_t>(handle));
    return it == GdiTable().end() ? nullptr : it->second;
}

// Returns null for an unknown handle and for stock objects, which stay in the table for good. The
// removed object is passed back to the caller, so if this was the last reference, its destructor
// runs after the lock is released.
std::shared_ptr<GdiObject> RemoveGdiObject(HGDIOBJ handle)
{
    std::lock_guard<std::mutex> guard(GdiTableLock());
    auto it = GdiTable().find(reinterpret_cast<uintptr_t>(handle));
    if (it == GdiTable().end() || it->second->m_bStock)
        return nullptr;
    std::shared_ptr<GdiObject> object = it->second;
    GdiTable().erase(it);
    return object;
}

// Makes a DC that draws straight onto an existing surface. The clip rectangle and the region are
// in surface coordinates, as Drawable compares them with the origin already added. Because
// m_bMemory is false, SelectObject refuses to swap the bitmap.
HDC CreateSurfaceDc(std::shared_ptr<GdiBitmap> surface, POINT origin, RECT clip, std::shared_ptr<GdiRegion> region)
{
    auto dc = std::make_shared<GdiDc>();
    dc->m_bMemory = false;
    dc->m_spTarget = std::move(surface);
    dc->m_kOrigin = origin;
    dc->m_kClip = clip;
    dc->m_bClipSet = true;
    dc->m_spClipRegion = std::move(region);
    dc->m_hBrush = GetStockObject(WHITE_BRUSH);
    dc->m_hPen = GetStockObject(BLACK_PEN);
    dc->m_hFont = GetStockObject(SYSTEM_FONT);
    return static_cast<HDC>(InsertGdiObject(dc));
}

// Takes a rectangle in logical coordinates, with right and bottom exclusive, and shifts it by the
// viewport origin. Rectangles that are empty or inverted after clamping draw nothing.
void FillDcRect(GdiDc& dc, const RECT& rect, COLORREF color)
{
    if (!dc.m_spTarget)
        return;
    // Clamping to the bitmap keeps a huge rectangle from looping over pixels that cannot exist. A
    // left of -5 with an origin of 2 gives -3 and starts at 0. Drawable still applies the clipping
    // to each remaining pixel.
    const int left = std::max<int>(rect.left + dc.m_kOrigin.x, 0);
    const int top = std::max<int>(rect.top + dc.m_kOrigin.y, 0);
    const int right = std::min<int>(rect.right + dc.m_kOrigin.x, dc.m_spTarget->m_iWidth);
    const int bottom = std::min<int>(rect.bottom + dc.m_kOrigin.y, dc.m_spTarget->m_iHeight);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (dc.Drawable(x, y))
                dc.m_spTarget->Set(x, y, color);
}

} // namespace detail

using detail::GdiBitmap;
using detail::GdiBrush;
using detail::GdiDc;
using detail::GdiKind;
using detail::GdiPen;

namespace
{
std::shared_ptr<GdiDc> DcOf(HDC hdc)
{
    return detail::LookupGdi<GdiDc>(hdc, GdiKind::Dc);
}

// Builds and registers a new object on each call; GetStockObject caches the result so that there
// is one per index. Unsupported indices give null.
HGDIOBJ MakeStock(int index)
{
    std::shared_ptr<detail::GdiObject> object;
    switch (index)
    {
    case WHITE_BRUSH:
    case LTGRAY_BRUSH:
    case GRAY_BRUSH:
    case DKGRAY_BRUSH:
    case BLACK_BRUSH:
    case NULL_BRUSH:
    {
        // Indexed by the stock number itself, so the order must follow the constants from
        // WHITE_BRUSH (0) to NULL_BRUSH (5). The last colour is a filler, as a hollow brush is not
        // painted.
        static const COLORREF s_auiColors[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                                               RGB(64, 64, 64),    RGB(0, 0, 0),       0};
        auto brush = std::make_shared<GdiBrush>();
        brush->m_uiColor = s_auiColors[index];
        brush->m_bHollow = index == NULL_BRUSH;
        object = brush;
        break;
    }
    case WHITE_PEN:
    case BLACK_PEN:
    case NULL_PEN:
    {
        auto pen = std::make_shared<GdiPen>();
        pen->m_uiColor = index == WHITE_PEN ? RGB(255, 255, 255) : 0;
        pen->m_bNull = index == NULL_PEN;
        object = pen;
        break;
    }
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT:
    {
        auto font = std::make_shared<detail::GdiFont>();
        font->m_kLog.lfHeight = index == SYSTEM_FONT ? 16 : -12;
        font->m_kLog.lfWeight = FW_NORMAL;
        object = font;
        break;
    }
    default:
        return nullptr;
    }
    // Set before the object enters the table, so there is no moment at which its handle could be
    // deleted.
    object->m_bStock = true;
    return detail::InsertGdiObject(object);
}

// The source pixel of a blit, or the rop's constant.
COLORREF ApplyRop(DWORD rop, COLORREF src, COLORREF dst)
{
    switch (rop)
    {
    case SRCCOPY:
        return src;
    case SRCPAINT:
        return (src | dst) & 0xFFFFFF;
    case SRCAND:
        return src & dst;
    case SRCINVERT:
        return (src ^ dst) & 0xFFFFFF;
    case NOTSRCCOPY:
        // Inverting also sets the unused top byte: ~0 would be 0xFFFFFFFF, which is CLR_INVALID.
        // The mask leaves plain white, 0xFFFFFF.
        return ~src & 0xFFFFFF;
    case BLACKNESS:
        return 0;
    case WHITENESS:
        return 0xFFFFFF;
    default:
        return src;
    }
}

// StretchBlt calls this before drawing, because ApplyRop treats an unlisted code as a plain copy.
// A new code has to be added to both functions.
bool KnownRop(DWORD rop)
{
    return rop == SRCCOPY || rop == SRCPAINT || rop == SRCAND || rop == SRCINVERT || rop == NOTSRCCOPY ||
           rop == BLACKNESS || rop == WHITENESS;
}
} // namespace

extern "C" HGDIOBJ WINAPI GetStockObject(int i)
{
    static std::mutex s_kLock;
    static HGDIOBJ s_ahStock[DEFAULT_GUI_FONT + 1] = {};
    if (i < 0 || i > DEFAULT_GUI_FONT)
        return nullptr;
    // Held across MakeStock, so that two threads asking for the same object get one handle. The
    // table lock is taken inside this one; taking them in the reverse order elsewhere could
    // deadlock.
    std::lock_guard<std::mutex> guard(s_kLock);
    if (s_ahStock[i] == nullptr)
        s_ahStock[i] = MakeStock(i);
    return s_ahStock[i];
}

// The new DC has no target yet. Until a bitmap is selected, drawing changes nothing and GetPixel
// returns CLR_INVALID.
extern "C" HDC WINAPI CreateCompatibleDC(HDC)
{
    auto dc = std::make_shared<GdiDc>();
    dc->m_hBrush = GetStockObject(WHITE_BRUSH);
    dc->m_hPen = GetStockObject(BLACK_PEN);
    dc->m_hFont = GetStockObject(SYSTEM_FONT);
    return static_cast<HDC>(detail::InsertGdiObject(dc));
}

// Only the DC goes away. Handles selected into it stay valid, and its reference to the bitmap is
// released with it.
extern "C" BOOL WINAPI DeleteDC(HDC hdc)
{
    if (!DcOf(hdc))
        return FALSE;
    detail::RemoveGdiObject(hdc);
    return TRUE;
}

// Replaces the selected object of the same kind and returns the previous handle, so that callers
// can restore it. An unknown DC or object, or a kind that cannot be selected, gives null and
// changes nothing.
extern "C" HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h)
{
    std::shared_ptr<GdiDc> dc = DcOf(hdc);
    std::shared_ptr<detail::GdiObject> object = detail::LookupGdiObject(h);
    if (!dc || !object)
        return nullptr;
    HGDIOBJ previous = nullptr;
    switch (object->m_eKind)
    {
    case GdiKind::Bitmap:
        if (!dc->m_bMemory)
            return nullptr;
        previous = dc->m_hBitmap;
        dc->m_hBitmap = h;
        // For a bitmap the DC keeps a shared reference besides the handle, so drawing goes on
        // working after DeleteObject. Brushes and pens are kept as handles and looked up at each
        // draw; once deleted they paint nothing.
        dc->m_spTarget = std::static_pointer_cast<GdiBitmap>(object);
        break;
    case GdiKind::Brush:
        previous = dc->m_hBrush;
        dc->m_hBrush = h;
        break;
    case GdiKind::Pen:
        previous = dc->m_hPen;
        dc->m_hPen = h;
        break;
    case GdiKind::Font:
        previous = dc->m_hFont;
        dc->m_hFont = h;
        break;
    case GdiKind::Region:
    {
        // Selecting a region sets the clip region (copied, in logical coordinates).
        auto region = std::make_shared<detail::GdiRegion>(*std::static_pointer_cast<detail::GdiRegion>(object));
        // Shifts the copy into target coordinates, leaving the caller's region as it was. With an
        // origin of (10, 20), a band from 0 to 5 with a span 0 to 8 becomes 20 to 25 and 10 to 18.
        // A later change of origin does not move the clip region.
        for (detail::RegionBand& band : region->m_kBands)
        {
            band.m_iTop += dc->m_kOrigin.y;
            band.m_iBottom += dc->m_kOrigin.y;
            for (auto& span : band.m_kSpans)
                span = {span.first + dc->m_kOrigin.x, span.second + dc->m_kOrigin.x};
        }
        dc->m_spClipRegion = region;
        // For regions the result is a complexity code, not a handle, so it must not be passed back
        // to SelectObject.
        return reinterpret_cast<HGDIOBJ>(static_cast<uintptr_t>(region->Complexity()));
    }
    default:
        return nullptr;
    }
    // A memory DC starts with no bitmap; hand back a harmless stock object so that re-selecting it works.
    return previous != nullptr ? previous : GetStockObject(NULL_BRUSH);
}

extern "C" BOOL WINAPI DeleteObject(HGDIOBJ ho)
{
    std::shared_ptr<detail::GdiObject> object = detail::LookupGdiObject(ho);
    // DCs are refused here and have to go through DeleteDC.
    if (!object || object->m_eKind == GdiKind::Dc)
        return FALSE;
    // Deleting a stock object reports success but does nothing, so callers need not know where a
    // handle came from.
    if (object->m_bStock)
        return TRUE;
    detail::RemoveGdiObject(ho);
    return TRUE;
}

extern "C" DWORD WINAPI GetObjectType(HGDIOBJ h)
{
    std::shared_ptr<detail::GdiObject> object = detail::LookupGdiObject(h);
    if (!object)
        return 0;
    switch (object->m_eKind)
    {
    case GdiKind::Bitmap:
        return OBJ_BITMAP;
    case GdiKind::Brush:
        return OBJ_BRUSH;
    case GdiKind::Pen:
        return OBJ_PEN;
    case GdiKind::Font:
        return OBJ_FONT;
    case GdiKind::Region:
        return OBJ_REGION;
    case GdiKind::Dc:
        return std::static_pointer_cast<GdiDc>(object)->m_bMemory ? OBJ_MEMDC : OBJ_DC;
    }
    return 0;
}

extern "C" int WINAPI GetObjectA(HANDLE h, int c, LPVOID pv)
{
    std::shared_ptr<detail::GdiObject> object = detail::LookupGdiObject(h);
    if (!object)
        return 0;
    if (object->m_eKind == GdiKind::Bitmap)
    {
        // A null buffer asks for the size needed. A buffer that is too small gets 0 and is left
        // unwritten.
        if (pv == nullptr)
            return int(sizeof(BITMAP));
        if (c < int(sizeof(BITMAP)))
            return 0;
        auto bitmap = std::static_pointer_cast<GdiBitmap>(object);
        BITMAP info = {};
        info.bmWidth = bitmap->m_iWidth;
        info.bmHeight = bitmap->m_iHeight;
        info.bmWidthBytes = bitmap->m_iStride;
        info.bmPlanes = 1;
        info.bmBitsPixel = WORD(bitmap->m_iBitsPerPixel);
        // Points into the bitmap's own storage, so it is valid only as long as the bitmap exists.
        info.bmBits = bitmap->m_kBits.data();
        memcpy(pv, &info, sizeof(info));
        return int(sizeof(BITMAP));
    }
    if (object->m_eKind == GdiKind::Font)
    {
        if (pv == nullptr)
            return int(sizeof(LOGFONTA));
        if (c < int(sizeof(LOGFONTA)))
            return 0;
        memcpy(pv, &std::static_pointer_cast<detail::GdiFont>(object)->m_kLog, sizeof(LOGFONTA));
        return int(sizeof(LOGFONTA));
    }
    return 0;
}

// The DC is ignored, so a null or deleted handle gets the same answers.
extern "C" int WINAPI GetDeviceCaps(HDC, int index)
{
    // BITSPIXEL (12) is 32; LOGPIXELSX/Y (88/90) are 96; everything else 0.
    switch (index)
    {
    case 12:
        return 32;
    case 88:
    case 90:
        return 96;
    default:
        return 0;
    }
}

extern "C" BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    std::shared_ptr<GdiDc> dc = DcOf(hdc);
    if (!dc)
        return FALSE;
    if (lppt != nullptr)
        *lppt = dc->m_kOrigin;
    // The new origin replaces the old one rather than adding to it. Drawing calls add it to their
    // logical coordinates, while the clip rectangle and region stay where they are on the target.
    dc->m_kOrigin = {x, y};
    return TRUE;
}

extern "C" HBITMAP WINAPI CreateCompatibleBitmap(HDC, int cx, int cy)
{
    auto bitmap = std::make_shared<GdiBitmap>();
    // The result is 32-bit and top-down whatever DC is passed. Zero, negative or oversized
    // dimensions are rejected by Init.
    if (!bitmap->Init(cx, cy, 32, true))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return static_cast<HBITMAP>(detail::InsertGdiObject(bitmap));
}

extern "C" HBITMAP WINAPI CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const void* lpBits)
{
    auto bitmap = std::make_shared<GdiBitmap>();
    // Init runs before any row arithmetic, so the copy below works with checked sizes. Without
    // lpBits the bitmap stays black.
    if (nPlanes != 1 || !bitmap->Init(nWidth, nHeight, int(nBitCount), true))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (lpBits != nullptr)
    {
        // Device-dependent rows are WORD-aligned on the platform; ours are DWORD-aligned, the same for 32 bits.
        const int rowBytes = ((nWidth * int(nBitCount) + 15) / 16) * 2;
        // Rows are copied one by one because the paddings differ: 3 pixels at 24 bits take 10
        // bytes in the source and 12 here. A source row is never longer than ours, so the copy
        // stays within the row.
        for (int y = 0; y < nHeight; ++y)
            memcpy(bitmap->m_kBits.data() + size_t(y) * size_t(bitmap->m_iStride),
                   static_cast<const uint8_t*>(lpBits) + size_t(y) * size_t(rowBytes), size_t(rowBytes));
    }
    return static_cast<HBITMAP>(detail::InsertGdiObject(bitmap));
}

extern "C" HBITMAP WINAPI CreateDIBSection(HDC, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection,
                                           DWORD)
{
    // Cleared first, so that the caller sees a null pointer on each failure path.
    if (ppvBits != nullptr)
        *ppvBits = nullptr;
    // INT32_MIN is excluded because its negation, needed below, does not fit a 32-bit integer.
    if (pbmi == nullptr || usage != DIB_RGB_COLORS || hSection != nullptr || pbmi->bmiHeader.biCompression != BI_RGB ||
        pbmi->bmiHeader.biHeight == 0 || pbmi->bmiHeader.biHeight == INT32_MIN)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto bitmap = std::make_shared<GdiBitmap>();
    const LONG height = pbmi->bmiHeader.biHeight;
    // The sign of the height chooses the row order: -480 means 480 rows stored top-down, 480 the
    // same number stored bottom-up.
    if (!bitmap->Init(pbmi->bmiHeader.biWidth, height < 0 ? -height : height, pbmi->bmiHeader.biBitCount, height < 0))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (ppvBits != nullptr)
        *ppvBits = bitmap->m_kBits.data();
    return static_cast<HBITMAP>(detail::InsertGdiObject(bitmap));
}

extern "C" COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color)
{
    std::shared_ptr<GdiDc> dc = DcOf(hdc);
    if (!dc)
        return CLR_INVALID;
    const int tx = x + dc->m_kOrigin.x;
    const int ty = y + dc->m_kOrigin.y;
    // A pixel outside the bitmap or the clipping is reported as CLR_INVALID. Drawable also covers
    // a DC without a target, so the next line can use m_spTarget.
    if (!dc->Drawable(tx, ty))
        return CLR_INVALID;
    dc->m_spTarget->Set(tx, ty, color & 0xFFFFFF);
    return color & 0xFFFFFF;
}

extern "C" COLORREF WINAPI GetPixel(HDC hdc, int x, int y)
{
    std::shared_ptr<GdiDc> dc = DcOf(hdc);
    if (!dc || !dc->m_spTarget)
        return CLR_INVALID;
    const int tx = x + dc->m_kOrigin.x;
    const int ty = y + dc->m_kOrigin.y;
    // Reading is limited by the bitmap's bounds alone. A clipped pixel can be read although
    // SetPixel would refuse to write it.
    if (tx < 0 || ty < 0 || tx >= dc->m_spTarget->m_iWidth || ty >= dc->m_spTarget->m_iHeight)
        return CLR_INVALID;
    return dc->m_spTarget->Get(tx, ty);
}

// Goes over the target pixels and picks the nearest source pixel for each, without blending.
// BitBlt and the constant fills of PatBlt end up here too, so a change affects them all.
extern "C" BOOL WINAPI StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc,
                                  int ySrc, int wSrc, int hSrc, DWORD rop)
{
    std::shared_ptr<GdiDc> dst = DcOf(hdcDest);
    if (!dst || !KnownRop(rop))
        return FALSE;
    // BLACKNESS and WHITENESS take no source, so hdcSrc may be null and the source size is not
    // checked for them.
    const bool needsSource = rop != BLACKNESS && rop != WHITENESS;
    std::shared_ptr<GdiDc> src = needsSource ? DcOf(hdcSrc) : nullptr;
    if (needsSource && (!src || !src->m_spTarget || wSrc <= 0 || hSrc <= 0))
        return FALSE;
    // With no target or an empty area there is nothing to draw, which counts as success. This also
    // protects the divisions by wDest and hDest below.
    if (!dst->m_spTarget || wDest <= 0 || hDest <= 0)
        return TRUE;
    // When source and target are one bitmap, read from a copy.
    std::shared_ptr<GdiBitmap> source = needsSource ? src->m_spTarget : nullptr;
    // Compares bitmaps rather than DCs, as two DCs can share one bitmap. Without the copy, an
    // overlapping move would read pixels it had already overwritten.
    if (source && source == dst->m_spTarget)
        source = std::make_shared<GdiBitmap>(*source);
    for (int dy = 0; dy < hDest; ++dy)
    {
        const int ty = yDest + dy + dst->m_kOrigin.y;
        for (int dx = 0; dx < wDest; ++dx)
        {
            const int tx = xDest + dx + dst->m_kOrigin.x;
            if (!dst->Drawable(tx, ty))
                continue;
            COLORREF color = 0;
            if (source)
            {
                // Stretching 2 source pixels to 4 maps dx 0, 1, 2, 3 to 0, 0, 1, 1. The product is
                // taken in 64 bits so that large sizes do not overflow.
                const int sx = xSrc + int(int64_t(dx) * wSrc / wDest) + src->m_kOrigin.x;
                const int sy = ySrc + int(int64_t(dy) * hSrc / hDest) + src->m_kOrigin.y;
                // Target pixels whose source lies outside the bitmap keep their colour. The
                // clipping of the source DC is not applied.
                if (sx < 0 || sy < 0 || sx >= source->m_iWidth || sy >= source->m_iHeight)
                    continue;
                color = source->Get(sx, sy);
            }
            dst->m_spTarget->Set(tx, ty, ApplyRop(rop, color, dst->m_spTarget->Get(tx, ty)));
        }
    }
    return TRUE;
}

extern "C" BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop)
{
    // With equal sizes the scaling reduces to dx * cx / cx = dx, so pixels are copied one to one.
    return StretchBlt(hdc, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop);
}

extern "C" BOOL WINAPI PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop)
{
    std::shared_ptr<GdiDc> dc = DcOf(hdc);
    if (!dc)
        return FALSE;
    if (rop == BLACKNESS || rop == WHITENESS)
        return StretchBlt(hdc, x, y, w, h, nullptr, 0, 0, 0, 0, rop);
    auto brush = detail::LookupGdi<GdiBrush>(dc->m_hBrush, GdiKind::Brush);
    // A hollow brush, or one deleted since it was selected, paints nothing, and the call still
    // succeeds.
    if (brush && !brush->m_bHollow)
        detail::FillDcRect(*dc, RECT{LONG(x), LONG(y), LONG(x + w), LONG(y + h)}, brush->m_uiColor);
    return TRUE;
}

extern "C" HBRUSH WINAPI CreateSolidBrush(COLORREF color)
{
    auto brush = std::make_shared<GdiBrush>();
    brush->m_uiColor = color & 0xFFFFFF;
    return static_cast<HBRUSH>(detail::InsertGdiObject(brush));
}

// The width is ignored; frames and lines are drawn one pixel wide. Of the styles, only PS_NULL is
// told apart, and it draws nothing.
extern "C" HPEN WINAPI CreatePen(int iStyle, int, COLORREF color)
{
    auto pen = std::make_shared<GdiPen>();
    pen->m_uiColor = color & 0xFFFFFF;
    pen->m_bNull = iStyle == PS_NULL;
    return static_cast<HPEN>(detail::InsertGdiObject(pen));
}

extern "C" BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    std::shared_ptr<GdiDc> dc = DcOf(hdc);
    if (!dc)
        return FALSE;
    // Corners may come in any order; after the swaps, right and bottom are the exclusive edges.
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    auto brush = detail::LookupGdi<GdiBrush>(dc->m_hBrush, GdiKind::Brush);
    auto pen = detail::LookupGdi<GdiPen>(dc->m_hPen, GdiKind::Pen);
    const bool framed = pen && !pen->m_bNull;
    if (brush && !brush->m_bHollow)
    {
        // Leaves the outermost pixels to the frame. For 0, 0, 10, 10 the brush fills 1 to 8 and
        // the pen draws rows and columns 0 and 9. Without a frame the brush covers 0 to 9.
        const int inset = framed ? 1 : 0;
        detail::FillDcRect(*dc, RECT{LONG(left + inset), LONG(top + inset), LONG(right - inset), LONG(bottom - inset)},
                           brush->m_uiColor);
    }
    if (framed)
    {
        detail::FillDcRect(*dc, RECT{LONG(left), LONG(top), LONG(right), LONG(top + 1)}, pen->m_uiColor);
        detail::FillDcRect(*dc, RECT{LONG(left), LONG(bottom - 1), LONG(right), LONG(bottom)}, pen->m_uiColor);
        detail::FillDcRect(*dc, RECT{LONG(left), LONG(top), LONG(left + 1), LONG(bottom)}, pen->m_uiColor);
        detail::FillDcRect(*dc, RECT{LONG(right - 1), LONG(top), LONG(right), LONG(bottom)}, pen->m_uiColor);
    }
    return TRUE;
}

extern "C" BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT lppt)
{
    std::shared_ptr<GdiDc> dc = DcOf(hdc);
    if (!dc)
        return FALSE;
    if (lppt != nullptr)
        *lppt = dc->m_kPenPos;
    // Stored in logical coordinates; the origin is added only when LineTo draws, so changing it in
    // between moves the start of the line as well.
    dc->m_kPenPos = {x, y};
    return TRUE;
}

extern "C" BOOL WINAPI LineTo(HDC hdc, int x, int y)
{
    std::shared_ptr<GdiDc> dc = DcOf(hdc);
    if (!dc)
        return FALSE;
    // Horizontal and vertical lines (what 3-D frames need); the end point is not drawn, as on the platform.
    auto pen = detail::LookupGdi<GdiPen>(dc->m_hPen, GdiKind::Pen);
    const POINT from = dc->m_kPenPos;
    if (pen && !pen->m_bNull)
    {
        // A line from x = 2 to x = 5 becomes a rectangle one pixel high covering 2, 3 and 4. If
        // start and end coincide, the rectangle is empty and nothing is drawn.
        if (from.y == y)
            detail::FillDcRect(*dc, RECT{std::min<LONG>(from.x, x), LONG(y), std::max<LONG>(from.x, x), LONG(y + 1)},
                               pen->m_uiColor);
        else if (from.x == x)
            detail::FillDcRect(*dc, RECT{LONG(x), std::min<LONG>(from.y, y), LONG(x + 1), std::max<LONG>(from.y, y)},
                               pen->m_uiColor);
    }
    // The position advances even if there was no pen to draw with, so a chain of LineTo calls
    // keeps its shape.
    dc->m_kPenPos = {x, y};
    return TRUE;
}

extern "C" COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color)
{
    std::shared_ptr<GdiDc> dc = DcOf(hdc);
    if (!dc)
        return CLR_INVALID;
    // The swap stores the new colour and leaves the old one in the parameter, which is then
    // returned so that callers can restore it. SetBkColor and SetBkMode work the same way.
    std::swap(dc->m_uiTextColor, color);
    return color;
}

extern "C" COLORREF WINAPI GetTextColor(HDC hdc)
{
    std::shared_ptr<GdiDc> dc = DcOf(hdc);
    return dc ? dc->m_uiTextColor : CLR_INVALID;
}

extern "C" COLORREF WINAPI SetBkColor(HDC hdc, COLORREF color)
{
    std::shared_ptr<GdiDc> dc = DcOf(hdc);
    if (!dc)
        return CLR_INVALID;
    std::swap(dc->m_uiBkColor, color);
    return color;
}

extern "C" COLORREF WINAPI GetBkColor(HDC hdc)
{
    std::shared_ptr<GdiDc> dc = DcOf(hdc);
    return dc ? dc->m_uiBkColor : CLR_INVALID;
}

extern "C" int WINAPI SetBkMode(HDC hdc, int mode)
{
    std::shared_ptr<GdiDc> dc = DcOf(hdc);
    // 0 can signal failure because both valid modes are nonzero. An unknown mode leaves the
    // current one in place.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    std::swap(dc->m_iBkMode, mode);
    return mode;
}

extern "C" int WINAPI GetBkMode(HDC hdc)
{
    std::shared_ptr<GdiDc> dc = DcOf(hdc);
    return dc ? dc->m_iBkMode : 0;
}
