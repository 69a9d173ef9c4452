// Device formats per platform for a texture's format preferences (pixel layout and alpha format words).
#include "NiExtendedImageTranscoder.h"

#include "NiPixelData.h"
#include "NiTexelFormat.h"
#include "NiTexture.h"

namespace
{
// Chooses the texel format that pixel data should have on a given platform and converts the data
// to it. ConvertForPlatform asks GetPlatformFormat for the target, which passes the preference
// words to one of three decision functions or, for the generic platform, keeps the source format
// with one exception. The answer then decides between handing back the same pixel data, building a
// converted copy and returning null. The decision functions depend only on their arguments and
// touch no pixels, so a format can be queried without converting.
typedef NiTexelFormat TF;

// Pixel layout and alpha format words of a texture's preferences.
using enum NiTexture::PixelLayout;
using enum NiTexture::AlphaFormat;

// Callers test IsCompressed first, because every kind other than DXT3 and DXT5 comes out as DXT1,
// and so would an uncompressed source.
const NiTexelFormat& SourceDXT(const NiTexelFormat& kSrc)
{
    if (kSrc.GetKind() == TF::TK_DXT3)
        return TF::DXT3;
    if (kSrc.GetKind() == TF::TK_DXT5)
        return TF::DXT5;
    return TF::DXT1;
}

bool HasAlphaChannel(const NiTexelFormat& kFormat)
{
    return kFormat.GetChannelBits(TF::CH_ALPHA) != 0;
}

// Alpha comes from iAlpha here; the source's own alpha is consulted only when the default layout
// meets a 16-bit or 32-bit source.
NiTexelFormat Platform6Format(std::int32_t iLayout, std::int32_t iAlpha, const NiTexelFormat& kSrc)
{
    switch (iLayout)
    {
    case PL_PALETTE_8:
    case PL_PALETTE_4:
        return iAlpha == AF_SMOOTH ? TF::DXT5 : TF::DXT1;
    case PL_HIGH_COLOR_16:
        // Binary alpha fits the single alpha bit of 5551 and smooth alpha gets the four bits of
        // 4444; AF_NONE and AF_DEFAULT both end at 565, which has no alpha.
        return iAlpha == AF_BINARY ? TF::BGRA16_5551B : iAlpha == AF_SMOOTH ? TF::BGRA16_4444 : TF::BGR16_565;
    case PL_TRUE_COLOR_32:
        return iAlpha == AF_NONE ? TF::BGRX32 : TF::BGRA32;
    case PL_COMPRESSED:
        // A compressed source is returned unchanged here, while the default layout below narrows
        // it through SourceDXT.
        if (kSrc.IsCompressed())
            return kSrc;
        return iAlpha == AF_SMOOTH ? TF::DXT5 : TF::DXT1;
    case PL_BUMP:
        return TF::BUMPLUMA32;
    case PL_DEFAULT:
        // These sources are settled before the bit counts are looked at, so a palettised source
        // with smooth alpha becomes DXT5 whatever its index size.
        if (kSrc.IsCompressed() || kSrc.IsPalettised())
        {
            if (kSrc.IsCompressed())
                return SourceDXT(kSrc);
            return iAlpha == AF_SMOOTH ? TF::DXT5 : TF::DXT1;
        }
        if (kSrc.GetBitsPerPixel() == 16)
        {
            if (iAlpha == AF_BINARY)
                return TF::BGRA16_5551B;
            // AF_DEFAULT defers to the source: a 16-bit format with 4 alpha bits gives 4444, and
            // one with 0 alpha bits falls through to 565. Only an explicit AF_BINARY selects 5551.
            if (iAlpha == AF_SMOOTH || (iAlpha == AF_DEFAULT && HasAlphaChannel(kSrc)))
                return TF::BGRA16_4444;
            return TF::BGR16_565;
        }
        if (kSrc.GetBitsPerPixel() == 32)
        {
            if (iAlpha == AF_NONE)
                return TF::BGRX32;
            if (iAlpha == AF_BINARY || iAlpha == AF_SMOOTH)
                return TF::BGRA32;
            // Reached when iAlpha names no explicit choice, so the source kind decides; 32-bit
            // kinds other than RGB and RGBA stay as they are.
            if (kSrc.GetKind() == TF::TK_RGB)
                return TF::BGRX32;
            if (kSrc.GetKind() == TF::TK_RGBA)
                return TF::BGRA32;
            return kSrc;
        }
        return kSrc;
    case PL_SINGLE_COLOR_8:
        // AF_DEFAULT counts as alpha here, since only AF_NONE selects L8.
        return iAlpha != AF_NONE ? TF::A8 : TF::L8;
    case PL_SINGLE_COLOR_16:
        return TF::R16H;
    case PL_SINGLE_COLOR_32:
        return TF::R32F;
    case PL_DOUBLE_COLOR_32:
        return TF::RG32H;
    case PL_DOUBLE_COLOR_64:
        return TF::RG64F;
    case PL_FLOAT_COLOR_32:
    case PL_FLOAT_COLOR_64:
        return TF::RGBA64H;
    case PL_FLOAT_COLOR_128:
        return TF::RGBA128F;
    default:
        return kSrc;
    }
}

// There is no alpha preference word here: alpha is inferred from kAlphaSource, while kSrc supplies
// the layout of the pixels themselves.
NiTexelFormat Platform4Format(std::int32_t iLayout, const NiTexelFormat& kAlphaSource, const NiTexelFormat& kSrc)
{
    // A compressed alpha source counts as having alpha whichever DXT kind it is, so a palettised
    // kSrc paired with a DXT1 alpha source becomes DXT5.
    const bool bAlpha =
        kAlphaSource.GetKind() == TF::TK_PALA || HasAlphaChannel(kAlphaSource) || kAlphaSource.IsCompressed();
    const NiTexelFormat& kDXT = bAlpha ? TF::DXT5 : TF::DXT1;
    const NiTexelFormat& kHigh = bAlpha ? TF::BGRA16_4444 : TF::BGR16_565;
    switch (iLayout)
    {
    case PL_PALETTE_8:
    case PL_PALETTE_4:
        return kDXT;
    case PL_HIGH_COLOR_16:
        return kHigh;
    case PL_COMPRESSED:
        return kSrc.IsCompressed() ? SourceDXT(kSrc) : kDXT;
    case PL_BUMP:
        return TF::BUMPLUMA32;
    case PL_DEFAULT:
        if (kSrc.IsCompressed())
            return SourceDXT(kSrc);
        if (kSrc.IsPalettised())
            return kDXT;
        if (kSrc.GetBitsPerPixel() == 16)
            return kHigh;
        // Only 64-bit and 128-bit sources keep a wide format; other uncompressed sources that get
        // this far become BGRA32.
        if (kSrc.GetBitsPerPixel() == 64)
            return TF::RGBA64H;
        if (kSrc.GetBitsPerPixel() == 128)
            return TF::RGBA128F;
        return TF::BGRA32;
    case PL_FLOAT_COLOR_64:
        return TF::RGBA64H;
    case PL_FLOAT_COLOR_128:
        return TF::RGBA128F;
    default:
        return TF::BGRA32;
    }
}

// The two alpha inputs serve different choices: iAlpha alone picks the DXT format, while
// kAlphaSource decides the high-colour layout. A palettised source with AF_DEFAULT therefore
// becomes DXT1 even if kAlphaSource has alpha.
NiTexelFormat Platform5Format(std::int32_t iLayout, std::int32_t iAlpha, const NiTexelFormat& kAlphaSource,
                              const NiTexelFormat& kSrc)
{
    const bool bAlpha = kAlphaSource.GetKind() == TF::TK_PALA || HasAlphaChannel(kAlphaSource);
    const NiTexelFormat& kDXT = iAlpha == AF_SMOOTH ? TF::DXT5 : TF::DXT1;
    switch (iLayout)
    {
    case PL_PALETTE_8:
    case PL_PALETTE_4:
        return kDXT;
    case PL_HIGH_COLOR_16:
        return (bAlpha || kAlphaSource.IsCompressed()) ? TF::BGRA16_4444 : TF::BGR16_565;
    case PL_COMPRESSED:
        return kSrc.IsCompressed() ? SourceDXT(kSrc) : kDXT;
    case PL_DEFAULT:
        if (kSrc.IsCompressed())
            return SourceDXT(kSrc);
        if (kSrc.IsPalettised())
            return kDXT;
        if (kSrc.GetBitsPerPixel() == 16)
        {
            // An explicit iAlpha wins over the alpha source. Binary and smooth share 4444 here,
            // whereas Platform6Format gives binary alpha 5551.
            if (iAlpha == AF_NONE)
                return TF::BGR16_565;
            if (iAlpha == AF_BINARY || iAlpha == AF_SMOOTH)
                return TF::BGRA16_4444;
            return (bAlpha || kSrc.IsCompressed()) ? TF::BGRA16_4444 : TF::BGR16_565;
        }
        // Other uncompressed depths end here, so a 64-bit source becomes ARGB32 unless a float
        // layout is asked for.
        return TF::ARGB32;
    case PL_FLOAT_COLOR_32:
    case PL_FLOAT_COLOR_64:
        return TF::RGBA64H;
    case PL_FLOAT_COLOR_128:
        return TF::RGBA128F;
    default:
        return TF::ARGB32;
    }
}
} // namespace

