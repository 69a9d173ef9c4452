// CNetLock: holds a critical section for the lifetime of a scope (also while an exception unwinds it).
// Each thread keeps the sections its CNetLocks hold, innermost last, so that a guarded step that a hardware fault
// ended (no unwinding) can give back what it still held (NetGuard.h).
#pragma once

#include <windows.h>

#include <cstddef>

class CNetLock
{
public:
    explicit CNetLock(CRITICAL_SECTION* section);
    ~CNetLock();
    CNetLock(const CNetLock&) = delete;
    CNetLock& operator=(const CNetLock&) = delete;

    // The number of sections the calling thread holds through CNetLocks.
    static size_t HeldCount();
    // Leaves, innermost first, every section the calling thread took through CNetLocks after it held 'count'.
    static void ReleaseHeldAbove(size_t count);

private:
    CRITICAL_SECTION* m_pSection;
};
