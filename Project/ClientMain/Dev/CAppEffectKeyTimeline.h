// CAppEffectKeyTimeline: the timeline of the tool stage's effect tool, which the effect key dialog plays, stops and
// loops: the effect tool state answers it. Main thread.
#pragma once

class CAppEffectKeyTimeline
{
public:
    virtual ~CAppEffectKeyTimeline() = default;

    virtual bool IsTimelinePlaying() const = 0;
    // On keeps the position to resume from; off leaves the timeline paused where it is.
    virtual void SetTimelinePlaying(bool bOn) = 0;
    // Playback of the length (seconds) from the timeline's position, now being the global game time.
    virtual void StartTimeline(float fNow, float fLength) = 0;
    // Whether the end of a playback starts it again.
    virtual void SetTimelineLoop(bool bLoop) = 0;
};
