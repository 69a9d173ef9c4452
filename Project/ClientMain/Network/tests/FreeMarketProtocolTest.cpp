// The free market family: the market name limit, one registration and one take-back in flight at a time, versions
// applied only when newer, and the market list checked against its payload.
#include "SocialProtocolFixture.h"

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace markettest
{
class FreeMarketProtocolTest : public SocialProtocolFixture
{
protected:
    void SetUp() override
    {
        SocialProtocolFixture::SetUp();
        m_pkMarket = CAppFreeMarketMsgProtocolManager::Get();
        ASSERT_NE(m_pkMarket, nullptr);
    }
    CAppFreeMarketMsgProtocolManager* m_pkMarket = nullptr;
};

TEST_F(FreeMarketProtocolTest, NamesAndInFlightRequests)
{
    Connect();
    EXPECT_FALSE(m_pkMarket->SendMarketOpen(1, 2, std::string(21, 'm').c_str()));
    EXPECT_EQ(m_kServices.m_kMessages, std::vector<std::string>{"TOOMUCHLONGMARKETNAME"});
    const std::string kName(20, 'm');
    ASSERT_TRUE(m_pkMarket->SendMarketOpen(1, 2, kName.c_str()));
    Expect(SERVER, 28, 40, PayloadBuilder().U32(1).U32(2).Wide(kName.c_str(), 42).Get());

    CAppFreeMarketMsgProtocolManager::MarketItem kItem;
    kItem.m_uiSecondID = 1;
    kItem.m_uiObjectID = 2;
    kItem.m_usSerial = 77;
    ASSERT_TRUE(m_pkMarket->SendMarketRegisterItem(kItem));
    EXPECT_FALSE(m_pkMarket->SendMarketRegisterItem(kItem));
    Expect(SERVER, 28, 10, PayloadBuilder().U32(1).U32(2).U8(0).U16(0).U16(0).U32(0).U8(0).U16(77).Get());
    // Any answer lets the next one go, even a failed one.
    EXPECT_FALSE(Dispatch(28, 11, PayloadBuilder().U32(36).Get()));
    EXPECT_EQ(m_kServices.m_kMessages.back(), "MAXIMUMGELT_MSG2");
    ASSERT_TRUE(m_pkMarket->SendMarketRegisterItem(kItem));
    Expect(SERVER, 28, 10, PayloadBuilder().U32(1).U32(2).U8(0).U16(0).U16(0).U32(0).U8(0).U16(77).Get());
    EXPECT_FALSE(Dispatch(28, 11, Bytes{}));
    EXPECT_FALSE(CAppFreeMarketMsgProtocolManager::IsRegistering());

    ASSERT_TRUE(m_pkMarket->SendMarketTakeBackItem(kItem));
    EXPECT_FALSE(m_pkMarket->SendMarketTakeBackItem(kItem));
    Expect(SERVER, 28, 20, PayloadBuilder().U32(1).U32(2).U8(0).U16(0).U8(0).U16(77).U8(0).U16(0).Get());
    EXPECT_FALSE(Dispatch(28, 21, PayloadBuilder().U32(0).U16(77).Get()));
    EXPECT_EQ(m_kServices.m_kCalls.back(), "RemoveMarketItem 77");
    EXPECT_FALSE(CAppFreeMarketMsgProtocolManager::IsTakingBack());
    ExpectNothingMoreThan(1);
}

TEST_F(FreeMarketProtocolTest, VersionsAndLists)
{
    m_kServices.m_uiVersion = 5;
    const auto Buy = [](std::uint32_t uiVersion)
    { return PayloadBuilder().U32(0).U32(uiVersion).U32(9).U16(1).U16(2).Get(); };
    EXPECT_FALSE(Dispatch(28, 61, Buy(5)));
    EXPECT_FALSE(Dispatch(28, 61, Buy(4)));
    EXPECT_TRUE(m_kServices.m_kCalls.empty());
    EXPECT_FALSE(Dispatch(28, 61, Buy(6)));
    EXPECT_EQ(m_kServices.m_kCalls, std::vector<std::string>{"OnBought 9 1 2"});
    EXPECT_EQ(m_kServices.m_uiVersion, 6u);
    EXPECT_FALSE(Dispatch(28, 52, PayloadBuilder().U32(6).U16(0).U32(3).Get()));
    EXPECT_FALSE(Dispatch(28, 52, PayloadBuilder().U32(7).U16(0).U32(3).Get()));
    EXPECT_EQ(m_kServices.m_kCalls.back(), "RefreshMarket 7 3");
    EXPECT_FALSE(Dispatch(28, 61, PayloadBuilder().U32(26).Get()));
    EXPECT_EQ(m_kServices.m_kMessages, std::vector<std::string>{"NOMONEY_MSG"});

    // A list hands its shops from offset 18 with the continuation, stamp and count; a failed one hands nothing.
    m_kServices.m_kCalls.clear();
    const Bytes kShops = PayloadBuilder().U32(3).Fill(3).Get();
    EXPECT_FALSE(Dispatch(28, 5, PayloadBuilder().U32(1).U32(0).U32(4).U32(0xFFFFFFFF).U16(2).Append(kShops).Get()));
    EXPECT_TRUE(m_kServices.m_kCalls.empty());
    EXPECT_FALSE(Dispatch(28, 5, PayloadBuilder().U32(0).U32(0).U32(4).U32(0xFFFFFFFF).U16(2).Append(kShops).Get()));
    EXPECT_EQ(m_kServices.m_kCalls, std::vector<std::string>{"SetMarketList 4 -1 2 7"});
    EXPECT_FALSE(Dispatch(28, 5, PayloadBuilder().U32(0).U32(0).U32(4).Get()));
    // The own market: selling seconds, capacity and name flag, then its map code and record from offset 10.
    EXPECT_TRUE(Dispatch(28, 1, PayloadBuilder().U32(3).Get()));
    EXPECT_TRUE(Dispatch(28, 1, PayloadBuilder().U32(0).U32(45).U8(8).U8(1).Fill(20).Get()));
    EXPECT_EQ(m_kServices.m_kCalls.back(), "SetMarket 45 8 1 20");
    EXPECT_FALSE(Dispatch(28, 1, PayloadBuilder().U32(0).U32(1).Get()));
    // Opened with the list's index and id, closed with its reason; cut answers call nothing.
    m_kServices.m_kCalls.clear();
    EXPECT_FALSE(Dispatch(28, 41, PayloadBuilder().U32(0).U16(12).U32(1200).Get()));
    EXPECT_FALSE(Dispatch(28, 41, PayloadBuilder().U32(0).U16(12).Get()));
    EXPECT_FALSE(Dispatch(28, 51, PayloadBuilder().U32(0).U8(5).Get()));
    EXPECT_FALSE(Dispatch(28, 51, PayloadBuilder().U32(0).Get()));
    EXPECT_EQ(m_kServices.m_kCalls, (std::vector<std::string>{"OnMarketOpened 12 1200", "OnMarketClosed 5"}));
}
} // namespace markettest
