// The quick-slot bar drawn on the offscreen GL device through its icon lists: three land rows (a potion in
// cooldown, a linked bullet stack with its corner mark, a skill) and the sea row of page 2, against golden
// pictures. Icon pictures are flat colours of our own (every sheet cell its own colour), so that a wrong icon,
// a missing overlay or a slot in the wrong place shows as a wrong block.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "AppItemKind.h"
#include "AppObjectDefine.h"
#include "CAppDataRegistry.h"
#include "CAppIconData.h"
#include "CAppInventorySystem.h"
#include "CAppItemBase.h"
#include "CAppItemFactory.h"
#include "CAppItemSkillServices.h"
#include "CAppQuickSlotServicesStub.h"
#include "CAppQuickSlotSystem.h"
#include "CAppSkillObjectBase.h"
#include "InventoryTestItems.h"
#include "ItemTableTree.h"
#include "TestFolder.h"
#include "UICommonUIManager.h"
#include "UIGLTestSupport.h"
#include "UIIconArray.h"
#include "UIIconManager.h"
#include "UIIconTestSupport.h"

namespace
{
// An RGBA picture whose pixels come from the function as 0xAARRGGBB.
std::string BarPng(std::uint32_t uiWidth, std::uint32_t uiHeight,
                   const std::function<std::uint32_t(std::uint32_t, std::uint32_t)>& kPixel)
{
    ImageFixtures::PNGSpec kSpec;
    kSpec.uiWidth = uiWidth;
    kSpec.uiHeight = uiHeight;
    kSpec.kRows.resize(std::size_t(uiWidth) * uiHeight * 4);
    for (std::uint32_t uiY = 0; uiY < uiHeight; ++uiY)
        for (std::uint32_t uiX = 0; uiX < uiWidth; ++uiX)
        {
            const std::uint32_t uiARGB = kPixel(uiX, uiY);
            std::uint8_t* pucTexel = kSpec.kRows.data() + (std::size_t(uiY) * uiWidth + uiX) * 4;
            pucTexel[0] = std::uint8_t(uiARGB >> 16);
            pucTexel[1] = std::uint8_t(uiARGB >> 8);
            pucTexel[2] = std::uint8_t(uiARGB);
            pucTexel[3] = std::uint8_t(uiARGB >> 24);
        }
    const ImageFixtures::Bytes kFile = ImageFixtures::WritePNG(kSpec);
    return std::string(kFile.begin(), kFile.end());
}

// Cell n of the fallback icon sheet: a colour of its own.
std::uint32_t BarCellColour(std::uint32_t uiCell)
{
    return 0xFF000000u | ((0x40 + uiCell * 0x3B) & 0xFF) << 16 | ((0x90 + uiCell * 0x25) & 0xFF) << 8 | 0x60;
}
} // namespace

// One skill, slot number 9.
class BarSkillServices : public CAppQuickSlotServicesStub
{
public:
    BarSkillServices() { Set(this); }
    ~BarSkillServices() override { Set(nullptr); }
    CAppSkillObjectBase* FindSkill(uint8_t ucSlot) override { return ucSlot == 9 ? m_pkSkill : nullptr; }
    CAppSkillObjectBase* m_pkSkill = nullptr;
};

class QuickSlotGLTest : public UIGLTest
{
protected:
    static constexpr std::int16_t BAR_LEFT = 8;
    static constexpr std::int16_t ROW_TOP = 8;
    static constexpr std::int16_t ROW_STEP = 40;
    static constexpr std::int16_t CELL_STEP = 36;

