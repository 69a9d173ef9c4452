// CAppDockSystem: the dock window. It lists the player's ship parts (the inventory's items of kinds 10-21) in
// 120 icon slots with six views (0 everything, 1 hulls, 2 fronts and rears, 3 masts, 4 weapons, 5 stones,
// figures, anchors and flags) and a wearable-only filter, and keeps the thirteen fitting slots of the ship being
// worked on: the working ship (the record of the slot on the stats panel's preview, shared with the fleet; a new
// empty record when none), the items fitted to each part slot (inventory items the player placed, or item objects
// made here for the parts the ship already had, which it owns), the pending registration of a new ship from a
// hull item and the dock slot of the last build (255 none).
//
// Fitting and taking off change the preview ship's models (CAppShipWindowHooks) and the stats panel's money;
// SendBuild sends the fitted parts, SendRegister a new ship, Leave and DockToTown leave the dock. The items in
// the lists belong to the inventory and are never deleted here. Created on first use. Main thread.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"
#include "CAppDataItemSet.h"
#include "CAppShipData.h"

class CAppDataObserver;
class CAppIconListData;
class CAppItemBase;
class CAppUserShip;

class CAppDockSystem : public AppSingletonBase<CAppDockSystem>
{
public:
    static constexpr int32_t LIST_SIZE = 120;
    static constexpr int32_t VIEW_COUNT = 6;
    static constexpr int32_t PART_COUNT = CAppShipData::SLOT_CNT;
    // The twelve fitting positions of the non-hull part slots.
    static constexpr int32_t POSITION_COUNT = 12;
    // The equipment icon list shows position p at entry p and the hull at entry 12.
    static constexpr int32_t HULL_POSITION = 12;
    // The silhouette set's picture: 34 x 34 tiles, six to a row, position p at tile (p % 6, p / 6).
    static constexpr const char* SILHOUETTE_PICTURE = "dock_silhouette.png";
    static constexpr int16_t SILHOUETTE_TILE = 34;
    static constexpr const char* PART_WEAR_SET = "UID_DOCK_PARTWEAR_ICONSET";
    // The icon set type of the fitting positions, which drops onto them carry.
    static constexpr int32_t PART_SET_TYPE = 14;
    static constexpr const char* INVENTORY_ARRAY = "UID_DOCKINVEN_ICONARRAY";
    static constexpr uint8_t NO_SLOT = 255;
    static constexpr uint8_t NO_INDEX = 255;
    static constexpr uint16_t NO_KEY = 0xFFFF;
    // The build request's size: the slot and (inventory index, key) per part slot.
    static constexpr uint32_t BUILD_RECORD_SIZE = 1 + PART_COUNT * 3;

    CAppDockSystem();
    ~CAppDockSystem() override;
    static CAppDockSystem* GetInstance();

    // The dock's controls once its layout has loaded: true when the dock's main form ("UID_DOCK_HAVESHIPSLOT_VIEW")
    // was found. The slot-buy, destroy, take-parts and repair buttons start disabled; the part set gets its twelve
    // silhouette tiles.
    bool BindControls();
    bool IsBound() const { return m_bBound; }
    void SetCurrentSlot(uint8_t ucSlot) { m_ucCurrentSlot = ucSlot; }
    uint8_t GetCurrentSlot() const { return m_ucCurrentSlot; }
    bool HasCurrentSlot() const { return m_ucCurrentSlot != NO_SLOT; }

    // The category (view 1-5) of an item kind; 6 (never shown) for a kind outside 10-21.
    static int32_t CategoryOfKind(int32_t iKind);
    // The fitting position of an item kind (its first position), -1 for a hull or another kind; the part slot of
    // a position (-1 outside 0-11).
    static int32_t PositionOfKind(int32_t iKind);
    static int32_t PartSlotOfPosition(int32_t iPosition);
    // The position (equipment icon entry) of a part slot: HULL_POSITION for slot 0, -1 outside 0-12.
    static int32_t PositionOfPartSlot(int32_t iSlot);

    // Every list emptied and filled again from the inventory's ship parts (at most 120 per list), the change
    // buttons disabled, then the current view drawn.
    void ReloadInventory();
    // The record becomes the working ship (null: a new empty one) and its slot the current slot; its parts go onto
    // the preview, each as an item object the window owns. Without a preview only the record is taken. The
    // silhouette tiles of the part slots the hull lacks are disabled.
    void LoadShip(CAppUserShip* pkPreview, CAppShipData* pkData);
    CAppShipData* GetWorkingShip() const { return m_spWorkingShip; }

