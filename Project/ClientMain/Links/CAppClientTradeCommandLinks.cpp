/*
 * Translates trade commands from the interface into calls on the client's market, bank, player
 * trade, NPC shop and item service systems. Most methods look up the system's instance at the
 * moment of the call and forward to it; many do nothing, or return a neutral value, when there is
 * no instance. What is added here is mainly the checking of slot numbers, amounts and prices
 * before they are narrowed to the systems' smaller types, and the copying of item data into plain
 * structures for the caller. Apart from the flag that a bank has been opened, the methods here set
 * no state of their own.
 */
#include "CAppClientTradeCommandLinks.h"

#include "AppItemKind.h"
#include "AppItemRules.h"
#include "CAppBankSystem.h"
#include "CAppCashListSystem.h"
#include "CAppDataRegistry.h"
#include "CAppFrameTimer.h"
#include "CAppFreeMarketSystem.h"
#include "CAppFuseOptionSystem.h"
#include "CAppFusionExtensionSystem.h"
#include "CAppGameMessageDispatcher.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemChangeSystem.h"
#include "CAppItemClasses.h"
#include "CAppItemResealSystem.h"
#include "CAppItemSealSystem.h"
#include "CAppItemUpgradeSystem.h"
#include "CAppMailNotifySystem.h"
#include "CAppMarketSellItem.h"
#include "CAppMarketShopInfo.h"
#include "CAppNPCShopSystem.h"
#include "CAppPCTradeSystem.h"
#include "CAppPetCombineSystem.h"
#include "CAppScalarData.h"
#include "CAppShopBasket.h"
#include "CAppShopServices.h"
#include "CAppSocialActionSystem.h"
#include "CAppStringTable.h"
#include "CAppTradeMsgProtocolManager.h"
#include "UICalculator.h"

namespace
{
// Valid bag slots run from 0 to 119; GetCurrentBagSlot returns NO_BAG_SLOT for anything outside
// that range.
constexpr std::int32_t BAG_SLOT_COUNT = 120;
constexpr std::int32_t NO_BAG_SLOT = 0xFFFF;

CAppFreeMarketSystem* Market()
{
    return CAppFreeMarketSystem::GetInstancePointer();
}

// Returns null when there is no inventory or the slot is out of range, so callers need one null
// check for every case.
CAppItemBase* BagItem(std::int32_t iBagSlot)
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    // The range is checked on the 32-bit value, before the cast: 65541 would otherwise become slot
    // 5 and return an unrelated item.
    if (!pkInventory || iBagSlot < 0 || iBagSlot >= BAG_SLOT_COUNT)
        return nullptr;
    return pkInventory->GetBagItem(static_cast<std::uint16_t>(iBagSlot));
}

// Copies what the caller needs, so the result does not depend on the item's lifetime.
// m_llUnitPrice is not written here; GetSelectedShopSlot fills it from the shop's listing.
void Describe(const CAppItemBase& kSource, TradeCommandTarget::MarketItem& kItem)
{
    kItem.m_bConsumable = NiIsKindOf(CAppItemConsume::ms_kTypeRecord, &kSource);
    kItem.m_bMaterial = NiIsKindOf(CAppItemMaterial::ms_kTypeRecord, &kSource);
    kItem.m_bSellable = CanSellItem(kSource.GetItemType(), kSource.GetItemData());
    // Expiry times of 0 and -1 both count as no time limit.
    kItem.m_bTimeLimited = kSource.GetExpiryTime() != 0 && kSource.GetExpiryTime() != -1;
    kItem.m_iAmount = kSource.GetAmount();
    kItem.m_iCategory = GetItemCategoryOfKind(kSource.GetItemType());
    kItem.m_iMaxStack = GetItemMaxStack(kSource.GetItemType(), kSource.GetItemData());
    const char* pcName = kSource.GetName();
    // A null name becomes an empty string, because building a std::string from a null pointer is
    // undefined.
    kItem.m_kName = pcName ? pcName : "";
}

// The info of the shop selected in the market, or null when there is no market or FindShop has no
// entry for the selection.
const CAppMarketShopInfo* ViewedShopInfo()
{
    const CAppFreeMarketSystem* pkMarket = Market();
    return pkMarket ? pkMarket->FindShop(pkMarket->GetSelectedShop()) : nullptr;
}
} // namespace

// Looks the key up in the string table and dispatches the entry as a game message; a null key is
// ignored.
void CAppClientTradeCommandLinks::Tell(const char* pcKey)
{
    if (pcKey)
        CAppGameMessageDispatcher::GetInstance()->Dispatch(CAppStringTable::Get()->GetEntry(pcKey));
}

