/*
 * Checks texture conversion against small images whose output bytes were worked out by hand. The
 * tests start with single compressed blocks, then go through whole-image conversion, mip building,
 * palettes, bump offsets and the choice of a platform format. The last test goes through files: a
 * fixture saves pixel objects into a test folder, and two transcoders load them back by name. A
 * stub reader counts its calls through a pointer to the test's own counter, which shows who
 * handled a file. Refusals show up as a null result or as false.
 */
#include "NiExtendedImageTranscoder.h"
#include "NiImageFileReader.h"
#include "NiObjectStream.h"
#include "NiPalette.h"
#include "NiPixelData.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
typedef NiTexelFormat TF;

// Fills level 0 with a repeatable byte pattern that changes from byte to byte, so a swapped
// channel or a wrong offset shows up in a comparison. The first bytes are 0, 37 and 74; at i = 8,
// 296 ^ 1 = 297 is cut to 8 bits and gives 41.
NiRefPtr<NiPixelData> MakeRGB24(std::uint32_t uiWidth, std::uint32_t uiHeight)
{
    NiRefPtr<NiPixelData> spData = NiPixelData::Create(uiWidth, uiHeight, TF::RGB24);
    for (std::uint32_t i = 0; i < spData->LevelSize(0); i++)
        spData->GetPixels()[i] = std::uint8_t((i * 37) ^ (i >> 3));
    return spData;
}

