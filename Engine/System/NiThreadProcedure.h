// NiThreadProcedure: the work an NiThread runs. Derive and override ThreadProcedure; its result becomes the
// thread's return value. The procedure object belongs to the caller and must outlive the thread.
#pragma once

#include <cstdint>

#include "NiHeapObject.h"

class NiThread;

class NiThreadProcedure : public NiHeapObject
{
public:
    virtual ~NiThreadProcedure();
    // Runs on the new thread. The base does nothing and returns 0.
    virtual uint32_t ThreadProcedure(NiThread* pkThread);
};
