// The bank and free market families reach the real systems through the client's links: the character download
// fills both bank storages (records beyond the storage dropped, a count past the payload refused), a bank reply's
// record for slot 0xFFFF lands in the first empty slot, an amount reply changes only stackable items; a market list
// page, a purchase's stamp and the own shop's record reach CAppFreeMarketSystem.
#include "CAppClientBankLinks.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>

#include "AppItemKind.h"
#include "AppItemTables.h"
#include "CAppBankMsgProtocolManager.h"
#include "CAppBankSystem.h"
#include "CAppClientDownLinks.h"
#include "CAppClientFreeMarketLinks.h"
#include "CAppClientTradeCommandLinks.h"
#include "CAppDataRegistry.h"
#include "CAppDownMsgProtocolManager.h"
#include "CAppFreeMarketMsgProtocolManager.h"
#include "CAppFreeMarketSystem.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppItemRecords.h"
#include "CAppMarketShopInfo.h"
#include "CAppMyMarketShopInfo.h"
#include "CAppPathManager.h"
#include "CAppUIManager.h"
#include "ItemTableTree.h"
#include "NetPayloadWriters.h"
#include "TestFolder.h"
#include "UIForm.h"
#include "UIIconArray.h"
#include "UIManagersTeardown.h"

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace
{
class CAppClientBankLinksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_kTables.IsLoaded());
        ItemTableTree::PutItemI32(item_tbl_consume, 1, offsetof(CAppConsumeItemRecord, m_iMaxStack), 99);
        CAppClientBankLinks::Install();
        CAppClientDownLinks::Install();
        CAppClientFreeMarketLinks::Install();
    }
    void TearDown() override
    {
        CAppClientFreeMarketLinks::Uninstall();
        CAppClientDownLinks::Uninstall();
        CAppClientBankLinks::Uninstall();
        CAppBankSystem::DestroyInstance();
        CAppFreeMarketSystem::DestroyInstance();
        CAppInventorySystem::DestroyInstance();
        CAppItemFactory::DestroyInstance();
    }
    static bool Run(bool (*pfnHandler)(const char*, std::uint32_t), const Bytes& kPayload)
    {
        return pfnHandler(reinterpret_cast<const char*>(kPayload.data()), static_cast<std::uint32_t>(kPayload.size()));
    }

    TestFolder m_kFolder;
    ItemTableTree m_kTables{m_kFolder.Path()};
};
} // namespace

