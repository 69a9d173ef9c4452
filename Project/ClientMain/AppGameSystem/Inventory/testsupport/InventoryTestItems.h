// Test pieces of the inventory's tests and fuzz targets: item-skill services whose bag stacks come from the
// inventory (as the client's do), and a new item from the generated tables placed in a bag slot.
#pragma once

#include <cstdint>

#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppItemSkillServicesStub.h"

// Installed while it lives.
class InventoryBagServices : public CAppItemSkillServicesStub
{
public:
    InventoryBagServices() { SetItemSkillServices(this); }
    ~InventoryBagServices() override { SetItemSkillServices(nullptr); }
    int32_t GetBagTotal(int32_t iType, uint16_t usIndex) override
    {
        CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
        return pkInven ? pkInven->CountBagConsumable(iType, static_cast<int16_t>(usIndex)) : 0;
    }
    CAppItemBase* FindFirstBagStack(int32_t iType, uint16_t usIndex) override
    {
        CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
        return pkInven ? pkInven->FindBagConsumable(iType, static_cast<int16_t>(usIndex)) : nullptr;
    }
    void RemoveLinkFromBagStacks(CAppLinkObjectBase* pkLink, int32_t iType, uint16_t usIndex) override
    {
        if (CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer())
            pkInven->DetachLinkFromConsumables(pkLink, iType, static_cast<int16_t>(usIndex));
    }
};

// The item (inventory index = bag slot) held by the inventory in the bag slot; null when it cannot be made or
// its serial is taken.
inline CAppItemBase* AddBagItem(CAppInventorySystem& kInven, uint16_t usSerial, int32_t iKind, uint16_t usIndex,
                                uint16_t usSlot, int32_t iAmount)
{
    CAppItemBase* pkItem = CAppItemFactory::GetInstance()->CreateItem(usSerial, static_cast<uint8_t>(usSlot), iKind,
                                                                      usIndex, nullptr, 0, iAmount, 0);
    if (!pkItem || !kInven.AddToItemMap(pkItem))
    {
        delete pkItem;
        return nullptr;
    }
    kInven.PlaceInBag(usSlot, pkItem);
    return pkItem;
}
