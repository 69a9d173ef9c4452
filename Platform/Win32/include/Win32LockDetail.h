// Win32LockDetail.h: the lock word below the layer's critical sections and recursive locks, the calling thread's
// id as they read it, and whether the process runs a single thread.
//
// Purpose: a lock in a process that never started a second thread has nobody to exclude or wake, so it may be
//          taken and left with plain loads and stores instead of atomic read-modify-write operations, as the C
//          library's own mutexes do. Starting a thread orders everything the starting thread wrote before it, so a
//          lock taken the plain way and left after a thread started is left correctly by the atomic way.
// Threads: any thread. Nothing fails.
#pragma once

#include <atomic>
#include <cstdint>
#include <sys/single_threaded.h>

#include "windef.h"

extern "C" DWORD WINAPI GetCurrentThreadId(void);

namespace detail
{

// True while this process has started no thread besides the one that runs it. Only the calling thread can turn
// it false (by starting a thread), so an answer of true holds until the caller itself starts one.
inline bool IsSingleThreadedProcess()
{
    return __libc_single_threaded != 0;
}

// A lock word: free, held, or held with threads (possibly) sleeping on it. Take and Leave are inline; an
// uncontended pair costs an atomic operation each way, or plain stores while the process runs a single thread. A
// thread that finds it held spins briefly, then sleeps until it is left. Not recursive: the locks built on it
// keep their owner and depth.
class LockWord
{
public:
    void Take()
    {
        // Alone in the process, a free word cannot be taken by anyone else between the test and the store.
        if (IsSingleThreadedProcess() && m_uiState.load(std::memory_order_relaxed) == FREE)
        {
            m_uiState.store(HELD, std::memory_order_relaxed);
            return;
        }
        uint32_t uiExpected = FREE;
        if (!m_uiState.compare_exchange_strong(uiExpected, HELD, std::memory_order_acquire, std::memory_order_relaxed))
            Wait();
    }
    // Takes the word when it is free; false when another holder has it. Never waits.
    bool TryTake()
    {
        if (IsSingleThreadedProcess() && m_uiState.load(std::memory_order_relaxed) == FREE)
        {
            m_uiState.store(HELD, std::memory_order_relaxed);
            return true;
        }
        uint32_t uiExpected = FREE;
        return m_uiState.compare_exchange_strong(uiExpected, HELD, std::memory_order_acquire,
                                                 std::memory_order_relaxed);
    }
    void Leave()
    {
        // Alone in the process, nobody waits: the word is left without an atomic exchange.
        if (IsSingleThreadedProcess() && m_uiState.load(std::memory_order_relaxed) == HELD)
            m_uiState.store(FREE, std::memory_order_relaxed);
        else if (m_uiState.exchange(FREE, std::memory_order_release) == HELD_WITH_WAITERS)
            m_uiState.notify_one();
    }

private:
    static constexpr uint32_t FREE = 0;
    static constexpr uint32_t HELD = 1;
    static constexpr uint32_t HELD_WITH_WAITERS = 2;

    // Spins briefly (the locks guard short sections), then marks the word as having waiters, so that Leave wakes
    // one, and sleeps until it is free. The thread that gets it this way keeps the mark, since others may still
    // sleep on it.
    void Wait();

    std::atomic<uint32_t> m_uiState{FREE};
};

// The calling thread's id (GetCurrentThreadId), asked for once per thread and kept in a thread-local: a lock
// entry reads it without a call.
inline DWORD CallingThreadId()
{
    static thread_local constinit DWORD s_uiThreadId = 0;
    if (s_uiThreadId == 0)
        s_uiThreadId = GetCurrentThreadId();
    return s_uiThreadId;
}

} // namespace detail
