#include "CAppNameIndexTable.h"

#include <cstring>
#include <functional>
#include <string_view>

namespace
{
// The name map starts with this many slots and doubles whenever it would become more than half full.
constexpr std::size_t FIRST_SLOT_COUNT = 64;
// Names the array has room for before its first growth.
constexpr std::size_t FIRST_NAME_CAPACITY = 2048;
} // namespace

CAppNameIndexTable::CAppNameIndexTable()
    : m_kSlots(FIRST_SLOT_COUNT, Slot{0, EMPTY_SLOT}), m_uiMapCount(0), m_uiUsedSize(0), m_uiNext(0)
{
    m_kNames.reserve(FIRST_NAME_CAPACITY);
}

CAppNameIndexTable::~CAppNameIndexTable() = default;

std::uint32_t CAppNameIndexTable::HashOf(const char* pcName)
{
    const std::size_t uiHash = std::hash<std::string_view>{}(std::string_view(pcName));
    return static_cast<std::uint32_t>(uiHash ^ (uiHash >> 32));
}

std::size_t CAppNameIndexTable::Probe(const char* pcName, std::uint32_t uiHash) const
{
    const std::size_t uiMask = m_kSlots.size() - 1;
    for (std::size_t uiSlot = uiHash & uiMask;; uiSlot = (uiSlot + 1) & uiMask)
    {
        const Slot& kSlot = m_kSlots[uiSlot];
        if (kSlot.uiIndex == EMPTY_SLOT ||
            (kSlot.uiHash == uiHash && std::strcmp(m_kNames[kSlot.uiIndex].GetText(), pcName) == 0))
            return uiSlot;
    }
}

void CAppNameIndexTable::EraseSlot(std::size_t uiSlot)
{
    // Linear probing without tombstones: later entries of the same run move back into the hole when their home
    // slot does not lie between the hole and them.
    const std::size_t uiMask = m_kSlots.size() - 1;
    std::size_t uiHole = uiSlot;
    for (std::size_t uiNext = (uiHole + 1) & uiMask; m_kSlots[uiNext].uiIndex != EMPTY_SLOT;
         uiNext = (uiNext + 1) & uiMask)
    {
        const std::size_t uiHome = m_kSlots[uiNext].uiHash & uiMask;
        if (((uiNext - uiHome) & uiMask) >= ((uiNext - uiHole) & uiMask))
        {
            m_kSlots[uiHole] = m_kSlots[uiNext];
            uiHole = uiNext;
        }
    }
    m_kSlots[uiHole] = Slot{0, EMPTY_SLOT};
    m_uiMapCount--;
}

void CAppNameIndexTable::GrowMap()
{
    std::vector<Slot> kOld(m_kSlots.size() * 2, Slot{0, EMPTY_SLOT});
    kOld.swap(m_kSlots);
    const std::size_t uiMask = m_kSlots.size() - 1;
    for (const Slot& kSlot : kOld)
    {
        if (kSlot.uiIndex == EMPTY_SLOT)
            continue;
        std::size_t uiSlot = kSlot.uiHash & uiMask;
        while (m_kSlots[uiSlot].uiIndex != EMPTY_SLOT)
            uiSlot = (uiSlot + 1) & uiMask;
        m_kSlots[uiSlot] = kSlot;
    }
}

std::uint32_t CAppNameIndexTable::Add(const char* pcName)
{
    if (!pcName || m_uiNext > MAX_INDEX)
        return INVALID_INDEX;
    if ((std::size_t(m_uiMapCount) + 1) * 2 > m_kSlots.size())
        GrowMap();
    const std::uint32_t uiIndex = m_uiNext++;
    const std::uint32_t uiHash = HashOf(pcName);
    const std::size_t uiSlot = Probe(pcName, uiHash);
    // A name already present is bound to the new index; its old slot in m_kNames keeps its copy.
    if (m_kSlots[uiSlot].uiIndex == EMPTY_SLOT)
        m_uiMapCount++;
    m_kSlots[uiSlot] = Slot{uiHash, uiIndex};
    if (uiIndex >= m_kNames.size())
        m_kNames.resize(std::size_t(uiIndex) + 1);
    m_kNames[uiIndex] = pcName;
    m_uiUsedSize = uiIndex + 1;
    return uiIndex;
}

std::int32_t CAppNameIndexTable::Find(const char* pcName) const
{
    if (!pcName)
        return -1;
    const std::uint32_t uiIndex = m_kSlots[Probe(pcName, HashOf(pcName))].uiIndex;
    return uiIndex == EMPTY_SLOT ? -1 : static_cast<std::int32_t>(uiIndex);
}

const char* CAppNameIndexTable::GetName(std::uint32_t uiIndex) const
{
    return uiIndex < m_uiUsedSize ? m_kNames[uiIndex].GetText() : nullptr;
}

void CAppNameIndexTable::Remove(const char* pcName)
{
    if (!pcName)
        return;
    const std::size_t uiSlot = Probe(pcName, HashOf(pcName));
    const std::uint32_t uiIndex = m_kSlots[uiSlot].uiIndex;
    if (uiIndex == EMPTY_SLOT)
        return;
    EraseSlot(uiSlot);
    if (uiIndex < m_uiUsedSize)
    {
        m_kNames[uiIndex] = NiRefString();
        if (uiIndex + 1 == m_uiUsedSize)
            m_uiUsedSize--;
    }
}

void CAppNameIndexTable::RemoveByIndex(std::uint32_t uiIndex)
{
    if (uiIndex >= m_uiUsedSize)
        return;
    // The stored copy goes away inside Remove: look the name up through a copy of our own.
    const NiRefString kName = m_kNames[uiIndex];
    Remove(kName.GetText());
}

std::uint32_t CAppNameIndexTable::GetCount() const
{
    return m_uiMapCount;
}

void CAppNameIndexTable::Clear()
{
    m_kSlots.assign(FIRST_SLOT_COUNT, Slot{0, EMPTY_SLOT});
    m_uiMapCount = 0;
    m_kNames.clear();
    m_uiUsedSize = 0;
    m_uiNext = 0;
}
