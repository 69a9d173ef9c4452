// Threads: CreateThread with a start gate for CREATE_SUSPENDED, exit codes and recorded priorities.
#include <algorithm>
#include <cerrno>
#include <thread>
#include <pthread.h>
#include <unistd.h>

#include "SyncObjects.h"
#include "Win32Detail.h"
#include "Win32ThreadDetail.h"
#include "win32crt.h"

namespace
{
using detail::ObjectKind;
using detail::ThreadObject;

// Pseudo-handles, as the platform defines them.
const HANDLE kCurrentProcess = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));
// Stands for whichever thread uses it and is not looked up in the handle table, so functions that
// support it compare against it first.
const HANDLE kCurrentThread = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2));

// Answers for the calling thread when the pseudo-handle is used; calls through a real handle use
// the thread object instead.
thread_local int t_threadPriority = THREAD_PRIORITY_NORMAL;

// Allocated by CreateThread and owned by ThreadMain once the thread has started. Its reference
// keeps the thread object alive even if the creator closes the handle early.
struct ThreadStart
{
    std::shared_ptr<ThreadObject> object;
    LPTHREAD_START_ROUTINE routine;
    LPVOID parameter;
};

// Reports the thread's id, waits at the start gate, runs the routine and then publishes the exit
// code.
void* ThreadMain(void* argument)
{
    std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(argument));
    ThreadObject& thread = *start->object;
    {
        std::unique_lock<std::mutex> lock(detail::KernelLock());
        // Must come before the gate: CreateThread waits for this id, and would not return for a
        // suspended thread if it were set later.
        thread.m_uiThreadId = GetCurrentThreadId();
        detail::KernelSignal().notify_all();
        // The sleep releases the kernel lock, so ResumeThread can get in and lower the count to 0.
        detail::KernelSignal().wait(lock, [&] { return thread.m_uiSuspendCount == 0; });
        // Picks up a priority set through the handle while the thread was still suspended.
        t_threadPriority = thread.m_iPriority;
    }
    // Called without the kernel lock, since the routine may itself wait on or signal objects.
    const DWORD exitCode = start->routine(start->parameter);
    {
        std::lock_guard<std::mutex> guard(detail::KernelLock());
        // Code and flag change under one lock, so GetExitCodeThread cannot see a finished thread
        // without its code.
        thread.m_uiExitCode = exitCode;
        thread.m_bFinished = true;
    }
    // Wakes the threads sleeping in waits so that they test their objects again.
    detail::KernelSignal().notify_all();
    return nullptr;
}

bool ValidPriority(int priority)
{
    // The range runs from -2 to 2, with -15 and 15 as the two extremes. A value such as 3 is
    // refused.
    return (priority >= THREAD_PRIORITY_LOWEST && priority <= THREAD_PRIORITY_HIGHEST) ||
           priority == THREAD_PRIORITY_IDLE || priority == THREAD_PRIORITY_TIME_CRITICAL;
}
} // namespace

