/*
 * Holds the player's items and keeps the data items that display them. The map m_kItems, keyed by
 * serial, owns the items, while the bag, equipment and goods arrays only point to them. An item
 * also records its storage (0 bag, 1 equipment, 2 goods) and slot, which the placement methods
 * write together with the array entry. Removal therefore has to clear both the map and the arrays,
 * and deletion first drops the quick-slot links. The constructor creates the data items and the
 * destructor saves the layout before it tears anything down.
 */
#include "CAppInventorySystem.h"

#include <initializer_list>

#include "AppDataItemUtil.h"
#include "AppItemKind.h"
#include "AppItemRules.h"
#include "AppTextUtil.h"
#include "CAppIconData.h"
#include "CAppInventoryVisitor.h"
#include "CAppItemBase.h"
#include "CAppItemClasses.h"
#include "CAppQuickSlotSystem.h"
#include "CAppScalarData.h"
#include "CAppStructData.h"
#include "CmdMoveInvenTabItem.h"

namespace
{
// Indexed by view number. RemoveDataItems names entries 0 to 4 one by one, so a change of VIEW_CNT
// must be made there too.
const char* const s_apcViewChecks[CAppInventorySystem::VIEW_CNT] = {"DID_INVENUICHECKBTN1", "DID_INVENUICHECKBTN2",
                                                                    "DID_INVENUICHECKBTN3", "DID_INVENUICHECKBTN4",
                                                                    "DID_INVENUICHECKBTN5"};

bool IsConsumeOf(const CAppItemBase* pkItem, int32_t iKind, int16_t sIndex)
{
    // The null test comes first, so callers can pass empty slots. The cast makes a negative index
    // compare by its 16-bit pattern, -1 as 65535.
    return pkItem && NiIsKindOf(CAppItemConsume::ms_kTypeRecord, pkItem) && pkItem->GetItemType() == iKind &&
           pkItem->GetItemIndex() == static_cast<uint16_t>(sIndex);
}

// The order of kMembers becomes the order of the members in each row, so code that fills a row
// must follow it.
CAppStructListData* MakeStructList(const char* pcName, std::initializer_list<nsDataType> kMembers)
{
    auto* pkList = AppDataItemUtil::Make<CAppStructListData>(pcName, eSTRUCTLIST);
    if (!pkList)
        return nullptr;
    // Allocated only once the list exists, so the early return above has nothing to free.
    CAppStructLayout* pkLayout = new CAppStructLayout;
    for (nsDataType eType : kMembers)
        pkLayout->AddMember(eType);
    pkList->SetLayout(pkLayout);
    return pkList;
}

// "DID_INVENWEAPONSET" (the weapon-set radio button) asks for the set it shows.
class InventoryWeaponSetObserver : public CAppDataObserver
{
public:
    void OnNotify(int32_t, uint32_t, void*) override
    {
        // GetInstance would create a system when there is none; a notification must only reach an
        // existing one.
        if (CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer())
            pkInventory->OnWeaponSetChanged();
    }
};

// The quick slots drop their links to the item before it is deleted.
void DeleteInventoryItem(CAppItemBase* pkItem)
{
    if (CAppQuickSlotSystem* pkQuickSlots = CAppQuickSlotSystem::GetInstancePointer())
        pkQuickSlots->DropLinksOf(pkItem);
    delete pkItem;
}

void SetUInt(CAppDataItem* pkItem, uint32_t uiValue)
{
    // The data item members can be null, in which case the write is simply skipped.
    if (pkItem)
        pkItem->SetIntValue(uiValue);
}
} // namespace

CAppInventorySystem::CAppInventorySystem()
{
    // Set before CreateDataItems, so code reached from there finds this object and GetInstance
    // does not build a second one.
    ms_pkInstance = this;
    CreateDataItems();
}

CAppInventorySystem::~CAppInventorySystem()
{
    // Saving comes first because ClearAll deletes the items and empties the slots; Reset keeps the
    // same order.
    SaveLayout();
    ReleasePreviewView();
    ClearAll();
    RemoveDataItems();
    delete m_pkTabDropCommand;
}

