// CAppNPCShopSystem: trade goods at ports, the wait for their prices and the price board.
#include "CAppNPCShopSystem.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "AppDataItemUtil.h"
#include "AppItemIcon.h"
#include "AppItemKind.h"
#include "AppItemRules.h"
#include "AppItemTables.h"
#include "AppStringText.h"
#include "AppWorldTables.h"
#include "CAppCommerceWaitTimer.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppIconData.h"
#include "CAppScalarData.h"
#include "CAppShopServices.h"
#include "CAppStringTable.h"
#include "CAppStructData.h"
#include "CAppUIManager.h"
#include "CStoreMgr.h"
#include "CTimerCommandMgr.h"
#include "UIForm.h"

namespace shopcommerce
{
// Returns null for a null code, missing tables or an unknown code, so callers test the result. The
// cast from the generic item record holds only because the lookup is limited to item_tbl_commerce.
const CAppCommerceItemRecord* FindTradeGood(const char* pcCode)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    return pkTables && pcCode
               ? reinterpret_cast<const CAppCommerceItemRecord*>(pkTables->FindItemRecord(item_tbl_commerce, pcCode))
               : nullptr;
}

// Gives -1 without tables. Callers may pass that on unchecked, since GetAreaGoodsPrice refuses a
// negative group.
std::int32_t GoodsGroupOf(const CAppCommerceItemRecord& kGood)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    // The category code is a fixed array that may be filled to its last byte without a terminator,
    // so strnlen bounds the copy.
    const std::string kGroup(kGood.m_acCategoryCode, strnlen(kGood.m_acCategoryCode, sizeof kGood.m_acCategoryCode));
    return pkTables ? pkTables->FindCommerceGoodsGroup(kGroup.c_str()) : -1;
}

std::string PriceText(float fPrice)
{
    char acText[32];
    // Halves go up: 12.5 becomes 13.0 before printing, while "%.0f" alone would turn 12.5 into 12
    // under the usual round-to-even rule.
    std::snprintf(acText, sizeof acText, "%.0f", std::trunc(double(fPrice) + 0.5));
    return acText;
}

// The DID_ keys name data items that receive rows or text; the UID_ keys go to FindForm and
// FindObject.
const char* const BOARD_GOODS_ROWS = "DID_COMMERCEPRICE_SELLLIST";
const char* const BOARD_AREA_ROWS = "DID_COMMERCEPRICE_AREAINFOLIST";
const char* const BOARD_AREA_NAMES = "DID_COMMERCEPRICE_AREALIST";
const char* const BOARD_CURRENT_AREA = "DID_COMMERCEPRICE_CURAREA";
const char* const BOARD_FORM = "UID_COMMERCEPRICE_FORM";
const char* const GOODS_ROWS = "DID_NPCBUYLIST_COMMERCE";
const char* const GOODS_LIST_CONTROL = "UID_COMMERCE_LISTCTRL";

// "%d %s": the rounded price and the money's name.
std::string GeltText(const std::string& kPrice)
{
    return kPrice + " " + AppStringText::TextOrKey("GELT");
}

// The display name of a map: its area name "<CODE>_000" (the code upper-cased), one blank when the tables lack it.
std::string MapName(const char* pcCode, std::size_t stSize)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    std::string kKey(pcCode, strnlen(pcCode, stSize));
    for (char& c : kKey)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const char* pcName = pkTables && !kKey.empty() ? pkTables->GetAreaName((kKey + "_000").c_str()) : nullptr;
    return pcName && pcName[0] ? pcName : " ";
}
} // namespace shopcommerce

using namespace shopcommerce;

// Writes one price without raising m_bPriceInfo, so it doesn't count as the answer to a request;
// SetAreaPrices does.
bool CAppNPCShopSystem::SetAreaGoodsPrice(std::int32_t iArea, std::int32_t iGroup, const GoodsPrice& kPrice)
{
    if (iArea < 0 || iArea >= AREA_CNT || iGroup < 0 || iGroup >= GOODS_GROUP_CNT)
        return false;
    m_akAreas[iArea].m_akGoods[iGroup] = kPrice;
    return true;
}

// The range check for the whole price table sits here. Callers hand in a -1 from CurrentArea,
// GoodsGroupOf or a table lookup and rely on false; kOut then keeps what it held.
bool CAppNPCShopSystem::GetAreaGoodsPrice(std::int32_t iArea, std::int32_t iGroup, GoodsPrice& kOut) const
{
    if (iArea < 0 || iArea >= AREA_CNT || iGroup < 0 || iGroup >= GOODS_GROUP_CNT)
        return false;
    kOut = m_akAreas[iArea].m_akGoods[iGroup];
    return true;
}

