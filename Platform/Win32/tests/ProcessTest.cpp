// Process handles: a real child read while it runs and after it ended (exit status, signal), waits on it, the
// background reaping of a child whose handle was closed early, and the recorded processes tests drive.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "CommandLine.h"
#include "TestFolder.h"
#include "Win32ProcessDetail.h"
#include "windows.h"

extern char** environ;

namespace
{

// A shell child that waits for a line on its standard input (or its end) before running its script, so the
// test decides when it may end.
class GatedChild
{
public:
    // Starts the shell with the pipe's read end as its standard input. If the pipe or the spawn
    // fails, the pid stays 0, which callers check with ASSERT_GT.
    explicit GatedChild(const std::string& kScript)
    {
        int aiPipe[2];
        // Close-on-exec keeps the write end out of the child. If the child held it too, closing
        // the gate here would never give it an end of input.
        if (pipe2(aiPipe, O_CLOEXEC) != 0)
            return;
        m_iGate = aiPipe[1];
        posix_spawn_file_actions_t kActions;
        posix_spawn_file_actions_init(&kActions);
        // The copy made by dup2 does not carry the close-on-exec flag, so standard input survives
        // the exec.
        posix_spawn_file_actions_adddup2(&kActions, aiPipe[0], 0);
        std::string kShell = "/bin/sh";
        std::string kDashC = "-c";
        // "read line" returns on end of input as well, and the semicolon runs the script whatever
        // read returned.
        std::string kCommand = "read line; " + kScript;
        char* apcArgv[] = {kShell.data(), kDashC.data(), kCommand.data(), nullptr};
        if (posix_spawn(&m_iPid, kShell.c_str(), &kActions, nullptr, apcArgv, environ) != 0)
            m_iPid = 0;
        posix_spawn_file_actions_destroy(&kActions);
        close(aiPipe[0]);
    }
    // Opens the gate so that a test which stops early does not leave the child waiting forever. It
    // does not wait for the child or reap it.
    ~GatedChild() { Open(); }
    // A copy would close the same descriptor a second time.
    GatedChild(const GatedChild&) = delete;
    GatedChild& operator=(const GatedChild&) = delete;

    pid_t Pid() const { return m_iPid; }
    // Lets the child run its script.
    void Open()
    {
        if (m_iGate >= 0)
            close(m_iGate);
        // Makes a second call harmless: tests call Open themselves and the destructor calls it
        // again.
        m_iGate = -1;
    }

private:
    pid_t m_iPid = 0;
    int m_iGate = -1;
};

// The odd starting value shows up in a failed comparison if the call did not write a code.
DWORD ExitCodeOf(HANDLE hProcess)
{
    DWORD uiCode = 0xdeadbeef;
    EXPECT_TRUE(GetExitCodeProcess(hProcess, &uiCode));
    return uiCode;
}

TEST(ProcessTest, AChildReadsStillActiveUntilItEndsThenItsExitStatus)
{
    const struct
    {
        const char* pcScript;
        // A child killed by a signal reports 128 plus the signal number, as shells do: SIGTERM is
        // 15, so 143.
        DWORD uiExitCode;
    } akCases[] = {{"exit 0", 0}, {"exit 7", 7}, {"kill -TERM $$", 128 + 15}};
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcScript);
        GatedChild kChild(kCase.pcScript);
        ASSERT_GT(kChild.Pid(), 0);
        HANDLE hProcess = detail::CreateChildProcessHandle(kChild.Pid());
        ASSERT_NE(hProcess, nullptr);

        EXPECT_EQ(ExitCodeOf(hProcess), STILL_ACTIVE);
        // The gate is still closed, so the child cannot end during these 20 ms and the timeout is
        // certain.
        EXPECT_EQ(WaitForSingleObject(hProcess, 20), static_cast<DWORD>(WAIT_TIMEOUT));

        kChild.Open();
        EXPECT_EQ(WaitForSingleObject(hProcess, 10000), WAIT_OBJECT_0);
        EXPECT_EQ(ExitCodeOf(hProcess), kCase.uiExitCode);
        EXPECT_EQ(ExitCodeOf(hProcess), kCase.uiExitCode); // kept after the child was reaped
        EXPECT_TRUE(CloseHandle(hProcess));
    }
}

TEST(ProcessTest, AnInfiniteWaitEndsWhenTheChildEnds)
{
    GatedChild kChild("exit 3");
    ASSERT_GT(kChild.Pid(), 0);
    HANDLE hProcess = detail::CreateChildProcessHandle(kChild.Pid());
    // Never signalled, so the wait below can only end through the process at index 1.
    HANDLE hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::thread kOpener(
        [&]
        {
            Sleep(30);
            kChild.Open();
        });
    const HANDLE ahObjects[] = {hEvent, hProcess};
    EXPECT_EQ(WaitForMultipleObjects(2, ahObjects, FALSE, INFINITE), WAIT_OBJECT_0 + 1);
    // The thread uses kChild by reference and must be finished before that object goes out of
    // scope.
    kOpener.join();
    EXPECT_EQ(ExitCodeOf(hProcess), 3u);
    CloseHandle(hEvent);
    CloseHandle(hProcess);
}

