#include "CAppClientInventoryTradeLinks.h"

#include "CAppFreeMarketSystem.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppNPCShopSystem.h"
#include "CAppPCTradeSystem.h"

// The sale basket takes it only while a sale runs.
bool CAppClientInventoryTradeLinks::AddSellItem(const CAppItemBase& kItem, uint16_t usAmount)
{
    CAppNPCShopSystem* pkShop = CAppNPCShopSystem::GetInstancePointer();
    return pkShop && pkShop->AddSellItem(&kItem, usAmount);
}

// The offer goes out while the trade window is open; the window shows it when the server reports it.
bool CAppClientInventoryTradeLinks::AddTradeItem(const CAppItemBase& kItem, uint16_t usAmount)
{
    CAppPCTradeSystem* pkTrade = CAppPCTradeSystem::GetInstancePointer();
    if (!pkTrade || !pkTrade->IsWindowOpen())
        return false;
    pkTrade->AddTradeItem(kItem.GetSerial(), kItem.GetItemType(), kItem.GetItemIndex(), usAmount);
    return true;
}

// The own shop: open for business while it sells, being set up while its window is shown, else closed.
int32_t CAppClientInventoryTradeLinks::GetMarketState()
{
    const CAppFreeMarketSystem* pkMarket = CAppFreeMarketSystem::GetInstancePointer();
    if (!pkMarket)
        return 0;
    if (pkMarket->GetMyShopState() == CAppFreeMarketSystem::STATE_SELLING)
        return 2;
    return pkMarket->IsMyShopShown() ? 1 : 0;
}
