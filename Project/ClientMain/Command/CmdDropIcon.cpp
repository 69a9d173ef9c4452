/*
 * Turns the drop of a dragged icon into one request to the system that owns the source or target.
 * SetArgument parses four numbers, and Execute offers the drop to DropOnTradeOrInventory first; a
 * true result ends it there, even if nothing was done. What is left falls through a fixed order:
 * pet skill onto the world, dock icons, icons leaving or moving on the quick-slot bar, and last
 * the icons linked into the bar. Targets and systems are fetched anew for each drop and tested for
 * null, so a drop whose system is absent has no effect. CmdDragNotice stands apart and only
 * records the state of the running drag.
 */
#include "CmdDropIcon.h"

#include <cstdio>

#include "AppItemKind.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppDockShipInfo.h"
#include "CAppDockSystem.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppLinkMsgProtocolManager.h"
#include "CAppPetCommandBar.h"
#include "CAppQuickSlotSystem.h"
#include "CAppSkillList.h"
#include "CAppSkillWindow.h"
#include "CAppSocialActionSystem.h"
#include "CmdFreeMarket.h"
#include "InventoryCommandTarget.h"
#include "TradeCommandTarget.h"
#include "UICommandTarget.h"
#include "UIDragDropManager.h"
#include "UIDragIconInfo.h"

namespace
{
// A number that fits a slot or position; anything else becomes NO_SLOT, which the bar ignores.
uint16_t DropSlotNumber(std::int32_t iValue)
{
    // The range test comes before the narrowing cast, because a plain cast would wrap: -1 would
    // become 65535 and 65537 would become slot 1.
    return iValue >= 0 && iValue < 0xFFFF ? static_cast<uint16_t>(iValue) : CAppQuickSlotSystem::NO_SLOT;
}

// The bag slot of the first bag item of the shell type whose index is the linked shell's; NO_SLOT without one.
uint16_t LinkedShellSlot(const CAppInventorySystem& kInven)
{
    // The link holds an item index and not a place in the bag, so the bag is searched for it. With
    // two stacks of the same shell the lower slot wins.
    for (uint16_t usSlot = 0; usSlot < CAppInventorySystem::BAG_SLOT_CNT; ++usSlot)
    {
        const CAppItemBase* pkItem = kInven.GetBagItem(usSlot);
        if (pkItem && pkItem->GetItemType() == item_tbl_shell && pkItem->GetItemIndex() == kInven.GetShellLink())
            return usSlot;
    }
    return CAppQuickSlotSystem::NO_SLOT;
}

// Shop slots run from 0 to 19; BuyGoods and the own-market case both refuse a slot outside that
// range before passing it on.
constexpr std::int32_t DROP_SELL_SLOTS = 20;

// The name text each item service window gives the refusal of an equipped item.
const char* ServiceNameKey(std::int32_t iKind)
{
    switch (iKind)
    {
    case CmdDropIcon::KIND_UPGRADE:
        return "ITEMUPGRADESYSTEM";
    case CmdDropIcon::KIND_SEAL:
        return "ITEMSEAL";
    case CmdDropIcon::KIND_RESEAL:
        return "RESEAL";
    case CmdDropIcon::KIND_FUSE_OPTION:
        return "FUSION_SYSTEM";
    case CmdDropIcon::KIND_FUSION_EXTENSION:
        return "OPTION_FUSION_TIME_RESET_MSG1";
    case CmdDropIcon::KIND_PET_COMBINE:
        return "PET_COMBINE";
    default:
        return nullptr;
    }
}

// A service is recognised by having a name key, and the item change window, which has none, is
// named separately. A new service kind therefore needs its case in ServiceNameKey, or bag items
// dropped on it are ignored.
bool IsServiceKind(std::int32_t iKind)
{
    return iKind == CmdDropIcon::KIND_ITEM_CHANGE || ServiceNameKey(iKind) != nullptr;
}

// Another player's goods dropped into the bag: chosen with the bag slot, then the buy question for the whole stack.
void BuyGoods(TradeCommandTarget& kTrade, std::int32_t iSlot, std::int32_t iBagSlot)
{
    if (iSlot < 0 || iSlot >= DROP_SELL_SLOTS)
        return;
    // The slot is selected before the box command is posted, since the command's own argument says
    // nothing about which goods are meant. A bag slot outside 0-65534 is passed as 0xFFFF.
    kTrade.SelectBuySlot(iSlot, iBagSlot >= 0 && iBagSlot < 0xFFFF ? std::uint16_t(iBagSlot) : 0xFFFF);
    auto* pkBox = new CmdShowBuyMessageBox;
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    // The command is created by hand here, so its ID has to be looked up by name; it is -1 when
    // there is no command manager.
    pkBox->SetID(pkCommands ? pkCommands->GetCommandID("CID_SHOW_BUYMESSAGEBOX") : -1);
    pkBox->SetArgument("0");
    CAppCommandQueue::GetInstance()->Post(0, pkBox);
}
} // namespace

