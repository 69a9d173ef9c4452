// CAppNPCShopSystem: the NPC shop singleton, as far as the item tooltips read it: the window state (0 buying,
// 1 selling, 2 price board, 3 price board area view, 4 closed), whether the shop window is shown, the mode
// (0 ordinary, 1 trade goods), the territory tax fraction, and the trade-good factors the server sent for each
// area (0-19) and goods group (0-49), from which the buy and sell prices of a good at a map are read.
//
// Created on first use; main thread only. Indexes outside the tables are refused (false), never stored.
#pragma once

#include <cstdint>

#include "AppSingletonBase.h"

class CAppNPCShopSystem : public AppSingletonBase<CAppNPCShopSystem>
{
public:
    static constexpr std::int32_t AREA_CNT = 20;
    static constexpr std::int32_t GOODS_GROUP_CNT = 50;
    static constexpr std::int32_t STATE_BUY = 0, STATE_SELL = 1, STATE_CLOSED = 4;

    // What a merchant of an area pays (sell factor) and asks (buy factor) relative to a good's base price, and
    // the good's state there; every record starts as (1, 1, 2).
    struct GoodsPrice
    {
        float m_fSellFactor = 1.0f;
        float m_fBuyFactor = 1.0f;
        std::int8_t m_cState = 2;
    };

    static CAppNPCShopSystem* GetInstance();

    CAppNPCShopSystem();
    ~CAppNPCShopSystem() override;

    std::int32_t GetWindowState() const { return m_iWindowState; }
    void SetWindowState(std::int32_t iState) { m_iWindowState = iState; }
    std::int32_t GetMode() const { return m_iMode; }
    void SetMode(std::int32_t iMode) { m_iMode = iMode; }
    // Show or hide the shop window.
    void OpenBuyWindow() { m_bShopShown = true; }
    void CloseBuyWindow() { m_bShopShown = false; }
    // The shop window is shown while buying: tooltips show buy prices.
    bool IsBuyWindowOpen() const { return m_bShopShown && m_iWindowState == STATE_BUY; }
    // The inventory's shop-sale service is on while selling: tooltips show sell prices.
    bool IsSellMode() const;
    // The territory tax (0.05 for 5 %); a value outside 0..1 or not a number counts as no tax.
    void SetTaxFraction(float fFraction);
    float GetTaxFraction() const { return m_fTaxFraction; }

    // Stores one area's factors for a goods group.
    bool SetAreaGoodsPrice(std::int32_t iArea, std::int32_t iGroup, const GoodsPrice& kPrice);
    bool GetAreaGoodsPrice(std::int32_t iArea, std::int32_t iGroup, GoodsPrice& kOut) const;
    // The price of a trade good (item kind 41) at a map: its base price times the buy and sell factors of the
    // map's area for the good's group. False (prices 0) when the map is in no area, the code names no trade good
    // or its group is unknown.
    bool GetTradeGoodPrices(const char* pcMapCode, const char* pcItemCode, float& fBuy, float& fSell) const;

    // Log-out: closed, ordinary mode, no tax, every factor back to its start.
    void Reset();

private:
    GoodsPrice m_aakPrices[AREA_CNT][GOODS_GROUP_CNT];
    std::int32_t m_iWindowState = STATE_CLOSED;
    std::int32_t m_iMode = 0;
    float m_fTaxFraction = 0.0f;
    bool m_bShopShown = false;
};
