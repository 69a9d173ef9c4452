// Bodies of NiTMapBase; included by NiTMapBase.h only.

template <class TKey, class TVal> NiTMapBase<TKey, TVal>::NiTMapBase(std::uint32_t uiHashSize)
{
    // A map without buckets could only divide by zero; it gets one bucket.
    if (uiHashSize == 0)
        uiHashSize = 1;
    m_ppkHashTable = static_cast<Item**>(NiEngineAlloc(sizeof(Item*) * static_cast<std::size_t>(uiHashSize)));
    NiContainerCheck(m_ppkHashTable != nullptr, "m_ppkHashTable");
    if (m_ppkHashTable)
    {
        std::memset(m_ppkHashTable, 0, sizeof(Item*) * static_cast<std::size_t>(uiHashSize));
        m_uiHashSize = uiHashSize;
    }
}

template <class TKey, class TVal> NiTMapBase<TKey, TVal>::~NiTMapBase()
{
    // Every concrete map empties itself in its own destructor, where its DeleteEntry still applies.
    NiContainerCheck(m_uiCount == 0, "m_uiCount == 0");
    NiEngineFree(m_ppkHashTable);
}

template <class TKey, class TVal> std::uint32_t NiTMapBase<TKey, TVal>::HashIndexOf(TKey key) const
{
    return NiTMapKeyTraits<TKey>::Hash(key) % m_uiHashSize;
}

template <class TKey, class TVal> bool NiTMapBase<TKey, TVal>::KeysEqual(TKey key1, TKey key2) const
{
    return NiTMapKeyTraits<TKey>::Equal(key1, key2);
}

template <class TKey, class TVal> bool NiTMapBase<TKey, TVal>::StoreEntry(Item* pkItem, TKey key, const TVal& kValue)
{
    pkItem->m_key = key;
    pkItem->m_val = kValue;
    return true;
}

template <class TKey, class TVal> void NiTMapBase<TKey, TVal>::ClearEntry(Item*) {}

template <class TKey, class TVal> bool NiTMapBase<TKey, TVal>::GetAt(TKey key, TVal& kValue) const
{
    if (m_uiHashSize == 0)
        return false;
    for (Item* pkItem = m_ppkHashTable[HashIndexOf(key)]; pkItem; pkItem = pkItem->m_pkNext)
    {
        if (KeysEqual(key, pkItem->m_key))
        {
            kValue = pkItem->m_val;
            return true;
        }
    }
    return false;
}

template <class TKey, class TVal> void NiTMapBase<TKey, TVal>::SetAt(TKey key, const TVal& kValue)
{
    if (m_uiHashSize == 0)
        return;
    const std::uint32_t uiBucket = HashIndexOf(key);
    for (Item* pkItem = m_ppkHashTable[uiBucket]; pkItem; pkItem = pkItem->m_pkNext)
    {
        if (KeysEqual(key, pkItem->m_key))
        {
            pkItem->m_val = kValue;
            return;
        }
    }

    Item* pkItem = NewEntry();
    NiContainerCheck(pkItem != nullptr, "pkItem");
    if (!pkItem)
        return;
    if (!StoreEntry(pkItem, key, kValue))
    {
        DeleteEntry(pkItem);
        return;
    }
    pkItem->m_pkNext = m_ppkHashTable[uiBucket];
    m_ppkHashTable[uiBucket] = pkItem;
    m_uiCount++;
}

template <class TKey, class TVal> bool NiTMapBase<TKey, TVal>::RemoveAt(TKey key)
{
    if (m_uiHashSize == 0)
        return false;
    Item** ppkLink = &m_ppkHashTable[HashIndexOf(key)];
    while (*ppkLink && !KeysEqual(key, (*ppkLink)->m_key))
        ppkLink = &(*ppkLink)->m_pkNext;
    Item* pkItem = *ppkLink;
    if (!pkItem)
        return false;
    *ppkLink = pkItem->m_pkNext;
    ClearEntry(pkItem);
    DeleteEntry(pkItem);
    m_uiCount--;
    return true;
}

template <class TKey, class TVal> void NiTMapBase<TKey, TVal>::RemoveAll()
{
    for (std::uint32_t i = 0; i < m_uiHashSize; i++)
    {
        while (Item* pkItem = m_ppkHashTable[i])
        {
            m_ppkHashTable[i] = pkItem->m_pkNext;
            ClearEntry(pkItem);
            DeleteEntry(pkItem);
        }
    }
    m_uiCount = 0;
}

template <class TKey, class TVal>
typename NiTMapBase<TKey, TVal>::Pos NiTMapBase<TKey, TVal>::FirstPosFrom(std::uint32_t uiBucket) const
{
    for (std::uint32_t i = uiBucket; i < m_uiHashSize; i++)
    {
        if (m_ppkHashTable[i])
            return m_ppkHashTable[i];
    }
    return nullptr;
}

template <class TKey, class TVal> typename NiTMapBase<TKey, TVal>::Pos NiTMapBase<TKey, TVal>::GetFirstPos() const
{
    return FirstPosFrom(0);
}

template <class TKey, class TVal> void NiTMapBase<TKey, TVal>::GetNext(Pos& kPos, TKey& key, TVal& kValue) const
{
    Item* pkItem = kPos;
    key = pkItem->m_key;
    kValue = pkItem->m_val;
    kPos = pkItem->m_pkNext ? pkItem->m_pkNext : FirstPosFrom(HashIndexOf(pkItem->m_key) + 1);
}
