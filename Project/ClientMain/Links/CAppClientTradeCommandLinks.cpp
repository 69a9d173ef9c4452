#include "CAppClientTradeCommandLinks.h"

#include "AppItemRules.h"
#include "CAppFreeMarketSystem.h"
#include "CAppGameMessageDispatcher.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemClasses.h"
#include "CAppMarketSellItem.h"
#include "CAppMarketShopInfo.h"
#include "CAppStringTable.h"
#include "CAppUnansweredServices.h"
#include "UICalculator.h"

namespace
{
constexpr std::int32_t BAG_SLOT_COUNT = 120;
constexpr std::int32_t NO_BAG_SLOT = 0xFFFF;

CAppFreeMarketSystem* Market()
{
    return CAppFreeMarketSystem::GetInstancePointer();
}

CAppItemBase* BagItem(std::int32_t iBagSlot)
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    if (!pkInventory || iBagSlot < 0 || iBagSlot >= BAG_SLOT_COUNT)
        return nullptr;
    return pkInventory->GetBagItem(static_cast<std::uint16_t>(iBagSlot));
}

void Describe(const CAppItemBase& kSource, TradeCommandTarget::MarketItem& kItem)
{
    kItem.m_bConsumable = NiIsKindOf(CAppItemConsume::ms_kTypeRecord, &kSource);
    kItem.m_bMaterial = NiIsKindOf(CAppItemMaterial::ms_kTypeRecord, &kSource);
    kItem.m_bSellable = CanSellItem(kSource.GetItemType(), kSource.GetItemData());
    kItem.m_bTimeLimited = kSource.GetExpiryTime() != 0 && kSource.GetExpiryTime() != -1;
    kItem.m_iAmount = kSource.GetAmount();
    const char* pcName = kSource.GetName();
    kItem.m_kName = pcName ? pcName : "";
}

const CAppMarketShopInfo* ViewedShopInfo()
{
    const CAppFreeMarketSystem* pkMarket = Market();
    return pkMarket ? pkMarket->FindShop(pkMarket->GetSelectedShop()) : nullptr;
}
} // namespace

void CAppClientTradeCommandLinks::Tell(const char* pcKey)
{
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    if (pkStrings && pcKey)
        CAppGameMessageDispatcher::GetInstance()->Dispatch(pkStrings->GetEntry(pcKey));
}

void CAppClientTradeCommandLinks::OpenAmountDialog(const char* pcTitleKey, const char* pcOk, const char* pcCancel,
                                                   const char* pcAll, std::int32_t iMode, bool bDisableAll)
{
    UICalculator* pkDialog = UICalculator::GetInstancePointer();
    if (!pkDialog)
        return;
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    const char* pcTitle = pkStrings ? pkStrings->GetString(pcTitleKey) : nullptr;
    if (bDisableAll)
        pkDialog->DisableAll();
    pkDialog->Open(pcTitle ? pcTitle : pcTitleKey, pcOk, pcCancel, pcAll, iMode);
    pkDialog->Show(false);
}

void CAppClientTradeCommandLinks::SetAmountDialogText(const char* pcText)
{
    if (UICalculator* pkDialog = UICalculator::GetInstancePointer())
        pkDialog->SetEditText(pcText);
}

void CAppClientTradeCommandLinks::OpenShopList()
{
    if (CAppFreeMarketSystem* pkMarket = Market())
        pkMarket->OpenMarketList();
}

void CAppClientTradeCommandLinks::CloseShopList()
{
    if (CAppFreeMarketSystem* pkMarket = Market())
        pkMarket->CloseMarketList();
}

void CAppClientTradeCommandLinks::OpenMyShopWindow()
{
    ReportNotBuilt(CAppUnanswered::eMarketWindows);
}

void CAppClientTradeCommandLinks::CloseMyShopWindow()
{
    ReportNotBuilt(CAppUnanswered::eMarketWindows);
}

void CAppClientTradeCommandLinks::ToggleMyShopWindow()
{
    ReportNotBuilt(CAppUnanswered::eMarketWindows);
}

void CAppClientTradeCommandLinks::OpenMyShop()
{
    // Without the window's title box the shop opens under the default title.
    ReportNotBuilt(CAppUnanswered::eMarketWindows);
    if (CAppFreeMarketSystem* pkMarket = Market())
        pkMarket->OpenShopRequest("");
}

void CAppClientTradeCommandLinks::CloseMyShop()
{
    if (CAppFreeMarketSystem* pkMarket = Market())
        pkMarket->CloseShopRequest();
}

void CAppClientTradeCommandLinks::SelectShop(std::int32_t iRow)
{
    if (CAppFreeMarketSystem* pkMarket = Market())
        pkMarket->SelectShop(iRow);
}

void CAppClientTradeCommandLinks::RefreshShopList()
{
    if (CAppFreeMarketSystem* pkMarket = Market())
        pkMarket->RebuildShopRows();
}

void CAppClientTradeCommandLinks::SearchShopsByTitle()
{
    ReportNotBuilt(CAppUnanswered::eMarketWindows);
}

