/*
 * Supplies stateless helpers for hex, address text, hashing and debug output, together with two
 * process-wide settings held in atomics: a replaceable clock and the login port. The port is
 * worked out on first use and then remembered, while the clock source is looked up again on every
 * reading.
 */
#include "NetUtil.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "NiRunSwitches.h"

namespace
{
std::atomic<NetClockSource> g_clockSource{nullptr};
std::atomic<int> g_loginPort{-1};

// 1000 / frequency of the performance counter, 0 when there is no counter.
double CounterFactor()
{
    // Computed once; the language makes this initialisation safe when several threads arrive
    // together.
    static const double factor = []
    {
        LARGE_INTEGER frequency{};
        if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0)
            return 0.0;
        return 1000.0 / static_cast<double>(frequency.QuadPart);
    }();
    return factor;
}
} // namespace

ULONGLONG GetNetCurTime()
{
    if (NetClockSource source = g_clockSource.load(std::memory_order_acquire))
        return source();
    const double factor = CounterFactor();
    LARGE_INTEGER counter{};
    if (factor == 0.0 || !QueryPerformanceCounter(&counter))
        return timeGetTime();
    // At a frequency of 10,000,000 the factor is 0.0001, so a count of 25,000,000 gives 2500 ms.
    return static_cast<ULONGLONG>(static_cast<double>(counter.QuadPart) * factor);
}

NetClockSource SetNetClockSource(NetClockSource source)
{
    return g_clockSource.exchange(source, std::memory_order_acq_rel);
}

int GetDateStamp()
{
    SYSTEMTIME t{};
    GetLocalTime(&t);
    // 5 March 2024, 14:07 gives 403051407. One year digit keeps the largest value, 912312359,
    // within an int; a year ending in 0 yields a shorter number.
    return (t.wYear % 10) * 100000000 + t.wMonth * 1000000 + t.wDay * 10000 + t.wHour * 100 + t.wMinute;
}

WORD GetNetLoginPort()
{
    int port = g_loginPort.load(std::memory_order_acquire);
    // -1 marks a port not yet worked out.
    if (port < 0)
    {
        port = 3724;
        if (const char* text = NiRunSwitches::GetText("TALUVESTA_LOGIN_PORT"))
        {
            const long value = std::strtol(text, nullptr, 10);
            // Text such as "0", "70000" or "abc" leaves 3724 in place.
            if (value > 0 && value <= 65535)
                port = static_cast<int>(value);
        }
        int expected = -1;
        // If another thread stored a port meanwhile, the exchange fails, puts that port in
        // `expected`, and it wins.
        if (!g_loginPort.compare_exchange_strong(expected, port))
            port = expected;
    }
    return static_cast<WORD>(port);
}

void SetNetLoginPort(WORD port)
{
    g_loginPort.store(port, std::memory_order_release);
}

DWORD NetSecureRandom()
{
    thread_local std::random_device device;
    return static_cast<DWORD>(device());
}

void ParseIPText(const char* text, BYTE out[4])
{
    out[0] = out[1] = out[2] = out[3] = 0;
    if (!text)
        return;
    const char* p = text;
    for (int i = 0; i < 4 && *p; ++i)
    {
        out[i] = static_cast<BYTE>(std::atoi(p));
        while (*p && *p != '.')
            ++p;
        if (*p == '.')
            ++p;
    }
}

void DebugPrint(const char* format, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, format);
    _vsnprintf(buffer, sizeof buffer - 2, format, args);
    va_end(args);
    // _vsnprintf may leave cut text unterminated. Ending it at index 254 leaves room for the
    // newline and the final zero.
    buffer[sizeof buffer - 2] = '\0';
    std::strcat(buffer, "\n");
    OutputDebugStringA(buffer);
}

BYTE HexDigitValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return static_cast<BYTE>(ch - '0');
    if (ch >= 'A' && ch <= 'F')
        return static_cast<BYTE>(ch - 'A' + 10);
    if (ch >= 'a' && ch <= 'f')
        return static_cast<BYTE>(ch - 'a' + 10);
    return 255;
}

char HexDigit(BYTE value)
{
    if (value < 10)
        return static_cast<char>('0' + value);
    if (value < 16)
        return static_cast<char>('A' + value - 10);
    return 'X';
}

void HexToBytes(const char* text, BYTE* out, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const BYTE high = HexDigitValue(text[2 * i]);
        // The second digit is read only if the first was valid. A lone "4" stores 0x4F and stops,
        // leaving later bytes untouched.
        const BYTE low = high == 255 ? 255 : HexDigitValue(text[2 * i + 1]);
        out[i] = static_cast<BYTE>((high << 4) | (low & 0x0F));
        if (low == 255)
            break; // never read past the end of a short text
    }
}

void BytesToHex(const BYTE* data, char* out, int count)
{
    for (int i = 0; i < count; ++i)
    {
        out[2 * i] = HexDigit(static_cast<BYTE>(data[i] >> 4));
        out[2 * i + 1] = HexDigit(static_cast<BYTE>(data[i] & 0x0F));
    }
    // `out` needs 2 * count + 1 bytes.
    out[2 * (count > 0 ? count : 0)] = '\0';
}

DWORD RandomU32()
{
    // Two 15-bit draws fill bits 17-31 and 2-16, and a third fills bits 0-1, so the parts never
    // overlap.
    return (static_cast<DWORD>(std::rand() & 0x7FFF) << 17) ^ (static_cast<DWORD>(std::rand() & 0x7FFF) << 2) ^
           static_cast<DWORD>(std::rand() & 0x3);
}

DWORD Mix(DWORD value)
{
    // The odd multiplier maps distinct inputs to distinct results modulo 2^32; 0 stays 0.
    return value * 2654435761u;
}
