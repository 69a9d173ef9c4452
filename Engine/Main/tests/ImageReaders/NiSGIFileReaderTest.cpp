/*
 * Checks NiSGIFileReader against SGI images whose sample values follow a formula. SGIImage lays
 * the samples out the way the file does, one plane per channel with the bottom row first, and
 * SGIExpected works out the interleaved, top-row-first result on its own from the same SGIValue.
 * Tests that need exact packets keep the 512-byte header from WriteSGI and append their own row
 * tables and row data.
 */
#include "ImageFixtureWriters.h"

#include "NiSGIFileReader.h"

#include <gtest/gtest.h>

using namespace ImageFixtures;

namespace
{
// Value of channel c at column x of file row r (bottom row 0) in the SGI test images.
uint8_t SGIValue(uint32_t c, uint32_t r, uint32_t x)
{
    // With up to 4 channels, 6 rows and 10 columns no two samples share a value, so any mix-up of
    // channel, row or column shows. The 4-channel 4 x 2 image peaks at 180 + 10 + 3 = 193.
    return uint8_t(c * 60 + r * 10 + x);
}

SGISpec SGIImage(uint8_t ucStorage, uint8_t ucBytes, uint16_t usChannels, uint16_t usWidth, uint16_t usHeight)
{
    SGISpec kSpec;
    kSpec.ucStorage = ucStorage;
    kSpec.ucBytesPerChannel = ucBytes;
    kSpec.usChannels = usChannels;
    kSpec.usWidth = usWidth;
    kSpec.usHeight = usHeight;
    // The loop order is the file order: the whole plane of a channel before the next channel
    // starts.
    for (uint32_t c = 0; c < usChannels; c++)
        for (uint32_t r = 0; r < usHeight; r++)
            for (uint32_t x = 0; x < usWidth; x++)
            {
                kSpec.kPlanes.push_back(SGIValue(c, r, x));
                // Samples are big-endian, so the value goes in first and the byte to be dropped
                // follows it.
                if (ucBytes == 2)
                    kSpec.kPlanes.push_back(0x5A); // low byte, dropped
            }
    return kSpec;
}

// What the reader should make of an SGIImage: top row first.
Bytes SGIExpected(uint16_t usChannels, uint16_t usWidth, uint16_t usHeight)
{
    Bytes kOut;
    // r is signed because the loop ends when it falls below 0, which an unsigned counter never
    // does.
    for (int r = usHeight - 1; r >= 0; r--)
        for (uint32_t x = 0; x < usWidth; x++)
        {
            const uint8_t ucGrey = SGIValue(0, r, x);
            switch (usChannels)
            {
            case 1:
                kOut.insert(kOut.end(), {ucGrey, ucGrey, ucGrey});
                break;
            // Two channels mean grey and alpha, so the second plane supplies the fourth byte.
            case 2:
                kOut.insert(kOut.end(), {ucGrey, ucGrey, ucGrey, SGIValue(1, r, x)});
                break;
            default:
                for (uint32_t c = 0; c < usChannels; c++)
                    kOut.push_back(SGIValue(c, r, x));
            }
        }
    return kOut;
}

TEST(NiSGIFileReaderTest, DecodesVerbatimAndRunLengthWithEveryChannelCount)
{
    NiSGIFileReader kReader;
    for (uint8_t ucStorage : {0, 1})
        for (uint8_t ucBytes : {1, 2})
            for (uint16_t usChannels : {1, 2, 3, 4})
            {
                SGISpec kSpec = SGIImage(ucStorage, ucBytes, usChannels, 4, 2);
                NiRefPtr<NiPixelData> spData = ReadImageBytes(kReader, WriteSGI(kSpec));
                const std::string kName = "storage " + std::to_string(ucStorage) + " bytes " + std::to_string(ucBytes) +
                                          " channels " + std::to_string(usChannels);
                ASSERT_TRUE(spData) << kName;
                // Channel counts 2 and 4 carry alpha and give RGBA32; 1 and 3 give RGB24.
                EXPECT_EQ(spData->GetPixelFormat(),
                          (usChannels % 2 == 0) ? NiTexelFormat::RGBA32 : NiTexelFormat::RGB24)
                    << kName;
                EXPECT_EQ(LevelBytes(*spData), SGIExpected(usChannels, 4, 2)) << kName;
            }
}

TEST(NiSGIFileReaderTest, RepeatPacketsFillAndRowsMayLieInAnyOrder)
{
    // One channel, 5 x 2: row 0 is a repeat packet of 5, row 1 a literal packet; the rows are stored in reverse.
    SGISpec kSpec = SGIImage(1, 1, 1, 5, 2);
    Bytes kFile = WriteSGI(kSpec);
    // Drops the tables and data that WriteSGI made and keeps the header.
    kFile.resize(512);
    // A count with the high bit clear repeats the next byte, so 5, 42 is five times 42. A count
    // with the high bit set copies that many bytes, so 0x85 takes the five that follow. A count of
    // 0 ends the row.
    const Bytes kRow0 = {5, 42, 0};
    const Bytes kRow1 = {0x85, 1, 2, 3, 4, 5, 0};
    // Each of the two rows has a 4-byte offset and a 4-byte length, so the data starts at 512 + 16
    // = 528. Row 1 takes 7 bytes there, which puts row 0 at 535.
    const uint32_t uiData = 512 + 2 * 8;
    PutBE32(kFile, uiData + uint32_t(kRow1.size())); // row 0 after row 1
    PutBE32(kFile, uiData);
    // All offsets come first and then all lengths, both in row order, whatever order the data lies
    // in.
    PutBE32(kFile, uint32_t(kRow0.size()));
    PutBE32(kFile, uint32_t(kRow1.size()));
    kFile.insert(kFile.end(), kRow1.begin(), kRow1.end());
    kFile.insert(kFile.end(), kRow0.begin(), kRow0.end());

    NiSGIFileReader kReader;
    NiRefPtr<NiPixelData> spData = ReadImageBytes(kReader, kFile);
    ASSERT_TRUE(spData);
    Bytes kExpected;
    // Row 1 is the top row of the picture and so comes first in the result.
    for (uint8_t v : {1, 2, 3, 4, 5})
        kExpected.insert(kExpected.end(), {v, v, v});
    for (int i = 0; i < 5; i++)
        kExpected.insert(kExpected.end(), {42, 42, 42});
    EXPECT_EQ(LevelBytes(*spData), kExpected);
}

TEST(NiSGIFileReaderTest, RefusesMalformedFiles)
{
    NiSGIFileReader kReader;
    auto WithRows = [](Bytes kRow)
    {
        // One channel, 4 x 1, run-length, with the given row data.
        Bytes kFile = WriteSGI(SGIImage(1, 1, 1, 4, 1));
        kFile.resize(512);
        // With a single row the tables take 8 bytes, and the row data starts at 520.
        PutBE32(kFile, 512 + 8);
        PutBE32(kFile, uint32_t(kRow.size()));
        kFile.insert(kFile.end(), kRow.begin(), kRow.end());
        return kFile;
    };
    // This well-formed row has to load, so that the refusals below come from the row contents
    // alone.
    ASSERT_TRUE(ReadImageBytes(kReader, WithRows({4, 9, 0})));
    EXPECT_FALSE(ReadImageBytes(kReader, WithRows({5, 9, 0}))) << "repeat overruns the width";
    // The packets give 3 + 2 = 5 pixels for a width of 4, so the limit must hold over the whole
    // row and not just within one packet.
    EXPECT_FALSE(ReadImageBytes(kReader, WithRows({0x83, 1, 2, 3, 0x82, 1, 2, 0}))) << "literal overruns the width";
    EXPECT_FALSE(ReadImageBytes(kReader, WithRows({0x84, 1, 2}))) << "literal overruns the row data";
    EXPECT_FALSE(ReadImageBytes(kReader, WithRows({3, 9, 0}))) << "row ends early";
    EXPECT_FALSE(ReadImageBytes(kReader, WithRows({4}))) << "repeat value missing";
    EXPECT_TRUE(ReadImageBytes(kReader, WithRows({4, 9}))) << "no end count after a full row";

    Bytes kFile = WithRows({4, 9, 0});
    // The offset 520 is stored as 00 00 02 08. Clearing its last byte gives 512, the start of the
    // offset table itself.
    kFile[512 + 3] = 0; // row offset inside the tables
    EXPECT_FALSE(ReadImageBytes(kReader, kFile)) << "row offset before the data";
    kFile = WithRows({4, 9, 0});
    // The first byte of the length is its highest, so the length goes from 3 to 0x7F000003.
    kFile[512 + 4] = 0x7F; // row length far past the file
    EXPECT_FALSE(ReadImageBytes(kReader, kFile)) << "row length past the data";

    struct HeaderCase
    {
        const char* pcName;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*pfnChange)(SGISpec&);
    };
    const HeaderCase akCases[] = {
        {"magic", [](SGISpec& k) { k.usMagic = 475; }},
        {"storage 2", [](SGISpec& k) { k.ucStorage = 2; }},
        {"5 channels", [](SGISpec& k) { k.usChannels = 5; }},
        {"0 channels", [](SGISpec& k) { k.usChannels = 0; }},
        {"3 bytes a channel", [](SGISpec& k) { k.ucBytesPerChannel = 3; }},
        {"zero width", [](SGISpec& k) { k.usWidth = 0; }},
        {"truncated planes", [](SGISpec& k) { k.kPlanes.pop_back(); }},
        {"absurd size",
         [](SGISpec& k)
         {
             k.usWidth = 65535;
             k.usHeight = 65535;
         }},
    };
    for (const HeaderCase& kCase : akCases)
    {
        // The base is an uncompressed three-channel image with 4 * 2 * 3 = 24 bytes of planes.
        SGISpec kSpec = SGIImage(0, 1, 3, 4, 2);
        kCase.pfnChange(kSpec);
        EXPECT_FALSE(ReadImageBytes(kReader, WriteSGI(kSpec))) << kCase.pcName;
    }

    HeaderResult kHeader = ReadHeaderBytes(kReader, WriteSGI(SGIImage(0, 1, 4, 4, 2)));
    EXPECT_TRUE(kHeader.bOk && kHeader.uiWidth == 4 && kHeader.uiHeight == 2 &&
                kHeader.kFormat == NiTexelFormat::RGBA32);
    for (const char* pcExtension : {".sgi", ".RGB", ".rgba", ".int", ".INTA"})
        EXPECT_TRUE(kReader.AcceptsExtension(pcExtension)) << pcExtension;
}
} // namespace
