/*
 * Repeats HighBackgroundTurn until stopping is signalled, handing it the same turn counter each
 * time.
 */
#include "CAppHighBackgroundProc.h"

#include "CAppObjectCommandQueue.h"

uint32_t CAppHighBackgroundProc::ThreadProcedure(NiThread*)
{
    while (!IsStopping())
        Turn();
    return 0;
}

bool CAppHighBackgroundProc::Turn()
{
    return HighBackgroundTurn(m_iTurnCount, m_bStop);
}