TEST(NiExtendedImageTranscoderTest, DecodesKnownDXTBlocks)
{
    // c0 = pure red (F800) > c1 = pure blue (001F): four-colour form; indices 0,1,2,3 along the first row.
    const std::uint8_t aucDXT1[8] = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0x00, 0x00, 0x00};
    std::uint8_t aucOut[4 * 4 * 4];
    // The endpoints are stored low byte first, so 00 F8 reads as F800. Index byte E4 is 11 10 01
    // 00 in binary, and the lowest pair belongs to the first pixel, which gives 0, 1, 2, 3. The
    // last argument is the output row pitch: 4 pixels of 4 bytes.
    NiExtendedImageTranscoder::DecodeDXTLevel(TF::TK_DXT1, aucDXT1, 4, 4, aucOut, 16);
    // The FE green mask lets blue's top bit through: pure blue 001F expands with green 2.
    const std::uint8_t aucRow0[16] = {0xF8, 0, 0, 255, 0, 2, 0xF8, 255, 0xA5, 0, 0x52, 255, 0x52, 1, 0xA5, 255};
    // Indices 2 and 3 blend the endpoints in thirds, rounding down. Red at index 2 is 2 * 248 / 3
    // = 165 (A5) and at index 3 it is 248 / 3 = 82 (52). Blue's green value of 2 becomes 2 / 3 = 0
    // and then 4 / 3 = 1.
    EXPECT_EQ(std::memcmp(aucOut, aucRow0, 16), 0);
    EXPECT_EQ(std::memcmp(aucOut + 16, aucOut, 4), 0); // row 1 is all index 0

    // c0 <= c1: three colours and a transparent fourth; green expands with the FE mask (07E0 -> FC, 0020 -> 04).
    const std::uint8_t aucDXT1Alpha[8] = {0x20, 0x00, 0xE0, 0x07, 0xE4, 0, 0, 0};
    NiExtendedImageTranscoder::DecodeDXTLevel(TF::TK_DXT1, aucDXT1Alpha, 4, 4, aucOut, 16);
    EXPECT_EQ(aucOut[1], 0x04);
    EXPECT_EQ(aucOut[5], 0xFC);
    // Index 2 is the plain midpoint in this form: (4 + 252) / 2 = 128.
    EXPECT_EQ(aucOut[9], (0x04 + 0xFC) / 2);
    EXPECT_EQ(aucOut[11], 255);
    EXPECT_EQ(aucOut[15], 0);

    // DXT3: explicit alpha nibbles x 17, low nibble first.
    std::uint8_t aucDXT3[16] = {0x10, 0x32, 0, 0, 0, 0, 0, 0xFF};
    // The first 8 bytes of a DXT3 block hold alpha and the last 8 hold a DXT1-style colour block,
    // so the red and blue block is reused here.
    std::memcpy(aucDXT3 + 8, aucDXT1, 8);
    NiExtendedImageTranscoder::DecodeDXTLevel(TF::TK_DXT3, aucDXT3, 4, 4, aucOut, 16);
    // Byte 0x10 gives nibbles 0 then 1, and 0x32 gives 2 then 3, hence 0, 17, 34 and 51 after the
    // multiplication by 17.
    EXPECT_EQ(aucOut[3], 0);
    EXPECT_EQ(aucOut[7], 17);
    EXPECT_EQ(aucOut[11], 34);
    EXPECT_EQ(aucOut[15], 51);
    // Byte 63 is the alpha of pixel 15, taken from the high nibble of the last alpha byte, FF: 15
    // * 17 = 255.
    EXPECT_EQ(aucOut[63], 255);

    // DXT5: a0 = 200 > a1 = 100, indices 0..7 for the first eight pixels.
    std::uint8_t aucDXT5[16] = {200, 100};
    // Packs the 3-bit indices with the first pixel in the lowest bits. The values 0 to 7 fill 24
    // bits, which come out as bytes 88, C6, FA; the remaining 24 bits stay zero, so the last eight
    // pixels use index 0.
    std::uint64_t uiBits = 0;
    for (std::uint32_t i = 0; i < 8; i++)
        uiBits |= std::uint64_t(i) << (3 * i);
    // The 48 index bits follow the two alpha endpoints, lowest byte first, and end just before the
    // colour block at byte 8.
    for (std::uint32_t i = 0; i < 6; i++)
        aucDXT5[2 + i] = std::uint8_t(uiBits >> (8 * i));
    std::memcpy(aucDXT5 + 8, aucDXT1, 8);
    NiExtendedImageTranscoder::DecodeDXTLevel(TF::TK_DXT5, aucDXT5, 4, 4, aucOut, 16);
    // Indices 0 and 1 are the endpoints themselves. Indices 2 to 7 step from a0 towards a1 in
    // sevenths, rounded down: 1300 / 7 = 185 for index 2 and 800 / 7 = 114 for index 7.
    const std::uint8_t aucAlpha[8] = {200,
                                      100,
                                      (6 * 200 + 100) / 7,
                                      (5 * 200 + 200) / 7,
                                      (4 * 200 + 300) / 7,
                                      (3 * 200 + 400) / 7,
                                      (2 * 200 + 500) / 7,
                                      (200 + 600) / 7};
    for (std::uint32_t i = 0; i < 8; i++)
        EXPECT_EQ(aucOut[i * 4 + 3], aucAlpha[i]) << i;

    // a0 <= a1: five-step form with 0 and 255.
    aucDXT5[0] = 50;
    aucDXT5[1] = 150;
    // The index bits are unchanged; the order of the endpoints alone selects the other form. Index
    // 2 is now 350 / 5 = 70, while indices 6 and 7 stop being blends and stand for fixed 0 and
    // 255.
    NiExtendedImageTranscoder::DecodeDXTLevel(TF::TK_DXT5, aucDXT5, 4, 4, aucOut, 16);
    EXPECT_EQ(aucOut[2 * 4 + 3], (4 * 50 + 150) / 5);
    EXPECT_EQ(aucOut[6 * 4 + 3], 0);
    EXPECT_EQ(aucOut[7 * 4 + 3], 255);
}

// A 5x3 image does not fill its 4x4 blocks. The decoder must drop the unused columns and the
// fourth row instead of writing them into the tightly packed output.
TEST(NiExtendedImageTranscoderTest, DecodingClipsPartialBlocks)
{
    NiRefPtr<NiPixelData> spDXT = NiPixelData::Create(5, 3, TF::DXT1);
    // Sizes round up to whole blocks: 2 across and 1 down, at 8 bytes each.
    ASSERT_EQ(spDXT->LevelSize(0), 16u);
    const std::uint8_t aucBlock[8] = {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};
    std::memcpy(spDXT->GetPixels(), aucBlock, 8);
    std::memcpy(spDXT->GetPixels() + 8, aucBlock, 8);
    NiRefPtr<NiPixelData> spRGBA = NiExtendedImageTranscoder::DecompressDXT(*spDXT);
    ASSERT_NE(spRGBA, nullptr);
    EXPECT_EQ(spRGBA->GetPixelFormat(), TF::RGBA32);
    EXPECT_EQ(spRGBA->LevelSize(0), 5u * 3 * 4);
    // Both blocks are solid red, so each of the 15 pixels must be red. Pixel 4 of a row is the one
    // column taken from the second block.
    for (std::uint32_t i = 0; i < 15; i++)
        EXPECT_EQ(spRGBA->GetPixels()[i * 4], 0xF8);
}

