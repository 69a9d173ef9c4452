// CAppClientBattleLinks: the client's answers to what the duel and team battle family asks (CAppBattleServices).
// The request notices and the battle system its commands drive are not built yet: both operations are named
// stand-ins of the unanswered services (logged once). Installed while the game's singletons exist. Main thread
// only.
#pragma once

#include "CAppBattleServices.h"

class CAppClientBattleLinks : public CAppBattleServices
{
public:
    static void Install();
    static void Uninstall();

    void AddRequestNotice(const CAppBattleNotice& kNotice) override;
    void OnBattleInform(const CmdBattleInform& kCommand) override;
};