TEST(ProcessTest, AChildWhoseHandleWasClosedIsStillReaped)
{
    GatedChild kChild("exit 0");
    ASSERT_GT(kChild.Pid(), 0);
    // The /proc entry lasts until the child has been reaped, not merely until it has ended, which
    // makes reaping visible from outside.
    const std::filesystem::path kEntry = "/proc/" + std::to_string(kChild.Pid());
    HANDLE hProcess = detail::CreateChildProcessHandle(kChild.Pid());
    EXPECT_TRUE(CloseHandle(hProcess));
    // Closing the handle must not end the child, which is still held at its gate.
    EXPECT_TRUE(std::filesystem::exists(kEntry));
    kChild.Open();
    // An unreaped child would stay behind as a zombie with its entry.
    for (int i = 0; i < 1000 && std::filesystem::exists(kEntry); ++i)
        Sleep(10);
    // The loop allows about ten seconds, since reaping happens in the background at no fixed
    // moment.
    EXPECT_FALSE(std::filesystem::exists(kEntry));
}

TEST(ProcessTest, ARecordedProcessRunsWhileATestSaysSo)
{
    HANDLE hProcess = detail::CreateRecordedProcessHandle();
    ASSERT_NE(hProcess, nullptr);
    // A new recorded process counts as ended with code 0 until a test sets it running.
    EXPECT_EQ(ExitCodeOf(hProcess), 0u);
    EXPECT_EQ(WaitForSingleObject(hProcess, 0), WAIT_OBJECT_0);

    ASSERT_TRUE(detail::SetRecordedProcessState(hProcess, true));
    EXPECT_EQ(ExitCodeOf(hProcess), STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));

    // Ends the process from another thread while the main one is waiting, so the wait has to be
    // woken by the state change. The last argument becomes the exit code.
    std::thread kFinisher(
        [hProcess]
        {
            Sleep(20);
            detail::SetRecordedProcessState(hProcess, false, 5);
        });
    EXPECT_EQ(WaitForSingleObject(hProcess, 10000), WAIT_OBJECT_0);
    kFinisher.join();
    EXPECT_EQ(ExitCodeOf(hProcess), 5u);
    EXPECT_TRUE(CloseHandle(hProcess));
}

TEST(ProcessTest, OtherHandlesAreRefused)
{
    HANDLE hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    DWORD uiCode = 0;
    for (HANDLE hWrong : {hEvent, static_cast<HANDLE>(nullptr)})
    {
        // Clears the error so that the value left by the previous handle cannot satisfy the check.
        SetLastError(0);
        EXPECT_FALSE(GetExitCodeProcess(hWrong, &uiCode));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
        EXPECT_FALSE(detail::SetRecordedProcessState(hWrong, true));
    }
    CloseHandle(hEvent);

    HANDLE hProcess = detail::CreateRecordedProcessHandle();
    EXPECT_FALSE(GetExitCodeProcess(hProcess, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    CloseHandle(hProcess);

    GatedChild kChild("exit 0");
    HANDLE hChild = detail::CreateChildProcessHandle(kChild.Pid());
    EXPECT_FALSE(detail::SetRecordedProcessState(hChild, false)); // a real child's state is its own
    kChild.Open();
    CloseHandle(hChild);

    EXPECT_EQ(detail::CreateChildProcessHandle(0), nullptr);
    EXPECT_EQ(ExitCodeOf(GetCurrentProcess()), STILL_ACTIVE); // the pseudo handle of this process
}

} // namespace

TEST(ProcessTest, CommandLinesSplitByThePlatformsRules)
{
    const struct
    {
        const char* pcLine;
        std::vector<std::string> kArgs;
    } akCases[] = {
        {"a b\tc", {"a", "b", "c"}},
        {"  \"a b\"  c ", {"a b", "c"}},
        {"a\\\\b c\\", {"a\\\\b", "c\\"}}, // backslashes not before a quote stand as they are
        {"\"a\\\\\" b", {"a\\", "b"}},     // 2n before a quote: n, and the quote closes
        {"a\\\"b", {"a\"b"}},              // 2n+1: n and a literal quote
        {"\"a\"\"b\"", {"a\"b"}},          // "" inside quotes
        {"x\"y z\"w", {"xy zw"}},
        {"\"\"", {""}},
        {"   ", {}},
    };
    // An empty pair of quotes gives one empty argument, whereas a line of blanks gives none at
    // all.
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcLine);
        EXPECT_EQ(SplitCommandLine(kCase.pcLine), kCase.kArgs);
    }
    // Arguments that break under careless quoting: an empty one, quotes, a lone tab, and a
    // trailing backslash that would escape a closing quote unless doubled. Splitting the built
    // line must return the same list.
    const std::vector<std::string> kArgs = {"prog", "", "a b", "q\"x", "tail\\", "\\\"", "in\\side", "\t"};
    EXPECT_EQ(SplitCommandLine(MakeCommandLine(kArgs)), kArgs);
}

