#include "CAppClientFusionLinks.h"

#include "AppGameAccessors.h"
#include "CAppAvatarActor.h"
#include "CAppInventorySystem.h"
#include "CAppItemNetServices.h"
#include "CAppUnansweredServices.h"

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
    if (CAppFusionServices::Get() == &s_kFusionLinks)
        CAppFusionServices::Set(nullptr);
}

CAppItemBase* CAppClientFusionLinks::FindItemBySerial(std::uint16_t usSerial)
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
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

void CAppClientFusionLinks::RefreshAccessorySlot(std::uint16_t)
{
    if (CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer())
        pkInventory->RefreshAccessoryIcons();
}

void CAppClientFusionLinks::NoticeItem(const CAppItemBase&)
{
    ReportNotBuilt(CAppUnanswered::eFusionItemNotice);
}

std::int32_t CAppClientFusionLinks::GetFusionPeriodMinutes(const CAppItemBase&)
{
    ReportNotBuilt(CAppUnanswered::eFusionExtensionWindow);
    return 0;
}

void CAppClientFusionLinks::ShowMessage(const char* pcKey, const std::vector<std::string>& kArgs)
{
    CAppItemNetServices::Get()->ShowMessage(pcKey, kArgs);
}

void CAppClientFusionLinks::PlaySocialAction(std::int32_t iAction)
{
    if (CAppAvatarActor* pkAvatar = GetAvatarActor())
        pkAvatar->StartSocialAction(static_cast<std::uint16_t>(iAction));
}

void CAppClientFusionLinks::ForgetMarketList()
{
    ReportNotBuilt(CAppUnanswered::eMarketListMark);
}

void CAppClientFusionLinks::OnFuseSucceeded(bool, std::uint16_t, const FusionResult&)
{
    ReportNotBuilt(CAppUnanswered::eFuseOptionWindow);
}

void CAppClientFusionLinks::EndFuseAttempt()
{
    ReportNotBuilt(CAppUnanswered::eFuseOptionWindow);
}

void CAppClientFusionLinks::ApplyToFuseWindow(const CAppItemBase&)
{
    ReportNotBuilt(CAppUnanswered::eFuseOptionWindow);
}

void CAppClientFusionLinks::ClearExtensionRunning()
{
    ReportNotBuilt(CAppUnanswered::eFusionExtensionWindow);
}

void CAppClientFusionLinks::SetExtensionTarget(CAppItemBase&)
{
    ReportNotBuilt(CAppUnanswered::eFusionExtensionWindow);
}

void CAppClientFusionLinks::CloseExtension()
{
    ReportNotBuilt(CAppUnanswered::eFusionExtensionWindow);
}
