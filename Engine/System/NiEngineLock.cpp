#include "NiEngineLock.h"

namespace
{
constexpr uint32_t FREE = 0;
constexpr uint32_t HELD = 1;
constexpr uint32_t HELD_WITH_WAITERS = 2;
constexpr int SPIN_COUNT = 64;

void PauseWhileSpinning()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}
} // namespace

void NiEngineLock::Lock()
{
    const DWORD uiSelf = GetCurrentThreadId();
    // Only this thread ever stores its own id, and it clears it before leaving: an equal id means it holds the lock.
    if (m_uiOwnerThread.load(std::memory_order_relaxed) == uiSelf)
    {
        m_uiDepth.store(m_uiDepth.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        return;
    }
    uint32_t uiExpected = FREE;
    if (!m_uiState.compare_exchange_strong(uiExpected, HELD, std::memory_order_acquire, std::memory_order_relaxed))
        WaitForLock();
    m_uiOwnerThread.store(uiSelf, std::memory_order_relaxed);
    m_uiDepth.store(1, std::memory_order_relaxed);
}

void NiEngineLock::WaitForLock()
{
    // Engine locks guard short sections: a short spin usually finds the lock free without sleeping.
    for (int i = 0; i < SPIN_COUNT; ++i)
    {
        uint32_t uiExpected = FREE;
        if (m_uiState.load(std::memory_order_relaxed) == FREE &&
            m_uiState.compare_exchange_weak(uiExpected, HELD, std::memory_order_acquire, std::memory_order_relaxed))
            return;
        PauseWhileSpinning();
    }
    // Marks the lock as having waiters, so that the holder's Unlock wakes one, and sleeps until it is free. The
    // thread that gets it this way keeps the mark, since other threads may still be sleeping.
    while (m_uiState.exchange(HELD_WITH_WAITERS, std::memory_order_acquire) != FREE)
        m_uiState.wait(HELD_WITH_WAITERS, std::memory_order_relaxed);
}

void NiEngineLock::Unlock()
{
    const uint32_t uiDepth = m_uiDepth.load(std::memory_order_relaxed) - 1;
    m_uiDepth.store(uiDepth, std::memory_order_relaxed);
    if (uiDepth != 0)
        return;
    m_uiOwnerThread.store(0, std::memory_order_relaxed);
    if (m_uiState.exchange(FREE, std::memory_order_release) == HELD_WITH_WAITERS)
        m_uiState.notify_one();
}
