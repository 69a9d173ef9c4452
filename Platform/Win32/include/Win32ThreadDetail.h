// Win32ThreadDetail.h: the recursive lock of other layers (the device's): a lock word (Win32LockDetail.h) plus
// the owning thread and a nesting depth.
// Threads: any thread. Nothing fails.
#pragma once

#include <atomic>
#include <cstdint>

#include "Win32LockDetail.h"

namespace detail
{

// A lock word plus the owning thread's id and a nesting depth. The owning thread may enter again without touching
// the word; every Lock needs its Unlock on the same thread. Inline: callers take it per call.
class RecursiveLock
{
public:
    RecursiveLock() = default;
    RecursiveLock(const RecursiveLock&) = delete;
    RecursiveLock& operator=(const RecursiveLock&) = delete;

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
    // Takes one from the depth; at zero the owner is cleared and the lock left.
    void Unlock()
    {
        const uint32_t uiDepth = m_uiDepth.load(std::memory_order_relaxed) - 1;
        m_uiDepth.store(uiDepth, std::memory_order_relaxed);
        if (uiDepth != 0)
            return;
        m_uiOwnerThread.store(0, std::memory_order_relaxed);
        m_kWord.Leave();
    }

    // Read-back for checks and tests: the owning thread id (0 when free), the nesting depth, and whether the
    // calling thread holds it.
    DWORD GetOwningThreadId() const { return m_uiOwnerThread.load(std::memory_order_relaxed); }
    uint32_t GetLockDepth() const { return m_uiDepth.load(std::memory_order_relaxed); }
    bool IsHeldByCaller() const { return GetOwningThreadId() == CallingThreadId(); }

private:
    LockWord m_kWord;
    std::atomic<DWORD> m_uiOwnerThread{0};
    std::atomic<uint32_t> m_uiDepth{0};
};

} // namespace detail
