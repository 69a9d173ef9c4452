/*
 * Describes how the bits of one pixel are split into channels, and derives masks, shifts and
 * widths from that description. A channel's position is not stored: it is the sum of the widths of
 * the specs before it, so spec order is part of the meaning. Formats come from the constant table,
 * from colour masks or from a stream, where older files go through FromMasks to find a matching
 * table entry. Mask and shift queries run through FindChannelMaskShift and
 * ComputeChannelMaskShift, which cope with the unchecked widths a stream may supply.
 */
#include "NiTexelFormat.h"

#include "NiObjectStream.h"

#include <algorithm>
#include <bit>

namespace
{
constexpr NiTexelFormat::ChannelSpec kTexelNoChannel{};
constexpr NiTexelFormat::ChannelSpec TexelChannel(std::int32_t eChannel, std::int32_t eRepr, std::uint8_t ucBits,
                                                  bool bFlag = true)
{
    return NiTexelFormat::ChannelSpec{eChannel, eRepr, ucBits, bFlag};
}
constexpr NiTexelFormat::ChannelSpec TexelUnorm(std::int32_t eChannel, std::uint8_t ucBits)
{
    return TexelChannel(eChannel, NiTexelFormat::REPR_UNORM, ucBits);
}
constexpr NiTexelFormat::ChannelSpec TexelFloat(std::int32_t eChannel, std::uint8_t ucBits)
{
    return TexelChannel(eChannel, NiTexelFormat::REPR_FLOAT, ucBits);
}
constexpr NiTexelFormat::ChannelSpec TexelHalf(std::int32_t eChannel, std::uint8_t ucBits)
{
    return TexelChannel(eChannel, NiTexelFormat::REPR_HALF, ucBits);
}
constexpr NiTexelFormat::ChannelSpec TexelPadding(std::uint8_t ucBits)
{
    return TexelChannel(NiTexelFormat::CH_PADDING, NiTexelFormat::REPR_UNKNOWN, ucBits);
}

// A known format: masks as a little-endian integer, channels in spec order, unnamed trailing specs empty.
constexpr NiTexelFormat MakeTexel(std::uint8_t ucBitsPerPixel, std::int32_t eKind, NiTexelFormat::ChannelSpec kSpec0,
                                  NiTexelFormat::ChannelSpec kSpec1 = kTexelNoChannel,
                                  NiTexelFormat::ChannelSpec kSpec2 = kTexelNoChannel,
                                  NiTexelFormat::ChannelSpec kSpec3 = kTexelNoChannel)
{
    // Formats built here get the little-endian flag, so ComputeChannelMaskShift takes its direct
    // path and the first spec starts at bit 0. BGR16_565 has widths 5, 6 and 5, giving blue
    // 0x001F, green 0x07E0 and red 0xF800.
    return NiTexelFormat(NiTexelFormat::FLAG_LITTLE_ENDIAN_MASKS, ucBitsPerPixel, eKind, kSpec0, kSpec1, kSpec2,
                         kSpec3);
}

// Scene-file versions that change the format's fields.
constexpr std::uint32_t VERSION_MASK_LAYOUT_LAST = 0x0A030002;     // 10.3.0.2
// One byte per version part lets these compare in order as plain integers: 0x0A00010B holds 10, 0,
// 1 and 11, and lies below 0x0A030002.
constexpr std::uint32_t VERSION_THIRD_DISCARDED_WORD = 0x0A00010B; // 10.0.1.11
} // namespace

// The known formats: constant-initialised, so they are usable before any start-up code runs.
constinit const NiTexelFormat NiTexelFormat::PAL4 = MakeTexel(4, TK_PAL, TexelChannel(CH_INDEX, REPR_INDEX, 4));
constinit const NiTexelFormat NiTexelFormat::PALA4 = MakeTexel(4, TK_PALA, TexelChannel(CH_INDEX, REPR_INDEX, 4));
constinit const NiTexelFormat NiTexelFormat::PAL8 = MakeTexel(8, TK_PAL, TexelChannel(CH_INDEX, REPR_INDEX, 8));
constinit const NiTexelFormat NiTexelFormat::PALA8 = MakeTexel(8, TK_PALA, TexelChannel(CH_INDEX, REPR_INDEX, 8));
// The spec widths of each uncompressed entry add up to its pixel size, here 8 + 8 + 8 + 8 = 32.
// Bits that carry no data are listed as padding to keep the sum right.
constinit const NiTexelFormat NiTexelFormat::RGBA32 = MakeTexel(
    32, TK_RGBA, TexelUnorm(CH_RED, 8), TexelUnorm(CH_GREEN, 8), TexelUnorm(CH_BLUE, 8), TexelUnorm(CH_ALPHA, 8));
constinit const NiTexelFormat NiTexelFormat::RGB24 =
    MakeTexel(24, TK_RGB, TexelUnorm(CH_RED, 8), TexelUnorm(CH_GREEN, 8), TexelUnorm(CH_BLUE, 8));
