/*
 * Passes the NPC dialog's commands on to the portrait system, and the two port dialogs to the
 * quest target. Each Execute returns 0, so a caller cannot tell whether a dialog changed. Only the
 * stage change takes a text argument; opening a dialog uses the object id given at construction.
 */
#include "CmdPortrait.h"

#include <cstdlib>

#include "CAppPortraitSystem.h"
#include "QuestCommandTarget.h"

bool CmdPortraitChangeState::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    // Text without a leading number gives stage 0, the same as "0"; only a null text is refused.
    m_iStage = std::atoi(pcArgument);
    return true;
}

std::int32_t CmdPortraitChangeState::Execute()
{
    if (CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer())
        pkPortrait->ChangeStage(m_iStage);
    return 0;
}

std::int32_t CmdPortraitExitState::Execute()
{
    if (CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer())
        pkPortrait->Close();
    return 0;
}

std::int32_t CmdUpdatePortraitQuestList::Execute()
{
    if (CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer())
        pkPortrait->RefreshQuestLists();
    return 0;
}

std::int32_t CmdShowPortCrewPortrait::Execute()
{
    if (QuestCommandTarget* pkQuest = QuestCommandTarget::Get())
        pkQuest->ShowPortCrewDialog();
    return 0;
}

std::int32_t CmdShowPortRepairPortrait::Execute()
{
    if (QuestCommandTarget* pkQuest = QuestCommandTarget::Get())
        pkQuest->ShowPortRepairDialog();
    return 0;
}

std::int32_t CmdShowPortrait::Execute()
{
    CAppPortraitSystem::GetInstance()->OpenByObjectID(m_uiObjectID);
    return 0;
}
