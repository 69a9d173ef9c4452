// The personal shops over the generated item tables: the shop list paged in, merged by shop id with closed rows
// kept and reused, stamps, the case-sensitive search, buying; the own shop's record, naming, adding and taking
// back, its selling time; and hostile records bounded (counts, cut items, lengths past the payload).
#include "CAppFreeMarketSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppItemKind.h"
#include "CAppFreeMarketServices.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppMarketShopInfo.h"
#include "CAppMyMarketShopInfo.h"
#include "ItemTableTree.h"
#include "MarketFixture.h"
#include "TestFolder.h"

namespace
{

class FreeMarketListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_kTables.IsLoaded());
        m_pkMarket = CAppFreeMarketSystem::GetInstance();
        CAppFreeMarketSystem::SetServices(&m_kServices);
    }
    void TearDown() override
    {
        CAppFreeMarketSystem::SetServices(nullptr);
        CAppFreeMarketSystem::DestroyInstance();
        CAppItemFactory::DestroyInstance();
    }
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> k;
        for (const CAppFreeMarketSystem::ShopRow& kRow : m_pkMarket->GetShopRows())
            k.push_back((kRow.m_bGrey ? "grey " : "") + kRow.m_kText);
        return k;
    }
    void Listed(const std::vector<std::string>& kShops, std::uint32_t uiStamp = 5)
    {
        const std::string kPage = MarketPage(kShops);
        m_pkMarket->OnListPage(0, static_cast<std::int32_t>(uiStamp), static_cast<std::uint16_t>(kShops.size()),
                               kPage.data(), static_cast<std::uint32_t>(kPage.size()));
    }
    // The own shop from its reply: the map code and the record.
    void OwnShop(std::uint32_t uiSeconds, bool bNamed, const std::vector<MarketItemSpec>& kItems)
    {
        const std::string kRecord = std::string("b01\0\0\0\0", 7) + MarketShopRecord(0, 0, "Arden", "Bazaar", kItems);
        m_pkMarket->OnMyShopInfo(uiSeconds, 4, bNamed, kRecord.data(), static_cast<std::uint32_t>(kRecord.size()));
    }

    TestFolder m_kFolder;
    ItemTableTree m_kTables{m_kFolder.Path()};
    RecordingMarket m_kServices;
    CAppFreeMarketSystem* m_pkMarket = nullptr;
};
} // namespace

// A page with stamp -1 asks for the next one at once (first index = highest index + 1, continuation echoed) and
// leaves the rows alone; the last page stores its stamp and rebuilds the rows.
TEST_F(FreeMarketListTest, PagesAreAskedUntilTheLastAndOnlyThenShown)
{
    m_pkMarket->OpenMarketList();
    EXPECT_EQ(m_kServices.TakeSent(), (std::vector<std::string>{"4,0,0,0"}));
    EXPECT_EQ(m_pkMarket->GetWindowMode(), CAppFreeMarketSystem::WINDOW_LIST);
    const std::string kFirst =
        MarketPage({MarketShopRecord(3, 30, "Ann", "Apples", {}), MarketShopRecord(9, 90, "Bo", "Bows", {})});
    m_pkMarket->OnListPage(77, -1, 2, kFirst.data(), static_cast<std::uint32_t>(kFirst.size()));
    EXPECT_EQ(m_kServices.TakeSent(), (std::vector<std::string>{"4,77,10,-1"}));
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(m_pkMarket->GetStamp(), 0u);
    Listed({MarketShopRecord(10, 100, "Cy", "Capes", {})}, 12);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Apples", "Bows", "Capes"}));
    EXPECT_EQ(m_pkMarket->GetStamp(), 12u);
    EXPECT_TRUE(m_kServices.TakeSent().empty());
    EXPECT_EQ(m_pkMarket->FindShop(90)->GetSeller(), "Bo");
}

