// Process handles: children started by the program's layers and recorded processes for tests.
#include <sys/wait.h>

#include <cerrno>
#include <system_error>
#include <thread>

#include "ProcessObject.h"
#include "Win32ProcessDetail.h"

namespace detail
{

// Turns the state of processes into Win32 exit codes. An object with a positive pid stands for a
// real child and learns of its end through waitpid in Refresh; one with pid 0 is a recorded
// process whose state is set by SetRecordedProcessState. GetExitCodeProcess refreshes and reads
// under the kernel lock, and a change of state wakes whoever waits on the kernel signal. An object
// dropped while its child still runs leaves the reaping to a detached thread, which holds a copy
// of the pid because the object is gone by then.
ProcessObject::~ProcessObject()
{
    if (m_iPid <= 0 || m_bFinished)
        return;
    int status = 0;
    if (waitpid(m_iPid, &status, WNOHANG) != 0)
        return; // ended already, or reaped elsewhere
    const pid_t pid = m_iPid;
    try
    {
        std::thread(
            [pid]
            {
                int childStatus = 0;
                while (waitpid(pid, &childStatus, 0) < 0 && errno == EINTR)
                {
                }
            })
            .detach();
    }
    catch (const std::system_error&)
    {
        // No thread to wait with: the child stays a zombie until the program ends.
    }
}

void ProcessObject::Refresh() const
{
    if (m_bFinished || m_iPid <= 0) // a recorded process changes only through SetRecordedProcessState
        return;
    int status = 0;
    const pid_t result = waitpid(m_iPid, &status, WNOHANG);
    if (result == 0 || (result < 0 && errno == EINTR))
        return;
    // Set even when the status is lost: waitpid gives a child's status out once, so later calls
    // must keep this result and not ask again.
    m_bFinished = true;
    if (result != m_iPid)
        m_uiExitCode = static_cast<DWORD>(-1); // reaped by someone else: the exit status is lost
    else if (WIFEXITED(status))
        m_uiExitCode = static_cast<DWORD>(WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
        m_uiExitCode = static_cast<DWORD>(128 + WTERMSIG(status)); // as shells report a signalled child
    else
        m_uiExitCode = 0;
    KernelSignal().notify_all();
}

HANDLE CreateChildProcessHandle(pid_t pid)
{
    if (pid <= 0)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return InsertHandle(std::make_shared<ProcessObject>(pid));
}

HANDLE CreateRecordedProcessHandle()
{
    return InsertHandle(std::make_shared<ProcessObject>(0));
}

bool SetRecordedProcessState(HANDLE hProcess, bool running, DWORD exitCode)
{
    auto process = LookupHandleAs<ProcessObject>(hProcess, ObjectKind::Process);
    // Real children are refused here, as their state comes from waitpid.
    if (!process || process->m_iPid > 0)
    {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    std::lock_guard<std::mutex> guard(KernelLock());
    process->m_bFinished = !running;
    process->m_uiExitCode = running ? 0 : exitCode;
    KernelSignal().notify_all();
    return true;
}

} // namespace detail

extern "C" BOOL WINAPI GetExitCodeProcess(HANDLE hProcess, LPDWORD lpExitCode)
{
    if (hProcess == GetCurrentProcess())
    {
        if (lpExitCode == nullptr)
        {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        *lpExitCode = STILL_ACTIVE;
        return TRUE;
    }
    auto process = detail::LookupHandleAs<detail::ProcessObject>(hProcess, detail::ObjectKind::Process);
    if (!process)
        return FALSE;
    if (lpExitCode == nullptr)
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(detail::KernelLock());
    // Exit statuses end at 255 and a child killed by SIGKILL (9) gives 137, so neither can be
    // taken for STILL_ACTIVE, which is 259.
    process->Refresh();
    *lpExitCode = process->m_bFinished ? process->m_uiExitCode : STILL_ACTIVE;
    return TRUE;
}
