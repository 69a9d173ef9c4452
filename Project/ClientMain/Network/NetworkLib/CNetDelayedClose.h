// CNetDelayedClose: close requests that wait a few seconds before they are carried out (CNetWork::Close with
// `delayed`). Each entry remembers the connection serial, so a slot whose connection was replaced meanwhile is
// left alone.
// Threads: main thread only. Failure: Add refuses when the table is full.
#pragma once

#include <windows.h>

#include "CNetIndexQueue.h"
#include "CNetIntervalTimer.h"

class CNetDelayedClose
{
public:
    static constexpr DWORD kCheckIntervalMs = 1500;
    static constexpr DWORD kDelayMs = 3000;

    typedef void (*CloseFn)(void* context, DWORD slot, DWORD serial);

    CNetDelayedClose() = default;
    ~CNetDelayedClose();
    CNetDelayedClose(const CNetDelayedClose&) = delete;
    CNetDelayedClose& operator=(const CNetDelayedClose&) = delete;

    bool Init(int capacity, DWORD intervalMs);
    void Destroy();
    bool Add(DWORD slot, DWORD serial);
    // When the check interval has passed: every entry older than kDelayMs is handed to `close` and freed.
    void CheckOnLoop(ULONGLONG now, CloseFn close, void* context);

private:
    struct Entry
    {
        DWORD m_dwSlot;
        DWORD m_dwSerial;
        ULONGLONG m_ullTime;
    };
    Entry* m_pkEntries = nullptr;
    int m_nCapacity = 0;
    CNetIntervalTimer m_kTimer;
    CNetIndexQueue m_kPending;
    CNetIndexQueue m_kFreeEntries;
};
