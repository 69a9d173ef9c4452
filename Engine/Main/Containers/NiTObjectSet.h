// NiTObjectSet: an unordered, hole-free set of references to reference-counted objects.
//
// Behaves as NiTSet (slots 0 to GetSize() - 1 all hold elements, removing moves the last element into the freed
// slot, storage grows by doubling) but every stored object gains a reference and every removed one releases it,
// so the objects stay alive as long as the set holds them. Null pointers may be stored and are not counted.
// Not thread-safe. Failure: Add answers INVALID_INDEX when the storage could not grow (nothing is kept).
#pragma once

#include "NiTSet.h"

#include <cstdint>

template <class T> class NiTObjectSet
{
public:
    static constexpr std::uint32_t INVALID_INDEX = NiTSet<T*>::INVALID_INDEX;

    explicit NiTObjectSet(std::uint32_t uiInitialSize = 0) : m_kSet(uiInitialSize) {}
    ~NiTObjectSet() { RemoveAll(); }

    NiTObjectSet(const NiTObjectSet&) = delete;
    NiTObjectSet& operator=(const NiTObjectSet&) = delete;

    std::uint32_t GetSize() const { return m_kSet.GetSize(); }
    std::uint32_t GetAllocatedSize() const { return m_kSet.GetAllocatedSize(); }
    T* GetAt(std::uint32_t uiIndex) const { return m_kSet.GetAt(uiIndex); }

    // Appends the object with one reference; returns its index.
    std::uint32_t Add(T* pkObject)
    {
        const std::uint32_t uiIndex = m_kSet.Add(pkObject);
        if (uiIndex != INVALID_INDEX && pkObject)
            pkObject->AddRef();
        return uiIndex;
    }

    // Removes one element (the last element takes its slot) and releases its reference.
    void RemoveAt(std::uint32_t uiIndex)
    {
        T* pkObject = m_kSet.GetAt(uiIndex);
        m_kSet.RemoveAt(uiIndex);
        if (pkObject)
            pkObject->Release();
    }

    // Releases every element, last first; the storage stays.
    void RemoveAll()
    {
        while (m_kSet.GetSize() > 0)
            RemoveAt(m_kSet.GetSize() - 1);
    }

private:
    NiTSet<T*> m_kSet;
};
