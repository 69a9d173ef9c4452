// CAppClientInventoryExpiryLinks: the client's answers to what the inventory asks about the cash-item expiry notices
// (CAppInventoryExpiryServices): through the cash-item expiry system. Installed with the other inventory links
// (CAppClientInventoryLinks). Main thread only.
#pragma once

#include "CAppInventoryExpiryServices.h"

class CAppClientInventoryExpiryLinks final : public CAppInventoryExpiryServices
{
public:
    // An item's place is learnt or forgotten.
    void ForgetExpiry(int32_t iStorage, uint16_t usSlot) override;
    void LearnExpiry(int32_t iStorage, uint16_t usSlot, const CAppItemBase& kItem) override;
};
