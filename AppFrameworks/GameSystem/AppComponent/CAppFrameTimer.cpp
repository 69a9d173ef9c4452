#include "CAppFrameTimer.h"

#include "winbase.h"

CAppFrameTimer::CAppFrameTimer()
    : m_iRate(0), m_fCurrentTime(0.0f), m_fAccumTime(0.0f), m_fFrameTime(0.0f), m_iFramesPerSecond(0),
      m_iFrameCounter(0), m_fSecondAccum(0.0f), m_iFrequency(0), m_dSecondsPerCount(0.0), m_iStartCounter(0),
      m_iCurrentCounter(0)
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
    m_fCurrentTime = 0.0f;
}

bool CAppFrameTimer::Tick()
{
    LARGE_INTEGER kValue{};
    QueryPerformanceCounter(&kValue);
    m_iCurrentCounter = kValue.QuadPart;
    const float fNewTime = float(double(m_iCurrentCounter - m_iStartCounter) * m_dSecondsPerCount);
    const float fFrameTime = fNewTime - m_fCurrentTime;
    m_fCurrentTime = fNewTime;
    if (!(fFrameTime > 0.0f))
    {
        m_fFrameTime = 0.0f;
        return false;
    }
    Advance(fFrameTime);
    return true;
}

void CAppFrameTimer::Advance(float fFrameTime)
{
    m_fFrameTime = fFrameTime;
    m_fAccumTime += fFrameTime;
    ++m_iFrameCounter;
    m_fSecondAccum += fFrameTime;
    if (m_fSecondAccum >= 1.0f)
    {
        m_iFramesPerSecond = m_iFrameCounter;
        m_iFrameCounter = 0;
        m_fSecondAccum = 0.0f;
    }
}
