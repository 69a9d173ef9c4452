/*
 * Holds a picture as one 0xRRGGBB word per pixel, row by row, and compares such pictures channel
 * by channel. A picture comes from a renderer capture, a PNG file or CPU drawing, where fills and
 * composed screen rectangles all pass through Blend, which does the clipping. A golden check
 * either stores the actual picture or loads the golden and hands both to the comparison, which
 * writes PNG files when they differ. Alpha is used while blending but is not stored, so it plays
 * no part in a comparison.
 */
#include "NiTestPicture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <png.h>

#include "NiPixelData.h"
#include "NiScreenTexture.h"
#include "NiSourceTexture.h"
#include "NiTexelFormat.h"
#include "NiTexturingProperty.h"

namespace
{
// Clamps to 0-1 and rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128.
std::uint32_t ToByte(float f)
{
    return static_cast<std::uint32_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// The remainder takes the sign of the dividend in C++, so a negative one is moved up by one size:
// with a size of 64, -10 becomes 54 and 70 becomes 6. The size must not be zero.
std::int32_t Wrap(std::int32_t iValue, std::int32_t iSize)
{
    std::int32_t iWrapped = iValue % iSize;
    return iWrapped < 0 ? iWrapped + iSize : iWrapped;
}

// The file name part of a path, without its extension.
std::string BaseName(const std::string& kPath)
{
    // The folder is cut off before the dot is searched, so a dot in a folder name does no harm:
    // "a.b/text.png" gives "text".
    const std::size_t stSlash = kPath.find_last_of('/');
    std::string kName = stSlash == std::string::npos ? kPath : kPath.substr(stSlash + 1);
    const std::size_t stDot = kName.rfind('.');
    return stDot == std::string::npos ? kName : kName.substr(0, stDot);
}
} // namespace

NiTestPicture::NiTestPicture(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiRGB)
    : m_uiWidth(uiWidth), m_uiHeight(uiHeight), m_kPixels(std::size_t(uiWidth) * uiHeight, uiRGB & 0xFFFFFF)
{
}

NiTestPicture NiTestPicture::FromCapture(const NiPixelData& kCapture)
{
    NiTestPicture kPicture;
    // A capture of another pixel size, or one without pixels, gives a picture of zero by zero,
    // which callers can tell by IsEmpty.
    if (kCapture.GetPixelStride() != 4 || !kCapture.LevelPixels(0, 0))
        return kPicture;
    kPicture = NiTestPicture(kCapture.LevelWidth(0), kCapture.LevelHeight(0));
    const std::uint8_t* pucPixels = kCapture.LevelPixels(0, 0);
    for (std::size_t st = 0; st < kPicture.m_kPixels.size(); ++st)
    {
        std::uint32_t uiWord = 0;
        std::memcpy(&uiWord, pucPixels + st * 4, 4);
        // Dropping the top byte makes captures with and without meaningful alpha compare alike.
        kPicture.m_kPixels[st] = uiWord & 0xFFFFFF;
    }
    return kPicture;
}

void NiTestPicture::Blend(std::int32_t iX, std::int32_t iY, float fR, float fG, float fB, float fA)
{
    // The sign is tested before the casts, as a negative coordinate would turn into a huge
    // unsigned one. At and Set check nothing themselves, so this test is what keeps drawing inside
    // the picture.
    if (iX < 0 || iY < 0 || std::uint32_t(iX) >= m_uiWidth || std::uint32_t(iY) >= m_uiHeight)
        return;
    const std::uint32_t uiOld = At(std::uint32_t(iX), std::uint32_t(iY));
    const float fOldR = float((uiOld >> 16) & 0xFF) / 255.0f;
    const float fOldG = float((uiOld >> 8) & 0xFF) / 255.0f;
    const float fOldB = float(uiOld & 0xFF) / 255.0f;
    // Each channel becomes new * alpha + old * (1 - alpha): white at alpha 0.5 over black gives
    // 128. The result is rounded to a byte on every call, so overlapping blends build on rounded
    // values.
    const float fKeep = 1.0f - fA;
    Set(std::uint32_t(iX), std::uint32_t(iY),
        (ToByte(fR * fA + fOldR * fKeep) << 16) | (ToByte(fG * fA + fOldG * fKeep) << 8) |
            ToByte(fB * fA + fOldB * fKeep));
}

void NiTestPicture::FillRect(std::int32_t iX, std::int32_t iY, std::int32_t iWidth, std::int32_t iHeight, float fR,
                             float fG, float fB, float fA)
{
    // A width or height of zero or less draws nothing, and parts outside the picture are dropped
    // pixel by pixel in Blend.
    for (std::int32_t iRow = iY; iRow < iY + iHeight; ++iRow)
        for (std::int32_t iColumn = iX; iColumn < iX + iWidth; ++iColumn)
            Blend(iColumn, iRow, fR, fG, fB, fA);
}

void NiTestPicture::Compose(const NiScreenTexture& kScreen)
{
    // Each link from the property to the source pixels may be null, and a break anywhere ends in
    // the one assertion below. A failed assertion returns from this function only; the caller goes
    // on with the picture unchanged.
    NiTexturingProperty* pkTexturing = kScreen.GetTexturingProperty();
    NiTexturingProperty::Map* pkBase = pkTexturing ? pkTexturing->GetBaseMap() : nullptr;
    const NiSourceTexture* pkTexture = pkBase ? NiCastTo<NiSourceTexture>(pkBase->GetTexture()) : nullptr;
    const NiPixelData* pkPixels = pkTexture ? pkTexture->GetSourcePixelData() : nullptr;
    ASSERT_TRUE(pkPixels) << "the screen texture keeps no source pixels to compose";
    const bool bRGBA = pkPixels->GetPixelFormat() == NiTexelFormat::RGBA32;
    ASSERT_TRUE(bRGBA || pkPixels->GetPixelFormat() == NiTexelFormat::BGRA32) << "texels of another format";
    const bool bModulate = pkTexturing->GetApplyMode() == NiTexturingProperty::APPLY_MODULATE;
    const std::int32_t iTexWidth = static_cast<std::int32_t>(pkPixels->LevelWidth(0));
    const std::int32_t iTexHeight = static_cast<std::int32_t>(pkPixels->LevelHeight(0));
    const std::uint8_t* pucTexels = pkPixels->LevelPixels(0, 0);
    // Rectangles are blended in index order, so a later one lies over an earlier one.
    for (std::uint32_t ui = 0; ui < kScreen.GetRectCount(); ++ui)
    {
        const NiScreenTexture::ScreenRect& kRect = kScreen.GetScreenRect(ui);
        // Only the starting corner wraps. In a picture 64 wide, a rectangle at -10 starts at
        // column 54, and its columns past 63 are dropped by Blend instead of continuing at the
        // left edge.
        const std::int32_t iLeft = Wrap(kRect.m_sPixLeft, std::int32_t(m_uiWidth));
        const std::int32_t iTop = Wrap(kRect.m_sPixTop, std::int32_t(m_uiHeight));
        // The signed 16-bit offset is read as unsigned, so offsets above 32767 survive: a stored
        // -25536 means 40000.
        const std::int32_t iTexLeft = static_cast<std::uint16_t>(kRect.m_sTexLeft);
        const std::int32_t iTexTop = static_cast<std::uint16_t>(kRect.m_sTexTop);
        for (std::int32_t iY = 0; iY < kRect.m_sPixHeight; ++iY)
        {
            for (std::int32_t iX = 0; iX < kRect.m_sPixWidth; ++iX)
            {
                // Texture addressing clamps at the edges.
                const std::int32_t iU = std::clamp(iTexLeft + iX, 0, iTexWidth - 1);
                const std::int32_t iV = std::clamp(iTexTop + iY, 0, iTexHeight - 1);
                const std::uint8_t* puc = pucTexels + (std::size_t(iV) * std::size_t(iTexWidth) + std::size_t(iU)) * 4;
                // Red and blue trade places between the two accepted formats; green and alpha sit
                // at the same bytes in both.
                float fR = float(bRGBA ? puc[0] : puc[2]) / 255.0f;
                float fG = float(puc[1]) / 255.0f;
                float fB = float(bRGBA ? puc[2] : puc[0]) / 255.0f;
                float fA = float(puc[3]) / 255.0f;
                // The rectangle's alpha scales the texel's alpha too, so it fades the whole
                // rectangle.
                if (bModulate)
                {
                    fR *= kRect.m_kColor.r;
                    fG *= kRect.m_kColor.g;
                    fB *= kRect.m_kColor.b;
                    fA *= kRect.m_kColor.a;
                }
                Blend(iLeft + iX, iTop + iY, fR, fG, fB, fA);
            }
        }
    }
}

bool NiTestPicture::WritePNG(const std::string& kPath) const
{
    // Three bytes a pixel with no padding between rows, which is what the row stride of 0 in the
    // write call stands for.
    std::vector<std::uint8_t> kRows(std::size_t(m_uiWidth) * m_uiHeight * 3);
    for (std::size_t st = 0; st < m_kPixels.size(); ++st)
    {
        kRows[st * 3] = std::uint8_t(m_kPixels[st] >> 16);
        kRows[st * 3 + 1] = std::uint8_t(m_kPixels[st] >> 8);
        kRows[st * 3 + 2] = std::uint8_t(m_kPixels[st]);
    }
    png_image kImage;
    // libpng expects the control structure zeroed, with the version set, before its first use.
    std::memset(&kImage, 0, sizeof(kImage));
    kImage.version = PNG_IMAGE_VERSION;
    kImage.width = m_uiWidth;
    kImage.height = m_uiHeight;
    kImage.format = PNG_FORMAT_RGB;
    const bool bOk = png_image_write_to_file(&kImage, kPath.c_str(), 0, kRows.data(), 0, nullptr) != 0;
    png_image_free(&kImage);
    return bOk;
}

bool NiTestPicture::ReadPNG(const std::string& kPath, NiTestPicture& kOut)
{
    png_image kImage;
    std::memset(&kImage, 0, sizeof(kImage));
    kImage.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&kImage, kPath.c_str()))
        return false;
    // Asking for RGB makes libpng convert other PNG layouts to three 8-bit channels. It has to be
    // set before PNG_IMAGE_SIZE, which computes the buffer size from the format.
    kImage.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> kBytes(PNG_IMAGE_SIZE(kImage));
    if (!png_image_finish_read(&kImage, nullptr, kBytes.data(), 0, nullptr))
    {
        png_image_free(&kImage);
        return false;
    }
    // The output is assigned only after the whole file was decoded, so a failed read leaves the
    // caller's picture as it was.
    kOut = NiTestPicture(kImage.width, kImage.height);
    for (std::size_t st = 0; st < kOut.m_kPixels.size(); ++st)
        kOut.m_kPixels[st] =
            (std::uint32_t(kBytes[st * 3]) << 16) | (std::uint32_t(kBytes[st * 3 + 1]) << 8) | kBytes[st * 3 + 2];
    return true;
}

