/*
 * Turns UI commands on bag, equipment and goods slots into calls on the inventory system. Slot
 * numbers arrive as signed 32-bit values, and most methods check them before narrowing, because a
 * cast alone would turn a bad number into a valid-looking slot. A command that fails its check is
 * dropped without a message or a result. The queries answer 0 or false when the inventory does not
 * exist.
 */
#include "CAppClientInventoryCommandLinks.h"

#include "AppGameAccessors.h"
#include "CAppInventorySystem.h"
#include "CAppObjectBase.h"

std::int32_t CAppClientInventoryCommandLinks::GetWeaponMode()
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    return pkInventory ? pkInventory->GetWeaponSet() : 0;
}

bool CAppClientInventoryCommandLinks::IsEquipSlotFilled(std::int32_t iSlot)
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    // The range test stands before the lookup, so slots outside 0 to 17 count as empty and never
    // reach GetEquipItem.
    return pkInventory && iSlot >= 0 && iSlot < 18 && pkInventory->GetEquipItem(iSlot) != nullptr;
}

void CAppClientInventoryCommandLinks::SetWeaponMode(std::int32_t iSet)
{
    CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    const CAppObjectBase* pkAvatar = GetAvatar();
    // A change needs a living avatar and a set from 0 to 2. The null test on the avatar comes
    // before IsDead. This only makes a request, so GetWeaponMode need not show the new set
    // straight after.
    if (pkInventory && pkAvatar && !CAppObjectBase::IsDead(pkAvatar) && iSet >= 0 && iSet <= 2)
        pkInventory->RequestWeaponSet(iSet);
}

double CAppClientInventoryCommandLinks::GetMoney()
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    return pkInventory ? pkInventory->GetMoney() : 0.0;
}

namespace
{
CAppInventorySystem* Inventory()
{
    return CAppInventorySystem::GetInstancePointer();
}

// A bag slot number, or -1 for one outside the bag.
std::int32_t BagSlot(std::int32_t iSlot)
{
    // The slot count itself is already outside, as slots run from 0 to BAG_SLOT_CNT - 1. Callers
    // only test for a result of 0 or more and then use their own number.
    return iSlot >= 0 && iSlot < CAppInventorySystem::BAG_SLOT_CNT ? iSlot : -1;
}
} // namespace

void CAppClientInventoryCommandLinks::AskDropItem(std::int32_t iBagSlot)
{
    if (CAppInventorySystem* pkInventory = Inventory(); pkInventory && iBagSlot >= 0)
        pkInventory->DropOrDestroyItem(iBagSlot);
}

void CAppClientInventoryCommandLinks::MoveBagItem(std::int32_t iFrom, std::int32_t iTo)
{
    // Both ends must lie in the bag before they are narrowed to 16 bits; otherwise 65536 would
    // become slot 0.
    if (CAppInventorySystem* pkInventory = Inventory(); pkInventory && BagSlot(iFrom) >= 0 && BagSlot(iTo) >= 0)
        pkInventory->MoveBagItem(static_cast<int16_t>(iFrom), static_cast<int16_t>(iTo));
}

void CAppClientInventoryCommandLinks::EquipFromBag(std::int32_t iBagSlot, std::int32_t iEquipSlot)
{
    // Only the bag side is checked here; the equipment slot is passed to the inventory as given.
    if (CAppInventorySystem* pkInventory = Inventory(); pkInventory && BagSlot(iBagSlot) >= 0)
        pkInventory->EquipFromBag(iBagSlot, iEquipSlot);
}

void CAppClientInventoryCommandLinks::UnequipTo(std::int32_t iEquipSlot, std::int32_t iBagSlot)
{
    CAppInventorySystem* pkInventory = Inventory();
    // An empty equipment slot is filtered out here, so no unequip call is made for it. The target
    // bag slot is passed on unchecked.
    if (pkInventory && iEquipSlot >= 0 && iEquipSlot < CAppInventorySystem::EQUIP_SLOT_CNT &&
        pkInventory->GetEquippedItem(iEquipSlot))
        pkInventory->UnequipToBag(iEquipSlot, iBagSlot);
}

void CAppClientInventoryCommandLinks::RequestSwapEquip(std::int32_t iFrom, std::int32_t iTo)
{
    if (CAppInventorySystem* pkInventory = Inventory())
        pkInventory->SwapWeaponSlots(iFrom, iTo);
}

void CAppClientInventoryCommandLinks::SellToShop(std::int32_t iBagSlot)
{
    if (CAppInventorySystem* pkInventory = Inventory(); pkInventory && BagSlot(iBagSlot) >= 0)
        pkInventory->SellBagItem(static_cast<uint16_t>(iBagSlot));
}

// Despite its general name, this adds the item to the trade; it does not consume or activate it.
void CAppClientInventoryCommandLinks::UseBagSlot(std::int32_t iBagSlot)
{
    if (CAppInventorySystem* pkInventory = Inventory(); pkInventory && BagSlot(iBagSlot) >= 0)
        pkInventory->AddBagItemToTrade(static_cast<uint16_t>(iBagSlot));
}

void CAppClientInventoryCommandLinks::PutToPersonalShop(std::int32_t iBagSlot)
{
    if (CAppInventorySystem* pkInventory = Inventory(); pkInventory && BagSlot(iBagSlot) >= 0)
        pkInventory->AddBagItemToMarket(static_cast<uint16_t>(iBagSlot));
}

void CAppClientInventoryCommandLinks::DepositToBank(std::int32_t iBagSlot, std::int32_t iBankSlot)
{
    // The bank slot keeps its full signed width, so a negative value reaches the inventory
    // unchanged.
    if (CAppInventorySystem* pkInventory = Inventory(); pkInventory && BagSlot(iBagSlot) >= 0)
        pkInventory->MoveBagItemToBank(static_cast<uint16_t>(iBagSlot), iBankSlot);
}

void CAppClientInventoryCommandLinks::SellCommerceItem(std::int32_t iSlot)
{
    // Goods slots are not bag slots, so BagSlot is not used. The limit keeps the cast exact: 65534
    // is the highest slot accepted, 65535 is refused, and 65536 cannot wrap round to 0.
    if (CAppInventorySystem* pkInventory = Inventory(); pkInventory && iSlot >= 0 && iSlot < 0xFFFF)
        pkInventory->SellGoodsItem(static_cast<uint16_t>(iSlot));
}
