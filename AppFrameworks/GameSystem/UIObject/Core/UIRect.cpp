/*
 * Builds, moves and combines UI rectangles by their four edges. Sizes are not stored but derived
 * from the edges, and edge sums go through one helper that wraps at 16 bits.
 */
#include "UIRect.h"

#include <algorithm>

namespace
{
std::int16_t Sum(std::int32_t iA, std::int32_t iB)
{
    // Added in 32 bits, then cut to the low 16: 32000 + 1000 = 33000 becomes -32536.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(iA + iB));
}
} // namespace

void UIRect::Set(std::int16_t sX, std::int16_t sY, std::int16_t sWidth, std::int16_t sHeight)
{
    m_sLeft = sX;
    m_sTop = sY;
    m_sRight = Sum(sX, sWidth);
    m_sBottom = Sum(sY, sHeight);
}

void UIRect::SetLTRB(std::int16_t sLeft, std::int16_t sTop, std::int16_t sRight, std::int16_t sBottom)
{
    m_sLeft = sLeft;
    m_sTop = sTop;
    m_sRight = sRight;
    m_sBottom = sBottom;
}

void UIRect::MoveTo(std::int16_t sX, std::int16_t sY)
{
    Set(sX, sY, GetWidth(), GetHeight());
}

void UIRect::Offset(std::int16_t sDX, std::int16_t sDY)
{
    m_sLeft = Sum(m_sLeft, sDX);
    m_sRight = Sum(m_sRight, sDX);
    m_sTop = Sum(m_sTop, sDY);
    m_sBottom = Sum(m_sBottom, sDY);
}

bool UIRect::ContainsRect(const UIRect& kOther) const
{
    // Unsigned, because a width above 32767 reads as negative: edges -20000 and 20000 give -25536,
    // compared as 40000.
    return static_cast<std::uint16_t>(kOther.GetWidth()) <= static_cast<std::uint16_t>(GetWidth()) &&
           static_cast<std::uint16_t>(kOther.GetHeight()) <= static_cast<std::uint16_t>(GetHeight()) &&
           kOther.m_sLeft >= m_sLeft && kOther.m_sTop >= m_sTop && kOther.m_sRight < m_sRight &&
           kOther.m_sBottom < m_sBottom;
}

void UIRect::UnionWith(const UIRect& kOther)
{
    // Empty rectangles count like any other: (0, 0, 0, 0) joined with (10, 10, 20, 20) gives (0,
    // 0, 20, 20).
    m_sLeft = std::min(m_sLeft, kOther.m_sLeft);
    m_sTop = std::min(m_sTop, kOther.m_sTop);
    m_sRight = std::max(m_sRight, kOther.m_sRight);
    m_sBottom = std::max(m_sBottom, kOther.m_sBottom);
}

void UIRect::Union(const UIRect& kA, const UIRect& kB, UIRect& kOut)
{
    kOut = kA;
    kOut.UnionWith(kB);
}

void UIRect::Add(const UIRect& kA, const UIRect& kB, UIRect& kOut)
{
    // The sums are passed by value before kOut is written, so kOut may be either input.
    kOut.SetLTRB(Sum(kA.m_sLeft, kB.m_sLeft), Sum(kA.m_sTop, kB.m_sTop), Sum(kA.m_sRight, kB.m_sRight),
                 Sum(kA.m_sBottom, kB.m_sBottom));
}
