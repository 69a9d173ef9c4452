/*
 * Holds one constant's value in a heap buffer that the entry owns and frees, replacing it only
 * when a larger value arrives.
 */
#include "NiGlobalConstantEntry.h"

#include "NiEngineAlloc.h"

#include <cstring>

NiGlobalConstantEntry::NiGlobalConstantEntry(const NiInternedString& kName, std::uint32_t uiType)
    : m_kName(kName), m_uiType(uiType)
{
}

NiGlobalConstantEntry::~NiGlobalConstantEntry()
{
    NiEngineFree(m_pvData);
}

bool NiGlobalConstantEntry::SetData(std::uint32_t uiSize, const void* pvData)
{
    // Storing 4 bytes over a 16-byte value reuses the buffer and leaves bytes 4 to 15 as they
    // were.
    if (!m_pvData || m_uiDataSize < uiSize)
    {
        const std::uint32_t uiNewSize = m_uiDataSize < uiSize ? uiSize : m_uiDataSize;
        void* pvNew = NiEngineAlloc(uiNewSize);
        if (!pvNew)
            return false;
        std::memset(pvNew, 0, uiNewSize);
        // The old buffer goes only after the new allocation succeeded, so a failure keeps the old
        // value.
        NiEngineFree(m_pvData);
        m_pvData = pvNew;
        m_uiDataSize = uiNewSize;
    }
    if (pvData && uiSize > 0)
        std::memcpy(m_pvData, pvData, uiSize);
    return true;
}
