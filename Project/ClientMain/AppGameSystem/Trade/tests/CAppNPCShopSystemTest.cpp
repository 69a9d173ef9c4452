// The NPC shop as the tooltips read it: buy prices only while its window is shown for buying, sell prices only
// while the inventory's sale service runs, the tax kept within 0..1, and a trade good's price at a map from the
// factors the server sent for the map's area and the good's group.
#include "CAppNPCShopSystem.h"

#include <cstddef>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "AppItemKind.h"
#include "AppItemTables.h"
#include "AppWorldTables.h"
#include "CAppDataTableManager.h"
#include "CAppInventorySystem.h"
#include "ItemTableTree.h"
#include "TestFolder.h"

class NPCShopSystemTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        CAppNPCShopSystem::DestroyInstance();
        CAppInventorySystem::DestroyInstance();
    }
};

TEST_F(NPCShopSystemTest, BuyAndSellPricesFollowTheWindowAndTheSaleService)
{
    CAppNPCShopSystem* pkShop = CAppNPCShopSystem::GetInstance();
    EXPECT_EQ(pkShop->GetWindowState(), CAppNPCShopSystem::STATE_CLOSED);
    EXPECT_FALSE(pkShop->IsBuyWindowOpen());
    pkShop->SetWindowState(CAppNPCShopSystem::STATE_BUY);
    EXPECT_FALSE(pkShop->IsBuyWindowOpen()) << "buying, but the window is not shown";
    pkShop->OpenBuyWindow();
    EXPECT_TRUE(pkShop->IsBuyWindowOpen());
    pkShop->SetWindowState(CAppNPCShopSystem::STATE_SELL);
    EXPECT_FALSE(pkShop->IsBuyWindowOpen());

    EXPECT_FALSE(pkShop->IsSellMode()) << "no inventory";
    CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstance();
    EXPECT_FALSE(pkShop->IsSellMode()) << "the sale service is off";
    pkInventory->SetServiceFlag(0, 1);
    EXPECT_TRUE(pkShop->IsSellMode());
    pkShop->SetWindowState(CAppNPCShopSystem::STATE_BUY);
    EXPECT_FALSE(pkShop->IsSellMode());

    for (const auto& [fGiven, fKept] : {std::pair{0.05f, 0.05f}, std::pair{1.0f, 1.0f}, std::pair{-0.1f, 0.0f},
                                        std::pair{1.5f, 0.0f}, std::pair{std::numeric_limits<float>::quiet_NaN(), 0.0f}})
    {
        pkShop->SetTaxFraction(fGiven);
        EXPECT_FLOAT_EQ(pkShop->GetTaxFraction(), fKept) << fGiven;
    }
    pkShop->SetTaxFraction(0.05f);
    pkShop->Reset();
    EXPECT_FALSE(pkShop->IsBuyWindowOpen());
    EXPECT_EQ(pkShop->GetWindowState(), CAppNPCShopSystem::STATE_CLOSED);
    EXPECT_FLOAT_EQ(pkShop->GetTaxFraction(), 0.0f);
}

TEST_F(NPCShopSystemTest, ATradeGoodsPriceIsItsBasePriceTimesItsAreasFactors)
{
    TestFolder kFolder;
    ItemTableTree kTables(kFolder.Path());
    ASSERT_TRUE(kTables.IsLoaded());
    CAppDataTableManager* pkTables = CAppDataTableManager::GetInstance();
    ASSERT_TRUE(pkTables->LoadCommerceGroupTables());
    ASSERT_GE(pkTables->GetCommerceIslandGroupCount(), 2);
    ASSERT_GE(pkTables->GetCommerceGoodsGroupCount(), 2);
    // The map of the second area, and a trade good of the second goods group with a base price of 8.
    const CAppCommerceIslandGroupRecord* pkArea = pkTables->GetCommerceIslandGroupRecord(1);
    const std::string kMap(pkArea->m_aacIslands[0], strnlen(pkArea->m_aacIslands[0], sizeof pkArea->m_aacIslands[0]));
    ASSERT_FALSE(kMap.empty());
    ASSERT_EQ(pkTables->FindCommerceIslandGroup(kMap.c_str()), 1);
    ASSERT_EQ(pkTables->FindCommerceGoodsGroup("gg0001"), 1);
    ASSERT_TRUE(ItemTableTree::PutItemText(item_tbl_commerce, 1, offsetof(CAppCommerceItemRecord, m_acCategoryCode),
                                           "gg0001", 12));
    ASSERT_TRUE(
        ItemTableTree::PutItemFloat(item_tbl_commerce, 1, offsetof(CAppCommerceItemRecord, m_fBaseUnitPrice), 8.0f));
    const CAppTableRecordHead* pkGood = pkTables->GetItemRecord(item_tbl_commerce, 1);
    ASSERT_NE(pkGood, nullptr);
    const std::string kGood(pkGood->m_acCode, strnlen(pkGood->m_acCode, sizeof pkGood->m_acCode));

    CAppNPCShopSystem* pkShop = CAppNPCShopSystem::GetInstance();
    float fBuy = -1.0f, fSell = -1.0f;
    // Until the server sends the area, its factors are 1.
    ASSERT_TRUE(pkShop->GetTradeGoodPrices(kMap.c_str(), kGood.c_str(), fBuy, fSell));
    EXPECT_FLOAT_EQ(fBuy, 8.0f);
    EXPECT_FLOAT_EQ(fSell, 8.0f);
    EXPECT_TRUE(pkShop->SetAreaGoodsPrice(1, 1, {0.5f, 1.25f, 3}));
    ASSERT_TRUE(pkShop->GetTradeGoodPrices(kMap.c_str(), kGood.c_str(), fBuy, fSell));
    EXPECT_FLOAT_EQ(fBuy, 10.0f);
    EXPECT_FLOAT_EQ(fSell, 4.0f);

    // Indexes outside the tables are refused; a map in no area and a code that is no trade good give no price.
    for (const auto& [iArea, iGroup] : {std::pair{-1, 0}, std::pair{20, 0}, std::pair{0, -1}, std::pair{0, 50}})
        EXPECT_FALSE(pkShop->SetAreaGoodsPrice(iArea, iGroup, {})) << iArea << "," << iGroup;
    EXPECT_FALSE(pkShop->GetTradeGoodPrices("no_such_map", kGood.c_str(), fBuy, fSell));
    EXPECT_EQ(fBuy, 0.0f);
    EXPECT_FALSE(pkShop->GetTradeGoodPrices(kMap.c_str(), "zz9999", fBuy, fSell));
    EXPECT_EQ(fSell, 0.0f);
    pkShop->Reset();
    ASSERT_TRUE(pkShop->GetTradeGoodPrices(kMap.c_str(), kGood.c_str(), fBuy, fSell));
    EXPECT_FLOAT_EQ(fBuy, 8.0f);
}
