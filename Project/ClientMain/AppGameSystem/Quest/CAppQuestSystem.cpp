#include "CAppQuestSystem.h"

CAppQuestSystem* CAppQuestSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppQuestSystem;
    return ms_pkInstance;
}

CAppQuestSystem::CAppQuestSystem() = default;

CAppQuestSystem::~CAppQuestSystem() = default;

void CAppQuestSystem::SetGuardInfo(std::uint32_t uiGuardID, std::int32_t iValue)
{
    m_kGuards[uiGuardID] = iValue;
}

bool CAppQuestSystem::GetGuardInfo(std::uint32_t uiGuardID, std::int32_t& iValue) const
{
    const auto kFound = m_kGuards.find(uiGuardID);
    if (kFound == m_kGuards.end())
        return false;
    iValue = kFound->second;
    return true;
}
