/*
 * Counts nested entries per thread on top of a non-recursive mutex; the free functions use the
 * same single instance that Get returns.
 */
#include "CAppGlobalLock.h"

#include "NiEngineLock.h"

namespace
{
constinit CAppGlobalLock s_kLock;
} // namespace

CAppGlobalLock& CAppGlobalLock::Get()
{
    return s_kLock;
}

void CAppGlobalLock::Enter()
{
    const DWORD uiSelf = NiEngineLock::CallingThreadId();
    if (m_uiOwnerThreadID.load(std::memory_order_relaxed) != uiSelf)
    {
        m_kMutex.lock();
        m_uiOwnerThreadID.store(uiSelf, std::memory_order_relaxed);
    }
    m_iDepth.store(m_iDepth.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

void CAppGlobalLock::Leave()
{
    const int32_t iDepth = m_iDepth.load(std::memory_order_relaxed) - 1;
    m_iDepth.store(iDepth, std::memory_order_relaxed);
    if (iDepth != 0)
        return;
    // The id is cleared while the mutex is still held; after the unlock it could wipe out the next
    // owner's id.
    m_uiOwnerThreadID.store(0, std::memory_order_relaxed);
    m_kMutex.unlock();
}

void EnterGlobalLock()
{
    s_kLock.Enter();
}

void LeaveGlobalLock()
{
    s_kLock.Leave();
}
