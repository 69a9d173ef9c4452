/*
 * Runs the ship dock: it sorts the inventory's ship items into lists per view, shows them as
 * icons, and fits them onto a preview ship. LoadShip makes a ship the working ship and creates
 * items for the parts it already has; FitPart and TakeOffSlot then move items between the lists
 * and the fitting slots, keeping model, icons, lists and cost in step. Nothing reaches the ship
 * data until SendBuild sends the fitting, and a hull goes through a confirmed registration
 * instead. The lists and slots hold plain pointers, so the public operations prune stale ones
 * before reading an item. Two observers carry changes of the view and scroll data items back into
 * the dock.
 */
#include "CAppDockSystem.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_set>

#include "AppItemKind.h"
#include "AppItemTables.h"
#include "CAppDataTableManager.h"
#include "CAppDockShipInfo.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppInventoryVisitor.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppItemKindCollector.h"
#include "CAppItemSkillServices.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "CAppShipStatusWindow.h"
#include "CAppShipWindowHooks.h"
#include "CAppStringTable.h"
#include "CAppUIManager.h"
#include "CAppUserShip.h"
#include "NiNode.h"
#include "UICheckButton.h"
#include "UIIconArray.h"
#include "UIStaticImage.h"

namespace
{
// The item kind and part slot of each fitting position.
struct FittingPosition
{
    int32_t m_iKind;
    int32_t m_iSlot;
};
// The index is the position on screen, the second value the slot in the ship data. Slot 0, the
// hull, has no entry. The main mast kind stands here twice, at position 2 for slot 3 and position
// 8 for slot 4, so a kind alone does not name one position.
constexpr FittingPosition s_akPositions[CAppDockSystem::POSITION_COUNT] = {
    {item_tbl_ship_front, 1},   {item_tbl_ship_headmast, 5},   {item_tbl_ship_mainmast, 3},
    {item_tbl_ship_figure, 10}, {item_tbl_ship_magicstone, 9}, {item_tbl_ship_nweapon, 7},
    {item_tbl_ship_rear, 2},    {item_tbl_ship_tailmast, 6},   {item_tbl_ship_mainmast, 4},
    {item_tbl_ship_flag, 12},   {item_tbl_ship_anchor, 11},    {item_tbl_ship_cweapon, 8}};

// ReloadInventory switches these off before it rebuilds the lists. UpdateButtons then sets them
// again from the fitting, apart from the slot purchase button, which it does not touch.
constexpr const char* CHANGE_CONTROLS[] = {"UID_DOCK_DOCKSLOTBUY_BT",        "UID_DOCK_SHIPDESTROY_BT",
                                           "UID_DOCK_TAKEPARTS_BT",          "UID_SHIPPART_BUY_BT",
                                           "UID_SHIPPART_INITIALIZATION_BT", "UID_DOCKMODE_SHIPREPAIR_BT"};

// Gives null when the UI manager or the control is missing, so the helpers below turn into no-ops
// while the dock's windows are not loaded.
UIObjectBase* FindControl(const char* pcName)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    return pkUI ? pkUI->FindObject(pcName) : nullptr;
}

void EnableControl(const char* pcName, bool bEnable)
{
    if (UIObjectBase* pkControl = FindControl(pcName))
        pkControl->SetDisable(!bEnable);
}

void ShowControl(const char* pcName, bool bShow)
{
    if (UIObjectBase* pkControl = FindControl(pcName))
        pkControl->SetShow(bShow);
}

// Without a string table the key itself is shown, so callers get a printable text either way.
const char* DockText(const char* pcKey)
{
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    return pkStrings ? pkStrings->GetString(pcKey) : pcKey;
}

// The cast holds for items of the ship kinds alone, since the item data is taken as a ship record
// without any check of the kind.
const CAppShipItemRecord* ShipItemRecord(const CAppItemBase* pkItem)
{
    return pkItem ? reinterpret_cast<const CAppShipItemRecord*>(pkItem->GetItemData()) : nullptr;
}

// A record's fixed-width text as a string (the field need not end in a zero).
std::string RecordText(const char* pcField, std::size_t stWidth)
{
    return std::string(pcField, strnlen(pcField, stWidth));
}

// The ship's own parts are created in LoadShip with NO_INDEX, which is what tells them apart from
// items lying in a bag.
bool CameFromInventory(const CAppItemBase* pkItem)
{
    return pkItem && pkItem->GetInvenIndex() != CAppDockSystem::NO_INDEX;
}

CAppDockShipInfo* Panel()
{
    return CAppDockShipInfo::GetInstancePointer();
}

UIIconSet* PartWearSet()
{
    return NiCastTo<UIIconSet>(FindControl(CAppDockSystem::PART_WEAR_SET));
}

// The view item's changes switch the dock's view.
class ViewObserver : public CAppDataObserver
{
public:
    void OnNotify(int32_t, uint32_t, void*) override
    {
        const CAppDataItem* pkItem = GetSubject(0);
        CAppDockSystem* pkDock = CAppDockSystem::GetInstancePointer();
        if (!pkItem || !pkDock || !pkItem->IsDataType(eINT))
            return;
        // The type test above has to come first, because the static cast to an integer item is
        // unchecked.
        const int32_t iView = static_cast<int32_t>(static_cast<const CAppIntData*>(pkItem)->m_uiValue);
        // SetView writes the same data item, so the comparison is what keeps a notification from
        // leading back into SetView without end.
        if (iView != pkDock->GetView())
            pkDock->SetView(iView);
    }
};

// The start-index item's changes scroll the inventory icon array.
class StartIndexObserver : public CAppDataObserver
{
public:
    void OnNotify(int32_t, uint32_t, void*) override
    {
        const CAppDataItem* pkItem = GetSubject(0);
        if (!pkItem || !pkItem->IsDataType(eINT))
            return;
        if (auto* pkArray = NiCastTo<UIIconArray>(FindControl(CAppDockSystem::INVENTORY_ARRAY)))
            pkArray->SetStartIndex(static_cast<int32_t>(static_cast<const CAppIntData*>(pkItem)->m_uiValue));
    }
};
} // namespace