constinit const NiTexelFormat NiTexelFormat::RGBA16_5551 = MakeTexel(
    16, TK_RGBA, TexelUnorm(CH_RED, 5), TexelUnorm(CH_GREEN, 5), TexelUnorm(CH_BLUE, 5), TexelUnorm(CH_ALPHA, 1));
constinit const NiTexelFormat NiTexelFormat::BGRA16_5551 = MakeTexel(
    16, TK_RGBA, TexelUnorm(CH_BLUE, 5), TexelUnorm(CH_GREEN, 5), TexelUnorm(CH_RED, 5), TexelUnorm(CH_ALPHA, 1));
constinit const NiTexelFormat NiTexelFormat::BUMP16 =
    MakeTexel(16, TK_BUMP, TexelUnorm(CH_OFFSET_U, 8), TexelUnorm(CH_OFFSET_V, 8));
constinit const NiTexelFormat NiTexelFormat::BUMPLUMA32 =
    MakeTexel(32, TK_BUMPLUMA, TexelUnorm(CH_OFFSET_U, 8), TexelUnorm(CH_OFFSET_V, 8),
              TexelChannel(CH_LUMA, REPR_UNORM, 8, false), TexelChannel(CH_PADDING, REPR_UNKNOWN, 8, false));
// Block-compressed data has no per-pixel channel layout, so pixel size and channel width are both
// 0 and mask queries on this format return 0.
constinit const NiTexelFormat NiTexelFormat::DXT1 =
    MakeTexel(0, TK_DXT1, TexelChannel(CH_COMPRESSED, REPR_COMPRESSED, 0));
constinit const NiTexelFormat NiTexelFormat::DXT3 =
    MakeTexel(0, TK_DXT3, TexelChannel(CH_COMPRESSED, REPR_COMPRESSED, 0));
constinit const NiTexelFormat NiTexelFormat::DXT5 =
    MakeTexel(0, TK_DXT5, TexelChannel(CH_COMPRESSED, REPR_COMPRESSED, 0));
// Only a channel that starts below bit 32 can have a mask: red gets 0xFFFFFFFF, while green, blue
// and alpha start at 32, 64 and 96 and get mask 0 and shift 0.
constinit const NiTexelFormat NiTexelFormat::RGBA128F = MakeTexel(
    128, TK_RGBA, TexelFloat(CH_RED, 32), TexelFloat(CH_GREEN, 32), TexelFloat(CH_BLUE, 32), TexelFloat(CH_ALPHA, 32));
constinit const NiTexelFormat NiTexelFormat::RGBA64H = MakeTexel(
    64, TK_RGBA, TexelHalf(CH_RED, 16), TexelHalf(CH_GREEN, 16), TexelHalf(CH_BLUE, 16), TexelHalf(CH_ALPHA, 16));
constinit const NiTexelFormat NiTexelFormat::R32F = MakeTexel(32, TK_ONE_CHANNEL, TexelFloat(CH_RED, 32));
constinit const NiTexelFormat NiTexelFormat::RG32H =
    MakeTexel(32, TK_TWO_CHANNEL, TexelHalf(CH_RED, 16), TexelHalf(CH_GREEN, 16));
constinit const NiTexelFormat NiTexelFormat::RG64F =
    MakeTexel(64, TK_TWO_CHANNEL, TexelFloat(CH_RED, 32), TexelFloat(CH_GREEN, 32));
constinit const NiTexelFormat NiTexelFormat::R16H = MakeTexel(16, TK_ONE_CHANNEL, TexelHalf(CH_RED, 16));
constinit const NiTexelFormat NiTexelFormat::K15_8 = MakeTexel(8, TK_ONE_CHANNEL, TexelUnorm(CH_KIND_15, 8));
constinit const NiTexelFormat NiTexelFormat::A8 = MakeTexel(8, TK_ONE_CHANNEL, TexelUnorm(CH_ALPHA, 8));
constinit const NiTexelFormat NiTexelFormat::BGRX10_233 =
    MakeTexel(10, TK_RGB, TexelUnorm(CH_BLUE, 2), TexelUnorm(CH_GREEN, 3), TexelUnorm(CH_RED, 3), TexelPadding(2));
constinit const NiTexelFormat NiTexelFormat::BGRA16_2338 = MakeTexel(
    16, TK_RGBA, TexelUnorm(CH_BLUE, 2), TexelUnorm(CH_GREEN, 3), TexelUnorm(CH_RED, 3), TexelUnorm(CH_ALPHA, 8));
constinit const NiTexelFormat NiTexelFormat::RGBX16_5551 =
    MakeTexel(16, TK_RGB, TexelUnorm(CH_RED, 5), TexelUnorm(CH_GREEN, 5), TexelUnorm(CH_BLUE, 5), TexelPadding(1));
