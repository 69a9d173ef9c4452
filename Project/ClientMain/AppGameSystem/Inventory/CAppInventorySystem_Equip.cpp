// CAppInventorySystem: equipment, weapon sets, ammunition links and the attack checks. Putting on, taking off,
// swapping and linking are requests; the server's answers place the items and set the links.
#include "CAppInventorySystem.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "AppGameAccessors.h"
#include "AppItemKind.h"
#include "AppItemRules.h"
#include "AppItemTables.h"
#include "CAppActionRequestGate.h"
#include "CAppActorBase.h"
#include "CAppDataTableManager.h"
#include "CAppItemBase.h"
#include "CAppItemClasses.h"
#include "CAppObjectBase.h"
#include "CAppShipData.h"
#include "CAppShipStatusWindow.h"

namespace
{
// The odd slots 5, 7 and 9 belong to weapon sets 0, 1 and 2, so the shield slot of a set is 5 + 2
// * set.
bool IsShieldSlot(int32_t iSlot)
{
    return iSlot == 5 || iSlot == 7 || iSlot == 9;
}

// The main weapon of a set sits at 4 + 2 * set, directly before its shield slot.
bool IsMainWeaponSlot(int32_t iSlot)
{
    return iSlot == 4 || iSlot == 6 || iSlot == 8;
}

// Accepts null and answers false, so slots can be passed in without a check.
bool IsEquipItem(const CAppItemBase* pkItem)
{
    return pkItem && NiIsKindOf(CAppItemEquip::ms_kTypeRecord, pkItem);
}

// The wear sound of an item kind; null for a kind without one.
const char* WearSoundOf(int32_t iKind)
{
    switch (iKind)
    {
    case item_tbl_hat:
    case item_tbl_upper:
    case item_tbl_lower:
    case item_tbl_gauntlet:
    case item_tbl_shoe:
    case item_tbl_cloak:
        return "defenseitemwear";
    case item_tbl_knife:
        return "weaponitemwear";
    case item_tbl_gun:
        return "gunitemwear";
    case item_tbl_magicball:
        return "kiriaditemwear";
    case item_tbl_shield:
        return "shielditemwear";
    case item_tbl_accessory:
        return "accessoriesitemwear";
    default:
        return nullptr;
    }
}

// The item services that freeze the equipment while they hold items: change, upgrade, seal, fuse option, reseal
// and pet combine.
constexpr int32_t s_aiEquipBlockingServices[] = {4, 5, 6, 8, 10, 11};
} // namespace

// Fishing gear counts as a weapon here, so it goes into the main weapon slots like a sword or gun.
bool CAppInventorySystem::IsWeaponItemKind(int32_t iKind)
{
    return iKind == item_tbl_knife || iKind == item_tbl_gun || iKind == item_tbl_magicball || iKind == item_tbl_fishing;
}

// Gives -1 when there is no item, so callers can pass an empty slot.
int32_t CAppInventorySystem::WeaponClassOf(const CAppItemBase* pkItem)
{
    return pkItem ? GetItemWeaponType(pkItem->GetItemType(), pkItem->GetItemData()) : -1;
}

int32_t CAppInventorySystem::AmmoClassOf(const CAppItemBase* pkItem)
{
    return pkItem ? GetAmmoWeaponType(pkItem->GetItemType(), pkItem->GetItemData()) : -1;
}

// Only category 5 items have the accessory record layout, so the category is checked before the
// cast. EquipFromBag refuses an item whose part is -1 unless the target is already an accessory
// slot.
int32_t CAppInventorySystem::AccessoryPartOf(const CAppItemBase* pkItem)
{
    if (!pkItem || !pkItem->GetItemData() || GetItemCategoryOfKind(pkItem->GetItemType()) != 5)
        return -1;
    return reinterpret_cast<const CAppAccessoryItemRecord*>(pkItem->GetItemData())->m_iClassCode;
}

bool CAppInventorySystem::RecordBindsOnEquip(const CAppItemBase* pkItem)
{
    if (!pkItem || !pkItem->GetItemData())
        return false;
    // The category decides which record layout the item data may be read as. Items outside
    // categories 0 and 5 never count as binding.
    const int32_t iCategory = GetItemCategoryOfKind(pkItem->GetItemType());
    if (iCategory == 0)
        return reinterpret_cast<const CAppEquipItemRecord*>(pkItem->GetItemData())->m_iBinding == 1;
    if (iCategory == 5)
        return reinterpret_cast<const CAppAccessoryItemRecord*>(pkItem->GetItemData())->m_iBinding == 1;
    return false;
}

