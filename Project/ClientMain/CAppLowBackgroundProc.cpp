/*
 * Repeats LowBackgroundTurn until stopping is signalled, with a run counter kept between turns.
 */
#include "CAppLowBackgroundProc.h"

#include "CAppObjectCommandQueue.h"

uint32_t CAppLowBackgroundProc::ThreadProcedure(NiThread*)
{
    while (!IsStopping())
        Turn();
    return 0;
}

bool CAppLowBackgroundProc::Turn()
{
    return LowBackgroundTurn(m_iRunCount, m_bStop);
}
