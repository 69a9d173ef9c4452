// NiEngineLock: the engine's recursive lock.
//
// A lock word plus the id of the owning thread and a nesting depth, the bookkeeping every engine lock keeps (the
// string table, each small-object pool size, the container node pool, the renderer's locks). The owning thread may
// enter again without touching the lock word; every Lock needs its Unlock. An uncontended Lock/Unlock pair costs
// one atomic exchange each way; a thread that finds the lock held spins briefly, then sleeps until the holder
// leaves. Any thread may use it. Nothing fails.
#pragma once

#include <atomic>
#include <cstdint>

#include "winbase.h"

class NiEngineLock
{
public:
    NiEngineLock() = default;
    ~NiEngineLock() = default;

    NiEngineLock(const NiEngineLock&) = delete;
    NiEngineLock& operator=(const NiEngineLock&) = delete;

    // Enters the lock, records the calling thread as owner and adds one to the depth.
    void Lock();
    // Subtracts one from the depth; at 0 clears the owner and leaves the lock, waking one waiting thread.
    void Unlock();

    // Read-back for checks and tests: the owning thread id (0 when free) and the nesting depth.
    DWORD GetOwningThreadId() const { return m_uiOwnerThread.load(std::memory_order_relaxed); }
    uint32_t GetLockDepth() const { return m_uiDepth.load(std::memory_order_relaxed); }

private:
    void WaitForLock();

    // 0 free, 1 held, 2 held with threads (possibly) sleeping on it.
    std::atomic<uint32_t> m_uiState{0};
    std::atomic<DWORD> m_uiOwnerThread{0};
    std::atomic<uint32_t> m_uiDepth{0};
};
