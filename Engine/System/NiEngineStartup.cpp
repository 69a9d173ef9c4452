/*
 * Brings the engine up and down around file-level variables that record what was started and who
 * owns the settings. Start-up settles the settings record, starts memory on its allocator, then
 * starts the libraries; shut-down runs in the reverse order and clears the state, so the engine
 * can be started again.
 */
#include "NiEngineStartup.h"

#include <new>

#include "NiEngineInitSettings.h"
#include "NiLibraryRegistry.h"
#include "NiMemoryManager.h"
#include "NiPoolAllocator.h"

namespace
{
NiEngineInitSettings* s_pkInitSettings = nullptr;
bool s_bEngineOwnsSettings = false;
bool s_bMemoryStarted = false;
bool s_bEngineRunning = false;
} // namespace

void NiEngineStartup(NiEngineInitSettings* pkSettings)
{
    if (s_bEngineRunning)
        return;

    if (pkSettings)
    {
        // Kept by pointer, not copied: the caller's record must stay alive until NiEngineShutdown.
        s_pkInitSettings = pkSettings;
        s_bEngineOwnsSettings = false;
    }
    else
    {
        // Created with the run time's heap: the engine allocator does not run yet.
        NiEngineInitSettings* pkOwned = new (std::nothrow) NiEngineInitSettings;
        if (!pkOwned)
            return;
        pkOwned->m_pkAllocator = new (std::nothrow) NiPoolAllocator;
        pkOwned->m_bAllocatorOwnedByEngine = true;
        if (!pkOwned->m_pkAllocator)
        {
            delete pkOwned;
            // The running flag is still false here, so a later call can try again.
            return;
        }
        s_pkInitSettings = pkOwned;
        s_bEngineOwnsSettings = true;
    }

    // Memory start-up once per run; it is undone by the shut-down, so a later start-up can run it again.
    if (!s_bMemoryStarted)
        s_bMemoryStarted = NiMemoryManager::Startup(s_pkInitSettings->m_pkAllocator);

    NiLibraryRegistry::StartupLibraries();
    s_bEngineRunning = true;
}

void NiEngineShutdown()
{
    if (!s_bEngineRunning)
        return;

    NiLibraryRegistry::ShutdownLibraries();

    if (s_bMemoryStarted)
    {
        NiMemoryManager::Shutdown();
        s_bMemoryStarted = false;
    }

    // Freed only now, since the memory manager ran on this allocator until its shut-down.
    if (s_bEngineOwnsSettings)
    {
        if (s_pkInitSettings->m_bAllocatorOwnedByEngine)
            delete s_pkInitSettings->m_pkAllocator;
        delete s_pkInitSettings;
    }
    s_pkInitSettings = nullptr;
    s_bEngineOwnsSettings = false;
    s_bEngineRunning = false;
}

const NiEngineInitSettings* NiEngineGetInitSettings()
{
    return s_pkInitSettings;
}
