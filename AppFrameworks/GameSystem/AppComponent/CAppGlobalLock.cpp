#include "CAppGlobalLock.h"

namespace
{
constinit CAppGlobalLock s_kLock;
// The calling thread's id, asked for once per thread (0 until then).
thread_local DWORD t_uiThreadID = 0;

DWORD ThisThreadID()
{
    if (t_uiThreadID == 0)
        t_uiThreadID = GetCurrentThreadId();
    return t_uiThreadID;
}
} // namespace

CAppGlobalLock& CAppGlobalLock::Get()
{
    return s_kLock;
}

void CAppGlobalLock::Enter()
{
    const DWORD uiSelf = ThisThreadID();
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
