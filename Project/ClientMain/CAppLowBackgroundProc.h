// CAppLowBackgroundProc: the body of the "LowBackground" loader thread. Each turn runs at most one command of
// the low lane under the global lock; after 91 commands in a row it sleeps 1 ms, so a long burst of posted work
// cannot keep the main thread from the lock, and with the lane empty it waits for the next post.
#pragma once

#include "CAppBackgroundProc.h"

class CAppLowBackgroundProc : public CAppBackgroundProc
{
public:
    uint32_t ThreadProcedure(NiThread* pkThread) override;
    // One turn: true when a command ran.
    bool Turn();

    int32_t GetRunCount() const { return m_iRunCount; }

private:
    int32_t m_iRunCount = 0;
};
