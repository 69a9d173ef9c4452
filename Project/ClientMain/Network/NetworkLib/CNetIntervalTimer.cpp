#include "CNetIntervalTimer.h"

#include "NetUtil.h"

void CNetIntervalTimer::Init(DWORD intervalMs)
{
    interval = intervalMs;
    lastDue = GetNetCurTime();
    enabled = 1;
}

bool CNetIntervalTimer::IsDue()
{
    if (!enabled)
        return false;
    const ULONGLONG now = GetNetCurTime();
    if (now < lastDue || now - lastDue <= interval)
        return false;
    lastDue = now;
    return true;
}
