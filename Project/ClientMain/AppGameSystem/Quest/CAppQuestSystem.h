// CAppQuestSystem: the quest system singleton. What it holds so far: the last value the server sent for each guard
// NPC that escort quests follow, and the marks and speech of the NPCs. An NPC's mark is computed when it appears
// (merchants and guards), when the map's NPC list arrives and after a level change; computing it first clears the
// NPC's speech balloon and, where the player may change class at that NPC, lets the NPC say the class change's
// balloon text. Without quest records the mark is "nothing" (4); the quest records' marks join here.
//
// The quest records are its quest store (CQuestInfoMgr): it answers whether the player's levels lie in a quest's
// level window and writes a quest scroll's information lines into an item tooltip.
//
// The world is reached through CAppQuestNpcWorld (NPCs by code and id, their balloons and marks, the class-change
// balloon), whose default finds nothing; the client installs its own. Created on first use; main thread, or a
// loader-thread command under the global lock.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "AppSingletonBase.h"
#include "CQuestInfoMgr.h"

class UIExplainWindow;
class UIRect;

class CAppQuestNpcWorld
{
public:
    virtual ~CAppQuestNpcWorld() = default;

    // The object id of the NPC of that code in the current world (land NPCs, or NPC ships at sea); false when none.
    virtual bool FindQuestNpc(const char* pcCode, std::uint32_t& uiObjectID) { return false; }
    // The code of an object's data record and its object-table type; false for an unknown object.
    virtual bool GetObjectCode(std::uint32_t uiObjectID, std::string& kCode, std::int32_t& iTableType)
    {
        return false;
    }
    // Every NPC of the current world.
    virtual void ForEachNpc(const std::function<void(std::uint32_t)>& kVisit) {}
    // The NPC's head balloon: cleared, or showing the text (false when the NPC has none).
    virtual void ClearNpcBalloon(std::uint32_t uiObjectID) {}
    virtual bool ShowNpcBalloon(std::uint32_t uiObjectID, const char* pcText) { return false; }
    virtual void SetNpcQuestMark(std::uint32_t uiObjectID, std::int32_t iMark) {}
    // The class-change balloon text when the player may change class at that NPC, else empty.
    virtual std::string GetClassChangeBalloon(std::uint32_t uiObjectID) { return {}; }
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
    static constexpr std::int32_t MARK_NONE = 4;
    static constexpr float SPEECH_SECONDS = 10.0f;

    static CAppQuestSystem* GetInstance();
    // The character left the world: its quests, the guards' values and the NPC marks forgotten.
    void Reset();

    CAppQuestSystem();
    ~CAppQuestSystem() override;

    // The world (not owned); null restores the default, which finds nothing.
    static void SetWorld(CAppQuestNpcWorld* pkWorld);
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

private:
    std::map<std::uint32_t, std::int32_t> m_kGuards;
    std::map<std::string, std::int32_t> m_kNpcMarks;
    float m_fSpeechTime = 0.0f;
};
