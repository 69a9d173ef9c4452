/*
 * Stores geometry pointers in one block whose size changes only in SetAllocatedSize. That method
 * reports no result, so Add compares the sizes again afterwards to learn whether there is room,
 * and drops the pointer when there is none.
 */
#include "NiVisibleArray.h"

#include "NiEngineAlloc.h"

#include <cstring>

NiVisibleArray::NiVisibleArray(std::uint32_t uiInitialSize, std::uint32_t uiGrowBy) : m_uiGrowBy(uiGrowBy)
{
    SetAllocatedSize(uiInitialSize);
}

NiVisibleArray::~NiVisibleArray()
{
    NiEngineFree(m_pBase);
}

void NiVisibleArray::Add(NiGeometry* pkGeometry)
{
    NiContainerCheck(m_uiCurrentSize <= m_uiAllocatedSize, "m_uiCurrentSize <= m_uiAllocatedSize");
    if (m_uiCurrentSize == m_uiAllocatedSize)
    {
        // A grow-by of 0 would store past the storage; grow by one pointer instead.
        const std::uint32_t uiStep = m_uiGrowBy > 0 ? m_uiGrowBy : 1;
        // Keeps the sum from wrapping: 0xFFFFFFFE plus a step of 4 would give 2, which
        // SetAllocatedSize would take as a request to shrink.
        if (m_uiAllocatedSize > 0xFFFFFFFFu - uiStep)
            return;
        SetAllocatedSize(m_uiAllocatedSize + uiStep);
        if (m_uiCurrentSize == m_uiAllocatedSize)
            return; // the storage could not grow
    }
    NiContainerCheck(m_pBase != nullptr, "m_pBase");
    m_pBase[m_uiCurrentSize++] = pkGeometry;
}

void NiVisibleArray::SetAllocatedSize(std::uint32_t uiAllocatedSize)
{
    if (uiAllocatedSize == m_uiAllocatedSize)
        return;
    NiGeometry** pNewBase = nullptr;
    if (uiAllocatedSize > 0)
    {
        // The new storage is obtained before the old is touched, so a failed allocation leaves the
        // list as it was.
        pNewBase = static_cast<NiGeometry**>(NiEngineAlloc(sizeof(NiGeometry*) * std::size_t(uiAllocatedSize)));
        if (!pNewBase)
            return;
    }
    if (uiAllocatedSize < m_uiCurrentSize)
        m_uiCurrentSize = uiAllocatedSize;
    if (m_uiCurrentSize > 0)
        std::memcpy(pNewBase, m_pBase, sizeof(NiGeometry*) * m_uiCurrentSize);
    NiEngineFree(m_pBase);
    m_pBase = pNewBase;
    m_uiAllocatedSize = uiAllocatedSize;
}