constinit const NiTexelFormat NiTexelFormat::BGRX16_5551 =
    MakeTexel(16, TK_RGB, TexelUnorm(CH_BLUE, 5), TexelUnorm(CH_GREEN, 5), TexelUnorm(CH_RED, 5), TexelPadding(1));
constinit const NiTexelFormat NiTexelFormat::BGR16_565 =
    MakeTexel(16, TK_RGB, TexelUnorm(CH_BLUE, 5), TexelUnorm(CH_GREEN, 6), TexelUnorm(CH_RED, 5));
// Built from the same arguments as RGBA16_5551, so operator== finds the two equal; only the
// address or the table index tells them apart. BGRA16_5551B, BGRX16_5551B and UVLX32B pair up with
// BGRA16_5551, BGRX16_5551 and BUMPLUMA32 in the same way.
constinit const NiTexelFormat NiTexelFormat::RGBA16_5551B = MakeTexel(
    16, TK_RGBA, TexelUnorm(CH_RED, 5), TexelUnorm(CH_GREEN, 5), TexelUnorm(CH_BLUE, 5), TexelUnorm(CH_ALPHA, 1));
constinit const NiTexelFormat NiTexelFormat::BGRA16_5551B = MakeTexel(
    16, TK_RGBA, TexelUnorm(CH_BLUE, 5), TexelUnorm(CH_GREEN, 5), TexelUnorm(CH_RED, 5), TexelUnorm(CH_ALPHA, 1));
constinit const NiTexelFormat NiTexelFormat::BGRX16_5551B =
    MakeTexel(16, TK_RGB, TexelUnorm(CH_BLUE, 5), TexelUnorm(CH_GREEN, 5), TexelUnorm(CH_RED, 5), TexelPadding(1));
constinit const NiTexelFormat NiTexelFormat::BGRA16_4444 = MakeTexel(
    16, TK_RGBA, TexelUnorm(CH_BLUE, 4), TexelUnorm(CH_GREEN, 4), TexelUnorm(CH_RED, 4), TexelUnorm(CH_ALPHA, 4));
constinit const NiTexelFormat NiTexelFormat::BGRX16_4444 = MakeTexel(
    16, TK_RGB, TexelUnorm(CH_BLUE, 4), TexelUnorm(CH_GREEN, 4), TexelUnorm(CH_RED, 4), TexelUnorm(CH_PADDING, 4));
constinit const NiTexelFormat NiTexelFormat::BGR24 =
    MakeTexel(24, TK_RGB, TexelUnorm(CH_BLUE, 8), TexelUnorm(CH_GREEN, 8), TexelUnorm(CH_RED, 8));
constinit const NiTexelFormat NiTexelFormat::BGRA32 = MakeTexel(
    32, TK_RGBA, TexelUnorm(CH_BLUE, 8), TexelUnorm(CH_GREEN, 8), TexelUnorm(CH_RED, 8), TexelUnorm(CH_ALPHA, 8));
constinit const NiTexelFormat NiTexelFormat::ARGB32 = MakeTexel(
    32, TK_RGBA, TexelUnorm(CH_ALPHA, 8), TexelUnorm(CH_RED, 8), TexelUnorm(CH_GREEN, 8), TexelUnorm(CH_BLUE, 8));
constinit const NiTexelFormat NiTexelFormat::BGRX32 =
    MakeTexel(32, TK_RGB, TexelUnorm(CH_BLUE, 8), TexelUnorm(CH_GREEN, 8), TexelUnorm(CH_RED, 8), TexelPadding(8));
constinit const NiTexelFormat NiTexelFormat::RGBX32 =
    MakeTexel(32, TK_RGB, TexelUnorm(CH_RED, 8), TexelUnorm(CH_GREEN, 8), TexelUnorm(CH_BLUE, 8), TexelPadding(8));
constinit const NiTexelFormat NiTexelFormat::RGBA32_1010102 = MakeTexel(
    32, TK_RGBA, TexelUnorm(CH_RED, 10), TexelUnorm(CH_GREEN, 10), TexelUnorm(CH_BLUE, 10), TexelUnorm(CH_ALPHA, 2));
constinit const NiTexelFormat NiTexelFormat::BGRA32_1010102 = MakeTexel(
    32, TK_RGBA, TexelUnorm(CH_BLUE, 10), TexelUnorm(CH_GREEN, 10), TexelUnorm(CH_RED, 10), TexelUnorm(CH_ALPHA, 2));
constinit const NiTexelFormat NiTexelFormat::RGBA32_F101010_2 = MakeTexel(
    32, TK_RGBA, TexelFloat(CH_RED, 10), TexelFloat(CH_GREEN, 10), TexelFloat(CH_BLUE, 10), TexelUnorm(CH_ALPHA, 2));
constinit const NiTexelFormat NiTexelFormat::GR32_1616 =
    MakeTexel(32, TK_TWO_CHANNEL, TexelUnorm(CH_GREEN, 16), TexelUnorm(CH_RED, 16));
