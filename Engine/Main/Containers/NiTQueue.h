// NiTQueue: a first-in first-out ring of elements (pointers or small values).
//
// The ring starts with one slot and doubles whenever an element arrives while it is full; it never shrinks and
// is freed with the queue. Slots not holding an element hold T(). Head is the slot of the oldest element, -1
// when the queue is empty; taking the last element returns the ring to slot 0. Not thread-safe.
#pragma once

#include <cstdint>
#include <memory>

template <class T> class NiTQueue
{
public:
    NiTQueue() : m_pkItems(std::make_unique<T[]>(1)), m_uiAllocated(1), m_iHead(-1), m_uiTail(0) {}
    NiTQueue(const NiTQueue&) = delete;
    NiTQueue& operator=(const NiTQueue&) = delete;

    bool IsEmpty() const { return m_iHead < 0; }
    std::uint32_t GetAllocatedSize() const { return m_uiAllocated; }
    std::int32_t GetHead() const { return m_iHead; }
    std::uint32_t GetTail() const { return m_uiTail; }
    std::uint32_t GetSize() const
    {
        if (m_iHead < 0)
            return 0;
        const std::uint32_t uiHead = static_cast<std::uint32_t>(m_iHead);
        return m_uiTail > uiHead ? m_uiTail - uiHead : m_uiAllocated - uiHead + m_uiTail;
    }

    void Add(const T& kElement)
    {
        if (m_iHead < 0)
        {
            m_pkItems[0] = kElement;
            m_iHead = 0;
            m_uiTail = 1 % m_uiAllocated;
            return;
        }
        if (static_cast<std::uint32_t>(m_iHead) == m_uiTail)
            Grow(m_uiAllocated * 2);
        m_pkItems[m_uiTail] = kElement;
        m_uiTail = (m_uiTail + 1) % m_uiAllocated;
    }

    // The oldest element, taken out of the queue; T() when the queue is empty.
    T Remove()
    {
        if (m_iHead < 0)
            return T();
        const std::uint32_t uiHead = static_cast<std::uint32_t>(m_iHead);
        T kElement = m_pkItems[uiHead];
        m_pkItems[uiHead] = T();
        const std::uint32_t uiNext = (uiHead + 1) % m_uiAllocated;
        if (uiNext == m_uiTail)
        {
            m_iHead = -1;
            m_uiTail = 0;
        }
        else
        {
            m_iHead = static_cast<std::int32_t>(uiNext);
        }
        return kElement;
    }

private:
    // Moves the elements in queue order to the front of a new ring of uiSize slots (never fewer than held).
    void Grow(std::uint32_t uiSize)
    {
        const std::uint32_t uiCount = GetSize();
        auto pkItems = std::make_unique<T[]>(uiSize);
        for (std::uint32_t i = 0; i < uiCount; i++)
            pkItems[i] = m_pkItems[(static_cast<std::uint32_t>(m_iHead) + i) % m_uiAllocated];
        m_pkItems = std::move(pkItems);
        m_uiAllocated = uiSize;
        m_iHead = 0;
        m_uiTail = uiCount % uiSize;
    }

    std::unique_ptr<T[]> m_pkItems;
    std::uint32_t m_uiAllocated;
    std::int32_t m_iHead;
    std::uint32_t m_uiTail;
};
