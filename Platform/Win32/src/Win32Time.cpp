// Clocks, sleeping and calendar time.
#include <atomic>
#include <cstdio>
#include <ctime>
#include <sched.h>
#include <sys/time.h>
#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <x86intrin.h>
#endif

#include "CounterClock.h"
#include "Win32Detail.h"
#include "Win32Internal.h"
#include "mmsystem.h"
#include "win32crt.h"
#include "winbase.h"

namespace
{
// SYSTEMTIME holds full years and counts months from 1, while struct tm counts years from 1900 and
// months from 0, so March 2024 arrives as 124 and 2 and leaves as 2024 and 3. Weekdays start at
// Sunday = 0 in both.
void FillSystemTime(const struct tm& t, long nanoseconds, LPSYSTEMTIME st)
{
    st->wYear = static_cast<WORD>(t.tm_year + 1900);
    st->wMonth = static_cast<WORD>(t.tm_mon + 1);
    st->wDayOfWeek = static_cast<WORD>(t.tm_wday);
    st->wDay = static_cast<WORD>(t.tm_mday);
    st->wHour = static_cast<WORD>(t.tm_hour);
    st->wMinute = static_cast<WORD>(t.tm_min);
    st->wSecond = static_cast<WORD>(t.tm_sec);
    // Division truncates, so 999999999 ns gives 999 and the field cannot reach 1000.
    st->wMilliseconds = static_cast<WORD>(nanoseconds / 1000000);
}
} // namespace

namespace detail
{
// Setting the wall clock does not move this reading. The seconds are widened to 64 bits before the
// multiplication, which would overflow 32 bits after about four seconds.
uint64_t MonotonicNanoseconds()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
}

namespace
{
#if defined(__x86_64__) || defined(__i386__)
uint64_t ReadTimeStampCounter()
{
    return __rdtsc();
}

// The time-stamp counter runs at one rate in every power state and never stops: the processor says so in the
// "invariant TSC" bit of its advanced power management leaf.
bool HasInvariantCounter()
{
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    // The highest extended leaf, whose type differs between compilers.
    if (static_cast<unsigned int>(__get_cpuid_max(0x80000000u, nullptr)) < 0x80000007u)
        return false;
    __get_cpuid(0x80000007u, &eax, &ebx, &ecx, &edx);
    return (edx & (1u << 8)) != 0;
}
#else
// On other processors the counter reads as 0 and HasInvariantCounter answers false, so
// ProgramClock tells the clock at construction that there is no counter to rely on.
uint64_t ReadTimeStampCounter()
{
    return 0;
}

bool HasInvariantCounter()
{
    return false;
}
#endif

using TimeStampClock = CounterClock<&ReadTimeStampCounter, &MonotonicNanoseconds>;

// The function-local static is built once, on the first call and thread-safely, so the processor
// is queried a single time and the callers share one clock.
TimeStampClock& ProgramClock()
{
    static TimeStampClock s_kClock(HasInvariantCounter());
    return s_kClock;
}
} // namespace

uint64_t ProgramClockNanoseconds()
{
    return ProgramClock().Now();
}

bool ProgramClockUsesCounter()
{
    return ProgramClock().IsCounting();
}
} // namespace detail

// The cast keeps the low 32 bits, so the value wraps to 0 after 2^32 ms, about 49.7 days. Unsigned
// subtraction of two readings stays right across one wrap.
extern "C" DWORD WINAPI GetTickCount(void)
{
    return static_cast<DWORD>(detail::ProgramClockNanoseconds() / 1000000ull);
}

extern "C" ULONGLONG WINAPI GetTickCount64(void)
{
    return detail::ProgramClockNanoseconds() / 1000000ull;
}

// Same source and unit as GetTickCount, so readings of the two can be compared.
extern "C" DWORD WINAPI timeGetTime(void)
{
    return static_cast<DWORD>(detail::ProgramClockNanoseconds() / 1000000ull);
}

// The requested period is ignored: timeGetTime takes its value from the program clock, whose
// reading does not depend on a timer period.
extern "C" MMRESULT WINAPI timeBeginPeriod(UINT)
{
    return TIMERR_NOERROR;
}

extern "C" MMRESULT WINAPI timeEndPeriod(UINT)
{
    return TIMERR_NOERROR;
}

namespace detail
{
namespace
{
std::atomic<const int64_t*> g_pkCounterOverride{nullptr};
} // namespace

// Keeps the pointer, not the value: the integer must outlive the override, and each query reads it
// afresh. Passing null returns QueryPerformanceCounter to the program clock.
void SetPerformanceCounterOverride(const int64_t* value)
{
    g_pkCounterOverride.store(value);
}
} // namespace detail

