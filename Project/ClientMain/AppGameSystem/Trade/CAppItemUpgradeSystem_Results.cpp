// CAppItemUpgradeSystem: the server's answers to the upgrade window, other players' upgrades and the materials the
// server consumed.
#include "CAppItemUpgradeSystem.h"

#include <cstring>
#include <string>
#include <vector>

#include "AppItemKind.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemServiceHost.h"
#include "CAppUIManager.h"
#include "UIAnimationImage.h"

namespace
{
// Takes the high byte of the state word as a signed level: 0x0500 gives 5, and 0xFF00 gives -1
// rather than 255.
std::int32_t ResultLevelOf(std::uint16_t usState)
{
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(usState >> 8));
}
} // namespace

// Unpacks a payload and passes it on: subtype 13 carries just a 4-byte code, subtype 14 a whole
// result record. Any other subtype, a null pointer or a short payload returns false before a
// handler has run, so no state has changed.
bool CAppItemUpgradeSystem::OnAnswer(std::int32_t iSubtype, const char* pcMsg, std::uint32_t uiLength)
{
    if (iSubtype == 13)
    {
        std::int32_t iCode = 0;
        if (!pcMsg || uiLength < 4)
            return false;
        std::memcpy(&iCode, pcMsg, 4);
        OnRequestRefused(iCode);
        return true;
    }
    CAppItemUpgradeResult kResult;
    if (iSubtype != 14 || !kResult.Read(pcMsg, uiLength))
        return false;
    OnResult(kResult);
    return true;
}

// Ends the wait for the server but leaves the slots and the request as they are. Code 40 is the
// one refusal that gets a message here.
void CAppItemUpgradeSystem::OnRequestRefused(std::int32_t iCode)
{
    m_ucBusy = 0;
    if (iCode == 40)
        if (CAppItemServiceHost* pkHost = CAppItemServiceHost::Get())
            pkHost->ShowMessage("ITEM_DATE_EXPIRE", {});
}

void CAppItemUpgradeSystem::OnResult(const CAppItemUpgradeResult& kResult)
{
    CAppItemServiceHost* pkHost = CAppItemServiceHost::Get();
    // Results of other players are told apart by object id. They go on only with a position other
    // than 18, the value a fresh result record starts with, and they never touch this window's
    // slots or busy flag.
    if (!pkHost || kResult.m_uiObjectID != pkHost->GetAvatarID())
    {
        if (pkHost && kResult.m_iPosition != 18)
            OnOtherPlayerResult(kResult);
        return;
    }
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    CAppItemBase* pkItem = pkInven ? pkInven->FindItemBySerial(kResult.m_usSerial) : nullptr;
    if (!pkItem)
        return;
    // The attempt is over: the window takes items again, and the paths below may empty its slots.
    m_ucBusy = 0;
    // A null name becomes an empty text, because a std::string must not be built from a null
    // pointer.
    const std::string kName = pkItem->GetName() ? pkItem->GetName() : "";
    const std::string kLevel = std::to_string(ResultLevelOf(kResult.m_usState));
    const char* pcKey = nullptr;
    std::vector<std::string> kArgs;
    // Codes 0, 100 and 103 also change the equipment shown on the avatar, while 1, 4, 101 and 102
    // leave it alone. Code 2 empties the target slot instead of applying a state. An unknown code
    // clears the slots and shows no message, since pcKey stays null.
    switch (kResult.m_iCode)
    {
    case 0:
        ApplyUpgradeState(*pkItem, kResult.m_usState, 0);
        RefreshTargetInfo(pkItem);
        PlayFailAnimation();
        // Passes 0 instead of the state word, although the item itself has just received the state
        // the server sent.
        pkHost->ApplyEquipUpgrade(kResult.m_uiObjectID, kResult.m_iPosition, 0);
        pcKey = "ITEMUPGRADE_FAIL_MSG3";
        kArgs = {kName};
        break;
    case 1:
    case 4:
    case 101:
    case 102:
        ApplyUpgradeState(*pkItem, kResult.m_usState, 0);
        RefreshTargetInfo(pkItem);
        PlayFailAnimation();
        pcKey = kResult.m_iCode == 1     ? "ITEMUPGRADE_NOCHANGE"
                : kResult.m_iCode == 4   ? "ITEMUPGRADE_FAIL_MSG4"
                : kResult.m_iCode == 101 ? "ITEMUPGRADE_NOCHANGE_BY_HELPINIT"
                                         : "ITEMUPGRADE_NOCHANGE_BY_HELPDESTROY";
        if (kResult.m_iCode == 4)
            kArgs = {kName};
        break;
    case 2:
        m_iCost = 0;
        RemoveSlot(4, false);
        pcKey = "ITEMUPGRADE_FAIL_MSG2";
        kArgs = {kName};
        break;
    case 100:
    case 103:
        ApplyUpgradeState(*pkItem, kResult.m_usState, 3);
        RefreshTargetInfo(pkItem);
        pkHost->ApplyEquipUpgrade(kResult.m_uiObjectID, kResult.m_iPosition, kResult.m_usState);
        pcKey = kResult.m_iCode == 100 ? "ITEMUPGRADE_SUCCES_MSG1" : "ITEMUPGRADE_SUCCES_MSG2";
        kArgs = {kName, kLevel};
        break;
    default:
        ClearSlots(false);
        break;
    }
    if (pcKey)
        pkHost->ShowMessage(pcKey, kArgs);
    // Comes last because the button depends on the slots and the item state that the cases above
    // have changed.
    RecheckOkButton();
}

