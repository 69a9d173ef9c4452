// CAppItemFactory: turns an item record from the server into the item class of its category (CAppItemClasses.h).
// A stateless singleton created on first use. Main thread only.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"

class CAppItemBase;

class CAppItemFactory : public AppSingletonBase<CAppItemFactory>
{
public:
    static CAppItemFactory* GetInstance();
    ~CAppItemFactory() override;

    // A new item owned by the caller, or null when the type has no item or resource row or its category has no
    // class (3 with a type other than the quest scroll and the skill book, 12, above 18). The expiry time is
    // stored and the 16-bit upgrade state copied from pvUpgrade (when not null); the last value is not used.
    CAppItemBase* CreateItem(uint16_t usSerial, uint8_t ucInvenIndex, int32_t iItemType, uint16_t usItemIndex,
                             const void* pvUpgrade, int32_t iExpiryTime, int32_t iAmount, int32_t iUnused);
};
