// CAppClientInventoryCommandLinks: the client's answer to what the commands ask of the inventory
// (InventoryCommandTarget): the weapon sets and equipment slots of CAppInventorySystem, the player's money and
// the drops of bag and equipment icons.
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
    void AskDropItem(std::int32_t iBagSlot) override;
    void MoveBagItem(std::int32_t iFrom, std::int32_t iTo) override;
    void EquipFromBag(std::int32_t iBagSlot, std::int32_t iEquipSlot) override;
    void UnequipTo(std::int32_t iEquipSlot, std::int32_t iBagSlot) override;
    void RequestSwapEquip(std::int32_t iFrom, std::int32_t iTo) override;
    void SellToShop(std::int32_t iBagSlot) override;
    void UseBagSlot(std::int32_t iBagSlot) override;
    void PutToPersonalShop(std::int32_t iBagSlot) override;
    void DepositToBank(std::int32_t iBagSlot, std::int32_t iBankSlot) override;
    void SellCommerceItem(std::int32_t iSlot) override;
};