CAppInventorySystem* CAppInventorySystem::GetInstance()
{
    // The result of new needs no variable, since the constructor stores itself in ms_pkInstance.
    if (!ms_pkInstance)
        new CAppInventorySystem();
    return ms_pkInstance;
}

uint32_t CAppInventorySystem::UIntOf(const CAppDataItem* pkItem)
{
    // The type is tested before the downcast. Null and other types give 0, which a caller cannot
    // tell from a stored 0.
    return pkItem && pkItem->IsDataType(eUINT) ? static_cast<const CAppUIntData*>(pkItem)->GetUInt() : 0;
}

void CAppInventorySystem::CreateDataItems()
{
    using namespace AppDataItemUtil;
    m_pkMoney = Make<CAppStringData>("DID_MONEY", eSTRING);
    m_pkBagIcons = Make<CAppIconListData>("DID_INVENITEMLIST", eICONLIST);
    m_pkEquipIcons = Make<CAppIconListData>("DID_INVENUIEQUIPSLOTLIST", eICONLIST);
    m_pkShellIcon = Make<CAppIconListData>("DID_INVENSHIPLINKSLOTLIST", eICONLIST);
    m_pkCrewIcon = Make<CAppIconListData>("DID_INVENCREWITEMSLOTLIST", eICONLIST);
    m_pkUseSlotCount = Make<CAppDataItem>("DID_INVENUSESLOTCOUNT", eUINT);
    m_pkMaxSlotCount = Make<CAppDataItem>("DID_INVENMAXSLOTCOUNT", eUINT);
    m_pkTabIndex = Make<CAppDataItem>("DID_INVEN_UITABINDEX", eUINT);
    m_pkWeaponSetItem = Make<CAppDataItem>("DID_INVENWEAPONSET", eUINT);
    for (int32_t i = 0; i < VIEW_CNT; ++i)
    {
        m_apkViewChecks[i] = Make<CAppDataItem>(s_apcViewChecks[i], eBOOL);
        // The remembered check state is written before the observers are attached below, so this
        // first write does not reach them as a change.
        if (m_apkViewChecks[i])
            m_apkViewChecks[i]->SetBoolValue(m_abViewChecked[i]);
    }
    AttachViewCheckObservers();
    // One icon entry per slot, so a slot number serves directly as the index into the list. The
    // shell and crew lists have a single entry each.
    if (m_pkBagIcons)
        m_pkBagIcons->SetSize(BAG_SLOT_CNT);
    if (m_pkEquipIcons)
        m_pkEquipIcons->SetSize(EQUIP_SLOT_CNT);
    if (m_pkShellIcon)
        m_pkShellIcon->SetSize(1);
    if (m_pkCrewIcon)
        m_pkCrewIcon->SetSize(1);
    m_pkGoodsList = MakeStructList("DID_COMMERCEITEMLIST", {eBOOL, eSTRING, eSTRING, eICON});
    m_pkShipList =
        MakeStructList("DID_AVATAR_HAVESHIPLIST", {eBOOL, eICON, eSTRING, eSTRING, eSTRING, eSTRING, eBOOL, eBOOL});
    // The ten rows are created once and stay; Reset walks the same rows 0 to 9, so both loops must
    // use the same count.
    for (int32_t i = 0; m_pkShipList && i < 10; ++i)
        m_pkShipList->AddStruct();
    SetMoney(0.0);
    SetUInt(m_pkUseSlotCount, 0);
    if (m_pkWeaponSetItem)
    {
        m_pkWeaponSetObserver = new InventoryWeaponSetObserver;
        m_pkWeaponSetItem->AddObserver(m_pkWeaponSetObserver);
    }
    SetUInt(m_pkMaxSlotCount, m_ucBagSlotCount);
    SetUInt(m_pkTabIndex, 0);
    // The weapon-set observer is attached by now, so anything it does must cope with a system
    // whose constructor is still running.
    SetUInt(m_pkWeaponSetItem, 0);
}

