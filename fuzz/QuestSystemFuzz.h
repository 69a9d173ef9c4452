// The real quest system behind the quest family and the download's quest blocks for fuzz_netfamilies: the quest
// family's services forward to CAppQuestSystem as the client's quest link does, over a store of generated quests;
// what the runtime shows and sends goes to a sink that uses every value. Use() reads back what the handlers
// stored, then the system is destroyed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "CAppQuestListHelper.h"
#include "CAppQuestNetServices.h"
#include "CAppQuestRuntimeServices.h"
#include "CAppQuestSystem.h"

// Runs the quest message handlers against a real quest system, with both of its outer edges
// replaced. Calls from the handlers enter through QuestSystemFuzzServices, which forwards the
// quest calls to the CAppQuestSystem singleton; what that system sends or shows comes out at
// QuestRuntimeFuzzSink, which adds to a sum. Create() must come first, since it attaches the sink
// and fills the quest store, and Use() last, since it destroys the singleton. The sink has to
// outlive everything between the two.
class QuestRuntimeFuzzSink : public CAppQuestRuntimeServices
{
public:
    bool SendQuestByNPC(std::int32_t iA, std::int32_t iB, std::uint16_t usQuest) override
    {
        return Add(iA + iB + usQuest);
    }
    bool SendQuestByItem(std::uint16_t usA, std::uint16_t usB, std::uint16_t usQuest) override
    {
        return Add(usA + usB + usQuest);
    }
    bool SendGiveUp(std::uint8_t ucSlot) override { return Add(ucSlot); }
    bool SendRequestNPCDialog(std::int32_t iA, std::int32_t iB, std::uint8_t ucSlot) override
    {
        return Add(iA + iB + ucSlot);
    }
    bool SendReward(std::uint8_t ucSlot, std::int32_t iA, std::int32_t iB,
                    const std::vector<std::uint8_t>& kChoices) override
    {
        return Add(ucSlot + iA + iB + kChoices.size());
    }
    bool SendMiniView(std::uint8_t ucSlot, std::uint8_t ucOn) override { return Add(ucSlot + ucOn); }
    bool SendJoint(std::uint8_t ucSlot) override { return Add(ucSlot); }
    bool SendJointAskReply(std::uint8_t ucReply, std::int32_t iPlayer, std::uint16_t usQuest) override
    {
        return Add(ucReply + iPlayer + usQuest);
    }
    bool SendPartyJoint(std::uint8_t ucValue) override { return Add(ucValue); }
    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        m_stSum += std::string(pcKey).size();
        for (const std::string& kArg : kArgs)
            m_stSum += kArg.size();
    }
    void ShowBox(const char* pcKey) override { m_stSum += std::string(pcKey).size(); }
    void ShowCenterMessage(const char* pcText) override { m_stSum += std::string(pcText).size(); }
    void PlayEventSound(const char* pcName) override { m_stSum += std::string(pcName).size(); }
    void OnTutorialQuestEvent(std::int32_t iEvent) override { Add(iEvent); }
    void ShowQuestCompleteEffect() override { Add(1); }
    void RemoveQuestMapMark(const CQuestInfo& kInfo, std::int32_t iWork) override { Add(kInfo.m_kCode.size() + iWork); }
    void RefreshQuestWindows(std::uint16_t usSlot) override { Add(usSlot); }
    void ShowOfferForm(const CQuestInfo& kInfo) override { Add(kInfo.m_kTitle.size()); }
    void HideOfferForm() override { Add(1); }
    void ShowRewardForm(const CQuestInfo& kInfo, bool bAll) override { Add(kInfo.m_kRewardItems.size() + bAll); }
    void HideRewardForms() override { Add(1); }
    // The braces pick the list constructor, so this is one chosen cell, number 0, and not an empty
    // list.
    std::vector<std::uint8_t> GetSelectedRewardCells() override { return {0}; }
    bool IsPartyQuestAllowed() override { return true; }
    bool GetPlayerName(std::uint32_t uiObjectID, std::string& kName) override
    {
        // Set for even ids too, although only odd ones count as found: id 3 gives true, id 4 gives
        // false.
        kName = "fuzz";
        return (uiObjectID & 1) != 0;
    }

    // Returns true so that the Send methods, which pass this on, report success to the quest
    // system. A negative argument wraps on conversion to std::size_t and the sum can wrap too,
    // both well defined.
    bool Add(std::size_t stValue)
    {
        m_stSum += stValue;
        return true;
    }
    std::size_t m_stSum = 0;
};

