// Win32ProcessDetail.h: process handles for the layers that start programs, and recorded processes for tests.
//
// Purpose: CreateProcessA is the one way programs are started; a layer that starts a child gives the caller the
//          process HANDLE it returns, on which GetExitCodeProcess, WaitForSingleObject and CloseHandle work as on
//          the platform. Where no real child exists (headless), a recorded process stands in and a test decides
//          whether it still runs.
// Threads: any thread. Failure: NULL / false results with the last error set; nothing throws.
#pragma once

#include <sys/types.h>

#include "windef.h"

namespace detail
{

// A handle for a child of this process (pid > 0). The handle takes over reaping the child: nobody else may wait
// for that pid. NULL with ERROR_INVALID_PARAMETER for pid <= 0. The caller closes it with CloseHandle.
HANDLE CreateChildProcessHandle(pid_t pid);

// A handle for a recorded process: no program runs behind it. It reads as finished with exit code 0 until
// SetRecordedProcessState says otherwise. The caller closes it with CloseHandle.
HANDLE CreateRecordedProcessHandle();

// Marks a recorded process running (its exit code reads STILL_ACTIVE, waits block) or finished with an exit
// code (waits on it end). False with ERROR_INVALID_HANDLE for anything but a recorded process's handle.
bool SetRecordedProcessState(HANDLE hProcess, bool running, DWORD exitCode = 0);

} // namespace detail
