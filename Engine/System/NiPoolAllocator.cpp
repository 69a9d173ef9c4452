/*
 * Serves each request from either the small-object pools or the aligned heap, and finds the way
 * back at free time from the block's total size. That size comes from the caller or from a 4-byte
 * header, so Allocate, Deallocate and Reallocate must agree on which blocks carry one. The pool
 * and the running marker are static: all instances share them, and they are set between Initialize
 * and Shutdown.
 */
#include "NiPoolAllocator.h"

#include <cstring>
#include <new>

#include "NiPoolAllocator.inl"
#include "NiSmallObjectPool.h"
#include "windows.h"

NiSmallObjectPool* NiPoolAllocator::ms_pkSmallObjectPool = nullptr;
const NiEngineAllocator* NiPoolAllocator::ms_pkRunning = nullptr;

namespace
{
constexpr uint32_t kHeapAlignment = NiPoolAllocator::HEAP_ALIGNMENT;
// Largest request that still leaves room for the header and the heap padding in 32 bits.
constexpr uint32_t kMaxRequest = 0xFFFFFFFFu - 64u;

bool IsAlignedEvent(NiMemEvent eEvent)
{
    return eEvent == eMemAlignedAlloc || eEvent == eMemAlignedRealloc;
}

uint32_t HeapAlignmentFor(uint32_t uiAlignment)
{
    return uiAlignment < kHeapAlignment ? kHeapAlignment : uiAlignment;
}

uint32_t ReadSizeHeader(const uint8_t* pucHeader)
{
    // The bytes 30 01 00 00 (hex) read back as 304, the total of a 300-byte request.
    return static_cast<uint32_t>(pucHeader[0]) | static_cast<uint32_t>(pucHeader[1]) << 8 |
           static_cast<uint32_t>(pucHeader[2]) << 16 | static_cast<uint32_t>(pucHeader[3]) << 24;
}
} // namespace

NiPoolAllocator::~NiPoolAllocator() = default;

bool NiPoolAllocator::UsesHeader(uint32_t uiAlignment, NiMemEvent eEvent, bool bSizeKnownAtFree)
{
    // Reallocate applies this rule again to an existing block, so its arguments must lead to the
    // same answer as at the block's allocation.
    return uiAlignment == NI_MEM_DEFAULT_ALIGNMENT && !bSizeKnownAtFree && !IsAlignedEvent(eEvent);
}

void NiPoolAllocator::Initialize()
{
    if (!ms_pkSmallObjectPool)
        ms_pkSmallObjectPool = new (std::nothrow) NiSmallObjectPool;
    // If the pool could not be created the marker stays null, which keeps the fast path closed.
    ms_pkRunning = ms_pkSmallObjectPool ? this : nullptr;
}

void NiPoolAllocator::Shutdown()
{
    // Close the fast path before the pool behind it goes away.
    ms_pkRunning = nullptr;
    delete ms_pkSmallObjectPool;
    ms_pkSmallObjectPool = nullptr;
}

void* NiPoolAllocator::Allocate(uint32_t& uiSize, uint32_t& uiAlignment, NiMemEvent eEvent, bool bSizeKnownAtFree,
                                const char*, int, const char*)
{
    // uiSize is a reference, so the caller sees the 1; FreeBlock maps 0 to 1 as well, so both ends
    // pick the same pool.
    if (uiSize == 0)
        uiSize = 1;
    if (uiSize > kMaxRequest)
        return nullptr;

    const bool bHeader = UsesHeader(uiAlignment, eEvent, bSizeKnownAtFree);
    const uint32_t uiTotal = bHeader ? uiSize + HEADER_SIZE : uiSize;

    if (IsAlignedEvent(eEvent) || uiTotal > MAX_POOLED_SIZE || uiAlignment != NI_MEM_DEFAULT_ALIGNMENT)
        return AllocateHeap(uiTotal, HeapAlignmentFor(uiAlignment), bHeader);

    if (!ms_pkSmallObjectPool)
        return nullptr;
    uint8_t* pucBlock = static_cast<uint8_t*>(ms_pkSmallObjectPool->Allocate(uiTotal));
    if (!pucBlock || !bHeader)
        return pucBlock;
    WriteSizeHeader(pucBlock, uiTotal);
    return pucBlock + HEADER_SIZE;
}

void NiPoolAllocator::FreeBlock(uint8_t* pucBlock, uint32_t uiTotalSize, bool bHeader)
{
    if (uiTotalSize > MAX_POOLED_SIZE)
    {
        FreeHeap(pucBlock, bHeader);
        return;
    }
    if (ms_pkSmallObjectPool)
        ms_pkSmallObjectPool->Free(pucBlock, uiTotalSize == 0 ? 1u : uiTotalSize);
}

