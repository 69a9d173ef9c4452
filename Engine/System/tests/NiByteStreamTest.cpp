/*
 * Checks the in-place byte swap and the memory stream that uses byte order when it moves values.
 * The stream tests either wrap a block of the caller, which stays read-only, or start with an
 * empty stream that owns a growing block. Position, end of data and capacity are three separate
 * numbers, and the tests follow them through reads, writes and skips.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "NiEngineAlloc.h"
#include "NiMemStream.h"
#include "NiSystemTestFixtures.h"

namespace
{
using NiByteStreamTest = NiMemoryTest;
using NiMemStreamTest = NiMemoryTest;

// NiSwapComponents works in place, so the text is copied into a string first and the literal is
// never touched. pcBytes must hold at least uiCount bytes.
std::string Swapped(const char* pcBytes, uint32_t uiCount, std::initializer_list<uint32_t> kSizes)
{
    std::string kBytes(pcBytes, uiCount);
    std::vector<uint32_t> kList(kSizes);
    NiSwapComponents(kBytes.data(), uiCount, kList.data(), uint32_t(kList.size()));
    return kBytes;
}
} // namespace

TEST(NiSwapComponentsTest, ReversesEachComponentCyclically)
{
    const char* pcBytes = "0123456789AB";
    EXPECT_EQ(Swapped(pcBytes, 12, {4}), "32107654BA98");
    // The size list starts over when it runs out: 01, 2345, 67 and 89AB are reversed in turn,
    // giving 10, 5432, 76 and BA98.
    EXPECT_EQ(Swapped(pcBytes, 12, {2, 4}), "10543276BA98");
    EXPECT_EQ(Swapped(pcBytes, 12, {8}), "76543210"
                                         "89AB"); // an incomplete component stays as it is
    EXPECT_EQ(Swapped(pcBytes, 12, {1}), pcBytes);
    // In every round of four bytes just the middle pair turns, so 0123 becomes 0213 and 89AB
    // becomes 8A9B.
    EXPECT_EQ(Swapped(pcBytes, 12, {1, 2, 1}), "021346578A9B");
    EXPECT_EQ(Swapped(pcBytes, 12, {0, 2}), "0213546879BA"); // a zero size counts as one byte
}

TEST_F(NiByteStreamTest, ValuesReadInTheStreamsByteOrder)
{
    const uint8_t aucData[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
    NiMemStream kPlain(aucData, sizeof(aucData));
    uint32_t uiValue = 0;
    ASSERT_TRUE(kPlain.ReadValue(uiValue));
    // Without swapping the bytes keep the machine's own order, so the expected value assumes a
    // little-endian host.
    EXPECT_EQ(uiValue, 0x04030201u);
    uint16_t usValue = 0;
    ASSERT_TRUE(kPlain.ReadValue(usValue));
    EXPECT_EQ(usValue, 0x0605u);
    EXPECT_EQ(kPlain.GetPosition(), 6u);

    NiMemStream kSwapped(aucData, sizeof(aucData));
    kSwapped.SetEndianSwap(true);
    EXPECT_TRUE(kSwapped.GetEndianSwap());
    ASSERT_TRUE(kSwapped.ReadValue(uiValue));
    EXPECT_EQ(uiValue, 0x01020304u);
    uint16_t ausValues[2] = {};
    // A short read reports failure but still delivers the values it could get, already swapped,
    // and leaves the position at the end.
    EXPECT_FALSE(kSwapped.ReadArray(ausValues, 3)); // only 4 bytes are left
    EXPECT_EQ(ausValues[0], 0x0506u);
    EXPECT_EQ(ausValues[1], 0x0708u);
    EXPECT_EQ(kSwapped.GetPosition(), 8u);
}

TEST_F(NiByteStreamTest, SwappingWritesLeaveTheCallersDataAlone)
{
    NiMemStream kStream;
    kStream.SetEndianSwap(true);
    const uint32_t auiValues[2] = {0x11223344u, 0xAABBCCDDu};
    ASSERT_TRUE(kStream.WriteArray(auiValues, 2));
    EXPECT_EQ(auiValues[0], 0x11223344u);
    float fValue = 1.0f;
    ASSERT_TRUE(kStream.WriteValue(fValue));
    ASSERT_EQ(kStream.GetSize(), 12u);
    const uint8_t* puc = static_cast<const uint8_t*>(kStream.GetData());
    EXPECT_EQ(puc[0], 0x11);
    // Byte 7 is the lowest byte of the second value, which comes last when the most significant
    // byte is first.
    EXPECT_EQ(puc[7], 0xDD);
    EXPECT_EQ(puc[8], 0x3F); // 1.0f is 0x3F800000, most significant byte first
    EXPECT_EQ(puc[9], 0x80);

    NiMemStream kBack(kStream.GetData(), kStream.GetSize());
    kBack.SetEndianSwap(true);
    uint32_t auiRead[2] = {};
    float fRead = 0.0f;
    ASSERT_TRUE(kBack.ReadArray(auiRead, 2));
    ASSERT_TRUE(kBack.ReadValue(fRead));
    EXPECT_EQ(auiRead[1], 0xAABBCCDDu);
    EXPECT_EQ(fRead, 1.0f);
}

TEST_F(NiByteStreamTest, ReadLineDropsLineEndsAndStopsAtTheBufferSize)
{
    const char acText[] = "first\r\nsecond\nlonger line\nlast";
    NiMemStream kStream(acText, sizeof(acText) - 1);
    char acLine[8];
    // The result counts the characters taken from the stream, line end included, and not the
    // length of the text: five letters plus CR and LF make 7.
    EXPECT_EQ(kStream.ReadLine(acLine, sizeof(acLine)), 7u);
    EXPECT_STREQ(acLine, "first");
    EXPECT_EQ(kStream.ReadLine(acLine, sizeof(acLine)), 7u);
    EXPECT_STREQ(acLine, "second");
    EXPECT_EQ(kStream.ReadLine(acLine, sizeof(acLine)), 7u); // seven characters fill the buffer
    EXPECT_STREQ(acLine, "longer ");
    EXPECT_EQ(kStream.ReadLine(acLine, sizeof(acLine)), 5u);
    EXPECT_STREQ(acLine, "line");
    EXPECT_EQ(kStream.ReadLine(acLine, sizeof(acLine)), 4u);
    EXPECT_STREQ(acLine, "last");
    EXPECT_EQ(kStream.ReadLine(acLine, sizeof(acLine)), 0u);
    EXPECT_STREQ(acLine, "");

    NiMemStream kOut;
    // The terminating zero is not written, so three letters add three bytes.
    EXPECT_EQ(kOut.WriteText("abc"), 3u);
    EXPECT_EQ(kOut.GetSize(), 3u);
}

TEST_F(NiMemStreamTest, GrowsByDoublingOrToTheRequest)
{
    std::string kData(5000, 'x');
    NiMemStream kWhole;
    EXPECT_EQ(kWhole.GetCapacity(), 1024u);
    EXPECT_EQ(kWhole.Write(kData.data(), 5000), 5000u);
    // Doubling 1024 once gives 2048, too little for 5000 bytes, so the capacity becomes the
    // requested size.
    EXPECT_EQ(kWhole.GetCapacity(), 5000u);

    NiMemStream kPieces;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(kPieces.Write(kData.data(), 1000), 1000u);
    // The pieces pass 1024, 2048 and 4096 in turn, so the capacity doubles three times and ends at
    // 8192.
    EXPECT_EQ(kPieces.GetCapacity(), 8192u);
    EXPECT_EQ(kPieces.GetSize(), 5000u);

    // Skipping back and writing over keeps the end of data; the detached block is the caller's.
    kPieces.Skip(-4000);
    EXPECT_EQ(kPieces.Write("abcd", 4), 4u);
    EXPECT_EQ(kPieces.GetSize(), 5000u);
    EXPECT_EQ(kPieces.GetPosition(), 1004u);
    kPieces.Skip(9000); // outside the block: ignored
    EXPECT_EQ(kPieces.GetCursor(), 1004u);
    void* pvBlock = kPieces.DetachBuffer();
    EXPECT_EQ(std::memcmp(static_cast<char*>(pvBlock) + 1000, "abcd", 4), 0);
    NiEngineFree(pvBlock);

    // A gap left by a forward skip reads as zeros.
    NiMemStream kGap;
    // A skip may go past the end of data as long as it stays inside the block, here 10 of 1024
    // bytes. The write then makes the size 11.
    kGap.Skip(10);
    EXPECT_EQ(kGap.Write("z", 1), 1u);
    ASSERT_EQ(kGap.GetSize(), 11u);
    EXPECT_EQ(std::string(static_cast<const char*>(kGap.GetData()), 11), std::string(10, '\0') + "z");
}

TEST_F(NiMemStreamTest, ABorrowedBlockIsReadOnlyAndReadsStopAtItsEnd)
{
    char acBlock[] = "0123456789";
    NiMemStream kStream(acBlock, 10);
    EXPECT_TRUE(kStream.IsOpen());
    EXPECT_EQ(kStream.Write("ab", 2), 0u);
    EXPECT_STREQ(acBlock, "0123456789");
    EXPECT_EQ(kStream.DetachBuffer(), nullptr);

    char acRead[16] = {};
    EXPECT_EQ(kStream.Read(acRead, 6), 6u);
    EXPECT_EQ(kStream.Read(acRead, 6), 4u);
    // The second read replaced just the first four bytes of acRead, so the comparison must stop
    // there.
    EXPECT_EQ(std::string(acRead, 4), "6789");
    EXPECT_EQ(kStream.Read(acRead, 6), 0u);
    kStream.Skip(-10);
    EXPECT_EQ(kStream.Read(acRead, 1), 1u);
    EXPECT_EQ(acRead[0], '0');
    kStream.Skip(-2); // before the start: ignored
    EXPECT_EQ(kStream.GetCursor(), 1u);
}
