// CAppEventSound: plays the interface sound of a game event by name. The settings folder's "EventSound.ini",
// section [EventSound], maps each event name to a sound file; the file is read on every call, so a changed file
// changes the next sound. The value "DEFAULT" (also the answer for a missing file or key) plays nothing.
//
// CAppFootstepSound: positional sounds in the world: the footstep of ground type 0 when an animation's text key
// holds "foot", and named effect sounds at a point.
//
// Both are singletons created on first use and destroyed with the game singletons. Main thread only; failures
// are silent (nothing plays).
#pragma once

#include "AppSingletonBase.h"

#include <string>

class NiVector3;

class CAppEventSound : public AppSingletonBase<CAppEventSound>
{
public:
    static CAppEventSound* GetInstance();

    // Plays the event's sound as a 2D sound; false when the settings give none.
    bool Play(const char* pcEventName);
    // The settings file read.
    static std::string GetSettingsFile();

private:
    CAppEventSound() = default;
};

class CAppFootstepSound : public AppSingletonBase<CAppFootstepSound>
{
public:
    static CAppFootstepSound* GetInstance();

    // The sound options' footstep sound of ground type 0 at the position.
    void PlayFootstep(const NiVector3& kPosition);
    void PlayAt(const char* pcFile, const NiVector3& kPosition);
    // An animation text key: a footstep at the position when its text holds "foot"; true when one played.
    bool OnTextKey(const char* pcKey, const NiVector3& kPosition);

private:
    CAppFootstepSound() = default;
};
