// NiTArrayBase: the indexed array behind NiTArray (16-bit counts) and NiTLargeArray (32-bit counts).
//
// Slots keep their index: removing an element leaves an empty slot, and compaction is a separate, explicit step.
// The used size is the highest index ever set plus one; the effective size counts the non-empty slots below it.
// An append that finds the array full grows it by the grow-by step.
//
// Two element policies follow from the element type:
//  - plain elements (pointers, integers): the storage is zeroed, a zero/null value is an empty slot, and the
//    array never owns what the elements point to;
//  - object elements (NiRefPtr, interned strings): every slot is a constructed object; storing assigns (an
//    NiRefPtr adds a reference), emptying assigns the empty value (an NiRefPtr releases its object).
// Storage comes from the engine allocator. Not thread-safe: one thread at a time, or under the owner's lock.
#pragma once

#include "NiContainerCheck.h"
#include "NiEngineAlloc.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

template <class T, class TSize> class NiTArrayBase
{
public:
    using ElementType = T;
    using SizeType = TSize;

    // Returned by Add and AddFirstFree when nothing was stored; never a valid index.
    static constexpr TSize INVALID_INDEX = static_cast<TSize>(~TSize(0));

    explicit NiTArrayBase(TSize uiMaxSize = 0, TSize uiGrowBy = 1);
    virtual ~NiTArrayBase();

    NiTArrayBase(const NiTArrayBase&) = delete;
    NiTArrayBase& operator=(const NiTArrayBase&) = delete;

    TSize GetSize() const { return m_uiSize; }
    TSize GetEffectiveSize() const { return m_uiESize; }
    TSize GetAllocatedSize() const { return m_uiMaxSize; }
    TSize GetGrowBy() const { return m_uiGrowBy; }
    void SetGrowBy(TSize uiGrowBy) { m_uiGrowBy = uiGrowBy; }

    // The element at an index below the allocated size (empty slots give the empty value).
    const T& GetAt(TSize uiIndex) const
    {
        NiContainerCheck(uiIndex < m_uiMaxSize, IndexCheckText());
        return m_pBase[uiIndex];
    }

    // Reallocates to exactly uiMaxSize slots; slots at or beyond it are emptied first.
    void SetSize(TSize uiMaxSize);

    // Stores at an index below the allocated size, keeping the used and effective sizes; never grows.
    void SetAt(TSize uiIndex, const T& kElement);

    // Appends at the used size, growing first when full; returns the index.
    TSize Add(const T& kElement);

    // Fills the first empty slot below the used size, else appends; INVALID_INDEX for an empty element.
    TSize AddFirstFree(const T& kElement);

    // Empties one slot and hands its element out (with an NiRefPtr, the array's reference).
    T RemoveAt(TSize uiIndex);

    // Takes one element out and moves the later ones down one slot, keeping their order; the used size falls by
    // one and the storage stays (unlike Compact). The empty value past the used size.
    T RemoveAndClose(TSize uiIndex);

    // Empties every slot, lowest index first; the storage stays.
    void RemoveAll();

    // Closes the holes keeping the order, and trims the storage to the effective size.
    void Compact();

    // Lowers the used size past trailing empty slots; returns the new used size.
    TSize TrimTrailingEmpty();

protected:
    static constexpr bool IsPlain = std::is_trivially_copyable_v<T> && std::is_trivially_default_constructible_v<T>;

    static bool IsEmpty(const T& kElement) { return kElement == T(); }
    static constexpr const char* IndexCheckText()
    {
        return sizeof(TSize) == 2 ? "uiIndex < m_usMaxSize" : "uiIndex < m_uiMaxSize";
    }
    static T* NewStorage(TSize uiCount);
    static void DeleteStorage(T* pBase, TSize uiCount);

    T* m_pBase = nullptr;
    TSize m_uiMaxSize = 0;
    TSize m_uiSize = 0;
    TSize m_uiESize = 0;
    TSize m_uiGrowBy = 0;
};

#include "NiTArrayBase.inl"
