// SocialCommandTarget: the face of the chat windows and the social systems that the commands drive and that the
// chat system does not offer itself: the chat window's four side forms and its option window, and whether the
// context menu that fired a whisper or chase was opened on the current target. The commands reach
// the chat system, the party system and the context menu directly; only what those lack comes through here.
//
// The client installs its link at start-up; tests install a recording double. Without an installed target no
// form opens or closes. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class SocialCommandTarget
{
public:
    // The chat window's side forms: the input-mode selector ("UID_CHTYPE_SELECT_VIEW"), the help view
    // ("UID_CHAT_HELP_VIEW"), the emote list ("UID_ACTION_HELP_VIEW") and the whisper list
    // ("UID_WHISPERLIST_VIEW").
    enum class ChatForm : std::uint8_t
    {
        eModeSelect,
        eHelp,
        eActionCommands,
        eWhisperList
    };

    virtual ~SocialCommandTarget() = default;

    static SocialCommandTarget* Get();
    // Installs a target (null removes it); the caller keeps ownership.
    static void Set(SocialCommandTarget* pkTarget);

    // Close true hides the form and clears the UI manager's popup; false toggles it and makes it the popup when it
    // is now shown (the help form also hides the emote list).
    virtual void ToggleChatForm(ChatForm eForm, bool bClose) = 0;
    // Toggles the chat option form ("UID_CHATOPTIONFORM"); shown, its check boxes take the stored options.
    virtual void ToggleChatOptionWindow() = 0;
    // Whether the player's context menu was last opened on the current target (else on a party member's entry).
    virtual bool IsContextMenuOnTarget() = 0;

    // Guild window, guild upgrade and emblem commands: the guild window system's operations (each makes its own
    // checks, opens its boxes and sends the guild family's requests).
    enum class GuildOperation : std::uint8_t
    {
        eOpenCreateBox,
        eSendCreate,
        eOpenDisbandBox,
        eOpenDisbandCheckBox,
        eSendDisband,
        eOpenInviteBox,
        eSendInviteFromBox,
        eOpenCancelJoinAskBox,
        eSendCancelJoinAsk,
        eToggleGuildWindow,
        eOpenJoinAskForm,
        eSendJoinAsk,
        eOpenLeaveBox,
        eSendLeave,
        eStartNoticeEdit,
        eSendNotice,
        eStartIntroductionEdit,
        eSendIntroduction,
        eStartMyInfoEdit,
        eSendMyInfo,
        eOpenUpgradeBox,
        eConfirmUpgrade,
        eSendUpgrade,
        eCloseUpgradeConfirmBox,
        eOpenEmblemConfirmBox,
        eSendEmblem,
        eCloseEmblemConfirmBox
    };
    virtual void RunGuildOperation(GuildOperation eOperation) = 0;
    // Keeps the text of the guild's open input box at the moment its button fires, so that the send command reads it
    // even after the box's close link has closed the box.
    virtual void KeepGuildInputText() = 0;
    // The invitation of the named player (not null).
    virtual void SendGuildInvite(const char* pcName) = 0;
    // The answer to a guild invitation (0 accepts, 1 or 2 refuse) with the ids and names the invitation carried.
    virtual void AnswerGuildInvitation(std::int32_t iFirstID, std::int32_t iSecondID, std::int32_t iAnswer,
                                       const char* pcFirstName, const char* pcSecondName) = 0;
    virtual void SetGuildDisbandLock(bool bLocked) = 0;
    // Accepts (true) or refuses the applicant chosen in the guild window's applicant list.
    virtual void AnswerGuildCandidate(bool bAccept) = 0;
    // The answer to a hand-over of the guild leadership: 0 accepts, 1 refuses, other values do nothing.
    virtual void AnswerGuildTransfer(std::int32_t iAnswer) = 0;
    virtual void ShowGuildEmblemWindow(bool bShow) = 0;
    virtual void SelectGuildEmblem(std::int32_t iEmblem) = 0;
    virtual void UncheckGuildEmblemPage(std::int32_t iPage) = 0;
    // Guild members, applicants and the guild list: the member window (CAppGuildMemberInfoSystem), the applicant
    // list (CAppGuildCandidateSystem) and the guild list window (CAppGuildListSystem).
    enum class GuildMemberRows : std::uint8_t
    {
        eMember,      // the member list: asks for the member's information
        eMemberGrade, // the grade choice of the member window: its text becomes the chosen grade
        eCandidate,   // the applicant list: asks for the applicant's information
        eGuild        // the guild list: asks for the guild's information
    };
    enum class GuildMemberAction : std::uint8_t
    {
        eOpenGradeChange,  // the grade box, or the leadership transfer form for the leader's grade
        eSendGradeChange,  // the chosen grade for the selected member
        eSendMasterChange, // the leadership transfer, once its key is typed and its agreement checked
        eWhisper,          // the chat whispers to the selected member
        eMail,             // the mail window toggles with the selected member as recipient
        eInviteToParty,    // the party invitation of the selected member
        eOpenKickBox,      // the expulsion question (guild leader only)
        eSendKick,         // the expulsion of the selected member
        eRequestGuildList, // the guild list, unless it is held
        eToggleGuildList,  // the guild list window, placed at the top centre when shown
        eShowAllGuilds     // the guild list's "all" control
    };
    // The row of a list as the list control chose it (-1 for none); a row without an entry does nothing.
    virtual void SelectGuildMemberRow(GuildMemberRows eList, std::int32_t iRow) = 0;
    virtual void RunGuildMemberAction(GuildMemberAction eAction) = 0;
    // --- Guild war: the guild-war system, its windows and the territory data ---
    // The ten guild-war windows, in the guild-war system's key order.
    enum class GuildWarForm : std::uint8_t
    {
        eInfo,
        eRequest,
        eTimer,
        eScore,
        eResult,
        eStart,
        eManage,
        eRank,
        eReservateBox,
        eJoinBox
    };
    // One territory's request record and its tax record.
    struct GuildWarTerritory
    {
        std::string m_kRequestKey;
        std::uint32_t m_uiMinMembers = 0;
        std::uint32_t m_uiMaxMembers = 0;
        std::uint32_t m_uiSeconds = 0;
        std::string m_kOwnerGuild;
        std::uint32_t m_uiTaxRate = 0;
        std::uint32_t m_uiNewTaxRate = 0;
        std::uint32_t m_uiMoney = 0;
        std::uint32_t m_uiMaxTaxRate = 0;
    };
    // The war phase (0 reserved and waiting, 1 started, 2 reservations open), the chosen territory (4 none) and
    // the reserved start time.
    struct GuildWarState
    {
        std::uint32_t m_uiPhase = 2;
        std::uint32_t m_uiChosenTerritory = 4;
        std::int32_t m_iStartHour = 0;
        std::int32_t m_iStartMinute = 0;
    };
    // The player's guild (id -1 none), member grade (5 the leader), guild name and the number of guild members
    // who may take part (online, grade 2 or above).
    struct GuildWarPlayer
    {
        std::int32_t m_iGuildID = -1;
        std::int32_t m_iMemberGrade = 0;
        std::string m_kGuildName;
        std::uint32_t m_uiEligibleMembers = 0;
    };
    // What the entry to the battlefield checks: the world, the avatar and the systems that hold the player.
    struct GuildWarAdmission
    {
        bool m_bLandWorld = false;
        bool m_bHasAvatar = false;
        bool m_bStunned = false;
        std::int32_t m_iActionState = 0;
        bool m_bSeated = false;
        bool m_bCanMove = true;
        bool m_bInParty = false;
        std::int32_t m_iTradeState = 0;
        std::int32_t m_iDuelTarget = -1;
        bool m_bBankShown = false;
    };

    // Territory data: a territory's records (false outside 0-3), the war state, the player's guild and the entry
    // state; the chosen territory with the participants sent; a territory's new tax rate.
    virtual bool GetGuildWarTerritory(std::uint32_t uiTerritory, GuildWarTerritory& kTerritory) = 0;
    virtual GuildWarState GetGuildWarState() = 0;
    virtual GuildWarPlayer GetGuildWarPlayer() = 0;
    virtual GuildWarAdmission GetGuildWarAdmission() = 0;
    virtual void SetGuildWarChosenTerritory(std::uint32_t uiTerritory, const std::vector<std::uint32_t>& kMembers) = 0;
    virtual void SetGuildWarNewTaxRate(std::uint32_t uiTerritory, std::uint32_t uiRate) = 0;
    // Whether the current stage is the port war stage.
    virtual bool IsPortWarStage() = 0;
    // The windows: whether one exists, shown or hidden, reset (its texts and values cleared, refreshed).
    virtual bool HasGuildWarForm(GuildWarForm eForm) = 0;
    virtual void ShowGuildWarForm(GuildWarForm eForm, bool bShow) = 0;
    virtual void ResetGuildWarForm(GuildWarForm eForm) = 0;
    // The request window filled with the title, the two participant limits, the minutes and the guild's member
    // list, refreshed; its row toggled among the chosen; the chosen participants' ids in selection order.
    virtual void FillGuildWarRequestForm(const std::string& kTitle, std::uint32_t uiMin, std::uint32_t uiMax,
                                         std::uint32_t uiMinutes) = 0;
    virtual void SelectGuildWarRequestMember(std::int32_t iRow) = 0;
    virtual std::vector<std::uint32_t> GetGuildWarChosenMembers() = 0;
    // The management window: the four values copied, refreshed and shown; its new rate set and refreshed.
    virtual void OpenGuildWarManageForm(std::uint32_t uiRate, std::uint32_t uiNewRate, std::uint32_t uiMoney,
                                        std::uint32_t uiMaxRate) = 0;
    virtual void SetGuildWarManageNewRate(std::uint32_t uiRate) = 0;
    // A box window (the reservation or the join box) with its two texts, shown, marked and the marked arranged.
    virtual void ShowGuildWarBox(GuildWarForm eBox, const std::string& kTitle, const std::string& kText) = 0;
    // Family-80 requests and the server switch.
    virtual void RequestGuildWarTerritoryInfo(std::uint32_t uiTerritory) = 0;
    virtual void RequestGuildWarRanking(std::uint32_t uiTerritory) = 0;
    virtual void RequestGuildWarJoin(std::uint32_t uiTerritory, std::int32_t iGuildID,
                                     const std::vector<std::uint32_t>& kMembers) = 0;
    virtual void RequestGuildWarCancel(std::uint32_t uiTerritory, std::int32_t iGuildID) = 0;
    virtual void RequestGuildWarTaxRate(std::uint32_t uiTerritory, std::uint32_t uiRate) = 0;
    virtual void RequestGuildWarDrawOutTax(std::uint32_t uiTerritory, std::uint32_t uiMoney) = 0;
    virtual void WarpGuildWarBattleField() = 0;
    virtual void WarpGuildWarHome() = 0;
};
