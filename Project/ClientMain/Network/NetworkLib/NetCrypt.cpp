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
    for (int i = 0; i < length; ++i)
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
