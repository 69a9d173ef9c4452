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
#include <string>

#include "AppSingletonBase.h"
#include "CAppInventoryServices.h"
#include "CAppItemCooldownTable.h"
#include "CAppItemUseServices.h"

class CAppActorBase;
class CAppBoolData;
class CAppCommandBase;
class CAppDataItem;
class CAppDataObserver;
class CAppIconData;
class CAppIconListData;
class CAppInventoryVisitor;
class CAppItemBase;
class CAppLinkObjectBase;
class CAppStringData;
class CAppStructListData;
class CAppUIntData;
class CAppUserShip;
class NiRenderer;
class UICheckButton;
class UIDynamicImage;
class UIIconArray;
class UIObjectBase;
struct CAppServerItemRecord;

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
    // A server item: made by the item factory with its options and placed (AddItem), its icons refreshed. Null,
    // nothing changed, for a held serial, an item the factory refuses or a place that cannot take it. Option
    // counts beyond the slots an item has are cut to them.
    CAppItemBase* CreateItemFromServer(const CAppServerItemRecord& kRecord);
    // Places a new item: storage 0 the bag (-1 the first free slot, then reported), 1 equipment, accessory or
    // pet, 2 the commerce slots (reported). False for a place that cannot take it.
    bool AddItem(int32_t iStorage, int32_t iSlot, CAppItemBase* pkItem);
    // The bag slot takes a new item (false when occupied) and the icons it feeds are refreshed.
    bool PlaceNewBagItem(uint16_t usSlot, CAppItemBase* pkItem);
    // The item leaves: its links released when it was the last of its type, its marks cleared, deleted.
    bool RemoveItem(uint16_t usSerial);
    // The server's move answer: the item goes to (storage 0 bag / 1 equipment, slot; -1 the first free bag slot).
    bool ApplyMoveResult(int32_t iStorage, uint16_t usSerial, int32_t iSlot);
    // A stackable item's new amount by inventory index; reason 10 (pickup) and 37 tell the player.
    bool SetItemAmount(int32_t iReason, uint8_t ucInvenIndex, uint16_t usAmount);
    bool SetGoodsAmount(uint8_t ucInvenIndex, uint16_t usAmount);
    void SetItemExpiryByInvenIndex(uint8_t ucInvenIndex, int32_t iExpiry);
    // The position report of every held item.
    void ReportAllItemPositions();

    // --- Player moves (a bag-to-bag move applies at once; the rest wait for the server) ---
    bool MoveBagItem(int16_t sFrom, int16_t sTo);
    void MergeBagStacks(uint16_t usFrom, uint16_t usTo);
    // Asks to drop the bag (or, on the commerce tab, commerce) slot's item: a confirmation or an amount dialog.
    void DropOrDestroyItem(int32_t iSlot);
    // The drop the dialog confirmed: the pending slot's item, the amount.
    bool SendDropPending(uint16_t usAmount);
    // The split the amount dialog confirmed: the pending bag slot's item to the divide target. An amount outside
    // 1 .. the stack says "ITEMDIVIDE_WRONG_MSG", a target holding another item "ITEMDIVIDE_FAIL_MSG".
    bool SendSplitPending(int32_t iAmount);
    // The amount dialog's "All": the pending slot's whole amount.
    void SetAllPendingAmount();
    // An item dropped on a view's tab button: "1,<bag slot>,<button name>".
    void DropOnTabButton(const char* pcArgument);
    void SetPendingSlot(int16_t sSlot) { m_sPendingSlot = sSlot; }
    int16_t GetPendingSlot() const { return m_sPendingSlot; }
    int16_t GetDivideTarget() const { return m_sDivideTarget; }
    // The amount of the pending slot's item (for the dialog's "All"), 0 without one.
    uint16_t GetPendingAmount() const;
    // Service hand-overs of a bag slot (the last: a commerce slot).
    bool SellBagItem(uint16_t usSlot);
    bool SellGoodsItem(uint16_t usSlot);
    bool AddBagItemToTrade(uint16_t usSlot);
    bool AddBagItemToMarket(uint16_t usSlot);
    bool DepositBagItem(uint16_t usSlot);
    bool MoveBagItemToBank(uint16_t usSlot, int32_t iBankSlot);

    // --- Equipment ---
    // The slot a double-click equips the item to (18 none).
    int32_t GetEquipTargetSlot(const CAppItemBase* pkItem) const;
    bool EquipFromBag(int32_t iBagSlot, int32_t iTarget);
    bool RequestEquipMove(int32_t iFromStorage, int32_t iFromSlot, int32_t iToStorage, int32_t iToSlot);
    bool CanEquip(const CAppItemBase* pkItem) const;
    bool UnequipSlot(int32_t iSlot);
    bool ActivateEquipSlot(int32_t iSlot);
    bool UnequipToBag(int32_t iSlot, int32_t iBagSlot);
    bool SwapWeaponSlots(int32_t iA, int32_t iB);
    void RequestWeaponSet(int32_t iSet);
    void ReleaseWeaponLock();
    void OnWeaponSetChanged();
    void PlayWeaponChangeSound() const;
    void SetWeaponChangeHeld(bool bHeld) { m_ucWeaponChangeHeld = bHeld ? 1 : 0; }
    void SetWeaponSlotsLocked(bool bLocked) { m_ucWeaponSlotsLocked = bLocked ? 1 : 0; }
    bool AreWeaponSlotsLocked() const { return m_ucWeaponSlotsLocked != 0; }
    // An NPC item service window shows the inventory beside it (service view) from BeginServiceView to
    // EndServiceView: the page shown when it opened is kept, and the end shows that page again (a second begin
    // keeps the first page); meanwhile the inventory is in service mode: swaps of the weapon positions 4 to 9 are
    // refused. The mode is the view's own state, so the two cannot disagree.
    void BeginServiceView();
    void EndServiceView();
    bool IsServiceView() const { return m_ucServiceView != 0; }
    CAppItemBase* GetCurrentWeapon() const;
    int32_t GetCurrentWeaponClass() const;
    int32_t GetWeaponClassOfSet(int32_t iSet) const;
    bool IsGunClassWeapon() const;
    // The first of 4, 6, 8 holding a weapon of the class; 18 none.
    int32_t FindWeaponByClass(int32_t iClass) const;
    int32_t FindFreeWeaponSlot() const;
    int32_t GetWeaponSlotOfSet() const { return 4 + 2 * m_iWeaponSet; }

    // --- Attack checks ---
    bool CheckBullets() const;
    bool HasEnoughBullets(uint16_t usCount) const;
    void GatherBulletIndexes(uint8_t& ucCount, uint8_t* pucList, uint8_t ucMax) const;
    bool CheckShellsForVolley(int32_t iWeaponPart) const;
    bool CheckShells(uint16_t usCount) const;
    void GatherShellIndexes(int32_t iWeaponPart, uint8_t& ucCount, uint8_t* pucList, uint8_t ucMax) const;
    uint8_t GetLinkedBaitIndex() const;
    bool HasLinkedBait() const;

    // --- Whole inventory ---
    // Deletes every item, empties the slots and releases the three ammunition links (shell and crew stay).
    void ClearAll();
    // The log-out reset: layout saved, items cleared, views back to one, weapon set settled, tab index 0.
    void Reset();

    // --- Links (requests go to the server; only its answers change them) ---
    const AmmoLink& GetAmmoLink(int32_t iSet) const;
    // The server's link of a set (kind 48 or index -1: none); the set's ammunition icon and the marks follow.
    void SetAmmoLink(int32_t iSet, int32_t iKind, int16_t sIndex);
    bool LinkAmmo(int32_t iBagSlot, int32_t iTarget);
    void UnlinkAmmo(int32_t iSet);
    void UnlinkShell();
    bool IsLinkedAmmo(int32_t iKind, int16_t sIndex) const;
    uint16_t GetShellLink() const { return m_usShellLink; }
    void SetShellLink(uint16_t usIndex);
    int16_t GetCrewItem() const { return m_sCrewItem; }
    void SetCrewItem(int16_t sIndex);
    void ClearCrewItem() { SetCrewItem(-1); }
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

    // A new icon of an item type from its resource record with the count and icon category; null without one.
    static CAppIconData* MakeTypeIcon(int32_t iKind, int16_t sIndex, uint32_t uiCount, int32_t iCategory);

    // --- Commerce goods and owned ships ---
    // n usable commerce slots: the list gets n rows, reset.
    void SetGoodsSlotCount(int32_t iCount);
    int32_t GetGoodsSlotCount() const { return m_iGoodsSlotCount; }
    void EnableGoodsRows(int32_t iCount);
    void RefreshGoodsRow(int32_t iSlot);
    void ClearGoodsRow(int32_t iRow);
    void SetGoodsRowPrice(int32_t iRow, const char* pcText);
    // The list control shows max(3, n) rows.
    void SetGoodsListRows(int32_t iCount);
    int32_t GetGoodsListRows() const { return m_iGoodsListRows; }
    void ClearGoodsPriceTexts();
    bool PlaceGoodsIfFree(uint16_t usSlot, CAppItemBase* pkItem);
    int32_t CountUsedGoodsSlots() const;
    // The port's price rates, one per commerce goods group: each row's goods priced (rate x base price) and
    // shown as "<rounded price> <GELT>"; goods of a group without a rate show no price.
    void RefreshGoodsPrices(const float* pfRates, int32_t iRateCount);
    void SelectGoodsSlot(int32_t iSlot);
    int32_t GetSelectedGoodsSlot() const { return m_iSelectedGoods; }
    // The owned-ship rows ("DID_AVATAR_HAVESHIPLIST", ten rows).
    void ResetShipRow(int32_t iRow);
    void ResetShipRows();
    void FillShipRow(int32_t iShipSlot);
    void RebuildShipList();
    void SelectShipRow(int32_t iRow);
    void RefreshShipListControls();
    // The preview ships, one per ship slot 0-9, built on first use from the ship's parts.
    CAppUserShip* BuildPreviewShip(int32_t iSlot);
    CAppUserShip* GetPreviewShip(int32_t iSlot) const;
    void SetPreviewShipPart(int32_t iSlot, int32_t iPart, int32_t iIndex);
    // 255: nothing. The slot's preview ship becomes the preview control's scene, seen by the preview camera.
    void ShowShipPreview(int32_t iSlot);
    void DestroyPreviewShip(int32_t iSlot);
    void DestroyPreviewShips();
    // The preview control ("UID_PREVIEWSHIP" is looked up when none is given); null forgets it.
    void SetPreviewControl(UIDynamicImage* pkControl);
    UIDynamicImage* GetPreviewControl() const;
    // Draws the shown preview ship into the preview control's own render target.
    void RenderShipPreview(NiRenderer* pkRenderer);
    void ToggleShipPreviewRotation() { m_ucPreviewRotation = m_ucPreviewRotation ? 0 : 1; }
    // The preview camera's turn of a frame while the rotation is on.
    void UpdatePreviewCamera();
    // The preview ships and the camera (at shut-down, after the UI is gone).
    void ReleasePreviewView();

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
    bool IsShipPreviewRotating() const { return m_ucPreviewRotation != 0; }
    // Shows or hides the inventory: one window, or in view-window mode the first view with every checked view;
    // the ship popup follows the inventory while it is shown; in view-window mode the open views' tabs show. True when
    // the inventory is now shown; false also without a bound first view.
    bool ToggleWindow();
    // View-window mode (bMulti): the tab buttons of the open views are shown and enabled, the others hidden. One
    // window changes nothing.
    void ShowViewTabs(bool bMulti);
    bool IsWindowShown() const;
    UIIconArray* GetIconArray(int32_t iView) const;
    UIObjectBase* GetViewWindow(int32_t iView) const
    {
        return iView >= 0 && iView < VIEW_CNT ? m_apkViewWindows[iView] : nullptr;
    }
    // "UID_CHARINVENVIEW" ... "UID_CHARINVEN5VIEW"; null outside 0-4.
    static const char* GetViewWindowName(int32_t iView);
    // The tab button of a view ("UID_CHARINVEN1_CREATE_BT" ...), null outside 0-4.
    static const char* GetTabButtonName(int32_t iView);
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
    // View-window mode: every view's check takes its saved open flag and the two mode buttons swap; from the
    // second call on (a false argument counts as a call) the view windows are hidden again.
    void ApplyOpenMode(bool bMulti);
    // Switches between one window with pages and separate view windows, keeping the views that were open.
    void ToggleOpenMode();
    // Posts "CID_UITOGGLEVISIBLE" for the two mode buttons ("UID_INVENOPTION1_BT", "UID_INVENOPTION2_BT") to lane
    // 0, so the button of the other mode shows.
    static void PostModeButtonToggles();

    // --- Beside the service windows (shop, trade, bank, personal market, item services) ---
    // false: keeps the first view's screen position, visibility, open mode and tab index. true: the first view goes
    // back to the kept position and open mode and the kept tab index; a changed visibility posts
    // "CID_UITOGGLEINVENTORY" "0".
    void SaveOrRestoreWindow(bool bRestore);
    // Saves the window, switches to one window and places it at the bottom centre.
    void OpenForService();
    void OpenWithMarket();
    void OpenWithMarketList();
    // The first view at (W / 2 - w, H - h - 230) of the screen (W, H) for its size (w, h), shown.
    void PlaceWindowBottomCentre();
    // The first view at (W / 2, H - h - 230), "UID_PCFREEMARKET_VIEW" left of the centre at H - h - 220; both shown.
    void PlaceWindowWithMarket();
    // The first view at (W / 2 + 140, H - h - 230), "UID_PCFREEMARKET_LIST_VIEW" ending at W / 2 + 165; both shown.
    void PlaceWindowWithMarketList();
    // "DID_INVEN_UITABINDEX" (0 the bag, 1 the commerce goods).
    void SetTabIndex(uint32_t uiValue);

    // --- Display ---
    // The bag slot's icon rebuilt from its item (in-use mark, cooldown, outline, link and expiry marks), or
    // removed for an empty slot.
    void RefreshBagSlot(uint16_t usSlot);
    // Every bag slot; "DID_INVENUSESLOTCOUNT" = occupied icons.
    void RefreshBagSlots();
    // Equipment icons 0-17 from the equipment slots.
    void RefreshEquipSlots();
    void RefreshAll();
    // Asks for RefreshAll at the next Update: the requests of one frame (skills learnt, levels gained) make one
    // notification pass of the icon lists instead of one each.
    void RequestRefreshAll() { m_bRefreshAllPending = true; }
    bool IsRefreshAllPending() const { return m_bRefreshAllPending; }
    // One equipment slot's icon at the icon index; the avatar's look follows (a posted equip command, or the
    // part taken off).
    void RefreshEquipSlot(CAppActorBase* pkAvatar, int32_t iSlot, int32_t iIconIndex);
    void RefreshEquipIcons();
    void RefreshEquipSlotAndAmmo(int32_t iSlot);
    void RefreshPetIcon();
    void RefreshAccessoryIcons();
    // Icon 5/7/9 of a set with an empty shield slot: the linked ammunition with its bag total.
    void RefreshAmmoIcon(int32_t iSet);
    void RefreshShellIcon();
    void RefreshCrewHighlights();
    void RefreshBagHighlights();
    // The bag icons of every consumable of the item's type and index flash (event 3 of "DID_INVENITEMLIST").
    void FlashSameConsumables(const CAppItemBase* pkItem);
    // List 0 the bag, 1 the equipment: the icon shown at that index; null otherwise.
    CAppIconData* GetSlotIcon(int32_t iList, uint16_t usIndex) const;

    // Per frame: a requested RefreshAll first, then the bag items' updates, the cooldown groups advance, the bag
    // icons' cooldowns.
    void Update(float fTime, float fDelta);

    // --- Item activation and use (the world's answers through the CAppItemUse<Topic>Services) ---
    // The double click of a bag slot: the in-use check, a service window taking the item, the Shift split, then
    // the item's category. The result tells only whether a service, the split or a learning rule took it.
    bool ActivateBagItem(int32_t iBagSlot);
    // The consumable use dispatcher: cooldown, the use kind's rule, then the use request; false on a refusal.
    bool UseItem(CAppItemBase* pkItem);
    bool UseHPItem(CAppItemBase* pkItem);
    bool UseMPItem(CAppItemBase* pkItem);
    bool UseShipRepairItem(CAppItemBase* pkItem);
    bool UseShipEnergyItem(CAppItemBase* pkItem);
    bool UseTravelItem(CAppItemBase* pkItem);
    // The first bag consumable of the link's type is used; false without one.
    bool UseConsumableLink(CAppLinkObjectBase* pkLink);
    // A quick-slot link naming an item: an equipped item's slot is taken off (Ex: activated), a bag item activated.
    bool ActivateLinkedItem(CAppLinkObjectBase* pkLink);
    bool ActivateLinkedItemEx(CAppLinkObjectBase* pkLink);
    // A still open confirmation is cancelled first (its cancel links run); then the new box, whose id is kept.
    void ShowUseConfirmation(const char* pcKey, const char* pcValue, const char* pcCommand,
                             const std::string& kArgument);
    int32_t GetConfirmationBox() const { return m_iConfirmBox; }
    // The new appearance value of an appearance item (use kinds 22, 45-50) from the current one.
    uint32_t MakeAppearance(int32_t iUseKind, int32_t iUseValue, uint32_t uiCurrent);
    // The appearance items' generator (null: the inventory's own); not owned.
    void SetUseRandom(CAppUseRandom* pkRandom) { m_pkRandom = pkRandom ? pkRandom : &m_kOwnRandom; }
    // A skill book's learning in the land or sea world: its prerequisites must be learnt (the request of the
    // parameter family, else "LEARN_SKILL_FAIL_BY_PARENT"); true once either happened.
    bool LearnSkillBook(CAppItemBase* pkItem);
    // A recipe whose materials are all in the bag is confirmed; each missing material is reported by name.
    bool ConfirmRecipe(CAppItemBase* pkItem);
    // A pet skill stone taught to the equipped, summoned pet; true when the request went out.
    bool UsePetSkillStone(CAppItemBase* pkItem);
    // The OK of the rename boxes and of the speaker box for the consumable of the inventory index: the first line
    // of the typed text, checked (blanks in names, the keyword filter), then the request or the speaker send.
    void ConfirmCharacterName(uint8_t ucInvenIndex);
    void ConfirmPetName(uint8_t ucInvenIndex);
    void ConfirmSpeakerText(uint8_t ucInvenIndex);
    // The class reset request with the value (a u16).
    void RequestClassInit(int32_t iValue);

