// The trade goods' price board of the demo layout on the offscreen GL device, through the shop's wait for a port's
// prices: the board shows the merchant's goods with their icons and buy prices here, and beside each the chosen
// area's sell price and state once the paid level allows it; it stays hidden until the prices have come and hides
// again when closed; at the port merchant's shop the trade goods show as rows (icon, name, price here) in place of
// the cells. Icons are coordinate sheets and the panels flat colours of our own.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "AppItemKind.h"
#include "AppItemTables.h"
#include "AppWorldTables.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppInventorySystem.h"
#include "CAppItemFactory.h"
#include "CAppNPCShopSystem.h"
#include "CAppScalarData.h"
#include "CAppStructData.h"
#include "CAppUIManager.h"
#include "CStoreMgr.h"
#include "CTimerCommandMgr.h"
#include "ImageFixtureWriters.h"
#include "ItemTableTree.h"
#include "ShopFixture.h"
#include "TestFolder.h"
#include "UICommonUIManager.h"
#include "UIForm.h"
#include "UIGLTestSupport.h"
#include "UIIconManager.h"
#include "UIIconTestSupport.h"
#include "UIManagersTeardown.h"

namespace
{
std::string BoardPanelPng(std::uint8_t ucR, std::uint8_t ucG, std::uint8_t ucB, std::uint32_t uiWidth = 8,
                          std::uint32_t uiHeight = 8)
{
    ImageFixtures::PNGSpec kSpec;
    kSpec.uiWidth = uiWidth;
    kSpec.uiHeight = uiHeight;
    for (std::uint32_t i = 0; i < uiWidth * uiHeight; ++i)
        kSpec.kRows.insert(kSpec.kRows.end(), {ucR, ucG, ucB, 255});
    const ImageFixtures::Bytes kFile = ImageFixtures::WritePNG(kSpec);
    return std::string(kFile.begin(), kFile.end());
}

std::string TradeGoodCode(std::uint16_t usRow)
{
    const CAppTableRecordHead* pkRecord = CAppDataTableManager::GetInstance()->GetItemRecord(item_tbl_commerce, usRow);
    return pkRecord ? std::string(pkRecord->m_acCode, strnlen(pkRecord->m_acCode, sizeof pkRecord->m_acCode)) : "";
}
} // namespace

