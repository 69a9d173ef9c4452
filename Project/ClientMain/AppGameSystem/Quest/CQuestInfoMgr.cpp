#include "CQuestInfoMgr.h"

CQuestInfoMgr::CQuestInfoMgr() = default;

CQuestInfoMgr::~CQuestInfoMgr() = default;

bool CQuestInfoMgr::AddQuestInfo(const CQuestInfo& kInfo)
{
    if (kInfo.m_kCode.empty() || m_kByCode.count(kInfo.m_kCode) != 0 || m_kInfos.size() >= CQuestInfo::NO_POSITION)
        return false;
    if (kInfo.m_iSourceType != CQuestInfo::SOURCE_NPC && kInfo.m_iSourceType != CQuestInfo::SOURCE_ITEM)
        return false;
    CQuestInfo& kStored = m_kInfos.emplace_back(kInfo);
    kStored.m_usPosition = static_cast<std::uint16_t>(m_kInfos.size() - 1);
    m_kByCode.emplace(kStored.m_kCode, &kStored);
    if (kStored.m_iSourceType == CQuestInfo::SOURCE_ITEM)
        m_kByItem.emplace(kStored.m_kSourceObject, &kStored);
    return true;
}

void CQuestInfoMgr::ClearQuestInfos()
{
    m_kByCode.clear();
    m_kByItem.clear();
    m_kInfos.clear();
}

const CQuestInfo* CQuestInfoMgr::GetQuestInfo(std::uint16_t usPosition) const
{
    return usPosition < m_kInfos.size() ? &m_kInfos[usPosition] : nullptr;
}

const CQuestInfo* CQuestInfoMgr::FindQuestInfoByCode(const char* pcCode) const
{
    if (pcCode == nullptr)
        return nullptr;
    const auto kFound = m_kByCode.find(pcCode);
    return kFound != m_kByCode.end() ? kFound->second : nullptr;
}

const CQuestInfo* CQuestInfoMgr::FindItemQuest(const char* pcItemCode) const
{
    if (pcItemCode == nullptr)
        return nullptr;
    const auto kFound = m_kByItem.find(pcItemCode);
    return kFound != m_kByItem.end() ? kFound->second : nullptr;
}
