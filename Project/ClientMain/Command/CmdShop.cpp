/*
 * Drives the NPC shop by passing each command's argument to the one CAppNPCShopSystem, which holds
 * the mode, the window state, the basket and the prices. Opening a store or a sale first settles
 * the merchant and the territory tax, then the mode, and only then opens the window. Later
 * commands depend on that state, for example to tell a shop cell from a trade goods row. Commerce
 * commands set the window state and then ask for prices, so they open nothing directly here.
 */
#include "CmdShop.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppNPCShopSystem.h"
#include "CAppPortraitSystem.h"
#include "CAppShopServices.h"
#include "TradeCommandTarget.h"
#include "UICommandTarget.h"

namespace
{
CAppNPCShopSystem* Shop()
{
    return CAppNPCShopSystem::GetInstance();
}

// The shop takes the tax of the territory the player is in.
void TakeTerritoryTax()
{
    CAppShopServices* pkServices = CAppNPCShopSystem::GetServices();
    // Without shop services the fraction is set to 0, which also clears a tax left from an earlier
    // store.
    Shop()->SetTaxFraction(pkServices ? pkServices->GetTerritoryTaxFraction() : 0.0f);
}

// The targeted merchant becomes the shop's NPC with the territory tax; false without a merchant.
bool TakeMerchant(CAppShopMerchant& kMerchant)
{
    CAppShopServices* pkServices = CAppNPCShopSystem::GetServices();
    // On failure the tax is left as it was, and callers must stop, because the merchant may not
    // have been filled in.
    if (!pkServices || !pkServices->GetTargetMerchant(kMerchant))
        return false;
    TakeTerritoryTax();
    return true;
}

std::int32_t AskPrices(std::int32_t iState)
{
    CAppNPCShopSystem* pkShop = Shop();
    // The state goes in before the request so that it is already in place when the prices are
    // handled.
    pkShop->SetWindowState(iState);
    pkShop->RequestCommerceInfo(-1);
    return 0;
}
} // namespace

// Text after the digits is ignored, so "12,DBCLICK" reads as 12. Negative numbers, overflow and
// text without digits all give -1, which therefore serves as the single mark for no usable number.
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

bool CmdStartNPCStore::SetArgument(const char* pcArgument)
{
    CmdShopCommand::SetArgument(pcArgument);
    // The fields are reset before parsing, so a refused text cannot leave an earlier store behind.
    // With the shop id at -1, Execute falls back to the targeted merchant.
    m_iSecondID = -1;
    m_uiObjectID = 0;
    m_iShopID = -1;
    long long allValues[3] = {};
    const char* pcText = pcArgument;
    for (int i = 0; i < 3; ++i)
    {
        char* pcEnd = nullptr;
        errno = 0;
        allValues[i] = pcText ? std::strtoll(pcText, &pcEnd, 10) : 0;
        // Each number must end at its own separator: a comma after the first two, the end of the
        // text after the third. "5,1200,7" gives second id 5, object id 1200 and shop 7, while
        // "5,1200" fails at the second number.
        if (!pcText || pcEnd == pcText || errno != 0 || *pcEnd != (i < 2 ? ',' : '\0'))
            return false;
        pcText = pcEnd + 1;
    }
    // A shop id beyond the store indexes, or ids beyond their fields, name no store: the target's is taken.
    if (allValues[2] < -1 || allValues[2] > 0xFFFF || allValues[0] < INT_MIN || allValues[0] > INT_MAX ||
        allValues[1] < 0 || allValues[1] > UINT32_MAX)
        return false;
    // The members are written only after all three values have passed, so a refusal never leaves
    // them half filled.
    m_iSecondID = static_cast<std::int32_t>(allValues[0]);
    m_uiObjectID = static_cast<std::uint32_t>(allValues[1]);
    m_iShopID = static_cast<std::int32_t>(allValues[2]);
    return true;
}

std::int32_t CmdStartNPCStore::Execute()
{
    CAppShopMerchant kMerchant;
    // A shop id of 0 or more opens that store without looking at the target. The tax is set here
    // because this path skips TakeMerchant, which would otherwise do it.
    if (m_iShopID >= 0)
    {
        kMerchant.m_uiSecondID = static_cast<std::uint32_t>(m_iSecondID);
        kMerchant.m_uiObjectID = m_uiObjectID;
        kMerchant.m_usStoreIndex = static_cast<std::uint16_t>(m_iShopID);
        TakeTerritoryTax();
    }
    else if (!TakeMerchant(kMerchant))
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
    // The inventory shown beside the store is hidden by its own toggle, posted to run next, then the NPC's
    // portrait dialog closes.
    UICommandTarget* pkUI = UICommandTarget::Get();
    UIObjectBase* pkInventory = pkUI ? pkUI->FindObject("UID_CHARINVENVIEW") : nullptr;
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    // The command is a toggle, so it is posted only while the inventory is shown; posting it for a
    // hidden one would bring the inventory up.
    if (pkInventory && pkUI->IsShown(pkInventory) && pkCommands)
        if (CAppCommandBase* pkToggle = pkCommands->CreateCommand("CID_UITOGGLEINVENTORY"))
            CAppCommandQueue::GetInstance()->Post(0, pkToggle);
    if (CAppPortraitSystem* pkPortrait = CAppPortraitSystem::GetInstancePointer())
        pkPortrait->Close();
    return 0;
}

std::int32_t CmdSelectNPCBuyStoreListItem::Execute()
{
    Shop()->SelectTreeRow(ArgInt());
    return 0;
}

std::int32_t CmdAddBuyItemToBasket::Execute()
{
    CAppNPCShopSystem* pkShop = Shop();
    // The same argument means a different row in each mode, so the mode decides which click
    // handler reads it.
    if (pkShop->GetMode() == CAppNPCShopSystem::MODE_TRADE_GOODS)
        pkShop->ClickTradeGoodsRow(ArgInt());
    else
        pkShop->ClickShopItem(ArgInt());
    return 0;
}

std::int32_t CmdAddOverlapItemToBasket::Execute()
{
    const std::int32_t iAmount = ArgInt();
    // A missing or malformed amount becomes 0. Casting the -1 directly would turn it into
    // 4294967295.
    Shop()->OnAmountEntered(iAmount < 0 ? 0u : static_cast<std::uint32_t>(iAmount));
    return 0;
}

std::int32_t CmdSetAllBuyItemAmountToCalculator::Execute()
{
    const std::uint16_t usLimit = Shop()->GetPendingStackLimit();
    // This only fills in the dialog's text; the amount reaches the shop through the separate
    // amount command. A limit of 0 or 1 leaves the text alone.
    if (TradeCommandTarget* pkTrade = TradeCommandTarget::Get(); pkTrade && usLimit > 1)
        pkTrade->SetAmountDialogText(std::to_string(usLimit).c_str());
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
    // Without a targeted merchant nothing has been changed yet, so an open shop keeps its mode and
    // state.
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
    // The state test keeps a late end of sale from closing a window that has since moved to buying
    // or to the price board.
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
    // The row comes from the list command base class and not from ArgInt, since this command does
    // not derive from CmdShopCommand.
    Shop()->SelectPriceArea(GetSelectedIndex());
    return 0;
}

std::int32_t CmdCommercePricePay::Execute()
{
    Shop()->AskPricePayment(ArgInt());
    return 0;
}

std::int32_t CmdCommercePricePayOK::Execute()
{
    // Takes the number from its own argument and not from the earlier payment question, so whoever
    // issues this command must supply it again.
    Shop()->PayPriceInfo(ArgInt());
    return 0;
}