class QuestSystemFuzzServices : public CAppQuestNetServices
{
public:
    // The quest system over generated quests: three works each (hunt, meet an NPC, collect), the last with an
    // escort.
    static CAppQuestSystem* Create(QuestRuntimeFuzzSink& kSink)
    {
        CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstance();
        // Comes before the early return so that a system which already has its quests is still
        // pointed at the new sink.
        CAppQuestSystem::SetServices(&kSink);
        // Keeps the six quests from being added twice when the system outlived an earlier call.
        if (pkQuests->GetQuestInfoCount() != 0)
            return pkQuests;
        // The remainders run in different cycles, so the quests differ. For i = 0 to 5 the work
        // counts are 0, 1, 2, 3, 0, 1, the reward items 0, 1, 2, 0, 1, 2 and the selectable counts
        // 0, 1, 0, 1, 0, 1; quest 3 therefore offers one choice with no reward item to choose.
        for (int i = 0; i < 6; ++i)
        {
            CQuestInfo kInfo;
            kInfo.m_kCode = "fzq" + std::to_string(i);
            kInfo.m_kTitle = "Quest " + std::to_string(i);
            kInfo.m_iSourceType = i == 5 ? CQuestInfo::SOURCE_ITEM : CQuestInfo::SOURCE_NPC;
            kInfo.m_kSourceObject = i == 5 ? "scroll" : "merchant01";
            kInfo.m_kSupplier = "merchant01";
            kInfo.m_iLevelKind = CQuestInfo::LEVEL_LAND;
            kInfo.m_usLevel = static_cast<std::uint16_t>(i * 5);
            kInfo.m_iRewardMoney = i;
            kInfo.m_kRewardItems.resize(static_cast<std::size_t>(i % 3));
            kInfo.m_ucSelectableCount = static_cast<std::uint8_t>(i % 2);
            // Quest 4 alone has an escort, and as 4 % 4 is 0 it has no works beside it.
            kInfo.m_ucEscortMission = i == 4 ? 2 : CQuestInfo::NO_ESCORT;
            for (int iWork = 0; iWork < (i % 4); ++iWork)
            {
                // The reference holds only until the next emplace_back(), which may move the
                // works, so it stays inside this pass.
                CQuestWork& kWork = kInfo.m_kWorks.emplace_back();
                // Works 0, 1 and 2 get kinds 2, 1 and 0, and the next line gives them counts of 3,
                // 4 and 5.
                kWork.m_iKind = iWork == 1 ? 1 : iWork == 2 ? 0 : 2;
                kWork.m_usCount = static_cast<std::uint16_t>(iWork + 3);
                kWork.m_kText = "work";
                kWork.m_kValue = "npc";
            }
            pkQuests->AddQuestInfo(kInfo);
        }
        return pkQuests;
    }
    // Reads back what the handlers stored, then destroys the system.
    static std::size_t Use()
    {
        std::size_t stSum = 0;
        if (CAppQuestSystem* pkQuests = CAppQuestSystem::GetInstancePointer())
        {
            for (const auto& [usSlot, pkQuest] : pkQuests->GetRunningQuestMap())
                stSum += usSlot + pkQuest->m_ausCounts[0] + pkQuest->m_ausCounts[2] + pkQuest->m_aucPass[2] +
                         pkQuest->GetWorkCount() + pkQuest->m_ucJointCount;
            // Asks about more ids than Create() makes quests. FindCoolTime() can return null,
            // hence the test before its text is read.
            for (std::uint16_t i = 0; i < 8; ++i)
                stSum += pkQuests->GetHistoryCount(i) +
                         (pkQuests->FindCoolTime(i) ? pkQuests->FindCoolTime(i)->GetText().size() : 0);
            pkQuests->Update(1.0f);
            stSum += static_cast<std::size_t>(pkQuests->GetLimitTotal()) + pkQuests->GetEscortNpc();
            // Called while the sink is still attached, since a reward goes out through the
            // services. Only then are they taken away, and the system is destroyed last, so that
            // it keeps no pointer to a sink the caller may drop.
            pkQuests->SendReward();
            CAppQuestSystem::SetServices(nullptr);
            CAppQuestSystem::DestroyInstance();
        }
        // Outside the branch, because the list helper is a singleton of its own and is removed
        // even when there was no quest system.
        CAppQuestListHelper::DestroyInstance();
        return stSum;
    }

