// CAppInventorySystem: the client's copy of everything the character carries. The item map (serial -> item)
// owns the items; the bag (0-119), equipment (0-17) and commerce (0-8) slot arrays point into it, and each item
// records its own (storage, slot). Beside them: the ammunition links of the three weapon sets, the shell and crew
// links, the money text, the in-use marks of the service windows, the service flags, the item cooldown groups,
// the bag's size and views, and the data items the inventory window shows ("DID_INVEN...", "DID_MONEY").
//
// Placement primitives neither refresh the display nor talk to the server: the callers that move items do both.
// Out-of-range slots read as null and are ignored on write; nothing here reports an error to the player.
// Created on first use. Main thread only.
#pragma once

#include <cstdint>
#include <map>

#include "AppSingletonBase.h"
#include "CAppItemCooldownTable.h"

class CAppBoolData;
class CAppDataItem;
class CAppIconData;
class CAppIconListData;
class CAppInventoryVisitor;
class CAppItemBase;
class CAppLinkObjectBase;
class CAppStringData;
class CAppUIntData;
class UICheckButton;
class UIIconArray;
class UIObjectBase;

class CAppInventorySystem : public AppSingletonBase<CAppInventorySystem>
{
public:
    enum : int32_t
    {
        BAG_SLOT_CNT = 120,
        EQUIP_SLOT_CNT = 18,
        GOODS_SLOT_CNT = 9,
        VIEW_CNT = 5,
        VIEW_SLOT_CNT = 24,
        SERVICE_CNT = 12,
        WEAPON_SET_CNT = 3,
        NO_WEAPON_SET = 3,
        PET_SLOT = 12,
        NO_KIND = 48
    };
    static constexpr uint16_t NO_SLOT = 0xFFFF;
    static constexpr uint16_t NO_SHELL = 0xFFFF;

    // An ammunition link of a weapon set: {item kind, item index}, {48, -1} when nothing is linked.
    struct AmmoLink
    {
        int32_t m_iKind = NO_KIND;
        int16_t m_sIndex = -1;
    };

    CAppInventorySystem();
    ~CAppInventorySystem() override;
    static CAppInventorySystem* GetInstance();

    // --- Look-ups (null when nothing matches) ---
    CAppItemBase* FindItemBySerial(uint16_t usSerial) const;
    // The first item (serial order) with that inventory index.
    CAppItemBase* FindItemByInvenIndex(uint8_t ucIndex) const;
    CAppItemBase* FindItemByKindAndIndex(int32_t iKind, int16_t sIndex) const;
    // The first bag consumable (slot 0 upwards) of that type.
    CAppItemBase* FindBagConsumable(int32_t iKind, int16_t sIndex) const;
    // The commerce goods item with that inventory index.
    CAppItemBase* FindGoodsByInvenIndex(uint8_t ucIndex) const;
    CAppItemBase* GetBagItem(uint16_t usSlot) const;
    CAppItemBase* GetEquipItem(int32_t iSlot) const;
    CAppItemBase* GetGoodsItem(uint16_t usSlot) const;
    // Storage 0 bag, 1 equipment; anything else null.
    CAppItemBase* GetSlotItem(int32_t iStorage, uint16_t usSlot) const;
    // 0-11 the equipment slot, 12 the pet, 14-17 the accessories, anything else null.
    CAppItemBase* GetEquippedItem(int32_t iEquipSlot) const;
    CAppItemBase* GetEquippedPetItem() const;
    CAppItemBase* GetAccessoryItem(int32_t iSlot) const;

