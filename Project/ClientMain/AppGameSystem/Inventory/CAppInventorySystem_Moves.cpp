// CAppInventorySystem: the player's moves of bag items: moves and swaps (applied at once and reported), merges,
// splits, drops and the hand-overs to the service windows (requests the server answers).
#include "CAppInventorySystem.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "AppItemKind.h"
#include "AppItemRules.h"
#include "CAppItemBase.h"
#include "CAppItemClasses.h"

namespace
{
// Sent as the all-amount command by the split, service and market amount dialogs and by the drop
// dialog.
constexpr const char* s_pcAllAmountCommand = "CID_SET_ALL_INVEN_ITEM_AMOUNT_TO_CALCULATOR";

// Only two consumables or two materials can merge, and both type and index must match. Amounts are
// not looked at here, so a full stack still counts as mergeable.
bool AreMergeable(const CAppItemBase& kA, const CAppItemBase& kB)
{
    const bool bConsume =
        NiIsKindOf(CAppItemConsume::ms_kTypeRecord, &kA) && NiIsKindOf(CAppItemConsume::ms_kTypeRecord, &kB);
    const bool bMaterial =
        NiIsKindOf(CAppItemMaterial::ms_kTypeRecord, &kA) && NiIsKindOf(CAppItemMaterial::ms_kTypeRecord, &kB);
    return (bConsume || bMaterial) && kA.GetItemType() == kB.GetItemType() && kA.GetItemIndex() == kB.GetItemIndex();
}
} // namespace

void CAppInventorySystem::OpenAmountDialog(const char* pcTitle, const char* pcOk, const char* pcCancel,
                                           const char* pcAll, int32_t iMode, const char* pcPreset)
{
    CAppAmountDialog kDialog;
    kDialog.m_pcTitle = pcTitle;
    kDialog.m_pcOkCommand = pcOk;
    kDialog.m_pcCancelCommand = pcCancel;
    kDialog.m_pcAllCommand = pcAll;
    kDialog.m_iMode = iMode;
    kDialog.m_kPreset = pcPreset;
    CAppInventoryDialogServices::Get().OpenAmountDialog(kDialog);
}

// The amount arrives later through a command, so the source and target slots are kept in members
// until then. SendSplitPending reads both of them back.
void CAppInventorySystem::OpenSplitDialog(int16_t sFrom, int16_t sTo)
{
    m_sPendingSlot = sFrom;
    m_sDivideTarget = sTo;
    OpenAmountDialog("CALCULATE_MSG3", "CID_SENDDIVIDEITEMTOINVEN", "", s_pcAllAmountCommand, 0);
}

// Tries the outcomes in a fixed order: split when Shift is held, then merge, then move or swap.
// True means that something was started, which may be just a dialog or a request, so a caller must
// not take it as proof that the bag has changed.
bool CAppInventorySystem::MoveBagItem(int16_t sFrom, int16_t sTo)
{
    // Everything below indexes m_apkBag and casts the slots to unsigned, so both must lie in 0 to
    // BAG_SLOT_CNT - 1.
    if (sFrom == sTo || sFrom < 0 || sFrom >= BAG_SLOT_CNT || sTo < 0 || sTo >= BAG_SLOT_CNT)
        return false;
    CAppItemBase* pkItem = m_apkBag[sFrom];
    if (!pkItem)
        return false;
    CAppItemBase* pkTarget = m_apkBag[sTo];
    // Either item being in use blocks the move, since a swap would shift the target's item as
    // well.
    if (IsItemInUse(pkItem->GetSerial()) || (pkTarget && IsItemInUse(pkTarget->GetSerial())))
    {
        CAppInventoryMessageServices::Get().ShowMessage("ITEM_IS_USING", {});
        return false;
    }
    // A single piece cannot be divided, so with Shift held it falls through to the merge or the
    // move. The target's kind is not checked yet; SendSplitPending refuses one that does not
    // match.
    if (CAppInventoryWindowServices::Get().IsShiftDown() && pkItem->GetAmount() > 1)
    {
        OpenSplitDialog(sFrom, sTo);
        return true;
    }
    // The bag stays untouched here: the merge is only requested, and both stacks keep their slots
    // and amounts for now.
    if (pkTarget && AreMergeable(*pkItem, *pkTarget))
    {
        CAppInventoryNetServices::Get().SendMergeStacks(pkItem->GetSerial(), pkTarget->GetSerial());
        return true;
    }
    // Expiry entries are addressed by slot, so the old ones go before the items change places and
    // are learned again at the end under the new slots. For a swap of slots 3 and 7, both are
    // forgotten, then the moved item is learned at 7 and the displaced one at 3.
    CAppInventoryExpiryServices::Get().ForgetExpiry(0, static_cast<uint16_t>(sFrom));
    if (pkTarget)
        CAppInventoryExpiryServices::Get().ForgetExpiry(0, static_cast<uint16_t>(sTo));
    // The source cell is emptied first, so the item is not in two cells while it is being placed.
    // pkTarget was read earlier and survives the overwriting of its cell; for a plain move it is
    // null and the source cell is given null.
    m_apkBag[sFrom] = nullptr;
    PlaceInBag(static_cast<uint16_t>(sTo), pkItem);
    PlaceInBag(static_cast<uint16_t>(sFrom), pkTarget);
    // SendPosition is handed an item and no slot, so it runs after both items have been placed.
    SendPosition(*pkItem);
    if (pkTarget)
        SendPosition(*pkTarget);
    RefreshBagSlot(static_cast<uint16_t>(sFrom));
    RefreshBagSlot(static_cast<uint16_t>(sTo));
    RefreshBagHighlights();
    if (pkItem->GetExpiryState() == 1)
        CAppInventoryExpiryServices::Get().LearnExpiry(0, static_cast<uint16_t>(sTo), *pkItem);
    if (pkTarget && pkTarget->GetExpiryState() == 1)
        CAppInventoryExpiryServices::Get().LearnExpiry(0, static_cast<uint16_t>(sFrom), *pkTarget);
    return true;
}

