#include "NiMemoryManager.h"

#include <new>

#include "NiEngineAllocator.h"

NiMemoryManager* NiMemoryManager::ms_pkManager = nullptr;

bool NiMemoryManager::Startup(NiEngineAllocator* pkAllocator)
{
    if (ms_pkManager || !pkAllocator)
        return false;
    // The manager itself comes from the run time's heap: the engine allocator is not running yet.
    NiMemoryManager* pkManager = new (std::nothrow) NiMemoryManager(pkAllocator);
    if (!pkManager)
        return false;
    pkAllocator->Initialize();
    ms_pkManager = pkManager;
    return true;
}

void NiMemoryManager::Shutdown()
{
    NiMemoryManager* pkManager = ms_pkManager;
    if (!pkManager)
        return;
    ms_pkManager = nullptr;
    pkManager->m_pkAllocator->Shutdown();
    delete pkManager;
}