constinit const NiTexelFormat NiTexelFormat::UVL16_556 =
    MakeTexel(16, TK_BUMPLUMA, TexelUnorm(CH_OFFSET_U, 5), TexelUnorm(CH_OFFSET_V, 5),
              TexelChannel(CH_LUMA, REPR_UNORM, 6, false), TexelChannel(CH_EMPTY, REPR_UNKNOWN, 0, false));
constinit const NiTexelFormat NiTexelFormat::IA16 =
    MakeTexel(16, TK_TWO_CHANNEL, TexelChannel(CH_INDEX, REPR_INDEX, 8), TexelUnorm(CH_ALPHA, 8));
constinit const NiTexelFormat NiTexelFormat::L8 = MakeTexel(8, TK_ONE_CHANNEL, TexelUnorm(CH_LUMA, 8));
constinit const NiTexelFormat NiTexelFormat::L16 = MakeTexel(16, TK_ONE_CHANNEL, TexelUnorm(CH_LUMA, 16));
constinit const NiTexelFormat NiTexelFormat::LA16 =
    MakeTexel(16, TK_TWO_CHANNEL, TexelUnorm(CH_LUMA, 8), TexelUnorm(CH_ALPHA, 8));
constinit const NiTexelFormat NiTexelFormat::LA8_44 =
    MakeTexel(8, TK_TWO_CHANNEL, TexelUnorm(CH_LUMA, 4), TexelUnorm(CH_ALPHA, 4));
constinit const NiTexelFormat NiTexelFormat::UVWQ32 =
    MakeTexel(32, TK_BUMP, TexelUnorm(CH_OFFSET_U, 8), TexelUnorm(CH_OFFSET_V, 8), TexelUnorm(CH_OFFSET_W, 8),
              TexelUnorm(CH_OFFSET_Q, 8));
constinit const NiTexelFormat NiTexelFormat::UV32_1616 =
    MakeTexel(32, TK_BUMP, TexelUnorm(CH_OFFSET_U, 16), TexelUnorm(CH_OFFSET_V, 16));
constinit const NiTexelFormat NiTexelFormat::UVW32_101111 =
    MakeTexel(32, TK_BUMP, TexelUnorm(CH_OFFSET_U, 10), TexelUnorm(CH_OFFSET_V, 11), TexelUnorm(CH_OFFSET_W, 11));
constinit const NiTexelFormat NiTexelFormat::UVLX32B =
    MakeTexel(32, TK_BUMPLUMA, TexelUnorm(CH_OFFSET_U, 8), TexelUnorm(CH_OFFSET_V, 8),
              TexelChannel(CH_LUMA, REPR_UNORM, 8, false), TexelChannel(CH_PADDING, REPR_UNKNOWN, 8, false));
constinit const NiTexelFormat NiTexelFormat::UVWA32_1010102 =
    MakeTexel(32, TK_BUMP, TexelUnorm(CH_OFFSET_U, 10), TexelUnorm(CH_OFFSET_V, 10), TexelUnorm(CH_OFFSET_W, 10),
              TexelUnorm(CH_ALPHA, 2));
// The X entries give a pixel size and no data channel. With padding as the sole spec,
// GetChannelMasks reports mask 0 and loss 8 for the three colours and alpha.
constinit const NiTexelFormat NiTexelFormat::X0 = MakeTexel(0, TK_ONE_CHANNEL, TexelPadding(0));
constinit const NiTexelFormat NiTexelFormat::X16 = MakeTexel(16, TK_ONE_CHANNEL, TexelPadding(16));
constinit const NiTexelFormat NiTexelFormat::X32 = MakeTexel(32, TK_ONE_CHANNEL, TexelPadding(32));
constinit const NiTexelFormat NiTexelFormat::X64 = MakeTexel(64, TK_ONE_CHANNEL, TexelPadding(64));
constinit const NiTexelFormat NiTexelFormat::D16 = MakeTexel(16, TK_DEPTH, TexelUnorm(CH_DEPTH, 16));
constinit const NiTexelFormat NiTexelFormat::D32 = MakeTexel(32, TK_DEPTH, TexelUnorm(CH_DEPTH, 32));
constinit const NiTexelFormat NiTexelFormat::SD16_1_15 =
    MakeTexel(16, TK_DEPTH, TexelUnorm(CH_STENCIL, 1), TexelUnorm(CH_DEPTH, 15));
constinit const NiTexelFormat NiTexelFormat::SD32_8_24 =
    MakeTexel(32, TK_DEPTH, TexelUnorm(CH_STENCIL, 8), TexelUnorm(CH_DEPTH, 24));
constinit const NiTexelFormat NiTexelFormat::XD32_8_24 =
    MakeTexel(32, TK_DEPTH, TexelUnorm(CH_PADDING, 8), TexelUnorm(CH_DEPTH, 24));
