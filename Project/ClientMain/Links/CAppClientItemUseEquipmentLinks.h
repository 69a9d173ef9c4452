// CAppClientItemUseEquipmentLinks: the client's answers to what the item use asks of the inventory's own equipment
// moves and ammunition links (CAppItemUseEquipmentServices): the inventory's equipment requests and links (its own
// target rules choose the slot). Installed with the other item-use links (CAppClientItemUseLinks). Main thread only.
#pragma once

#include "CAppItemUseEquipmentServices.h"

class CAppClientItemUseEquipmentLinks : public CAppItemUseEquipmentServices
{
public:
    void EquipFromBag(uint16_t usBagSlot, int32_t iTarget) override;
    void LinkAmmo(uint16_t usBagSlot, int32_t iTarget) override;
    void UnequipSlot(int32_t iEquipSlot, bool bActivate) override;
};
