// Trade goods at a port, on the generated tables with an injected client clock: the wait for the port's prices
// and the window it opens, buy prices rounded from base price times factor, the stack rule of basket and hold,
// the price board's levels, and the price requests of each occasion.
#include <cstring>

#include "AppWorldTables.h"
#include "CAppCommerceWaitTimer.h"
#include "ShopFixture.h"

// Plays the trade goods side of the shop against a clock the test sets by hand. SetUp places the
// player on a map of area 1 and ties one good to goods group 1; RequestCommerceInfo then starts a
// timer behind a wait box, AnswerPrices stands in for the server, and Tick moves the time on until
// the timer opens the window chosen by SetWindowState or gives up. The services object records
// message boxes, sent requests and purchases as text lines or entries, which the tests clear
// before the step they look at.
class ShopCommerceTest : public ShopFixture
{
protected:
    std::string m_kGood;

    void SetUp() override
    {
        ShopFixture::SetUp();
        CAppDataTableManager* pkTables = CAppDataTableManager::GetInstance();
        ASSERT_TRUE(pkTables->LoadCommerceGroupTables());
        // The port lies in area 1; trade good row 1 belongs to goods group 1, base price 100, stacks of 10.
        const CAppCommerceIslandGroupRecord* pkArea = pkTables->GetCommerceIslandGroupRecord(1);
        ASSERT_NE(pkArea, nullptr);
        // The island name sits in a fixed field of 12 characters that may have no terminator, so
        // the length is bounded.
        m_kServices.m_kMap.assign(pkArea->m_aacIslands[0], strnlen(pkArea->m_aacIslands[0], 12));
        ASSERT_EQ(pkTables->FindCommerceGoodsGroup("gg0001"), 1);
        ASSERT_TRUE(ItemTableTree::PutItemText(item_tbl_commerce, 1, offsetof(CAppCommerceItemRecord, m_acCategoryCode),
                                               "gg0001", 12));
        ASSERT_TRUE(ItemTableTree::PutItemFloat(item_tbl_commerce, 1,
                                                offsetof(CAppCommerceItemRecord, m_fBaseUnitPrice), 100.0f));
        ASSERT_TRUE(ItemTableTree::PutItemI32(item_tbl_commerce, 1, offsetof(CAppCommerceItemRecord, m_iMaxStack), 10));
        m_kGood = Code(item_tbl_commerce, 1);
        m_pkInven->SetGoodsSlotCount(9);
    }
    // The server's answer for area 1 (id 5): group 1 sells at 0.5, buys at 1.234, state 3.
    void AnswerPrices()
    {
        // The position in the vector is the goods group, so entry 0 is a filler with default
        // factors. With a base price of 100, group 1 sells at 50 and is bought at 123.4.
        std::vector<CAppNPCShopSystem::GoodsPrice> kPrices(2);
        kPrices[1] = {0.5f, 1.234f, 3};
        ASSERT_TRUE(m_pkShop->SetAreaPrices(5, 1, kPrices));
    }
    void Tick(float fTime)
    {
        // The clock is set before the timers run, so a timer that reads it sees the same time that
        // Update is given.
        m_kServices.m_fTime = fTime;
        CTimerCommandMgr::GetInstance()->Update(fTime);
    }
    std::int32_t Timers() { return CTimerCommandMgr::GetInstance()->GetCount(); }
};

