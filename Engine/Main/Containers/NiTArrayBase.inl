// Bodies of NiTArrayBase; included by NiTArrayBase.h only.

template <class T, class TSize> T* NiTArrayBase<T, TSize>::NewStorage(TSize uiCount)
{
    void* pvMemory = NiEngineAlloc(sizeof(T) * static_cast<std::size_t>(uiCount));
    if (!pvMemory)
        return nullptr;
    T* pBase = static_cast<T*>(pvMemory);
    if constexpr (IsPlain)
        std::memset(pvMemory, 0, sizeof(T) * static_cast<std::size_t>(uiCount));
    else
    {
        for (TSize i = 0; i < uiCount; i++)
            ::new (static_cast<void*>(pBase + i)) T();
    }
    return pBase;
}

template <class T, class TSize> void NiTArrayBase<T, TSize>::DeleteStorage(T* pBase, TSize uiCount)
{
    if (!pBase)
        return;
    if constexpr (!IsPlain)
    {
        for (TSize i = 0; i < uiCount; i++)
            pBase[i].~T();
    }
    NiEngineFree(pBase);
}

template <class T, class TSize>
NiTArrayBase<T, TSize>::NiTArrayBase(TSize uiMaxSize, TSize uiGrowBy) : m_uiGrowBy(uiGrowBy)
{
    if (uiMaxSize > 0)
    {
        m_pBase = NewStorage(uiMaxSize);
        if (m_pBase)
            m_uiMaxSize = uiMaxSize;
    }
}

template <class T, class TSize> NiTArrayBase<T, TSize>::~NiTArrayBase()
{
    DeleteStorage(m_pBase, m_uiMaxSize);
}

template <class T, class TSize> void NiTArrayBase<T, TSize>::SetSize(TSize uiMaxSize)
{
    if (uiMaxSize == m_uiMaxSize)
        return;

    // Allocate first, so that a failed allocation leaves the array as it was.
    T* pNewBase = nullptr;
    if (uiMaxSize > 0)
    {
        pNewBase = NewStorage(uiMaxSize);
        if (!pNewBase)
            return;
    }

    if (uiMaxSize < m_uiSize)
    {
        for (TSize i = uiMaxSize; i < m_uiSize; i++)
        {
            if (!IsEmpty(m_pBase[i]))
            {
                m_pBase[i] = T();
                m_uiESize--;
            }
        }
        m_uiSize = uiMaxSize;
    }

    for (TSize i = 0; i < m_uiSize; i++)
        pNewBase[i] = std::move(m_pBase[i]);

    T* pOldBase = m_pBase;
    const TSize uiOldMaxSize = m_uiMaxSize;
    m_pBase = pNewBase;
    m_uiMaxSize = uiMaxSize;
    DeleteStorage(pOldBase, uiOldMaxSize);
}

template <class T, class TSize> void NiTArrayBase<T, TSize>::SetAt(TSize uiIndex, const T& kElement)
{
    NiContainerCheck(uiIndex < m_uiMaxSize, IndexCheckText());
    const bool bNewEmpty = IsEmpty(kElement);
    if (uiIndex < m_uiSize)
    {
        const bool bOldEmpty = IsEmpty(m_pBase[uiIndex]);
        if (!bNewEmpty && bOldEmpty)
            m_uiESize++;
        else if (bNewEmpty && !bOldEmpty)
            m_uiESize--;
    }
    else
    {
        m_uiSize = static_cast<TSize>(uiIndex + 1);
        if (!bNewEmpty)
            m_uiESize++;
    }
    m_pBase[uiIndex] = kElement;
}

template <class T, class TSize> TSize NiTArrayBase<T, TSize>::Add(const T& kElement)
{
    const TSize uiIndex = m_uiSize;
    if (uiIndex >= m_uiMaxSize)
    {
        // A grow-by of 0 would write past the storage; such an array grows by one slot instead. The largest
        // count is reserved for INVALID_INDEX, so growth stops one short of it.
        const TSize uiStep = m_uiGrowBy > 0 ? m_uiGrowBy : TSize(1);
        const TSize uiRoom = static_cast<TSize>(INVALID_INDEX - uiIndex);
        if (uiRoom == 0)
            return INVALID_INDEX;
        SetSize(static_cast<TSize>(uiIndex + (uiStep < uiRoom ? uiStep : uiRoom)));
        if (uiIndex >= m_uiMaxSize)
            return INVALID_INDEX;
    }
    SetAt(uiIndex, kElement);
    return uiIndex;
}

template <class T, class TSize> TSize NiTArrayBase<T, TSize>::AddFirstFree(const T& kElement)
{
    if (IsEmpty(kElement))
        return INVALID_INDEX;
    for (TSize i = 0; i < m_uiSize; i++)
    {
        if (IsEmpty(m_pBase[i]))
        {
            m_pBase[i] = kElement;
            m_uiESize++;
            return i;
        }
    }
    return Add(kElement);
}

template <class T, class TSize> T NiTArrayBase<T, TSize>::RemoveAt(TSize uiIndex)
{
    if (uiIndex >= m_uiSize)
        return T();
    T kElement = std::exchange(m_pBase[uiIndex], T());
    if (!IsEmpty(kElement))
        m_uiESize--;
    if (uiIndex == m_uiSize - 1)
        m_uiSize--;
    return kElement;
}

template <class T, class TSize> T NiTArrayBase<T, TSize>::RemoveAndClose(TSize uiIndex)
{
    if (uiIndex >= m_uiSize)
        return T();
    T kElement = std::exchange(m_pBase[uiIndex], T());
    if (!IsEmpty(kElement))
        m_uiESize--;
    if constexpr (IsPlain)
        std::memmove(m_pBase + uiIndex, m_pBase + uiIndex + 1, sizeof(T) * (m_uiSize - uiIndex - 1));
    else
        for (TSize i = uiIndex; i + 1 < m_uiSize; i++)
            m_pBase[i] = std::move(m_pBase[i + 1]);
    m_pBase[m_uiSize - 1] = T();
    m_uiSize--;
    return kElement;
}

template <class T, class TSize> void NiTArrayBase<T, TSize>::RemoveAll()
{
    for (TSize i = 0; i < m_uiSize; i++)
        m_pBase[i] = T();
    m_uiSize = 0;
    m_uiESize = 0;
}

template <class T, class TSize> void NiTArrayBase<T, TSize>::Compact()
{
    if (m_uiESize == m_uiSize)
        return;

    TSize uiWrite = 0;
    for (TSize i = 0; i < m_uiSize; i++)
    {
        if (IsEmpty(m_pBase[i]))
            continue;
        if (i != uiWrite)
            m_pBase[uiWrite] = std::exchange(m_pBase[i], T());
        uiWrite++;
    }
    m_uiSize = m_uiESize;

    T* pNewBase = nullptr;
    if (m_uiESize > 0)
    {
        pNewBase = NewStorage(m_uiESize);
        if (!pNewBase)
            return; // the holes are closed; the storage simply stays larger
        for (TSize i = 0; i < m_uiESize; i++)
            pNewBase[i] = std::move(m_pBase[i]);
    }
    T* pOldBase = m_pBase;
    const TSize uiOldMaxSize = m_uiMaxSize;
    m_pBase = pNewBase;
    m_uiMaxSize = m_uiESize;
    DeleteStorage(pOldBase, uiOldMaxSize);
}

template <class T, class TSize> TSize NiTArrayBase<T, TSize>::TrimTrailingEmpty()
{
    while (m_uiSize > 0 && IsEmpty(m_pBase[m_uiSize - 1]))
        m_uiSize--;
    return m_uiSize;
}
