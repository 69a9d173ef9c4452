// The NPC shop's windows of the demo layout on the offscreen GL device: the shop opened on a store shows the
// chosen section's items in its cells, the basket beside it the lines added with the total (tax rounded up per
// line) and the money left; closing hides both. Icons are coordinate sheets and the panels flat colours of our
// own, so a missing icon, a line in the wrong cell or a window left shown shows as a wrong block.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "AppItemKind.h"
#include "AppItemTables.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppItemFactory.h"
#include "CAppNPCShopSystem.h"
#include "CAppScalarData.h"
#include "CAppTreeData.h"
#include "CAppUIManager.h"
#include "CStoreMgr.h"
#include "ImageFixtureWriters.h"
#include "ItemTableTree.h"
#include "NiColor.h"
#include "NiTestPixelCount.h"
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
std::string SolidPng(std::uint8_t ucR, std::uint8_t ucG, std::uint8_t ucB, std::uint32_t uiWidth = 8,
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
} // namespace

class NPCShopWindowGLTest : public UIGLTest
{
protected:
    // The screen puts the shop at (0, 0) and the basket at (280, 0): x = width / 2 - 280, y = height - 332 - 230.
    NPCShopWindowGLTest() : UIGLTest(560, 562) {}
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
        m_kIcons.WriteTexture("LoginPanel.png", SolidPng(0x20, 0x30, 0x40));
        m_kIcons.WriteTexture("LoginField.png", SolidPng(0x50, 0x10, 0x10));
        // The section tree's marks and its selection bar.
        m_kIcons.WriteTexture("OptionCheck.png", SolidPng(0xC0, 0xC0, 0xC0, 32, 16));
        m_kIcons.WriteTexture("LoginBar.png", SolidPng(0x80, 0x60, 0x20));
        CreateDataRegistries();
        m_pkInven = CAppInventorySystem::GetInstance();
        m_pkShop = CAppNPCShopSystem::GetInstance();
        m_pkShop->SetServices(&m_kServices);
        for (const char* pcLayout : {"NPCShop.xml", "ShoppingBasket.xml"})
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
        g_StoreMgr.Clear();
        DestroyUIManagers();
        DestroyDataRegistries();
        UICommonUIManager::DestroyInstance();
        UIIconManager::DestroyInstance();
        UIGLTest::TearDown();
    }
    static std::string Code(std::uint16_t usRow)
    {
        const CAppTableRecordHead* pkRecord =
            CAppDataTableManager::GetInstance()->GetItemRecord(item_tbl_consume, usRow);
        return pkRecord ? std::string(pkRecord->m_acCode, strnlen(pkRecord->m_acCode, sizeof pkRecord->m_acCode)) : "";
    }
    void Draw()
    {
        CAppUIManager* pkUI = CAppUIManager::GetInstance();
        for (UIObjectBase* pkForm : {static_cast<UIObjectBase*>(m_pkShop->GetShopForm()),
                                     static_cast<UIObjectBase*>(m_pkShop->GetBasketForm())})
            pkForm->Update(0.0f, 0.001f);
        ASSERT_NO_FATAL_FAILURE(
            DrawFrame({pkUI->FindForm("UID_NPCBASICSHOP_0TYPE_VIEW"), pkUI->FindForm("UID_SHOPPINGBASKET_VIEW")}));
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
    // The number of pixels of the colour (within 24 a channel) inside the rectangle.
    static std::uint32_t CountColour(const NiTestPicture& kPicture, std::uint32_t uiLeft, std::uint32_t uiTop,
                                     std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiRGB)
    {
        return CountNearColour(kPicture, uiLeft, uiTop, uiWidth, uiHeight, uiRGB, 24);
    }

    IconFolderScope m_kIcons;
    TestFolder m_kFolder;
    ItemTableTree m_kTables{m_kFolder.Path()};
    RecordingShopServices m_kServices;
    CAppNPCShopSystem* m_pkShop = nullptr;
    CAppInventorySystem* m_pkInven = nullptr;
};

