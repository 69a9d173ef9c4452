/*
 * Sets and releases the data of a shader constant map entry; m_bOwnsData decides whether the
 * engine buffer is freed or the caller's pointer is merely dropped.
 */
#include "NiD3DConstantMapEntry.h"

#include <cstring>

#include "NiEngineAlloc.h"

NiD3DConstantMapEntry::~NiD3DConstantMapEntry()
{
    FreeData();
}

void NiD3DConstantMapEntry::FreeData()
{
    if (m_bOwnsData)
        NiEngineFree(const_cast<void*>(m_pvData));
    m_pvData = nullptr;
    m_bOwnsData = false;
}

bool NiD3DConstantMapEntry::SetData(std::uint32_t uiSize, std::uint32_t uiStride, const void* pvData, bool bCopy)
{
    // The old buffer goes first, so pvData must not point into data this entry already owns.
    FreeData();
    m_uiDataSize = uiSize;
    m_uiDataStride = uiStride;
    if (!pvData || uiSize == 0)
    {
        m_uiDataSize = 0;
        return true;
    }
    if (!bCopy)
    {
        m_pvData = pvData;
        return true;
    }
    void* pvCopy = NiEngineAlloc(uiSize);
    if (!pvCopy)
    {
        m_uiDataSize = 0;
        return false;
    }
    std::memcpy(pvCopy, pvData, uiSize);
    m_pvData = pvCopy;
    m_bOwnsData = true;
    return true;
}
