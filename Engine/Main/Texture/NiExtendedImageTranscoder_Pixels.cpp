// Pixel conversions between formats and DXT decoding of the extended image transcoder.
#include "NiExtendedImageTranscoder.h"

#include "NiPalette.h"
#include "NiPixelData.h"
#include "NiTexelFormat.h"

#include <cstring>

namespace
{
typedef NiTexelFormat TF;

// How source pixels turn into R, G, B, A bytes.
enum class PixelSource
{
    PALETTE4,
    PALETTE8,
    MASKS, // a little-endian integer of the stride's bytes through the channel masks
};

// How R, G, B, A bytes turn into destination pixels.
enum class PixelTarget
{
    COPY_WITH_PALETTE, // same bytes, a converted palette
    MASKS,
};

// The recipe for one pair of formats. ChooseConversion fills it once, and ConvertPixels then
// applies it to each level and face without looking at the formats again.
struct LevelConversion
{
    PixelSource eSource = PixelSource::MASKS;
    PixelTarget eTarget = PixelTarget::MASKS;
    // Whole bytes per pixel. A four-bit source gives 0 here, which does no harm because palette
    // sources are addressed by pixel index instead.
    std::uint32_t uiSrcStride = 0;
    std::uint32_t uiDstStride = 0;
    NiChannelMasks kSrcMasks;
    NiChannelMasks kDstMasks;
    bool bSrcHasAlpha = false;      // absent alpha unpacks as 255
    bool bAlphaFromPalette = false; // palette lookups keep the entry's alpha
    bool bForceLumaOnes = false;    // a source without luma gives luma all ones
};

bool IsKnown(const NiTexelFormat& kFormat, const NiTexelFormat& kA, const NiTexelFormat& kB)
{
    return kFormat == kA || kFormat == kB;
}

bool IsColourKind(std::int32_t eKind)
{
    return eKind == TF::TK_RGB || eKind == TF::TK_RGBA;
}

bool IsBumpKind(std::int32_t eKind)
{
    return eKind == TF::TK_BUMP || eKind == TF::TK_BUMPLUMA;
}

// Bump formats keep U, V and luma where colour formats keep red, green and alpha.
NiChannelMasks BumpChannelMasks(const NiTexelFormat& kFormat)
{
    NiChannelMasks kMasks;
    // The position in this array is the colour slot the channel takes: U goes to red, V to green
    // and luma to alpha. The blue slot has no counterpart and is skipped.
    const std::int32_t aeChannels[4] = {TF::CH_OFFSET_U, TF::CH_OFFSET_V, TF::CH_EMPTY, TF::CH_LUMA};
    for (std::uint32_t i = 0; i < 4; i++)
    {
        if (aeChannels[i] == TF::CH_EMPTY)
            continue;
        kMasks.auiMask[i] = kFormat.GetChannelMask(aeChannels[i]);
        kMasks.aucShift[i] = kFormat.GetChannelShift(aeChannels[i]);
        // The bit count is capped at 32 so that the loss below fits a signed byte.
        const std::int32_t iBits =
            kFormat.GetChannelBits(aeChannels[i]) > 32 ? 32 : kFormat.GetChannelBits(aeChannels[i]);
        // Loss is how many bits a channel falls short of eight: 5 bits give 3, 8 give 0 and 10
        // give -2. UnpackChannel and PackChannel take the shift direction from its sign.
        kMasks.acLoss[i] = static_cast<std::int8_t>(8 - iBits);
    }
    return kMasks;
}

// Applies the same 24-bit byte order rule as CanConvert; targets of other sizes pass.
bool DstAcceptsTrueColour24(const NiTexelFormat& kDst)
{
    if (kDst.GetBitsPerPixel() != 24)
        return true;
    const std::uint32_t uiRed = kDst.GetChannelMask(TF::CH_RED);
    return kDst.GetChannelMask(TF::CH_GREEN) == 0x0000FF00 && (uiRed == 0x000000FF || uiRed == 0x00FF0000);
}

// Chooses the routine for src -> dst (different formats); false when there is none.
bool ChooseConversion(const NiTexelFormat& kSrc, const NiTexelFormat& kDst, LevelConversion& kConv)
{
    // Equal formats never reach this point, since ConvertLevelData copies them itself. Fields are
    // filled in before the final test of each branch, so kConv means nothing after a false return.
    if (kDst.IsCompressed() || !DstAcceptsTrueColour24(kDst))
        return false;
    const std::uint32_t uiDstBits = kDst.GetBitsPerPixel();
    const bool bDstColour = IsColourKind(kDst.GetKind());
    const bool bDstBump = IsBumpKind(kDst.GetKind());
    kConv.uiSrcStride = kSrc.GetBitsPerPixel() >> 3;
    kConv.uiDstStride = uiDstBits >> 3;
    // Bump channels are mapped onto the colour slots, so the same pack and unpack code serves both
    // families.
    kConv.kDstMasks = bDstBump ? BumpChannelMasks(kDst) : kDst.GetChannelMasks();

    if (kSrc == TF::PAL4 || kSrc == TF::PALA4)
    {
        const bool bAlpha = kSrc == TF::PALA4;
        // The two formats of a pair hold the same index bytes and differ in their palettes, so the
        // pixels can be copied and just the palette needs converting.
        if (kDst == (bAlpha ? TF::PAL4 : TF::PALA4))
        {
            kConv.eTarget = PixelTarget::COPY_WITH_PALETTE;
            return true;
        }
        kConv.eSource = PixelSource::PALETTE4;
        kConv.bAlphaFromPalette = bAlpha;
        return bDstColour && (uiDstBits == 24 || uiDstBits == 32);
    }
    if (kSrc == TF::PAL8 || kSrc == TF::PALA8)
    {
        const bool bAlpha = kSrc == TF::PALA8;
        if (kDst == (bAlpha ? TF::PAL8 : TF::PALA8))
        {
            kConv.eTarget = PixelTarget::COPY_WITH_PALETTE;
            return true;
        }
        kConv.eSource = PixelSource::PALETTE8;
        kConv.bAlphaFromPalette = bAlpha;
        return bDstColour && (uiDstBits == 16 || uiDstBits == 24 || uiDstBits == 32);
    }
    if (kSrc == TF::RGB24 || kSrc == TF::RGBA32)
    {
        kConv.kSrcMasks = kSrc.GetChannelMasks();
        kConv.bSrcHasAlpha = kSrc == TF::RGBA32;
        return bDstColour && (uiDstBits == 16 || uiDstBits == 24 || uiDstBits == 32);
    }
    if (IsKnown(kSrc, TF::BUMP16, TF::BUMPLUMA32))
    {
        kConv.kSrcMasks = BumpChannelMasks(kSrc);
        // With no luma bits this is false, and ConvertPixels then fills the luma slot with 255.
        kConv.bSrcHasAlpha = kSrc.GetChannelBits(TF::CH_LUMA) != 0;
        return bDstBump && (uiDstBits == 16 || uiDstBits == 32);
    }
    if (IsKnown(kSrc, TF::RGBA16_5551, TF::BGRA16_5551))
    {
        kConv.kSrcMasks = kSrc.GetChannelMasks();
        kConv.bSrcHasAlpha = true;
        return kDst == (kSrc == TF::RGBA16_5551 ? TF::BGRA16_5551 : TF::RGBA16_5551);
    }
    // Other little-endian colour formats, such as 16-bit ones, can only be expanded to RGBA32 or
    // RGB24. This comes last so that the formats named above keep their own rules.
    const std::uint32_t uiSrcBits = kSrc.GetBitsPerPixel();
    if (IsColourKind(kSrc.GetKind()) && kSrc.HasLittleEndianMasks() &&
        (uiSrcBits == 16 || uiSrcBits == 24 || uiSrcBits == 32))
    {
        kConv.kSrcMasks = kSrc.GetChannelMasks();
        kConv.bSrcHasAlpha = kConv.kSrcMasks.auiMask[NiChannelMasks::ALPHA] != 0;
        return kDst == TF::RGBA32 || kDst == TF::RGB24;
    }
    return false;
}

// Builds the value byte by byte, first byte lowest, so bytes 0x34 0x12 read as 0x1234 whatever the
// processor's byte order or the pixel's alignment. Stopping at four bytes keeps the shift below
// 32.
inline std::uint32_t ReadLE(const std::uint8_t* pucPixel, std::uint32_t uiStride)
{
    std::uint32_t uiValue = 0;
    for (std::uint32_t i = 0; i < uiStride && i < 4; i++)
        uiValue |= std::uint32_t(pucPixel[i]) << (8 * i);
    return uiValue;
}

inline void WriteLE(std::uint8_t* pucPixel, std::uint32_t uiStride, std::uint32_t uiValue)
{
    // Bytes past the fourth have no bits in the value and are written as zero.
    for (std::uint32_t i = 0; i < uiStride; i++)
        pucPixel[i] = i < 4 ? static_cast<std::uint8_t>(uiValue >> (8 * i)) : 0;
}

// Scales a channel to eight bits by shifting alone: a five-bit 31 with loss 3 becomes 248, not
// 255. A channel with an empty mask yields 0, which is why absent alpha is set separately in
// ConvertPixels.
inline std::uint8_t UnpackChannel(std::uint32_t uiPixel, const NiChannelMasks& kMasks, std::uint32_t i)
{
    const std::uint32_t uiValue = (uiPixel & kMasks.auiMask[i]) >> kMasks.aucShift[i];
    const std::int32_t iLoss = kMasks.acLoss[i];
    return static_cast<std::uint8_t>(iLoss >= 0 ? uiValue << iLoss : uiValue >> -iLoss);
}

// The reverse of UnpackChannel: 200 with loss 3 and shift 10 becomes 25 << 10 = 0x6400. An empty
// mask contributes nothing, so alpha vanishes when the target has no alpha bits.
inline std::uint32_t PackChannel(std::uint8_t ucValue, const NiChannelMasks& kMasks, std::uint32_t i)
{
    const std::int32_t iLoss = kMasks.acLoss[i];
    // A wide channel shifts left twice, once for its width and once for its position; 64 bits hold
    // the intermediate value.
    const std::uint64_t uiValue = iLoss >= 0 ? (ucValue >> iLoss) : (std::uint64_t(ucValue) << -iLoss);
    return static_cast<std::uint32_t>((uiValue << kMasks.aucShift[i]) & kMasks.auiMask[i]);
}

// The source palette as 256 entries; indices past its entry count read as zero bytes.
void ExpandPalette(const NiPalette& kPalette, std::uint8_t aaucTable[256][4])
{
    std::memset(aaucTable, 0, 256 * 4);
    // The cap keeps the copy inside the table. With 256 entries always present, an eight-bit index
    // needs no range check in the pixel loop.
    const std::uint32_t uiCount = kPalette.GetEntryCount() < 256 ? kPalette.GetEntryCount() : 256;
    if (uiCount && kPalette.GetEntries())
        std::memcpy(aaucTable, kPalette.GetEntries(), uiCount * 4);
}

bool ConvertPixels(const LevelConversion& kConv, std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiDstSize,
                   std::uint8_t* pucDst, const std::uint8_t aaucPalette[256][4], std::uint32_t uiSrcSize,
                   const std::uint8_t* pucSrc)
{
    // The product is taken in 64 bits, so large dimensions cannot wrap round and slip past the
    // size checks below.
    const std::uint64_t uiPixels = std::uint64_t(uiWidth) * uiHeight;
    if (uiPixels * kConv.uiDstStride > uiDstSize)
        return false;
    if (kConv.eSource == PixelSource::MASKS && uiPixels * kConv.uiSrcStride > uiSrcSize)
        return false;
    // Four-bit sources have no check here; the loop tests each byte position instead, because an
    // odd last pixel may have no byte of its own.
    if (kConv.eSource == PixelSource::PALETTE8 && uiPixels > uiSrcSize)
        return false;

    const NiChannelMasks& kSrc = kConv.kSrcMasks;
    const NiChannelMasks& kDst = kConv.kDstMasks;
    // Pixels are counted through the whole level, with no padding between rows in source or
    // target.
    for (std::uint64_t i = 0; i < uiPixels; i++)
    {
        std::uint8_t aucRGBA[4];
        if (kConv.eSource == PixelSource::MASKS)
        {
            const std::uint32_t uiPixel = ReadLE(pucSrc + i * kConv.uiSrcStride, kConv.uiSrcStride);
            for (std::uint32_t c = 0; c < 4; c++)
                aucRGBA[c] = UnpackChannel(uiPixel, kSrc, c);
            // Replaces the 0 that an empty mask unpacked to, so colours without alpha come out
            // opaque.
            if (!kConv.bSrcHasAlpha)
                aucRGBA[3] = 255;
        }
        else
        {
            std::uint32_t uiIndex;
            // A four-bit pixel is found by halving its number: pixel 5 is in byte 2, and being odd
            // it takes the low nibble.
            if (kConv.eSource == PixelSource::PALETTE8)
                uiIndex = pucSrc[i];
            else // two pixels a byte, the left in the high nibble; a dropped odd last pixel reads as index 0
                uiIndex = (i >> 1) < uiSrcSize ? (pucSrc[i >> 1] >> ((i & 1) ? 0 : 4)) & 15 : 0;
            std::memcpy(aucRGBA, aaucPalette[uiIndex], 4);
            if (!kConv.bAlphaFromPalette)
                aucRGBA[3] = 255;
        }
        // Starting from zero leaves target bits that belong to no channel cleared.
        std::uint32_t uiOut = 0;
        for (std::uint32_t c = 0; c < 4; c++)
            uiOut |= PackChannel(aucRGBA[c], kDst, c);
        WriteLE(pucDst + i * kConv.uiDstStride, kConv.uiDstStride, uiOut);
    }
    return true;
}

// dst's palette for a palette-to-palette copy: PAL -> PALA marks entry 0 opaque; PALA -> PAL drops the alpha.
void ConvertPalette(NiPixelData& kDst, const NiPalette& kSrcPalette, bool bToAlpha)
{
    // Works on a copy, so the source's palette stays as it is.
    NiPalette* pkPalette = new NiPalette(kSrcPalette);
    // Holds the copy for the length of the function and frees it when its contents were merely
    // assigned to a palette the target already had.
    NiRefPtr<NiPalette> spHold = pkPalette;
    if (bToAlpha)
    {
        if (pkPalette->GetEntryCount())
            pkPalette->GetEntries()[0].ucAlpha = 255;
    }
    else
    {
        pkPalette->SetAlpha(false);
    }
    // An existing palette object is overwritten in place rather than replaced, so whoever else
    // holds that object sees the new entries.
    if (kDst.GetPalette())
        *kDst.GetPalette() = *pkPalette;
    else
        kDst.AttachPalette(pkPalette);
}
} // namespace

