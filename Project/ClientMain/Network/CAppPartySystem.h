// CAppPartySystem: the party the local player belongs to: its id, leader and loot division and the other members
// (the local player is never among them), kept from the party family's messages (family 11): the party's list
// (20), a member joining (21), a member leaving or dismissed (90) and the end of the party (134). The player's
// party requests go out through the party family: an invitation (10 outside a party, 60 inside one), leaving (70)
// and dismissing the selected member (80). While the level trial holds a reservation an invitation and a dismissal
// are refused with the trial's notice box; leaving the party, or its end, cancels a pending trial entry.
//
// Texts for the player go through the game message dispatcher by string-table key. An AppSingletonBase singleton
// created by the client's start-up (or on first use). Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "AppSingletonBase.h"

struct CAppPartyRequest;

class CAppPartySystem : public AppSingletonBase<CAppPartySystem>
{
public:
    static constexpr std::uint32_t MEMBER_RECORD_SIZE = 68;
    // The leave kind of a member who was dismissed.
    static constexpr std::uint32_t LEFT_DISMISSED = 1;

    // A member as the party messages keep it: its join record whole, then the states that arrive later (the
    // buff, position and member-data records are kept as they came, bounded by their message).
    struct Member
    {
        std::string m_kName;
        bool m_bOffline = false;
        std::uint8_t m_aucRecord[MEMBER_RECORD_SIZE] = {};
        float m_fHPRate = 100.0f;
        std::uint32_t m_uiLevel = 0;
        std::string m_kMapCode;
        float m_afPosition[3] = {};
        std::uint8_t m_aucGauges[2] = {};
        std::uint8_t m_ucReady = 0;
        std::uint8_t m_ucMoveValue = 0;
        std::uint32_t m_uiState = 0;
        std::string m_kBuffs;
        std::string m_kPosition;
        std::string m_kData;
    };
    // The map, position and states of a member update (11, 150).
    struct MemberInfo
    {
        float m_fHPRate = 0.0f;
        std::uint32_t m_uiLevel = 0;
        std::string m_kMapCode;
        float m_afPosition[3] = {};
        std::uint8_t m_aucGauges[2] = {};
        std::uint8_t m_ucReady = 0;
        std::string m_kBuffs;
    };

    static CAppPartySystem* GetInstance();
    ~CAppPartySystem() override;

    std::int32_t GetPartyID() const { return m_iPartyID; }
    std::int32_t GetLeaderID() const { return m_iLeaderID; }
    std::int32_t GetLootMode() const { return m_iLootMode; }
    // The local player leads the party.
    bool IsLeader() const;
    bool HasMembers() const { return !m_kMembers.empty(); }
    bool IsMember(std::uint32_t uiID) const { return m_kMembers.count(uiID) != 0; }
    const Member* FindMember(std::uint32_t uiID) const;
    const std::map<std::uint32_t, Member>& GetMembers() const { return m_kMembers; }
    // The member that a dismissal acts on; -1 for none.
    std::int32_t GetSelectedMember() const { return m_iSelected; }
    void SelectMember(std::int32_t iID) { m_iSelected = iID; }

    // The invitation of a world object by its ids: refused while the level trial holds a reservation (its notice
    // box "TOWER_INFO" / "TOWER_CANT_DO") and for an object the registry does not hold; inside a party (11, 60),
    // else "PARTY_PARTYMAKE" with the name and (11, 10) with the flag. True when a request went out.
    bool Invite(std::uint32_t uiObjectID, std::uint32_t uiSecondID, std::uint8_t ucFlag);
    // (11, 70).
    bool Leave();
    // (11, 80) with the selected member; refused as an invitation is while reserved; nothing without a selection.
    bool Dismiss();

