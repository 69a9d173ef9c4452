// The fast path of NiPoolAllocator for the memory front ends (NiEngineAlloc, class-level new and delete).
#pragma once

#include "NiPoolAllocator.h"
#include "NiSmallObjectPool.inl"

inline void* NiPoolAllocator::AllocateFast(const NiEngineAllocator* pkAllocator, uint32_t uiSize, bool bHeader)
{
    const uint32_t uiTotal = bHeader ? uiSize + HEADER_SIZE : uiSize;
    if (pkAllocator != ms_pkRunning || uiTotal - 1 >= MAX_POOLED_SIZE)
        return nullptr;
    uint8_t* pucBlock = static_cast<uint8_t*>(ms_pkSmallObjectPool->AllocateCached(uiTotal));
    if (!pucBlock || !bHeader)
        return pucBlock;
    // The size header, little-endian, as the full path writes it.
    pucBlock[0] = static_cast<uint8_t>(uiTotal);
    pucBlock[1] = static_cast<uint8_t>(uiTotal >> 8);
    pucBlock[2] = 0;
    pucBlock[3] = 0;
    return pucBlock + HEADER_SIZE;
}

inline bool NiPoolAllocator::FreeFast(const NiEngineAllocator* pkAllocator, void* pvMemory, uint32_t uiSize)
{
    if (pkAllocator != ms_pkRunning)
        return false;
    uint8_t* pucBlock = static_cast<uint8_t*>(pvMemory);
    if (uiSize == NI_MEM_SIZE_UNKNOWN)
    {
        pucBlock -= HEADER_SIZE;
        uiSize = static_cast<uint32_t>(pucBlock[0]) | static_cast<uint32_t>(pucBlock[1]) << 8 |
                 static_cast<uint32_t>(pucBlock[2]) << 16 | static_cast<uint32_t>(pucBlock[3]) << 24;
    }
    return uiSize - 1 < MAX_POOLED_SIZE && ms_pkSmallObjectPool->FreeCached(pucBlock, uiSize);
}