class CommercePriceBoardGLTest : public UIGLTest
{
protected:
    // The board's form sits at (262, 150) of the layout, 500 x 330; the shop at (120, 0): x = width / 2 - 280,
    // y = height - 332 - 230.
    CommercePriceBoardGLTest() : UIGLTest(800, 562) {}
    void SetUp() override
    {
        UIGLTest::SetUp();
        ASSERT_TRUE(m_kTables.IsLoaded());
        std::snprintf(g_pkAppPathManager->m_szIconPath, CAppPathManager::PATH_SIZE, "%s/Icon/",
                      m_kIcons.Folder().Root().c_str());
        std::snprintf(g_pkAppPathManager->m_szUITexturePath, CAppPathManager::PATH_SIZE, "%s/Texture/",
                      m_kIcons.Folder().Root().c_str());
        WriteCommonPictures(m_kIcons);
        m_kIcons.WriteIcon("def.png", IconSheetPng(512, 64, 0x40));
        m_kIcons.WriteTexture("LoginPanel.png", BoardPanelPng(0x20, 0x30, 0x40));
        m_kIcons.WriteTexture("LoginField.png", BoardPanelPng(0x50, 0x10, 0x10));
        // The shop's section tree: its marks and its selection bar.
        m_kIcons.WriteTexture("OptionCheck.png", BoardPanelPng(0xC0, 0xC0, 0xC0, 32, 16));
        m_kIcons.WriteTexture("LoginBar.png", BoardPanelPng(0x80, 0x60, 0x20));
        CreateDataRegistries();
        CAppDataTableManager* pkTables = CAppDataTableManager::GetInstance();
        ASSERT_TRUE(pkTables->LoadCommerceGroupTables());
        // The port lies in area 1; trade goods 1 and 2 belong to goods groups 1 and 2, base prices 100 and 40.
        const CAppCommerceIslandGroupRecord* pkArea = pkTables->GetCommerceIslandGroupRecord(1);
        ASSERT_NE(pkArea, nullptr);
        m_kServices.m_kMap.assign(pkArea->m_aacIslands[0], strnlen(pkArea->m_aacIslands[0], 12));
        const char* const apcGroups[] = {"gg0001", "gg0002"};
        const float afBase[] = {100.0f, 40.0f};
        for (std::uint16_t usRow : {1, 2})
        {
            ASSERT_TRUE(ItemTableTree::PutItemText(item_tbl_commerce, usRow,
                                                   offsetof(CAppCommerceItemRecord, m_acCategoryCode),
                                                   apcGroups[usRow - 1], 12));
            ASSERT_TRUE(ItemTableTree::PutItemFloat(
                item_tbl_commerce, usRow, offsetof(CAppCommerceItemRecord, m_fBaseUnitPrice), afBase[usRow - 1]));
        }
        m_pkInven = CAppInventorySystem::GetInstance();
        m_pkShop = CAppNPCShopSystem::GetInstance();
        m_pkShop->SetServices(&m_kServices);
        for (const char* pcLayout : {"NPCShop.xml", "ShoppingBasket.xml", "Commerce_price.xml"})
        {
            const std::string kLayout = std::string(TALUVESTA_SOURCE_ROOT) + "/data/UI/" + pcLayout;
            ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout(kLayout.c_str(), 2)) << kLayout;
        }
    }
    void TearDown() override
    {
        CAppNPCShopSystem::DestroyInstance();
        CAppNPCShopSystem::SetServices(nullptr);
        CAppInventorySystem::DestroyInstance();
        CAppItemFactory::DestroyInstance();
        CTimerCommandMgr::DestroyInstance();
        g_StoreMgr.Clear();
        DestroyUIManagers();
        DestroyDataRegistries();
        UICommonUIManager::DestroyInstance();
        UIIconManager::DestroyInstance();
        UIGLTest::TearDown();
    }
    void Tick(float fTime)
    {
        m_kServices.m_fTime = fTime;
        CTimerCommandMgr::GetInstance()->Update(fTime);
    }
    // The rows of a struct list: each row's text members and flags ("?" set, "" clear), joined by "|".
    static std::vector<std::string> Rows(const char* pcList)
    {
        std::vector<std::string> kRows;
        const auto* pkList = static_cast<const CAppStructListData*>(CAppDataRegistry::GetInstance()->Find(pcList));
        for (std::uint32_t i = 0; pkList && i < pkList->GetCount(); ++i)
        {
            std::vector<std::string> kParts;
            const CAppStructData* pkRecord = pkList->GetAt(i);
            for (std::uint32_t m = 0; m < 3; ++m)
            {
                const CAppDataItem* pkMember = pkRecord->GetMember(m);
                if (pkMember && pkMember->IsDataType(eSTRING))
                    kParts.push_back(static_cast<const CAppStringData*>(pkMember)->GetText());
                else if (pkMember && pkMember->IsDataType(eBOOL))
                    kParts.push_back(static_cast<const CAppBoolData*>(pkMember)->GetValue() ? "?" : "");
            }
            std::string kRow;
            for (std::size_t p = 0; p < kParts.size(); ++p)
                kRow += (p ? "|" : "") + kParts[p];
            kRows.push_back(kRow);
        }
        return kRows;
    }
    // Whether the 32-pixel cells at the two screen points differ anywhere.
    static bool CellsDiffer(const NiTestPicture& kPicture, std::uint32_t uiAX, std::uint32_t uiAY, std::uint32_t uiBX,
                            std::uint32_t uiBY)
    {
        for (std::uint32_t uiY = 0; uiY < 32; ++uiY)
            for (std::uint32_t uiX = 0; uiX < 32; ++uiX)
                if (kPicture.At(uiAX + uiX, uiAY + uiY) != kPicture.At(uiBX + uiX, uiBY + uiY))
                    return true;
        return false;
    }

    IconFolderScope m_kIcons;
    TestFolder m_kFolder;
    ItemTableTree m_kTables{m_kFolder.Path()};
    RecordingShopServices m_kServices;
    CAppNPCShopSystem* m_pkShop = nullptr;
    CAppInventorySystem* m_pkInven = nullptr;
};

