#include "NiEngineAlloc.h"

#include "NiEngineAllocator.h"
#include "NiMemoryManager.h"

namespace
{
// Sizes travel as 32-bit values; leave room for the size header and rounding of the allocator.
constexpr size_t kMaxEngineRequest = 0xFFFFFFFFu - 64u;

void* EngineAllocate(size_t stSize, size_t stAlignment, NiMemEvent eEvent)
{
    NiMemoryManager* pkManager = NiMemoryManager::Get();
    if (!pkManager || stSize > kMaxEngineRequest || stAlignment > kMaxEngineRequest)
        return nullptr;
    uint32_t uiSize = stSize == 0 ? 1u : static_cast<uint32_t>(stSize);
    uint32_t uiAlignment = static_cast<uint32_t>(stAlignment);
    return pkManager->GetAllocator()->Allocate(uiSize, uiAlignment, eEvent, false, nullptr, -1, nullptr);
}

void EngineDeallocate(void* pvMemory, NiMemEvent eEvent)
{
    NiMemoryManager* pkManager = NiMemoryManager::Get();
    if (!pvMemory || !pkManager)
        return;
    pkManager->GetAllocator()->Deallocate(pvMemory, eEvent, NI_MEM_SIZE_UNKNOWN);
}
} // namespace

void* NiEngineAlloc(size_t stSize)
{
    return EngineAllocate(stSize, NI_MEM_DEFAULT_ALIGNMENT, eMemAlloc);
}

void NiEngineFree(void* pvMemory)
{
    EngineDeallocate(pvMemory, eMemFree);
}

void* NiEngineAlignedAlloc(size_t stSize, size_t stAlignment)
{
    return EngineAllocate(stSize, stAlignment, eMemAlignedAlloc);
}

void NiEngineAlignedFree(void* pvMemory)
{
    EngineDeallocate(pvMemory, eMemAlignedFree);
}
