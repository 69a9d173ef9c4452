/*
 * Turns performance counter readings into frame times. Init sets the start and the seconds per
 * count, and Tick measures from the last accepted reading and passes a positive result to Advance,
 * which keeps the sums and the frame rate. Init must come first: until then the seconds per count
 * are 0 and Tick answers false.
 */
#include "CAppFrameTimer.h"

#include "CAppDevDataControlManager.h"
#include "winbase.h"

CAppFrameTimer::CAppFrameTimer()
    : m_iRate(0), m_dCurrentTime(0.0), m_dAccumTime(0.0), m_dFrameTime(0.0), m_iFramesPerSecond(0), m_iFrameCounter(0),
      m_dSecondAccum(0.0), m_iFrequency(0), m_dSecondsPerCount(0.0), m_iStartCounter(0), m_iCurrentCounter(0)
{
}

CAppFrameTimer& CAppFrameTimer::GetGlobal()
{
    static CAppFrameTimer s_kTimer;
    return s_kTimer;
}

void CAppFrameTimer::Init(int32_t iRate)
{
    m_iRate = iRate;
    LARGE_INTEGER kValue{};
    QueryPerformanceFrequency(&kValue);
    m_iFrequency = kValue.QuadPart;
    m_dSecondsPerCount = m_iFrequency > 0 ? 1.0 / double(m_iFrequency) : 0.0;
    QueryPerformanceCounter(&kValue);
    m_iStartCounter = m_iCurrentCounter = kValue.QuadPart;
    m_dCurrentTime = m_dAccumTime = m_dFrameTime = m_dSecondAccum = 0.0;
    m_iFramesPerSecond = m_iFrameCounter = 0;
}

bool CAppFrameTimer::Tick()
{
    LARGE_INTEGER kValue{};
    QueryPerformanceCounter(&kValue);
    const int64_t iDelta = kValue.QuadPart - m_iCurrentCounter;
    if (iDelta <= 0)
    {
        m_dFrameTime = 0.0;
        return false;
    }
    m_iCurrentCounter = kValue.QuadPart;
    const double dFrameTime = double(iDelta) * m_dSecondsPerCount;
    // Taken from the start counter instead of summed, so rounding does not build up as it can in
    // the accumulated time.
    m_dCurrentTime = double(m_iCurrentCounter - m_iStartCounter) * m_dSecondsPerCount;
    if (!(dFrameTime > 0.0))
    {
        m_dFrameTime = 0.0;
        return false;
    }
    Advance(dFrameTime);
    return true;
}

void CAppFrameTimer::Advance(double dFrameTime)
{
    m_dFrameTime = dFrameTime;
    m_dAccumTime += dFrameTime;
    ++m_iFrameCounter;
    m_dSecondAccum += dFrameTime;
    // Time beyond the full second is dropped: with frames of 0.3 s the fourth reaches 1.2, reports
    // 4 and restarts at 0.
    if (m_dSecondAccum >= 1.0)
    {
        m_iFramesPerSecond = m_iFrameCounter;
        m_iFrameCounter = 0;
        m_dSecondAccum = 0.0;
        CAppDevDataControlManager::GetInstance()->SetFrameRate(m_iFramesPerSecond);
    }
}
