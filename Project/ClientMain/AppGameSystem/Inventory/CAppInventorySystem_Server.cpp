// CAppInventorySystem: what the server's item messages and the character-data download change.
#include "CAppInventorySystem.h"

#include <algorithm>
#include <string>

#include "AppItemKind.h"
#include "AppItemRules.h"
#include "CAppItemBase.h"
#include "CAppItemClasses.h"
#include "CAppItemFactory.h"
#include "CAppServerItemRecord.h"

// Turns item records and item messages from the server into inventory changes. Items live in a map
// by serial and in one slot array per storage: 0 the bag, 1 the equipment, 2 the goods. A new item
// has its serial and target slot checked, then is mapped, then takes its slot; a refusal leaves
// both untouched. Later messages look the item up by serial or inventory index, change its place
// or amount, and refresh the icons, links and expiry entries that depend on it. Positions reported
// to the server are read from the item itself, so they are sent after placement.
bool CAppInventorySystem::PlaceNewItem(CAppItemBase* pkItem, int32_t iStorage, uint16_t usSlot)
{
    // A serial is held only once: a second item with a serial already in the map is refused before
    // anything changes.
    if (!pkItem || FindItemBySerial(pkItem->GetSerial()))
        return false;
    switch (iStorage)
    {
    case 0:
        // NO_SLOT asks for a free slot. The range test after it covers the search result as well
        // as a slot given by the caller.
        if (usSlot == NO_SLOT)
            usSlot = FindFreeBagSlot();
        if (usSlot >= BAG_SLOT_CNT || m_apkBag[usSlot])
            return false;
        AddToItemMap(pkItem);
        PlaceInBag(usSlot, pkItem);
        return true;
    case 1:
        // Equipment has no search for a free slot: the caller must name one, and a taken slot
        // refuses the item before it is mapped.
        if (usSlot >= EQUIP_SLOT_CNT || m_apkEquip[usSlot])
            return false;
        AddToItemMap(pkItem);
        PlaceInEquipSlot(usSlot, pkItem, false);
        return true;
    case 2:
        if (usSlot == NO_SLOT)
            usSlot = FindFreeGoodsSlot();
        if (usSlot >= GOODS_SLOT_CNT || m_apkGoods[usSlot])
            return false;
        AddToItemMap(pkItem);
        PlaceInGoodsSlot(usSlot, pkItem);
        return true;
    default:
        return false;
    }
}

// Moves a held item to a given bag slot. The old place is emptied before the target is filled, so
// a move onto the item's own slot ends with the item still there; the other order would clear the
// slot just filled. An unknown serial or a slot past the bag returns false with nothing changed.
bool CAppInventorySystem::MoveToBagSlot(uint16_t usSerial, uint16_t usSlot)
{
    CAppItemBase* pkItem = FindItemBySerial(usSerial);
    if (!pkItem || usSlot >= BAG_SLOT_CNT)
        return false;
    const uint16_t usOld = pkItem->GetSlot();
    // The slot is cleared directly only if it still holds this very item; otherwise ClearSlotOf
    // deals with the old place.
    if (pkItem->GetStorage() == 0 && usOld < BAG_SLOT_CNT && m_apkBag[usOld] == pkItem)
        m_apkBag[usOld] = nullptr;
    else
        ClearSlotOf(pkItem);
    // The item that held the slot and was not moved elsewhere is left without a place, never dangling.
    PlaceInBag(usSlot, pkItem);
    // The inventory index follows the bag slot, because other messages find the item by that
    // index.
    pkItem->SetInvenIndex(static_cast<uint8_t>(usSlot));
    return true;
}

void CAppInventorySystem::SetItemAmount(CAppItemBase* pkItem, uint16_t usAmount)
{
    if (!pkItem)
        return;
    pkItem->SetAmount(usAmount);
    // Only a bag item has its slot redrawn here; in another storage the number changes without a
    // refresh.
    if (pkItem->GetStorage() == 0)
        RefreshBagSlot(pkItem->GetSlot());
}