TEST_F(ShopCommerceTest, BuyingWaitsForThePortsPricesAndRoundsBasePriceTimesFactor)
{
    ASSERT_TRUE(LoadStore({{"GOODS", {m_kGood}}}));
    // A tax is set on purpose, so the check for zero below shows that entering trade goods mode
    // clears it.
    m_pkShop->SetTaxFraction(0.1f);
    m_pkShop->SetWindowState(CAppNPCShopSystem::STATE_BUY);
    ASSERT_TRUE(m_pkShop->RequestCommerceInfo(-1));
    // The first number is 65535 as long as the port's area id is unknown; after the answer the
    // next request carries 5.
    EXPECT_EQ(m_kServices.m_kLines, (std::vector<std::string>{"70 65535,255,0", "wait"}));
    Tick(1.0f);
    AnswerPrices();
    Tick(1.9f);
    EXPECT_TRUE(m_kServices.m_bWaitBox) << "a window opens 2 s after the request at the earliest";
    Tick(2.1f);
    EXPECT_FALSE(m_kServices.m_bWaitBox);
    EXPECT_EQ(Timers(), 0);
    EXPECT_EQ(m_pkShop->GetMode(), CAppNPCShopSystem::MODE_TRADE_GOODS);
    EXPECT_FLOAT_EQ(m_pkShop->GetTaxFraction(), 0.0f) << "trade goods carry no tax";
    EXPECT_EQ(m_pkShop->GetNpcSecondID(), 7u);
    ASSERT_EQ(m_pkShop->GetTradeGoodsRows().size(), 1u);
    // 100 * 1.234 is 123.4, rounded to 123 for one unit.
    EXPECT_EQ(CAppShopBasket::TradeGoodsLinePrice(1, m_pkShop->GetTradeGoodsRows()[0].m_fUnitPrice), 123);

    m_pkShop->ClickTradeGoodsRow(0);
    ASSERT_TRUE(m_pkShop->IsAmountDialogOpen());
    m_pkShop->OnAmountEntered(3);
    // Rounding happens per unit before multiplying: 3 * 123 = 369, whereas rounding the product
    // 370.2 would give 370.
    EXPECT_DOUBLE_EQ(m_pkShop->GetBasket().GetTotal(), 369.0);
    // Exactly the total, so the trade also shows that spending the last coin is allowed.
    m_pkInven->SetMoney(369.0);
    ASSERT_TRUE(m_pkShop->ProcessTrade()) << "the free-bag check is skipped for trade goods";
    ASSERT_EQ(m_kServices.m_kBuy.size(), 1u);
    EXPECT_EQ(m_kServices.m_kBuy[0].m_iPrice, 369);
    EXPECT_EQ(m_kServices.m_kBuy[0].m_ucKind, item_tbl_commerce);

    // A later request waits for an answer of its own: no answer, no window, and after 10 s the failure.
    m_kServices.m_kLines.clear();
    ASSERT_TRUE(m_pkShop->RequestCommerceInfo(-1));
    EXPECT_EQ(m_kServices.m_kLines[0], "70 5,255,0") << "the port's area id is known now";
    Tick(5.0f);
    EXPECT_TRUE(m_kServices.m_bWaitBox);
    // The request went out at 2.1 s, so its 10 s end at 12.1 s: the tick at 5.0 still waits and
    // this one fails.
    Tick(12.2f);
    EXPECT_FALSE(m_kServices.m_bWaitBox);
    EXPECT_EQ(m_kServices.With("box SERVER_FAIL_RECV").size(), 1u);
    EXPECT_EQ(Timers(), 0);

    // A wait box closed another way ends the timer instead of holding its place.
    ASSERT_TRUE(m_pkShop->RequestCommerceInfo(-1));
    EXPECT_EQ(Timers(), 1);
    m_kServices.m_bWaitBox = false;
    // Only 0.3 s have passed since the request, so the timer ends because the box is gone, not
    // because time ran out.
    Tick(12.5f);
    EXPECT_EQ(Timers(), 0);

    // Off any area there is nothing to ask.
    m_kServices.m_kMap = "no_such_map";
    m_kServices.m_kLines.clear();
    EXPECT_FALSE(m_pkShop->RequestCommerceInfo(-1));
    EXPECT_EQ(m_kServices.m_kLines, std::vector<std::string>{"box COMMERCE_NO_INFO"});
}

TEST_F(ShopCommerceTest, BasketAndHoldTogetherStayWithinTheStackLimit)
{
    ASSERT_TRUE(LoadStore({{"GOODS", {m_kGood}}}));
    AnswerPrices();
    Bag(1, item_tbl_commerce, 1, 0, 8, 2);
    ASSERT_NE(m_pkInven->GetGoodsItem(0), nullptr);
    m_pkShop->SetMode(CAppNPCShopSystem::MODE_TRADE_GOODS);
    m_pkShop->SetNpc(7, 8, 0);
    ASSERT_TRUE(m_pkShop->OpenStore(0));
    ASSERT_EQ(m_pkShop->GetTradeGoodsRows().size(), 1u);
    // A copy of the row, so the line stays valid whatever the shop does with its list.
    const CAppBasketBuyLine kRow = m_pkShop->GetTradeGoodsRows()[0];
    CAppShopBasket& kBasket = m_pkShop->GetBasket();
    ASSERT_TRUE(kBasket.AddBuyLine(kRow, 1));
    m_kServices.m_kLines.clear();
    EXPECT_FALSE(kBasket.AddBuyLine(kRow, 2)) << "8 held + 1 + 2 passes 10";
    EXPECT_EQ(m_kServices.m_kLines, std::vector<std::string>{"box COMMERCE_ITEM_MAX_OVER"});
    // 8 held + 1 + 1 is exactly 10, which is still allowed. The unit joins the existing line,
    // leaving one line of 2.
    EXPECT_TRUE(kBasket.AddBuyLine(kRow, 1));
    ASSERT_EQ(kBasket.GetBuyLineCount(), 1u);
    EXPECT_EQ(kBasket.GetBuyLine(0)->m_usAmount, 2);
    EXPECT_EQ(kBasket.HoldSlotsNeeded(), 0u) << "the held stack takes the line";
    EXPECT_EQ(kBasket.GetSlotsAfterTrade(), 1u);
    EXPECT_EQ(kBasket.GetUsableSlotCount(), 9u);
}