// Padding between two channels has to be listed in place: depth starts at 4 + 4 = 8, giving mask
// 0xFFFFFF00 and shift 8. Without the padding spec it would start at bit 4.
constinit const NiTexelFormat NiTexelFormat::SXD32_4_4_24 =
    MakeTexel(32, TK_DEPTH, TexelUnorm(CH_STENCIL, 4), TexelUnorm(CH_PADDING, 4), TexelUnorm(CH_DEPTH, 24));

namespace
{
// The position in this array is the index that GetKnownFormat takes, so inserting or reordering
// entries changes what existing indices mean. KNOWN_FORMAT_COUNT fixes the size: with too few
// entries the tail is null, with too many the code does not compile.
const NiTexelFormat* const g_apkKnownTexelFormats[NiTexelFormat::KNOWN_FORMAT_COUNT] = {
    &NiTexelFormat::PAL4,
    &NiTexelFormat::PALA4,
    &NiTexelFormat::PAL8,
    &NiTexelFormat::PALA8,
    &NiTexelFormat::RGBA32,
    &NiTexelFormat::RGB24,
    &NiTexelFormat::RGBA16_5551,
    &NiTexelFormat::BGRA16_5551,
    &NiTexelFormat::BUMP16,
    &NiTexelFormat::BUMPLUMA32,
    &NiTexelFormat::DXT1,
    &NiTexelFormat::DXT3,
    &NiTexelFormat::DXT5,
    &NiTexelFormat::RGBA128F,
    &NiTexelFormat::RGBA64H,
    &NiTexelFormat::R32F,
    &NiTexelFormat::RG32H,
    &NiTexelFormat::RG64F,
    &NiTexelFormat::R16H,
    &NiTexelFormat::K15_8,
    &NiTexelFormat::A8,
    &NiTexelFormat::BGRX10_233,
    &NiTexelFormat::BGRA16_2338,
    &NiTexelFormat::RGBX16_5551,
    &NiTexelFormat::BGRX16_5551,
    &NiTexelFormat::BGR16_565,
    &NiTexelFormat::RGBA16_5551B,
    &NiTexelFormat::BGRA16_5551B,
    &NiTexelFormat::BGRX16_5551B,
    &NiTexelFormat::BGRA16_4444,
    &NiTexelFormat::BGRX16_4444,
    &NiTexelFormat::BGR24,
    &NiTexelFormat::BGRA32,
    &NiTexelFormat::ARGB32,
    &NiTexelFormat::BGRX32,
    &NiTexelFormat::RGBX32,
    &NiTexelFormat::RGBA32_1010102,
    &NiTexelFormat::BGRA32_1010102,
    &NiTexelFormat::RGBA32_F101010_2,
    &NiTexelFormat::GR32_1616,
    &NiTexelFormat::UVL16_556,
    &NiTexelFormat::IA16,
    &NiTexelFormat::L8,
    &NiTexelFormat::L16,
    &NiTexelFormat::LA16,
    &NiTexelFormat::LA8_44,
    &NiTexelFormat::UVWQ32,
    &NiTexelFormat::UV32_1616,
    &NiTexelFormat::UVW32_101111,
    &NiTexelFormat::UVLX32B,
    &NiTexelFormat::UVWA32_1010102,
    &NiTexelFormat::X0,
    &NiTexelFormat::X16,
    &NiTexelFormat::X32,
    &NiTexelFormat::X64,
    &NiTexelFormat::D16,
    &NiTexelFormat::D32,
    &NiTexelFormat::SD16_1_15,
    &NiTexelFormat::SD32_8_24,
    &NiTexelFormat::XD32_8_24,
    &NiTexelFormat::SXD32_4_4_24};
}

const NiTexelFormat* NiTexelFormat::GetKnownFormat(std::uint32_t uiIndex)
{
    return uiIndex < KNOWN_FORMAT_COUNT ? g_apkKnownTexelFormats[uiIndex] : nullptr;
}

