// NiTSet: an unordered, hole-free array of plain values (pointers or small records copied by assignment).
//
// Slots 0 to GetSize() - 1 all hold elements. Removing an element moves the last one into its slot. Storage grows
// by doubling (1 slot when empty) and comes from the engine allocator; the destructor frees it and touches no
// element. Not thread-safe.
#pragma once

#include "NiContainerCheck.h"
#include "NiEngineAlloc.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

template <class T> class NiTSet
{
    static_assert(std::is_trivially_copyable_v<T>, "NiTSet holds plain values only");

public:
    // Returned by Add when the storage could not grow; never a valid index.
    static constexpr std::uint32_t INVALID_INDEX = 0xFFFFFFFFu;

    explicit NiTSet(std::uint32_t uiInitialSize = 0) { Reallocate(uiInitialSize); }

    ~NiTSet() { NiEngineFree(m_pBase); }

    NiTSet(const NiTSet&) = delete;
    NiTSet& operator=(const NiTSet&) = delete;

    std::uint32_t GetSize() const { return m_uiUsed; }
    std::uint32_t GetAllocatedSize() const { return m_uiAlloced; }

    const T& GetAt(std::uint32_t uiIndex) const
    {
        NiContainerCheck(uiIndex < m_uiUsed, "uiIndex < m_uiUsed");
        return m_pBase[uiIndex];
    }

    T& GetAt(std::uint32_t uiIndex)
    {
        NiContainerCheck(uiIndex < m_uiUsed, "uiIndex < m_uiUsed");
        return m_pBase[uiIndex];
    }

    // Appends a copy of the element; returns its index.
    std::uint32_t Add(const T& kElement)
    {
        if (m_uiUsed == m_uiAlloced)
        {
            if (m_uiAlloced > 0x7FFFFFFFu)
                return INVALID_INDEX;
            Reallocate(m_uiAlloced == 0 ? 1 : m_uiAlloced * 2);
            if (m_uiUsed == m_uiAlloced)
                return INVALID_INDEX;
        }
        m_pBase[m_uiUsed] = kElement;
        return m_uiUsed++;
    }

    // Removes one element; the last element takes its slot.
    void RemoveAt(std::uint32_t uiIndex)
    {
        NiContainerCheck(uiIndex < m_uiUsed, "uiIndex < m_uiUsed");
        m_pBase[uiIndex] = m_pBase[m_uiUsed - 1];
        m_uiUsed--;
    }

    // Resizes the storage to uiCount slots, keeping the elements. A count below the number of elements drops
    // the elements that no longer fit.
    void Reallocate(std::uint32_t uiCount)
    {
        if (uiCount == m_uiAlloced)
            return;
        if (uiCount == 0)
        {
            NiEngineFree(m_pBase);
            m_pBase = nullptr;
            m_uiAlloced = 0;
            m_uiUsed = 0;
            return;
        }
        T* pNewBase = static_cast<T*>(NiEngineAlloc(sizeof(T) * static_cast<std::size_t>(uiCount)));
        if (!pNewBase)
            return;
        if (uiCount < m_uiUsed)
            m_uiUsed = uiCount;
        if (m_uiUsed > 0)
            std::memcpy(static_cast<void*>(pNewBase), m_pBase, sizeof(T) * static_cast<std::size_t>(m_uiUsed));
        NiEngineFree(m_pBase);
        m_pBase = pNewBase;
        m_uiAlloced = uiCount;
    }

private:
    T* m_pBase = nullptr;
    std::uint32_t m_uiAlloced = 0;
    std::uint32_t m_uiUsed = 0;
};
