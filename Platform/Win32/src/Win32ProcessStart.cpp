// Starting programs: CreateProcessA over posix_spawn, and the command-line rules it splits arguments by.
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Win32Detail.h"
#include "Win32Internal.h"
#include "Win32ProcessDetail.h"
#include "winbase.h"
#include "winnls.h"

// Starts child programs through posix_spawn and converts between a command line and its arguments.
// CreateProcessA splits the line, settles whether the program is a path or a name to search for,
// spawns it and wraps the pid in a process handle that later reports the exit code. Children
// receive this process's environ, so changes made through SetEnvironmentVariableA reach those
// started afterwards. SplitCommandLine and MakeCommandLine follow the same quoting rules, so
// arguments joined by one come back unchanged from the other.
extern char** environ;

namespace
{

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool NamesFolder(const std::string& kName)
{
    return kName.find_first_of("/\\") != std::string::npos;
}

// The native form of a program or folder path, made absolute so that a new current folder does not change it.
bool NativeAbsolute(const char* pcPath, std::string& kNative)
{
    if (!detail::ResolvePath(pcPath, kNative))
        return false;
    if (!kNative.empty() && kNative[0] != '/')
    {
        // getcwd fails when the current folder does not fit in this buffer, and the call then
        // fails with that error.
        std::string kFolder(4096, '\0');
        if (getcwd(kFolder.data(), kFolder.size()) == nullptr)
        {
            detail::SetLastErrorFromErrno(errno);
            return false;
        }
        // The string is still 4096 long here; without the cut at the terminator the path would
        // continue after zero bytes.
        kFolder.resize(kFolder.find('\0'));
        kNative = kFolder + "/" + kNative;
    }
    return true;
}

BOOL Refuse(DWORD uiError)
{
    SetLastError(uiError);
    return FALSE;
}

} // namespace

// Blanks outside quotes separate arguments, so a "b c" d gives three. A quote left open runs to
// the end of the line, and a line of blanks gives no arguments.
std::vector<std::string> SplitCommandLine(std::string_view kLine)
{
    std::vector<std::string> kArgs;
    size_t i = 0;
    for (;;)
    {
        while (i < kLine.size() && IsBlank(kLine[i]))
            ++i;
        if (i >= kLine.size())
            return kArgs;
        std::string kArg;
        bool bQuoted = false;
        while (i < kLine.size() && (bQuoted || !IsBlank(kLine[i])))
        {
            // Backslashes are counted first because their meaning depends on whether a quote
            // follows the run.
            size_t uiSlashes = 0;
            while (i < kLine.size() && kLine[i] == '\\')
            {
                ++uiSlashes;
                ++i;
            }
            if (i < kLine.size() && kLine[i] == '"')
            {
                // 2n backslashes and a quote: n backslashes and a quote that opens or closes; 2n+1: n and a
                // literal quote.
                kArg.append(uiSlashes / 2, '\\');
                if (uiSlashes % 2 == 1)
                    kArg += '"';
                else if (bQuoted && i + 1 < kLine.size() && kLine[i + 1] == '"')
                {
                    kArg += '"'; // "" inside quotes: a literal quote
                    ++i;
                }
                else
                    bQuoted = !bQuoted;
                ++i;
                continue;
            }
            kArg.append(uiSlashes, '\\');
            if (uiSlashes == 0 && i < kLine.size())
                kArg += kLine[i++];
        }
        // Reached for an empty pair of quotes too, which is how an empty argument is passed.
        kArgs.push_back(std::move(kArg));
    }
}

std::string MakeCommandLine(const std::vector<std::string>& kArgs)
{
    std::string kLine;
    for (const std::string& kArg : kArgs)
    {
        if (!kLine.empty())
            kLine += ' ';
        // An empty argument must be quoted or it would vanish between the blanks.
        if (!kArg.empty() && kArg.find_first_of(" \t\n\v\"") == std::string::npos)
        {
            kLine += kArg;
            continue;
        }
        kLine += '"';
        size_t uiSlashes = 0;
        for (const char c : kArg)
        {
            if (c == '\\')
            {
                ++uiSlashes;
                continue;
            }
            // Backslashes before a quote are doubled and the quote escaped; elsewhere they stand as they are.
            kLine.append(c == '"' ? uiSlashes * 2 + 1 : uiSlashes, '\\');
            uiSlashes = 0;
            kLine += c;
        }
        kLine.append(uiSlashes * 2, '\\'); // before the closing quote
        kLine += '"';
    }
    return kLine;
}

