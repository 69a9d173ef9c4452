/*
 * Keeps init and shutdown functions in two parallel arrays, of which the first ms_uiCount slots
 * are valid. ms_bStarted decides whether Register only records a library or also runs its init.
 */
#include "NiLibraryRegistry.h"

#include "windows.h"

NiLibraryRegistry::LibraryFunction NiLibraryRegistry::ms_apfnInit[MAX_LIBRARIES] = {};
NiLibraryRegistry::LibraryFunction NiLibraryRegistry::ms_apfnShutdown[MAX_LIBRARIES] = {};
uint32_t NiLibraryRegistry::ms_uiCount = 0;
NiLibraryRegistry::LibraryFunction NiLibraryRegistry::ms_pfnMainInit = nullptr;
NiLibraryRegistry::LibraryFunction NiLibraryRegistry::ms_pfnMainShutdown = nullptr;
bool NiLibraryRegistry::ms_bStarted = false;

bool NiLibraryRegistry::Register(LibraryFunction pfnInit, LibraryFunction pfnShutdown)
{
    // Init is mandatory because StartupLibraries calls it unchecked; a null shutdown is accepted
    // and skipped later.
    if (!pfnInit)
        return false;
    if (ms_uiCount >= MAX_LIBRARIES)
    {
        OutputDebugStringA("NiLibraryRegistry::Register> Failed - the registry holds 16 libraries; "
                           "the library was not registered.\n");
        return false;
    }
    ms_apfnInit[ms_uiCount] = pfnInit;
    ms_apfnShutdown[ms_uiCount] = pfnShutdown;
    ms_uiCount++;
    if (ms_bStarted)
        pfnInit();
    return true;
}

bool NiLibraryRegistry::RegisterOnce(uint32_t& uiCounter, LibraryFunction pfnInit, LibraryFunction pfnShutdown)
{
    // The caller's counter must start at 0, or the library is never registered.
    if (uiCounter++ != 0)
        return true;
    return Register(pfnInit, pfnShutdown);
}

void NiLibraryRegistry::SetMainLibrary(LibraryFunction pfnInit, LibraryFunction pfnShutdown)
{
    ms_pfnMainInit = pfnInit;
    ms_pfnMainShutdown = pfnShutdown;
}

void NiLibraryRegistry::StartupLibraries()
{
    if (ms_pfnMainInit)
        ms_pfnMainInit();
    // The count is read again on each pass, so a library registered by a running init is appended
    // and started by this loop. ms_bStarted is still false then, which keeps Register from
    // starting it twice.
    for (uint32_t ui = 0; ui < ms_uiCount; ui++)
        ms_apfnInit[ui]();
    ms_bStarted = true;
}

void NiLibraryRegistry::ShutdownLibraries()
{
    // Same order as start-up: the libraries were written for it.
    for (uint32_t ui = 0; ui < ms_uiCount; ui++)
    {
        if (ms_apfnShutdown[ui])
            ms_apfnShutdown[ui]();
    }
    if (ms_pfnMainShutdown)
        ms_pfnMainShutdown();
    ms_bStarted = false;
}

// RegisterOnce counters belong to the callers and are not reset here.
void NiLibraryRegistry::RemoveAll()
{
    for (uint32_t ui = 0; ui < MAX_LIBRARIES; ui++)
    {
        ms_apfnInit[ui] = nullptr;
        ms_apfnShutdown[ui] = nullptr;
    }
    ms_uiCount = 0;
    ms_pfnMainInit = nullptr;
    ms_pfnMainShutdown = nullptr;
}
