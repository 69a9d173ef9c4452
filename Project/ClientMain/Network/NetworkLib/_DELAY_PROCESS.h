// _DELAY_PROCESS: a table of timed entries by index; entries older than the time-out are passed to OnExpire
// in arrival order. Part of the library's interface; the library itself does not use it.
// Threads: one owner thread. Failure: results only.
#pragma once

#include <windows.h>

#include "CNetIndexQueue.h"

class _DELAY_PROCESS
{
public:
    _DELAY_PROCESS() = default;
    virtual ~_DELAY_PROCESS();
    _DELAY_PROCESS(const _DELAY_PROCESS&) = delete;
    _DELAY_PROCESS& operator=(const _DELAY_PROCESS&) = delete;

    // Refused when initialised already or when the count is 0.
    bool Init(int count, DWORD timeoutMs);
    bool Add(int index, int value);
    bool Remove(int index, int value);
    void SetTimeout(DWORD timeoutMs) { m_dwTimeout = timeoutMs; }
    void CheckOnLoop();

protected:
    // Called for every expired entry; the library's own version does nothing.
    virtual void OnExpire(int index, int value);

private:
    ULONGLONG* m_pullStartTimes = nullptr;
    int* m_pnValues = nullptr;
    int m_nCount = 0;
    CNetIndexQueue m_kOrder;
    DWORD m_dwTimeout = 0;
};
