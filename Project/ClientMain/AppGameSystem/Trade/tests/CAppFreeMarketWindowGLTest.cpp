// The personal shops' windows of the demo layout on the offscreen GL device: the shop list window with a closed
// shop's row grey, the selected shop's goods as icons or as rows, the search box; the own-shop window with its
// slots (those beyond the capacity show the empty-slot cut of "pcfreemarket.png"), its buttons by state and the
// name box that keeps what the player typed; and the hot key's toggle. Panels and pictures are flat colours of our
// own and icons coordinate sheets, so a wrong cut, a missing icon or a row in the wrong colour shows.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "CAppDataRegistry.h"
#include "CAppFreeMarketSystem.h"
#include "CAppItemFactory.h"
#include "CAppMarketShopInfo.h"
#include "CAppScalarData.h"
#include "CAppStructData.h"
#include "CAppUIManager.h"
#include "ImageFixtureWriters.h"
#include "ItemTableTree.h"
#include "MarketFixture.h"
#include "NiTestPixelCount.h"
#include "TestFolder.h"
#include "UICommonUIManager.h"
#include "UIEditBox.h"
#include "UIForm.h"
#include "UIGLTestSupport.h"
#include "UIIconManager.h"
#include "UIIconTestSupport.h"
#include "UIManagersTeardown.h"
#include "UIMessageBoxLayout.h"
#include "UIMessageBoxManager.h"

namespace
{
constexpr std::uint32_t EMPTY_SLOT_RGB = 0x20C020;
constexpr std::uint32_t WRONG_CUT_RGB = 0xFF00FF;

// A picture of one colour, or of another one within the rectangle.
std::string Png(std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiRGB, std::uint32_t uiCutLeft = 0,
                std::uint32_t uiCutTop = 0, std::uint32_t uiCutSide = 0, std::uint32_t uiCutRGB = 0)
{
    ImageFixtures::PNGSpec kSpec;
    kSpec.uiWidth = uiWidth;
    kSpec.uiHeight = uiHeight;
    for (std::uint32_t uiY = 0; uiY < uiHeight; ++uiY)
        for (std::uint32_t uiX = 0; uiX < uiWidth; ++uiX)
        {
            const bool bCut =
                uiX >= uiCutLeft && uiX < uiCutLeft + uiCutSide && uiY >= uiCutTop && uiY < uiCutTop + uiCutSide;
            const std::uint32_t uiPixel = bCut ? uiCutRGB : uiRGB;
            kSpec.kRows.insert(kSpec.kRows.end(),
                               {std::uint8_t(uiPixel >> 16), std::uint8_t(uiPixel >> 8), std::uint8_t(uiPixel), 255});
        }
    const ImageFixtures::Bytes kFile = ImageFixtures::WritePNG(kSpec);
    return std::string(kFile.begin(), kFile.end());
}

// The number of pixels of the colour (within 24 a channel) inside the rectangle.
std::uint32_t CountColour(const NiTestPicture& kPicture, std::uint32_t uiLeft, std::uint32_t uiTop,
                          std::uint32_t uiWidth, std::uint32_t uiHeight, std::uint32_t uiRGB)
{
    return CountNearColour(kPicture, uiLeft, uiTop, uiWidth, uiHeight, uiRGB, 24);
}

bool CellsDiffer(const NiTestPicture& kPicture, std::uint32_t uiAX, std::uint32_t uiAY, std::uint32_t uiBX,
                 std::uint32_t uiBY)
{
    for (std::uint32_t uiY = 0; uiY < 32; ++uiY)
        for (std::uint32_t uiX = 0; uiX < 32; ++uiX)
            if (kPicture.At(uiAX + uiX, uiAY + uiY) != kPicture.At(uiBX + uiX, uiBY + uiY))
                return true;
    return false;
}
} // namespace

