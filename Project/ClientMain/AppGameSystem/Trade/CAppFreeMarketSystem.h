// CAppFreeMarketSystem: the personal shops, as far as the item tooltips read them: the prices of the two lists a
// personal shop shows, the own shop's sell list (the icon manager's list locations 18 and 19) and the list of
// another player's shop (any other location), set whole when a list is filled.
//
// Created on first use; main thread only.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "AppSingletonBase.h"

class CAppFreeMarketSystem : public AppSingletonBase<CAppFreeMarketSystem>
{
public:
    static CAppFreeMarketSystem* GetInstance();

    CAppFreeMarketSystem();
    ~CAppFreeMarketSystem() override;

    // The prices of the own shop's sell list and of the shop list shown, in list order.
    void SetSellListPrices(std::vector<std::int32_t> kPrices) { m_kSellPrices = std::move(kPrices); }
    void SetShopListPrices(std::vector<std::int32_t> kPrices) { m_kShopPrices = std::move(kPrices); }
    // The price of an entry of the list the location names (18 and 19: the sell list), -1 without that entry.
    std::int32_t GetEntryPrice(std::int32_t iLocation, std::int32_t iEntry) const;

private:
    std::vector<std::int32_t> m_kSellPrices;
    std::vector<std::int32_t> m_kShopPrices;
};
