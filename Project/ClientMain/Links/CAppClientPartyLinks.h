// CAppClientPartyLinks: the client's answers to what the world objects and the context menus ask of the party
// (CAppPartyServices): members, leader, menu target, names, loot division and the party battle's sides from the
// party system, the member hit test from the mini views' faces and menu buttons; and what the party members' mini
// views ask of the game data (CAppPartyMemberServices: map types, buff records and face pictures). Installed with
// the effect links at start-up. Main thread.
#pragma once

#include "CAppPartyMemberServices.h"
#include "CAppPartyServices.h"

class CAppClientPartyLinks : public CAppPartyServices, public CAppPartyMemberServices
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
    bool IsInPartyBattle() override;
    bool IsPartyBattleOpponent(uint32_t uiObjectID) override;

    // The map-information table's "map_" + code; the skill-action record's group text (its prototype code) and the
    // resource record's icon.
    std::int32_t GetMapType(const std::string& kMapCode) override;
    bool GetBuffInfo(std::uint8_t ucActType, std::uint16_t usIndex, std::string& kGroup,
                     std::string& kIconSet) override;
    std::string GetFaceFile(std::uint8_t ucClass, std::uint8_t ucFace, bool bLoggedOff) override;
};
