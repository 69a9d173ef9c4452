// CAppFrameTimer: the main loop's frame timer: the time since Init from the performance counter, the
// accumulated time (the sum of all frame times, the clock of the per-frame update and of the sound fades) and
// the last frame time.
//
// Only the clock is here so far; the frames-per-second report to the developer panel joins it with the panel.
// One global object (GetGlobal), used from the main thread only.
#pragma once

#include <cstdint>

class CAppFrameTimer
{
public:
    CAppFrameTimer();

    // The main loop's one timer.
    static CAppFrameTimer& GetGlobal();

    // Starts the clock; the nominal rate is kept but no calculation uses it.
    void Init(int32_t iRate);
    // Reads the counter; true when time advanced (the frame time then counts into the accumulated time).
    bool Tick();
    // Counts one advancing frame of the given length (what Tick does with a positive frame time).
    void Advance(float fFrameTime);

    float GetCurrentTime() const { return m_fCurrentTime; }
    float GetAccumTime() const { return m_fAccumTime; }
    float GetFrameTime() const { return m_fFrameTime; }
    int32_t GetFramesPerSecond() const { return m_iFramesPerSecond; }

private:
    int32_t m_iRate;
    float m_fCurrentTime;
    float m_fAccumTime;
    float m_fFrameTime;
    int32_t m_iFramesPerSecond;
    int32_t m_iFrameCounter;
    float m_fSecondAccum;
    int64_t m_iFrequency;
    double m_dSecondsPerCount;
    int64_t m_iStartCounter;
    int64_t m_iCurrentCounter;
};
