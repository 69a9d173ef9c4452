// CNetRateCounter: counts calls and reports them per second, refreshed once more than a second has passed.
// Threads: one owner thread.
#pragma once

#include <windows.h>

class CNetRateCounter
{
public:
    // Counts one call; returns the last full rate (calls per second).
    int Tick();

private:
    ULONGLONG m_ullSince = 0;
    int m_nCalls = 0;
    int m_nRate = 0;
};
