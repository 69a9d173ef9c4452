// The shader utilities: path parts and their buffer limits, the string-field setter's reuse rule, and the string
// and buffer records (layout, byte order, refused counts and short reads).
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NiD3DShaderTools.h"
#include "NiEngineAlloc.h"
#include "NiMemStream.h"
#include "win32crt.h"

namespace
{
// Copies the whole stream into a vector, so that a failed comparison prints both byte lists.
std::vector<unsigned char> StreamBytes(const NiMemStream& kStream)
{
    const unsigned char* pucData = static_cast<const unsigned char*>(kStream.GetData());
    return std::vector<unsigned char>(pucData, pucData + kStream.GetSize());
}

TEST(NiD3DShaderToolsTest, PathPartsAndTheirBufferLimits)
{
    char acBuffer[64];
    // The directory keeps its trailing separator, so a file name can be appended directly. A path
    // with no separator gives an empty string and still counts as a success.
    ASSERT_TRUE(NiD3DShaderTools::GetDirectory("C:\\a\\x.vsh", acBuffer, sizeof(acBuffer)));
    EXPECT_STREQ(acBuffer, "C:\\a\\");
    ASSERT_TRUE(NiD3DShaderTools::GetDirectory("x.vsh", acBuffer, sizeof(acBuffer)));
    EXPECT_STREQ(acBuffer, "");
    // The file name part comes without directory and extension: "C:\a\x.vsh" gives just "x".
    ASSERT_TRUE(NiD3DShaderTools::GetFileName("C:\\a\\x.vsh", acBuffer, sizeof(acBuffer)));
    EXPECT_STREQ(acBuffer, "x");

    // "C:\a\" needs 6 bytes: a buffer of 5 is refused and left as it was.
    std::strcpy(acBuffer, "keep");
    EXPECT_FALSE(NiD3DShaderTools::GetDirectory("C:\\a\\x.vsh", acBuffer, 5));
    EXPECT_STREQ(acBuffer, "keep");
    // "name" needs 5 bytes with its terminator, so 4 are refused. The buffer must still hold
    // "keep", which shows that no partial text is written.
    EXPECT_FALSE(NiD3DShaderTools::GetFileName("C:\\a\\name.vsh", acBuffer, 4));
    EXPECT_STREQ(acBuffer, "keep");

    // ".abc" needs 5 bytes: with 4 the extension is empty.
    EXPECT_TRUE(NiD3DShaderTools::GetFileExtension("shader.abc", acBuffer, 4));
    // Unlike the two calls above, a short buffer still answers true here and the old text is
    // replaced by an empty one. The result alone does not tell a caller that an extension was
    // dropped.
    EXPECT_STREQ(acBuffer, "");
    EXPECT_TRUE(NiD3DShaderTools::GetFileExtension("shader.abc", acBuffer, 5));
    EXPECT_STREQ(acBuffer, ".abc");

    char acDrive[_MAX_DRIVE], acDir[_MAX_DIR], acName[_MAX_FNAME], acExt[_MAX_EXT];
    // Forward slashes split the same way. Drive, directory and extension keep their punctuation,
    // so joining the four parts gives the input again.
    EXPECT_TRUE(NiD3DShaderTools::SplitPath("D:/s/t/prog.psh", acDrive, acDir, acName, acExt));
    EXPECT_STREQ(acDrive, "D:");
    EXPECT_STREQ(acDir, "/s/t/");
    EXPECT_STREQ(acName, "prog");
    EXPECT_STREQ(acExt, ".psh");
}

TEST(NiD3DShaderToolsTest, SetStringReusesOnlyForAStrictlySmallerNeed)
{
    char* pcField = nullptr;
    // The return value is the new buffer size, here 4 characters plus the terminator. Field and
    // size belong together: the caller must pass the last returned size with the next call.
    std::uint32_t uiSize = NiD3DShaderTools::SetString(pcField, 0, "abcd");
    EXPECT_EQ(uiSize, 5u);
    char* pcFirst = pcField;

    // A shorter text keeps the buffer and its size.
    EXPECT_EQ(NiD3DShaderTools::SetString(pcField, uiSize, "ab"), 5u);
    // "ab" needs 3 bytes and 3 is below 5, so the pointer stays. The size remains 5 because it
    // describes the buffer, not the text.
    EXPECT_EQ(pcField, pcFirst);
    EXPECT_STREQ(pcField, "ab");

    // The same need as the buffer's size takes a new buffer of exactly that need.
    uiSize = NiD3DShaderTools::SetString(pcField, uiSize, "wxyz");
    EXPECT_EQ(uiSize, 5u);
    EXPECT_STREQ(pcField, "wxyz");

    // An empty text is stored as a null field with size 0, the same as a null text.
    EXPECT_EQ(NiD3DShaderTools::SetString(pcField, uiSize, ""), 0u);
    EXPECT_EQ(pcField, nullptr);
    EXPECT_EQ(NiD3DShaderTools::SetString(pcField, 0, nullptr), 0u);
    EXPECT_EQ(pcField, nullptr);
}

TEST(NiD3DShaderToolsTest, RecordsRoundTripAndNullAndEmptyReadBackAsNull)
{
    NiMemStream kOut;
    const unsigned char aucData[3] = {9, 8, 7};
    EXPECT_TRUE(NiD3DShaderTools::WriteString(kOut, nullptr));
    EXPECT_TRUE(NiD3DShaderTools::WriteString(kOut, ""));
    EXPECT_TRUE(NiD3DShaderTools::WriteString(kOut, "vs_2_0"));
    EXPECT_TRUE(NiD3DShaderTools::WriteBuffer(kOut, aucData, 3));
    EXPECT_TRUE(NiD3DShaderTools::WriteBuffer(kOut, nullptr, 0));
    // Each record is a 4-byte count followed by its bytes, with no terminator: "vs_2_0" takes 4 +
    // 6. Null and empty texts both write a lone zero count, so the reader cannot tell them apart.
    // The total is 29.
    EXPECT_EQ(kOut.GetSize(), 4u + 4u + 4u + 6u + 4u + 3u + 4u);

    NiMemStream kIn(kOut.GetData(), kOut.GetSize());
    // The field starts non-null so that the null result proves the read replaced it.
    char* pcText = static_cast<char*>(NiEngineAlloc(4));
    std::uint32_t uiTextSize = 77;
    EXPECT_TRUE(NiD3DShaderTools::ReadString(kIn, pcText, uiTextSize));
    EXPECT_EQ(pcText, nullptr);
    // A zero count leaves the size argument alone, so the pointer and not the size says whether a
    // string was read.
    EXPECT_EQ(uiTextSize, 77u);
    EXPECT_TRUE(NiD3DShaderTools::ReadString(kIn, pcText, uiTextSize));
    EXPECT_EQ(pcText, nullptr);
    EXPECT_TRUE(NiD3DShaderTools::ReadString(kIn, pcText, uiTextSize));
    EXPECT_STREQ(pcText, "vs_2_0");
    // The size counts the terminator that the read adds: 6 bytes in the stream become 7 in memory.
    EXPECT_EQ(uiTextSize, 7u);
    NiEngineFree(pcText);

    void* pvData = nullptr;
    std::uint32_t uiDataSize = 0;
    ASSERT_TRUE(NiD3DShaderTools::ReadBuffer(kIn, pvData, uiDataSize));
    ASSERT_EQ(uiDataSize, 3u);
    EXPECT_EQ(std::memcmp(pvData, aucData, 3), 0);
    NiEngineFree(pvData);
    EXPECT_TRUE(NiD3DShaderTools::ReadBuffer(kIn, pvData, uiDataSize));
    EXPECT_EQ(pvData, nullptr);
    // An empty buffer record does reset its size, unlike an empty string record.
    EXPECT_EQ(uiDataSize, 0u);
}

TEST(NiD3DShaderToolsTest, ByteSwappingTouchesTheCountsOnly)
{
    NiMemStream kOut;
    kOut.SetEndianSwap(true);
    const unsigned char aucData[2] = {1, 2};
    NiD3DShaderTools::WriteString(kOut, "abc");
    NiD3DShaderTools::WriteBuffer(kOut, aucData, 2);
    // Only the two counts are turned to big-endian, such as 0, 0, 0, 3. Text and buffer bytes keep
    // their order.
    const std::vector<unsigned char> kExpected = {0, 0, 0, 3, 'a', 'b', 'c', 0, 0, 0, 2, 1, 2};
    EXPECT_EQ(StreamBytes(kOut), kExpected);

    NiMemStream kIn(kOut.GetData(), kOut.GetSize());
    // The reader needs the same swap setting as the writer, or the count bytes 0, 0, 0, 3 would be
    // taken as 0x03000000.
    kIn.SetEndianSwap(true);
    char* pcText = nullptr;
    std::uint32_t uiTextSize = 0;
    ASSERT_TRUE(NiD3DShaderTools::ReadString(kIn, pcText, uiTextSize));
    EXPECT_STREQ(pcText, "abc");
    NiEngineFree(pcText);
}

TEST(NiD3DShaderToolsTest, CountsBeyondTheDataAndShortReadsFail)
{
    struct Case
    {
        const char* pcName;
        std::vector<unsigned char> kBytes;
    };
    // The first case promises 10 bytes and has 2. In the second, adding one for a terminator to
    // 0xFFFFFFFF wraps to 0 in 32 bits, so the count itself has to be checked before any such sum.
    const Case akCases[] = {
        {"count past the end", {10, 0, 0, 0, 'a', 'b'}},
        {"huge count", {0xFF, 0xFF, 0xFF, 0xFF, 'a'}},
        {"truncated count", {3, 0}},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcName);
        NiMemStream kIn(kCase.kBytes.data(), std::uint32_t(kCase.kBytes.size()));
        char* pcText = nullptr;
        std::uint32_t uiTextSize = 5;
        EXPECT_FALSE(NiD3DShaderTools::ReadString(kIn, pcText, uiTextSize));
        EXPECT_EQ(pcText, nullptr);
        EXPECT_EQ(uiTextSize, 5u);

        // A fresh stream is needed because the failed string read may have moved the first one's
        // position.
        NiMemStream kIn2(kCase.kBytes.data(), std::uint32_t(kCase.kBytes.size()));
        void* pvData = nullptr;
        std::uint32_t uiDataSize = 0;
        EXPECT_FALSE(NiD3DShaderTools::ReadBuffer(kIn2, pvData, uiDataSize));
        EXPECT_EQ(pvData, nullptr);
        EXPECT_EQ(uiDataSize, 0u);
    }
}
} // namespace
