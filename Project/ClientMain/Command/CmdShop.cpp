#include "CmdShop.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "CAppNPCShopSystem.h"
#include "CAppShopServices.h"

namespace
{
CAppNPCShopSystem* Shop()
{
    return CAppNPCShopSystem::GetInstance();
}

// The targeted merchant becomes the shop's NPC with the territory tax; false without a merchant.
bool TakeMerchant(CAppShopMerchant& kMerchant)
{
    CAppShopServices* pkServices = CAppNPCShopSystem::GetServices();
    if (!pkServices || !pkServices->GetTargetMerchant(kMerchant))
        return false;
    Shop()->SetTaxFraction(pkServices->GetTerritoryTaxFraction());
    return true;
}

std::int32_t AskPrices(std::int32_t iState)
{
    CAppNPCShopSystem* pkShop = Shop();
    pkShop->SetWindowState(iState);
    pkShop->RequestCommerceInfo(-1);
    return 0;
}
} // namespace

std::int32_t CmdShopCommand::ArgInt() const
{
    const char* pcText = m_kArgument.GetText();
    char* pcEnd = nullptr;
    errno = 0;
    const long lValue = std::strtol(pcText, &pcEnd, 10);
    if (pcEnd == pcText || errno != 0 || lValue < 0 || lValue > INT_MAX)
        return -1;
    return static_cast<std::int32_t>(lValue);
}

std::int32_t CmdStartNPCStore::Execute()
{
    CAppShopMerchant kMerchant;
    if (!TakeMerchant(kMerchant))
        return 0;
    CAppNPCShopSystem* pkShop = Shop();
    pkShop->SetNpc(kMerchant.m_uiSecondID, kMerchant.m_uiObjectID, kMerchant.m_usStoreIndex);
    pkShop->SetMode(CAppNPCShopSystem::MODE_ORDINARY);
    pkShop->OpenStore(kMerchant.m_usStoreIndex);
    return 0;
}

std::int32_t CmdCloseNPCStore::Execute()
{
    Shop()->CloseStore();
    return 0;
}

std::int32_t CmdCloseNPCBuyStore::Execute()
{
    Shop()->CloseStore();
    return 0;
}

std::int32_t CmdSelectNPCBuyStoreListItem::Execute()
{
    Shop()->SelectSection(ArgInt());
    return 0;
}

std::int32_t CmdAddBuyItemToBasket::Execute()
{
    CAppNPCShopSystem* pkShop = Shop();
    if (pkShop->GetMode() == CAppNPCShopSystem::MODE_TRADE_GOODS)
        pkShop->ClickTradeGoodsRow(ArgInt());
    else
        pkShop->ClickShopItem(ArgInt());
    return 0;
}

std::int32_t CmdAddOverlapItemToBasket::Execute()
{
    const std::int32_t iAmount = ArgInt();
    Shop()->OnAmountEntered(iAmount < 0 ? 0u : static_cast<std::uint32_t>(iAmount));
    return 0;
}

std::int32_t CmdRemoveItemFromBasket::Execute()
{
    const std::int32_t iLine = ArgInt();
    if (iLine >= 0)
        Shop()->GetBasket().RemoveLine(static_cast<std::uint32_t>(iLine));
    return 0;
}

std::int32_t CmdEmptyBasket::Execute()
{
    Shop()->GetBasket().Empty();
    return 0;
}

std::int32_t CmdSendProcessNpcTrade::Execute()
{
    Shop()->ProcessTrade();
    return 0;
}

std::int32_t CmdStartSale::Execute()
{
    CAppShopMerchant kMerchant;
    if (!TakeMerchant(kMerchant))
        return 0;
    CAppNPCShopSystem* pkShop = Shop();
    pkShop->SetMode(CAppNPCShopSystem::MODE_ORDINARY);
    pkShop->StartSale(kMerchant.m_uiSecondID, kMerchant.m_uiObjectID);
    pkShop->OpenSellBasket();
    return 0;
}

std::int32_t CmdEndSale::Execute()
{
    CAppNPCShopSystem* pkShop = Shop();
    if (pkShop->GetWindowState() == CAppNPCShopSystem::STATE_SELL)
        pkShop->CloseStore();
    return 0;
}

std::int32_t CmdOpenCommerceBuy::Execute()
{
    return AskPrices(CAppNPCShopSystem::STATE_BUY);
}

std::int32_t CmdOpenCommerceSell::Execute()
{
    return AskPrices(CAppNPCShopSystem::STATE_SELL);
}

std::int32_t CmdOpenCommercePriceTable::Execute()
{
    return AskPrices(CAppNPCShopSystem::STATE_PRICE_BOARD);
}

std::int32_t CmdCloseCommercePriceTable::Execute()
{
    Shop()->CloseStore();
    return 0;
}

std::int32_t CmdCommercePriceCurComboList::Execute()
{
    Shop()->SelectPriceArea(ArgInt());
    return 0;
}

std::int32_t CmdCommercePricePay::Execute()
{
    Shop()->AskPricePayment(ArgInt());
    return 0;
}

std::int32_t CmdCommercePricePayOK::Execute()
{
    Shop()->PayPriceInfo(ArgInt());
    return 0;
}
