#include "CAppClientQuestCommandLinks.h"

#include "CAppTutorialSystem.h"
#include "CAppUnansweredServices.h"
#include "UIObjectBase.h"

bool CAppClientQuestCommandLinks::GetTalkNPC(CmdTalkNPC& kNpc)
{
    ReportNotBuilt(CAppUnanswered::eCommandTalkNPC);
    kNpc = CmdTalkNPC();
    return false;
}

void CAppClientQuestCommandLinks::OnWindowOpened(UIObjectBase* pkWindow)
{
    // The tutorials' window event 1 (opened), keyed by the window's UI name.
    if (pkWindow)
        CAppTutorialSystem::GetInstance()->OnUIEvent(1, pkWindow->GetName().GetText());
}

void CAppClientQuestCommandLinks::ShowNpcQuests()
{
    // The quest system does not fill the NPC dialog's quest lists yet (the portrait services' same stand-in).
    ReportNotBuilt(CAppUnanswered::ePortraitQuestLists);
}

void CAppClientQuestCommandLinks::ShowPortCrewDialog()
{
    ReportNotBuilt(CAppUnanswered::ePortDialogs);
}

void CAppClientQuestCommandLinks::ShowPortRepairDialog()
{
    ReportNotBuilt(CAppUnanswered::ePortDialogs);
}

void CAppClientQuestCommandLinks::RefreshPetBuffIcons()
{
    ReportNotBuilt(CAppUnanswered::ePetBuffIcons);
}

void CAppClientQuestCommandLinks::RequestPetResurrect(std::int32_t /*iNpcSecondID*/)
{
    ReportNotBuilt(CAppUnanswered::ePetResurrect);
}

bool CAppClientQuestCommandLinks::GetQuestTreeRows(std::int32_t& iSelected, std::int32_t& iFirstVisible)
{
    ReportNotBuilt(CAppUnanswered::eQuestWindowCommands);
    iSelected = iFirstVisible = -1;
    return false;
}

void CAppClientQuestCommandLinks::ShowQuestDetails(std::int32_t /*iRow*/, std::int32_t /*iPage*/)
{
    ReportNotBuilt(CAppUnanswered::eQuestWindowCommands);
}

void CAppClientQuestCommandLinks::AskGiveUpQuest()
{
    ReportNotBuilt(CAppUnanswered::eQuestWindowCommands);
}

void CAppClientQuestCommandLinks::JoinSelectedQuest()
{
    ReportNotBuilt(CAppUnanswered::eQuestWindowCommands);
}

void CAppClientQuestCommandLinks::ToggleGoalRecord(std::int32_t /*iRow*/)
{
    ReportNotBuilt(CAppUnanswered::eQuestWindowCommands);
}

void CAppClientQuestCommandLinks::AutoMoveToQuest(std::int32_t /*iRow*/)
{
    ReportNotBuilt(CAppUnanswered::eQuestWindowCommands);
}

void CAppClientQuestCommandLinks::SearchQuestIndexByLevel()
{
    ReportNotBuilt(CAppUnanswered::eQuestWindowCommands);
}

void CAppClientQuestCommandLinks::SearchQuestIndexAll()
{
    ReportNotBuilt(CAppUnanswered::eQuestWindowCommands);
}

void CAppClientQuestCommandLinks::ShowQuestIndexData(std::int32_t /*iRow*/)
{
    ReportNotBuilt(CAppUnanswered::eQuestWindowCommands);
}

void CAppClientQuestCommandLinks::SwitchQuestListTab()
{
    ReportNotBuilt(CAppUnanswered::eQuestWindowCommands);
}