// --- Weapons ---

CAppItemBase* CAppInventorySystem::GetCurrentWeapon() const
{
    // Something other than an equip item in the slot is reported as no weapon, so callers may read
    // the equip record of the result.
    CAppItemBase* pkItem = m_apkEquip[GetWeaponSlotOfSet()];
    return IsEquipItem(pkItem) ? pkItem : nullptr;
}

int32_t CAppInventorySystem::GetCurrentWeaponClass() const
{
    return WeaponClassOf(GetCurrentWeapon());
}

// Set 0 reads slot 4 and set 2 reads slot 8. A set out of range or without a weapon gives -1.
int32_t CAppInventorySystem::GetWeaponClassOfSet(int32_t iSet) const
{
    if (iSet < 0 || iSet >= WEAPON_SET_CNT)
        return -1;
    const CAppItemBase* pkItem = m_apkEquip[4 + 2 * iSet];
    return IsEquipItem(pkItem) ? WeaponClassOf(pkItem) : -1;
}

bool CAppInventorySystem::IsGunClassWeapon() const
{
    const int32_t iClass = GetCurrentWeaponClass();
    return iClass == 4 || iClass == 5 || iClass == 7;
}

// Returns the lowest matching main slot. EQUIP_SLOT_CNT means none was found and must not be used
// as an index into the equipment.
int32_t CAppInventorySystem::FindWeaponByClass(int32_t iClass) const
{
    for (int32_t iSlot = 4; iSlot <= 8; iSlot += 2)
    {
        if (IsEquipItem(m_apkEquip[iSlot]) && WeaponClassOf(m_apkEquip[iSlot]) == iClass)
            return iSlot;
    }
    return EQUIP_SLOT_CNT;
}

// Looks only at main slots 4, 6 and 8, lowest first, with EQUIP_SLOT_CNT as the answer when all
// are taken.
int32_t CAppInventorySystem::FindFreeWeaponSlot() const
{
    for (int32_t iSlot = 4; iSlot <= 8; iSlot += 2)
    {
        if (!m_apkEquip[iSlot])
            return iSlot;
    }
    return EQUIP_SLOT_CNT;
}

// --- Putting on ---

int32_t CAppInventorySystem::GetEquipTargetSlot(const CAppItemBase* pkItem) const
{
    if (!pkItem)
        return EQUIP_SLOT_CNT;
    const int32_t iKind = pkItem->GetItemType();
    if (IsWeaponItemKind(iKind))
    {
        // With slots 4, 6 and 8 all taken, the weapon is aimed at the current set's slot and so
        // trades places with the weapon there.
        const int32_t iFree = FindFreeWeaponSlot();
        return iFree == EQUIP_SLOT_CNT ? GetWeaponSlotOfSet() : iFree;
    }
    if (iKind == item_tbl_shield)
    {
        // Beside the first one-handed sword (class 1) with a free shield slot, else in the first empty set.
        for (int32_t iSet = 0; iSet < WEAPON_SET_CNT; ++iSet)
        {
            // For example, a class 1 weapon in slot 6 with slot 7 empty gives 7, even if set 0 is
            // completely empty.
            const CAppItemBase* pkMain = m_apkEquip[4 + 2 * iSet];
            if (IsEquipItem(pkMain) && WeaponClassOf(pkMain) == 1 && !m_apkEquip[5 + 2 * iSet])
                return 5 + 2 * iSet;
        }
        for (int32_t iSet = 0; iSet < WEAPON_SET_CNT; ++iSet)
        {
            // The main slot has to be empty as well, so this pass does not put a shield beside a
            // weapon of another class.
            if (!IsEquipItem(m_apkEquip[4 + 2 * iSet]) && !IsEquipItem(m_apkEquip[5 + 2 * iSet]))
                return 5 + 2 * iSet;
        }
        // No set qualifies, so the current set's shield slot is used whether or not it is
        // occupied.
        return 5 + 2 * m_iWeaponSet;
    }
    return pkItem->GetParts();
}