    // --- Counts and searches ---
    uint16_t CountBagConsumable(int32_t iKind, int16_t sIndex) const;
    bool HasItemAmount(int32_t iKind, int16_t sIndex, uint16_t usNeeded) const;
    bool HasSameConsumable(int32_t iKind, int16_t sIndex) const { return FindBagConsumable(iKind, sIndex) != nullptr; }
    // The lowest empty usable bag slot, NO_SLOT when the usable slots are full.
    uint16_t FindFreeBagSlot() const;
    uint16_t CountFreeBagSlots() const;
    // The lowest empty slot of view 0-4, -1 for another view or a full one.
    int32_t FindFreeSlotInView(int32_t iView) const;
    uint16_t FindFreeGoodsSlot() const;
    uint8_t GetBagSlotCount() const { return m_ucBagSlotCount; }
    uint8_t GetOpenViewCount() const { return m_ucOpenViewCount; }
    uint32_t GetItemCount() const { return static_cast<uint32_t>(m_kItems.size()); }
    // The visitor sees each occupied bag slot's item, slot 0 upwards, until it answers true.
    void ForEachBagItem(CAppInventoryVisitor& kVisitor) const;
    bool IsItemInUse(uint16_t usSerial) const;

    // --- Placement primitives ---
    void PlaceInBag(uint16_t usSlot, CAppItemBase* pkItem);
    void PlaceInGoodsSlot(uint16_t usSlot, CAppItemBase* pkItem);
    void PlaceInPetSlot(CAppItemBase* pkItem);
    void PlaceInAccessorySlot(int32_t iSlot, CAppItemBase* pkItem);
    // With bCheckAmmo, a weapon put into a set's main slot (4, 6, 8) releases that set's bullet link when a bag
    // bullet of the linked index exists and its class differs from the weapon's.
    void PlaceInEquipSlot(int32_t iSlot, CAppItemBase* pkItem, bool bCheckAmmo);
    // Takes the item over; false (the caller keeps it) when its serial is already held.
    bool AddToItemMap(CAppItemBase* pkItem);
    // Removes the item from its slot and the map and deletes it; false for an unknown serial.
    bool DeleteItem(uint16_t usSerial);
    // Takes the item out of the map without deleting it (its slot is emptied); the caller owns it.
    CAppItemBase* DetachItem(uint16_t usSerial);
    // Re-keys the map after the server renumbered the items: every held item under its current serial.
    void RebuildSerialMap();

    // --- Server updates ---
    // Takes over a new item at (storage, slot): storage 0 the bag (NO_SLOT: the first free usable slot), 1 the
    // equipment, 2 the commerce slots. False, the caller keeping the item, for a held serial, another storage, a
    // slot out of range or already taken.
    bool PlaceNewItem(CAppItemBase* pkItem, int32_t iStorage, uint16_t usSlot);
    // The item moves to the bag slot (its old bag slot empties when it still holds it); false for an unknown
    // serial or a slot outside the bag.
    bool MoveToBagSlot(uint16_t usSerial, uint16_t usSlot);
    // A held item's new amount, shown at once when it lies in the bag.
    void SetItemAmount(CAppItemBase* pkItem, uint16_t usAmount);
    // The bag's usable slot count from the server: views open until they hold it, then SetBagSlotCount.
    void ApplyBagSize(uint32_t uiSlots);

    // --- Whole inventory ---
    // Deletes every item, empties the slots and releases the three ammunition links (shell and crew stay).
    void ClearAll();
    // The log-out reset: layout saved, items cleared, views back to one, weapon set settled, tab index 0.
    void Reset();

    // --- Links ---
    const AmmoLink& GetAmmoLink(int32_t iSet) const;
    void SetAmmoLink(int32_t iSet, int32_t iKind, int16_t sIndex);
    void UnlinkAmmo(int32_t iSet);
    uint16_t GetShellLink() const { return m_usShellLink; }
    void SetShellLink(uint16_t usIndex) { m_usShellLink = usIndex; }
    int16_t GetCrewItem() const { return m_sCrewItem; }
    void SetCrewItem(int16_t sIndex) { m_sCrewItem = sIndex; }
    // Every bag consumable of the type drops the link (the link object is going away).
    void DetachLinkFromConsumables(CAppLinkObjectBase* pkLink, int32_t iKind, int16_t sIndex);

    // --- Service marks and flags ---
    void MarkInUse(int32_t iUser, uint16_t usSerial);
    void UnmarkInUse(int32_t iUser, uint16_t usSerial);
    void SetServiceFlag(int32_t iService, uint8_t ucValue);
    uint8_t GetServiceFlag(int32_t iService) const;