class FreeMarketWindowGLTest : public UIGLTest
{
protected:
    // Both windows stand at (40, 120) of the layout.
    static constexpr std::uint32_t WINDOW_LEFT = 40, WINDOW_TOP = 120;
    // The list window's rows (17 pixels apart) and the selected shop's icon cells; the own shop's cells.
    static constexpr std::uint32_t ROW_LEFT = WINDOW_LEFT + 12, ROW_TOP = WINDOW_TOP + 52;
    static constexpr std::uint32_t GOODS_LEFT = WINDOW_LEFT + 8, GOODS_TOP = WINDOW_TOP + 270;
    static constexpr std::uint32_t SLOT_LEFT = WINDOW_LEFT + 20, SLOT_TOP = WINDOW_TOP + 52;

    FreeMarketWindowGLTest() : UIGLTest(360, 590) {}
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
        m_kIcons.WriteTexture("LoginPanel.png", Png(8, 8, 0x203040));
        m_kIcons.WriteTexture("LoginField.png", Png(8, 8, 0x501010));
        m_kIcons.WriteTexture("LoginHint.png", Png(8, 8, 0xF0C040));
        m_kIcons.WriteTexture("pcfreemarket.png", Png(310, 40, WRONG_CUT_RGB, CAppFreeMarketSystem::EMPTY_SLOT_LEFT,
                                                      CAppFreeMarketSystem::EMPTY_SLOT_TOP,
                                                      CAppFreeMarketSystem::EMPTY_SLOT_SIZE, EMPTY_SLOT_RGB));
        CreateDataRegistries();
        // The data items exist before the layout links them.
        m_pkMarket = CAppFreeMarketSystem::GetInstance();
        CAppFreeMarketSystem::SetServices(&m_kServices);
        const std::string kLayout = std::string(TALUVESTA_SOURCE_ROOT) + "/data/UI/PCFreeMarket.xml";
        ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout(kLayout.c_str(), 2)) << kLayout;
        m_pkMarket->BindUI();
        ASSERT_NE(m_pkMarket->GetListWindow(), nullptr);
        ASSERT_NE(m_pkMarket->GetMyShopWindow(), nullptr);
    }
    void TearDown() override
    {
        CAppFreeMarketSystem::SetServices(nullptr);
        CAppFreeMarketSystem::DestroyInstance();
        CAppItemFactory::DestroyInstance();
        UIMessageBoxManager::DestroyInstance();
        DestroyUIManagers();
        DestroyDataRegistries();
        UICommonUIManager::DestroyInstance();
        UIIconManager::DestroyInstance();
        UIGLTest::TearDown();
    }
    static UIObjectBase* Find(const char* pcName) { return CAppUIManager::GetInstance()->FindObject(pcName); }
    static UIEditBox* Edit(const char* pcName) { return NiCastTo<UIEditBox>(Find(pcName)); }
    static void Type(const char* pcBox, const char* pcText)
    {
        UIEditBox* pkEdit = Edit(pcBox);
        ASSERT_NE(pkEdit, nullptr) << pcBox;
        pkEdit->SetText(pcText, pkEdit->GetStyle(), pkEdit->GetTextColor());
    }
    NiTestPicture Draw(UIForm* pkForm)
    {
        for (int i = 0; i < 2; ++i)
            pkForm->Update(0.0f, 0.001f);
        DrawFrame({pkForm});
        return Picture();
    }
    void Listed(const std::vector<std::string>& kShops)
    {
        const std::string kPage = MarketPage(kShops);
        m_pkMarket->OnListPage(0, 5, static_cast<std::uint16_t>(kShops.size()), kPage.data(),
                               static_cast<std::uint32_t>(kPage.size()));
    }
    void OwnShop(std::uint32_t uiSeconds, std::int32_t iCapacity, const std::vector<MarketItemSpec>& kItems)
    {
        const std::string kRecord = std::string("b01\0\0\0\0", 7) + MarketShopRecord(0, 0, "Arden", "", kItems);
        m_pkMarket->OnMyShopInfo(uiSeconds, iCapacity, false, kRecord.data(),
                                 static_cast<std::uint32_t>(kRecord.size()));
    }

    IconFolderScope m_kIcons;
    TestFolder m_kFolder;
    ItemTableTree m_kTables{m_kFolder.Path()};
    RecordingMarket m_kServices;
    CAppFreeMarketSystem* m_pkMarket = nullptr;
};