// An update of the selected shop leaves a grey closed row, appends the new shop and drops the selection; the next
// new shop reuses the closed entry; changes whose stamp is not above the stored one do nothing.
TEST_F(FreeMarketListTest, TheSelectedShopChangingLeavesAClosedRowThatTheNextShopReuses)
{
    Listed({MarketShopRecord(1, 10, "Ann", "Apples", {}), MarketShopRecord(2, 20, "Bo", "Bows", {})});
    m_pkMarket->SelectShop(1);
    ASSERT_EQ(m_pkMarket->GetSelectedShop(), 20u);
    const std::string kBows = MarketShopRecord(2, 20, "Bo", "Better bows", {});
    m_pkMarket->OnShopAdded(6, kBows.data(), static_cast<std::uint32_t>(kBows.size()));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Apples", "grey USERSELLINGSHOP_CLOSED", "Better bows"}));
    EXPECT_EQ(m_pkMarket->GetSelectedShop(), CAppFreeMarketSystem::NO_SHOP);

    const std::string kCapes = MarketShopRecord(3, 30, "Cy", "Capes", {});
    m_pkMarket->OnShopAdded(6, kCapes.data(), static_cast<std::uint32_t>(kCapes.size())); // stamp not above: nothing
    EXPECT_EQ(m_pkMarket->GetShopCount(), 3u);
    m_pkMarket->OnShopAdded(7, kCapes.data(), static_cast<std::uint32_t>(kCapes.size()));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Apples", "Capes", "Better bows"}));

    // A shop that is not selected is replaced in its row; a closed one goes grey.
    const std::string kApples = MarketShopRecord(1, 10, "Ann", "Apricots", {});
    m_pkMarket->OnShopAdded(8, kApples.data(), static_cast<std::uint32_t>(kApples.size()));
    m_pkMarket->OnShopClosed(30);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Apricots", "grey USERSELLINGSHOP_CLOSED", "Better bows"}));
    EXPECT_FALSE(m_pkMarket->AcceptStamp(8));
    m_pkMarket->OnSellerRenamed(10, "Annie");
    EXPECT_EQ(m_pkMarket->FindShop(10)->GetSeller(), "Annie");
}

// The search keeps the open shops whose name holds the text, case-sensitively; an empty text changes nothing.
TEST_F(FreeMarketListTest, TheSearchIsACaseSensitiveSubstringOfOpenShops)
{
    Listed({MarketShopRecord(1, 10, "Ann", "Fine Apples", {}), MarketShopRecord(2, 20, "Bo", "apples", {}),
            MarketShopRecord(3, 30, "Cy", "Apple pie", {})});
    m_pkMarket->Search("Apple");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Fine Apples", "Apple pie"}));
    m_pkMarket->Search("");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Fine Apples", "Apple pie"}));
    m_pkMarket->SelectShop(1);
    EXPECT_EQ(m_pkMarket->GetSelectedShop(), 30u);
    m_pkMarket->ShowAll();
    EXPECT_EQ(Rows().size(), 3u);
}

// Buying is refused on the client only with less gelt than one unit price; the result reduces the item.
TEST_F(FreeMarketListTest, BuyingChecksOneUnitPriceAndTheResultReducesTheItem)
{
    MarketItemSpec kItem;
    kItem.uiPrice = 300;
    kItem.usAmount = 5;
    kItem.usSerial = 44;
    Listed({MarketShopRecord(6, 60, "Ann", "Apples", {kItem})});
    m_pkMarket->SelectShop(0);
    ASSERT_EQ(m_pkMarket->GetItemRows().size(), 1u);
    EXPECT_EQ(m_pkMarket->GetItemRows()[0].m_kPrice, "300g");
    EXPECT_EQ(m_pkMarket->GetEntryPrice(17, 0), 300);
    ASSERT_TRUE(m_pkMarket->SelectShopItem(0, 0xFFFF));
    EXPECT_EQ(m_pkMarket->GetTargetBagSlot(), 4);
    m_kServices.m_dGelt = 299.0;
    EXPECT_FALSE(m_pkMarket->BuySelectedItem(3));
    m_kServices.m_dGelt = 300.0;
    EXPECT_TRUE(m_pkMarket->BuySelectedItem(3)); // the total is the server's to check
    EXPECT_EQ(m_kServices.TakeShown(), (std::vector<std::string>{"NOMONEY_MSG"}));
    EXPECT_EQ(m_kServices.TakeSent(), (std::vector<std::string>{"60,6,60,44,300,3,4"}));
    m_pkMarket->OnBuyResult(60, 44, 3);
    EXPECT_EQ(m_pkMarket->FindShop(60)->GetItem(0)->m_usAmount, 2);
    EXPECT_EQ(m_pkMarket->GetTargetBagSlot(), CAppFreeMarketSystem::NO_SLOT);
    m_pkMarket->OnBuyResult(60, 44, 2);
    EXPECT_EQ(m_pkMarket->FindShop(60)->GetItemCount(), 0u);
    m_kServices.m_usFreeSlot = 0xFFFF;
    EXPECT_FALSE(m_pkMarket->SelectShopItem(0, 0xFFFF));
    EXPECT_EQ(m_kServices.TakeShown(), (std::vector<std::string>{"INVENFULL_COMMON_MSG1"}));
}