// Takes one of two paths: equal formats are copied as bytes, different ones go through a recipe
// from ChooseConversion. Convert uses it for whole chains and BuildMipChain for level 0 alone.
bool NiExtendedImageTranscoder::ConvertLevelData(NiPixelData& kDst, const NiPixelData& kSrc, std::uint32_t uiLevel)
{
    if (kDst.LevelWidth(0) != kSrc.LevelWidth(0) || kDst.LevelHeight(0) != kSrc.LevelHeight(0) ||
        kDst.GetFaces() != kSrc.GetFaces() || !kDst.GetPixels() || !kSrc.GetPixels())
        return false;
    // For the value that means all levels, the addition wraps to 0, but both bounds are then
    // replaced below.
    std::uint32_t uiFirst = uiLevel, uiEnd = uiLevel + 1;
    if (uiLevel == 0xFFFFFFFFu)
    {
        // The source must have at least as many levels as the target; extra source levels are left
        // out. A one-level source therefore cannot fill a five-level target this way, though its
        // level 0 can be converted by itself.
        if (kSrc.GetMipmapLevels() < kDst.GetMipmapLevels())
            return false;
        uiFirst = 0;
        uiEnd = kDst.GetMipmapLevels();
    }
    else if (uiLevel >= kDst.GetMipmapLevels() || uiLevel >= kSrc.GetMipmapLevels())
    {
        return false;
    }

    const NiTexelFormat& kSrcFormat = kSrc.GetPixelFormat();
    const NiTexelFormat& kDstFormat = kDst.GetPixelFormat();
    // Works on stored bytes, so compressed data is copied here without decoding.
    if (kSrcFormat == kDstFormat)
    {
        for (std::uint32_t f = 0; f < kDst.GetFaces(); f++)
        {
            for (std::uint32_t l = uiFirst; l < uiEnd; l++)
            {
                if (kDst.LevelSize(l) >= kSrc.LevelSize(l) && kSrc.LevelSize(l))
                    std::memcpy(kDst.LevelPixels(l, f), kSrc.LevelPixels(l, f), kSrc.LevelSize(l));
            }
        }
        // Nothing is done when both share one palette object. Otherwise the target gets its own
        // copy, and later changes to one do not reach the other.
        if (kSrc.GetPalette() && kSrc.GetPalette() != kDst.GetPalette())
        {
            if (kDst.GetPalette())
                *kDst.GetPalette() = *kSrc.GetPalette();
            else
                kDst.AttachPalette(new NiPalette(*kSrc.GetPalette()));
        }
        kDst.MarkAsChanged();
        return true;
    }

    LevelConversion kConv;
    if (!ChooseConversion(kSrcFormat, kDstFormat, kConv))
        return false;
    const bool bUsesPalette = kConv.eSource != PixelSource::MASKS || kConv.eTarget == PixelTarget::COPY_WITH_PALETTE;
    // A source that needs a palette but has none is refused before the palette is dereferenced
    // below.
    if (bUsesPalette && !kSrc.GetPalette())
        return false;

    // Left unfilled for mask sources, where ConvertPixels does not read it.
    std::uint8_t aaucPalette[256][4];
    if (bUsesPalette)
        ExpandPalette(*kSrc.GetPalette(), aaucPalette);

    for (std::uint32_t l = uiFirst; l < uiEnd; l++)
    {
        const std::uint32_t uiWidth = kDst.LevelWidth(l), uiHeight = kDst.LevelHeight(l);
        // Matching level 0 sizes do not prove that the level tables agree, so each level is
        // checked before its pixels are touched.
        if (uiWidth != kSrc.LevelWidth(l) || uiHeight != kSrc.LevelHeight(l))
            return false;
        for (std::uint32_t f = 0; f < kDst.GetFaces(); f++)
        {
            if (kConv.eTarget == PixelTarget::COPY_WITH_PALETTE)
            {
                if (kDst.LevelSize(l) < kSrc.LevelSize(l))
                    return false;
                if (kSrc.LevelSize(l))
                    std::memcpy(kDst.LevelPixels(l, f), kSrc.LevelPixels(l, f), kSrc.LevelSize(l));
                continue;
            }
            if (!ConvertPixels(kConv, uiWidth, uiHeight, kDst.LevelSize(l), kDst.LevelPixels(l, f), aaucPalette,
                               kSrc.LevelSize(l), kSrc.LevelPixels(l, f)))
                return false;
        }
    }
    // The palette belongs to the whole pixel data, so it is converted once, after all levels and
    // faces are copied.
    if (kConv.eTarget == PixelTarget::COPY_WITH_PALETTE)
        ConvertPalette(kDst, *kSrc.GetPalette(), kDstFormat.GetKind() == NiTexelFormat::TK_PALA);
    kDst.MarkAsChanged();
    return true;
}