bool CAppNPCShopSystem::SetAreaPrices(std::uint16_t usAreaID, std::uint16_t usArea,
                                      const std::vector<GoodsPrice>& kPrices)
{
    // An area or a count the table cannot hold is dropped whole rather than cut.
    if (usArea >= AREA_CNT || kPrices.size() > std::size_t(GOODS_GROUP_CNT))
        return false;
    // The ID is kept because later requests for this area send it back, and FillAreaInfoList takes
    // NO_AREA_ID as a sign that the area has no prices to show.
    m_akAreas[usArea].m_usAreaID = usAreaID;
    // A list shorter than GOODS_GROUP_CNT overwrites just the leading groups: with 3 prices,
    // groups 0 to 2 change and the others keep their earlier values.
    for (std::size_t i = 0; i < kPrices.size(); ++i)
        m_akAreas[usArea].m_akGoods[i] = kPrices[i];
    m_bPriceInfo = true;
    return true;
}

bool CAppNPCShopSystem::CopyAreaPrices(CAppCommerceAreaPrices& kOut, std::int32_t iArea) const
{
    if (iArea < 0 || iArea >= AREA_CNT)
        return false;
    kOut = m_akAreas[iArea];
    return true;
}

// A negative level leaves the known one in place. Result 33 raises m_bPriceInfo just as a
// delivered price list does, so the wait can end without new prices.
void CAppNPCShopSystem::SetPriceLevel(std::int32_t iResult, std::int32_t iLevel)
{
    if (iLevel >= 0)
        m_iPriceLevel = iLevel;
    if (iResult == 33)
        m_bPriceInfo = true;
}

// Every failure becomes -1: no tables, no services, an unknown map, or a group index that
// m_akAreas has no room for.
std::int32_t CAppNPCShopSystem::CurrentArea() const
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pkTables || !ms_pkServices)
        return -1;
    const std::int32_t iArea = pkTables->FindCommerceIslandGroup(ms_pkServices->GetCurrentMapCode().c_str());
    return iArea >= 0 && iArea < AREA_CNT ? iArea : -1;
}

void CAppNPCShopSystem::ShowWaitBox()
{
    if (!ms_pkServices)
        return;
    ms_pkServices->ShowWaitBox();
    CTimerCommandMgr* pkTimers = CTimerCommandMgr::GetInstance();
    // The old timer is removed by name before the new one is added, so a second request starts its
    // own full wait instead of running on the first one's time.
    pkTimers->Remove(CAppCommerceWaitTimer::TIMER_NAME);
    pkTimers->Add(new CAppCommerceWaitTimer, CAppCommerceWaitTimer::TIMER_NAME, ms_pkServices->GetClientTime(),
                  CAppCommerceWaitTimer::WAIT_SECONDS);
}

// Asks for the prices of the area the player is in; iAreaByte is passed through as the caller gave
// it, cut to one byte, so -1 goes out as 255.
bool CAppNPCShopSystem::RequestCommerceInfo(std::int32_t iAreaByte)
{
    if (!ms_pkServices)
        return false;
    const std::int32_t iArea = CurrentArea();
    if (iArea < 0)
    {
        ShowBox("COMMERCE_NO_INFO");
        return false;
    }
    // Each request waits for prices of its own: an answer to an earlier one opens nothing.
    m_bPriceInfo = false;
    // The last argument is 0 here, where SelectPriceArea sends the current price level and
    // PayPriceInfo the level being paid for.
    ms_pkServices->SendCommerceInfoRequest(m_akAreas[iArea].m_usAreaID, static_cast<std::uint8_t>(iAreaByte), 0);
    ShowWaitBox();
    return true;
}