::testing::AssertionResult PicturesMatch(const NiTestPicture& kActual, const NiTestPicture& kExpected, int iTolerance,
                                         const std::string& kName)
{
    std::ostringstream kMessage;
    std::uint32_t uiDiffering = 0;
    if (kActual.GetWidth() != kExpected.GetWidth() || kActual.GetHeight() != kExpected.GetHeight())
    {
        kMessage << "\n  the picture is " << kActual.GetWidth() << "x" << kActual.GetHeight() << ", expected "
                 << kExpected.GetWidth() << "x" << kExpected.GetHeight();
        // Any count above zero means failure, so this marks a size mismatch without comparing
        // pixels.
        uiDiffering = 1;
    }
    else
    {
        for (std::uint32_t uiY = 0; uiY < kActual.GetHeight(); ++uiY)
        {
            for (std::uint32_t uiX = 0; uiX < kActual.GetWidth(); ++uiX)
            {
                const std::uint32_t uiA = kActual.At(uiX, uiY);
                const std::uint32_t uiE = kExpected.At(uiX, uiY);
                bool bDiffers = false;
                // The shifts 0, 8 and 16 pick blue, green and red. With a tolerance of 3, 0x80
                // against 0x83 passes and against 0x84 differs.
                for (int iShift = 0; iShift <= 16; iShift += 8)
                    bDiffers =
                        bDiffers || std::abs(int((uiA >> iShift) & 0xFF) - int((uiE >> iShift) & 0xFF)) > iTolerance;
                if (!bDiffers)
                    continue;
                // Only the first eight differing pixels are listed, to keep the message short; the
                // count still covers them all.
                if (uiDiffering < 8)
                {
                    char acLine[96];
                    std::snprintf(acLine, sizeof(acLine), "\n  (%u, %u) is #%06x, expected #%06x", uiX, uiY, uiA, uiE);
                    kMessage << acLine;
                }
                ++uiDiffering;
            }
        }
    }
    if (uiDiffering == 0)
        return ::testing::AssertionSuccess();
    // The results of the writes are not checked; the comparison fails either way.
    kActual.WritePNG(kName + ".actual.png");
    if (!kExpected.IsEmpty())
        kExpected.WritePNG(kName + ".expected.png");
    return ::testing::AssertionFailure() << kName << ": " << uiDiffering << " pixels differ by more than " << iTolerance
                                         << kMessage.str() << "\n  pictures written as " << kName << ".actual.png and "
                                         << kName << ".expected.png in the working folder";
}

