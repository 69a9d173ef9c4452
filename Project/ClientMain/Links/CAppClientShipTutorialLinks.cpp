/*
 * Hands the ships' tutorial calls to two separate systems: battle events to the general tutorial,
 * shots and weapons to the ocean tutorial. Both are looked up on each call, and a call without its
 * system does nothing, so the ships need not ask first whether a tutorial runs.
 */
#include "CAppClientShipTutorialLinks.h"

#include "CAppOceanSystem.h"
#include "CAppOceanTutorialSystem.h"
#include "CAppTutorialSystem.h"
#include "CAppUserShipControl.h"
#include "NiVector3.h"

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

void CAppClientShipTutorialLinks::FireTutorialShot(int32_t iSide, const NiVector3& kPoint)
{
    if (CAppOceanTutorialSystem* pkTutorial = CAppOceanTutorialSystem::GetInstancePointer())
        pkTutorial->FireAtPoint(iSide, kPoint.x, kPoint.y, kPoint.z);
}

void CAppClientShipTutorialLinks::UseTutorialWeapon()
{
    CAppOceanTutorialSystem* pkTutorial = CAppOceanTutorialSystem::GetInstancePointer();
    CAppOceanSystem* pkOcean = CAppOceanSystem::GetInstancePointer();
    // The weapon type is read from the user ship control at the moment of firing, so the ocean
    // system must exist as well as the tutorial.
    if (pkTutorial && pkOcean)
        pkTutorial->UseSpecialWeapon(pkOcean->GetUserShipControl().GetWeaponType());
}
