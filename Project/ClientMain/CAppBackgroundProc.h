// CAppBackgroundProc: the base of the two loader-thread bodies ("LowBackground" and "HighBackground"). Each turn
// takes the global lock and runs work from its lane of the object command queue (the turns of
// CAppObjectCommandQueue.h); an idle thread waits for the next post instead of polling the lock. Stop sets the
// run flag off and wakes the thread; the owner then waits for it, so a thread always ends between turns and never
// while it holds the global lock.
// The procedure object belongs to the application, which stops and joins its thread before deleting it.
#pragma once

#include <atomic>
#include <cstdint>

#include "NiThreadProcedure.h"

class CAppBackgroundProc : public NiThreadProcedure
{
public:
    // Ends the thread after its current turn (any thread).
    void Stop();
    bool IsStopping() const { return m_bStop.load(std::memory_order_acquire); }

protected:
    std::atomic<bool> m_bStop{false};
};
