// The fast path of NiPoolAllocator for the memory front ends (NiEngineAlloc, class-level new and delete).
#pragma once

#include <win32crt.h>

#include "NiPoolAllocator.h"
#include "NiSmallObjectPool.inl"

inline void NiPoolAllocator::WriteSizeHeader(uint8_t* pucHeader, uint32_t uiTotal)
{
    // Little-endian, whatever the host.
    pucHeader[0] = static_cast<uint8_t>(uiTotal);
    pucHeader[1] = static_cast<uint8_t>(uiTotal >> 8);
    pucHeader[2] = static_cast<uint8_t>(uiTotal >> 16);
    pucHeader[3] = static_cast<uint8_t>(uiTotal >> 24);
}

inline void* NiPoolAllocator::AllocateHeap(uint32_t uiTotal, uint32_t uiHeapAlignment, bool bHeader)
{
    if (!bHeader)
        return _aligned_malloc(uiTotal, uiHeapAlignment);
    uint8_t* pucBase = static_cast<uint8_t*>(_aligned_malloc(uiTotal + HEADER_SIZE, HEAP_ALIGNMENT));
    if (!pucBase)
        return nullptr;
    WriteSizeHeader(pucBase + HEADER_SIZE, uiTotal);
    return pucBase + 2 * HEADER_SIZE;
}

inline void NiPoolAllocator::FreeHeap(uint8_t* pucBlock, bool bHeader)
{
    _aligned_free(bHeader ? pucBlock - HEADER_SIZE : pucBlock);
}

inline void* NiPoolAllocator::AllocateFast(const NiEngineAllocator* pkAllocator, uint32_t uiSize, bool bHeader)
{
    const uint32_t uiTotal = bHeader ? uiSize + HEADER_SIZE : uiSize;
    if (pkAllocator != ms_pkRunning)
        return nullptr;
    if (uiTotal - 1 >= MAX_POOLED_SIZE)
    {
        // Just above the pools (also a request the header pushed over them): the heap, as the full path does.
        if (uiSize == 0 || uiTotal - (MAX_POOLED_SIZE + 1) >= MAX_FAST_HEAP_SIZE - MAX_POOLED_SIZE)
            return nullptr;
        return AllocateHeap(uiTotal, HEAP_ALIGNMENT, bHeader);
    }
    uint8_t* pucBlock = static_cast<uint8_t*>(ms_pkSmallObjectPool->AllocateCached(uiTotal));
    if (!pucBlock || !bHeader)
        return pucBlock;
    WriteSizeHeader(pucBlock, uiTotal);
    return pucBlock + HEADER_SIZE;
}

inline bool NiPoolAllocator::FreeFast(const NiEngineAllocator* pkAllocator, void* pvMemory, uint32_t uiSize)
{
    if (pkAllocator != ms_pkRunning)
        return false;
    uint8_t* pucBlock = static_cast<uint8_t*>(pvMemory);
    const bool bHeader = uiSize == NI_MEM_SIZE_UNKNOWN;
    if (bHeader)
    {
        pucBlock -= HEADER_SIZE;
        uiSize = static_cast<uint32_t>(pucBlock[0]) | static_cast<uint32_t>(pucBlock[1]) << 8 |
                 static_cast<uint32_t>(pucBlock[2]) << 16 | static_cast<uint32_t>(pucBlock[3]) << 24;
    }
    if (uiSize - 1 < MAX_POOLED_SIZE)
        return ms_pkSmallObjectPool->FreeCached(pucBlock, uiSize);
    if (uiSize - (MAX_POOLED_SIZE + 1) >= MAX_FAST_HEAP_SIZE - MAX_POOLED_SIZE)
        return false;
    FreeHeap(pucBlock, bHeader);
    return true;
}
