// NiDX9PixelFormatMapping: the forward rules by kind and bit count, and the static description of every Direct3D
// format the renderer meets.
#include "NiDX9PixelFormatMapping.h"

#include <new>

#include "NiEngineAlloc.h"
#include "NiTexelFormat.h"

namespace
{
using Spec = NiTexelFormat::ChannelSpec;

// The sign flag defaults to true; in the table only the luma channels of L6V5U5 and X8L8V8U8 pass
// false.
constexpr Spec Unorm(std::int32_t eChannel, std::uint8_t ucBits, bool bSigned = true)
{
    return Spec{eChannel, NiTexelFormat::REPR_UNORM, ucBits, bSigned};
}
constexpr Spec Half(std::int32_t eChannel, std::uint8_t ucBits)
{
    return Spec{eChannel, NiTexelFormat::REPR_HALF, ucBits, true};
}
constexpr Spec Float(std::int32_t eChannel, std::uint8_t ucBits)
{
    return Spec{eChannel, NiTexelFormat::REPR_FLOAT, ucBits, true};
}
// Covers a whole layout that the records do not break down: D24FS8, for example, becomes one
// unused 32-bit channel, so the size is kept while its channels stay unnamed.
constexpr Spec UnknownPadding(std::uint8_t ucBits)
{
    return Spec{NiTexelFormat::CH_PADDING, NiTexelFormat::REPR_UNKNOWN, ucBits, true};
}
// Fills the places a format leaves over, so that each record still gives four channel specs.
constexpr Spec None()
{
    return Spec{};
}

// The one-letter aliases keep table rows short. A Direct3D name such as A8R8G8B8 runs from the top
// bits down, while its row runs from bit 0 up, so there the order is B, G, R, A.
constexpr std::int32_t R = NiTexelFormat::CH_RED;
constexpr std::int32_t G = NiTexelFormat::CH_GREEN;
constexpr std::int32_t B = NiTexelFormat::CH_BLUE;
constexpr std::int32_t A = NiTexelFormat::CH_ALPHA;
constexpr std::int32_t X = NiTexelFormat::CH_PADDING;
constexpr std::int32_t U = NiTexelFormat::CH_OFFSET_U;
constexpr std::int32_t V = NiTexelFormat::CH_OFFSET_V;
constexpr std::int32_t W = NiTexelFormat::CH_OFFSET_W;
constexpr std::int32_t Q = NiTexelFormat::CH_OFFSET_Q;
constexpr std::int32_t L = NiTexelFormat::CH_LUMA;
constexpr std::int32_t P = NiTexelFormat::CH_INDEX;
constexpr std::int32_t D = NiTexelFormat::CH_DEPTH;
constexpr std::int32_t S = NiTexelFormat::CH_STENCIL;

// Shared by all records here, the unknown description included.
constexpr std::uint8_t kucFlags = NiTexelFormat::FLAG_LITTLE_ENDIAN_MASKS;

// Pairs a Direct3D format with its complete record, so a lookup needs only a comparison and a
// copy.
struct D3DFormatPixelDescription
{
    D3DFORMAT eFormat;
    NiTexelFormat kFormat;
};

// Channels from the least significant bits upward.
constexpr D3DFormatPixelDescription kakPixelDescriptions[] = {
    {D3DFMT_R8G8B8, {kucFlags, 24, NiTexelFormat::TK_RGB, Unorm(B, 8), Unorm(G, 8), Unorm(R, 8), None()}},
    {D3DFMT_A8R8G8B8, {kucFlags, 32, NiTexelFormat::TK_RGBA, Unorm(B, 8), Unorm(G, 8), Unorm(R, 8), Unorm(A, 8)}},
    {D3DFMT_X8R8G8B8, {kucFlags, 32, NiTexelFormat::TK_RGB, Unorm(B, 8), Unorm(G, 8), Unorm(R, 8), Unorm(X, 8)}},
    {D3DFMT_R5G6B5, {kucFlags, 16, NiTexelFormat::TK_RGB, Unorm(B, 5), Unorm(G, 6), Unorm(R, 5), None()}},
    {D3DFMT_X1R5G5B5, {kucFlags, 16, NiTexelFormat::TK_RGB, Unorm(B, 5), Unorm(G, 5), Unorm(R, 5), Unorm(X, 1)}},
    {D3DFMT_A1R5G5B5, {kucFlags, 16, NiTexelFormat::TK_RGBA, Unorm(B, 5), Unorm(G, 5), Unorm(R, 5), Unorm(A, 1)}},
    {D3DFMT_A4R4G4B4, {kucFlags, 16, NiTexelFormat::TK_RGBA, Unorm(B, 4), Unorm(G, 4), Unorm(R, 4), Unorm(A, 4)}},
    // An 8-bit format: blue, green and red fill the byte, so no padding channel follows.
    {D3DFMT_R3G3B2, {kucFlags, 8, NiTexelFormat::TK_RGB, Unorm(B, 2), Unorm(G, 3), Unorm(R, 3), None()}},
    {D3DFMT_A8, {kucFlags, 8, NiTexelFormat::TK_ONE_CHANNEL, Unorm(A, 8), None(), None(), None()}},
    {D3DFMT_A8R3G3B2, {kucFlags, 16, NiTexelFormat::TK_RGBA, Unorm(B, 2), Unorm(G, 3), Unorm(R, 3), Unorm(A, 8)}},
    {D3DFMT_X4R4G4B4, {kucFlags, 16, NiTexelFormat::TK_RGB, Unorm(B, 4), Unorm(G, 4), Unorm(R, 4), Unorm(X, 4)}},
    {D3DFMT_A2B10G10R10, {kucFlags, 32, NiTexelFormat::TK_RGBA, Unorm(R, 10), Unorm(G, 10), Unorm(B, 10), Unorm(A, 2)}},
    {D3DFMT_A8B8G8R8, {kucFlags, 32, NiTexelFormat::TK_RGBA, Unorm(R, 8), Unorm(G, 8), Unorm(B, 8), Unorm(A, 8)}},
    {D3DFMT_X8B8G8R8, {kucFlags, 32, NiTexelFormat::TK_RGB, Unorm(R, 8), Unorm(G, 8), Unorm(B, 8), Unorm(X, 8)}},
    {D3DFMT_G16R16, {kucFlags, 32, NiTexelFormat::TK_TWO_CHANNEL, Unorm(G, 16), Unorm(R, 16), None(), None()}},
    {D3DFMT_A2R10G10B10, {kucFlags, 32, NiTexelFormat::TK_RGBA, Unorm(B, 10), Unorm(G, 10), Unorm(R, 10), Unorm(A, 2)}},
    {D3DFMT_A16B16G16R16, {kucFlags, 64, NiTexelFormat::TK_RGBA, Half(R, 16), Half(G, 16), Half(B, 16), Half(A, 16)}},
    {D3DFMT_A16B16G16R16F, {kucFlags, 64, NiTexelFormat::TK_RGBA, Half(R, 16), Half(G, 16), Half(B, 16), Half(A, 16)}},
    {D3DFMT_A8P8, {kucFlags, 16, NiTexelFormat::TK_TWO_CHANNEL, Unorm(P, 8), Unorm(A, 8), None(), None()}},
    {D3DFMT_P8, {kucFlags, 8, NiTexelFormat::TK_PAL, Unorm(P, 8), None(), None(), None()}},
    {D3DFMT_L8, {kucFlags, 8, NiTexelFormat::TK_ONE_CHANNEL, Unorm(L, 8), None(), None(), None()}},
    {D3DFMT_A8L8, {kucFlags, 16, NiTexelFormat::TK_TWO_CHANNEL, Unorm(L, 8), Unorm(A, 8), None(), None()}},
    {D3DFMT_A4L4, {kucFlags, 8, NiTexelFormat::TK_TWO_CHANNEL, Unorm(L, 4), Unorm(A, 4), None(), None()}},
    {D3DFMT_V8U8, {kucFlags, 16, NiTexelFormat::TK_BUMP, Unorm(U, 8), Unorm(V, 8), None(), None()}},
    {D3DFMT_L6V5U5, {kucFlags, 16, NiTexelFormat::TK_BUMPLUMA, Unorm(U, 5), Unorm(V, 5), Unorm(L, 6, false), None()}},
    {D3DFMT_X8L8V8U8,
     {kucFlags, 32, NiTexelFormat::TK_BUMPLUMA, Unorm(U, 8), Unorm(V, 8), Unorm(L, 8, false), Unorm(X, 8)}},
    {D3DFMT_Q8W8V8U8, {kucFlags, 32, NiTexelFormat::TK_BUMP, Unorm(U, 8), Unorm(V, 8), Unorm(W, 8), Unorm(Q, 8)}},
    {D3DFMT_V16U16, {kucFlags, 32, NiTexelFormat::TK_BUMP, Unorm(U, 16), Unorm(V, 16), None(), None()}},
    {D3DFMT_A2W10V10U10, {kucFlags, 32, NiTexelFormat::TK_BUMP, Unorm(U, 10), Unorm(V, 11), Unorm(W, 11), None()}},
    {D3DFMT_D16_LOCKABLE, {kucFlags, 16, NiTexelFormat::TK_DEPTH, Unorm(D, 16), None(), None(), None()}},
    {D3DFMT_D16, {kucFlags, 16, NiTexelFormat::TK_DEPTH, Unorm(D, 16), None(), None(), None()}},
    {D3DFMT_D32, {kucFlags, 32, NiTexelFormat::TK_DEPTH, Unorm(D, 32), None(), None(), None()}},
    {D3DFMT_D15S1, {kucFlags, 16, NiTexelFormat::TK_DEPTH, Unorm(S, 1), Unorm(D, 15), None(), None()}},
    {D3DFMT_D24S8, {kucFlags, 32, NiTexelFormat::TK_DEPTH, Unorm(S, 8), Unorm(D, 24), None(), None()}},
    {D3DFMT_D24X8, {kucFlags, 32, NiTexelFormat::TK_DEPTH, Unorm(X, 8), Unorm(D, 24), None(), None()}},
    {D3DFMT_D24X4S4, {kucFlags, 32, NiTexelFormat::TK_DEPTH, Unorm(S, 4), Unorm(X, 4), Unorm(D, 24), None()}},
    {D3DFMT_L16, {kucFlags, 16, NiTexelFormat::TK_ONE_CHANNEL, Unorm(L, 16), None(), None(), None()}},
    {D3DFMT_D32F_LOCKABLE, {kucFlags, 32, NiTexelFormat::TK_ONE_CHANNEL, UnknownPadding(32), None(), None(), None()}},
    {D3DFMT_D24FS8, {kucFlags, 32, NiTexelFormat::TK_ONE_CHANNEL, UnknownPadding(32), None(), None(), None()}},
    {D3DFMT_Q16W16V16U16, {kucFlags, 64, NiTexelFormat::TK_ONE_CHANNEL, UnknownPadding(64), None(), None(), None()}},
    {D3DFMT_R16F, {kucFlags, 16, NiTexelFormat::TK_ONE_CHANNEL, Half(R, 16), None(), None(), None()}},
    {D3DFMT_G16R16F, {kucFlags, 32, NiTexelFormat::TK_TWO_CHANNEL, Half(R, 16), Half(G, 16), None(), None()}},
    {D3DFMT_R32F, {kucFlags, 32, NiTexelFormat::TK_ONE_CHANNEL, Float(R, 32), None(), None(), None()}},
    {D3DFMT_G32R32F, {kucFlags, 64, NiTexelFormat::TK_TWO_CHANNEL, Float(R, 32), Float(G, 32), None(), None()}},
    {D3DFMT_A32B32G32R32F,
     {kucFlags, 128, NiTexelFormat::TK_RGBA, Float(R, 32), Float(G, 32), Float(B, 32), Float(A, 32)}},
    {D3DFMT_CxV8U8, {kucFlags, 16, NiTexelFormat::TK_ONE_CHANNEL, UnknownPadding(16), None(), None(), None()}},
    {D3DFMT_DXT1,
     {kucFlags, 0, NiTexelFormat::TK_DXT1, Spec{NiTexelFormat::CH_COMPRESSED, NiTexelFormat::REPR_COMPRESSED, 0, true},
      None(), None(), None()}},
    {D3DFMT_DXT3,
     {kucFlags, 0, NiTexelFormat::TK_DXT3, Spec{NiTexelFormat::CH_COMPRESSED, NiTexelFormat::REPR_COMPRESSED, 0, true},
      None(), None(), None()}},
    {D3DFMT_DXT5,
     {kucFlags, 0, NiTexelFormat::TK_DXT5, Spec{NiTexelFormat::CH_COMPRESSED, NiTexelFormat::REPR_COMPRESSED, 0, true},
      None(), None(), None()}},
};

// Start value of each lookup. If its renderer format is -1, the one-channel kind with 0 bits
// matches no size in NiDX9FormatFromPixelFormat, which then answers D3DFMT_UNKNOWN.
constexpr NiTexelFormat kUnknownDescription{kucFlags, 0,     NiTexelFormat::TK_ONE_CHANNEL, UnknownPadding(0), None(),
                                            None(),   None()};

// Tells formats of equal size apart by where red lies, since channel widths alone cannot: X8R8G8B8
// and X8B8G8R8 both have three 8-bit colours, but red is in bits 16 to 23 of one and bits 0 to 7
// of the other. Sizes and masks not listed give D3DFMT_UNKNOWN.
D3DFORMAT RGBFormat(const NiTexelFormat& kFormat)
{
    const std::uint32_t uiRed = kFormat.GetChannelMask(NiTexelFormat::CH_RED);
    switch (kFormat.GetBitsPerPixel())
    {
    case 8:
        // Two bits of blue and three of green put red in bits 5 to 7, mask 0xE0. A record without
        // red is taken as luminance.
        return uiRed == 0xE0 ? D3DFMT_R3G3B2 : uiRed == 0 ? D3DFMT_L8 : D3DFMT_UNKNOWN;
    case 16:
        // Each mask follows from the bits below red: 5 + 6 = 11 gives 0x1F << 11 = 0xF800 for
        // R5G6B5, 5 + 5 = 10 gives 0x7C00, and 4 + 4 = 8 gives 0xF00. A zero mask means luminance
        // again, here 16 bits wide.
        switch (uiRed)
        {
        case 0xF800:
            return D3DFMT_R5G6B5;
        case 0x7C00:
            return D3DFMT_X1R5G5B5;
        case 0xF00:
            return D3DFMT_X4R4G4B4;
        case 0:
            return D3DFMT_L16;
        default:
            return D3DFMT_UNKNOWN;
        }
    case 24:
        // One 24-bit format is known here, so the red mask is not consulted.
        return D3DFMT_R8G8B8;
    case 32:
        switch (uiRed)
        {
        case 0xFF0000:
            return D3DFMT_X8R8G8B8;
        case 0xFF:
            return D3DFMT_X8B8G8R8;
        case 0xFFFF0000:
            return D3DFMT_G16R16;
        default:
            return D3DFMT_UNKNOWN;
        }
    default:
        return D3DFMT_UNKNOWN;
    }
}

// Works like RGBFormat, by size and then red mask, but for records with alpha. The 8-bit size
// looks at luma instead of red, and 64 and 128 bits are settled by size alone.
D3DFORMAT RGBAFormat(const NiTexelFormat& kFormat)
{
    const std::uint32_t uiRed = kFormat.GetChannelMask(NiTexelFormat::CH_RED);
    switch (kFormat.GetBitsPerPixel())
    {
    case 8:
        // No luma bits means alpha only. Otherwise luma has to fill the low four bits, mask 0x0F,
        // with alpha above it as in the A4L4 row.
        if (kFormat.GetChannelBits(NiTexelFormat::CH_LUMA) == 0)
            return D3DFMT_A8;
        return kFormat.GetChannelMask(NiTexelFormat::CH_LUMA) == 0x0F ? D3DFMT_A4L4 : D3DFMT_UNKNOWN;
    case 16:
        switch (uiRed)
        {
        case 0x7C00:
            return D3DFMT_A1R5G5B5;
        case 0xF00:
            return D3DFMT_A4R4G4B4;
        // The low byte is laid out as in R3G3B2, so red has the same mask; alpha takes the upper
        // byte.
        case 0xE0:
            return D3DFMT_A8R3G3B2;
        // Without red, a 16-bit record is read as luma plus alpha.
        case 0:
            return D3DFMT_A8L8;
        default:
            return D3DFMT_UNKNOWN;
        }
    case 32:
        // The two 10-bit orders differ in what lies below red: nothing gives 0x3FF, while ten bits
        // each of blue and green give 0x3FF << 20 = 0x3FF00000.
        switch (uiRed)
        {
        case 0xFF0000:
            return D3DFMT_A8R8G8B8;
        case 0x3FF:
            return D3DFMT_A2B10G10R10;
        case 0xFF:
            return D3DFMT_A8B8G8R8;
        case 0x3FF00000:
            return D3DFMT_A2R10G10B10;
        default:
            return D3DFMT_UNKNOWN;
        }
    case 64:
        // This size gives the floating-point format; A16B16G16R16 comes back only from a stored
        // renderer format.
        return D3DFMT_A16B16G16R16F;
    case 128:
        return D3DFMT_A32B32G32R32F;
    default:
        return D3DFMT_UNKNOWN;
    }
}

// Decides by stencil width first and looks at the depth width last. D16_LOCKABLE has the same
// channels as D16, so only a stored renderer format can bring it back.
D3DFORMAT DepthStencilFormat(const NiTexelFormat& kFormat)
{
    const std::uint8_t ucStencil = kFormat.GetChannelBits(NiTexelFormat::CH_STENCIL);
    switch (kFormat.GetBitsPerPixel())
    {
    case 16:
        return ucStencil == 1 ? D3DFMT_D15S1 : D3DFMT_D16;
    case 32:
        if (ucStencil == 4)
            return D3DFMT_D24X4S4;
        if (ucStencil == 8)
            return D3DFMT_D24S8;
        // Reached when the stencil width is neither 4 nor 8. With 24 depth bits the other 8 count
        // as padding, which is D24X8; any other depth width gives D32.
        return kFormat.GetChannelBits(NiTexelFormat::CH_DEPTH) == 24 ? D3DFMT_D24X8 : D3DFMT_D32;
    default:
        return D3DFMT_UNKNOWN;
    }
}

// Kind 14 (four wide channels) has no enumerator in the engine's kind list; it is matched by value.
constexpr std::int32_t kiKindFourChannel = 14;
} // namespace

