// UIResizeRect: a rectangle of floats (left, top, right, bottom). The resize layout keeps anchored rectangles in
// it so that repeated small resizes lose no fractions, and gives the anchoring factors of an object's four edges
// in it. A value type.
#pragma once

#include "UIRect.h"

class UIResizeRect
{
public:
    UIResizeRect() = default;
    UIResizeRect(float fLeft, float fTop, float fRight, float fBottom)
        : m_fLeft(fLeft), m_fTop(fTop), m_fRight(fRight), m_fBottom(fBottom)
    {
    }
    explicit UIResizeRect(const UIRect& kRect)
        : m_fLeft(kRect.m_sLeft), m_fTop(kRect.m_sTop), m_fRight(kRect.m_sRight), m_fBottom(kRect.m_sBottom)
    {
    }

    UIResizeRect& operator+=(const UIResizeRect& kOther);
    UIResizeRect operator+(const UIResizeRect& kOther) const;
    bool operator==(const UIResizeRect& kOther) const;
    bool operator!=(const UIResizeRect& kOther) const { return !(*this == kOther); }

    bool IsNormalized() const { return m_fLeft <= m_fRight && m_fTop <= m_fBottom; }
    float GetWidth() const { return m_fRight - m_fLeft; }
    float GetHeight() const { return m_fBottom - m_fTop; }
    // Each value truncated toward zero (and held to the 16-bit range).
    UIRect ToUIRect() const;
    // The overlap of two normalized rectangles, or all zero when they do not overlap.
    UIResizeRect Intersect(const UIResizeRect& kOther) const;

    float m_fLeft = 0.0f;
    float m_fTop = 0.0f;
    float m_fRight = 0.0f;
    float m_fBottom = 0.0f;
};