// The working ship starts as an empty CAppShipData, so that methods can read it without a null
// test before the first LoadShip. Each data item may fail to be added, and then its observer is
// not created either.
CAppDockSystem::CAppDockSystem() : m_spWorkingShip(new CAppShipData)
{
    ms_pkInstance = this;
    if (CAppDataItem* pkItem = m_kItems.Add("DID_DOCKITEMICONLIST", eICONLIST))
        static_cast<CAppIconListData*>(pkItem)->SetSize(LIST_SIZE);
    if (CAppDataItem* pkItem = m_kItems.Add("DID_DOCKEQUIPICONLIST", eICONLIST))
        static_cast<CAppIconListData*>(pkItem)->SetSize(PART_COUNT);
    if (CAppDataItem* pkCategory = m_kItems.Add("DID_DOCKINVENCATEGORY", eINT))
    {
        m_pkViewObserver = new ViewObserver;
        pkCategory->AddObserver(m_pkViewObserver);
    }
    if (CAppDataItem* pkStart = m_kItems.Add("DID_DOCKINVENARRAYSTARTINDEX", eINT))
    {
        pkStart->SetRange(0, LIST_SIZE, 4);
        m_pkStartObserver = new StartIndexObserver;
        pkStart->AddObserver(m_pkStartObserver);
    }
}

CAppDockSystem::~CAppDockSystem()
{
    // Deletes the ship's own parts, which this class owns. It also empties the equip icons, so it
    // has to run while the data items still exist.
    ClearFitting();
    // An observer leaves its items as it goes.
    delete m_pkViewObserver;
    delete m_pkStartObserver;
}

CAppDockSystem* CAppDockSystem::GetInstance()
{
    // The constructor stores the new object in ms_pkInstance, which is why the result of new is
    // not kept here.
    if (!ms_pkInstance)
        new CAppDockSystem();
    return ms_pkInstance;
}

// The result doubles as a view index. View 0 means all kinds and is not returned; a kind that is
// no ship item gives 6, which callers compare with VIEW_COUNT to leave the item out.
int32_t CAppDockSystem::CategoryOfKind(int32_t iKind)
{
    switch (iKind)
    {
    case item_tbl_ship_body:
        return 1;
    case item_tbl_ship_front:
    case item_tbl_ship_rear:
        return 2;
    case item_tbl_ship_headmast:
    case item_tbl_ship_tailmast:
    case item_tbl_ship_mainmast:
        return 3;
    case item_tbl_ship_nweapon:
    case item_tbl_ship_cweapon:
        return 4;
    case item_tbl_ship_magicstone:
    case item_tbl_ship_figure:
    case item_tbl_ship_anchor:
    case item_tbl_ship_flag:
        return 5;
    default:
        return 6;
    }
}

// The first match wins: a main mast gives position 2 although position 8 takes the same kind. A
// hull has no entry and gives -1.
int32_t CAppDockSystem::PositionOfKind(int32_t iKind)
{
    for (int32_t i = 0; i < POSITION_COUNT; ++i)
        if (s_akPositions[i].m_iKind == iKind)
            return i;
    return -1;
}

int32_t CAppDockSystem::PartSlotOfPosition(int32_t iPosition)
{
    return iPosition >= 0 && iPosition < POSITION_COUNT ? s_akPositions[iPosition].m_iSlot : -1;
}

// Reverse of PartSlotOfPosition, with the hull added: slot 4 gives 8, slot 12 gives 9, and slot 0
// gives HULL_POSITION, which lies outside the table lookup.
int32_t CAppDockSystem::PositionOfPartSlot(int32_t iSlot)
{
    if (iSlot == 0)
        return HULL_POSITION;
    for (int32_t i = 0; i < POSITION_COUNT; ++i)
        if (s_akPositions[i].m_iSlot == iSlot)
            return i;
    return -1;
}

CAppIconListData* CAppDockSystem::GetItemIcons() const
{
    CAppDataItem* pkItem = m_kItems.Find("DID_DOCKITEMICONLIST");
    return pkItem && pkItem->IsDataType(eICONLIST) ? static_cast<CAppIconListData*>(pkItem) : nullptr;
}

CAppIconListData* CAppDockSystem::GetEquipIcons() const
{
    CAppDataItem* pkItem = m_kItems.Find("DID_DOCKEQUIPICONLIST");
    return pkItem && pkItem->IsDataType(eICONLIST) ? static_cast<CAppIconListData*>(pkItem) : nullptr;
}

CAppUserShip* CAppDockSystem::GetPreview() const
{
    CAppDockShipInfo* pkPanel = Panel();
    return pkPanel ? pkPanel->GetPreviewShip() : nullptr;
}

bool CAppDockSystem::BindControls()
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    // One control stands for the whole window: finding it is taken as proof that the dock's UI is
    // loaded.
    m_bBound = pkUI && pkUI->FindObject("UID_DOCK_HAVESHIPSLOT_VIEW");
    for (const char* pcName :
         {"UID_DOCK_DOCKSLOTBUY_BT", "UID_DOCK_SHIPDESTROY_BT", "UID_DOCK_TAKEPARTS_BT", "UID_DOCKMODE_SHIPREPAIR_BT"})
        EnableControl(pcName, false);
    BuildSilhouettes();
    return m_bBound;
}

void CAppDockSystem::BuildSilhouettes()
{
    UIIconSet* pkSet = PartWearSet();
    if (!pkSet)
        return;
    // Drops on the set are drops on the fitting positions.
    pkSet->SetIconSetType(PART_SET_TYPE);
    // The plain picture name remains in use when there is no path manager to give a localized one.
    NiRefString kPath(SILHOUETTE_PICTURE);
    if (g_pkAppPathManager)
        g_pkAppPathManager->GetLocalizedImagePath(SILHOUETTE_PICTURE, kPath);
    // Position p shows tile p % 6 of row p / 6.
    for (int32_t i = 0; i < POSITION_COUNT; ++i)
    {
        // The reference pointer frees the tile when its picture cannot be loaded; the slot then
        // keeps the image it had. Position 8, for example, takes column 2 of row 1.
        NiRefPtr<UIStaticImage> spTile = new UIStaticImage;
        if (spTile->SetImageFile(kPath.GetText(), static_cast<int16_t>(SILHOUETTE_TILE * (i % 6)),
                                 static_cast<int16_t>(SILHOUETTE_TILE * (i / 6)), SILHOUETTE_TILE, SILHOUETTE_TILE))
            pkSet->SetSlotImage(static_cast<uint32_t>(i), spTile);
    }
}

