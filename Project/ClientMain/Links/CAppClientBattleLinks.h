// CAppClientBattleLinks: the client's answers to what the duel and team battle family asks (CAppBattleServices)
// and what the battle stake box asks (CAppBattleMsgBoxServices): a challenge becomes a battle application notice
// (CAppMailNotifySystem); the stake box "UID_BATTLEMSGBOX_VIEW" and its amount buttons "UID_BATTLETYPE_2_RBT".
// Installed while the game's singletons exist. Main thread only.
#pragma once

#include "CAppBattleMsgBoxSystem.h"
#include "CAppBattleServices.h"

class CAppClientBattleLinks : public CAppBattleServices, public CAppBattleMsgBoxServices
{
public:
    static void Install();
    static void Uninstall();

    void AddRequestNotice(const CAppBattleNotice& kNotice) override;
    void ShowStakeBox(bool bShown) override;
    void EnableStakeAmounts(bool bEnabled) override;
};