void CAppInventorySystem::RemoveDataItems()
{
    // The observer is detached before it is deleted, otherwise the data item would keep a dangling
    // pointer to it.
    if (m_pkWeaponSetItem && m_pkWeaponSetObserver)
        m_pkWeaponSetItem->RemoveObserver(m_pkWeaponSetObserver);
    delete m_pkWeaponSetObserver;
    m_pkWeaponSetObserver = nullptr;
    DeleteViewCheckObservers();
    const char* const apcNames[] = {"DID_MONEY",
                                    "DID_INVENITEMLIST",
                                    "DID_INVENUIEQUIPSLOTLIST",
                                    "DID_INVENSHIPLINKSLOTLIST",
                                    "DID_INVENCREWITEMSLOTLIST",
                                    "DID_INVENUSESLOTCOUNT",
                                    "DID_INVENMAXSLOTCOUNT",
                                    "DID_INVEN_UITABINDEX",
                                    "DID_INVENWEAPONSET",
                                    "DID_COMMERCEITEMLIST",
                                    "DID_AVATAR_HAVESHIPLIST",
                                    s_apcViewChecks[0],
                                    s_apcViewChecks[1],
                                    s_apcViewChecks[2],
                                    s_apcViewChecks[3],
                                    s_apcViewChecks[4]};
    // Entries pair with apcNames by position. The assertion below compares only the two lengths,
    // so a swapped order would go unnoticed.
    const CAppDataItem* const apkItems[] = {
        m_pkMoney,          m_pkBagIcons,       m_pkEquipIcons,     m_pkShellIcon,     m_pkCrewIcon, m_pkUseSlotCount,
        m_pkMaxSlotCount,   m_pkTabIndex,       m_pkWeaponSetItem,  m_pkGoodsList,     m_pkShipList, m_apkViewChecks[0],
        m_apkViewChecks[1], m_apkViewChecks[2], m_apkViewChecks[3], m_apkViewChecks[4]};
    static_assert(sizeof apcNames / sizeof apcNames[0] == sizeof apkItems / sizeof apkItems[0]);
    AppDataItemUtil::RemoveItems(apcNames, apkItems, static_cast<int>(sizeof apcNames / sizeof apcNames[0]));
}

// --- Look-ups ---

CAppItemBase* CAppInventorySystem::FindItemBySerial(uint16_t usSerial) const
{
    const auto kIt = m_kItems.find(usSerial);
    return kIt == m_kItems.end() ? nullptr : kIt->second;
}

CAppItemBase* CAppInventorySystem::FindItemByInvenIndex(uint8_t ucIndex) const
{
    // A linear walk in key order over all storages; if two items share the index, the one with the
    // lower key is returned.
    for (const auto& kEntry : m_kItems)
    {
        if (kEntry.second->GetInvenIndex() == ucIndex)
            return kEntry.second;
    }
    return nullptr;
}

// Searches worn items and goods as well as the bag and accepts any item class, unlike
// FindBagConsumable.
CAppItemBase* CAppInventorySystem::FindItemByKindAndIndex(int32_t iKind, int16_t sIndex) const
{
    for (const auto& kEntry : m_kItems)
    {
        if (kEntry.second->GetItemType() == iKind && kEntry.second->GetItemIndex() == static_cast<uint16_t>(sIndex))
            return kEntry.second;
    }
    return nullptr;
}

CAppItemBase* CAppInventorySystem::FindBagConsumable(int32_t iKind, int16_t sIndex) const
{
    // Slot order decides between several matching stacks: the one in the lowest slot wins.
    for (CAppItemBase* pkItem : m_apkBag)
    {
        if (IsConsumeOf(pkItem, iKind, sIndex))
            return pkItem;
    }
    return nullptr;
}

