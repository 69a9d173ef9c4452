// CAppQuickSlotSystem: using slots, placing objects with their requests, links made without requests, the
// download's slot list, and what the inventory and the skill window report.
#include "CAppQuickSlotSystem.h"

#include <cstring>

#include "AppItemKind.h"
#include "AppSkillTables.h"
#include "CAppActionObjects.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppLinkObjects.h"
#include "CAppQuickSlotServices.h"
#include "CAppSkillObjectBase.h"
#include "CAppSocialActionSystem.h"
#include "NiColor.h"

namespace
{
// The object a forwarding link stands for; null for the consumable link and any other object.
CAppGameObjectBase* ForwardedObject(const CAppGameObjectBase* pkObject)
{
    // A null object is mapped to GOK_NONE and so ends in the default case. Kinds listed here must
    // derive from CAppLinkForwarding, because the static_cast checks nothing at run time.
    switch (pkObject ? pkObject->GetObjectKind() : GOK_NONE)
    {
    case GOK_LINK_EQUIP:
    case GOK_LINK_SKILL:
    case GOK_LINK_SOCIAL_ACTION:
    case GOK_LINK_NORMAL_ACTION:
    case GOK_LINK_BONUS_SKILL:
    case GOK_LINK_ACCESSORY:
        return static_cast<const CAppLinkForwarding*>(pkObject)->GetLinkedObject();
    default:
        return nullptr;
    }
}

// A consumable link names a pair of item type and index, not one item object, so it can stand for
// different stacks over time. The kind is tested before the cast, which would be invalid on
// another link.
bool IsConsumeLinkOf(const CAppGameObjectBase* pkObject, int32_t iType, uint16_t usIndex)
{
    if (!pkObject || pkObject->GetObjectKind() != GOK_LINK_CONSUME)
        return false;
    const auto* pkLink = static_cast<const CAppLinkConsumItem*>(pkObject);
    return pkLink->GetItemType() == iType && pkLink->GetItemIndex() == usIndex;
}

// Looked up anew on each call, since the stack behind a consumable link can change or run out.
// Null means that no inventory exists or that the bag lookup found nothing.
CAppItemBase* FirstBagConsumable(int32_t iType, uint16_t usIndex)
{
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    return pkInven ? pkInven->FindBagConsumable(iType, static_cast<int16_t>(usIndex)) : nullptr;
}

// Passive skills stay off the bar, except the one every class group holds: its group code is compared, so every
// level of it passes (each level has a code of its own).
bool IsPassiveSkillRefused(const CAppSkillObjectBase* pkSkill)
{
    const CAppSkillActionRecord* pkRecord = pkSkill->GetSkillData();
    // At most the field's own size is compared, so a code that fills the field without a
    // terminating zero is not read past its end. With no record the exception does not apply, and
    // a skill of type 1 is refused.
    const bool bSharedGroup =
        pkRecord && std::strncmp(pkRecord->m_acPrototypeCode, "ck500000", sizeof pkRecord->m_acPrototypeCode) == 0;
    return pkSkill->GetSkillType() == 1 && !bSharedGroup;
}
} // namespace

// --- Use ---

void CAppQuickSlotSystem::UseSlot(uint16_t usPosition)
{
    // The position given by the caller is translated to a slot index first. Feedback then runs
    // before use and is more than display: linking ammunition happens there, and UseSlotObject
    // leaves bullets out because of it.
    CAppGameObjectBase* pkObject = GetSlotObject(GetSlotIndex(usPosition));
    if (!pkObject)
        return;
    ShowUseFeedback(pkObject);
    UseSlotObject(pkObject);
}

