// CAppQuestSystem: the quest system singleton, owner of the character's quest state as the server reports it: the
// running quests by server slot (CAppRunningQuest), the history of finished quests, the quest cool-downs, the
// repeat list, an escort quest's time limit, the escort NPC and the guards' escort states, the NPC the player
// talks to, the offer and reward forms' quest, and the NPC marks and speech. It sends the player's requests of
// the quest family and answers the quest store's conditions (its second base, CQuestInfoMgr, holds the quest
// records read at start-up).
//
// An NPC's mark is computed when it appears (merchants and guards), when the map's NPC list arrives and after
// every quest or level change: a quest to report (2) first, then a quest to take now (0), one running (3), one
// within ten levels (1), else the last level gap. Escort texts come from the map's "npcdlg.ini" and are read once
// per file and NPC.
//
// The world is reached through CAppQuestNpcWorld (NPCs by code and id, their balloons and marks, the class-change
// balloon, the current map), whose default finds nothing; the client installs its own. What the runtime shows
// and sends goes through CAppQuestRuntimeServices; without them nothing is sent or shown. The quest windows' data
// items are made with the system (when the data registry exists) and released with it; their controls are reached
// through CAppQuestWindowServices. Created on first use; main thread, or a loader-thread command under the global
// lock.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AppSingletonBase.h"
#include "CAppQuestCoolTime.h"
#include "CAppRunningQuest.h"
#include "CQuestInfoMgr.h"

class CAppPortraitSystem;
class CAppQuestRuntimeServices;
class CAppQuestWindowServices;
class UIExplainWindow;
class UIRect;

class CAppQuestNpcWorld
{
public:
    virtual ~CAppQuestNpcWorld() = default;

    // The object id of the NPC of that code in the current world (land NPCs, or NPC ships at sea); false when none.
    virtual bool FindQuestNpc(const char* pcCode, std::uint32_t& uiObjectID) = 0;
    // The code of an object's data record and its object-table type; false for an unknown object.
    virtual bool GetObjectCode(std::uint32_t uiObjectID, std::string& kCode, std::int32_t& iTableType) = 0;
    // Every NPC of the current world.
    virtual void ForEachNpc(const std::function<void(std::uint32_t)>& kVisit) = 0;
    // The NPC's head balloon: cleared, or showing the text (false when the NPC has none).
    virtual void ClearNpcBalloon(std::uint32_t uiObjectID) = 0;
    virtual bool ShowNpcBalloon(std::uint32_t uiObjectID, const char* pcText) = 0;
    virtual void SetNpcQuestMark(std::uint32_t uiObjectID, std::int32_t iMark) = 0;
    // The class-change balloon text when the player may change class at that NPC, else empty.
    virtual std::string GetClassChangeBalloon(std::uint32_t uiObjectID) = 0;
    // The NPC's head balloon is showing.
    virtual bool IsNpcBalloonShown(std::uint32_t uiObjectID) = 0;
    // The current map's folder and name (its INI files are "<folder><map>_<file>"); false without a map.
    virtual bool GetCurrentMap(std::string& kFolder, std::string& kMap) = 0;
    // A file name of the service region ("npcdlg.ini" -> "npcdlg_<region>.ini").
    virtual std::string GetLocalizedFileName(const char* pcFile) = 0;
};

// The NPC the player talks to for quest purposes.
struct CAppQuestTalkNpc
{
    std::string m_kCode;
    std::int32_t m_iSecondID = -1;
    std::int32_t m_iObjectID = -1;
    std::int32_t m_iTableType = -1;
};

// A quest scroll the player uses.
struct CAppQuestScroll
{
    std::string m_kItemCode;
    std::uint16_t m_usSerial = 0;
    std::uint16_t m_usItemIndex = 0;
};

// One entry of the character download's quest list (15 bytes on the wire).
struct CAppQuestDownEntry
{
    std::uint8_t m_ucSlot = 0;
    std::uint16_t m_usQuest = 0;
    std::uint16_t m_ausCounts[3] = {};
    std::uint8_t m_ucComplete = 0;
    std::uint8_t m_ucFailure = 0;
    std::uint32_t m_uiMiniView = 0;
};

// The escort texts of one guard: six event texts and per path point the arrive, raid and defeat texts (empty:
// no text).
struct CAppEscortDialog
{
    static constexpr std::int32_t EVENT_COUNT = 6;
    std::string m_akEvents[EVENT_COUNT];
    std::map<std::uint16_t, std::array<std::string, 3>> m_kPaths;
};

