// Regions of the Win32 stand-in layer: y-banded span lists combined band by band.
#include <algorithm>

#include "GdiObjects.h"
#include "windows.h"

namespace detail
{
namespace
{
using Spans = std::vector<std::pair<int, int>>;

// Spans and bands are half-open, so y equal to m_iBottom belongs to the next band, if there is
// one. The pointer refers into bands and is valid only while that list is unchanged; null means
// that no band covers y.
const Spans* SpansAt(const std::vector<RegionBand>& bands, int y)
{
    for (const RegionBand& band : bands)
        if (y >= band.m_iTop && y < band.m_iBottom)
            return &band.m_kSpans;
    return nullptr;
}

// Combines two sorted span lists: the set of x covered by the mode's rule.
Spans CombineSpans(const Spans* a, const Spans* b, int mode)
{
    // A null list stands for a row range the region does not cover and is treated as having no
    // spans.
    static const Spans s_kEmpty;
    const Spans& left = a ? *a : s_kEmpty;
    const Spans& right = b ? *b : s_kEmpty;
    std::vector<int> edges;
    for (const auto& span : left)
    {
        edges.push_back(span.first);
        edges.push_back(span.second);
    }
    for (const auto& span : right)
    {
        edges.push_back(span.first);
        edges.push_back(span.second);
    }
    // Between two neighbouring edges, membership in either list cannot change, so testing the left
    // edge decides the whole interval. Removing duplicates avoids zero-width intervals.
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    auto covered = [](const Spans& spans, int x)
    {
        for (const auto& span : spans)
            if (x >= span.first && x < span.second)
                return true;
        return false;
    };
    Spans result;
    // For [0,10) and [5,15) the edges are 0, 5, 10, 15. RGN_XOR keeps [0,5) and [10,15), RGN_AND
    // keeps [5,10), and RGN_OR keeps all three pieces, which are joined into [0,15).
    for (size_t i = 0; i + 1 < edges.size(); ++i)
    {
        const bool inA = covered(left, edges[i]);
        const bool inB = covered(right, edges[i]);
        bool in = false;
        switch (mode)
        {
        case RGN_AND:
            in = inA && inB;
            break;
        case RGN_OR:
            in = inA || inB;
            break;
        case RGN_XOR:
            in = inA != inB;
            break;
        case RGN_DIFF:
            in = inA && !inB;
            break;
        // Any other mode keeps the first list alone.
        default:
            in = inA;
            break;
        }
        if (!in)
            continue;
        // Touching pieces are joined so that equal coverage gives equal lists. Combine relies on
        // this when it compares the spans of neighbouring bands, and so does EqualRgn.
        if (!result.empty() && result.back().second == edges[i])
            result.back().second = edges[i + 1];
        else
            result.emplace_back(edges[i], edges[i + 1]);
    }
    return result;
}
} // namespace

// Replaces the whole region. Corners may come in either order: (10, 0, 0, 5) becomes the band 0 to
// 5 with the span 0 to 10. A rectangle without width or height leaves the band list empty, so a
// stored band has at least one span.
void GdiRegion::SetRect(int left, int top, int right, int bottom)
{
    m_kBands.clear();
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    if (left == right || top == bottom)
        return;
    m_kBands.push_back(RegionBand{top, bottom, {{left, right}}});
}

// The right and bottom edges are outside: a region set from (0, 0, 10, 10) contains (9, 9) but not
// (10, 9).
bool GdiRegion::Contains(int x, int y) const
{
    const Spans* spans = SpansAt(m_kBands, y);
    if (spans == nullptr)
        return false;
    for (const auto& span : *spans)
        if (x >= span.first && x < span.second)
            return true;
    return false;
}

// Needs bands sorted from top to bottom and spans from left to right, each band with at least one
// span. Top and bottom then come from the outer bands, but left and right need a pass over them
// all. An empty region gives a zero rectangle.
RECT GdiRegion::Box() const
{
    RECT box = {0, 0, 0, 0};
    if (m_kBands.empty())
        return box;
    box.top = m_kBands.front().m_iTop;
    box.bottom = m_kBands.back().m_iBottom;
    box.left = INT32_MAX;
    box.right = INT32_MIN;
    for (const RegionBand& band : m_kBands)
    {
        // front() and back() are undefined on an empty span list, which is why Combine drops bands
        // without spans.
        box.left = std::min<LONG>(box.left, band.m_kSpans.front().first);
        box.right = std::max<LONG>(box.right, band.m_kSpans.back().second);
    }
    return box;
}

// One band with one span is a single rectangle. The answer is right only if mergeable bands and
// spans have been joined, as Combine does.
int GdiRegion::Complexity() const
{
    if (m_kBands.empty())
        return NULLREGION;
    return m_kBands.size() == 1 && m_kBands[0].m_kSpans.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Cuts the plane into horizontal strips at each band edge, combines the spans of both inputs per
// strip and joins equal neighbours. Both inputs must be sorted and free of overlapping bands; the
// result is too.
std::vector<RegionBand> GdiRegion::Combine(const std::vector<RegionBand>& a, const std::vector<RegionBand>& b, int mode)
{
    std::vector<int> edges;
    for (const RegionBand& band : a)
    {
        edges.push_back(band.m_iTop);
        edges.push_back(band.m_iBottom);
    }
    for (const RegionBand& band : b)
    {
        edges.push_back(band.m_iTop);
        edges.push_back(band.m_iBottom);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::vector<RegionBand> result;
    size_t ia = 0;
    size_t ib = 0;
    for (size_t i = 0; i + 1 < edges.size(); ++i)
    {
        // No band starts or ends inside the strip from this edge to the next, so the bands
        // covering its top row cover the whole strip.
        const int top = edges[i];
        // Both band lists are sorted, so the band covering 'top' is found by walking forward.
        while (ia < a.size() && a[ia].m_iBottom <= top)
            ++ia;
        while (ib < b.size() && b[ib].m_iBottom <= top)
            ++ib;
        // After the walk the current band ends below top, but it may also start below it. In that
        // case the strip lies in a gap and the input adds nothing.
        const Spans* spansA = ia < a.size() && a[ia].m_iTop <= top ? &a[ia].m_kSpans : nullptr;
        const Spans* spansB = ib < b.size() && b[ib].m_iTop <= top ? &b[ib].m_kSpans : nullptr;
        Spans spans = CombineSpans(spansA, spansB, mode);
        if (spans.empty())
            continue;
        // Only strips that touch and have identical spans are joined. With RGN_OR, bands 0 to 10
        // and 5 to 15, both with span 0 to 10, make strips 0-5, 5-10 and 10-15, which end up as
        // one band 0 to 15. A gap between strips prevents the join.
        if (!result.empty() && result.back().m_iBottom == top && result.back().m_kSpans == spans)
            result.back().m_iBottom = edges[i + 1];
        else
            result.push_back(RegionBand{top, edges[i + 1], std::move(spans)});
    }
    return result;
}

} // namespace detail

using detail::GdiKind;
using detail::GdiRegion;

namespace
{
std::shared_ptr<GdiRegion> RegionOf(HRGN hrgn)
{
    return detail::LookupGdi<GdiRegion>(hrgn, GdiKind::Region);
}
} // namespace

extern "C" HRGN WINAPI CreateRectRgn(int x1, int y1, int x2, int y2)
{
    auto region = std::make_shared<GdiRegion>();
    region->SetRect(x1, y1, x2, y2);
    return static_cast<HRGN>(detail::InsertGdiObject(region));
}

extern "C" HRGN WINAPI CreateRectRgnIndirect(const RECT* lprect)
{
    if (lprect == nullptr)
        return nullptr;
    return CreateRectRgn(lprect->left, lprect->top, lprect->right, lprect->bottom);
}

extern "C" BOOL WINAPI SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom)
{
    std::shared_ptr<GdiRegion> region = RegionOf(hrgn);
    if (!region)
        return FALSE;
    region->SetRect(left, top, right, bottom);
    return TRUE;
}

// The destination must be an existing region and its old content is replaced. It may also be one
// of the sources, because Combine builds its result in a separate list before the assignment.
extern "C" int WINAPI CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode)
{
    std::shared_ptr<GdiRegion> dst = RegionOf(hrgnDst);
    std::shared_ptr<GdiRegion> src1 = RegionOf(hrgnSrc1);
    if (!dst || !src1 || iMode < RGN_AND || iMode > RGN_COPY)
        return ERROR;
    // Copying uses only the first source, so hrgnSrc2 is not looked up and may be null.
    if (iMode == RGN_COPY)
    {
        dst->m_kBands = src1->m_kBands;
        return dst->Complexity();
    }
    std::shared_ptr<GdiRegion> src2 = RegionOf(hrgnSrc2);
    if (!src2)
        return ERROR;
    dst->m_kBands = GdiRegion::Combine(src1->m_kBands, src2->m_kBands, iMode);
    return dst->Complexity();
}

