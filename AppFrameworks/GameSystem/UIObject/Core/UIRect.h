// UIRect: a rectangle of the UI in screen pixels: left, top, right, bottom as signed 16-bit values, the right and
// bottom edges lying outside it. Every UI rectangle (layout and screen rectangles, move areas, slots) is one.
// A value type; sums wrap as 16-bit values do.
#pragma once

#include <cstdint>

#include "UIPoint.h"

class UIRect
{
public:
    constexpr UIRect() = default;
    constexpr UIRect(std::int16_t sLeft, std::int16_t sTop, std::int16_t sRight, std::int16_t sBottom)
        : m_sLeft(sLeft), m_sTop(sTop), m_sRight(sRight), m_sBottom(sBottom)
    {
    }

    // From a position and a size.
    void Set(std::int16_t sX, std::int16_t sY, std::int16_t sWidth, std::int16_t sHeight);
    void SetLTRB(std::int16_t sLeft, std::int16_t sTop, std::int16_t sRight, std::int16_t sBottom);
    // Moves the left-top corner to (x, y), keeping the size.
    void MoveTo(std::int16_t sX, std::int16_t sY);
    void Offset(std::int16_t sDX, std::int16_t sDY);

    std::int16_t GetWidth() const { return static_cast<std::int16_t>(m_sRight - m_sLeft); }
    std::int16_t GetHeight() const { return static_cast<std::int16_t>(m_sBottom - m_sTop); }
    bool Contains(std::int16_t sX, std::int16_t sY) const
    {
        return m_sLeft <= sX && sX < m_sRight && m_sTop <= sY && sY < m_sBottom;
    }
    bool Contains(const UIPoint& kPoint) const { return Contains(kPoint.x, kPoint.y); }
    // Whether the other rectangle lies inside this one: its size (as unsigned values) is not larger, its left
    // and top are not before this one's, its right and bottom are before this one's.
    bool ContainsRect(const UIRect& kOther) const;
    bool IsEmpty() const { return m_sLeft == m_sRight || m_sTop == m_sBottom; }

    // In place: the smaller left and top, the larger right and bottom of the two.
    void UnionWith(const UIRect& kOther);
    static void Union(const UIRect& kA, const UIRect& kB, UIRect& kOut);
    // Each value of out is the sum of a's and b's.
    static void Add(const UIRect& kA, const UIRect& kB, UIRect& kOut);
    // A copy on the heap, owned by the caller.
    UIRect* Clone() const { return new UIRect(*this); }

    constexpr bool operator==(const UIRect& kOther) const = default;

    std::int16_t m_sLeft = 0;
    std::int16_t m_sTop = 0;
    std::int16_t m_sRight = 0;
    std::int16_t m_sBottom = 0;
};
