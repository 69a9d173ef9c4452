// InventoryCommandTarget: the face of the inventory that the inventory, weapon-set and item commands drive: the
// weapon sets and the equipment slots that fill them, and the player's money. The client installs its link while
// the UI managers exist; tests install a double. Without an installed target the commands that need it do
// nothing. Main thread only.
#pragma once

#include <cstdint>

class InventoryCommandTarget
{
public:
    virtual ~InventoryCommandTarget() = default;

    static InventoryCommandTarget* Get();
    // Installs a target (null removes it); the caller keeps ownership.
    static void Set(InventoryCommandTarget* pkTarget);

    // The weapon set in use, 0 to 2; its weapons sit in equipment slots 4 + 2 x set and 5 + 2 x set.
    virtual std::int32_t GetWeaponMode() = 0;
    // Whether equipment slot 0 to 17 holds an item (false for any other slot).
    virtual bool IsEquipSlotFilled(std::int32_t iSlot) = 0;
    // Asks for weapon set 0 to 2; nothing while the avatar is dead or missing.
    virtual void SetWeaponMode(std::int32_t iSet) = 0;
    // The player's money.
    virtual double GetMoney() = 0;
};
