/*
 * Checks NiStrCopyN on copies into an 8-byte buffer, where it returns the destination, and on
 * arguments it refuses with a failed assertion in debug builds.
 */
#include "NiStrCopyN.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(NiStrCopyNTest, CopiesCountCharactersAndTerminates)
{
    struct Case
    {
        const char* pcSource;
        size_t stCount;
        const char* pcExpected;
    };
    const Case akCases[] = {
        {"abcdef", 3, "abc"},                   // a prefix, terminated after it
        {"ab", 5, "ab"},                        // strncpy stops at the source's end
        {"abcdefghij", NI_TRUNCATE, "abcdefg"}, // as much as fits: size - 1
        {"", NI_TRUNCATE, ""},
        {"abc", 0, ""},
    };
    for (const Case& kCase : akCases)
    {
        char acDest[8];
        std::memset(acDest, 'x', sizeof(acDest));
        EXPECT_EQ(NiStrCopyN(acDest, sizeof(acDest), kCase.pcSource, kCase.stCount), acDest);
        EXPECT_STREQ(acDest, kCase.pcExpected) << kCase.pcSource << " count " << kCase.stCount;
    }
}

TEST(NiStrCopyNTest, CountThatDoesNotFitIsRefused)
{
    char acDest[4] = "xyz";
    // Four characters and a terminator need 5 bytes, one more than acDest has. In debug builds the
    // call dies in a child process and acDest here stays "xyz"; with NDEBUG it runs in place, so
    // its effect on acDest can be checked.
    EXPECT_DEBUG_DEATH(NiStrCopyN(acDest, sizeof(acDest), "abcdef", 4), "stCount < stDestSize");
#ifdef NDEBUG
    EXPECT_STREQ(acDest, "");
#endif
    EXPECT_DEBUG_DEATH(NiStrCopyN(nullptr, 4, "abc", 1), "pcDest != 0 && stDestSize != 0");
}
