// The personal shops' list prices: locations 18 and 19 read the own shop's sell list, any other the shop list shown;
// an entry past either list has no price.
#include "CAppFreeMarketSystem.h"

#include <gtest/gtest.h>

TEST(FreeMarketSystemTest, TheListLocationChoosesWhichListsPriceAnEntryHas)
{
    CAppFreeMarketSystem* pkMarket = CAppFreeMarketSystem::GetInstance();
    pkMarket->SetSellListPrices({100, 250});
    pkMarket->SetShopListPrices({7});
    const struct
    {
        int m_iLocation, m_iEntry, m_iPrice;
    } akCases[] = {{18, 1, 250}, {19, 0, 100}, {17, 0, 7}, {0, 0, 7}, {17, 1, -1}, {18, 2, -1}, {18, -1, -1}};
    for (const auto& kCase : akCases)
        EXPECT_EQ(pkMarket->GetEntryPrice(kCase.m_iLocation, kCase.m_iEntry), kCase.m_iPrice)
            << kCase.m_iLocation << "," << kCase.m_iEntry;
    CAppFreeMarketSystem::DestroyInstance();
}
