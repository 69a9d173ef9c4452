// CAppClientLootRollLinks: the client's answers to what the loot roll window asks (CAppLootRollServices): whether
// the character can use the item (the character status window), its name from the data tables, and the answer
// (11, 162) through the party family. Installed while the game's singletons exist. Main thread only.
#pragma once

#include "CAppPartyLootRoll.h"

class CAppClientLootRollLinks : public CAppLootRollServices
{
public:
    static void Install();
    static void Uninstall();

    bool CanUseItem(const char* pcCode) override;
    std::string GetItemName(const char* pcCode) override;
    void SendLootAnswer(std::uint32_t uiChoice) override;
};
