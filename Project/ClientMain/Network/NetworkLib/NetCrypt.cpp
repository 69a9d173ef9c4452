#include "NetCrypt.h"

namespace
{
constexpr DWORD kMode1Start = 0x5A3C96E1u;
constexpr DWORD kMode1Multiplier = 0x0019660Du;
constexpr DWORD kMode1Addend = 0x3C6EF35Fu;
constexpr DWORD kMode2Multiplier = 0x41C64E6Du;
constexpr DWORD kMode2Addend = 0x00003039u;

bool Run(int mode, DWORD key, BYTE* out, const BYTE* in, int length, bool scrambling)
{
    if (!out || !in)
        return false;
    if (length <= 0)
        return true;
    if (mode == 0)
    {
        for (int i = 0; i < length; ++i)
            out[i] = static_cast<BYTE>(~in[i]);
        return true;
    }
    if (mode != 1 && mode != 2)
        return true;
    DWORD state = mode == 1 ? kMode1Start : key;
    const DWORD multiplier = mode == 1 ? kMode1Multiplier : kMode2Multiplier;
    const DWORD addend = mode == 1 ? kMode1Addend : kMode2Addend;
    int i = 0;
    if (!scrambling)
    {
        // Descrambling steps the state with the received bytes, not with its own output, so four steps fold into
        // one: s(k) = s * m^k + c(k), where c(k) depends on the received bytes only. The state's chain then takes
        // one multiplication per four bytes; the rest runs alongside it. Arithmetic is modulo 2^32 throughout, so
        // the result is exactly that of the step-by-step loop below.
        const DWORD m2 = multiplier * multiplier;
        const DWORD m3 = m2 * multiplier;
        const DWORD m4 = m3 * multiplier;
        for (; i + 4 <= length; i += 4)
        {
            const BYTE b0 = in[i];
            const BYTE b1 = in[i + 1];
            const BYTE b2 = in[i + 2];
            const BYTE b3 = in[i + 3];
            const DWORD c1 = b0 * multiplier + addend;
            const DWORD c2 = (c1 + b1) * multiplier + addend;
            const DWORD c3 = (c2 + b2) * multiplier + addend;
            const DWORD c4 = (c3 + b3) * multiplier + addend;
            out[i] = static_cast<BYTE>(b0 ^ ((state >> 8) & 0xFF));
            out[i + 1] = static_cast<BYTE>(b1 ^ (((state * multiplier + c1) >> 8) & 0xFF));
            out[i + 2] = static_cast<BYTE>(b2 ^ (((state * m2 + c2) >> 8) & 0xFF));
            out[i + 3] = static_cast<BYTE>(b3 ^ (((state * m3 + c3) >> 8) & 0xFF));
            state = state * m4 + c4;
        }
    }
    for (; i < length; ++i)
    {
        const BYTE source = in[i];
        const BYTE result = static_cast<BYTE>(source ^ ((state >> 8) & 0xFF));
        out[i] = result;
        const BYTE scrambled = scrambling ? result : source;
        state = (scrambled + state) * multiplier + addend;
    }
    return true;
}
} // namespace

bool Scramble(int mode, DWORD key, BYTE* out, const BYTE* in, int length)
{
    return Run(mode, key, out, in, length, true);
}

bool Descramble(int mode, DWORD key, BYTE* out, const BYTE* in, int length)
{
    return Run(mode, key, out, in, length, false);
}