void CAppInventorySystem::ApplyBagSize(uint32_t uiSlots)
{
    if (uiSlots > BAG_SLOT_CNT)
        uiSlots = BAG_SLOT_CNT;
    // Rounds up to whole views: VIEW_SLOT_CNT slots need one view, one slot more needs two, and 0
    // slots need none.
    const uint32_t uiViews = (uiSlots + VIEW_SLOT_CNT - 1) / VIEW_SLOT_CNT;
    // Views are opened here but not closed, so a smaller size leaves the open ones open. The loop
    // ends only because OpenNextView raises m_ucOpenViewCount.
    while (m_ucOpenViewCount < uiViews && m_ucOpenViewCount < VIEW_CNT)
        OpenNextView();
    SetBagSlotCount(static_cast<uint8_t>(uiSlots));
}

// Builds an item from a server record, fills in its options and flags, and only then places it, so
// that the refreshes done while placing see a complete item. Returns null when the serial is
// already held, the factory gives nothing or AddItem refuses the place; in the last case the item
// is freed here.
CAppItemBase* CAppInventorySystem::CreateItemFromServer(const CAppServerItemRecord& kRecord)
{
    if (FindItemBySerial(kRecord.m_usSerial))
        return nullptr;
    CAppItemBase* pkItem = CAppItemFactory::GetInstance()->CreateItem(
        kRecord.m_usSerial, kRecord.m_ucInvenIndex, kRecord.m_iKind, kRecord.m_usIndex, kRecord.m_aucUpgrade,
        kRecord.m_iExpiry, kRecord.m_iAmount, 0);
    if (!pkItem)
        return nullptr;
    // The item holds five seal and ten fusion slots; a larger count from the server is cut to them.
    const int32_t iSeals = std::clamp<int32_t>(kRecord.m_iSealCount, 0, CAppServerItemRecord::SEAL_CNT);
    // The clamped count also bounds the loop below: a record count of 9 becomes 5, and -1 becomes
    // 0.
    pkItem->SetSealOptionCount(&iSeals);
    for (int32_t i = 0; i < iSeals; ++i)
        pkItem->SetSealOption(i, kRecord.m_aaucSeals[i]);
    if (kRecord.m_iKind == item_tbl_pet && kRecord.m_pucPetRecord)
        pkItem->SetPetRecord(kRecord.m_pucPetRecord);
    const int32_t iFusions = std::clamp<int32_t>(kRecord.m_iFusionCount, 0, CAppServerItemRecord::FUSION_CNT);
    pkItem->SetFusionOptionCount(&iFusions);
    // Any count above 0 copies all ten fusion entries, not just the counted ones: a count of 3 is
    // stored as 3, yet ten slots are written.
    if (kRecord.m_iFusionCount > 0)
    {
        for (int32_t i = 0; i < CAppServerItemRecord::FUSION_CNT; ++i)
        {
            pkItem->SetFusionOption(i, kRecord.m_aaiFusionPairs[i][0], kRecord.m_aaiFusionPairs[i][1],
                                    kRecord.m_aiFusionValue1[i], kRecord.m_aiFusionValue2[i],
                                    kRecord.m_auiFusionValue3[i]);
            pkItem->SetFusionOptionValue(i, kRecord.m_aiFusionExtra[i]);
        }
    }
    pkItem->SetStateFlag(kRecord.m_ucBound);
    if (!AddItem(kRecord.m_iStorage, kRecord.m_iSlot, pkItem))
    {
        // AddItem places only what it also maps: nothing points at the refused item.
        delete pkItem;
        return nullptr;
    }
    CAppInventoryQuickSlotServices::Get().RefreshQuickSlots(pkItem);
    // An item that arrives with its time running gets its expiry warnings where it was placed.
    if (pkItem->GetExpiryState() == 1)
        CAppInventoryExpiryServices::Get().LearnExpiry(pkItem->GetStorage(), pkItem->GetSlot(), *pkItem);
    return pkItem;
}

