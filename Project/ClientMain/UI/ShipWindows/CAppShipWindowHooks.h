// CAppShipWindowHooks: what the port and dock ship windows need from the layers above them: the ship family's
// requests (family 14), the player's money and the avatar ship that the main-actor HUD builds for the current ship.
// The client installs the network's (SetHooks); the default sends nothing, has no money and builds no ship.
//
// Not owned; main thread.
#pragma once

#include <cstdint>

class CAppAvatarShip;
class NiVector3;

class CAppShipWindowHooks
{
public:
    static constexpr int32_t PART_COUNT = 13;

    virtual ~CAppShipWindowHooks() = default;
    // Null restores the default.
    static void SetHooks(CAppShipWindowHooks* pkHooks);
    static CAppShipWindowHooks& Get();

    // Family 14: the ship of the slot becomes the current ship (30); the slot's ship is broken up into its 13
    // parts' inventory keys (193).
    virtual bool SendSelectShip(std::uint8_t) { return false; }
    virtual bool SendDestroyShip(std::uint8_t, const std::uint16_t[PART_COUNT]) { return false; }
    // The player's money.
    virtual double GetMoney() { return 0.0; }
    // The avatar ship of the current ship slot built at the position with heading 0 (the existing one when there
    // is one); null when there is no current ship.
    virtual CAppAvatarShip* CreateAvatarShipAt(const NiVector3&) { return nullptr; }
};
