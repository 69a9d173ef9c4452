// winfiletime.h: FILETIME functions of the Win32 stand-in layer: setting a file's times, comparing FILETIME
// values and converting between FILETIME and the calendar form SYSTEMTIME.
//
// Purpose: the launcher restores and records last-write times of installed files through these functions.
//          FILETIME counts 100-nanosecond intervals since 1601-01-01 00:00:00 UTC, as on the platform.
// Threads: every function may be called from any thread.
// Failure: as on the platform: FALSE with the reason in GetLastError(). Linux keeps no creation time that a
//          program may set, so SetFileTime accepts lpCreationTime and leaves it alone; a NULL time, or one whose
//          halves are both 0 or both 0xFFFFFFFF, leaves that time unchanged.
// Layer principles (Platform/Win32): platform names and real constant values only; no exceptions.
#pragma once

#include "winbase.h"
#include "windef.h"

extern "C"
{

    // Needs a handle opened with write access.
    BOOL WINAPI SetFileTime(HANDLE hFile, const FILETIME* lpCreationTime, const FILETIME* lpLastAccessTime,
                            const FILETIME* lpLastWriteTime);

    // -1 when the first time is earlier, 0 when equal, 1 when later.
    LONG WINAPI CompareFileTime(const FILETIME* lpFileTime1, const FILETIME* lpFileTime2);

    // Fails (ERROR_INVALID_PARAMETER) for fields out of range (years 1601-30827); wDayOfWeek is ignored.
    BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* lpSystemTime, LPFILETIME lpFileTime);

    // Fails (ERROR_INVALID_PARAMETER) for values of 0x8000000000000000 and above.
    BOOL WINAPI FileTimeToSystemTime(const FILETIME* lpFileTime, LPSYSTEMTIME lpSystemTime);

} // extern "C"