extern "C" BOOL WINAPI QueryPerformanceCounter(LARGE_INTEGER* lpPerformanceCount)
{
    if (lpPerformanceCount == nullptr)
    {
        SetLastError(ERROR_NOACCESS);
        return FALSE;
    }
    // Loaded once, so the null test and the read below use the same pointer even if another thread
    // changes the override in between.
    if (const int64_t* pOverride = detail::g_pkCounterOverride.load())
    {
        lpPerformanceCount->QuadPart = static_cast<LONGLONG>(*pOverride);
        return TRUE;
    }
    // Counts are 100 ns long to match QueryPerformanceFrequency: one second is 1000000000 / 100 =
    // 10000000 counts. Change the divisor and the frequency together.
    lpPerformanceCount->QuadPart = static_cast<LONGLONG>(detail::ProgramClockNanoseconds() / 100ull);
    return TRUE;
}

extern "C" BOOL WINAPI QueryPerformanceFrequency(LARGE_INTEGER* lpFrequency)
{
    if (lpFrequency == nullptr)
    {
        SetLastError(ERROR_NOACCESS);
        return FALSE;
    }
    lpFrequency->QuadPart = 10000000;
    return TRUE;
}

extern "C" void WINAPI Sleep(DWORD dwMilliseconds)
{
    if (dwMilliseconds == 0)
    {
        sched_yield();
        return;
    }
    struct timespec ts;
    ts.tv_sec = static_cast<time_t>(dwMilliseconds / 1000);
    // 1500 ms becomes 1 s and 500000000 ns; the remainder keeps tv_nsec below one second, as
    // nanosleep requires.
    ts.tv_nsec = static_cast<long>(dwMilliseconds % 1000) * 1000000L;
    // When a signal interrupts the sleep, nanosleep writes the time left into its second argument,
    // so passing the same struct resumes with the remainder instead of starting over.
    while (nanosleep(&ts, &ts) != 0)
    {
    }
}

extern "C" BOOL WINAPI SwitchToThread(void)
{
    sched_yield();
    return TRUE;
}

extern "C" void WINAPI GetLocalTime(LPSYSTEMTIME lpSystemTime)
{
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    struct tm t;
    localtime_r(&ts.tv_sec, &t);
    FillSystemTime(t, ts.tv_nsec, lpSystemTime);
}

extern "C" void WINAPI GetSystemTime(LPSYSTEMTIME lpSystemTime)
{
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    struct tm t;
    gmtime_r(&ts.tv_sec, &t);
    FillSystemTime(t, ts.tv_nsec, lpSystemTime);
}

extern "C" void WINAPI GetSystemTimeAsFileTime(LPFILETIME lpSystemTimeAsFileTime)
{
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    *lpSystemTimeAsFileTime = detail::FileTimeFromTimespec(ts);
}

namespace detail
{
// One second and 250 ns after the Unix epoch adds 10000000 + 2 intervals; the odd 50 ns are
// dropped.
FILETIME FileTimeFromTimespec(const struct timespec& ts)
{
    // 100-ns intervals between 1601-01-01 and 1970-01-01.
    constexpr int64_t kUnixEpoch = 116444736000000000ll;
    const int64_t ft = kUnixEpoch + static_cast<int64_t>(ts.tv_sec) * 10000000ll + ts.tv_nsec / 100;
    // Times before 1601 would be negative and turn into huge unsigned values, so they become 0.
    const uint64_t u = ft < 0 ? 0 : static_cast<uint64_t>(ft);
    FILETIME result;
    result.dwLowDateTime = static_cast<DWORD>(u);
    result.dwHighDateTime = static_cast<DWORD>(u >> 32);
    return result;
}
} // namespace detail

// Writes "hh:mm:ss" and a terminator, so the buffer must hold at least 9 characters.
extern "C" char* _strtime(char* buffer)
{
    if (buffer == nullptr)
        return nullptr;
    const time_t now = time(nullptr);
    struct tm t;
    localtime_r(&now, &t);
    const unsigned fields[3] = {unsigned(t.tm_hour) % 100u, unsigned(t.tm_min) % 100u, unsigned(t.tm_sec) % 100u};
    for (int i = 0; i < 3; ++i)
    {
        // Each pass fills three characters: i = 1 writes the minutes at 3 and 4 and a colon at 5.
        // The last pass puts the terminator at 8 in place of a colon.
        buffer[i * 3] = char('0' + fields[i] / 10u);
        buffer[i * 3 + 1] = char('0' + fields[i] % 10u);
        buffer[i * 3 + 2] = i < 2 ? ':' : '\0';
    }
    return buffer;
}
