// CAppInventorySystem: the commerce goods list with its port prices, the owned-ship rows and the money.
#include "CAppInventorySystem.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "AppClassRules.h"
#include "AppItemKind.h"
#include "AppItemTables.h"
#include "CAppDataTableManager.h"
#include "CAppIconData.h"
#include "CAppItemBase.h"
#include "CAppItemClasses.h"
#include "CAppShipData.h"
#include "CAppShipStatusWindow.h"
#include "CAppStructData.h"

namespace
{
// Lower bound applied in SetGoodsListRows, so a slot count of 0 still gives the list control three
// rows.
constexpr int32_t s_iMinGoodsRows = 3;
// Upper bound for the ship rows. A fleet slot from 10 on gets no row when the list is rebuilt.
constexpr int32_t s_iShipRows = 10;
constexpr const char* s_pcEmptyIcon = "def002";

// Goods rows: enabled, name, price text, icon.
enum
{
    // The values are passed to the row setters as member indexes, so their order has to match the
    // layout of the row struct.
    GOODS_ENABLED,
    GOODS_NAME,
    GOODS_PRICE,
    GOODS_ICON
};
// Ship rows: present, icon, name, class text, needed level, item class text, selected, second flag.
enum
{
    SHIP_PRESENT,
    SHIP_ICON,
    SHIP_NAME,
    SHIP_CLASS,
    SHIP_LEVEL,
    SHIP_ITEMCLASS,
    SHIP_SELECTED,
    SHIP_SECOND
};

// The count of 0 and the reset info overwrite what the previous item left in the row.
void SetEmptyIcon(CAppStructData* pkRow, uint32_t uiMember)
{
    CAppIconItemInfo kInfo;
    kInfo.Reset();
    pkRow->SetIcon(uiMember, s_pcEmptyIcon, 0, &kInfo, 0.0f, 0.0f, true);
}

// A list control shows a struct list's rows as they are when the list notifies: rows added or changed reach it
// only through the list's own notification (the list's Refresh only passes its hook on to the rows).
void NotifyRows(CAppStructListData* pkList)
{
    pkList->Notify(0, 0, nullptr);
}

// Joins without spaces: "A" and "5" give "A:5".
std::string KeyValueText(const std::string& kKey, const std::string& kValue)
{
    return kKey + ":" + kValue;
}
} // namespace

// Rebuilds the list rows from nothing. The goods items themselves are not touched, so a row whose
// slot holds an item stays blank until RefreshGoodsRow runs for it.
void CAppInventorySystem::SetGoodsSlotCount(int32_t iCount)
{
    // The count is stored before the rows are cleared because ClearGoodsRow compares against it.
    // It is also kept when there is no list yet.
    m_iGoodsSlotCount = std::clamp<int32_t>(iCount, 0, GOODS_SLOT_CNT);
    if (!m_pkGoodsList)
        return;
    m_pkGoodsList->RemoveAll();
    for (int32_t i = 0; i < m_iGoodsSlotCount; ++i)
    {
        // The row has to exist first, since ClearGoodsRow looks it up by index.
        m_pkGoodsList->AddStruct();
        ClearGoodsRow(i);
    }
    NotifyRows(m_pkGoodsList);
    SetGoodsListRows(m_iGoodsSlotCount);
}

void CAppInventorySystem::ClearGoodsRow(int32_t iRow)
{
    // A negative row is turned into null here; cast to unsigned it would become a huge index.
    CAppStructData* pkRow = m_pkGoodsList && iRow >= 0 ? m_pkGoodsList->GetAt(static_cast<uint32_t>(iRow)) : nullptr;
    if (!pkRow)
        return;
    // An empty slot stays enabled as long as it lies within the slot count: with 5 slots, rows 0
    // to 4 are enabled and row 5 is not.
    pkRow->SetBool(GOODS_ENABLED, iRow < m_iGoodsSlotCount);
    pkRow->SetString(GOODS_NAME, "");
    pkRow->SetString(GOODS_PRICE, "");
    SetEmptyIcon(pkRow, GOODS_ICON);
    NotifyRows(m_pkGoodsList);
}

