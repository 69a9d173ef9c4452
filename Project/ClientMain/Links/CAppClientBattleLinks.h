// CAppClientBattleLinks: the client's answers to what the duel and team battle family asks (CAppBattleServices)
// and what the battle stake box asks (CAppBattleMsgBoxServices): a challenge becomes a battle application notice
// (CAppMailNotifySystem); the stake box "UID_BATTLEMSGBOX_VIEW" and its amount buttons "UID_BATTLETYPE_2_RBT". The
// battle system the battle commands drive is not built yet: it is a named stand-in of the unanswered services
// (logged once). Installed while the game's singletons exist. Main thread only.
#pragma once

#include "CAppBattleMsgBoxSystem.h"
#include "CAppBattleServices.h"

class CAppClientBattleLinks : public CAppBattleServices, public CAppBattleMsgBoxServices
{
public:
    static void Install();
    static void Uninstall();

    void AddRequestNotice(const CAppBattleNotice& kNotice) override;
    void OnBattleInform(const CmdBattleInform& kCommand) override;
    void ShowStakeBox(bool bShown) override;
    void EnableStakeAmounts(bool bEnabled) override;
};
