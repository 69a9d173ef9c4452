/*
 * Checks the texel format value type: its table of known formats, the search for an entry from
 * channel masks, the masks, shifts and losses derived back from an entry, and the equality rule.
 * Many expectations compare whole formats, so they rest on that rule, which the last test pins
 * down. The format constants are shared, so tests that change flags or renderer codes work on a
 * copy.
 */
#include "NiTexelFormat.h"

#include <gtest/gtest.h>

namespace
{
typedef NiTexelFormat TF;

TEST(NiTexelFormatTest, DefaultIsPal8AndTableHasEveryEntry)
{
    EXPECT_EQ(NiTexelFormat(), TF::PAL8);
    for (std::uint32_t i = 0; i < TF::KNOWN_FORMAT_COUNT; i++)
    {
        ASSERT_NE(TF::GetKnownFormat(i), nullptr);
        EXPECT_EQ(TF::GetKnownFormat(i)->GetRendererFormat(), -1);
    }
    EXPECT_EQ(TF::GetKnownFormat(TF::KNOWN_FORMAT_COUNT), nullptr);
    // Compares addresses, so the table must point at the constants themselves and keep their
    // positions.
    EXPECT_EQ(TF::GetKnownFormat(4), &TF::RGBA32);
    EXPECT_EQ(TF::GetKnownFormat(60), &TF::SXD32_4_4_24);
    // Duplicate entries are interchangeable; distinct layouts are not.
    EXPECT_EQ(TF::RGBA16_5551, TF::RGBA16_5551B);
    EXPECT_EQ(TF::BUMPLUMA32, TF::UVLX32B);
    EXPECT_NE(TF::RGBA32, TF::BGRA32);
    EXPECT_NE(TF::PAL8, TF::PALA8);
}

TEST(NiTexelFormatTest, FromMasksPicksKnownEntries)
{
    struct Case
    {
        std::int32_t eKind;
        std::uint8_t ucBits;
        std::uint32_t auiMasks[4];
        const NiTexelFormat* pkExpected; // null: TK_UNKNOWN
    };
    // Masks are listed red, green, blue, alpha, while format names run from the lowest bits up:
    // red at 0xF800 is the top of 16 bits, hence BGR16_565. Fully mirrored 32-bit masks still give
    // RGBA32, and DXT3 ignores the bit count of 77.
    const Case akCases[] = {
        {TF::TK_RGB, 16, {0xF800, 0x07E0, 0x001F, 0}, &TF::BGR16_565},
        {TF::TK_RGB, 24, {0x0000FF, 0x00FF00, 0xFF0000, 0}, &TF::RGB24},
        {TF::TK_RGB, 24, {0xFF0000, 0x00FF00, 0x0000FF, 0}, &TF::BGR24},
        {TF::TK_RGB, 32, {0xFF, 0xFF00, 0xFF0000, 0}, nullptr},
        {TF::TK_RGBA, 16, {0x001F, 0x03E0, 0x7C00, 0x8000}, &TF::RGBA16_5551},
        {TF::TK_RGBA, 16, {0x7C00, 0x03E0, 0x001F, 0x8000}, &TF::BGRA16_5551},
        {TF::TK_RGBA, 16, {0x0F00, 0x00F0, 0x000F, 0xF000}, &TF::BGRA16_4444},
        {TF::TK_RGBA, 32, {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}, &TF::RGBA32},
        {TF::TK_RGBA, 32, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, &TF::BGRA32},
        {TF::TK_RGBA, 32, {0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF}, &TF::RGBA32},
        {TF::TK_PAL, 8, {}, &TF::PAL8},
        {TF::TK_PAL, 4, {}, nullptr},
        {TF::TK_PALA, 8, {}, &TF::PALA8},
        {TF::TK_DXT3, 77, {}, &TF::DXT3},
        {TF::TK_BUMP, 0, {}, &TF::BUMP16},
        {TF::TK_BUMPLUMA, 0, {}, &TF::BUMPLUMA32},
        {7, 32, {}, nullptr},
        {TF::TK_DEPTH, 32, {}, nullptr},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << kCase.eKind << " bits " << int(kCase.ucBits));
        const NiTexelFormat kFormat = TF::FromMasks(kCase.eKind, kCase.ucBits, kCase.auiMasks);
        if (kCase.pkExpected)
            EXPECT_EQ(kFormat, *kCase.pkExpected);
        else
        {
            EXPECT_EQ(kFormat.GetKind(), TF::TK_UNKNOWN);
            EXPECT_EQ(kFormat.GetBitsPerPixel(), kCase.ucBits);
        }
    }
}