TEST_F(FreeMarketWindowGLTest, TheListWindowShowsClosedShopsGreyAndTheSelectedShopsGoodsAsIconsOrRows)
{
    UIForm* pkWindow = m_pkMarket->GetListWindow();
    EXPECT_FALSE(pkWindow->IsShow());
    m_pkMarket->OpenMarketList();
    EXPECT_TRUE(pkWindow->IsShow());
    MarketItemSpec kSecond;
    kSecond.usSerial = 2;
    Listed({MarketShopRecord(1, 10, "Ann", "Apples", {MarketItemSpec{}, kSecond}),
            MarketShopRecord(2, 20, "Bo", "Bows", {})});
    m_pkMarket->SelectShop(0);
    m_pkMarket->OnShopClosed(20);
    const auto* pkRows =
        static_cast<const CAppStructListData*>(CAppDataRegistry::GetInstance()->Find("DID_MARKETLIST"));
    ASSERT_EQ(pkRows->GetCount(), 2u);
    EXPECT_EQ(
        static_cast<const CAppUIntData*>(CAppDataRegistry::GetInstance()->Find("DID_MARKETLIST_COUNT"))->GetUInt(), 2u);
    EXPECT_EQ(std::string(
                  static_cast<const CAppStringData*>(CAppDataRegistry::GetInstance()->Find("DID_USERMARKET_SELLERNAME"))
                      ->GetText()),
              "Ann");

    const NiTestPicture kIcons = Draw(pkWindow);
    // The open shop's row in white, the closed one's in grey and no white.
    EXPECT_GT(CountColour(kIcons, ROW_LEFT, ROW_TOP, 200, 16, 0xFFFFFF), 4u);
    EXPECT_GT(CountColour(kIcons, ROW_LEFT, ROW_TOP + 17, 200, 16, 0x808080), 4u);
    EXPECT_EQ(CountColour(kIcons, ROW_LEFT, ROW_TOP + 17, 200, 16, 0xFFFFFF), 0u);
    // The chosen shop's row carries the selection mark, the others none.
    EXPECT_GT(CountColour(kIcons, ROW_LEFT, ROW_TOP, 200, 16, 0x501010), 1000u);
    EXPECT_EQ(CountColour(kIcons, ROW_LEFT, ROW_TOP + 17, 200, 16, 0x501010), 0u);
    // The two goods as icons, then empty cells.
    EXPECT_TRUE(CellsDiffer(kIcons, GOODS_LEFT, GOODS_TOP, GOODS_LEFT + 72, GOODS_TOP));
    EXPECT_TRUE(CellsDiffer(kIcons, GOODS_LEFT + 36, GOODS_TOP, GOODS_LEFT + 72, GOODS_TOP));
    EXPECT_FALSE(CellsDiffer(kIcons, GOODS_LEFT + 72, GOODS_TOP, GOODS_LEFT + 108, GOODS_TOP));

    // As rows: the row backdrops with the goods' names and prices where the icons stood.
    m_pkMarket->ShowListView();
    EXPECT_FALSE(Find("UID_FREEMARKET_SEELLIST_TYPE1_VIEW")->IsShow());
    const NiTestPicture kRows = Draw(pkWindow);
    const std::uint32_t uiBackdrop = CountColour(kRows, GOODS_LEFT, GOODS_TOP, 284, 74, 0x501010);
    EXPECT_GT(uiBackdrop, CountColour(kIcons, GOODS_LEFT, GOODS_TOP, 284, 74, 0x501010) + 10000);
    // Each row's name and unit price are drawn over its backdrop; the third row is empty.
    for (std::uint32_t uiLine : {1u, 18u, 39u, 56u})
        EXPECT_LT(CountColour(kRows, GOODS_LEFT + 40, GOODS_TOP + uiLine, 200, 16, 0x501010), 200u * 16u) << uiLine;
    EXPECT_EQ(CountColour(kRows, GOODS_LEFT + 40, GOODS_TOP + 77, 200, 16, 0x501010), 200u * 16u);
    m_pkMarket->ShowIconView();
    EXPECT_TRUE(Find("UID_FREEMARKET_SEELLIST_TYPE1_VIEW")->IsShow());

    // The buy question about the first shop's goods stays while that shop is chosen again and goes with another.
    m_kFolder.WriteFile("MessageBox.xml", UI_TEST_MESSAGE_BOX_LAYOUT);
    const std::string kBoxes = m_kFolder.Path("MessageBox.xml");
    ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout(kBoxes.c_str(), 0));
    UIMessageBoxManager* pkBoxes = UIMessageBoxManager::GetInstance();
    pkBoxes->SetTemplates(CAppUIManager::GetInstance()->FindForm("UID_MESSAGEBOX"), nullptr);
    ASSERT_NE(pkBoxes->ShowMessageBoxWithID(CAppFreeMarketSystem::BUY_BOX_ID, " ", "buy?", 1, 1, false), nullptr);
    m_pkMarket->SelectShop(0);
    EXPECT_NE(pkBoxes->GetMessageBox(CAppFreeMarketSystem::BUY_BOX_ID), nullptr);
    Listed({MarketShopRecord(3, 30, "Cy", "Capes", {})}); // into the closed shop's row
    m_pkMarket->SelectShop(1);
    EXPECT_EQ(m_pkMarket->GetSelectedShop(), 30u);
    EXPECT_EQ(pkBoxes->GetMessageBox(CAppFreeMarketSystem::BUY_BOX_ID), nullptr);

    // The search box's text filters the open shops; closing hides the window and tells the NPC.
    Type("UID_FREEMARKET_SEARCT_EDIT", "pples");
    m_pkMarket->SearchTyped();
    ASSERT_EQ(m_pkMarket->GetShopRows().size(), 1u);
    EXPECT_EQ(m_pkMarket->GetShopRows()[0].m_kText, "Apples");
    m_kServices.TakeSent();
    m_pkMarket->CloseMarketList();
    EXPECT_FALSE(pkWindow->IsShow());
    EXPECT_EQ(m_kServices.TakeSent(), (std::vector<std::string>{"9"}));
}