// Feedback goes to the visible slots that hold the same thing, not just to the slot that was used.
// Two visible links to one skill therefore both get notification 3. Kinds without a case here give
// no feedback.
void CAppQuickSlotSystem::ShowUseFeedback(CAppGameObjectBase* pkObject)
{
    uint16_t usFirst = 0;
    uint16_t usEnd = 0;
    GetVisibleRange(usFirst, usEnd);
    switch (pkObject->GetObjectKind())
    {
    case GOK_LINK_CONSUME:
    {
        const auto* pkLink = static_cast<const CAppLinkConsumItem*>(pkObject);
        CAppItemBase* pkItem = FirstBagConsumable(pkLink->GetItemType(), pkLink->GetItemIndex());
        // With no stack in the bag there is nothing to flash or link. Only the feedback ends here;
        // UseSlot still hands the link to UseSlotObject.
        if (!pkItem)
            return;
        if (pkLink->GetItemType() == item_tbl_shell || pkLink->GetItemType() == item_tbl_bullet)
        {
            // Ammunition is passed on by the bag slot of the stack just found, and no icons are
            // flashed for it.
            CAppQuickSlotServices::Get().LinkAmmo(pkItem->GetSlot(), 18);
            return;
        }
        FlashItemIcons(pkLink->GetItemType(), pkLink->GetItemIndex());
        // The instance needs no null test here: pkItem came from FirstBagConsumable, which returns
        // null when there is no inventory.
        CAppInventorySystem::GetInstancePointer()->FlashSameConsumables(pkItem);
        return;
    }
    case GOK_LINK_SKILL:
    {
        const CAppSkillObjectBase* pkSkill = static_cast<const CAppLinkSkill*>(pkObject)->GetSkill();
        // The range from GetVisibleRange is also capped by SLOT_CNT, so the slot array is not
        // overrun whatever end is reported. The other loops over visible slots do the same.
        for (uint16_t usSlot = usFirst; usSlot < usEnd && usSlot < SLOT_CNT; ++usSlot)
        {
            const CAppGameObjectBase* pkOther = m_apkSlots[usSlot];
            if (pkSkill && pkOther && pkOther->GetObjectKind() == GOK_LINK_SKILL &&
                static_cast<const CAppLinkSkill*>(pkOther)->IsSameSkill(pkSkill))
                NotifyIcon(3, GetIconIndex(usSlot), nullptr);
        }
        return;
    }
    case GOK_LINK_NORMAL_ACTION:
    {
        // Pet commands carry no shared object to compare, so links count as the same when their
        // action IDs are equal.
        const int32_t iCommand = static_cast<const CAppLinkNormalAction*>(pkObject)->GetActionID();
        for (uint16_t usSlot = usFirst; usSlot < usEnd && usSlot < SLOT_CNT; ++usSlot)
        {
            const CAppGameObjectBase* pkOther = m_apkSlots[usSlot];
            if (pkOther && pkOther->GetObjectKind() == GOK_LINK_NORMAL_ACTION &&
                static_cast<const CAppLinkNormalAction*>(pkOther)->GetActionID() == iCommand)
                NotifyIcon(3, GetIconIndex(usSlot), nullptr);
        }
        return;
    }
    default:
        return;
    }
}

void CAppQuickSlotSystem::UseSlotObject(CAppGameObjectBase* pkObject)
{
    CAppQuickSlotServices& kServices = CAppQuickSlotServices::Get();
    // This cast is made before the kind is known. It relies on slots holding link objects, which
    // is what the SetSlotTo methods store.
    auto* pkLink = static_cast<CAppLinkObjectBase*>(pkObject);
    switch (pkObject->GetObjectKind())
    {
    // Equipment and accessories share one service call; the flag tells them apart, false here and
    // true for an accessory.
    case GOK_LINK_EQUIP:
        kServices.ActivateLinkedItem(pkLink, false);
        break;
    case GOK_LINK_CONSUME:
        // Bullets are only linked (the feedback did that).
        if (static_cast<CAppLinkConsumItem*>(pkObject)->GetItemType() != item_tbl_bullet)
            kServices.UseConsumableLink(pkLink);
        break;
    case GOK_LINK_SKILL:
        // The link may have no skill to give, in which case nothing is cast. The target is read at
        // the moment of use, not when the skill was placed.
        if (CAppSkillObjectBase* pkSkill = static_cast<CAppLinkSkill*>(pkObject)->GetSkill())
            kServices.UseSkill(pkSkill, kServices.GetTargetId());
        break;
    case GOK_LINK_SOCIAL_ACTION:
        if (CAppSocialActionSystem* pkActions = CAppSocialActionSystem::GetInstancePointer())
            pkActions->PerformAction(static_cast<CAppLinkSocialAction*>(pkObject)->GetSlot());
        break;
    case GOK_LINK_NORMAL_ACTION:
        kServices.PerformPetCommand(static_cast<CAppLinkNormalAction*>(pkObject)->GetActionID());
        break;
    case GOK_LINK_ACCESSORY:
        kServices.ActivateLinkedItem(pkLink, true);
        break;
    default:
        break;
    }
}

// --- Placing ---

void CAppQuickSlotSystem::SendPlace(uint8_t ucKind, uint16_t usID, uint16_t usSlot)
{
    CAppQuickSlotServices::Get().SendPlace(ucKind, usID, usSlot);
}

