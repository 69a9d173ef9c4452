#include "CAppNameIndexTable.h"

namespace
{
// The map starts with this many buckets and doubles (plus one) whenever it holds as many names as buckets.
constexpr std::uint32_t FIRST_BUCKET_COUNT = 37;
// Names the array has room for before its first growth.
constexpr std::size_t FIRST_NAME_CAPACITY = 2048;
} // namespace

CAppNameIndexTable::CAppNameIndexTable()
    : m_pkMap(std::make_unique<NameMap>(FIRST_BUCKET_COUNT, true)), m_uiUsedSize(0), m_uiNext(0)
{
    m_kNames.reserve(FIRST_NAME_CAPACITY);
}

CAppNameIndexTable::~CAppNameIndexTable() = default;

void CAppNameIndexTable::GrowMap()
{
    auto pkBigger = std::make_unique<NameMap>(m_pkMap->GetHashSize() * 2 + 1, true);
    for (NameMap::Pos kPos = m_pkMap->GetFirstPos(); kPos;)
    {
        const char* pcKey = nullptr;
        std::uint32_t uiIndex = 0;
        m_pkMap->GetNext(kPos, pcKey, uiIndex);
        pkBigger->SetAt(pcKey, uiIndex);
    }
    m_pkMap = std::move(pkBigger);
}

std::uint32_t CAppNameIndexTable::Add(const char* pcName)
{
    if (!pcName || m_uiNext > MAX_INDEX)
        return INVALID_INDEX;
    if (m_pkMap->GetCount() >= m_pkMap->GetHashSize())
        GrowMap();
    const std::uint32_t uiIndex = m_uiNext++;
    m_pkMap->SetAt(pcName, uiIndex);
    if (uiIndex >= m_kNames.size())
        m_kNames.resize(std::size_t(uiIndex) + 1);
    m_kNames[uiIndex] = pcName;
    m_uiUsedSize = uiIndex + 1;
    return uiIndex;
}

std::int32_t CAppNameIndexTable::Find(const char* pcName) const
{
    std::uint32_t uiIndex = 0;
    if (!pcName || !m_pkMap->GetAt(pcName, uiIndex))
        return -1;
    return static_cast<std::int32_t>(uiIndex);
}

const char* CAppNameIndexTable::GetName(std::uint32_t uiIndex) const
{
    return uiIndex < m_uiUsedSize ? m_kNames[uiIndex].GetText() : nullptr;
}

void CAppNameIndexTable::Remove(const char* pcName)
{
    std::uint32_t uiIndex = 0;
    if (!pcName || !m_pkMap->GetAt(pcName, uiIndex))
        return;
    m_pkMap->RemoveAt(pcName);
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
    return m_pkMap->GetCount();
}

void CAppNameIndexTable::Clear()
{
    m_pkMap->RemoveAll();
    m_kNames.clear();
    m_uiUsedSize = 0;
    m_uiNext = 0;
}