    // The player used a slot of the inventory icons: a hull asks to register a new ship (or says that no slot is
    // free); another part is fitted. Nothing for an empty slot or an item that cannot be worn.
    void UseInvenSlot(int32_t iIndex);
    // Fits an inventory item at a fitting position; false (nothing changes) for a hull or when the model does not
    // fit. A part already there goes back into the lists and its price is refunded.
    bool FitPart(CAppItemBase* pkItem, int32_t iPosition);
    // Takes the position's part off (the main mast takes the flag with it); false when nothing is fitted there.
    bool TakeOffPart(int32_t iPosition);
    // Every part but the hull off, then the build request.
    void TakeOffAll();
    // The working ship as it was: placed parts back into the lists, the ship's own parts fitted again.
    void RestoreShip();
    // Family 14 subtype 186 with the fitted parts; the selected slot becomes the current slot.
    bool SendBuild();
    // Family 14 subtype 180 with the pending registration, which is then cleared; false while it is incomplete.
    bool SendRegister();
    // The server made the ship of the hull item (its key) in the slot.
    void OnShipRegistered(uint8_t ucSlot, uint16_t usKey);
    // "CID_MBOXBUILDSHIPBEFORELEAVEDOCK" while the ship holds parts, else "CID_SENDDOCKTOTOWN"; the view becomes 0.
    void Leave();
    // The selected ship becomes the current one when it is not, then the way back to town.
    bool DockToTown();
    void SetView(int32_t iView);
    int32_t GetView() const { return m_iView; }
    // Follows "UID_WEARPOSSIBLE_CBT" (or the given state without the control).
    void ToggleWearableOnly();
    void SetWearableOnly(bool bOn);
    bool IsWearableOnly() const { return m_bWearableOnly; }
    // Swaps two entries of the current view's list; false for an index outside it.
    bool SwapInvenSlots(int32_t iFirst, int32_t iSecond);
    // An inventory icon dropped on a fitting position: fitted as when used, when the position takes the item's
    // kind (a hull is refused with its message); false when nothing was fitted.
    bool DropOnPartSlot(int32_t iIndex, int32_t iPosition);

    // The item may go onto the preview ship: level, hull class and size, part node.
    bool CanWear(const CAppUserShip* pkPreview, const CAppItemBase* pkItem) const;
    // The fitted items make a complete ship of the fitted hull's size class.
    bool IsComplete() const;
    // Parts placed from the inventory or own parts taken off since the ship was loaded.
    bool HasChanges() const;
    // A ship is selected and one of its part slots 1-12 holds a part (placed from the inventory or its own).
    bool HasParts() const;
    void UpdateShipState();
    void UpdateButtons();

    // The item shown at an index of the current view (filtered or not), null when empty or outside.
    CAppItemBase* GetShownItem(int32_t iIndex) const;
    // The lists as built: view 0-5, all or wearable only.
    CAppItemBase* GetListItem(int32_t iView, bool bWearable, int32_t iIndex) const;
    CAppItemBase* GetFitted(int32_t iSlot) const;
    CAppIconListData* GetItemIcons() const;
    CAppIconListData* GetEquipIcons() const;
    uint8_t GetPendingSlot() const { return m_ucPendingSlot; }

    // The ship and part lists to be drawn again: counted for the ship messages, the parts reloaded.
    void RefreshShipLists() { ++m_iShipListRefreshes; }
    void RefreshPartLists();
    int32_t GetShipListRefreshes() const { return m_iShipListRefreshes; }
    int32_t GetPartListRefreshes() const { return m_iPartListRefreshes; }

private:
    struct List
    {
        CAppItemBase* m_apkItems[LIST_SIZE] = {};
        int32_t m_iCount = 0;
    };
    List& GetList(int32_t iView, bool bWearable) { return m_akLists[iView][bWearable ? 1 : 0]; }
    const List& GetList(int32_t iView, bool bWearable) const { return m_akLists[iView][bWearable ? 1 : 0]; }
    static bool Append(List& kList, CAppItemBase* pkItem);
    static void Erase(List& kList, const CAppItemBase* pkItem);
    // The item enters (or leaves) view 0 and its category, both the full and (when wearable) the filtered lists.
    void AddToLists(CAppItemBase* pkItem);
    void RemoveFromLists(const CAppItemBase* pkItem);
    void RebuildWearableLists();
    // Drops from the lists and the fitting slots every item the inventory no longer holds (the window's own part
    // objects stay).
    void PruneLists();
    void DrawView();
    void ClearFitting();
    void SetFitted(int32_t iSlot, CAppItemBase* pkItem);
    // Takes the part slot's item off: model, lists, icon, refund.
    void TakeOffSlot(int32_t iSlot);
    void ClearPendingRegistration();
    CAppUserShip* GetPreview() const;
    void BuildSilhouettes();
    void EnableSilhouettes();

    bool m_bBound = false;
    uint8_t m_ucCurrentSlot = NO_SLOT;
    CAppShipDataPtr m_spWorkingShip;
    List m_akLists[VIEW_COUNT][2];
    CAppItemBase* m_apkFitted[PART_COUNT] = {};
    CAppItemBase* m_apkOwned[PART_COUNT] = {};
    uint8_t m_ucPendingSlot = NO_SLOT;
    uint16_t m_usPendingItem = NO_KEY;
    uint8_t m_ucPendingIndex = NO_INDEX;
    uint16_t m_usPendingKey = NO_KEY;
    int32_t m_iView = 0;
    bool m_bWearableOnly = false;
    int32_t m_iShipListRefreshes = 0;
    int32_t m_iPartListRefreshes = 0;
    CAppDataItemSet m_kItems;
    CAppDataObserver* m_pkViewObserver = nullptr;
    CAppDataObserver* m_pkStartObserver = nullptr;
};
