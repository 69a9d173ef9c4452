// objbase.h: start-up and shut-down of the component object library of the Win32 stand-in layer.
//
// Purpose: the client initialises the library once on its main thread around its run. There are no component
//          objects in this layer, so the calls only count, per thread: S_OK for the first CoInitialize of a
//          thread, S_FALSE for a nested one; each must be matched by CoUninitialize.
// Threads: any; the count is per thread. Failure: HRESULTs, never exceptions.
// Layer principles (Platform/Win32): platform names and real constant values only; no exceptions.
#pragma once

#include "windef.h"

extern "C"
{
    HRESULT WINAPI CoInitialize(LPVOID pvReserved);
    void WINAPI CoUninitialize(void);
} // extern "C"
