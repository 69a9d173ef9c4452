#include "NiEngineLock.h"

namespace
{
constexpr int SPIN_COUNT = 64;

void PauseWhileSpinning()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}
} // namespace

DWORD NiEngineLock::RememberThreadId()
{
    ms_uiThreadId = GetCurrentThreadId();
    return ms_uiThreadId;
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

void NiEngineLock::WakeWaiter()
{
    m_uiState.notify_one();
}