// Lights the positions whose part slot exists on the working ship, so it has to run again whenever
// the working ship is replaced, as LoadShip does.
void CAppDockSystem::EnableSilhouettes()
{
    UIIconSet* pkSet = PartWearSet();
    if (!pkSet)
        return;
    for (int32_t i = 0; i < POSITION_COUNT; ++i)
        pkSet->SetSlotEnabled(static_cast<uint32_t>(i), m_spWorkingShip->HasSlot(PartSlotOfPosition(i)));
}

// A full list turns the item away and stays as it was. The callers in this class go on without the
// item in that case.
bool CAppDockSystem::Append(List& kList, CAppItemBase* pkItem)
{
    if (kList.m_iCount >= LIST_SIZE)
        return false;
    kList.m_apkItems[kList.m_iCount++] = pkItem;
    return true;
}

// Closes the gaps and keeps the order: erasing A from A, B, A, C leaves B, C with a count of 2 and
// null in the two freed places. The item is compared by address and not read, so PruneLists can
// pass a pointer to an item that no longer exists.
void CAppDockSystem::Erase(List& kList, const CAppItemBase* pkItem)
{
    int32_t iOut = 0;
    for (int32_t i = 0; i < kList.m_iCount; ++i)
        if (kList.m_apkItems[i] != pkItem)
            kList.m_apkItems[iOut++] = kList.m_apkItems[i];
    for (int32_t i = iOut; i < kList.m_iCount; ++i)
        kList.m_apkItems[i] = nullptr;
    kList.m_iCount = iOut;
}

// Puts the item into view 0 and the view of its category, and into the wearable twin of both when
// it can be worn. A wearable tail mast thus lands in four lists. Nothing checks for duplicates, so
// the item must not be listed already.
void CAppDockSystem::AddToLists(CAppItemBase* pkItem)
{
    const int32_t iCategory = CategoryOfKind(pkItem->GetItemType());
    if (iCategory >= VIEW_COUNT)
        return;
    // Wearability is judged against the preview ship of this moment. A later change of the preview
    // does not move the item between lists until RebuildWearableLists or ReloadInventory runs.
    const bool bWearable = CanWear(GetPreview(), pkItem);
    for (int32_t iView : {0, iCategory})
    {
        Append(GetList(iView, false), pkItem);
        if (bWearable)
            Append(GetList(iView, true), pkItem);
    }
}

void CAppDockSystem::RemoveFromLists(const CAppItemBase* pkItem)
{
    for (auto& akPair : m_akLists)
        for (List& kList : akPair)
            Erase(kList, pkItem);
}

// Builds all lists anew from the bags. The controls go off first, and the closing SetView redraws
// the icons and brings the buttons back to what the fitting allows.
void CAppDockSystem::ReloadInventory()
{
    for (const char* pcName : CHANGE_CONTROLS)
        EnableControl(pcName, false);
    ShowControl("UID_TUNINGBUTTON_ANI", false);
    for (auto& akPair : m_akLists)
        for (List& kList : akPair)
            kList = List();
    if (const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer())
    {
        CAppItemKindCollector kCollector;
        // Depends on the ship kinds lying in one unbroken range from body to flag; a ship kind
        // numbered outside it would not be collected.
        for (int32_t iKind = item_tbl_ship_body; iKind <= item_tbl_ship_flag; ++iKind)
            kCollector.AddKind(iKind);
        pkInventory->ForEachBagItem(kCollector);
        for (uint32_t i = 0; i < kCollector.GetCount(); ++i)
        {
            CAppItemBase* pkItem = kCollector.GetAt(i);
            // A part fitted in the window stays out of the lists.
            bool bFitted = false;
            for (const CAppItemBase* pkFitted : m_apkFitted)
                bFitted = bFitted || pkFitted == pkItem;
            if (!bFitted)
                AddToLists(pkItem);
        }
    }
    SetView(m_iView);
}

void CAppDockSystem::PruneLists()
{
    // The lists hold the inventory's items by pointer: one the inventory has let go of since (sold, used, moved
    // away by the server) leaves the lists and the fitting slots before anything reads it. Only addresses are
    // compared here.
    std::unordered_set<const CAppItemBase*> kLive;
    struct Gather : CAppInventoryVisitor
    {
        explicit Gather(std::unordered_set<const CAppItemBase*>& kSet) : m_kSet(kSet) {}
        bool Test(CAppItemBase* pkItem) override
        {
            m_kSet.insert(pkItem);
            return false;
        }
        std::unordered_set<const CAppItemBase*>& m_kSet;
    } kGather(kLive);
    // Without an inventory system the set holds the ship's own parts alone, so items from the bags
    // drop out of the lists and slots.
    if (const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer())
        pkInventory->ForEachBagItem(kGather);
    // Own parts are in no bag. Without this step a part taken off the ship, or still fitted on it,
    // would count as gone.
    for (const CAppItemBase* pkOwned : m_apkOwned)
        if (pkOwned)
            kLive.insert(pkOwned);
    // Goes from the end to the front because Erase moves later entries down; the entries still to
    // be tested keep their index.
    for (auto& akPair : m_akLists)
        for (List& kList : akPair)
            for (int32_t i = kList.m_iCount - 1; i >= 0; --i)
                if (!kLive.count(kList.m_apkItems[i]))
                    Erase(kList, kList.m_apkItems[i]);
    // SetFitted overwrites the old pointer without reading the item behind it, so it can clear a
    // slot whose item has been freed.
    for (int32_t i = 0; i < PART_COUNT; ++i)
        if (m_apkFitted[i] && !kLive.count(m_apkFitted[i]))
            SetFitted(i, nullptr);
}

