/*
 * Runs one LoopedProcedure call per start signal until a stop request or a false result.
 */
#include "NiLoopedThreadProcedure.h"

#include "NiLoopedThread.h"

uint32_t NiLoopedThreadProcedure::ThreadProcedure(NiThread* pkThread)
{
    NiLoopedThread* pkLooped = static_cast<NiLoopedThread*>(pkThread);
    uint32_t uiResult;
    for (;;)
    {
        pkLooped->GetStartSemaphore().Wait();
        if (pkLooped->IsStopRequested())
        {
            uiResult = 0;
            break;
        }
        if (!LoopedProcedure(pkThread))
        {
            uiResult = 1;
            break;
        }
        pkLooped->GetDoneSemaphore().Signal();
    }
    // Signalled on both exits, so that an owner waiting on "done" wakes up.
    pkLooped->GetDoneSemaphore().Signal();
    return uiResult;
}