// Sorts the bag item by its class into a move to the equipment, an ammunition link or a pet move.
// True means the action was dealt with, not that a request went out: it is also returned when the
// character cannot wear the item and when the binding question was opened.
bool CAppInventorySystem::EquipFromBag(int32_t iBagSlot, int32_t iTarget)
{
    CAppItemBase* pkItem = iBagSlot >= 0 ? GetBagItem(static_cast<uint16_t>(iBagSlot)) : nullptr;
    if (!pkItem)
        return false;
    const int32_t iKind = pkItem->GetItemType();
    bool bBinding = false;
    if (NiIsKindOf(CAppItemEquip::ms_kTypeRecord, pkItem))
    {
        const bool bWeapon = IsWeaponItemKind(iKind);
        if (bWeapon || iKind == item_tbl_shield)
        {
            // A weapon belongs in a main slot and a shield beside it; elsewhere the double-click rule decides.
            if (bWeapon ? !IsMainWeaponSlot(iTarget) : !IsShieldSlot(iTarget))
                return EquipFromBag(iBagSlot, GetEquipTargetSlot(pkItem));
        }
        else
        {
            // Other equipment has one fixed slot, so the target passed in is ignored.
            iTarget = pkItem->GetParts();
        }
        if (!CanEquip(pkItem))
            return true;
        bBinding = RecordBindsOnEquip(pkItem);
    }
    else if (NiIsKindOf(CAppItemAccessory::ms_kTypeRecord, pkItem))
    {
        // Slots 14 to 17 are taken as given; for any other target the slot follows from the
        // accessory's part.
        if (iTarget < 14 || iTarget > 17)
        {
            switch (AccessoryPartOf(pkItem))
            {
            case 0:
                iTarget = 14;
                break;
            case 1:
                iTarget = 15;
                break;
            case 2:
                // Part 2 has two slots. If 16 is empty it is used, if only 16 is taken the item
                // goes to 17, and if both are taken it replaces the one in 16.
                iTarget = (m_apkEquip[16] && m_apkEquip[17]) || !m_apkEquip[16] ? 16 : 17;
                break;
            default:
                return false;
            }
        }
        bBinding = RecordBindsOnEquip(pkItem);
    }
    else if (iKind == item_tbl_shell || iKind == item_tbl_bullet || iKind == item_tbl_bait)
    {
        // Ammunition is never moved into the equipment: it stays in the bag and a weapon set or
        // the ship only refers to its index.
        return LinkAmmo(iBagSlot, iTarget);
    }
    else if (NiIsKindOf(CAppItemPet::ms_kTypeRecord, pkItem))
    {
        return RequestEquipMove(0, iBagSlot, 1, PET_SLOT);
    }
    else
    {
        return false;
    }
    // An item whose state flag is already 1 skips the question.
    if (bBinding && pkItem->GetStateFlag() != 1)
    {
        // Binding on equip asks first; the OK button's command makes the same request.
        const char* pcName = pkItem->GetName();
        const std::string kText = CAppInventoryMessageServices::Get().GetText("ITEM_BINDING_MSG00");
        // The buffer has room for the message, the item name and 64 spare bytes. snprintf cuts the
        // text at that size, and the resize below drops the unused zeros.
        std::string kFormatted(kText.size() + 64 + (pcName ? std::strlen(pcName) : 0), '\0');
        std::snprintf(kFormatted.data(), kFormatted.size(), kText.c_str(), pcName ? pcName : "");
        kFormatted.resize(std::strlen(kFormatted.c_str()));
        // Carries both slots to the OK command as text: bag slot 12 and target 15 become "12,15".
        const std::string kArgument = std::to_string(iBagSlot) + "," + std::to_string(iTarget);
        CAppInventoryDialogServices::Get().OpenMessageBox(2, " ", kFormatted, "CID_ITEM_BIND_OK", kArgument,
                                                          "CID_UICLOSEMESSAGEBOX");
        return true;
    }
    // Storage 0 is the bag and storage 1 the equipment.
    return RequestEquipMove(0, iBagSlot, 1, iTarget);
}

// Describes one end of a move. Storage and slot are filled in either way, while kind, index and
// serial are set only if an item is there; for an empty place they keep the record's defaults.
CAppEquipMoveRecord CAppInventorySystem::PlaceRecordOf(int32_t iStorage, int32_t iSlot) const
{
    CAppEquipMoveRecord kRecord;
    kRecord.m_iStorage = iStorage;
    kRecord.m_usSlot = static_cast<uint16_t>(iSlot);
    if (const CAppItemBase* pkItem = iSlot >= 0 ? GetSlotItem(iStorage, static_cast<uint16_t>(iSlot)) : nullptr)
    {
        kRecord.m_ucKind = static_cast<uint8_t>(pkItem->GetItemType());
        kRecord.m_usIndex = pkItem->GetItemIndex();
        kRecord.m_usSerial = pkItem->GetSerial();
    }
    return kRecord;
}

