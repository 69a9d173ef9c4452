// The waitable kernel objects: events, semaphores, mutexes and threads. Their state is guarded by KernelLock().
#pragma once

#include "KernelObject.h"

namespace detail
{

// A manual-reset event stays signaled however many waits it satisfies; an auto-reset one is
// cleared by Acquire, so one signal releases one wait.
class EventObject : public KernelObject
{
public:
    EventObject(bool manualReset, bool signaled)
        : KernelObject(ObjectKind::Event), m_bManualReset(manualReset), m_bSignaled(signaled)
    {
    }
    bool IsWaitable() const override { return true; }
    bool IsSignaled(DWORD) const override { return m_bSignaled; }
    void Acquire(DWORD) override
    {
        if (!m_bManualReset)
            m_bSignaled = false;
    }

    bool m_bManualReset;
    bool m_bSignaled;
};

class SemaphoreObject : public KernelObject
{
public:
    SemaphoreObject(LONG count, LONG maximum)
        : KernelObject(ObjectKind::Semaphore), m_iCount(count), m_iMaximum(maximum)
    {
    }
    bool IsWaitable() const override { return true; }
    bool IsSignaled(DWORD) const override { return m_iCount > 0; }
    // Does not test the count, so IsSignaled must have returned true under the same hold of
    // KernelLock(), or the count would fall below zero.
    void Acquire(DWORD) override { --m_iCount; }

    LONG m_iCount;
    LONG m_iMaximum;
};

class MutexObject : public KernelObject
{
public:
    MutexObject() : KernelObject(ObjectKind::Mutex) {}
    bool IsWaitable() const override { return true; }
    // A recursion count of zero means free, whatever m_uiOwner still holds. The owner passes again
    // without blocking, and each pass raises the count, so two acquisitions leave it at 2.
    bool IsSignaled(DWORD threadId) const override { return m_uiRecursion == 0 || m_uiOwner == threadId; }
    void Acquire(DWORD threadId) override
    {
        m_uiOwner = threadId;
        ++m_uiRecursion;
    }

    DWORD m_uiOwner = 0;
    DWORD m_uiRecursion = 0;
};

class ThreadObject : public KernelObject
{
public:
    ThreadObject() : KernelObject(ObjectKind::Thread) {}
    bool IsWaitable() const override { return true; }
    // Only the flag decides, not m_uiExitCode, so a thread whose exit code happens to equal
    // STILL_ACTIVE can still be seen as finished.
    bool IsSignaled(DWORD) const override { return m_bFinished; }

    DWORD m_uiThreadId = 0;
    DWORD m_uiSuspendCount = 0;
    DWORD m_uiExitCode = STILL_ACTIVE;
    int m_iPriority = THREAD_PRIORITY_NORMAL;
    DWORD_PTR m_uiAffinityMask = 0; // 0 until set: every processor
    bool m_bFinished = false;
};

} // namespace detail