TEST(NiExtendedImageTranscoderTest, ConvertBuildsBoxFilteredMipChain)
{
    NiRefPtr<NiExtendedImageTranscoder> spTranscoder = new NiExtendedImageTranscoder;
    NiRefPtr<NiPixelData> spSource = MakeRGB24(256, 256);
    // The last argument asks for a mip chain. Going from 256 down to 1 takes 9 levels, so level 8
    // is a single pixel.
    NiRefPtr<NiPixelData> spResult = spTranscoder->Convert(*spSource, TF::BGRX32, nullptr, true);
    ASSERT_NE(spResult, nullptr);
    EXPECT_EQ(spResult->GetPixelFormat(), TF::BGRX32);
    ASSERT_EQ(spResult->GetMipmapLevels(), 9u);
    EXPECT_EQ(spResult->LevelWidth(8), 1u);

    // Each level is the 2x2 box average of the previous one (compared in the BGRX layout).
    for (std::uint32_t l = 1; l < 9; l++)
    {
        const std::uint32_t uiW = spResult->LevelWidth(l), uiPrevW = spResult->LevelWidth(l - 1);
        const std::uint8_t* pucPrev = spResult->LevelPixels(l - 1);
        const std::uint8_t* pucLevel = spResult->LevelPixels(l);
        for (std::uint32_t y = 0; y < spResult->LevelHeight(l); y++)
        {
            for (std::uint32_t x = 0; x < uiW; x++)
            {
                // Only the three colour bytes are compared; the fourth byte of a BGRX pixel is
                // left out.
                for (std::uint32_t c = 0; c < 3; c++)
                {
                    // Both sides are a power of two and equal, so each level above the last has
                    // even sides and the 2x2 group at (2x, 2y) lies inside it.
                    const std::uint32_t uiSum = pucPrev[((2 * y) * uiPrevW + 2 * x) * 4 + c] +
                                                pucPrev[((2 * y) * uiPrevW + 2 * x + 1) * 4 + c] +
                                                pucPrev[((2 * y + 1) * uiPrevW + 2 * x) * 4 + c] +
                                                pucPrev[((2 * y + 1) * uiPrevW + 2 * x + 1) * 4 + c];
                    // The average is cut, not rounded: a sum of 47 gives 11. ASSERT ends the test
                    // at the first mismatch, so one bad level does not print thousands of
                    // messages.
                    ASSERT_EQ(pucLevel[(y * uiW + x) * 4 + c], uiSum >> 2) << "level " << l;
                }
            }
        }
    }
    // Level 0 swaps red and blue into BGRX.
    EXPECT_EQ(spResult->GetPixels()[0], spSource->GetPixels()[2]);
    EXPECT_EQ(spResult->GetPixels()[2], spSource->GetPixels()[0]);

    // A width of 100 is not a power of two. The conversion is still expected to succeed although a
    // chain was asked for, but with level 0 alone.
    NiRefPtr<NiPixelData> spOdd = MakeRGB24(100, 64);
    NiRefPtr<NiPixelData> spFlat = spTranscoder->Convert(*spOdd, TF::BGRX32, nullptr, true);
    ASSERT_NE(spFlat, nullptr);
    EXPECT_EQ(spFlat->GetMipmapLevels(), 1u);
}

TEST(NiExtendedImageTranscoderTest, SingleRowAveragesPairs)
{
    NiRefPtr<NiExtendedImageTranscoder> spTranscoder = new NiExtendedImageTranscoder;
    NiRefPtr<NiPixelData> spRow = NiPixelData::Create(2, 1, TF::RGB24);
    const std::uint8_t aucPixels[6] = {10, 200, 255, 21, 100, 0};
    std::memcpy(spRow->GetPixels(), aucPixels, 6);
    // With a height of 1 there is no second row to average, so each result comes from two pixels,
    // rounded down: (10 + 21) / 2 = 15, (200 + 100) / 2 = 150, (255 + 0) / 2 = 127.
    NiRefPtr<NiPixelData> spChain = spTranscoder->BuildMipChain(*spRow, nullptr);
    ASSERT_NE(spChain, nullptr);
    ASSERT_EQ(spChain->GetMipmapLevels(), 2u);
    const std::uint8_t aucExpected[3] = {15, 150, 127};
    EXPECT_EQ(std::memcmp(spChain->LevelPixels(1), aucExpected, 3), 0);
}

