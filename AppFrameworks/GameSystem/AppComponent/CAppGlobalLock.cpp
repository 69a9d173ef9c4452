#include "CAppGlobalLock.h"

namespace
{
// Makes the lock during static initialisation, before the program entry.
const CAppGlobalLock& s_kMadeEarly = CAppGlobalLock::Get();
} // namespace

CAppGlobalLock::CAppGlobalLock()
{
    InitializeCriticalSection(&m_kSection);
}

CAppGlobalLock::~CAppGlobalLock()
{
    DeleteCriticalSection(&m_kSection);
}

CAppGlobalLock& CAppGlobalLock::Get()
{
    static CAppGlobalLock s_kLock;
    return s_kLock;
}

void CAppGlobalLock::Enter()
{
    EnterCriticalSection(&m_kSection);
    m_uiOwnerThreadID.store(GetCurrentThreadId(), std::memory_order_relaxed);
    m_iDepth.store(m_iDepth.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

void CAppGlobalLock::Leave()
{
    const int32_t iDepth = m_iDepth.load(std::memory_order_relaxed) - 1;
    m_iDepth.store(iDepth, std::memory_order_relaxed);
    if (iDepth == 0)
        m_uiOwnerThreadID.store(0, std::memory_order_relaxed);
    LeaveCriticalSection(&m_kSection);
}

void EnterGlobalLock()
{
    CAppGlobalLock::Get().Enter();
}

void LeaveGlobalLock()
{
    CAppGlobalLock::Get().Leave();
}
