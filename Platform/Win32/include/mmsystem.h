// mmsystem.h: the multimedia timer of the Win32 stand-in layer.
//
// Purpose: timeGetTime, the millisecond clock the game loop and effects read.
// Threads: any thread. Failure: none; the resolution calls always succeed.
// Layer principles (Platform/Win32): platform names and real values only; no exceptions.
#pragma once

#include "windef.h"

typedef UINT MMRESULT;
#define TIMERR_NOERROR 0
#define TIMERR_NOCANDO 97

extern "C"
{

    // Milliseconds of the monotonic clock, wrapping at 2^32 like the platform's.
    DWORD WINAPI timeGetTime(void);
    // The clock already has millisecond resolution: both calls are accepted and change nothing.
    MMRESULT WINAPI timeBeginPeriod(UINT uPeriod);
    MMRESULT WINAPI timeEndPeriod(UINT uPeriod);

} // extern "C"