TEST(ProcessTest, CreateProcessStartsAProgramWithExactlyItsArguments)
{
    TestFolder kFolder;
    // The "sh" after the script becomes $0, so "$@" starts at "a b". printf repeats its format for
    // each argument, and the brackets show where each one begins and ends. The last argument would
    // be run as a command if the line were ever pasted into a shell unquoted.
    std::string kLine = MakeCommandLine(
        {"sh", "-c", "printf '[%s]' \"$@\" > out.txt; exit 4", "sh", "a b", "q\"x", "back\\", "; rm -rf /"});
    STARTUPINFOA kStartup = {};
    kStartup.cb = sizeof(kStartup);
    PROCESS_INFORMATION kInfo = {};
    // The folder is passed as the working directory, which is why the script's relative out.txt
    // can be read back from kFolder.
    ASSERT_TRUE(CreateProcessA("/bin/sh", kLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               kFolder.ProgramPath().c_str(), &kStartup, &kInfo));
    EXPECT_GT(kInfo.dwProcessId, 0u);
    ASSERT_EQ(WaitForSingleObject(kInfo.hProcess, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(ExitCodeOf(kInfo.hProcess), 4u);
    EXPECT_TRUE(CloseHandle(kInfo.hProcess));
    EXPECT_EQ(kFolder.ReadFile("out.txt"), "[a b][q\"x][back\\][; rm -rf /]");

    // A bare program name is looked up in the search path.
    char acLine[] = "sh -c \"exit 5\"";
    ASSERT_TRUE(CreateProcessA(nullptr, acLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &kInfo));
    ASSERT_EQ(WaitForSingleObject(kInfo.hProcess, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(ExitCodeOf(kInfo.hProcess), 5u);
    CloseHandle(kInfo.hProcess);

    const std::string kMissing = kFolder.ProgramPath("absent");
    EXPECT_FALSE(
        CreateProcessA(kMissing.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &kInfo));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // kInfo still held the handle closed above, so this shows that a failed start clears the
    // structure.
    EXPECT_EQ(kInfo.hProcess, nullptr);
    EXPECT_FALSE(
        CreateProcessA("/bin/sh", nullptr, nullptr, nullptr, FALSE, 0, nullptr, kMissing.c_str(), nullptr, &kInfo));
    // The program itself exists here, so the error has to name the missing working directory and
    // differ from the one for a missing program.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
}

TEST(ProcessTest, AStartedProgramInheritsTheEnvironmentVariablesSetBeforehand)
{
    TestFolder kFolder;
    // Set in this process only. The child sees it because the null environment argument makes it
    // inherit the current variables.
    ASSERT_TRUE(SetEnvironmentVariableA("TALUVESTA_PROCESS_TEST", "set value"));
    // Quoted twice: the splitter turns each \" into a plain quote, and the shell then reads those
    // quotes around the variables. ${NAME-unset} gives "unset" only for a variable that does not
    // exist, so one that was merely emptied would print nothing.
    char acLine[] = "sh -c \"printf '%s|%s' \\\"$TALUVESTA_PROCESS_TEST\\\" \\\"${TALUVESTA_PROCESS_GONE-unset}\\\" > "
                    "env.txt\"";
    // Set first and then removed with a null value, so the removal has something to act on.
    ASSERT_TRUE(SetEnvironmentVariableA("TALUVESTA_PROCESS_GONE", "x"));
    ASSERT_TRUE(SetEnvironmentVariableA("TALUVESTA_PROCESS_GONE", nullptr));
    PROCESS_INFORMATION kInfo = {};
    ASSERT_TRUE(CreateProcessA(nullptr, acLine, nullptr, nullptr, FALSE, 0, nullptr, kFolder.ProgramPath().c_str(),
                               nullptr, &kInfo));
    ASSERT_EQ(WaitForSingleObject(kInfo.hProcess, 10000), WAIT_OBJECT_0);
    CloseHandle(kInfo.hProcess);
    EXPECT_EQ(kFolder.ReadFile("env.txt"), "set value|unset");
    EXPECT_TRUE(SetEnvironmentVariableA("TALUVESTA_PROCESS_TEST", nullptr));

    // A name must be present, not empty and free of '=', the character that separates name and
    // value in the environment.
    for (const char* pcName : {static_cast<const char*>(nullptr), "", "A=B"})
    {
        EXPECT_FALSE(SetEnvironmentVariableA(pcName, "v"));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
}
