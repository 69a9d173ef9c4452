// NiTMapBase: the engine's chained hash map with a fixed number of buckets (37 unless the owner says otherwise).
//
// Hashing, key comparison and the storing, clearing, creating and deleting of entries are virtual operations,
// so that one map type can hash text, copy keys or take its entries from the shared node pool. Concrete maps:
// NiTMap (entries from the engine heap), NiTPointerMap (entries from NiTNodePool) and NiTStringMap (text keys).
// A new entry becomes the head of its bucket, so iteration (buckets in increasing index, each from head to end)
// meets the newest entry of a bucket first. Values are copied by assignment; an NiRefPtr value adds a reference
// when stored and releases it when replaced or removed.
// Not thread-safe: an instance belongs to one thread at a time or to its owner's lock.
#pragma once

#include "NiContainerCheck.h"
#include "NiEngineAlloc.h"
#include "NiHeapObject.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

// One entry: next entry of the bucket, key, value (the node layout shared with the lists).
template <class TKey, class TVal> struct NiTMapItem : public NiHeapObject
{
    NiTMapItem* m_pkNext = nullptr;
    TKey m_key{};
    TVal m_val{};
};

// Default hashing and comparison of non-text keys: integers and pointers by value (as u32), floats truncated
// toward zero; always modulo the bucket count, unsigned.
template <class TKey> struct NiTMapKeyTraits
{
    static std::uint32_t Hash(TKey key)
    {
        if constexpr (std::is_pointer_v<TKey>)
            return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(key));
        else if constexpr (std::is_floating_point_v<TKey>)
        {
            // Values without a 64-bit integer part (NaN, infinities, huge values) would be undefined to
            // convert; they all hash as 0, and KeysEqual still tells them apart.
            if (!(key > -9.2e18 && key < 9.2e18))
                return 0;
            return static_cast<std::uint32_t>(static_cast<std::int64_t>(key));
        }
        else if constexpr (std::is_enum_v<TKey>)
            return static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<std::underlying_type_t<TKey>>>(key));
        else
            return static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<TKey>>(key));
    }
    static bool Equal(TKey key1, TKey key2) { return key1 == key2; }
};

template <class TKey, class TVal> class NiTMapBase
{
public:
    using Item = NiTMapItem<TKey, TVal>;
    using Pos = Item*;

    static constexpr std::uint32_t DEFAULT_HASH_SIZE = 37;

    virtual ~NiTMapBase();

    NiTMapBase(const NiTMapBase&) = delete;
    NiTMapBase& operator=(const NiTMapBase&) = delete;

    // Bucket of a key, below the bucket count.
    virtual std::uint32_t HashIndexOf(TKey key) const;
    virtual bool KeysEqual(TKey key1, TKey key2) const;

    std::uint32_t GetCount() const { return m_uiCount; }
    std::uint32_t GetHashSize() const { return m_uiHashSize; }

    // Copies the value of the key out (an NiRefPtr output gains a reference); false, output untouched, when the
    // key is absent.
    bool GetAt(TKey key, TVal& kValue) const;

    // Inserts the key or replaces the value of the entry that has it (the stored key stays as it was).
    void SetAt(TKey key, const TVal& kValue);

    bool RemoveAt(TKey key);
    void RemoveAll();

    // Iteration: buckets in increasing index, each from its newest entry. Only the entry just returned by
    // GetNext may be removed during an iteration.
    Pos GetFirstPos() const;
    void GetNext(Pos& kPos, TKey& key, TVal& kValue) const;

protected:
    explicit NiTMapBase(std::uint32_t uiHashSize = DEFAULT_HASH_SIZE);

    // Writes key and value into a fresh entry; false when the entry cannot take the key (it is then deleted
    // and nothing is inserted).
    virtual bool StoreEntry(Item* pkItem, TKey key, const TVal& kValue);
    // Releases what the entry owns besides its value, before DeleteEntry.
    virtual void ClearEntry(Item* pkItem);
    // A fresh entry with an empty value, or null when there is no memory.
    virtual Item* NewEntry() = 0;
    // Empties the value and frees the entry.
    virtual void DeleteEntry(Item* pkItem) = 0;

    Pos FirstPosFrom(std::uint32_t uiBucket) const;

    std::uint32_t m_uiHashSize = 0;
    Item** m_ppkHashTable = nullptr;
    std::uint32_t m_uiCount = 0;
};

#include "NiTMapBase.inl"
