#include "CAppLowBackgroundProc.h"

#include "CAppGlobalLock.h"
#include "CAppObjectCommandQueue.h"

uint32_t CAppLowBackgroundProc::ThreadProcedure(NiThread*)
{
    while (!IsStopping())
        Turn();
    return 0;
}

bool CAppLowBackgroundProc::Turn()
{
    uint64_t uiSeen;
    bool bRan;
    {
        CAppGlobalLockGuard kLock;
        uiSeen = GetObjectCommandPostCount();
        bRan = CAppObjectCommandQueue::GetInstance()->RunOneLow();
    }
    if (!bRan)
    {
        // Nothing waiting: sleep until something is posted (or the thread is stopped).
        m_iRunCount = 0;
        WaitForObjectCommandPost(uiSeen, m_bStop);
    }
    else if (++m_iRunCount > BURST)
    {
        m_iRunCount = 0;
        Yield();
    }
    return bRan;
}