// Expects the object itself, not a link to it: link kinds reach the default case and are ignored.
// That is why SwapSlots resolves its links before calling this. Each handled kind goes to a
// Register method that sends the request and then makes the local link.
void CAppQuickSlotSystem::RegisterObject(CAppGameObjectBase* pkObject, uint16_t usSlot)
{
    switch (pkObject ? pkObject->GetObjectKind() : GOK_NONE)
    {
    case GOK_ITEM_EQUIP:
    case GOK_ITEM_ACCESSORY:
    case GOK_ITEM_CONSUME:
        RegisterItem(static_cast<CAppItemBase*>(pkObject), usSlot);
        break;
    case GOK_PASSIVE_SKILL:
    case GOK_ACTIVE_SKILL:
    case GOK_LOAD_SKILL:
        RegisterSkill(static_cast<CAppSkillObjectBase*>(pkObject), usSlot);
        break;
    case GOK_SOCIAL_ACTION:
        RegisterSocialAction(static_cast<CAppItemSocialAction*>(pkObject)->GetSlot(), usSlot);
        break;
    case GOK_NORMAL_ACTION:
        RegisterPetCommand(static_cast<CAppNormalActionObject*>(pkObject)->GetActionID(), usSlot);
        break;
    case GOK_BONUS_SKILL:
        // The bonus skill object is not passed on, as SetSlotToBonusSkill asks the services for
        // it.
        RegisterBonusSkill(usSlot);
        break;
    default:
        break;
    }
}

// Sends the request and then links the item at once, without waiting for an answer. The ID in the
// request depends on the kind, and RestoreSlots must read it back the same way: inventory index
// for equipment and accessories, item index for consumables and bullets.
void CAppQuickSlotSystem::RegisterItem(CAppItemBase* pkItem, uint16_t usSlot)
{
    if (!pkItem || usSlot >= SLOT_CNT)
        return;
    const int32_t iKind = pkItem->GetObjectKind();
    if (iKind == GOK_ITEM_EQUIP || iKind == GOK_ITEM_ACCESSORY)
        SendPlace(PLACE_ITEM, pkItem->GetInvenIndex(), usSlot);
    else if (iKind == GOK_ITEM_CONSUME && pkItem->GetItemType() == item_tbl_consume)
        SendPlace(PLACE_CONSUMABLE, pkItem->GetItemIndex(), usSlot);
    else if (iKind == GOK_ITEM_CONSUME && pkItem->GetItemType() == item_tbl_bullet)
        SendPlace(PLACE_BULLET, pkItem->GetItemIndex(), usSlot);
    // The local link goes by serial number, whichever ID the request used.
    SetSlotToItem(pkItem->GetSerial(), usSlot);
}

void CAppQuickSlotSystem::RegisterSkill(CAppSkillObjectBase* pkSkill, uint16_t usSlot)
{
    if (!pkSkill || usSlot >= SLOT_CNT)
        return;
    // The refusal has to come before SendPlace, so that a refused passive skill neither sends a
    // request nor changes what the slot holds.
    if (IsPassiveSkillRefused(pkSkill))
    {
        CAppQuickSlotServices::Get().ShowMessage("QUITSLOT_RECORD_DONOT_MSG");
        return;
    }
    // The same list index goes into the request and into the local lookup, so both name the same
    // skill.
    SendPlace(PLACE_SKILL, pkSkill->GetListIndex(), usSlot);
    SetSlotToSkill(pkSkill->GetListIndex(), usSlot);
}

void CAppQuickSlotSystem::RegisterSocialAction(int32_t iIndex, uint16_t usSlot)
{
    if (usSlot >= SLOT_CNT)
        return;
    // The index serves both as the ID in the request and as the key by which SetSlotToSocialAction
    // finds the action.
    SendPlace(PLACE_SOCIAL_ACTION, static_cast<uint16_t>(iIndex), usSlot);
    SetSlotToSocialAction(iIndex, usSlot);
}

void CAppQuickSlotSystem::RegisterPetCommand(int32_t iCommand, uint16_t usSlot)
{
    if (usSlot >= SLOT_CNT)
        return;
    SendPlace(PLACE_PET_COMMAND, static_cast<uint16_t>(iCommand), usSlot);
    SetSlotToPetCommand(iCommand, usSlot);
}

void CAppQuickSlotSystem::RegisterBonusSkill(uint16_t usSlot)
{
    if (usSlot >= SLOT_CNT)
        return;
    // The ID is a plain 0 because the kind alone identifies the bonus skill; the local link is
    // made without an ID too.
    SendPlace(PLACE_BONUS_SKILL, 0, usSlot);
    SetSlotToBonusSkill(usSlot);
}

// Takes a bag slot and a bar position, and leaves the range check of the resulting slot to
// RegisterItem. The bag slot is checked before the lookup; an empty or invalid one ends quietly,
// while an item of an unsuitable kind gives a message.
void CAppQuickSlotSystem::RegisterBagItem(uint16_t usBagSlot, uint16_t usPosition)
{
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    CAppItemBase* pkItem =
        pkInven && usBagSlot < CAppInventorySystem::BAG_SLOT_CNT ? pkInven->GetBagItem(usBagSlot) : nullptr;
    if (!pkItem)
        return;
    const int32_t iKind = pkItem->GetObjectKind();
    if (iKind != GOK_ITEM_EQUIP && iKind != GOK_ITEM_ACCESSORY && iKind != GOK_ITEM_CONSUME)
    {
        CAppQuickSlotServices::Get().ShowMessage("QUITSLOT_RECORD_DONOT_MSG");
        return;
    }
    RegisterItem(pkItem, GetSlotIndex(usPosition));
}