// Opens whatever m_iWindowState was waiting for. It doesn't test m_bPriceInfo itself. The merchant
// is looked up again at this point, so nothing opens for buying or selling if the target is gone
// by now.
void CAppNPCShopSystem::OpenPendingCommerceWindow()
{
    CAppShopMerchant kMerchant;
    switch (m_iWindowState)
    {
    case STATE_BUY:
        if (!ms_pkServices || !ms_pkServices->GetTargetMerchant(kMerchant))
            return;
        // The mode is set before the store opens because RefreshTradeGoodsView chooses between the
        // icon cells and the goods list by it. Trade goods start with a tax fraction of zero.
        m_iMode = MODE_TRADE_GOODS;
        m_fTaxFraction = 0.0f;
        SetNpc(kMerchant.m_uiSecondID, kMerchant.m_uiObjectID, kMerchant.m_usStoreIndex);
        OpenStore(kMerchant.m_usStoreIndex);
        break;
    case STATE_SELL:
        if (!ms_pkServices || !ms_pkServices->GetTargetMerchant(kMerchant))
            return;
        m_iMode = MODE_TRADE_GOODS;
        StartSale(kMerchant.m_uiSecondID, kMerchant.m_uiObjectID);
        m_fTaxFraction = 0.0f;
        OpenSellBasket();
        break;
    case STATE_PRICE_BOARD:
        OpenPriceBoard();
        break;
    case STATE_PRICE_AREA:
        FillAreaInfoList();
        break;
    default:
        break;
    }
}

// Price is base times the area's factor, unrounded: a base of 100 with factors 1.2 and 0.8 gives
// 120 to buy and 80 to sell. Both outputs are zeroed first, so a failed call leaves 0 and not an
// old price.
bool CAppNPCShopSystem::GetTradeGoodPrices(const char* pcMapCode, const char* pcItemCode, float& fBuy,
                                           float& fSell) const
{
    fBuy = 0.0f;
    fSell = 0.0f;
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const CAppCommerceItemRecord* pkGood = FindTradeGood(pcItemCode);
    if (!pkTables || !pcMapCode || !pkGood)
        return false;
    GoodsPrice kPrice;
    if (!GetAreaGoodsPrice(pkTables->FindCommerceIslandGroup(pcMapCode), GoodsGroupOf(*pkGood), kPrice))
        return false;
    fBuy = pkGood->m_fBaseUnitPrice * kPrice.m_fBuyFactor;
    fSell = pkGood->m_fBaseUnitPrice * kPrice.m_fSellFactor;
    return true;
}

// Builds the rows that RefreshTradeGoodsView shows and ClickTradeGoodsRow reads. The rows are
// cleared before the checks, so a bad section leaves none behind. Outside a known area no good has
// a price and the list is shown empty.
void CAppNPCShopSystem::FillTradeGoodsList(std::int32_t iSection)
{
    m_kGoodsRows.clear();
    m_iGoodsSection = iSection;
    if (!m_pkStore || iSection < 0 || iSection >= CStoreRecord::MAX_SECTIONS)
        return;
    const std::int32_t iArea = CurrentArea();
    const std::vector<std::string>& kItems = m_pkStore->m_akSections[iSection].m_kItems;
    for (std::size_t i = 0; i < kItems.size(); ++i)
    {
        const CAppCommerceItemRecord* pkGood = FindTradeGood(kItems[i].c_str());
        GoodsPrice kPrice;
        if (!pkGood || !GetAreaGoodsPrice(iArea, GoodsGroupOf(*pkGood), kPrice))
            continue;
        CAppBasketBuyLine kRow;
        kRow.m_kCode = kItems[i];
        kRow.m_usSection = static_cast<std::uint16_t>(iSection);
        // The slot is the position in the store section, not the row number. If the second of
        // three goods has no price, the third one is row 1 but slot 2.
        kRow.m_usSlot = static_cast<std::uint16_t>(i);
        kRow.m_iKind = item_tbl_commerce;
        kRow.m_usIndex = static_cast<std::uint16_t>(pkGood->m_kHead.m_iNumber);
        kRow.m_usStackLimit = GetItemMaxStack(item_tbl_commerce, &pkGood->m_kHead);
        // The unit price stays unrounded; the shown amount comes from TradeGoodsLinePrice.
        kRow.m_fUnitPrice = pkGood->m_fBaseUnitPrice * kPrice.m_fBuyFactor;
        m_kGoodsRows.push_back(kRow);
    }
    RefreshTradeGoodsView();
}

