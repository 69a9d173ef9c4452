// CAppClientPartyLinks: the client's answers to what the world objects and the context menus ask of the party
// (CAppPartyServices): members, leader, menu target, names and loot division from the party system. The party
// window's member hit test and the party battle are not built yet: they answer through their named stand-ins
// (CAppUnansweredServices). Installed with the effect links at start-up. Main thread.
#pragma once

#include "CAppPartyServices.h"

class CAppClientPartyLinks : public CAppPartyServices
{
public:
    static void Install();
    static void Uninstall();

    bool PartyHasMembers() override;
    // Not built yet: false (no party window to hit).
    bool PartyHitTestMember(int16_t sX, int16_t sY) override;
    // The context menus' member is the party system's selected member.
    uint32_t PartyGetMenuTargetId() override;
    void PartySetMenuTargetId(uint32_t uiObjectID) override;
    bool PartyIsLeader() override;
    bool PartyIsMember(uint32_t uiObjectID) override;
    bool PartyFindMemberName(uint32_t uiObjectID, std::string& kName) override;
    int32_t PartyGetLootDivision() override;
    // Not built yet: never in a party battle.
    bool IsInPartyBattle() override;
    bool IsPartyBattleOpponent(uint32_t uiObjectID) override;
};