TEST(NiTexelFormatTest, FromRGBAMasksOrdersChannelsByMask)
{
    const NiTexelFormat kBGRA = TF::FromRGBAMasks(32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
    EXPECT_EQ(kBGRA, TF::BGRA32);
    const NiTexelFormat k565 = TF::FromRGBAMasks(16, 0xF800, 0x07E0, 0x001F, 0);
    EXPECT_EQ(k565, TF::BGR16_565);
    // No kind is passed in, so a zero alpha mask is what selects TK_RGB. FromMasks finds no known
    // entry for these same masks, whereas this call builds a format with an empty fourth channel.
    const NiTexelFormat kX = TF::FromRGBAMasks(32, 0xFF, 0xFF00, 0xFF0000, 0);
    EXPECT_EQ(kX.GetKind(), TF::TK_RGB);
    EXPECT_EQ(kX.GetChannel(3).eChannel, TF::CH_EMPTY);
    EXPECT_EQ(kX.GetChannelMask(TF::CH_BLUE), 0xFF0000u);
}

TEST(NiTexelFormatTest, ChannelMasksShiftsAndLosses)
{
    EXPECT_EQ(TF::BGR16_565.GetChannelMask(TF::CH_RED), 0xF800u);
    EXPECT_EQ(TF::BGR16_565.GetChannelShift(TF::CH_RED), 11u);
    EXPECT_EQ(TF::BGR16_565.GetChannelMask(TF::CH_ALPHA), 0u);
    EXPECT_EQ(TF::ARGB32.GetChannelMask(TF::CH_BLUE), 0xFF000000u);
    const NiChannelMasks kMasks = TF::BGRA16_5551.GetChannelMasks();
    EXPECT_EQ(kMasks.auiMask[NiChannelMasks::RED], 0x7C00u);
    EXPECT_EQ(kMasks.aucShift[NiChannelMasks::GREEN], 5u);
    // Loss is 8 minus the bits of the channel: 7 for one alpha bit, 8 for no alpha, and -2 for ten
    // red bits, so the value has to be signed.
    EXPECT_EQ(kMasks.acLoss[NiChannelMasks::ALPHA], 7);
    EXPECT_EQ(TF::RGB24.GetChannelMasks().acLoss[NiChannelMasks::ALPHA], 8);
    EXPECT_EQ(TF::RGBA32_1010102.GetChannelMasks().acLoss[NiChannelMasks::RED], -2);

    // Masks that apply to the byte-swapped pixel.
    NiTexelFormat kSwapped = TF::RGBA32;
    // Clearing the flags mirrors the masks by bytes: red moves from 0x000000FF to 0xFF000000 and
    // its shift from 0 to 24.
    kSwapped.SetFlags(0);
    EXPECT_EQ(kSwapped.GetChannelMask(TF::CH_RED), 0xFF000000u);
    EXPECT_EQ(kSwapped.GetChannelShift(TF::CH_RED), 24u);
    EXPECT_NE(kSwapped, TF::RGBA32);
}

TEST(NiTexelFormatTest, RendererFormatMinusOneMatchesAnyCode)
{
    NiTexelFormat kTagged = TF::DXT5;
    kTagged.SetRendererFormat(0x35545844);
    kTagged.SetRendererExtra(17);
    EXPECT_EQ(kTagged, TF::DXT5);
    NiTexelFormat kOther = TF::DXT5;
    kOther.SetRendererFormat(21);
    // Both codes are set and differ, so these two are unequal although each matches the untagged
    // DXT5. Equality is therefore not transitive.
    EXPECT_NE(kTagged, kOther);
}
} // namespace
