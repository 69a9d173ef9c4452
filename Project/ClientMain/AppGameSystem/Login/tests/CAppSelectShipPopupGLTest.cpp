// The ship popup's part cells on the offscreen GL device: the demo installation's silhouette picture, written by
// its generator, cut into the thirteen cells of the part icon set (0-6 from the first row, 7-12 from the second),
// each drawn on its empty slot and none on a slot the ship does not allow.
#include "CAppSelectShipPopup.h"
#include "TestPaths.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "CAppPathManager.h"
#include "CAppUIManager.h"
#include "TestFolder.h"
#include "UIGLTestSupport.h"
#include "UIIconSet.h"
#include "UIManagersTeardown.h"

namespace
{
// The generator's corner mark of cell 0-12 (0xRRGGBB) and the colours of a cell's backdrop and ship.
std::uint32_t SilhouetteMark(std::uint32_t uiCell)
{
    return ((0x30 + uiCell * 0x4B) & 0xFF) << 16 | ((0xE0 - uiCell * 0x11) & 0xFF) << 8 |
           ((0x50 + uiCell * 0x29) & 0xFF);
}
constexpr std::uint32_t CELL_BACK = 0x1C2430;
constexpr std::uint32_t SILHOUETTE = 0xB8C0C8;

// The part icon set at (4, 4): 32-pixel slots 38 apart, seven in the first row and six in the second; a 36-pixel
// cell is drawn 2 pixels out around its slot.
constexpr std::int32_t SET_LEFT = 4;
constexpr std::int32_t SLOT_STEP = 38;
constexpr std::int32_t SLOT_INSET = 2;

// One slot per "RectInfo": the set's capacity is their count.
std::string PartSetLayout()
{
    std::string kRects;
    for (int i = 0; i < CAppSelectShipPopup::PART_CNT; ++i)
    {
        char acRect[64];
        std::snprintf(acRect, sizeof acRect, "<RectInfo ltwh=\"%d, %d, 32, 32\" />", SLOT_INSET + SLOT_STEP * (i % 7),
                      SLOT_INSET + SLOT_STEP * (i / 7));
        kRects += acRect;
    }
    return "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n"
           "<class name=\"UIForm\"><BaseInfo id=\"UID_SHIPINFO_VIEW\" ltwh=\"0, 0, 272, 88\" />"
           "<class name=\"UIIconSet\"><BaseInfo id=\"UID_SELECTSHIP_PARTITEM_ICONSET\" ltwh=\"4, 4, 264, 80\" />" +
           kRects + "</class></class>\n";
}
} // namespace

class SelectShipPopupGLTest : public UIGLTest
{
protected:
    SelectShipPopupGLTest() : UIGLTest(272, 88) {}
    void SetUp() override
    {
        UIGLTest::SetUp();
        const std::string kGeneratorPath = TestPath("TALUVESTA_SPLASHGEN", "build:tools/splashgen");
        const char* pcGenerator = kGeneratorPath.c_str();
        const std::string kCommand = std::string(pcGenerator) + " --ui '" + m_kFolder.Path("Texture") + "'";
        ASSERT_EQ(std::system(kCommand.c_str()), 0) << kCommand;
        m_kFolder.WriteFile("Popup.xml", PartSetLayout());
        CAppPathManager::Create();
        g_pkAppPathManager->m_iRegion = 0;
        std::snprintf(g_pkAppPathManager->m_szUITexturePath, CAppPathManager::PATH_SIZE, "%s/",
                      m_kFolder.Path("Texture").c_str());
        ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout(m_kFolder.Path("Popup.xml").c_str(), 2));
    }
    void TearDown() override
    {
        CAppSelectShipPopup::DestroyInstance();
        DestroyUIManagers();
        CAppPathManager::Destroy();
        UIGLTest::TearDown();
    }
    // Screen pixel (x, y) of the set's slot i.
    static std::uint32_t SlotX(int i, int iX) { return std::uint32_t(SET_LEFT + SLOT_STEP * (i % 7) + iX); }
    static std::uint32_t SlotY(int i, int iY) { return std::uint32_t(SET_LEFT + SLOT_STEP * (i / 7) + iY); }
    void ExpectColour(std::uint32_t uiX, std::uint32_t uiY, std::uint32_t uiRGB)
    {
        ExpectPixel(uiX, uiY, int(uiRGB >> 16), int((uiRGB >> 8) & 0xFF), int(uiRGB & 0xFF), 4);
    }

    TestFolder m_kFolder;
};

TEST_F(SelectShipPopupGLTest, EachEmptySlotShowsItsOwnSilhouetteCell)
{
    CAppSelectShipPopup::GetInstance()->BindControls();
    auto* pkSet = static_cast<UIIconSet*>(CAppUIManager::GetInstance()->FindObject("UID_SELECTSHIP_PARTITEM_ICONSET"));
    ASSERT_NE(pkSet, nullptr);
    // A part slot the shown ship does not allow.
    pkSet->SetSlotEnabled(9, false);
    DrawFrame({CAppUIManager::GetInstance()->FindObject("UID_SHIPINFO_VIEW")});
    for (int i = 0; i < CAppSelectShipPopup::PART_CNT; ++i)
    {
        SCOPED_TRACE(i);
        if (i == 9)
        {
            ExpectColour(SlotX(i, 2), SlotY(i, 2), 0x000040); // the cleared frame
            continue;
        }
        // The cell's corner mark sits at (1..6, 1..6) of the cell, which starts 2 pixels before the slot.
        ExpectColour(SlotX(i, 2), SlotY(i, 2), SilhouetteMark(std::uint32_t(i)));
        ExpectColour(SlotX(i, 15), SlotY(i, 25), SILHOUETTE); // the hull
        ExpectColour(SlotX(i, 8), SlotY(i, 14), CELL_BACK);
    }
}
