// NiLoopedThreadProcedure: the procedure of an NiLoopedThread. Its ThreadProcedure waits for "start", runs
// LoopedProcedure once per signal and signals "done" after each unit, until a stop request (result 0) or until
// LoopedProcedure returns false (result 1). Use it only with NiLoopedThread.
#pragma once

#include "NiThreadProcedure.h"

class NiLoopedThreadProcedure : public NiThreadProcedure
{
public:
    uint32_t ThreadProcedure(NiThread* pkThread) override;
    // One unit of work; false ends the loop.
    virtual bool LoopedProcedure(NiThread* pkThread) = 0;
};
