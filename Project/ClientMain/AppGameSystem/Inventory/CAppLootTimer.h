// CAppLootTimer: a repeating count-down of the looting system: Start(n) arms it for n firings (-1 for ever), Tick
// answers true each time the interval has run out. Main thread only.
#pragma once

#include <cstdint>

class CAppLootTimer
{
public:
    explicit CAppLootTimer(float fInterval) : m_fInterval(fInterval) {}

    void Start(std::int32_t iCount)
    {
        m_iCount = iCount;
        m_fRemaining = m_fInterval;
    }
    void Stop() { m_iCount = 0; }
    // False while stopped; else counts the frame down and fires once the interval is used up.
    bool Tick(float fFrameTime)
    {
        if (m_iCount == 0)
            return false;
        m_fRemaining -= fFrameTime;
        if (m_fRemaining >= 0.0f)
            return false;
        if (m_iCount > 0)
            --m_iCount;
        m_fRemaining += m_fInterval;
        return true;
    }
    bool IsRunning() const { return m_iCount != 0; }

private:
    float m_fRemaining = 0.0f;
    float m_fInterval;
    std::int32_t m_iCount = 0;
};
