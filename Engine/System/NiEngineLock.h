// NiEngineLock: the engine's recursive lock.
//
// A system critical section plus the id of the owning thread and a nesting depth, the bookkeeping every engine
// lock keeps (the string table, each small-object pool size, the container node pool, the renderer's locks).
// The owning thread may enter again; every Lock needs its Unlock. Any thread may use it. Nothing fails.
#pragma once

#include <atomic>
#include <cstdint>

#include "winbase.h"

class NiEngineLock
{
public:
    NiEngineLock();
    ~NiEngineLock();

    NiEngineLock(const NiEngineLock&) = delete;
    NiEngineLock& operator=(const NiEngineLock&) = delete;

    // Enters the critical section, records the calling thread as owner and adds one to the depth.
    void Lock();
    // Subtracts one from the depth, clears the owner when it reaches 0 and leaves the critical section.
    void Unlock();

    // Read-back for checks and tests: the owning thread id (0 when free) and the nesting depth.
    DWORD GetOwningThreadId() const { return m_uiOwnerThread.load(std::memory_order_relaxed); }
    uint32_t GetLockDepth() const { return m_uiDepth.load(std::memory_order_relaxed); }

private:
    CRITICAL_SECTION m_kCriticalSection;
    std::atomic<DWORD> m_uiOwnerThread;
    std::atomic<uint32_t> m_uiDepth;
};