TEST_F(ShopCommerceTest, ThePriceBoardShowsWhatThePaidLevelAllows)
{
    ASSERT_TRUE(LoadStore({{"GOODS", {m_kGood}}}, true));
    m_kServices.m_kMerchant.m_usStoreIndex = 1;
    // Closing sends its notice even when the board never opened.
    m_pkShop->ClosePriceBoard();
    // The last number is 3 for the closing notice, and the area field is 65535 here because no
    // prices were ever answered.
    EXPECT_EQ(m_kServices.m_kLines, std::vector<std::string>{"70 65535,255,3"});

    m_pkShop->SetWindowState(CAppNPCShopSystem::STATE_PRICE_BOARD);
    ASSERT_TRUE(m_pkShop->RequestCommerceInfo(-1));
    AnswerPrices();
    Tick(2.5f);
    ASSERT_TRUE(m_pkShop->IsPriceBoardShown());
    ASSERT_EQ(m_pkShop->GetBoardRows().size(), 1u);
    EXPECT_EQ(m_pkShop->GetBoardRows()[0].m_kPriceText, "123");

    struct Case
    {
        std::int32_t m_iLevel;
        const char* m_pcPrice;
        const char* m_pcState;
    };
    // Level 0 hides both values, level 1 shows the state the server sent, and level 2 adds the
    // sell price, 100 * 0.5 = 50.
    for (const Case& kCase : {Case{0, "", "-"}, Case{1, "", "3"}, Case{2, "50", "3"}})
    {
        m_pkShop->SetPriceLevel(0, kCase.m_iLevel);
        m_pkShop->FillAreaInfoList();
        ASSERT_EQ(m_pkShop->GetAreaInfoRows().size(), 1u);
        EXPECT_EQ(m_pkShop->GetAreaInfoRows()[0].m_kPriceText, kCase.m_pcPrice) << kCase.m_iLevel;
        EXPECT_EQ(m_pkShop->GetAreaInfoRows()[0].m_kStateText, kCase.m_pcState) << kCase.m_iLevel;
    }

    m_kServices.m_kLines.clear();
    m_pkShop->SetPriceLevel(0, 0);
    // At level 0 the selection is refused with a box and sends no request, yet the payment that
    // follows still asks about area 1.
    m_pkShop->SelectPriceArea(1);
    EXPECT_EQ(m_kServices.m_kLines, std::vector<std::string>{"box COMMERCE_PAY_FIRST"});
    m_kServices.m_kLines.clear();
    m_pkShop->PayPriceInfo(2);
    EXPECT_EQ(m_kServices.m_kLines, (std::vector<std::string>{"70 5,1,2", "wait"}));
    m_pkShop->SetPriceLevel(33, 2);
    Tick(5.0f);
    m_kServices.m_kLines.clear();
    m_pkShop->SelectPriceArea(1);
    EXPECT_EQ(m_kServices.m_kLines, (std::vector<std::string>{"70 5,1,2", "wait"}));
    EXPECT_EQ(m_pkShop->GetWindowState(), CAppNPCShopSystem::STATE_PRICE_AREA);

    m_kServices.m_kLines.clear();
    m_pkShop->CloseStore();
    // Closing the store sends the same notice as closing the board, with 65535 even though the
    // area id is known by now, and the paid level falls back to -1.
    EXPECT_EQ(m_kServices.m_kLines, std::vector<std::string>{"70 65535,255,3"});
    EXPECT_EQ(m_pkShop->GetPriceLevel(), -1);
}

TEST_F(ShopCommerceTest, AreaPricesOutsideTheTableAreDroppedWhole)
{
    // The factors are 2 and not the default 1, so a partly stored answer would show up in the copy
    // below.
    std::vector<CAppNPCShopSystem::GoodsPrice> kPrices(2, {2.0f, 2.0f, 1});
    EXPECT_FALSE(m_pkShop->SetAreaPrices(9, 20, kPrices));
    // 51 goods groups are one more than the table holds, and the whole answer is dropped instead
    // of being cut to fit.
    EXPECT_FALSE(m_pkShop->SetAreaPrices(9, 1, std::vector<CAppNPCShopSystem::GoodsPrice>(51)));
    EXPECT_FALSE(m_pkShop->HasPriceInfo());
    CAppCommerceAreaPrices kArea;
    ASSERT_TRUE(m_pkShop->CopyAreaPrices(kArea, 1));
    EXPECT_EQ(kArea.m_usAreaID, CAppCommerceAreaPrices::NO_AREA_ID);
    EXPECT_FLOAT_EQ(kArea.m_akGoods[0].m_fBuyFactor, 1.0f);
    EXPECT_FALSE(m_pkShop->CopyAreaPrices(kArea, 20));
}
