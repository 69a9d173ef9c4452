/*
 * Builds DDS files in memory and checks what NiDDSFileReader makes of them. A DDSSpec goes through
 * WriteDDS to become file bytes, and ReadImageBytes or ReadHeaderBytes passes those to the reader.
 * The tests then compare format, level and face counts and the decoded bytes with the data put in,
 * or expect a null result for a file that must be refused. Several tests keep changing one spec
 * between reads, so a field set early stays in force until it is overwritten, and the order of the
 * steps matters.
 */
#include "ImageFixtureWriters.h"

#include "NiDDSFileReader.h"

#include <gtest/gtest.h>

using namespace ImageFixtures;

namespace
{
// Byte i is i * 7 + ucSeed, cut to 8 bits. As 7 is odd, the values repeat only after 256 bytes, so
// shifted or swapped data shows up in a comparison, and different seeds give different blocks.
Bytes DDSPattern(size_t stSize, uint8_t ucSeed)
{
    Bytes kOut(stSize);
    for (size_t i = 0; i < stSize; i++)
        kOut[i] = uint8_t(i * 7 + ucSeed);
    return kOut;
}

// Sum of the level sizes of a chain in a format.
size_t DDSChainBytes(const NiTexelFormat& kFormat, uint32_t uiWidth, uint32_t uiHeight, uint32_t uiLevels)
{
    size_t stTotal = 0;
    // Each level halves both sides, and a side that reaches 0 is held at 1. For 256 x 128, level 8
    // has a width of 256 >> 8 = 1 and a height of 128 >> 8 = 0, which becomes 1.
    for (uint32_t l = 0; l < uiLevels; l++)
        stTotal += size_t(
            NiPixelData::ComputeLevelSize(kFormat, uiWidth >> l ? uiWidth >> l : 1, uiHeight >> l ? uiHeight >> l : 1));
    return stTotal;
}

TEST(NiDDSFileReaderTest, CompressedMipChainsAreKeptAsStored)
{
    DDSSpec kSpec;
    kSpec.uiWidth = 256;
    kSpec.uiHeight = 128;
    // Nine levels are the full chain for a longest side of 256: 256, 128, 64 and so on down to 1.
    kSpec.uiMipCount = 9;
    kSpec.uiFlags |= DDS::FLAG_MIPMAPCOUNT;
    kSpec.uiFourCC = DDS::FourCC('D', 'X', 'T', '5');
    kSpec.uiCaps1 = DDS::CAPS_TEXTURE | DDS::CAPS_COMPLEX | DDS::CAPS_MIPMAP;
    kSpec.kData = DDSPattern(DDSChainBytes(NiTexelFormat::DXT5, 256, 128, 9), 3);

    NiDDSFileReader kReader;
    NiRefPtr<NiPixelData> spData = ReadImageBytes(kReader, WriteDDS(kSpec));
    ASSERT_TRUE(spData);
    EXPECT_EQ(spData->GetPixelFormat(), NiTexelFormat::DXT5);
    ASSERT_EQ(spData->GetMipmapLevels(), 9u);
    EXPECT_EQ(spData->LevelWidth(8), 1u);
    // FaceSize covers the whole chain, so this compares all nine levels in one go and would catch
    // padding or reordering between them.
    EXPECT_EQ(Bytes(spData->GetPixels(), spData->GetPixels() + spData->FaceSize()), kSpec.kData);

    HeaderResult kHeader = ReadHeaderBytes(kReader, WriteDDS(kSpec));
    EXPECT_TRUE(kHeader.bOk && kHeader.bMipmapped && kHeader.uiWidth == 256 && kHeader.uiHeight == 128);

    // Without the mipmap caps only the top level is read, whatever the count says.
    kSpec.uiFourCC = DDS::FourCC('D', 'X', 'T', '1');
    // uiMipCount is still 9 and its flag is still set from above, but the data holds one level. A
    // reader that went by the count would run out of bytes here.
    kSpec.uiCaps1 = DDS::CAPS_TEXTURE;
    kSpec.kData = DDSPattern(DDSChainBytes(NiTexelFormat::DXT1, 256, 128, 1), 5);
    spData = ReadImageBytes(kReader, WriteDDS(kSpec));
    ASSERT_TRUE(spData);
    EXPECT_EQ(spData->GetPixelFormat(), NiTexelFormat::DXT1);
    EXPECT_EQ(spData->GetMipmapLevels(), 1u);
    EXPECT_EQ(LevelBytes(*spData), kSpec.kData);

    // A mip count of 0 with the caps reads the full chain.
    kSpec.uiWidth = 8;
    kSpec.uiHeight = 4;
    // The sides 8 x 4, 4 x 2, 2 x 1 and 1 x 1 make four levels, a number the reader must work out
    // from the size because the header gives 0.
    kSpec.uiMipCount = 0;
    kSpec.uiCaps1 = DDS::CAPS_TEXTURE | DDS::CAPS_COMPLEX | DDS::CAPS_MIPMAP;
    kSpec.kData = DDSPattern(DDSChainBytes(NiTexelFormat::DXT1, 8, 4, 4), 1);
    spData = ReadImageBytes(kReader, WriteDDS(kSpec));
    ASSERT_TRUE(spData);
    EXPECT_EQ(spData->GetMipmapLevels(), 4u);
}

TEST(NiDDSFileReaderTest, CubeMapsNeedAllSixFacesAndReadThemInFileOrder)
{
    DDSSpec kSpec;
    kSpec.uiWidth = 8;
    kSpec.uiHeight = 8;
    kSpec.uiCaps1 = DDS::CAPS_TEXTURE | DDS::CAPS_COMPLEX;
    kSpec.uiCaps2 = DDS::CAPS2_CUBEMAP | DDS::CAPS2_ALL_FACES;
    // An 8 x 8 DXT1 level is 2 x 2 blocks of 8 bytes, so a face takes 32 bytes.
    const size_t stFace = DDSChainBytes(NiTexelFormat::DXT1, 8, 8, 1);
    for (uint8_t f = 0; f < 6; f++)
    {
        // The seeds 0, 40, 80, 120, 160 and 200 differ for each face, so faces read in another
        // order would fail the comparison below.
        Bytes kFace = DDSPattern(stFace, uint8_t(f * 40));
        kSpec.kData.insert(kSpec.kData.end(), kFace.begin(), kFace.end());
    }
    NiDDSFileReader kReader;
    NiRefPtr<NiPixelData> spData = ReadImageBytes(kReader, WriteDDS(kSpec));
    ASSERT_TRUE(spData);
    ASSERT_EQ(spData->GetFaces(), 6u);
    for (uint32_t f = 0; f < 6; f++)
        EXPECT_EQ(LevelBytes(*spData, 0, f), DDSPattern(stFace, uint8_t(f * 40))) << f;

    // One face bit is cleared while the data still holds six faces, so the refusal must come from
    // the caps and not from missing bytes.
    kSpec.uiCaps2 = DDS::CAPS2_CUBEMAP | (DDS::CAPS2_ALL_FACES & ~0x2000u);
    EXPECT_FALSE(ReadImageBytes(kReader, WriteDDS(kSpec)));
}

// One row of the table below: how a pixel is laid out in the file and which bytes must come out.
struct DDSMaskCase
{
    const char* pcName;
    uint32_t uiBitCount;
    // Red, green, blue, alpha, applied to the pixel read as a little-endian number.
    uint32_t auiMasks[4];
    bool bAlphaFlag;
    Bytes kPixel;    // one file pixel
    Bytes kExpected; // what it becomes
    bool bRGBA;
};

TEST(NiDDSFileReaderTest, UncompressedPixelsAreWidenedThroughTheirMasks)
{
    // Fields narrower than 8 bits are scaled to the full range, not just shifted. In "5-6-5 red"
    // the bytes 00 88 form 0x8800, whose red field is 17, and 17 * 255 / 31 rounds to 140, or
    // 0x8C. In "4-4-4-4" the bytes 21 43 form 0x4321, so red 3 becomes 0x33 and alpha 4 becomes
    // 0x44. A 32-bit pixel without an alpha mask still gives RGBA32 with alpha 255, while the last
    // row shows that an alpha mask counts only when the alpha flag is set.
    const DDSMaskCase akCases[] = {
        {"32-bit BGRA", 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, true, {1, 2, 3, 4}, {3, 2, 1, 4}, true},
        {"32-bit RGBA", 32, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, true, {1, 2, 3, 4}, {1, 2, 3, 4}, true},
        {"32-bit BGRX", 32, {0xFF0000, 0xFF00, 0xFF, 0}, false, {1, 2, 3, 4}, {3, 2, 1, 255}, true},
        {"32-bit 10-10-10-2",
         32,
         {0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000},
         true,
         {0xFF, 0x03, 0, 0xC0},
         {0xFF, 0, 0, 0xFF},
         true},
        {"24-bit BGR", 24, {0xFF0000, 0xFF00, 0xFF, 0}, false, {1, 2, 3}, {3, 2, 1}, false},
        {"24-bit RGB", 24, {0xFF, 0xFF00, 0xFF0000, 0}, false, {1, 2, 3}, {1, 2, 3}, false},
        {"16-bit 5-6-5 white", 16, {0xF800, 0x07E0, 0x001F, 0}, false, {0xFF, 0xFF}, {255, 255, 255}, false},
        {"16-bit 5-6-5 red", 16, {0xF800, 0x07E0, 0x001F, 0}, false, {0x00, 0x88}, {0x8C, 0, 0}, false},
        {"16-bit 1-5-5-5", 16, {0x7C00, 0x03E0, 0x001F, 0x8000}, true, {0x1F, 0x80}, {0, 0, 255, 255}, true},
        {"16-bit 4-4-4-4", 16, {0x0F00, 0x00F0, 0x000F, 0xF000}, true, {0x21, 0x43}, {0x33, 0x22, 0x11, 0x44}, true},
        {"16-bit 1-5-5-5 alpha flag off",
         16,
         {0x7C00, 0x03E0, 0x001F, 0x8000},
         false,
         {0x1F, 0x80},
         {0, 0, 255},
         false},
    };
    NiDDSFileReader kReader;
    for (const DDSMaskCase& kCase : akCases)
    {
        DDSSpec kSpec;
        kSpec.uiWidth = 2;
        kSpec.uiHeight = 1;
        kSpec.uiPixelFlags = DDS::PF_RGB | (kCase.bAlphaFlag ? DDS::PF_ALPHAPIXELS : 0);
        kSpec.uiBitCount = kCase.uiBitCount;
        std::copy(kCase.auiMasks, kCase.auiMasks + 4, kSpec.auiMasks);
        kSpec.kData = kCase.kPixel;
        // The same pixel is stored twice, so a wrong step from one pixel to the next spoils the
        // second one.
        kSpec.kData.insert(kSpec.kData.end(), kCase.kPixel.begin(), kCase.kPixel.end());
        NiRefPtr<NiPixelData> spData = ReadImageBytes(kReader, WriteDDS(kSpec));
        ASSERT_TRUE(spData) << kCase.pcName;
        EXPECT_EQ(spData->GetPixelFormat(), kCase.bRGBA ? NiTexelFormat::RGBA32 : NiTexelFormat::RGB24) << kCase.pcName;
        Bytes kExpected = kCase.kExpected;
        kExpected.insert(kExpected.end(), kCase.kExpected.begin(), kCase.kExpected.end());
        EXPECT_EQ(LevelBytes(*spData), kExpected) << kCase.pcName;
    }
}

TEST(NiDDSFileReaderTest, FloatFormatsAndByteSwappedHeaders)
{
    DDSSpec kSpec;
    kSpec.uiWidth = 2;
    kSpec.uiHeight = 2;
    // For the float formats the FourCC field holds a plain number instead of four letters.
    kSpec.uiFourCC = 113;
    kSpec.kData = DDSPattern(2 * 2 * 8, 9);
    NiDDSFileReader kReader;
    NiRefPtr<NiPixelData> spData = ReadImageBytes(kReader, WriteDDS(kSpec));
    ASSERT_TRUE(spData);
    EXPECT_EQ(spData->GetPixelFormat(), NiTexelFormat::RGBA64H);
    EXPECT_EQ(LevelBytes(*spData), kSpec.kData);

    const std::pair<uint32_t, NiTexelFormat> akFloat[] = {{111, NiTexelFormat::R16H},
                                                          {112, NiTexelFormat::RG32H},
                                                          {114, NiTexelFormat::R32F},
                                                          {115, NiTexelFormat::RG64F},
                                                          {116, NiTexelFormat::RGBA128F}};
    for (const auto& [uiFourCC, kFormat] : akFloat)
    {
        kSpec.uiFourCC = uiFourCC;
        // Four pixels of the format's size, so a 16-bit format gets 4 * 16 / 8 = 8 bytes.
        kSpec.kData = DDSPattern(4 * kFormat.GetBitsPerPixel() / 8, 1);
        HeaderResult kHeader = ReadHeaderBytes(kReader, WriteDDS(kSpec));
        EXPECT_TRUE(kHeader.bOk && kHeader.kFormat == kFormat) << uiFourCC;
        EXPECT_TRUE(ReadImageBytes(kReader, WriteDDS(kSpec))) << uiFourCC;
    }

    // Every header word written big-endian: the magic reads reversed and the fields are swapped back.
    kSpec.bBigEndian = true;
    kSpec.uiWidth = 16;
    kSpec.uiHeight = 4;
    kSpec.uiFourCC = DDS::FourCC('D', 'X', 'T', '3');
    // Only the header is swapped. The block data must come back byte for byte, as the last check
    // of this test shows.
    kSpec.kData = DDSPattern(DDSChainBytes(NiTexelFormat::DXT3, 16, 4, 1), 2);
    spData = ReadImageBytes(kReader, WriteDDS(kSpec));
    ASSERT_TRUE(spData);
    EXPECT_EQ(spData->GetPixelFormat(), NiTexelFormat::DXT3);
    EXPECT_EQ(spData->LevelWidth(0), 16u);
    EXPECT_EQ(spData->LevelHeight(0), 4u);
    EXPECT_EQ(LevelBytes(*spData), kSpec.kData);
}

TEST(NiDDSFileReaderTest, RefusesMalformedFiles)
{
    // The valid base for the cases: 4 x 4 pixels in a single 8-byte block. Every case copies it
    // and changes only what it tests.
    DDSSpec kGood;
    kGood.uiWidth = 4;
    kGood.uiHeight = 4;
    kGood.kData = DDSPattern(8, 0);
    struct Case
    {
        const char* pcName;
        DDSSpec kSpec;
    };
    std::vector<Case> kCases;
    auto Add = [&](const char* pcName, auto fnChange)
    {
        Case kCase{pcName, kGood};
        fnChange(kCase.kSpec);
        kCases.push_back(kCase);
    };
    Add("header size", [](DDSSpec& k) { k.uiHeaderSize = 100; });
    Add("missing pixel-format flag", [](DDSSpec& k) { k.uiFlags = 0x0007; });
    Add("volume by depth",
        [](DDSSpec& k)
        {
            k.uiFlags |= DDS::FLAG_DEPTH;
            k.uiDepth = 4;
        });
    Add("volume by caps", [](DDSSpec& k) { k.uiCaps2 = DDS::CAPS2_VOLUME; });
    Add("unknown FourCC", [](DDSSpec& k) { k.uiFourCC = DDS::FourCC('A', 'T', 'I', '2'); });
    Add("luminance",
        [](DDSSpec& k)
        {
            k.uiPixelFlags = DDS::PF_LUMINANCE;
            k.uiBitCount = 8;
        });
    Add("8-bit RGB",
        [](DDSSpec& k)
        {
            k.uiPixelFlags = DDS::PF_RGB;
            k.uiBitCount = 8;
            k.auiMasks[0] = 0xE0;
        });
    // 0x00FF00FF has two separate runs of bits and so is no single channel. The data is the full 4
    // * 4 * 4 = 64 bytes, which leaves the mask as the reason for refusal.
    Add("scattered mask",
        [](DDSSpec& k)
        {
            k.uiPixelFlags = DDS::PF_RGB;
            k.uiBitCount = 32;
            k.auiMasks[0] = 0x00FF00FF;
            k.kData = DDSPattern(64, 0);
        });
    // The mask starts at bit 16 of a 16-bit pixel. Again the data is complete, at 4 * 4 * 2 = 32
    // bytes.
    Add("mask outside the pixel",
        [](DDSSpec& k)
        {
            k.uiPixelFlags = DDS::PF_RGB;
            k.uiBitCount = 16;
            k.auiMasks[0] = 0x1F0000;
            k.kData = DDSPattern(32, 0);
        });
    Add("no caps", [](DDSSpec& k) { k.uiCaps1 = 0; });
    Add("truncated data", [](DDSSpec& k) { k.kData.resize(7); });
    Add("zero width", [](DDSSpec& k) { k.uiWidth = 0; });
    // Multiplied in 32 bits these sides wrap round to 1, so a size check done that way would take
    // the image for a tiny one.
    Add("huge size",
        [](DDSSpec& k)
        {
            k.uiWidth = 0xFFFFFFFF;
            k.uiHeight = 0xFFFFFFFF;
        });
    // A 4 x 4 image has three levels: 4, 2 and 1. The 32 bytes would be enough for four 8-byte
    // levels, so it is the count that must be refused.
    Add("more levels than the chain",
        [](DDSSpec& k)
        {
            k.uiMipCount = 4;
            k.uiCaps1 = DDS::CAPS_TEXTURE | DDS::CAPS_COMPLEX | DDS::CAPS_MIPMAP;
            k.kData = DDSPattern(32, 0);
        });
    NiDDSFileReader kReader;
    // The unchanged base has to load first, or the refusals below would prove nothing about the
    // changes.
    ASSERT_TRUE(ReadImageBytes(kReader, WriteDDS(kGood)));
    for (const Case& kCase : kCases)
        EXPECT_FALSE(ReadImageBytes(kReader, WriteDDS(kCase.kSpec))) << kCase.pcName;
    Bytes kBadMagic = WriteDDS(kGood);
    kBadMagic[0] = 'X';
    EXPECT_FALSE(ReadImageBytes(kReader, kBadMagic));
    EXPECT_TRUE(kReader.AcceptsExtension(".DdS"));
}
} // namespace
