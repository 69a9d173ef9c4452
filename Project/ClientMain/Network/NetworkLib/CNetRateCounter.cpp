/*
 * Divides the calls of a window by its real length: 150 calls in 1500 ms give 100 per second.
 */
#include "CNetRateCounter.h"

#include "NetUtil.h"

int CNetRateCounter::Tick()
{
    const ULONGLONG now = GetNetCurTime();
    if (m_ullSince == 0)
        m_ullSince = now;
    ++m_nCalls;
    if (now > m_ullSince && now - m_ullSince > 1000)
    {
        m_nRate = static_cast<int>(static_cast<ULONGLONG>(m_nCalls) * 1000 / (now - m_ullSince));
        m_nCalls = 0;
        m_ullSince = now;
    }
    return m_nRate;
}