TEST_F(NPCShopWindowGLTest, TheOpenShopShowsTheSectionsItemsAndTheBasketItsLinesAndTotals)
{
    for (std::uint16_t usRow : {1, 2, 3})
    {
        ItemTableTree::PutItemFloat(item_tbl_consume, usRow, offsetof(CAppConsumeItemRecord, m_fSalePrice), 33.4f);
        ItemTableTree::PutItemI32(item_tbl_consume, usRow, offsetof(CAppConsumeItemRecord, m_iMaxStack), 1);
    }
    const std::string kXml = "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n<StoreList><a NpcCode=\"me0000\" "
                             "MerchantClass=\"1\"><S SectionName=\"N\" SectionType=\"T\"><I ItemCode=\"" +
                             Code(1) + "\"/><I ItemCode=\"" + Code(2) + "\"/><I ItemCode=\"" + Code(3) +
                             "\"/></S></a></StoreList>";
    std::string kError;
    ASSERT_TRUE(g_StoreMgr.LoadStoreFromMemory(kXml.data(), kXml.size(), "StoreData.xml", kError, true)) << kError;
    ASSERT_TRUE(m_pkShop->BindUI());
    UIForm* pkShopForm = m_pkShop->GetShopForm();
    UIForm* pkBasketForm = m_pkShop->GetBasketForm();
    EXPECT_FALSE(pkShopForm->IsShow());
    EXPECT_FALSE(pkBasketForm->IsShow());

    m_pkInven->SetMoney(100.0);
    m_pkInven->SetBagSlotCount(1);
    // The second item is one the character may not use.
    m_kServices.m_kUnusable = {Code(2)};
    m_pkShop->SetTaxFraction(0.1f);
    m_pkShop->SetNpc(7, 8, 0);
    ASSERT_TRUE(m_pkShop->OpenStore(0));
    EXPECT_TRUE(pkShopForm->IsShow());
    EXPECT_TRUE(pkBasketForm->IsShow());
    EXPECT_EQ(pkShopForm->GetRect().m_sLeft, 0);
    EXPECT_EQ(pkShopForm->GetRect().m_sTop, 0);
    EXPECT_EQ(pkBasketForm->GetRect().m_sLeft, 280);
    const CAppIconData* pkFirstCell = m_pkShop->GetShopIconList()->GetAt(0);
    ASSERT_NE(pkFirstCell, nullptr);
    m_pkShop->ClickShopItem(0);
    m_pkShop->ClickShopItem(2);
    ASSERT_EQ(m_pkShop->GetBasket().GetBuyLineCount(), 2u);
    // The unusable item is tinted (1, 0.5, 0.5) in the shop and in the basket, the others white.
    const CAppIconListData* pkCells = m_pkShop->GetShopIconList();
    EXPECT_EQ(pkCells->GetAt(0)->GetColor(), NiColor(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(pkCells->GetAt(1)->GetColor(), NiColor(1.0f, 0.5f, 0.5f));
    EXPECT_EQ(pkCells->GetAt(2)->GetColor(), NiColor(1.0f, 1.0f, 1.0f));
    m_pkShop->ClickShopItem(1);
    ASSERT_EQ(m_pkShop->GetBasket().GetBuyLineCount(), 3u);
    EXPECT_EQ(m_pkShop->GetBasketIconList()->GetAt(2)->GetColor(), NiColor(1.0f, 0.5f, 0.5f));
    EXPECT_EQ(m_pkShop->GetBasketIconList()->GetAt(0)->GetColor(), NiColor(1.0f, 1.0f, 1.0f));
    // Three lines need three bag slots where one is open: the count after the trade reads 3 in red.
    const auto* pkSlotsAfter =
        static_cast<const CAppStringData*>(CAppDataRegistry::GetInstance()->Find("DID_INVENSLOTAFTERTRADE"));
    ASSERT_NE(pkSlotsAfter, nullptr);
    EXPECT_STREQ(pkSlotsAfter->GetText(), "3");
    EXPECT_TRUE(m_pkShop->GetBasket().IsSlotsAfterTradeRed());
    m_pkShop->GetBasket().RemoveLine(2);
    // Each line of 33.4 adds 33 and its tax ceil(3.3) = 4: 74 in all, 26 left of 100.
    EXPECT_EQ(m_pkShop->GetBasket().GetTotalText(), "74");
    EXPECT_EQ(m_pkShop->GetBasket().GetRemainderText(), "26");
    ASSERT_NO_FATAL_FAILURE(Draw());
    const NiTestPicture kActual = Picture();
    EXPECT_TRUE(MatchesGolden(kActual, GoldenPath("npc_shop"), 4));

    // Shop cells at (12 + 36 c, 34): three items, then empty cells; basket cells at (292 + 36 c, 34): two lines.
    EXPECT_TRUE(CellsDiffer(kActual, 12, 34, 12 + 3 * 36, 34)) << "the first item is drawn";
    EXPECT_TRUE(CellsDiffer(kActual, 12 + 2 * 36, 34, 12 + 3 * 36, 34)) << "the third item is drawn";
    EXPECT_FALSE(CellsDiffer(kActual, 12 + 3 * 36, 34, 12 + 4 * 36, 34)) << "empty cells look alike";
    EXPECT_TRUE(CellsDiffer(kActual, 292 + 36, 34, 292 + 2 * 36, 34)) << "the second line is drawn";
    // The section tree under the cells: the node's line with its mark, the chosen section's line on the bar.
    EXPECT_GT(CountColour(kActual, 10, 223, 16, 16, 0xC0C0C0), 100u) << "the node's mark";
    EXPECT_GT(CountColour(kActual, 40, 242, 200, 18, 0x806020), 1000u) << "the chosen section's bar";
    EXPECT_EQ(CountColour(kActual, 40, 262, 200, 18, 0x806020), 0u) << "no third line";
    EXPECT_FALSE(CellsDiffer(kActual, 292 + 2 * 36, 34, 292 + 3 * 36, 34));
    // The total's text in its colour, the money left in white.
    EXPECT_GT(CountColour(kActual, 420, 224, 128, 18, 0xFFC84E), 4u);
    EXPECT_GT(CountColour(kActual, 420, 248, 128, 18, 0xFFFFFF), 4u);
    // Two lines need two bag slots where one is open: the count after the trade in red.
    EXPECT_GT(CountColour(kActual, 420, 272, 40, 18, 0xFF0000), 4u);
    EXPECT_EQ(CountColour(kActual, 420, 272, 40, 18, 0xFFFFFF), 0u);

    // With less money than the total the money left reads "0" in red.
    m_pkInven->SetMoney(50.0);
    m_pkShop->GetBasket().UpdateTotals(CAppShopBasket::MODE_BUY);
    EXPECT_EQ(m_pkShop->GetBasket().GetRemainderText(), "0");
    ASSERT_NO_FATAL_FAILURE(Draw());
    const NiTestPicture kShort = Picture();
    std::uint32_t uiRed = 0;
    for (std::uint32_t uiY = 248; uiY < 266; ++uiY)
        for (std::uint32_t uiX = 420; uiX < 548; ++uiX)
        {
            const std::uint32_t uiPixel = kShort.At(uiX, uiY);
            uiRed += (uiPixel >> 16) > 0x90 && ((uiPixel >> 8) & 0xFF) < 0x40 && (uiPixel & 0xFF) < 0x40 ? 1 : 0;
        }
    EXPECT_GT(uiRed, 4u);
    EXPECT_EQ(CountColour(kShort, 420, 248, 128, 18, 0xFFFFFF), 0u);

    // Removing a line empties its cell; closing the store hides both windows.
    m_pkShop->GetBasket().RemoveLine(1);
    EXPECT_EQ(m_pkShop->GetBasketIconList()->GetAt(1), nullptr);
    EXPECT_NE(m_pkShop->GetBasketIconList()->GetAt(0), nullptr);
    // The basket's changes refreshed the basket alone: the section's cells are the icons the store's opening made.
    EXPECT_EQ(m_pkShop->GetShopIconList()->GetAt(0), pkFirstCell);
    m_pkShop->CloseStore();
    EXPECT_FALSE(pkShopForm->IsShow());
    EXPECT_FALSE(pkBasketForm->IsShow());
    EXPECT_EQ(m_pkShop->GetShopIconList()->GetUsedCount(), 0u);
    m_pkShop->Reset();
    EXPECT_EQ(m_pkShop->GetShopForm(), nullptr);
}

TEST_F(NPCShopWindowGLTest, TheSectionTreeSharesTopNodesByNameAndItsRowsChooseTheirOwnSections)
{
    // Sections A-x, B-y, A-z: the node A holds sections 0 and 2, the node B section 1.
    const std::string kXml = "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n<StoreList><a NpcCode=\"me0000\" "
                             "MerchantClass=\"1\"><S SectionName=\"A\" SectionType=\"x\"><I ItemCode=\"" +
                             Code(1) + "\"/></S><S SectionName=\"B\" SectionType=\"y\"><I ItemCode=\"" + Code(2) +
                             "\"/></S><S SectionName=\"A\" SectionType=\"z\"><I ItemCode=\"" + Code(3) +
                             "\"/></S></a></StoreList>";
    std::string kError;
    ASSERT_TRUE(g_StoreMgr.LoadStoreFromMemory(kXml.data(), kXml.size(), "StoreData.xml", kError, true)) << kError;
    ASSERT_TRUE(m_pkShop->BindUI());
    m_pkShop->SetNpc(7, 8, 0);
    ASSERT_TRUE(m_pkShop->OpenStore(0));
    ASSERT_EQ(m_pkShop->GetSectionTree().size(), 2u);
    const auto* pkTree =
        static_cast<const CAppTreeData*>(CAppDataRegistry::GetInstance()->Find("DID_NPCSTOREBUYLIST_TREELIST"));
    ASSERT_NE(pkTree, nullptr);
    ASSERT_EQ(pkTree->GetNodeCount(), 2u);
    EXPECT_EQ(pkTree->GetNodeAt(0)->GetRowCount(), 2u);
    EXPECT_EQ(pkTree->GetNodeAt(1)->GetRowCount(), 1u);
    // The store opens on the first node's first section, only that node expanded.
    EXPECT_EQ(m_pkShop->GetCurrentSection(), 0);
    EXPECT_TRUE(pkTree->GetNodeAt(0)->IsExpanded());
    EXPECT_FALSE(pkTree->GetNodeAt(1)->IsExpanded());

    // Lines A, x, z, B; B's section is hidden until its node opens. A node's line chooses nothing.
    struct Case
    {
        std::int32_t iRow;
        bool bChosen;
        std::int32_t iSection;
    };
    for (const Case& kCase : {Case{2, true, 2}, Case{0, false, 2}, Case{3, false, 2}, Case{4, false, 2},
                              Case{1, true, 0}, Case{-1, false, 0}})
    {
        EXPECT_EQ(m_pkShop->SelectTreeRow(kCase.iRow), kCase.bChosen) << kCase.iRow;
        EXPECT_EQ(m_pkShop->GetCurrentSection(), kCase.iSection) << kCase.iRow;
    }
    pkTree->GetNodeAt(1)->SetExpanded(true);
    EXPECT_TRUE(m_pkShop->SelectTreeRow(4));
    EXPECT_EQ(m_pkShop->GetCurrentSection(), 1);
    ASSERT_EQ(m_pkShop->GetShopCells().size(), 1u);
    EXPECT_EQ(m_pkShop->GetShopCells()[0], Code(2));
}

TEST_F(NPCShopWindowGLTest, TheSaleShowsTheBasketRightOfTheMiddleWithoutTheShop)
{
    ASSERT_TRUE(m_pkShop->BindUI());
    UIForm* pkBasketForm = m_pkShop->GetBasketForm();
    pkBasketForm->SetPos(5, 5);
    m_pkShop->StartSale(7, 8);
    m_pkShop->OpenSellBasket();
    EXPECT_TRUE(pkBasketForm->IsShow());
    EXPECT_FALSE(m_pkShop->GetShopForm()->IsShow());
    EXPECT_EQ(pkBasketForm->GetRect().m_sLeft, 280);
    EXPECT_EQ(pkBasketForm->GetRect().m_sTop, 0);
    EXPECT_NE(m_pkInven->GetServiceFlag(0), 0);
    m_pkShop->EndSale();
    EXPECT_FALSE(pkBasketForm->IsShow());
    EXPECT_EQ(m_pkInven->GetServiceFlag(0), 0);
}