TEST_F(FreeMarketWindowGLTest, TheOwnShopWindowShowsItsSlotsItsButtonsByStateAndKeepsTheTypedName)
{
    UIForm* pkWindow = m_pkMarket->GetMyShopWindow();
    m_pkMarket->OpenMyShop();
    EXPECT_TRUE(pkWindow->IsShow());
    EXPECT_EQ(m_kServices.TakeSent(), (std::vector<std::string>{"0"}));
    OwnShop(3600, 4, {MarketItemSpec{}});
    UIObjectBase* pkSell = Find("UID_MYSHOP_SELLBTN");
    UIObjectBase* pkStop = Find("UID_MYSHOP_STOPSELLBTN");
    EXPECT_TRUE(pkSell->IsShow());
    EXPECT_FALSE(pkSell->IsDisable());
    EXPECT_TRUE(pkStop->IsDisable());
    EXPECT_EQ(std::string(Edit("UID_FREEMARKET_NAME_EDIT")->GetText()), "Arden's shop");
    EXPECT_FALSE(Edit("UID_FREEMARKET_NAME_EDIT")->IsReadOnly());

    // The item in slot 0, plain slots up to the capacity of 4, the empty-slot cut beyond it (never the rest of the
    // picture).
    const NiTestPicture kReady = Draw(pkWindow);
    const auto SlotX = [](std::uint32_t uiSlot) { return SLOT_LEFT + 36 * (uiSlot % 5); };
    const auto SlotY = [](std::uint32_t uiSlot) { return SLOT_TOP + 36 * (uiSlot / 5); };
    EXPECT_TRUE(CellsDiffer(kReady, SlotX(0), SlotY(0), SlotX(1), SlotY(1)));
    EXPECT_FALSE(CellsDiffer(kReady, SlotX(1), SlotY(1), SlotX(3), SlotY(3)));
    for (std::uint32_t uiSlot : {1u, 3u})
        EXPECT_EQ(CountColour(kReady, SlotX(uiSlot), SlotY(uiSlot), 32, 32, EMPTY_SLOT_RGB), 0u) << uiSlot;
    for (std::uint32_t uiSlot : {4u, 9u, 19u})
        EXPECT_GT(CountColour(kReady, SlotX(uiSlot), SlotY(uiSlot), 32, 32, EMPTY_SLOT_RGB), 500u) << uiSlot;
    EXPECT_EQ(CountColour(kReady, SLOT_LEFT, SLOT_TOP, 180, 144, WRONG_CUT_RGB), 0u);
    // The selling time and the area under the slots.
    EXPECT_EQ(std::string(
                  static_cast<const CAppStringData*>(CAppDataRegistry::GetInstance()->Find("DID_AVATARMARKET_LEFTTIME"))
                      ->GetText()),
              "MARKET_LEFTDAY,1,0");
    EXPECT_GT(CountColour(kReady, SLOT_LEFT, SLOT_TOP + 146, 190, 16, 0xFFFFFF), 4u);

    // A refresh keeps the name typed since; opening sends it; selling turns the buttons and shows the lock.
    Type("UID_FREEMARKET_NAME_EDIT", "Bazaar");
    m_pkMarket->OnCapacity(5);
    EXPECT_EQ(std::string(Edit("UID_FREEMARKET_NAME_EDIT")->GetText()), "Bazaar");
    EXPECT_FALSE(CellsDiffer(Draw(pkWindow), SlotX(4), SlotY(4), SlotX(1), SlotY(1))) << "slot 4 is usable now";
    EXPECT_TRUE(m_pkMarket->OpenTypedShop());
    EXPECT_EQ(m_kServices.TakeSent(), (std::vector<std::string>{"40,Bazaar"}));
    EXPECT_FALSE(Find("UID_SELLING_LOCKIMG")->IsShow());
    m_pkMarket->OnShopOpened(3, 30);
    EXPECT_TRUE(pkSell->IsDisable());
    EXPECT_FALSE(pkStop->IsDisable());
    EXPECT_TRUE(Find("UID_SELLING_LOCKIMG")->IsShow());
    EXPECT_TRUE(Edit("UID_FREEMARKET_NAME_EDIT")->IsReadOnly());

    // No selling time left: both buttons off.
    m_pkMarket->OnMyShopClosed(5);
    EXPECT_TRUE(pkSell->IsDisable());
    EXPECT_TRUE(pkStop->IsDisable());
    m_pkMarket->CloseMyShop(true);
    EXPECT_FALSE(pkWindow->IsShow());
}

