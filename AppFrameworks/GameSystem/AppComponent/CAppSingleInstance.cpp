/*
 * Detects a running copy through a named mutex whose handle is kept in one static.
 */
#include "CAppSingleInstance.h"

#include "winbase.h"
#include "winerror.h"

HANDLE CAppSingleInstance::ms_hHandle = nullptr;

bool CAppSingleInstance::Create(const char* pcName, bool bCreate)
{
    if (ms_hHandle == nullptr && bCreate)
    {
        ms_hHandle = CreateMutexA(nullptr, FALSE, pcName);
        // CreateMutexA also returns a handle when the mutex already exists, so only the last error
        // tells the cases apart; it must be read before another call changes it.
        if (GetLastError() == ERROR_ALREADY_EXISTS)
            return false;
    }
    return true;
}

void CAppSingleInstance::Close()
{
    if (ms_hHandle != nullptr)
    {
        CloseHandle(ms_hHandle);
        ms_hHandle = nullptr;
    }
}