void CAppDockSystem::RefreshPartLists()
{
    ++m_iPartListRefreshes;
    ReloadInventory();
}

// Filters the full list of view 0 again, which keeps the wearable lists in the same order. The
// full lists are not changed.
void CAppDockSystem::RebuildWearableLists()
{
    for (auto& akPair : m_akLists)
        akPair[1] = List();
    const List& kAll = GetList(0, false);
    const CAppUserShip* pkPreview = GetPreview();
    for (int32_t i = 0; i < kAll.m_iCount; ++i)
    {
        CAppItemBase* pkItem = kAll.m_apkItems[i];
        if (!CanWear(pkPreview, pkItem))
            continue;
        Append(GetList(0, true), pkItem);
        const int32_t iCategory = CategoryOfKind(pkItem->GetItemType());
        if (iCategory > 0 && iCategory < VIEW_COUNT)
            Append(GetList(iCategory, true), pkItem);
    }
}

// Gives null for a view or index out of range, so drawing can ask for every place up to LIST_SIZE
// and treat null as an empty one.
CAppItemBase* CAppDockSystem::GetListItem(int32_t iView, bool bWearable, int32_t iIndex) const
{
    if (iView < 0 || iView >= VIEW_COUNT)
        return nullptr;
    const List& kList = GetList(iView, bWearable);
    return iIndex >= 0 && iIndex < kList.m_iCount ? kList.m_apkItems[iIndex] : nullptr;
}

CAppItemBase* CAppDockSystem::GetShownItem(int32_t iIndex) const
{
    return GetListItem(m_iView, m_bWearableOnly, iIndex);
}

CAppItemBase* CAppDockSystem::GetFitted(int32_t iSlot) const
{
    return iSlot >= 0 && iSlot < PART_COUNT ? m_apkFitted[iSlot] : nullptr;
}

// Walks all places and not just the filled ones, so icons left from a longer list are removed.
// Items that cannot be worn stay visible with a red tint.
void CAppDockSystem::DrawView()
{
    CAppIconListData* pkIcons = GetItemIcons();
    if (!pkIcons)
        return;
    const CAppUserShip* pkPreview = GetPreview();
    for (int32_t i = 0; i < LIST_SIZE; ++i)
    {
        CAppItemBase* pkItem = GetShownItem(i);
        CAppIconData* pkIcon = pkItem ? pkItem->CreateIcon() : nullptr;
        if (!pkIcon)
        {
            pkIcons->RemoveAt(static_cast<uint32_t>(i));
            continue;
        }
        if (!CanWear(pkPreview, pkItem))
            pkIcon->SetColor(NiColor(1.0f, 0.5f, 0.5f));
        pkIcons->SetAt(static_cast<uint32_t>(i), pkIcon);
    }
}

// Prunes, stores the view, redraws and scrolls back to the top. A view out of range changes
// nothing beyond the pruning. Callers also use it with the current view as a full refresh.
void CAppDockSystem::SetView(int32_t iView)
{
    PruneLists();
    if (iView < 0 || iView >= VIEW_COUNT)
        return;
    // The member is set before the data item, so that the view observer finds both equal and does
    // not call SetView again.
    m_iView = iView;
    if (CAppDataItem* pkCategory = m_kItems.Find("DID_DOCKINVENCATEGORY"))
        pkCategory->SetIntValue(static_cast<uint32_t>(iView));
    DrawView();
    if (CAppDataItem* pkStart = m_kItems.Find("DID_DOCKINVENARRAYSTARTINDEX"))
        pkStart->SetIntValue(0);
    UpdateButtons();
}

void CAppDockSystem::SetWearableOnly(bool bOn)
{
    PruneLists();
    m_bWearableOnly = bOn;
    // What can be worn depends on the preview hull, which may have changed since the lists were
    // filled, so they are filtered afresh when the filter goes on.
    if (bOn)
        RebuildWearableLists();
    DrawView();
}

void CAppDockSystem::ToggleWearableOnly()
{
    const auto* pkCheck = NiCastTo<UICheckButton>(FindControl("UID_WEARPOSSIBLE_CBT"));
    // The check box decides when it exists; without it the current setting is flipped.
    SetWearableOnly(pkCheck ? pkCheck->GetCheck() : !m_bWearableOnly);
}

// Changes the order in the full list of the current view alone; other views keep theirs, and the
// next ReloadInventory drops the new order.
bool CAppDockSystem::SwapInvenSlots(int32_t iFirst, int32_t iSecond)
{
    PruneLists();
    List& kList = GetList(m_iView, false);
    if (iFirst < 0 || iSecond < 0 || iFirst >= kList.m_iCount || iSecond >= kList.m_iCount)
        return false;
    std::swap(kList.m_apkItems[iFirst], kList.m_apkItems[iSecond]);
    DrawView();
    return true;
}

bool CAppDockSystem::DropOnPartSlot(int32_t iIndex, int32_t iPosition)
{
    PruneLists();
    CAppItemBase* pkItem = GetShownItem(iIndex);
    if (!pkItem || !CanWear(GetPreview(), pkItem))
        return false;
    // A hull meets its refusal in FitPart; any other part only fits a position of its own kind.
    if (pkItem->GetItemType() != item_tbl_ship_body &&
        (iPosition < 0 || iPosition >= POSITION_COUNT || s_akPositions[iPosition].m_iKind != pkItem->GetItemType()))
        return false;
    // The stats and the state text are refreshed whether or not the part went on.
    const bool bFitted = FitPart(pkItem, iPosition);
    if (CAppDockShipInfo* pkPanel = Panel())
        pkPanel->ShowShipStats(pkPanel->GetShownSlot());
    UpdateShipState();
    return bFitted;
}

