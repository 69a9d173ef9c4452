// NiBGRRows: the row swizzle of the image readers whose files store blue, green, red (and alpha) in that order.
//
// ToRGBRow turns a row of uiWidth pixels of 3 (BGR) or 4 (BGRA) bytes into RGB or RGBA of the same size; alpha
// stays where it is. Source and destination must not overlap. Nothing fails; the caller sizes both rows.
#pragma once

#include <cstdint>

namespace NiBGRRows
{
inline void ToRGBRow(const uint8_t* pucSrc, uint8_t* pucDst, uint32_t uiWidth, uint32_t uiBytesPerPixel)
{
    for (uint32_t i = 0; i < uiWidth; i++, pucSrc += uiBytesPerPixel, pucDst += uiBytesPerPixel)
    {
        pucDst[0] = pucSrc[2];
        pucDst[1] = pucSrc[1];
        pucDst[2] = pucSrc[0];
        if (uiBytesPerPixel == 4)
            pucDst[3] = pucSrc[3];
    }
}
} // namespace NiBGRRows
