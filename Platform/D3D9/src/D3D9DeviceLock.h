// D3D9DeviceLock: the recursive lock a device created with D3DCREATE_MULTITHREADED takes around every call.
//
// A lock word, the owning thread and a nesting depth. The owning thread may enter again without touching the
// lock word (device calls nest: a reset sets the default state through the setters). Taking and leaving it is
// inline: every device call does both. While the process runs a single thread nobody can contend, so the lock
// word is set and cleared with plain stores, as the C library's own mutexes do; once a second thread started, an
// uncontended pair costs an atomic operation each way, and a thread that finds the lock held sleeps until it is
// left. Any thread; every Lock needs its Unlock on the same thread. Nothing fails.
#pragma once

#include <atomic>
#include <cstdint>

#include "Win32ThreadDetail.h"

namespace detail
{
class D3D9DeviceLock
{
public:
    D3D9DeviceLock() = default;
    D3D9DeviceLock(const D3D9DeviceLock&) = delete;
    D3D9DeviceLock& operator=(const D3D9DeviceLock&) = delete;

    void Lock()
    {
        const void* pvSelf = CallingThread();
        // Only a thread itself stores its own tag, and it clears it before leaving: an equal tag means it holds it.
        if (m_pvOwner.load(std::memory_order_relaxed) == pvSelf)
        {
            ++m_uiDepth;
            return;
        }
        m_kWord.Take();
        m_pvOwner.store(pvSelf, std::memory_order_relaxed);
        m_uiDepth = 1;
    }
    void Unlock()
    {
        if (--m_uiDepth != 0)
            return;
        m_pvOwner.store(nullptr, std::memory_order_relaxed);
        m_kWord.Leave();
    }
    // Read-back for tests: whether the calling thread holds it, and its nesting depth there.
    bool IsHeldByCaller() const { return m_pvOwner.load(std::memory_order_relaxed) == CallingThread(); }
    uint32_t GetDepth() const { return IsHeldByCaller() ? m_uiDepth : 0; }

private:
    // A tag unique to the calling thread among the running ones: the address of a thread-local.
    static const void* CallingThread()
    {
        static thread_local constinit char s_cTag = 0;
        return &s_cTag;
    }

    LockWord m_kWord;
    std::atomic<const void*> m_pvOwner{nullptr};
    uint32_t m_uiDepth = 0; // the owner's nesting depth, touched only by the owner
};

// Holds a device lock for a scope; a null lock (a device without D3DCREATE_MULTITHREADED) takes nothing.
class D3D9DeviceLockScope
{
public:
    explicit D3D9DeviceLockScope(D3D9DeviceLock* pkLock) : m_pkLock(pkLock)
    {
        if (m_pkLock)
            m_pkLock->Lock();
    }
    ~D3D9DeviceLockScope()
    {
        if (m_pkLock)
            m_pkLock->Unlock();
    }
    D3D9DeviceLockScope(const D3D9DeviceLockScope&) = delete;
    D3D9DeviceLockScope& operator=(const D3D9DeviceLockScope&) = delete;

private:
    D3D9DeviceLock* m_pkLock;
};
} // namespace detail
