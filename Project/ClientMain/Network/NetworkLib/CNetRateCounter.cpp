#include "CNetRateCounter.h"

#include "NetUtil.h"

int CNetRateCounter::Tick()
{
    const ULONGLONG now = GetNetCurTime();
    if (since == 0)
        since = now;
    ++calls;
    if (now > since && now - since > 1000)
    {
        rate = static_cast<int>(static_cast<ULONGLONG>(calls) * 1000 / (now - since));
        calls = 0;
        since = now;
    }
    return rate;
}
