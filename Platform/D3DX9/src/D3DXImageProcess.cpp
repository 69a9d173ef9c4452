/*
 * Turns a decoded image into the size, format and level count a loader asked for. Pixel formats
 * are described by bit masks, so one pair of routines unpacks them to 32-bit ARGB and packs them
 * again. The driver first decides how many stored levels can be copied byte for byte, then builds
 * the rest per face: unpack, colour key, scale, then shrink level by level and pack each one.
 * Faces are assembled separately and joined at the end. Nothing is kept between calls.
 */
#include "D3DXImageProcess.h"

#include <algorithm>
#include <cstring>

namespace detail
{
namespace
{
// A format as bit fields of a little-endian pixel; a luminance field stands for red, green and blue.
struct PixelLayout
{
    UINT uiBytes;
    // A zero mask means the format lacks that channel. Extract and Insert shift by the lowest set
    // bit, so the bits of a mask have to be contiguous.
    uint32_t uiA, uiR, uiG, uiB, uiL;
};

// The one list of convertible formats: a new case here makes a format pass D3DXCanConvert and
// become both readable and writable. For other formats kOut is left untouched, which is why
// callers that ignore the answer clear it first.
bool LayoutOf(D3DFORMAT eFormat, PixelLayout& kOut)
{
    switch (eFormat)
    {
    case D3DFMT_A8R8G8B8:
        kOut = {4, 0xFF000000u, 0xFF0000, 0xFF00, 0xFF, 0};
        return true;
    case D3DFMT_X8R8G8B8:
        kOut = {4, 0, 0xFF0000, 0xFF00, 0xFF, 0};
        return true;
    case D3DFMT_A8B8G8R8:
        kOut = {4, 0xFF000000u, 0xFF, 0xFF00, 0xFF0000, 0};
        return true;
    case D3DFMT_X8B8G8R8:
        kOut = {4, 0, 0xFF, 0xFF00, 0xFF0000, 0};
        return true;
    case D3DFMT_R8G8B8:
        kOut = {3, 0, 0xFF0000, 0xFF00, 0xFF, 0};
        return true;
    case D3DFMT_R5G6B5:
        kOut = {2, 0, 0xF800, 0x07E0, 0x001F, 0};
        return true;
    case D3DFMT_X1R5G5B5:
        kOut = {2, 0, 0x7C00, 0x03E0, 0x001F, 0};
        return true;
    case D3DFMT_A1R5G5B5:
        kOut = {2, 0x8000, 0x7C00, 0x03E0, 0x001F, 0};
        return true;
    case D3DFMT_A4R4G4B4:
        kOut = {2, 0xF000, 0x0F00, 0x00F0, 0x000F, 0};
        return true;
    case D3DFMT_X4R4G4B4:
        kOut = {2, 0, 0x0F00, 0x00F0, 0x000F, 0};
        return true;
    case D3DFMT_A2R10G10B10:
        kOut = {4, 0xC0000000u, 0x3FF00000, 0x000FFC00, 0x000003FF, 0};
        return true;
    case D3DFMT_A2B10G10R10:
        kOut = {4, 0xC0000000u, 0x000003FF, 0x000FFC00, 0x3FF00000, 0};
        return true;
    case D3DFMT_A8:
        kOut = {1, 0xFF, 0, 0, 0, 0};
        return true;
    case D3DFMT_L8:
        kOut = {1, 0, 0, 0, 0, 0xFF};
        return true;
    case D3DFMT_A8L8:
        kOut = {2, 0xFF00, 0, 0, 0, 0x00FF};
        return true;
    case D3DFMT_L16:
        kOut = {2, 0, 0, 0, 0, 0xFFFF};
        return true;
    default:
        return false;
    }
}

// A field of a pixel as 8 bits (rounded), and 8 bits into a field.
uint32_t Extract(uint32_t uiPixel, uint32_t uiMask)
{
    // Has to come before the shift: __builtin_ctz is undefined for 0, and the division below would
    // have a zero divisor.
    if (!uiMask)
        return 0;
    const int iShift = __builtin_ctz(uiMask);
    const uint32_t uiMax = uiMask >> iShift;
    // Adding half the maximum rounds to nearest. A 5-bit 16 becomes (16 * 255 + 15) / 31 = 132,
    // and a full field always gives 255.
    return (((uiPixel & uiMask) >> iShift) * 255u + uiMax / 2) / uiMax;
}

uint32_t Insert(uint32_t uiValue, uint32_t uiMask)
{
    if (!uiMask)
        return 0;
    const int iShift = __builtin_ctz(uiMask);
    const uint64_t ullMax = uiMask >> iShift;
    // The inverse of Extract: 132 into 5 bits is (132 * 31 + 127) / 255 = 16, so a 5-bit field
    // survives the round trip.
    return static_cast<uint32_t>(((uiValue * ullMax + 127) / 255) << iShift) & uiMask;
}

// Blends the four bytes independently, alpha included. t must lie in 0..1; the result then stays
// between the two inputs and cannot spill into the next byte. 10 and 20 at t = 0.25 give 12.5,
// stored as 13.
uint32_t Lerp(uint32_t a, uint32_t b, float t)
{
    uint32_t uiOut = 0;
    for (int iShift = 0; iShift < 32; iShift += 8)
    {
        float fA = static_cast<float>((a >> iShift) & 0xFF), fB = static_cast<float>((b >> iShift) & 0xFF);
        uiOut |= static_cast<uint32_t>(fA + (fB - fA) * t + 0.5f) << iShift;
    }
    return uiOut;
}

// Halves (or keeps, for a side of 1) each side, averaging the 2x2 (or 2x1) texels under each new one.
void Halve(const std::vector<uint32_t>& kIn, UINT uiWidth, UINT uiHeight, std::vector<uint32_t>& kOut)
{
    // An odd side rounds down as Extent does: width 5 becomes 2, and the fifth column contributes
    // to no new texel.
    const UINT uiW = std::max(1u, uiWidth / 2), uiH = std::max(1u, uiHeight / 2);
    kOut.assign(static_cast<size_t>(uiW) * uiH, 0);
    for (UINT y = 0; y < uiH; ++y)
        for (UINT x = 0; x < uiW; ++x)
        {
            // The clamp serves a side of 1: both indices become 0, the texel is counted twice, and
            // dividing by 4 still yields the right average.
            const UINT x0 = std::min(2 * x, uiWidth - 1), x1 = std::min(2 * x + 1, uiWidth - 1);
            const UINT y0 = std::min(2 * y, uiHeight - 1), y1 = std::min(2 * y + 1, uiHeight - 1);
            const uint32_t au[4] = {kIn[size_t(y0) * uiWidth + x0], kIn[size_t(y0) * uiWidth + x1],
                                    kIn[size_t(y1) * uiWidth + x0], kIn[size_t(y1) * uiWidth + x1]};
            uint32_t uiOut = 0;
            for (int iShift = 0; iShift < 32; iShift += 8)
            {
                // Starting at 2 rounds the division by 4 to nearest; the largest sum, 1022, still
                // gives 255.
                uint32_t uiSum = 2;
                for (uint32_t u : au)
                    uiSum += (u >> iShift) & 0xFF;
                uiOut |= (uiSum / 4) << iShift;
            }
            kOut[size_t(y) * uiW + x] = uiOut;
        }
}

UINT Extent(UINT uiSize, UINT uiLevel)
{
    return std::max(1u, uiSize >> uiLevel);
}
} // namespace

bool D3DXCanConvert(D3DFORMAT eFormat)
{
    PixelLayout kLayout;
    return LayoutOf(eFormat, kLayout);
}

// Rows are read without padding, so the source must hold width * height * bytes per pixel. The
// format must be one D3DXCanConvert accepts, as the answer of LayoutOf is not looked at here.
void D3DXReadARGB(D3DFORMAT eFormat, const BYTE* pucSource, UINT uiWidth, UINT uiHeight, std::vector<uint32_t>& kOut)
{
    PixelLayout k{};
    LayoutOf(eFormat, k);
    const size_t stCount = static_cast<size_t>(uiWidth) * uiHeight;
    kOut.resize(stCount);
    for (size_t st = 0; st < stCount; ++st)
    {
        // Cleared for each texel because formats under 4 bytes fill only the low part. Copying
        // bytes also allows pixels that are not aligned, as in the 3-byte format.
        uint32_t uiPixel = 0;
        std::memcpy(&uiPixel, pucSource + st * k.uiBytes, k.uiBytes);
        // A format without alpha reads as opaque, which also decides which colour keys can match
        // it.
        const uint32_t uiA = k.uiA ? Extract(uiPixel, k.uiA) : 255;
        uint32_t uiR = Extract(uiPixel, k.uiR), uiG = Extract(uiPixel, k.uiG), uiB = Extract(uiPixel, k.uiB);
        if (k.uiL)
            uiR = uiG = uiB = Extract(uiPixel, k.uiL);
        kOut[st] = (uiA << 24) | (uiR << 16) | (uiG << 8) | uiB;
    }
}

void D3DXWriteARGB(D3DFORMAT eFormat, const std::vector<uint32_t>& kPixels, std::vector<BYTE>& kOut)
{
    PixelLayout k{};
    LayoutOf(eFormat, k);
    kOut.resize(kPixels.size() * k.uiBytes);
    for (size_t st = 0; st < kPixels.size(); ++st)
    {
        const uint32_t uiARGB = kPixels[st];
        const uint32_t uiA = uiARGB >> 24, uiR = (uiARGB >> 16) & 0xFF, uiG = (uiARGB >> 8) & 0xFF, uiB = uiARGB & 0xFF;
        uint32_t uiPixel = Insert(uiA, k.uiA) | Insert(uiR, k.uiR) | Insert(uiG, k.uiG) | Insert(uiB, k.uiB);
        // Weighted brightness; the weights add up to 256, so white stays 255, while pure green
        // gives (255 * 150 + 128) >> 8 = 149.
        if (k.uiL)
            uiPixel |= Insert((uiR * 77 + uiG * 150 + uiB * 29 + 128) >> 8, k.uiL);
        std::memcpy(kOut.data() + st * k.uiBytes, &uiPixel, k.uiBytes);
    }
}

void D3DXScaleARGB(const std::vector<uint32_t>& kSource, UINT uiWidth, UINT uiHeight, std::vector<uint32_t>& kOut,
                   UINT uiNewWidth, UINT uiNewHeight, DWORD uiFilter)
{
    // The output is overwritten before the source is read, so kOut must not be the same vector as
    // kSource.
    kOut.assign(static_cast<size_t>(uiNewWidth) * uiNewHeight, 0);
    const DWORD uiKind = uiFilter & 0xFF;
    for (UINT y = 0; y < uiNewHeight; ++y)
        for (UINT x = 0; x < uiNewWidth; ++x)
        {
            uint32_t& uiOut = kOut[size_t(y) * uiNewWidth + x];
            if (uiKind == D3DX_FILTER_NONE)
            {
                if (x < uiWidth && y < uiHeight)
                    uiOut = kSource[size_t(y) * uiWidth + x];
                continue;
            }
            // The source position under the centre of the new texel.
            const float fX = (x + 0.5f) * uiWidth / uiNewWidth - 0.5f;
            // Texel centres sit at half positions, hence the two 0.5 terms. Shrinking 4 rows to 2
            // samples at 0.5 and 2.5, between rows 0 and 1 and rows 2 and 3. Shrinking 8 to 2
            // samples at 1.5 and blends only rows 1 and 2.
            const float fY = (y + 0.5f) * uiHeight / uiNewHeight - 0.5f;
            if (uiKind == D3DX_FILTER_POINT)
            {
                // Adding 0.5 back and truncating picks the texel that contains the centre: going
                // from 4 columns to 2 takes columns 1 and 3.
                const UINT uiX = std::min<UINT>(uiWidth - 1, static_cast<UINT>(std::max(0.0f, fX + 0.5f)));
                const UINT uiY = std::min<UINT>(uiHeight - 1, static_cast<UINT>(std::max(0.0f, fY + 0.5f)));
                uiOut = kSource[size_t(uiY) * uiWidth + uiX];
                continue;
            }
            // Enlarging puts the outer centres outside the source, such as -0.25 for 2 to 4, so
            // the edge texel is repeated. It also keeps the unsigned casts below from seeing a
            // negative value.
            const float fCX = std::clamp(fX, 0.0f, static_cast<float>(uiWidth - 1));
            const float fCY = std::clamp(fY, 0.0f, static_cast<float>(uiHeight - 1));
            const UINT x0 = static_cast<UINT>(fCX), y0 = static_cast<UINT>(fCY);
            const UINT x1 = std::min(x0 + 1, uiWidth - 1), y1 = std::min(y0 + 1, uiHeight - 1);
            const float fTX = fCX - x0, fTY = fCY - y0;
            const uint32_t uiTop = Lerp(kSource[size_t(y0) * uiWidth + x0], kSource[size_t(y0) * uiWidth + x1], fTX);
            const uint32_t uiBottom = Lerp(kSource[size_t(y1) * uiWidth + x0], kSource[size_t(y1) * uiWidth + x1], fTX);
            uiOut = Lerp(uiTop, uiBottom, fTY);
        }
}

HRESULT D3DXProcessImage(const D3DXDecodedImage& kIn, const D3DXLoadRequest& kRequest, D3DXDecodedImage& kOut)
{
    // Resets the output before kIn is read, so the two must be different objects.
    kOut = D3DXDecodedImage{};
    kOut.uiWidth = kRequest.uiWidth;
    kOut.uiHeight = kRequest.uiHeight;
    kOut.uiLevels = kRequest.uiLevels;
    kOut.uiFaces = kIn.uiFaces;
    kOut.eFormat = kRequest.eFormat;
    kOut.eFileFormat = kIn.eFileFormat;
    const bool bAsStored = kRequest.uiWidth == kIn.uiWidth && kRequest.uiHeight == kIn.uiHeight &&
                           kRequest.eFormat == kIn.eFormat && kRequest.uiColorKey == 0;
    // Levels copied as bytes. With 3 stored and 5 wanted, 3 are kept and 2 generated; after a
    // change of size, format or key none is kept.
    const UINT uiKept = bAsStored ? std::min(kIn.uiLevels, kRequest.uiLevels) : 0;
    // Conversion is needed only when a level must be generated, so a block-compressed image passes
    // if the file holds enough levels.
    if (uiKept < kRequest.uiLevels && (!D3DXCanConvert(kIn.eFormat) || !D3DXCanConvert(kRequest.eFormat)))
        return D3DERR_NOTAVAILABLE;
    // The level the others grow from must hold every texel of its size: a decoder's level may be short.
    if (uiKept < kRequest.uiLevels)
    {
        PixelLayout kLayout{};
        LayoutOf(kIn.eFormat, kLayout);
        const UINT uiFrom = uiKept > 0 ? uiKept - 1 : 0;
        // 64-bit, so large sides cannot overflow. Growing from level 2 of a 64x64 4-byte image
        // needs 16 * 16 * 4 = 1024 bytes.
        const uint64_t ullNeeded =
            static_cast<uint64_t>(Extent(kIn.uiWidth, uiFrom)) * Extent(kIn.uiHeight, uiFrom) * kLayout.uiBytes;
        if (kIn.kLevelSizes[uiFrom] < ullNeeded)
            return D3DXERR_INVALIDDATA;
    }

    // The distance between faces covers all stored levels, including those not kept; every face
    // shares the same level sizes.
    size_t stFaceBytes = 0;
    for (UINT uiSize : kIn.kLevelSizes)
        stFaceBytes += uiSize;
    std::vector<std::vector<BYTE>> kFaces(kIn.uiFaces);
    for (UINT uiFace = 0; uiFace < kIn.uiFaces; ++uiFace)
    {
        const BYTE* pucFace = kIn.kPixels.data() + stFaceBytes * uiFace;
        std::vector<BYTE>& kBytes = kFaces[uiFace];
        const BYTE* pucLevel = pucFace;
        for (UINT uiLevel = 0; uiLevel < uiKept; ++uiLevel)
        {
            kBytes.insert(kBytes.end(), pucLevel, pucLevel + kIn.kLevelSizes[uiLevel]);
            if (uiFace == 0)
                kOut.kLevelSizes.push_back(kIn.kLevelSizes[uiLevel]);
            pucLevel += kIn.kLevelSizes[uiLevel];
        }
        if (uiKept == kRequest.uiLevels)
            continue;
        // The level the rest grow from, as ARGB at its own size.
        std::vector<uint32_t> kARGB;
        UINT uiW, uiH;
        if (uiKept > 0)
        {
            const UINT uiLast = uiKept - 1;
            uiW = Extent(kIn.uiWidth, uiLast), uiH = Extent(kIn.uiHeight, uiLast);
            // pucLevel already points past the last kept level, so its start lies one level size
            // back.
            D3DXReadARGB(kIn.eFormat, pucLevel - kIn.kLevelSizes[uiLast], uiW, uiH, kARGB);
        }
        else
        {
            // The key is compared with the whole converted value, alpha included: for a format
            // without alpha it matches only if its own alpha is 0xFF.
            std::vector<uint32_t> kFile;
            D3DXReadARGB(kIn.eFormat, pucFace, kIn.uiWidth, kIn.uiHeight, kFile);
            // The colour key turns matching texels transparent black before any filtering.
            if (kRequest.uiColorKey)
                for (uint32_t& uiTexel : kFile)
                    if (uiTexel == kRequest.uiColorKey)
                        uiTexel = 0;
            D3DXScaleARGB(kFile, kIn.uiWidth, kIn.uiHeight, kARGB, kRequest.uiWidth, kRequest.uiHeight,
                          kRequest.uiFilter);
            uiW = kRequest.uiWidth, uiH = kRequest.uiHeight;
        }
        for (UINT uiLevel = uiKept; uiLevel < kRequest.uiLevels; ++uiLevel)
        {
            // Level 0 is already in kARGB at its final size; every later level first shrinks the
            // one before it.
            if (uiLevel > 0)
            {
                std::vector<uint32_t> kSmaller;
                // NONE is replaced by POINT here, since in D3DXScaleARGB it would crop the top
                // left corner instead of shrinking.
                if ((kRequest.uiMipFilter & 0xFF) == D3DX_FILTER_POINT ||
                    (kRequest.uiMipFilter & 0xFF) == D3DX_FILTER_NONE)
                    D3DXScaleARGB(kARGB, uiW, uiH, kSmaller, std::max(1u, uiW / 2), std::max(1u, uiH / 2),
                                  D3DX_FILTER_POINT);
                else
                    Halve(kARGB, uiW, uiH, kSmaller);
                // The next level grows from this one. The sizes change only now because the
                // shrinking above needed the old ones.
                kARGB.swap(kSmaller);
                uiW = std::max(1u, uiW / 2), uiH = std::max(1u, uiH / 2);
            }
            std::vector<BYTE> kLevel;
            D3DXWriteARGB(kRequest.eFormat, kARGB, kLevel);
            kBytes.insert(kBytes.end(), kLevel.begin(), kLevel.end());
            if (uiFace == 0)
                kOut.kLevelSizes.push_back(static_cast<UINT>(kLevel.size()));
        }
    }
    for (const std::vector<BYTE>& kBytes : kFaces)
        kOut.kPixels.insert(kOut.kPixels.end(), kBytes.begin(), kBytes.end());
    return D3D_OK;
}
} // namespace detail
