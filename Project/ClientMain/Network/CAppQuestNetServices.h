// CAppQuestNetServices: what the quest family (13) asks of the client: the quest system's slots, works, rewards,
// history, joint and party quests, guard NPCs, timers and item infos, the world map's quest marks, the event
// sounds, the tutorial's quest event and the game messages. Every operation is answered by the client's quest
// link (Links/); tests install a recording fake. Not owned; main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One running quest of the character download's quest list.
struct CAppQuestDownRecord
{
    std::uint8_t m_ucSlot = 0;
    std::uint16_t m_usQuest = 0;
    std::uint16_t m_ausCounts[3] = {};
    std::uint8_t m_ucComplete = 0;
    std::uint8_t m_ucFailure = 0;
    std::uint32_t m_uiMiniView = 0;
};

class CAppQuestNetServices
{
public:
    virtual ~CAppQuestNetServices() = default;

    // A game message of the string table by key, formatted with the arguments; a message box of a key.
    virtual void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) = 0;
    virtual void ShowBox(const char* pcKey) = 0;
    virtual void PlayEventSound(const char* pcName) = 0;

    // The quest of a server slot ("QUESTGET_MSG1", the sound "questaccept", the quest window, tutorials).
    virtual void AddQuest(std::uint16_t usQuest, std::uint8_t ucSlot) = 0;
    // Whether the slot holds a quest; the world map's target marks of the slot's quest removed.
    virtual bool HasQuest(std::uint8_t ucSlot) = 0;
    virtual void RemoveQuestMarks(std::uint8_t ucSlot) = 0;
    // The reward taken: money message, effect and sound.
    virtual void OnRewarded(std::uint8_t ucSlot) = 0;
    virtual void SetWorkCount(std::uint8_t ucSlot, std::uint8_t ucWork, std::uint16_t usCount) = 0;
    virtual void SetWorkPass(std::uint8_t ucSlot, std::uint8_t ucWork, std::uint8_t ucValue) = 0;
    virtual void SetComplete(std::uint8_t ucSlot, bool bComplete) = 0;
    virtual void SetFailure(std::uint8_t ucSlot, bool bFailure) = 0;
    // The slot's quest ends; the tutorial's quest-complete event follows.
    virtual void EndQuest(std::uint8_t ucSlot) = 0;
    virtual void AddHistory(std::uint16_t usQuest, std::uint16_t usCount) = 0;
    virtual void SetQuestTimer(std::uint8_t ucSlot, std::uint32_t uiValue) = 0;
    virtual void ShowJointResult(std::uint32_t uiResult) = 0;
    // Another player asks to share the quest ("QUEST_COMMONQUESTION_MSG1").
    virtual void OnJointAsk(std::uint32_t uiAsker, std::uint16_t usQuest) = 0;
    virtual void OnJointQuestGiven(std::uint32_t uiResult) = 0;
    virtual void OnJointAnswer(std::uint32_t uiA, std::uint32_t uiB, std::uint16_t usQuest) = 0;
    virtual void SetQuestState(std::uint16_t usQuest, std::uint8_t ucState) = 0;
    virtual void ShowPartyQuestResult(std::uint32_t uiResult, std::uint8_t ucValue) = 0;
    // The guard NPC (-1 none), its state and path.
    virtual void SetGuardNPC(std::int32_t iObjectID) = 0;
    virtual void SetGuardNPCState(std::uint32_t uiObjectID, std::uint32_t uiValue) = 0;
    virtual void SetGuardNPCPath(std::uint32_t uiValue, std::uint32_t uiType, std::uint16_t usPath) = 0;
    virtual void SetLimitTime(std::uint16_t usQuest, std::uint32_t uiMinutes) = 0;
    virtual void SetQuestItemInfo(std::uint16_t usKey, std::uint32_t uiValue) = 0;
    // The character download (family 17): the running quests replace the kept ones; the history (quest
    // position, completions) replaces the kept one.
    virtual void DownloadQuests(const std::vector<CAppQuestDownRecord>& kQuests) = 0;
    virtual void DownloadHistory(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& kHistory) = 0;
};