// The result tells whether there was an item and a valid slot to put it in. It does not report an
// answer to the request or whether a link was created.
bool CAppQuickSlotSystem::RegisterEquippedItem(int32_t iEquipSlot, uint16_t usPosition)
{
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    CAppItemBase* pkItem = pkInven ? pkInven->GetEquippedItem(iEquipSlot) : nullptr;
    const uint16_t usSlot = GetSlotIndex(usPosition);
    if (!pkItem || usSlot >= SLOT_CNT)
        return false;
    // Whatever the slot held is cleared before the new item is registered, and only once item and
    // slot are known to be valid, so a failed call leaves the slot as it was.
    if (m_apkSlots[usSlot])
        ClearSlot(usSlot);
    RegisterItem(pkItem, usSlot);
    return true;
}

void CAppQuickSlotSystem::SwapSlots(uint16_t usPositionA, uint16_t usPositionB)
{
    const uint16_t usSlotA = GetSlotIndex(usPositionA);
    const uint16_t usSlotB = GetSlotIndex(usPositionB);
    if (usSlotA >= SLOT_CNT || usSlotB >= SLOT_CNT)
        return;
    // Both links are resolved to their objects before anything is cleared, because clearing
    // deletes the links that lead to them. A null A ends the swap: its slot is empty, its
    // consumable has no stack in the bag, or it holds the bonus skill.
    CAppGameObjectBase* pkA = GetLinkedObject(m_apkSlots[usSlotA]);
    CAppGameObjectBase* pkB = GetLinkedObject(m_apkSlots[usSlotB]);
    if (!pkA || pkA == pkB || usSlotA == usSlotB)
        return;
    // The linked objects outlive the links deleted here.
    ClearSlot(usSlotA);
    // Both slots are cleared before either is filled. With slots 2 and 7, clearing 7 after
    // registering A there would remove the link just made. When B gives no object, the swap
    // becomes a plain move of A.
    ClearSlot(usSlotB);
    RegisterObject(pkA, usSlotB);
    if (pkB)
        RegisterObject(pkB, usSlotA);
}

// --- Links made without requests ---

void CAppQuickSlotSystem::SetSlotToItem(uint16_t usSerial, uint16_t usSlot)
{
    // Creates the link without sending anything, so it serves both RegisterItem, which has already
    // sent its request, and RestoreSlots, whose data came from the download. If no item or link is
    // found, the slot keeps what it had.
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    CAppItemBase* pkItem = pkInven ? pkInven->FindItemBySerial(usSerial) : nullptr;
    if (!pkItem || usSlot >= SLOT_CNT)
        return;
    if (CAppLinkObjectBase* pkLink = pkItem->CreateAndAddLink())
        SetSlot(usSlot, pkLink);
}

void CAppQuickSlotSystem::SetSlotToSkill(int32_t iListIndex, uint16_t usSlot)
{
    // The lookup takes an eight-bit index, so larger values are rejected before the cast; 256
    // would otherwise become 0 and link a different skill.
    if (iListIndex < 0 || iListIndex > 255 || usSlot >= SLOT_CNT)
        return;
    CAppSkillObjectBase* pkSkill = CAppQuickSlotServices::Get().FindSkill(static_cast<uint8_t>(iListIndex));
    if (!pkSkill)
        return;
    if (CAppLinkObjectBase* pkLink = pkSkill->CreateAndAddLink())
        SetSlot(usSlot, pkLink);
}

void CAppQuickSlotSystem::SetSlotToSocialAction(int32_t iIndex, uint16_t usSlot)
{
    const CAppSocialActionSystem* pkActions = CAppSocialActionSystem::GetInstancePointer();
    // A null result covers both a missing action system and an index that yields no action; either
    // way the slot is left alone.
    CAppGameObjectBase* pkAction = pkActions ? pkActions->GetAction(iIndex) : nullptr;
    if (!pkAction || usSlot >= SLOT_CNT)
        return;
    if (CAppLinkObjectBase* pkLink = pkAction->CreateAndAddLink())
        SetSlot(usSlot, pkLink);
}