D3DFORMAT NiDX9FormatFromPixelFormat(const NiTexelFormat& kFormat)
{
    // A stored format wins over the description, which keeps formats with identical channels apart
    // on the way back. Only -1 counts as unset: D3DFMT_UNKNOWN is 0, so a record filled from it
    // returns D3DFMT_UNKNOWN without a look at its kind.
    if (kFormat.GetRendererFormat() != -1)
        return static_cast<D3DFORMAT>(kFormat.GetRendererFormat());

    const std::uint8_t ucBits = kFormat.GetBitsPerPixel();
    // From here on the description alone decides, and different records can lead to one format.
    switch (kFormat.GetKind())
    {
    case NiTexelFormat::TK_RGB:
        return RGBFormat(kFormat);
    case NiTexelFormat::TK_RGBA:
        return RGBAFormat(kFormat);
    case NiTexelFormat::TK_PAL:
        return D3DFMT_P8;
    case NiTexelFormat::TK_DXT1:
        return D3DFMT_DXT1;
    case NiTexelFormat::TK_DXT3:
        return D3DFMT_DXT3;
    case NiTexelFormat::TK_DXT5:
        return D3DFMT_DXT5;
    // Bump records are not split by size, so V16U16 and Q8W8V8U8 come back only through their
    // stored renderer format.
    case NiTexelFormat::TK_BUMP:
        return D3DFMT_V8U8;
    case NiTexelFormat::TK_BUMPLUMA:
        return ucBits == 16 ? D3DFMT_L6V5U5 : ucBits == 32 ? D3DFMT_X8L8V8U8 : D3DFMT_UNKNOWN;
    case NiTexelFormat::TK_ONE_CHANNEL:
        // Only the 8-bit size looks at a channel, to choose between alpha and luminance; 16 and 32
        // bits are read as one floating-point red channel.
        switch (ucBits)
        {
        case 8:
            return kFormat.GetChannelBits(NiTexelFormat::CH_ALPHA) != 0 ? D3DFMT_A8 : D3DFMT_L8;
        case 16:
            return D3DFMT_R16F;
        case 32:
            return D3DFMT_R32F;
        default:
            return D3DFMT_UNKNOWN;
        }
    case NiTexelFormat::TK_TWO_CHANNEL:
        // Size alone decides: 16 bits is luma with alpha, 32 bits is two 16-bit halves, and 64
        // bits is two 32-bit floats.
        switch (ucBits)
        {
        case 16:
            return D3DFMT_A8L8;
        case 32:
            return D3DFMT_G16R16F;
        case 64:
            return D3DFMT_G32R32F;
        default:
            return D3DFMT_UNKNOWN;
        }
    case kiKindFourChannel:
        // The size is shared equally by four channels: 32 / 4 = 8 bits each, 64 / 4 = 16 and 128 /
        // 4 = 32, the last two as floating point.
        switch (ucBits)
        {
        case 32:
            return D3DFMT_A8R8G8B8;
        case 64:
            return D3DFMT_A16B16G16R16F;
        case 128:
            return D3DFMT_A32B32G32R32F;
        default:
            return D3DFMT_UNKNOWN;
        }
    case NiTexelFormat::TK_DEPTH:
        return DepthStencilFormat(kFormat);
    default:
        return D3DFMT_UNKNOWN;
    }
}