void CAppClientTradeCommandLinks::ShowAllShops()
{
    if (CAppFreeMarketSystem* pkMarket = Market())
        pkMarket->ShowAll();
}

void CAppClientTradeCommandLinks::ShowSellListAsIcons()
{
    ReportNotBuilt(CAppUnanswered::eMarketWindows);
}

void CAppClientTradeCommandLinks::ShowSellListAsRows()
{
    ReportNotBuilt(CAppUnanswered::eMarketWindows);
}

void CAppClientTradeCommandLinks::SelectSellItemRow(std::int32_t iRow)
{
    if (CAppFreeMarketSystem* pkMarket = Market())
        pkMarket->SelectShopItem(iRow, CAppFreeMarketSystem::NO_SLOT);
}

std::int32_t CAppClientTradeCommandLinks::GetMarketWindowMode()
{
    const CAppFreeMarketSystem* pkMarket = Market();
    return pkMarket ? pkMarket->GetWindowMode() : CAppFreeMarketSystem::WINDOW_NONE;
}

std::int32_t CAppClientTradeCommandLinks::GetMyShopState()
{
    const CAppFreeMarketSystem* pkMarket = Market();
    return pkMarket ? pkMarket->GetMyShopState() : CAppFreeMarketSystem::STATE_NO_TIME;
}

std::int32_t CAppClientTradeCommandLinks::GetCurrentBagSlot()
{
    ReportNotBuilt(CAppUnanswered::eMarketBagSlot);
    return NO_BAG_SLOT;
}

bool CAppClientTradeCommandLinks::IsBagTabShown()
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    return pkInventory && pkInventory->GetTabIndex() == 0;
}

bool CAppClientTradeCommandLinks::GetBagItem(std::int32_t iBagSlot, MarketItem& kItem)
{
    const CAppItemBase* pkItem = BagItem(iBagSlot);
    if (!pkItem)
        return false;
    Describe(*pkItem, kItem);
    return true;
}

void CAppClientTradeCommandLinks::SetPendingSellItem(std::int32_t iBagSlot, std::uint16_t usAmount)
{
    if (CAppFreeMarketSystem* pkMarket = Market())
        pkMarket->SelectItemToAdd(BagItem(iBagSlot), usAmount);
}

std::uint16_t CAppClientTradeCommandLinks::GetPendingSellAmount()
{
    const CAppFreeMarketSystem* pkMarket = Market();
    return pkMarket ? pkMarket->GetAmountToAdd() : 0;
}

void CAppClientTradeCommandLinks::AddSellItem(std::int32_t iBagSlot, std::int64_t llPrice)
{
    CAppFreeMarketSystem* pkMarket = Market();
    CAppItemBase* pkItem = BagItem(iBagSlot);
    if (pkMarket && pkItem && llPrice > 0 && llPrice <= 0xFFFFFFFFLL)
        pkMarket->AddItemToMyShop(*pkItem, static_cast<std::uint32_t>(llPrice));
}

void CAppClientTradeCommandLinks::ReturnSellItem(std::int32_t iSlot, std::uint16_t usBagSlot)
{
    if (CAppFreeMarketSystem* pkMarket = Market(); pkMarket && iSlot >= 0)
        pkMarket->TakeBackSlot(static_cast<std::uint32_t>(iSlot), usBagSlot);
}

void CAppClientTradeCommandLinks::SelectBuySlot(std::int32_t iSlot, std::uint16_t usBagSlot)
{
    if (CAppFreeMarketSystem* pkMarket = Market())
        pkMarket->SelectShopItem(iSlot, usBagSlot);
}

bool CAppClientTradeCommandLinks::GetSelectedShopSlot(MarketItem& kItem)
{
    const CAppFreeMarketSystem* pkMarket = Market();
    const CAppMarketShopInfo* pkShop = ViewedShopInfo();
    if (!pkMarket || !pkShop || pkMarket->GetSelectedItemRow() < 0)
        return false;
    const CAppMarketSellItem* pkGoods = pkShop->GetItem(static_cast<std::uint32_t>(pkMarket->GetSelectedItemRow()));
    if (!pkGoods || !pkGoods->m_pkItem)
        return false;
    Describe(*pkGoods->m_pkItem, kItem);
    kItem.m_iAmount = pkGoods->m_usAmount;
    kItem.m_llUnitPrice = pkGoods->m_uiPrice;
    return true;
}

TradeCommandTarget::ViewedShop CAppClientTradeCommandLinks::GetViewedShop()
{
    const CAppMarketShopInfo* pkShop = ViewedShopInfo();
    if (!pkShop)
        return ViewedShop::eNone;
    return pkShop->IsClosed() ? ViewedShop::eClosed : ViewedShop::eOpen;
}

void CAppClientTradeCommandLinks::BuySelectedItem(std::uint16_t usAmount)
{
    if (CAppFreeMarketSystem* pkMarket = Market())
        pkMarket->BuySelectedItem(usAmount);
}
