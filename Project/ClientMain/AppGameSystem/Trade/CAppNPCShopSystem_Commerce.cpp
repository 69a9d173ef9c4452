// CAppNPCShopSystem: trade goods at ports, the wait for their prices and the price board.
#include "CAppNPCShopSystem.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "AppItemKind.h"
#include "AppItemRules.h"
#include "AppItemTables.h"
#include "CAppCommerceWaitTimer.h"
#include "CAppDataTableManager.h"
#include "CAppShopServices.h"
#include "CStoreMgr.h"
#include "CTimerCommandMgr.h"

namespace shopcommerce
{
const CAppCommerceItemRecord* FindTradeGood(const char* pcCode)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    return pkTables && pcCode
               ? reinterpret_cast<const CAppCommerceItemRecord*>(pkTables->FindItemRecord(item_tbl_commerce, pcCode))
               : nullptr;
}

std::int32_t GoodsGroupOf(const CAppCommerceItemRecord& kGood)
{
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    const std::string kGroup(kGood.m_acCategoryCode, strnlen(kGood.m_acCategoryCode, sizeof kGood.m_acCategoryCode));
    return pkTables ? pkTables->FindCommerceGoodsGroup(kGroup.c_str()) : -1;
}

std::string PriceText(float fPrice)
{
    char acText[32];
    std::snprintf(acText, sizeof acText, "%.0f", std::trunc(double(fPrice) + 0.5));
    return acText;
}
} // namespace shopcommerce

using namespace shopcommerce;

bool CAppNPCShopSystem::SetAreaGoodsPrice(std::int32_t iArea, std::int32_t iGroup, const GoodsPrice& kPrice)
{
    if (iArea < 0 || iArea >= AREA_CNT || iGroup < 0 || iGroup >= GOODS_GROUP_CNT)
        return false;
    m_akAreas[iArea].m_akGoods[iGroup] = kPrice;
    return true;
}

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
    m_akAreas[usArea].m_usAreaID = usAreaID;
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

void CAppNPCShopSystem::SetPriceLevel(std::int32_t iResult, std::int32_t iLevel)
{
    if (iLevel >= 0)
        m_iPriceLevel = iLevel;
    if (iResult == 33)
        m_bPriceInfo = true;
}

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
    pkTimers->Remove(CAppCommerceWaitTimer::TIMER_NAME);
    pkTimers->Add(new CAppCommerceWaitTimer, CAppCommerceWaitTimer::TIMER_NAME, ms_pkServices->GetClientTime(),
                  CAppCommerceWaitTimer::WAIT_SECONDS);
}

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
    ms_pkServices->SendCommerceInfoRequest(m_akAreas[iArea].m_usAreaID, static_cast<std::uint8_t>(iAreaByte), 0);
    ShowWaitBox();
    return true;
}

void CAppNPCShopSystem::OpenPendingCommerceWindow()
{
    CAppShopMerchant kMerchant;
    switch (m_iWindowState)
    {
    case STATE_BUY:
        if (!ms_pkServices || !ms_pkServices->GetTargetMerchant(kMerchant))
            return;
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
        kRow.m_usSlot = static_cast<std::uint16_t>(i);
        kRow.m_iKind = item_tbl_commerce;
        kRow.m_usIndex = static_cast<std::uint16_t>(pkGood->m_kHead.m_iNumber);
        kRow.m_usStackLimit = GetItemMaxStack(item_tbl_commerce, &pkGood->m_kHead);
        kRow.m_fUnitPrice = pkGood->m_fBaseUnitPrice * kPrice.m_fBuyFactor;
        m_kGoodsRows.push_back(kRow);
    }
}

void CAppNPCShopSystem::ClickTradeGoodsRow(std::int32_t iRow)
{
    if (iRow < 0 || std::size_t(iRow) >= m_kGoodsRows.size())
        return;
    const CAppBasketBuyLine kRow = m_kGoodsRows[iRow];
    if (kRow.m_usStackLimit <= 1)
    {
        m_kBasket.AddBuyLine(kRow, 1);
        return;
    }
    m_iPendingSlot = kRow.m_usSlot;
    m_bAmountDialogOpen = true;
}

void CAppNPCShopSystem::OpenPriceBoard()
{
    m_bBoardShown = true;
    if (m_iSelectedArea < 0)
        m_iSelectedArea = CurrentArea();
    CAppShopMerchant kMerchant;
    if (m_iSelectedArea < 0 || !ms_pkServices || !ms_pkServices->GetTargetMerchant(kMerchant) ||
        kMerchant.m_usStoreIndex == 0)
        return;
    const CStoreRecord* pkStore = FindStore(kMerchant.m_usStoreIndex);
    if (!pkStore)
        return;
    m_pkStore = pkStore;
    const CStoreSection* pkGoods = nullptr;
    for (std::int32_t i = 0; i < pkStore->m_iSectionCount && i < CStoreRecord::MAX_SECTIONS && !pkGoods; ++i)
        if (pkStore->m_akSections[i].m_kName == "GOODS")
            pkGoods = &pkStore->m_akSections[i];
    if (!pkGoods)
        return;
    m_kBoardRows.clear();
    m_kBoardGoods.clear();
    for (const std::string& kCode : pkGoods->m_kItems)
    {
        // The board holds 32 goods; the rest of a longer section is not listed.
        if (m_kBoardGoods.size() >= BOARD_GOODS_CNT)
            break;
        const CAppCommerceItemRecord* pkGood = FindTradeGood(kCode.c_str());
        const std::int32_t iGroup = pkGood ? GoodsGroupOf(*pkGood) : -1;
        m_kBoardGoods.emplace_back(pkGood ? pkGood->m_fBaseUnitPrice : 0.0f, iGroup);
        GoodsPrice kPrice;
        if (!GetAreaGoodsPrice(m_iSelectedArea, iGroup, kPrice))
            continue;
        m_kBoardRows.push_back({kCode, PriceText(pkGood->m_fBaseUnitPrice * kPrice.m_fBuyFactor), ""});
    }
    FillAreaInfoList();
}

void CAppNPCShopSystem::FillAreaInfoList()
{
    if (m_iSelectedArea < 0 || m_iSelectedArea >= AREA_CNT ||
        m_akAreas[m_iSelectedArea].m_usAreaID == CAppCommerceAreaPrices::NO_AREA_ID)
        return;
    m_kAreaInfoRows.clear();
    for (const auto& [fBase, iGroup] : m_kBoardGoods)
    {
        BoardRow kRow;
        GoodsPrice kPrice;
        // A good without a goods group has no factors: it shows "-" and no price.
        const bool bKnown = GetAreaGoodsPrice(m_iSelectedArea, iGroup, kPrice);
        if (bKnown && m_iPriceLevel >= 2)
            kRow.m_kPriceText = PriceText(fBase * kPrice.m_fSellFactor);
        kRow.m_kStateText = bKnown && m_iPriceLevel >= 1 ? std::to_string(std::int32_t(kPrice.m_cState)) : "-";
        m_kAreaInfoRows.push_back(kRow);
    }
}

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

void CAppNPCShopSystem::AskPricePayment(std::int32_t iLevel)
{
    ShowBox("COMMERCE_SYSTEM_PRICE_MSG1", {std::to_string(iLevel)});
}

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
    m_iSelectedArea = -1;
    m_iPriceLevel = -1;
    if (ms_pkServices)
        ms_pkServices->SendCommerceInfoRequest(CAppCommerceAreaPrices::NO_AREA_ID, 0xFF, 3);
}
