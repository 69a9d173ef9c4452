// CAppGlobalLock: the one process-wide lock that keeps the loader threads' turns apart from the main thread's
// frames and window messages.
//
// Re-entrant for the owning thread (a thread may enter again and must leave as often): the owner's nested entries
// only count, the first entry of a thread takes a plain mutex. The owner thread id and the nesting depth are also
// the debug read-back. The lock is constant-initialised, so it exists before any code of the program runs, and
// lasts until after the program entry returns. Any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "winbase.h"

class CAppGlobalLock
{
public:
    static CAppGlobalLock& Get();

    void Enter();
    void Leave();

    // Debug read-back: the thread that last entered (0 when free) and the nesting depth.
    DWORD GetOwnerThreadID() const { return m_uiOwnerThreadID.load(std::memory_order_relaxed); }
    int32_t GetDepth() const { return m_iDepth.load(std::memory_order_relaxed); }

    constexpr CAppGlobalLock() = default;
    CAppGlobalLock(const CAppGlobalLock&) = delete;
    CAppGlobalLock& operator=(const CAppGlobalLock&) = delete;

private:
    std::mutex m_kMutex;
    // Written only by the thread holding the mutex; a thread finds its own id here only while it holds it.
    std::atomic<DWORD> m_uiOwnerThreadID{0};
    std::atomic<int32_t> m_iDepth{0};
};

void EnterGlobalLock();
void LeaveGlobalLock();

// Holds the global lock for a scope.
class CAppGlobalLockGuard
{
public:
    CAppGlobalLockGuard() { EnterGlobalLock(); }
    ~CAppGlobalLockGuard() { LeaveGlobalLock(); }
    CAppGlobalLockGuard(const CAppGlobalLockGuard&) = delete;
    CAppGlobalLockGuard& operator=(const CAppGlobalLockGuard&) = delete;
};