extern "C" BOOL WINAPI PtInRegion(HRGN hrgn, int x, int y)
{
    std::shared_ptr<GdiRegion> region = RegionOf(hrgn);
    return region && region->Contains(x, y) ? TRUE : FALSE;
}

// An empty region is a success with a zero rectangle and NULLREGION; ERROR is kept for a bad
// handle or a null lprc.
extern "C" int WINAPI GetRgnBox(HRGN hrgn, LPRECT lprc)
{
    std::shared_ptr<GdiRegion> region = RegionOf(hrgn);
    if (!region || lprc == nullptr)
        return ERROR;
    *lprc = region->Box();
    return region->Complexity();
}

extern "C" int WINAPI OffsetRgn(HRGN hrgn, int x, int y)
{
    std::shared_ptr<GdiRegion> region = RegionOf(hrgn);
    if (!region)
        return ERROR;
    // Moving each edge by the same amount keeps the order, the gaps and the joins, so the bands
    // need no recombining.
    for (detail::RegionBand& band : region->m_kBands)
    {
        band.m_iTop += y;
        band.m_iBottom += y;
        for (auto& span : band.m_kSpans)
            span = {span.first + x, span.second + x};
    }
    return region->Complexity();
}

extern "C" BOOL WINAPI EqualRgn(HRGN hrgn1, HRGN hrgn2)
{
    std::shared_ptr<GdiRegion> a = RegionOf(hrgn1);
    std::shared_ptr<GdiRegion> b = RegionOf(hrgn2);
    if (!a || !b)
        return ERROR;
    // Comparing band by band is enough because SetRect and Combine store joined bands and spans,
    // so the same area has the same lists. Position counts: a shifted copy is not equal.
    if (a->m_kBands.size() != b->m_kBands.size())
        return FALSE;
    for (size_t i = 0; i < a->m_kBands.size(); ++i)
        if (a->m_kBands[i].m_iTop != b->m_kBands[i].m_iTop || a->m_kBands[i].m_iBottom != b->m_kBands[i].m_iBottom ||
            a->m_kBands[i].m_kSpans != b->m_kBands[i].m_kSpans)
            return FALSE;
    return TRUE;
}

extern "C" BOOL WINAPI FillRgn(HDC hdc, HRGN hrgn, HBRUSH hbr)
{
    auto dc = detail::LookupGdi<detail::GdiDc>(hdc, GdiKind::Dc);
    std::shared_ptr<GdiRegion> region = RegionOf(hrgn);
    auto brush = detail::LookupGdi<detail::GdiBrush>(hbr, GdiKind::Brush);
    if (!dc || !region || !brush)
        return FALSE;
    // A hollow brush paints nothing, and that counts as success.
    if (brush->m_bHollow)
        return TRUE;
    // The spans do not overlap, so each pixel of the region is filled once, with the brush's
    // single colour.
    for (const detail::RegionBand& band : region->m_kBands)
        for (const auto& span : band.m_kSpans)
            detail::FillDcRect(*dc, RECT{LONG(span.first), LONG(band.m_iTop), LONG(span.second), LONG(band.m_iBottom)},
                               brush->m_uiColor);
    return TRUE;
}
