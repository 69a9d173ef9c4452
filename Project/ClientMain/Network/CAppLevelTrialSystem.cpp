#include "CAppLevelTrialSystem.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "CAppCharacterStatusWindow.h"
#include "CAppChatGameServices.h"
#include "CAppCommandManager.h"
#include "CAppDataItem.h"
#include "CAppDataRegistry.h"
#include "CAppFrameTimer.h"
#include "CAppNetMessageBox.h"
#include "CAppNetworkManager.h"
#include "CAppPathManager.h"
#include "CAppRadarSystem.h"
#include "CAppStringTable.h"
#include "CAppUIManager.h"
#include "CTimerCommandMgr.h"
#include "NiEngineFile.h"
#include "UICenterSysMsgManager.h"
#include "UIForm.h"
#include "UIObjectBase.h"

namespace
{
// The countdown of the entry window: it shows the minutes and seconds left whenever the whole seconds change, and
// closes the window when the time has run out (the manager then deletes it).
class CAppLevelTrialTimer : public CTimerCommand
{
public:
    bool OnTick(float fNow) override
    {
        CAppLevelTrialSystem* pkTrial = CAppLevelTrialSystem::GetInstancePointer();
        if (!pkTrial)
            return true;
        const float fRemaining = GetDuration() - (fNow - GetStartTime());
        pkTrial->SetRemainingSeconds(fRemaining);
        const std::int32_t iWhole = static_cast<std::int32_t>(fRemaining);
        if (iWhole != m_iShown)
        {
            m_iShown = iWhole;
            std::int32_t iMinutes = 0;
            std::int32_t iSeconds = 0;
            CAppLevelTrialSystem::SplitSeconds(iWhole, iMinutes, iSeconds);
            pkTrial->UpdateCountdownText(iMinutes, iSeconds);
        }
        return false;
    }
    bool OnExpire() override
    {
        if (CAppLevelTrialSystem* pkTrial = CAppLevelTrialSystem::GetInstancePointer())
            pkTrial->OnCountdownFinished();
        return true;
    }

private:
    std::int32_t m_iShown = -1;
};

const char* TrialText(const char* pcKey)
{
    const char* pcText = CAppStringTable::Get()->GetString(pcKey);
    return pcText ? pcText : "";
}

CAppDataItem* TrialItem(const char* pcName, nsDataType eType)
{
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    return pkRegistry ? pkRegistry->GetOrCreate(pcName, eType) : nullptr;
}

void SetTrialItemText(const char* pcName, const char* pcText)
{
    if (CAppDataItem* pkItem = TrialItem(pcName, eSTRING))
        pkItem->SetText(pcText);
}

// At least two digits.
std::string TrialTwoDigits(std::int32_t iValue)
{
    char acText[16];
    std::snprintf(acText, sizeof acText, iValue < 10 ? "0%d" : "%d", iValue);
    return acText;
}

void TrialCentreMessage(const char* pcKey)
{
    if (UICenterSysMsgManager* pkLines = UICenterSysMsgManager::GetInstancePointer())
        pkLines->AddMessage(TrialText(pcKey));
}

// The button that reserves the return to the character selection shows while the player takes part.
void ShowReserveLobby(bool bShow)
{
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        if (UIObjectBase* pkButton = pkUI->FindObject(CAppLevelTrialSystem::RESERVE_LOBBY_UI))
            pkButton->SetShow(bShow);
}

std::int32_t TrialLandLevel()
{
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    return pkStatus ? pkStatus->GetLevel(0) : 0;
}

void ShowTrialLevelBox()
{
    ShowNetBox("TOWER_REQUEST_FAIL_TITLE", "TOWER_REQUEST_LEVEL_NOT_REACHED");
}

float TrialNow()
{
    return CAppFrameTimer::GetGlobal().GetAccumTime();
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
    m_bEntryPending = false;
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

UIObjectBase* CAppLevelTrialSystem::OpenWindow(const char* pcForm, const char* pcLayout, std::int16_t sX,
                                               std::int16_t sY)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (!pkUI)
        return nullptr;
    UIObjectBase* pkForm = pkUI->FindForm(pcForm);
    if (!pkForm && g_pkAppPathManager)
    {
        const std::string kPath = std::string(g_pkAppPathManager->m_szUIXmlPath) + pcLayout;
        if (NiEngineFile::Exists(kPath.c_str()) && pkUI->LoadLayout(kPath.c_str(), 0))
            pkForm = pkUI->FindForm(pcForm);
    }
    if (!pkForm)
        return nullptr;
    if (sX >= 0)
        pkForm->SetPos(sX, sY);
    pkForm->SetShow(true);
    return pkForm;
}

void CAppLevelTrialSystem::CloseWindow(const char* pcForm)
{
    if (CAppUIManager* pkUI = CAppUIManager::GetInstancePointer())
        if (UIObjectBase* pkForm = pkUI->FindForm(pcForm))
            pkForm->SetShow(false);
}

void CAppLevelTrialSystem::RestartCountdown(const char* pcTimer, float fSeconds)
{
    CTimerCommandMgr* pkTimers = CTimerCommandMgr::GetInstance();
    pkTimers->Remove(pcTimer);
    m_fCountdownStart = TrialNow();
    m_fRemaining = fSeconds;
    pkTimers->Add(new CAppLevelTrialTimer, pcTimer, m_fCountdownStart, fSeconds);
}

void CAppLevelTrialSystem::SplitSeconds(std::int32_t iTime, std::int32_t& iMinutes, std::int32_t& iSeconds)
{
    if (iTime < 0)
        iTime = 0;
    iMinutes = iTime / 60;
    iSeconds = iTime % 60;
}

void CAppLevelTrialSystem::OnRequestResult(std::uint32_t uiCode)
{
    switch (uiCode)
    {
    case 0:
        CAppChatGameServices::Get()->ShowMessage("SUCCESS_RESERVATION", {});
        break;
    case 1:
        ShowNetBox("TOWER_REQUEST_FAIL_TITLE", "TOWER_REQUEST_FAIL_MSG_IN");
        break;
    case 2:
        ShowNetBox("TOWER_REQUEST_FAIL_TITLE", "TOWER_REQUEST_FAIL_MSG_BOSS");
        break;
    case 3:
        ShowNetBox("FAILURE", "TOWER_REQUEST_ALREADY");
        break;
    case 4:
        ShowNetBox("FAILURE", "CANCEL_RESERVATION");
        CloseWindow(WAIT_FORM);
        CloseWindow(ENTRY_FORM);
        break;
    default:
        break;
    }
}

void CAppLevelTrialSystem::OnWaitOrder(std::int32_t iPlace)
{
    if (!OpenWindow(WAIT_FORM, "tower_wait.xml", 220, 0))
        return;
    SetTrialItemText("DID_LEVEL_TRIAL_WAIT_ORDER", TrialText("WAITINGTIME"));
    if (CAppDataItem* pkPlace = TrialItem("DID_LEVEL_TRIAL_WAIT_ORDER_NUM", eUINT))
        pkPlace->SetIntValue(static_cast<std::uint32_t>(iPlace));
    SetTrialItemText("DID_LEVEL_TRIAL_WAIT_ENTER_STRING", TrialText("ENTER"));
}

void CAppLevelTrialSystem::OnEnterAsk(std::int32_t iSeconds)
{
    if (TrialLandLevel() < MIN_LEVEL)
    {
        ShowTrialLevelBox();
        return;
    }
    if (!OpenWindow(ENTRY_FORM, "tower_Main.xml", 220, 0))
        return;
    CloseWindow(WAIT_FORM);
    SetTrialItemText("DID_LEVEL_TRIAL_ENTER_ACCEPT_TITLE", TrialText("TOWER_ENTER"));
    std::int32_t iMinutes = 0;
    std::int32_t iRest = 0;
    SplitSeconds(iSeconds, iMinutes, iRest);
    UpdateCountdownText(iMinutes, iRest);
    SetTrialItemText("DID_LEVEL_TRIAL_ENTER_ACCEPT_BUTTON_TEXT", TrialText("ENTER"));
    RestartCountdown(ACCEPT_TIMER, ACCEPT_SECONDS);
    m_bEntryPending = true;
}

void CAppLevelTrialSystem::ShowExitCountdown(std::int32_t iSeconds)
{
    if (OpenWindow(ENTRY_FORM, "tower_Main.xml", 220, 0))
    {
        SetTrialItemText("DID_LEVEL_TRIAL_ENTER_ACCEPT_TITLE", TrialText("TOWER_REMAIN_TIME"));
        std::int32_t iMinutes = 0;
        std::int32_t iRest = 0;
        SplitSeconds(iSeconds, iMinutes, iRest);
        UpdateCountdownText(iMinutes, iRest);
        SetTrialItemText("DID_LEVEL_TRIAL_ENTER_ACCEPT_BUTTON_TEXT", TrialText("EXIT"));
        CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
        if (UIObjectBase* pkButton = pkUI ? pkUI->FindObject("UID_ACCEPT") : nullptr)
        {
            pkButton->ClearCommandLinks();
            const CAppCommandManager* pkCommands = CAppCommandManager::GetInstancePointer();
            const std::int32_t iExit = pkCommands ? pkCommands->GetCommandID("CID_LEVELTRIAL_EXIT") : -1;
            if (iExit >= 0)
                pkButton->AddCommandLink(iExit, "");
        }
    }
    // The countdown to the exit runs whether or not the window could be shown.
    RestartCountdown(EXIT_TIMER, static_cast<float>(iSeconds < 0 ? 0 : iSeconds));
}

void CAppLevelTrialSystem::UpdateCountdownText(std::int32_t iMinutes, std::int32_t iSeconds)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (!pkUI || !pkUI->FindForm(ENTRY_FORM))
        return;
    const bool bRed = iMinutes == 0 && iSeconds <= 10;
    const float fOther = bRed ? 0.0f : 1.0f;
    if (CAppDataItem* pkMinutes = TrialItem("DID_LEVEL_TRIAL_ENTER_MINUTES", eSTRING))
        pkMinutes->SetColoredText(TrialTwoDigits(iMinutes).c_str(), 1.0f, fOther, fOther, 1.0f);
    if (CAppDataItem* pkSeconds = TrialItem("DID_LEVEL_TRIAL_ENTER_SECONDS", eSTRING))
        pkSeconds->SetColoredText(TrialTwoDigits(iSeconds).c_str(), 1.0f, fOther, fOther, 1.0f);
}

