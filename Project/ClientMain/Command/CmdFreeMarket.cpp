/*
 * Turns the market windows' clicks and dialog answers into calls on TradeCommandTarget, with the
 * steps of a sale or purchase chained by command names given to dialogs and box buttons. Selling
 * takes the current bag slot, optionally an amount, then a price, and ends in AddSellItem. Buying
 * selects a sell slot, optionally asks for an amount, puts the buy question, adds a second
 * question for goods with a time limit, and ends in BuySelectedItem. Between steps the trade
 * target holds the selected slot and the pending sale, while amounts and prices travel as argument
 * text, so each step checks its input again.
 */
#include "CmdFreeMarket.h"

#include <cstdio>
#include <cstdlib>

#include "AppTextUtil.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppStringTable.h"
#include "CmdNumberText.h"
#include "TradeCommandTarget.h"
#include "UICommandTarget.h"
#include "windows.h"
#include "winuser_vk.h"

namespace
{
// Slot numbers count from 0, so bag slots run from 0 to 119 and sell slots from 0 to 19.
constexpr std::int32_t MARKET_BAG_SLOT_COUNT = 120;
constexpr std::int32_t MARKET_SELL_SLOT_COUNT = 20;
// Passed where buying and taking back expect a target slot, as no particular one is chosen here.
constexpr std::uint16_t MARKET_FIRST_FREE_SLOT = 0xFFFF;
constexpr std::int32_t MARKET_OWN_SHOP_WINDOW = 2;
constexpr std::int32_t MARKET_OWN_SHOP_SELLING = 1;
constexpr std::int64_t MARKET_MAX_UNIT_PRICE = 1000000000;
// The largest unsigned 32-bit number. Four pieces at the highest unit price make 4000000000 and
// fit; five would not, so the total needs its own check.
constexpr std::int64_t MARKET_MAX_TOTAL_PRICE = 4294967295LL;
constexpr std::int32_t MARKET_NOTICE_BOX = 0, MARKET_QUESTION_BOX = 1;
const char* const MARKET_PRICE_DIALOG_TITLE = "GELTRECORD_MSG1";

TradeCommandTarget* MarketTrade()
{
    return TradeCommandTarget::Get();
}

// The string-table text of the key, the key itself without one.
const char* MarketText(const char* pcKey)
{
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    const char* pcText = pkStrings ? pkStrings->GetString(pcKey) : nullptr;
    return pcText && *pcText ? pcText : pcKey;
}

std::int32_t MarketCommandID(const char* pcName)
{
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    return pkCommands ? pkCommands->GetCommandID(pcName) : -1;
}

// Creates the command by its registered name and hands it to the queue instead of running it here;
// a name that yields no command posts nothing.
void MarketPostByName(const char* pcName)
{
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    if (CAppCommandBase* pkCommand = pkCommands ? pkCommands->CreateCommand(pcName) : nullptr)
        CAppCommandQueue::GetInstance()->Post(0, pkCommand);
}

bool IsShiftHeld()
{
    // The top bit tells that the key is down at this moment; the mask drops the other bits, which
    // do not.
    return (GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0;
}

// Both ways of offering an item end here, so they share one OK command, which receives the typed
// price, and one cancel command, which clears the pending sale.
void OpenPriceDialog(TradeCommandTarget& kTrade)
{
    kTrade.OpenAmountDialog(MARKET_PRICE_DIALOG_TITLE, "CID_SENDINVENITEMTOMARKET", "CID_DELETECURSERINVENITEM", "", 0,
                            true);
}

// The first step of buying a sell slot of the viewed shop: a stack asks for the amount while Shift is held, any
// other purchase goes straight to the buy question for the whole stack.
void StartBuying(std::int32_t iSlot)
{
    TradeCommandTarget* pkTrade = MarketTrade();
    if (!pkTrade || iSlot < 0 || iSlot >= MARKET_SELL_SLOT_COUNT)
        return;
    // The selection must come first: GetSelectedShopSlot reads it here, and the amount dialog, the
    // buy question and the purchase rely on it later instead of carrying a slot number.
    pkTrade->SelectBuySlot(iSlot, MARKET_FIRST_FREE_SLOT);
    TradeCommandTarget::MarketItem kGoods;
    if (!pkTrade->GetSelectedShopSlot(kGoods))
        return;
    if (IsShiftHeld() && kGoods.m_iAmount > 1)
    {
        pkTrade->OpenAmountDialog("CALCULATE_MSG3", "CID_SHOW_BUYMESSAGEBOX", "",
                                  "CID_SET_ALLBUYITEMAMOUNT_FROMOTHERSELLITEM", -1, false);
        return;
    }
    auto* pkBox = new CmdShowBuyMessageBox;
    // The command is created directly and not by name, so its id is looked up and set by hand.
    pkBox->SetID(MarketCommandID("CID_SHOW_BUYMESSAGEBOX"));
    // "0" stands for the whole stack and is replaced by the real amount in CmdShowBuyMessageBox.
    pkBox->SetArgument("0");
    CAppCommandQueue::GetInstance()->Post(0, pkBox);
}
} // namespace

bool CmdMarketNumberCommand::SetArgument(const char* pcArgument)
{
    // Going back to the preset first keeps a failed call from leaving the previous number behind.
    // With a preset of -1, the text "abc" leaves -1, which the buying commands treat as no number.
    m_iNumber = m_iPreset;
    if (!pcArgument)
        return false;
    m_kText = pcArgument;
    long long llValue = 0;
    if (!ReadArgumentNumber(pcArgument, llValue))
        return false;
    m_iNumber = SaturateToInt32(llValue);
    return true;
}

std::int32_t CmdShowFreeMarketList::Execute()
{
    if (TradeCommandTarget* pkTrade = MarketTrade())
        pkTrade->OpenShopList();
    return 0;
}

std::int32_t CmdStopShopping::Execute()
{
    if (TradeCommandTarget* pkTrade = MarketTrade())
        pkTrade->CloseShopList();
    // Posted even without a trade target, so an amount dialog left open is still hidden.
    MarketPostByName("CID_HIDECALCULATE");
    return 0;
}

std::int32_t CmdShowMyShopUI::Execute()
{
    if (TradeCommandTarget* pkTrade = MarketTrade())
        pkTrade->OpenMyShopWindow();
    return 0;
}

std::int32_t CmdCloseAvatarMarketUI::Execute()
{
    if (TradeCommandTarget* pkTrade = MarketTrade())
        pkTrade->CloseMyShopWindow();
    MarketPostByName("CID_HIDECALCULATE");
    return 0;
}

std::int32_t CmdToggleVisibleSelfMarketUI::Execute()
{
    if (TradeCommandTarget* pkTrade = MarketTrade())
        pkTrade->ToggleMyShopWindow();
    return 0;
}

std::int32_t CmdSendMarketOpen::Execute()
{
    if (TradeCommandTarget* pkTrade = MarketTrade())
        pkTrade->OpenMyShop();
    return 0;
}

std::int32_t CmdSendMarketClose::Execute()
{
    if (TradeCommandTarget* pkTrade = MarketTrade())
        pkTrade->CloseMyShop();
    return 0;
}

std::int32_t CmdSetCurSelectMarket::Execute()
{
    if (TradeCommandTarget* pkTrade = MarketTrade())
        pkTrade->SelectShop(GetSelectedIndex());
    return 0;
}

std::int32_t CmdChangeMarketListPage::Execute()
{
    if (TradeCommandTarget* pkTrade = MarketTrade())
        pkTrade->RefreshShopList();
    return 0;
}

std::int32_t CmdSerchMarketTitle::Execute()
{
    if (TradeCommandTarget* pkTrade = MarketTrade())
        pkTrade->SearchShopsByTitle();
    return 0;
}

std::int32_t CmdShowAllList::Execute()
{
    if (TradeCommandTarget* pkTrade = MarketTrade())
        pkTrade->ShowAllShops();
    return 0;
}

std::int32_t CmdShowIconDataForm::Execute()
{
    if (TradeCommandTarget* pkTrade = MarketTrade())
        pkTrade->ShowSellListAsIcons();
    return 0;
}

std::int32_t CmdShowListDataForm::Execute()
{
    if (TradeCommandTarget* pkTrade = MarketTrade())
        pkTrade->ShowSellListAsRows();
    return 0;
}

std::int32_t CmdSetCurSelectMarketItem::Execute()
{
    if (TradeCommandTarget* pkTrade = MarketTrade())
        pkTrade->SelectSellItemRow(GetSelectedIndex());
    return 0;
}

std::int32_t CmdFreeMarketAddItem::Execute()
{
    TradeCommandTarget* pkTrade = MarketTrade();
    if (!pkTrade)
        return 0;
    const std::int32_t iSlot = pkTrade->GetCurrentBagSlot();
    TradeCommandTarget::MarketItem kItem;
    // Only a consumable in a valid, filled slot has its amount checked. For everything else the
    // typed number is ignored and the price dialog opens directly.
    if (iSlot >= 0 && iSlot < MARKET_BAG_SLOT_COUNT && pkTrade->GetBagItem(iSlot, kItem) && kItem.m_bConsumable)
    {
        if (GetNumber() > kItem.m_iAmount)
        {
            pkTrade->Tell("COUNTOVER_ERR_MSG");
            return 0;
        }
        if (GetNumber() == 0)
            pkTrade->Tell("COUNTRECORD_ERR_MSG");
    }
    OpenPriceDialog(*pkTrade);
    return 0;
}

std::int32_t CmdMarketInsertAmount::Execute()
{
    TradeCommandTarget* pkTrade = MarketTrade();
    if (!pkTrade)
        return 0;
    // Clears the previous choice before any check, so that each early return below leaves nothing
    // pending instead of an older item and amount.
    pkTrade->SetPendingSellItem(-1, 0);
    // A negative amount would wrap to a huge stack: it is refused like no amount.
    if (GetNumber() <= 0)
    {
        pkTrade->Tell("COUNTRECORD_ERR_MSG");
        return 0;
    }
    const std::int32_t iSlot = pkTrade->GetCurrentBagSlot();
    TradeCommandTarget::MarketItem kItem;
    if (iSlot < 0 || iSlot >= MARKET_BAG_SLOT_COUNT || !pkTrade->GetBagItem(iSlot, kItem))
        return 0;
    if ((kItem.m_bConsumable || kItem.m_bMaterial) && kItem.m_iAmount < GetNumber())
    {
        pkTrade->Tell("COUNTOVER_ERR_MSG");
        return 0;
    }
    // Slot and amount must be stored before the price dialog opens, because its OK command brings
    // only the price and reads the pending amount from the trade target.
    pkTrade->SetPendingSellItem(iSlot, static_cast<std::uint16_t>(GetNumber()));
    OpenPriceDialog(*pkTrade);
    return 0;
}

bool CmdSendInvenItemToMarket::SetArgument(const char* pcArgument)
{
    m_llPrice = 0;
    if (!pcArgument)
        return false;
    m_kText = pcArgument;
    // Reading stops at the first character that is no digit, so "1000abc" gives 1000. Text without
    // digits gives 0 and a number too large for 64 bits gives the largest one; Execute refuses
    // both.
    m_llPrice = std::strtoll(pcArgument, nullptr, 10);
    return true;
}

std::int32_t CmdSendInvenItemToMarket::Execute()
{
    TradeCommandTarget* pkTrade = MarketTrade();
    UICommandTarget* pkUI = UICommandTarget::Get();
    if (!pkTrade || !pkUI)
        return 0;
    // Only the bag tab names the item: another tab offers none.
    if (!pkTrade->IsBagTabShown())
        return 0;
    const std::int32_t iSlot = pkTrade->GetCurrentBagSlot();
    TradeCommandTarget::MarketItem kItem;
    if (iSlot < 0 || iSlot >= MARKET_BAG_SLOT_COUNT || !pkTrade->GetBagItem(iSlot, kItem))
        return 0;
    // The total compares without overflow: a price above the limit over the amount is over it.
    const std::int64_t llAmount = kItem.m_iAmount > 0 ? kItem.m_iAmount : 0;
    // Dividing the limit avoids a product that could overflow, and the amount test keeps the
    // division from zero. For a stack of 5 the highest price is 4294967295 / 5 = 858993459;
    // 858993460 is refused although it is below the unit limit. The amount is that of the whole
    // bag stack.
    const bool bTotalOver = m_llPrice > 0 && llAmount > 0 && m_llPrice > MARKET_MAX_TOTAL_PRICE / llAmount;
    if (bTotalOver || m_llPrice > MARKET_MAX_UNIT_PRICE)
    {
        pkUI->ShowMessageBox(MarketText("FAILURE"), MarketText("MONEY_OVER_MAX"), MARKET_NOTICE_BOX, 1, true);
        return 0;
    }
    if (!kItem.m_bSellable)
    {
        pkTrade->Tell("NOTSELLITEM_MSG");
        return 0;
    }
    // A negative price would reach the server as a huge unsigned one: refused like no price.
    if (m_llPrice <= 0)
    {
        pkUI->ShowMessageBox(" ", MarketText("ITEMSELL_ERR_MSG"), MARKET_NOTICE_BOX, 1, false);
        return 0;
    }
    // An amount of 0 means that no amount step came before, so the whole stack is offered. It is
    // stored first because AddSellItem is given only the slot and the price.
    if (pkTrade->GetPendingSellAmount() == 0)
        pkTrade->SetPendingSellItem(iSlot, static_cast<std::uint16_t>(kItem.m_iAmount));
    pkTrade->AddSellItem(iSlot, m_llPrice);
    return 0;
}

std::int32_t CmdDeleteCurSelInvenItem::Execute()
{
    if (TradeCommandTarget* pkTrade = MarketTrade())
        pkTrade->SetPendingSellItem(-1, 0);
    // Slot -1 with amount 0 is the "nothing pending" state, the same one CmdMarketInsertAmount
    // starts from.
    return 0;
}

std::int32_t CmdUsePCMarketItemToInven::Execute()
{
    TradeCommandTarget* pkTrade = MarketTrade();
    const std::int32_t iSlot = GetNumber();
    // The preset -1 fails the range test, so a command without a number ends here silently.
    if (!pkTrade || iSlot < 0 || iSlot >= MARKET_SELL_SLOT_COUNT)
        return 0;
    // Goods come back only while the own shop's window is showing and the shop is not selling;
    // each obstacle has its own message, and the window is tested first.
    if (pkTrade->GetMarketWindowMode() != MARKET_OWN_SHOP_WINDOW)
        pkTrade->Tell("CANNOTMOVE_MARKETITEM3");
    else if (pkTrade->GetMyShopState() == MARKET_OWN_SHOP_SELLING)
        pkTrade->Tell("CANNOTMOVE_MARKETITEM2");
    else
        pkTrade->ReturnSellItem(iSlot, MARKET_FIRST_FREE_SLOT);
    return 0;
}

std::int32_t CmdUseUserMarketItemToInven::Execute()
{
    // StartBuying checks the range, which also stops the preset -1.
    StartBuying(GetNumber());
    return 0;
}

std::int32_t CmdUseSelectMarketListItemToInven::Execute()
{
    UICommandTarget* pkUI = UICommandTarget::Get();
    if (!pkUI)
        return 0;
    UIObjectBase* pkList = pkUI->FindObject("UID_FREEMARKET_SELLITEM_LISTCONROL");
    if (!pkList || !pkUI->IsListControl(pkList))
        return 0;
    // The hovered row's index is used directly as the sell slot number; a negative one means there
    // is no row to buy.
    const std::int32_t iRow = pkUI->GetListHoverRow(pkList);
    if (iRow >= 0)
        StartBuying(iRow);
    return 0;
}

std::int32_t CmdSetAllBuyitemAmountFromUserSellItem::Execute()
{
    TradeCommandTarget* pkTrade = MarketTrade();
    TradeCommandTarget::MarketItem kGoods;
    if (!pkTrade || !pkTrade->GetSelectedShopSlot(kGoods))
        return 0;
    const std::string kAmount = std::to_string(kGoods.m_iAmount);
    pkTrade->SetAmountDialogText(kAmount.c_str());
    return 0;
}

std::int32_t CmdShowBuyMessageBox::Execute()
{
    TradeCommandTarget* pkTrade = MarketTrade();
    if (!pkTrade)
        return 0;
    // Tested again at this step, since the shop's state can change while the amount dialog is
    // open.
    if (pkTrade->GetViewedShop() != TradeCommandTarget::ViewedShop::eOpen)
    {
        pkTrade->Tell("TRADEITEM_FAILURE_MSG1");
        return 0;
    }
    TradeCommandTarget::MarketItem kGoods;
    if (!pkTrade->GetSelectedShopSlot(kGoods))
        return 0;
    std::int32_t iAmount = GetNumber();
    // No number, or more than the goods hold (or a negative count), is told rather than asked and then dropped.
    if (iAmount == -1 || iAmount < 0 || iAmount > kGoods.m_iAmount)
    {
        pkTrade->Tell("COUNTRECORD_ERR_MSG");
        return 0;
    }
    // From here on the amount is a real count: 0 becomes the full stack, so the question shows the
    // true total and the button carries a number that CmdSendBuyAmountItem accepts, as that
    // command refuses 0.
    if (iAmount == 0)
        iAmount = kGoods.m_iAmount;
    UICommandTarget* pkUI = UICommandTarget::Get();
    if (!pkUI)
        return 0;
    const std::int64_t llTotal = kGoods.m_llUnitPrice * iAmount;
    const NiRefString kUnit = MakeMoneyString(double(kGoods.m_llUnitPrice));
    const NiRefString kTotal = MakeMoneyString(double(llTotal));
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    const char* pcText = pkStrings
                             ? pkStrings->FormatString("FREEMARKET_BUY_MSG1", kGoods.m_kName, iAmount,
                                                       std::string(kUnit.GetText()), std::string(kTotal.GetText()))
                             : nullptr;
    // Earlier boxes are closed before the question opens under its fixed id, by which the button
    // is linked below.
    pkUI->CloseAllMessageBoxes();
    if (!pkUI->ShowMessageBoxWithID(FREE_MARKET_BUY_BOX_ID, " ", pcText && *pcText ? pcText : "FREEMARKET_BUY_MSG1",
                                    MARKET_QUESTION_BOX, 1, false))
        return 0;
    const std::string kAmount = std::to_string(iAmount);
    // Goods with a time limit pass through the expiry warning first, which hands the same amount
    // text on to CID_SEND_BUYAMOUNTITEM; other goods are bought on this answer.
    const char* pcNext =
        kGoods.m_bTimeLimited ? "CID_USESELECTMARKETLISTITEM_TOINVEN_EXCUTE" : "CID_SEND_BUYAMOUNTITEM";
    pkUI->LinkMessageBoxButton(FREE_MARKET_BUY_BOX_ID, true, MarketCommandID(pcNext), kAmount.c_str());
    return 0;
}

bool CmdUseSelectMarketListItemConfirm::SetArgument(const char* pcArgument)
{
    // A null text is kept as "0", which buys nothing when it reaches CmdSendBuyAmountItem.
    m_kAmount = pcArgument ? pcArgument : "0";
    return pcArgument != nullptr;
}

std::int32_t CmdUseSelectMarketListItemConfirm::Execute()
{
    UICommandTarget* pkUI = UICommandTarget::Get();
    if (!pkUI)
        return 0;
    const std::int32_t iBox = pkUI->ShowMessageBox(" ", MarketText("ITEMDATE_WARNNING"), MARKET_QUESTION_BOX, 0, false);
    // Only a box that was really opened gets its button linked; the purchase waits for that answer
    // and nothing is bought here.
    if (iBox >= 0)
        pkUI->LinkMessageBoxButton(iBox, true, MarketCommandID("CID_SEND_BUYAMOUNTITEM"), m_kAmount.c_str());
    return 0;
}

std::int32_t CmdSendBuyAmountItem::Execute()
{
    TradeCommandTarget* pkTrade = MarketTrade();
    if (!pkTrade)
        return 0;
    if (UICommandTarget* pkUI = UICommandTarget::Get())
        pkUI->ReleaseMouseOver();
    // No number, or none that fits a stack, buys nothing.
    if (GetNumber() <= 0 || GetNumber() > 0xFFFF)
        return 0;
    // The range test above makes this cast exact: 65535 still fits, while 65536 would turn into 0.
    pkTrade->BuySelectedItem(static_cast<std::uint16_t>(GetNumber()));
    return 0;
}

std::int32_t CmdSendMoveMarketToInven::Execute()
{
    // -1 is the preset left standing when the text held no number; a typed -1 is treated the same
    // way.
    if (GetNumber() == -1)
        if (TradeCommandTarget* pkTrade = MarketTrade())
            pkTrade->Tell("COUNTRECORD_ERR_MSG");
    return 0;
}