// Tests run from the cheap to the specific: level first, then class and size against the hull,
// then whether the preview has the slot. A hull needs the level alone, which is why it passes
// without a preview ship.
bool CAppDockSystem::CanWear(const CAppUserShip* pkPreview, const CAppItemBase* pkItem) const
{
    const CAppShipItemRecord* pkRecord = ShipItemRecord(pkItem);
    // The required level is read as an unsigned byte, so a stored -56 counts as 200.
    if (!pkRecord || GetItemSkillServices().GetAvatarLevel(1) < int32_t(uint8_t(pkRecord->m_iSeaLevel)))
        return false;
    const int32_t iKind = pkItem->GetItemType();
    if (iKind == item_tbl_ship_body)
        return true;
    if (!pkPreview)
        return false;
    const CAppShipItemRecord* pkHull = pkPreview->GetPartRow(0);
    // These kinds need exactly the hull's class text.
    const bool bClassMatch = iKind == item_tbl_ship_front || iKind == item_tbl_ship_rear ||
                             iKind == item_tbl_ship_headmast || iKind == item_tbl_ship_tailmast ||
                             iKind == item_tbl_ship_mainmast || iKind == item_tbl_ship_cweapon;
    // The range test leans on the numeric order of the item kinds. Size is compared by the first
    // character of the type text.
    const bool bSizeMatch =
        (iKind >= item_tbl_ship_front && iKind <= item_tbl_ship_mainmast) || iKind == item_tbl_ship_figure;
    // The kinds compared with the hull below are refused here when there is none; the later lines
    // read pkHull without a test of their own.
    if ((bClassMatch || bSizeMatch || iKind == item_tbl_ship_nweapon) && !pkHull)
        return false;
    const std::string kClass = RecordText(pkRecord->m_acClass, sizeof(pkRecord->m_acClass));
    if (bClassMatch && kClass != RecordText(pkHull->m_acClass, sizeof(pkHull->m_acClass)))
        return false;
    if (bSizeMatch && pkRecord->m_acType[0] != pkHull->m_acType[0])
        return false;
    // This kind is looser than the others: its class text has to occur somewhere in the hull's. A
    // part of class B goes on a hull of class AB, and an empty class goes on any hull.
    if (iKind == item_tbl_ship_nweapon &&
        RecordText(pkHull->m_acClass, sizeof(pkHull->m_acClass)).find(kClass) == std::string::npos)
        return false;
    return pkPreview->IsPartPresent(GetShipPartSlot(iKind));
}

bool CAppDockSystem::IsComplete() const
{
    if (!m_apkFitted[0])
        return false;
    // The completeness rule lives in CAppShipData, so the fitting is copied into a temporary ship
    // and asked there. The working ship stays untouched, and empty slots are passed as NO_KEY.
    CAppShipDataPtr spFitted = new CAppShipData;
    for (int32_t i = 0; i < PART_COUNT; ++i)
        spFitted->SetPartItem(i, m_apkFitted[i] ? m_apkFitted[i]->GetItemIndex() : uint16_t(NO_KEY));
    return spFitted->IsComplete();
}

// The fitting differs from the ship when a bag item is fitted or when a slot the ship fills is
// empty. Taking off the ship's own part counts as a change, and putting the same part back ends
// it. The hull in slot 0 is not compared.
bool CAppDockSystem::HasChanges() const
{
    if (!m_spWorkingShip || m_spWorkingShip->GetSlotIndex() == CAppShipData::EMPTY_SLOT_INDEX)
        return false;
    for (int32_t i = 1; i < PART_COUNT; ++i)
    {
        if (CameFromInventory(m_apkFitted[i]))
            return true;
        if (!m_apkFitted[i] && m_spWorkingShip->GetPartItem(i) != CAppShipData::EMPTY_ITEM)
            return true;
    }
    return false;
}

// Counts own and bag parts alike but not the hull, and is false as long as the working ship has no
// slot.
bool CAppDockSystem::HasParts() const
{
    if (!m_spWorkingShip || m_spWorkingShip->GetSlotIndex() == CAppShipData::EMPTY_SLOT_INDEX)
        return false;
    for (int32_t i = 1; i < PART_COUNT; ++i)
        if (m_apkFitted[i])
            return true;
    return false;
}

void CAppDockSystem::UpdateButtons()
{
    PruneLists();
    bool bParts = false;
    // Unlike HasParts, this does not ask whether the working ship has a slot, because taking parts
    // off needs nothing but a fitted part.
    for (int32_t i = 1; i < PART_COUNT; ++i)
        bParts = bParts || m_apkFitted[i];
    EnableControl("UID_DOCK_TAKEPARTS_BT", bParts);
    EnableControl("UID_DOCK_SHIPDESTROY_BT", m_apkFitted[0] != nullptr);
    // Repair is offered for a ship with a slot whose durability is below its maximum.
    const bool bEmpty = m_spWorkingShip->GetSlotIndex() == CAppShipData::EMPTY_SLOT_INDEX;
    EnableControl("UID_DOCKMODE_SHIPREPAIR_BT",
                  !bEmpty && m_spWorkingShip->GetCurDurability() < m_spWorkingShip->GetMaxDurability());
    const bool bChanged = HasChanges();
    EnableControl("UID_SHIPPART_BUY_BT", bChanged);
    EnableControl("UID_SHIPPART_INITIALIZATION_BT", bChanged);
    ShowControl("UID_TUNINGBUTTON_ANI", bChanged);
}

// Shows the text for missing parts unless the fitting is complete and the working ship has a slot;
// only then does durability decide.
void CAppDockSystem::UpdateShipState()
{
    PruneLists();
    const char* pcKey = "SHIPSTATE_NOTENOUGHPARTS";
    if (IsComplete() && m_spWorkingShip->GetSlotIndex() != CAppShipData::EMPTY_SLOT_INDEX)
    {
        const int32_t iCurrent = m_spWorkingShip->GetCurDurability();
        const int32_t iMax = m_spWorkingShip->GetMaxDurability();
        if (iCurrent <= 0)
            pcKey = "SHIPSTATE_NEEDREPARE";
        else
            pcKey = iMax > 0 && double(iCurrent) / double(iMax) >= 0.3 ? "SHIPSTATE_GOOD" : "SHIPSTATE_DESTROYED";
    }
    if (CAppDockShipInfo* pkPanel = Panel())
        pkPanel->SetShipState(DockText(pcKey));
}