    QuickSlotGLTest() : UIGLTest(448, 128) {}
    void SetUp() override
    {
        UIGLTest::SetUp();
        ASSERT_TRUE(m_kTables.IsLoaded());
        // The table tree laid its own folders out; the pictures come from the icon folder.
        std::snprintf(g_pkAppPathManager->m_szIconPath, CAppPathManager::PATH_SIZE, "%s/Icon/",
                      m_kIcons.Folder().Root().c_str());
        std::snprintf(g_pkAppPathManager->m_szUITexturePath, CAppPathManager::PATH_SIZE, "%s/Texture/",
                      m_kIcons.Folder().Root().c_str());
        WriteCommonPictures(m_kIcons);
        m_kIcons.WriteIcon("def.png", BarPng(512, 64,
                                             [](std::uint32_t uiX, std::uint32_t uiY)
                                             { return BarCellColour(uiY / 32 * 16 + uiX / 32); }));
        // Cool-down states: state n darkens the top n / 72 of its cell.
        m_kIcons.WriteTexture("cooltime.png", BarPng(512, 160,
                                                     [](std::uint32_t uiX, std::uint32_t uiY)
                                                     {
                                                         const std::uint32_t uiState = uiY / 32 * 16 + uiX / 32;
                                                         return (uiY % 32) * 72 < uiState * 32 ? 0xC0000000u
                                                                                               : 0x00000000u;
                                                     }));
        // The corner mark: a magenta block where the button sheet keeps it.
        m_kIcons.WriteTexture("button.png", BarPng(200, 400,
                                                   [](std::uint32_t uiX, std::uint32_t uiY)
                                                   {
                                                       const bool bMark =
                                                           uiX >= 111 && uiX < 122 && uiY >= 101 && uiY < 112;
                                                       return bMark ? 0xFFFF00FFu : 0x00000000u;
                                                   }));
        CreateDataRegistries();
        m_pkInven = CAppInventorySystem::GetInstance();
        new CAppQuickSlotSystem("");
        const char* const apcLists[] = {"DID_QUICKSLOTICONLIST", "DID_QUICKSLOTICONLIST1", "DID_QUICKSLOTICONLIST2"};
        for (int32_t i = 0; i < 3; ++i)
        {
            m_aspRows[i] = new UIIconArray;
            UIRect kRect;
            kRect.Set(BAR_LEFT, static_cast<std::int16_t>(ROW_TOP + i * ROW_STEP), 12 * CELL_STEP, 32);
            m_aspRows[i]->SetRect(kRect);
            ASSERT_TRUE(m_aspRows[i]->SetLayout(12, 1, 0, CELL_STEP - 32, 0));
            auto* pkLink = new UIIconArrayDataLink;
            m_aspRows[i]->SetDataLink(pkLink);
            CAppDataRegistry::GetInstance()->Find(apcLists[i])->AddObserver(pkLink);
        }
    }
    void TearDown() override
    {
        for (NiRefPtr<UIIconArray>& spRow : m_aspRows)
            spRow = nullptr;
        CAppQuickSlotSystem::DestroyInstance();
        delete m_kSkills.m_pkSkill;
        CAppInventorySystem::DestroyInstance();
        CAppItemFactory::DestroyInstance();
        DestroyDataRegistries();
        UICommonUIManager::DestroyInstance();
        UIIconManager::DestroyInstance();
        UIGLTest::TearDown();
    }
    CAppItemBase* Add(uint16_t usSerial, int32_t iKind, uint16_t usIndex, uint16_t usSlot, int32_t iAmount)
    {
        return AddBagItem(*m_pkInven, usSerial, iKind, usIndex, usSlot, iAmount);
    }
    // The bar as the demo shows it: a potion two fifths into its cooldown, linked bullets, a skill.
    void FillBar(CAppQuickSlotSystem& kBar)
    {
        CAppItemBase* pkPotion = Add(1, item_tbl_consume, 1, 0, 5);
        ASSERT_NE(pkPotion, nullptr);
        pkPotion->SetCoolTime(10.0f, 4.0f);
        ASSERT_NE(Add(2, item_tbl_bullet, 1, 1, 80), nullptr);
        m_pkInven->SetAmmoLink(0, item_tbl_bullet, 1);
        m_kSkills.m_pkSkill = new CAppActiveSkillObject(act_type_skill, 1);
        m_kSkills.m_pkSkill->SetListIndex(9);
        m_kSkills.m_pkSkill->SetLearnt(true);
        kBar.SetSet(2);
        kBar.RegisterBagItem(0, 0);
        kBar.RegisterBagItem(1, 13);
        kBar.RegisterSkill(m_kSkills.m_pkSkill, 26);
        // Sea page 2 keeps the potion at position 3 and the skill at position 5.
        kBar.SetSlotToItem(1, 87);
        kBar.SetSlotToSkill(9, 89);
    }
    // The land bar draws its three rows; at sea the extension rows are hidden and only the main row draws.
    void DrawBar(bool bLand)
    {
        for (NiRefPtr<UIIconArray>& spRow : m_aspRows)
            spRow->Update(0.0f, 0.001f);
        if (bLand)
            ASSERT_NO_FATAL_FAILURE(DrawFrame({m_aspRows[0], m_aspRows[1], m_aspRows[2]}));
        else
            ASSERT_NO_FATAL_FAILURE(DrawFrame({m_aspRows[0]}));
    }
    static std::int32_t CellX(std::int32_t iPosition) { return BAR_LEFT + iPosition * CELL_STEP; }
    static std::int32_t RowY(std::int32_t iRow) { return ROW_TOP + iRow * ROW_STEP; }

    IconFolderScope m_kIcons;
    TestFolder m_kFolder;
    ItemTableTree m_kTables{m_kFolder.Path()};
    InventoryBagServices m_kItems;
    BarSkillServices m_kSkills;
    CAppInventorySystem* m_pkInven = nullptr;
    NiRefPtr<UIIconArray> m_aspRows[3];
};

