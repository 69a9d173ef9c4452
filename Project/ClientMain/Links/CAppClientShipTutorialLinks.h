// CAppClientShipTutorialLinks: the client's answers to what the ships tell the sea tutorial
// (CAppShipTutorialServices): battle events go to the tutorial system. The sea tutorial's own barrage is not
// built yet: RunTutorialBarrage answers through its named stand-in (CAppUnansweredServices). Installed with the
// other ship links (CAppClientShipLinks). Main thread.
#pragma once

#include "CAppShipTutorialServices.h"

class CAppClientShipTutorialLinks : public CAppShipTutorialServices
{
public:
    void OnTutorialBattleEvent(int32_t iEvent) override;
    // Not built yet: no barrage is fired.
    void RunTutorialBarrage(int32_t iSide) override;
};