void CAppLevelTrialSystem::OnCountdownFinished()
{
    CloseWindow(ENTRY_FORM);
    m_fCountdownStart = 0.0f;
}

void CAppLevelTrialSystem::OnTowerState(const TowerState& kState)
{
    bool bCountdown = true;
    switch (kState.m_ucState)
    {
    case 0:
        TrialCentreMessage("TOWER_MSG_WAITPARTYMEMBER");
        break;
    case 1:
        // Only the first state of a stay greets; later ones change the floor alone.
        bCountdown = m_iLastTowerState == -1;
        if (bCountdown)
        {
            TrialCentreMessage("TOWER_MSG_YOUAREIN");
            TrialCentreMessage("TOWER_MSG_WAITPARTYMEMBER");
        }
        break;
    case 2:
        CloseWindow(CLEAR_FORM);
        if (m_iLastTowerState != 2)
            TrialCentreMessage("TOWER_MSG_READYFORHUNT");
        break;
    case 3:
        TrialCentreMessage("TOWER_MSG_HUNTWASSTARTED");
        break;
    case 4:
        OpenWindow(CLEAR_FORM, "tower_Clear.xml", -1, 0);
        TrialCentreMessage("TOWER_MOVE_TO_NEXT_FLOOR");
        break;
    default:
        bCountdown = false;
        break;
    }
    if (bCountdown)
        ShowExitCountdown(static_cast<std::int32_t>(kState.m_uiRemainingMs / 1000));
    if (CAppRadarSystem* pkRadar = CAppRadarSystem::GetInstancePointer())
    {
        char acFloor[128];
        const char* pcFloor = TrialText("FLOOR");
        std::snprintf(acFloor, sizeof acFloor, "%d %s / %d %s", kState.m_ucFloor + 1, pcFloor, kState.m_ucFloorCount,
                      pcFloor);
        pkRadar->SetAreaText(acFloor);
    }
    m_iLastTowerState = kState.m_ucState;
    m_ucFloor = kState.m_ucFloor;
}

void CAppLevelTrialSystem::OnRanking(const std::uint8_t* pucRanking)
{
    std::memcpy(m_aucRanking, pucRanking, RANKING_SIZE);
}

void CAppLevelTrialSystem::OnResult(const std::uint8_t* pucResult)
{
    std::memcpy(m_aucResult, pucResult, RESULT_SIZE);
    m_fCountdownStart = TrialNow();
    m_fRemaining = AFTER_EXIT_SECONDS;
    OpenWindow(RESULT_FORM, "tower_rank.xml", -1, 0);
    TrialCentreMessage("TOWER_OUT");
    m_iLastTowerState = 0;
}
