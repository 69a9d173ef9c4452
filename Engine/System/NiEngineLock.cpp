#include "NiEngineLock.h"

NiEngineLock::NiEngineLock() : m_uiOwnerThread(0), m_uiDepth(0)
{
    InitializeCriticalSection(&m_kCriticalSection);
}

NiEngineLock::~NiEngineLock()
{
    DeleteCriticalSection(&m_kCriticalSection);
}

void NiEngineLock::Lock()
{
    EnterCriticalSection(&m_kCriticalSection);
    m_uiOwnerThread.store(GetCurrentThreadId(), std::memory_order_relaxed);
    m_uiDepth.store(m_uiDepth.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

void NiEngineLock::Unlock()
{
    uint32_t uiDepth = m_uiDepth.load(std::memory_order_relaxed) - 1;
    m_uiDepth.store(uiDepth, std::memory_order_relaxed);
    if (uiDepth == 0)
        m_uiOwnerThread.store(0, std::memory_order_relaxed);
    LeaveCriticalSection(&m_kCriticalSection);
}
