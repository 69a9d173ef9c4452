#include "CAppClientShipTutorialLinks.h"

#include "CAppTutorialSystem.h"
#include "CAppUnansweredServices.h"

void CAppClientShipTutorialLinks::OnTutorialBattleEvent(int32_t iEvent)
{
    if (CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstancePointer())
        pkTutorial->OnBattleEvent(iEvent);
}

void CAppClientShipTutorialLinks::RunTutorialBarrage(int32_t)
{
    ReportNotBuilt(CAppUnanswered::eTutorialBarrage);
}
