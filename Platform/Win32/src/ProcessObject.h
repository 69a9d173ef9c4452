// The process kernel object: a child process of this program, or a recorded process whose state tests set.
// State is read and changed under KernelLock(); a child is reaped (non-blocking waitpid) when its state is read.
#pragma once

#include <sys/types.h>

#include "KernelObject.h"

namespace detail
{

class ProcessObject : public KernelObject
{
public:
    // pid > 0: a child of this process, running until it is reaped. pid 0: a recorded process, finished with
    // exit code 0 until a test says otherwise.
    explicit ProcessObject(pid_t pid) : KernelObject(ObjectKind::Process), m_iPid(pid), m_bFinished(pid <= 0) {}
    // A child still running when the last handle goes is reaped in the background, so it leaves no zombie.
    ~ProcessObject() override;

    bool IsWaitable() const override { return true; }
    bool IsSignaled(DWORD) const override
    {
        Refresh();
        return m_bFinished;
    }
    bool IsPolled() const override { return m_iPid > 0; }

    // Reaps the child when it has ended and records its exit code. Called with KernelLock() held.
    void Refresh() const;

    const pid_t m_iPid;
    mutable bool m_bFinished;
    mutable DWORD m_uiExitCode = 0;
};

} // namespace detail
