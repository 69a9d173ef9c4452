/*
 * Connects class-level new and delete to the allocator of NiMemoryManager by two paths.
 * Single-object new and sized delete try the inline pool path first for small sizes; arrays,
 * over-aligned objects and whatever the pool path declines go through ClassAllocate and
 * ClassDeallocate.
 */
#include "NiHeapObject.h"

#include "NiEngineAllocator.h"
#include "NiMemoryManager.h"
#include "NiPoolAllocator.inl"

namespace
{
// Requests up to this limit survive the narrowing to 32 bits unchanged, with 64 bytes of headroom.
constexpr size_t kMaxClassRequest = 0xFFFFFFFFu - 64u;

// The full paths stay out of line, so that the fast paths of new and delete need no stack frame.
[[gnu::noinline]] void* ClassAllocate(size_t stSize, size_t stAlignment, NiMemEvent eEvent, bool bSizeKnown)
{
    NiMemoryManager* pkManager = NiMemoryManager::Get();
    if (!pkManager || stSize > kMaxClassRequest || stAlignment > kMaxClassRequest)
        throw std::bad_alloc();
    // A request for 0 bytes counts as 1, and ClassDeallocate maps 0 the same way so that both
    // sides agree.
    uint32_t uiSize = stSize == 0 ? 1u : static_cast<uint32_t>(stSize);
    uint32_t uiAlignment = static_cast<uint32_t>(stAlignment);
    void* pvMemory = pkManager->GetAllocator()->Allocate(uiSize, uiAlignment, eEvent, bSizeKnown, nullptr, -1, nullptr);
    if (!pvMemory)
        throw std::bad_alloc();
    return pvMemory;
}

[[gnu::noinline]] void ClassDeallocate(void* pvMemory, NiMemEvent eEvent, size_t stSize)
{
    NiMemoryManager* pkManager = NiMemoryManager::Get();
    if (!pvMemory || !pkManager)
        return;
    uint32_t uiSize = stSize == 0 ? 1u : static_cast<uint32_t>(stSize);
    pkManager->GetAllocator()->Deallocate(pvMemory, eEvent, uiSize);
}
} // namespace

void* NiHeapObject::operator new(size_t stSize)
{
    NiMemoryManager* pkManager = NiMemoryManager::Get();
    // One comparison covers 1 to MAX_POOLED_SIZE: for size 0 the unsigned subtraction wraps to the
    // largest value and fails the test.
    if (pkManager && stSize - 1 < NiPoolAllocator::MAX_POOLED_SIZE)
    {
        // Null here is not yet a failure; the full path below tries again and throws if it gets
        // nothing.
        if (void* pvMemory = NiPoolAllocator::AllocateFast(pkManager->GetAllocator(), uint32_t(stSize), false))
            return pvMemory;
    }
    return ClassAllocate(stSize, NI_MEM_DEFAULT_ALIGNMENT, eMemClassNew, true);
}

void* NiHeapObject::operator new[](size_t stSize)
{
    // The matching delete[] receives no size, so the allocator is told that the size will not be
    // known.
    return ClassAllocate(stSize, NI_MEM_DEFAULT_ALIGNMENT, eMemClassNewArray, false);
}

void NiHeapObject::operator delete(void* pvMemory, size_t stSize) noexcept
{
    NiMemoryManager* pkManager = NiMemoryManager::Get();
    // Same size test as in operator new; when FreeFast declines, the full path frees the block.
    if (pvMemory && pkManager && stSize - 1 < NiPoolAllocator::MAX_POOLED_SIZE &&
        NiPoolAllocator::FreeFast(pkManager->GetAllocator(), pvMemory, uint32_t(stSize)))
        return;
    ClassDeallocate(pvMemory, eMemClassDelete, stSize);
}

void NiHeapObject::operator delete[](void* pvMemory) noexcept
{
    ClassDeallocate(pvMemory, eMemClassDeleteArray, NI_MEM_SIZE_UNKNOWN);
}

// Over-aligned classes: the block comes from the aligned heap and goes back there on delete.
void* NiHeapObject::operator new(size_t stSize, std::align_val_t eAlignment)
{
    return ClassAllocate(stSize, static_cast<size_t>(eAlignment), eMemAlignedAlloc, false);
}

void* NiHeapObject::operator new[](size_t stSize, std::align_val_t eAlignment)
{
    return ClassAllocate(stSize, static_cast<size_t>(eAlignment), eMemAlignedAlloc, false);
}

void NiHeapObject::operator delete(void* pvMemory, std::align_val_t) noexcept
{
    ClassDeallocate(pvMemory, eMemAlignedFree, NI_MEM_SIZE_UNKNOWN);
}

void NiHeapObject::operator delete[](void* pvMemory, std::align_val_t) noexcept
{
    ClassDeallocate(pvMemory, eMemAlignedFree, NI_MEM_SIZE_UNKNOWN);
}
