// The dock's fitting positions on the offscreen GL device: the demo installation's silhouette picture, written by
// its generator, cut into the twelve 34 x 34 tiles of the part set (position p from tile p % 6 of row p / 6), each
// drawn on its empty position, none on a position whose part slot the hull lacks. Also the two observed items: the
// view item switches the view, the start-index item scrolls the inventory array.
#include "CAppDockSystem.h"
#include "TestPaths.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CAppDataItem.h"
#include "CAppDataRegistry.h"
#include "CAppPathManager.h"
#include "CAppShipData.h"
#include "CAppUIManager.h"
#include "TestFolder.h"
#include "UIGLTestSupport.h"
#include "UIIconArray.h"
#include "UIManagersTeardown.h"

namespace
{
// The generator's corner mark of tile 0-11 (0xRRGGBB) and the colours of a tile's backdrop and ship.
std::uint32_t SilhouetteMark(std::uint32_t uiTile)
{
    return ((0x30 + uiTile * 0x4B) & 0xFF) << 16 | ((0xE0 - uiTile * 0x11) & 0xFF) << 8 |
           ((0x50 + uiTile * 0x29) & 0xFF);
}
constexpr std::uint32_t CELL_BACK = 0x1C2430;
constexpr std::uint32_t SILHOUETTE = 0xB8C0C8;

// The part set at (4, 4): 32-pixel slots 38 apart, six to a row; a 34-pixel tile is drawn 1 pixel out around its
// slot.
constexpr std::int32_t SET_LEFT = 4;
constexpr std::int32_t SLOT_STEP = 38;
constexpr std::int32_t SLOT_INSET = 3;

std::string DockLayout()
{
    std::string kRects;
    for (int i = 0; i < CAppDockSystem::POSITION_COUNT; ++i)
    {
        char acRect[64];
        std::snprintf(acRect, sizeof acRect, "<RectInfo ltwh=\"%d, %d, 32, 32\" />", SLOT_INSET + SLOT_STEP * (i % 6),
                      SLOT_INSET + SLOT_STEP * (i / 6));
        kRects += acRect;
    }
    return "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n"
           "<class name=\"UIForm\"><BaseInfo id=\"UID_DOCK_HAVESHIPSLOT_VIEW\" ltwh=\"0, 0, 240, 200\" />"
           "<class name=\"UIIconSet\"><BaseInfo id=\"UID_DOCK_PARTWEAR_ICONSET\" ltwh=\"1, 1, 232, 80\" />" +
           kRects +
           "<DataLinkInfo id=\"DID_DOCKEQUIPICONLIST\" type=\"eICONLIST\" /></class>"
           "<class name=\"UIIconArray\"><BaseInfo id=\"UID_DOCKINVEN_ICONARRAY\" ltwh=\"0, 100, 216, 72\" />"
           "<IconArrayInfo column=\"6\" row=\"2\" itemcolgap=\"4\" itemrowgap=\"4\" startindex=\"0\" />"
           "<IconSizeInfo size=\"32\" /><DataLinkInfo id=\"DID_DOCKITEMICONLIST\" type=\"eICONLIST\" /></class>"
           "</class>\n";
}
} // namespace

class DockSystemGLTest : public UIGLTest
{
protected:
    DockSystemGLTest() : UIGLTest(240, 200) {}
    void SetUp() override
    {
        UIGLTest::SetUp();
        const std::string kGeneratorPath = TestPath("TALUVESTA_SPLASHGEN", "build:tools/splashgen");
        const char* pcGenerator = kGeneratorPath.c_str();
        const std::string kCommand = std::string(pcGenerator) + " --ui '" + m_kFolder.Path("Texture") + "'";
        ASSERT_EQ(std::system(kCommand.c_str()), 0) << kCommand;
        m_kFolder.WriteFile("Dock.xml", DockLayout());
        CreateDataRegistries();
        CAppPathManager::Create();
        g_pkAppPathManager->m_iRegion = 0;
        std::snprintf(g_pkAppPathManager->m_szUITexturePath, CAppPathManager::PATH_SIZE, "%s/",
                      m_kFolder.Path("Texture").c_str());
        // The dock's items exist before its layout links to them.
        CAppDockSystem::GetInstance();
        ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout(m_kFolder.Path("Dock.xml").c_str(), 2));
    }
    void TearDown() override
    {
        CAppDockSystem::DestroyInstance();
        DestroyUIManagers();
        CAppPathManager::Destroy();
        DestroyDataRegistries();
        UIGLTest::TearDown();
    }
    static std::uint32_t SlotX(int i, int iX) { return std::uint32_t(SET_LEFT + SLOT_STEP * (i % 6) + iX); }
    static std::uint32_t SlotY(int i, int iY) { return std::uint32_t(SET_LEFT + SLOT_STEP * (i / 6) + iY); }
    void ExpectColour(std::uint32_t uiX, std::uint32_t uiY, std::uint32_t uiRGB)
    {
        ExpectPixel(uiX, uiY, int(uiRGB >> 16), int((uiRGB >> 8) & 0xFF), int(uiRGB & 0xFF), 4);
    }

    TestFolder m_kFolder;
};

