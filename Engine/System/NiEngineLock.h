// NiEngineLock: the engine's recursive lock.
//
// A lock word plus the id of the owning thread and a nesting depth, the bookkeeping every engine lock keeps (the
// string table, each small-object pool size, the container node pool, the renderer's locks). The owning thread may
// enter again without touching the lock word; every Lock needs its Unlock. An uncontended Lock/Unlock pair costs
// one atomic exchange each way (plain stores while the process runs a single thread, since nobody can contend);
// a thread that finds the lock held spins briefly, then sleeps until the holder leaves. Any thread may use it. Nothing
// fails. The uncontended paths are inline: the engine's hot paths take these locks per call.
#pragma once

#include <atomic>
#include <cstdint>

#include "Win32ThreadDetail.h"
#include "winbase.h"

class NiEngineLock
{
public:
    NiEngineLock() = default;
    ~NiEngineLock() = default;

    NiEngineLock(const NiEngineLock&) = delete;
    NiEngineLock& operator=(const NiEngineLock&) = delete;

    // Enters the lock, records the calling thread as owner and adds one to the depth.
    void Lock()
    {
        const DWORD uiSelf = CallingThreadId();
        // Only this thread ever stores its own id, and it clears it before leaving: an equal id means it holds it.
        if (m_uiOwnerThread.load(std::memory_order_relaxed) == uiSelf)
        {
            m_uiDepth.store(m_uiDepth.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
            return;
        }
        // Alone in the process, a free lock cannot be taken by anyone else between the test and the store.
        if (detail::IsSingleThreadedProcess() && m_uiState.load(std::memory_order_relaxed) == FREE)
        {
            m_uiState.store(HELD, std::memory_order_relaxed);
        }
        else
        {
            uint32_t uiExpected = FREE;
            if (!m_uiState.compare_exchange_strong(uiExpected, HELD, std::memory_order_acquire,
                                                   std::memory_order_relaxed))
                WaitForLock();
        }
        m_uiOwnerThread.store(uiSelf, std::memory_order_relaxed);
        m_uiDepth.store(1, std::memory_order_relaxed);
    }
    // Subtracts one from the depth; at 0 clears the owner and leaves the lock, waking one waiting thread.
    void Unlock()
    {
        const uint32_t uiDepth = m_uiDepth.load(std::memory_order_relaxed) - 1;
        m_uiDepth.store(uiDepth, std::memory_order_relaxed);
        if (uiDepth != 0)
            return;
        m_uiOwnerThread.store(0, std::memory_order_relaxed);
        // Alone in the process, nobody waits: the lock is left without an atomic exchange.
        if (detail::IsSingleThreadedProcess() && m_uiState.load(std::memory_order_relaxed) == HELD)
            m_uiState.store(FREE, std::memory_order_relaxed);
        else if (m_uiState.exchange(FREE, std::memory_order_release) == HELD_WITH_WAITERS)
            WakeWaiter();
    }

    // Read-back for checks and tests: the owning thread id (0 when free) and the nesting depth.
    DWORD GetOwningThreadId() const { return m_uiOwnerThread.load(std::memory_order_relaxed); }
    uint32_t GetLockDepth() const { return m_uiDepth.load(std::memory_order_relaxed); }

    // The calling thread's id (GetCurrentThreadId), asked for once per thread and kept in a thread-local: a lock
    // entry reads it without a call. Other per-call locks of the program use it too.
    static DWORD CallingThreadId()
    {
        const DWORD uiId = ms_uiThreadId;
        return uiId != 0 ? uiId : RememberThreadId();
    }

private:
    static DWORD RememberThreadId();
    static inline thread_local constinit DWORD ms_uiThreadId = 0;

    // Lock states: free, held, held with threads (possibly) sleeping on it.
    static constexpr uint32_t FREE = 0;
    static constexpr uint32_t HELD = 1;
    static constexpr uint32_t HELD_WITH_WAITERS = 2;

    // The contended paths: spins, then sleeps until the lock is free; wakes one sleeping thread.
    void WaitForLock();
    void WakeWaiter();

    std::atomic<uint32_t> m_uiState{0};
    std::atomic<DWORD> m_uiOwnerThread{0};
    std::atomic<uint32_t> m_uiDepth{0};
};
