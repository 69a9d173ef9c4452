// NiMemoryManager: the process-wide holder of the active engine allocator.
//
// It exists between memory start-up and memory shut-down (run by NiEngineStartup / NiEngineShutdown); every
// memory front end reads the allocator through it. Outside that time Get() is null, allocations fail (null,
// or the out-of-memory exception of class-level new) and frees do nothing. Start-up and shut-down run on the
// main thread while no other engine thread exists; Get may be called from any thread.
#pragma once

class NiEngineAllocator;

class NiMemoryManager
{
public:
    // Creates the manager for pkAllocator and calls the allocator's Initialize. False (nothing done) when
    // memory start-up already ran and was not shut down, or when pkAllocator is null.
    static bool Startup(NiEngineAllocator* pkAllocator);
    // Calls the allocator's Shutdown and deletes the manager. The allocator object itself stays with its owner.
    static void Shutdown();

    static NiMemoryManager* Get() { return ms_pkManager; }
    static bool IsActive() { return ms_pkManager != nullptr; }

    NiEngineAllocator* GetAllocator() const { return m_pkAllocator; }

    NiMemoryManager(const NiMemoryManager&) = delete;
    NiMemoryManager& operator=(const NiMemoryManager&) = delete;

private:
    explicit NiMemoryManager(NiEngineAllocator* pkAllocator) : m_pkAllocator(pkAllocator) {}

    NiEngineAllocator* m_pkAllocator;

    static NiMemoryManager* ms_pkManager;
};