TEST_F(CommercePriceBoardGLTest, TheBoardShowsTheGoodsPricesHereAndTheAreasAsPaidFor)
{
    const std::string kXml = "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n<StoreList><b NpcCode=\"me0001\" "
                             "MerchantClass=\"1\"><S/></b><a NpcCode=\"me0000\" MerchantClass=\"1\"><S "
                             "SectionName=\"GOODS\" SectionType=\"T\"><I ItemCode=\"" +
                             TradeGoodCode(1) + "\"/><I ItemCode=\"" + TradeGoodCode(2) + "\"/></S></a></StoreList>";
    std::string kError;
    ASSERT_TRUE(g_StoreMgr.LoadStoreFromMemory(kXml.data(), kXml.size(), "StoreData.xml", kError, true)) << kError;
    m_kServices.m_kMerchant.m_usStoreIndex = 1;
    m_pkShop->BindUI();
    UIForm* pkBoard = m_pkShop->GetPriceBoardForm();
    ASSERT_NE(pkBoard, nullptr);
    EXPECT_FALSE(pkBoard->IsShow());
    EXPECT_FALSE(Rows("DID_COMMERCEPRICE_AREALIST").empty()) << "the area combo's rows";

    // The port's prices asked: the board opens once they are there, 2 s after the request.
    m_pkShop->SetWindowState(CAppNPCShopSystem::STATE_PRICE_BOARD);
    ASSERT_TRUE(m_pkShop->RequestCommerceInfo(-1));
    std::vector<CAppNPCShopSystem::GoodsPrice> kPrices(3);
    kPrices[1] = {0.5f, 1.234f, 3};
    kPrices[2] = {2.0f, 1.0f, -1};
    ASSERT_TRUE(m_pkShop->SetAreaPrices(5, 1, kPrices));
    Tick(1.0f);
    EXPECT_FALSE(pkBoard->IsShow());
    Tick(2.5f);
    ASSERT_TRUE(pkBoard->IsShow());
    // Buy prices here: trunc(100 x 1.234 + 0.5) and 40; the area's sell prices unpaid for: states "-" and "?".
    const std::string kGood1 = CAppDataTableManager::GetInstance()->GetItemNameByCode(TradeGoodCode(1).c_str());
    const std::string kGood2 = CAppDataTableManager::GetInstance()->GetItemNameByCode(TradeGoodCode(2).c_str());
    EXPECT_EQ(Rows("DID_COMMERCEPRICE_SELLLIST"),
              (std::vector<std::string>{kGood1 + "|123 GELT", kGood2 + "|40 GELT"}));
    EXPECT_EQ(Rows("DID_COMMERCEPRICE_AREAINFOLIST"), (std::vector<std::string>{"|-|?", "|-|?"}));

    // Level 2 paid: the area's sell prices trunc(100 x 0.5 + 0.5) and 80, and the states.
    m_pkShop->SetPriceLevel(0, 2);
    m_pkShop->FillAreaInfoList();
    EXPECT_EQ(Rows("DID_COMMERCEPRICE_AREAINFOLIST"), (std::vector<std::string>{"50 GELT|3|", "80 GELT|-1|"}));
    pkBoard->Update(0.0f, 0.001f);
    ASSERT_NO_FATAL_FAILURE(DrawFrame({pkBoard}));
    const NiTestPicture kActual = Picture();
    EXPECT_TRUE(MatchesGolden(kActual, GoldenPath("price_board"), 4));
    // The goods list's rows from (270, 228), 39 apart, their icons at the left: two goods, the third row empty.
    EXPECT_TRUE(CellsDiffer(kActual, 272, 230, 272, 230 + 2 * 39)) << "the first good's icon";
    EXPECT_TRUE(CellsDiffer(kActual, 272, 230 + 39, 272, 230 + 2 * 39)) << "the second good's icon";
    EXPECT_TRUE(CellsDiffer(kActual, 272, 230, 272, 230 + 39)) << "two goods, two icons";

    // Closing hides the board and tells the server.
    m_kServices.m_kLines.clear();
    m_pkShop->CloseStore();
    EXPECT_FALSE(pkBoard->IsShow());
    EXPECT_EQ(m_kServices.m_kLines, std::vector<std::string>{"70 65535,255,3"});
}

