// NiEngineInitSettings: what NiEngineStartup is given: the allocator to run the engine on, and whether the
// engine deletes that allocator at shut-down. Plain record; the caller owns a record it passes in.
#pragma once

class NiEngineAllocator;

struct NiEngineInitSettings
{
    NiEngineAllocator* m_pkAllocator = nullptr;
    bool m_bAllocatorOwnedByEngine = false;
};