    void ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs) override
    {
        m_stSum += std::string(pcKey).size() + kArgs.size();
    }
    void ShowBox(const char* pcKey) override { m_stSum += std::string(pcKey).size(); }
    void PlayEventSound(const char* pcName) override { m_stSum += std::string(pcName).size(); }
    void AddQuest(std::uint16_t usQuest, std::uint8_t ucSlot) override { Q().AddQuest(usQuest, ucSlot); }
    bool HasQuest(std::uint8_t ucSlot) override { return Q().FindRunningQuest(ucSlot) != nullptr; }
    void RemoveQuestMarks(std::uint8_t ucSlot) override { Q().RemoveQuestMapMarks(ucSlot); }
    void OnRewarded(std::uint8_t ucSlot) override { Q().OnRewardReceived(ucSlot); }
    void SetWorkCount(std::uint8_t ucSlot, std::uint8_t ucWork, std::uint16_t usCount) override
    {
        Q().SetWorkCount(ucSlot, ucWork, usCount);
    }
    void SetWorkPass(std::uint8_t ucSlot, std::uint8_t ucWork, std::uint8_t ucValue) override
    {
        Q().SetWorkPass(ucSlot, ucWork, ucValue);
    }
    void SetComplete(std::uint8_t ucSlot, bool bComplete) override { Q().SetComplete(ucSlot, bComplete); }
    void SetFailure(std::uint8_t ucSlot, bool bFailure) override { Q().SetFailure(ucSlot, bFailure); }
    void EndQuest(std::uint8_t ucSlot) override { Q().RemoveQuest(ucSlot); }
    void AddHistory(std::uint16_t usQuest, std::uint16_t usCount) override { Q().RecvAddHistory(usQuest, usCount); }
    // The value serves as a switch: 0 turns the mini view off, any other number turns it on.
    void SetQuestTimer(std::uint8_t ucSlot, std::uint32_t uiValue) override { Q().SetMiniView(ucSlot, uiValue != 0); }
    void ShowJointResult(std::uint32_t uiResult) override { Q().OnTargetTooFar(uiResult); }
    void OnJointAsk(std::uint32_t uiAsker, std::uint16_t usQuest) override { Q().OnPlayerOffer(uiAsker, usQuest); }
    void OnJointQuestGiven(std::uint32_t uiResult) override { Q().OnQuestGetError(uiResult); }
    void OnJointAnswer(std::uint32_t uiA, std::uint32_t uiB, std::uint16_t usQuest) override
    {
        Q().OnJointResult(uiA, uiB, usQuest);
    }
    void SetQuestState(std::uint16_t usQuest, std::uint8_t ucState) override { Q().SetJointCount(usQuest, ucState); }
    void ShowPartyQuestResult(std::uint32_t uiResult, std::uint8_t) override { Q().OnPartyQuestResult(uiResult); }
    void SetGuardNPC(std::int32_t iObjectID) override { Q().SetEscortNpc(iObjectID); }
    void SetGuardNPCState(std::uint32_t uiObjectID, std::uint32_t uiValue) override
    {
        // Both numbers arrive unsigned and are taken as signed here, so 0xFFFFFFFF becomes -1.
        Q().SetNpcState(static_cast<std::int32_t>(uiObjectID), static_cast<std::int32_t>(uiValue));
    }
    void SetGuardNPCPath(std::uint32_t uiValue, std::uint32_t uiType, std::uint16_t usPath) override
    {
        // The order changes here: the path goes second and the type last. A swap would still
        // compile, since integers convert into one another.
        Q().RecvGuardNPCPathInform(static_cast<std::int32_t>(uiValue), usPath, uiType);
    }
    void SetLimitTime(std::uint16_t, std::uint32_t uiMilliseconds) override { Q().SetLimitTime(uiMilliseconds); }
    void SetQuestItemInfo(std::uint16_t usKey, std::uint32_t uiValue) override
    {
        // A float holds whole numbers exactly up to 16777216; above that the value may be rounded,
        // as 16777217 is to 16777216.
        Q().SetCoolTime(usKey, static_cast<float>(uiValue));
    }
    void DownloadQuests(const std::vector<CAppQuestDownRecord>& kQuests) override
    {
        // Copied field by field because the message record and the system's entry are separate
        // types. An empty download still reaches RecvQuestDownload() with an empty list.
        std::vector<CAppQuestDownEntry> kEntries;
        for (const CAppQuestDownRecord& kQuest : kQuests)
        {
            CAppQuestDownEntry& kEntry = kEntries.emplace_back();
            kEntry.m_ucSlot = kQuest.m_ucSlot;
            kEntry.m_usQuest = kQuest.m_usQuest;
            for (int i = 0; i < 3; ++i)
                kEntry.m_ausCounts[i] = kQuest.m_ausCounts[i];
            kEntry.m_ucComplete = kQuest.m_ucComplete;
            kEntry.m_ucFailure = kQuest.m_ucFailure;
            kEntry.m_uiMiniView = kQuest.m_uiMiniView;
        }
        Q().RecvQuestDownload(kEntries);
    }
    void DownloadHistory(const std::vector<std::pair<std::uint16_t, std::uint16_t>>& kHistory) override
    {
        Q().RecvHistoryDownload(kHistory);
    }

    std::size_t m_stSum = 0;

private:
    // Fetched anew on each call, since Use() destroys the system and a kept reference would dangle
    // in the next input.
    static CAppQuestSystem& Q() { return *CAppQuestSystem::GetInstance(); }
};
