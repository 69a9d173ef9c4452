/*
 * Writes small PNG files in memory and checks how NiPNGFileReader converts them. PNGImage fills a
 * PNGSpec, WritePNG turns it into file bytes, and ReadImageBytes or ReadHeaderBytes runs the
 * reader on them. Grey and true-colour input must come out as RGBA32, while palette input keeps
 * its indices and carries a palette with alpha. The last test damages one good file in several
 * ways and expects each damaged copy to be refused.
 */
#include "ImageFixtureWriters.h"

#include "NiPNGFileReader.h"
#include "NiPalette.h"

#include <gtest/gtest.h>

using namespace ImageFixtures;

namespace
{
// kRows holds the rows as PNG stores them before compression: samples under 8 bits are packed from
// the high bit down and 16-bit samples have the high byte first. Fields not set here, such as the
// palette and interlacing, keep their defaults for the caller to change.
PNGSpec PNGImage(int iColorType, int iBitDepth, uint32_t uiWidth, uint32_t uiHeight, Bytes kRows)
{
    PNGSpec kSpec;
    kSpec.iColorType = iColorType;
    kSpec.iBitDepth = iBitDepth;
    kSpec.uiWidth = uiWidth;
    kSpec.uiHeight = uiHeight;
    kSpec.kRows = std::move(kRows);
    return kSpec;
}

TEST(NiPNGFileReaderTest, TrueColourImagesBecomeRGBA32)
{
    struct Case
    {
        const char* pcName;
        PNGSpec kSpec;
        Bytes kExpected;
    };
    // Images without alpha get 255, and grey is copied into all three colours. In "grey 1" the
    // byte 0x80 holds the pixels 1 and 0, which widen to 255 and 0. The 16-bit rows show that the
    // low byte is cut off without rounding: 0x01FF becomes 1, where scaling to 8 bits would give
    // 2.
    const Case akCases[] = {
        {"RGBA 8", PNGImage(PNG_COLOR_TYPE_RGBA, 8, 2, 1, {1, 2, 3, 4, 5, 6, 7, 8}), {1, 2, 3, 4, 5, 6, 7, 8}},
        {"RGB 8", PNGImage(PNG_COLOR_TYPE_RGB, 8, 2, 1, {1, 2, 3, 5, 6, 7}), {1, 2, 3, 255, 5, 6, 7, 255}},
        {"grey 8", PNGImage(PNG_COLOR_TYPE_GRAY, 8, 2, 1, {9, 200}), {9, 9, 9, 255, 200, 200, 200, 255}},
        {"grey 1", PNGImage(PNG_COLOR_TYPE_GRAY, 1, 2, 1, {0x80}), {255, 255, 255, 255, 0, 0, 0, 255}},
        {"grey-alpha 8", PNGImage(PNG_COLOR_TYPE_GRAY_ALPHA, 8, 1, 1, {7, 8}), {7, 7, 7, 8}},
        {"RGBA 16", PNGImage(PNG_COLOR_TYPE_RGBA, 16, 1, 1, {1, 0xFF, 2, 0xFF, 3, 0, 4, 0}), {1, 2, 3, 4}},
        {"grey 16", PNGImage(PNG_COLOR_TYPE_GRAY, 16, 1, 1, {0xAB, 0xCD}), {0xAB, 0xAB, 0xAB, 255}},
    };
    NiPNGFileReader kReader;
    for (const Case& kCase : akCases)
    {
        const Bytes kFile = WritePNG(kCase.kSpec);
        // An empty result means the fixture could not write the file, which must not be mistaken
        // for a fault of the reader.
        ASSERT_FALSE(kFile.empty()) << kCase.pcName;
        NiRefPtr<NiPixelData> spData = ReadImageBytes(kReader, kFile);
        ASSERT_TRUE(spData) << kCase.pcName;
        EXPECT_EQ(spData->GetPixelFormat(), NiTexelFormat::RGBA32) << kCase.pcName;
        EXPECT_EQ(LevelBytes(*spData), kCase.kExpected) << kCase.pcName;
        HeaderResult kHeader = ReadHeaderBytes(kReader, kFile);
        // The header read has to announce the format after conversion, so even the 1-bit grey file
        // reports RGBA32.
        EXPECT_TRUE(kHeader.bOk && kHeader.kFormat == NiTexelFormat::RGBA32 && kHeader.uiWidth == kCase.kSpec.uiWidth &&
                    kHeader.uiHeight == kCase.kSpec.uiHeight)
            << kCase.pcName;
    }
}

TEST(NiPNGFileReaderTest, InterlacedImagesAreReadWhole)
{
    Bytes kRows;
    // 8 * 8 * 3 is 192, so the counter fits a uint8_t and no two bytes are the same. A pixel put
    // in the wrong place by one of the interlace passes is therefore noticed.
    for (uint8_t i = 0; i < 8 * 8 * 3; i++)
        kRows.push_back(i);
    PNGSpec kSpec = PNGImage(PNG_COLOR_TYPE_RGB, 8, 8, 8, kRows);
    kSpec.bInterlaced = true;
    NiPNGFileReader kReader;
    NiRefPtr<NiPixelData> spData = ReadImageBytes(kReader, WritePNG(kSpec));
    ASSERT_TRUE(spData);
    const Bytes kLevel = LevelBytes(*spData);
    for (size_t i = 0; i < 64; i++)
        EXPECT_EQ((Bytes{kLevel[i * 4], kLevel[i * 4 + 1], kLevel[i * 4 + 2], kLevel[i * 4 + 3]}),
                  (Bytes{uint8_t(i * 3), uint8_t(i * 3 + 1), uint8_t(i * 3 + 2), 255}))
            << i;
}

TEST(NiPNGFileReaderTest, PaletteImagesKeepIndicesWithAnAlphaPalette)
{
    PNGSpec kSpec = PNGImage(PNG_COLOR_TYPE_PALETTE, 8, 3, 1, {0, 2, 4});
    for (uint8_t i = 0; i < 5; i++)
        kSpec.kPalette.insert(kSpec.kPalette.end(), {uint8_t(i * 10), uint8_t(i * 20), uint8_t(i * 30)});
    // Only the first three of the five palette entries get an alpha; the later ones must read as
    // opaque, which entry 3 checks.
    kSpec.kTrans = {0, 128, 64};
    NiPNGFileReader kReader;
    NiRefPtr<NiPixelData> spData = ReadImageBytes(kReader, WritePNG(kSpec));
    ASSERT_TRUE(spData);
    EXPECT_EQ(spData->GetPixelFormat(), NiTexelFormat::PALA8);
    EXPECT_EQ(LevelBytes(*spData), (Bytes{0, 2, 4}));
    NiPalette* pkPalette = spData->GetPalette();
    ASSERT_NE(pkPalette, nullptr);
    EXPECT_TRUE(pkPalette->HasAlpha());
    // The palette has the full 256 entries for 8-bit indices even though the file supplies five.
    ASSERT_EQ(pkPalette->GetEntryCount(), 256u);
    const NiPalette::Entry* pkEntries = pkPalette->GetEntries();
    EXPECT_EQ((Bytes{pkEntries[1].ucRed, pkEntries[1].ucGreen, pkEntries[1].ucBlue, pkEntries[1].ucAlpha}),
              (Bytes{10, 20, 30, 128}));
    EXPECT_EQ(pkEntries[2].ucAlpha, 64);
    EXPECT_EQ(pkEntries[3].ucAlpha, 255);
    EXPECT_EQ(pkEntries[4].ucBlue, 120);

    // 4 bits, even width: indices stay packed, high nibble first.
    kSpec = PNGImage(PNG_COLOR_TYPE_PALETTE, 4, 4, 1, {0x12, 0x30});
    // No transparency is given here, yet the alpha kind of palette format is still expected.
    kSpec.kPalette = Bytes(16 * 3, 7);
    spData = ReadImageBytes(kReader, WritePNG(kSpec));
    ASSERT_TRUE(spData);
    EXPECT_EQ(spData->GetPixelFormat(), NiTexelFormat::PALA4);
    EXPECT_EQ(LevelBytes(*spData), (Bytes{0x12, 0x30}));
    EXPECT_EQ(spData->GetPalette()->GetEntryCount(), 16u);

    // 4 bits, odd width, and 2 bits: one index a byte.
    kSpec = PNGImage(PNG_COLOR_TYPE_PALETTE, 4, 3, 1, {0x12, 0x30});
    kSpec.kPalette = Bytes(16 * 3, 7);
    spData = ReadImageBytes(kReader, WritePNG(kSpec));
    ASSERT_TRUE(spData);
    EXPECT_EQ(spData->GetPixelFormat(), NiTexelFormat::PALA8);
    EXPECT_EQ(LevelBytes(*spData), (Bytes{1, 2, 3}));
    // 0x1B is 00 01 10 11 in bits, giving the indices 0, 1 and 2; the final pair lies beyond the
    // width.
    kSpec = PNGImage(PNG_COLOR_TYPE_PALETTE, 2, 3, 1, {0x1B});
    kSpec.kPalette = Bytes(4 * 3, 7);
    spData = ReadImageBytes(kReader, WritePNG(kSpec));
    ASSERT_TRUE(spData);
    EXPECT_EQ(LevelBytes(*spData), (Bytes{0, 1, 2}));
}

TEST(NiPNGFileReaderTest, RefusesTruncatedCorruptAndOversizedFiles)
{
    Bytes kRows(16 * 16 * 4);
    for (size_t i = 0; i < kRows.size(); i++)
        kRows[i] = uint8_t(i * 31);
    const Bytes kFile = WritePNG(PNGImage(PNG_COLOR_TYPE_RGBA, 8, 16, 16, kRows));
    NiPNGFileReader kReader;
    ASSERT_TRUE(ReadImageBytes(kReader, kFile));

    // The cuts fall inside the 8-byte signature, inside the header chunk, midway, and one byte
    // before the 12-byte end chunk, which damages the chunk in front of it.
    for (size_t stCut : {size_t(4), size_t(30), kFile.size() / 2, kFile.size() - 13})
        EXPECT_FALSE(ReadImageBytes(kReader, Bytes(kFile.begin(), kFile.begin() + stCut))) << "cut at " << stCut;
    Bytes kCorrupt = kFile;
    kCorrupt[kCorrupt.size() / 2] ^= 0x55; // inside the image data: the CRC no longer matches
    EXPECT_FALSE(ReadImageBytes(kReader, kCorrupt));
    Bytes kBadSignature = kFile;
    kBadSignature[1] = 'X';
    EXPECT_FALSE(ReadImageBytes(kReader, kBadSignature));
    EXPECT_FALSE(ReadHeaderBytes(kReader, kBadSignature).bOk);

    // A chunk after the header whose length runs far past the file (here 0x73737373 bytes of suggested palette)
    // is refused without libpng allocating what the length claims (the fuzz seed "chunk_length_past_file" replays
    // it under the fuzzer's memory limit).
    Bytes kLongChunk(kFile.begin(), kFile.begin() + 33);
    for (const char cByte : {'\x73', '\x73', '\x73', '\x73', 's', 'P', 'L', 'T'})
        kLongChunk.push_back(uint8_t(cByte));
    kLongChunk.insert(kLongChunk.end(), kFile.begin() + 33, kFile.end());
    EXPECT_FALSE(ReadImageBytes(kReader, kLongChunk));

    // A width above 65535 is refused by the header read and by libpng's limits.
    const Bytes kWide = WritePNG(PNGImage(PNG_COLOR_TYPE_GRAY, 1, 70000, 1, Bytes(70000 / 8 + 1)));
    ASSERT_FALSE(kWide.empty());
    EXPECT_FALSE(ReadHeaderBytes(kReader, kWide).bOk);
    EXPECT_FALSE(ReadImageBytes(kReader, kWide));

    // The reuse object is filled when it matches.
    NiRefPtr<NiPixelData> spReuse = NiPixelData::Create(16, 16, NiTexelFormat::RGBA32);
    NiRefPtr<NiPixelData> spData = ReadImageBytes(kReader, kFile, spReuse);
    EXPECT_EQ(spData.Get(), spReuse.Get());
    EXPECT_EQ(LevelBytes(*spData), kRows);
    EXPECT_TRUE(kReader.AcceptsExtension(".PNG"));
}
} // namespace