TEST(NiExtendedImageTranscoderTest, ConversionsAndRefusals)
{
    NiRefPtr<NiExtendedImageTranscoder> spTranscoder = new NiExtendedImageTranscoder;

    // PAL8 needs its palette.
    NiRefPtr<NiPixelData> spPal = NiPixelData::Create(2, 1, TF::PAL8);
    spPal->GetPixels()[0] = 1;
    spPal->GetPixels()[1] = 200; // past the palette's entries
    // No palette is attached yet and none is passed as the third argument, so the indices cannot
    // be resolved and the result is null.
    EXPECT_EQ(spTranscoder->Convert(*spPal, TF::RGBA32, nullptr, false), nullptr);
    NiPalette::Entry akEntries[2] = {{0, 0, 0, 0}, {10, 20, 30, 40}};
    // The palette is created with its alpha flag off, so the stored alpha of 40 must be ignored
    // and 255 written. Index 200 lies beyond the two entries and must come out as opaque black
    // instead of reading past the table.
    spPal->AttachPalette(new NiPalette(false, 2, akEntries));
    NiRefPtr<NiPixelData> spRGBA = spTranscoder->Convert(*spPal, TF::RGBA32, nullptr, false);
    ASSERT_NE(spRGBA, nullptr);
    const std::uint8_t aucExpected[8] = {10, 20, 30, 255, 0, 0, 0, 255};
    EXPECT_EQ(std::memcmp(spRGBA->GetPixels(), aucExpected, 8), 0);

    // DXT1 to BGRA32 decodes; DXT1 to DXT1 copies.
    NiRefPtr<NiPixelData> spDXT = NiPixelData::Create(4, 4, TF::DXT1);
    const std::uint8_t aucBlock[8] = {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};
    std::memcpy(spDXT->GetPixels(), aucBlock, 8);
    NiRefPtr<NiPixelData> spBGRA = spTranscoder->Convert(*spDXT, TF::BGRA32, nullptr, false);
    ASSERT_NE(spBGRA, nullptr);
    EXPECT_EQ(spBGRA->GetPixels()[2], 0xF8); // red lands in the third byte
    EXPECT_EQ(spBGRA->GetPixels()[3], 255);
    // Asking for the format the image already has gives a separate object with equal contents, so
    // changing the result cannot alter the source.
    NiRefPtr<NiPixelData> spSame = spTranscoder->Convert(*spDXT, TF::DXT1, nullptr, false);
    ASSERT_NE(spSame, nullptr);
    EXPECT_NE(spSame.Get(), spDXT.Get());
    EXPECT_TRUE(spSame->EqualsObject(spDXT));

    // 16-bit packing through the destination masks.
    NiRefPtr<NiPixelData> spWhite = NiPixelData::Create(1, 1, TF::RGBA32);
    // The length is given explicitly because the literal contains zero bytes. The pixel is opaque
    // red.
    std::memcpy(spWhite->GetPixels(), "\xFF\x00\x00\xFF", 4);
    NiRefPtr<NiPixelData> sp565 = spTranscoder->Convert(*spWhite, TF::BGR16_565, nullptr, false);
    ASSERT_NE(sp565, nullptr);
    // Copied out with memcpy because the pixel buffer is a byte array. Full red fills the top five
    // bits of the 16-bit value: 31 << 11 = F800.
    std::uint16_t usPixel;
    std::memcpy(&usPixel, sp565->GetPixels(), 2);
    EXPECT_EQ(usPixel, 0xF800);

    // These pairs fix what is offered: compressed sources can be unpacked, but uncompressed pixels
    // cannot be turned into DXT1, and the PAL4 and L8 pairs are refused.
    EXPECT_TRUE(spTranscoder->CanConvert(TF::PAL8, TF::RGB24));
    EXPECT_FALSE(spTranscoder->CanConvert(TF::PAL4, TF::BGR16_565));
    EXPECT_FALSE(spTranscoder->CanConvert(TF::RGBA32, TF::DXT1));
    EXPECT_TRUE(spTranscoder->CanConvert(TF::DXT5, TF::RGBA32));
    EXPECT_FALSE(spTranscoder->CanConvert(TF::RGBA32, TF::L8));

    // Heights to bump offsets.
    NiRefPtr<NiPixelData> spHeights = NiPixelData::Create(2, 2, TF::RGB24);
    const std::uint8_t aucHeights[12] = {10, 0, 0, 30, 0, 0, 15, 0, 0, 5, 0, 0};
    std::memcpy(spHeights->GetPixels(), aucHeights, 12);
    // The first byte of each pixel is its height, giving rows 10, 30 and 15, 5. Each output pair
    // is the height to the right minus this one, then the height below minus this one. The last
    // column and row have no such neighbour and repeat the difference before them: pixel 1 gets 30
    // - 10 = 20 across and 5 - 30 = -25 down.
    NiRefPtr<NiPixelData> spBump = spTranscoder->ConvertHeightMapToBump(*spHeights, TF::BUMP16);
    ASSERT_NE(spBump, nullptr);
    EXPECT_EQ(spBump->GetPixelFormat(), TF::BUMP16);
    const std::uint8_t aucBump[8] = {
        20, 5, 20, std::uint8_t(5 - 30), std::uint8_t(5 - 15), 5, std::uint8_t(5 - 15), std::uint8_t(5 - 30)};
    // Negative offsets are stored as signed bytes, so the cast turns -25 into 231 for the byte
    // comparison.
    EXPECT_EQ(std::memcmp(spBump->GetPixels(), aucBump, 8), 0);
}