// Places a new item by storage and class. A negative slot lets the client choose in the bag, among
// the goods and for a ring; ordinary equipment needs an exact slot. On false the item is neither
// mapped nor placed and still belongs to the caller.
bool CAppInventorySystem::AddItem(int32_t iStorage, int32_t iSlot, CAppItemBase* pkItem)
{
    if (!pkItem || FindItemBySerial(pkItem->GetSerial()))
        return false;
    switch (iStorage)
    {
    case 0:
    {
        const bool bFree = iSlot < 0;
        const uint16_t usSlot = bFree ? FindFreeBagSlot() : static_cast<uint16_t>(iSlot);
        if (usSlot >= BAG_SLOT_CNT || !PlaceNewBagItem(usSlot, pkItem))
            return false;
        // A slot chosen here is not yet known to the server, so it is reported; a bag slot the
        // server named itself is not sent back.
        if (bFree)
            SendPosition(*pkItem);
        return true;
    }
    case 1:
        if (NiIsKindOf(CAppItemEquip::ms_kTypeRecord, pkItem))
        {
            if (iSlot < 0 || iSlot >= EQUIP_SLOT_CNT || m_apkEquip[iSlot])
                return false;
            AddToItemMap(pkItem);
            PlaceInEquipSlot(iSlot, pkItem, true);
            RefreshEquipSlotAndAmmo(iSlot);
            return true;
        }
        if (NiIsKindOf(CAppItemAccessory::ms_kTypeRecord, pkItem))
            return EquipAccessory(iSlot, pkItem);
        if (NiIsKindOf(CAppItemPet::ms_kTypeRecord, pkItem))
        {
            // There is a single pet slot, so iSlot is not looked at, and a pet already there
            // refuses the new one.
            if (m_apkEquip[PET_SLOT])
                return false;
            AddToItemMap(pkItem);
            PlaceInPetSlot(pkItem);
            RefreshPetIcon();
            return true;
        }
        return false;
    case 2:
    {
        if (!NiIsKindOf(CAppItemCommerce::ms_kTypeRecord, pkItem))
            return false;
        const uint16_t usSlot = iSlot < 0 ? FindFreeGoodsSlot() : static_cast<uint16_t>(iSlot);
        if (usSlot >= GOODS_SLOT_CNT || m_apkGoods[usSlot])
            return false;
        AddToItemMap(pkItem);
        PlaceGoodsIfFree(usSlot, pkItem);
        // Unlike in the bag, the position is sent also when the record named the slot.
        SendPosition(*pkItem);
        return true;
    }
    default:
        return false;
    }
}

// Finds the slot from the accessory's part: part 0 goes to slot 14 and part 1 to slot 15, whatever
// iSlot says, while part 2, a ring, has slots 16 and 17. The item is mapped only once a free
// target is settled.
bool CAppInventorySystem::EquipAccessory(int32_t iSlot, CAppItemBase* pkItem)
{
    int32_t iTarget = -1;
    switch (AccessoryPartOf(pkItem))
    {
    case 0:
    case 1:
    {
        const int32_t iPartSlot = 14 + AccessoryPartOf(pkItem);
        if (m_apkEquip[iPartSlot])
            return false;
        iTarget = iPartSlot;
        break;
    }
    case 2:
        // Slot 16 is taken as named and any other non-negative number means 17, so an iSlot of 3
        // ends in 17. A negative one takes 16 if it is free, then 17, and fails when both are
        // taken.
        if (iSlot >= 0)
            iTarget = iSlot == 16 ? 16 : 17;
        else if (!m_apkEquip[16])
            iTarget = 16;
        else if (!m_apkEquip[17])
            iTarget = 17;
        else
            return false;
        // A named ring slot that is taken would leave its item without a place: refused.
        if (m_apkEquip[iTarget])
            return false;
        break;
    default:
        // Another part has no slot: the item is not held.
        return false;
    }
    AddToItemMap(pkItem);
    PlaceInAccessorySlot(iTarget, pkItem);
    RefreshAccessorySlot(iTarget);
    return true;
}