void CAppNPCShopSystem::RefreshTradeGoodsView() const
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    // The stored form pointer is used only while the UI manager still finds that same form under
    // its name, so a replaced form's controls are left alone.
    if (m_pkShopForm && pkUI && pkUI->FindForm("UID_NPCBASICSHOP_0TYPE_VIEW") == m_pkShopForm)
    {
        const bool bGoods = m_iMode == MODE_TRADE_GOODS;
        if (UIObjectBase* pkCells = pkUI->FindObject("UID_0TYPE_ICONARRAY"))
            pkCells->SetShow(!bGoods);
        if (UIObjectBase* pkList = pkUI->FindObject(GOODS_LIST_CONTROL))
            pkList->SetShow(bGoods);
    }
    // The column types must match the setters used below by index: 0 bool, 1 string, 2 unsigned, 3
    // icon.
    CAppStructListData* pkRows = AppDataItemUtil::MakeRowList(GOODS_ROWS, {eBOOL, eSTRING, eUINT, eICON});
    if (!pkRows)
        return;
    pkRows->RemoveAll();
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    // In other modes zero rows are written, which empties the shown list while m_kGoodsRows keeps
    // its content.
    const std::size_t stRows = m_iMode == MODE_TRADE_GOODS ? m_kGoodsRows.size() : 0;
    for (std::size_t i = 0; i < stRows; ++i)
    {
        const CAppBasketBuyLine& kGood = m_kGoodsRows[i];
        CAppStructData* pkRow = pkRows->AddStruct();
        if (!pkRow)
            break;
        pkRow->SetBool(0, true);
        const char* pcName = pkTables ? pkTables->GetItemNameByCode(kGood.m_kCode.c_str()) : nullptr;
        pkRow->SetString(1, pcName ? pcName : kGood.m_kCode.c_str());
        const std::int64_t llPrice = CAppShopBasket::TradeGoodsLinePrice(1, kGood.m_fUnitPrice);
        // The column is 32 bits wide and the price 64. Clamping pins a price above 4294967295 to
        // that value, where a bare cast would wrap to a small number.
        pkRow->SetUInt(2, static_cast<std::uint32_t>(std::clamp<std::int64_t>(llPrice, 0, UINT32_MAX)));
        if (CAppIconData* pkIcon = CreateItemIconData(kGood.m_kCode.c_str(), 1, 0))
            if (!pkRow->ReplaceMember(3, pkIcon))
                delete pkIcon;
    }
    pkRows->Notify(0, 0, nullptr);
}

void CAppNPCShopSystem::ClickTradeGoodsRow(std::int32_t iRow)
{
    if (iRow < 0 || std::size_t(iRow) >= m_kGoodsRows.size())
        return;
    // The row is copied, so it stays valid even if m_kGoodsRows is refilled while the basket takes
    // the line.
    const CAppBasketBuyLine kRow = m_kGoodsRows[iRow];
    if (kRow.m_usStackLimit <= 1)
    {
        m_kBasket.AddBuyLine(kRow, 1);
        return;
    }
    // A stackable good isn't added yet. Its section slot, not its row, is remembered for the
    // amount dialog.
    m_iPendingSlot = kRow.m_usSlot;
    m_bAmountDialogOpen = true;
}

void CAppNPCShopSystem::OpenPriceBoard()
{
    // Must be set before the fill calls, because RefreshBoardView shows or hides the form by this
    // flag. An area selected earlier is kept; the current one is taken only when none is.
    m_bBoardShown = true;
    if (m_iSelectedArea < 0)
        m_iSelectedArea = CurrentArea();
    // The view is rebuilt once: by the area's list when the merchant's goods fill the board, else here.
    if (!FillBoardGoods() || !FillAreaInfoList())
        RefreshBoardView();
}

