// NiEngineLock: the engine's recursive lock.
//
// A lock word plus the id of the owning thread and a nesting depth, the bookkeeping every engine lock keeps (the
// string table, each small-object pool size, the container node pool, the renderer's locks): the platform layer's
// recursive lock, which the device's per-call lock is too. The owning thread may enter again without touching the
// lock word; every Lock needs its Unlock. An uncontended Lock/Unlock pair costs one atomic exchange each way (plain
// stores while the process runs a single thread, since nobody can contend); a thread that finds the lock held
// spins briefly, then sleeps until the holder leaves. Any thread may use it. Nothing fails. The uncontended paths
// are inline: the engine's hot paths take these locks per call.
#pragma once

#include "Win32ThreadDetail.h"

class NiEngineLock : public detail::RecursiveLock
{
public:
    // The calling thread's id, kept per thread: other per-call locks of the program use it too.
    static DWORD CallingThreadId() { return detail::CallingThreadId(); }
};