// Opens the calculator dialog with a title from the string table; the button texts are passed on
// as given. Does nothing when the dialog does not exist.
void CAppClientTradeCommandLinks::OpenAmountDialog(const char* pcTitleKey, const char* pcOk, const char* pcCancel,
                                                   const char* pcAll, std::int32_t iMode, bool bDisableAll)
{
    UICalculator* pkDialog = UICalculator::GetInstancePointer();
    if (!pkDialog)
        return;
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    const char* pcTitle = pkStrings ? pkStrings->GetString(pcTitleKey) : nullptr;
    // Done before Open, so the dialog already has this setting when it is opened and shown.
    if (bDisableAll)
        pkDialog->DisableAll();
    // If there is no string table or it returns null for the key, the key itself serves as the
    // title.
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
    CAppFreeMarketSystem::GetInstance()->OpenMyShop();
}

// Acts on the window through CloseMyShop(true). The request to close the shop itself goes through
// CloseShopRequest, in the method here named CloseMyShop.
void CAppClientTradeCommandLinks::CloseMyShopWindow()
{
    if (CAppFreeMarketSystem* pkMarket = Market())
        pkMarket->CloseMyShop(true);
}

void CAppClientTradeCommandLinks::ToggleMyShopWindow()
{
    CAppFreeMarketSystem::GetInstance()->ToggleMyShop();
}

// Opens the shop through OpenTypedShop. The market system's own OpenMyShop is what
// OpenMyShopWindow calls, so the same name means different things on the two sides.
void CAppClientTradeCommandLinks::OpenMyShop()
{
    if (CAppFreeMarketSystem* pkMarket = Market())
        pkMarket->OpenTypedShop();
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
    if (CAppFreeMarketSystem* pkMarket = Market())
        pkMarket->SearchTyped();
}

void CAppClientTradeCommandLinks::ShowAllShops()
{
    if (CAppFreeMarketSystem* pkMarket = Market())
        pkMarket->ShowAll();
}

void CAppClientTradeCommandLinks::ShowSellListAsIcons()
{
    if (CAppFreeMarketSystem* pkMarket = Market())
        pkMarket->ShowIconView();
}

void CAppClientTradeCommandLinks::ShowSellListAsRows()
{
    if (CAppFreeMarketSystem* pkMarket = Market())
        pkMarket->ShowListView();
}

// Selects a row without a bag destination, hence NO_SLOT; SelectBuySlot uses the same market call
// but names the bag slot.
void CAppClientTradeCommandLinks::SelectSellItemRow(std::int32_t iRow)
{
    if (CAppFreeMarketSystem* pkMarket = Market())
        pkMarket->SelectShopItem(iRow, CAppFreeMarketSystem::NO_SLOT);
}

// Without a market system this reads as no window open, so callers need no separate check.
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
    // The bag slot last chosen in the inventory, whose item waits for its amount or price.
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    const std::int32_t iSlot = pkInventory ? pkInventory->GetPendingSlot() : -1;
    // Turns every unusable value into one marker: -1 and 120 both give 0xFFFF, while 119 is
    // returned unchanged.
    return iSlot >= 0 && iSlot < BAG_SLOT_COUNT ? iSlot : NO_BAG_SLOT;
}

bool CAppClientTradeCommandLinks::IsBagTabShown()
{
    // "DID_INVEN_UITABINDEX": 0 the bag, 1 the commerce goods.
    const CAppDataRegistry* pkData = CAppDataRegistry::GetInstance();
    const CAppDataItem* pkTab = pkData ? pkData->Find("DID_INVEN_UITABINDEX") : nullptr;
    // The data type is checked before the cast to CAppUIntData. A missing registry, a missing
    // entry or another type all give false, as if the bag tab were not shown.
    return pkTab && pkTab->IsDataType(eUINT) && static_cast<const CAppUIntData*>(pkTab)->GetUInt() == 0;
}

// On false kItem is left as it was, so its contents count only when the result is true.
bool CAppClientTradeCommandLinks::GetBagItem(std::int32_t iBagSlot, MarketItem& kItem)
{
    const CAppItemBase* pkItem = BagItem(iBagSlot);
    if (!pkItem)
        return false;
    Describe(*pkItem, kItem);
    return true;
}

// The market is called even when the slot is empty or out of range; it then receives a null item
// together with the amount.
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

// Offers the bag item for sale at llPrice and silently drops the command when the market, the item
// or a valid price is missing.
void CAppClientTradeCommandLinks::AddSellItem(std::int32_t iBagSlot, std::int64_t llPrice)
{
    CAppFreeMarketSystem* pkMarket = Market();
    CAppItemBase* pkItem = BagItem(iBagSlot);
    // The market takes a 32-bit price, so only 1 to 4294967295 is accepted. Without the upper
    // limit, 4294967296 would be cast to 0.
    if (pkMarket && pkItem && llPrice > 0 && llPrice <= 0xFFFFFFFFLL)
        pkMarket->AddItemToMyShop(*pkItem, static_cast<std::uint32_t>(llPrice));
}

