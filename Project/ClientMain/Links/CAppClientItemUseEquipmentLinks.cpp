/*
 * Forwards the item use's equip, ammunition and unequip requests to the inventory system, and
 * drops them silently while no inventory exists.
 */
#include "CAppClientItemUseEquipmentLinks.h"

#include "CAppInventorySystem.h"

void CAppClientItemUseEquipmentLinks::EquipFromBag(uint16_t usBagSlot, int32_t iTarget)
{
    if (CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer())
        pkInven->EquipFromBag(usBagSlot, iTarget);
}

void CAppClientItemUseEquipmentLinks::LinkAmmo(uint16_t usBagSlot, int32_t iTarget)
{
    if (CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer())
        pkInven->LinkAmmo(usBagSlot, iTarget);
}

// bActivate has no effect here, because the inventory's UnequipSlot is given the slot alone.
void CAppClientItemUseEquipmentLinks::UnequipSlot(int32_t iEquipSlot, bool /*bActivate*/)
{
    if (CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer())
        pkInven->UnequipSlot(iEquipSlot);
}
