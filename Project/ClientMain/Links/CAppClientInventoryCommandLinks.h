// CAppClientInventoryCommandLinks: the client's answer to what the commands ask of the inventory
// (InventoryCommandTarget): the weapon sets and equipment slots of CAppInventorySystem and the player's money.
// Without the inventory there is no weapon in any slot, the set is 0 and the money 0. Installed while the UI
// managers exist. Main thread only.
#pragma once

#include "InventoryCommandTarget.h"

class CAppClientInventoryCommandLinks : public InventoryCommandTarget
{
public:
    std::int32_t GetWeaponMode() override;
    bool IsEquipSlotFilled(std::int32_t iSlot) override;
    void SetWeaponMode(std::int32_t iSet) override;
    double GetMoney() override;
};
