/*
 * Checks the Microsoft C run-time functions that the Win32 layer supplies: random numbers,
 * comparison without case, bounded formatting, path splitting, aligned memory and number
 * conversion. The tests call the functions directly and compare against literal results, so a
 * change in behaviour shows as a changed literal. The process code page is state shared between
 * tests: the Shift-JIS test switches it to 932 and sets 949 at its end, because splitting a path
 * depends on which bytes start a double-byte character.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "Win32Detail.h"
#include "windows.h"

TEST(CrtTest, RandFollowsThePlatformSequencePerThread)
{
    // The values are those of the well-known Microsoft generator, state = state * 214013 +
    // 2531011, which returns bits 16 to 30. From seed 1 the state becomes 2745024, and 2745024 /
    // 65536 gives 41.
    srand(1);
    EXPECT_EQ(rand(), 41);
    EXPECT_EQ(rand(), 18467);
    EXPECT_EQ(rand(), 6334);
    EXPECT_EQ(rand(), 26500);
    srand(12345);
    const int first = rand();
    srand(12345);
    EXPECT_EQ(rand(), first);
    EXPECT_EQ(RAND_MAX, 0x7fff);

    // A new thread starts from seed 1 whatever this thread did.
    int inThread = 0;
    // The join comes before the comparison, so the thread has finished writing inThread when it is
    // read.
    std::thread([&] { inThread = rand(); }).join();
    EXPECT_EQ(inThread, 41);

    srand(7);
    for (int i = 0; i < 1000; ++i)
    {
        const int value = rand();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
    }
}

TEST(CrtTest, CaseInsensitiveComparisonFoldsAsciiOnly)
{
    EXPECT_EQ(_stricmp("Hello", "hELLO"), 0);
    // Without folding the sign would be the opposite, since 'a' is 0x61 and 'B' is 0x42.
    EXPECT_LT(_stricmp("apple", "Banana"), 0);
    EXPECT_GT(_stricmp("b", "A"), 0);
    EXPECT_LT(_stricmp("abc", "abcd"), 0);
    // The first 7 characters spell "texture" in both names; the eighth is '0' against '9', so a
    // count of 8 must differ.
    EXPECT_EQ(_strnicmp("Texture01.DDS", "texture99.dds", 7), 0);
    EXPECT_NE(_strnicmp("Texture01.DDS", "texture99.dds", 8), 0);
    // Bytes above 0x7F (multi-byte text) compare as they are.
    EXPECT_NE(_stricmp("\xC7\xD1", "\xE7\xF1"), 0);
    // Letters fold to lower case, so '_' (0x5F) sorts before them, as on the platform.
    EXPECT_LT(_stricmp("_", "A"), 0);
}

TEST(CrtTest, VsnprintfReportsTruncationWithoutTerminator)
{
    char buffer[8];
    // The 'X' fill makes it visible which bytes a call left alone.
    memset(buffer, 'X', sizeof(buffer));
    EXPECT_EQ(_snprintf(buffer, sizeof(buffer), "%d", 1234), 4);
    EXPECT_STREQ(buffer, "1234");

    memset(buffer, 'X', sizeof(buffer));
    EXPECT_EQ(_snprintf(buffer, 4, "%s", "abcdef"), -1);
    EXPECT_EQ(memcmp(buffer, "abcdX", 5), 0); // exactly count bytes, no terminator, rest untouched

    memset(buffer, 'X', sizeof(buffer));
    EXPECT_EQ(_snprintf(buffer, 4, "%s", "abcd"), 4); // fits exactly: no room for the terminator
    EXPECT_EQ(memcmp(buffer, "abcdX", 5), 0);

    EXPECT_EQ(_scprintf("%s-%d", "ab", 12), 5);

    // The text is 2000 characters against a limit of 50, so index 49 is the last byte that may be
    // written and index 50 must keep its fill.
    std::string big(2000, 'q');
    std::vector<char> out(100, 'X');
    EXPECT_EQ(_snprintf(out.data(), 50, "%s", big.c_str()), -1);
    EXPECT_EQ(out[49], 'q');
    EXPECT_EQ(out[50], 'X');
}

TEST(CrtTest, SplitPathTable)
{
    struct Case
    {
        const char* path;
        const char* drive;
        const char* dir;
        const char* fname;
        const char* ext;
    };
    // The folder part runs to the last separator of either kind, and the extension starts at the
    // last dot after it. So "archive.tar.gz" gives ".gz", while the dot in "dir.v2\file" belongs
    // to the folder.
    const Case cases[] = {
        {"C:\\Game\\Data\\map.bin", "C:", "\\Game\\Data\\", "map", ".bin"},
        {"Data/UI/skin.tga", "", "Data/UI/", "skin", ".tga"},
        {"archive.tar.gz", "", "", "archive.tar", ".gz"},
        {"noext", "", "", "noext", ""},
        {"dir.v2\\file", "", "dir.v2\\", "file", ""},
        {".hidden", "", "", "", ".hidden"},
        {"C:file.txt", "C:", "", "file", ".txt"},
        {"folder\\", "", "folder\\", "", ""},
        {"", "", "", "", ""},
        // Korean names (code page 949) on both sides of the separator.
        {"\xC7\xD1\\\xB1\xDB.txt", "", "\xC7\xD1\\", "\xB1\xDB", ".txt"},
    };
    for (const Case& c : cases)
    {
        char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
        _splitpath(c.path, drive, dir, fname, ext);
        EXPECT_STREQ(drive, c.drive) << c.path;
        EXPECT_STREQ(dir, c.dir) << c.path;
        EXPECT_STREQ(fname, c.fname) << c.path;
        EXPECT_STREQ(ext, c.ext) << c.path;
    }
    char fname[_MAX_FNAME];
    _splitpath("a\\b.c", nullptr, nullptr, fname, nullptr); // any output may be NULL
    EXPECT_STREQ(fname, "b");

    char path[_MAX_PATH];
    // The ':', the '\' after the folder and the '.' are absent from the arguments and have to be
    // added.
    _makepath(path, "C", "Game\\Data", "map", "bin");
    EXPECT_STREQ(path, "C:Game\\Data\\map.bin");
}

TEST(CrtTest, SplitPathSkipsDoubleByteTrailBytesInShiftJis)
{
    // 0x95 0x5C is one character in code page 932 whose trail byte is '\'.
    ASSERT_TRUE(detail::SetProcessCodePage(932));
    char dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
    // Taking the 0x5C as a separator would give the folder "a\\\x95\\" and an empty name.
    _splitpath("a\\\x95\x5C.txt", nullptr, dir, fname, ext);
    EXPECT_STREQ(dir, "a\\");
    EXPECT_STREQ(fname, "\x95\x5C");
    EXPECT_STREQ(ext, ".txt");
    // Failed EXPECT checks do not leave the test, so this line still runs after them and the code
    // page does not stay at 932.
    ASSERT_TRUE(detail::SetProcessCodePage(949));
}

TEST(CrtTest, AlignedAllocationKeepsAlignmentAndContents)
{
    for (size_t alignment : {1u, 8u, 16u, 64u, 4096u})
    {
        auto* block = static_cast<unsigned char*>(_aligned_malloc(100, alignment));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignment, 0u);
        for (int i = 0; i < 100; ++i)
            block[i] = static_cast<unsigned char>(i);
        // Growing may move the block, so the alignment is checked again along with the first 100
        // bytes.
        block = static_cast<unsigned char*>(_aligned_realloc(block, 5000, alignment));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignment, 0u);
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(block[i], i);
        block = static_cast<unsigned char*>(_aligned_realloc(block, 10, alignment));
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block[9], 9);
        // The size reported is the one asked for, 10, without any rounding up to the alignment.
        EXPECT_EQ(_aligned_msize(block, alignment, 0), 10u);
        _aligned_free(block);
    }
    errno = 0;
    // 24 is not a power of two. Clearing errno first keeps an older EINVAL from passing the check.
    EXPECT_EQ(_aligned_malloc(16, 24), nullptr);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(_aligned_realloc(_aligned_malloc(8, 16), 0, 16), nullptr); // size 0 frees
    _aligned_free(nullptr);
}

TEST(CrtTest, IntegerToText)
{
    char buffer[40];
    EXPECT_STREQ(_itoa(-123, buffer, 10), "-123");
    EXPECT_STREQ(_itoa(255, buffer, 16), "ff");
    // In radix 16 the value is shown as its unsigned 32-bit pattern; the minus sign belongs to
    // radix 10.
    EXPECT_STREQ(_itoa(-1, buffer, 16), "ffffffff");
    EXPECT_STREQ(_i64toa(-9000000000ll, buffer, 10), "-9000000000");
    EXPECT_EQ(_atoi64("-9000000000"), -9000000000ll);
    // An array, since _strlwr and _strupr change the text in place.
    char text[] = "MiXeD";
    EXPECT_STREQ(_strlwr(text), "mixed");
    EXPECT_STREQ(_strupr(text), "MIXED");
}
