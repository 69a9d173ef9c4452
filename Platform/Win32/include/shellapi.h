// shellapi.h: the shell calls of the Win32 stand-in layer.
//
// DragAcceptFiles (this layer): a window that accepts dropped files carries WS_EX_ACCEPTFILES in its extended
// style; nothing delivers WM_DROPFILES here, so the flag is bookkeeping only. Threads: the window's thread. An
// unknown window is ignored.
//
// ShellExecuteA and ShellExecuteExA (implemented by Platform/Web, which a program that opens addresses links):
// only web addresses are opened: the "open" verb (or none) on an http:// or https:// address, with no
// parameters, starts the system browser with an argument vector (never a shell), and only when a display is
// present; headless, the request is recorded (WebDetail.h) and answered as done. Anything else is refused:
// outside text never chooses what program runs. The window, folder and show state are accepted and not used.
// ShellExecuteExA with SEE_MASK_NOCLOSEPROCESS gives out the started process's handle (headless: a recorded
// process, finished unless a test marks it running); the caller closes it with CloseHandle.
// Threads: any. Failure: ShellExecuteA returns 32 or less; ShellExecuteExA returns FALSE with the last error
// set and that code in hInstApp, as the platform's.
// Layer principles (Platform/Win32): platform names and real constant values only; no exceptions.
#pragma once

#include "windows.h"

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
    void WINAPI DragAcceptFiles(HWND hWnd, BOOL fAccept);
    HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                                   LPCSTR lpDirectory, INT nShowCmd);
    BOOL WINAPI ShellExecuteExA(SHELLEXECUTEINFOA* pExecInfo);
} // extern "C"
