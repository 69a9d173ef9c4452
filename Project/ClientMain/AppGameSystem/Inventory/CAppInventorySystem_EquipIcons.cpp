// CAppInventorySystem: the equipment, ammunition, shell and crew icons and the avatar's look of the equipment.
#include "CAppInventorySystem.h"

#include <cstddef>
#include <cstring>

#include "AppGameAccessors.h"
#include "AppItemKind.h"
#include "CAppActorBase.h"
#include "CAppCommandQueue.h"
#include "CAppDataTableManager.h"
#include "CAppIconData.h"
#include "CAppItemBase.h"
#include "CAppItemClasses.h"
#include "CAppObjectEquipmentServices.h"
#include "CAppObjectServices.h"
#include "CAppUserActor.h"

namespace
{
// Icon categories of the linked entries.
constexpr int32_t s_iBulletIconCategory = 7;
constexpr int32_t s_iBaitIconCategory = 41;
constexpr int32_t s_iShellIconCategory = 56;
constexpr int32_t s_iCrewIconCategory = 57;
} // namespace

// Builds an icon for an item type instead of one owned item, so a link can be drawn from its kind
// and row alone. It returns null when the tables are not loaded, the row is negative or there is
// no resource record, and StoreIcon takes that null as an order to clear the place. The new icon
// belongs to the caller until it is passed to StoreIcon.
CAppIconData* CAppInventorySystem::MakeTypeIcon(int32_t iKind, int16_t sIndex, uint32_t uiCount, int32_t iCategory)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    // The sign is checked before the cast below, because a row of -1 would otherwise be looked up
    // as row 65535.
    if (!pkTables || sIndex < 0)
        return nullptr;
    const CAppTableRecordHead* pkRes = pkTables->GetItemResRecord(iKind, static_cast<uint16_t>(sIndex));
    if (!pkRes)
        return nullptr;
    const char* pcIcon = reinterpret_cast<const char*>(pkRes) + offsetof(CAppItemResRecord, m_acIcon);
    // The name is cut at 8 characters, so a name that fills that width without a terminator is not
    // read past its end.
    const std::string kIcon(pcIcon, strnlen(pcIcon, 8));
    CAppIconData* pkIcon = new CAppIconData(-1);
    pkIcon->SetIcon(kIcon.c_str(), uiCount, -1, 0);
    CAppIconItemInfo kInfo;
    kInfo.Reset();
    // The item kind travels in m_iID and the row in the first word, while m_iKind stays 0. The
    // category in m_iValue is what tells bullet, bait, shell and crew icons apart.
    kInfo.m_iKind = 0;
    kInfo.m_iID = iKind;
    kInfo.m_ausWords[0] = static_cast<uint16_t>(sIndex);
    kInfo.m_iValue = iCategory;
    pkIcon->SetItemInfo(kInfo);
    return pkIcon;
}

// Takes over pkIcon on every path: the list accepts it, or it is deleted here. Callers must
// therefore finish setting up the icon first and not touch it afterwards. A null icon empties the
// place.
void CAppInventorySystem::StoreIcon(CAppIconListData* pkList, uint32_t uiIndex, CAppIconData* pkIcon)
{
    if (!pkList)
    {
        delete pkIcon;
        return;
    }
    if (!pkIcon)
    {
        if (pkList->GetAt(uiIndex))
            pkList->RemoveAt(uiIndex);
        return;
    }
    if (!pkList->SetAt(uiIndex, pkIcon))
        delete pkIcon;
}

// Redraws one place from m_apkEquip and makes the avatar's look follow it. When the avatar is null
// or not a CAppUserActor, only the icon changes.
void CAppInventorySystem::RefreshEquipSlot(CAppActorBase* pkAvatar, int32_t iSlot, int32_t iIconIndex)
{
    if (iSlot < 0 || iSlot >= EQUIP_SLOT_CNT)
        return;
    CAppItemBase* pkItem = m_apkEquip[iSlot];
    CAppUserActor* pkUser = pkAvatar && NiIsKindOf(CAppUserActor::ms_kTypeRecord, pkAvatar)
                                ? static_cast<CAppUserActor*>(pkAvatar)
                                : nullptr;
    if (!pkItem)
    {
        // An empty slot loses its icon, and the part comes off the avatar by a direct call,
        // without a queued command.
        StoreIcon(m_pkEquipIcons, static_cast<uint32_t>(iIconIndex), nullptr);
        if (pkUser)
            CAppInventoryEquipmentServices::Get().TakeOffPart(pkUser->GetObjectID(), iSlot);
        return;
    }
    CAppIconData* pkIcon = pkItem->CreateIcon();
    // The expiry mask has to be set before StoreIcon, which may delete the icon.
    if (pkIcon)
        pkIcon->SetMaskKind(pkItem->GetExpiryState());
    StoreIcon(m_pkEquipIcons, static_cast<uint32_t>(iIconIndex), pkIcon);
    if (!pkUser)
        return;
    // The look changes through the command queue, as every equipment appearance change does.
    const int32_t iIndex = pkItem->GetItemIndex() == 0xFFFF ? 0 : pkItem->GetItemIndex();
    // An item index of 0xFFFF has been turned into 0 above, so the command gets row 0 for it.
    CAppCommandBase* pkCommand = CAppObjectEquipmentServices::Get().CreateEquipCommand(
        pkUser->GetObjectID(), pkItem->GetItemType(), iIndex, pkUser->GetSex(), pkUser->GetClassInfo().GetRootClass(),
        iSlot, static_cast<int16_t>(pkItem->GetUpgradeWord()));
    if (pkCommand)
        CAppCommandQueue::GetInstance()->Post(0, pkCommand);
}