// Sends both ends of the move and changes no slot itself. True means the request was sent, and the
// wear sound plays at that moment without waiting for the answer.
bool CAppInventorySystem::RequestEquipMove(int32_t iFromStorage, int32_t iFromSlot, int32_t iToStorage, int32_t iToSlot)
{
    const CAppItemBase* pkItem = iFromSlot >= 0 ? GetSlotItem(iFromStorage, static_cast<uint16_t>(iFromSlot)) : nullptr;
    if (!pkItem || iToSlot == -1)
        return false;
    const CAppItemBase* pkTarget = iToSlot >= 0 ? GetSlotItem(iToStorage, static_cast<uint16_t>(iToSlot)) : nullptr;
    const CAppItemBase* pkWeapon = GetCurrentWeapon();
    // Fishing is ended before the move is sent if the weapon in use is either the item moved or
    // the one it would replace.
    if (CAppInventoryFishingServices::Get().IsFishing() && pkWeapon && (pkItem == pkWeapon || pkTarget == pkWeapon))
        CAppInventoryFishingServices::Get().ToggleFishing();
    CAppInventoryNetServices::Get().SendEquipMove(PlaceRecordOf(iFromStorage, iFromSlot),
                                                  PlaceRecordOf(iToStorage, iToSlot));
    if (const char* pcSound = WearSoundOf(pkItem->GetItemType()))
        CAppInventoryMessageServices::Get().PlaySound(pcSound);
    return true;
}

// Combines the item's own check of sex, class and both levels with the lock on the weapon slots.
bool CAppInventorySystem::CanEquip(const CAppItemBase* pkItem) const
{
    if (!pkItem)
        return false;
    if (!pkItem->CanUse(CAppInventoryCharacterServices::Get().GetSexType(),
                        CAppInventoryCharacterServices::Get().GetClassType(),
                        static_cast<uint8_t>(CAppInventoryCharacterServices::Get().GetLevel(0)),
                        static_cast<uint8_t>(CAppInventoryCharacterServices::Get().GetLevel(1))))
        return false;
    // While the lock is set, items for parts 4 to 9 are refused; parts 3 and 10 still pass.
    return !m_ucWeaponSlotsLocked || pkItem->GetParts() < 4 || pkItem->GetParts() > 9;
}

// --- Taking off ---

bool CAppInventorySystem::UnequipSlot(int32_t iSlot)
{
    if (iSlot < 0 || iSlot >= EQUIP_SLOT_CNT || !m_apkEquip[iSlot])
        return false;
    // Locked weapon slots answer true although nothing is sent, so a true result does not prove
    // that the item is being taken off.
    if (iSlot >= 4 && iSlot <= 9 && m_ucWeaponSlotsLocked)
        return true;
    const uint16_t usFree = FindFreeBagSlot();
    // A full bag fails here without a message, unlike in ActivateEquipSlot.
    if (usFree == NO_SLOT)
        return false;
    return UnequipToBag(iSlot, usFree);
}

// Handles the double-click on an equipment slot: release the ammunition shown there, or take the
// item off into the first free bag slot. Nothing happens while one of the blocking services is
// active.
bool CAppInventorySystem::ActivateEquipSlot(int32_t iSlot)
{
    for (int32_t iService : s_aiEquipBlockingServices)
    {
        if (m_aucServiceFlags[iService])
            return false;
    }
    if (IsShieldSlot(iSlot) && !m_apkEquip[iSlot])
    {
        // An empty shield slot shows the set's ammunition: its double-click releases it.
        const int32_t iSet = (iSlot - 5) / 2;
        // Slot 7 gives set 1. Only an empty shield slot gets here, so a worn shield is taken off
        // instead of the ammunition being released.
        if (m_akAmmoLinks[iSet].m_iKind != NO_KIND)
        {
            UnlinkAmmo(iSet);
            return true;
        }
    }
    const CAppItemBase* pkItem = GetEquippedItem(iSlot);
    if (!pkItem)
        return false;
    const bool bEquip = NiIsKindOf(CAppItemEquip::ms_kTypeRecord, pkItem);
    const bool bPet = NiIsKindOf(CAppItemPet::ms_kTypeRecord, pkItem);
    if (!bEquip && !bPet && !NiIsKindOf(CAppItemAccessory::ms_kTypeRecord, pkItem) &&
        !NiIsKindOf(CAppItemOrnament::ms_kTypeRecord, pkItem))
        return true;
    // CanEquip also covers the weapon lock, so weapons and shields stay on while it is set.
    if (bEquip && !CanEquip(pkItem))
        return false;
    // A summoned pet has to stay in its slot, so the player gets a message and no request is sent.
    if (bPet && CAppInventoryCharacterServices::Get().IsPetSummoned())
    {
        CAppInventoryMessageServices::Get().ShowCenterMessage("PET_ITEM_USE_NO_CHANGE");
        return false;
    }
    const uint16_t usFree = FindFreeBagSlot();
    if (usFree == NO_SLOT)
    {
        CAppInventoryMessageServices::Get().ShowMessage("INVENFULL_COMMON_MSG1", {});
        return false;
    }
    return UnequipToBag(iSlot, usFree);
}

