/*
 * Checks the Win32 file time calls against fixed 64-bit tick values, so a wrong epoch, unit or
 * word order shows up as a plain number mismatch. Two helpers turn a 64-bit count into a FILETIME
 * and back, and the tests use them to state inputs and compare results. The last test works on a
 * real file in a temporary folder and reads each written time back through the handle.
 */
#include <gtest/gtest.h>

#include "TestFolder.h"
#include "windows.h"

namespace
{
FILETIME MakeFileTime(uint64_t value)
{
    FILETIME time;
    time.dwLowDateTime = static_cast<DWORD>(value);
    time.dwHighDateTime = static_cast<DWORD>(value >> 32);
    return time;
}

uint64_t ValueOf(const FILETIME& time)
{
    // The high half is widened before the shift, because shifting a 32-bit DWORD by 32 is
    // undefined.
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}
} // namespace

TEST(FileTimeTest, CalendarConversionsMatchKnownInstantsAndRoundTrip)
{
    struct Case
    {
        WORD year, month, day, hour, minute, second, ms, dayOfWeek;
        uint64_t value;
    };
    const Case cases[] = {
        {1601, 1, 1, 0, 0, 0, 0, 1, 0ull},
        {1970, 1, 1, 0, 0, 0, 0, 4, 116444736000000000ull},
        {2000, 2, 29, 12, 30, 15, 250, 2, 125963010152500000ull},
        {2008, 5, 3, 9, 5, 7, 4, 6, 128542791070040000ull},
    };
    for (const Case& c : cases)
    {
        // SYSTEMTIME places the weekday between month and day, hence the 0 in third position. The
        // conversion ignores it, so the weekday checked below must be computed from the date:
        // 2008-05-03 goes in as 0 and comes back as 6, Saturday.
        SYSTEMTIME st = {c.year, c.month, 0, c.day, c.hour, c.minute, c.second, c.ms};
        FILETIME ft;
        ASSERT_TRUE(SystemTimeToFileTime(&st, &ft)) << c.year;
        EXPECT_EQ(ValueOf(ft), c.value) << c.year;

        SYSTEMTIME back;
        ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
        EXPECT_EQ(back.wYear, c.year);
        EXPECT_EQ(back.wMonth, c.month);
        EXPECT_EQ(back.wDay, c.day);
        EXPECT_EQ(back.wDayOfWeek, c.dayOfWeek);
        EXPECT_EQ(back.wHour, c.hour);
        EXPECT_EQ(back.wMinute, c.minute);
        EXPECT_EQ(back.wSecond, c.second);
        EXPECT_EQ(back.wMilliseconds, c.ms);
    }

    // 2001 is no leap year, so 29 February must be refused, while the table's 2000-02-29 is
    // accepted.
    SYSTEMTIME badDay = {2001, 2, 0, 29, 0, 0, 0, 0};
    FILETIME ft;
    EXPECT_FALSE(SystemTimeToFileTime(&badDay, &ft));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // The smallest value with the top bit set, which is the first one FileTimeToSystemTime
    // rejects.
    const FILETIME tooLarge = MakeFileTime(0x8000000000000000ull);
    SYSTEMTIME out;
    EXPECT_FALSE(FileTimeToSystemTime(&tooLarge, &out));
}

TEST(FileTimeTest, CompareFileTimeOrdersByFullValue)
{
    // Neighbouring values whose low halves order the other way round (FFFFFFFF against 0), so
    // comparing the low half first would fail.
    const FILETIME low = MakeFileTime(0x00000001FFFFFFFFull);
    const FILETIME high = MakeFileTime(0x0000000200000000ull);
    EXPECT_EQ(CompareFileTime(&low, &high), -1);
    EXPECT_EQ(CompareFileTime(&high, &low), 1);
    EXPECT_EQ(CompareFileTime(&low, &low), 0);
}

TEST(FileTimeTest, SetFileTimeChangesLastWriteAndNeedsWriteAccess)
{
    TestFolder folder;
    folder.WriteFile("a.txt", "abc");
    const std::string path = folder.ProgramPath("a.txt");
    const FILETIME wanted = MakeFileTime(128542791070040000ull); // 2008-05-03 09:05:07.004 UTC

    // Share mode 0 gives this handle exclusive use, so it must be closed before the file is opened
    // again below.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME creation, access, write;
    ASSERT_TRUE(GetFileTime(file, &creation, &access, &write));
    ASSERT_TRUE(SetFileTime(file, &creation, &access, &wanted));
    FILETIME after;
    ASSERT_TRUE(GetFileTime(file, nullptr, nullptr, &after));
    EXPECT_EQ(ValueOf(after), ValueOf(wanted));
    // A NULL time leaves it alone.
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, nullptr));
    ASSERT_TRUE(GetFileTime(file, nullptr, nullptr, &after));
    EXPECT_EQ(ValueOf(after), ValueOf(wanted));
    CloseHandle(file);

    HANDLE reader = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(SetFileTime(reader, nullptr, nullptr, &wanted));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    CloseHandle(reader);
    EXPECT_FALSE(SetFileTime(INVALID_HANDLE_VALUE, nullptr, nullptr, &wanted));
}
