// CAppClientShipTutorialLinks: the client's answers to what the ships tell the sea tutorial
// (CAppShipTutorialServices): battle events go to the tutorial system, a barrage of the lock-on mode in the sea
// tutorial to the sea tutorial's cannon volley of that side. Installed with the other ship links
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
};
