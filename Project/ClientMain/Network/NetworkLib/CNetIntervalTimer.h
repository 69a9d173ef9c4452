// CNetIntervalTimer: tells when an interval of milliseconds of the library clock has passed.
// Threads: one owner thread.
#pragma once

#include <windows.h>

class CNetIntervalTimer
{
public:
    void Init(DWORD intervalMs);
    // False when disabled or when no more than the interval has passed since the last due time; otherwise the
    // last due time becomes now and the result is true.
    bool IsDue();

private:
    DWORD m_dwInterval = 0;
    ULONGLONG m_ullLastDue = 0;
    BYTE m_byEnabled = 0;
};
