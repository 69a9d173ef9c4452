// CAppHighBackgroundProc: the body of the "HighBackground" loader thread. Each turn drains the high lane under
// the global lock (a command posted during the drain runs in the same turn) and sleeps 1 ms every 101st turn;
// after a turn that found the lane empty it waits for the next post.
#pragma once

#include "CAppBackgroundProc.h"

class CAppHighBackgroundProc : public CAppBackgroundProc
{
public:
    uint32_t ThreadProcedure(NiThread* pkThread) override;
    // One turn: true when the lane held work.
    bool Turn();

    int32_t GetTurnCount() const { return m_iTurnCount; }

private:
    int32_t m_iTurnCount = 0;
};