CAppItemBase* CAppInventorySystem::FindGoodsByInvenIndex(uint8_t ucIndex) const
{
    for (const auto& kEntry : m_kItems)
    {
        // The kind test keeps a non-commerce item with the same inventory index from being taken
        // for goods.
        if (kEntry.second->GetInvenIndex() == ucIndex && kEntry.second->GetItemType() == item_tbl_commerce)
            return kEntry.second;
    }
    return nullptr;
}

CAppItemBase* CAppInventorySystem::GetBagItem(uint16_t usSlot) const
{
    return usSlot < BAG_SLOT_CNT ? m_apkBag[usSlot] : nullptr;
}

CAppItemBase* CAppInventorySystem::GetEquipItem(int32_t iSlot) const
{
    return iSlot >= 0 && iSlot < EQUIP_SLOT_CNT ? m_apkEquip[iSlot] : nullptr;
}

CAppItemBase* CAppInventorySystem::GetGoodsItem(uint16_t usSlot) const
{
    return usSlot < GOODS_SLOT_CNT ? m_apkGoods[usSlot] : nullptr;
}

CAppItemBase* CAppInventorySystem::GetSlotItem(int32_t iStorage, uint16_t usSlot) const
{
    // Goods are not served here: storage 2 gives null, and GetGoodsItem reads that array.
    if (iStorage == 0)
        return GetBagItem(usSlot);
    if (iStorage == 1)
        return GetEquipItem(usSlot);
    return nullptr;
}

// Slots 0 to 11 return whatever lies there, while the pet slot and 14 to 17 also require the
// matching item class. GetEquipItem makes no such class test.
CAppItemBase* CAppInventorySystem::GetEquippedItem(int32_t iEquipSlot) const
{
    if (iEquipSlot >= 0 && iEquipSlot <= 11)
        return m_apkEquip[iEquipSlot];
    if (iEquipSlot == PET_SLOT)
        return GetEquippedPetItem();
    if (iEquipSlot >= 14 && iEquipSlot <= 17)
        return GetAccessoryItem(iEquipSlot);
    return nullptr;
}

CAppItemBase* CAppInventorySystem::GetEquippedPetItem() const
{
    CAppItemBase* pkItem = m_apkEquip[PET_SLOT];
    return pkItem && NiIsKindOf(CAppItemPet::ms_kTypeRecord, pkItem) ? pkItem : nullptr;
}

CAppItemBase* CAppInventorySystem::GetAccessoryItem(int32_t iSlot) const
{
    if (iSlot < 14 || iSlot > 17)
        return nullptr;
    CAppItemBase* pkItem = m_apkEquip[iSlot];
    return pkItem && NiIsKindOf(CAppItemAccessory::ms_kTypeRecord, pkItem) ? pkItem : nullptr;
}

// --- Counts and searches ---

uint16_t CAppInventorySystem::CountBagConsumable(int32_t iKind, int16_t sIndex) const
{
    uint32_t uiSum = 0;
    for (const CAppItemBase* pkItem : m_apkBag)
    {
        if (IsConsumeOf(pkItem, iKind, sIndex))
            uiSum += pkItem->GetAmount();
    }
    return static_cast<uint16_t>(uiSum);
}

bool CAppInventorySystem::HasItemAmount(int32_t iKind, int16_t sIndex, uint16_t usNeeded) const
{
    // Sum and comparison use 32 bits, so two stacks of 40000 still cover a need of 65535. A need
    // of 0 is always met. Items of any class count here, not just consumables.
    uint32_t uiSum = 0;
    for (const CAppItemBase* pkItem : m_apkBag)
    {
        if (pkItem && pkItem->GetItemType() == iKind && pkItem->GetItemIndex() == static_cast<uint16_t>(sIndex))
            uiSum += pkItem->GetAmount();
    }
    return uiSum >= usNeeded;
}

