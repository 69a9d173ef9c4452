/*
 * Turns the level trial's commands into calls on the one CAppLevelTrialSystem. Asking for a place
 * and entering first check the character's level and show a notice box when it is too low; the
 * other commands call the system directly. RegisterLevelTrialCommands ties the command names to
 * prototype objects and has to run before the commands can be found by name.
 */
#include "CmdLevelTrial.h"

#include "CAppCharacterStatusWindow.h"
#include "CAppCommandManager.h"
#include "CAppLevelTrialSystem.h"
#include "CTimerCommandMgr.h"

namespace
{
// A missing status window counts as a level too low, so the player then gets the level notice and
// no request is sent.
bool HasTrialLevel()
{
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    return pkStatus && pkStatus->GetLevel(0) >= CAppLevelTrialSystem::MIN_LEVEL;
}

void ShowLevelNotice()
{
    CAppLevelTrialSystem::GetInstance()->ShowNoticeBox("TOWER_REQUEST_FAIL_TITLE", "TOWER_REQUEST_LEVEL_NOT_REACHED");
}

// Leaving the tower or the reservation: the leave request, then the reservation closed.
void LeaveTrial()
{
    CAppLevelTrialSystem* pkTrial = CAppLevelTrialSystem::GetInstance();
    pkTrial->SendLeave();
    pkTrial->CloseReserve();
}
} // namespace

std::int32_t CmdRequestLevelTrial::Execute()
{
    if (HasTrialLevel())
        CAppLevelTrialSystem::GetInstance()->SendRequest();
    else
        ShowLevelNotice();
    return 0;
}

std::int32_t CmdRequestRankLevelTrial::Execute()
{
    CAppLevelTrialSystem::GetInstance()->ShowNoticeBox("TOWER_INFO", "TOWER_REQUEST_RANK_NOT_SUPPORTED_YET");
    return 0;
}

std::int32_t CmdLevelTrialSystemCloseRank::Execute()
{
    LeaveTrial();
    return 0;
}

std::int32_t CmdEnterLevelTrial::Execute()
{
    // The countdown and its timer are ended before the level check, so they are gone even when the
    // player is turned away with the notice.
    CAppLevelTrialSystem* pkTrial = CAppLevelTrialSystem::GetInstance();
    pkTrial->OnCountdownFinished();
    if (CTimerCommandMgr* pkTimers = CTimerCommandMgr::GetInstancePointer())
        pkTimers->Remove(CAppLevelTrialSystem::ACCEPT_TIMER);
    if (HasTrialLevel())
        pkTrial->SendEnter();
    else
        ShowLevelNotice();
    return 0;
}

std::int32_t CmdRefuseLevelTrial::Execute()
{
    // Refusing sends nothing to the server; the call at most brings the trial system into being.
    CAppLevelTrialSystem::GetInstance();
    return 0;
}

std::int32_t CmdSendEnterLevelTrial::Execute()
{
    CAppLevelTrialSystem::GetInstance()->ShowEnterConfirm();
    return 0;
}

std::int32_t CmdExitLevelTrial::Execute()
{
    CAppLevelTrialSystem::GetInstance()->ShowExitConfirm();
    return 0;
}

std::int32_t CmdExitRunLevelTrial::Execute()
{
    LeaveTrial();
    return 0;
}

std::int32_t CmdExitCancelLevelTrial::Execute()
{
    // Only the confirmation box is forgotten here; the reservation stays and no leave request goes
    // out.
    CAppLevelTrialSystem::GetInstance()->ForgetConfirmBox();
    return 0;
}

void RegisterLevelTrialCommands()
{
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    if (!pkCommands)
        return;
    // The prototype already exists when Add runs, so a name that is taken must delete it or it
    // would leak. This makes a second call of the function harmless: each name is found and each
    // new object is freed.
    const auto Add = [pkCommands](const char* pcName, CAppCommandBase* pkPrototype) {
        if (pkCommands->GetCommandID(pcName) < 0)
            RegisterCommand(pcName, pkPrototype);
        else
            delete pkPrototype;
    };
    Add("CID_OPENTOWER_REQUEST", new CmdRequestLevelTrial);
    Add("CID_OPENTOWER_RANKING", new CmdRequestRankLevelTrial);
    Add("CID_LEVELTRIAL_CLOSE_RANK", new CmdLevelTrialSystemCloseRank);
    Add("CID_LEVELTRIAL_ENTER", new CmdEnterLevelTrial);
    Add("CID_LEVELTRIAL_REFUSE", new CmdRefuseLevelTrial);
    Add("CID_LEVELTRIAL_ACCEPT", new CmdSendEnterLevelTrial);
    Add("CID_LEVELTRIAL_EXIT", new CmdExitLevelTrial);
    Add("CID_LEVELTRIAL_EXIT_RUN", new CmdExitRunLevelTrial);
    Add("CID_LEVELTRIAL_EXIT_CANCEL", new CmdExitCancelLevelTrial);
}