// Only switches rows on, never off, and sends no notification, so the caller has to notify the
// list afterwards.
void CAppInventorySystem::EnableGoodsRows(int32_t iCount)
{
    for (int32_t i = 0; m_pkGoodsList && i < iCount && i < m_pkGoodsList->GetCount(); ++i)
        m_pkGoodsList->GetAt(static_cast<uint32_t>(i))->SetBool(GOODS_ENABLED, true);
}

// Brings icon and name in line with the item in the slot. The price text of an occupied row is
// left alone, because RefreshGoodsPrices writes it; only the path for an empty slot blanks it.
void CAppInventorySystem::RefreshGoodsRow(int32_t iSlot)
{
    CAppStructData* pkRow = m_pkGoodsList && iSlot >= 0 ? m_pkGoodsList->GetAt(static_cast<uint32_t>(iSlot)) : nullptr;
    const CAppItemBase* pkItem = iSlot >= 0 ? GetGoodsItem(static_cast<uint16_t>(iSlot)) : nullptr;
    if (!pkRow)
        return;
    if (!pkItem)
    {
        ClearGoodsRow(iSlot);
        return;
    }
    CAppIconItemInfo kInfo;
    kInfo.Reset();
    kInfo.m_iKind = item_tbl_commerce;
    // An item without a table record gets ID 0 instead of a read through a null record.
    kInfo.m_iID = pkItem->GetItemData() ? pkItem->RowI32(0) : 0;
    kInfo.m_iValue = 64;
    kInfo.m_ausWords[0] = pkItem->GetAmount();
    pkRow->SetIcon(GOODS_ICON, pkItem->GetIconName().c_str(), pkItem->GetAmount(), &kInfo, 0.0f, 0.0f, true);
    const char* pcName = pkItem->GetName();
    pkRow->SetString(GOODS_NAME, pcName ? pcName : "");
    NotifyRows(m_pkGoodsList);
}

// Sends no notification, so that a loop over many rows can notify once at its end. Null text
// blanks the price.
void CAppInventorySystem::SetGoodsRowPrice(int32_t iRow, const char* pcText)
{
    CAppStructData* pkRow = m_pkGoodsList && iRow >= 0 ? m_pkGoodsList->GetAt(static_cast<uint32_t>(iRow)) : nullptr;
    if (pkRow)
        pkRow->SetString(GOODS_PRICE, pcText ? pcText : "");
}

void CAppInventorySystem::SetGoodsListRows(int32_t iCount)
{
    // A count of 2 gives 3 rows and a count of 8 gives 8. The result can exceed the real slot
    // count, and it also limits the loop in RefreshGoodsPrices.
    m_iGoodsListRows = std::max(s_iMinGoodsRows, iCount);
    CAppInventoryWindowServices::Get().SetListRows("UID_COMMERCEITEMLIST", m_iGoodsListRows);
}

void CAppInventorySystem::ClearGoodsPriceTexts()
{
    for (int32_t i = 0; m_pkGoodsList && i < m_pkGoodsList->GetCount(); ++i)
        SetGoodsRowPrice(i, "");
    if (m_pkGoodsList)
        NotifyRows(m_pkGoodsList);
}

// Never replaces goods. On false the item was not placed and remains the caller's to deal with.
bool CAppInventorySystem::PlaceGoodsIfFree(uint16_t usSlot, CAppItemBase* pkItem)
{
    if (usSlot >= GOODS_SLOT_CNT || m_apkGoods[usSlot])
        return false;
    // The item goes into the slot first, because the row refresh reads it back from there.
    PlaceInGoodsSlot(usSlot, pkItem);
    RefreshGoodsRow(usSlot);
    return true;
}

// Counts over the whole array, not just the slots below the current slot count.
int32_t CAppInventorySystem::CountUsedGoodsSlots() const
{
    return static_cast<int32_t>(std::count_if(std::begin(m_apkGoods), std::end(m_apkGoods),
                                              [](const CAppItemBase* pkItem) { return pkItem != nullptr; }));
}

