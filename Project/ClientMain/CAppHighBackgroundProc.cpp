#include "CAppHighBackgroundProc.h"

#include "CAppGlobalLock.h"
#include "CAppObjectCommandQueue.h"

uint32_t CAppHighBackgroundProc::ThreadProcedure(NiThread*)
{
    while (!IsStopping())
        Turn();
    return 0;
}

bool CAppHighBackgroundProc::Turn()
{
    uint64_t uiSeen;
    bool bWork;
    {
        CAppGlobalLockGuard kLock;
        uiSeen = GetObjectCommandPostCount();
        CAppObjectCommandQueue* pkQueue = CAppObjectCommandQueue::GetInstance();
        bWork = pkQueue->GetHighCount() > 0;
        pkQueue->RunAllHigh();
    }
    if (++m_iTurnCount > TURNS)
    {
        m_iTurnCount = 0;
        Yield();
    }
    if (!bWork)
        WaitForObjectCommandPost(uiSeen, m_bStop);
    return bWork;
}