// Maps an older kind, pixel size and four masks (red, green, blue, alpha) to a known format,
// returned as a copy. Where masks are compared, they must match exactly. Input that fits none of
// the cases keeps only its pixel size and becomes TK_UNKNOWN.
NiTexelFormat NiTexelFormat::FromMasks(std::int32_t eKind, std::uint8_t ucBitsPerPixel, const std::uint32_t auiMasks[4])
{
    const std::uint32_t uiR = auiMasks[0], uiG = auiMasks[1], uiB = auiMasks[2], uiA = auiMasks[3];
    const NiTexelFormat* pkKnown = nullptr;
    switch (eKind)
    {
    case TK_RGB:
        if (ucBitsPerPixel == 16 && uiR == 0xF800 && uiG == 0x07E0 && uiB == 0x001F && uiA == 0)
            pkKnown = &BGR16_565;
        else if (ucBitsPerPixel == 24 && uiR == 0x0000FF && uiG == 0x00FF00 && uiB == 0xFF0000 && uiA == 0)
            pkKnown = &RGB24;
        else if (ucBitsPerPixel == 24 && uiR == 0xFF0000 && uiG == 0x00FF00 && uiB == 0x0000FF && uiA == 0)
            pkKnown = &BGR24;
        break;
    case TK_RGBA:
        if (ucBitsPerPixel == 16)
        {
            if (uiR == 0x001F && uiG == 0x03E0 && uiB == 0x7C00 && uiA == 0x8000)
                pkKnown = &RGBA16_5551;
            else if (uiR == 0x7C00 && uiG == 0x03E0 && uiB == 0x001F && uiA == 0x8000)
                pkKnown = &BGRA16_5551;
            else if (uiR == 0x0F00 && uiG == 0x00F0 && uiB == 0x000F && uiA == 0xF000)
                pkKnown = &BGRA16_4444;
        }
        else if (ucBitsPerPixel == 32)
        {
            // Only BGRA32 is recognised by its masks; any other mask set of a 32-bit TK_RGBA
            // format becomes RGBA32, so this branch never ends in TK_UNKNOWN.
            if (uiR == 0x00FF0000 && uiG == 0x0000FF00 && uiB == 0x000000FF && uiA == 0xFF000000)
                pkKnown = &BGRA32;
            else
                pkKnown = &RGBA32;
        }
        break;
    case TK_PAL:
        if (ucBitsPerPixel == 8)
            pkKnown = &PAL8;
        break;
    case TK_PALA:
        if (ucBitsPerPixel == 8)
            pkKnown = &PALA8;
        break;
    // From here on the kind alone decides. The masks and pixel size passed in are ignored, and the
    // result carries the table entry's own pixel size, which is 0 for the DXT formats.
    case TK_DXT1:
        pkKnown = &DXT1;
        break;
    case TK_DXT3:
        pkKnown = &DXT3;
        break;
    case TK_DXT5:
        pkKnown = &DXT5;
        break;
    case TK_BUMP:
        pkKnown = &BUMP16;
        break;
    case TK_BUMPLUMA:
        pkKnown = &BUMPLUMA32;
        break;
    default:
        break;
    }
    if (pkKnown)
        return *pkKnown;

    NiTexelFormat kFormat;
    kFormat.m_ucBitsPerPixel = ucBitsPerPixel;
    kFormat.m_eKind = TK_UNKNOWN;
    return kFormat;
}

// Builds a format from masks without consulting the known table. Only the order and width of the
// masks survive, so positions come out right when the colour masks are contiguous and follow one
// another from bit 0. Red 0xF800, green 0x07E0 and blue 0x001F sort to blue, green, red with
// widths 5, 6 and 5, the channels of BGR16_565.
NiTexelFormat NiTexelFormat::FromRGBAMasks(std::uint8_t ucBitsPerPixel, std::uint32_t uiRed, std::uint32_t uiGreen,
                                           std::uint32_t uiBlue, std::uint32_t uiAlpha)
{
    struct Colour
    {
        std::uint32_t uiMask;
        std::int32_t eChannel;
    };
    Colour akColours[3] = {{uiRed, CH_RED}, {uiGreen, CH_GREEN}, {uiBlue, CH_BLUE}};
    // For masks that are separate runs of bits, numeric order is the order from low to high bits,
    // which is the spec order the mask queries rely on. Zero masks sort first and are skipped
    // below.
    std::stable_sort(akColours, akColours + 3,
                     [](const Colour& kA, const Colour& kB) { return kA.uiMask < kB.uiMask; });

    NiTexelFormat kFormat(FLAG_LITTLE_ENDIAN_MASKS, ucBitsPerPixel, uiAlpha ? TK_RGBA : TK_RGB, kTexelNoChannel,
                          kTexelNoChannel, kTexelNoChannel, kTexelNoChannel);
    std::uint32_t uiSpec = 0;
    for (const Colour& kColour : akColours)
    {
        // Skipping absent colours keeps the specs packed: with red and blue only, they take
        // indices 0 and 1, and alpha, if present, takes 2.
        if (kColour.uiMask)
            kFormat.m_akChannels[uiSpec++] =
                TexelChannel(kColour.eChannel, REPR_UNORM, static_cast<std::uint8_t>(std::popcount(kColour.uiMask)));
    }
    if (uiAlpha)
        kFormat.m_akChannels[uiSpec] =
            TexelChannel(CH_ALPHA, REPR_UNORM, static_cast<std::uint8_t>(std::popcount(uiAlpha)));
    return kFormat;
}

