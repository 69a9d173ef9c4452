// NiPixelRect: a rectangle of pixels in a buffer: left, right, top, bottom (y grows downwards).
//
// Used by screen shots and buffer copies. Pure value type; any thread.
#pragma once

#include <cstdint>

class NiPixelRect
{
public:
    std::int32_t m_iLeft = 0;
    std::int32_t m_iRight = 0;
    std::int32_t m_iTop = 0;
    std::int32_t m_iBottom = 0;

    NiPixelRect() = default;
    NiPixelRect(std::int32_t iLeft, std::int32_t iRight, std::int32_t iTop, std::int32_t iBottom)
        : m_iLeft(iLeft), m_iRight(iRight), m_iTop(iTop), m_iBottom(iBottom)
    {
    }

    bool operator==(const NiPixelRect& kOther) const = default;
};