// --- DXT decoding ------------------------------------------------------------------------------------------------

namespace
{
inline void ExpandColour565(std::uint32_t uiColour, std::uint8_t* pucRGB)
{
    // The five red bits land in bits 3 to 7 and the low three stay zero, so full red decodes to
    // 248.
    pucRGB[0] = static_cast<std::uint8_t>((uiColour >> 8) & 0xF8);
    pucRGB[1] = static_cast<std::uint8_t>((uiColour >> 3) & 0xFE);
    pucRGB[2] = static_cast<std::uint8_t>((uiColour << 3) & 0xFF);
}

// Decodes the 8-byte colour block into 16 RGBA pixels (alpha set only by the DXT1 three-colour form).
void DecodeColourBlock(const std::uint8_t* pucBlock, bool bDXT1, std::uint8_t aaucOut[16][4])
{
    // The block opens with two 16-bit end colours, low byte first, followed by four bytes of
    // indices.
    const std::uint32_t uiC0 = pucBlock[0] | (pucBlock[1] << 8);
    const std::uint32_t uiC1 = pucBlock[2] | (pucBlock[3] << 8);
    std::uint8_t aaucColours[4][4];
    ExpandColour565(uiC0, aaucColours[0]);
    ExpandColour565(uiC1, aaucColours[1]);
    // All four colours start opaque. For DXT3 and DXT5 this alpha is a placeholder that the alpha
    // decoders overwrite afterwards.
    aaucColours[0][3] = aaucColours[1][3] = aaucColours[2][3] = aaucColours[3][3] = 255;
    // In DXT1 the order of the raw end colours selects the form, so they are compared before
    // expansion. DXT3 and DXT5 always use four colours, whatever the order.
    if (!bDXT1 || uiC0 > uiC1)
    {
        for (std::uint32_t c = 0; c < 3; c++)
        {
            // The two extra colours lie at one third and two thirds between the ends, rounded
            // down: ends 248 and 0 give 165 and 82.
            aaucColours[2][c] = static_cast<std::uint8_t>((2 * aaucColours[0][c] + aaucColours[1][c]) / 3);
            aaucColours[3][c] = static_cast<std::uint8_t>((aaucColours[0][c] + 2 * aaucColours[1][c]) / 3);
        }
    }
    else
    {
        // The three-colour form has one midpoint. Index 3 gets the same colour but alpha 0, which
        // makes those pixels transparent.
        for (std::uint32_t c = 0; c < 3; c++)
            aaucColours[2][c] = aaucColours[3][c] =
                static_cast<std::uint8_t>((aaucColours[0][c] + aaucColours[1][c]) / 2);
        aaucColours[3][3] = 0;
    }
    for (std::uint32_t i = 0; i < 16; i++)
    {
        // Each index byte covers one row, the leftmost pixel in the lowest two bits. Pixel 6 is in
        // row 1, column 2, so it reads byte 5 shifted right by 4.
        const std::uint32_t uiIndex = (pucBlock[4 + (i >> 2)] >> ((i & 3) * 2)) & 3;
        std::memcpy(aaucOut[i], aaucColours[uiIndex], 4);
    }
}

void DecodeExplicitAlpha(const std::uint8_t* pucBlock, std::uint8_t aaucOut[16][4])
{
    for (std::uint32_t i = 0; i < 8; i++)
    {
        // Multiplying by 17 spreads four bits over the full range: 0 stays 0, 8 becomes 136 and 15
        // becomes 255. The low nibble is the left pixel of the pair.
        aaucOut[2 * i][3] = static_cast<std::uint8_t>((pucBlock[i] & 15) * 17);
        aaucOut[2 * i + 1][3] = static_cast<std::uint8_t>((pucBlock[i] >> 4) * 17);
    }
}

void DecodeInterpolatedAlpha(const std::uint8_t* pucBlock, std::uint8_t aaucOut[16][4])
{
    const std::uint32_t uiA0 = pucBlock[0], uiA1 = pucBlock[1];
    std::uint8_t aucAlpha[8];
    aucAlpha[0] = static_cast<std::uint8_t>(uiA0);
    aucAlpha[1] = static_cast<std::uint8_t>(uiA1);
    // The order of the two end values selects the form. If the first is larger, six values are
    // interpolated: 255 and 0 give 218 down to 36.
    if (uiA0 > uiA1)
    {
        for (std::uint32_t i = 1; i <= 6; i++)
            aucAlpha[i + 1] = static_cast<std::uint8_t>(((7 - i) * uiA0 + i * uiA1) / 7);
    }
    else
    {
        // Otherwise four values are interpolated, and the last two entries are fixed at 0 and 255.
        // Ends 0 and 255 give 51, 102, 153 and 204.
        for (std::uint32_t i = 1; i <= 4; i++)
            aucAlpha[i + 1] = static_cast<std::uint8_t>(((5 - i) * uiA0 + i * uiA1) / 5);
        aucAlpha[6] = 0;
        aucAlpha[7] = 255;
    }
    // The 48 index bits are gathered into one integer because three-bit indices cross byte
    // borders: pixel 2 uses bits 6 to 8, from the first and second bytes.
    std::uint64_t uiBits = 0;
    for (std::uint32_t i = 0; i < 6; i++)
        uiBits |= std::uint64_t(pucBlock[2 + i]) << (8 * i);
    for (std::uint32_t i = 0; i < 16; i++)
        aaucOut[i][3] = aucAlpha[(uiBits >> (3 * i)) & 7];
}
} // namespace