// What the quest conditions ask of the player's character: its levels and class letter. The client answers it.
class CAppQuestPlayer
{
public:
    virtual ~CAppQuestPlayer() = default;
    virtual std::int32_t GetLandLevel() const = 0;
    virtual std::int32_t GetSeaLevel() const = 0;
    // The class letter of the character's class (the class table's letter, "W", "$", ...).
    virtual char GetClassLetter() const = 0;
};

class CAppQuestSystem : public AppSingletonBase<CAppQuestSystem>, public CQuestInfoMgr
{
public:
    // Marks: 0 a quest to take, 1 one within ten levels, 2 a quest to report, 3 one in progress, 4 nothing.
    static constexpr std::int32_t MARK_NEW = 0, MARK_SOON = 1, MARK_REPORT = 2, MARK_RUNNING = 3, MARK_NONE = 4;
    static constexpr float SPEECH_SECONDS = 10.0f;
    static constexpr std::uint16_t NO_SLOT = 0xFFFF;
    // Object-table types of the NPCs that carry quests: merchants and guards.
    static constexpr std::int32_t TABLE_MERCHANT = 2, TABLE_GUARD = 4;
    // Level gaps: the quest fits, the player is up to ten levels too low, far too low or well above.
    static constexpr std::int32_t GAP_FITS = 0, GAP_SOON = 1, GAP_FAR = 4;
    // Offer kinds: an NPC's quest, a quest scroll's, another player's, an NPC's party quest.
    static constexpr std::int32_t OFFER_NPC = 0, OFFER_SCROLL = 1, OFFER_PLAYER = 2, OFFER_PARTY = 3;
    static constexpr std::size_t MAX_REWARD_CHOICES = 6;
    static constexpr std::uint8_t REWARD_REFUSED = 255;

    static CAppQuestSystem* GetInstance();
    // The character left the world: its quests, the guards' values and the NPC marks forgotten.
    void Reset();

    CAppQuestSystem();
    ~CAppQuestSystem() override;

    // The world (not owned); null restores the default, which finds nothing.
    static void SetWorld(CAppQuestNpcWorld* pkWorld);
    // What the runtime shows and sends (not owned); null: nothing is shown or sent.
    static void SetServices(CAppQuestRuntimeServices* pkServices);
    static CAppQuestRuntimeServices* GetServices();
    // The player's character (not owned); without one no quest's level or class condition holds.
    static void SetPlayer(const CAppQuestPlayer* pkPlayer);

    // The store's conditions, answered from the player's levels and class and from the quests the character has
    // finished and runs (none are kept yet: no predecessor counts as done, no quest is running).
    bool IsLevelConditionMet(const CQuestInfo& kInfo, std::int32_t iReserved, bool bHasPredecessor) const override;
    bool IsLevelLimitMet(std::int32_t iLimitKind, std::uint16_t usLimit) const override;
    bool IsClassAllowed(const char* pcSubClasses) const override;
    bool IsPredecessorDone(const CQuestInfo& kPredecessor) const override;
    bool CanRepeat(const CQuestInfo& kInfo) const override;
    bool IsAvailable(const CQuestInfo& kInfo) const override;
    bool IsEscortBlocked(const CQuestInfo& kInfo) const override;

    // 0 when Q <= L <= Q + 8; 4 when L < Q - R; 1 when L < Q; else (L > Q + 8) 4.
    static std::int32_t ClassifyLevelGap(std::int32_t iPlayerLevel, std::int32_t iQuestLevel, std::int32_t iRange);
    // The gap of the player's level of the quest's level kind, range 10.
    std::int32_t ClassifyPlayerGap(const CQuestInfo& kInfo) const;
    std::int32_t GetPlayerLevel(std::int32_t iLevelKind) const;
    // 2 for a code the store does not hold, else the store's condition check.
    std::int32_t CheckStartByCode(const char* pcCode) const;
    // The NPC's quests whose conditions hold, in level order (each NPC's list is sorted once, when the store
    // loads); the number gathered.
    std::size_t GatherNpcQuests(const char* pcNpcCode, std::vector<const CQuestInfo*>& kOut) const;

