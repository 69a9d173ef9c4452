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
