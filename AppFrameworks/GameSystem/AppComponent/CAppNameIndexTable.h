// CAppNameIndexTable: a two-way table between names and small indices, behind the command registry ("CID_"),
// the data-item registry ("DID_") and the UI name registry ("UID_", "TID_").
//
// Each addition takes the next index; indices are never reused, so a removed name leaves its slot holding the
// empty text. Names compare exactly (case-sensitive). Adding a name already present binds it to the new index
// (the old slot keeps its copy). Indices go up to 65535: a later addition is refused with INVALID_INDEX.
// Main thread only; no locks.
#pragma once

#include "NiRefString.h"

#include <cstdint>
#include <vector>

class CAppNameIndexTable
{
public:
    static constexpr std::uint32_t MAX_INDEX = 65535;
    static constexpr std::uint32_t INVALID_INDEX = 0xFFFFFFFFu;

    CAppNameIndexTable();
    ~CAppNameIndexTable();
    CAppNameIndexTable(const CAppNameIndexTable&) = delete;
    CAppNameIndexTable& operator=(const CAppNameIndexTable&) = delete;

    // The new index of the name; INVALID_INDEX (nothing stored) past MAX_INDEX or for a null name.
    std::uint32_t Add(const char* pcName);
    // The index of the name, -1 when it is not in the table.
    std::int32_t Find(const char* pcName) const;
    // Null at or past the used size; the empty text for a removed index.
    const char* GetName(std::uint32_t uiIndex) const;
    void Remove(const char* pcName);
    void RemoveByIndex(std::uint32_t uiIndex);
    // The number of names in the table.
    std::uint32_t GetCount() const;
    // Highest used index + 1.
    std::uint32_t GetUsedSize() const { return m_uiUsedSize; }
    std::uint32_t GetNext() const { return m_uiNext; }
    void Clear();

private:
    // One slot of the open-addressed name map: the name's hash and its index in m_kNames (EMPTY_SLOT when free).
    // The text itself is read from m_kNames, so the map holds no copy of it.
    struct Slot
    {
        std::uint32_t uiHash;
        std::uint32_t uiIndex;
    };
    static constexpr std::uint32_t EMPTY_SLOT = 0xFFFFFFFFu;

    static std::uint32_t HashOf(const char* pcName);
    // The slot holding the name, or the free slot where the probe for it ends.
    std::size_t Probe(const char* pcName, std::uint32_t uiHash) const;
    void EraseSlot(std::size_t uiSlot);
    void GrowMap();

    std::vector<Slot> m_kSlots; // power-of-two size, at most half full
    std::uint32_t m_uiMapCount;
    std::vector<NiRefString> m_kNames;
    std::uint32_t m_uiUsedSize;
    std::uint32_t m_uiNext;
};