// Stricter than AreMergeable: only consumables pass, and both must share the same object kind. An
// empty slot or a mismatch ends the call without a message.
void CAppInventorySystem::MergeBagStacks(uint16_t usFrom, uint16_t usTo)
{
    const CAppItemBase* pkFrom = GetBagItem(usFrom);
    const CAppItemBase* pkTo = GetBagItem(usTo);
    if (!pkFrom || !pkTo || pkFrom->GetObjectKind() != pkTo->GetObjectKind() ||
        !NiIsKindOf(CAppItemConsume::ms_kTypeRecord, pkFrom))
        return;
    CAppInventoryNetServices::Get().SendMergeStacks(usFrom, usTo);
}

// Asks the player first and sends nothing itself; SendDropPending does the sending once an amount
// is known. Tab 1 reads the slot from the goods, any other tab from the bag, and a negative slot
// counts as empty.
void CAppInventorySystem::DropOrDestroyItem(int32_t iSlot)
{
    const bool bGoods = GetTabIndex() == 1;
    const CAppItemBase* pkItem = iSlot < 0 ? nullptr
                                 : bGoods  ? GetGoodsItem(static_cast<uint16_t>(iSlot))
                                           : GetBagItem(static_cast<uint16_t>(iSlot));
    if (!pkItem)
        return;
    const int32_t iKind = pkItem->GetItemType();
    // Quest items get past this check even when CanDropItem refuses them.
    if (!CanDropItem(iKind, pkItem->GetItemData()) && iKind != item_tbl_quest)
    {
        CAppInventoryMessageServices::Get().ShowMessage("CANNOTDROPITEM", {});
        return;
    }
    // Must be set before either dialog opens, because GetPendingAmount and SendDropPending find
    // the item through it.
    m_sPendingSlot = static_cast<int16_t>(iSlot);
    // With one piece, or a kind that does not stack, there is no amount to choose, so a
    // confirmation box carrying "1" is enough. A stack of 40 goes on to the amount dialog, preset
    // to "40".
    if (GetItemMaxStack(iKind, pkItem->GetItemData()) < 2 || pkItem->GetAmount() < 2)
    {
        CAppInventoryDialogServices::Get().OpenMessageBox(
            1, "", CAppInventoryMessageServices::Get().GetText("ITEMDESTROY"), "CID_SENDDROPITEMFROMINVEN", "1", "");
        return;
    }
    const std::string kAmount = std::to_string(pkItem->GetAmount());
    OpenAmountDialog("CALCULATE_MSG1", "CID_SENDDROPITEMFROMINVEN", "", s_pcAllAmountCommand, pkItem->GetAmount(),
                     kAmount.c_str());
}

