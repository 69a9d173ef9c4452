// CAppEffectToolPlayback: the animation bar the "Effect Tool" drives: the developer effect-test state answers it.
// Main thread.
#pragma once

class CAppEffectToolPlayback
{
public:
    virtual ~CAppEffectToolPlayback() = default;

    virtual bool IsAnimationBarPaused() const = 0;
    // Pausing keeps the bar's value; resuming runs it on from there.
    virtual void PauseAnimationBar(bool bPaused) = 0;
    // Runs the bar from the time (seconds of the global clock) over the length.
    virtual void StartAnimationBar(float fTime, float fLength) = 0;
};