void NiPoolAllocator::Deallocate(void* pvMemory, NiMemEvent eEvent, uint32_t uiSizeInBytes)
{
    if (!pvMemory)
        return;
    uint8_t* pucBlock = static_cast<uint8_t*>(pvMemory);
    bool bHeader = false;
    // Aligned events and known sizes mean that the caller's pointer is the block itself.
    if (eEvent != eMemAlignedFree && eEvent != eMemAlignedRealloc && uiSizeInBytes == NI_MEM_SIZE_UNKNOWN)
    {
        pucBlock -= HEADER_SIZE;
        uiSizeInBytes = ReadSizeHeader(pucBlock);
        bHeader = true;
    }
    FreeBlock(pucBlock, uiSizeInBytes, bHeader);
}

void* NiPoolAllocator::Reallocate(void* pvMemory, uint32_t& uiSize, uint32_t& uiAlignment, NiMemEvent eEvent,
                                  bool bSizeKnownAtFree, uint32_t uiOldSize, const char* pcSourceFile, int iSourceLine,
                                  const char* pcFunction)
{
    if (!pvMemory)
        return Allocate(uiSize, uiAlignment, eEvent, bSizeKnownAtFree, pcSourceFile, iSourceLine, pcFunction);
    if (uiSize == 0)
        uiSize = 1;
    if (uiSize > kMaxRequest)
        return nullptr;

    const bool bHeader = UsesHeader(uiAlignment, eEvent, bSizeKnownAtFree);
    uint8_t* pucOldBlock = static_cast<uint8_t*>(pvMemory);
    // Old total block size, header included; NI_MEM_SIZE_UNKNOWN for a heap block of unknown size.
    uint32_t uiOldTotal = uiOldSize;
    if (bHeader)
    {
        pucOldBlock -= HEADER_SIZE;
        uiOldTotal = uiOldSize == NI_MEM_SIZE_UNKNOWN ? ReadSizeHeader(pucOldBlock) : uiOldSize + HEADER_SIZE;
    }
    const uint32_t uiNewTotal = bHeader ? uiSize + HEADER_SIZE : uiSize;

    // Shrinking a block with a header: keep it; its header still names the pool it came from.
    if (bHeader && uiOldTotal >= uiNewTotal)
    {
        // The caller learns the real room: a 100-byte block shrunk to 40 reports 100.
        uiSize = uiOldTotal - HEADER_SIZE;
        return pvMemory;
    }

    // The heap can resize a block by itself. This way is taken when both sizes are above the
    // pools, or when the old size is unknown and a copy could not be measured.
    if (IsAlignedEvent(eEvent) || uiOldTotal == NI_MEM_SIZE_UNKNOWN ||
        (uiOldTotal > MAX_POOLED_SIZE && uiNewTotal > MAX_POOLED_SIZE))
    {
        if (!bHeader)
            return _aligned_realloc(pvMemory, uiNewTotal, HeapAlignmentFor(uiAlignment));
        // The heap block starts with 4 bytes of padding before the size header, so a new size of
        // 500 asks for 508 bytes and the caller's memory begins 8 bytes in.
        uint8_t* pucBase = static_cast<uint8_t*>(
            _aligned_realloc(pucOldBlock - HEADER_SIZE, uiNewTotal + HEADER_SIZE, kHeapAlignment));
        if (!pucBase)
            return nullptr;
        WriteSizeHeader(pucBase + HEADER_SIZE, uiNewTotal);
        return pucBase + 2 * HEADER_SIZE;
    }

    // Across the pool boundary or between pools: move the contents, as much as fits.
    void* pvNew = Allocate(uiSize, uiAlignment, eEvent, bSizeKnownAtFree, pcSourceFile, iSourceLine, pcFunction);
    // The old block has not been touched yet, so it stays valid for the caller.
    if (!pvNew)
        return nullptr;
    const uint32_t uiOldUsable = bHeader ? uiOldTotal - HEADER_SIZE : uiOldTotal;
    // The header is left out of the count: growing a 100-byte block to 300 copies 100 bytes and
    // leaves the rest uninitialised.
    std::memcpy(pvNew, pvMemory, uiOldUsable < uiSize ? uiOldUsable : uiSize);
    FreeBlock(pucOldBlock, uiOldTotal, bHeader);
    return pvNew;
}