TEST_F(FreeMarketWindowGLTest, TheHotKeyTogglesTheOwnShopAwayFromTheNPCButNotInThePortWar)
{
    UIForm* pkWindow = m_pkMarket->GetMyShopWindow();
    m_kServices.m_bPortWar = true;
    m_pkMarket->ToggleMyShop();
    EXPECT_FALSE(pkWindow->IsShow());
    EXPECT_EQ(m_kServices.TakeShown(), (std::vector<std::string>{"box,FAILURE,GW_IMPOSSIBLE"}));
    EXPECT_TRUE(m_kServices.TakeSent().empty());

    // Away from the NPC the window shows without its buttons and asks for the shop; the name is read-only.
    m_kServices.m_bPortWar = false;
    m_kServices.m_bNPC = false;
    m_pkMarket->ToggleMyShop();
    EXPECT_TRUE(pkWindow->IsShow());
    EXPECT_FALSE(Find("UID_MYSHOP_SELLBTN")->IsShow());
    EXPECT_FALSE(Find("UID_MYSHOP_STOPSELLBTN")->IsShow());
    EXPECT_EQ(m_kServices.TakeSent(), (std::vector<std::string>{"0"}));
    OwnShop(3600, 4, {MarketItemSpec{}});
    EXPECT_TRUE(Edit("UID_FREEMARKET_NAME_EDIT")->IsReadOnly());
    m_pkMarket->ToggleMyShop();
    EXPECT_FALSE(pkWindow->IsShow());
    m_pkMarket->ToggleMyShop();
    EXPECT_TRUE(pkWindow->IsShow());
    EXPECT_TRUE(m_kServices.TakeSent().empty()) << "the shop that arrived is shown again";

    // Opened at the NPC the hot key leaves the window alone.
    m_kServices.m_bNPC = true;
    m_pkMarket->OpenMyShop();
    m_pkMarket->ToggleMyShop();
    EXPECT_TRUE(pkWindow->IsShow());
    EXPECT_TRUE(Find("UID_MYSHOP_SELLBTN")->IsShow());
}