bool CAppInventorySystem::PlaceNewBagItem(uint16_t usSlot, CAppItemBase* pkItem)
{
    // AddToItemMap stands last because it is the one test that changes something: a failure before
    // it leaves the map as it was.
    if (!pkItem || usSlot >= BAG_SLOT_CNT || m_apkBag[usSlot] || !AddToItemMap(pkItem))
        return false;
    PlaceInBag(usSlot, pkItem);
    RefreshBagSlot(usSlot);
    // A new stack can change what the crew highlights, the shell icon and the ammunition icons
    // show, so the display belonging to its kind is redrawn.
    const int32_t iKind = pkItem->GetItemType();
    if (iKind == item_tbl_consume && static_cast<int16_t>(pkItem->GetItemIndex()) == m_sCrewItem)
        RefreshCrewHighlights();
    else if (iKind == item_tbl_shell)
        RefreshShellIcon();
    else if (iKind == item_tbl_bullet)
        for (int32_t iSet = 0; iSet < WEAPON_SET_CNT; ++iSet)
            RefreshAmmoIcon(iSet);
    return true;
}

// Takes an item out in a fixed order: its expiry entry, its slot, the links no remaining stack
// backs, the quick slots and the dock, and the item itself last. Storage, slot, kind and index are
// copied beforehand. An unknown serial returns false.
bool CAppInventorySystem::RemoveItem(uint16_t usSerial)
{
    CAppItemBase* pkItem = FindItemBySerial(usSerial);
    if (!pkItem)
        return false;
    const int32_t iStorage = pkItem->GetStorage();
    const uint16_t usSlot = pkItem->GetSlot();
    if (pkItem->GetExpiryState() == 1)
        CAppInventoryExpiryServices::Get().ForgetExpiry(iStorage, usSlot);
    const int32_t iKind = pkItem->GetItemType();
    const int16_t sIndex = static_cast<int16_t>(pkItem->GetItemIndex());
    if (iStorage == 1)
    {
        ClearEquipPlace(pkItem);
    }
    else if (iStorage == 2)
    {
        if (usSlot < GOODS_SLOT_CNT && m_apkGoods[usSlot] == pkItem)
            m_apkGoods[usSlot] = nullptr;
        RefreshGoodsRow(usSlot);
    }
    else if (usSlot < BAG_SLOT_CNT && m_apkBag[usSlot] == pkItem)
    {
        // The slot has to be empty before the searches below, or FindBagConsumable could find the
        // very stack being removed and keep its link alive.
        m_apkBag[usSlot] = nullptr;
        RefreshBagSlot(usSlot);
        // The bag no longer holds this stack: what remains decides whether a link stays.
        if (iKind == item_tbl_consume && sIndex == m_sCrewItem)
        {
            // With two stacks of the crew item, removing one only refreshes the highlights;
            // removing the last clears the crew item.
            if (FindBagConsumable(iKind, sIndex))
                RefreshCrewHighlights();
            else
                ClearCrewItem();
        }
        else if (iKind == item_tbl_shell)
        {
            // sIndex is signed, so an index of 40000 sits in it as -25536; the cast turns it back
            // into 40000 before it meets the link.
            if (static_cast<uint16_t>(sIndex) == m_usShellLink && !FindBagConsumable(iKind, sIndex))
            {
                UnlinkShell();
                SetShellLink(NO_SHELL);
            }
            RefreshShellIcon();
        }
        else if (iKind == item_tbl_bullet || iKind == item_tbl_bait)
        {
            if (!FindBagConsumable(iKind, sIndex))
            {
                for (int32_t iSet = 0; iSet < WEAPON_SET_CNT; ++iSet)
                {
                    // Both kind and index must match, so weapon sets linked to other ammunition
                    // keep their links.
                    if (m_akAmmoLinks[iSet].m_iKind == iKind && m_akAmmoLinks[iSet].m_sIndex == sIndex)
                        UnlinkAmmo(iSet);
                }
            }
            for (int32_t iSet = 0; iSet < WEAPON_SET_CNT; ++iSet)
                RefreshAmmoIcon(iSet);
        }
    }
    // The quick slots and the dock are handed the item itself, so they come before DeleteItem;
    // after it only the copied storage and slot are used.
    CAppInventoryQuickSlotServices::Get().OnItemGone(*pkItem);
    if (iStorage != 1 && NiIsKindOf(CAppItemShipEquip::ms_kTypeRecord, pkItem) &&
        CAppInventoryWorldServices::Get().IsDockWorld())
        CAppInventoryEquipmentServices::Get().ForgetDockItem(*pkItem);
    DeleteItem(usSerial);
    if (iStorage == 0 && usSlot < BAG_SLOT_CNT)
        RefreshBagSlot(usSlot);
    return true;
}

