/*
 * Answers the item fusion family by passing each request to the client system that owns the
 * matter: inventory, chat, avatar, market or the two fusion windows. The static object keeps no
 * state of its own and looks the target up afresh on each call. Where that lookup may give null,
 * the request is dropped or answered with null, so fusion answers may arrive while a window's
 * system does not exist. Install registers the object, and Uninstall must run before the services
 * are expected to be gone.
 */
#include "CAppClientFusionLinks.h"

#include "AppGameAccessors.h"
#include "AppItemRules.h"
#include "CAppAvatarActor.h"
#include "CAppChattingSystem.h"
#include "CAppFreeMarketSystem.h"
#include "CAppFuseOptionSystem.h"
#include "CAppFusionExtensionSystem.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemNetServices.h"

namespace
{
CAppClientFusionLinks s_kFusionLinks;
} // namespace

void CAppClientFusionLinks::Install()
{
    CAppFusionServices::Set(&s_kFusionLinks);
}

void CAppClientFusionLinks::Uninstall()
{
    // Another object may have been registered since Install; in that case its registration is left
    // alone.
    if (CAppFusionServices::Get() == &s_kFusionLinks)
        CAppFusionServices::Set(nullptr);
}

CAppItemBase* CAppClientFusionLinks::FindItemBySerial(std::uint16_t usSerial)
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    // Null stands both for a missing inventory and for an item that was not found, so callers
    // cannot tell the two apart.
    return pkInventory ? pkInventory->FindItemBySerial(usSerial) : nullptr;
}

CAppItemBase* CAppClientFusionLinks::FindItemByInvenIndex(std::uint8_t ucInvenIndex)
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    return pkInventory ? pkInventory->FindItemByInvenIndex(ucInvenIndex) : nullptr;
}

void CAppClientFusionLinks::RedrawBagCell(std::uint16_t usCell)
{
    if (CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer())
        pkInventory->RefreshBagSlot(usCell);
}

void CAppClientFusionLinks::RefreshEquipSlot(std::uint16_t usSlot)
{
    if (CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer())
        pkInventory->RefreshEquipSlotAndAmmo(usSlot);
}

// The slot number is ignored, because the inventory refreshes its accessory icons in one call
// rather than one by one.
void CAppClientFusionLinks::RefreshAccessorySlot(std::uint16_t)
{
    if (CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer())
        pkInventory->RefreshAccessoryIcons();
}

void CAppClientFusionLinks::NoticeItem(const CAppItemBase& kItem)
{
    // The inventory's icon of the item, read into a reset record, for the chat's fusion notice (mode 1).
    CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    CAppChattingSystem* pkChat = CAppChattingSystem::GetInstancePointer();
    // Only storages 0 and 1 are looked up for a slot icon. An item in storage 2, for example,
    // leaves the icon null and no notice is posted.
    const bool bPlaced = kItem.GetStorage() == 0 || kItem.GetStorage() == 1;
    const CAppIconData* pkIcon =
        pkInventory && bPlaced ? pkInventory->GetSlotIcon(kItem.GetStorage(), kItem.GetSlot()) : nullptr;
    // Covers a missing inventory, another storage, a slot without an icon and a missing chat at
    // once; the notice is dropped silently.
    if (!pkIcon || !pkChat)
        return;
    CAppIconItemInfo kInfo;
    // The reset comes before the read so that fields GetItemInfo may leave alone do not hold stale
    // values. The record lives on the stack and is valid only until this method returns.
    kInfo.Reset();
    pkIcon->GetItemInfo(kInfo);
    pkChat->PostItemNotice(1, &kInfo);
}

std::int32_t CAppClientFusionLinks::GetFusionPeriodMinutes(const CAppItemBase& kItem)
{
    // The period comes from the rules for the item's type and data, so it needs neither the
    // inventory nor the extension window.
    return GetItemTimeLimit(kItem.GetItemType(), kItem.GetItemData());
}

void CAppClientFusionLinks::ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs)
{
    // Fusion messages share the output of the item family's message services, so those have to be
    // available whenever a message arrives.
    CAppItemNetMessageServices::Get().ShowMessage(pcKey, kArgs);
}

void CAppClientFusionLinks::PlaySocialAction(std::int32_t iAction)
{
    // The action id is narrowed to 16 bits: 65537 would start action 1, so callers must stay
    // within 0 to 65535.
    if (CAppAvatarActor* pkAvatar = GetAvatarActor())
        pkAvatar->StartSocialAction(static_cast<std::uint16_t>(iAction));
}

void CAppClientFusionLinks::ForgetMarketList()
{
    if (CAppFreeMarketSystem* pkMarket = CAppFreeMarketSystem::GetInstancePointer())
        pkMarket->ForgetList();
}

void CAppClientFusionLinks::OnFuseSucceeded(bool bDelete, std::uint16_t usSerial, const FusionResult& kResult)
{
    // The result is unpacked into kind, form and amount here, so the window's system receives
    // plain values and not the FusionResult itself.
    if (CAppFuseOptionSystem* pkFuse = CAppFuseOptionSystem::GetInstancePointer())
        pkFuse->OnSucceeded(bDelete, usSerial, kResult.m_iOptionKind, kResult.m_iOptionForm, kResult.m_fAmount);
}

void CAppClientFusionLinks::EndFuseAttempt()
{
    if (CAppFuseOptionSystem* pkFuse = CAppFuseOptionSystem::GetInstancePointer())
        pkFuse->EndAttempt();
}

void CAppClientFusionLinks::ApplyToFuseWindow(const CAppItemBase& kItem)
{
    if (CAppFuseOptionSystem* pkFuse = CAppFuseOptionSystem::GetInstancePointer())
        pkFuse->OnOptionsChanged(kItem);
}

void CAppClientFusionLinks::ClearExtensionRunning()
{
    if (CAppFusionExtensionSystem* pkExtension = CAppFusionExtensionSystem::GetInstancePointer())
        pkExtension->ClearBusy();
}

void CAppClientFusionLinks::SetExtensionTarget(CAppItemBase& kItem)
{
    if (CAppFusionExtensionSystem* pkExtension = CAppFusionExtensionSystem::GetInstancePointer())
        pkExtension->SetTarget(kItem);
}

void CAppClientFusionLinks::CloseExtension()
{
    if (CAppFusionExtensionSystem* pkExtension = CAppFusionExtensionSystem::GetInstancePointer())
        pkExtension->Close();
}
