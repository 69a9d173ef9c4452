// Critical sections: a recursive pthread mutex placed in the caller's CRITICAL_SECTION storage.
#include <new>
#include <pthread.h>

#include "winbase.h"

namespace
{
static_assert(sizeof(pthread_mutex_t) <= sizeof(CRITICAL_SECTION::Opaque), "CRITICAL_SECTION storage too small");
static_assert(alignof(pthread_mutex_t) <= 16, "CRITICAL_SECTION storage alignment");

pthread_mutex_t* CsMutex(LPCRITICAL_SECTION cs)
{
    return std::launder(reinterpret_cast<pthread_mutex_t*>(cs->Opaque));
}

void CsAcquired(LPCRITICAL_SECTION cs)
{
    if (cs->RecursionCount++ == 0)
        cs->OwningThread = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(GetCurrentThreadId()));
    // Only the owner changes the count, so a plain read and store do (no locked instruction per entry).
    __atomic_store_n(&cs->LockCount, __atomic_load_n(&cs->LockCount, __ATOMIC_RELAXED) + 1, __ATOMIC_RELAXED);
}
} // namespace

extern "C" void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    lpCriticalSection->LockCount = -1;
    lpCriticalSection->RecursionCount = 0;
    lpCriticalSection->OwningThread = nullptr;
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    pthread_mutex_init(new (lpCriticalSection->Opaque) pthread_mutex_t, &attr);
    pthread_mutexattr_destroy(&attr);
}

extern "C" BOOL WINAPI InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION lpCriticalSection, DWORD)
{
    InitializeCriticalSection(lpCriticalSection);
    return TRUE;
}

extern "C" void WINAPI EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    pthread_mutex_lock(CsMutex(lpCriticalSection));
    CsAcquired(lpCriticalSection);
}

extern "C" BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    if (pthread_mutex_trylock(CsMutex(lpCriticalSection)) != 0)
        return FALSE;
    CsAcquired(lpCriticalSection);
    return TRUE;
}

extern "C" void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    __atomic_store_n(&lpCriticalSection->LockCount,
                     __atomic_load_n(&lpCriticalSection->LockCount, __ATOMIC_RELAXED) - 1, __ATOMIC_RELAXED);
    if (--lpCriticalSection->RecursionCount == 0)
        lpCriticalSection->OwningThread = nullptr;
    pthread_mutex_unlock(CsMutex(lpCriticalSection));
}

extern "C" void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    pthread_mutex_destroy(CsMutex(lpCriticalSection));
    lpCriticalSection->OwningThread = nullptr;
    lpCriticalSection->RecursionCount = 0;
}
