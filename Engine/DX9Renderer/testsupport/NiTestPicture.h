// Pictures for the pixel tests that draw through the renderer: an RGB picture taken from a screenshot or composed
// on the CPU, screen textures composed the way the renderer draws them (point-sampled texels, modulated by the
// rectangle's colour, blended by alpha), PNG files, and comparisons with a tolerance that write the pictures beside
// the test (the test's working folder) when they differ.
//
// Golden pictures are PNG files kept beside the tests; TALUVESTA_WRITE_GOLDEN=1 makes ExpectGolden write the
// actual picture as the new golden (check it by eye before committing it). Main thread; no error crosses as an
// exception: file functions answer false.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

class NiPixelData;
class NiScreenTexture;

class NiTestPicture
{
public:
    NiTestPicture() = default;
    // A picture filled with one 0xRRGGBB colour.
    NiTestPicture(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiRGB = 0);

    // The picture of a screenshot (32-bit words 0xAARRGGBB or 0xXXRRGGBB, as the renderer captures its back buffer);
    // empty for another pixel size.
    static NiTestPicture FromCapture(const NiPixelData& kCapture);

    std::uint32_t GetWidth() const { return m_uiWidth; }
    std::uint32_t GetHeight() const { return m_uiHeight; }
    bool IsEmpty() const { return m_kPixels.empty(); }
    // 0xRRGGBB of a pixel inside the picture.
    std::uint32_t At(std::uint32_t uiX, std::uint32_t uiY) const { return m_kPixels[uiY * m_uiWidth + uiX]; }
    void Set(std::uint32_t uiX, std::uint32_t uiY, std::uint32_t uiRGB) { m_kPixels[uiY * m_uiWidth + uiX] = uiRGB; }

    // Blends a colour (components 0-1) over the pixel by its alpha; outside the picture nothing happens.
    void Blend(std::int32_t iX, std::int32_t iY, float fR, float fG, float fB, float fA);
    // A rectangle of one colour blended by its alpha.
    void FillRect(std::int32_t iX, std::int32_t iY, std::int32_t iWidth, std::int32_t iHeight, float fR, float fG,
                  float fB, float fA = 1.0f);
    // Composes the screen texture's rectangles as the renderer draws them: a rectangle off one edge comes back at
    // the other, its texels are taken one to one from the texture's source pixels (8-bit RGBA or BGRA), modulated
    // by the rectangle's colour in the modulate apply mode (else taken as they are) and blended by alpha. Fails
    // the test when the texture keeps no source pixels.
    void Compose(const NiScreenTexture& kScreen);

    bool WritePNG(const std::string& kPath) const;
    static bool ReadPNG(const std::string& kPath, NiTestPicture& kOut);

private:
    std::uint32_t m_uiWidth = 0;
    std::uint32_t m_uiHeight = 0;
    std::vector<std::uint32_t> m_kPixels;
};

// Succeeds when both pictures have one size and every channel of every pixel is within the tolerance; otherwise
// lists the count and the first differing pixels and writes <name>.actual.png and <name>.expected.png into the
// working folder.
::testing::AssertionResult PicturesMatch(const NiTestPicture& kActual, const NiTestPicture& kExpected, int iTolerance,
                                         const std::string& kName);

// Compares with the golden PNG at kGoldenPath (as PicturesMatch, named after the file). A missing golden fails
// and writes the actual picture; with TALUVESTA_WRITE_GOLDEN=1 the actual picture becomes the golden.
::testing::AssertionResult MatchesGolden(const NiTestPicture& kActual, const std::string& kGoldenPath, int iTolerance);
