// The shop's basket on a store of the generated tables: merging up to the stack limit, the 35-line and bag limits,
// amounts asked only for stackable items, totals with the tax rounded up per line while the request carries the
// untaxed line price, the money left, the 128 cells of a section, and sell lines that hold their bag slot's lock.
#include <cstring>
#include <limits>

#include "CAppShopBasket.h"
#include "ShopFixture.h"

class ShopBasketTest : public ShopFixture
{
protected:
    void SetUp() override
    {
        ShopFixture::SetUp();
        Consumable(0, 10.0f, 20);
        Consumable(1, 33.4f, 1);
        Consumable(2, CAppShopBasket::NO_PRICE, 1);
        Consumable(3, 10.0f, 1);
    }
    // A store of the consumables and opens it for buying.
    void OpenConsumables()
    {
        ASSERT_TRUE(LoadStore({{"FOOD",
                                {Code(item_tbl_consume, 0), Code(item_tbl_consume, 1), Code(item_tbl_consume, 2),
                                 Code(item_tbl_consume, 3)}}}));
        m_pkShop->SetNpc(7, 8, 0);
        ASSERT_TRUE(m_pkShop->OpenStore(0));
    }
    CAppShopBasket& Basket() { return m_pkShop->GetBasket(); }
};

TEST_F(ShopBasketTest, AmountsMergeUpToTheStackLimitAndTheBasketHolds35Lines)
{
    OpenConsumables();
    m_pkShop->ClickShopItem(0);
    ASSERT_TRUE(m_pkShop->IsAmountDialogOpen()) << "a stackable item asks for its amount";
    m_pkShop->OnAmountEntered(15);
    m_pkShop->ClickShopItem(0);
    m_pkShop->OnAmountEntered(10);
    ASSERT_EQ(Basket().GetBuyLineCount(), 2u);
    EXPECT_EQ(Basket().GetBuyLine(0)->m_usAmount, 20);
    EXPECT_EQ(Basket().GetBuyLine(1)->m_usAmount, 5);

    m_pkShop->ClickShopItem(0);
    m_pkShop->OnAmountEntered(0);
    EXPECT_EQ(m_kServices.With("box ITEM_SHOP_COUNT_ERR_MSG00").size(), 1u);
    m_pkShop->ClickShopItem(0);
    m_pkShop->OnAmountEntered(21);
    EXPECT_EQ(m_kServices.With("msg OVERMAX_BUYCONSUMEITEM,20").size(), 1u);

    // Items of stack limit 1 never ask for an amount: every click is a line of its own.
    for (int i = 2; i < 35; ++i)
    {
        m_pkShop->ClickShopItem(3);
        EXPECT_FALSE(m_pkShop->IsAmountDialogOpen());
    }
    ASSERT_EQ(Basket().GetBuyLineCount(), 35u);
    m_kServices.m_kLines.clear();
    m_pkShop->ClickShopItem(3);
    EXPECT_EQ(m_kServices.m_kLines, std::vector<std::string>{"box SHOPPINGBASKET_FULL_MSG1"});
    // A merge still fits a full basket: the 5 line takes 3 more, the rest is refused and the 3 stay.
    m_pkShop->ClickShopItem(0);
    m_pkShop->OnAmountEntered(18);
    EXPECT_EQ(Basket().GetBuyLine(1)->m_usAmount, 20);
    EXPECT_EQ(Basket().GetBuyLineCount(), 35u);

    // A removed line frees its place; an index past the end removes nothing.
    EXPECT_FALSE(Basket().RemoveLine(35));
    EXPECT_TRUE(Basket().RemoveLine(0));
    EXPECT_EQ(Basket().GetBuyLineCount(), 34u);
}

// The amount dialog's "all" takes the stack limit of the cell waiting for its amount, none without one.
TEST_F(ShopBasketTest, ThePendingCellsStackLimitIsTheAmountDialogsAll)
{
    OpenConsumables();
    EXPECT_EQ(m_pkShop->GetPendingStackLimit(), 0u);
    m_pkShop->ClickShopItem(0);
    ASSERT_TRUE(m_pkShop->IsAmountDialogOpen());
    EXPECT_EQ(m_pkShop->GetPendingStackLimit(), 20u);
    m_pkShop->OnAmountEntered(m_pkShop->GetPendingStackLimit());
    ASSERT_EQ(Basket().GetBuyLineCount(), 1u);
    EXPECT_EQ(Basket().GetBuyLine(0)->m_usAmount, 20);
}

