// shellapi.h: the shell's "open this address" calls of the Win32 stand-in layer.
//
// Only web addresses are opened: the "open" verb (or none) on an http:// or https:// address, with no
// parameters, starts the system browser with an argument vector (never a shell), and only when a display is
// present; headless, the request is recorded (WebDetail.h) and answered as done. Anything else is refused:
// outside text never chooses what program runs. The window, folder and show state are accepted and not used.
// ShellExecuteExA with SEE_MASK_NOCLOSEPROCESS gives out the started process's handle (headless: a recorded
// process, finished unless a test marks it running); the caller closes it with CloseHandle.
// Threads: any. Failure: ShellExecuteA returns 32 or less; ShellExecuteExA returns FALSE with the last error
// set and that code in hInstApp, as the platform's.
#pragma once

#include <windows.h>

#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_NOASSOC 31

// Only this mask bit is offered; any other bit is refused.
#define SEE_MASK_NOCLOSEPROCESS 0x00000040

typedef struct _SHELLEXECUTEINFOA
{
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCSTR lpVerb;
    LPCSTR lpFile;
    LPCSTR lpParameters;
    LPCSTR lpDirectory;
    int nShow;
    HINSTANCE hInstApp;
    void* lpIDList;
    LPCSTR lpClass;
    HKEY hkeyClass;
    DWORD dwHotKey;
    union
    {
        HANDLE hIcon;
        HANDLE hMonitor;
    } DUMMYUNIONNAME;
    HANDLE hProcess;
} SHELLEXECUTEINFOA, *LPSHELLEXECUTEINFOA;
typedef SHELLEXECUTEINFOA SHELLEXECUTEINFO;
typedef LPSHELLEXECUTEINFOA LPSHELLEXECUTEINFO;

extern "C"
{
    HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                                   LPCSTR lpDirectory, INT nShowCmd);
    BOOL WINAPI ShellExecuteExA(SHELLEXECUTEINFOA* pExecInfo);
}