// Carries out a move the server has decided: fill the new place, empty the old one, then report
// the position. Each refusal comes before the item is changed. Goods are not a target here, but an
// item may come from there into the bag.
bool CAppInventorySystem::ApplyMoveResult(int32_t iStorage, uint16_t usSerial, int32_t iSlot)
{
    CAppItemBase* pkItem = FindItemBySerial(usSerial);
    if (!pkItem)
        return false;
    const int32_t iOldStorage = pkItem->GetStorage();
    const uint16_t usOldSlot = pkItem->GetSlot();
    const bool bExpiring = pkItem->GetExpiryState() == 1;
    if (iStorage == 1)
    {
        if (iSlot < 0 || iSlot >= EQUIP_SLOT_CNT)
            return false;
        if (NiIsKindOf(CAppItemEquip::ms_kTypeRecord, pkItem))
        {
            if (RecordBindsOnEquip(pkItem))
                pkItem->SetStateFlag(1);
            PlaceInEquipSlot(iSlot, pkItem, true);
            RefreshEquipSlotAndAmmo(iSlot);
        }
        else if (NiIsKindOf(CAppItemAccessory::ms_kTypeRecord, pkItem))
        {
            // Accessories fit only slots 14 to 17. The test comes before the bind flag, so a
            // refused item is not bound.
            if (iSlot < 14 || iSlot > 17)
                return false;
            if (RecordBindsOnEquip(pkItem))
                pkItem->SetStateFlag(1);
            PlaceInAccessorySlot(iSlot, pkItem);
            RefreshAccessorySlot(iSlot);
        }
        else if (NiIsKindOf(CAppItemPet::ms_kTypeRecord, pkItem))
        {
            PlaceInPetSlot(pkItem);
            RefreshPetIcon();
        }
        else
        {
            return false;
        }
    }
    else if (iStorage == 0)
    {
        const uint16_t usSlot = iSlot < 0 ? FindFreeBagSlot() : static_cast<uint16_t>(iSlot);
        if (usSlot >= BAG_SLOT_CNT)
            return false;
        // An item the server put over another leaves that one without a place rather than two in one slot.
        PlaceInBag(usSlot, pkItem);
        RefreshBagSlot(usSlot);
    }
    else
    {
        return false;
    }
    if (bExpiring)
        CAppInventoryExpiryServices::Get().LearnExpiry(pkItem->GetStorage(), pkItem->GetSlot(), *pkItem);
    // The old place empties when it still holds this item (a commerce slot too).
    const bool bMoved = iOldStorage != pkItem->GetStorage() || usOldSlot != pkItem->GetSlot();
    // Without bMoved, a move onto the same place would clear the slot just filled. The pointer
    // comparison skips an old slot that no longer holds this item.
    if (bMoved && iOldStorage == 1 && usOldSlot < EQUIP_SLOT_CNT && m_apkEquip[usOldSlot] == pkItem)
    {
        m_apkEquip[usOldSlot] = nullptr;
        // The old slot may have shown equipment or an accessory, so both refreshes run.
        RefreshEquipSlotAndAmmo(usOldSlot);
        RefreshAccessorySlot(usOldSlot);
        if (usOldSlot == PET_SLOT)
            RefreshPetIcon();
    }
    else if (bMoved && iOldStorage == 0 && usOldSlot < BAG_SLOT_CNT && m_apkBag[usOldSlot] == pkItem)
    {
        m_apkBag[usOldSlot] = nullptr;
        RefreshBagSlot(usOldSlot);
    }
    else if (bMoved && iOldStorage == 2 && usOldSlot < GOODS_SLOT_CNT && m_apkGoods[usOldSlot] == pkItem)
    {
        m_apkGoods[usOldSlot] = nullptr;
        RefreshGoodsRow(usOldSlot);
    }
    // The new place was learnt above. A move from bag slot 3 to equipment slot 5 now drops the
    // entry for storage 0, slot 3; without a move this would drop the entry just learnt.
    if (bMoved && bExpiring)
        CAppInventoryExpiryServices::Get().ForgetExpiry(iOldStorage, usOldSlot);
    SendPosition(*pkItem);
    return true;
}

