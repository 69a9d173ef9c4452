// shellapi.h: the shell's "open this address" call of the Win32 stand-in layer.
//
// Only web addresses are opened: the "open" verb (or none) on an http:// or https:// address starts the
// system browser with an argument vector (never a shell), and only when a display is present; headless, the
// request is recorded (WebDetail.h) and answered as done. Anything else is refused: outside text never chooses
// what program runs. Threads: any. Failure: a result of 32 or less, as the platform's.
#pragma once

#include <windows.h>

#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_NOASSOC 31

extern "C"
{
    HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                                   LPCSTR lpDirectory, INT nShowCmd);
}
