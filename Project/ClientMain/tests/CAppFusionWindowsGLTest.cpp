// The demo layouts of the fuse option and fusion extension windows on the offscreen GL device, opened through the
// client's links: the fuse option window (the merchant's command link) docks at (W/2, H - 260 - 230) and its
// first progress frame shows when the fusing starts; the extension window, opened by the ticket used from the bag,
// docks by the second rule above the inventory and shows its eight frames one after another.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "AppItemKind.h"
#include "CAppClientItemServiceLinks.h"
#include "CAppClientItemUseLinks.h"
#include "CAppClientItemUseWindowLinks.h"
#include "CAppClientTradeCommandLinks.h"
#include "CAppDataRegistry.h"
#include "CAppFuseOptionSystem.h"
#include "CAppFusionExtensionSystem.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppPathManager.h"
#include "CAppUIManager.h"
#include "ItemTableTree.h"
#include "NiTestPixelCount.h"
#include "TestFolder.h"
#include "UIGLTestSupport.h"
#include "UIIconManager.h"
#include "UIIconTestSupport.h"
#include "UIManagersTeardown.h"

namespace
{
constexpr std::uint32_t SCREEN_W = 600, SCREEN_H = 600;
// The generated panel and hint pictures ("LoginPanel.png", "LoginHint.png").
constexpr std::uint32_t PANEL = 0x283C58, HINT = 0xE8A020;

// Pixels of that colour in the square at (uiLeft, uiTop).
std::uint32_t CountColour(const NiTestPicture& kPicture, std::uint32_t uiLeft, std::uint32_t uiTop,
                          std::uint32_t uiSize, std::uint32_t uiColour)
{
    return CountNearColour(kPicture, uiLeft, uiTop, uiSize, uiSize, uiColour, 12);
}
} // namespace

class FusionWindowsGLTest : public UIGLTest
{
protected:
    FusionWindowsGLTest() : UIGLTest(SCREEN_W, SCREEN_H) {}
    void SetUp() override
    {
        UIGLTest::SetUp();
        ASSERT_TRUE(m_kTables.IsLoaded());
        std::snprintf(g_pkAppPathManager->m_szIconPath, CAppPathManager::PATH_SIZE, "%s/Icon/",
                      m_kIcons.Folder().Root().c_str());
        std::snprintf(g_pkAppPathManager->m_szUITexturePath, CAppPathManager::PATH_SIZE, "%s/Texture/",
                      m_kIcons.Folder().Root().c_str());
        const std::string kGenerator = TestPath("TALUVESTA_SPLASHGEN", "build:tools/splashgen");
        const std::string kCommand = kGenerator + " --ui '" + m_kIcons.Folder().Root() + "/Texture'";
        ASSERT_EQ(std::system(kCommand.c_str()), 0) << kCommand;
        WriteCommonPictures(m_kIcons);
        CreateDataRegistries();
        CAppClientItemServiceLinks::Install();
        CAppClientItemUseLinks::Install();
        for (const char* pcLayout : {"CharInven.xml", "FuseOption.xml", "FusionExtension.xml"})
        {
            const std::string kLayout = TestPath("TALUVESTA_DEMO_UI", "source:data/UI") + "/" + pcLayout;
            ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout(kLayout.c_str(), 2)) << kLayout;
        }
    }
    void TearDown() override
    {
        CAppFuseOptionSystem::DestroyInstance();
        CAppFusionExtensionSystem::DestroyInstance();
        CAppInventorySystem::DestroyInstance();
        CAppItemFactory::DestroyInstance();
        CAppClientItemUseLinks::Uninstall();
        CAppClientItemServiceLinks::Uninstall();
        DestroyUIManagers();
        DestroyDataRegistries();
        UIIconManager::DestroyInstance();
        UIGLTest::TearDown();
    }
    UIObjectBase* Find(const char* pcName) { return CAppUIManager::GetInstance()->FindObject(pcName); }
    NiTestPicture Draw(UIObjectBase* pkForm)
    {
        pkForm->Update(0.0f, 0.001f);
        DrawFrame({pkForm});
        return Picture();
    }

    IconFolderScope m_kIcons;
    TestFolder m_kFolder;
    ItemTableTree m_kTables{m_kFolder.Path()};
};