    // --- Running quests, history, cool-downs, time limit (server messages) ---
    // The character download's quest list replaces every running quest; positions the store does not hold are
    // skipped, a completed quest's counters are clamped to their works and every work passes.
    void RecvQuestDownload(const std::vector<CAppQuestDownEntry>& kEntries);
    // The quest at that position was accepted into the slot; false for an unknown position or a taken slot.
    bool AddQuest(std::uint16_t usPosition, std::uint16_t usSlot);
    // A work's counter (clamped to its count unless the work collects items) and its centre message; a work
    // index outside the quest's works is ignored.
    void SetWorkCount(std::uint16_t usSlot, std::int32_t iWork, std::uint16_t usCount);
    void SetWorkPass(std::uint16_t usSlot, std::int32_t iWork, std::uint8_t ucValue);
    void SetComplete(std::uint16_t usSlot, bool bComplete);
    void SetFailure(std::uint16_t usSlot, bool bFailure);
    void RemoveQuest(std::uint16_t usSlot);
    // The server's answer: the quest's mini-view entry appended (its position the entry count) or removed.
    void SetMiniView(std::uint16_t usSlot, bool bOn);
    void SetJointCount(std::uint16_t usPosition, std::uint8_t ucCount);
    void ClearJointCounts();
    void OnRewardReceived(std::uint16_t usSlot);
    void ClearHistory();
    // A finished quest's count (the server's 41): the marks follow and a follow-up quest may be offered.
    void RecvAddHistory(std::uint16_t usPosition, std::uint16_t usCount);
    // The character download's history replaces the kept one; the marks follow once.
    void RecvHistoryDownload(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& kHistory);
    void ClearCoolTimes();
    void SetCoolTime(std::uint16_t usPosition, float fSeconds);
    // The repeat list of the download: iCount entries of (u16 position, u32 seconds) read within uiBytes.
    void SetRepeatQuests(std::int32_t iCount, const char* pcEntries, std::uint32_t uiBytes);
    void SetLimitTime(std::uint32_t uiMilliseconds);
    // The time limit, the cool-downs and the speech timer advance by the frame's seconds.
    void Update(float fSeconds);

    const CAppRunningQuest* FindRunningQuest(std::uint16_t usSlot) const;
    const CAppRunningQuest* FindRunningQuestOf(const CQuestInfo* pkInfo) const;
    std::uint16_t FindSlotOf(const CQuestInfo* pkInfo) const;
    std::int32_t GetRunningQuestCount() const { return static_cast<std::int32_t>(m_kRunning.size()); }
    const std::map<std::uint16_t, std::unique_ptr<CAppRunningQuest>>& GetRunningQuestMap() const { return m_kRunning; }
    const std::map<std::string, std::int32_t>& GetNpcMarkMap() const { return m_kNpcMarks; }
    bool IsQuestDone(const char* pcCode) const;
    // The name in the character record of an NPC code; empty for none.
    static std::string GetNpcName(const char* pcCode);
    // Completions of the quest at that position (0 when never finished).
    std::uint16_t GetHistoryCount(std::uint16_t usPosition) const;
    const CAppQuestCoolTime* FindCoolTime(std::uint16_t usPosition) const;
    float GetLimitTotal() const { return m_fLimitTotal; }
    float GetLimitElapsed() const { return m_fLimitElapsed; }