namespace
{
// Mask and shift of one channel found at spec index uiSpec, with uiSum bits below it. Formats read from files may
// name channel widths and positions past 32 bits: such a channel gets mask 0 and shift 0 rather than an
// out-of-range shift.
void ComputeChannelMaskShift(const NiTexelFormat& kFormat, std::uint32_t uiSum, std::uint32_t uiBits,
                             std::uint32_t& uiMask, std::uint8_t& ucShift)
{
    uiMask = 0;
    ucShift = 0;
    // A sum of 32 or more puts the channel wholly above a 32-bit mask. Ruling it out also keeps
    // the left shift by uiSum at 31 or less.
    if (uiBits == 0 || uiSum >= 32)
        return;
    // Done in 64 bits because a channel may run past bit 31; what lies above is then cut off, so
    // 16 bits starting at bit 24 leave 0xFF000000. Widths of 32 and more use the full mask
    // directly, since a width of 64 or more would be an undefined shift even here.
    const std::uint64_t uiRaw = ((uiBits >= 32 ? 0xFFFFFFFFull : ((1ull << uiBits) - 1)) << uiSum) & 0xFFFFFFFFull;
    if (kFormat.HasLittleEndianMasks())
    {
        uiMask = static_cast<std::uint32_t>(uiRaw);
        ucShift = static_cast<std::uint8_t>(uiSum);
        return;
    }
    const std::uint32_t uiBitsPerPixel = kFormat.GetBitsPerPixel();
    // The byte-swapped path needs a pixel of 1 to 32 bits with the channel inside it. A pixel size
    // of 0 would make the right shift below 32, which is undefined, and a channel past the end
    // would make the subtraction wrap.
    if (uiBitsPerPixel == 0 || uiBitsPerPixel > 32 || uiBits + uiSum > uiBitsPerPixel)
        return;
    // The swap moves the first byte to the top and the right shift drops the bytes the pixel does
    // not have. For an 8-bit first channel of a 24-bit pixel, 0xFF becomes 0xFF000000 and then
    // 0xFF0000, and the shift is 24 - 8 - 0 = 16.
    uiMask = __builtin_bswap32(static_cast<std::uint32_t>(uiRaw)) >> (32 - uiBitsPerPixel);
    ucShift = static_cast<std::uint8_t>(uiBitsPerPixel - uiBits - uiSum);
}

// Mask and shift of the first spec of that channel kind (the bits of the specs before it lie below it); both 0
// when the format has no such channel.
void FindChannelMaskShift(const NiTexelFormat& kFormat, std::int32_t eChannel, std::uint32_t& uiMask,
                          std::uint8_t& ucShift)
{
    // Callers such as GetChannelMask pass uninitialised variables, so both outputs need a value
    // even when the loop finds nothing.
    uiMask = 0;
    ucShift = 0;
    std::uint32_t uiSum = 0;
    for (std::uint32_t i = 0; i < NiTexelFormat::CHANNEL_COUNT; i++)
    {
        const NiTexelFormat::ChannelSpec& kSpec = kFormat.GetChannel(i);
        if (kSpec.eChannel == eChannel)
        {
            ComputeChannelMaskShift(kFormat, uiSum, kSpec.ucBits, uiMask, ucShift);
            return;
        }
        uiSum += kSpec.ucBits;
    }
}
} // namespace

std::uint32_t NiTexelFormat::GetChannelMask(std::int32_t eChannel) const
{
    std::uint32_t uiMask;
    std::uint8_t ucShift;
    FindChannelMaskShift(*this, eChannel, uiMask, ucShift);
    return uiMask;
}

// A result of 0 is ambiguous: it is the shift of a channel at bit 0 as well as of a missing one,
// so a caller has to look at the mask to tell them apart.
std::uint8_t NiTexelFormat::GetChannelShift(std::int32_t eChannel) const
{
    std::uint32_t uiMask;
    std::uint8_t ucShift;
    FindChannelMaskShift(*this, eChannel, uiMask, ucShift);
    return ucShift;
}

// Reports the stored width of the first matching spec unclamped, up to 255 for one read from a
// stream. It can be non-zero where the mask is 0, as for green in RGBA128F.
std::uint8_t NiTexelFormat::GetChannelBits(std::int32_t eChannel) const
{
    for (const ChannelSpec& kSpec : m_akChannels)
    {
        if (kSpec.eChannel == eChannel)
            return kSpec.ucBits;
    }
    return 0;
}

// Collects mask, shift and loss for red, green, blue and alpha, in that index order. Loss is 8
// minus the channel width, so it is negative for channels wider than a byte: BGR16_565 gives 3, 2,
// 3 and, for the missing alpha, 8; RGBA32_1010102 gives -2 three times and then 6.
NiChannelMasks NiTexelFormat::GetChannelMasks() const
{
    NiChannelMasks kMasks;
    const std::int32_t aeChannels[4] = {CH_RED, CH_GREEN, CH_BLUE, CH_ALPHA};
    for (std::uint32_t i = 0; i < 4; i++)
    {
        FindChannelMaskShift(*this, aeChannels[i], kMasks.auiMask[i], kMasks.aucShift[i]);
        // Widths past 32 bits carry no usable mask (see ComputeChannelMaskShift); clamp so the loss stays small.
        const std::uint32_t uiBits = std::min<std::uint32_t>(GetChannelBits(aeChannels[i]), 32);
        // After the clamp the value lies between -24 and 8 and fits the signed byte; a raw width
        // of 255 would give -247, which does not.
        kMasks.acLoss[i] = static_cast<std::int8_t>(8 - static_cast<std::int32_t>(uiBits));
    }
    return kMasks;
}