void CAppInventorySystem::RefreshEquipIcons()
{
    CAppObjectBase* pkAvatar = GetAvatar();
    CAppActorBase* pkActor = pkAvatar && NiIsKindOf(CAppActorBase::ms_kTypeRecord, pkAvatar)
                                 ? static_cast<CAppActorBase*>(pkAvatar)
                                 : nullptr;
    // Slots 0 to 11 each occur once, with 4, 6 and 8 drawn before their partners 5, 7 and 9.
    static const int32_t s_aiOrder[] = {0, 1, 2, 3, 4, 6, 8, 5, 7, 9, 10, 11};
    for (int32_t iSlot : s_aiOrder)
        RefreshEquipSlot(pkActor, iSlot, iSlot);
    // This has to follow the slot loop: an empty slot 5, 7 or 9 has just had its icon removed, and
    // the ammunition icon is put into that same place.
    for (int32_t iSet = 0; iSet < WEAPON_SET_CNT; ++iSet)
        RefreshAmmoIcon(iSet);
}

// Used when a single slot changes. Slots above 11 are refused here, since the accessories and the
// pet have refresh methods of their own.
void CAppInventorySystem::RefreshEquipSlotAndAmmo(int32_t iSlot)
{
    if (iSlot < 0 || iSlot > 11)
        return;
    CAppObjectBase* pkAvatar = GetAvatar();
    RefreshEquipSlot(pkAvatar && NiIsKindOf(CAppActorBase::ms_kTypeRecord, pkAvatar)
                         ? static_cast<CAppActorBase*>(pkAvatar)
                         : nullptr,
                     iSlot, iSlot);
    // Slots 4 to 9 form pairs, one for each weapon set: 4 and 5 give set 0, 6 and 7 set 1, 8 and 9
    // set 2. For slot 7, (7 - 4) / 2 is 1, and RefreshAmmoIcon(1) draws at 5 + 2 * 1 = 7.
    if (iSlot >= 4 && iSlot <= 9)
        RefreshAmmoIcon((iSlot - 4) / 2);
}

// Changes the icon only, not the avatar's look. Without a pet the null icon clears the place.
void CAppInventorySystem::RefreshPetIcon()
{
    CAppItemBase* pkPet = GetEquippedPetItem();
    CAppIconData* pkIcon = pkPet ? pkPet->CreateIcon() : nullptr;
    if (pkIcon)
        pkIcon->SetMaskKind(pkPet->GetExpiryState());
    StoreIcon(m_pkEquipIcons, PET_SLOT, pkIcon);
}

// Accepts slots 14 to 17 only and, like the pet refresh, leaves the avatar's look alone.
void CAppInventorySystem::RefreshAccessorySlot(int32_t iSlot)
{
    if (iSlot < 14 || iSlot > 17)
        return;
    CAppItemBase* pkItem = GetAccessoryItem(iSlot);
    CAppIconData* pkIcon = pkItem ? pkItem->CreateIcon() : nullptr;
    if (pkIcon)
        pkIcon->SetMaskKind(pkItem->GetExpiryState());
    StoreIcon(m_pkEquipIcons, static_cast<uint32_t>(iSlot), pkIcon);
}

void CAppInventorySystem::RefreshAccessoryIcons()
{
    for (int32_t iSlot : {14, 16, 17, 15})
        RefreshAccessorySlot(iSlot);
}

// Draws the linked ammunition in the second slot of a weapon set. The count is taken from the bag
// during the call, so the icon shows a new amount only after another refresh.
void CAppInventorySystem::RefreshAmmoIcon(int32_t iSet)
{
    if (iSet < 0 || iSet >= WEAPON_SET_CNT)
        return;
    const int32_t iSlot = 5 + 2 * iSet;
    // A shield in the slot hides the set's ammunition.
    if (m_apkEquip[iSlot])
        return;
    const AmmoLink& kLink = m_akAmmoLinks[iSet];
    CAppIconData* pkIcon = nullptr;
    // Without a complete link pkIcon stays null, and StoreIcon then removes the old ammunition
    // icon.
    if (kLink.m_iKind != NO_KIND && kLink.m_sIndex >= 0)
    {
        const int32_t iCategory = kLink.m_iKind == item_tbl_bait ? s_iBaitIconCategory : s_iBulletIconCategory;
        pkIcon =
            MakeTypeIcon(kLink.m_iKind, kLink.m_sIndex, CountBagConsumable(kLink.m_iKind, kLink.m_sIndex), iCategory);
    }
    StoreIcon(m_pkEquipIcons, static_cast<uint32_t>(iSlot), pkIcon);
}