// Walks the blocks row by row; the source pointer advances by one block each step, so the blocks
// must be stored back to back in that order.
void NiExtendedImageTranscoder::DecodeDXTLevel(std::int32_t eKind, const std::uint8_t* pucSrc, std::uint32_t uiWidth,
                                               std::uint32_t uiHeight, std::uint8_t* pucDst, std::uint32_t uiDstPitch)
{
    const bool bDXT1 = eKind == NiTexelFormat::TK_DXT1;
    const std::uint32_t uiBlockBytes = bDXT1 ? 8 : 16;
    // Partial blocks count as whole ones: a width of 5 needs two blocks, and a width of 1 still
    // needs one.
    const std::uint32_t uiBlocksX = (uiWidth + 3) / 4, uiBlocksY = (uiHeight + 3) / 4;
    std::uint8_t aaucPixels[16][4];
    for (std::uint32_t by = 0; by < uiBlocksY; by++)
    {
        for (std::uint32_t bx = 0; bx < uiBlocksX; bx++, pucSrc += uiBlockBytes)
        {
            // In the 16-byte kinds the colour half follows eight bytes of alpha. Colour must be
            // decoded first, because it writes all four bytes of each pixel and would wipe out
            // alpha decoded earlier.
            DecodeColourBlock(pucSrc + (bDXT1 ? 0 : 8), bDXT1, aaucPixels);
            if (eKind == NiTexelFormat::TK_DXT3)
                DecodeExplicitAlpha(pucSrc, aaucPixels);
            else if (eKind == NiTexelFormat::TK_DXT5)
                DecodeInterpolatedAlpha(pucSrc, aaucPixels);
            // Blocks at the right and bottom edges are clipped to the level.
            const std::uint32_t uiRows = uiHeight - by * 4 < 4 ? uiHeight - by * 4 : 4;
            // A level 6 pixels wide takes 4 columns from its first block and 2 from its second, so
            // nothing is written past the row's end.
            const std::uint32_t uiColumns = uiWidth - bx * 4 < 4 ? uiWidth - bx * 4 : 4;
            for (std::uint32_t y = 0; y < uiRows; y++)
                std::memcpy(pucDst + std::size_t(by * 4 + y) * uiDstPitch + std::size_t(bx) * 16, aaucPixels[y * 4],
                            uiColumns * 4);
        }
    }
}

