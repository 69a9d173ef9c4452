// CAppClientShipTutorialLinks: the client's answers to what the ships tell the sea tutorial
// (CAppShipTutorialServices): battle events go to the tutorial system; in the sea tutorial a barrage or a click's
// volley to the sea tutorial's cannon volley of that side, a click's shot to its shot at the point, and the weapon
// mode's fire to its special weapon of the weapon mode's type. Installed with the other ship links
// (CAppClientShipLinks). Main thread.
#pragma once

#include "CAppShipTutorialServices.h"

class CAppClientShipTutorialLinks : public CAppShipTutorialServices
{
public:
    void OnTutorialBattleEvent(int32_t iEvent) override;
    // The running sea tutorial fires its volley of the side (CAppOceanTutorialSystem::FireCannons); without a
    // tutorial there is nothing to fire at.
    void RunTutorialBarrage(int32_t iSide) override;
    // The running sea tutorial's shot (CAppOceanTutorialSystem::FireAtPoint) and special weapon
    // (CAppOceanTutorialSystem::UseSpecialWeapon); nothing without a tutorial.
    void FireTutorialShot(int32_t iSide, const NiVector3& kPoint) override;
    void UseTutorialWeapon() override;
};