TEST(NiExtendedImageTranscoderTest, PlatformFormats)
{
    NiRefPtr<NiExtendedImageTranscoder> spTranscoder = new NiExtendedImageTranscoder;
    NiTexelFormat kResult;
    ASSERT_TRUE(spTranscoder->GetPlatformFormat(6, 2, 0, TF::RGB24, TF::RGB24, kResult));
    EXPECT_EQ(kResult, TF::BGRX32);
    ASSERT_TRUE(spTranscoder->GetPlatformFormat(6, 6, 3, TF::DXT3, TF::DXT3, kResult));
    EXPECT_EQ(kResult, TF::DXT3);
    ASSERT_TRUE(spTranscoder->GetPlatformFormat(4, 1, 0, TF::PALA8, TF::PALA8, kResult));
    EXPECT_EQ(kResult, TF::BGRA16_4444);
    // The same RGB24 source gave BGRX32 when the first argument was 6, so the answer depends on
    // the target as well as on the image.
    ASSERT_TRUE(spTranscoder->GetPlatformFormat(5, 2, 0, TF::RGB24, TF::RGB24, kResult));
    EXPECT_EQ(kResult, TF::ARGB32);
    // A first argument of 9 is refused with false, so kResult is not checked after this call.
    EXPECT_FALSE(spTranscoder->GetPlatformFormat(9, 2, 0, TF::RGB24, TF::RGB24, kResult));

    NiRefPtr<NiPixelData> spData = MakeRGB24(2, 2);
    // Takes the same three leading arguments as the first query above and must arrive at the same
    // format.
    NiRefPtr<NiPixelData> spPlatform = spTranscoder->ConvertForPlatform(6, 2, 0, *spData, TF::RGB24);
    ASSERT_NE(spPlatform, nullptr);
    EXPECT_EQ(spPlatform->GetPixelFormat(), TF::BGRX32);
}

// A reader that takes ".png" and records that it was asked.
class RecordingReader : public NiImageFileReader
{
public:
    // The counter belongs to the caller and must still exist whenever a read method runs.
    explicit RecordingReader(int* piCalls) : m_piCalls(piCalls) {}
    // The test saves "image.png" in lower case, so this relies on ExtensionIs ignoring case.
    bool AcceptsExtension(const char* pcExtension) const override { return ExtensionIs(pcExtension, ".PNG"); }
    NiRefPtr<NiPixelData> ReadImage(NiByteStream&, NiPixelData*) override
    {
        ++*m_piCalls;
        // Ignores the stream and returns 3x3, a size that no image saved by the test has, so the
        // result shows which reader made it.
        return NiPixelData::Create(3, 3, TF::RGB24);
    }
    bool ReadImageHeader(NiByteStream&, std::uint32_t&, std::uint32_t&, NiTexelFormat&, bool&, std::uint32_t&) override
    {
        // Header reads count as well, so a load that read the header first would raise the total
        // to 2.
        ++*m_piCalls;
        return false;
    }

private:
    int* m_piCalls;
};

class NiImageTranscoderFileTest : public testing::Test
{
protected:
    // Writes the given objects as the top objects of one new scene file and returns its path. The
    // extension comes from the caller and does not affect the contents.
    std::string Save(const char* pcName, std::initializer_list<NiObject*> kObjects)
    {
        NiObjectStream kStream;
        for (NiObject* pkObject : kObjects)
            kStream.InsertTopObject(pkObject);
        const std::string kPath = m_kFolder.Path(pcName);
        // EXPECT is used because the fatal ASSERT macros cannot appear in a function that returns
        // a value.
        EXPECT_TRUE(kStream.Save(kPath.c_str()));
        return kPath;
    }
    TestFolder m_kFolder;
};