void CAppClientTradeCommandLinks::ReturnSellItem(std::int32_t iSlot, std::uint16_t usBagSlot)
{
    // Negative slots are rejected before the cast, which would turn -1 into 4294967295.
    if (CAppFreeMarketSystem* pkMarket = Market(); pkMarket && iSlot >= 0)
        pkMarket->TakeBackSlot(static_cast<std::uint32_t>(iSlot), usBagSlot);
}

void CAppClientTradeCommandLinks::SelectBuySlot(std::int32_t iSlot, std::uint16_t usBagSlot)
{
    if (CAppFreeMarketSystem* pkMarket = Market())
        pkMarket->SelectShopItem(iSlot, usBagSlot);
}

// Describes the goods in the selected row of the viewed shop. Returns false without touching kItem
// when no shop or row is selected, or the row holds no item.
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
    // Must follow Describe, which has just written the item's own amount. The listing's amount
    // replaces it, and the unit price comes from the listing as well.
    kItem.m_iAmount = pkGoods->m_usAmount;
    kItem.m_llUnitPrice = pkGoods->m_uiPrice;
    return true;
}

// Separates having no shop selected from having one that is closed, which a plain bool could not
// express.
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

namespace
{
// The kinds that callers pass as iKind. Placing and removing handle all of them including
// PET_COMBINE, while opening, closing and starting through the item service methods cover only 21
// to 23.
constexpr std::int32_t ITEM_CHANGE = 20, UPGRADE = 21, SEAL = 22, RESEAL = 23;
constexpr std::int32_t FUSE_OPTION = 33, FUSION_EXTENSION = 34;
// The pet combine window's drop target.
constexpr std::int32_t PET_COMBINE = 35;

// A slot number of a window (0xFFFF and above: none).
bool IsSlot(std::int32_t iSlot)
{
    // The upper bound also makes a later cast to 16 bits lossless and keeps 0xFFFF free as the
    // marker for no slot: 65534 passes, 65535 does not.
    return iSlot >= 0 && iSlot < 0xFFFF;
}
} // namespace

// Like Tell, but the message entry is formatted with a name that is itself looked up by key.
// Nothing is sent if either key is null.
void CAppClientTradeCommandLinks::TellWithName(const char* pcKey, const char* pcNameKey)
{
    CAppStringTable* pkStrings = CAppStringTable::Get();
    if (!pcKey || !pcNameKey)
        return;
    const char* pcName = pkStrings->GetString(pcNameKey);
    // A name that is missing or empty in the table is replaced by its key, so the message still
    // shows something in that place.
    CAppGameMessageDispatcher::GetInstance()->Dispatch(
        pkStrings->FormatEntry(pcKey, std::string(pcName && *pcName ? pcName : pcNameKey)));
}

// Hands a bag item to the service window chosen by iKind. The bag slot must be usable, but the
// target slot may be missing. A window system that does not exist ignores the drop.
void CAppClientTradeCommandLinks::PlaceInService(std::int32_t iKind, std::int32_t iBagSlot, std::int32_t iSlot)
{
    if (!IsSlot(iBagSlot))
        return;
    const auto usBag = static_cast<std::uint16_t>(iBagSlot);
    // With no usable target slot, the systems that take 16-bit slots receive 0xFFFF: an iSlot of
    // -1 becomes 65535, while 3 stays 3.
    const auto usSlot = static_cast<std::uint16_t>(IsSlot(iSlot) ? iSlot : 0xFFFF);
    switch (iKind)
    {
    case ITEM_CHANGE:
        // PlaceFromBag takes no target slot here, so iSlot has no effect for this kind.
        if (CAppItemChangeSystem* pkChange = CAppItemChangeSystem::GetInstancePointer())
            pkChange->PlaceFromBag(usBag);
        break;
    case UPGRADE:
        if (CAppItemUpgradeSystem* pkUpgrade = CAppItemUpgradeSystem::GetInstancePointer())
            pkUpgrade->PlaceFromBag(usBag, usSlot);
        break;
    case SEAL:
        if (CAppItemSealSystem* pkSeal = CAppItemSealSystem::GetInstancePointer())
            pkSeal->PlaceFromBag(usBag, usSlot);
        break;
    case RESEAL:
        if (CAppItemResealSystem* pkReseal = CAppItemResealSystem::GetInstancePointer())
            pkReseal->PlaceFromBag(usBag, usSlot);
        break;
    case FUSE_OPTION:
        // This system and the fusion extension take 32-bit slots and have their own ANY_SLOT
        // constant, so iSlot is tested again instead of passing usSlot.
        if (CAppFuseOptionSystem* pkFuse = CAppFuseOptionSystem::GetInstancePointer())
            pkFuse->PlaceFromBag(iBagSlot, IsSlot(iSlot) ? iSlot : CAppFuseOptionSystem::ANY_SLOT, true);
        break;
    case FUSION_EXTENSION:
        if (CAppFusionExtensionSystem* pkExtension = CAppFusionExtensionSystem::GetInstancePointer())
            pkExtension->PlaceFromBag(iBagSlot, IsSlot(iSlot) ? iSlot : CAppFusionExtensionSystem::ANY_SLOT, true);
        break;
    case PET_COMBINE:
        if (CAppPetCombineSystem* pkCombine = CAppPetCombineSystem::GetInstancePointer())
            pkCombine->PlaceFromBag(usBag, usSlot);
        break;
    default:
        break; // no item service window has the kind
    }
}

