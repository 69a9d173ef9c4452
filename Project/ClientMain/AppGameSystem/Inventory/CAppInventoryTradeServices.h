// CAppInventoryTradeServices: what the inventory asks of the rest of the client about the NPC shop's sale basket, the
// player trade and the personal market, which take bag items. Every operation is pure: the client answers them with its
// inventory link of this topic (Links/CAppClientInventoryTradeLinks), installed with the other inventory links at
// start-up; its start-up check names the topic when it is missing (GetMissingInventoryServices). While nothing is
// installed (a library's own test, a tool) the neutral CAppInventoryTradeServicesNeutral answers and says so once in
// the debug log; tests derive their doubles from CAppInventoryTradeServicesStub of the inventory test support. Main
// thread only.
#pragma once

#include <cstdint>

class CAppItemBase;

class CAppInventoryTradeServices
{
public:
    virtual ~CAppInventoryTradeServices();
    // The installed implementation, or the stand-in; never null.
    static CAppInventoryTradeServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppInventoryTradeServices* pkServices);
    static bool IsInstalled();

    // The service windows taking a bag item with an amount.
    virtual bool AddSellItem(const CAppItemBase& kItem, uint16_t usAmount) = 0;
    virtual bool AddTradeItem(const CAppItemBase& kItem, uint16_t usAmount) = 0;
    // The personal market: 0 closed, 1 being set up, 2 open for business.
    virtual int32_t GetMarketState() = 0;
};