// Changes the pointer and its icon and nothing else; lists, model and cost are left to the caller.
// The slot is not checked and must lie between 0 and PART_COUNT - 1.
void CAppDockSystem::SetFitted(int32_t iSlot, CAppItemBase* pkItem)
{
    m_apkFitted[iSlot] = pkItem;
    CAppIconListData* pkIcons = GetEquipIcons();
    const int32_t iPosition = PositionOfPartSlot(iSlot);
    if (!pkIcons || iPosition < 0)
        return;
    CAppIconData* pkIcon = pkItem ? pkItem->CreateIcon() : nullptr;
    if (pkIcon)
        pkIcons->SetAt(static_cast<uint32_t>(iPosition), pkIcon);
    else
        pkIcons->RemoveAt(static_cast<uint32_t>(iPosition));
}

// m_apkFitted borrows its items while m_apkOwned owns them, so the fitted pointers are simply
// dropped and the own parts deleted. The preview model is not changed here.
void CAppDockSystem::ClearFitting()
{
    for (int32_t i = 0; i < PART_COUNT; ++i)
    {
        m_apkFitted[i] = nullptr;
        // An own part taken off sits in the lists: it leaves them before it goes.
        if (m_apkOwned[i])
            RemoveFromLists(m_apkOwned[i]);
        delete m_apkOwned[i];
        m_apkOwned[i] = nullptr;
    }
    if (CAppIconListData* pkIcons = GetEquipIcons())
        pkIcons->RemoveAll();
}

// Replaces the working ship and rebuilds the fitting from it. Without ship data an empty ship
// takes its place, so m_spWorkingShip is not null afterwards; without a preview the slots stay
// empty.
void CAppDockSystem::LoadShip(CAppUserShip* pkPreview, CAppShipData* pkData)
{
    m_spWorkingShip = pkData ? pkData : new CAppShipData;
    m_ucCurrentSlot = m_spWorkingShip->GetSlotIndex();
    ClearFitting();
    if (pkPreview)
    {
        CAppShipWindowHooks& kHooks = CAppShipWindowHooks::Get();
        CAppItemFactory* pkFactory = CAppItemFactory::GetInstance();
        for (int32_t iSlot = 0; iSlot < PART_COUNT; ++iSlot)
        {
            const uint16_t usItem = m_spWorkingShip->GetPartItem(iSlot);
            if (usItem == CAppShipData::EMPTY_ITEM)
                continue;
            // A refused model is acceptable when the preview already carries this very part.
            // Otherwise the part is skipped and its slot stays empty.
            if (!kHooks.FitPartModel(pkPreview, iSlot, usItem) && pkPreview->GetPartCode(iSlot) != usItem)
                continue;
            CAppItemBase* pkPart = pkFactory->CreateItem(m_spWorkingShip->GetPartKey(iSlot), NO_INDEX,
                                                         GetShipPartKind(iSlot), usItem, nullptr, 0, 1, 0);
            if (!pkPart)
                continue;
            const int32_t iCount = m_spWorkingShip->GetPartFusionCount(iSlot);
            pkPart->SetFusionOptionCount(&iCount);
            for (int32_t iOption = 0; iOption < CAppShipData::FUSION_OPTION_CNT; ++iOption)
            {
                int32_t aiFirst[2] = {};
                int32_t iSecond = 0, iThird = 0, iFourth = 0;
                if (!m_spWorkingShip->GetPartFusionOption(iOption, iSlot, aiFirst, iSecond, iThird, iFourth))
                    continue;
                pkPart->SetFusionOption(iOption, aiFirst[0], aiFirst[1], iSecond, iThird, uint32_t(iFourth));
                pkPart->SetFusionOptionValue(iOption, -1);
            }
            // Recorded as owned before it is fitted: this array is what ClearFitting deletes from
            // and what PruneLists counts as live.
            m_apkOwned[iSlot] = pkPart;
            SetFitted(iSlot, pkPart);
        }
    }
    EnableSilhouettes();
    UpdateButtons();
    SetView(m_iView);
}

// A hull asks for registration in the first free fleet slot, while any other part is fitted at the
// first position of its kind. Items that cannot be worn are ignored.
void CAppDockSystem::UseInvenSlot(int32_t iIndex)
{
    PruneLists();
    CAppItemBase* pkItem = GetShownItem(iIndex);
    if (!pkItem || !CanWear(GetPreview(), pkItem))
        return;
    if (pkItem->GetItemType() == item_tbl_ship_body)
    {
        const CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
        uint8_t ucFree = NO_SLOT;
        // Takes the lowest open slot that has no ship or an empty one; the second condition ends
        // the search at the first hit.
        for (int32_t i = 0; i < pkFleet->GetOpenSlotCount() && ucFree == NO_SLOT; ++i)
            if (!pkFleet->GetShip(i) || pkFleet->GetShip(i)->GetSlotIndex() == CAppShipData::EMPTY_SLOT_INDEX)
                ucFree = static_cast<uint8_t>(i);
        if (ucFree == NO_SLOT)
        {
            CAppShipWindowHooks::Get().ShowBox(DockText("EMPTY_SLOT_NOT_EXIST_MSG"), 0, nullptr);
        }
        else
        {
            char acText[512];
            // The template is copied as plain text, so its own %s survives for the replacement
            // below: "Register %s?" with the name Brig becomes "Register Brig?". Just the first
            // mark is replaced, and a template beyond 511 bytes is cut.
            std::snprintf(acText, sizeof(acText), "%s", DockText("REGIST_SHIP_MSG"));
            std::string kText = acText;
            const std::size_t stMark = kText.find("%s");
            if (stMark != std::string::npos)
                kText.replace(stMark, 2, pkItem->GetName() ? pkItem->GetName() : "");
            // Values are kept instead of the item pointer, so SendRegister does not depend on the
            // item still being there when the player answers. They are stored before the box
            // opens.
            m_ucPendingSlot = ucFree;
            m_usPendingItem = pkItem->GetItemIndex();
            m_ucPendingIndex = pkItem->GetInvenIndex();
            m_usPendingKey = pkItem->GetSerial();
            CAppShipWindowHooks::Get().ShowBox(kText.c_str(), 1, "CID_REGISTDOCKSHIP");
        }
    }
    else
    {
        FitPart(pkItem, PositionOfKind(pkItem->GetItemType()));
    }
    if (CAppDockShipInfo* pkPanel = Panel())
        pkPanel->ShowShipStats(pkPanel->GetShownSlot());
    UpdateShipState();
}