extern "C" HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T dwStackSize, LPTHREAD_START_ROUTINE lpStartAddress,
                                      LPVOID lpParameter, DWORD dwCreationFlags, LPDWORD lpThreadId)
{
    if (lpStartAddress == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto object = std::make_shared<ThreadObject>();
    object->m_uiSuspendCount = (dwCreationFlags & CREATE_SUSPENDED) != 0 ? 1 : 0;
    auto* start = new ThreadStart{object, lpStartAddress, lpParameter};

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // Nothing joins these threads. Their end is seen through the thread object, and the system
    // reclaims them by itself.
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    // The platform's default is 1 MiB; never go below it (the sanitizers need room) but honour larger requests.
    constexpr SIZE_T kMinimumStack = SIZE_T{1} << 20;
    // Larger sizes are rounded up to a multiple of 64 KiB, for example 0x180001 to 0x190000.
    // Smaller ones leave the pthread default in place.
    if (dwStackSize > kMinimumStack)
        pthread_attr_setstacksize(&attr, (dwStackSize + 0xFFFF) & ~SIZE_T{0xFFFF});
    pthread_t thread;
    const int error = pthread_create(&thread, &attr, ThreadMain, start);
    pthread_attr_destroy(&attr);
    if (error != 0)
    {
        // ThreadMain did not run, so the start block still belongs to this function.
        delete start;
        SetLastError(error == EAGAIN ? ERROR_NOT_ENOUGH_MEMORY : detail::ErrorFromErrno(error));
        return nullptr;
    }
    {
        // The id is the new thread's own (GetCurrentThreadId there); wait for it to report.
        std::unique_lock<std::mutex> lock(detail::KernelLock());
        // Zero means the id has not been reported yet. The wait looks at the object and not at the
        // start block, which the new thread may already have deleted.
        detail::KernelSignal().wait(lock, [&] { return object->m_uiThreadId != 0; });
        if (lpThreadId != nullptr)
            *lpThreadId = object->m_uiThreadId;
    }
    // The thread may already be running or even finished here; the object keeps its result for the
    // handle.
    return detail::InsertHandle(object);
}

extern "C" DWORD WINAPI ResumeThread(HANDLE hThread)
{
    auto thread = detail::LookupHandleAs<ThreadObject>(hThread, ObjectKind::Thread);
    if (!thread)
        return static_cast<DWORD>(-1);
    DWORD previous;
    {
        std::lock_guard<std::mutex> guard(detail::KernelLock());
        previous = thread->m_uiSuspendCount;
        if (previous > 0)
            --thread->m_uiSuspendCount;
    }
    // Only the step from 1 to 0 opens the gate. From 2 to 1 the thread stays held, and at 0 there
    // was nothing to release.
    if (previous == 1)
        detail::KernelSignal().notify_all();
    return previous;
}

extern "C" DWORD WINAPI SuspendThread(HANDLE hThread)
{
    auto thread = detail::LookupHandleAs<ThreadObject>(hThread, ObjectKind::Thread);
    if (!thread)
        return static_cast<DWORD>(-1);
    std::lock_guard<std::mutex> guard(detail::KernelLock());
    return thread->m_uiSuspendCount++;
}

extern "C" BOOL WINAPI GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode)
{
    auto thread = detail::LookupHandleAs<ThreadObject>(hThread, ObjectKind::Thread);
    if (!thread)
        return FALSE;
    if (lpExitCode == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A routine that returns STILL_ACTIVE (259) itself cannot be told from a running thread by
    // this call.
    std::lock_guard<std::mutex> guard(detail::KernelLock());
    *lpExitCode = thread->m_bFinished ? thread->m_uiExitCode : STILL_ACTIVE;
    return TRUE;
}

// Priorities are recorded and answered back; the scheduler is left alone (raising priority needs privileges).
extern "C" BOOL WINAPI SetThreadPriority(HANDLE hThread, int nPriority)
{
    if (!ValidPriority(nPriority))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (hThread == kCurrentThread)
    {
        t_threadPriority = nPriority;
        return TRUE;
    }
    auto thread = detail::LookupHandleAs<ThreadObject>(hThread, ObjectKind::Thread);
    if (!thread)
        return FALSE;
    std::lock_guard<std::mutex> guard(detail::KernelLock());
    thread->m_iPriority = nPriority;
    return TRUE;
}

extern "C" int WINAPI GetThreadPriority(HANDLE hThread)
{
    if (hThread == kCurrentThread)
        return t_threadPriority;
    auto thread = detail::LookupHandleAs<ThreadObject>(hThread, ObjectKind::Thread);
    if (!thread)
        return THREAD_PRIORITY_ERROR_RETURN;
    std::lock_guard<std::mutex> guard(detail::KernelLock());
    return thread->m_iPriority;
}

// The mask is checked against the processors this machine has and recorded; the scheduler is left alone, as with
// priorities. Answers the previous mask (every processor when none was set), 0 with ERROR_INVALID_PARAMETER when
// the mask names no existing processor.
extern "C" DWORD_PTR WINAPI SetThreadAffinityMask(HANDLE hThread, DWORD_PTR dwThreadAffinityMask)
{
    // The library may answer 0 when the number of processors is unknown, which is treated as one.
    const unsigned int uiProcessors = std::max(1u, std::thread::hardware_concurrency());
    // Eight processors give 0xFF. The full-width case is separate because shifting by the whole
    // width of the type is undefined.
    const DWORD_PTR uiAll =
        uiProcessors >= sizeof(DWORD_PTR) * 8 ? ~DWORD_PTR(0) : (DWORD_PTR(1) << uiProcessors) - 1;
    if ((dwThreadAffinityMask & uiAll) == 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    static thread_local DWORD_PTR t_uiAffinityMask = 0;
    DWORD_PTR* puiMask = &t_uiAffinityMask;
    // Declared outside the branch so that the object outlives the use of the pointer into it
    // below.
    std::shared_ptr<ThreadObject> thread;
    if (hThread != kCurrentThread)
    {
        thread = detail::LookupHandleAs<ThreadObject>(hThread, ObjectKind::Thread);
        if (!thread)
            return 0;
        puiMask = &thread->m_uiAffinityMask;
    }
    std::lock_guard<std::mutex> guard(detail::KernelLock());
    // A stored 0 means no mask was set. It cannot be a recorded mask, as 0 is refused above.
    const DWORD_PTR uiPrevious = *puiMask ? *puiMask : uiAll;
    *puiMask = dwThreadAffinityMask;
    return uiPrevious;
}

extern "C" DWORD WINAPI GetThreadId(HANDLE Thread)
{
    if (Thread == kCurrentThread)
        return GetCurrentThreadId();
    auto thread = detail::LookupHandleAs<ThreadObject>(Thread, ObjectKind::Thread);
    if (!thread)
        return 0;
    std::lock_guard<std::mutex> guard(detail::KernelLock());
    return thread->m_uiThreadId;
}

extern "C" DWORD WINAPI GetCurrentThreadId(void)
{
    // Cached, so each thread makes the system call once. The id is never 0, which lets
    // CreateThread use 0 for "not reported yet".
    thread_local DWORD t_id = static_cast<DWORD>(gettid());
    return t_id;
}

extern "C" HANDLE WINAPI GetCurrentThread(void)
{
    return kCurrentThread;
}

extern "C" DWORD WINAPI GetCurrentProcessId(void)
{
    return static_cast<DWORD>(getpid());
}

extern "C" HANDLE WINAPI GetCurrentProcess(void)
{
    return kCurrentProcess;
}

namespace
{
// Carries a routine that returns unsigned through CreateThread, whose routines return DWORD,
// without calling it through a pointer of the wrong type.
struct CrtThreadStart
{
    unsigned(WINAPI* routine)(void*);
    void* argument;
};

DWORD WINAPI CrtThreadMain(LPVOID parameter)
{
    // Takes ownership, so the block is freed after the routine returns.
    std::unique_ptr<CrtThreadStart> start(static_cast<CrtThreadStart*>(parameter));
    return start->routine(start->argument);
}
} // namespace

extern "C" uintptr_t _beginthreadex(void*, unsigned stack_size, unsigned(WINAPI* start_address)(void*), void* arglist,
                                    unsigned initflag, unsigned* thrdaddr)
{
    if (start_address == nullptr)
    {
        errno = EINVAL;
        return 0;
    }
    auto* start = new CrtThreadStart{start_address, arglist};
    DWORD id = 0;
    // The flags go through unchanged, so CREATE_SUSPENDED works here and the thread then needs
    // ResumeThread.
    HANDLE handle = CreateThread(nullptr, stack_size, CrtThreadMain, start, initflag, &id);
    if (handle == nullptr)
    {
        delete start;
        errno = EAGAIN;
        return 0;
    }
    if (thrdaddr != nullptr)
        *thrdaddr = id;
    return reinterpret_cast<uintptr_t>(handle);
}

// Gets the lock by spinning briefly, which avoids a sleep when the holder is about to let go, and
// then by sleeping on the word.
void detail::LockWord::Wait()
{
    constexpr int kSpinCount = 64;
    for (int i = 0; i < kSpinCount; ++i)
    {
        uint32_t uiExpected = FREE;
        // The plain read comes first so that spinning threads do not keep writing to a word that
        // is held. The weak exchange may fail without cause, and the loop simply tries again.
        if (m_uiState.load(std::memory_order_relaxed) == FREE &&
            m_uiState.compare_exchange_weak(uiExpected, HELD, std::memory_order_acquire, std::memory_order_relaxed))
            return;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    // Finding FREE means this thread now holds the lock. The word stays marked as having waiters
    // even if none are left, because writing HELD could hide others that still sleep.
    while (m_uiState.exchange(HELD_WITH_WAITERS, std::memory_order_acquire) != FREE)
        m_uiState.wait(HELD_WITH_WAITERS, std::memory_order_relaxed);
}
