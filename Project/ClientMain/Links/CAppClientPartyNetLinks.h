// CAppClientPartyNetLinks: the client's answers to what the party system asks (CAppPartyNetServices): item names from
// the data tables, the refusing and pick-up options from the game options, requests as party notices
// (CAppMailNotifySystem) and the loot roll window (CAppPartyLootRoll); the tutorial's join-party event is not built
// yet and is reported once (CAppUnansweredServices). Installed while the game's singletons exist. Main thread only.
#pragma once

#include "CAppPartyNetServices.h"

class CAppClientPartyNetLinks : public CAppPartyNetServices
{
public:
    static void Install();
    static void Uninstall();

    void OpenRequestNotice(const CAppPartyRequest& kRequest) override;
    void OpenLootDice(const char* pcRecord, std::uint32_t uiSize) override;
    void HideLootDice() override;
    std::string GetItemNameByCode(const char* pcCode) override;
    std::string GetItemName(std::uint8_t ucKind, std::uint16_t usIndex) override;
    bool IsPartyRefused() override;
    bool IsPickUpShown() override;
    void OnJoinedParty() override;
};