// Dropping onto an occupied bag slot is a swap that would put the bag item on. The bag item
// therefore has to fit the equipment slot, or the worn item goes to a free bag slot instead.
bool CAppInventorySystem::UnequipToBag(int32_t iSlot, int32_t iBagSlot)
{
    const CAppItemBase* pkItem = GetEquippedItem(iSlot);
    if (!pkItem || iBagSlot < 0 || iBagSlot >= BAG_SLOT_CNT)
        return false;
    if (const CAppItemBase* pkBagItem = m_apkBag[iBagSlot])
    {
        // Becomes true if the bag item is of another kind or the character cannot wear it. Two
        // accessories for different parts are not redirected but refused at once.
        bool bElsewhere = false;
        const bool bAccessories = NiIsKindOf(CAppItemAccessory::ms_kTypeRecord, pkItem) &&
                                  NiIsKindOf(CAppItemAccessory::ms_kTypeRecord, pkBagItem);
        if (pkBagItem->GetItemType() != pkItem->GetItemType())
            bElsewhere = true;
        else if (IsEquipItem(pkItem) && !CanEquip(pkBagItem))
            bElsewhere = true;
        else if (bAccessories && AccessoryPartOf(pkItem) != AccessoryPartOf(pkBagItem))
            return false;
        else if (bAccessories &&
                 !pkBagItem->CanUse(CAppInventoryCharacterServices::Get().GetSexType(),
                                    CAppInventoryCharacterServices::Get().GetClassType(),
                                    static_cast<uint8_t>(CAppInventoryCharacterServices::Get().GetLevel(0)),
                                    static_cast<uint8_t>(CAppInventoryCharacterServices::Get().GetLevel(1))))
            bElsewhere = true;
        if (bElsewhere)
        {
            // For example, a hat dropped on a gun in bag slot 3 goes to the first free slot and
            // the gun stays where it is.
            const uint16_t usFree = FindFreeBagSlot();
            if (usFree == NO_SLOT)
            {
                CAppInventoryMessageServices::Get().ShowMessage("INVENFULL_COMMON_MSG1", {});
                return false;
            }
            iBagSlot = usFree;
        }
    }
    // The source place is read from the item itself rather than from iSlot.
    return RequestEquipMove(pkItem->GetStorage(), pkItem->GetSlot(), 0, iBagSlot);
}

// --- Weapon sets ---

bool CAppInventorySystem::SwapWeaponSlots(int32_t iA, int32_t iB)
{
    // Both slots must be weapon slots of the same type, which the lowest bit tells: 4 and 8 or 5
    // and 9 can be swapped, 4 and 5 cannot.
    if (m_ucWeaponSlotsLocked || IsServiceView() || iA == iB || iA < 4 || iA > 9 || iB < 4 || iB > 9 ||
        (iA & 1) != (iB & 1))
        return false;
    CAppInventoryNetServices::Get().SendSwapWeaponSlots(static_cast<uint8_t>(iA), static_cast<uint8_t>(iB));
    return true;
}

// Asks for another weapon set through the action gate, or keeps the wish for later. The current
// set is not changed here.
void CAppInventorySystem::RequestWeaponSet(int32_t iSet)
{
    const CAppObjectBase* pkAvatar = GetAvatar();
    const CAppActorBase* pkActor = pkAvatar && NiIsKindOf(CAppActorBase::ms_kTypeRecord, pkAvatar)
                                       ? static_cast<const CAppActorBase*>(pkAvatar)
                                       : nullptr;
    if (!pkActor)
        return;
    CAppActionRequestGate* pkGate = CAppActionRequestGate::GetInstance();
    const int32_t iState = pkActor->GetActionState();
    // In these action states, during a weapon lock or with a request still pending, only the
    // wanted set is noted. A later call overwrites it, so the last choice counts, and
    // ReleaseWeaponLock sends it on.
    if (iState == 2 || iState == 3 || iState == 12 || m_ucWeaponChangeHeld || pkGate->IsRequestPending())
    {
        m_iPendingWeaponSet = iSet;
        return;
    }
    // Fishing has to end before the change is requested. StopFishing is called only if the avatar
    // is not fishing but still plays sequence 40050.
    if (CAppInventoryFishingServices::Get().IsFishing())
        CAppInventoryFishingServices::Get().ToggleFishing();
    else if (pkActor->GetCurrentSequence() == 40050)
        CAppInventoryFishingServices::Get().StopFishing();
    pkGate->RequestWeaponSet(iSet);
}

