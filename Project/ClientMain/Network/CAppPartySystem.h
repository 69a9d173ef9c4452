// CAppPartySystem: the party the local player belongs to: its id, leader and loot division and one
// CAppPartyMember per other member (the local player is never among them), kept from the party family's messages
// (family 11), and the party battle against another party. The player's party requests go out through the party
// family: invitation (10 outside a party, 60 inside one), answers (13, 63), leaving (70), dismissing (80) and
// promoting (100) the selected member, the loot division (120), disbanding (130) and the party-battle consent
// (140). While the level trial holds a reservation an invitation and a dismissal are refused with the trial's
// notice box; leaving the party, or its end, cancels a pending trial entry.
//
// Every member's mini view is a clone of the first object of "PartyMiniview.xml" (in the UI layout folder), laid
// out in a column from the template's own position, 68 pixels a member (40 lower while the pet mini view shows).
//
// A member id already in the map (a repeated join, a log-on re-keyed onto a present id) replaces and deletes the
// member it finds, panel and all. The party battle's line-ups keep at most six records per side.
//
// Texts for the player go through the game message dispatcher by string-table key; the loot label and the
// consent check boxes are the data items "DID_LOOTINGTYPE", "DID_AVATAR_LANDPVPCHECKBOX" and
// "DID_AVATAR_OCEANPVPCHECKBOX". An AppSingletonBase singleton created by the client's start-up (or on first
// use). Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "AppSingletonBase.h"
#include "CAppPartyMember.h"
#include "NiRefPtr.h"

struct CAppPartyRequest;
class UIForm;
class UIStaticImage;

class CAppPartySystem : public AppSingletonBase<CAppPartySystem>
{
public:
    static constexpr std::uint32_t MEMBER_RECORD_SIZE = CAppPartyMember::RECORD_SIZE;
    // The leave kind of a member who was dismissed.
    static constexpr std::uint32_t LEFT_DISMISSED = 1;
    // Line-up records of a party battle side, and the size of one.
    static constexpr std::uint32_t BATTLE_SLOTS = 6;
    static constexpr std::uint32_t BATTLE_RECORD_SIZE = 62;
    // The mini views' column: a panel per member, 68 pixels apart, 40 lower below a shown pet mini view.
    static constexpr std::int16_t MINIVIEW_ROW_HEIGHT = 68;
    static constexpr std::int16_t MINIVIEW_PET_OFFSET = 40;

    // A member status (11, 150).
    struct MemberStatus
    {
        float m_fHPRate = 0.0f;
        float m_fMPRate = 0.0f;
        std::string m_kMapCode;
        float m_afPosition[3] = {};
        std::uint8_t m_ucLandLevel = 0;
        std::uint8_t m_ucSeaLevel = 0;
        std::uint8_t m_ucReady = 0;
        std::vector<CAppPartyMember::Buff> m_kBuffs;
    };
    // One line-up record of a party battle side.
    struct BattleRecord
    {
        std::uint8_t m_ucClass = 0;
        std::uint8_t m_ucFace = 0;
        std::uint16_t m_usLevel = 0;
        std::string m_kName;
        std::uint32_t m_uiObjectID = 0;
    };
    // One side of a party battle: leader slot, count, live count, records in list order and what each window
    // slot shows (the leader in slot 0, the others from 1 in list order; -1: the slot is hidden).
    struct BattleSide
    {
        std::int32_t m_iLeaderSlot = 0;
        std::int32_t m_iCount = 0;
        std::int32_t m_iLiveCount = 0;
        BattleRecord m_akRecords[BATTLE_SLOTS];
        std::int32_t m_aiWindowSlots[BATTLE_SLOTS] = {-1, -1, -1, -1, -1, -1};
    };
    // The arena record of a running battle.
    struct BattleArena
    {
        std::string m_kMapCode;
        float m_afCentre[3] = {3.4028235e38f, 3.4028235e38f, 3.4028235e38f};
        float m_fStartTime = 0.0f;
        float m_fDuration = 0.0f;
    };

    static CAppPartySystem* GetInstance();
    ~CAppPartySystem() override;

    std::int32_t GetPartyID() const { return m_iPartyID; }
    std::int32_t GetLeaderID() const { return m_iLeaderID; }
    std::int32_t GetLootMode() const { return m_iLootMode; }
    // The loot label: the text of "DIVISION" followed by the mode's text.
    std::string GetLootLabel() const;
    // The local player leads the party.
    bool IsLeader() const;
    bool HasMembers() const { return !m_kMembers.empty(); }
    bool IsMember(std::uint32_t uiID) const { return m_kMembers.count(uiID) != 0; }
    bool IsAnyMemberOnline() const;
    const CAppPartyMember* FindMember(std::uint32_t uiID) const;
    const std::map<std::uint32_t, std::unique_ptr<CAppPartyMember>>& GetMembers() const { return m_kMembers; }
    // The member that dismissal and leader change act on; -1 for none.
    std::int32_t GetSelectedMember() const { return m_iSelected; }
    void SelectMember(std::int32_t iID) { m_iSelected = iID; }
    // The first member (map order) whose face or menu button holds the screen point becomes the selected member;
    // whether one did.
    bool SelectMemberAt(std::int16_t sX, std::int16_t sY);

