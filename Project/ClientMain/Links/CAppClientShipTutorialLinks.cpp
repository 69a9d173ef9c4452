#include "CAppClientShipTutorialLinks.h"

#include "CAppOceanTutorialSystem.h"
#include "CAppTutorialSystem.h"

void CAppClientShipTutorialLinks::OnTutorialBattleEvent(int32_t iEvent)
{
    if (CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstancePointer())
        pkTutorial->OnBattleEvent(iEvent);
}

void CAppClientShipTutorialLinks::RunTutorialBarrage(int32_t iSide)
{
    if (CAppOceanTutorialSystem* pkTutorial = CAppOceanTutorialSystem::GetInstancePointer())
        pkTutorial->FireCannons(iSide);
}
