// NiTStringMap: a hash map with text keys (zero-terminated bytes).
//
// The hash starts at 0 and takes, for every byte, hash * 33 + the byte as a signed value (bytes above 127 add
// negative numbers), wrapping at 32 bits; the bucket is the hash as u32 modulo the bucket count. Keys compare
// byte for byte, case-sensitive. With copy-keys set the map stores its own copy of each key text (engine heap)
// and frees it with the entry; otherwise it stores the caller's pointer, which must outlive the entry.
// Keys must not be null. Entries come from the heap (NiTStringMap) or the node pool (NiTStringPointerMap).
#pragma once

#include "NiTMap.h"
#include "NiTPointerMap.h"

template <class TVal, class TParent = NiTMap<const char*, TVal>> class NiTStringMap : public TParent
{
public:
    using Item = typename TParent::Item;

    explicit NiTStringMap(std::uint32_t uiHashSize = TParent::DEFAULT_HASH_SIZE, bool bCopyKeys = true)
        : TParent(uiHashSize), m_bCopyKeys(bCopyKeys)
    {
    }

    // Empties the map here, where ClearEntry still frees the copied keys.
    ~NiTStringMap() override { this->RemoveAll(); }

    bool GetCopyKeys() const { return m_bCopyKeys; }

    std::uint32_t HashIndexOf(const char* pcKey) const override
    {
        NiContainerCheck(pcKey != nullptr, "pcKey");
        std::uint32_t uiHash = 0;
        for (const char* pc = pcKey; *pc; pc++)
            uiHash = uiHash * 33 + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(*pc)));
        return uiHash % this->m_uiHashSize;
    }

    bool KeysEqual(const char* pcKey1, const char* pcKey2) const override { return std::strcmp(pcKey1, pcKey2) == 0; }

protected:
    bool StoreEntry(Item* pkItem, const char* pcKey, const TVal& kValue) override
    {
        if (m_bCopyKeys)
        {
            const std::size_t uiLength = std::strlen(pcKey) + 1;
            char* pcCopy = static_cast<char*>(NiEngineAlloc(uiLength));
            NiContainerCheck(pcCopy != nullptr, "pkItem->m_key");
            if (!pcCopy)
                return false;
            std::memcpy(pcCopy, pcKey, uiLength);
            pkItem->m_key = pcCopy;
        }
        else
        {
            pkItem->m_key = pcKey;
        }
        pkItem->m_val = kValue;
        return true;
    }

    void ClearEntry(Item* pkItem) override
    {
        if (m_bCopyKeys)
        {
            NiEngineFree(const_cast<char*>(pkItem->m_key));
            pkItem->m_key = nullptr;
        }
    }

    bool m_bCopyKeys;
};

// The text-keyed map with pooled entries.
template <class TVal> using NiTStringPointerMap = NiTStringMap<TVal, NiTPointerMap<const char*, TVal>>;
