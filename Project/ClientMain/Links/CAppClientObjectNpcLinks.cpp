#include "CAppClientObjectNpcLinks.h"

#include "CAppQuestSystem.h"
#include "CAppUnansweredServices.h"
#include "CmdPortrait.h"

void CAppClientObjectNpcLinks::RegisterMerchantNpc(uint32_t uiObjectID)
{
    CAppQuestSystem::GetInstance()->RefreshNpcMarkById(uiObjectID);
}

void CAppClientObjectNpcLinks::RegisterGuardNpc(uint32_t uiObjectID)
{
    CAppQuestSystem::GetInstance()->RefreshNpcMarkById(uiObjectID);
}

void CAppClientObjectNpcLinks::RefreshNpcMarks()
{
    CAppQuestSystem::GetInstance()->RefreshAllNpcMarks();
}

void CAppClientObjectNpcLinks::SetupGuildWarNpc(CAppNPCActor*)
{
    ReportNotBuilt(CAppUnanswered::eGuildWarNpc);
}

// The NPC's dialog command is made and run at once, as the act on the NPC that asks for it.
void CAppClientObjectNpcLinks::OpenNpcDialog(uint32_t uiObjectID)
{
    CmdShowPortrait kShow(uiObjectID);
    kShow.Execute();
}