    // The mini views: every panel shown at (template x, template y + 68 i), i in map order, 40 lower while the
    // pet mini view "UID_PET_MINIVIEW_FORM" is shown; nothing without a template or in the dock.
    void LayoutMiniViews();
    // Every panel shown or hidden where it stands.
    void ShowMiniViews(bool bShow);
    // The template every member's panel is cloned from: read from the UI layout folder's "PartyMiniview.xml" on
    // first need (null when it cannot be read).
    UIForm* GetMiniViewTemplate();

    // The invitation of a world object by its ids: refused while the level trial holds a reservation (its notice
    // box "TOWER_INFO" / "TOWER_CANT_DO"), for an object the registry does not hold and for a refused name
    // ("PCREFUSE_RECORD_MSG1"); inside a party (11, 60), else "PARTY_PARTYMAKE" with the name and (11, 10) with
    // the flag. True when a request went out.
    bool Invite(std::uint32_t uiObjectID, std::uint32_t uiSecondID, std::uint8_t ucFlag);
    // (11, 13): u8 answer, u32 first id, u32 second id, u8 join flag; (11, 63): u8 answer and the two ids.
    bool AnswerMakeRequest(std::uint8_t ucAnswer, std::uint32_t uiFirstID, std::uint32_t uiSecondID,
                           std::uint8_t ucJoin);
    bool AnswerInvite(std::uint8_t ucAnswer, std::uint32_t uiFirstID, std::uint32_t uiSecondID);
    // (11, 70).
    bool Leave();
    // (11, 130).
    bool Disband();
    // (11, 80) with the selected member; refused as an invitation is while reserved; nothing without a selection.
    bool Dismiss();
    // (11, 100) with the selected member; nothing without a selection.
    bool ChangeLeader();
    // (11, 120): u32 mode.
    bool RequestLootDivision(std::uint32_t uiMode);
    // (11, 140): u8 the consent of the current world (GetBattleCheckBox).
    bool SendBattleReady();

    // (11, 20): every member removed, then the leader and party id taken and the loot mode set unannounced.
    void OnPartyInfo(std::int32_t iLootMode, std::int32_t iLeaderID, std::int32_t iPartyID);
    // A 68-byte member record: the local player's own record only sets the land consent from its ready flag;
    // another member is kept (replacing one of the same id), becomes the selected member when it is the current
    // target, and is announced with "INVITE_SUCCESSMSG1" when asked and the local player does not lead.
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
    // A party result code as a message; code 18 names the object or a blank; nothing for unlisted codes.
    void ShowResult(std::uint32_t uiResult, std::uint32_t uiObjectID);
    // The outcome of an invitation, with the invited player's name or without one (empty).
    void ShowInviteOutcome(std::uint8_t ucOutcome, const std::string& kName);
    // (11, 105): the new leader, announced ("TRUST_SUCCESSMSG3" to the player who now leads a party with
    // members; "TRUST_SUCCESSMSG1" / "TRUST_SUCCESSMSG2" with a member's name).
    void OnLeaderChanged(std::uint32_t uiLeaderID);
    // The loot mode (any value; the label shows no mode text above 5); announced ("ROOTINGMETHOD_MSG1" to the
    // leader, else MSG2) when asked.
    void SetLootDivision(std::int32_t iMode, bool bAnnounce);

    // Member states (11, 110 / 111 and 150 to 160); an id that is no member changes nothing.
    void OnMemberLoggedOff(std::uint32_t uiID);
    // The first member of that name is re-keyed under the new id (a member present there is replaced).
    void OnMemberLoggedOn(std::uint32_t uiNewID, const std::string& kName);
    void OnMemberStatus(std::uint32_t uiID, const MemberStatus& kStatus);
    // Rate exactly 0: "DEATH_MSG2" and the member's buffs deleted.
    void OnMemberHP(std::uint32_t uiID, float fRate);
    void OnMemberMoved(std::uint32_t uiID, const std::string& kMapCode, const float afPosition[3], bool bAboard);
    void OnMemberBuff(std::uint32_t uiID, bool bAdd, const CAppPartyMember::Buff& kBuff);
    void OnMemberLevel(std::uint32_t uiID, std::uint32_t uiSlot, std::uint8_t ucLevel);
    void OnMemberAppearance(std::uint32_t uiID, const std::uint16_t* pusCodes);
    void OnMemberClass(std::uint32_t uiID, std::uint32_t uiClass);
    void OnMemberRenamed(std::uint32_t uiID, const std::string& kName);
    void OnMemberMP(std::uint32_t uiID, float fRate);
    // (11, 157): the consent of the local player (both check boxes) or a member's readiness.
    void OnBattleReady(std::uint32_t uiID, std::uint8_t ucReady);
    // (11, 141): a non-zero result turns the consent back (both items take the opposite of the current one).
    void OnBattleReadyResult(std::uint32_t uiResult);
    // (11, 155): "ITEMPICKUP_MSG1" with the member, the item's name and the count, when the looting option is on.
    void ShowMemberPickUp(std::uint32_t uiID, std::uint8_t ucKind, const std::string& kItemName,
                          std::uint16_t usCount);
    // (11, 163): the dice roll's event as a message (kinds 0 to 4; others nothing).
    void ShowLootDiceResult(const std::string& kName, const std::string& kItemName, std::int32_t iDice,
                            std::uint32_t uiKind);
    // Every member's leader mark shown exactly when it leads.
    void RefreshLeaderMarks();

