// CTimerCommand: the base of a named timer that runs for a duration from a start time, may act on every update
// while it runs (OnTick) and acts when the duration has passed (OnExpire). Its manager, CTimerCommandMgr, owns it
// once accepted. Main thread only.
#pragma once

#include <cstdint>

class CTimerCommand
{
public:
    CTimerCommand() = default;
    virtual ~CTimerCommand() = default;
    CTimerCommand(const CTimerCommand&) = delete;
    CTimerCommand& operator=(const CTimerCommand&) = delete;

    virtual void SetParam(std::int32_t iParam) { m_iParam = iParam; }
    virtual void Start(float fStartTime, float fDuration)
    {
        m_fStartTime = fStartTime;
        m_fDuration = fDuration;
    }
    // True when the timer is finished: OnExpire once more than the duration has passed, else OnTick.
    virtual bool Update(float fNow) { return fNow - m_fStartTime > m_fDuration ? OnExpire() : OnTick(fNow); }
    virtual bool OnTick(float fNow) { return false; }
    // A timer that restarts itself here and answers false repeats.
    virtual bool OnExpire() { return true; }

    std::int32_t GetTimerID() const { return m_iTimerID; }
    void SetTimerID(std::int32_t iID) { m_iTimerID = iID; }
    float GetStartTime() const { return m_fStartTime; }
    float GetDuration() const { return m_fDuration; }
    std::int32_t GetParam() const { return m_iParam; }

private:
    std::int32_t m_iTimerID = 0;
    float m_fStartTime = 0.0f;
    float m_fDuration = 0.0f;
    std::int32_t m_iParam = 4;
};