TEST_F(CAppClientBankLinksTest, TheDownloadAndTheBankRepliesFillTheBankSystem)
{
    PayloadBuilder kPersonal;
    kPersonal.U32(0).U8(56).U8(0).U16(4).U32(1500);
    nettest::PutFullItemRecord(kPersonal, item_tbl_consume, 1, 4, 901);
    nettest::PutFullItemRecord(kPersonal, item_tbl_consume, 1, ITEM_NO_SLOT, 902); // empty record
    nettest::PutFullItemRecord(kPersonal, item_tbl_consume, 1, 84, 903);           // beyond the storage
    nettest::PutFullItemRecord(kPersonal, item_tbl_hat, 1, 0, 904);
    ASSERT_TRUE(Run(&CAppDownMsgProtocolManager::RecvDownloadBank, kPersonal.Get()));
    PayloadBuilder kShared;
    kShared.U32(0).U8(28).U8(0).U16(1).U32(77).U32(1900000000);
    nettest::PutFullItemRecord(kShared, item_tbl_consume, 1, 3, 905);
    ASSERT_TRUE(Run(&CAppDownMsgProtocolManager::RecvDownloadSharedBank, kShared.Get()));

    CAppBankSystem* pkBank = CAppBankSystem::GetInstance();
    EXPECT_EQ(pkBank->GetStorage(), CAppBankSystem::PERSONAL);
    EXPECT_EQ(pkBank->GetPageCount(CAppBankSystem::PERSONAL), 2);
    EXPECT_EQ(pkBank->GetPageCount(CAppBankSystem::SHARED), 1);
    EXPECT_DOUBLE_EQ(pkBank->GetGelt(CAppBankSystem::PERSONAL), 1500.0);
    EXPECT_TRUE(pkBank->IsSharedUsable());
    EXPECT_EQ(pkBank->GetItemCount(CAppBankSystem::PERSONAL), 2u);
    ASSERT_NE(pkBank->GetItemAt(4), nullptr);
    EXPECT_EQ(pkBank->GetItemAt(4)->GetSerial(), 901);
    ASSERT_NE(pkBank->GetItemOf(CAppBankSystem::SHARED, 3), nullptr);
    EXPECT_TRUE(pkBank->IsLoaded(CAppBankSystem::SHARED));

    // A download whose count runs past its end changes nothing.
    PayloadBuilder kLying;
    kLying.U32(0).U8(56).U8(0).U16(3).U32(1);
    nettest::PutFullItemRecord(kLying, item_tbl_consume, 1, 7, 990);
    EXPECT_FALSE(Run(&CAppDownMsgProtocolManager::RecvDownloadBank, kLying.Get()));
    EXPECT_EQ(pkBank->GetItemCount(CAppBankSystem::PERSONAL), 2u);

    // A reply's record for 0xFFFF takes the first empty slot; one for a slot beyond the storage is dropped.
    PayloadBuilder kAdded;
    nettest::PutBankItemRecord(kAdded, item_tbl_consume, 1, ITEM_STORAGE_BANK, 0xFFFF, 906, 12);
    ASSERT_TRUE(Run(&CAppBankMsgProtocolManager::RecvItemAdded, kAdded.Get()));
    ASSERT_NE(pkBank->GetItemAt(1), nullptr);
    EXPECT_EQ(pkBank->GetItemAt(1)->GetSerial(), 906);
    PayloadBuilder kFar;
    nettest::PutBankItemRecord(kFar, item_tbl_consume, 1, ITEM_STORAGE_BANK, 200, 907);
    ASSERT_TRUE(Run(&CAppBankMsgProtocolManager::RecvItemAdded, kFar.Get()));
    EXPECT_EQ(pkBank->FindBySerial(CAppBankSystem::PERSONAL, 907), nullptr);

    // Amounts change stackable items only.
    const std::uint8_t ucHatIndex = pkBank->GetItemAt(0)->GetInvenIndex();
    const std::uint16_t usHatAmount = pkBank->GetItemAt(0)->GetAmount();
    ASSERT_TRUE(Run(&CAppBankMsgProtocolManager::RecvItemAmount, PayloadBuilder().U8(ucHatIndex).U8(0).U16(60).Get()));
    EXPECT_EQ(pkBank->GetItemAt(0)->GetAmount(), usHatAmount);
    ASSERT_TRUE(Run(&CAppBankMsgProtocolManager::RecvItemAmount, PayloadBuilder().U8(12).U8(0).U16(60).Get()));
    EXPECT_EQ(pkBank->GetItemAt(1)->GetAmount(), 60);

    // Gelt and removals.
    ASSERT_TRUE(Run(&CAppBankMsgProtocolManager::RecvBankMoney, PayloadBuilder().U32(0).U32(2500).Get()));
    EXPECT_DOUBLE_EQ(pkBank->GetGelt(), 2500.0);
    ASSERT_TRUE(Run(&CAppBankMsgProtocolManager::RecvItemRemoved, PayloadBuilder().U16(901).Get()));
    EXPECT_EQ(pkBank->GetItemAt(4), nullptr);
    ASSERT_TRUE(Run(&CAppBankMsgProtocolManager::RecvSlotCount, PayloadBuilder().U16(84).Get()));
    EXPECT_EQ(pkBank->GetPageCount(CAppBankSystem::PERSONAL), 3);
}