// Counterpart of PlaceInService with the same kinds. An unusable iSlot does not stop the call; the
// system receives its marker for no slot instead.
void CAppClientTradeCommandLinks::RemoveFromService(std::int32_t iKind, std::int32_t iSlot)
{
    const auto usSlot = static_cast<std::uint16_t>(IsSlot(iSlot) ? iSlot : 0xFFFF);
    switch (iKind)
    {
    case ITEM_CHANGE:
        // No slot number is passed, so iSlot is ignored for this kind.
        if (CAppItemChangeSystem* pkChange = CAppItemChangeSystem::GetInstancePointer())
            pkChange->RemoveSlot();
        break;
    case UPGRADE:
        if (CAppItemUpgradeSystem* pkUpgrade = CAppItemUpgradeSystem::GetInstancePointer())
            pkUpgrade->RemoveSlot(usSlot, false);
        break;
    case SEAL:
        if (CAppItemSealSystem* pkSeal = CAppItemSealSystem::GetInstancePointer())
            pkSeal->RemoveSlot(usSlot);
        break;
    case RESEAL:
        if (CAppItemResealSystem* pkReseal = CAppItemResealSystem::GetInstancePointer())
            pkReseal->RemoveSlot(usSlot);
        break;
    case FUSE_OPTION:
        // The marker for no slot is -1 here and for the fusion extension, not the 0xFFFF given to
        // the systems with 16-bit slots.
        if (CAppFuseOptionSystem* pkFuse = CAppFuseOptionSystem::GetInstancePointer())
            pkFuse->RemoveSlot(IsSlot(iSlot) ? iSlot : -1);
        break;
    case FUSION_EXTENSION:
        if (CAppFusionExtensionSystem* pkExtension = CAppFusionExtensionSystem::GetInstancePointer())
            pkExtension->RemoveSlot(IsSlot(iSlot) ? iSlot : -1);
        break;
    case PET_COMBINE:
        if (CAppPetCombineSystem* pkCombine = CAppPetCombineSystem::GetInstancePointer())
            pkCombine->RemoveSlot(usSlot);
        break;
    default:
        break; // no item service window has the kind
    }
}

// The shop window's mode decides how iSlot is read: as a row of trade goods in MODE_TRADE_GOODS,
// as a shop item in any other mode.
void CAppClientTradeCommandLinks::AddShopGoodsToBasket(std::int32_t iSlot)
{
    CAppNPCShopSystem* pkShop = CAppNPCShopSystem::GetInstancePointer();
    if (!pkShop || iSlot < 0)
        return;
    if (pkShop->GetMode() == CAppNPCShopSystem::MODE_TRADE_GOODS)
        pkShop->ClickTradeGoodsRow(iSlot);
    else
        pkShop->ClickShopItem(iSlot);
}

void CAppClientTradeCommandLinks::RemoveBasketItem(std::int32_t iLine)
{
    // The basket takes an unsigned line number, so a negative line is filtered out before the
    // cast.
    if (CAppNPCShopSystem* pkShop = CAppNPCShopSystem::GetInstancePointer(); pkShop && iLine >= 0)
        pkShop->GetBasket().RemoveLine(static_cast<std::uint32_t>(iLine));
}

void CAppClientTradeCommandLinks::RemoveTradeItem(std::int32_t iSlot)
{
    if (CAppPCTradeSystem* pkTrade = CAppPCTradeSystem::GetInstancePointer(); pkTrade && iSlot >= 0)
        pkTrade->RemoveTradeItem(iSlot);
}

// The cash row must not be negative, but the bag slot is optional: an unusable one is sent as
// 0xFFFF and the move is still requested.
void CAppClientTradeCommandLinks::MoveCashItemToBag(std::int32_t iRow, std::int32_t iBagSlot)
{
    if (CAppCashListSystem* pkCash = CAppCashListSystem::GetInstancePointer(); pkCash && iRow >= 0)
        pkCash->MoveToInventory(iRow, static_cast<std::uint16_t>(IsSlot(iBagSlot) ? iBagSlot : 0xFFFF));
}

