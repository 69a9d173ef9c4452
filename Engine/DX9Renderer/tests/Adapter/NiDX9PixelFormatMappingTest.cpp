// Engine pixel formats to Direct3D formats and back, and the names of Direct3D result codes.
#include <cstring>

#include <gtest/gtest.h>

#include "NiDX9PixelFormatMapping.h"
#include "NiDX9ResultName.h"
#include "NiEngineAlloc.h"
#include "NiTexelFormat.h"
#include <d3d9.h>

namespace
{
using Spec = NiTexelFormat::ChannelSpec;

// Builds a channel spec from channel id, representation, width and a last member fixed at true. A
// spec that needs another representation, or false in the last place, has to be written out in
// full, as the half, float and kUnsignedLuma6 constants of the second test are.
Spec Unorm(std::int32_t eChannel, std::uint8_t ucBits)
{
    return Spec{eChannel, NiTexelFormat::REPR_UNORM, ucBits, true};
}

// The channels are listed from the lowest bits of the texel upwards. Blue 5, green 6, red 5
// therefore puts blue at 0x001F, green at 0x07E0 and red at 0xF800, which is D3DFMT_R5G6B5. The
// bit count is passed separately and is not checked against the sum of the widths, so a row can
// give 64 bits with a single 16-bit red channel. Unused channels stay default specs.
NiTexelFormat Record(std::int32_t eKind, std::uint8_t ucBits, Spec k0, Spec k1 = {}, Spec k2 = {}, Spec k3 = {})
{
    // Every record built here carries the little-endian mask flag, the same flag the second test
    // expects in each description that comes from a Direct3D format.
    return NiTexelFormat(NiTexelFormat::FLAG_LITTLE_ENDIAN_MASKS, ucBits, eKind, k0, k1, k2, k3);
}

// Forward rules on records built here (not taken from the reverse table), one per rule and its fall-through.
TEST(NiDX9PixelFormatMappingTest, RecordsMapToTheFormatTheirKindBitsAndMasksSelect)
{
    // The one-letter names keep each row of the table readable as a bit layout, lowest channel
    // first.
    constexpr std::int32_t R = NiTexelFormat::CH_RED, G = NiTexelFormat::CH_GREEN, B = NiTexelFormat::CH_BLUE,
                           A = NiTexelFormat::CH_ALPHA, L = NiTexelFormat::CH_LUMA, X = NiTexelFormat::CH_PADDING,
                           D = NiTexelFormat::CH_DEPTH, S = NiTexelFormat::CH_STENCIL;
    // Rows of one kind and size differ only in the layout, so they show what the rule looks at.
    // For 8-bit RGB, blue 2, green 3, red 3 puts red at 0xE0 and gives R3G3B2; red first puts it
    // at 0x07 and gives UNKNOWN; no red at all gives L8. Other rules ignore the layout: 24-bit RGB
    // gives R8G8B8 even with red lowest, a 4-bit palette gives P8, and any bump record gives V8U8.
    // The kind written as 14 is the one the row texts call four channel.
    const struct
    {
        // The input must have no renderer format set, because a set one is returned before any
        // rule is tried and the row would then prove nothing.
        NiTexelFormat kFormat;
        D3DFORMAT eExpected;
        // Printed only when the row fails. Many rows share an expected format, above all
        // D3DFMT_UNKNOWN, so the format value alone would not tell which row it was.
        const char* pcWhat;
    } akCases[] = {
        {Record(NiTexelFormat::TK_RGB, 8, Unorm(B, 2), Unorm(G, 3), Unorm(R, 3)), D3DFMT_R3G3B2, "rgb8 233"},
        {Record(NiTexelFormat::TK_RGB, 8, Unorm(L, 8)), D3DFMT_L8, "rgb8 without red"},
        {Record(NiTexelFormat::TK_RGB, 8, Unorm(R, 3), Unorm(G, 3), Unorm(B, 2)), D3DFMT_UNKNOWN, "rgb8 red low"},
        {Record(NiTexelFormat::TK_RGB, 16, Unorm(B, 5), Unorm(G, 6), Unorm(R, 5)), D3DFMT_R5G6B5, "565"},
        {Record(NiTexelFormat::TK_RGB, 16, Unorm(B, 5), Unorm(G, 5), Unorm(R, 5), Unorm(X, 1)), D3DFMT_X1R5G5B5,
         "x555"},
        {Record(NiTexelFormat::TK_RGB, 16, Unorm(B, 4), Unorm(G, 4), Unorm(R, 4), Unorm(X, 4)), D3DFMT_X4R4G4B4,
         "x444"},
        {Record(NiTexelFormat::TK_RGB, 16, Unorm(L, 16)), D3DFMT_L16, "rgb16 without red"},
        {Record(NiTexelFormat::TK_RGB, 16, Unorm(R, 5), Unorm(G, 6), Unorm(B, 5)), D3DFMT_UNKNOWN, "rgb16 red low"},
        {Record(NiTexelFormat::TK_RGB, 24, Unorm(R, 8), Unorm(G, 8), Unorm(B, 8)), D3DFMT_R8G8B8, "rgb24 any"},
        {Record(NiTexelFormat::TK_RGB, 32, Unorm(B, 8), Unorm(G, 8), Unorm(R, 8), Unorm(X, 8)), D3DFMT_X8R8G8B8,
         "x888"},
        {Record(NiTexelFormat::TK_RGB, 32, Unorm(R, 8), Unorm(G, 8), Unorm(B, 8), Unorm(X, 8)), D3DFMT_X8B8G8R8,
         "x888 bgr"},
        {Record(NiTexelFormat::TK_RGB, 32, Unorm(G, 16), Unorm(R, 16)), D3DFMT_G16R16, "g16r16"},
        {Record(NiTexelFormat::TK_RGB, 32, Unorm(B, 8), Unorm(R, 8), Unorm(G, 8), Unorm(X, 8)), D3DFMT_UNKNOWN,
         "rgb32 red 0xFF00"},
        {Record(NiTexelFormat::TK_RGB, 48, Unorm(R, 16), Unorm(G, 16), Unorm(B, 16)), D3DFMT_UNKNOWN, "rgb48"},
        {Record(NiTexelFormat::TK_RGBA, 8, Unorm(A, 8)), D3DFMT_A8, "rgba8 alpha only"},
        {Record(NiTexelFormat::TK_RGBA, 8, Unorm(L, 4), Unorm(A, 4)), D3DFMT_A4L4, "rgba8 luminance low"},
        {Record(NiTexelFormat::TK_RGBA, 8, Unorm(A, 4), Unorm(L, 4)), D3DFMT_UNKNOWN, "rgba8 luminance high"},
        {Record(NiTexelFormat::TK_RGBA, 16, Unorm(B, 5), Unorm(G, 5), Unorm(R, 5), Unorm(A, 1)), D3DFMT_A1R5G5B5,
         "1555"},
        {Record(NiTexelFormat::TK_RGBA, 16, Unorm(B, 4), Unorm(G, 4), Unorm(R, 4), Unorm(A, 4)), D3DFMT_A4R4G4B4,
         "4444"},
        {Record(NiTexelFormat::TK_RGBA, 16, Unorm(B, 2), Unorm(G, 3), Unorm(R, 3), Unorm(A, 8)), D3DFMT_A8R3G3B2,
         "8233"},
        {Record(NiTexelFormat::TK_RGBA, 16, Unorm(L, 8), Unorm(A, 8)), D3DFMT_A8L8, "rgba16 without red"},
        {Record(NiTexelFormat::TK_RGBA, 16, Unorm(R, 5), Unorm(G, 5), Unorm(B, 5), Unorm(A, 1)), D3DFMT_UNKNOWN,
         "rgba16 red low"},
        {Record(NiTexelFormat::TK_RGBA, 32, Unorm(B, 8), Unorm(G, 8), Unorm(R, 8), Unorm(A, 8)), D3DFMT_A8R8G8B8,
         "8888"},
        {Record(NiTexelFormat::TK_RGBA, 32, Unorm(R, 10), Unorm(G, 10), Unorm(B, 10), Unorm(A, 2)), D3DFMT_A2B10G10R10,
         "2101010 bgr"},
        {Record(NiTexelFormat::TK_RGBA, 32, Unorm(R, 8), Unorm(G, 8), Unorm(B, 8), Unorm(A, 8)), D3DFMT_A8B8G8R8,
         "8888 bgr"},
        {Record(NiTexelFormat::TK_RGBA, 32, Unorm(B, 10), Unorm(G, 10), Unorm(R, 10), Unorm(A, 2)), D3DFMT_A2R10G10B10,
         "2101010"},
        {Record(NiTexelFormat::TK_RGBA, 32, Unorm(A, 8), Unorm(R, 8), Unorm(G, 8), Unorm(B, 8)), D3DFMT_UNKNOWN,
         "rgba32 red 0xFF00"},
        {Record(NiTexelFormat::TK_RGBA, 64, Unorm(R, 16)), D3DFMT_A16B16G16R16F, "rgba64"},
        {Record(NiTexelFormat::TK_RGBA, 128, Unorm(R, 32)), D3DFMT_A32B32G32R32F, "rgba128"},
        {Record(NiTexelFormat::TK_RGBA, 24, Unorm(R, 8)), D3DFMT_UNKNOWN, "rgba24"},
        {Record(NiTexelFormat::TK_PAL, 4, Unorm(NiTexelFormat::CH_INDEX, 4)), D3DFMT_P8, "palette any bits"},
        {Record(NiTexelFormat::TK_PALA, 8, Unorm(NiTexelFormat::CH_INDEX, 8)), D3DFMT_UNKNOWN, "palette alpha"},
        {Record(NiTexelFormat::TK_DXT1, 0, Unorm(NiTexelFormat::CH_COMPRESSED, 0)), D3DFMT_DXT1, "dxt1"},
        {Record(NiTexelFormat::TK_DXT3, 0, Unorm(NiTexelFormat::CH_COMPRESSED, 0)), D3DFMT_DXT3, "dxt3"},
        {Record(NiTexelFormat::TK_DXT5, 0, Unorm(NiTexelFormat::CH_COMPRESSED, 0)), D3DFMT_DXT5, "dxt5"},
        {Record(NiTexelFormat::TK_BUMP, 32, Unorm(NiTexelFormat::CH_OFFSET_U, 16)), D3DFMT_V8U8, "bump any"},
        {Record(NiTexelFormat::TK_BUMPLUMA, 16, Unorm(NiTexelFormat::CH_OFFSET_U, 5)), D3DFMT_L6V5U5, "bumpluma16"},
        {Record(NiTexelFormat::TK_BUMPLUMA, 32, Unorm(NiTexelFormat::CH_OFFSET_U, 8)), D3DFMT_X8L8V8U8, "bumpluma32"},
        {Record(NiTexelFormat::TK_BUMPLUMA, 24, Unorm(NiTexelFormat::CH_OFFSET_U, 8)), D3DFMT_UNKNOWN, "bumpluma24"},
        {Record(NiTexelFormat::TK_ONE_CHANNEL, 8, Unorm(A, 8)), D3DFMT_A8, "one channel alpha"},
        {Record(NiTexelFormat::TK_ONE_CHANNEL, 8, Unorm(L, 8)), D3DFMT_L8, "one channel luminance"},
        {Record(NiTexelFormat::TK_ONE_CHANNEL, 16, Unorm(R, 16)), D3DFMT_R16F, "one channel 16"},
        {Record(NiTexelFormat::TK_ONE_CHANNEL, 32, Unorm(R, 32)), D3DFMT_R32F, "one channel 32"},
        {Record(NiTexelFormat::TK_ONE_CHANNEL, 64, Unorm(R, 64)), D3DFMT_UNKNOWN, "one channel 64"},
        {Record(NiTexelFormat::TK_TWO_CHANNEL, 16, Unorm(L, 8), Unorm(A, 8)), D3DFMT_A8L8, "two channel 16"},
        {Record(NiTexelFormat::TK_TWO_CHANNEL, 32, Unorm(R, 16), Unorm(G, 16)), D3DFMT_G16R16F, "two channel 32"},
        {Record(NiTexelFormat::TK_TWO_CHANNEL, 64, Unorm(R, 32), Unorm(G, 32)), D3DFMT_G32R32F, "two channel 64"},
        {Record(NiTexelFormat::TK_TWO_CHANNEL, 8, Unorm(L, 4), Unorm(A, 4)), D3DFMT_UNKNOWN, "two channel 8"},
        {Record(14, 32, Unorm(R, 8)), D3DFMT_A8R8G8B8, "four channel 32"},
        {Record(14, 64, Unorm(R, 16)), D3DFMT_A16B16G16R16F, "four channel 64"},
        {Record(14, 128, Unorm(R, 32)), D3DFMT_A32B32G32R32F, "four channel 128"},
        {Record(14, 16, Unorm(R, 4)), D3DFMT_UNKNOWN, "four channel 16"},
        {Record(NiTexelFormat::TK_DEPTH, 16, Unorm(S, 1), Unorm(D, 15)), D3DFMT_D15S1, "d15s1"},
        {Record(NiTexelFormat::TK_DEPTH, 16, Unorm(D, 16)), D3DFMT_D16, "d16"},
        {Record(NiTexelFormat::TK_DEPTH, 32, Unorm(S, 4), Unorm(X, 4), Unorm(D, 24)), D3DFMT_D24X4S4, "d24x4s4"},
        {Record(NiTexelFormat::TK_DEPTH, 32, Unorm(S, 8), Unorm(D, 16)), D3DFMT_D24S8, "8 stencil, 16 depth"},
        {Record(NiTexelFormat::TK_DEPTH, 32, Unorm(X, 8), Unorm(D, 24)), D3DFMT_D24X8, "d24x8"},
        {Record(NiTexelFormat::TK_DEPTH, 32, Unorm(D, 32)), D3DFMT_D32, "d32"},
        {Record(NiTexelFormat::TK_DEPTH, 24, Unorm(D, 24)), D3DFMT_UNKNOWN, "depth 24"},
        {Record(NiTexelFormat::TK_UNKNOWN, 32, Unorm(R, 32)), D3DFMT_UNKNOWN, "unknown kind"},
    };
    // The checks are EXPECT and not ASSERT, so one wrong rule does not hide the results of the
    // rows after it.
    for (const auto& kCase : akCases)
        EXPECT_EQ(NiDX9FormatFromPixelFormat(kCase.kFormat), kCase.eExpected) << kCase.pcWhat;

    // A set renderer format wins over every rule, and the record is left as it was.
    NiTexelFormat kSet = Record(NiTexelFormat::TK_DEPTH, 16, Unorm(D, 16));
    // By the rules this 16-bit depth record gives D3DFMT_D16, as the "d16" row above shows.
    // A8R8G8B8 is a result that no depth row gives, so getting it back can only come from the
    // stored renderer format.
    kSet.SetRendererFormat(D3DFMT_A8R8G8B8);
    // The copy is taken after the renderer format is set; taken earlier, it would differ from kSet
    // whatever the mapping did.
    const NiTexelFormat kBefore = kSet;
    EXPECT_EQ(NiDX9FormatFromPixelFormat(kSet), D3DFMT_A8R8G8B8);
    // Comparing raw bytes also covers fields this test has no getter call for. It needs a record
    // without padding gaps, since a copy need not carry the bytes in them.
    EXPECT_EQ(std::memcmp(&kSet, &kBefore, sizeof(kSet)), 0);
}

// The description of a Direct3D format, field by field, and what it maps forward to once its renderer format is
// cleared again.
TEST(NiDX9PixelFormatMappingTest, FormatsGiveTheirStaticDescriptions)
{
    // The expected value of each channel slot that a format leaves unused. The comparison below
    // runs over all the slots, so these have to be filled in as well.
    const Spec kNone{};
    const Spec kHalfR{NiTexelFormat::CH_RED, NiTexelFormat::REPR_HALF, 16, true};
    const Spec kHalfG{NiTexelFormat::CH_GREEN, NiTexelFormat::REPR_HALF, 16, true};
    const Spec kFloatR{NiTexelFormat::CH_RED, NiTexelFormat::REPR_FLOAT, 32, true};
    // Differs from what Unorm would build for 6 bits of luminance only in the last member, which
    // is false here. The U and V channels of the same format, L6V5U5, keep true.
    const Spec kUnsignedLuma6{NiTexelFormat::CH_LUMA, NiTexelFormat::REPR_UNORM, 6, false};
    const Spec kCompressed{NiTexelFormat::CH_COMPRESSED, NiTexelFormat::REPR_COMPRESSED, 0, true};
    // Used for formats whose channels are not described. The width can still be known: D24FS8
    // keeps 32 bits and CxV8U8 keeps 16, while formats outside the table get 0.
    const auto Unknown = [](std::uint8_t ucBits) {
        return Spec{NiTexelFormat::CH_PADDING, NiTexelFormat::REPR_UNKNOWN, ucBits, true};
    };
    constexpr std::int32_t R = NiTexelFormat::CH_RED, G = NiTexelFormat::CH_GREEN, B = NiTexelFormat::CH_BLUE,
                           A = NiTexelFormat::CH_ALPHA, X = NiTexelFormat::CH_PADDING, D = NiTexelFormat::CH_DEPTH,
                           S = NiTexelFormat::CH_STENCIL, U = NiTexelFormat::CH_OFFSET_U,
                           V = NiTexelFormat::CH_OFFSET_V, P = NiTexelFormat::CH_INDEX;
    // Describing a format and mapping the description back can lose information, so the last
    // column often differs from the first. G16R16 is described as kind 12 with 32 bits, and the
    // forward rule for that gives G16R16F. A8P8 has the same kind with 16 bits and comes back as
    // A8L8, and A4L4 with 8 bits matches no rule. D16_LOCKABLE and D16 share one description, so
    // both return as D16.
    const struct
    {
        D3DFORMAT eFormat;
        // Kinds are written as plain numbers, so changing the value of a kind constant fails here,
        // where comparing with the constant itself would still pass.
        std::int32_t eKind;
        std::uint8_t ucBits;
        // Lowest bits first, as in Record, with kNone in the slots after the last channel.
        Spec akChannels[4];
        // The format the forward rules choose once the stored renderer format is out of the way.
        D3DFORMAT eForward;
    } akCases[] = {
        {D3DFMT_R8G8B8, 0, 24, {Unorm(B, 8), Unorm(G, 8), Unorm(R, 8), kNone}, D3DFMT_R8G8B8},
        {D3DFMT_A8R8G8B8, 1, 32, {Unorm(B, 8), Unorm(G, 8), Unorm(R, 8), Unorm(A, 8)}, D3DFMT_A8R8G8B8},
        {D3DFMT_X8R8G8B8, 0, 32, {Unorm(B, 8), Unorm(G, 8), Unorm(R, 8), Unorm(X, 8)}, D3DFMT_X8R8G8B8},
        {D3DFMT_R5G6B5, 0, 16, {Unorm(B, 5), Unorm(G, 6), Unorm(R, 5), kNone}, D3DFMT_R5G6B5},
        {D3DFMT_A1R5G5B5, 1, 16, {Unorm(B, 5), Unorm(G, 5), Unorm(R, 5), Unorm(A, 1)}, D3DFMT_A1R5G5B5},
        {D3DFMT_R3G3B2, 0, 8, {Unorm(B, 2), Unorm(G, 3), Unorm(R, 3), kNone}, D3DFMT_R3G3B2},
        {D3DFMT_A2B10G10R10, 1, 32, {Unorm(R, 10), Unorm(G, 10), Unorm(B, 10), Unorm(A, 2)}, D3DFMT_A2B10G10R10},
        {D3DFMT_G16R16, 12, 32, {Unorm(G, 16), Unorm(R, 16), kNone, kNone}, D3DFMT_G16R16F},
        {D3DFMT_A8P8, 12, 16, {Unorm(P, 8), Unorm(A, 8), kNone, kNone}, D3DFMT_A8L8},
        {D3DFMT_P8, 2, 8, {Unorm(P, 8), kNone, kNone, kNone}, D3DFMT_P8},
        {D3DFMT_A4L4, 12, 8, {Unorm(NiTexelFormat::CH_LUMA, 4), Unorm(A, 4), kNone, kNone}, D3DFMT_UNKNOWN},
        {D3DFMT_L6V5U5, 9, 16, {Unorm(U, 5), Unorm(V, 5), kUnsignedLuma6, kNone}, D3DFMT_L6V5U5},
        {D3DFMT_A2W10V10U10,
         8,
         32,
         {Unorm(U, 10), Unorm(V, 11), Unorm(NiTexelFormat::CH_OFFSET_W, 11), kNone},
         D3DFMT_V8U8},
        {D3DFMT_D16_LOCKABLE, 15, 16, {Unorm(D, 16), kNone, kNone, kNone}, D3DFMT_D16},
        {D3DFMT_D16, 15, 16, {Unorm(D, 16), kNone, kNone, kNone}, D3DFMT_D16},
        {D3DFMT_D24X4S4, 15, 32, {Unorm(S, 4), Unorm(X, 4), Unorm(D, 24), kNone}, D3DFMT_D24X4S4},
        {D3DFMT_D24FS8, 11, 32, {Unknown(32), kNone, kNone, kNone}, D3DFMT_R32F},
        {D3DFMT_A16B16G16R16,
         1,
         64,
         {kHalfR, kHalfG, {B, NiTexelFormat::REPR_HALF, 16, true}, {A, NiTexelFormat::REPR_HALF, 16, true}},
         D3DFMT_A16B16G16R16F},
        {D3DFMT_G16R16F, 12, 32, {kHalfR, kHalfG, kNone, kNone}, D3DFMT_G16R16F},
        {D3DFMT_R32F, 11, 32, {kFloatR, kNone, kNone, kNone}, D3DFMT_R32F},
        {D3DFMT_CxV8U8, 11, 16, {Unknown(16), kNone, kNone, kNone}, D3DFMT_R16F},
        {D3DFMT_DXT1, 4, 0, {kCompressed, kNone, kNone, kNone}, D3DFMT_DXT1},
        {D3DFMT_DXT5, 6, 0, {kCompressed, kNone, kNone, kNone}, D3DFMT_DXT5},
        // Formats the table does not list get the unknown description, which maps to no format.
        {D3DFMT_UNKNOWN, 11, 0, {Unknown(0), kNone, kNone, kNone}, D3DFMT_UNKNOWN},
        {D3DFMT_YUY2, 11, 0, {Unknown(0), kNone, kNone, kNone}, D3DFMT_UNKNOWN},
    };
    for (const auto& kCase : akCases)
    {
        // The record starts with values that no row expects: 99 bits, a 1-bit red channel, and
        // below an extra of 7 and no flags. A field that the call forgets to write therefore shows
        // up as a failure and cannot pass on a lucky default.
        NiTexelFormat kFormat = Record(NiTexelFormat::TK_RGB, 99, Unorm(R, 1));
        kFormat.SetRendererExtra(7);
        kFormat.SetFlags(0);
        // Comparing addresses shows that the caller's own record is filled in and returned, not a
        // copy.
        EXPECT_EQ(&NiDX9PixelFormatFromFormat(kCase.eFormat, kFormat), &kFormat);
        EXPECT_EQ(kFormat.GetKind(), kCase.eKind) << kCase.eFormat;
        EXPECT_EQ(kFormat.GetBitsPerPixel(), kCase.ucBits) << kCase.eFormat;
        EXPECT_EQ(kFormat.GetFlags(), NiTexelFormat::FLAG_LITTLE_ENDIAN_MASKS) << kCase.eFormat;
        EXPECT_EQ(kFormat.GetLayoutWord(), 0) << kCase.eFormat;
        // The record keeps the renderer format as a signed integer, which leaves room for a
        // negative value that is no format; hence the cast.
        EXPECT_EQ(kFormat.GetRendererFormat(), static_cast<std::int32_t>(kCase.eFormat)) << kCase.eFormat;
        EXPECT_EQ(kFormat.GetRendererExtra(), 0u) << kCase.eFormat;
        // The row text and the channel number are streamed in because EXPECT_TRUE on a comparison
        // would otherwise report only that it was false.
        for (std::uint32_t ui = 0; ui < NiTexelFormat::CHANNEL_COUNT; ++ui)
            EXPECT_TRUE(kFormat.GetChannel(ui) == kCase.akChannels[ui]) << kCase.eFormat << " channel " << ui;

        // While the renderer format is set it maps back to itself; cleared, the rules decide.
        EXPECT_EQ(NiDX9FormatFromPixelFormat(kFormat), kCase.eFormat);
        // Minus one stands for "not set". Zero could not, because D3DFMT_UNKNOWN is itself 0 and
        // is a value the first row of unlisted formats stores.
        kFormat.SetRendererFormat(-1);
        // YUY2 shows both halves: with its renderer format set it maps to YUY2, and once cleared
        // the unknown description of 0 bits gives D3DFMT_UNKNOWN.
        EXPECT_EQ(NiDX9FormatFromPixelFormat(kFormat), kCase.eForward) << kCase.eFormat;
    }
}

TEST(NiDX9PixelFormatMappingTest, NewRecordComesFromTheEngineAllocator)
{
    // The caller owns the returned record and has to give it back itself, which the last line of
    // the test does.
    NiTexelFormat* pkFormat = NiDX9NewPixelFormatFromFormat(D3DFMT_D24S8);
    // Fatal on failure, since the lines below read through the pointer.
    ASSERT_NE(pkFormat, nullptr);
    NiTexelFormat kExpected;
    NiDX9PixelFormatFromFormat(D3DFMT_D24S8, kExpected);
    // kExpected starts default-constructed and is then filled by the in-place call, so equal bytes
    // mean that both routes give the same description.
    EXPECT_EQ(std::memcmp(pkFormat, &kExpected, sizeof(kExpected)), 0);
    EXPECT_EQ(NiDX9FormatFromPixelFormat(*pkFormat), D3DFMT_D24S8);
    // Memory from the engine allocator goes back through NiEngineFree; a plain delete would hand
    // it to a different heap interface.
    NiEngineFree(pkFormat);
}

TEST(NiDX9PixelFormatMappingTest, ResultCodesHaveTheirNames)
{
    // The codes are spelled as numbers, so the table checks the values and not just the macro
    // names. Each one has its top bit set and does not fit a signed 32-bit HRESULT, and without
    // the cast the braces would reject it as a narrowing conversion. The rows expecting "UNKNOWN!"
    // cover success, the gap at 0x88760820 between two named codes, the value just past
    // 0x8876086C, and a general failure code that has no name here.
    const struct
    {
        HRESULT hr;
        const char* pcName;
    } akCases[] = {
        {static_cast<HRESULT>(0x80004005), "E_FAIL"},
        {static_cast<HRESULT>(0x8007000E), "E_OUTOFMEMORY"},
        {static_cast<HRESULT>(0x80070057), "E_INVALIDARG"},
        {static_cast<HRESULT>(0x8876017C), "D3DERR_OUTOFVIDEOMEMORY"},
        {static_cast<HRESULT>(0x88760818), "D3DERR_WRONGTEXTUREFORMAT"},
        {static_cast<HRESULT>(0x88760819), "D3DERR_UNSUPPORTEDCOLOROPERATION"},
        {static_cast<HRESULT>(0x8876081A), "D3DERR_UNSUPPORTEDCOLORARG"},
        {static_cast<HRESULT>(0x8876081B), "D3DERR_UNSUPPORTEDALPHAOPERATION"},
        {static_cast<HRESULT>(0x8876081C), "D3DERR_UNSUPPORTEDALPHAARG"},
        {static_cast<HRESULT>(0x8876081D), "D3DERR_TOOMANYOPERATIONS"},
        {static_cast<HRESULT>(0x8876081E), "D3DERR_CONFLICTINGTEXTUREFILTER"},
        {static_cast<HRESULT>(0x8876081F), "D3DERR_UNSUPPORTEDFACTORVALUE"},
        {static_cast<HRESULT>(0x88760821), "D3DERR_CONFLICTINGRENDERSTATE"},
        {static_cast<HRESULT>(0x88760822), "D3DERR_UNSUPPORTEDTEXTUREFILTER"},
        {static_cast<HRESULT>(0x88760826), "D3DERR_CONFLICTINGTEXTUREPALETTE"},
        {static_cast<HRESULT>(0x88760827), "D3DERR_DRIVERINTERNALERROR"},
        {static_cast<HRESULT>(0x88760866), "D3DERR_NOTFOUND"},
        {static_cast<HRESULT>(0x88760867), "D3DERR_MOREDATA"},
        {static_cast<HRESULT>(0x88760868), "D3DERR_DEVICELOST"},
        {static_cast<HRESULT>(0x88760869), "D3DERR_DEVICENOTRESET"},
        {static_cast<HRESULT>(0x8876086A), "D3DERR_NOTAVAILABLE"},
        {static_cast<HRESULT>(0x8876086B), "D3DERR_INVALIDDEVICE"},
        {static_cast<HRESULT>(0x8876086C), "D3DERR_INVALIDCALL"},
        {D3D_OK, "UNKNOWN!"},
        {static_cast<HRESULT>(0x88760820), "UNKNOWN!"},
        {static_cast<HRESULT>(0x8876086D), "UNKNOWN!"},
        {static_cast<HRESULT>(0x80004001), "UNKNOWN!"},
    };
    // EXPECT_STREQ compares the text and not the pointers, so the names may live anywhere. Hex
    // output makes a failing code match its spelling in the table.
    for (const auto& kCase : akCases)
        EXPECT_STREQ(NiDX9ResultName(kCase.hr), kCase.pcName) << std::hex << kCase.hr;
}
} // namespace
