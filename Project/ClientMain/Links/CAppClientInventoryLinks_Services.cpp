// CAppClientInventoryLinks: the pet system, the quick-slot bar, the player actors and the service windows that take
// the inventory's bag items.
#include "CAppClientInventoryLinks.h"

#include "CAppBankMsgProtocolManager.h"
#include "CAppBankSystem.h"
#include "CAppFreeMarketSystem.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppNPCShopSystem.h"
#include "CAppObjectRegistry.h"
#include "CAppPCTradeSystem.h"
#include "CAppPetSystem.h"
#include "CAppQuickSlotSystem.h"
#include "CAppUnansweredServices.h"
#include "CAppUserActor.h"

bool CAppClientInventoryLinks::IsPetSummoned()
{
    return CAppPetSystem::HasSummonedPet();
}

// Null: every slot re-reads its link.
void CAppClientInventoryLinks::RefreshQuickSlots(const CAppItemBase* pkItem)
{
    CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer();
    if (!pkBar)
        return;
    if (pkItem)
        pkBar->RefreshItemLinks(const_cast<CAppItemBase*>(pkItem));
    else
        pkBar->RefreshSlots();
}

void CAppClientInventoryLinks::OnItemGone(const CAppItemBase& kItem)
{
    if (CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstancePointer())
        pkBar->DropLinksOf(&kItem);
}

void CAppClientInventoryLinks::TakeOffPart(uint32_t uiObjectID, int32_t iSlot)
{
    const CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppObjectBase* pkObject = pkRegistry ? pkRegistry->GetObject(uiObjectID) : nullptr;
    if (pkObject && NiIsKindOf(CAppUserActor::ms_kTypeRecord, pkObject))
        static_cast<CAppUserActor*>(pkObject)->RemoveSlotItem(iSlot);
}

void CAppClientInventoryLinks::ForgetDockItem(const CAppItemBase&)
{
    ReportNotBuilt(CAppUnanswered::eDockPartList);
}

// The sale basket takes it only while a sale runs.
bool CAppClientInventoryLinks::AddSellItem(const CAppItemBase& kItem, uint16_t usAmount)
{
    CAppNPCShopSystem* pkShop = CAppNPCShopSystem::GetInstancePointer();
    return pkShop && pkShop->AddSellItem(&kItem, usAmount);
}

// The offer goes out while the trade window is open; the window shows it when the server reports it.
bool CAppClientInventoryLinks::AddTradeItem(const CAppItemBase& kItem, uint16_t usAmount)
{
    CAppPCTradeSystem* pkTrade = CAppPCTradeSystem::GetInstancePointer();
    if (!pkTrade || !pkTrade->IsWindowOpen())
        return false;
    pkTrade->AddTradeItem(kItem.GetSerial(), kItem.GetItemType(), kItem.GetItemIndex(), usAmount);
    return true;
}

bool CAppClientInventoryLinks::DepositBankItem(const CAppItemBase& kItem, uint16_t usAmount, int32_t iBankSlot)
{
    CAppBankSystem* pkBank = CAppBankSystem::GetInstancePointer();
    return pkBank && iBankSlot >= 0 && iBankSlot < 0xFFFF &&
           pkBank->PutInBagItem(kItem, static_cast<uint16_t>(iBankSlot), usAmount);
}

// The shared storage needs its right of use; the personal one is always usable.
bool CAppClientInventoryLinks::CanUseBank()
{
    const CAppBankSystem* pkBank = CAppBankSystem::GetInstancePointer();
    return pkBank && (pkBank->GetStorage() != CAppBankSystem::SHARED || pkBank->IsSharedUsable());
}

int32_t CAppClientInventoryLinks::FindFreeBankSlot()
{
    const CAppBankSystem* pkBank = CAppBankSystem::GetInstancePointer();
    return pkBank ? pkBank->FindFreeSlotOnPage(pkBank->GetPage()) : -1;
}

// The bank's error table, as a centre message.
void CAppClientInventoryLinks::ShowBankMessage(int32_t iMessage)
{
    if (const char* pcKey = iMessage > 0 ? CAppBankMsgProtocolManager::GetErrorKey(uint32_t(iMessage)) : nullptr)
        ShowCenterMessage(pcKey);
}

// The own shop: open for business while it sells, being set up while its window is shown, else closed.
int32_t CAppClientInventoryLinks::GetMarketState()
{
    const CAppFreeMarketSystem* pkMarket = CAppFreeMarketSystem::GetInstancePointer();
    if (!pkMarket)
        return 0;
    if (pkMarket->GetMyShopState() == CAppFreeMarketSystem::STATE_SELLING)
        return 2;
    return pkMarket->IsMyShopShown() ? 1 : 0;
}

void CAppClientInventoryLinks::UseItem(uint16_t usBagSlot)
{
    if (CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer())
        if (CAppItemBase* pkItem = pkInven->GetBagItem(usBagSlot))
            pkInven->UseItem(pkItem);
}