// Goes from the target merchant to its store and the section named "GOODS". Each failure returns
// before the clearing, so the earlier board rows survive. It has to run before FillAreaInfoList,
// which reads m_kBoardGoods.
bool CAppNPCShopSystem::FillBoardGoods()
{
    CAppShopMerchant kMerchant;
    if (m_iSelectedArea < 0 || !ms_pkServices || !ms_pkServices->GetTargetMerchant(kMerchant) ||
        kMerchant.m_usStoreIndex == 0)
        return false;
    const CStoreRecord* pkStore = FindStore(kMerchant.m_usStoreIndex);
    if (!pkStore)
        return false;
    m_pkStore = pkStore;
    const CStoreSection* pkGoods = nullptr;
    // The section count is also capped by MAX_SECTIONS, the array's size, and the loop ends at the
    // first match.
    for (std::int32_t i = 0; i < pkStore->m_iSectionCount && i < CStoreRecord::MAX_SECTIONS && !pkGoods; ++i)
        if (pkStore->m_akSections[i].m_kName == "GOODS")
            pkGoods = &pkStore->m_akSections[i];
    if (!pkGoods)
        return false;
    m_kBoardRows.clear();
    m_kBoardGoods.clear();
    for (const std::string& kCode : pkGoods->m_kItems)
    {
        // The board holds 32 goods; the rest of a longer section is not listed.
        if (m_kBoardGoods.size() >= BOARD_GOODS_CNT)
            break;
        const CAppCommerceItemRecord* pkGood = FindTradeGood(kCode.c_str());
        const std::int32_t iGroup = pkGood ? GoodsGroupOf(*pkGood) : -1;
        // An entry is added even for an unknown good, with base 0 and group -1, so that
        // FillAreaInfoList can list it as "-". Such entries count toward the limit too.
        m_kBoardGoods.emplace_back(pkGood ? pkGood->m_fBaseUnitPrice : 0.0f, iGroup);
        GoodsPrice kPrice;
        if (!GetAreaGoodsPrice(m_iSelectedArea, iGroup, kPrice))
            continue;
        // pkGood can't be null here: a null good has group -1, which GetAreaGoodsPrice has just
        // refused.
        m_kBoardRows.push_back({kCode, PriceText(pkGood->m_fBaseUnitPrice * kPrice.m_fBuyFactor), ""});
    }
    return true;
}

// Prices the board's goods for the selected area with its sell factors. On false neither the rows
// nor the view have changed, and OpenPriceBoard then refreshes the view itself.
bool CAppNPCShopSystem::FillAreaInfoList()
{
    if (m_iSelectedArea < 0 || m_iSelectedArea >= AREA_CNT ||
        m_akAreas[m_iSelectedArea].m_usAreaID == CAppCommerceAreaPrices::NO_AREA_ID)
        return false;
    m_kAreaInfoRows.clear();
    for (const auto& [fBase, iGroup] : m_kBoardGoods)
    {
        BoardRow kRow;
        GoodsPrice kPrice;
        // A good without a goods group has no factors: it shows "-" and no price.
        const bool bKnown = GetAreaGoodsPrice(m_iSelectedArea, iGroup, kPrice);
        // Level 1 shows only the state and level 2 adds the price: base 100 with a sell factor of
        // 1.5 gives "150". Below level 1 the state is "-".
        if (bKnown && m_iPriceLevel >= 2)
            kRow.m_kPriceText = PriceText(fBase * kPrice.m_fSellFactor);
        kRow.m_kStateText = bKnown && m_iPriceLevel >= 1 ? std::to_string(std::int32_t(kPrice.m_cState)) : "-";
        m_kAreaInfoRows.push_back(kRow);
    }
    RefreshBoardView();
    return true;
}

// Needs a price level above zero. STATE_PRICE_AREA makes OpenPendingCommerceWindow refill just the
// area list instead of reopening the whole board.
void CAppNPCShopSystem::SelectPriceArea(std::int32_t iArea)
{
    if (iArea < 0 || iArea >= AREA_CNT)
        return;
    if (m_iPriceLevel <= 0)
    {
        ShowBox("COMMERCE_PAY_FIRST");
        return;
    }
    m_iSelectedArea = iArea;
    m_iWindowState = STATE_PRICE_AREA;
    m_bPriceInfo = false;
    if (ms_pkServices)
        ms_pkServices->SendCommerceInfoRequest(m_akAreas[iArea].m_usAreaID, static_cast<std::uint8_t>(iArea),
                                               static_cast<std::uint8_t>(m_iPriceLevel));
    ShowWaitBox();
}

// Shows the question only; the request goes out in PayPriceInfo.
void CAppNPCShopSystem::AskPricePayment(std::int32_t iLevel)
{
    ShowBox("COMMERCE_SYSTEM_PRICE_MSG1", {std::to_string(iLevel)});
}

// Requests the selected area at the new level. m_iPriceLevel isn't touched here; it changes when
// SetPriceLevel gets the answer.
void CAppNPCShopSystem::PayPriceInfo(std::int32_t iLevel)
{
    if (iLevel <= 0 || m_iSelectedArea < 0 || m_iSelectedArea >= AREA_CNT)
        return;
    m_bPriceInfo = false;
    if (ms_pkServices)
        ms_pkServices->SendCommerceInfoRequest(m_akAreas[m_iSelectedArea].m_usAreaID,
                                               static_cast<std::uint8_t>(m_iSelectedArea),
                                               static_cast<std::uint8_t>(iLevel));
    ShowWaitBox();
}

