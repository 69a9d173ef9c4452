#include "CAppClientObjectNpcLinks.h"

#include "CAppQuestSystem.h"
#include "CAppUnansweredServices.h"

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

void CAppClientObjectNpcLinks::OpenNpcDialog(uint32_t)
{
    ReportNotBuilt(CAppUnanswered::eNpcDialogOnClick);
}
