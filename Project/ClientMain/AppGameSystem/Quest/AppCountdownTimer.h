// AppCountdownTimer: a countdown of whole frames' time. Start takes a time in milliseconds; Advance takes the
// frame time in seconds. While it runs its state is eRunning; when the remaining time reaches 0 it is held at 0
// and the state becomes eDone. Progress runs from 0 at the start to 1 at the end. A timer never started is done.
//
// A plain value owned by its user (the sea tutorial's waits, the pet summon cooldown). Main thread.
#pragma once

#include <cstdint>

class AppCountdownTimer
{
public:
    enum EState : std::int32_t
    {
        eRunning = 0,
        eDone = 1
    };

    // Starts over with that many milliseconds; 0 leaves the timer done at once.
    void Start(std::uint32_t uiMilliseconds);
    // Runs the timer down by the frame's seconds (negative or non-finite times change nothing).
    void Advance(float fSeconds);
    // Ends the countdown at once.
    void Stop();

    EState GetState() const { return m_eState; }
    bool IsRunning() const { return m_eState == eRunning; }
    bool IsDone() const { return m_eState == eDone; }
    float GetRemaining() const { return m_fRemaining; }
    float GetTotal() const { return m_fTotal; }
    // 1 - remaining / total; 1 for a timer of no length.
    float GetProgress() const { return m_fProgress; }

private:
    EState m_eState = eDone;
    float m_fRemaining = 0.0f;
    float m_fTotal = 0.0f;
    float m_fProgress = 1.0f;
};
