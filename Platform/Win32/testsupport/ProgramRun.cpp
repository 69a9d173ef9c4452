/*
 * Starts a child with posix_spawn and follows it by its process id, which is the state the methods
 * share. Start stores the id; AwaitHandler and CpuSecondsOf read the kernel's text files under
 * /proc without disturbing the process; Wait or the destructor reaps it. An id above zero means a
 * child that is not yet reaped, so the methods that use the stored id test for that first.
 */
#include "ProgramRun.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace
{
// An entry without '=' comes back whole, because find gives npos: "LANG=C" and "LANG" both yield
// "LANG". Start relies on this to match entries that set a variable and entries that only remove
// one.
std::string NameOf(const std::string& kEntry)
{
    return kEntry.substr(0, kEntry.find('='));
}
} // namespace

void InitSpawnWithDefaultSignals(posix_spawnattr_t& kAttributes, short iExtraFlags)
{
    // The caller owns the attributes afterwards and destroys them after spawning.
    posix_spawnattr_init(&kAttributes);
    sigset_t kSignals;
    sigemptyset(&kSignals);
    posix_spawnattr_setsigmask(&kAttributes, &kSignals);
    // The set was empty for the mask above and is now reused as the list of signals to reset.
    sigaddset(&kSignals, SIGINT);
    sigaddset(&kSignals, SIGTERM);
    posix_spawnattr_setsigdefault(&kAttributes, &kSignals);
    // The mask and the default set take effect only with their flags. This call replaces all
    // flags, so a caller passes its own through iExtraFlags instead of setting them beforehand.
    posix_spawnattr_setflags(&kAttributes, short(POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | iExtraFlags));
}

ProgramRun::~ProgramRun()
{
    if (m_iPid <= 0)
        return;
    // SIGKILL cannot be caught or blocked, so the blocking waitpid that follows ends, and no
    // zombie stays behind.
    kill(m_iPid, SIGKILL);
    waitpid(m_iPid, nullptr, 0);
}

