// CAppCorpseDropList: what a dead object holds for the local player: the entries announced for it that the player
// may receive, the owner they were given to, and the open flag the server sets. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "CAppDropEntry.h"

class CAppCorpseDropList
{
public:
    // An entry with the same id is replaced.
    void Add(const CAppDropEntry& kEntry);
    // False when no entry has the id.
    bool Remove(std::uint32_t uiEntryID);
    // Null past the entries.
    const CAppDropEntry* GetAt(std::size_t stIndex) const;
    const CAppDropEntry* Find(std::uint32_t uiEntryID) const;
    std::size_t GetCount() const { return m_kEntries.size(); }
    bool IsEmpty() const { return m_kEntries.empty(); }
    const std::vector<CAppDropEntry>& GetEntries() const { return m_kEntries; }

    bool IsOpen() const { return m_bOpen; }
    void SetOpen(bool bOpen) { m_bOpen = bOpen; }
    std::int32_t GetOwner() const { return m_iOwner; }
    void SetOwner(std::int32_t iOwner) { m_iOwner = iOwner; }

private:
    std::vector<CAppDropEntry> m_kEntries;
    bool m_bOpen = false;
    std::int32_t m_iOwner = -1;
};
