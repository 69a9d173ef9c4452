// shellapi.h: the shell functions of the Win32 stand-in layer that the client calls (for now DragAcceptFiles).
//
// Purpose: a window that accepts dropped files carries WS_EX_ACCEPTFILES in its extended style; nothing delivers
//          WM_DROPFILES here, so the flag is bookkeeping only.
// Threads: the window's thread. Failure: no result; an unknown window is ignored.
// Layer principles (Platform/Win32): platform names and real constant values only; no exceptions.
#pragma once

#include "windef.h"

extern "C"
{
    void WINAPI DragAcceptFiles(HWND hWnd, BOOL fAccept);
} // extern "C"