// Returns false with lists and slots unchanged when the item is a hull, the position is invalid,
// there is no preview or the model is refused. The slot comes from the item's kind; the position
// is just checked for range.
bool CAppDockSystem::FitPart(CAppItemBase* pkItem, int32_t iPosition)
{
    if (!pkItem)
        return false;
    if (pkItem->GetItemType() == item_tbl_ship_body)
    {
        // The message tells the player that a hull item cannot be put into a fitting slot.
        CAppShipWindowHooks::Get().ShowBox("MSG : 선체아이템은 장착슬롯에 등록할수 없음", 0, nullptr);
        return false;
    }
    const int32_t iSlot = GetShipPartSlot(pkItem->GetItemType());
    CAppUserShip* pkPreview = GetPreview();
    // The model call stands last because it changes the preview; the cheaper tests have to pass
    // before it runs.
    if (iSlot <= 0 || iSlot >= PART_COUNT || PartSlotOfPosition(iPosition) < 0 || !pkPreview ||
        !CAppShipWindowHooks::Get().FitPartModel(pkPreview, iSlot, pkItem->GetItemIndex()))
        return false;
    RemoveFromLists(pkItem);
    CAppDockShipInfo* pkPanel = Panel();
    if (CAppItemBase* pkOld = m_apkFitted[iSlot])
    {
        if (pkOld->GetInvenIndex() != NO_INDEX)
            AddToLists(pkOld);
        if (pkPanel)
            pkPanel->RemovePartCost(pkOld->GetBuyPrice(), pkOld->GetInvenIndex());
    }
    SetFitted(iSlot, pkItem);
    EnableControl("UID_DOCK_TAKEPARTS_BT", true);
    if (pkPanel)
        pkPanel->AddPartCost(pkItem->GetBuyPrice(), pkItem->GetInvenIndex());
    // The flag hangs on the main mast and the figure on the rear: they go onto the new model again.
    CAppShipWindowHooks& kHooks = CAppShipWindowHooks::Get();
    if (iSlot == 3 && m_apkFitted[12])
        kHooks.FitPartModel(pkPreview, 12, m_apkFitted[12]->GetItemIndex());
    if (iSlot == 2 && m_apkFitted[10])
        kHooks.FitPartModel(pkPreview, 10, m_apkFitted[10]->GetItemIndex());
    kHooks.OnTutorialEvent(3);
    DrawView();
    UpdateButtons();
    return true;
}

// Moves one part from its slot back to the lists, along with model, icon and cost. An empty slot
// is a no-op, which lets callers name a slot without testing it. Redrawing and updating the
// buttons is left to the caller.
void CAppDockSystem::TakeOffSlot(int32_t iSlot)
{
    // The pointer is kept in a local because SetFitted clears the slot before the cost is taken
    // back.
    CAppItemBase* pkItem = m_apkFitted[iSlot];
    if (!pkItem)
        return;
    CAppShipWindowHooks::Get().OnTutorialEvent(3);
    if (CAppUserShip* pkPreview = GetPreview())
        CAppShipWindowHooks::Get().RemovePartModel(pkPreview, iSlot);
    AddToLists(pkItem);
    SetFitted(iSlot, nullptr);
    if (CAppDockShipInfo* pkPanel = Panel())
        pkPanel->RemovePartCost(pkItem->GetBuyPrice(), pkItem->GetInvenIndex());
}

// The hull cannot come off this way, since the table behind PartSlotOfPosition has no position for
// slot 0.
bool CAppDockSystem::TakeOffPart(int32_t iPosition)
{
    PruneLists();
    const int32_t iSlot = PartSlotOfPosition(iPosition);
    if (iSlot < 0 || !GetPreview() || !m_apkFitted[iSlot])
        return false;
    TakeOffSlot(iSlot);
    // The flag comes off with the main mast.
    if (iSlot == 3)
        TakeOffSlot(12);
    DrawView();
    if (CAppDockShipInfo* pkPanel = Panel())
        pkPanel->ShowShipStats(pkPanel->GetShownSlot());
    UpdateButtons();
    UpdateShipState();
    return true;
}

void CAppDockSystem::TakeOffAll()
{
    // Positions already emptied just return false: position 2 takes slot 3 and the flag in slot 12
    // with it, so position 9 later finds nothing to do.
    for (int32_t i = 0; i < POSITION_COUNT; ++i)
        TakeOffPart(i);
    // With the parts off, this sends the hull alone as the new build.
    SendBuild();
    EnableControl("UID_DOCK_TAKEPARTS_BT", false);
    // The hull is still fitted, so UpdateButtons may have left this button on; it is switched off
    // after the request.
    EnableControl("UID_DOCK_SHIPDESTROY_BT", false);
}

void CAppDockSystem::RestoreShip()
{
    PruneLists();
    if (m_spWorkingShip->GetSlotIndex() == CAppShipData::EMPTY_SLOT_INDEX)
        return;
    // Bag items come off first so that their slots are free for the ship's own parts in the second
    // loop. Own parts still fitted are left alone, and both loops start at 1 to spare the hull.
    for (int32_t iSlot = 1; iSlot < PART_COUNT; ++iSlot)
        if (CameFromInventory(m_apkFitted[iSlot]))
            TakeOffSlot(iSlot);
    for (int32_t iSlot = 1; iSlot < PART_COUNT; ++iSlot)
    {
        const uint16_t usKey = m_spWorkingShip->GetPartKey(iSlot);
        if (m_apkFitted[iSlot] || m_spWorkingShip->GetPartItem(iSlot) == CAppShipData::EMPTY_ITEM)
            continue;
        // The ship's own part waits in the lists since it was taken off.
        const List& kAll = GetList(0, false);
        for (int32_t i = 0; i < kAll.m_iCount; ++i)
        {
            CAppItemBase* pkItem = kAll.m_apkItems[i];
            if (pkItem->GetSerial() == usKey && GetShipPartSlot(pkItem->GetItemType()) == iSlot)
            {
                FitPart(pkItem, PositionOfKind(pkItem->GetItemType()));
                // The loop has to end here, because FitPart removes the item from the very list
                // being walked.
                break;
            }
        }
    }
    DrawView();
    EnableControl("UID_DOCK_SHIPDESTROY_BT", true);
    UpdateButtons();
}