// Multiplies each item's base price by the rate of its goods group, which is the index into
// pfRates. The result goes both into the item and into the row text. Without tables or rates the
// old prices stay.
void CAppInventorySystem::RefreshGoodsPrices(const float* pfRates, int32_t iRateCount)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pkTables || !pfRates)
        return;
    const std::string kCurrency = CAppInventoryMessageServices::Get().GetText("GELT");
    for (int32_t i = 0; i < m_iGoodsListRows && i < GOODS_SLOT_CNT; ++i)
    {
        CAppItemBase* pkItem = m_apkGoods[i];
        // The casts below to the commerce record and the commerce item class rely on this check.
        if (!pkItem || pkItem->GetItemType() != item_tbl_commerce || !pkItem->GetItemData())
            continue;
        const auto* pkRecord = reinterpret_cast<const CAppCommerceItemRecord*>(pkItem->GetItemData());
        // The length is limited to 12 because a code that fills the field has no terminating zero.
        const std::string kGroup(pkRecord->m_acCategoryCode, strnlen(pkRecord->m_acCategoryCode, 12));
        const int32_t iGroup = pkTables->FindCommerceGoodsGroup(kGroup.c_str());
        // A group the price table does not know has no rate: no price is shown.
        if (iGroup < 0 || iGroup >= iRateCount)
        {
            // The item's stored sale price is not changed here, only the text.
            SetGoodsRowPrice(i, "");
            continue;
        }
        const float fPrice = pfRates[iGroup] * pkRecord->m_fBaseUnitPrice;
        static_cast<CAppItemCommerce*>(pkItem)->SetSalePrice(fPrice);
        char acText[96];
        // The text is rounded to the nearest whole number while the item keeps the exact price:
        // rate 1.25 times base 30 is 37.5, shown as 38.
        std::snprintf(acText, sizeof acText, "%d %s", static_cast<int32_t>(fPrice + 0.5f), kCurrency.c_str());
        SetGoodsRowPrice(i, acText);
    }
    if (m_pkGoodsList)
        NotifyRows(m_pkGoodsList);
}

void CAppInventorySystem::SelectGoodsSlot(int32_t iSlot)
{
    // The selection is stored even when negative. While service flag 0 is set, choosing a valid
    // slot also sells the item at once.
    m_iSelectedGoods = iSlot;
    if (m_aucServiceFlags[0] && iSlot >= 0)
        SellGoodsItem(static_cast<uint16_t>(iSlot));
}

// --- Owned ships ---

void CAppInventorySystem::ResetShipRow(int32_t iRow)
{
    CAppStructData* pkRow = m_pkShipList && iRow >= 0 ? m_pkShipList->GetAt(static_cast<uint32_t>(iRow)) : nullptr;
    if (!pkRow)
        return;
    pkRow->SetBool(SHIP_PRESENT, false);
    SetEmptyIcon(pkRow, SHIP_ICON);
    for (uint32_t uiMember : {SHIP_NAME, SHIP_CLASS, SHIP_LEVEL, SHIP_ITEMCLASS})
        pkRow->SetString(uiMember, "");
    pkRow->SetBool(SHIP_SELECTED, false);
    pkRow->SetBool(SHIP_SECOND, false);
    NotifyRows(m_pkShipList);
    RefreshShipListControls();
}

// Without a fleet all 10 rows are reset, otherwise one row for each ship up to 10: 3 ships reset
// rows 0 to 2.
void CAppInventorySystem::ResetShipRows()
{
    const CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
    const int32_t iCount = pkFleet ? std::min(pkFleet->GetShipCount(), s_iShipRows) : s_iShipRows;
    for (int32_t i = 0; i < iCount; ++i)
        ResetShipRow(i);
}