// A renderer format of -1 acts as a wildcard, so equality is not transitive: formats with 5 and 7
// can both equal one with -1, yet not each other. That makes it unfit as the key comparison of a
// hashed container. m_uiRendererExtra takes no part.
bool NiTexelFormat::operator==(const NiTexelFormat& kOther) const
{
    if (m_eKind != kOther.m_eKind || m_ucFlags != kOther.m_ucFlags || m_iLayoutWord != kOther.m_iLayoutWord ||
        m_ucBitsPerPixel != kOther.m_ucBitsPerPixel)
        return false;
    if (m_iRendererFormat != kOther.m_iRendererFormat && m_iRendererFormat != -1 && kOther.m_iRendererFormat != -1)
        return false;
    for (std::uint32_t i = 0; i < CHANNEL_COUNT; i++)
    {
        if (!(m_akChannels[i] == kOther.m_akChannels[i]))
            return false;
    }
    return true;
}

// Reads one of two layouts chosen by file version, and checks none of the values. Widths and
// positions may thus be out of range, which is why ComputeChannelMaskShift and GetChannelMasks
// guard against them.
void NiTexelFormat::ReadFields(NiObjectStream& kStream)
{
    const std::uint32_t uiVersion = kStream.GetFileVersion();
    if (uiVersion <= VERSION_MASK_LAYOUT_LAST)
    {
        std::uint32_t uiKind = 0, uiBits = 0, uiDiscard = 0;
        std::uint32_t auiMasks[4] = {};
        kStream.ReadValue(uiKind);
        kStream.ReadArray(auiMasks, 4);
        kStream.ReadValue(uiBits);
        kStream.ReadValue(uiDiscard);
        kStream.ReadValue(uiDiscard);
        if (uiVersion >= VERSION_THIRD_DISCARDED_WORD)
            kStream.ReadValue(uiDiscard);
        *this = FromMasks(static_cast<std::int32_t>(uiKind), static_cast<std::uint8_t>(uiBits), auiMasks);
        return;
    }

    std::uint32_t uiKind = 0;
    kStream.ReadValue(uiKind);
    m_eKind = static_cast<std::int32_t>(uiKind);
    kStream.ReadValue(m_ucBitsPerPixel);
    kStream.ReadValue(m_iRendererFormat);
    kStream.ReadValue(m_uiRendererExtra);
    kStream.ReadValue(m_ucFlags);
    kStream.ReadValue(m_iLayoutWord);
    for (ChannelSpec& kSpec : m_akChannels)
    {
        std::uint32_t uiChannel = 0, uiRepr = 0;
        // Read as a byte and then tested, because a bool must not hold a raw value other than 0 or
        // 1. A stored 5 becomes true and is written back as 1.
        std::uint8_t ucFlag = 0;
        kStream.ReadValue(uiChannel);
        kStream.ReadValue(uiRepr);
        kStream.ReadValue(kSpec.ucBits);
        kStream.ReadValue(ucFlag);
        kSpec.eChannel = static_cast<std::int32_t>(uiChannel);
        kSpec.eRepresentation = static_cast<std::int32_t>(uiRepr);
        kSpec.bFlag = ucFlag != 0;
    }
}

// Writes the newer layout without looking at a version, in the field order ReadFields uses after
// its version check, so the two must change together. The output reads back correctly only when
// the reading stream reports a version above 10.3.0.2.
void NiTexelFormat::WriteFields(NiObjectStream& kStream) const
{
    kStream.WriteValue(static_cast<std::uint32_t>(m_eKind));
    kStream.WriteValue(m_ucBitsPerPixel);
    kStream.WriteValue(m_iRendererFormat);
    kStream.WriteValue(m_uiRendererExtra);
    kStream.WriteValue(m_ucFlags);
    kStream.WriteValue(m_iLayoutWord);
    // Unused specs are written too: the stream holds no count, and ReadFields loops over the whole
    // array.
    for (const ChannelSpec& kSpec : m_akChannels)
    {
        kStream.WriteValue(static_cast<std::uint32_t>(kSpec.eChannel));
        kStream.WriteValue(static_cast<std::uint32_t>(kSpec.eRepresentation));
        kStream.WriteValue(kSpec.ucBits);
        kStream.WriteValue(static_cast<std::uint8_t>(kSpec.bFlag ? 1 : 0));
    }
}