uint16_t CAppInventorySystem::FindFreeBagSlot() const
{
    // m_ucBagSlotCount is the number of usable slots, and the second test keeps the index inside
    // the array whatever that count says.
    for (uint16_t i = 0; i < m_ucBagSlotCount && i < BAG_SLOT_CNT; ++i)
    {
        if (!m_apkBag[i])
            return i;
    }
    return NO_SLOT;
}

uint16_t CAppInventorySystem::CountFreeBagSlots() const
{
    uint16_t usFree = 0;
    for (uint16_t i = 0; i < m_ucBagSlotCount && i < BAG_SLOT_CNT; ++i)
        usFree += m_apkBag[i] ? 0 : 1;
    return usFree;
}

int32_t CAppInventorySystem::FindFreeSlotInView(int32_t iView) const
{
    if (iView < 0 || iView >= VIEW_CNT)
        return -1;
    // A view is a block of VIEW_SLOT_CNT neighbouring slots: view 0 starts at slot 0, view 1 at
    // VIEW_SLOT_CNT. The usable slot count is not consulted, and failure is -1, not NO_SLOT.
    for (int32_t i = iView * VIEW_SLOT_CNT; i < (iView + 1) * VIEW_SLOT_CNT; ++i)
    {
        if (!m_apkBag[i])
            return i;
    }
    return -1;
}

uint16_t CAppInventorySystem::FindFreeGoodsSlot() const
{
    for (uint16_t i = 0; i < GOODS_SLOT_CNT; ++i)
    {
        if (!m_apkGoods[i])
            return i;
    }
    return NO_SLOT;
}

void CAppInventorySystem::ForEachBagItem(CAppInventoryVisitor& kVisitor) const
{
    for (CAppItemBase* pkItem : m_apkBag)
    {
        // A true result from Test ends the walk, so a visitor that must see the whole bag has to
        // keep returning false.
        if (pkItem && kVisitor.Test(pkItem))
            return;
    }
}

bool CAppInventorySystem::IsItemInUse(uint16_t usSerial) const
{
    const CAppItemBase* pkItem = FindItemBySerial(usSerial);
    if (!pkItem || pkItem->GetStorage() != 0 || pkItem->GetSlot() >= BAG_SLOT_CNT)
        return false;
    // Marks are stored per service and bag slot, not per item, so the serial was first turned into
    // a slot. One mark from any service is enough.
    for (const auto& aucRow : m_aaucInUse)
    {
        if (aucRow[pkItem->GetSlot()])
            return true;
    }
    return false;
}

// --- Placement primitives ---

void CAppInventorySystem::PlaceInBag(uint16_t usSlot, CAppItemBase* pkItem)
{
    if (usSlot >= BAG_SLOT_CNT)
        return;
    // The item's former slot is not cleared and a displaced item is neither deleted nor updated;
    // the caller must deal with both. Null empties the slot.
    m_apkBag[usSlot] = pkItem;
    if (pkItem)
    {
        pkItem->SetStorage(0);
        pkItem->SetSlot(usSlot);
    }
}

void CAppInventorySystem::PlaceInGoodsSlot(uint16_t usSlot, CAppItemBase* pkItem)
{
    if (usSlot >= GOODS_SLOT_CNT)
        return;
    m_apkGoods[usSlot] = pkItem;
    if (pkItem)
    {
        // Storage 2 marks the goods array, which GetSlotItem does not serve.
        pkItem->SetStorage(2);
        pkItem->SetSlot(usSlot);
    }
}

void CAppInventorySystem::PlaceInPetSlot(CAppItemBase* pkItem)
{
    // Null is ignored here, so this method cannot empty the pet slot, unlike the bag, goods,
    // accessory and equipment versions.
    if (!pkItem)
        return;
    m_apkEquip[PET_SLOT] = pkItem;
    pkItem->SetStorage(1);
    pkItem->SetSlot(PET_SLOT);
}