TEST_F(CommercePriceBoardGLTest, TheTradeGoodsShopListsTheGoodsInRowsInPlaceOfTheCells)
{
    const std::string kXml = "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n<StoreList><b NpcCode=\"me0001\" "
                             "MerchantClass=\"1\"><S/></b><a NpcCode=\"me0000\" MerchantClass=\"1\"><S "
                             "SectionName=\"GOODS\" SectionType=\"T\"><I ItemCode=\"" +
                             TradeGoodCode(1) + "\"/><I ItemCode=\"" + TradeGoodCode(2) + "\"/></S></a></StoreList>";
    std::string kError;
    ASSERT_TRUE(g_StoreMgr.LoadStoreFromMemory(kXml.data(), kXml.size(), "StoreData.xml", kError, true)) << kError;
    m_kServices.m_kMerchant.m_usStoreIndex = 1;
    ASSERT_TRUE(m_pkShop->BindUI());
    UIObjectBase* pkCells = CAppUIManager::GetInstance()->FindObject("UID_0TYPE_ICONARRAY");
    UIObjectBase* pkRows = CAppUIManager::GetInstance()->FindObject("UID_COMMERCE_LISTCTRL");
    ASSERT_NE(pkCells, nullptr);
    ASSERT_NE(pkRows, nullptr);

    // Buying at the port: after its prices the shop opens in the trade-goods mode with the goods as rows.
    m_pkShop->SetWindowState(CAppNPCShopSystem::STATE_BUY);
    ASSERT_TRUE(m_pkShop->RequestCommerceInfo(-1));
    std::vector<CAppNPCShopSystem::GoodsPrice> kPrices(3);
    kPrices[1] = {0.5f, 1.234f, 3};
    kPrices[2] = {2.0f, 1.0f, -1};
    ASSERT_TRUE(m_pkShop->SetAreaPrices(5, 1, kPrices));
    Tick(2.5f);
    UIForm* pkShopForm = m_pkShop->GetShopForm();
    ASSERT_TRUE(pkShopForm->IsShow());
    EXPECT_EQ(m_pkShop->GetMode(), CAppNPCShopSystem::MODE_TRADE_GOODS);
    EXPECT_FALSE(pkCells->IsShow());
    EXPECT_TRUE(pkRows->IsShow());
    const auto* pkData =
        static_cast<const CAppStructListData*>(CAppDataRegistry::GetInstance()->Find("DID_NPCBUYLIST_COMMERCE"));
    ASSERT_NE(pkData, nullptr);
    ASSERT_EQ(pkData->GetCount(), 2u);
    const auto Price = [&](std::uint32_t uiRow)
    { return static_cast<const CAppUIntData*>(pkData->GetAt(uiRow)->GetMember(2))->GetUInt(); };
    EXPECT_EQ(Price(0), 123u) << "trunc(100 x 1.234 + 0.5)";
    EXPECT_EQ(Price(1), 40u);
    pkShopForm->Update(0.0f, 0.001f);
    ASSERT_NO_FATAL_FAILURE(DrawFrame({pkShopForm}));
    const NiTestPicture kActual = Picture();
    EXPECT_TRUE(MatchesGolden(kActual, GoldenPath("trade_goods_rows"), 4));
    // The shop at (120, 0): the rows from (12, 34), 44 apart, each good's icon 4 pixels in; the third row empty.
    ASSERT_EQ(pkShopForm->GetRect().m_sLeft, 120);
    ASSERT_EQ(pkShopForm->GetRect().m_sTop, 0);
    const std::uint32_t uiLeft = 120 + 16;
    const std::uint32_t uiTop = 38;
    EXPECT_TRUE(CellsDiffer(kActual, uiLeft, uiTop, uiLeft, uiTop + 2 * 44)) << "the first good's icon";
    EXPECT_TRUE(CellsDiffer(kActual, uiLeft, uiTop + 44, uiLeft, uiTop + 2 * 44)) << "the second good's icon";

    // A click on the second row puts that good into the basket (after its amount), for the hold's slots.
    m_pkInven->SetGoodsSlotCount(9);
    m_pkShop->ClickTradeGoodsRow(1);
    m_pkShop->OnAmountEntered(2);
    ASSERT_EQ(m_pkShop->GetBasket().GetBuyLineCount(), 1u);
    EXPECT_EQ(m_pkShop->GetBasket().GetBuyLine(0)->m_kCode, TradeGoodCode(2));
    EXPECT_DOUBLE_EQ(m_pkShop->GetBasket().GetTotal(), 80.0);
    // The ordinary shop shows its cells again.
    m_pkShop->CloseStore();
    m_pkShop->SetMode(CAppNPCShopSystem::MODE_ORDINARY);
    m_pkShop->SetNpc(7, 8, 1);
    ASSERT_TRUE(m_pkShop->OpenStore(1));
    EXPECT_TRUE(pkCells->IsShow());
    EXPECT_FALSE(pkRows->IsShow());
}
