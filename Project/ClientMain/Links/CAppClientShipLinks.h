// CAppClientShipLinks: the client's links of the ship library's topics, one object per topic (effects, world,
// network, targets, HUD, arms, tutorial), installed together into the ship services' registry with the effect
// links at start-up and removed with them. Main thread.
#pragma once

class CAppClientShipLinks
{
public:
    static void Install();
    static void Uninstall();
};
