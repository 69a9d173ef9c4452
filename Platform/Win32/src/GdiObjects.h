// The objects behind GDI handles: bitmaps (pixel storage), brushes, pens, fonts, regions and device contexts, and
// the table that maps handles to them. Shared by the GDI and window sources of the layer.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "wingdi.h"
#include "winnls.h"

namespace detail
{

enum class GdiKind
{
    Bitmap,
    Brush,
    Pen,
    Font,
    Region,
    Dc,
};

struct GdiObject
{
    explicit GdiObject(GdiKind kind) : m_eKind(kind) {}
    virtual ~GdiObject() = default;
    GdiKind m_eKind;
    bool m_bStock = false;
};

// 24 or 32 bits per pixel, rows top-down or bottom-up as a DIB section asks.
struct GdiBitmap : GdiObject
{
    GdiBitmap() : GdiObject(GdiKind::Bitmap) {}
    int m_iWidth = 0;
    int m_iHeight = 0;
    int m_iBitsPerPixel = 32;
    int m_iStride = 0;
    bool m_bTopDown = true;
    std::vector<uint8_t> m_kBits;

    bool Init(int width, int height, int bitsPerPixel, bool topDown);
    uint8_t* Pixel(int x, int y);
    COLORREF Get(int x, int y);
    void Set(int x, int y, COLORREF color);
};

struct GdiBrush : GdiObject
{
    GdiBrush() : GdiObject(GdiKind::Brush) {}
    COLORREF m_uiColor = 0;
    bool m_bHollow = false;
};

struct GdiPen : GdiObject
{
    GdiPen() : GdiObject(GdiKind::Pen) {}
    COLORREF m_uiColor = 0;
    bool m_bNull = false;
};

struct GdiFont : GdiObject
{
    GdiFont() : GdiObject(GdiKind::Font) {}
    LOGFONTA m_kLog = {};
};

// A region as horizontal bands, sorted top to bottom and not overlapping; each band holds sorted, disjoint
// [left, right) spans. Adjacent bands with equal spans are merged, so equal areas have equal bands.
struct RegionBand
{
    int m_iTop = 0;
    int m_iBottom = 0;
    std::vector<std::pair<int, int>> m_kSpans;
};

struct GdiRegion : GdiObject
{
    GdiRegion() : GdiObject(GdiKind::Region) {}
    std::vector<RegionBand> m_kBands;

    void SetRect(int left, int top, int right, int bottom);
    bool Contains(int x, int y) const;
    RECT Box() const;
    int Complexity() const;
    static std::vector<RegionBand> Combine(const std::vector<RegionBand>& a, const std::vector<RegionBand>& b,
                                           int mode);
};

struct GdiDc : GdiObject
{
    GdiDc() : GdiObject(GdiKind::Dc) {}
    bool m_bMemory = true;
    std::shared_ptr<GdiBitmap> m_spTarget;
    HGDIOBJ m_hBitmap = nullptr;
    HGDIOBJ m_hBrush = nullptr;
    HGDIOBJ m_hPen = nullptr;
    HGDIOBJ m_hFont = nullptr;
    POINT m_kOrigin = {0, 0};    // logical (0,0) in target pixels
    RECT m_kClip = {0, 0, 0, 0}; // in target pixels; empty = the whole target
    bool m_bClipSet = false;
    std::shared_ptr<GdiRegion> m_spClipRegion; // in target pixels (the window region), may be null
    COLORREF m_uiTextColor = 0;
    COLORREF m_uiBkColor = 0xFFFFFF;
    int m_iBkMode = OPAQUE;
    UINT m_uiTextAlign = TA_LEFT | TA_TOP;
    POINT m_kPenPos = {0, 0};

    // Whether the target pixel may be drawn.
    bool Drawable(int x, int y) const;
};

HGDIOBJ InsertGdiObject(std::shared_ptr<GdiObject> object);
std::shared_ptr<GdiObject> LookupGdiObject(HGDIOBJ handle);
std::shared_ptr<GdiObject> RemoveGdiObject(HGDIOBJ handle);
template <class T> std::shared_ptr<T> LookupGdi(HGDIOBJ handle, GdiKind kind)
{
    std::shared_ptr<GdiObject> object = LookupGdiObject(handle);
    if (!object || object->m_eKind != kind)
        return nullptr;
    return std::static_pointer_cast<T>(object);
}

// A DC that draws into a surface (window DCs): logical (0,0) at origin, clipped to clip and to the region.
HDC CreateSurfaceDc(std::shared_ptr<GdiBitmap> surface, POINT origin, RECT clip, std::shared_ptr<GdiRegion> region);

// Fills a rectangle of logical coordinates of a DC with a colour (clipped).
void FillDcRect(GdiDc& dc, const RECT& rect, COLORREF color);

// The text routines of the FreeType side (GdiText.cpp).
// Text in the process code page, or UTF-8 with codePage CP_UTF8 (the wide-character functions).
bool DrawDcText(GdiDc& dc, int x, int y, const std::string& text, UINT codePage = CP_ACP);
SIZE MeasureDcText(GdiDc& dc, const std::string& text, int* ascent, UINT codePage = CP_ACP);

} // namespace detail