void CAppInventorySystem::ReleaseWeaponLock()
{
    // The lock is cleared first; otherwise RequestWeaponSet would just note the set again and send
    // nothing.
    m_ucWeaponChangeHeld = 0;
    // A noted set that is already the current one needs no request.
    if (m_iPendingWeaponSet != NO_WEAPON_SET && m_iPendingWeaponSet != m_iWeaponSet)
        RequestWeaponSet(m_iPendingWeaponSet);
}

void CAppInventorySystem::OnWeaponSetChanged()
{
    const uint32_t uiSet = UIntOf(m_pkWeaponSetItem);
    // Only sets 0 to 2 exist. The comparison with the current set keeps a value that merely
    // repeats it from causing another request.
    if (uiSet > 2 || static_cast<int32_t>(uiSet) == m_iWeaponSet)
        return;
    const CAppObjectBase* pkAvatar = GetAvatar();
    // No request is made without an avatar or for a dead one.
    if (pkAvatar && !CAppObjectBase::IsDead(pkAvatar))
        RequestWeaponSet(static_cast<int32_t>(uiSet));
}

void CAppInventorySystem::PlayWeaponChangeSound() const
{
    // Without a weapon the class is -1, which matches no case below, so no sound is played.
    const int32_t iClass = GetCurrentWeaponClass();
    const char* pcSound = nullptr;
    if (iClass == 4 || iClass == 5)
        pcSound = "gunitemchange";
    else if (iClass == 7)
        pcSound = "kiriaditemchange";
    else if (iClass >= 0)
        pcSound = "weaponitemchange";
    if (pcSound)
        CAppInventoryMessageServices::Get().PlaySound(pcSound);
}

// --- Links ---

bool CAppInventorySystem::LinkAmmo(int32_t iBagSlot, int32_t iTarget)
{
    // The bag item only supplies its kind and index for the link request. No link is stored here,
    // and nothing leaves the bag.
    const CAppItemBase* pkItem = iBagSlot >= 0 ? GetBagItem(static_cast<uint16_t>(iBagSlot)) : nullptr;
    if (!pkItem)
        return false;
    const int32_t iKind = pkItem->GetItemType();
    const uint16_t usIndex = pkItem->GetItemIndex();
    // There is a single shell link rather than one for each weapon set, so the target is ignored
    // and 0 is sent as the set.
    if (iKind == item_tbl_shell)
        return CAppInventoryNetServices::Get().SendLink(0, usIndex, item_tbl_shell);
    if (iKind == item_tbl_bullet)
    {
        const int32_t iClass = AmmoClassOf(pkItem);
        // First choice is the set the bullets were dropped on: target 7 checks the weapon in slot
        // 6 and links set 1. If that set already has this index, the search goes on below.
        if (IsShieldSlot(iTarget) && IsEquipItem(m_apkEquip[iTarget - 1]) &&
            WeaponClassOf(m_apkEquip[iTarget - 1]) == iClass)
        {
            const int32_t iSet = (iTarget - 5) / 2;
            if (m_akAmmoLinks[iSet].m_sIndex != static_cast<int16_t>(usIndex))
                return CAppInventoryNetServices::Get().SendLink(static_cast<uint8_t>(iSet), usIndex, item_tbl_bullet);
        }
        // Second choice is the first set with a weapon of the matching class and no ammunition
        // linked yet.
        for (int32_t iSet = 0; iSet < WEAPON_SET_CNT; ++iSet)
        {
            if (GetWeaponClassOfSet(iSet) == iClass && m_akAmmoLinks[iSet].m_iKind == NO_KIND)
                return CAppInventoryNetServices::Get().SendLink(static_cast<uint8_t>(iSet), usIndex, item_tbl_bullet);
        }
        // Last choice is the current set, where an existing link may be replaced. The message
        // appears if its weapon is of another class or already uses these bullets.
        if (GetCurrentWeaponClass() != iClass || m_akAmmoLinks[m_iWeaponSet].m_sIndex == static_cast<int16_t>(usIndex))
        {
            CAppInventoryMessageServices::Get().ShowMessage("NOTCONDITION_PARTITEM_MSG", {});
            return false;
        }
        return CAppInventoryNetServices::Get().SendLink(static_cast<uint8_t>(m_iWeaponSet), usIndex, item_tbl_bullet);
    }
    if (iKind == item_tbl_bait)
    {
        // Bait goes only to a set that holds fishing gear and has no link yet. An existing bait
        // link is not replaced; it has to be released first.
        for (int32_t iSet = 0; iSet < WEAPON_SET_CNT; ++iSet)
        {
            const CAppItemBase* pkMain = m_apkEquip[4 + 2 * iSet];
            if (pkMain && pkMain->GetItemType() == item_tbl_fishing && m_akAmmoLinks[iSet].m_iKind == NO_KIND)
                return CAppInventoryNetServices::Get().SendLink(static_cast<uint8_t>(iSet), usIndex, item_tbl_bait);
        }
    }
    return false;
}