extern "C" BOOL WINAPI CreateProcessA(LPCSTR lpApplicationName, LPSTR lpCommandLine, LPSECURITY_ATTRIBUTES,
                                      LPSECURITY_ATTRIBUTES, BOOL, DWORD, LPVOID lpEnvironment,
                                      LPCSTR lpCurrentDirectory, LPSTARTUPINFOA lpStartupInfo,
                                      LPPROCESS_INFORMATION lpProcessInformation)
{
    // An environment block of the caller's own is refused, not ignored; the unnamed parameters
    // have no effect.
    if (lpProcessInformation == nullptr || lpEnvironment != nullptr ||
        (lpApplicationName == nullptr && lpCommandLine == nullptr))
        return Refuse(ERROR_INVALID_PARAMETER);
    *lpProcessInformation = PROCESS_INFORMATION{};
    if (lpStartupInfo != nullptr && (lpStartupInfo->hStdInput != nullptr || lpStartupInfo->hStdOutput != nullptr ||
                                     lpStartupInfo->hStdError != nullptr))
        return Refuse(ERROR_INVALID_PARAMETER);

    std::vector<std::string> kArgs = SplitCommandLine(lpCommandLine ? lpCommandLine : lpApplicationName);
    if (kArgs.empty())
        return Refuse(ERROR_INVALID_PARAMETER);
    const std::string kName = lpApplicationName ? lpApplicationName : kArgs[0];
    // A bare program name of a command line is looked up in the search path; anything else is a file path.
    const bool bSearch = lpApplicationName == nullptr && !NamesFolder(kName);
    std::string kProgram;
    if (bSearch ? !detail::ToUtf8(CP_ACP, kName, kProgram) : !NativeAbsolute(kName.c_str(), kProgram))
        return FALSE;
    std::string kFolder;
    if (lpCurrentDirectory != nullptr)
    {
        // Checked before spawning so that a bad folder gets its own error code and not whatever
        // the spawn would report.
        struct stat kStat = {};
        if (!NativeAbsolute(lpCurrentDirectory, kFolder))
            return FALSE;
        if (stat(kFolder.c_str(), &kStat) != 0 || !S_ISDIR(kStat.st_mode))
            return Refuse(ERROR_DIRECTORY);
    }

    // These pointers lead into the strings of kArgs, which must stay unchanged until the spawn
    // returns. The list ends with a null pointer.
    std::vector<char*> kArgv;
    kArgv.reserve(kArgs.size() + 1);
    for (std::string& kArg : kArgs)
        kArgv.push_back(kArg.data());
    kArgv.push_back(nullptr);

    posix_spawn_file_actions_t kActions;
    if (posix_spawn_file_actions_init(&kActions) != 0)
        return Refuse(ERROR_NOT_ENOUGH_MEMORY);
    // The folder change happens in the child; this process keeps its own current folder.
    int iError = kFolder.empty() ? 0 : posix_spawn_file_actions_addchdir_np(&kActions, kFolder.c_str());
    pid_t iPid = 0;
    if (iError == 0)
        iError = bSearch ? posix_spawnp(&iPid, kProgram.c_str(), &kActions, nullptr, kArgv.data(), environ)
                         : posix_spawn(&iPid, kProgram.c_str(), &kActions, nullptr, kArgv.data(), environ);
    // Released before the error check so that success and failure both pass through it. The spawn
    // functions return their error number, so errno is not consulted.
    posix_spawn_file_actions_destroy(&kActions);
    if (iError != 0)
        return Refuse(detail::ErrorFromErrno(iError));

    HANDLE hProcess = detail::CreateChildProcessHandle(iPid);
    if (hProcess == nullptr)
        return FALSE;
    // The remaining fields keep the cleared values set at the start.
    lpProcessInformation->hProcess = hProcess;
    lpProcessInformation->dwProcessId = static_cast<DWORD>(iPid);
    return TRUE;
}

extern "C" BOOL WINAPI SetEnvironmentVariableA(LPCSTR lpName, LPCSTR lpValue)
{
    // An equals sign separates name and value in the environment, so a name cannot hold one.
    if (lpName == nullptr || *lpName == '\0' || std::strchr(lpName, '=') != nullptr)
        return Refuse(ERROR_INVALID_PARAMETER);
    // A null value removes the variable; removing one that does not exist also succeeds.
    if ((lpValue != nullptr ? setenv(lpName, lpValue, 1) : unsetenv(lpName)) != 0)
        return Refuse(detail::ErrorFromErrno(errno));
    return TRUE;
}