void CAppInventorySystem::RefreshShellIcon()
{
    CAppIconData* pkIcon = nullptr;
    if (m_usShellLink != NO_SHELL)
    {
        // A link above 32767 turns negative here, for example 0x8000 becomes -32768; MakeTypeIcon
        // then returns null and the place is cleared.
        const int16_t sIndex = static_cast<int16_t>(m_usShellLink);
        pkIcon = MakeTypeIcon(item_tbl_shell, sIndex, CountBagConsumable(item_tbl_shell, sIndex), s_iShellIconCategory);
    }
    StoreIcon(m_pkShellIcon, 0, pkIcon);
}

// Brings the link marks and expiry masks of the bag icons up to date without rebuilding the icons.
// It has to run after a link changes, or the old item would keep its mark.
void CAppInventorySystem::RefreshBagHighlights()
{
    if (!m_pkBagIcons)
        return;
    for (uint16_t i = 0; i < BAG_SLOT_CNT; ++i)
    {
        CAppIconData* pkIcon = m_pkBagIcons->GetAt(i);
        if (!m_apkBag[i] || !pkIcon)
            continue;
        pkIcon->SetMarked(IsLinkedInBag(m_apkBag[i]));
        pkIcon->SetMaskKind(m_apkBag[i]->GetExpiryState());
        m_pkBagIcons->SetAt(i, pkIcon);
    }
}

// Refreshes the bag marks as well as the crew icon, so SetCrewItem needs no separate call. A
// negative m_sCrewItem means that no item is chosen and empties the place.
void CAppInventorySystem::RefreshCrewHighlights()
{
    RefreshBagHighlights();
    CAppIconData* pkIcon = nullptr;
    if (m_sCrewItem >= 0)
    {
        pkIcon = MakeTypeIcon(item_tbl_consume, m_sCrewItem, CountBagConsumable(item_tbl_consume, m_sCrewItem),
                              s_iCrewIconCategory);
        if (pkIcon)
            pkIcon->SetMarked(true);
    }
    StoreIcon(m_pkCrewIcon, 0, pkIcon);
}

void CAppInventorySystem::SetAmmoLink(int32_t iSet, int32_t iKind, int16_t sIndex)
{
    if (iSet < 0 || iSet >= WEAPON_SET_CNT)
        return;
    // The unlink answer names no item: the set links nothing.
    const bool bNone = iKind == NO_KIND || sIndex < 0;
    // Both fields are reset together, so a link does not keep a kind without a row or a row
    // without a kind. They must be written before the refreshes below, which draw from them.
    m_akAmmoLinks[iSet].m_iKind = bNone ? static_cast<int32_t>(NO_KIND) : iKind;
    m_akAmmoLinks[iSet].m_sIndex = bNone ? static_cast<int16_t>(-1) : sIndex;
    RefreshAmmoIcon(iSet);
    RefreshBagHighlights();
    CAppInventoryQuickSlotServices::Get().RefreshQuickSlots(nullptr);
}

void CAppInventorySystem::SetShellLink(uint16_t usIndex)
{
    m_usShellLink = usIndex;
    RefreshShellIcon();
    RefreshBagHighlights();
    CAppInventoryQuickSlotServices::Get().RefreshQuickSlots(nullptr);
    // The equipment panel is toggled only when a shell was linked while m_bCharacterPanel is set;
    // removing the link leaves the panel as it is.
    if (usIndex != NO_SHELL && m_bCharacterPanel)
        ToggleEquipPanel();
}

// A negative index clears the choice and leaves the panel alone.
void CAppInventorySystem::SetCrewItem(int16_t sIndex)
{
    m_sCrewItem = sIndex;
    RefreshCrewHighlights();
    if (sIndex >= 0 && m_bCharacterPanel)
        ToggleEquipPanel();
}

// Empties the place only if it still holds this very item. Comparing the pointer keeps an item
// that merely carries the same slot number from clearing another one. pkItem must not be null.
void CAppInventorySystem::ClearEquipPlace(const CAppItemBase* pkItem)
{
    const uint16_t usSlot = pkItem->GetSlot();
    if (usSlot >= EQUIP_SLOT_CNT || m_apkEquip[usSlot] != pkItem)
        return;
    // The place is emptied before the refresh, because RefreshEquipSlot reads m_apkEquip and would
    // otherwise draw the item again.
    m_apkEquip[usSlot] = nullptr;
    if (usSlot == PET_SLOT)
        RefreshPetIcon();
    else if (usSlot >= 14)
        RefreshAccessorySlot(usSlot);
    else
        RefreshEquipSlotAndAmmo(usSlot);
}
