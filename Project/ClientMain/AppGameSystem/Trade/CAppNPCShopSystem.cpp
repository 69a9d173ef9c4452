#include "CAppNPCShopSystem.h"

#include "AppItemKind.h"
#include "AppItemTables.h"
#include "CAppDataTableManager.h"
#include "CAppInventorySystem.h"

#include <cmath>
#include <cstring>
#include <string>

CAppNPCShopSystem* CAppNPCShopSystem::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new CAppNPCShopSystem;
    return ms_pkInstance;
}

CAppNPCShopSystem::CAppNPCShopSystem() = default;
CAppNPCShopSystem::~CAppNPCShopSystem() = default;

bool CAppNPCShopSystem::IsSellMode() const
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    return pkInventory && pkInventory->GetServiceFlag(0) != 0 && m_iWindowState == STATE_SELL;
}

void CAppNPCShopSystem::SetTaxFraction(float fFraction)
{
    m_fTaxFraction = std::isfinite(fFraction) && fFraction >= 0.0f && fFraction <= 1.0f ? fFraction : 0.0f;
}

bool CAppNPCShopSystem::SetAreaGoodsPrice(std::int32_t iArea, std::int32_t iGroup, const GoodsPrice& kPrice)
{
    if (iArea < 0 || iArea >= AREA_CNT || iGroup < 0 || iGroup >= GOODS_GROUP_CNT)
        return false;
    m_aakPrices[iArea][iGroup] = kPrice;
    return true;
}

bool CAppNPCShopSystem::GetAreaGoodsPrice(std::int32_t iArea, std::int32_t iGroup, GoodsPrice& kOut) const
{
    if (iArea < 0 || iArea >= AREA_CNT || iGroup < 0 || iGroup >= GOODS_GROUP_CNT)
        return false;
    kOut = m_aakPrices[iArea][iGroup];
    return true;
}

bool CAppNPCShopSystem::GetTradeGoodPrices(const char* pcMapCode, const char* pcItemCode, float& fBuy,
                                           float& fSell) const
{
    fBuy = 0.0f;
    fSell = 0.0f;
    const CAppDataTableManager* pkTables = CAppDataTableManager::GetInstancePointer();
    if (!pkTables || !pcMapCode || !pcItemCode)
        return false;
    const std::int32_t iArea = pkTables->FindCommerceIslandGroup(pcMapCode);
    const auto* pkGood =
        reinterpret_cast<const CAppCommerceItemRecord*>(pkTables->FindItemRecord(item_tbl_commerce, pcItemCode));
    if (!pkGood)
        return false;
    const std::string kGroup(pkGood->m_acCategoryCode,
                             strnlen(pkGood->m_acCategoryCode, sizeof pkGood->m_acCategoryCode));
    GoodsPrice kPrice;
    if (!GetAreaGoodsPrice(iArea, pkTables->FindCommerceGoodsGroup(kGroup.c_str()), kPrice))
        return false;
    fBuy = pkGood->m_fBaseUnitPrice * kPrice.m_fBuyFactor;
    fSell = pkGood->m_fBaseUnitPrice * kPrice.m_fSellFactor;
    return true;
}

void CAppNPCShopSystem::Reset()
{
    for (auto& akArea : m_aakPrices)
        for (GoodsPrice& kPrice : akArea)
            kPrice = GoodsPrice();
    m_iWindowState = STATE_CLOSED;
    m_iMode = 0;
    m_fTaxFraction = 0.0f;
    m_bShopShown = false;
}