void CAppInventorySystem::PlaceInAccessorySlot(int32_t iSlot, CAppItemBase* pkItem)
{
    // The same range that GetAccessoryItem accepts; an item put elsewhere could not be read back
    // through it.
    if (iSlot < 14 || iSlot > 17)
        return;
    m_apkEquip[iSlot] = pkItem;
    if (pkItem)
    {
        pkItem->SetStorage(1);
        pkItem->SetSlot(static_cast<uint16_t>(iSlot));
    }
}

// With bCheckAmmo set, placing a weapon can also break the ammunition link of its weapon set. Null
// just empties the slot and leaves the links alone.
void CAppInventorySystem::PlaceInEquipSlot(int32_t iSlot, CAppItemBase* pkItem, bool bCheckAmmo)
{
    if (iSlot < 0 || iSlot >= EQUIP_SLOT_CNT)
        return;
    m_apkEquip[iSlot] = pkItem;
    if (!pkItem)
        return;
    pkItem->SetStorage(1);
    pkItem->SetSlot(static_cast<uint16_t>(iSlot));
    pkItem->SetParts(iSlot);
    // Only slots 4, 6 and 8 have an ammunition link to test; other slots and items that are not
    // weapons are finished here.
    if (!bCheckAmmo || !IsWeaponItemKind(pkItem->GetItemType()) || (iSlot != 4 && iSlot != 6 && iSlot != 8))
        return;
    // Maps the slot to its weapon set: 4 gives 0, 6 gives 1 and 8 gives 2.
    const int32_t iSet = (iSlot - 4) / 2;
    const AmmoLink& kLink = m_akAmmoLinks[iSet];
    if (kLink.m_iKind != item_tbl_bullet)
        return;
    // The link stores only a kind and an index, so a bullet from the bag must supply the item data
    // for the comparison. With none in the bag the link stays.
    const CAppItemBase* pkBullet = FindBagConsumable(item_tbl_bullet, kLink.m_sIndex);
    if (!pkBullet)
        return;
    // Bullets that do not fit the new weapon must not remain linked to its set.
    if (GetItemWeaponType(pkItem->GetItemType(), pkItem->GetItemData()) !=
        GetAmmoWeaponType(pkBullet->GetItemType(), pkBullet->GetItemData()))
        UnlinkAmmo(iSet);
}

bool CAppInventorySystem::AddToItemMap(CAppItemBase* pkItem)
{
    // On false the map has not taken the item, so it still belongs to the caller.
    if (!pkItem || m_kItems.count(pkItem->GetSerial()))
        return false;
    m_kItems.emplace(pkItem->GetSerial(), pkItem);
    return true;
}

void CAppInventorySystem::ClearSlotOf(const CAppItemBase* pkItem)
{
    // All arrays are searched by address instead of trusting the item's own storage and slot, so
    // stale or double entries go too. The item itself is not read.
    for (CAppItemBase*& pkSlot : m_apkBag)
        pkSlot = pkSlot == pkItem ? nullptr : pkSlot;
    for (CAppItemBase*& pkSlot : m_apkEquip)
        pkSlot = pkSlot == pkItem ? nullptr : pkSlot;
    for (CAppItemBase*& pkSlot : m_apkGoods)
        pkSlot = pkSlot == pkItem ? nullptr : pkSlot;
}

// Ownership passes to the caller. The item keeps its old storage and slot values, which DeleteItem
// relies on, and its in-use marks are left in place.
CAppItemBase* CAppInventorySystem::DetachItem(uint16_t usSerial)
{
    const auto kIt = m_kItems.find(usSerial);
    if (kIt == m_kItems.end())
        return nullptr;
    CAppItemBase* pkItem = kIt->second;
    m_kItems.erase(kIt);
    // A slot never outlives its item: the arrays point only into the map.
    ClearSlotOf(pkItem);
    return pkItem;
}