// On false kResult is left untouched, so test the return value before using it. kAlphaSource
// matters only for platforms 4 and 5, and iAlphaFormat only for 5 and 6.
bool NiExtendedImageTranscoder::GetPlatformFormat(std::uint32_t uiPlatform, std::int32_t iPixelLayout,
                                                  std::int32_t iAlphaFormat, const NiTexelFormat& kAlphaSource,
                                                  const NiTexelFormat& kSrcFormat, NiTexelFormat& kResult)
{
    switch (uiPlatform)
    {
    case PLATFORM_GENERIC:
        // The exception for generic data: a palettised or 16-bit source wanted as a bump map is
        // expanded to RGBA32.
        kResult = ((kSrcFormat.IsPalettised() || kSrcFormat.GetBitsPerPixel() == 16) && iPixelLayout == PL_BUMP)
                      ? NiTexelFormat::RGBA32
                      : kSrcFormat;
        return true;
    case PLATFORM_4:
        kResult = Platform4Format(iPixelLayout, kAlphaSource, kSrcFormat);
        return true;
    case PLATFORM_5:
        kResult = Platform5Format(iPixelLayout, iAlphaFormat, kAlphaSource, kSrcFormat);
        return true;
    case PLATFORM_6:
        kResult = Platform6Format(iPixelLayout, iAlphaFormat, kSrcFormat);
        return true;
    default:
        return false;
    }
}

