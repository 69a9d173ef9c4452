// Pixel helpers of the viewer tests: a colour packed as the capture's 0xRRGGBB, and a per-channel comparison.
#pragma once

#include "NiColor.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

inline std::uint32_t PackPixel(const NiColor& kColor)
{
    auto Byte = [](float f) { return std::uint32_t(std::lround(f * 255.0f)); };
    return (Byte(kColor.r) << 16) | (Byte(kColor.g) << 8) | Byte(kColor.b);
}

inline bool PixelNear(std::uint32_t uiA, std::uint32_t uiB, int iTolerance = 12)
{
    for (int iShift : {0, 8, 16})
    {
        if (std::abs(int((uiA >> iShift) & 0xFF) - int((uiB >> iShift) & 0xFF)) > iTolerance)
            return false;
    }
    return true;
}
