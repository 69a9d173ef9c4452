#include "CAppLevelTrialSystem.h"

#include <cstring>

#include "CAppNetworkManager.h"
#include "CAppUIManager.h"
#include "CTimerCommandMgr.h"
#include "UIObjectBase.h"

namespace
{
// The button that reserves the return to the character selection shows while the player takes part.
void ShowReserveLobby(bool bShow)
{
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        if (UIObjectBase* pkButton = pkUI->FindObject(CAppLevelTrialSystem::RESERVE_LOBBY_UI))
            pkButton->SetShow(bShow);
}
} // namespace

CAppLevelTrialSystem* CAppLevelTrialSystem::GetInstance()
{
    if (ms_pkInstance == nullptr)
        ms_pkInstance = new CAppLevelTrialSystem;
    return ms_pkInstance;
}

CAppLevelTrialSystem::~CAppLevelTrialSystem() = default;

bool CAppLevelTrialSystem::IsTowerMap(const char* pcMapName)
{
    return pcMapName && std::strncmp(pcMapName, "map_at", 6) == 0;
}

bool CAppLevelTrialSystem::Send(std::uint8_t ucSubtype, std::uint8_t ucValue)
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::GetInstance();
    const BYTE aucHeader[2] = {static_cast<BYTE>(FAMILY), ucSubtype};
    return pkNetwork && pkNetwork->Send(0, 0, aucHeader, &ucValue, 1);
}

bool CAppLevelTrialSystem::SendTowerEnter()
{
    const bool bSent = Send(10, 1);
    m_bTrialMode = true;
    m_iLastTowerState = -1;
    ShowReserveLobby(true);
    return bSent;
}

bool CAppLevelTrialSystem::SendTowerArrived()
{
    return m_bTrialMode && Send(12, 0);
}

bool CAppLevelTrialSystem::SendTowerExit()
{
    return m_bTrialMode && Send(6, 0);
}

void CAppLevelTrialSystem::EndTrial()
{
    if (!m_bTrialMode)
        return;
    m_bTrialMode = false;
    if (CTimerCommandMgr* pkTimers = CTimerCommandMgr::GetInstancePointer())
        pkTimers->Remove(EXIT_TIMER);
    ShowReserveLobby(false);
}