// Looks the pending item up afresh through the current tab, so the tab must still be the one the
// slot was stored under. Zero stands for no pending slot or an empty one.
uint16_t CAppInventorySystem::GetPendingAmount() const
{
    if (m_sPendingSlot < 0)
        return 0;
    const bool bGoods = GetTabIndex() == 1;
    const CAppItemBase* pkItem = bGoods ? GetGoodsItem(static_cast<uint16_t>(m_sPendingSlot))
                                        : GetBagItem(static_cast<uint16_t>(m_sPendingSlot));
    return pkItem ? pkItem->GetAmount() : 0;
}

// The item is looked up again rather than remembered, so the amount is checked against what the
// slot holds now. If a stack of 40 has shrunk to 25 while the dialog was open, a request for 40
// returns false. The pending slot is not cleared afterwards.
bool CAppInventorySystem::SendDropPending(uint16_t usAmount)
{
    if (m_sPendingSlot < 0)
        return false;
    const bool bGoods = GetTabIndex() == 1;
    const CAppItemBase* pkItem = bGoods ? GetGoodsItem(static_cast<uint16_t>(m_sPendingSlot))
                                        : GetBagItem(static_cast<uint16_t>(m_sPendingSlot));
    // Nothing is dropped for no amount or more than the stack holds.
    if (!pkItem || usAmount == 0 || usAmount > pkItem->GetAmount())
        return false;
    return CAppInventoryNetServices::Get().SendDropItem(*pkItem, usAmount);
}

// Finishes what OpenSplitDialog began, using the two stored slots. Unlike SendDropPending, it
// tells the player about a wrong amount or an unsuitable target.
bool CAppInventorySystem::SendSplitPending(int32_t iAmount)
{
    const CAppItemBase* pkItem = m_sPendingSlot >= 0 ? GetBagItem(static_cast<uint16_t>(m_sPendingSlot)) : nullptr;
    if (!pkItem)
        return false;
    // The upper limit is inclusive: from a stack of 30, amounts 1 to 30 pass, while 0 and 31 are
    // refused.
    if (iAmount < 1 || iAmount > pkItem->GetAmount())
    {
        CAppInventoryMessageServices::Get().ShowMessage("ITEMDIVIDE_WRONG_MSG", {});
        return false;
    }
    // An empty or negative target skips the kind check and is passed on as it is. An occupied one
    // must hold the same type and index.
    const CAppItemBase* pkTarget = m_sDivideTarget >= 0 ? GetBagItem(static_cast<uint16_t>(m_sDivideTarget)) : nullptr;
    if (pkTarget &&
        !(pkTarget->GetItemType() == pkItem->GetItemType() && pkTarget->GetItemIndex() == pkItem->GetItemIndex()))
    {
        CAppInventoryMessageServices::Get().ShowMessage("ITEMDIVIDE_FAIL_MSG", {});
        return false;
    }
    return CAppInventoryNetServices::Get().SendSplitItem(pkItem->GetSerial(), m_sDivideTarget,
                                                         static_cast<uint16_t>(iAmount));
}

// Writes the whole pending amount into the amount dialog; when nothing is pending the text is left
// alone.
void CAppInventorySystem::SetAllPendingAmount()
{
    const uint16_t usAmount = GetPendingAmount();
    if (usAmount)
        CAppInventoryDialogServices::Get().SetAmountText(std::to_string(usAmount).c_str());
}

