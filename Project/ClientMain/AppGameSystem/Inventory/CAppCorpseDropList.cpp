/*
 * Keeps drop entries in a vector in order of first arrival and finds them by linear scan, with Add
 * keeping each entry id unique.
 */
#include "CAppCorpseDropList.h"

#include <algorithm>

void CAppCorpseDropList::Add(const CAppDropEntry& kEntry)
{
    for (CAppDropEntry& kHeld : m_kEntries)
        if (kHeld.m_uiEntryID == kEntry.m_uiEntryID)
        {
            // Overwriting in place keeps the entry's index for GetAt and leaves the count
            // unchanged.
            kHeld = kEntry;
            return;
        }
    m_kEntries.push_back(kEntry);
}

bool CAppCorpseDropList::Remove(std::uint32_t uiEntryID)
{
    auto kIt = std::find_if(m_kEntries.begin(), m_kEntries.end(),
                            [uiEntryID](const CAppDropEntry& kEntry) { return kEntry.m_uiEntryID == uiEntryID; });
    if (kIt == m_kEntries.end())
        return false;
    // Later entries move down one index, so pointers to them from GetAt or Find no longer hold.
    m_kEntries.erase(kIt);
    return true;
}

const CAppDropEntry* CAppCorpseDropList::GetAt(std::size_t stIndex) const
{
    return stIndex < m_kEntries.size() ? &m_kEntries[stIndex] : nullptr;
}

const CAppDropEntry* CAppCorpseDropList::Find(std::uint32_t uiEntryID) const
{
    for (const CAppDropEntry& kEntry : m_kEntries)
        if (kEntry.m_uiEntryID == uiEntryID)
            return &kEntry;
    return nullptr;
}
