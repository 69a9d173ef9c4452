/*
 * Hands out and takes back raw memory through the allocator held by the memory manager. The plain
 * pair tries the pool's fast path first and falls back to the allocator's own calls, which the
 * aligned pair uses directly. Without a memory manager, allocation gives null and freeing does
 * nothing.
 */
#include "NiEngineAlloc.h"

#include "NiEngineAllocator.h"
#include "NiMemoryManager.h"
#include "NiPoolAllocator.inl"

namespace
{
// Sizes travel as 32-bit values; leave room for the size header and rounding of the allocator.
constexpr size_t kMaxEngineRequest = 0xFFFFFFFFu - 64u;

// The full paths stay out of line, so that the front ends' fast paths need no stack frame.
[[gnu::noinline]] void* EngineAllocate(size_t stSize, size_t stAlignment, NiMemEvent eEvent)
{
    NiMemoryManager* pkManager = NiMemoryManager::Get();
    if (!pkManager || stSize > kMaxEngineRequest || stAlignment > kMaxEngineRequest)
        return nullptr;
    // Allocate takes size and alignment by reference and may raise them, so it is given local
    // copies.
    uint32_t uiSize = stSize == 0 ? 1u : static_cast<uint32_t>(stSize);
    uint32_t uiAlignment = static_cast<uint32_t>(stAlignment);
    return pkManager->GetAllocator()->Allocate(uiSize, uiAlignment, eEvent, false, nullptr, -1, nullptr);
}

[[gnu::noinline]] void EngineDeallocate(void* pvMemory, NiMemEvent eEvent)
{
    NiMemoryManager* pkManager = NiMemoryManager::Get();
    if (!pvMemory || !pkManager)
        return;
    // The unknown size matches the false passed for "size known at free" in EngineAllocate.
    pkManager->GetAllocator()->Deallocate(pvMemory, eEvent, NI_MEM_SIZE_UNKNOWN);
}
} // namespace

void* NiEngineAlloc(size_t stSize)
{
    NiMemoryManager* pkManager = NiMemoryManager::Get();
    // A size of 0 wraps to the largest size_t and skips the pool; EngineAllocate then makes it 1.
    if (pkManager && stSize - 1 < NiPoolAllocator::MAX_POOLED_SIZE)
    {
        if (void* pvMemory = NiPoolAllocator::AllocateFast(pkManager->GetAllocator(), uint32_t(stSize), true))
            return pvMemory;
    }
    return EngineAllocate(stSize, NI_MEM_DEFAULT_ALIGNMENT, eMemAlloc);
}

void NiEngineFree(void* pvMemory)
{
    NiMemoryManager* pkManager = NiMemoryManager::Get();
    if (pvMemory && pkManager && NiPoolAllocator::FreeFast(pkManager->GetAllocator(), pvMemory, NI_MEM_SIZE_UNKNOWN))
        return;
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