// Sends index 0xFFFF with the kind of the present link to ask for its release. The local link
// stays as it is here, and a set without a link sends nothing.
void CAppInventorySystem::UnlinkAmmo(int32_t iSet)
{
    if (iSet < 0 || iSet >= WEAPON_SET_CNT || m_akAmmoLinks[iSet].m_iKind == NO_KIND)
        return;
    // Releasing the current set's link while fishing ends the fishing first; other sets do not
    // affect it.
    if (CAppInventoryFishingServices::Get().IsFishing() && iSet == m_iWeaponSet)
        CAppInventoryFishingServices::Get().ToggleFishing();
    CAppInventoryNetServices::Get().SendLink(static_cast<uint8_t>(iSet), 0xFFFF, m_akAmmoLinks[iSet].m_iKind);
}

void CAppInventorySystem::UnlinkShell()
{
    if (m_usShellLink != NO_SHELL)
        CAppInventoryNetServices::Get().SendLink(0, 0xFFFF, item_tbl_shell);
}

// Looks through the links of all weapon sets, not just the current one. The shell link is kept
// separately and is not checked here.
bool CAppInventorySystem::IsLinkedAmmo(int32_t iKind, int16_t sIndex) const
{
    for (const AmmoLink& kLink : m_akAmmoLinks)
    {
        if (kLink.m_iKind == iKind && kLink.m_sIndex == sIndex)
            return true;
    }
    return false;
}

// --- Attack checks ---

bool CAppInventorySystem::HasEnoughBullets(uint16_t usCount) const
{
    // Compares only by the linked index. That the link really is for bullets has to be checked
    // beforehand, as CheckBullets does.
    return CountBagConsumable(item_tbl_bullet, m_akAmmoLinks[m_iWeaponSet].m_sIndex) >= usCount;
}

// Checks the link, then the class, then the amount, and stops at the first failure with its own
// message. A missing weapon fails without one.
bool CAppInventorySystem::CheckBullets() const
{
    const CAppItemBase* pkWeapon = GetCurrentWeapon();
    if (!pkWeapon)
        return false;
    const AmmoLink& kLink = m_akAmmoLinks[m_iWeaponSet];
    if (kLink.m_iKind != item_tbl_bullet)
    {
        CAppInventoryMessageServices::Get().ShowMessage("ERR_NOLINKBULLET", {});
        return false;
    }
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    // A negative index is kept from the lookup, where the cast would turn it into a large
    // valid-looking one.
    const CAppTableRecordHead* pkRecord =
        pkTables && kLink.m_sIndex >= 0
            ? pkTables->GetItemRecord(item_tbl_bullet, static_cast<uint16_t>(kLink.m_sIndex))
            : nullptr;
    if (GetAmmoWeaponType(item_tbl_bullet, pkRecord) != WeaponClassOf(pkWeapon))
    {
        CAppInventoryMessageServices::Get().ShowMessage("ERR_WRONGBULLETTYPE", {});
        return false;
    }
    // The record field is addressed by its byte offset, and a negative value counts as no bullets
    // needed.
    const int32_t iPerShot = pkWeapon->RowI32(offsetof(CAppEquipItemRecord, m_iShotUse));
    if (!HasEnoughBullets(static_cast<uint16_t>(iPerShot < 0 ? 0 : iPerShot)))
    {
        CAppInventoryMessageServices::Get().ShowMessage("ERR_NOTENOUGHBULLET", {});
        return false;
    }
    return true;
}

