// FILETIME functions: SetFileTime over futimens, CompareFileTime and the calendar conversions.
#include <cerrno>
#include <sys/stat.h>

#include "Win32Internal.h"
#include "winfiletime.h"

namespace
{
// 100-ns intervals between 1601-01-01 and 1970-01-01.
constexpr int64_t kFileTimeUnixEpoch = 116444736000000000ll;
// One day is 86400 s times 10,000,000 units. Dividing a FILETIME value by it gives whole days
// since 1601, and the remainder is the time of day.
constexpr int64_t kFileTimePerDay = 864000000000ll;

uint64_t FileTimeValue(const FILETIME& time)
{
    // The high half is widened before the shift, because shifting a 32-bit value by 32 bits is
    // undefined.
    return (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// A null pointer, an all-zero time and an all-ones time each mean that the caller wants that
// timestamp kept. SetFileTime tests this before it dereferences the pointer.
bool LeavesTimeUnchanged(const FILETIME* time)
{
    return time == nullptr || (time->dwLowDateTime == 0 && time->dwHighDateTime == 0) ||
           (time->dwLowDateTime == 0xFFFFFFFFu && time->dwHighDateTime == 0xFFFFFFFFu);
}

struct timespec TimespecFromFileTime(const FILETIME& time)
{
    const int64_t sinceUnix = static_cast<int64_t>(FileTimeValue(time)) - kFileTimeUnixEpoch;
    int64_t seconds = sinceUnix / 10000000ll;
    int64_t rest = sinceUnix % 10000000ll;
    // Division truncates toward zero, but tv_nsec must lie in 0..999999999, so times before 1970
    // borrow a second. One unit before the epoch gives seconds 0 and rest -1, which becomes
    // seconds -1 and tv_nsec 999999900.
    if (rest < 0)
    {
        rest += 10000000ll;
        --seconds;
    }
    struct timespec result;
    result.tv_sec = static_cast<time_t>(seconds);
    result.tv_nsec = static_cast<long>(rest * 100);
    return result;
}

// Days since 1601-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day)
{
    // Years are counted from March, so that the leap day falls at the end and month lengths follow
    // one formula. January and February belong to the year before: 1601-01-01 becomes year 1600,
    // day 306, era 4, which ends as 0 days since 1601.
    year -= month <= 2 ? 1 : 0;
    // Subtracting 399 first makes the division round down for negative years; an era is 400 years,
    // or 146097 days.
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const int64_t daysSince1970 = era * 146097 + static_cast<int64_t>(dayOfEra) - 719468;
    return daysSince1970 + 134774; // 1601-01-01 lies 134774 days before 1970-01-01
}

// Inverse of DaysFromCivil. Day 0 gives z = 584694, era 4, dayOfEra 306, yearOfEra 0 and mp 10,
// which is 1601-01-01.
void CivilFromDays(int64_t daysSince1601, int64_t& year, unsigned& month, unsigned& day)
{
    const int64_t z = daysSince1601 - 134774 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(z - era * 146097);
    // The corrections take out the leap days, so that dividing by 365 gives the year. Without the
    // last one, day 146096 of an era would yield year 400 instead of 399.
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned mp = (5 * dayOfYear + 2) / 153;
    day = dayOfYear - (153 * mp + 2) / 5 + 1;
    month = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int64_t>(yearOfEra) + era * 400 + (month <= 2 ? 1 : 0);
}

// The month must be 1..12, since it indexes the table directly.
unsigned DaysInMonth(unsigned year, unsigned month)
{
    static const unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}
} // namespace

extern "C" BOOL WINAPI SetFileTime(HANDLE hFile, const FILETIME*, const FILETIME* lpLastAccessTime,
                                   const FILETIME* lpLastWriteTime)
{
    int fd = -1;
    bool canWrite = false;
    // The pin is held until the function returns, so it outlives the futimens call that uses fd.
    std::shared_ptr<void> pin = detail::PinFileDescriptor(hFile, fd, canWrite);
    if (!pin)
        return FALSE;
    if (!canWrite)
    {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    struct timespec times[2];
    // UTIME_OMIT makes futimens keep a timestamp and ignore its tv_sec, which is why that field
    // may stay unset here.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_nsec = UTIME_OMIT;
    if (!LeavesTimeUnchanged(lpLastAccessTime))
        times[0] = TimespecFromFileTime(*lpLastAccessTime);
    if (!LeavesTimeUnchanged(lpLastWriteTime))
        times[1] = TimespecFromFileTime(*lpLastWriteTime);
    if (futimens(fd, times) != 0)
    {
        detail::SetLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

// Compares the joined 64-bit values as unsigned numbers. Both pointers must be valid, as they are
// dereferenced unchecked.
extern "C" LONG WINAPI CompareFileTime(const FILETIME* lpFileTime1, const FILETIME* lpFileTime2)
{
    const uint64_t first = FileTimeValue(*lpFileTime1);
    const uint64_t second = FileTimeValue(*lpFileTime2);
    return first < second ? -1 : (first > second ? 1 : 0);
}

extern "C" BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime)
{
    if (lpSystemTime == nullptr || lpFileTime == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const SYSTEMTIME& st = *lpSystemTime;
    // The month is checked before DaysInMonth runs, which keeps its table index in range.
    // wDayOfWeek is not consulted. The upper year limit keeps the result below 2^63, the range
    // FileTimeToSystemTime accepts.
    if (st.wYear < 1601 || st.wYear > 30827 || st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1 ||
        st.wDay > DaysInMonth(st.wYear, st.wMonth) || st.wHour > 23 || st.wMinute > 59 || st.wSecond > 59 ||
        st.wMilliseconds > 999)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const int64_t days = DaysFromCivil(st.wYear, st.wMonth, st.wDay);
    // The ll constants force 64-bit arithmetic: the last second of a day is already 863990000000
    // units.
    const int64_t value = days * kFileTimePerDay + ((st.wHour * 60ll + st.wMinute) * 60ll + st.wSecond) * 10000000ll +
                          st.wMilliseconds * 10000ll;
    lpFileTime->dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(value));
    lpFileTime->dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(value) >> 32);
    return TRUE;
}

extern "C" BOOL WINAPI FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime)
{
    // Values with the top bit set are refused because the code below works on signed 64-bit
    // numbers. The null tests come first, so the dereference is reached only with a valid pointer.
    if (lpFileTime == nullptr || lpSystemTime == nullptr || FileTimeValue(*lpFileTime) >= 0x8000000000000000ull)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const int64_t value = static_cast<int64_t>(FileTimeValue(*lpFileTime));
    const int64_t days = value / kFileTimePerDay;
    // The remainder is peeled off from hours down to milliseconds, and anything finer than a
    // millisecond is dropped. A value of 900000000000 is day 1 with 36000000000 left, so
    // 1601-01-02 01:00, a Tuesday (2).
    int64_t rest = value % kFileTimePerDay;
    int64_t year = 0;
    unsigned month = 0;
    unsigned day = 0;
    CivilFromDays(days, year, month, day);
    SYSTEMTIME& st = *lpSystemTime;
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    st.wDayOfWeek = static_cast<WORD>((days + 1) % 7); // 1601-01-01 was a Monday
    st.wHour = static_cast<WORD>(rest / 36000000000ll);
    rest %= 36000000000ll;
    st.wMinute = static_cast<WORD>(rest / 600000000ll);
    rest %= 600000000ll;
    st.wSecond = static_cast<WORD>(rest / 10000000ll);
    rest %= 10000000ll;
    st.wMilliseconds = static_cast<WORD>(rest / 10000ll);
    return TRUE;
}