    // --- Offers, acceptance and rewards ---
    void SetTalkNpc(const CAppQuestTalkNpc& kNpc) { m_kTalkNpc = kNpc; }
    void ClearTalkNpc() { m_kTalkNpc = {}; }
    const CAppQuestTalkNpc& GetTalkNpc() const { return m_kTalkNpc; }
    // The texts of the NPC dialog's new-quest rows (the offer of a row compares the quest's title with it).
    void SetNewQuestRow(std::int32_t iRow, const std::string& kTitle);
    void ShowQuestOffer(std::uint16_t usPosition);
    // Row r of the talk NPC's list; false when nothing is offered.
    bool OfferNpcQuest(std::int32_t iRow);
    // The talk NPC's quest lists in the NPC dialog, refilled: its new quests (at most 10 rows, grey while the
    // player's level is still too low), then the quests to report there and the running quests of that NPC (10
    // rows together). Only a dialog NPC that is a merchant, guard or citizen has them; it becomes the talk NPC.
    // Opening them is the tutorials' offer-form event; a refill after a quest changed is not (false: no lists).
    void OpenNpcQuestList(CAppPortraitSystem& kDialog);
    bool FillNpcQuestLists(CAppPortraitSystem& kDialog);
    void OfferChainedQuest(std::uint16_t usFinished);
    void OnPlayerOffer(std::uint32_t uiPlayerID, std::uint16_t usPosition);
    // False with the reason shown when the scroll's quest cannot start.
    bool UseQuestScroll(const CAppQuestScroll& kScroll);
    // False when the form stays open (a refused party quest).
    bool AcceptQuest();
    void RefuseQuest();
    void CloseOffer();
    bool SendQuestByNPC(std::uint16_t usPosition);
    bool StartScrollQuest();
    bool SendJointAskReply(std::uint8_t ucReply, std::uint16_t usPosition);
    bool SendJoint(std::uint8_t ucSlot);
    bool SendPartyJoint(std::uint8_t ucValue);
    // A quest in the mini view leaves it; another joins unless the mini view is full ("QUESTGOALRECORDLIMIT").
    // False when nothing was sent.
    bool ToggleMiniView(std::uint16_t usSlot);
    bool GiveUp(std::uint16_t usSlot);
    bool SendRequestNPCDialog(std::int32_t iSecondID, std::int32_t iObjectID, std::uint16_t usSlot);
    // The first running quest with a due meet-NPC work for the talk NPC reported; false when there is none.
    bool ReportMeetNpc();
    // The r-th quest reportable at the talk NPC: its reward form shown and the NPC dialog report sent.
    bool SelectCompletableQuest(std::int32_t iRow);
    bool ShowRewardForm(std::uint16_t usSlot);
    void HideRewardForms();
    // The reward indices of a running quest; REWARD_REFUSED ("REWARDITEM_SELEC_MSG1" shown) when the player's
    // choice does not match the selectable count.
    std::uint8_t SelectRewards(const CAppRunningQuest& kQuest, std::vector<std::uint8_t>& kIndices);
    // Nothing is sent (false) without a selected slot, its running record, a complete choice, or a talk NPC
    // where one is needed.
    bool SendReward();
    std::uint16_t GetSelectedSlot() const { return m_usSelectedSlot; }
    void SetSelectedSlot(std::uint16_t usSlot) { m_usSelectedSlot = usSlot; }
    std::int32_t GetOfferKind() const { return m_iOfferKind; }
    std::uint16_t GetOfferPosition() const { return m_usOfferPosition; }
    const CQuestInfo* GetOfferQuest() const { return m_pkOfferQuest; }
    bool IsOfferShown() const { return m_bOfferShown; }
    // Server answers: 11 and 13 (quest from NPC or scroll), 141, 144, 145 (joint), 151 (party quest).
    void OnStartResult(std::uint32_t uiResult, bool bScroll);
    void OnTargetTooFar(std::uint32_t uiResult);
    void OnQuestGetError(std::uint32_t uiResult);
    void OnJointResult(std::uint32_t uiResult, std::uint32_t uiPlayerID, std::uint16_t usPosition);
    void OnPartyQuestResult(std::uint32_t uiResult);
    // The world map's markers of every work of the slot's quest removed (the quest was given up).
    void RemoveQuestMapMarks(std::uint16_t usSlot);

    // --- Escort ---
    void SetEscortNpc(std::int32_t iObjectID);
    std::int32_t GetEscortNpc() const { return m_iEscortNpc; }
    void SetNpcState(std::int32_t iObjectID, std::int32_t iState);
    bool IsNpcEngaged(std::uint32_t uiObjectID) const;
    bool HasNewQuest(std::uint32_t uiObjectID) const;
    // Escort event t (0-8) of the NPC at path point p: the NPC says the event's text.
    void RecvGuardNPCPathInform(std::int32_t iObjectID, std::uint16_t usPath, std::uint32_t uiType);
    // The NPC's section of the escort dialog file: read once per file and NPC, then served from memory.
    const CAppEscortDialog& LoadEscortDialog(const char* pcFile, const char* pcNpcCode);
    const CAppEscortDialog* GetEscortDialog() const { return m_pkEscortDialog; }

    // The guard of that id takes the value (a later value replaces it).
    void SetGuardInfo(std::uint32_t uiGuardID, std::int32_t iValue);
    // False when the server has named no such guard.
    bool GetGuardInfo(std::uint32_t uiGuardID, std::int32_t& iValue) const;

