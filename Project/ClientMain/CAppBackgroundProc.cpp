/*
 * Ends a loader thread: the flag is stored before the wake, so a woken thread finds it set.
 */
#include "CAppBackgroundProc.h"

#include "CAppObjectCommandQueue.h"

void CAppBackgroundProc::Stop()
{
    m_bStop.store(true, std::memory_order_release);
    WakeLoaderThreads();
}