bool CmdDropIcon::SetArgument(const char* pcArgument)
{
    // All fields are reset first, so a reused command can't mix numbers of an earlier drop with a
    // shorter new text.
    m_iSourceKind = m_iSourceSlot = m_iTargetKind = m_iTargetSlot = -1;
    m_bComplete = false;
    if (!pcArgument)
        return false;
    // sscanf returns how many numbers it converted, so "1,5,4" gives 3 and leaves the command
    // incomplete. The text is still accepted, and Execute then does nothing. "1,5,4,2" is
    // complete: bag slot 5 dropped on bar slot 2.
    m_bComplete =
        std::sscanf(pcArgument, "%d,%d,%d,%d", &m_iSourceKind, &m_iSourceSlot, &m_iTargetKind, &m_iTargetSlot) == 4;
    return true;
}

std::int32_t CmdDropIcon::Execute()
{
    // A drop names all four numbers; a shorter text says nothing about where the icon went.
    if (!m_bComplete)
        return 0;
    // This must run before the bar code below: it claims the drops of the trade and inventory
    // kinds and returns false for those meant for the bar. For "1,5,4,2" it returns false, and the
    // switch further down calls RegisterBagItem(5, 2).
    if (DropOnTradeOrInventory())
        return 0;
    CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer();
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    const uint16_t usSource = DropSlotNumber(m_iSourceSlot);
    const uint16_t usTarget = DropSlotNumber(m_iTargetSlot);
    if (m_iSourceKind == KIND_PET_SKILL && m_iTargetKind == KIND_WORLD)
    {
        if (CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer())
            pkWindow->ConfirmDropPetSkill(m_iSourceSlot);
        return 0;
    }
    // The dock cases stand above the test for the quick-slot bar, so they work without a bar. They
    // use the raw slot numbers, so any range check is left to the dock system.
    if (m_iSourceKind == KIND_DOCK_INVEN)
    {
        if (CAppDockSystem* pkDock = CAppDockSystem::GetInstancePointer())
        {
            if (m_iTargetKind == KIND_DOCK_INVEN)
                pkDock->SwapInvenSlots(m_iSourceSlot, m_iTargetSlot);
            else if (m_iTargetKind == KIND_DOCK_EQUIP)
                pkDock->DropOnPartSlot(m_iSourceSlot, m_iTargetSlot);
        }
        return 0;
    }
    if (m_iSourceKind == KIND_DOCK_SHIP)
    {
        if (CAppDockShipInfo* pkInfo = CAppDockShipInfo::GetInstancePointer(); pkInfo && m_iTargetKind == KIND_WORLD)
            pkInfo->RemoveSlotItem(m_iSourceSlot);
        return 0;
    }
    if (!pkBar)
        return 0;
    // An icon that is already on the bar can only be unlinked or swapped. Returning here keeps it
    // out of the switch below, which is for icons coming from elsewhere.
    if (m_iSourceKind == KIND_QUICKSLOT)
    {
        if (m_iTargetKind == KIND_WORLD)
            pkBar->ClearSlotOnBar(usSource);
        else if (m_iTargetKind == KIND_QUICKSLOT)
            pkBar->SwapSlots(usSource, usTarget);
        return 0;
    }
    // From here on the target is the bar, so the cases below look only at the source kind.
    if (m_iTargetKind != KIND_QUICKSLOT)
        return 0;
    switch (m_iSourceKind)
    {
    case KIND_BAG:
        pkBar->RegisterBagItem(usSource, usTarget);
        break;
    case KIND_EQUIP:
        // The raw source slot is checked against the number of equipment slots and passed on as it
        // is, because DropSlotNumber would let any number up to 65534 through.
        if (m_iSourceSlot >= 0 && m_iSourceSlot < CAppInventorySystem::EQUIP_SLOT_CNT)
            pkBar->RegisterEquippedItem(m_iSourceSlot, usTarget);
        break;
    case KIND_SHELL:
        // The shell icon's own slot number is not used: the bar is given the bag slot that holds
        // the linked shell. If the shell is no longer in the bag, nothing is registered.
        if (const uint16_t usShell = pkInven ? LinkedShellSlot(*pkInven) : CAppQuickSlotSystem::NO_SLOT;
            usShell != CAppQuickSlotSystem::NO_SLOT)
            pkBar->RegisterBagItem(usShell, usTarget);
        break;
    case KIND_SKILL:
    {
        // The source slot is a position in the list the skill window currently shows, so the same
        // number means another skill after the list changes. Skills and the bonus skill take the
        // bar index from GetSlotIndex, while the item cases pass the target slot itself.
        CAppSkillWindow* pkWindow = CAppSkillWindow::GetInstancePointer();
        CAppSkillList* pkList = pkWindow ? pkWindow->GetCurrentSkillList() : nullptr;
        if (CAppSkillObjectBase* pkSkill = pkList ? pkList->GetAt(m_iSourceSlot) : nullptr)
            pkBar->RegisterSkill(pkSkill, pkBar->GetSlotIndex(usTarget));
        break;
    }
    case KIND_BONUS_SKILL:
        pkBar->RegisterBonusSkill(pkBar->GetSlotIndex(usTarget));
        break;
    case KIND_SOCIAL_ACTION:
        if (CAppSocialActionSystem* pkActions = CAppSocialActionSystem::GetInstancePointer())
            pkActions->AssignToQuickSlot(m_iSourceSlot, usTarget);
        break;
    case KIND_COMMAND_BAR:
    case KIND_PET_SKILL:
        // A pet skill slot 0-4 is the command bar's action 11-15.
        if (CAppPetCommandBar* pkCommands = CAppPetCommandBar::GetInstancePointer())
            pkCommands->PlaceInQuickSlot(m_iSourceKind == KIND_PET_SKILL && m_iSourceSlot >= 0 && m_iSourceSlot <= 4
                                             ? m_iSourceSlot + 11
                                             : m_iSourceSlot,
                                         usTarget);
        break;
    default:
        break;
    }
    return 0;
}

