// A program started by a test as a user starts it from a terminal: in a process group of its own (the group a
// terminal's Ctrl+C reaches), with SIGINT and SIGTERM at their default action whatever the test process has, and
// its standard output and error in one file. The program is killed and reaped when the object goes.
// Threads: the creating thread. Failure: false results; nothing throws.
#pragma once

#include <spawn.h>
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

// Sets up spawn attributes so that the new process starts with no signal blocked and SIGINT and SIGTERM at their
// default action, whatever the test thread has, plus the given extra flags (POSIX_SPAWN_*).
void InitSpawnWithDefaultSignals(posix_spawnattr_t& kAttributes, short iExtraFlags);

class ProgramRun
{
public:
    ProgramRun() = default;
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Starts the program with its arguments in a folder; the environment is the test's with the given entries
    // ("NAME=value") in place of same-named ones, without the variables named by entries without '=' ("NAME"),
    // and without DISPLAY, TALUVESTA_HEADLESS and SDL_VIDEODRIVER unless given. False when it could not be
    // started.
    bool Start(const std::string& kProgram, const std::vector<std::string>& kArguments,
               const std::vector<std::string>& kEnvironment, const std::string& kFolder, const std::string& kOutput);
    pid_t GetPid() const { return m_iPid; }
    bool IsRunning() const { return m_iPid > 0; }
    // Waits until the program catches the signal (it installed its handler); false after the timeout or when it
    // ended.
    bool AwaitHandler(int iSignal, std::chrono::milliseconds kTimeout) const;
    // Sends a signal to the program, or to its whole process group as a terminal does.
    void Signal(int iSignal, bool bWholeGroup = false) const;
    // CPU time (user and system, every thread) the running program has used so far; negative when unknown.
    double CpuSeconds() const { return CpuSecondsOf(m_iPid); }
    // The same for any running process (a program's own child).
    static double CpuSecondsOf(pid_t iPid);
    // Waits for the end up to the timeout. True when it ended: its exit code (-1 when a signal ended it) and the
    // CPU time it used in all, with that of the children it waited for.
    bool Wait(std::chrono::milliseconds kTimeout, int& iExitCode, double& dCpuSeconds);

private:
    pid_t m_iPid = -1;
};