TEST_F(ShopBasketTest, TheBagOverflowsAt120OccupiedSlotsAndLinesTogether)
{
    OpenConsumables();
    for (std::uint16_t usSlot = 0; usSlot < 119; ++usSlot)
        Bag(static_cast<std::uint16_t>(100 + usSlot), item_tbl_consume, 3, usSlot);
    m_pkShop->ClickShopItem(3);
    m_pkShop->ClickShopItem(3);
    EXPECT_EQ(Basket().GetBuyLineCount(), 1u);
    EXPECT_EQ(m_kServices.With("box INVENFULL_COMMON_MSG1").size(), 1u);
    EXPECT_EQ(Basket().GetSlotsAfterTrade(), 120u);
    EXPECT_TRUE(Basket().IsSlotsAfterTradeRed()) << "fewer opened slots than the bag would hold";
}

TEST_F(ShopBasketTest, TaxIsRoundedUpPerLineAndTheRequestCarriesTheUntaxedPrice)
{
    OpenConsumables();
    m_pkInven->SetMoney(110.0);
    m_pkShop->SetTaxFraction(0.1f);
    ASSERT_TRUE(Basket().AddBuyLine(
        [&]
        {
            CAppBasketBuyLine kLine;
            kLine.m_kCode = Code(item_tbl_consume, 1);
            kLine.m_usSlot = 1;
            kLine.m_iKind = item_tbl_consume;
            kLine.m_usIndex = 1;
            kLine.m_usStackLimit = 3;
            kLine.m_fUnitPrice = 33.4f;
            return kLine;
        }(),
        3));
    EXPECT_DOUBLE_EQ(Basket().GetTotal(), 110.0);
    EXPECT_EQ(Basket().GetTotalText(), "110");
    EXPECT_EQ(Basket().GetRemainderText(), "0");
    EXPECT_FALSE(Basket().IsRemainderNegative()) << "a total equal to the money passes";
    ASSERT_TRUE(m_pkShop->ProcessTrade());
    ASSERT_EQ(m_kServices.m_kBuy.size(), 1u);
    EXPECT_EQ(m_kServices.m_kBuy[0].m_iPrice, 101);
    EXPECT_EQ(m_kServices.m_kBuy[0].m_usAmount, 3);
    EXPECT_EQ(m_kServices.m_kBuy[0].m_usSlot, 1);
    EXPECT_EQ(m_kServices.With("30 7,8,1").size(), 1u);

    // 5 % on two lines worth 10: each pays 1 more.
    Basket().Empty();
    m_pkShop->SetTaxFraction(0.05f);
    m_pkShop->ClickShopItem(3);
    m_pkShop->ClickShopItem(3);
    EXPECT_DOUBLE_EQ(Basket().GetTotal(), 22.0);

    // Short of money: the remainder reads a red "0" and nothing is sent.
    m_pkInven->SetMoney(21.0);
    Basket().UpdateTotals(CAppShopBasket::MODE_BUY);
    EXPECT_TRUE(Basket().IsRemainderNegative());
    EXPECT_EQ(Basket().GetRemainderText(), "0");
    m_kServices.m_kLines.clear();
    EXPECT_FALSE(m_pkShop->ProcessTrade());
    EXPECT_EQ(m_kServices.m_kLines, std::vector<std::string>{"msg GELTOVER_MSG1"});

    // The purchase's success empties the basket.
    m_pkShop->OnBuySucceeded();
    EXPECT_EQ(Basket().GetBuyLineCount(), 0u);
    EXPECT_EQ(m_kServices.With("box NPCTRADE_SUCCESS_MSG1").size(), 1u);
    m_kServices.m_kLines.clear();
    EXPECT_FALSE(m_pkShop->ProcessTrade());
    EXPECT_EQ(m_kServices.m_kLines, std::vector<std::string>{"box SHOPPINGBASKET_EMPTY_MSG"});
}

TEST_F(ShopBasketTest, ItemsWithoutAPriceOrWithAPriceNoRequestCarriesAreRefused)
{
    OpenConsumables();
    m_pkShop->ClickShopItem(2);
    EXPECT_EQ(Basket().GetBuyLineCount(), 0u);
    CAppBasketBuyLine kLine;
    kLine.m_usStackLimit = 1000;
    for (float fPrice : {std::numeric_limits<float>::infinity(), -1.0f, 3.0e6f})
    {
        kLine.m_fUnitPrice = fPrice;
        EXPECT_FALSE(Basket().AddBuyLine(kLine, 1000)) << fPrice;
    }
    EXPECT_EQ(Basket().GetBuyLineCount(), 0u);
    EXPECT_EQ(m_kServices.With("box TRADEITEM_FAILURE_MSG1").size(), 4u);
}