TEST_F(FusionWindowsGLTest, TheFuseOptionWindowDocksBesideTheInventoryAndShowsItsFirstFrame)
{
    UIObjectBase* pkForm = Find("UID_FUSEOPTION_VIEW");
    ASSERT_NE(pkForm, nullptr);
    EXPECT_FALSE(pkForm->IsShow());
    CAppClientTradeCommandLinks kCommands;
    kCommands.OpenFuseOption();
    ASSERT_TRUE(pkForm->IsShow());
    const std::uint32_t uiX = SCREEN_W / 2, uiY = SCREEN_H - 260 - 230;
    ASSERT_EQ(pkForm->GetRect().m_sLeft, static_cast<std::int16_t>(uiX));
    ASSERT_EQ(pkForm->GetRect().m_sTop, static_cast<std::int16_t>(uiY));

    // The panel fills the window and nothing left of it; the first frame (40, 196) is still hidden.
    const NiTestPicture kOpen = Draw(pkForm);
    EXPECT_GT(CountColour(kOpen, uiX + 200, uiY + 60, 24, PANEL), 500u) << "the panel";
    EXPECT_EQ(CountColour(kOpen, uiX - 30, uiY + 60, 24, PANEL), 0u) << "left of the window";
    EXPECT_LT(CountColour(kOpen, uiX + 40, uiY + 196, 24, HINT), 10u) << "no frame before the fusing";

    // Starting the fusing shows frame 1, the others stay hidden.
    kCommands.StartFuseOption();
    const NiTestPicture kFusing = Draw(pkForm);
    EXPECT_GT(CountColour(kFusing, uiX + 40, uiY + 196, 24, HINT), 400u) << "frame 1";
    EXPECT_LT(CountColour(kFusing, uiX + 88, uiY + 196, 24, HINT), 10u) << "frame 2";

    kCommands.CloseFuseOption();
    EXPECT_FALSE(pkForm->IsShow());
}

TEST_F(FusionWindowsGLTest, TheTicketOpensTheExtensionWindowAboveTheInventoryWithItsEightFrames)
{
    UIObjectBase* pkForm = Find("UID_FUSIONEXTENSION_VIEW");
    UIObjectBase* pkInven = Find("UID_CHARINVENVIEW");
    ASSERT_NE(pkForm, nullptr);
    ASSERT_NE(pkInven, nullptr);
    // The ticket in bag slot 4, used from the bag through the item-use link.
    CAppInventorySystem* pkBag = CAppInventorySystem::GetInstance();
    CAppItemBase* pkTicket = CAppItemFactory::GetInstance()->CreateItem(91, 4, item_tbl_fusehelp, 0, nullptr, 0, 1, 0);
    ASSERT_NE(pkTicket, nullptr);
    ASSERT_TRUE(pkBag->AddToItemMap(pkTicket));
    pkBag->PlaceInBag(4, pkTicket);
    CAppClientItemUseWindowLinks kUse;
    kUse.OpenFusionExtension(4);
    ASSERT_TRUE(pkForm->IsShow());
    CAppFusionExtensionSystem* pkExtension = CAppFusionExtensionSystem::GetInstance();
    EXPECT_EQ(pkExtension->GetRequest().m_usTicket, 91);
    // The second rule: from e = H - h(inventory), the form at e - 92, at the middle of the screen.
    const std::uint32_t uiX = SCREEN_W / 2;
    const std::uint32_t uiY = SCREEN_H - static_cast<std::uint32_t>(pkInven->GetSize().y) - 92;
    ASSERT_EQ(pkForm->GetRect().m_sLeft, static_cast<std::int16_t>(uiX));
    ASSERT_EQ(pkForm->GetRect().m_sTop, static_cast<std::int16_t>(uiY));

    const NiTestPicture kOpen = Draw(pkForm);
    EXPECT_GT(CountColour(kOpen, uiX + 200, uiY + 50, 24, PANEL), 500u) << "the panel";
    for (std::uint32_t i = 0; i < 8; ++i)
        EXPECT_LT(CountColour(kOpen, uiX + 12 + 27 * i, uiY + 92, 24, HINT), 10u) << "frame " << i + 1;

    // 1.6 s of progress: a frame each 0.2 s; after 0.9 s four show, at the end all eight.
    pkExtension->StartAnimation(CAppFusionExtensionSystem::OK_SECONDS);
    for (int i = 0; i < 9; ++i)
        pkExtension->Update(0.1f);
    const NiTestPicture kHalf = Draw(pkForm);
    for (std::uint32_t i = 0; i < 8; ++i)
        if (i < 4)
            EXPECT_GT(CountColour(kHalf, uiX + 12 + 27 * i, uiY + 92, 24, HINT), 400u) << "frame " << i + 1;
        else
            EXPECT_LT(CountColour(kHalf, uiX + 12 + 27 * i, uiY + 92, 24, HINT), 10u) << "frame " << i + 1;
    for (int i = 0; i < 8; ++i)
        pkExtension->Update(0.1f);
    const NiTestPicture kFull = Draw(pkForm);
    for (std::uint32_t i = 0; i < 8; ++i)
        EXPECT_GT(CountColour(kFull, uiX + 12 + 27 * i, uiY + 92, 24, HINT), 400u) << "frame " << i + 1;
    pkExtension->Close();
    EXPECT_FALSE(pkForm->IsShow());
}