TEST_F(NiImageTranscoderFileTest, SceneFileImagesAndReaderOrder)
{
    NiRefPtr<NiPixelData> spImage = MakeRGB24(4, 2);
    NiRefPtr<NiPixelData> spOther = MakeRGB24(1, 1);
    const std::string kOne = Save("one.nif", {spImage});
    const std::string kTwo = Save("two.nif", {spImage, spOther});

    // The minimal transcoder installed at start-up reads scene-file images only.
    NiImageTranscoder* pkMinimal = NiImageTranscoder::GetImageTranscoder();
    ASSERT_NE(pkMinimal, nullptr);
    NiRefPtr<NiPixelData> spLoaded = pkMinimal->LoadImage(kOne.c_str(), nullptr);
    ASSERT_NE(spLoaded, nullptr);
    EXPECT_TRUE(spLoaded->EqualsObject(spImage));
    // A file with two pixel objects does not say which one is the image, so the load returns null;
    // the extended transcoder must do the same.
    EXPECT_EQ(pkMinimal->LoadImage(kTwo.c_str(), nullptr), nullptr);
    EXPECT_EQ(pkMinimal->Convert(*spImage, TF::RGBA32, nullptr, false), nullptr);

    NiRefPtr<NiExtendedImageTranscoder> spTranscoder = new NiExtendedImageTranscoder;
    NiTexelFormat kFormat;
    // Starts as true, and the sizes as 0, so the checks below fail if the probe leaves its outputs
    // unwritten.
    bool bMipmapped = true;
    std::uint32_t uiWidth = 0, uiHeight = 0, uiFaces = 0;
    ASSERT_TRUE(spTranscoder->ProbeImage(kOne.c_str(), kFormat, bMipmapped, uiWidth, uiHeight, uiFaces));
    EXPECT_EQ(kFormat, TF::RGB24);
    EXPECT_FALSE(bMipmapped);
    EXPECT_EQ(uiWidth, 4u);
    EXPECT_EQ(uiHeight, 2u);
    EXPECT_EQ(uiFaces, 1u);
    EXPECT_EQ(spTranscoder->LoadImage(kTwo.c_str(), nullptr), nullptr);

    // The last registered reader is asked first.
    int iCalls = 0;
    spTranscoder->RegisterReader(new RecordingReader(&iCalls));
    // The file holds scene data under a .png name, which does no harm because the stub never looks
    // at the stream.
    const std::string kPng = Save("image.png", {spImage});
    NiRefPtr<NiPixelData> spPng = spTranscoder->LoadImage(kPng.c_str(), nullptr);
    ASSERT_NE(spPng, nullptr);
    EXPECT_EQ(spPng->LevelWidth(0), 3u);
    // Checked before the IsReadableImage calls, which could also reach the reader and change the
    // count.
    EXPECT_EQ(iCalls, 1);
    // The stub's header read returns false, so this answer cannot depend on that read succeeding.
    EXPECT_TRUE(spTranscoder->IsReadableImage(kPng.c_str()));
    // A known extension is not enough: the file must exist too.
    EXPECT_FALSE(spTranscoder->IsReadableImage(m_kFolder.Path("missing.png").c_str()));
    EXPECT_FALSE(spTranscoder->IsReadableImage("a.xyz"));

    // Levels from one file each.
    NiRefPtr<NiPixelData> spHalf = MakeRGB24(2, 1);
    const std::string kLevel1 = Save("level1.nif", {spHalf});
    const char* apcNames[2] = {kOne.c_str(), kLevel1.c_str()};
    NiRefPtr<NiPixelData> spLevels = spTranscoder->LoadImageLevels(apcNames, 2, nullptr);
    ASSERT_NE(spLevels, nullptr);
    EXPECT_EQ(std::memcmp(spLevels->LevelPixels(1), spHalf->GetPixels(), 6), 0);
    // Here level 1 would be 4x2 again instead of 2x1, so the whole set is refused.
    const char* apcWrong[2] = {kOne.c_str(), kOne.c_str()};
    EXPECT_EQ(spTranscoder->LoadImageLevels(apcWrong, 2, nullptr), nullptr);
}
} // namespace
