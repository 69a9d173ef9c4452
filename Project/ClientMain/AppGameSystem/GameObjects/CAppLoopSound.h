// CAppLoopSound: a sound the world objects loop at a position (CAppObjectWorldServices::StartLoopSound makes it).
// The caller owns it; deleting it stops the sound. Main thread.
#pragma once

// A sound looping at a world position; deleting it stops it and hands it back to the sound layer.
class CAppLoopSound
{
public:
    virtual ~CAppLoopSound() = default;
    // A muted loop keeps playing silently.
    virtual void SetMuted(bool bMuted) = 0;
};
