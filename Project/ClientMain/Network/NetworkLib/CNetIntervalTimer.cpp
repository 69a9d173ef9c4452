/*
 * Reports a passed interval once per poll and restarts it at that moment, so a late poll does not
 * cause catch-up results.
 */
#include "CNetIntervalTimer.h"

#include "NetUtil.h"

void CNetIntervalTimer::Init(DWORD intervalMs)
{
    m_dwInterval = intervalMs;
    m_ullLastDue = GetNetCurTime();
    m_byEnabled = 1;
}

bool CNetIntervalTimer::IsDue()
{
    if (!m_byEnabled)
        return false;
    const ULONGLONG now = GetNetCurTime();
    if (now < m_ullLastDue || now - m_ullLastDue <= m_dwInterval)
        return false;
    m_ullLastDue = now;
    return true;
}
