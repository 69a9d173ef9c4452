#include "CAppGlobalLock.h"

namespace
{
// Makes the lock during static initialisation, before the program entry.
const CAppGlobalLock& s_kMadeEarly = CAppGlobalLock::Get();
} // namespace

CAppGlobalLock::CAppGlobalLock() = default;

CAppGlobalLock::~CAppGlobalLock() = default;

CAppGlobalLock& CAppGlobalLock::Get()
{
    static CAppGlobalLock s_kLock;
    return s_kLock;
}

void CAppGlobalLock::Enter()
{
    const DWORD uiSelf = GetCurrentThreadId();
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
    CAppGlobalLock::Get().Enter();
}

void LeaveGlobalLock()
{
    CAppGlobalLock::Get().Leave();
}