// The bank slot is required, the bag slot is not; without a usable one the bank receives 0xFFFF as
// destination.
void CAppClientTradeCommandLinks::WithdrawToBag(std::int32_t iBankSlot, std::int32_t iBagSlot)
{
    if (CAppBankSystem* pkBank = CAppBankSystem::GetInstancePointer(); pkBank && IsSlot(iBankSlot))
        pkBank->TakeOutToBagSlot(static_cast<std::uint16_t>(iBankSlot),
                                 static_cast<std::uint16_t>(IsSlot(iBagSlot) ? iBagSlot : 0xFFFF));
}

// Unlike WithdrawToBag, both slots must be usable here, so a drop outside the slots leaves the
// bank alone.
void CAppClientTradeCommandLinks::MoveBankItem(std::int32_t iFrom, std::int32_t iTo)
{
    if (CAppBankSystem* pkBank = CAppBankSystem::GetInstancePointer(); pkBank && IsSlot(iFrom) && IsSlot(iTo))
        pkBank->DropOnSlot(static_cast<std::uint16_t>(iFrom), static_cast<std::uint16_t>(iTo));
}

// OpenBank sets the flag and closing does not clear it, so the answer stays true after the window
// is closed again.
bool CAppClientTradeCommandLinks::HasBank()
{
    // The client makes the bank at start-up: it counts from the first time a bank window opened.
    return m_bBankOpened && CAppBankSystem::GetInstancePointer() != nullptr;
}

// Sets the flag HasBank relies on, so a bank window should be opened through here and not directly
// on the bank system.
void CAppClientTradeCommandLinks::OpenBank(std::int32_t iType)
{
    m_bBankOpened = true;
    CAppBankSystem* pkBank = CAppBankSystem::GetInstance();
    pkBank->Open(iType);
    // Follows Open, so that each opening through this method starts on page 0.
    pkBank->SelectPage(0);
}

// Closes a shown bank, otherwise reopens the storage the bank system currently reports. Opening
// goes through OpenBank, so the flag and the page reset apply here too.
void CAppClientTradeCommandLinks::ToggleBank()
{
    if (CAppBankSystem* pkBank = CAppBankSystem::GetInstancePointer(); pkBank && pkBank->IsShown())
        pkBank->Close();
    else if (pkBank)
        OpenBank(pkBank->GetStorage());
}

void CAppClientTradeCommandLinks::HideBank()
{
    if (CAppBankSystem* pkBank = CAppBankSystem::GetInstancePointer())
        pkBank->Close();
}

void CAppClientTradeCommandLinks::ShowBankPage(std::int32_t iPage)
{
    if (CAppBankSystem* pkBank = CAppBankSystem::GetInstancePointer())
        pkBank->SelectPage(iPage);
}

double CAppClientTradeCommandLinks::GetBankMoney()
{
    const CAppBankSystem* pkBank = CAppBankSystem::GetInstancePointer();
    return pkBank ? pkBank->GetGelt() : 0.0;
}

// The amount travels as text and is not parsed here; Deposit receives the string as given, and
// Withdraw below works the same way.
void CAppClientTradeCommandLinks::DepositMoney(const char* pcAmount)
{
    if (CAppBankSystem* pkBank = CAppBankSystem::GetInstancePointer())
        pkBank->Deposit(pcAmount);
}

void CAppClientTradeCommandLinks::WithdrawMoney(const char* pcAmount)
{
    if (CAppBankSystem* pkBank = CAppBankSystem::GetInstancePointer())
        pkBank->Withdraw(pcAmount);
}

// BagItem filters out empty and out-of-range slots, so the bank is reached only with an existing
// item.
void CAppClientTradeCommandLinks::AddBagItemToBank(std::int32_t iBagSlot, std::uint16_t usAmount)
{
    if (const CAppItemBase* pkItem = BagItem(iBagSlot))
        CAppBankSystem::GetInstance()->PutInSelectedBagItem(*pkItem, usAmount);
}

// Names no destination in the bag; WithdrawToBag is the variant that does.
void CAppClientTradeCommandLinks::TakeBankItemToBag(std::int32_t iBankSlot)
{
    if (IsSlot(iBankSlot))
        CAppBankSystem::GetInstance()->TakeOutSlot(static_cast<std::uint16_t>(iBankSlot));
}

// Describes the item GetPickedItem returns. With no bank or nothing picked it returns false and
// leaves kItem unchanged.
bool CAppClientTradeCommandLinks::GetPickedBankItem(MarketItem& kItem)
{
    const CAppBankSystem* pkBank = CAppBankSystem::GetInstancePointer();
    const CAppItemBase* pkItem = pkBank ? pkBank->GetPickedItem() : nullptr;
    if (!pkItem)
        return false;
    Describe(*pkItem, kItem);
    return true;
}