    // (11, 20): every member removed, then the leader, party id and loot mode taken.
    void OnPartyInfo(std::int32_t iLootMode, std::int32_t iLeaderID, std::int32_t iPartyID);
    // A 68-byte member record: the local player's own record is not kept; another member is (replacing one of
    // the same id), becomes the selected member when it is the current target, and is announced with
    // "INVITE_SUCCESSMSG1" when asked and the local player does not lead.
    void AddMember(const std::uint8_t* pucRecord, bool bAnnounce);
    // (11, 90): the local player leaving ends the party ("PURGE_SUCCESSMSG3" when dismissed, else
    // "PARTY_LEAVE12") and cancels a pending level-trial entry; a member leaving is announced
    // ("PURGE_SUCCESSMSG1" to the leader / "PURGE_SUCCESSMSG2" when dismissed, else "PARTY_LEAVE11") and removed;
    // any other id changes nothing.
    void OnMemberLeft(std::uint32_t uiReason, std::uint32_t uiID);
    // (11, 134): the party ends without a text; a pending level-trial entry is cancelled.
    void OnDisbanded();
    // (11, 11 / 62): with the option that refuses party requests on, answered at once with 1 (no notice); else
    // the request notice opens.
    void OnRequest(const CAppPartyRequest& kRequest);
    // A party result code as a message (see the result table of the party set); nothing for 0 and unlisted codes.
    void ShowResult(std::uint32_t uiResult, std::uint32_t uiObjectID);
    // The outcome of an invitation, with the invited player's name or without one (empty).
    void ShowInviteOutcome(std::uint8_t ucOutcome, const std::string& kName);
    // (11, 105): the new leader, announced.
    void OnLeaderChanged(std::uint32_t uiLeaderID);
    // (11, 122): the loot division, announced ("ROOTINGMETHOD_MSG1" when the player leads, else MSG2).
    void SetLootDivision(std::int32_t iDivision);
    // The party-versus-party ready flag of the player (the land flag on land, the sea flag at sea).
    bool GetPvpCheck() const { return m_bPvpCheck; }
    void SetPvpCheck(bool bCheck) { m_bPvpCheck = bCheck; }
    // (11, 157): the ready flag of the player or of a member.
    void SetReady(std::uint32_t uiID, std::uint8_t ucReady);
    // Member states (11, 110 / 111 and 150 to 160); an id that is no member changes nothing.
    void OnMemberOffline(std::uint32_t uiID);
    void OnMemberOnline(std::uint32_t uiID, const std::string& kName);
    void SetMemberInfo(std::uint32_t uiID, const MemberInfo& kInfo);
    void SetMemberHP(std::uint32_t uiID, float fRate);
    void SetMemberLocation(std::uint32_t uiID, const std::string& kMapCode, const float afPosition[3],
                           std::uint8_t ucValue);
    void SetMemberBuff(std::uint32_t uiID, bool bAdd, const std::string& kRecord);
    void SetMemberGauge(std::uint32_t uiID, std::uint32_t uiGauge, std::uint8_t ucValue);
    void SetMemberPosition(std::uint32_t uiID, const std::string& kRecord);
    void SetMemberState(std::uint32_t uiID, std::uint32_t uiValue);
    void UpdateMember(std::uint32_t uiID, const std::string& kRecord);
    void SetMemberLevel(std::uint32_t uiID, std::uint32_t uiLevel);
    // (11, 155): "ITEMPICKUP_MSG1" with the member, the item's name and the count, when the looting option is on.
    void ShowMemberPickUp(std::uint32_t uiID, std::uint8_t ucKind, const std::string& kItemName,
                          std::uint16_t usCount);
    // (11, 163): the dice roll's event as a message (kinds 0 to 4; others nothing).
    void ShowLootDiceResult(const std::string& kName, const std::string& kItemName, std::int32_t iDice,
                            std::uint32_t uiKind);

    // Every member removed; party id, leader and loot mode stay (leaving the world).
    void Reset();
    // Party id -1, leader 0, no members, no selection (also when the character leaves for the lobby).
    void EndParty();

private:
    CAppPartySystem();
    // The trial's notice box while it holds a reservation; true when the request is refused.
    static bool RefusedByLevelTrial();
    Member* FindMemberToChange(std::uint32_t uiID);

    std::int32_t m_iLeaderID = 0;
    std::int32_t m_iLootMode = 0;
    std::int32_t m_iPartyID = -1;
    std::int32_t m_iSelected = -1;
    bool m_bPvpCheck = false;
    std::map<std::uint32_t, Member> m_kMembers;
};