// Applies a new total, not a difference. An unknown index or an item that does not stack returns
// false. A stackable item outside the consume, quest and material classes keeps its amount but
// still reaches the messages and returns true.
bool CAppInventorySystem::SetItemAmount(int32_t iReason, uint8_t ucInvenIndex, uint16_t usAmount)
{
    CAppItemBase* pkItem = FindItemByInvenIndex(ucInvenIndex);
    if (!pkItem || GetItemMaxStack(pkItem->GetItemType(), pkItem->GetItemData()) <= 1)
        return false;
    // Read before the change because the pickup message shows the gain: 5 before and 8 now gives
    // 3.
    const uint16_t usOld = pkItem->GetAmount();
    const int32_t iKind = pkItem->GetItemType();
    if (NiIsKindOf(CAppItemConsume::ms_kTypeRecord, pkItem))
    {
        pkItem->SetAmount(usAmount);
        if (iKind == item_tbl_consume && static_cast<int16_t>(pkItem->GetItemIndex()) == m_sCrewItem)
            RefreshCrewHighlights();
        else if (iKind == item_tbl_shell)
            RefreshShellIcon();
        else if (iKind == item_tbl_bullet || iKind == item_tbl_bait)
            for (int32_t iSet = 0; iSet < WEAPON_SET_CNT; ++iSet)
                RefreshAmmoIcon(iSet);
        CAppInventoryQuickSlotServices::Get().RefreshQuickSlots(pkItem);
    }
    else if (NiIsKindOf(CAppItemQuest::ms_kTypeRecord, pkItem) || NiIsKindOf(CAppItemMaterial::ms_kTypeRecord, pkItem))
    {
        pkItem->SetAmount(usAmount);
    }
    const char* pcName = pkItem->GetName();
    if (iReason == 10 && CAppInventoryWindowServices::Get().IsItemLootingShown())
        CAppInventoryMessageServices::Get().ShowMessage(
            "ITEMPICKUP_MSG2", {pcName ? pcName : "", std::to_string(static_cast<uint16_t>(usAmount - usOld))});
    else if (iReason == 37)
        CAppInventoryMessageServices::Get().ShowMessage("ITEMPICKUP_MSG3", {pcName ? pcName : ""});
    if (pkItem->GetStorage() == 0)
        RefreshBagSlot(pkItem->GetSlot());
    return true;
}

bool CAppInventorySystem::SetGoodsAmount(uint8_t ucInvenIndex, uint16_t usAmount)
{
    CAppItemBase* pkItem = FindGoodsByInvenIndex(ucInvenIndex);
    if (!pkItem || GetItemMaxStack(pkItem->GetItemType(), pkItem->GetItemData()) <= 1)
        return false;
    // Only a commerce item takes the new amount; the goods row is refreshed either way.
    if (NiIsKindOf(CAppItemCommerce::ms_kTypeRecord, pkItem))
        pkItem->SetAmount(usAmount);
    RefreshGoodsRow(pkItem->GetSlot());
    return true;
}

void CAppInventorySystem::SetItemExpiryByInvenIndex(uint8_t ucInvenIndex, int32_t iExpiry)
{
    if (CAppItemBase* pkItem = FindItemByInvenIndex(ucInvenIndex))
    {
        pkItem->SetExpiryTime(iExpiry);
        if (pkItem->GetStorage() == 0)
            RefreshBagSlot(pkItem->GetSlot());
    }
}

void CAppInventorySystem::ReportAllItemPositions()
{
    // Entries are dereferenced without a test, so the map must not hold a null item.
    for (const auto& kEntry : m_kItems)
        SendPosition(*kEntry.second);
}

// Takes storage and slot from the item, so a caller must have placed it first, or the old position
// goes out.
void CAppInventorySystem::SendPosition(const CAppItemBase& kItem) const
{
    CAppInventoryNetServices::Get().SendItemPosition(kItem.GetStorage(), kItem.GetSlot(),
                                                     static_cast<uint8_t>(kItem.GetItemType()), kItem.GetItemIndex(),
                                                     kItem.GetSerial());
}