// Handles an item dropped on a page button. iSourceKind tells the bank how to read iValue, which
// must fit a 16-bit slot, and pcButton names the button.
void CAppClientTradeCommandLinks::MoveBankItemToPage(std::int32_t iSourceKind, std::int32_t iValue,
                                                     const char* pcButton)
{
    if (IsSlot(iValue) && pcButton)
        CAppBankSystem::GetInstance()->OnPageButtonDrop(iSourceKind, static_cast<std::uint16_t>(iValue), pcButton);
}

namespace
{
// The request notices' kind of trade requests.
constexpr std::int32_t TRADE_NOTICE_KIND = 1;
} // namespace

void CAppClientTradeCommandLinks::RequestTrade()
{
    CAppPCTradeSystem::GetInstance()->AskTrade();
}

void CAppClientTradeCommandLinks::AnswerTradeRequest(std::uint8_t ucAnswer)
{
    CAppPCTradeSystem::GetInstance()->AnswerRequest(ucAnswer);
}

void CAppClientTradeCommandLinks::CancelTrade()
{
    CAppPCTradeSystem::GetInstance()->CancelTrade();
}

void CAppClientTradeCommandLinks::AskTradeMoney()
{
    CAppPCTradeSystem::GetInstance()->OpenGeltInput();
}

// The typed text is forwarded without conversion, as with the bank's amounts.
void CAppClientTradeCommandLinks::OfferTradeMoney(const char* pcAmount)
{
    CAppPCTradeSystem::GetInstance()->SendGeltText(pcAmount);
}

void CAppClientTradeCommandLinks::ToggleTradeLock()
{
    CAppPCTradeSystem::GetInstance()->ToggleLock();
}

void CAppClientTradeCommandLinks::ConfirmTrade()
{
    CAppPCTradeSystem::GetInstance()->Confirm();
}

// Calls ConfirmNow, a separate step from the Confirm behind ConfirmTrade, so the two commands are
// not interchangeable.
void CAppClientTradeCommandLinks::ConfirmTradeFinal()
{
    CAppPCTradeSystem::GetInstance()->ConfirmNow();
}

// The trade system identifies the item by serial, type and index, not by bag slot, so the slot is
// resolved to its item first. An empty slot adds nothing.
void CAppClientTradeCommandLinks::AddTradeBagItem(std::int32_t iBagSlot, std::uint16_t usAmount)
{
    if (const CAppItemBase* pkItem = BagItem(iBagSlot))
        CAppPCTradeSystem::GetInstance()->AddTradeItem(pkItem->GetSerial(), pkItem->GetItemType(),
                                                       pkItem->GetItemIndex(), usAmount);
}

// Passes TRADE_NOTICE_KIND along with the answer, so the notice system is told that the answer is
// meant for a trade request.
void CAppClientTradeCommandLinks::AnswerTradeNotice(std::int32_t iMode, std::uint32_t uiCode)
{
    if (CAppMailNotifySystem* pkNotices = CAppMailNotifySystem::GetInstancePointer())
        pkNotices->AnswerCurrent(TRADE_NOTICE_KIND, iMode, uiCode);
}

// Covers upgrade, seal and reseal; other kinds are ignored. Item change, fuse option and pet
// combine have open methods of their own further down.
void CAppClientTradeCommandLinks::OpenItemService(std::int32_t iKind)
{
    if (iKind == UPGRADE)
        CAppItemUpgradeSystem::GetInstance()->Open();
    else if (iKind == SEAL)
        CAppItemSealSystem::GetInstance()->Open();
    else if (iKind == RESEAL)
        CAppItemResealSystem::GetInstance()->Open();
}

void CAppClientTradeCommandLinks::CloseItemService(std::int32_t iKind)
{
    if (iKind == UPGRADE)
        CAppItemUpgradeSystem::GetInstance()->Close();
    else if (iKind == SEAL)
        CAppItemSealSystem::GetInstance()->Close();
    else if (iKind == RESEAL)
        CAppItemResealSystem::GetInstance()->Close();
}

// Reports name, upgrade level and cost of the item lying in the upgrade or seal window. For other
// kinds pkItem stays null, so the result is false. An upgrade word of 0x0503 gives level 5, as the
// shift drops the low byte.
bool CAppClientTradeCommandLinks::GetItemServiceTarget(std::int32_t iKind, ServiceItem& kItem)
{
    const CAppItemBase* pkItem = nullptr;
    std::int64_t llCost = 0;
    if (iKind == UPGRADE)
    {
        const CAppItemUpgradeSystem* pkUpgrade = CAppItemUpgradeSystem::GetInstance();
        pkItem = pkUpgrade->GetTargetItem();
        llCost = pkUpgrade->GetCost();
    }
    else if (iKind == SEAL)
    {
        const CAppItemSealSystem* pkSeal = CAppItemSealSystem::GetInstance();
        pkItem = pkSeal->GetTargetItem();
        llCost = pkSeal->GetCost();
    }
    // The cost has been read by now even without an item, but kItem is written only when there is
    // one.
    if (!pkItem)
        return false;
    const char* pcName = pkItem->GetName();
    kItem.m_kName = pcName ? pcName : "";
    // The upgrade level is the high byte of the upgrade word.
    kItem.m_iUpgradeLevel = pkItem->GetUpgradeWord() >> 8;
    kItem.m_llCost = llCost;
    return true;
}

