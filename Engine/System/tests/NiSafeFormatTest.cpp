/*
 * Runs NiSafeFormat over a table of buffer sizes and texts, checking the return value, the text
 * left behind and the byte just past the stated size. The result is the text's length when text
 * and terminator both fit, and -1 when they do not, with a terminated prefix left in the buffer. A
 * size of zero or a null buffer also gives -1.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "NiSafeFormat.h"

namespace
{
struct SafeFormatCase
{
    size_t uiSize;
    const char* pcText;
    int iExpected;
    const char* pcExpectedBuffer;
};

class NiSafeFormatCases : public ::testing::TestWithParam<SafeFormatCase>
{
};

TEST_P(NiSafeFormatCases, TerminatesAndReportsCuts)
{
    const SafeFormatCase& kCase = GetParam();
    char acBuffer[32];
    // The fill turns the byte at index uiSize into a sentinel, so a table entry's uiSize must stay
    // below 32.
    std::memset(acBuffer, 'x', sizeof(acBuffer));
    EXPECT_EQ(NiSafeFormat(acBuffer, kCase.uiSize, "%s", kCase.pcText), kCase.iExpected);
    EXPECT_STREQ(acBuffer, kCase.pcExpectedBuffer);
    // Nothing past the buffer's size is touched.
    EXPECT_EQ(acBuffer[kCase.uiSize], 'x');
}

INSTANTIATE_TEST_SUITE_P(Sizes, NiSafeFormatCases,
                         ::testing::Values(SafeFormatCase{4, "abcdef", -1, "abc"},   // cut
                                           SafeFormatCase{6, "abcdef", -1, "abcde"}, // no room for the NUL
                                           SafeFormatCase{7, "abcdef", 6, "abcdef"}, // exact fit
                                           SafeFormatCase{16, "abc", 3, "abc"}, SafeFormatCase{1, "abc", -1, ""},
                                           SafeFormatCase{1, "", 0, ""}));

TEST(NiSafeFormat, ZeroSizeFailsAndWritesNothing)
{
    char acBuffer[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(NiSafeFormat(acBuffer, 0, "%s", "abc"), -1);
    EXPECT_EQ(acBuffer[0], 'x');
    EXPECT_EQ(NiSafeFormat(nullptr, 8, "%s", "abc"), -1);
}

TEST(NiSafeFormat, FormatsArguments)
{
    char acBuffer[32];
    // 12 characters of name, 3 of " = " and 1 digit make 16; the terminator is not counted.
    EXPECT_EQ(NiSafeFormat(acBuffer, sizeof(acBuffer), "%s = %u", "m_uiRefCount", 7u), 16);
    EXPECT_STREQ(acBuffer, "m_uiRefCount = 7");
}
} // namespace
