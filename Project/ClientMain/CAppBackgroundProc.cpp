#include "CAppBackgroundProc.h"

#include "CAppObjectCommandQueue.h"
#include "winbase.h"

void CAppBackgroundProc::Stop()
{
    m_bStop.store(true, std::memory_order_release);
    WakeLoaderThreads();
}

void CAppBackgroundProc::SetSleepFunction(SleepFunction pfnSleep)
{
    m_pfnSleep = pfnSleep;
}

void CAppBackgroundProc::Yield()
{
    if (m_pfnSleep)
        m_pfnSleep(1);
    else
        Sleep(1);
}