// Execute receives the global frame timer's accumulated time as the start moment, read once for
// whichever service runs. Kinds other than upgrade, seal and reseal start nothing.
void CAppClientTradeCommandLinks::StartItemService(std::int32_t iKind)
{
    const float fNow = CAppFrameTimer::GetGlobal().GetAccumTime();
    if (iKind == UPGRADE)
        CAppItemUpgradeSystem::GetInstance()->Execute(fNow);
    else if (iKind == SEAL)
        CAppItemSealSystem::GetInstance()->Execute(fNow);
    else if (iKind == RESEAL)
        CAppItemResealSystem::GetInstance()->Execute(fNow);
}

// Without a shop system this returns STATE_CLOSED, the same value as for a closed window.
std::int32_t CAppClientTradeCommandLinks::GetShopWindowKind()
{
    const CAppNPCShopSystem* pkShop = CAppNPCShopSystem::GetInstancePointer();
    return pkShop ? pkShop->GetWindowState() : CAppNPCShopSystem::STATE_CLOSED;
}

bool CAppClientTradeCommandLinks::FindBagItemBySerial(std::int32_t iSerial, MarketItem& kItem)
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    // Serials are 16-bit and 65535 is allowed here, unlike in IsSlot. Larger values are refused
    // because the cast would wrap: 65536 would search for serial 0.
    if (!pkInventory || iSerial < 0 || iSerial > 0xFFFF)
        return false;
    const CAppItemBase* pkItem = pkInventory->FindItemBySerial(static_cast<std::uint16_t>(iSerial));
    if (!pkItem)
        return false;
    Describe(*pkItem, kItem);
    return true;
}

// Asks the shop services for the merchant and splits the answer into the two IDs. Both outputs
// keep their old values when there are no services or no merchant is found.
bool CAppClientTradeCommandLinks::GetTargetMerchant(std::uint32_t& uiSecondID, std::uint32_t& uiObjectID)
{
    CAppShopServices* pkServices = CAppNPCShopSystem::GetServices();
    CAppShopMerchant kMerchant;
    if (!pkServices || !pkServices->GetTargetMerchant(kMerchant))
        return false;
    uiSecondID = kMerchant.m_uiSecondID;
    uiObjectID = kMerchant.m_uiObjectID;
    return true;
}

// Sends the two IDs to the server as a save request, and sends nothing when there is no trade
// protocol manager.
void CAppClientTradeCommandLinks::SaveReturnPoint(std::uint32_t uiSecondID, std::uint32_t uiObjectID)
{
    if (CAppTradeMsgProtocolManager* pkTrade = CAppTradeMsgProtocolManager::Get())
        pkTrade->SendSaveReturnStone(uiSecondID, uiObjectID);
}

void CAppClientTradeCommandLinks::OpenItemChange()
{
    if (CAppItemChangeSystem* pkChange = CAppItemChangeSystem::GetInstancePointer())
        pkChange->Open();
}

void CAppClientTradeCommandLinks::CloseItemChange()
{
    if (CAppItemChangeSystem* pkChange = CAppItemChangeSystem::GetInstancePointer())
        pkChange->Close();
}

void CAppClientTradeCommandLinks::RemoveItemChangeSlot()
{
    if (CAppItemChangeSystem* pkChange = CAppItemChangeSystem::GetInstancePointer())
        pkChange->RemoveSlot();
}

// Starts the window's animation with the given fSeconds, whereas StartItemService calls Execute
// with the current time.
void CAppClientTradeCommandLinks::StartItemChange(float fSeconds)
{
    if (CAppItemChangeSystem* pkChange = CAppItemChangeSystem::GetInstancePointer())
        pkChange->StartAnimation(fSeconds);
}

void CAppClientTradeCommandLinks::OpenFuseOption()
{
    CAppFuseOptionSystem::GetInstance()->Open();
}

void CAppClientTradeCommandLinks::CloseFuseOption()
{
    if (CAppFuseOptionSystem* pkFuse = CAppFuseOptionSystem::GetInstancePointer())
        pkFuse->Close();
}

// Forwards iSlot unchanged, whereas RemoveFromService first turns every unusable slot into -1.
void CAppClientTradeCommandLinks::RemoveFuseOptionSlot(std::int32_t iSlot)
{
    if (CAppFuseOptionSystem* pkFuse = CAppFuseOptionSystem::GetInstancePointer())
        pkFuse->RemoveSlot(iSlot);
}