TEST_F(CAppClientBankLinksTest, TheFreeMarketFamilyFillsTheShopList)
{
    // One shop record: index 2, id 20, seller and name, no items.
    const auto Shop = [](std::uint16_t usIndex, std::uint32_t uiID, const char* pcName)
    { return PayloadBuilder().U16(usIndex).U32(uiID).Wide("Seller", 54).Wide(pcName, 46).U8(0).Get(); };
    const Bytes kShop = Shop(2, 20, "Stall");
    const Bytes kPage = PayloadBuilder()
                            .U32(0)
                            .U32(0)
                            .U32(0)
                            .U32(9)
                            .U16(1)
                            .U32(static_cast<std::uint32_t>(kShop.size()))
                            .Append(kShop)
                            .Get();
    Run(&CAppFreeMarketMsgProtocolManager::RecvMarketList, kPage);
    CAppFreeMarketSystem* pkMarket = CAppFreeMarketSystem::GetInstance();
    ASSERT_EQ(pkMarket->GetShopRows().size(), 1u);
    EXPECT_EQ(pkMarket->GetShopRows()[0].m_kText, "Stall");
    EXPECT_EQ(pkMarket->GetStamp(), 9u);
    ASSERT_NE(pkMarket->FindShop(20), nullptr);
    EXPECT_EQ(pkMarket->FindShop(20)->GetSeller(), "Seller");

    // A shop closed with a stamp not above the stored one stays; a newer one closes it.
    Run(&CAppFreeMarketMsgProtocolManager::RecvMarketRefresh, PayloadBuilder().U32(9).U16(0).U32(20).Get());
    EXPECT_NE(pkMarket->FindShop(20), nullptr);
    Run(&CAppFreeMarketMsgProtocolManager::RecvMarketRefresh, PayloadBuilder().U32(10).U16(0).U32(20).Get());
    EXPECT_EQ(pkMarket->FindShop(20), nullptr);
    EXPECT_TRUE(pkMarket->GetShopRows()[0].m_bGrey);

    // The own shop's record: selling seconds, capacity, named flag, map code, the shop.
    const Bytes kOwn = PayloadBuilder().U32(0).U32(45).U8(6).U8(1).Fill(7).Append(Shop(0, 0, "Mine")).Get();
    Run(&CAppFreeMarketMsgProtocolManager::RecvMarketContent, kOwn);
    ASSERT_NE(pkMarket->GetMyShop(), nullptr);
    EXPECT_EQ(pkMarket->GetMyShop()->GetName(), "Mine");
    EXPECT_EQ(pkMarket->GetMyShopState(), CAppFreeMarketSystem::STATE_READY);
}

// The bank window of the demo data: hidden until opened, the storage's array shown at the page's first slot, the
// page buttons of the personal pages, the disable image over a closed shared storage; a reset unbinds it.
TEST_F(CAppClientBankLinksTest, TheBankWindowShowsTheStorageAndPageShown)
{
    CAppBankSystem::DestroyInstance();
    CreateDataRegistries();
    CAppPathManager::Create();
    std::snprintf(g_pkAppPathManager->m_szUIXmlPath, CAppPathManager::PATH_SIZE, "%s/data/UI/", TALUVESTA_SOURCE_ROOT);
    CAppBankSystem* pkBank = CAppBankSystem::GetInstance();
    EXPECT_FALSE(pkBank->BindUI()); // no UI yet: the bank stays without a window
    CAppUIManager::GetInstance();
    ASSERT_TRUE(pkBank->BindUI());
    ASSERT_TRUE(pkBank->BindUI()); // loaded once
    UIForm* pkWindow = pkBank->GetWindow();
    ASSERT_NE(pkWindow, nullptr);
    EXPECT_FALSE(pkWindow->IsShow());
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    auto* pkPersonal = NiCastTo<UIIconArray>(pkUI->FindObject("UID_BANKCHARINVEN_ICONARRAY"));
    auto* pkShared = NiCastTo<UIIconArray>(pkUI->FindObject("UID_BANKPUBLICINVEN_ICONARRAY"));
    ASSERT_NE(pkPersonal, nullptr);
    ASSERT_NE(pkShared, nullptr);

    pkBank->BeginDownload(CAppBankSystem::PERSONAL, 10.0, 56);
    pkBank->Open(CAppBankSystem::PERSONAL);
    EXPECT_TRUE(pkWindow->IsShow());
    EXPECT_TRUE(pkPersonal->IsShow());
    EXPECT_FALSE(pkShared->IsShow());
    EXPECT_TRUE(pkUI->FindObject("UID_BANK_BT2")->IsShow());
    EXPECT_FALSE(pkUI->FindObject("UID_BANK_BT3")->IsShow());
    pkBank->SelectPage(1);
    EXPECT_EQ(pkPersonal->GetStartIndex(), 28);
    EXPECT_TRUE(pkPersonal->IsSlotEnabled(27)) << "slot 55 of the 56";

    pkBank->Open(CAppBankSystem::SHARED);
    EXPECT_TRUE(pkShared->IsShow());
    EXPECT_FALSE(pkPersonal->IsShow());
    EXPECT_FALSE(pkUI->FindObject("UID_BANK_BT1")->IsShow());
    EXPECT_TRUE(pkUI->FindObject("UID_BANK_DISABLE_IMAGE")->IsShow());
    // A closed shared storage has no usable slot: its cells show the empty-slot cut.
    EXPECT_FALSE(pkShared->IsSlotEnabled(0));
    EXPECT_FALSE(pkShared->IsSlotEnabled(27));
    pkBank->Close();
    EXPECT_FALSE(pkWindow->IsShow());
    pkBank->Reset();
    EXPECT_EQ(pkBank->GetWindow(), nullptr);
    EXPECT_EQ(pkUI->FindForm("UID_BANK"), nullptr);

    CAppBankSystem::DestroyInstance();
    DestroyUIManagers();
    CAppPathManager::Destroy();
    DestroyDataRegistries();
}