void CAppQuickSlotSystem::SetSlotToPetCommand(int32_t iCommand, uint16_t usSlot)
{
    // Pet commands come from the services, not from a system of their own, but are linked in the
    // same way as the other objects.
    CAppGameObjectBase* pkCommand = CAppQuickSlotServices::Get().GetPetCommand(iCommand);
    if (!pkCommand || usSlot >= SLOT_CNT)
        return;
    if (CAppLinkObjectBase* pkLink = pkCommand->CreateAndAddLink())
        SetSlot(usSlot, pkLink);
}

void CAppQuickSlotSystem::SetSlotToBonusSkill(uint16_t usSlot)
{
    CAppGameObjectBase* pkSkill = CAppQuickSlotServices::Get().GetBonusSkill();
    if (!pkSkill || usSlot >= SLOT_CNT)
        return;
    if (CAppLinkObjectBase* pkLink = pkSkill->CreateAndAddLink())
        SetSlot(usSlot, pkLink);
}

// Rebuilds links through the SetSlotTo methods only, so the downloaded placements are not sent
// back as new requests. Entries with a slot out of range or an unknown kind are skipped and the
// rest still apply. Slots that no entry names are not cleared.
void CAppQuickSlotSystem::RestoreSlots(const std::vector<CAppQuickSlotEntry>& kEntries)
{
    CAppQuickSlotServices& kServices = CAppQuickSlotServices::Get();
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    for (const CAppQuickSlotEntry& kEntry : kEntries)
    {
        const uint16_t usSlot = kEntry.m_usSlot;
        if (usSlot >= SLOT_CNT)
            continue;
        switch (kEntry.m_ucKind)
        {
        case PLACE_ITEM:
            // The ID is an inventory index here and must fit eight bits; without the test 300
            // would be cut to 44 and find another item. The item found is then linked by its
            // serial.
            if (CAppItemBase* pkItem = pkInven && kEntry.m_usID < 256
                                           ? pkInven->FindItemByInvenIndex(static_cast<uint8_t>(kEntry.m_usID))
                                           : nullptr)
                SetSlotToItem(pkItem->GetSerial(), usSlot);
            break;
        case PLACE_SKILL:
            SetSlotToSkill(kEntry.m_usID, usSlot);
            // The timers are refreshed after the link is made. SetSlotToSkill reports no result,
            // so the range check and the lookup are repeated here.
            if (kEntry.m_usID < 256)
                if (CAppSkillObjectBase* pkSkill = kServices.FindSkill(static_cast<uint8_t>(kEntry.m_usID)))
                    kServices.RefreshLinkedTimers(pkSkill);
            break;
        case PLACE_SOCIAL_ACTION:
            // The social action system is told which slot holds the action, in addition to the
            // link made here. Pet commands do the same through MapPetCommandSlot.
            CAppSocialActionSystem::GetInstance()->SetQuickSlotLink(kEntry.m_usID, usSlot);
            SetSlotToSocialAction(kEntry.m_usID, usSlot);
            break;
        case PLACE_PET_COMMAND:
            kServices.MapPetCommandSlot(kEntry.m_usID, usSlot);
            SetSlotToPetCommand(kEntry.m_usID, usSlot);
            break;
        case PLACE_CONSUMABLE:
        case PLACE_BULLET:
        {
            // Both kinds carry an item index, as RegisterItem sends it, and differ only in the
            // item type searched for. If the inventory has no such item, no link is made for the
            // entry.
            const int32_t iType = kEntry.m_ucKind == PLACE_CONSUMABLE ? item_tbl_consume : item_tbl_bullet;
            if (CAppItemBase* pkItem =
                    pkInven ? pkInven->FindItemByKindAndIndex(iType, static_cast<int16_t>(kEntry.m_usID)) : nullptr)
                SetSlotToItem(pkItem->GetSerial(), usSlot);
            break;
        }
        case PLACE_BONUS_SKILL:
            SetSlotToBonusSkill(usSlot);
            break;
        default:
            break;
        }
    }
}

// --- What other systems report ---

uint16_t CAppQuickSlotSystem::FindSkillSlot(const CAppSkillObjectBase* pkSkill) const
{
    // The null test sits in the loop condition, so a null skill gives NO_SLOT. Slots are compared
    // by object address, not with IsSameSkill, and the lowest matching slot wins.
    for (uint16_t usSlot = 0; pkSkill && usSlot < SLOT_CNT; ++usSlot)
        if (m_apkSlots[usSlot] && m_apkSlots[usSlot]->GetObjectKind() == GOK_LINK_SKILL &&
            ForwardedObject(m_apkSlots[usSlot]) == pkSkill)
            return usSlot;
    return NO_SLOT;
}

void CAppQuickSlotSystem::RemoveSkill(const CAppSkillObjectBase* pkSkill)
{
    const uint16_t usSlot = FindSkillSlot(pkSkill);
    if (usSlot == NO_SLOT)
        return;
    SetSlot(usSlot, nullptr);
    ClearSlot(usSlot);
}

