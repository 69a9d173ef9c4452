#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <string>
#include <thread>

#include <Win32WindowDetail.h>

#include "WebDetail.h"
#include "shellapi.h"

extern char** environ;

namespace
{

HINSTANCE ShellResult(INT iCode)
{
    return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(iCode));
}

bool HasPrefixNoCase(const std::string& kText, const char* pcPrefix)
{
    const size_t uiLength = std::strlen(pcPrefix);
    return kText.size() > uiLength && strncasecmp(kText.c_str(), pcPrefix, uiLength) == 0;
}

// An http or https address with something after the scheme and no blank or control character in it.
bool IsWebAddress(const std::string& kAddress)
{
    if (!HasPrefixNoCase(kAddress, "http://") && !HasPrefixNoCase(kAddress, "https://"))
        return false;
    for (const char cChar : kAddress)
    {
        const unsigned char ucChar = static_cast<unsigned char>(cChar);
        if (ucChar <= 0x20 || ucChar == 0x7f)
            return false;
    }
    return true;
}

// Starts the desktop's opener on the address; the child is reaped by a detached thread.
bool StartSystemBrowser(const std::string& kAddress)
{
    std::string kProgram = "xdg-open";
    std::string kArgument = kAddress;
    char* apcArgv[] = {kProgram.data(), kArgument.data(), nullptr};
    pid_t iPid = 0;
    if (posix_spawnp(&iPid, kProgram.c_str(), nullptr, nullptr, apcArgv, environ) != 0)
        return false;
    std::thread(
        [iPid]
        {
            int iStatus = 0;
            waitpid(iPid, &iStatus, 0);
        })
        .detach();
    return true;
}

} // namespace

extern "C" HINSTANCE WINAPI ShellExecuteA(HWND, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR, INT)
{
    if (lpOperation != nullptr && std::strcmp(lpOperation, "open") != 0)
        return ShellResult(SE_ERR_NOASSOC);
    if (lpFile == nullptr || (lpParameters != nullptr && lpParameters[0] != '\0'))
        return ShellResult(SE_ERR_ACCESSDENIED);
    const std::string kAddress = lpFile;
    if (!IsWebAddress(kAddress))
        return ShellResult(SE_ERR_ACCESSDENIED);
    if (detail::IsHeadless())
    {
        detail::RecordWebShellOpen(kAddress, false);
        return ShellResult(33);
    }
    if (!StartSystemBrowser(kAddress))
        return ShellResult(SE_ERR_FNF);
    detail::RecordWebShellOpen(kAddress, true);
    return ShellResult(33);
}
