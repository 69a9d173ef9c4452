// The trade family: shop lists at their count edges, the money limit of the player trade, results that count as
// success or show a message, payments that always set the money, the price board and the trade item record
// bounded to what they hold, and the refuse reason naming the player.
#include <bit>
#include <limits>

#include "AppGameAccessors.h"
#include "SocialProtocolFixture.h"

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace tradetest
{
constexpr std::uint32_t OWN = 2002;

Bytes F64(double d)
{
    const std::uint64_t ullBits = std::bit_cast<std::uint64_t>(d);
    return PayloadBuilder().U32(static_cast<std::uint32_t>(ullBits)).U32(static_cast<std::uint32_t>(ullBits >> 32)).Get();
}

// A trade item record with the pair count and that many counted pairs.
Bytes TradeItem(std::uint8_t ucPairs, std::uint32_t uiPairsSent)
{
    PayloadBuilder kItem;
    kItem.U32(OWN).U16(3).U8(1).U16(44).U16(0).U16(0).U32(0).Fill(208, 7).U8(ucPairs).U8(0).Fill(240);
    for (std::uint32_t i = 0; i < uiPairsSent; ++i)
        kItem.U32(i).U32(100 + i);
    return kItem.Get();
}

class TradeProtocolTest : public SocialProtocolFixture
{
protected:
    void SetUp() override
    {
        SocialProtocolFixture::SetUp();
        SetAvatarObjectID(OWN);
        m_pkTrade = CAppTradeMsgProtocolManager::Get();
        ASSERT_NE(m_pkTrade, nullptr);
    }
    void TearDown() override
    {
        SetAvatarObjectID(static_cast<std::uint32_t>(-1));
        SocialProtocolFixture::TearDown();
    }
    CAppTradeMsgProtocolManager* m_pkTrade = nullptr;
};

TEST_F(TradeProtocolTest, ShopListsGoOutWithinTheirCounts)
{
    Connect();
    CAppShopBuyLine kBuy;
    kBuy.m_usGoodsA = 1;
    kBuy.m_usGoodsB = 2;
    kBuy.m_usAmount = 3;
    kBuy.m_ucKind = 4;
    kBuy.m_usIndex = 5;
    kBuy.m_iPrice = 600;
    ASSERT_TRUE(m_pkTrade->SendShopBuy(7, 8, {kBuy}));
    Expect(SERVER, 10, 30, PayloadBuilder().U32(7).U32(8).U8(1).U16(1).U16(2).U16(3).U8(4).U16(5).U32(600).Get());
    // 36 lines go out as an empty list of 9 bytes.
    ASSERT_TRUE(m_pkTrade->SendShopBuy(7, 8, std::vector<CAppShopBuyLine>(36, kBuy)));
    Expect(SERVER, 10, 30, PayloadBuilder().U32(7).U32(8).U8(0).Get());
    ASSERT_TRUE(m_pkTrade->SendShopBuy(7, 8, std::vector<CAppShopBuyLine>(35, kBuy)));
    ASSERT_TRUE(nettest::Pump(m_kPeer, [&] { return m_kPeer.m_kReceived.size() > m_stNextRequest; }));
    EXPECT_EQ(m_kPeer.m_kReceived[m_stNextRequest++].m_kPayload.size(), 9u + 13u * 35u);

    // A sale of 0 or 36 lines sends nothing.
    CAppShopSellLine kSell;
    kSell.m_usSerial = 9;
    kSell.m_ucStorage = 2;
    EXPECT_FALSE(m_pkTrade->SendShopSell(7, 8, {}));
    EXPECT_FALSE(m_pkTrade->SendShopSell(7, 8, std::vector<CAppShopSellLine>(36, kSell)));
    ASSERT_TRUE(m_pkTrade->SendShopSell(7, 8, {kSell}));
    Expect(SERVER, 10, 50, PayloadBuilder().U32(7).U32(8).U8(1).U16(9).U16(0).U8(0).U16(0).U32(0).U8(2).Get());
    ExpectNothingMoreThan(1);
}

TEST_F(TradeProtocolTest, TradeMoneyAndConfirmationKeepTheirLimits)
{
    Connect();
    m_kServices.m_dMoney = 3000000000.0;
    EXPECT_FALSE(m_pkTrade->SendTradeMoney(2000000000.5));
    EXPECT_EQ(m_kServices.m_kMessages, std::vector<std::string>{"MAXIMUMGELT_MSG1"});
    m_kServices.m_dMoney = 100.0;
    EXPECT_FALSE(m_pkTrade->SendTradeMoney(101.0));
    EXPECT_EQ(m_kServices.m_kMessages.back(), "GELTOVER_MSG1");
    ExpectNothingMoreThan(1);

    // A ready player takes the ready flag back before the amount.
    m_kServices.m_bReady = true;
    ASSERT_TRUE(m_pkTrade->SendTradeMoney(100.0));
    Expect(SERVER, 10, 150, {0});
    Expect(SERVER, 10, 126, F64(100.0));
    // Confirm only in state 3 while ready; the state becomes 4. Cancel only while a trade runs.
    EXPECT_FALSE(m_pkTrade->SendTradeConfirm());
    m_kServices.m_iTradeState = 3;
    ASSERT_TRUE(m_pkTrade->SendTradeConfirm());
    Expect(SERVER, 10, 140, {0});
    EXPECT_EQ(m_kServices.m_iTradeState, 4);
    ASSERT_TRUE(m_pkTrade->SendTradeCancel());
    Expect(SERVER, 10, 161, {0});
    m_kServices.m_iTradeState = 0;
    EXPECT_FALSE(m_pkTrade->SendTradeCancel());
    ExpectNothingMoreThan(2);
}

TEST_F(TradeProtocolTest, ResultsCountAsSuccessOrShowTheirMessage)
{
    const struct
    {
        int m_iSubtype;
        std::uint32_t m_uiResult;
        bool m_bTaken;
        std::vector<std::string> m_kShown;
    } akCases[] = {
        {40, 0, true, {}},
        {40, 3, false, {"TRADE_DISCORD_PRICE"}},
        {40, 6, false, {"INVENFULL_COMMON_MSG1"}},
        {60, 9, false, {}},
        {62, 0, true, {}},
        {62, 26, true, {}},
        {62, 25, false, {}},
        {121, 17, true, {"TRADEITEM_FAILURE_MSG1"}},
        {121, 2, false, {}},
        {124, 1, false, {}},
        {11, 5, true, {}},
    };
    for (const auto& kCase : akCases)
    {
        m_kServices.m_kMessages.clear();
        EXPECT_EQ(Dispatch(10, kCase.m_iSubtype, PayloadBuilder().U32(kCase.m_uiResult).Get()), kCase.m_bTaken)
            << kCase.m_iSubtype << " " << kCase.m_uiResult;
        EXPECT_EQ(m_kServices.m_kMessages, kCase.m_kShown) << kCase.m_iSubtype << " " << kCase.m_uiResult;
    }
    EXPECT_TRUE(m_kServices.Called("OnBuyDone"));
    // A price mismatch in commerce mode asks for the board again.
    m_kServices.m_bCommerce = true;
    EXPECT_FALSE(Dispatch(10, 40, PayloadBuilder().U32(3).Get()));
    EXPECT_EQ(m_kServices.m_kCalls.back(), "RequestPrices -1");
}

TEST_F(TradeProtocolTest, PaymentsSetTheMoneyWhateverTheyShow)
{
    const auto Pay = [](std::uint32_t uiKind, double dAmount, double dMoney)
    { return PayloadBuilder().U32(uiKind).Append(F64(dAmount)).Append(F64(dMoney)).Get(); };
    ASSERT_TRUE(Dispatch(10, 200, Pay(14, 0.0, 500.0)));
    EXPECT_TRUE(m_kServices.m_kMessages.empty());
    EXPECT_DOUBLE_EQ(m_kServices.m_dMoney, 500.0);
    ASSERT_TRUE(Dispatch(10, 200, Pay(14, 25.0, 525.0)));
    ASSERT_TRUE(Dispatch(10, 200, Pay(7, 12.0, 537.0)));
    ASSERT_TRUE(Dispatch(10, 200, Pay(99, 1.0, 538.0)));
    EXPECT_EQ(m_kServices.m_kMessages, (std::vector<std::string>{"MSG_CREWPAY_1 25", "GETMONEY 12"}));
    EXPECT_DOUBLE_EQ(m_kServices.m_dMoney, 538.0);
    // A cut payment or one that is not a number sets nothing.
    EXPECT_FALSE(Dispatch(10, 200, PayloadBuilder().U32(7).Append(F64(1.0)).Get()));
    EXPECT_FALSE(Dispatch(10, 200, Pay(7, 1.0, std::numeric_limits<double>::quiet_NaN())));
    EXPECT_DOUBLE_EQ(m_kServices.m_dMoney, 538.0);
}

TEST_F(TradeProtocolTest, ThePriceBoardAndTheTradeItemAreBounded)
{
    // 50 entries fill the board; 51 do not fit it and the message is dropped whole; a count past the payload is
    // refused.
    const auto Board = [](int iCount)
    {
        PayloadBuilder kBoard;
        kBoard.U16(3).U16(4).U16(static_cast<std::uint16_t>(iCount));
        for (int i = 0; i < iCount; ++i)
            kBoard.U8(static_cast<std::uint8_t>(i)).U32(i).U32(1000 + i);
        return kBoard.Get();
    };
    ASSERT_TRUE(Dispatch(10, 72, Board(50)));
    EXPECT_EQ(m_kServices.m_kCalls.back(), "SetPriceBoard 4 3 50");
    EXPECT_EQ(m_kServices.m_kBoard.back().m_uiB, 1049u);
    const std::size_t stCalls = m_kServices.m_kCalls.size();
    EXPECT_FALSE(Dispatch(10, 72, Board(51)));
    EXPECT_EQ(m_kServices.m_kCalls.size(), stCalls);
    EXPECT_FALSE(Dispatch(10, 72, PayloadBuilder().U16(3).U16(4).U16(61).Append(Bytes(9 * 60, 0)).Get()));
    // A board index the shop keeps no board for is dropped by the shop.
    EXPECT_TRUE(Dispatch(10, 72, PayloadBuilder().U16(3).U16(400).U16(0).Get()));

    // Five seal records are kept; a count of 9 does not fit the record and refuses it, as do records missing
    // from the message.
    EXPECT_FALSE(Dispatch(10, 122, TradeItem(9, 9)));
    EXPECT_FALSE(Dispatch(10, 122, TradeItem(6, 6)));
    ASSERT_TRUE(Dispatch(10, 122, TradeItem(5, 5)));
    ASSERT_EQ(m_kServices.m_kTradeItems.size(), 1u);
    EXPECT_EQ(m_kServices.m_kTradeItems[0].m_kCounted.size(), 5u);
    EXPECT_EQ(m_kServices.m_kTradeItems[0].m_kCounted[4].second, 104u);
    EXPECT_EQ(m_kServices.m_kTradeItems[0].m_aucBlock[207], 7);
    EXPECT_FALSE(Dispatch(10, 122, TradeItem(3, 2)));
    const Bytes kItem = TradeItem(0, 0);
    EXPECT_FALSE(Dispatch(10, 122, Bytes(kItem.begin(), kItem.end() - 1)));
    EXPECT_EQ(m_kServices.m_kTradeItems.size(), 1u);
}

TEST_F(TradeProtocolTest, TheRefuseReasonNamesThePlayerAndTheEndNamesItsOutcome)
{
    m_kServices.m_uiKnownObject = 6001;
    ASSERT_TRUE(Dispatch(10, 101, PayloadBuilder().U32(25).U32(6001).Get()));
    ASSERT_TRUE(Dispatch(10, 101, PayloadBuilder().U32(25).U32(9999).Get()));
    ASSERT_TRUE(Dispatch(10, 104, PayloadBuilder().U32(25).U32(6001).U32(1).Get()));
    EXPECT_EQ(m_kServices.m_kMessages,
              (std::vector<std::string>{"PCREFUSE_RECORD_MSG2 Bob", "PCREFUSE_RECORD_MSG2 Bob"}));
    EXPECT_TRUE(m_kServices.Called("OnAnswerResult 6001 1"));

    // The result goes to the trade whole (its table names the side that failed).
    ASSERT_TRUE(Dispatch(10, 160, PayloadBuilder().U32(3).U32(OWN).Get()));
    ASSERT_TRUE(Dispatch(10, 160, PayloadBuilder().U32(6).U32(6001).Get()));
    EXPECT_FALSE(Dispatch(10, 160, PayloadBuilder().U32(6).Get()));
    EXPECT_TRUE(m_kServices.Called("EndTrade 3 2002"));
    EXPECT_TRUE(m_kServices.Called("EndTrade 6 6001"));

    // A request opens its notice unless a trade runs.
    ASSERT_TRUE(Dispatch(10, 102, PayloadBuilder().U32(1).U32(2).Name("Ann").U32(15000).Get()));
    m_kServices.m_iTradeState = 3;
    ASSERT_TRUE(Dispatch(10, 102, PayloadBuilder().U32(1).U32(2).Name("Eve").U32(15000).Get()));
    EXPECT_TRUE(m_kServices.Called("OnRequest 1 2 Ann 15"));
    EXPECT_FALSE(m_kServices.Called("OnRequest 1 2 Eve"));
}

TEST_F(TradeProtocolTest, TheReturnPointNamesTheMerchant)
{
    Connect();
    ASSERT_TRUE(m_pkTrade->SendSaveReturnStone(7, 0x01020304));
    Expect(SERVER, 10, 61, {7, 0, 0, 0, 4, 3, 2, 1});
    ExpectNothingMoreThan(1);
}
} // namespace tradetest