private:
    void CreateDataItems();
    static bool IsWeaponItemKind(int32_t iKind);
    // The accessory kind of a record (0 necklace, 1 earring, 2 ring), -1 for none.
    static int32_t AccessoryPartOf(const CAppItemBase* pkItem);
    static bool RecordBindsOnEquip(const CAppItemBase* pkItem);
    // Stores the icon at the index (null removes it); an icon the list does not take is deleted.
    static void StoreIcon(CAppIconListData* pkList, uint32_t uiIndex, CAppIconData* pkIcon);
    static uint32_t UIntOf(const CAppDataItem* pkItem);
    uint32_t GetTabIndex() const { return UIntOf(m_pkTabIndex); }
    static int32_t WeaponClassOf(const CAppItemBase* pkItem);
    static int32_t AmmoClassOf(const CAppItemBase* pkItem);
    // The place record of the equipment move request for (storage, slot).
    CAppEquipMoveRecord PlaceRecordOf(int32_t iStorage, int32_t iSlot) const;
    void SendPosition(const CAppItemBase& kItem) const;
    bool EquipAccessory(int32_t iSlot, CAppItemBase* pkItem);
    void RefreshAccessorySlot(int32_t iSlot);
    void ClearEquipPlace(const CAppItemBase* pkItem);
    void OpenAmountDialog(const char* pcTitle, const char* pcOk, const char* pcCancel, const char* pcAll, int32_t iMode,
                          const char* pcPreset = "");
    // Gives the bag item to the service window of the index.
    void HandToService(int32_t iService, uint16_t usSlot);
    // Opens the split's amount dialog for the bag stack of the slot; its OK command splits it into the target slot
    // (-1: any free slot).
    void OpenSplitDialog(int16_t sFrom, int16_t sTo);
    // The amount a service takes, or 0 when the amount dialog opened instead.
    uint16_t ServiceAmount(uint16_t usSlot, const CAppItemBase& kItem, bool bShiftIgnored, const char* pcOk,
                           int32_t iMode);
    void RemoveDataItems();
    void ClearSlotOf(const CAppItemBase* pkItem);
    class ViewCheckObserver;
    void ShowPanelControls();
    // The disabled cells' picture (CAppSlotImage's disabled cell), one clone per icon array; nothing when the
    // picture cannot be read.
    void GiveDisabledCellImage();
    // The view check items' observers, attached when the items are made and deleted before them.
    void AttachViewCheckObservers();
    void DeleteViewCheckObservers();
    bool IsLinkedInBag(const CAppItemBase* pkItem) const;
    bool ApplyUseRule(CAppItemBase* pkItem, int32_t iUseKind);
    bool ActivateByCategory(CAppItemBase* pkItem, uint16_t usSlot);
    bool ActivateLinked(CAppLinkObjectBase* pkLink, bool bEx);
    void ConfirmName(uint8_t ucInvenIndex, bool bPet);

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
    uint8_t m_ucServiceView = 0;
    int32_t m_iServiceViewPage = 0;
    uint8_t m_ucWeaponChangeHeld = 0;
    int16_t m_sPendingSlot = -1;
    int16_t m_sDivideTarget = -1;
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
    // The first view shows the character's equipment (the ammunition icons with it) until the panel switches.
    bool m_bCharacterPanel = true;
    int32_t m_iCurrentPage = 0;
    uint8_t m_aucServiceFlags[SERVICE_CNT] = {};
    CAppItemCooldownTable m_kCooldowns;
    int32_t m_iConfirmBox = -1;
    CAppUseRandom m_kOwnRandom;
    CAppUseRandom* m_pkRandom = &m_kOwnRandom;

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

    int32_t m_iSelectedGoods = -1;
    int32_t m_iGoodsListRows = 0;
    CAppDataObserver* m_pkWeaponSetObserver = nullptr;
    // The tab buttons' drop command (run directly by the buttons).
    CAppCommandBase* m_pkTabDropCommand = nullptr;
    CAppStructListData* m_pkGoodsList = nullptr;
    CAppStructListData* m_pkShipList = nullptr;
    uint8_t m_ucPreviewRotation = 0;
    CAppUserShip* m_apkPreviewShips[10] = {};
    // The first view as a service window found it (SaveOrRestoreWindow).
    struct SavedWindow
    {
        uint8_t m_ucVisible = 0;
        uint8_t m_ucOpenMode = 0;
        int16_t m_sX = 0;
        int16_t m_sY = 0;
        int32_t m_iTabIndex = 0;
    };
    SavedWindow m_kSavedWindow;
    // Set by the first ApplyOpenMode: later calls hide the view windows they open.
    bool m_bOpenModeApplied = false;
    // RequestRefreshAll was called since the last Update.
    bool m_bRefreshAllPending = false;
    struct PreviewView;
    PreviewView* m_pkPreview = nullptr;
};
