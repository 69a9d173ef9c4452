// winuser_input.h: the text-input part of the window system: the keyboard layout, the system caret, the
// clipboard (CF_TEXT), the Windows version, and global memory blocks for clipboard data.
//
// Purpose: what an input-method client needs around its edit boxes. The keyboard layout comes from a setting
//          (detail::SetKeyboardLayout in Win32WindowDetail.h; by default the layout of the ANSI code page's
//          language), and changing it posts WM_INPUTLANGCHANGE. The caret is stored per thread (one caret, as on
//          the platform) and drawn by no one: the program reads it back. The clipboard is SDL2's when a display
//          is up, else an in-process one; CF_TEXT is text of the ANSI code page.
// Threads: any thread; the clipboard is one for the process. Failure: FALSE / NULL with the last-error code set.
// Layer principles (Platform/Win32): platform names and real constant values only; no exceptions.
#pragma once

#include "windef.h"

#define CF_TEXT 1

#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)

extern "C"
{

    // The layout of the calling thread (any thread id reads the process's setting).
    HKL WINAPI GetKeyboardLayout(DWORD idThread);
    // Major version in the low byte, minor in the next; the top bit clear on NT-based systems (always here).
    DWORD WINAPI GetVersion(void);

    // The system caret of the calling thread: one at a time, owned by a window.
    BOOL WINAPI CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight);
    BOOL WINAPI DestroyCaret(void);
    BOOL WINAPI SetCaretPos(int X, int Y);
    BOOL WINAPI GetCaretPos(LPPOINT lpPoint);
    BOOL WINAPI ShowCaret(HWND hWnd);
    BOOL WINAPI HideCaret(HWND hWnd);

    // The clipboard: opened by one window (or task) at a time.
    BOOL WINAPI OpenClipboard(HWND hWndNewOwner);
    BOOL WINAPI CloseClipboard(void);
    BOOL WINAPI EmptyClipboard(void);
    BOOL WINAPI IsClipboardFormatAvailable(UINT format);
    // The clipboard keeps the block; the caller must not free it.
    HANDLE WINAPI GetClipboardData(UINT uFormat);
    // The clipboard takes the block (a GlobalAlloc block of text for CF_TEXT).
    HANDLE WINAPI SetClipboardData(UINT uFormat, HANDLE hMem);

    HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
    HGLOBAL WINAPI GlobalFree(HGLOBAL hMem);
    LPVOID WINAPI GlobalLock(HGLOBAL hMem);
    BOOL WINAPI GlobalUnlock(HGLOBAL hMem);
    SIZE_T WINAPI GlobalSize(HGLOBAL hMem);

} // extern "C"
