#include <cstring>
#include <string>

#include <CommandLine.h>
#include <Win32ProcessDetail.h>
#include <Win32WindowDetail.h>
#include <windows.h>

#include "WebDetail.h"
#include "shellapi.h"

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

// Starts the desktop's opener on the address; NULL when it could not be started.
HANDLE StartSystemBrowser(const std::string& kAddress)
{
    std::string kCommandLine = MakeCommandLine({"xdg-open", kAddress});
    STARTUPINFOA kStartup = {};
    kStartup.cb = sizeof(kStartup);
    PROCESS_INFORMATION kInfo = {};
    if (!CreateProcessA(nullptr, kCommandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &kStartup, &kInfo))
        return nullptr;
    if (kInfo.hThread != nullptr)
        CloseHandle(kInfo.hThread);
    return kInfo.hProcess;
}

// The checks and the start behind both shell calls. Returns the shell's result code (above 32 when done). With
// phProcess, the started process's handle (headless: a recorded process) is given out there; without it, the
// handle is closed at once, which leaves the child to be reaped in the background.
INT OpenWebAddress(LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, HANDLE* phProcess)
{
    if (lpOperation != nullptr && std::strcmp(lpOperation, "open") != 0)
        return SE_ERR_NOASSOC;
    if (lpFile == nullptr || (lpParameters != nullptr && lpParameters[0] != '\0'))
        return SE_ERR_ACCESSDENIED;
    const std::string kAddress = lpFile;
    if (!IsWebAddress(kAddress))
        return SE_ERR_ACCESSDENIED;
    HANDLE hProcess = nullptr;
    bool bStarted = false;
    if (detail::IsHeadless())
    {
        if (phProcess != nullptr)
            hProcess = detail::CreateRecordedProcessHandle();
    }
    else
    {
        hProcess = StartSystemBrowser(kAddress);
        if (hProcess == nullptr)
            return SE_ERR_FNF;
        bStarted = true;
        if (phProcess == nullptr)
        {
            CloseHandle(hProcess);
            hProcess = nullptr;
        }
    }
    detail::RecordWebShellOpen(kAddress, bStarted, hProcess);
    if (phProcess != nullptr)
        *phProcess = hProcess;
    return 33;
}

DWORD ErrorOfShellResult(INT iCode)
{
    switch (iCode)
    {
    case SE_ERR_NOASSOC:
        return ERROR_NO_ASSOCIATION;
    case SE_ERR_FNF:
        return ERROR_FILE_NOT_FOUND;
    default:
        return ERROR_ACCESS_DENIED;
    }
}

} // namespace

extern "C" HINSTANCE WINAPI ShellExecuteA(HWND, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters, LPCSTR, INT)
{
    return ShellResult(OpenWebAddress(lpOperation, lpFile, lpParameters, nullptr));
}

extern "C" BOOL WINAPI ShellExecuteExA(SHELLEXECUTEINFOA* pExecInfo)
{
    if (pExecInfo == nullptr || pExecInfo->cbSize != sizeof(SHELLEXECUTEINFOA))
    {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    pExecInfo->hProcess = nullptr;
    // Other mask bits name a class, an item list or a hot key: ways to choose the program, refused.
    const bool bWantProcess = (pExecInfo->fMask & SEE_MASK_NOCLOSEPROCESS) != 0;
    const INT iCode = (pExecInfo->fMask & ~static_cast<ULONG>(SEE_MASK_NOCLOSEPROCESS)) != 0
                          ? SE_ERR_ACCESSDENIED
                          : OpenWebAddress(pExecInfo->lpVerb, pExecInfo->lpFile, pExecInfo->lpParameters,
                                           bWantProcess ? &pExecInfo->hProcess : nullptr);
    pExecInfo->hInstApp = ShellResult(iCode);
    if (iCode <= 32)
    {
        SetLastError(ErrorOfShellResult(iCode));
        return FALSE;
    }
    return TRUE;
}
