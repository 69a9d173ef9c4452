// The thread cache's fast path of NiSmallObjectPool, inline for the allocator front ends that take it.
#pragma once

#include <cstring>

#include "NiSmallObjectPool.h"

namespace NiSmallObjectPoolDetail
{
// Cached blocks are chained through their first 8 bytes (every block has at least 8 bytes of room, its
// stride); blocks of some sizes sit 4 bytes off an 8-byte boundary, hence the byte copies.
inline void* NextCachedBlock(void* pvBlock)
{
    void* pvNext;
    std::memcpy(&pvNext, pvBlock, sizeof(pvNext));
    return pvNext;
}

inline void SetNextCachedBlock(void* pvBlock, void* pvNext)
{
    std::memcpy(pvBlock, &pvNext, sizeof(pvNext));
}
} // namespace NiSmallObjectPoolDetail

inline void* NiSmallObjectPool::AllocateCached(uint32_t uiSize)
{
    ThreadCache* pkCache = ms_pkThreadCache;
    if (!pkCache || pkCache->m_uiGeneration != m_uiGeneration)
        return nullptr;
    void* pvBlock = pkCache->m_apvHead[uiSize];
    if (pvBlock)
    {
        pkCache->m_apvHead[uiSize] = NiSmallObjectPoolDetail::NextCachedBlock(pvBlock);
        pkCache->m_ausCount[uiSize]--;
    }
    return pvBlock;
}

inline bool NiSmallObjectPool::FreeCached(void* pvBlock, uint32_t uiSize)
{
    ThreadCache* pkCache = ms_pkThreadCache;
    if (!pkCache || pkCache->m_uiGeneration != m_uiGeneration ||
        pkCache->m_ausCount[uiSize] >= ms_ausCacheCapacity[uiSize])
        return false;
    NiSmallObjectPoolDetail::SetNextCachedBlock(pvBlock, pkCache->m_apvHead[uiSize]);
    pkCache->m_apvHead[uiSize] = pvBlock;
    pkCache->m_ausCount[uiSize]++;
    return true;
}
