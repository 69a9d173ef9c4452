// NiVisibleArray: the culler's list of geometry found visible, append-only between clears.
//
// Holds non-owning pointers; grows by its grow-by step when an append finds it full. When it is emptied and
// refilled is the culler's business. Storage from the engine allocator. Not thread-safe.
#pragma once

#include "NiContainerCheck.h"

#include <cstdint>

class NiGeometry;

class NiVisibleArray
{
public:
    explicit NiVisibleArray(std::uint32_t uiInitialSize = 0, std::uint32_t uiGrowBy = 1);
    ~NiVisibleArray();

    NiVisibleArray(const NiVisibleArray&) = delete;
    NiVisibleArray& operator=(const NiVisibleArray&) = delete;

    std::uint32_t GetCount() const { return m_uiCurrentSize; }
    std::uint32_t GetAllocatedSize() const { return m_uiAllocatedSize; }
    std::uint32_t GetGrowBy() const { return m_uiGrowBy; }
    void SetGrowBy(std::uint32_t uiGrowBy) { m_uiGrowBy = uiGrowBy; }

    NiGeometry* GetAt(std::uint32_t uiIndex) const
    {
        NiContainerCheck(uiIndex < m_uiCurrentSize, "uiIndex < m_uiCurrentSize");
        return m_pBase[uiIndex];
    }

    // Appends one pointer, growing the storage by the grow-by step first when full.
    void Add(NiGeometry* pkGeometry);

    // Sets the storage to n pointers, keeping the first ones; the count drops to n when it was larger.
    void SetAllocatedSize(std::uint32_t uiAllocatedSize);

    // Empties the list; the storage stays for the next fill.
    void RemoveAll() { m_uiCurrentSize = 0; }

private:
    NiGeometry** m_pBase = nullptr;
    std::uint32_t m_uiCurrentSize = 0;
    std::uint32_t m_uiAllocatedSize = 0;
    std::uint32_t m_uiGrowBy = 1;
};
