/*
 * Stores the calling thread's id in ms_uiThreadId and returns it.
 */
#include "NiEngineLock.h"

DWORD NiEngineLock::RememberThreadId()
{
    ms_uiThreadId = GetCurrentThreadId();
    return ms_uiThreadId;
}