void CAppNPCShopSystem::ClosePriceBoard()
{
    m_bBoardShown = false;
    // Area and level are forgotten, so the next opening starts at the player's current area and
    // SelectPriceArea refuses until a level is set again.
    m_iSelectedArea = -1;
    m_iPriceLevel = -1;
    RefreshBoardView();
    if (ms_pkServices)
        ms_pkServices->SendCommerceInfoRequest(CAppCommerceAreaPrices::NO_AREA_ID, 0xFF, 3);
}

void CAppNPCShopSystem::FillAreaList() const
{
    CAppStructListData* pkNames = AppDataItemUtil::MakeRowList(BOARD_AREA_NAMES, {eSTRING});
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pkNames)
        return;
    pkNames->RemoveAll();
    const std::int32_t iGroups = pkTables ? pkTables->GetCommerceIslandGroupCount() : 0;
    // Row i stands for area i, which is why a missing record ends the list below instead of being
    // skipped: a gap would shift all later rows.
    for (std::int32_t i = 0; i < iGroups && i < AREA_CNT; ++i)
    {
        const CAppCommerceIslandGroupRecord* pkGroup =
            pkTables->GetCommerceIslandGroupRecord(static_cast<std::uint16_t>(i));
        CAppStructData* pkRow = pkGroup ? pkNames->AddStruct() : nullptr;
        if (!pkRow)
            break;
        // A group is named after its first island.
        pkRow->SetString(0, MapName(pkGroup->m_aacIslands[0], sizeof pkGroup->m_aacIslands[0]).c_str());
    }
    pkNames->Notify(0, 0, nullptr);
}

// Rewrites the goods rows, the area rows and the current map's name from the stored state. The
// data items are filled whether or not the board form exists.
void CAppNPCShopSystem::RefreshBoardView()
{
    CAppUIManager* pkUI = CAppUIManager::GetInstancePointer();
    if (m_pkBoardForm && pkUI && pkUI->FindForm(BOARD_FORM) == m_pkBoardForm)
        m_pkBoardForm->SetShow(m_bBoardShown);
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (CAppStructListData* pkGoods = AppDataItemUtil::MakeRowList(BOARD_GOODS_ROWS, {eSTRING, eSTRING, eICON}))
    {
        pkGoods->RemoveAll();
        for (const BoardRow& kRow : m_kBoardRows)
        {
            CAppStructData* pkRow = pkGoods->AddStruct();
            if (!pkRow)
                break;
            const char* pcName = pkTables ? pkTables->GetItemNameByCode(kRow.m_kCode.c_str()) : nullptr;
            pkRow->SetString(0, pcName ? pcName : kRow.m_kCode.c_str());
            pkRow->SetString(1, GeltText(kRow.m_kPriceText).c_str());
            if (CAppIconData* pkIcon = CreateItemIconData(kRow.m_kCode.c_str(), 1, 0))
                if (!pkRow->ReplaceMember(2, pkIcon))
                    delete pkIcon;
        }
        pkGoods->Notify(0, 0, nullptr);
    }
    if (CAppStructListData* pkAreaRows = AppDataItemUtil::MakeRowList(BOARD_AREA_ROWS, {eSTRING, eSTRING, eBOOL}))
    {
        pkAreaRows->RemoveAll();
        for (const BoardRow& kRow : m_kAreaInfoRows)
        {
            CAppStructData* pkRow = pkAreaRows->AddStruct();
            if (!pkRow)
                break;
            // Without the prices' level the price stays empty and the flag marks it unknown.
            pkRow->SetString(0, kRow.m_kPriceText.empty() ? "" : GeltText(kRow.m_kPriceText).c_str());
            pkRow->SetString(1, kRow.m_kStateText.c_str());
            pkRow->SetBool(2, kRow.m_kPriceText.empty());
        }
        pkAreaRows->Notify(0, 0, nullptr);
    }
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstancePointer();
    if (CAppDataItem* pkItem = pkRegistry ? pkRegistry->GetOrCreate(BOARD_CURRENT_AREA, eSTRING) : nullptr;
        pkItem && pkItem->IsDataType(eSTRING))
    {
        // Without services the code is empty and MapName supplies a blank.
        const std::string kMap = ms_pkServices ? ms_pkServices->GetCurrentMapCode() : std::string();
        static_cast<CAppStringData*>(pkItem)->SetText(MapName(kMap.c_str(), kMap.size()).c_str());
    }
}