bool ProgramRun::Start(const std::string& kProgram, const std::vector<std::string>& kArguments,
                       const std::vector<std::string>& kEnvironment, const std::string& kFolder,
                       const std::string& kOutput)
{
    std::vector<std::string> kVariables;
    for (const std::string& kEntry : kEnvironment)
    {
        if (kEntry.find('=') != std::string::npos)
            kVariables.push_back(kEntry);
    }
    for (char** ppcVariable = environ; *ppcVariable != nullptr; ++ppcVariable)
    {
        const std::string kVariable = *ppcVariable;
        const std::string kName = NameOf(kVariable);
        // These three count as given even when the caller names none of them, so the inherited
        // value is dropped; a caller's own value is already in kVariables.
        bool bGiven = kName == "DISPLAY" || kName == "TALUVESTA_HEADLESS" || kName == "SDL_VIDEODRIVER";
        for (const std::string& kEntry : kEnvironment)
            bGiven = bGiven || NameOf(kEntry) == kName;
        if (!bGiven)
            kVariables.push_back(kVariable);
    }
    // The pointers lead into the strings of kVariables, which must not change or grow until
    // posix_spawn has returned. The same holds for kArgs and kArgv.
    std::vector<char*> kEnvp;
    for (std::string& kVariable : kVariables)
        kEnvp.push_back(kVariable.data());
    kEnvp.push_back(nullptr);
    std::vector<std::string> kArgs = {kProgram};
    kArgs.insert(kArgs.end(), kArguments.begin(), kArguments.end());
    std::vector<char*> kArgv;
    for (std::string& kArg : kArgs)
        kArgv.push_back(kArg.data());
    kArgv.push_back(nullptr);

    posix_spawn_file_actions_t kActions;
    posix_spawn_file_actions_init(&kActions);
    // File actions run in the order they are added: the folder changes first, so a relative
    // kOutput is opened inside kFolder.
    posix_spawn_file_actions_addchdir_np(&kActions, kFolder.c_str());
    posix_spawn_file_actions_addopen(&kActions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&kActions, 1, kOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Duplicating descriptor 1 shares its file offset, so output and error text follow each other
    // instead of overwriting.
    posix_spawn_file_actions_adddup2(&kActions, 1, 2);
    posix_spawnattr_t kAttributes;
    InitSpawnWithDefaultSignals(kAttributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 makes the child the leader of a new group numbered like its own id, which lets
    // Signal reach the group as -m_iPid.
    posix_spawnattr_setpgroup(&kAttributes, 0);
    pid_t iPid = -1;
    const int iResult = posix_spawn(&iPid, kProgram.c_str(), &kActions, &kAttributes, kArgv.data(), kEnvp.data());
    posix_spawnattr_destroy(&kAttributes);
    posix_spawn_file_actions_destroy(&kActions);
    // posix_spawn returns the error number itself; m_iPid stays as it was on failure.
    if (iResult != 0)
        return false;
    m_iPid = iPid;
    return true;
}

bool ProgramRun::AwaitHandler(int iSignal, std::chrono::milliseconds kTimeout) const
{
    const auto kEnd = std::chrono::steady_clock::now() + kTimeout;
    while (m_iPid > 0 && std::chrono::steady_clock::now() < kEnd)
    {
        std::ifstream kStatus("/proc/" + std::to_string(m_iPid) + "/status");
        std::string kLine;
        while (std::getline(kStatus, kLine))
            if (kLine.rfind("SigCgt:", 0) == 0)
            {
                // The mask is hexadecimal with signal n at bit n - 1. For "4002", SIGINT (2) finds
                // bit 1 set and SIGTERM (15) finds bit 14 set.
                const unsigned long long ulCaught = std::stoull(kLine.substr(7), nullptr, 16);
                if ((ulCaught >> (iSignal - 1)) & 1u)
                    return true;
            }
        // With WNOHANG, waitid also returns 0 when nothing has ended, so si_pid must start at zero
        // to tell the cases apart. WNOWAIT leaves the exit status for Wait to collect.
        siginfo_t kInfo = {};
        if (waitid(P_PID, id_t(m_iPid), &kInfo, WEXITED | WNOHANG | WNOWAIT) == 0 && kInfo.si_pid == m_iPid)
            return false; // it ended (and is reaped by Wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void ProgramRun::Signal(int iSignal, bool bWholeGroup) const
{
    // Without this test an id of -1 would make kill address every process the test may signal.
    if (m_iPid > 0)
        kill(bWholeGroup ? -m_iPid : m_iPid, iSignal);
}

double ProgramRun::CpuSecondsOf(pid_t iPid)
{
    std::ifstream kStat("/proc/" + std::to_string(iPid) + "/stat");
    std::string kText((std::istreambuf_iterator<char>(kStat)), std::istreambuf_iterator<char>());
    // Fields after the command's closing parenthesis: state is field 3, utime 14, stime 15.
    const size_t stClose = kText.rfind(')');
    if (stClose == std::string::npos)
        return -1.0;
    // The command name may itself hold spaces and parentheses, so counting starts after the last
    // ')' and the space behind it.
    std::istringstream kFields(kText.substr(stClose + 2));
    std::string kField;
    unsigned long long ulUser = 0;
    unsigned long long ulSystem = 0;
    for (int iField = 3; iField <= 15 && kFields >> kField; ++iField)
    {
        if (iField == 14)
            ulUser = std::stoull(kField);
        if (iField == 15)
            ulSystem = std::stoull(kField);
    }
    return double(ulUser + ulSystem) / double(sysconf(_SC_CLK_TCK));
}

bool ProgramRun::Wait(std::chrono::milliseconds kTimeout, int& iExitCode, double& dCpuSeconds)
{
    const auto kEnd = std::chrono::steady_clock::now() + kTimeout;
    while (m_iPid > 0)
    {
        int iStatus = 0;
        rusage kUsage = {};
        if (wait4(m_iPid, &iStatus, WNOHANG, &kUsage) == m_iPid)
        {
            // Once reaped, the id may be given to another process, so it is forgotten at once; a
            // second Wait returns false.
            m_iPid = -1;
            iExitCode = WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
            dCpuSeconds = double(kUsage.ru_utime.tv_sec + kUsage.ru_stime.tv_sec) +
                          double(kUsage.ru_utime.tv_usec + kUsage.ru_stime.tv_usec) / 1e6;
            return true;
        }
        // The deadline is tested after wait4, so even a zero timeout notices a program that has
        // already ended.
        if (std::chrono::steady_clock::now() >= kEnd)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}
