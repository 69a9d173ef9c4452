#include "CAppClientQuestCommandLinks.h"

#include "CAppClientPortraitLinks.h"
#include "CAppPortraitSystem.h"
#include "CAppTutorialSystem.h"
#include "CAppUnansweredServices.h"
#include "UIObjectBase.h"

bool CAppClientQuestCommandLinks::GetTalkNPC(CmdTalkNPC& kNpc)
{
    kNpc = CmdTalkNPC();
    const CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer();
    if (!pkPortrait || !pkPortrait->IsTalking())
        return false;
    const CAppPortraitNpc& kTalk = pkPortrait->GetTalkNPC();
    kNpc.m_iSecondID = static_cast<std::int32_t>(kTalk.m_uiSecondID);
    kNpc.m_iObjectID = static_cast<std::int32_t>(kTalk.m_uiID);
    kNpc.m_iNpcType = kTalk.m_iOccupation;
    return true;
}

void CAppClientQuestCommandLinks::OnWindowOpened(UIObjectBase* pkWindow)
{
    // The tutorials' window event 1 (opened), keyed by the window's UI name.
    if (pkWindow)
        CAppTutorialSystem::GetInstance()->OnUIEvent(1, pkWindow->GetName().GetText());
}

void CAppClientQuestCommandLinks::ShowNpcQuests()
{
    CAppClientPortraitLinks::OpenNpcQuestList();
}

void CAppClientQuestCommandLinks::ShowPortCrewDialog()
{
    CAppPortraitSystem::GetInstance()->ShowPortCrewPortrait();
}

void CAppClientQuestCommandLinks::ShowPortRepairDialog()
{
    CAppPortraitSystem::GetInstance()->ShowPortRepairPortrait();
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
