// CAppClientQuestNetLinks: the client's answers to what the quest family and the character download's quest
// blocks ask (CAppQuestNetServices): the game messages and boxes, the event sounds, and the quest system's slots,
// works, completion, rewards, history, cool-downs, time limit, joint and party quests and escort NPCs. Installed
// while the game's singletons exist. Main thread only.
#pragma once

#include "CAppQuestNetServices.h"

class CAppClientQuestNetLinks : public CAppQuestNetServices
{
public:
    static void Install();
    static void Uninstall();

    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override;
    void ShowBox(const char* pcKey) override;
    void PlayEventSound(const char* pcName) override;
    void AddQuest(std::uint16_t usQuest, std::uint8_t ucSlot) override;
    bool HasQuest(std::uint8_t ucSlot) override;
    void RemoveQuestMarks(std::uint8_t ucSlot) override;
    void OnRewarded(std::uint8_t ucSlot) override;
    void SetWorkCount(std::uint8_t ucSlot, std::uint8_t ucWork, std::uint16_t usCount) override;
    void SetWorkPass(std::uint8_t ucSlot, std::uint8_t ucWork, std::uint8_t ucValue) override;
    void SetComplete(std::uint8_t ucSlot, bool bComplete) override;
    void SetFailure(std::uint8_t ucSlot, bool bFailure) override;
    void EndQuest(std::uint8_t ucSlot) override;
    void AddHistory(std::uint16_t usQuest, std::uint16_t usCount) override;
    void SetQuestTimer(std::uint8_t ucSlot, std::uint32_t uiValue) override;
    void ShowJointResult(std::uint32_t uiResult) override;
    void OnJointAsk(std::uint32_t uiAsker, std::uint16_t usQuest) override;
    void OnJointQuestGiven(std::uint32_t uiResult) override;
    void OnJointAnswer(std::uint32_t uiA, std::uint32_t uiB, std::uint16_t usQuest) override;
    void SetQuestState(std::uint16_t usQuest, std::uint8_t ucState) override;
    void ShowPartyQuestResult(std::uint32_t uiResult, std::uint8_t ucValue) override;
    void SetGuardNPC(std::int32_t iObjectID) override;
    void SetGuardNPCState(std::uint32_t uiObjectID, std::uint32_t uiValue) override;
    void SetGuardNPCPath(std::uint32_t uiValue, std::uint32_t uiType, std::uint16_t usPath) override;
    void SetLimitTime(std::uint16_t usQuest, std::uint32_t uiMinutes) override;
    void SetQuestItemInfo(std::uint16_t usKey, std::uint32_t uiValue) override;
    void DownloadQuests(const std::vector<CAppQuestDownRecord>& kQuests) override;
    void DownloadHistory(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& kHistory) override;
};