NiRefPtr<NiPixelData> NiExtendedImageTranscoder::ConvertForPlatform(std::uint32_t uiPlatform, std::int32_t iPixelLayout,
                                                                    std::int32_t iAlphaFormat, NiPixelData& kPixelData,
                                                                    const NiTexelFormat& kAlphaSource)
{
    NiTexelFormat kFormat;
    if (!GetPlatformFormat(uiPlatform, iPixelLayout, iAlphaFormat, kAlphaSource, kPixelData.GetPixelFormat(), kFormat))
        return nullptr;
    // The result is then another reference to kPixelData, not a copy, so a caller that edits it
    // edits the source as well.
    if (kFormat == kPixelData.GetPixelFormat())
        return &kPixelData;
    if (!CanConvert(kPixelData.GetPixelFormat(), kFormat))
        return nullptr;
    NiRefPtr<NiPixelData> spDst = NiPixelData::Create(kPixelData.LevelWidth(0), kPixelData.LevelHeight(0), kFormat,
                                                      kPixelData.GetMipmapLevels(), kPixelData.GetFaces());
    // A partly converted destination is not handed out: on failure spDst drops its reference as
    // the function returns null.
    if (!spDst || !ConvertLevelData(*spDst, kPixelData, 0xFFFFFFFFu))
        return nullptr;
    return spDst;
}