// Moves a bag item dragged onto a view's tab button to the first empty cell of that view. If the
// view is full, nothing happens and no message appears.
void CAppInventorySystem::DropOnTabButton(const char* pcArgument)
{
    if (!pcArgument)
        return;
    // "a,b,name": only a drop of kind 1 (a bag item) moves anything.
    const char* pcFirst = std::strchr(pcArgument, ',');
    // For "1,30,X", atoi stops at the first comma and gives 1, the text after it gives slot 30,
    // and the name is everything behind the second comma. An argument with fewer than two commas
    // is ignored.
    const char* pcSecond = pcFirst ? std::strchr(pcFirst + 1, ',') : nullptr;
    if (!pcSecond || std::atoi(pcArgument) != 1)
        return;
    const int32_t iSlot = std::atoi(pcFirst + 1);
    const char* pcName = pcSecond + 1;
    int32_t iView = -1;
    for (int32_t i = 0; i < VIEW_CNT; ++i)
    {
        if (std::strcmp(pcName, GetTabButtonName(i)) == 0)
            iView = i;
    }
    if (iView < 0)
        return;
    // Views are numbered from 0, so with two open views 0 and 1 accept a drop and 2 shows the
    // message.
    if (iView >= m_ucOpenViewCount)
    {
        CAppInventoryMessageServices::Get().ShowCenterMessage("BANK_MSG_CANT_DO");
        return;
    }
    // An item that already lies in this view stays put. If a view had 20 slots, view 1 would cover
    // 20 to 39.
    if (iSlot >= iView * VIEW_SLOT_CNT && iSlot < (iView + 1) * VIEW_SLOT_CNT)
        return;
    // Only the view's usable cells take an item: a disabled cell beyond the bag's size stays empty.
    for (int32_t i = iView * VIEW_SLOT_CNT; i < (iView + 1) * VIEW_SLOT_CNT && i < m_ucBagSlotCount; ++i)
    {
        if (!m_apkBag[i])
        {
            // The target cell is empty, so this can only move the item or, with Shift, open the
            // split dialog. MoveBagItem also rejects a slot number outside the bag.
            MoveBagItem(static_cast<int16_t>(iSlot), static_cast<int16_t>(i));
            return;
        }
    }
}

// Decides how much of a stack goes to a service window. Zero is a signal, not an amount: the
// dialog has been opened, pcOk will carry on, and the caller must stop and report success. For a
// stack of 50 the result is 50, or 0 when Shift opens the dialog.
uint16_t CAppInventorySystem::ServiceAmount(uint16_t usSlot, const CAppItemBase& kItem, bool bShiftIgnored,
                                            const char* pcOk, int32_t iMode)
{
    if (kItem.GetAmount() < 2)
        return 1;
    if (CAppInventoryWindowServices::Get().IsShiftDown() && !bShiftIgnored)
    {
        m_sPendingSlot = static_cast<int16_t>(usSlot);
        OpenAmountDialog("CALCULATE_MSG3", pcOk, "", s_pcAllAmountCommand, iMode);
        return 0;
    }
    return kItem.GetAmount();
}

bool CAppInventorySystem::SellBagItem(uint16_t usSlot)
{
    const CAppItemBase* pkItem = GetBagItem(usSlot);
    if (!pkItem)
        return false;
    if (!CanSellItem(pkItem->GetItemType(), pkItem->GetItemData()))
    {
        CAppInventoryMessageServices::Get().ShowMessage("TRADEITEM_FAILURE_MSG1", {});
        return false;
    }
    // Ammunition ignores Shift and goes into the basket as a whole stack.
    const bool bAmmo = pkItem->GetItemType() == item_tbl_shell || pkItem->GetItemType() == item_tbl_bullet;
    const uint16_t usAmount = ServiceAmount(usSlot, *pkItem, bAmmo, "CID_ADDOVERLAPITEMTOBASKET", 1);
    return usAmount == 0 || CAppInventoryTradeServices::Get().AddSellItem(*pkItem, usAmount);
}

// Works only while the first service flag is set, and otherwise fails without a message. There is
// no ammunition exception here, so Shift opens the dialog for each stack of two or more.
bool CAppInventorySystem::SellGoodsItem(uint16_t usSlot)
{
    const CAppItemBase* pkItem = GetGoodsItem(usSlot);
    if (!pkItem || !m_aucServiceFlags[0])
        return false;
    if (!CanSellItem(pkItem->GetItemType(), pkItem->GetItemData()))
    {
        CAppInventoryMessageServices::Get().ShowMessage("TRADEITEM_FAILURE_MSG1", {});
        return false;
    }
    const uint16_t usAmount = ServiceAmount(usSlot, *pkItem, false, "CID_ADDOVERLAPITEMTOBASKET", 1);
    return usAmount == 0 || CAppInventoryTradeServices::Get().AddSellItem(*pkItem, usAmount);
}