// Hostile records: more than 20 items, an item cut short, a length past the payload, seal and fusion counts over
// their records' capacity; nothing is read past what arrived.
TEST_F(FreeMarketListTest, HostileRecordsAreBounded)
{
    std::vector<MarketItemSpec> kMany(25);
    for (std::size_t i = 0; i < kMany.size(); ++i)
        kMany[i].usSerial = static_cast<std::uint16_t>(100 + i);
    kMany[0].ucSeals = 200;
    kMany[0].ucFusions = 99;
    std::string kCut = MarketShopRecord(2, 20, "Bo", "Cut", {MarketItemSpec{}, MarketItemSpec{}});
    kCut.resize(kCut.size() - 1);
    const std::string kPage = MarketPage({MarketShopRecord(1, 10, "Ann", "Many", kMany, 25), kCut});
    std::string kLying = MarketPage({MarketShopRecord(3, 30, "Cy", "Lying", {})});
    PutMarketU32(kLying, 0, 5000);
    const std::string kAll = kPage + kLying;
    m_pkMarket->OnListPage(0, 3, 3, kAll.data(), static_cast<std::uint32_t>(kAll.size()));
    ASSERT_EQ(m_pkMarket->GetShopCount(), 2u);
    EXPECT_EQ(m_pkMarket->FindShop(10)->GetItemCount(), 20u);
    EXPECT_EQ(m_pkMarket->FindShop(10)->GetItem(0)->m_pkItem->GetSealOptionCount(), 5);
    EXPECT_EQ(m_pkMarket->FindShop(10)->GetItem(0)->m_pkItem->GetFusionOptionCount(), 10);
    EXPECT_EQ(m_pkMarket->FindShop(20)->GetItemCount(), 1u);
    // A count past the payload stops at the payload; a record shorter than its head is dropped.
    m_pkMarket->OnListPage(0, 4, 60000, kAll.data(), 50);
    CAppMarketShopInfo kShop;
    EXPECT_FALSE(kShop.Read(kAll.data() + 4, 106));
}

// The own shop: its default name from the seller, names refused for '%', filtered words or more than 20 units,
// a blank name becoming the default; adding needs a free slot, taking back into a slot with another item sends
// nothing.
TEST_F(FreeMarketListTest, TheOwnShopIsNamedFilledAndOpened)
{
    OwnShop(45, false, {});
    ASSERT_NE(m_pkMarket->GetMyShop(), nullptr);
    EXPECT_EQ(m_pkMarket->GetMyShop()->GetName(), "Arden's shop");
    EXPECT_EQ(m_pkMarket->GetMyShop()->GetAreaName(), "name of map_b01");
    EXPECT_EQ(m_pkMarket->GetMyShopState(), CAppFreeMarketSystem::STATE_READY);
    EXPECT_FALSE(m_pkMarket->OpenShopRequest("Stall"));
    EXPECT_EQ(m_kServices.TakeShown(), (std::vector<std::string>{"MARKETITEM_REISTER"}));

    MarketItemSpec kItem;
    kItem.usSerial = 31;
    OwnShop(45, true, {kItem});
    EXPECT_EQ(m_pkMarket->GetMyShop()->GetName(), "Bazaar");
    EXPECT_TRUE(m_pkMarket->IsSellButtonEnabled());
    struct Case
    {
        const char* pcTyped;
        const char* pcSent;  // null: refused
        const char* pcShown; // null: nothing shown
    };
    for (const Case& kCase :
         {Case{"", "40,Arden's shop", nullptr}, Case{" ", "40,Arden's shop", nullptr},
          Case{"   ", "40,Arden's shop", nullptr}, Case{"100%s off", nullptr, "CHATTING_MSG_FILTERING"},
          Case{"bad deals", nullptr, "CHATTING_MSG_FILTERING"},
          Case{"abcdefghijklmnopqrstu", nullptr, "TOOMUCHLONGMARKETNAME"},
          Case{"abcdefghijklmnopqrst", "40,abcdefghijklmnopqrst", nullptr}})
    {
        EXPECT_EQ(m_pkMarket->OpenShopRequest(kCase.pcTyped), kCase.pcSent != nullptr) << kCase.pcTyped;
        EXPECT_EQ(m_kServices.TakeSent(),
                  kCase.pcSent ? std::vector<std::string>{kCase.pcSent} : std::vector<std::string>{})
            << kCase.pcTyped;
        EXPECT_EQ(m_kServices.TakeShown(),
                  kCase.pcShown ? std::vector<std::string>{kCase.pcShown} : std::vector<std::string>{})
            << kCase.pcTyped;
    }

    // Taking back: only at the NPC and not while selling; a bag slot holding another item keeps it back.
    CAppItemBase* pkOther = CAppItemFactory::GetInstance()->CreateItem(90, 9, item_tbl_hat, 1, nullptr, 0, 1, 0);
    ASSERT_NE(pkOther, nullptr);
    m_kServices.m_usBagSlot = 2;
    m_kServices.m_pkBagItem = pkOther;
    EXPECT_FALSE(m_pkMarket->TakeBackSlot(0, 2));
    EXPECT_EQ(m_kServices.TakeShown(), (std::vector<std::string>{"CANNOTMOVE_MARKETITEM3"}));
    m_pkMarket->OpenMyShop();
    EXPECT_FALSE(m_pkMarket->TakeBackSlot(0, 2));
    EXPECT_TRUE(m_kServices.TakeSent().empty());
    EXPECT_TRUE(m_kServices.TakeShown().empty());
    EXPECT_TRUE(m_pkMarket->TakeBackSlot(0, 0xFFFF));
    EXPECT_EQ(m_kServices.TakeSent(), (std::vector<std::string>{"20,31,4,65535"}));
    m_kServices.m_pkBagItem = nullptr;
    delete pkOther;

    // Adding goes into the next slot while the capacity lasts.
    CAppItemBase* pkBag = CAppItemFactory::GetInstance()->CreateItem(50, 5, item_tbl_consume, 1, nullptr, 0, 7, 0);
    ASSERT_NE(pkBag, nullptr);
    m_pkMarket->SelectItemToAdd(pkBag, 3);
    EXPECT_TRUE(m_pkMarket->AddItemToMyShop(*pkBag, 250));
    EXPECT_EQ(m_kServices.TakeSent(), (std::vector<std::string>{"10,50,3,250,1"}));
    m_pkMarket->OnCapacity(1);
    EXPECT_FALSE(m_pkMarket->AddItemToMyShop(*pkBag, 250));
    EXPECT_EQ(m_kServices.TakeShown(), (std::vector<std::string>{"ERR_NOEMPTYCHARSLOT"}));
    delete pkBag;

    // Opened, sold from and closed for lack of time.
    m_pkMarket->OnShopOpened(12, 1200);
    EXPECT_EQ(m_pkMarket->GetMyShopState(), CAppFreeMarketSystem::STATE_SELLING);
    EXPECT_TRUE(m_pkMarket->IsStopButtonEnabled());
    EXPECT_FALSE(m_pkMarket->IsSellButtonEnabled());
    EXPECT_TRUE(m_pkMarket->CloseShopRequest());
    m_pkMarket->OnItemSold(31, 2, "Buyer");
    EXPECT_EQ(m_pkMarket->GetMyShop()->GetItem(0)->m_usAmount, 3);
    m_pkMarket->OnMyShopClosed(5);
    EXPECT_EQ(m_pkMarket->GetMyShopState(), CAppFreeMarketSystem::STATE_NO_TIME);
    EXPECT_FALSE(m_pkMarket->IsSellButtonEnabled());
    EXPECT_FALSE(m_pkMarket->IsStopButtonEnabled());
    EXPECT_EQ(m_kServices.TakeSent(), (std::vector<std::string>{"50,12,1200"}));
}

