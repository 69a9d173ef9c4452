// CAppShipHudServices: what the ships show in the HUD and the windows: player-facing messages, the ship HUD's
// brake and throttle indicators, the ship status window's speed scale and current speed, and whether the NPC
// portrait dialog is open. Every operation is pure: the client answers them with its ship HUD link; tests and
// tools install their own (CAppShipServices.h). Main thread.
#pragma once

#include <cstdint>

class CAppShipHudServices
{
public:
    virtual ~CAppShipHudServices() = default;

    // A player-facing message by its string-table key.
    virtual void ShowMessage(const char* pcKey) = 0;
    // The ship HUD's brake indicator image (0 off, 1 on) and its throttle needle (the desired speed as a fraction
    // of the top speed, 0 to 1).
    virtual void SetBrakeIndicator(int32_t iImage) = 0;
    virtual void SetThrottleIndicator(float fFraction) = 0;
    // The ship status window's speed scale (the world's top speed: 2000 at sea, 500 in the sea tutorial) and the
    // ship's current speed, which it shows and the HUD's speed bar draws as a fraction of that scale.
    virtual void SetSpeedScale(float fTopSpeed) = 0;
    virtual void ShowShipSpeed(float fSpeed) = 0;
    // The NPC portrait dialog is open.
    virtual bool IsPortraitOpen() = 0;
};
