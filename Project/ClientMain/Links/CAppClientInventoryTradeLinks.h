// CAppClientInventoryTradeLinks: the client's answers to what the inventory asks about the NPC shop's sale basket, the
// player trade and the personal market, which take bag items (CAppInventoryTradeServices): through the NPC shop, the
// player trade, the personal market and the inventory's item use. Installed with the other inventory links
// (CAppClientInventoryLinks). Main thread only.
#pragma once

#include "CAppInventoryTradeServices.h"

class CAppClientInventoryTradeLinks final : public CAppInventoryTradeServices
{
public:
    // The service windows taking a bag item with an amount.
    bool AddSellItem(const CAppItemBase& kItem, uint16_t usAmount) override;
    bool AddTradeItem(const CAppItemBase& kItem, uint16_t usAmount) override;
    // The personal market: 0 closed, 1 being set up, 2 open for business.
    int32_t GetMarketState() override;
    // Uses a bag item by the use rules (the market licence).
};
