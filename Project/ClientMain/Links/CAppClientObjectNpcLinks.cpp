#include "CAppClientObjectNpcLinks.h"

#include "CAppClientGuildWarWorldLinks.h"
#include "CAppNPCActor.h"
#include "CAppQuestSystem.h"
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

// A guild-war guard that appears shows its town's owner, as the guards already there do.
void CAppClientObjectNpcLinks::SetupGuildWarNpc(CAppNPCActor* pkNpc)
{
    CAppClientGuildWarWorldLinks::ShowGuardOwner(pkNpc);
}

// The NPC's dialog command is made and run at once, as the act on the NPC that asks for it.
void CAppClientObjectNpcLinks::OpenNpcDialog(uint32_t uiObjectID)
{
    CmdShowPortrait kShow(uiObjectID);
    kShow.Execute();
}