// Walks the bag in slot order and collects the inventory index of each stack of the linked
// bullets. It does not report whether the stacks cover the shot; CheckBullets tests that.
void CAppInventorySystem::GatherBulletIndexes(uint8_t& ucCount, uint8_t* pucList, uint8_t ucMax) const
{
    ucCount = 0;
    const CAppItemBase* pkWeapon = GetCurrentWeapon();
    if (!pkWeapon || !pucList)
        return;
    const int32_t iPerShot = pkWeapon->RowI32(offsetof(CAppEquipItemRecord, m_iShotUse));
    const int16_t sIndex = m_akAmmoLinks[m_iWeaponSet].m_sIndex;
    int32_t iSum = 0;
    for (const CAppItemBase* pkItem : m_apkBag)
    {
        // ucMax keeps the writes within the caller's list.
        if (iSum > iPerShot || ucCount >= ucMax)
            break;
        if (pkItem && pkItem->GetItemType() == item_tbl_bullet &&
            pkItem->GetItemIndex() == static_cast<uint16_t>(sIndex))
        {
            pucList[ucCount++] = pkItem->GetInvenIndex();
            iSum += pkItem->GetAmount();
        }
    }
}

bool CAppInventorySystem::CheckShells(uint16_t usCount) const
{
    const CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
    const CAppShipData* pkShip = pkFleet ? pkFleet->GetCurrentShip() : nullptr;
    // Without a hull in part 0 or an item in part 7 the check fails without a message.
    if (!pkShip || pkShip->GetPartItem(0) == CAppShipData::EMPTY_ITEM ||
        pkShip->GetPartItem(7) == CAppShipData::EMPTY_ITEM)
        return false;
    if (m_usShellLink == NO_SHELL)
    {
        CAppInventoryMessageServices::Get().ShowMessage("ERR_NOLINKSHELL", {});
        return false;
    }
    if (CountBagConsumable(item_tbl_shell, static_cast<int16_t>(m_usShellLink)) < usCount)
    {
        CAppInventoryMessageServices::Get().ShowMessage("ERR_NOTENOUGHSHELL", {});
        return false;
    }
    return true;
}

// A volley needs one shell for each gun of the weapon part: 8 guns require 8 linked shells in the
// bag.
bool CAppInventorySystem::CheckShellsForVolley(int32_t iWeaponPart) const
{
    const CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
    const CAppShipData* pkShip = pkFleet ? pkFleet->GetCurrentShip() : nullptr;
    return pkShip && CheckShells(static_cast<uint16_t>(pkShip->GetGunCount(iWeaponPart)));
}

void CAppInventorySystem::GatherShellIndexes(int32_t iWeaponPart, uint8_t& ucCount, uint8_t* pucList,
                                             uint8_t ucMax) const
{
    // Set before any early return, so the caller reads a count of 0 when nothing can be gathered.
    ucCount = 0;
    const CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
    const CAppShipData* pkShip = pkFleet ? pkFleet->GetCurrentShip() : nullptr;
    if (!pkShip || pkShip->GetPartItem(0) == CAppShipData::EMPTY_ITEM || m_usShellLink == NO_SHELL || !pucList)
        return;
    // The need comes from the same gun count that CheckShellsForVolley uses, so both have to be
    // called with the same weapon part.
    const int32_t iNeed = pkShip->GetGunCount(iWeaponPart);
    int32_t iSum = 0;
    for (const CAppItemBase* pkItem : m_apkBag)
    {
        if (iSum > iNeed || ucCount >= ucMax)
            break;
        if (pkItem && pkItem->GetItemType() == item_tbl_shell && pkItem->GetItemIndex() == m_usShellLink)
        {
            pucList[ucCount++] = pkItem->GetInvenIndex();
            iSum += pkItem->GetAmount();
        }
    }
}

// Returns 0xFF if the current weapon is not fishing gear, no bait is linked, or the linked bait is
// no longer found in the bag.
uint8_t CAppInventorySystem::GetLinkedBaitIndex() const
{
    const CAppItemBase* pkWeapon = GetCurrentWeapon();
    const AmmoLink& kLink = m_akAmmoLinks[m_iWeaponSet];
    if (!pkWeapon || pkWeapon->GetItemType() != item_tbl_fishing || kLink.m_iKind != item_tbl_bait)
        return 0xFF;
    const CAppItemBase* pkBait = FindBagConsumable(item_tbl_bait, kLink.m_sIndex);
    return pkBait ? pkBait->GetInvenIndex() : 0xFF;
}

// Tests the link alone and can be true with no bait left in the bag; GetLinkedBaitIndex also looks
// for the item.
bool CAppInventorySystem::HasLinkedBait() const
{
    const CAppItemBase* pkWeapon = GetCurrentWeapon();
    return pkWeapon && pkWeapon->GetItemType() == item_tbl_fishing &&
           m_akAmmoLinks[m_iWeaponSet].m_iKind == item_tbl_bait;
}
