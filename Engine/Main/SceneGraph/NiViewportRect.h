// NiViewportRect: a rectangle in a render target as fractions of its width and height.
//
// Left, right, top and bottom run from 0 to 1 with y growing upwards (top = 1 is the first pixel row). Used for
// camera viewports, screen-space cameras and partial clears. Pure value type; any thread.
#pragma once

class NiViewportRect
{
public:
    float m_fLeft = 0.0f;
    float m_fRight = 1.0f;
    float m_fTop = 1.0f;
    float m_fBottom = 0.0f;

    NiViewportRect() = default;
    NiViewportRect(float fLeft, float fRight, float fTop, float fBottom)
        : m_fLeft(fLeft), m_fRight(fRight), m_fTop(fTop), m_fBottom(fBottom)
    {
    }

    bool operator==(const NiViewportRect& kOther) const = default;
};
