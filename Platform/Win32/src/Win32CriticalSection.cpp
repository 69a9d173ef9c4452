// Critical sections: set-up and tear-down of the caller's CRITICAL_SECTION storage. Entering and leaving are
// inline in synchapi.h, on the layer's lock word.
#include <new>

#include "winbase.h"

extern "C" void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    lpCriticalSection->LockCount = -1;
    lpCriticalSection->RecursionCount = 0;
    lpCriticalSection->OwningThread = nullptr;
    new (&lpCriticalSection->LockSemaphore) detail::LockWord;
}

extern "C" BOOL WINAPI InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION lpCriticalSection, DWORD)
{
    InitializeCriticalSection(lpCriticalSection);
    return TRUE;
}

// The lock word holds no resource: the storage is only reset, so a section deleted while static objects still
// shut down stays a valid, free lock.
extern "C" void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection)
{
    lpCriticalSection->OwningThread = nullptr;
    lpCriticalSection->RecursionCount = 0;
    lpCriticalSection->LockCount = -1;
}
