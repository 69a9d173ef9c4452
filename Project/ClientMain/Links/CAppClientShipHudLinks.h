// CAppClientShipHudLinks: the client's answers to what the ships show in the HUD and windows
// (CAppShipHudServices): messages through the string table and the game message dispatcher, the ship control
// HUD's brake and throttle, the ship status window's speed scale and speed. The NPC portrait dialog is not built
// yet: IsPortraitOpen answers through its named stand-in (CAppUnansweredServices). Installed with the other ship
// links (CAppClientShipLinks). Main thread.
#pragma once

#include "CAppShipHudServices.h"

class CAppClientShipHudLinks : public CAppShipHudServices
{
public:
    void ShowMessage(const char* pcKey) override;
    void SetBrakeIndicator(int32_t iImage) override;
    void SetThrottleIndicator(float fFraction) override;
    void SetSpeedScale(float fTopSpeed) override;
    void ShowShipSpeed(float fSpeed) override;
    // Not built yet: false (no dialog is ever open).
    bool IsPortraitOpen() override;
};
