// A quest-side double for the command tests: the NPC dialog's talking NPC as set, and every other call kept as a
// line ("crew", "repair", "petbuffs", "resurrect 7", "details 2,0", "goal 3", ...). Tests that watch the opened
// windows override OnWindowOpened.
#pragma once

#include "QuestCommandTarget.h"

#include <string>
#include <vector>

// Actions of all kinds go into one list, so a test can check their order across kinds. The two
// queries, for the talking NPC and for the tree rows, add no line and answer from the fields
// below.
class QuestCommandTargetDouble : public QuestCommandTarget
{
public:
    // The NPC is copied out even when the answer is false, so the caller's object is overwritten
    // in both cases.
    bool GetTalkNPC(CmdTalkNPC& kNpc) override
    {
        kNpc = m_kNpc;
        return m_bTalking;
    }
    // The window pointer is not looked at; a test that needs to know which window it was overrides
    // this.
    void OnWindowOpened(UIObjectBase*) override { m_kCalls.push_back("opened"); }
    void ShowNpcQuests() override { m_kCalls.push_back("npcquests"); }
    void ShowPortCrewDialog() override { m_kCalls.push_back("crew"); }
    void ShowPortRepairDialog() override { m_kCalls.push_back("repair"); }
    void RefreshPetBuffIcons() override { m_kCalls.push_back("petbuffs"); }
    void RequestPetResurrect(std::int32_t iNpcSecondID) override
    {
        m_kCalls.push_back("resurrect " + std::to_string(iNpcSecondID));
    }
    // Both row numbers are written whatever the answer; with the defaults the caller gets -1 and 0
    // together with false.
    bool GetQuestTreeRows(std::int32_t& iSelected, std::int32_t& iFirstVisible) override
    {
        iSelected = m_iTreeSelected;
        iFirstVisible = m_iTreeFirstVisible;
        return m_bTree;
    }
    void ShowQuestDetails(std::int32_t iRow, std::int32_t iPage) override
    {
        m_kCalls.push_back("details " + std::to_string(iRow) + "," + std::to_string(iPage));
    }
    // The question mark tells that only the asking was recorded, not a quest given up.
    void AskGiveUpQuest() override { m_kCalls.push_back("giveup?"); }
    void JoinSelectedQuest() override { m_kCalls.push_back("join"); }
    void ToggleGoalRecord(std::int32_t iRow) override { m_kCalls.push_back("goal " + std::to_string(iRow)); }
    void AutoMoveToQuest(std::int32_t iRow) override { m_kCalls.push_back("automove " + std::to_string(iRow)); }
    void SearchQuestIndexByLevel() override { m_kCalls.push_back("levelsearch"); }
    void SearchQuestIndexAll() override { m_kCalls.push_back("allsearch"); }
    void ShowQuestIndexData(std::int32_t iRow) override { m_kCalls.push_back("index " + std::to_string(iRow)); }
    void SwitchQuestListTab() override { m_kCalls.push_back("tab"); }

    CmdTalkNPC m_kNpc;
    bool m_bTalking = false;
    bool m_bTree = false;
    std::int32_t m_iTreeSelected = -1;
    std::int32_t m_iTreeFirstVisible = 0;
    // The double never empties this list, so a test with several phases clears it or swaps it out
    // between them.
    std::vector<std::string> m_kCalls;
};
