// NiDX9ColorPacking: engine colours (float components) as packed Direct3D colours (0xAARRGGBB).
//
// Each component is clamped to 0..1 before it is scaled by 255 and truncated, so an out-of-range colour from a
// scene file saturates its own channel instead of spilling into the next one; NaN counts as 0. Pure functions,
// any thread.
#pragma once

#include <cstdint>

inline std::uint32_t NiDX9ColorChannel(float fValue)
{
    // The comparison is false for NaN, which therefore packs as 0.
    if (!(fValue > 0.0f))
        return 0;
    if (fValue >= 1.0f)
        return 255;
    return static_cast<std::uint32_t>(fValue * 255.0f);
}

inline std::uint32_t NiDX9PackColor(float fRed, float fGreen, float fBlue, float fAlpha = 1.0f)
{
    return (NiDX9ColorChannel(fAlpha) << 24) | (NiDX9ColorChannel(fRed) << 16) | (NiDX9ColorChannel(fGreen) << 8) |
           NiDX9ColorChannel(fBlue);
}
