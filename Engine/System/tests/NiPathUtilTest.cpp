/*
 * Checks path clean-up, the conversion of relative to absolute paths, bounded appending, and
 * splitting a path into parts and composing it again. The clean-up functions edit the caller's
 * buffer in place, so the table-driven tests copy each input first. The functions that build a
 * path take the buffer size including the terminator, and the tests probe them right at the limit
 * where one more byte would be needed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "NiPathParts.h"
#include "NiPathUtil.h"

namespace
{
struct PathCase
{
    const char* m_pcInput;
    const char* m_pcExpected;
};
} // namespace

TEST(NiPathUtilTest, NormalizeSeparatorsKeepsALeadingDoubleSeparator)
{
    const PathCase akCases[] = {
        {"Data/Actor//Model\\\\a.nif", "Data\\Actor\\Model\\a.nif"},
        {"\\\\server\\share//x", "\\\\server\\share\\x"},
        {"//server/x", "\\\\server\\x"},
        {"plain", "plain"},
        {"", ""},
    };
    // Forward slashes become backslashes and runs collapse to one, except for a pair at the very
    // start, which marks a network path.
    for (const PathCase& kCase : akCases)
    {
        std::string kPath = kCase.m_pcInput;
        bool bChanged = NiPathUtil::NormalizeSeparators(kPath.data());
        // The edit shortens the C string but not the std::string's own size; without the resize,
        // the comparison below would include leftover characters.
        kPath.resize(std::strlen(kPath.c_str()));
        EXPECT_EQ(kPath, kCase.m_pcExpected) << kCase.m_pcInput;
        EXPECT_EQ(bChanged, std::strcmp(kCase.m_pcInput, kCase.m_pcExpected) != 0) << kCase.m_pcInput;
    }
}

TEST(NiPathUtilTest, CanonicalizeCollapsesInnerParentReferencesOnly)
{
    const PathCase akCases[] = {
        {"a\\b\\..\\c", "a\\c"},
        {"b\\..\\c", "c"},
        {"..\\..\\x", "..\\..\\x"},
        {"..\\a\\..\\b", "..\\b"},
        {"a\\b\\..\\..\\c", "c"},
        {"a\\..\\..\\b", "..\\b"},
        {"C:\\data\\.\\tex\\..\\m.nif", "C:\\data\\m.nif"},
        {"\\\\server\\share\\x\\..\\y", "\\\\server\\share\\y"},
        {"/root/./a/../b", "\\root\\b"},
        {"a\\b\\..", "a"},
        {"a\\..b\\c", "a\\..b\\c"},
        {"a\\.\\.\\b", "a\\b"},
    };
    // A parent reference removes the name before it, and stays when there is none: in "a\..\..\b"
    // the first ".." uses up "a" and the second remains, giving "..\b". A name that merely begins
    // with dots, such as "..b", is left alone.
    for (const PathCase& kCase : akCases)
    {
        std::string kPath = kCase.m_pcInput;
        NiPathUtil::Canonicalize(kPath.data());
        EXPECT_STREQ(kPath.c_str(), kCase.m_pcExpected) << kCase.m_pcInput;
    }
}

TEST(NiPathUtilTest, RelativeAndAbsolutePaths)
{
    EXPECT_TRUE(NiPathUtil::IsRelative("a"));
    EXPECT_TRUE(NiPathUtil::IsRelative("Data\\a.nif"));
    EXPECT_TRUE(NiPathUtil::IsRelative("..\\a"));
    EXPECT_FALSE(NiPathUtil::IsRelative("\\a"));
    EXPECT_FALSE(NiPathUtil::IsRelative("/a"));
    EXPECT_FALSE(NiPathUtil::IsRelative("c:a"));

    char acDest[64];
    // The joined path is canonicalized too: "tex\.." drops out and "C:\data\a.dds" has 13
    // characters, the returned length without the terminator.
    EXPECT_EQ(NiPathUtil::ConvertToAbsolute(acDest, sizeof(acDest), "tex\\..\\a.dds", "C:\\data"), 13u);
    EXPECT_STREQ(acDest, "C:\\data\\a.dds");
    EXPECT_EQ(NiPathUtil::ConvertToAbsolute(acDest, 13, "a.dds", "C:\\data\\"), 0u); // needs 14 bytes
    EXPECT_STREQ(acDest, "");

    char acPath[16] = "x\\y.nif";
    EXPECT_EQ(NiPathUtil::MakeAbsolute(acPath, sizeof(acPath), "D:\\m"), 12u);
    EXPECT_STREQ(acPath, "D:\\m\\x\\y.nif");
    char acShort[12] = "x\\y.nif";
    // Failure returns 0 and empties the buffer, so the relative path that was in it is lost.
    EXPECT_EQ(NiPathUtil::MakeAbsolute(acShort, sizeof(acShort), "D:\\m"), 0u); // 12 characters need 13 bytes
    EXPECT_STREQ(acShort, "");

    char acCurrent[1024] = "file.txt";
    // The input already has 8 characters, so a larger result means that something was put in
    // front.
    ASSERT_GT(NiPathUtil::MakeAbsoluteFromCurrent(acCurrent, sizeof(acCurrent)), 8u);
    EXPECT_FALSE(NiPathUtil::IsRelative(acCurrent));
    EXPECT_NE(std::strstr(acCurrent, "\\file.txt"), nullptr);
}

TEST(NiPathUtilTest, StrcatAlwaysTerminates)
{
    char acBuffer[8] = "abc";
    // Room for 8 bytes: "abc", four more characters and the terminator; the rest is cut off.
    NiStrcat(acBuffer, sizeof(acBuffer), "defghij");
    EXPECT_STREQ(acBuffer, "abcdefg");
    NiStrcat(acBuffer, sizeof(acBuffer), "x");
    EXPECT_STREQ(acBuffer, "abcdefg");
}

TEST(NiPathPartsTest, SplitsAndComposesWithASubDirectory)
{
    NiPathParts kParts("C:\\data\\m.nif");
    EXPECT_STREQ(kParts.GetDrive(), "C:");
    // The directory keeps its separators at both ends and the extension its dot, while setters
    // also accept "tex" and "dds" without them.
    EXPECT_STREQ(kParts.GetDirectory(), "\\data\\");
    EXPECT_STREQ(kParts.GetFileName(), "m");
    EXPECT_STREQ(kParts.GetExtension(), ".nif");

    kParts.SetSubDirectory("tex");
    kParts.SetExtension("dds");
    char acPath[64];
    ASSERT_TRUE(kParts.Compose(acPath, sizeof(acPath)));
    EXPECT_STREQ(acPath, "C:\\data\\tex\\m.dds");
    // The path has 17 characters, so a size of 17 fails for lack of the terminator and 18
    // succeeds.
    EXPECT_FALSE(kParts.Compose(acPath, std::strlen("C:\\data\\tex\\m.dds")));
    ASSERT_TRUE(kParts.Compose(acPath, std::strlen("C:\\data\\tex\\m.dds") + 1));

    NiPathParts kBare("a");
    kBare.SetDirectory("dir");
    ASSERT_TRUE(kBare.Compose(acPath, sizeof(acPath)));
    EXPECT_STREQ(acPath, "dir\\a");
}
