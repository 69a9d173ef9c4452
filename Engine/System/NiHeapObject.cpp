#include "NiHeapObject.h"

#include "NiEngineAllocator.h"
#include "NiMemoryManager.h"

namespace
{
constexpr size_t kMaxClassRequest = 0xFFFFFFFFu - 64u;

void* ClassAllocate(size_t stSize, size_t stAlignment, NiMemEvent eEvent, bool bSizeKnown)
{
    NiMemoryManager* pkManager = NiMemoryManager::Get();
    if (!pkManager || stSize > kMaxClassRequest || stAlignment > kMaxClassRequest)
        throw std::bad_alloc();
    uint32_t uiSize = stSize == 0 ? 1u : static_cast<uint32_t>(stSize);
    uint32_t uiAlignment = static_cast<uint32_t>(stAlignment);
    void* pvMemory = pkManager->GetAllocator()->Allocate(uiSize, uiAlignment, eEvent, bSizeKnown, nullptr, -1, nullptr);
    if (!pvMemory)
        throw std::bad_alloc();
    return pvMemory;
}

void ClassDeallocate(void* pvMemory, NiMemEvent eEvent, size_t stSize)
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
    return ClassAllocate(stSize, NI_MEM_DEFAULT_ALIGNMENT, eMemClassNew, true);
}

void* NiHeapObject::operator new[](size_t stSize)
{
    return ClassAllocate(stSize, NI_MEM_DEFAULT_ALIGNMENT, eMemClassNewArray, false);
}

void NiHeapObject::operator delete(void* pvMemory, size_t stSize) noexcept
{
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
