/*
 * Holds the data of one map or area, with bounds-checked access to its per-sub-area arrays and its
 * children. SetSubAreaCount sizes the arrays before the table fills them, and AddChild and
 * RemoveChild keep the full and the shown child maps in step.
 */
#include "CAppMapInfo.h"

#include <iterator>

namespace
{
// Differs from IsLandType in two types: 3 is shown but is not land, and 2 is land but is not
// shown.
bool IsShownType(std::int32_t iType)
{
    return iType == 0 || iType == 1 || iType == 3 || iType == 6 || iType == 7;
}
} // namespace

CAppMapInfo::CAppMapInfo(std::int32_t iMapID, std::int32_t iType, const char* pcMapCode)
    : m_iType(iType), m_iMapID(iMapID), m_kMapCode(pcMapCode ? pcMapCode : "")
{
    m_kResName = "map_" + m_kMapCode;
}

// Copies the four values even when it returns false; they are then zeros.
bool CAppMapInfo::GetMiniMapRect(float afLTWH[4]) const
{
    for (int i = 0; i < 4; ++i)
        afLTWH[i] = m_afRect[i];
    return m_bHasRect;
}

const CAppMapInfo::NameRect* CAppMapInfo::GetNameRect(std::int32_t iIndex) const
{
    // The pointer leads into the vector, so a later SetSubAreaCount makes it invalid.
    return iIndex >= 0 && iIndex < static_cast<std::int32_t>(m_kNameRects.size()) ? &m_kNameRects[iIndex] : nullptr;
}

const CAppMapInfo::Point2* CAppMapInfo::GetChildTextPos(std::int32_t iIndex) const
{
    return iIndex >= 0 && iIndex < static_cast<std::int32_t>(m_kChildTextPos.size()) ? &m_kChildTextPos[iIndex]
                                                                                     : nullptr;
}

const CAppMapInfo::Point2* CAppMapInfo::GetIconPos(std::int32_t iIndex) const
{
    return iIndex >= 0 && iIndex < static_cast<std::int32_t>(m_kIconPos.size()) ? &m_kIconPos[iIndex] : nullptr;
}

CAppMapInfo* CAppMapInfo::GetChild(std::int32_t iIndex) const
{
    // The limit is the configured count, not the number of children: with a count of 2 and three
    // children, index 2 gives null.
    if (iIndex < 0 || iIndex >= m_iSubAreaCount)
        return nullptr;
    auto kIt = m_kChildren.find(iIndex);
    return kIt == m_kChildren.end() ? nullptr : kIt->second;
}

CAppMapInfo* CAppMapInfo::GetShownChild(std::int32_t iIndex) const
{
    auto kIt = m_kShownChildren.find(iIndex);
    return kIt == m_kShownChildren.end() ? nullptr : kIt->second;
}

bool CAppMapInfo::IsLandType() const
{
    return m_iType == 0 || m_iType == 1 || m_iType == 2 || m_iType == 6 || m_iType == 7;
}

void CAppMapInfo::SetSubAreaCount(std::int32_t iCount)
{
    // A count out of range becomes 0 instead of being cut to the limit. Earlier array contents are
    // replaced; icon positions start at -1, the others at 0.
    m_iSubAreaCount = iCount >= 0 && iCount <= MAX_SUB_AREAS ? iCount : 0;
    m_kNameRects.assign(m_iSubAreaCount, NameRect());
    m_kChildTextPos.assign(m_iSubAreaCount, Point2());
    m_kIconPos.assign(m_iSubAreaCount, Point2{-1.0f, -1.0f});
}

void CAppMapInfo::AddChild(CAppMapInfo* pkChild)
{
    // Both maps use the same index, so the shown map may have gaps: children of types 0, 2 and 1
    // are shown at indexes 0 and 2.
    const std::int32_t iIndex = static_cast<std::int32_t>(m_kChildren.size());
    m_kChildren[iIndex] = pkChild;
    if (IsShownType(pkChild->m_iType))
        m_kShownChildren[iIndex] = pkChild;
}

void CAppMapInfo::RemoveChild(const CAppMapInfo* pkChild)
{
    // Erasing returns the next iterator, so the walk goes on after a removal and finds repeated
    // entries too.
    for (std::map<std::int32_t, CAppMapInfo*>* pkMap : {&m_kChildren, &m_kShownChildren})
        for (auto kIt = pkMap->begin(); kIt != pkMap->end();)
            kIt = kIt->second == pkChild ? pkMap->erase(kIt) : std::next(kIt);
}

void CAppMapInfo::SetFiles(const char* pcFolder, const char* pcFileName, const char* pcResName)
{
    m_kFolder = pcFolder ? pcFolder : "";
    m_kFileName = pcFileName ? pcFileName : "";
    m_kResName = pcResName ? pcResName : "";
}