// Sends a bag index and a key for each slot. A bag item gives both, an own part gives NO_INDEX
// with its key, and an empty slot gives NO_INDEX with NO_KEY, so the three cases stay distinct.
bool CAppDockSystem::SendBuild()
{
    PruneLists();
    CAppDockShipInfo* pkPanel = Panel();
    const uint8_t ucSlot = pkPanel ? pkPanel->GetSelectedSlot() : NO_SLOT;
    uint8_t aucIndex[PART_COUNT];
    uint16_t ausKeys[PART_COUNT];
    for (int32_t i = 0; i < PART_COUNT; ++i)
    {
        const CAppItemBase* pkItem = m_apkFitted[i];
        aucIndex[i] = pkItem ? pkItem->GetInvenIndex() : NO_INDEX;
        ausKeys[i] = pkItem ? pkItem->GetSerial() : NO_KEY;
    }
    // The current slot follows the panel's selection even when the send fails; without a panel it
    // becomes NO_SLOT.
    m_ucCurrentSlot = ucSlot;
    return CAppShipWindowHooks::Get().SendBuildShip(ucSlot, aucIndex, ausKeys, m_spWorkingShip);
}

void CAppDockSystem::ClearPendingRegistration()
{
    m_ucPendingSlot = NO_SLOT;
    m_usPendingItem = NO_KEY;
    m_ucPendingIndex = NO_INDEX;
    m_usPendingKey = NO_KEY;
}

// Sends the registration that UseInvenSlot noted down. One missing value is enough to send nothing
// and return false.
bool CAppDockSystem::SendRegister()
{
    if (m_ucPendingSlot == NO_SLOT || m_ucPendingIndex == NO_INDEX || m_usPendingKey == NO_KEY ||
        m_usPendingItem == NO_KEY)
        return false;
    const bool bSent = CAppShipWindowHooks::Get().SendRegisterShip(m_ucPendingSlot, m_ucPendingIndex, m_usPendingKey);
    // Cleared whether or not the send worked, so a second call cannot send the same registration
    // again.
    ClearPendingRegistration();
    return bSent;
}

// Turns the registered hull into a ship of the fleet. When the hull is not found by its key, the
// ship still gets its slot, key, name and empty parts, but durability, energy and hull item are
// not set.
void CAppDockSystem::OnShipRegistered(uint8_t ucSlot, uint16_t usKey)
{
    CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    CAppItemBase* pkHull = pkInventory ? pkInventory->FindItemBySerial(usKey) : nullptr;
    CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstance();
    CAppShipData* pkShip = pkFleet->GetOrCreateShip(ucSlot);
    if (!pkShip)
        return;
    pkShip->SetSlotIndex(ucSlot);
    if (const CAppShipItemRecord* pkRecord = ShipItemRecord(pkHull))
    {
        // A new ship starts undamaged: maximum and current values come from the same record field.
        pkShip->SetMaxDurability(pkRecord->m_iDurability);
        pkShip->SetRPDurability(pkRecord->m_iDurability);
        pkShip->SetCurDurability(pkRecord->m_iDurability);
        pkShip->SetMaxEnergy(pkRecord->m_iEN);
        pkShip->SetCurEnergy(pkRecord->m_iEN);
    }
    // GetOrCreateShip can hand back a ship that already existed, so parts left from before are
    // cleared.
    for (int32_t i = 1; i < PART_COUNT; ++i)
    {
        pkShip->SetPartItem(i, CAppShipData::EMPTY_ITEM);
        pkShip->SetPartKey(i, CAppShipData::EMPTY_ITEM);
    }
    pkShip->SetPartKey(0, usKey);
    if (pkHull)
    {
        pkShip->SetPartItem(0, pkHull->GetItemIndex());
        const int32_t iCount = pkHull->GetFusionOptionCount();
        pkShip->SetPartFusionCount(0, &iCount);
    }
    pkShip->SetName(CAppShipWindowHooks::Get().GetMapResourceName());
    pkFleet->ShowShip(ucSlot);
    m_ucCurrentSlot = ucSlot;
    CAppShipWindowHooks::Get().SetInventoryShipSlot(ucSlot);
    if (pkHull)
    {
        // The hull leaves the lists before the inventory gives it up, and both happen after the
        // last read of pkHull above.
        RemoveFromLists(pkHull);
        pkInventory->RemoveItem(usKey);
    }
    if (CAppDockShipInfo* pkPanel = Panel())
        pkPanel->RefreshSlot(ucSlot);
    EnableControl("UID_DOCK_SHIPDESTROY_BT", true);
}

void CAppDockSystem::Leave()
{
    PruneLists();
    // A ship with any part fitted, its own included, leads to the command that asks about building
    // first; a bare hull or no ship goes straight on to town.
    CAppShipWindowHooks::Get().PostCommand(HasParts() ? "CID_MBOXBUILDSHIPBEFORELEAVEDOCK" : "CID_SENDDOCKTOTOWN");
    SetView(0);
}

bool CAppDockSystem::DockToTown()
{
    CAppShipWindowHooks& kHooks = CAppShipWindowHooks::Get();
    CAppDockShipInfo* pkPanel = Panel();
    const uint8_t ucSelected = pkPanel ? pkPanel->GetSelectedSlot() : NO_SLOT;
    // The fleet's selected ship is brought in line with the panel before departure, and the
    // message is spared when both already agree.
    if (ucSelected != CAppShipStatusWindow::GetInstance()->GetSelectedSlot())
        kHooks.SendSelectShip(ucSelected);
    return kHooks.SendDockToTown();
}
