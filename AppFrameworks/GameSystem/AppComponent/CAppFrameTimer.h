// CAppFrameTimer: the main loop's frame timer: the time since Init from the performance counter, the
// accumulated time (the sum of all frame times, the clock of the per-frame update and of the sound fades), the
// last frame time and the frame rate, reported to the developer panel ("DID_FRAMERATE") once a second.
//
// Counts are 64-bit and times double, advancing by counter differences, so ticks of a sixtieth of a second still
// advance after days of running; the getters hand out floats. One global object (GetGlobal), main thread only.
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
    // Reads the counter; true when time advanced (the frame time then counts into the accumulated time). A
    // reading that does not advance leaves the frame time 0 and answers false.
    bool Tick();
    // Counts one advancing frame of the given length (what Tick does with a positive frame time); at each full
    // second the frame count goes to the developer panel (created when it does not exist yet).
    void Advance(double dFrameTime);

    float GetCurrentTime() const { return static_cast<float>(m_dCurrentTime); }
    float GetAccumTime() const { return static_cast<float>(m_dAccumTime); }
    double GetAccumTimeDouble() const { return m_dAccumTime; }
    float GetFrameTime() const { return static_cast<float>(m_dFrameTime); }
    int32_t GetFramesPerSecond() const { return m_iFramesPerSecond; }

private:
    int32_t m_iRate;
    double m_dCurrentTime;
    double m_dAccumTime;
    double m_dFrameTime;
    int32_t m_iFramesPerSecond;
    int32_t m_iFrameCounter;
    double m_dSecondAccum;
    int64_t m_iFrequency;
    double m_dSecondsPerCount;
    int64_t m_iStartCounter;
    int64_t m_iCurrentCounter;
};