NiTexelFormat& NiDX9PixelFormatFromFormat(D3DFORMAT eFormat, NiTexelFormat& kFormat)
{
    // Set before the search, so a format the table lacks leaves a defined record rather than the
    // caller's old contents.
    kFormat = kUnknownDescription;
    // Each listed format has a single row, so the search can stop at the first match.
    for (const D3DFormatPixelDescription& kDescription : kakPixelDescriptions)
    {
        if (kDescription.eFormat == eFormat)
        {
            kFormat = kDescription.kFormat;
            break;
        }
    }
    // Has to come after the copies, because they replace the whole record. It also runs for
    // unlisted formats, so a record with the unknown description still converts back to the format
    // that was asked for.
    kFormat.SetRendererFormat(static_cast<std::int32_t>(eFormat));
    kFormat.SetRendererExtra(0);
    return kFormat;
}

NiTexelFormat* NiDX9NewPixelFormatFromFormat(D3DFORMAT eFormat)
{
    void* pvBlock = NiEngineAlloc(sizeof(NiTexelFormat));
    if (!pvBlock)
        return nullptr;
    // The block is raw memory, so a record is constructed in it before the fill assigns to it.
    NiTexelFormat* pkFormat = new (pvBlock) NiTexelFormat();
    NiDX9PixelFormatFromFormat(eFormat, *pkFormat);
    return pkFormat;
}
