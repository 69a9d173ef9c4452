// windows.h: the umbrella header of the Win32 stand-in layer, as code written for the platform includes it.
//
// Purpose: pulls in the basic types, error codes, kernel, code-page, timer and window-system headers, plus the
//          C run-time extras the program calls. Threads and failure: see each header.
// Layer principles (Platform/Win32): platform names and real constant values only; no exceptions; the headers
//          are light (no POSIX or iconv header leaks through them).
#pragma once

#include "mmsystem.h"
#include "win32crt.h"
#include "winbase.h"
#include "windef.h"
#include "winerror.h"
#include "winfiletime.h"
#include "wingdi.h"
#include "winnls.h"
#include "winreg.h"
#include "winuser.h"