TEST_F(DockSystemGLTest, EachPositionShowsItsOwnTileAndPositionsTheHullLacksShowNone)
{
    CAppDockSystem* pkDock = CAppDockSystem::GetInstance();
    ASSERT_TRUE(pkDock->BindControls());
    auto* pkSet = NiCastTo<UIIconSet>(CAppUIManager::GetInstance()->FindObject(CAppDockSystem::PART_WEAR_SET));
    ASSERT_NE(pkSet, nullptr);
    EXPECT_EQ(pkSet->GetIconSetType(), CAppDockSystem::PART_SET_TYPE);
    // A ship of size class S: of the part slots 1-6 it has only the main mast (slot 3).
    CAppShipDataPtr spShip = new CAppShipData;
    spShip->SetSlotIndex(0);
    pkDock->LoadShip(nullptr, spShip);
    DrawFrame({CAppUIManager::GetInstance()->FindObject("UID_DOCK_HAVESHIPSLOT_VIEW")});
    for (int i = 0; i < CAppDockSystem::POSITION_COUNT; ++i)
    {
        SCOPED_TRACE(i);
        const int32_t iSlot = CAppDockSystem::PartSlotOfPosition(i);
        EXPECT_EQ(pkSet->IsSlotEnabled(std::uint32_t(i)), spShip->HasSlot(iSlot));
        if (!spShip->HasSlot(iSlot))
        {
            EXPECT_TRUE(iSlot == 1 || iSlot == 2 || iSlot == 4 || iSlot == 5 || iSlot == 6);
            ExpectColour(SlotX(i, 2), SlotY(i, 2), 0x000040); // the cleared frame
            continue;
        }
        // The tile's corner mark sits at (1..6, 1..6) of the tile, which starts 1 pixel before the slot.
        ExpectColour(SlotX(i, 2), SlotY(i, 2), SilhouetteMark(std::uint32_t(i)));
        ExpectColour(SlotX(i, 15), SlotY(i, 25), SILHOUETTE); // the hull
        ExpectColour(SlotX(i, 8), SlotY(i, 14), CELL_BACK);
    }
}

TEST_F(DockSystemGLTest, TheViewItemSwitchesTheViewAndTheStartItemScrollsTheInventory)
{
    CAppDockSystem* pkDock = CAppDockSystem::GetInstance();
    ASSERT_TRUE(pkDock->BindControls());
    CAppDataItem* pkView = CAppDataRegistry::GetInstance()->Find("DID_DOCKINVENCATEGORY");
    CAppDataItem* pkStart = CAppDataRegistry::GetInstance()->Find("DID_DOCKINVENARRAYSTARTINDEX");
    ASSERT_NE(pkView, nullptr);
    ASSERT_NE(pkStart, nullptr);
    pkView->SetIntValue(3);
    EXPECT_EQ(pkDock->GetView(), 3);
    // A view outside 0-5 is refused; the dock keeps its view.
    pkView->SetIntValue(9);
    EXPECT_EQ(pkDock->GetView(), 3);

    auto* pkArray = NiCastTo<UIIconArray>(CAppUIManager::GetInstance()->FindObject(CAppDockSystem::INVENTORY_ARRAY));
    ASSERT_NE(pkArray, nullptr);
    pkStart->SetIntValue(12);
    EXPECT_EQ(pkArray->GetStartIndex(), 12);
    // Switching the view starts the array from its first entry again.
    pkView->SetIntValue(0);
    EXPECT_EQ(pkDock->GetView(), 0);
    EXPECT_EQ(pkArray->GetStartIndex(), 0);
}
