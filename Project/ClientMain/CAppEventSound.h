// CAppEventSound: plays the interface sound of a game event. The sound of each event name is read from the
// settings folder's "EventSound.ini" (section [EventSound]) on every call, so sound designers can change it while
// the game runs; "DEFAULT" or a missing key plays nothing. A singleton created on first use and destroyed with the
// game singletons. Main thread only.
#pragma once

#include "AppSingletonBase.h"

class CAppEventSound : public AppSingletonBase<CAppEventSound>
{
public:
    static CAppEventSound* GetInstance();

    void Play(const char* pcEventName);
};