bool CAppInventorySystem::AddBagItemToTrade(uint16_t usSlot)
{
    const CAppItemBase* pkItem = GetBagItem(usSlot);
    if (!pkItem)
        return false;
    if (!CanExchangeItem(pkItem->GetItemType(), pkItem->GetItemData()))
    {
        CAppInventoryDialogServices::Get().OpenMessageBox(
            0, CAppInventoryMessageServices::Get().GetText("FAILURE"),
            CAppInventoryMessageServices::Get().GetText("TRADEITEM_FAILURE_MSG1"), "", "", "");
        return false;
    }
    // A kind that does not stack is offered as one piece without looking at Shift.
    uint16_t usAmount = 1;
    if (GetItemMaxStack(pkItem->GetItemType(), pkItem->GetItemData()) >= 2)
        usAmount = ServiceAmount(usSlot, *pkItem, false, "CID_TRADEADDITEM", 0);
    return usAmount == 0 || CAppInventoryTradeServices::Get().AddTradeItem(*pkItem, usAmount);
}

// Goods can be listed only in market state 1. State 2 has its own message, while other states and
// an empty slot share one.
bool CAppInventorySystem::AddBagItemToMarket(uint16_t usSlot)
{
    const int32_t iState = CAppInventoryTradeServices::Get().GetMarketState();
    if (iState == 2)
    {
        CAppInventoryMessageServices::Get().ShowMessage("CANNOTMOVE_MARKETITEM2", {});
        return false;
    }
    const CAppItemBase* pkItem = GetBagItem(usSlot);
    if (iState != 1 || !pkItem)
    {
        CAppInventoryMessageServices::Get().ShowMessage("CANNOTMOVE_MARKETITEM3", {});
        return false;
    }
    if (pkItem->GetStateFlag() == 1 || !CanPersonalShopItem(pkItem->GetItemType(), pkItem->GetItemData()))
    {
        CAppInventoryMessageServices::Get().ShowMessage("TRADEITEM_FAILURE_MSG1", {});
        return false;
    }
    // A consumable of use type 16 is used on the spot instead of being listed, so no dialog opens
    // and no pending slot is set.
    if (pkItem->GetItemType() == item_tbl_consume && pkItem->GetUseType() == 16)
    {
        UseItem(m_apkBag[usSlot]);
        return true;
    }
    // Both dialogs refer to this slot, so it is set whichever one opens. Only the Shift dialog
    // offers the all-amount command.
    m_sPendingSlot = static_cast<int16_t>(usSlot);
    if (CAppInventoryWindowServices::Get().IsShiftDown() && pkItem->GetAmount() > 1)
        OpenAmountDialog("CALCULATE_MSG3", "CID_MARKET_INSERTAMOUNT", "CID_DELETECURSERINVENITEM", s_pcAllAmountCommand,
                         0);
    else
        OpenAmountDialog("GELTRECORD_MSG1", "CID_SENDINVENITEMTOMARKET", "CID_DELETECURSERINVENITEM", "", 0);
    return true;
}

// Each refusal has its own message, and the bank's usability is tested before a free slot is
// searched for. The transfer itself is left to MoveBagItemToBank.
bool CAppInventorySystem::DepositBagItem(uint16_t usSlot)
{
    const CAppItemBase* pkItem = GetBagItem(usSlot);
    if (!pkItem)
        return false;
    if (!CAppInventoryBankServices::Get().CanUseBank())
    {
        CAppInventoryMessageServices::Get().ShowCenterMessage("BANK_MSG_CANT_DO");
        return false;
    }
    if (pkItem->GetItemType() == item_tbl_quest)
    {
        CAppInventoryBankServices::Get().ShowBankMessage(13);
        return false;
    }
    const int32_t iBankSlot = CAppInventoryBankServices::Get().FindFreeBankSlot();
    if (iBankSlot < 0)
    {
        CAppInventoryBankServices::Get().ShowBankMessage(4);
        return false;
    }
    return MoveBagItemToBank(usSlot, iBankSlot);
}

// Takes a bank slot chosen by the caller and tests CanUseBank itself, so it does not depend on
// DepositBagItem having done so. As when selling, ammunition goes as a whole stack.
bool CAppInventorySystem::MoveBagItemToBank(uint16_t usSlot, int32_t iBankSlot)
{
    const CAppItemBase* pkItem = GetBagItem(usSlot);
    if (!pkItem || !CAppInventoryBankServices::Get().CanUseBank())
        return false;
    const bool bAmmo = pkItem->GetItemType() == item_tbl_shell || pkItem->GetItemType() == item_tbl_bullet;
    const uint16_t usAmount = ServiceAmount(usSlot, *pkItem, bAmmo, "CID_ADDINVENITEMTOBANK", 1);
    return usAmount == 0 || CAppInventoryBankServices::Get().DepositBankItem(*pkItem, usAmount, iBankSlot);
}
