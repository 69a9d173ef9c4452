// NiLoopedThread: an NiThread whose NiLoopedThreadProcedure does one unit of work per signal of its "start"
// semaphore and signals "done" after each. The owner signals start once per unit it wants and waits on done to
// know the unit has finished ("done" starts available). Shutdown waits for a running unit, then stops the loop.
// Threads: the owner drives the object; the procedure runs on the thread.
#pragma once

#include <atomic>

#include "NiSemaphore.h"
#include "NiThread.h"

class NiLoopedThreadProcedure;

class NiLoopedThread : public NiThread
{
public:
    static NiLoopedThread* Create(NiLoopedThreadProcedure* pkProcedure, uint32_t uiStackSize = 0);

    // Shuts the loop down and waits for the thread to end.
    ~NiLoopedThread() override;

    // Waits until no unit of work runs, sets the stop request and wakes the loop so that it ends.
    void Shutdown();

    NiSemaphore& GetStartSemaphore() { return m_kStart; }
    NiSemaphore& GetDoneSemaphore() { return m_kDone; }
    bool IsStopRequested() const { return m_bStopRequested.load(); }

protected:
    NiLoopedThread(NiLoopedThreadProcedure* pkProcedure, uint32_t uiStackSize);

private:
    std::atomic<bool> m_bStopRequested;
    NiSemaphore m_kDone;
    NiSemaphore m_kStart;
};