// The result says who is responsible for the drop, not whether it succeeded: true also covers
// pairs that mean nothing and targets that are null. Returning false for a new source kind makes
// Execute try it against the bar.
bool CmdDropIcon::DropOnTradeOrInventory() const
{
    InventoryCommandTarget* pkInven = InventoryCommandTarget::Get();
    TradeCommandTarget* pkTrade = TradeCommandTarget::Get();
    const std::int32_t iSlot = m_iSourceSlot, iTarget = m_iTargetSlot, iTo = m_iTargetKind;
    switch (m_iSourceKind)
    {
    case KIND_BAG:
        if (iTo == KIND_QUICKSLOT)
            return false;
        if (pkInven)
        {
            if (iTo == KIND_WORLD)
                pkInven->AskDropItem(iSlot);
            else if (iTo == KIND_BAG)
                pkInven->MoveBagItem(iSlot, iTarget);
            else if (iTo == KIND_EQUIP || iTo == KIND_SHELL)
                pkInven->EquipFromBag(iSlot, iTarget);
            else if (iTo == KIND_SHOP_BASKET)
                pkInven->SellToShop(iSlot);
            else if (iTo == KIND_PC_TRADE)
                pkInven->UseBagSlot(iSlot);
            else if (iTo == KIND_OWN_MARKET)
                pkInven->PutToPersonalShop(iSlot);
            else if (iTo == KIND_BANK)
                pkInven->DepositToBank(iSlot, iTarget);
        }
        // This is tested apart from the chain above because services belong to the trade target
        // and must work without an inventory target. No service kind appears in that chain, so one
        // drop can't trigger both.
        if (pkTrade && IsServiceKind(iTo))
            pkTrade->PlaceInService(iTo, iSlot, iTarget);
        return true;
    case KIND_EQUIP:
        if (iTo == KIND_QUICKSLOT)
            return false;
        // Worn items can't go into a service window, so such a drop only brings up a refusal
        // naming the service. The item change window has no name key and stays silent.
        if (pkInven && iTo == KIND_BAG)
            pkInven->UnequipTo(iSlot, iTarget);
        else if (pkInven && iTo == KIND_EQUIP)
            pkInven->RequestSwapEquip(iSlot, iTarget);
        else if (const char* pcName = ServiceNameKey(iTo); pkTrade && pcName)
            pkTrade->TellWithName("WEAR_ITEM_CANT_UPGRADE", pcName);
        return true;
    case KIND_SHELL:
        if (iTo == KIND_QUICKSLOT)
            return false;
        // Anywhere else the shell's link is undone.
        if (CAppLinkMsgProtocolManager* pkLinks = CAppLinkMsgProtocolManager::Get())
            pkLinks->SendLinkItem(0, 0xFFFF, CAppLinkMsgProtocolManager::SHELL_TYPE);
        return true;
    case KIND_SHOP_GOODS:
    case KIND_SHOP_GOODS2:
        if (pkTrade && (iTo == KIND_SHOP_BASKET || iTo == KIND_GOODS_BASKET))
            pkTrade->AddShopGoodsToBasket(iSlot);
        return true;
    case KIND_SHOP_BASKET:
        // A basket icon dropped back on the basket stays; any other target takes it out. The
        // player trade below follows the same rule.
        if (pkTrade && iTo != KIND_SHOP_BASKET)
            pkTrade->RemoveBasketItem(iSlot);
        return true;
    case KIND_PC_TRADE:
        if (pkTrade && iTo != KIND_PC_TRADE)
            pkTrade->RemoveTradeItem(iSlot);
        return true;
    case KIND_OWN_MARKET:
        if (!pkTrade || iTo != KIND_BAG || iSlot < 0 || iSlot >= DROP_SELL_SLOTS)
            return true;
        // The shop state is tested before the window mode, so state 1 refuses the return whatever
        // the mode is. Otherwise only mode 2 gives the item back, and other modes get the second
        // refusal text.
        if (pkTrade->GetMyShopState() == 1)
            pkTrade->Tell("CANNOTMOVE_MARKETITEM2");
        else if (pkTrade->GetMarketWindowMode() == 2)
            pkTrade->ReturnSellItem(iSlot, iTarget >= 0 && iTarget < 0xFFFF ? std::uint16_t(iTarget) : 0xFFFF);
        else
            pkTrade->Tell("CANNOTMOVE_MARKETITEM3");
        return true;
    case KIND_OTHER_MARKET:
        if (pkTrade && iTo == KIND_BAG)
            BuyGoods(*pkTrade, iSlot, iTarget);
        return true;
    case KIND_MARKET_LIST:
        // The list control is asked for the row under the pointer, and that row is used in place
        // of the source slot. BuyGoods discards a row outside 0-19, so a negative one buys
        // nothing.
        if (UICommandTarget* pkUI = UICommandTarget::Get(); pkUI && pkTrade && iTo == KIND_BAG)
        {
            UIObjectBase* pkList = pkUI->FindObject("UID_FREEMARKET_SELLITEM_LISTCONROL");
            if (pkList && pkUI->IsListControl(pkList))
                BuyGoods(*pkTrade, pkUI->GetListHoverRow(pkList), iTarget);
        }
        return true;
    // The source kind is passed along because the kinds share this case and the trade target must
    // know which window to take the item from.
    case KIND_ITEM_CHANGE:
    case KIND_UPGRADE:
    case KIND_SEAL:
    case KIND_RESEAL:
    case KIND_FUSE_OPTION:
    case KIND_FUSION_EXTENSION:
    case KIND_PET_COMBINE:
        if (pkTrade && (iTo == KIND_WORLD || iTo == KIND_BAG))
            pkTrade->RemoveFromService(m_iSourceKind, iSlot);
        return true;
    case KIND_CASH_LIST:
    case KIND_CASH_LIST2:
        if (pkTrade && iTo == KIND_BAG)
            pkTrade->MoveCashItemToBag(iSlot, iTarget);
        return true;
    case KIND_BANK:
        if (pkTrade && iTo == KIND_BAG)
            pkTrade->WithdrawToBag(iSlot, iTarget);
        else if (pkTrade && iTo == KIND_BANK)
            pkTrade->MoveBankItem(iSlot, iTarget);
        return true;
    case KIND_COMMERCE:
        if (pkInven && iTo == KIND_WORLD)
            pkInven->AskDropItem(iSlot);
        else if (pkInven && iTo == KIND_GOODS_BASKET)
            pkInven->SellCommerceItem(iSlot);
        return true;
    default:
        return false;
    }
}

bool CmdDragNotice::SetArgument(const char*)
{
    // The argument is ignored and the drag manager is read instead. Without a running drag the
    // fields keep what they held, and the notice is still accepted.
    const UIDragDropManager* pkDrags = UIDragDropManager::GetInstancePointer();
    const UIDragIconInfo* pkIcon = pkDrags ? pkDrags->GetDragRecord() : nullptr;
    if (pkIcon)
    {
        m_iSourceValue = pkIcon->GetSetType();
        m_pkHover = pkDrags->GetHoverTarget();
        // The slot is kept as a whole number; one outside 0-65535 is 0.
        const double dSlot = pkIcon->GetValue();
        m_usSlot = dSlot >= 0.0 && dSlot < 65536.0 ? static_cast<std::uint16_t>(dSlot) : 0;
    }
    return true;
}
