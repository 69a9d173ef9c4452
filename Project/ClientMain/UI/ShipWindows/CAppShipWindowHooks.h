// CAppShipWindowHooks: what the port and dock ship windows need from the layers above them: the ship family's
// requests (family 14) and the dock's way to town (family 5), the player's money, the avatar ship that the
// main-actor HUD builds for the current ship, part models on a preview ship, message boxes, posted commands, the
// tutorial's dock events and the current map's name. The requests, the money, the avatar ship, the tutorial's events,
// the map's name and the inventory's ship slot are pure: the client installs the network's (SetHooks); until then a
// stand-in says so in the debug log once, sends nothing, has no money and builds no ship. The others have defaults
// of their own: a part fitted by its code only (no model), boxes through the message box manager, commands posted to
// lane 0 of the command queue. Tests derive from the ship windows' test support's stub (CAppShipWindowHooksStub).
//
// Not owned; main thread.
#pragma once

#include <cstdint>

class CAppAvatarShip;
class CAppShipData;
class CAppUserShip;
class NiVector3;

class CAppShipWindowHooks
{
public:
    static constexpr int32_t PART_COUNT = 13;

    virtual ~CAppShipWindowHooks() = default;
    // Null restores the stand-in.
    static void SetHooks(CAppShipWindowHooks* pkHooks);
    static CAppShipWindowHooks& Get();

    // Family 14: the ship of the slot becomes the current ship (30); the slot's ship is broken up into its 13
    // parts' inventory keys (193).
    virtual bool SendSelectShip(std::uint8_t) = 0;
    virtual bool SendDestroyShip(std::uint8_t, const std::uint16_t[PART_COUNT]) = 0;
    // Family 14: a new ship registered in the free slot from the hull item (180); the dock's part list of the
    // working ship (186: the slot, then per part slot the item's inventory index, 255 none, and key, 0xFFFF none),
    // the former ship's parts remembered first. Family 5, subtype 101: the way back to town.
    virtual bool SendRegisterShip(std::uint8_t, std::uint8_t, std::uint16_t) = 0;
    virtual bool SendBuildShip(std::uint8_t, const std::uint8_t[PART_COUNT], const std::uint16_t[PART_COUNT],
                               const CAppShipData*) = 0;
    virtual bool SendDockToTown() = 0;
    // The item's part model fitted to a part slot of the preview ship (false, the ship unchanged, when it does not
    // load), and the slot's model taken off.
    virtual bool FitPartModel(CAppUserShip* pkShip, std::int32_t iSlot, std::uint16_t usItem);
    virtual bool RemovePartModel(CAppUserShip* pkShip, std::int32_t iSlot);
    // A box with the text: kind 0 a notice, kind 1 a question whose confirmation runs the command (null: none).
    virtual void ShowBox(const char* pcText, std::int32_t iKind, const char* pcCommand);
    // The command of the name, without argument, to lane 0 of the command queue.
    virtual void PostCommand(const char* pcCommand);
    // The tutorial's dock event (3: a part fitted or taken off).
    virtual void OnTutorialEvent(std::int32_t) = 0;
    // The current map's resource name ("" without a map).
    virtual const char* GetMapResourceName() = 0;
    // The inventory learns the ship slot a hull became.
    virtual void SetInventoryShipSlot(std::uint8_t) = 0;
    // The player's money.
    virtual double GetMoney() = 0;
    // The avatar ship of the current ship slot built at the position with heading 0 (the existing one when there
    // is one); null when there is no current ship.
    virtual CAppAvatarShip* CreateAvatarShipAt(const NiVector3&) = 0;
};

// CAppShipWindowHooksNeutral: the ship windows' hooks answered neutrally: nothing sent, no money, no map, no ship
// built. Get answers with one while nothing is installed (and says so once in the debug log); the tests' stub
// (CAppShipWindowHooksStub) is this class.
class CAppShipWindowHooksNeutral : public CAppShipWindowHooks
{
public:
    bool SendSelectShip(std::uint8_t) override { return false; }
    bool SendDestroyShip(std::uint8_t, const std::uint16_t[PART_COUNT]) override { return false; }
    bool SendRegisterShip(std::uint8_t, std::uint8_t, std::uint16_t) override { return false; }
    bool SendBuildShip(std::uint8_t, const std::uint8_t[PART_COUNT], const std::uint16_t[PART_COUNT],
                       const CAppShipData*) override
    {
        return false;
    }
    bool SendDockToTown() override { return false; }
    void OnTutorialEvent(std::int32_t) override {}
    const char* GetMapResourceName() override { return ""; }
    void SetInventoryShipSlot(std::uint8_t) override {}
    double GetMoney() override { return 0.0; }
    CAppAvatarShip* CreateAvatarShipAt(const NiVector3&) override { return nullptr; }
};