TEST_F(QuickSlotGLTest, TheLandBarShowsThreeRowsWithCooldownAndLinkMark)
{
    CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstance();
    ASSERT_NO_FATAL_FAILURE(FillBar(*pkBar));
    ASSERT_NO_FATAL_FAILURE(DrawBar(true));
    const NiTestPicture kActual = Picture();
    EXPECT_TRUE(MatchesGolden(kActual, GoldenPath("quickslot_land_bar"), 4));

    // The potion (row 0, position 0): its top is darkened by the cooldown, its bottom is not.
    const std::uint32_t uiPotionTop = kActual.At(CellX(0) + 16, RowY(0) + 2);
    const std::uint32_t uiPotionBottom = kActual.At(CellX(0) + 16, RowY(0) + 28);
    EXPECT_NE(uiPotionTop, uiPotionBottom);
    // The bullets (row 1, position 1) carry the magenta corner mark; the potion does not.
    const std::uint32_t uiMagenta = 0xFF00FFu;
    bool bBulletMark = false;
    bool bPotionMark = false;
    for (std::int32_t iY = 0; iY < 32; ++iY)
        for (std::int32_t iX = 0; iX < 32; ++iX)
        {
            bBulletMark |= (kActual.At(CellX(1) + iX, RowY(1) + iY) & 0xFFFFFFu) == uiMagenta;
            bPotionMark |= (kActual.At(CellX(0) + iX, RowY(0) + iY) & 0xFFFFFFu) == uiMagenta;
        }
    EXPECT_TRUE(bBulletMark);
    EXPECT_FALSE(bPotionMark);
    // The skill (row 2, position 2) is drawn; an empty cell beside it shows the background.
    EXPECT_NE(kActual.At(CellX(2) + 16, RowY(2) + 16), kActual.At(CellX(3) + 16, RowY(2) + 16));
}

TEST_F(QuickSlotGLTest, TheSeaBarShowsItsPageInTheMainRow)
{
    CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstance();
    ASSERT_NO_FATAL_FAILURE(FillBar(*pkBar));
    pkBar->SetMode(CAppQuickSlotSystem::MODE_SEA);
    pkBar->SetSet(2);
    ASSERT_NO_FATAL_FAILURE(DrawBar(false));
    const NiTestPicture kActual = Picture();
    EXPECT_TRUE(MatchesGolden(kActual, GoldenPath("quickslot_sea_bar"), 4));

    // Page 2 shows the potion at position 3 and the skill at position 5; position 0 is empty at sea.
    const std::uint32_t uiEmpty = kActual.At(CellX(0) + 16, RowY(0) + 16);
    EXPECT_NE(kActual.At(CellX(3) + 16, RowY(0) + 28), uiEmpty);
    EXPECT_NE(kActual.At(CellX(5) + 16, RowY(0) + 16), uiEmpty);
    EXPECT_EQ(kActual.At(CellX(4) + 16, RowY(0) + 16), uiEmpty);
}

// A toggle skill switched on draws the toggle mark over its quick slot, and still does once the bar has rebuilt its
// icons (a set change); switched off, the cell draws as before.
TEST_F(QuickSlotGLTest, ASwitchedOnToggleSkillKeepsItsMarkWhenTheBarRebuildsItsIcons)
{
    CAppQuickSlotSystem* pkBar = CAppQuickSlotSystem::GetInstance();
    ASSERT_NO_FATAL_FAILURE(FillBar(*pkBar));
    const auto SkillCell = [&]()
    {
        const NiTestPicture kPicture = Picture();
        std::vector<std::uint32_t> kPixels;
        for (std::int32_t iY = 0; iY < 32; ++iY)
            for (std::int32_t iX = 0; iX < 32; ++iX)
                kPixels.push_back(kPicture.At(CellX(2) + iX, RowY(2) + iY));
        return kPixels;
    };
    ASSERT_NO_FATAL_FAILURE(DrawBar(true));
    const std::vector<std::uint32_t> kPlain = SkillCell();

    CAppSkillObjectBase* pkSkill = m_kSkills.m_pkSkill;
    pkSkill->SetToggled(true);
    pkSkill->SetLinkToggle(true);
    pkBar->SetSkillUsable(pkSkill);
    ASSERT_NO_FATAL_FAILURE(DrawBar(true));
    EXPECT_NE(SkillCell(), kPlain);
    pkBar->SetSet(2);
    ASSERT_NO_FATAL_FAILURE(DrawBar(true));
    EXPECT_NE(SkillCell(), kPlain) << "the rebuilt icon lost the toggle mark";

    pkSkill->SetToggled(false);
    pkSkill->SetLinkToggle(false);
    pkBar->SetSkillUsable(pkSkill);
    pkBar->SetSet(2);
    ASSERT_NO_FATAL_FAILURE(DrawBar(true));
    EXPECT_EQ(SkillCell(), kPlain);
}