// Changes only how another player's equipment is shown, since there is no local item to update.
// Codes that leave the equipment as it was, such as 1 or 4, fall to the default.
void CAppItemUpgradeSystem::OnOtherPlayerResult(const CAppItemUpgradeResult& kResult)
{
    CAppItemServiceHost* pkHost = CAppItemServiceHost::Get();
    if (!pkHost)
        return;
    switch (kResult.m_iCode)
    {
    case 0:
        pkHost->ApplyEquipUpgrade(kResult.m_uiObjectID, kResult.m_iPosition, 0);
        break;
    case 100:
    case 103:
        pkHost->ApplyEquipUpgrade(kResult.m_uiObjectID, kResult.m_iPosition, kResult.m_usState);
        break;
    case 2:
        pkHost->RemovePlayerPart(kResult.m_uiObjectID, kResult.m_usItemWord, kResult.m_iPosition);
        break;
    default:
        break;
    }
}

void CAppItemUpgradeSystem::ApplyUpgradeState(CAppItemBase& kItem, std::uint16_t usState, std::int32_t iEvent)
{
    CAppItemServiceHost* pkHost = CAppItemServiceHost::Get();
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    // Must be worked out before SetUpgradeState overwrites the old level. With an old level of 3,
    // a state of 0x0400 counts as a rise and 0x0300 does not.
    const bool bRose = static_cast<std::int8_t>(kItem.GetUpgradeState()[1]) < ResultLevelOf(usState);
    // Low byte first, so that index 1 holds the level, as the comparison above expects.
    const std::uint8_t aucState[2] = {static_cast<std::uint8_t>(usState), static_cast<std::uint8_t>(usState >> 8)};
    kItem.SetUpgradeState(aucState);
    if (SlotIcon(4) && m_ausSlots[4] == kItem.GetSerial())
    {
        // The icon is made again from the item, keeping its tint and count.
        if (CAppIconData* pkIcon = kItem.CreateIcon())
        {
            // The colour is read from the old icon, so this has to happen before SetAt puts the
            // new one in its place.
            pkIcon->SetColor(SlotIcon(4)->GetColor());
            pkIcon->SetIconIndex(1);
            m_pkIcons->SetAt(4, pkIcon);
        }
        // Sent even if no new icon could be made. Event 3 marks a successful upgrade, 0 the other
        // outcomes.
        m_pkIcons->Notify(iEvent, 4, nullptr);
        if (pkHost)
            pkHost->RefreshQuickSlots();
    }
    // While this service flag is set, the bag and equipment slots are not refreshed here, and the
    // notice below takes its icon from the window's slot 4 instead.
    const bool bService = pkInven && pkInven->GetServiceFlag(SERVICE) != 0;
    if (pkInven && !bService)
    {
        pkInven->RefreshEquipSlots();
        pkInven->RefreshBagSlots();
    }
    if (!bRose || !pkHost)
        return;
    const CAppIconData* pkIcon = nullptr;
    // Slot 4 already holds the rebuilt icon at this point, so the notice describes the item after
    // its upgrade. Outside the service only storages 0 and 1 offer an icon; for any other storage
    // the notice is dropped.
    if (bService)
        pkIcon = SlotIcon(4);
    else if (pkInven && (kItem.GetStorage() == 0 || kItem.GetStorage() == 1))
        pkIcon = pkInven->GetSlotIcon(kItem.GetStorage(), kItem.GetSlot());
    if (!pkIcon)
        return;
    CAppIconItemInfo kInfo;
    kInfo.Reset();
    pkIcon->GetItemInfo(kInfo);
    pkHost->PostItemNotice(0, kInfo);
}

void CAppItemUpgradeSystem::PlayFailAnimation()
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    // Looked up again on each call, so the member becomes null when there is no UI manager instead
    // of keeping an old pointer.
    m_pkFailAnimation = pkUI ? NiCastTo<UIAnimationImage>(pkUI->FindObject(FAIL_ANIMATION)) : nullptr;
    if (!m_pkFailAnimation)
        return;
    m_pkFailAnimation->SetShow(true);
    m_pkFailAnimation->Play(0);
}

// The slot is chosen by item type and not by serial, so one consumed crystal stack empties the
// whole crystal slot.
void CAppItemUpgradeSystem::OnItemConsumed(const CAppItemBase& kItem)
{
    // The server took the material: its slot empties even while the attempt waits for its result.
    switch (kItem.GetItemType())
    {
    case item_tbl_upgrade_stone:
        RemoveSlot(0, true);
        break;
    case item_tbl_upgrade_must:
        RemoveSlot(1, true);
        break;
    case item_tbl_upgrade_help:
        RemoveSlot(3, true);
        break;
    default:
        break;
    }
}
