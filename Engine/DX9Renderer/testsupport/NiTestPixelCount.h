// Pixel counts over a rectangle of a test picture, for the pixel tests that look for a colour or a kind of colour
// (text in its colour, lit cells) rather than a whole golden picture. The rectangle is clipped to the picture.
#pragma once

#include <cstdint>

#include "NiTestPicture.h"

// The pixels of the rectangle for which kTest(r, g, b) holds (channels 0-255).
template <class Test>
std::uint32_t CountPixelsIf(const NiTestPicture& kPicture, std::uint32_t uiLeft, std::uint32_t uiTop,
                            std::uint32_t uiWidth, std::uint32_t uiHeight, const Test& kTest)
{
    std::uint32_t uiCount = 0;
    for (std::uint32_t uiY = uiTop; uiY - uiTop < uiHeight && uiY < kPicture.GetHeight(); ++uiY)
        for (std::uint32_t uiX = uiLeft; uiX - uiLeft < uiWidth && uiX < kPicture.GetWidth(); ++uiX)
        {
            const std::uint32_t uiPixel = kPicture.At(uiX, uiY);
            uiCount += kTest(int((uiPixel >> 16) & 0xFF), int((uiPixel >> 8) & 0xFF), int(uiPixel & 0xFF)) ? 1 : 0;
        }
    return uiCount;
}

// The pixels of the rectangle within iTolerance a channel of the 0xRRGGBB colour.
inline std::uint32_t CountNearColour(const NiTestPicture& kPicture, std::uint32_t uiLeft, std::uint32_t uiTop,
                                     std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiRGB, int iTolerance)
{
    const int iR = int((uiRGB >> 16) & 0xFF), iG = int((uiRGB >> 8) & 0xFF), iB = int(uiRGB & 0xFF);
    const auto Near = [iTolerance](int iHave, int iWant)
    { return iHave - iWant <= iTolerance && iWant - iHave <= iTolerance; };
    return CountPixelsIf(kPicture, uiLeft, uiTop, uiWidth, uiHeight,
                         [&](int r, int g, int b) { return Near(r, iR) && Near(g, iG) && Near(b, iB); });
}
