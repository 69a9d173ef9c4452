/*
 * Start, Advance and Stop set remaining time, state and progress together, so the getters agree
 * after each call.
 */
#include "AppCountdownTimer.h"

#include <cmath>

void AppCountdownTimer::Start(std::uint32_t uiMilliseconds)
{
    m_fTotal = static_cast<float>(uiMilliseconds) * 0.001f;
    m_fRemaining = m_fTotal;
    if (m_fRemaining > 0.0f)
    {
        m_eState = eRunning;
        m_fProgress = 0.0f;
    }
    else
    {
        m_eState = eDone;
        m_fProgress = 1.0f;
    }
}

void AppCountdownTimer::Advance(float fSeconds)
{
    if (m_eState != eRunning || !(fSeconds > 0.0f) || !std::isfinite(fSeconds))
        return;
    m_fRemaining -= fSeconds;
    if (m_fRemaining <= 0.0f)
    {
        m_fRemaining = 0.0f;
        m_eState = eDone;
    }
    // The total is above 0 here, as only a start with time left sets eRunning; 0.5 of 2 seconds
    // gives 0.25.
    m_fProgress = 1.0f - m_fRemaining / m_fTotal;
}

void AppCountdownTimer::Stop()
{
    m_fRemaining = 0.0f;
    m_eState = eDone;
    m_fProgress = 1.0f;
}
