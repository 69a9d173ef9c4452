// Starting the other programs of the installation (the client, the updater, the launcher). A program is started
// with an argument vector, never through a shell, so no text from a file or a server can change what runs; the
// one-line command text exists for the log only.
// Threads: any thread. Failure: an empty handle (the reason is logged by the caller).
#pragma once

#include <string>
#include <vector>

#include <windef.h>

// Owns the handle of a started process. Closing it leaves the process running.
class CProcessHandle
{
public:
    CProcessHandle() = default;
    explicit CProcessHandle(HANDLE hProcess) : m_hProcess(hProcess) {}
    ~CProcessHandle();
    CProcessHandle(CProcessHandle&& kOther) noexcept;
    CProcessHandle& operator=(CProcessHandle&& kOther) noexcept;

    HANDLE Get() const { return m_hProcess; }
    explicit operator bool() const { return m_hProcess != nullptr; }

private:
    HANDLE m_hProcess = nullptr;
};

// Starts kArgs[0] with the arguments kArgs (kArgs[0] included), the caller's environment and, when kWorkFolder is
// not empty, that current folder. Returns the new process's handle, empty on failure. The child is not waited for.
CProcessHandle StartProcess(const std::vector<std::string>& kArgs, const std::string& kWorkFolder);

// Marks a program file as runnable (a file extracted from an archive or copied new is not). False on failure.
bool MakeProgramRunnable(const std::string& kPath);

// The arguments joined by single blanks, as a log line shows a command.
std::string JoinCommandLine(const std::vector<std::string>& kArgs);

// The single-instance name of an installation's launcher: the base name ("Launcher") followed by "_" and a hash
// of the game folder, so that launchers and updaters of different installations do not wait for each other.
std::string MakeInstanceLockName(const std::string& kBaseName, const std::string& kGameFolder);
