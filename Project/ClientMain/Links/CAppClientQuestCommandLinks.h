// CAppClientQuestCommandLinks: the client's answer to what the commands ask of the NPC dialog and the tutorials
// (QuestCommandTarget). An opened window is told to the tutorial system; the talk NPC and the port dialogs are the
// portrait dialog's; the pet window's buff icons and the pet resurrection request are the pet system's; the quest
// tree's rows are the quest system's. Installed while the UI managers exist. Main thread only.
#pragma once

#include "QuestCommandTarget.h"

class CAppClientQuestCommandLinks : public QuestCommandTarget
{
public:
    bool GetTalkNPC(CmdTalkNPC& kNpc) override;
    void OnWindowOpened(UIObjectBase* pkWindow) override;
    void ShowNpcQuests() override;
    void ShowPortCrewDialog() override;
    void ShowPortRepairDialog() override;
    void RefreshPetBuffIcons() override;
    void RequestPetResurrect(std::int32_t iNpcSecondID) override;
    bool GetQuestTreeRows(std::int32_t& iSelected, std::int32_t& iFirstVisible) override;
    void ShowQuestDetails(std::int32_t iRow, std::int32_t iPage) override;
    void AskGiveUpQuest() override;
    void JoinSelectedQuest() override;
    void ToggleGoalRecord(std::int32_t iRow) override;
    void AutoMoveToQuest(std::int32_t iRow) override;
    void SearchQuestIndexByLevel() override;
    void SearchQuestIndexAll() override;
    void ShowQuestIndexData(std::int32_t iRow) override;
    void SwitchQuestListTab() override;
};