// Empties each slot whose link forwards to this object. The object is compared by address and not
// read. Consumable links are not affected, since ForwardedObject gives null for them and pkObject
// is not null inside the loop.
void CAppQuickSlotSystem::DropLinksOf(const CAppGameObjectBase* pkObject)
{
    for (uint16_t usSlot = 0; pkObject && usSlot < SLOT_CNT; ++usSlot)
        if (m_apkSlots[usSlot] && ForwardedObject(m_apkSlots[usSlot]) == pkObject)
            SetSlot(usSlot, nullptr);
}

// Reacts to actions 0 and 3 only. Links are matched by kind: equipment by serial number,
// accessories by object address, consumables by type and index. Action 0 registers the item again
// at the slot found, and action 3 clears it.
void CAppQuickSlotSystem::OnItemChanged(int32_t iAction, CAppItemBase* pkItem)
{
    if (!pkItem || (iAction != 0 && iAction != 3))
        return;
    const int32_t iKind = pkItem->GetObjectKind();
    for (uint16_t usSlot = 0; usSlot < SLOT_CNT; ++usSlot)
    {
        CAppGameObjectBase* pkLink = m_apkSlots[usSlot];
        if (!pkLink)
            continue;
        bool bNames = false;
        if (iKind == GOK_ITEM_EQUIP)
            bNames = pkLink->GetObjectKind() == GOK_LINK_EQUIP &&
                     static_cast<CAppLinkEquipItem*>(pkLink)->GetSerial() == pkItem->GetSerial();
        else if (iKind == GOK_ITEM_ACCESSORY)
            bNames = pkLink->GetObjectKind() == GOK_LINK_ACCESSORY && ForwardedObject(pkLink) == pkItem;
        else if (iKind == GOK_ITEM_CONSUME)
        {
            if (!IsConsumeLinkOf(pkLink, pkItem->GetItemType(), pkItem->GetItemIndex()))
                continue;
            // While the bag still has a stack of this consumable, the link stays valid and only
            // its total changes. RefreshItemLinks covers all slots itself, so the search can end
            // here. With no stack left, the slot is treated like any other match.
            if (FirstBagConsumable(pkItem->GetItemType(), pkItem->GetItemIndex()))
            {
                RefreshItemLinks(pkItem);
                return;
            }
            bNames = true;
        }
        else
            return;
        if (!bNames)
            continue;
        // Action 0 stops at the first match, while action 3 goes on through the slots. If one
        // piece of equipment is linked in slots 4 and 9, action 3 clears both and action 0
        // registers slot 4.
        if (iAction == 0)
        {
            RegisterItem(pkItem, usSlot);
            return;
        }
        ClearSlot(usSlot);
    }
}

// Handles both sorts of link: a consumable link matches by type and index and gets a new total, a
// forwarding link matches by object. Slots that match neither way are passed over without a
// refresh.
void CAppQuickSlotSystem::RefreshItemLinks(CAppItemBase* pkItem)
{
    if (!pkItem)
        return;
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstancePointer();
    for (uint16_t usSlot = 0; usSlot < SLOT_CNT; ++usSlot)
    {
        CAppGameObjectBase* pkLink = m_apkSlots[usSlot];
        if (IsConsumeLinkOf(pkLink, pkItem->GetItemType(), pkItem->GetItemIndex()))
        {
            const int32_t iTotal = pkInven ? pkInven->CountBagConsumable(pkItem->GetItemType(),
                                                                         static_cast<int16_t>(pkItem->GetItemIndex()))
                                           : 0;
            // The link receives the bag total before RefreshSlot runs, so that the refresh works
            // from the new number. Without an inventory the total is 0.
            static_cast<CAppLinkConsumItem*>(pkLink)->OnLinkedObjectChanged(0, iTotal, 0);
        }
        else if (!pkLink || ForwardedObject(pkLink) != pkItem)
            continue;
        RefreshSlot(usSlot);
    }
}

// Refreshes the visible consumable slots but does not recount; new totals are handed to the links
// by RefreshItemLinks.
void CAppQuickSlotSystem::RefreshConsumables()
{
    uint16_t usFirst = 0;
    uint16_t usEnd = 0;
    GetVisibleRange(usFirst, usEnd);
    for (uint16_t usSlot = usFirst; usSlot < usEnd && usSlot < SLOT_CNT; ++usSlot)
        if (m_apkSlots[usSlot] && m_apkSlots[usSlot]->GetObjectKind() == GOK_LINK_CONSUME)
            RefreshSlot(usSlot);
}