    // --- Cooldowns ---
    const CAppItemCooldownTable& GetCooldownTable() const { return m_kCooldowns; }
    // Starts the group and shows it on the bag's consumables of that group; a group outside 0-19 starts nothing.
    void StartCooldown(int32_t iGroup, float fDuration);

    // --- Money and weapon sets ---
    void SetMoney(double dMoney);
    double GetMoney() const { return m_dMoney; }
    int32_t GetWeaponSet() const { return m_iWeaponSet; }
    void SetWeaponSet(int32_t iSet);
    int32_t GetPendingWeaponSet() const { return m_iPendingWeaponSet; }
    void SetPendingWeaponSet(int32_t iSet) { m_iPendingWeaponSet = iSet; }
    // A pending set becomes the current one.
    void ApplyPendingWeaponSet();

    // --- Views ---
    // One more bag view (at most five).
    void OpenNextView();
    // The bag's usable slot count (at most 120); the last open view's check button goes on.
    void SetBagSlotCount(uint8_t ucCount);
    uint8_t GetOpenMode() const { return m_ucOpenMode; }
    int32_t GetCurrentPage() const { return m_iCurrentPage; }
    // Cell j of view v's icon array is usable: in view-window mode when v * 24 + j is below the slot count, in
    // one-window mode (the first array shows the current page) when j is below the count less the page start.
    bool IsBagCellEnabled(int32_t iView, int32_t iCell) const;
    void SelectPage(int32_t iPage);
    void SetOpenMode(uint8_t ucMode) { m_ucOpenMode = ucMode ? 1 : 0; }
    bool IsViewChecked(int32_t iView) const;
    void SetViewChecked(int32_t iView, bool bChecked);

    // --- Window ---
    // Binds the five view windows ("UID_CHARINVENVIEW" ... "UID_CHARINVEN5VIEW"), their tab buttons and icon
    // arrays found in the UI (windows hidden, tabs shown for the open views), shows the character panel, then
    // reads the saved layout.
    void InitWindow();
    // Cells of the icon arrays are enabled while their bag slot is usable: in view-window mode (bMulti) the running
    // slot across the five arrays, in one window the first array's cells of the current page.
    void EnableBagCells(bool bMulti);
    // A view's check changed: in view-window mode its window shows or hides; in one window a check selects the
    // page (an uncheck of the current page keeps it).
    void OnViewCheckChanged(int32_t iView, bool bChecked);
    void ShowViewByIndex(int32_t iView, bool bShow);
    // The view's check goes off and its window hides.
    void UncheckViewButton(int32_t iView);
    // The first view's panel switches between the character's equipment (weapon set, hat and cloak switches) and
    // the ship's shell and crew slots.
    void ToggleEquipPanel();
    bool IsCharacterPanelShown() const { return m_bCharacterPanel; }
    // The owned-ship preview's rotation flag.
    void ToggleShipPreviewRotation() { m_bShipPreviewRotation = !m_bShipPreviewRotation; }
    bool IsShipPreviewRotating() const { return m_bShipPreviewRotation; }
    // Shows or hides the inventory: one window, or in view-window mode the first view with every checked view;
    // the ship window follows the inventory while it is shown. True when the inventory is now shown; false also
    // without a bound first view.
    bool ToggleWindow();
    bool IsWindowShown() const;
    UIIconArray* GetIconArray(int32_t iView) const;
    UIObjectBase* GetViewWindow(int32_t iView) const
    {
        return iView >= 0 && iView < VIEW_CNT ? m_apkViewWindows[iView] : nullptr;
    }
    // "UID_CHARINVENVIEW" ... "UID_CHARINVEN5VIEW"; null outside 0-4.
    static const char* GetViewWindowName(int32_t iView);
    // One view window (null unbinds); the window is held, not owned.
    void BindViewWindow(int32_t iView, UIObjectBase* pkWindow);
    // "UI.ini" in the settings folder: per open view its rectangle and whether it was open, and the open mode. A
    // window off the screen (left or top outside it, top above 70, right or bottom past it) is kept at (0, 70)
    // with its own size.
    void SaveLayout();
    void SaveLayout(const char* pcFile);
    // Only when the file exists: the views' positions and open flags, then ApplyOpenMode of the saved mode.
    void LoadLayout();
    void LoadLayout(const char* pcFile);
    // View-window mode: every view's check takes its saved open flag.
    void ApplyOpenMode(bool bMulti);
    // Switches between one window with pages and separate view windows, keeping the views that were open.
    void ToggleOpenMode();