// The shop's selling time text, and the per-frame text shown while selling: empty between 2 and 59 seconds,
// "NOTIME" for the last second; 0 seconds disable both buttons.
TEST_F(FreeMarketListTest, TheSellingTimeCountsDown)
{
    struct Case
    {
        std::uint32_t uiSeconds;
        const char* pcKey;
        std::vector<std::string> kArgs;
    };
    for (const Case& kCase :
         {Case{45, "MARKET_LEFTDAY4", {"1"}}, Case{0, "NOTIME", {}}, Case{3661, "MARKET_LEFTDAY", {"1", "1"}},
          Case{90061, "MARKET_LEFTDAY2", {"1", "1", "1"}}, Case{120, "MARKET_LEFTDAY4", {"2"}}})
    {
        CAppMyMarketShopInfo kShop;
        kShop.SetSellingTime(kCase.uiSeconds);
        EXPECT_EQ(kShop.GetTimeKey(), kCase.pcKey) << kCase.uiSeconds;
        EXPECT_EQ(kShop.GetTimeArgs(), kCase.kArgs) << kCase.uiSeconds;
    }

    MarketItemSpec kItem;
    OwnShop(0, true, {kItem});
    EXPECT_FALSE(m_pkMarket->IsSellButtonEnabled());
    EXPECT_FALSE(m_pkMarket->IsStopButtonEnabled());
    m_pkMarket->OnSellingTime(3);
    EXPECT_TRUE(m_pkMarket->IsSellButtonEnabled());
    m_pkMarket->OnShopOpened(1, 2);
    m_pkMarket->Update(0.5f); // 2.5 left
    EXPECT_EQ(m_pkMarket->GetLeftTimeText(), "");
    m_pkMarket->Update(1.0f); // 1.5 left
    EXPECT_EQ(m_pkMarket->GetLeftTimeText(), "NOTIME");
    m_pkMarket->Update(1.0f); // 0.5 left
    EXPECT_EQ(m_pkMarket->GetLeftTimeText(), "");
    EXPECT_EQ(m_pkMarket->GetMyShop()->GetTimeKey(), "NOTIME");
}