NiRefPtr<NiPixelData> NiExtendedImageTranscoder::DecompressDXT(const NiPixelData& kSrc)
{
    const NiTexelFormat& kFormat = kSrc.GetPixelFormat();
    if (!kFormat.IsCompressed() || !kSrc.GetPixels())
        return nullptr;
    NiRefPtr<NiPixelData> spDst = NiPixelData::Create(kSrc.LevelWidth(0), kSrc.LevelHeight(0), NiTexelFormat::RGBA32,
                                                      kSrc.GetMipmapLevels(), kSrc.GetFaces());
    if (!spDst)
        return nullptr;
    for (std::uint32_t l = 0; l < kSrc.GetMipmapLevels(); l++)
    {
        const std::uint32_t uiWidth = kSrc.LevelWidth(l), uiHeight = kSrc.LevelHeight(l);
        // Levels whose tables disagree with the chain cannot be decoded in place.
        if (uiWidth != spDst->LevelWidth(l) || uiHeight != spDst->LevelHeight(l) ||
            kSrc.LevelSize(l) < NiPixelData::ComputeLevelSize(kFormat, uiWidth, uiHeight))
            return nullptr;
        // The pitch is exactly four bytes per pixel, matching the unpadded rows that ConvertPixels
        // and BuildMipChain expect.
        for (std::uint32_t f = 0; f < kSrc.GetFaces(); f++)
            DecodeDXTLevel(kFormat.GetKind(), kSrc.LevelPixels(l, f), uiWidth, uiHeight, spDst->LevelPixels(l, f),
                           uiWidth * 4);
    }
    return spDst;
}
