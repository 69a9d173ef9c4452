/*
 * Feeds BMP files built in memory to the reader and compares the returned pixels byte by byte with
 * values worked out by hand. A BMPSpec describes a file, WriteBMP turns it into bytes, and
 * ReadImageBytes runs the reader and gives a null result for a refused file. Decoded images have
 * the top row first and red before blue, whichever row order the file uses. The refusal test
 * starts from one good spec and changes it case by case.
 */
#include "ImageFixtureWriters.h"

#include "NiBMPFileReader.h"
#include "NiPalette.h"

#include <gtest/gtest.h>

using namespace ImageFixtures;

namespace
{
TEST(NiBMPFileReaderTest, BottomUpTwentyFourBitRowsArePaddedAndFlipped)
{
    // 3 x 2: rows of 9 bytes plus 3 padding bytes; the file's first row is the bottom one.
    BMPSpec kSpec;
    kSpec.iWidth = 3;
    kSpec.iHeight = 2;
    // The rows are listed without padding, which WriteBMP adds. Pixels are stored blue first, so
    // 1, 2, 3 comes out as 3, 2, 1, and as part of the bottom row it starts the second half of the
    // result.
    kSpec.kRows = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    NiBMPFileReader kReader;
    NiRefPtr<NiPixelData> spData = ReadImageBytes(kReader, WriteBMP(kSpec));
    ASSERT_TRUE(spData);
    EXPECT_EQ(spData->GetPixelFormat(), NiTexelFormat::RGB24);
    EXPECT_EQ(LevelBytes(*spData), (Bytes{13, 12, 11, 16, 15, 14, 19, 18, 17, 3, 2, 1, 6, 5, 4, 9, 8, 7}));
}

TEST(NiBMPFileReaderTest, TopDownThirtyTwoBitKeepsRowOrderAndTheFourthByteAsAlpha)
{
    BMPSpec kSpec;
    kSpec.usBits = 32;
    kSpec.iWidth = 1;
    // A negative height marks a top-down file: the image is two rows high and the first stored row
    // stays first.
    kSpec.iHeight = -2;
    kSpec.uiCompression = 3; // bit fields: the standard B, G, R, A layout
    kSpec.iGapBytes = 12;    // the three masks
    kSpec.kRows = {1, 2, 3, 4, 5, 6, 7, 8};
    NiBMPFileReader kReader;
    NiRefPtr<NiPixelData> spData = ReadImageBytes(kReader, WriteBMP(kSpec));
    ASSERT_TRUE(spData);
    EXPECT_EQ(spData->GetPixelFormat(), NiTexelFormat::RGBA32);
    EXPECT_EQ(LevelBytes(*spData), (Bytes{3, 2, 1, 4, 7, 6, 5, 8}));

    // A longer info header (124 bytes) moves the pixels, not the layout.
    kSpec.uiCompression = 0;
    // Without bit fields there are no masks, so the 12 bytes between header and pixels go away.
    kSpec.iGapBytes = 0;
    kSpec.uiHeaderSize = 124;
    spData = ReadImageBytes(kReader, WriteBMP(kSpec));
    ASSERT_TRUE(spData);
    EXPECT_EQ(LevelBytes(*spData), (Bytes{3, 2, 1, 4, 7, 6, 5, 8}));
}

TEST(NiBMPFileReaderTest, PalettisedImagesBecomePal8WithA256EntryPalette)
{
    // 4-bit, colours used 0: 16 entries in the file; 3 x 1 pixels, two indices a byte, high nibble first.
    BMPSpec kSpec;
    kSpec.usBits = 4;
    kSpec.iWidth = 3;
    kSpec.iHeight = 1;
    // Entries are stored as blue, green, red and an unused byte. Entry 15 is 15, 115, 215 in the
    // file and therefore red 215, green 115, blue 15 in the palette, with alpha 255 in spite of
    // the stored 0.
    for (uint8_t i = 0; i < 16; i++)
        kSpec.kColorTable.insert(kSpec.kColorTable.end(), {uint8_t(i), uint8_t(i + 100), uint8_t(i + 200), 0});
    // 0x1F holds indices 1 and 15, and 0x70 holds 7 followed by a filler nibble, because the width
    // is odd.
    kSpec.kRows = {0x1F, 0x70};
    NiBMPFileReader kReader;
    NiRefPtr<NiPixelData> spData = ReadImageBytes(kReader, WriteBMP(kSpec));
    ASSERT_TRUE(spData);
    EXPECT_EQ(spData->GetPixelFormat(), NiTexelFormat::PAL8);
    EXPECT_EQ(LevelBytes(*spData), (Bytes{1, 15, 7}));
    NiPalette* pkPalette = spData->GetPalette();
    ASSERT_NE(pkPalette, nullptr);
    ASSERT_EQ(pkPalette->GetEntryCount(), 256u);
    EXPECT_FALSE(pkPalette->HasAlpha());
    const NiPalette::Entry& kEntry = pkPalette->GetEntries()[15];
    EXPECT_EQ((Bytes{kEntry.ucRed, kEntry.ucGreen, kEntry.ucBlue, kEntry.ucAlpha}), (Bytes{215, 115, 15, 255}));
    // Entries that the file does not supply are opaque black, so an index past the stored table
    // still has a defined colour.
    const NiPalette::Entry& kPast = pkPalette->GetEntries()[16];
    EXPECT_EQ((Bytes{kPast.ucRed, kPast.ucGreen, kPast.ucBlue, kPast.ucAlpha}), (Bytes{0, 0, 0, 255}));

    // 8-bit with 2 colours used and a gap before the pixels.
    kSpec.usBits = 8;
    kSpec.uiColorsUsed = 2;
    // Eight bytes keep the first two entries of the table above, so entry 1 still has green 101.
    kSpec.kColorTable.resize(8);
    // The gap means the pixels cannot be assumed to follow the table directly.
    kSpec.iGapBytes = 5;
    kSpec.kRows = {1, 0, 1};
    spData = ReadImageBytes(kReader, WriteBMP(kSpec));
    ASSERT_TRUE(spData);
    EXPECT_EQ(LevelBytes(*spData), (Bytes{1, 0, 1}));
    EXPECT_EQ(spData->GetPalette()->GetEntries()[1].ucGreen, 101);
}

TEST(NiBMPFileReaderTest, RefusesMalformedFiles)
{
    BMPSpec kGood;
    kGood.iWidth = 2;
    kGood.iHeight = 2;
    kGood.kRows = Bytes(12, 9);
    struct Case
    {
        const char* pcName;
        BMPSpec kSpec;
    };
    std::vector<Case> kCases;
    // Each case works on its own copy of the good spec, so changes do not add up from one case to
    // the next.
    auto Add = [&](const char* pcName, auto fnChange)
    {
        Case kCase{pcName, kGood};
        fnChange(kCase.kSpec);
        kCases.push_back(kCase);
    };
    Add("16-bit", [](BMPSpec& k) { k.usBits = 16; });
    Add("1-bit", [](BMPSpec& k) { k.usBits = 1; });
    Add("run-length 8", [](BMPSpec& k) { k.uiCompression = 1; });
    Add("run-length 4", [](BMPSpec& k) { k.uiCompression = 2; });
    Add("embedded JPEG", [](BMPSpec& k) { k.uiCompression = 4; });
    Add("core header", [](BMPSpec& k) { k.uiHeaderSize = 12; });
    Add("zero width", [](BMPSpec& k) { k.iWidth = 0; });
    Add("negative width", [](BMPSpec& k) { k.iWidth = -2; });
    Add("zero height", [](BMPSpec& k) { k.iHeight = 0; });
    Add("absurd width", [](BMPSpec& k) { k.iWidth = 0x7FFFFFFF; });
    // This is the lowest 32-bit value, and its negation does not fit in 32 bits.
    Add("absurd negative height", [](BMPSpec& k) { k.iHeight = int32_t(0x80000000); });
    Add("more colours than 4 bits index",
        [](BMPSpec& k)
        {
            k.usBits = 4;
            k.uiColorsUsed = 17;
            // All 17 entries are supplied, so a table that is too short cannot be the reason for
            // the refusal.
            k.kColorTable = Bytes(17 * 4);
        });
    Add("more colours than 256", [](BMPSpec& k) { k.uiColorsUsed = 257; });
    // Rows of 6 bytes need 2 more to reach a multiple of four, so the file has 12 pixel bytes
    // where 16 are due.
    Add("truncated rows", [](BMPSpec& k) { k.bPad = false; });
    NiBMPFileReader kReader;
    // The unchanged spec has to load first; otherwise the refusals below would prove nothing.
    ASSERT_TRUE(ReadImageBytes(kReader, WriteBMP(kGood)));
    for (const Case& kCase : kCases)
    {
        EXPECT_FALSE(ReadImageBytes(kReader, WriteBMP(kCase.kSpec))) << kCase.pcName;
    }
    Bytes kBadMagic = WriteBMP(kGood);
    kBadMagic[1] = 'A';
    EXPECT_FALSE(ReadImageBytes(kReader, kBadMagic));

    // The same reader still handles a good file after all the refused ones.
    HeaderResult kHeader = ReadHeaderBytes(kReader, WriteBMP(kGood));
    EXPECT_TRUE(kHeader.bOk && kHeader.uiWidth == 2 && kHeader.uiHeight == 2 &&
                kHeader.kFormat == NiTexelFormat::RGB24);
    EXPECT_TRUE(kReader.AcceptsExtension(".Bmp"));
}
} // namespace