TEST_F(ShopBasketTest, SectionsShareTopNodesByNameAndShowAtMost128Cells)
{
    const std::string kCode = Code(item_tbl_consume, 0);
    ASSERT_TRUE(LoadStore(
        {{"FOOD", std::vector<std::string>(129, kCode)}, {"DRINK", {kCode}}, {"FOOD", {Code(item_tbl_consume, 3)}}}));
    ASSERT_TRUE(m_pkShop->OpenStore(0));
    ASSERT_EQ(m_pkShop->GetSectionTree().size(), 2u);
    EXPECT_EQ(m_pkShop->GetSectionTree()[0].m_kNameKey, "FOOD");
    EXPECT_EQ(m_pkShop->GetSectionTree()[0].m_kSections, (std::vector<std::int32_t>{0, 2}));
    EXPECT_EQ(m_pkShop->GetShopCells().size(), 128u);
    EXPECT_TRUE(m_pkShop->SelectSection(2));
    EXPECT_EQ(m_pkShop->GetShopCells(), std::vector<std::string>{Code(item_tbl_consume, 3)});
    EXPECT_FALSE(m_pkShop->SelectSection(3));
    EXPECT_FALSE(m_pkShop->OpenStore(1)) << "no such store";
}

TEST_F(ShopBasketTest, ASellLineHoldsItsBagSlotsLockUntilRemovedSoldOrTheSaleEnds)
{
    CAppItemBase* pkItem = Bag(1, item_tbl_consume, 0, 4, 5);
    CAppItemBase* pkOther = Bag(2, item_tbl_consume, 3, 5, 1);
    ASSERT_TRUE(pkItem && pkOther);
    m_pkShop->SetMode(CAppNPCShopSystem::MODE_ORDINARY);
    m_pkShop->StartSale(7, 8);
    m_pkShop->OpenSellBasket();
    EXPECT_TRUE(m_pkShop->IsSellMode());

    struct Step
    {
        const char* m_pcWhat;
        void (*m_pfnEnd)(CAppNPCShopSystem&);
    };
    const Step akSteps[] = {
        {"removed", [](CAppNPCShopSystem& kShop) { kShop.GetBasket().RemoveLine(0); }},
        {"sold", [](CAppNPCShopSystem& kShop) { kShop.OnSellSucceeded(); }},
        {"sale ended", [](CAppNPCShopSystem& kShop) { kShop.CloseStore(); }},
    };
    for (const Step& kStep : akSteps)
    {
        m_pkShop->StartSale(7, 8);
        m_pkShop->OpenSellBasket();
        m_kServices.m_kLines.clear();
        m_pkShop->ClickBagItemForSale(pkItem, false);
        m_pkShop->ClickBagItemForSale(pkItem, false);
        EXPECT_EQ(m_kServices.m_kLines, std::vector<std::string>{"msg SELLLIST_ITEM_MSG"}) << kStep.m_pcWhat;
        EXPECT_EQ(m_pkShop->GetBasket().GetSellLineCount(), 1u);
        EXPECT_EQ(m_pkShop->GetBasket().GetSellLine(0)->m_usAmount, 5) << "the whole stack";
        EXPECT_TRUE(m_pkInven->IsItemInUse(1));
        EXPECT_FALSE(m_pkInven->IsItemInUse(2));
        kStep.m_pfnEnd(*m_pkShop);
        EXPECT_FALSE(m_pkInven->IsItemInUse(1)) << kStep.m_pcWhat;
    }
    EXPECT_EQ(m_pkInven->GetServiceFlag(0), 0) << "the sale's end clears the service";
    EXPECT_EQ(m_pkShop->GetWindowState(), CAppNPCShopSystem::STATE_CLOSED);

    // With Shift a stack waits for its amount; the records carry the item and its value.
    m_pkShop->StartSale(7, 8);
    m_pkShop->OpenSellBasket();
    m_pkShop->ClickBagItemForSale(pkItem, true);
    ASSERT_TRUE(m_pkShop->IsAmountDialogOpen());
    m_pkShop->OnAmountEntered(2);
    m_pkShop->ClickBagItemForSale(pkOther, true);
    ASSERT_EQ(m_pkShop->GetBasket().GetSellLineCount(), 2u);
    ASSERT_TRUE(m_pkShop->ProcessTrade());
    ASSERT_EQ(m_kServices.m_kSell.size(), 2u);
    EXPECT_EQ(m_kServices.m_kSell[0].m_usSerial, 1);
    EXPECT_EQ(m_kServices.m_kSell[0].m_usAmount, 2);
    EXPECT_EQ(m_kServices.m_kSell[0].m_ucType, item_tbl_consume);
    EXPECT_EQ(m_kServices.m_kSell[1].m_usAmount, 1);
    EXPECT_EQ(m_kServices.m_kSell[0].m_ucStorage, 0);
}