bool CAppInventorySystem::DeleteItem(uint16_t usSerial)
{
    CAppItemBase* pkItem = DetachItem(usSerial);
    if (!pkItem)
        return false;
    // Storage and slot are copied now because the item no longer exists when the marks are
    // cleared.
    const bool bBag = pkItem->GetStorage() == 0 && pkItem->GetSlot() < BAG_SLOT_CNT;
    const uint16_t usSlot = pkItem->GetSlot();
    DeleteInventoryItem(pkItem);
    if (bBag)
    {
        // Marks belong to the slot, so without this the next item placed there would count as in
        // use.
        for (auto& aucRow : m_aaucInUse)
            aucRow[usSlot] = 0;
    }
    return true;
}

// Needed after items have been given new serials, since the map still holds them under the old
// keys and FindItemBySerial would miss them.
void CAppInventorySystem::RebuildSerialMap()
{
    std::map<uint16_t, CAppItemBase*> kRekeyed;
    // Old key order decides who stays: if the items under keys 5 and 9 both now have serial 7, the
    // one from 5 is kept and the one from 9 deleted.
    for (const auto& kEntry : m_kItems)
    {
        // Two items claiming one serial: the later one is dropped from every slot and deleted.
        if (!kRekeyed.emplace(kEntry.second->GetSerial(), kEntry.second).second)
        {
            ClearSlotOf(kEntry.second);
            DeleteInventoryItem(kEntry.second);
        }
    }
    // The old map goes away with the local variable; it holds plain pointers, so no item is
    // deleted by that.
    m_kItems.swap(kRekeyed);
}

// --- Whole inventory ---

void CAppInventorySystem::ClearAll()
{
    // Items are deleted through the map alone, since it owns each of them once; the arrays below
    // are only set to null, as deleting through them would free items twice.
    for (auto& kEntry : m_kItems)
        DeleteInventoryItem(kEntry.second);
    m_kItems.clear();
    for (CAppItemBase*& pkSlot : m_apkBag)
        pkSlot = nullptr;
    for (CAppItemBase*& pkSlot : m_apkEquip)
        pkSlot = nullptr;
    for (CAppItemBase*& pkSlot : m_apkGoods)
        pkSlot = nullptr;
    for (auto& aucRow : m_aaucInUse)
        for (uint8_t& ucMark : aucRow)
            ucMark = 0;
    // Links name a kind and an index rather than an item, so deleting the items does not reset
    // them.
    for (AmmoLink& kLink : m_akAmmoLinks)
        kLink = AmmoLink();
}

// Empties the inventory but keeps the system and its data items, so the same object can be filled
// again. The destructor is what removes the data items.
void CAppInventorySystem::Reset()
{
    // Has to precede ClearAll, which empties the slots and deletes the items.
    SaveLayout();
    ClearAll();
    if (m_pkBagIcons)
        m_pkBagIcons->RemoveAll();
    if (m_pkEquipIcons)
        m_pkEquipIcons->RemoveAll();
    if (m_pkShellIcon)
        m_pkShellIcon->RemoveAll();
    if (m_pkCrewIcon)
        m_pkCrewIcon->RemoveAll();
    m_ucWeaponSlotsLocked = 0;
    m_ucServiceView = 0;
    ApplyPendingWeaponSet();
    DestroyPreviewShips();
    for (int32_t i = 0; i < 10; ++i)
        ResetShipRow(i);
    m_ucOpenViewCount = 1;
    m_iSelectedGoods = -1;
    // The windows are only forgotten, not deleted.
    for (UIObjectBase*& pkWindow : m_apkViewWindows)
        pkWindow = nullptr;
    SetUInt(m_pkTabIndex, 0);
    SetUInt(m_pkUseSlotCount, 0);
}

// --- Links ---

const CAppInventorySystem::AmmoLink& CAppInventorySystem::GetAmmoLink(int32_t iSet) const
{
    // Static, so the reference returned for an invalid set stays valid after the call.
    static const AmmoLink s_kNone;
    return iSet >= 0 && iSet < WEAPON_SET_CNT ? m_akAmmoLinks[iSet] : s_kNone;
}

