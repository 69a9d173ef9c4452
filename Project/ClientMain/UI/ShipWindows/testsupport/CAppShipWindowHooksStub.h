// CAppShipWindowHooksStub: the ship windows' hooks answered neutrally, for the doubles of tests and demo programs that
// answer or record only some of them: nothing sent, no money, no map, no ship built. A double derives from it and
// overrides what it looks at.
#pragma once

#include "CAppShipWindowHooks.h"

class CAppShipWindowHooksStub : public CAppShipWindowHooks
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
