// CAppClientInventoryQuickSlotLinks: the client's answers to what the inventory asks about the quick-slot bar's links
// to its items (CAppInventoryQuickSlotServices): through the quick-slot bar. Installed with the other inventory links
// (CAppClientInventoryLinks). Main thread only.
#pragma once

#include "CAppInventoryQuickSlotServices.h"

class CAppClientInventoryQuickSlotLinks final : public CAppInventoryQuickSlotServices
{
public:
    // The bar re-reads its links (null: all of them); the item is going away.
    void RefreshQuickSlots(const CAppItemBase* pkItem) override;
    void OnItemGone(const CAppItemBase& kItem) override;
};