// Differs from ForwardedObject in that a consumable link gives a matching stack from the bag, or
// null when there is none. SwapSlots needs this because RegisterObject works on real objects.
CAppGameObjectBase* CAppQuickSlotSystem::GetLinkedObject(const CAppGameObjectBase* pkLink) const
{
    if (!pkLink)
        return nullptr;
    if (pkLink->GetObjectKind() == GOK_LINK_CONSUME)
    {
        const auto* pkConsume = static_cast<const CAppLinkConsumItem*>(pkLink);
        return FirstBagConsumable(pkConsume->GetItemType(), pkConsume->GetItemIndex());
    }
    // The bonus-skill link is not moved between slots.
    if (pkLink->GetObjectKind() == GOK_LINK_BONUS_SKILL)
        return nullptr;
    return ForwardedObject(pkLink);
}

void CAppQuickSlotSystem::FlashItemIcons(int32_t iItemType, uint16_t usItemIndex)
{
    if (m_iMode != MODE_LAND)
        return;
    // The row setting counts rows beyond the first: 0 covers one row of ROW_SLOTS icons, 2 covers
    // three. The search runs over icons and their item info, not over slots and links.
    for (int32_t iIcon = 0; iIcon < (m_iLandRows + 1) * ROW_SLOTS; ++iIcon)
    {
        const CAppIconData* pkIcon = GetIcon(iIcon);
        if (pkIcon && pkIcon->GetItemInfo().m_iKind == iItemType && pkIcon->GetItemInfo().m_iID == usItemIndex)
            NotifyIcon(3, iIcon, nullptr);
    }
}

// --- Icon states ---

void CAppQuickSlotSystem::ForEachShownLink(int32_t iKind,
                                           const std::function<bool(const CAppGameObjectBase&, CAppIconData&)>& kVisit)
{
    // Common walk for the icon setters below. Only slots in the visible range that have an icon
    // are visited, so a state set this way does not reach the others.
    uint16_t usFirst = 0;
    uint16_t usEnd = 0;
    GetVisibleRange(usFirst, usEnd);
    for (uint16_t usSlot = usFirst; usSlot < usEnd && usSlot < SLOT_CNT; ++usSlot)
    {
        const CAppGameObjectBase* pkLink = m_apkSlots[usSlot];
        CAppIconData* pkIcon = GetIcon(GetIconIndex(usSlot));
        // The order of the tests matters: icon and link are known to exist and the kind is known
        // to match before the visitor runs, so visitors can cast the link without checking. The
        // icon is notified only if the visitor returns true.
        if (pkIcon && pkLink && pkLink->GetObjectKind() == iKind && kVisit(*pkLink, *pkIcon))
            NotifyIcon(0, GetIconIndex(usSlot), nullptr);
    }
}

// Starts the cooldown from zero elapsed time on each visible consumable of the group. Returning
// false for other groups spares their icons a needless notification.
void CAppQuickSlotSystem::SetItemCooldown(int32_t iGroup, float fTotal)
{
    ForEachShownLink(GOK_LINK_CONSUME,
                     [&](const CAppGameObjectBase& kLink, CAppIconData& kIcon)
                     {
                         if (static_cast<const CAppLinkConsumItem&>(kLink).GetCooldownGroup() != iGroup)
                             return false;
                         kIcon.SetCoolTime(fTotal, 0.0f);
                         return true;
                     });
}

// Sets the state on all visible skill icons, not just the matching ones, so selecting one skill
// deselects the others. With bSelected false or a null skill, none stays selected.
void CAppQuickSlotSystem::SetSkillSelected(const CAppSkillObjectBase* pkSkill, bool bSelected)
{
    ForEachShownLink(GOK_LINK_SKILL,
                     [&](const CAppGameObjectBase& kLink, CAppIconData& kIcon)
                     {
                         kIcon.SetSelected(bSelected && pkSkill &&
                                           static_cast<const CAppLinkSkill&>(kLink).IsSameSkill(pkSkill));
                         return true;
                     });
}

// An icon shows as toggled if its skill is the one named or if its link already carries a toggle
// of its own. Passing false therefore does not switch off icons whose link toggle is set. The link
// itself is not changed here.
void CAppQuickSlotSystem::SetSkillToggled(const CAppSkillObjectBase* pkSkill, bool bToggled)
{
    ForEachShownLink(GOK_LINK_SKILL,
                     [&](const CAppGameObjectBase& kLink, CAppIconData& kIcon)
                     {
                         const auto& kSkillLink = static_cast<const CAppLinkSkill&>(kLink);
                         const bool bArmed = bToggled && pkSkill && kSkillLink.IsSameSkill(pkSkill);
                         kIcon.SetToggled(bArmed || kSkillLink.GetToggle());
                         return true;
                     });
}

