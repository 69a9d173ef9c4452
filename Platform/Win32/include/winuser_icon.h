// The icon and cursor record of the window layer: GetIconInfo answers a cursor's hot spot and two new bitmaps of
// its size, the mask and the colour picture, which the caller deletes with DeleteObject. Cursors of this layer
// always have a colour picture (its mask is one bitmap of the cursor's height). Any thread.
#pragma once

#include "windef.h"
#include "wingdi.h"

#ifndef ERROR_INVALID_CURSOR_HANDLE
#define ERROR_INVALID_CURSOR_HANDLE 1402L
#endif

typedef struct _ICONINFO
{
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
} ICONINFO, *PICONINFO;

#ifdef __cplusplus
extern "C"
{
#endif
    // FALSE with ERROR_INVALID_CURSOR_HANDLE for a handle that is no cursor, ERROR_INVALID_PARAMETER for null.
    BOOL WINAPI GetIconInfo(HICON hIcon, PICONINFO piconinfo);
#ifdef __cplusplus
}
#endif
