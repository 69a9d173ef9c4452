// UIPoint: a point of the UI in screen pixels, two signed 16-bit values (x, y). Mouse positions of window
// messages are unpacked into it: x from the low and y from the high 16 bits of the position word.
#pragma once

#include <algorithm>
#include <cstdint>

// A screen coordinate computed in 32 bits, held to the 16-bit range of points and rectangles.
constexpr std::int16_t UIClampShort(std::int32_t iValue)
{
    return static_cast<std::int16_t>(std::clamp<std::int32_t>(iValue, -32768, 32767));
}

class UIPoint
{
public:
    constexpr UIPoint() = default;
    constexpr UIPoint(std::int16_t sX, std::int16_t sY) : x(sX), y(sY) {}

    // The point of a mouse message's position word (lParam).
    static constexpr UIPoint FromLParam(std::intptr_t lParam)
    {
        return UIPoint(static_cast<std::int16_t>(lParam & 0xFFFF), static_cast<std::int16_t>((lParam >> 16) & 0xFFFF));
    }

    constexpr bool operator==(const UIPoint& kOther) const = default;

    std::int16_t x = 0;
    std::int16_t y = 0;
};
