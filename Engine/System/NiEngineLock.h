// NiEngineLock: the engine's recursive lock.
//
// A critical section: the owning thread and a nesting depth around a lock word, the bookkeeping every engine lock
// keeps (the string table, each small-object pool size, the container node pool, the renderer's locks). The owning
// thread may enter again without touching the lock word; every Lock needs its Unlock. An uncontended Lock/Unlock
// pair costs one atomic exchange each way (plain stores while the process runs a single thread, since nobody can
// contend); a thread that finds the lock held spins briefly, then sleeps until the holder leaves. Any thread may
// use it. Nothing fails. Entering and leaving a critical section are inline: the engine's hot paths take these
// locks per call.
#pragma once

#include <atomic>
#include <cstdint>

#include "winbase.h"

class NiEngineLock
{
public:
    // The section's storage starts as InitializeCriticalSection leaves it, so the lock is constant-initialized:
    // locks of static objects work from the start of the process to its end (it holds no resource to delete).
    constexpr NiEngineLock() = default;
    NiEngineLock(const NiEngineLock&) = delete;
    NiEngineLock& operator=(const NiEngineLock&) = delete;

    // Enters the lock, records the calling thread as owner and adds one to the depth.
    void Lock() { EnterCriticalSection(&m_kSection); }
    // Takes one from the depth; at zero the owner is cleared and the lock left.
    void Unlock() { LeaveCriticalSection(&m_kSection); }

    // Read-back for checks and tests: the owning thread id (0 when free) and the nesting depth.
    DWORD GetOwningThreadId() const
    {
        return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(
            std::atomic_ref<HANDLE>(m_kSection.OwningThread).load(std::memory_order_relaxed)));
    }
    std::uint32_t GetLockDepth() const
    {
        return static_cast<std::uint32_t>(
            std::atomic_ref<LONG>(m_kSection.RecursionCount).load(std::memory_order_relaxed));
    }

    // The calling thread's id, kept per thread: other per-call locks of the program use it too.
    static DWORD CallingThreadId()
    {
        static thread_local constinit DWORD s_uiThreadId = 0;
        if (s_uiThreadId == 0)
            s_uiThreadId = GetCurrentThreadId();
        return s_uiThreadId;
    }

private:
    mutable CRITICAL_SECTION m_kSection;
};