// The bank's amount button and the market and bank commands that name the inventory's item read, through the trade
// link, the bank slot last taken out, moved or dropped (the shown storage's; none after a switch or once it emptied)
// and the bag slot last chosen in the inventory.
TEST_F(CAppClientBankLinksTest, TheTradeLinkNamesThePickedBankItemAndTheCurrentBagSlot)
{
    PayloadBuilder kPersonal;
    kPersonal.U32(0).U8(56).U8(0).U16(2).U32(0);
    nettest::PutFullItemRecord(kPersonal, item_tbl_consume, 1, 4, 901);
    nettest::PutFullItemRecord(kPersonal, item_tbl_consume, 1, 9, 902);
    ASSERT_TRUE(Run(&CAppDownMsgProtocolManager::RecvDownloadBank, kPersonal.Get()));
    CAppBankSystem* pkBank = CAppBankSystem::GetInstance();
    CAppClientTradeCommandLinks kLinks;
    TradeCommandTarget::MarketItem kItem;
    EXPECT_FALSE(kLinks.GetPickedBankItem(kItem));

    kLinks.TakeBankItemToBag(4);
    ASSERT_TRUE(kLinks.GetPickedBankItem(kItem));
    EXPECT_EQ(kItem.m_iAmount, pkBank->GetItemAt(4)->GetAmount());
    EXPECT_EQ(kItem.m_iMaxStack, 99);
    EXPECT_TRUE(kItem.m_bConsumable);
    kLinks.MoveBankItem(9, 20);
    ASSERT_TRUE(kLinks.GetPickedBankItem(kItem));
    EXPECT_EQ(kItem.m_iAmount, pkBank->GetItemAt(9)->GetAmount());
    ASSERT_TRUE(pkBank->RemoveItem(CAppBankSystem::PERSONAL, 902));
    EXPECT_FALSE(kLinks.GetPickedBankItem(kItem)) << "the picked slot emptied";
    kLinks.TakeBankItemToBag(4);
    pkBank->SelectStorage(CAppBankSystem::SHARED);
    EXPECT_FALSE(kLinks.GetPickedBankItem(kItem)) << "another storage shown";

    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstance();
    const struct
    {
        std::int16_t sPending;
        std::int32_t iExpected;
    } akSlots[] = {{5, 5}, {119, 119}, {-1, 0xFFFF}, {120, 0xFFFF}};
    for (const auto& kCase : akSlots)
    {
        pkInven->SetPendingSlot(kCase.sPending);
        EXPECT_EQ(kLinks.GetCurrentBagSlot(), kCase.iExpected) << kCase.sPending;
    }
}