    // The mark of the NPC of a code (its object id, or -1): the NPC's balloon is cleared first and, at a
    // class-change NPC for the player, the NPC says the class change's balloon.
    std::int32_t ComputeNpcMark(const char* pcCode, std::int64_t iObjectID);
    // Kept for the code and shown on the NPC when it is in the world.
    void SetNpcMark(const char* pcCode, std::int32_t iMark);
    // The mark of an object (by its data record's code) computed and set; RefreshNpcMarkById only for merchants
    // (table type 2) and guards (4).
    void RefreshNpcMark(std::uint32_t uiObjectID);
    void RefreshNpcMarkById(std::uint32_t uiObjectID);
    // Every NPC of the world.
    void RefreshAllNpcMarks();
    // The NPC says the text in its balloon for ten seconds; refused (false) for a null or empty text or one that
    // starts with a full stop or a space.
    bool ShowNpcSpeech(std::uint32_t uiObjectID, const char* pcText);

    // -1 when no mark is kept for the code.
    std::int32_t GetNpcMark(const char* pcCode) const;
    float GetSpeechTime() const { return m_fSpeechTime; }

    // The quest's level window: the sea level counts for a quest of level kind 1, else the land level; below
    // level-limit kind 2 the level lies in [level, level limit], otherwise it is at least the level. False for an
    // unknown code.
    bool IsLevelInRange(std::int32_t iLandLevel, std::int32_t iSeaLevel, const char* pcCode) const;
    // A quest scroll's lines for the quest that the scroll of that item code starts, written at the cursor: the
    // title and "QUESTSHELL", the level window (red when the levels are outside it), the missions, the reward,
    // the scroll's description, the cool-down and, when not empty, the price text the item tooltip gives. False,
    // and nothing written, when no quest starts with that item.
    bool BuildScrollTooltip(UIExplainWindow* pkWindow, UIRect& kCursor, const char* pcItemCode,
                            std::int32_t iLandLevel, std::int32_t iSeaLevel, const std::string& kPriceText) const;

    // --- Quest windows (the offer form, the quest window's tree, details and index, the mini view) ---
    // What the windows ask of the UI (not owned); null: the data items are filled and nothing else is touched.
    static void SetWindowServices(CAppQuestWindowServices* pkServices);
    static CAppQuestWindowServices* GetWindowServices();
    // The game UI was set up: buttons disabled, the mini view's entries placed, the tree filled and its first
    // quest selected, the index searched around the player's level and "UID_QUESTVIEW" hidden.
    void BindQuestWindows();
    void FillQuestOfferForm(const CQuestInfo& kInfo);
    // Null clears the details panel.
    void ShowQuestDetails(const CAppRunningQuest* pkQuest);
    void ClearQuestDetails();
    // The running-quest tree refilled; the quest of the slot (NO_SLOT: none) is selected.
    void FillQuestTree(std::uint16_t usSelectSlot);
    // The quest of a tree row counted from the tree's top visible row (the selection put on that row), or of a
    // row counted from the whole tree's first row; null for a category row or no row.
    // The running quest of a tree row or line, and (when asked) its slot: the line's own, so of two records of one
    // quest each row names its own.
    const CAppRunningQuest* GetQuestAtTreeRow(std::int32_t iVisibleRow, std::uint16_t* pusSlot = nullptr);
    const CAppRunningQuest* GetQuestAtTreeLine(std::int32_t iLine, std::uint16_t* pusSlot = nullptr) const;
    void SelectQuestTreeRow(std::int32_t iVisibleRow);
    // The goal record of the row's quest switched (mini view), sent to the server; false when nothing was sent.
    bool ToggleMiniViewRow(std::int32_t iVisibleRow);
    // The navigator walks to the first open work of the quest at the whole tree's line.
    void AutoMoveToQuest(std::int32_t iLine);
    void SwitchQuestListTab();
    void SearchByLevelEdits();
    void SearchAllLevels();
    void SearchAroundMyLevel();
    void SearchQuestIndex(std::int32_t iLow, std::int32_t iHigh);
    void FillQuestIndexTree();
    const CQuestInfo* GetIndexQuestAtRow(std::int32_t iVisibleRow);
    void ShowIndexDetails(std::int32_t iVisibleRow);
    void HideOfferForm();
    // The give-up question's and the joint button's quest: the quest selected in the tree (NO_SLOT: none).
    std::uint16_t GetTreeSelectedSlot() const { return m_usTreeSlot; }
    const std::vector<const CQuestInfo*>& GetIndexResults() const { return m_kIndexResults; }
    // The entries the mini view shows, by running-quest slot; the mini-view position of a quest follows them.
    void PlaceMiniViewEntries();
    // The windows follow the running quests: the tree refilled with the slot's quest selected (NO_SLOT: the
    // quest selected before, while it runs), the details and the mini view's entries refreshed.
    void RefreshWindows(std::uint16_t usSelectSlot);

private:
    struct TreeLine
    {
        const CAppRunningQuest* m_pkQuest = nullptr; // null for a category line
        std::uint16_t m_usSlot = NO_SLOT;
    };
    void CreateWindowItems();
    void ReleaseWindowItems();
    std::int32_t FillTextList(const std::string& kText, const char* pcItem, const char* pcList);
    void FillRewards(const CQuestInfo& kInfo, bool bDetails);
    void ShowNpcFace(std::int32_t iTableType, const char* pcCode);
    std::string GetNpcAreaText(const CAppRunningQuest& kQuest) const;
    // The running-quest tree's lines in the order FillQuestTree shows them.
    std::vector<TreeLine> BuildTreeLines(std::vector<std::string>* pkCategories) const;
    // FillQuestTree's work; the lines it filled the tree with.
    std::vector<TreeLine> FillTreeLines(std::uint16_t usSelectSlot);
    // The tree's selection becomes the quest of the slot (null: none) with its details and buttons.
    void SelectTreeQuest(const CAppRunningQuest* pkQuest, std::uint16_t usSlot);
    struct IndexLine
    {
        const CQuestInfo* m_pkInfo = nullptr; // null for a level's node
        std::uint16_t m_usLevel = 0;
    };
    // The index tree's lines: each level's node, then its results in sort order.
    std::vector<IndexLine> BuildIndexLines() const;
    void OfferRewardFromList(const CAppRunningQuest& kQuest, std::uint16_t usSlot);
    void QuestCountText(std::int32_t iQuests);
    void RemoveMiniViewEntry(const CAppRunningQuest& kQuest);

