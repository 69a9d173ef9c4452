// CNetLock: holds a critical section for the lifetime of a scope (also while an exception unwinds it).
#pragma once

#include <windows.h>

class CNetLock
{
public:
    explicit CNetLock(CRITICAL_SECTION* section) : m_pSection(section) { EnterCriticalSection(m_pSection); }
    ~CNetLock() { LeaveCriticalSection(m_pSection); }
    CNetLock(const CNetLock&) = delete;
    CNetLock& operator=(const CNetLock&) = delete;

private:
    CRITICAL_SECTION* m_pSection;
};