// The fleet slot doubles as the row index. If the ship, row, tables, hull record or icon is
// missing, the row keeps its present content.
void CAppInventorySystem::FillShipRow(int32_t iShipSlot)
{
    const CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
    const CAppShipData* pkShip = pkFleet ? pkFleet->GetShip(iShipSlot) : nullptr;
    CAppStructData* pkRow =
        m_pkShipList && iShipSlot >= 0 ? m_pkShipList->GetAt(static_cast<uint32_t>(iShipSlot)) : nullptr;
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pkShip || !pkRow || !pkTables)
        return;
    // Part 0 is the hull; its item index selects the record, name and icon in the ship body table.
    const uint16_t usHull = pkShip->GetPartItem(0);
    const auto* pkRecord =
        reinterpret_cast<const CAppShipItemRecord*>(pkTables->GetItemRecord(item_tbl_ship_body, usHull));
    // The icon belongs to this function, so both ways out below have to delete it.
    CAppIconData* pkIcon = MakeTypeIcon(item_tbl_ship_body, static_cast<int16_t>(usHull), 1, 44);
    if (!pkRecord || !pkIcon)
    {
        delete pkIcon;
        return;
    }
    pkRow->SetBool(SHIP_PRESENT, true);
    char acCode[16] = {};
    uint32_t uiCount = 0;
    int32_t iNumber = 0;
    pkIcon->GetIcon(acCode, uiCount, iNumber);
    // The item info is a reference into the icon, so the icon may only be deleted after this call.
    pkRow->SetIcon(SHIP_ICON, acCode, 1, &pkIcon->GetItemInfo(), 0.0f, 0.0f, true);
    delete pkIcon;
    const char* pcName = pkTables->GetItemName(item_tbl_ship_body, usHull);
    pkRow->SetString(SHIP_NAME, pcName ? pcName : "");
    const std::string kClass(pkRecord->m_acClass, strnlen(pkRecord->m_acClass, sizeof pkRecord->m_acClass));
    pkRow->SetString(
        SHIP_CLASS,
        KeyValueText(CAppInventoryMessageServices::Get().GetText("CLASS00"), GetShipClassName(kClass.c_str())).c_str());
    // If the hull cannot be used, the two middle colour values drop from 1 to 0, which sets the
    // level text apart.
    const bool bUsable = pkShip->CanUseBody();
    pkRow->SetColoredString(
        SHIP_LEVEL,
        KeyValueText(CAppInventoryMessageServices::Get().GetText("NEEDLV"), std::to_string(pkRecord->m_iSeaLevel))
            .c_str(),
        1.0f, bUsable ? 1.0f : 0.0f, bUsable ? 1.0f : 0.0f, 1.0f);
    // Every class letter of the record, by its localized name.
    std::string kClasses;
    // Two letters give both names with one comma between them. A letter without a name is skipped
    // and leaves no stray comma.
    for (char cLetter : kClass)
    {
        const char acLetter[2] = {cLetter, 0};
        const char* pcClassName = GetShipClassName(acLetter);
        if (!pcClassName || !*pcClassName)
            continue;
        kClasses += kClasses.empty() ? "" : ",";
        kClasses += pcClassName;
    }
    pkRow->SetString(SHIP_ITEMCLASS,
                     KeyValueText(CAppInventoryMessageServices::Get().GetText("ITEMCLASS"), kClasses).c_str());
    pkRow->SetBool(SHIP_SELECTED, iShipSlot == pkFleet->GetSelectedSlot());
    pkRow->SetBool(SHIP_SECOND, false);
    NotifyRows(m_pkShipList);
    RefreshShipListControls();
}

// Resets first and then fills only the slots that hold a ship, so the gaps stay as blank rows and
// row numbers keep matching fleet slots.
void CAppInventorySystem::RebuildShipList()
{
    ResetShipRows();
    const CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
    if (!pkFleet)
        return;
    for (int32_t i = 0; i < pkFleet->GetShipCount() && i < s_iShipRows; ++i)
    {
        if (!pkFleet->IsSlotWithoutShip(i))
            FillShipRow(i);
    }
    // A selected slot beyond the rows falls back to row 0 in the list, while the preview still
    // gets the real slot: slot 12 selects row 0 and previews 12.
    const int32_t iCurrent = pkFleet->GetSelectedSlot() < s_iShipRows ? pkFleet->GetSelectedSlot() : 0;
    CAppInventoryWindowServices::Get().SelectListRow("UID_HAVEASHIP_LIST", iCurrent, pkFleet->GetShipCount());
    ShowShipPreview(pkFleet->GetSelectedSlot());
}

// Marks one row and unmarks the others; an index outside the list unmarks them all. FillShipRow,
// by contrast, takes the mark from the fleet's selected slot.
void CAppInventorySystem::SelectShipRow(int32_t iRow)
{
    for (int32_t i = 0; m_pkShipList && i < m_pkShipList->GetCount(); ++i)
        m_pkShipList->GetAt(static_cast<uint32_t>(i))->SetBool(SHIP_SELECTED, i == iRow);
    RefreshShipListControls();
    ShowShipPreview(iRow);
}

void CAppInventorySystem::RefreshShipListControls()
{
    if (m_pkShipList)
        NotifyRows(m_pkShipList);
}