bool CAppClientTradeCommandLinks::HasFuseOptionItem()
{
    const CAppFuseOptionSystem* pkFuse = CAppFuseOptionSystem::GetInstancePointer();
    return pkFuse && pkFuse->GetItem();
}

// Returns the cost of creating an option; GetFuseDeleteFee returns that of deleting one. Both give
// 0 without a fuse system, so 0 does not prove that the service is free.
std::int64_t CAppClientTradeCommandLinks::GetFuseFee()
{
    const CAppFuseOptionSystem* pkFuse = CAppFuseOptionSystem::GetInstancePointer();
    return pkFuse ? pkFuse->GetCreateCost() : 0;
}

std::int64_t CAppClientTradeCommandLinks::GetFuseDeleteFee()
{
    const CAppFuseOptionSystem* pkFuse = CAppFuseOptionSystem::GetInstancePointer();
    return pkFuse ? pkFuse->GetDeleteCost() : 0;
}

void CAppClientTradeCommandLinks::SetFuseOptionMode(std::int32_t iMode)
{
    if (CAppFuseOptionSystem* pkFuse = CAppFuseOptionSystem::GetInstancePointer())
        pkFuse->SetMode(iMode);
}

// Uses the same clock as StartItemService, the accumulated time of the global frame timer.
void CAppClientTradeCommandLinks::StartFuseOption()
{
    if (CAppFuseOptionSystem* pkFuse = CAppFuseOptionSystem::GetInstancePointer())
        pkFuse->Execute(CAppFrameTimer::GetGlobal().GetAccumTime());
}

void CAppClientTradeCommandLinks::CloseFusionExtension()
{
    if (CAppFusionExtensionSystem* pkExtension = CAppFusionExtensionSystem::GetInstancePointer())
        pkExtension->Close();
}

void CAppClientTradeCommandLinks::RemoveFusionExtensionSlot(std::int32_t iSlot)
{
    if (CAppFusionExtensionSystem* pkExtension = CAppFusionExtensionSystem::GetInstancePointer())
        pkExtension->RemoveSlot(iSlot);
}

bool CAppClientTradeCommandLinks::HasFusionExtensionItem()
{
    const CAppFusionExtensionSystem* pkExtension = CAppFusionExtensionSystem::GetInstancePointer();
    return pkExtension && pkExtension->HasItem();
}

// Works like StartItemChange: the caller supplies the time value and the window's animation is
// started with it.
void CAppClientTradeCommandLinks::StartFusionExtension(float fSeconds)
{
    if (CAppFusionExtensionSystem* pkExtension = CAppFusionExtensionSystem::GetInstancePointer())
        pkExtension->StartAnimation(fSeconds);
}

void CAppClientTradeCommandLinks::OpenPetCombine()
{
    CAppPetCombineSystem::GetInstance()->Open();
}

void CAppClientTradeCommandLinks::ClosePetCombine()
{
    if (CAppPetCombineSystem* pkCombine = CAppPetCombineSystem::GetInstancePointer())
        pkCombine->Close();
}

void CAppClientTradeCommandLinks::RemovePetCombineSlot(std::int32_t iSlot)
{
    CAppPetCombineSystem* pkCombine = CAppPetCombineSystem::GetInstancePointer();
    // An unusable slot is dropped here. RemoveFromService differs: for the same window it passes
    // 0xFFFF on and still calls RemoveSlot.
    if (pkCombine && IsSlot(iSlot))
        pkCombine->RemoveSlot(static_cast<std::uint16_t>(iSlot));
}

// True only while the window system exists and holds a pet item; other items placed there do not
// count.
bool CAppClientTradeCommandLinks::HasPetCombineItem()
{
    const CAppPetCombineSystem* pkCombine = CAppPetCombineSystem::GetInstancePointer();
    return pkCombine && pkCombine->GetPetItem();
}

double CAppClientTradeCommandLinks::GetPetCombineFee()
{
    const CAppPetCombineSystem* pkCombine = CAppPetCombineSystem::GetInstancePointer();
    return pkCombine ? pkCombine->GetCost() : 0.0;
}

bool CAppClientTradeCommandLinks::IsPetCombineShown()
{
    const CAppPetCombineSystem* pkCombine = CAppPetCombineSystem::GetInstancePointer();
    return pkCombine && pkCombine->IsOpen();
}

// Execute takes no time argument here, unlike the upgrade, seal, reseal and fuse option services.
void CAppClientTradeCommandLinks::StartPetCombine()
{
    if (CAppPetCombineSystem* pkCombine = CAppPetCombineSystem::GetInstancePointer())
        pkCombine->Execute();
}

void CAppClientTradeCommandLinks::PerformSocialAction(std::int32_t iAction)
{
    if (CAppSocialActionSystem* pkActions = CAppSocialActionSystem::GetInstancePointer())
        pkActions->PerformAction(iAction);
}
