/*
 * Feeds generated TGA files to NiTGAFileReader and checks pixels, palettes, refusals and how much
 * of a file is read. A TGASpec describes the file, WriteTGA turns it into bytes, and
 * ReadImageBytes or ReadHeaderBytes runs the reader; EncodeTGARunLength packs the pixels first
 * where a run-length type is wanted. TGAPixels and TGAExpected derive the file contents and the
 * wanted result from one small reference image. Specs are bottom row first unless descriptor bit
 * 0x20 is set, which is why many expected results have their rows swapped.
 */
#include "ImageFixtureWriters.h"

#include "NiPalette.h"
#include "NiTGAFileReader.h"

#include <gtest/gtest.h>

#include <thread>

using namespace ImageFixtures;

namespace
{
// A 3 x 2 reference image, top row first, R, G, B, A.
const uint8_t s_aucTGAImage[2][3][4] = {{{10, 20, 30, 40}, {50, 60, 70, 80}, {90, 100, 110, 120}},
                                        {{130, 140, 150, 160}, {170, 180, 190, 200}, {210, 220, 230, 250}}};

// The reference image as TGA true-colour pixels of the given depth, in file row order.
Bytes TGAPixels(uint8_t ucDepth, bool bTopDown)
{
    Bytes kOut;
    for (int r = 0; r < 2; r++)
    {
        // A bottom-up file starts with the last picture row, so file row 0 is image row 1.
        const int iRow = bTopDown ? r : 1 - r;
        for (const uint8_t* puc : {s_aucTGAImage[iRow][0], s_aucTGAImage[iRow][1], s_aucTGAImage[iRow][2]})
        {
            if (ucDepth == 8)
                kOut.push_back(puc[0]);
            else if (ucDepth == 16)
                PutLE16(kOut, 0x8000u | (puc[0] >> 3) << 10 | (puc[1] >> 3) << 5 | (puc[2] >> 3));
            else
            {
                // TGA stores blue first, then green and red, with alpha last.
                kOut.insert(kOut.end(), {puc[2], puc[1], puc[0]});
                if (ucDepth == 32)
                    kOut.push_back(puc[3]);
            }
        }
    }
    return kOut;
}

// What the reader should make of that depth, top row first.
Bytes TGAExpected(uint8_t ucDepth)
{
    Bytes kOut;
    for (const auto& akRow : s_aucTGAImage)
        for (const uint8_t* puc : {akRow[0], akRow[1], akRow[2]})
        {
            // Grey files carry just the red value of the reference pixel, and it must appear in
            // all three output colours.
            if (ucDepth == 8)
                kOut.insert(kOut.end(), {puc[0], puc[0], puc[0]});
            else if (ucDepth == 16)
                kOut.insert(kOut.end(), {uint8_t(puc[0] & 0xF8), uint8_t(puc[1] & 0xF8), uint8_t(puc[2] & 0xF8)});
            else
            {
                kOut.insert(kOut.end(), {puc[0], puc[1], puc[2]});
                if (ucDepth == 32)
                    kOut.push_back(puc[3]);
            }
        }
    return kOut;
}

// One parameter set for the test below. Types 2 and 3 are raw true colour and grey, and 10 and 11
// are their run-length forms.
struct TGATrueColorCase
{
    uint8_t ucType;
    uint8_t ucDepth;
    bool bTopDown;
};

class TGATrueColorTest : public ::testing::TestWithParam<TGATrueColorCase>
{
};

TEST_P(TGATrueColorTest, DecodesEveryDepthAndRowOrder)
{
    const TGATrueColorCase& kCase = GetParam();
    TGASpec kSpec;
    kSpec.ucImageType = kCase.ucType;
    kSpec.ucDepth = kCase.ucDepth;
    // Bit 0x20 of the descriptor says that the top row comes first.
    kSpec.ucDescriptor = kCase.bTopDown ? 0x20 : 0;
    kSpec.usWidth = 3;
    kSpec.usHeight = 2;
    // The two id bytes lie between header and pixels. A reader that failed to skip them would
    // shift the whole image.
    kSpec.kImageId = {'i', 'd'};
    kSpec.kPixels = TGAPixels(kCase.ucDepth, kCase.bTopDown);
    // Types from 9 up are run-length packed. The packer needs whole bytes per pixel: (16 + 7) / 8
    // is 2 and (24 + 7) / 8 is 3.
    if (kCase.ucType >= 9)
        kSpec.kPixels = EncodeTGARunLength(kSpec.kPixels, (kCase.ucDepth + 7) / 8);

    NiTGAFileReader kReader;
    NiRefPtr<NiPixelData> spData = ReadImageBytes(kReader, WriteTGA(kSpec));
    ASSERT_TRUE(spData);
    EXPECT_EQ(spData->GetPixelFormat(), kCase.ucDepth == 32 ? NiTexelFormat::RGBA32 : NiTexelFormat::RGB24);
    EXPECT_EQ(spData->LevelWidth(0), 3u);
    EXPECT_EQ(spData->LevelHeight(0), 2u);
    EXPECT_EQ(spData->GetMipmapLevels(), 1u);
    EXPECT_EQ(spData->GetFaces(), 1u);
    EXPECT_EQ(LevelBytes(*spData), TGAExpected(kCase.ucDepth));
}

// The raw and run-length types are spread over the depths, and both row orders occur with and
// without packing.
INSTANTIATE_TEST_SUITE_P(Depths, TGATrueColorTest,
                         ::testing::Values(TGATrueColorCase{2, 32, false}, TGATrueColorCase{2, 32, true},
                                           TGATrueColorCase{2, 24, false}, TGATrueColorCase{2, 24, true},
                                           TGATrueColorCase{2, 16, false}, TGATrueColorCase{3, 8, false},
                                           TGATrueColorCase{10, 32, false}, TGATrueColorCase{10, 24, true},
                                           TGATrueColorCase{10, 16, false}, TGATrueColorCase{11, 8, true}));

TEST(NiTGAFileReaderTest, RunLengthPacketsCarryAcrossRows)
{
    // 2 x 3 grey image: one repeat packet of 3 pixels ends mid-row 2, a raw packet of 3 crosses into row 3.
    TGASpec kSpec;
    kSpec.ucImageType = 11;
    kSpec.ucDepth = 8;
    kSpec.ucDescriptor = 0x20;
    kSpec.usWidth = 2;
    kSpec.usHeight = 3;
    // The count is the low seven bits plus 1, and the high bit marks a repeat. So 0x82, 7 is three
    // times 7, and 0x02 is followed by three pixels of its own. The rows become 7 7, 7 1 and 2 3.
    kSpec.kPixels = {0x82, 7, 0x02, 1, 2, 3};
    NiTGAFileReader kReader;
    NiRefPtr<NiPixelData> spData = ReadImageBytes(kReader, WriteTGA(kSpec));
    ASSERT_TRUE(spData);
    EXPECT_EQ(LevelBytes(*spData), (Bytes{7, 7, 7, 7, 7, 7, 7, 7, 7, 1, 1, 1, 2, 2, 2, 3, 3, 3}));
}

// Makes an uncompressed 2 x 2 image with 8-bit indices and a colour map of usLength entries that
// starts at index usFirst. The pixels are left for the caller to fill in. Map values are cut to 8
// bits, so green and red wrap in longer maps.
TGASpec ColorMappedSpec(uint8_t ucEntrySize, uint16_t usLength, uint16_t usFirst)
{
    TGASpec kSpec;
    kSpec.ucImageType = 1;
    kSpec.ucDepth = 8;
    kSpec.ucColorMapType = 1;
    kSpec.usColorMapFirst = usFirst;
    kSpec.usColorMapLength = usLength;
    kSpec.ucColorMapEntrySize = ucEntrySize;
    kSpec.usWidth = 2;
    kSpec.usHeight = 2;
    for (uint32_t i = 0; i < usLength; i++)
    {
        // Entry i: blue i, green 2i, red 3i (and alpha 255 - i).
        kSpec.kColorMap.insert(kSpec.kColorMap.end(), {uint8_t(i), uint8_t(2 * i), uint8_t(3 * i)});
        if (ucEntrySize == 32)
            kSpec.kColorMap.push_back(uint8_t(255 - i));
    }
    return kSpec;
}

TEST(NiTGAFileReaderTest, ColorMappedImagesBecomePalettisedWithTheFirstIndexSubtracted)
{
    NiTGAFileReader kReader;
    TGASpec kSpec = ColorMappedSpec(24, 256, 0);
    kSpec.kPixels = {0, 1, 254, 255}; // bottom row first
    NiRefPtr<NiPixelData> spData = ReadImageBytes(kReader, WriteTGA(kSpec));
    ASSERT_TRUE(spData);
    EXPECT_EQ(spData->GetPixelFormat(), NiTexelFormat::PAL8);
    EXPECT_EQ(LevelBytes(*spData), (Bytes{254, 255, 0, 1}));
    NiPalette* pkPalette = spData->GetPalette();
    ASSERT_NE(pkPalette, nullptr);
    EXPECT_EQ(pkPalette->GetEntryCount(), 256u);
    EXPECT_FALSE(pkPalette->HasAlpha());
    // Entry 5 is stored as blue 5, green 10, red 15. The palette must turn the order round and,
    // with no alpha in a 24-bit map, supply 255.
    const NiPalette::Entry& kEntry = pkPalette->GetEntries()[5];
    EXPECT_EQ((Bytes{kEntry.ucRed, kEntry.ucGreen, kEntry.ucBlue, kEntry.ucAlpha}), (Bytes{15, 10, 5, 255}));

    // A 32-bit map with first index 10: the pixels' values minus 10 index the map; the palette has alpha.
    kSpec = ColorMappedSpec(32, 4, 10);
    kSpec.ucImageType = 9;
    // The map covers the values 10 to 13. These pixels become 0, 1, 3, 3 after the subtraction,
    // and swapping the two rows gives 3, 3, 0, 1.
    kSpec.kPixels = EncodeTGARunLength({10, 11, 13, 13}, 1);
    spData = ReadImageBytes(kReader, WriteTGA(kSpec));
    ASSERT_TRUE(spData);
    EXPECT_EQ(spData->GetPixelFormat(), NiTexelFormat::PALA8);
    EXPECT_EQ(LevelBytes(*spData), (Bytes{3, 3, 0, 1}));
    ASSERT_NE(spData->GetPalette(), nullptr);
    EXPECT_TRUE(spData->GetPalette()->HasAlpha());
    // Entry 3 was written with alpha 255 - 3 = 252.
    EXPECT_EQ(spData->GetPalette()->GetEntries()[3].ucAlpha, 252);
}

TEST(NiTGAFileReaderTest, FourBitIndicesStayPackedAndSixteenBitIndicesAreLookedUp)
{
    NiTGAFileReader kReader;
    TGASpec kSpec = ColorMappedSpec(16, 16, 0);
    // ColorMappedSpec writes three bytes per entry here, but a 16-bit map needs two, so the map is
    // built anew.
    kSpec.kColorMap.clear();
    for (uint32_t i = 0; i < 16; i++)
        PutLE16(kSpec.kColorMap, i << 10 | i << 5 | i); // grey ramp in 5-5-5
    kSpec.ucDepth = 4;
    kSpec.usWidth = 4;
    kSpec.usHeight = 1;
    // The four indices 1, 2, 15 and 0 fill two bytes, high nibble first, and are expected back
    // unchanged.
    kSpec.kPixels = {0x12, 0xF0};
    NiRefPtr<NiPixelData> spData = ReadImageBytes(kReader, WriteTGA(kSpec));
    ASSERT_TRUE(spData);
    EXPECT_EQ(spData->GetPixelFormat(), NiTexelFormat::PAL4);
    EXPECT_EQ(LevelBytes(*spData), (Bytes{0x12, 0xF0}));
    EXPECT_EQ(spData->GetPalette()->GetEntries()[15].ucRed, 15 << 3);

    // 16-bit indices into a 24-bit map cannot be palettised: they are looked up into RGB24.
    kSpec = ColorMappedSpec(24, 300, 0);
    kSpec.ucDepth = 16;
    kSpec.usWidth = 2;
    kSpec.usHeight = 1;
    kSpec.kPixels.clear();
    PutLE16(kSpec.kPixels, 2);
    // 299 does not fit in 8 bits, so it proves that the whole 16-bit index is used. Its map entry
    // wraps to red 129, green 86 and blue 43.
    PutLE16(kSpec.kPixels, 299);
    spData = ReadImageBytes(kReader, WriteTGA(kSpec));
    ASSERT_TRUE(spData);
    EXPECT_EQ(spData->GetPixelFormat(), NiTexelFormat::RGB24);
    EXPECT_EQ(LevelBytes(*spData), (Bytes{6, 4, 2, uint8_t(3 * 299), uint8_t(2 * 299), uint8_t(299)}));
}

TEST(NiTGAFileReaderTest, EightBitIndicesWithASixteenEntryMapStayOneByteAPixel)
{
    // The format follows the pixel depth, so 8-bit indices never land in a 4-bit level.
    NiTGAFileReader kReader;
    TGASpec kSpec = ColorMappedSpec(24, 16, 0);
    // Sixteen entries would fit 4-bit indices, but the four pixels take a byte each, twice what a
    // packed 2 x 2 level would hold.
    kSpec.kPixels = {1, 2, 3, 15};
    NiRefPtr<NiPixelData> spData = ReadImageBytes(kReader, WriteTGA(kSpec));
    ASSERT_TRUE(spData);
    EXPECT_EQ(spData->GetPixelFormat(), NiTexelFormat::PAL8);
    EXPECT_EQ(LevelBytes(*spData), (Bytes{3, 15, 1, 2}));
}

TEST(NiTGAFileReaderTest, RefusesMalformedFiles)
{
    struct Case
    {
        const char* pcName;
        TGASpec kSpec;
    };
    TGASpec kGood;
    kGood.usWidth = 3;
    kGood.usHeight = 2;
    kGood.kPixels = TGAPixels(24, false);
    std::vector<Case> kCases;
    // Every case starts from a fresh copy of kGood, so no change carries over into the next one.
    // Cases about colour maps replace the whole spec.
    auto Add = [&](const char* pcName, auto fnChange)
    {
        Case kCase{pcName, kGood};
        fnChange(kCase.kSpec);
        kCases.push_back(kCase);
    };
    Add("unknown type 32", [](TGASpec& k) { k.ucImageType = 32; });
    Add("type 0", [](TGASpec& k) { k.ucImageType = 0; });
    Add("4-bit true colour", [](TGASpec& k) { k.ucDepth = 4; });
    Add("depth 12", [](TGASpec& k) { k.ucDepth = 12; });
    Add("zero width", [](TGASpec& k) { k.usWidth = 0; });
    // One byte short of the 3 * 2 * 3 = 18 that the rows need.
    Add("truncated raw rows", [](TGASpec& k) { k.kPixels.resize(k.kPixels.size() - 1); });
    // A single packet gives two of the six pixels. Four bytes could hold a packet of up to 128
    // pixels, so the size alone does not rule the file out and the shortage shows only while
    // unpacking.
    Add("truncated run-length",
        [](TGASpec& k)
        {
            k.ucImageType = 10;
            k.kPixels = {0x81, 1, 2, 3};
        });
    Add("colour-mapped without a map",
        [](TGASpec& k)
        {
            k.ucImageType = 1;
            k.ucDepth = 8;
            k.kPixels.resize(6);
        });
    // The map has the entries 0 to 3, so index 4 is the first one past its end.
    Add("index beyond the map",
        [](TGASpec& k)
        {
            k = ColorMappedSpec(24, 4, 0);
            k.kPixels = {0, 1, 2, 4};
        });
    // Valid values run from 8 to 11. Taking 8 from 7 goes below zero, which must be refused and
    // not wrap to a large index.
    Add("index below the first index",
        [](TGASpec& k)
        {
            k = ColorMappedSpec(24, 4, 8);
            k.kPixels = {8, 9, 7, 10};
        });
    Add("map reaching index 16383",
        [](TGASpec& k)
        {
            k = ColorMappedSpec(24, 16, 16383 - 16);
            k.kPixels = {0, 0, 0, 0};
        });
    Add("map entry size 17",
        [](TGASpec& k)
        {
            k = ColorMappedSpec(24, 4, 0);
            k.ucColorMapEntrySize = 17;
            k.kPixels = {0, 0, 0, 0};
        });
    // Three 4-bit indices would end a row in the middle of a byte.
    Add("4-bit odd width",
        [](TGASpec& k)
        {
            k = ColorMappedSpec(24, 16, 0);
            k.ucDepth = 4;
            k.usWidth = 3;
            k.kPixels = {0, 0, 0, 0};
        });
    Add("16-bit index beyond the map",
        [](TGASpec& k)
        {
            k = ColorMappedSpec(24, 4, 0);
            k.ucDepth = 16;
            k.usWidth = 1;
            k.usHeight = 1;
            // The little-endian index 4, one past the last map entry, tests the limit on the path
            // that looks colours up instead of making a palette.
            k.kPixels = {4, 0};
        });

    NiTGAFileReader kReader;
    for (const Case& kCase : kCases)
        EXPECT_FALSE(ReadImageBytes(kReader, WriteTGA(kCase.kSpec))) << kCase.pcName;
    EXPECT_FALSE(ReadImageBytes(kReader, Bytes{1, 2, 3})) << "short header";
}

// The pixel data a header announces must be able to be there before the reader allocates for it: raw rows
// exactly, run-length data at its best packing (two bytes for 128 grey pixels).
TEST(NiTGAFileReaderTest, RefusesPixelDataThatCannotBeThereBeforeReadingIt)
{
    NiTGAFileReader kReader;
    TGASpec kHuge;
    // 19010 * 22609 is about 430 million pixels, while the file holds 27 bytes of them.
    kHuge.usWidth = 19010;
    kHuge.usHeight = 22609;
    kHuge.kPixels.assign(27, 0);
    TGASpec kHugeRunLength = kHuge;
    kHugeRunLength.ucImageType = 10;
    // Two repeat packets of 128 pixels each. Even at four bytes for every 128 pixels, the
    // announced size would need over 13 million bytes.
    kHugeRunLength.kPixels = {0xFF, 1, 2, 3, 0xFF, 1, 2, 3};
    for (const TGASpec& kSpec : {kHuge, kHugeRunLength})
    {
        const Bytes kFile = WriteTGA(kSpec);
        CountingMemStream kStream(kFile);
        EXPECT_FALSE(kReader.ReadImage(kStream, nullptr));
        // 18 bytes are exactly the TGA header, so the refusal came before any pixel data was
        // touched.
        EXPECT_EQ(kStream.GetBytesRead(), 18u) << "type " << int(kSpec.ucImageType);
    }

    // 256 x 128 grey pixels in 256 repeat packets of 128: the smallest run-length data of that size loads.
    TGASpec kPacked;
    kPacked.ucImageType = 11;
    kPacked.ucDepth = 8;
    kPacked.usWidth = 256;
    kPacked.usHeight = 128;
    // 0xFF is a repeat of 0x7F + 1 = 128 pixels, so 256 packets give the 32768 pixels in 512
    // bytes.
    for (int i = 0; i < 256; i++)
        kPacked.kPixels.insert(kPacked.kPixels.end(), {0xFF, 7});
    NiRefPtr<NiPixelData> spData = ReadImageBytes(kReader, WriteTGA(kPacked));
    ASSERT_TRUE(spData);
    // The last byte of the RGB24 level shows that the unpacking reached the end.
    EXPECT_EQ(spData->LevelPixels(0, 0)[256 * 128 * 3 - 1], 7);
    // Without the last packet 510 bytes remain, just under the 512 needed, so this checks the
    // limit from its other side.
    kPacked.kPixels.resize(kPacked.kPixels.size() - 2);
    const Bytes kShortFile = WriteTGA(kPacked);
    CountingMemStream kShort(kShortFile);
    EXPECT_FALSE(kReader.ReadImage(kShort, nullptr));
    EXPECT_EQ(kShort.GetBytesRead(), 18u);
}

TEST(NiTGAFileReaderTest, HeaderReportsSizeAndFormatAndExtensionsMatchWithoutCase)
{
    // No pixels are set: reading the header must work without the 640 * 480 * 4 bytes it
    // announces.
    TGASpec kSpec;
    kSpec.ucDepth = 32;
    kSpec.usWidth = 640;
    kSpec.usHeight = 480;
    NiTGAFileReader kReader;
    HeaderResult kHeader = ReadHeaderBytes(kReader, WriteTGA(kSpec));
    ASSERT_TRUE(kHeader.bOk);
    EXPECT_EQ(kHeader.uiWidth, 640u);
    EXPECT_EQ(kHeader.uiHeight, 480u);
    EXPECT_EQ(kHeader.kFormat, NiTexelFormat::RGBA32);
    EXPECT_FALSE(kHeader.bMipmapped);
    EXPECT_EQ(kHeader.uiFaces, 1u);

    EXPECT_TRUE(kReader.AcceptsExtension(".TGA"));
    EXPECT_TRUE(kReader.AcceptsExtension(".targa"));
    EXPECT_FALSE(kReader.AcceptsExtension(".bmp"));
    // A null extension is a permitted argument and matches nothing.
    EXPECT_FALSE(kReader.AcceptsExtension(nullptr));
}

TEST(NiTGAFileReaderTest, FillsAMatchingReuseObjectAndTwoThreadsReadAtOnce)
{
    TGASpec kSpec;
    kSpec.ucDepth = 32;
    kSpec.usWidth = 3;
    kSpec.usHeight = 2;
    kSpec.kPixels = TGAPixels(32, false);
    const Bytes kFile = WriteTGA(kSpec);
    NiTGAFileReader kReader;

    NiRefPtr<NiPixelData> spReuse = NiPixelData::Create(3, 2, NiTexelFormat::RGBA32);
    NiRefPtr<NiPixelData> spData = ReadImageBytes(kReader, kFile, spReuse);
    EXPECT_EQ(spData.Get(), spReuse.Get());
    // This object is one column too wide, so the reader has to return a different one.
    NiRefPtr<NiPixelData> spOther = NiPixelData::Create(4, 2, NiTexelFormat::RGBA32);
    spData = ReadImageBytes(kReader, kFile, spOther);
    ASSERT_TRUE(spData);
    EXPECT_NE(spData.Get(), spOther.Get());

    // One reader shared by two loader threads: no per-file state may leak between the reads.
    TGASpec kRunLength = kSpec;
    kRunLength.ucImageType = 10;
    // Both files hold the same picture, one raw and one run-length packed, so one expected result
    // serves both threads while they take different paths through the reader.
    kRunLength.kPixels = EncodeTGARunLength(kSpec.kPixels, 4);
    const Bytes kSecond = WriteTGA(kRunLength);
    // Each thread counts in its own slot, so the counters need no lock.
    int aiFailures[2] = {0, 0};
    auto Work = [&](int iThread)
    {
        for (int i = 0; i < 200; i++)
        {
            NiRefPtr<NiPixelData> spRead = ReadImageBytes(kReader, iThread ? kSecond : kFile);
            if (!spRead || LevelBytes(*spRead) != TGAExpected(32))
                aiFailures[iThread]++;
        }
    };
    std::thread kThread(Work, 1);
    // The main thread reads the raw file while kThread reads the packed one.
    Work(0);
    // The join must come before the counters are summed, and before kThread is destroyed, since
    // destroying a running std::thread ends the program.
    kThread.join();
    EXPECT_EQ(aiFailures[0] + aiFailures[1], 0);
}
} // namespace
