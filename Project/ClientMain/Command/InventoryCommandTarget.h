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

    // --- Drops of bag and equipment icons ---
    // The drop prompt for a bag item (or, on the commerce tab, a commerce item) thrown onto the world.
    virtual void AskDropItem(std::int32_t iBagSlot) = 0;
    // A bag item onto another bag slot (equal slots do nothing), onto an equipment slot; an equipped item onto a
    // bag slot (nothing for an empty equipment slot) or onto another equipment slot (the weapon slots' swap).
    virtual void MoveBagItem(std::int32_t iFrom, std::int32_t iTo) = 0;
    virtual void EquipFromBag(std::int32_t iBagSlot, std::int32_t iEquipSlot) = 0;
    virtual void UnequipTo(std::int32_t iEquipSlot, std::int32_t iBagSlot) = 0;
    virtual void RequestSwapEquip(std::int32_t iFrom, std::int32_t iTo) = 0;
    // A bag item handed to the NPC shop's sale, the open player trade, the own personal shop, the bank's slot; a
    // commerce item to the trade-goods sale.
    virtual void SellToShop(std::int32_t iBagSlot) = 0;
    virtual void UseBagSlot(std::int32_t iBagSlot) = 0;
    virtual void PutToPersonalShop(std::int32_t iBagSlot) = 0;
    virtual void DepositToBank(std::int32_t iBagSlot, std::int32_t iBankSlot) = 0;
    virtual void SellCommerceItem(std::int32_t iSlot) = 0;
};
