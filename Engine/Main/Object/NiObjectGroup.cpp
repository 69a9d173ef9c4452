/*
 * Carves one heap block into consecutive pieces from front to back and counts the pieces, so that
 * the last GiveBack deletes the group together with its block.
 */
#include "NiObjectGroup.h"

#include "NiEngineAlloc.h"

NiObjectGroup::NiObjectGroup(std::uint32_t uiSize) : m_uiSize(0), m_pucBlock(nullptr), m_uiFill(0), m_uiUseCount(0)
{
    if (uiSize > 0)
    {
        m_pucBlock = static_cast<std::uint8_t*>(NiEngineAlloc(uiSize));
        if (m_pucBlock)
            m_uiSize = uiSize;
    }
}

NiObjectGroup::~NiObjectGroup()
{
    NiEngineFree(m_pucBlock);
}

void* NiObjectGroup::Take(std::uint32_t uiBytes)
{
    // Subtracting keeps a huge uiBytes from wrapping a sum; the fill stays at or below the size.
    if (!m_pucBlock || uiBytes > m_uiSize - m_uiFill)
        return nullptr;
    void* pvPiece = m_pucBlock + m_uiFill;
    m_uiFill += uiBytes;
    m_uiUseCount++;
    return pvPiece;
}

void NiObjectGroup::GiveBack(NiObjectGroup* pkGroup)
{
    if (!pkGroup || pkGroup->m_uiUseCount == 0)
        return;
    if (--pkGroup->m_uiUseCount == 0)
        delete pkGroup;
}