void CAppInventorySystem::DetachLinkFromConsumables(CAppLinkObjectBase* pkLink, int32_t iKind, int16_t sIndex)
{
    // Several stacks can share the kind and index, so the loop does not stop at the first match.
    for (CAppItemBase* pkItem : m_apkBag)
    {
        if (IsConsumeOf(pkItem, iKind, sIndex))
            pkItem->RemoveLink(pkLink);
    }
}

// --- Service marks and flags ---

void CAppInventorySystem::MarkInUse(int32_t iUser, uint16_t usSerial)
{
    const CAppItemBase* pkItem = FindItemBySerial(usSerial);
    if (iUser < 0 || iUser >= SERVICE_CNT || !pkItem || pkItem->GetStorage() != 0 || pkItem->GetSlot() >= BAG_SLOT_CNT)
        return;
    // The mark goes to the slot the item occupies now; a second mark by the same service changes
    // nothing, as this is a flag and not a count.
    m_aaucInUse[iUser][pkItem->GetSlot()] = 1;
    RefreshBagSlot(pkItem->GetSlot());
}

void CAppInventorySystem::UnmarkInUse(int32_t iUser, uint16_t usSerial)
{
    // The slot is looked up afresh: an item marked in slot 3 that now lies in slot 8 gets the mark
    // of slot 8 cleared. Unmark before moving it.
    const CAppItemBase* pkItem = FindItemBySerial(usSerial);
    if (iUser < 0 || iUser >= SERVICE_CNT || !pkItem || pkItem->GetStorage() != 0 || pkItem->GetSlot() >= BAG_SLOT_CNT)
        return;
    m_aaucInUse[iUser][pkItem->GetSlot()] = 0;
    RefreshBagSlot(pkItem->GetSlot());
}

void CAppInventorySystem::SetServiceFlag(int32_t iService, uint8_t ucValue)
{
    if (iService >= 0 && iService < SERVICE_CNT)
        m_aucServiceFlags[iService] = ucValue;
}

uint8_t CAppInventorySystem::GetServiceFlag(int32_t iService) const
{
    // An unknown service reads as 0, the same as a flag set to 0.
    return iService >= 0 && iService < SERVICE_CNT ? m_aucServiceFlags[iService] : 0;
}

// --- Cooldowns ---

void CAppInventorySystem::StartCooldown(int32_t iGroup, float fDuration)
{
    // When the group's cooldown did not start, the items keep the cool time they already show.
    if (!m_kCooldowns.Start(iGroup, fDuration))
        return;
    for (uint16_t i = 0; i < BAG_SLOT_CNT; ++i)
    {
        CAppItemBase* pkItem = m_apkBag[i];
        // The cooldown is shared by the group, so each bag consumable in it is updated, not just
        // the one used.
        if (pkItem && pkItem->GetObjectKind() == GOK_ITEM_CONSUME && pkItem->GetCooldownGroup() == iGroup)
        {
            pkItem->SetCoolTime(fDuration, 0.0f);
            RefreshBagSlot(i);
        }
    }
}

// --- Money and weapon sets ---

void CAppInventorySystem::SetMoney(double dMoney)
{
    // The number is kept beside the text because the data item holds only the formatted string.
    m_dMoney = dMoney;
    if (m_pkMoney)
        m_pkMoney->SetText(MakeMoneyString(dMoney).GetText());
}

void CAppInventorySystem::SetWeaponSet(int32_t iSet)
{
    if (iSet < 0 || iSet >= WEAPON_SET_CNT)
        return;
    // The member is set before the data item, so an observer woken by that write already sees the
    // new set.
    m_iWeaponSet = iSet;
    SetUInt(m_pkWeaponSetItem, static_cast<uint32_t>(iSet));
}

void CAppInventorySystem::ApplyPendingWeaponSet()
{
    // NO_WEAPON_SET means nothing is waiting, which also makes a second call do nothing.
    if (m_iPendingWeaponSet == NO_WEAPON_SET)
        return;
    SetWeaponSet(m_iPendingWeaponSet);
    m_iPendingWeaponSet = NO_WEAPON_SET;
}
