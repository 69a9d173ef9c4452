// CAppPartyServices: what the world objects and the context menus ask of the party system: its members, leader,
// menu target, member names and loot division, the party window's hit test, and the party battle's opponents
// (for the PvP name colour). Every operation is pure: the client answers them with its party link
// (CAppClientPartyLinks), installed at start-up with the object services; its start-up check names it when it is
// missing. While nothing is installed (the libraries' own tests, a tool) CAppPartyServicesAbsent answers: no
// party, no battle. Main thread.
#pragma once

#include <cstdint>
#include <string>

class CAppPartyServices
{
public:
    virtual ~CAppPartyServices() = default;

    // The installed implementation, or the absent stand-in; never null.
    static CAppPartyServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppPartyServices* pkServices);
    static bool IsInstalled();

    virtual bool PartyHasMembers() = 0;
    // The party window and the target panel as the context menus ask them: whether the point lies on a member's
    // entry (the party then keeps that member as its menu target), the menu target, the leader, membership, a
    // member's name and the loot division index.
    virtual bool PartyHitTestMember(int16_t sX, int16_t sY) = 0;
    virtual uint32_t PartyGetMenuTargetId() = 0;
    virtual void PartySetMenuTargetId(uint32_t uiObjectID) = 0;
    virtual bool PartyIsLeader() = 0;
    virtual bool PartyIsMember(uint32_t uiObjectID) = 0;
    virtual bool PartyFindMemberName(uint32_t uiObjectID, std::string& kName) = 0;
    virtual int32_t PartyGetLootDivision() = 0;
    // Party battles, for the PvP name colour: the local player is in one, and the object is on the other side.
    virtual bool IsInPartyBattle() = 0;
    virtual bool IsPartyBattleOpponent(uint32_t uiObjectID) = 0;
};

// The stand-in while nothing is installed: no members, no menu target (0xFFFFFFFF), not the leader, loot division
// 0, no party battle. Tests derive their party answers from it.
class CAppPartyServicesAbsent : public CAppPartyServices
{
public:
    bool PartyHasMembers() override { return false; }
    bool PartyHitTestMember(int16_t, int16_t) override { return false; }
    uint32_t PartyGetMenuTargetId() override { return 0xFFFFFFFFu; }
    void PartySetMenuTargetId(uint32_t) override {}
    bool PartyIsLeader() override { return false; }
    bool PartyIsMember(uint32_t) override { return false; }
    bool PartyFindMemberName(uint32_t, std::string&) override { return false; }
    int32_t PartyGetLootDivision() override { return 0; }
    bool IsInPartyBattle() override { return false; }
    bool IsPartyBattleOpponent(uint32_t) override { return false; }
};
