#include "CAppClientQuestCommandLinks.h"

#include "CAppUnansweredServices.h"

bool CAppClientQuestCommandLinks::GetTalkNPC(CmdTalkNPC& kNpc)
{
    ReportNotBuilt(CAppUnanswered::eCommandTalkNPC);
    kNpc = CmdTalkNPC();
    return false;
}

void CAppClientQuestCommandLinks::OnWindowOpened(UIObjectBase*)
{
    ReportNotBuilt(CAppUnanswered::eTutorialWindowEvent);
}