    // The consent check boxes: the sea one while the world is at sea (sea, sea tutorial or port), else the land
    // one; SetBattleCheckBoxes sets both.
    bool GetBattleCheckBox() const;
    // The consent check boxes as their items hold them (a click writes the item); the kept values without them.
    bool GetLandCheckBox() const;
    bool GetSeaCheckBox() const;
    void SetBattleCheckBoxes(bool bValue);

    // The party battle.
    bool IsInPartyBattle() const { return m_bBattle; }
    void SetPartyBattle(bool bOn);
    void SetOpponentPartyID(std::int32_t iID) { m_iOpponentPartyID = iID; }
    std::int32_t GetOpponentPartyID() const { return m_iOpponentPartyID; }
    void SetBattleRecord(const BattleArena& kArena) { m_kArena = kArena; }
    const BattleArena& GetBattleRecord() const { return m_kArena; }
    // One side's line-up (the own side when the party id is the own party's): at most six records are kept (the
    // count is cut to six); the leader's record takes window slot 0 and the others follow from slot 1 in list
    // order; a leader slot at or beyond the count puts the records into slots 1 to count. An opposing record's object
    // present in the registry shows its head-display name in the player-versus-player user colour (entry 1 of the
    // name colour table). Opens the line-up view and
    // writes the side into the windows: each used slot's name, face, level and background shown, the others
    // hidden, both count texts, the OK button shown, the cancel button enabled for the leader alone, the count
    // window shown.
    void SetBattleMembers(std::int32_t iPartyID, std::int32_t iLeaderSlot, std::int32_t iCount,
                          const BattleRecord* pkRecords);
    // The side's live count, also shown by "MyParyCurCnt" or "OppParyCurCnt" in the count window.
    void SetLiveCount(std::int32_t iPartyID, std::int32_t iCount);
    // The class's party picture (never the logged-off form) loaded into the image at its own size when the file
    // exists; whether it was.
    static bool SetBattleFace(UIStaticImage* pkImage, std::uint8_t ucClass, std::uint8_t ucFace);
    const BattleSide& GetOwnSide() const { return m_kOwnSide; }
    const BattleSide& GetOpponentSide() const { return m_kOpponentSide; }
    // Whether the object is among the opposing line-up's records while a battle runs.
    bool IsBattleOpponent(std::uint32_t uiObjectID) const;
    // The line-up view "UID_PARTYBATTLE_VIEW": hiding it also zeroes the arena's start time and duration.
    void ShowBattleView(bool bShow);
    bool IsBattleViewShown() const { return m_bBattleView; }
    // Per frame: the line-up view closes once its duration (when not 0) has passed since it opened.
    void Update(float fTime, float fDeltaTime);

    // Every member removed; party id, leader and loot mode stay (leaving the world).
    void Reset();
    // Party id -1, leader 0, no members, no selection (also when the character leaves for the lobby).
    void EndParty();

private:
    CAppPartySystem();
    // The trial's notice box while it holds a reservation; true when the request is refused.
    static bool RefusedByLevelTrial();
    CAppPartyMember* FindMemberToChange(std::uint32_t uiID);
    void ShowBattleSide(const BattleSide& kSide, bool bOwn);
    void InsertMember(std::unique_ptr<CAppPartyMember> pkMember);
    void RemoveAllMembers();

    std::int32_t m_iLeaderID = 0;
    std::int32_t m_iLootMode = 0;
    std::int32_t m_iPartyID = -1;
    std::int32_t m_iSelected = -1;
    std::map<std::uint32_t, std::unique_ptr<CAppPartyMember>> m_kMembers;
    NiRefPtr<UIForm> m_spTemplate;
    bool m_bTemplateTried = false;

    std::int32_t m_iOpponentPartyID = -1;
    BattleArena m_kArena;
    bool m_bBattle = false;
    bool m_bBattleView = false;
    BattleSide m_kOwnSide;
    BattleSide m_kOpponentSide;
};
