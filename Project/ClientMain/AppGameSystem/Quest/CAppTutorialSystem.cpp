#include "CAppTutorialSystem.h"

CAppTutorialSystem* CAppTutorialSystem::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new CAppTutorialSystem;
    return ms_pkInstance;
}

CAppTutorialSystem::CAppTutorialSystem() = default;

CAppTutorialSystem::~CAppTutorialSystem() = default;

void CAppTutorialSystem::OnBattleEvent(int32_t iSubEvent)
{
    m_kBattleEvents.push_back(iSubEvent);
}