// Has its own loop because it also writes the toggle into the link, which the visitors of
// ForEachShownLink receive as const. SetSkillToggled later reads that stored toggle.
void CAppQuickSlotSystem::SetSkillUsable(const CAppSkillObjectBase* pkSkill)
{
    if (!pkSkill)
        return;
    uint8_t ucState = 0;
    pkSkill->GetLinkToggle(ucState);
    CAppQuickSlotServices& kServices = CAppQuickSlotServices::Get();
    const uint8_t ucArmed = kServices.GetArmedSkillIndex();
    uint16_t usFirst = 0;
    uint16_t usEnd = 0;
    GetVisibleRange(usFirst, usEnd);
    for (uint16_t usSlot = usFirst; usSlot < usEnd && usSlot < SLOT_CNT; ++usSlot)
    {
        CAppGameObjectBase* pkObject = m_apkSlots[usSlot];
        CAppIconData* pkIcon = GetIcon(GetIconIndex(usSlot));
        if (!pkIcon || !pkObject || pkObject->GetObjectKind() != GOK_LINK_SKILL)
            continue;
        auto* pkLink = static_cast<CAppLinkSkill*>(pkObject);
        if (!pkLink->IsSameSkill(pkSkill))
            continue;
        pkLink->SetToggle(ucState != 0);
        // The armed index 255 means that no skill is armed. With state 0, an armed index of 12
        // toggles the icon of list index 12, while 255 toggles none.
        pkIcon->SetToggled(ucState != 0 || (ucArmed != 255 && ucArmed == pkLink->GetListIndex()));
        NotifyIcon(0, GetIconIndex(usSlot), nullptr);
    }
}

// Goes to every visible skill icon and uses the second cooldown, leaving the value that
// SetSkillCooldown sets through SetCoolTime as a separate one.
void CAppQuickSlotSystem::SetSkillCooldownAll(float fTotal)
{
    ForEachShownLink(GOK_LINK_SKILL,
                     [&](const CAppGameObjectBase&, CAppIconData& kIcon)
                     {
                         kIcon.SetSecondCoolTime(fTotal, 0.0f);
                         return true;
                     });
}

void CAppQuickSlotSystem::SetSkillCooldown(const CAppSkillObjectBase* pkSkill)
{
    if (!pkSkill)
        return;
    float fTotal = 0.0f;
    float fElapsed = 0.0f;
    // Read once before the walk, so all links to the skill show the same times. Unlike the other
    // cooldown setters, this one passes elapsed time and can show a cooldown already under way.
    pkSkill->GetCooldown(fTotal, fElapsed);
    ForEachShownLink(GOK_LINK_SKILL,
                     [&](const CAppGameObjectBase& kLink, CAppIconData& kIcon)
                     {
                         if (!static_cast<const CAppLinkSkill&>(kLink).IsSameSkill(pkSkill))
                             return false;
                         kIcon.SetCoolTime(fTotal, fElapsed);
                         return true;
                     });
}

// Like SetSkillSelected, this writes to all visible icons of the kind, so at most one command
// appears selected, though several slots may hold it.
void CAppQuickSlotSystem::SetPetCommandSelected(int32_t iCommand, bool bSelected)
{
    ForEachShownLink(GOK_LINK_NORMAL_ACTION,
                     [&](const CAppGameObjectBase& kLink, CAppIconData& kIcon)
                     {
                         kIcon.SetSelected(bSelected &&
                                           static_cast<const CAppLinkNormalAction&>(kLink).GetActionID() == iCommand);
                         return true;
                     });
}

// Pet command links are asked for no toggle of their own, so the icon follows the arguments alone
// and false switches all visible ones off.
void CAppQuickSlotSystem::SetPetCommandToggled(int32_t iCommand, bool bToggled)
{
    ForEachShownLink(GOK_LINK_NORMAL_ACTION,
                     [&](const CAppGameObjectBase& kLink, CAppIconData& kIcon)
                     {
                         kIcon.SetToggled(bToggled &&
                                          static_cast<const CAppLinkNormalAction&>(kLink).GetActionID() == iCommand);
                         return true;
                     });
}

void CAppQuickSlotSystem::RefreshSkillColors()
{
    ForEachShownLink(GOK_LINK_SKILL,
                     [&](const CAppGameObjectBase& kLink, CAppIconData& kIcon)
                     {
                         const CAppSkillObjectBase* pkSkill = static_cast<const CAppLinkSkill&>(kLink).GetSkill();
                         if (!pkSkill)
                             return false;
                         // White is the starting colour, kept for any component that GetIconColour
                         // does not set. A link without a skill was left above with its icon
                         // unchanged.
                         float fR = 1.0f;
                         float fG = 1.0f;
                         float fB = 1.0f;
                         pkSkill->GetIconColour(fR, fG, fB);
                         kIcon.SetColor(NiColor(fR, fG, fB));
                         return true;
                     });
}