    // --- Display ---
    // The bag slot's icon rebuilt from its item (in-use mark, cooldown, outline, link and expiry marks), or
    // removed for an empty slot.
    void RefreshBagSlot(uint16_t usSlot);
    // Every bag slot; "DID_INVENUSESLOTCOUNT" = occupied icons.
    void RefreshBagSlots();
    // Equipment icons 0-17 from the equipment slots.
    void RefreshEquipSlots();
    void RefreshAll();
    // List 0 the bag, 1 the equipment: the icon shown at that index; null otherwise.
    CAppIconData* GetSlotIcon(int32_t iList, uint16_t usIndex) const;

    // Per frame: the bag items' updates, the cooldown groups advance, the bag icons' cooldowns.
    void Update(float fTime, float fDelta);

private:
    void CreateDataItems();
    void RemoveDataItems();
    void ClearSlotOf(const CAppItemBase* pkItem);
    class ViewCheckObserver;
    void ShowPanelControls();
    // The view check items' observers, attached when the items are made and deleted before them.
    void AttachViewCheckObservers();
    void DeleteViewCheckObservers();
    bool IsLinkedInBag(const CAppItemBase* pkItem) const;

    double m_dMoney = 0.0;
    std::map<uint16_t, CAppItemBase*> m_kItems;
    CAppItemBase* m_apkBag[BAG_SLOT_CNT] = {};
    CAppItemBase* m_apkEquip[EQUIP_SLOT_CNT] = {};
    CAppItemBase* m_apkGoods[GOODS_SLOT_CNT] = {};
    int32_t m_iGoodsSlotCount = 0;
    uint8_t m_ucOpenViewCount = 1;
    uint8_t m_ucBagSlotCount = VIEW_SLOT_CNT;
    AmmoLink m_akAmmoLinks[WEAPON_SET_CNT];
    uint16_t m_usShellLink = NO_SHELL;
    uint8_t m_aaucInUse[SERVICE_CNT][BAG_SLOT_CNT] = {};
    int16_t m_sCrewItem = -1;
    uint8_t m_ucOpenMode = 0;
    uint8_t m_ucWeaponSlotsLocked = 0;
    int32_t m_iPendingWeaponSet = NO_WEAPON_SET;
    int32_t m_iWeaponSet = 0;
    bool m_abViewChecked[VIEW_CNT] = {true, false, false, false, false};
    bool m_abSavedOpen[VIEW_CNT] = {true, false, false, false, false};
    UIObjectBase* m_apkViewWindows[VIEW_CNT] = {};
    UICheckButton* m_apkTabButtons[VIEW_CNT] = {};
    UIIconArray* m_apkIconArrays[VIEW_CNT] = {};
    ViewCheckObserver* m_apkCheckObservers[VIEW_CNT] = {};
    // Set while the inventory itself writes the check items, so their notifications are not taken as clicks.
    bool m_bWritingChecks = false;
    bool m_bCharacterPanel = false;
    bool m_bShipPreviewRotation = false;
    int32_t m_iCurrentPage = 0;
    uint8_t m_aucServiceFlags[SERVICE_CNT] = {};
    CAppItemCooldownTable m_kCooldowns;

    CAppStringData* m_pkMoney = nullptr;
    CAppIconListData* m_pkBagIcons = nullptr;
    CAppIconListData* m_pkEquipIcons = nullptr;
    CAppIconListData* m_pkShellIcon = nullptr;
    CAppIconListData* m_pkCrewIcon = nullptr;
    CAppDataItem* m_pkUseSlotCount = nullptr;
    CAppDataItem* m_pkMaxSlotCount = nullptr;
    CAppDataItem* m_pkTabIndex = nullptr;
    CAppDataItem* m_pkWeaponSetItem = nullptr;
    CAppDataItem* m_apkViewChecks[VIEW_CNT] = {};
};
