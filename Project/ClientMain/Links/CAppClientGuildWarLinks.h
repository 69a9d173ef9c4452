// CAppClientGuildWarLinks: the client's answers to what the guild-war family asks of the guild-war system
// (CAppGuildWarServices): each checked record goes to CAppGuildWarSystem's operation of the message, and the
// area-name message leaves the screen when the server choice is answered. Installed while the game's singletons
// exist. Main thread only.
#pragma once

#include "CAppGuildWarServices.h"

class CAppClientGuildWarLinks : public CAppGuildWarServices
{
public:
    static void Install();
    static void Uninstall();

    bool OnReservationResult(const char* pMsg, std::uint32_t uiLength) override;
    bool OnReservationCancelResult(const char* pMsg, std::uint32_t uiLength) override;
    bool OnInstanceServerReservateInfo(const char* pMsg, std::uint32_t uiLength) override;
    bool OnTerritoryInfo(const char* pMsg, std::uint32_t uiLength) override;
    bool OnWarPhaseSync(const char* pMsg, std::uint32_t uiLength) override;
    bool OnWarPhase(const char* pMsg, std::uint32_t uiLength) override;
    bool OnWarEntrance(const char* pMsg, std::uint32_t uiLength) override;
    bool OnRebirth(const char* pMsg, std::uint32_t uiLength) override;
    bool OnResurrect(const char* pMsg, std::uint32_t uiLength) override;
    bool OnPointEffect(const char* pMsg, std::uint32_t uiLength) override;
    bool PrintMessage_ObtainScoreBy(const char* pMsg, std::uint32_t uiLength) override;
    bool CallChangePointOwnerShip(const char* pMsg, std::uint32_t uiLength) override;
    bool CallDie(const char* pMsg, std::uint32_t uiLength) override;
    bool OnWarGuilds(const char* pMsg, std::uint32_t uiLength) override;
    bool OnWarResult(const char* pMsg, std::uint32_t uiLength) override;
    bool OnTerritoryList(const char* pMsg, std::uint32_t uiLength) override;
    bool OnTaxRateChanged(const char* pMsg, std::uint32_t uiLength) override;
    bool OnTaxInfo(const char* pMsg, std::uint32_t uiLength) override;
    bool OnTaxDrawout(const char* pMsg, std::uint32_t uiLength) override;
    bool OnTaxRates(const char* pMsg, std::uint32_t uiLength) override;
    bool OnReservationState(const char* pMsg, std::uint32_t uiLength) override;
    bool OnHomeServer(const char* pMsg, std::uint32_t uiLength) override;
    void WarpHome() override;
    void OnBattleServerDead() override;
    void ClearAreaName() override;
};