::testing::AssertionResult MatchesGolden(const NiTestPicture& kActual, const std::string& kGoldenPath, int iTolerance)
{
    const std::string kName = BaseName(kGoldenPath);
    const char* pcWrite = std::getenv("TALUVESTA_WRITE_GOLDEN");
    // Only the exact value "1" turns on writing. The golden is then replaced without a comparison,
    // so the check passes whatever the picture shows.
    if (pcWrite && std::strcmp(pcWrite, "1") == 0)
    {
        if (!kActual.WritePNG(kGoldenPath))
            return ::testing::AssertionFailure() << "cannot write the golden picture " << kGoldenPath;
        return ::testing::AssertionSuccess() << "golden picture written: " << kGoldenPath;
    }
    NiTestPicture kGolden;
    // A file that cannot be decoded ends here just like a missing one.
    if (!NiTestPicture::ReadPNG(kGoldenPath, kGolden))
    {
        kActual.WritePNG(kName + ".actual.png");
        return ::testing::AssertionFailure() << "no golden picture at " << kGoldenPath << " (the actual picture is "
                                             << kName << ".actual.png in the working folder; "
                                             << "TALUVESTA_WRITE_GOLDEN=1 writes it as the golden)";
    }
    return PicturesMatch(kActual, kGolden, iTolerance, kName);
}