    std::vector<const CQuestInfo*> m_kIndexResults;
    std::uint16_t m_usTreeSlot = NO_SLOT;

private:
    static CAppQuestNpcWorld& World();
    CAppRunningQuest* FindRunning(std::uint16_t usSlot);
    bool AddRunningQuestInfo(std::uint16_t usSlot, std::unique_ptr<CAppRunningQuest> pkQuest);
    void QuestChanged(std::uint16_t usSelectSlot);
    void UpdateLimitTime(float fSeconds);
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs = {});
    void Box(const char* pcKey);
    const CAppEscortDialog* LoadEscortDialogFor(std::uint32_t uiObjectID, const char* pcNpcCode);

    std::map<std::uint32_t, std::int32_t> m_kGuards;
    std::map<std::string, std::int32_t> m_kNpcMarks;
    float m_fSpeechTime = 0.0f;

    std::map<std::uint16_t, std::unique_ptr<CAppRunningQuest>> m_kRunning;
    std::map<std::uint16_t, std::uint16_t> m_kHistory;
    std::map<std::uint16_t, CAppQuestCoolTime> m_kCoolTimes;
    std::map<std::int32_t, std::int32_t> m_kNpcStates;
    std::map<std::uint16_t, std::uint16_t> m_kGreetings;
    std::map<std::string, CAppEscortDialog> m_kEscortCache;
    const CAppEscortDialog* m_pkEscortDialog = nullptr;
    std::int32_t m_iEscortNpc = -1;
    float m_fLimitTotal = 0.0f;
    float m_fLimitElapsed = 0.0f;

    CAppQuestTalkNpc m_kTalkNpc;
    CAppQuestScroll m_kScroll;
    bool m_bScrollInUse = false;
    std::string m_akNewQuestRows[10];
    const CQuestInfo* m_pkOfferQuest = nullptr;
    std::uint16_t m_usSelectedSlot = NO_SLOT;
    std::uint16_t m_usOfferPosition = NO_SLOT;
    std::int32_t m_iOfferKind = OFFER_NPC;
    std::int32_t m_iOfferingPlayer = -1;
    bool m_bOfferShown = false;
};
