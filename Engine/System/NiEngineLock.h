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
        m_kWord.Take();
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
        m_kWord.Leave();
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

    detail::LockWord m_kWord;
    std::atomic<DWORD> m_uiOwnerThread{0};
    std::atomic<uint32_t> m_uiDepth{0};
};
