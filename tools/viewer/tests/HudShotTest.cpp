// The radar drawn on the offscreen GL device over the generated mini-map: the cut around the avatar shows the
// picture at the texture coordinates the radar computes, the monster's marker and the targeted NPC's ring stand
// where the placement puts them, the arrow covers the centre and the cone turns with the camera. hudshot as a
// built program writes the same picture.
#include "HudShot.h"
#include "CAppAreaMapView.h"
#include "CAppCameraManager.h"
#include "CAppMapInfoTable.h"
#include "CAppMapViewBase.h"
#include "CAppRadarSystem.h"
#include "CAppRandomBoxSystem.h"
#include "CAppUIManager.h"
#include "CAppWorldMapSystem.h"
#include "DemoSkillTables.h"
#include "NiCamera.h"
#include "OffscreenViewer.h"
#include "TestPaths.h"
#include "UICombinationForm.h"
#include "UIExplainWindow.h"
#include "UIListControl.h"
#include "UIObjectBase.h"
#include "UIStaticImage.h"
#include "UIStaticText.h"
#include "ViewerTestPixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace
{
constexpr std::uint32_t HUD_WIDTH = 1024;
constexpr std::uint32_t HUD_HEIGHT = 768;

class HudShotTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char acFolder[] = "/tmp/hudshotXXXXXX";
        ASSERT_NE(mkdtemp(acFolder), nullptr);
        m_kFolder = acFolder;
        ASSERT_TRUE(m_kViewer.Start(HUD_WIDTH, HUD_HEIGHT)) << m_kViewer.GetError();
        std::string kError;
        ASSERT_TRUE(m_kShot.Start(m_kFolder, kError)) << kError;
    }
    void TearDown() override
    {
        m_kShot.Stop();
        m_kViewer.Stop();
        std::error_code kError;
        std::filesystem::remove_all(m_kFolder, kError);
    }
    std::string m_kFolder;
    OffscreenViewer m_kViewer;
    HudShot m_kShot;
};

TEST_F(HudShotTest, TheRadarShowsTheMapCutMarkersRingArrowAndCone)
{
    ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
    m_kShot.DrawRadar(m_kViewer.GetRenderer());
    ASSERT_TRUE(m_kViewer.EndFrame()) << m_kViewer.GetError();
    if (const char* pcShot = std::getenv("HUDSHOT_TEST_SHOT"))
        m_kViewer.SaveCapture(pcShot);

    CAppRadarSystem* pkRadar = CAppRadarSystem::GetInstance();
    const float fCX = pkRadar->GetCentreX() * HUD_WIDTH;
    const float fCY = pkRadar->GetCentreY() * HUD_HEIGHT;
    const float fS = pkRadar->GetRadarScale();
    EXPECT_NEAR(fCX, HUD_WIDTH - 81.5f, 0.01f);
    EXPECT_NEAR(fCY, 96.5f, 0.01f);

    // The map cut: 150.6 pixels of the square show 2 x 0.3536 x zoom of the picture, centred on the avatar.
    const float fU0 = (HudShot::AVATAR.x - HudShot::MAP_LEFT) / HudShot::MAP_WIDTH;
    const float fV0 = (HudShot::MAP_TOP - HudShot::AVATAR.y) / HudShot::MAP_HEIGHT;
    const float fPerPixel = 2.0f * 0.35355f * HudShot::ZOOM / (213.0f * 0.70711f);
    int iChecked = 0;
    for (const auto& [fDX, fDY] : {std::pair{-60.0f, 55.0f}, std::pair{62.0f, 50.0f}, std::pair{-58.0f, -62.0f},
                                   std::pair{20.0f, 62.0f}, std::pair{-45.0f, 5.0f}})
    {
        const float fU = fU0 + fDX * fPerPixel, fV = fV0 + fDY * fPerPixel;
        // Points within two texels of a grid line are left out: the line's edge blurs there.
        const float fTexU = fU * 256.0f, fTexV = fV * 256.0f;
        auto NearGrid = [](float f) { return std::fabs(f - 32.0f * std::round(f / 32.0f)) < 2.0f; };
        if (NearGrid(fTexU) || NearGrid(fTexV))
            continue;
        ++iChecked;
        const std::uint32_t uiPixel = m_kViewer.GetPixel(std::uint32_t(fCX + fDX), std::uint32_t(fCY + fDY));
        EXPECT_TRUE(PixelNear(uiPixel, PackPixel(HudShot::MiniMapColor(fU, fV)), 14))
            << fDX << "," << fDY << " pixel " << std::hex << uiPixel;
    }
    EXPECT_GE(iChecked, 3);
    // Outside the square: the background.
    EXPECT_EQ(m_kViewer.GetPixel(std::uint32_t(fCX - 90.0f), std::uint32_t(fCY)), 0u);

    // The monster's marker: (x - px) / Wm x S / zoom across, (py - y) / Hm x S / zoom down (no aspect).
    auto MarkerAt = [&](const NiVector3& kAt)
    {
        const float fX = fCX + (kAt.x - HudShot::AVATAR.x) / HudShot::MAP_WIDTH * fS / HudShot::ZOOM * HUD_WIDTH;
        const float fY = fCY + (HudShot::AVATAR.y - kAt.y) / HudShot::MAP_HEIGHT * fS / HudShot::ZOOM * HUD_HEIGHT;
        return std::pair{std::uint32_t(std::lround(fX)), std::uint32_t(std::lround(fY))};
    };
    const auto [uiMX, uiMY] = MarkerAt(HudShot::MONSTER);
    EXPECT_EQ(m_kViewer.GetPixel(uiMX, uiMY), PackPixel(HudShot::MONSTER_COLOR));
    // The targeted NPC: its ring lies over its marker.
    const auto [uiNX, uiNY] = MarkerAt(HudShot::NPC);
    EXPECT_EQ(m_kViewer.GetPixel(uiNX, uiNY), PackPixel(HudShot::RING_COLOR));
    EXPECT_EQ(m_kViewer.GetPixel(uiNX + 6, uiNY), PackPixel(HudShot::RING_COLOR));
    // The arrow over the centre; the cone reaches out from it along the camera's heading.
    EXPECT_EQ(m_kViewer.GetPixel(std::uint32_t(fCX), std::uint32_t(fCY)), PackPixel(HudShot::ARROW_COLOR));
    // The camera's yaw on the ground plane: psi = -atan2(dy, dx) of its view direction; the cone turns by
    // -(pi / 2 + psi).
    const NiVector3 kView = CAppCameraManager::GetInstance()->GetCurrentNiCamera()->GetWorldDirection();
    const float fCone = -(3.14159265f / 2.0f - std::atan2(kView.y, kView.x));
    // The cone's axis (0, -h) turned by the cone angle comes out as (-sin, -cos) times h x W / H pixels (the
    // rotation scales both by the aspect); 30 pixels out lies inside it.
    const float fAxisX = -std::sin(fCone), fAxisY = -std::cos(fCone);
    const float fLength = 1.0f;
    const std::uint32_t uiConeX = std::uint32_t(fCX + 30.0f * fAxisX / fLength);
    const std::uint32_t uiConeY = std::uint32_t(fCY + 30.0f * fAxisY / fLength);
    EXPECT_EQ(m_kViewer.GetPixel(uiConeX, uiConeY), PackPixel(HudShot::CONE_COLOR)) << uiConeX << "," << uiConeY;
}

TEST_F(HudShotTest, TheWorldMapShowsTheTurnedPlayerPointNpcMarkersPartyMissionAndATooltipLine)
{
    ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
    m_kShot.DrawWorldMap(m_kViewer.GetRenderer(), HudShot::eTownMap);
    ASSERT_TRUE(m_kViewer.EndFrame()) << m_kViewer.GetError();
    if (const char* pcShot = std::getenv("HUDSHOT_TEST_WORLDMAP"))
        m_kViewer.SaveCapture(pcShot);
    CAppWorldMapSystem* pkMap = CAppWorldMapSystem::GetInstance();
    ASSERT_TRUE(pkMap->IsShown());

    // The hovered weapon smith shows its mouse-over state, the guard its normal one, each 17 pixels square at the
    // transformed corner.
    auto Centre = [](const NiVector3& kAt, float fSize)
    {
        float fX = 0.0f, fY = 0.0f;
        HudShot::TownPixel(kAt, fX, fY);
        return std::pair{std::uint32_t(fX + fSize / 2.0f), std::uint32_t(fY + fSize / 2.0f)};
    };
    const auto [uiShopX, uiShopY] = Centre(HudShot::SHOP_NPC, 17.0f);
    EXPECT_EQ(m_kViewer.GetPixel(uiShopX, uiShopY), PackPixel(HudShot::NPC_HOVER_COLOR));
    const auto [uiGuardX, uiGuardY] = Centre(HudShot::GUARD_NPC, 17.0f);
    EXPECT_EQ(m_kViewer.GetPixel(uiGuardX, uiGuardY), PackPixel(HudShot::NPC_NORMAL_COLOR));
    const auto [uiPartyX, uiPartyY] = Centre(HudShot::PARTY_MEMBER, 17.0f);
    EXPECT_EQ(m_kViewer.GetPixel(uiPartyX, uiPartyY), PackPixel(HudShot::PARTY_COLOR));
    const auto [uiMissionX, uiMissionY] = Centre(HudShot::MISSION_GOAL, 17.0f);
    EXPECT_TRUE(PixelNear(m_kViewer.GetPixel(uiMissionX, uiMissionY), PackPixel(HudShot::MISSION_COLOR), 3));

    // The player point: a 32 x 8 bar centred on the avatar, turned by pi - heading (the image's aspect stretches
    // the vertical part). Points along the turned bar are white; the same distance across it is not.
    const float fCX = HudShot::IMAGE_LEFT + std::fabs(HudShot::AVATAR.x - HudShot::MAP_LEFT) *
                                                (HudShot::IMAGE_RIGHT - HudShot::IMAGE_LEFT) / HudShot::MAP_WIDTH;
    const float fCY = HudShot::IMAGE_TOP + std::fabs(HudShot::MAP_TOP - HudShot::AVATAR.y) *
                                               (HudShot::IMAGE_BOTTOM - HudShot::IMAGE_TOP) / HudShot::MAP_HEIGHT;
    const float fPhi = 3.14159265f - HudShot::AVATAR_HEADING;
    const float fAspect = float(HudShot::IMAGE_RIGHT) / HudShot::IMAGE_BOTTOM;
    auto Turned = [&](float fX, float fY)
    {
        const float fNX = fX / HUD_WIDTH, fNY = fY / HUD_HEIGHT;
        const float fTX = fNX * std::cos(fPhi) + fNY * std::sin(fPhi);
        const float fTY = fAspect * (fNY * std::cos(fPhi) - fNX * std::sin(fPhi));
        return std::pair{std::uint32_t(std::lround(fCX + fTX * HUD_WIDTH)),
                         std::uint32_t(std::lround(fCY + fTY * HUD_HEIGHT))};
    };
    for (const float fAlong : {-10.0f, 10.0f})
    {
        const auto [uiX, uiY] = Turned(fAlong, 0.0f);
        EXPECT_EQ(m_kViewer.GetPixel(uiX, uiY), PackPixel(HudShot::POINT_COLOR)) << fAlong;
        const auto [uiAcrossX, uiAcrossY] = Turned(0.0f, fAlong);
        EXPECT_NE(m_kViewer.GetPixel(uiAcrossX, uiAcrossY), PackPixel(HudShot::POINT_COLOR)) << fAlong;
    }

    // One tooltip line in the top-left corner, in the NPC line's colour (clamped to yellow), naming the smith.
    const auto& kLines = pkMap->GetCurrentView()->GetTooltipLines();
    ASSERT_EQ(kLines.size(), 1u);
    EXPECT_EQ(kLines.begin()->second.m_kText, "Weapons Weapon smith");
    std::uint32_t uiYellow = 0;
    for (std::uint32_t uiY = 0; uiY < 16; ++uiY)
        for (std::uint32_t uiX = 0; uiX < 160; ++uiX)
            uiYellow += PixelNear(m_kViewer.GetPixel(uiX, uiY), PackPixel(NiColor(1.0f, 1.0f, 0.0f)), 40) ? 1 : 0;
    EXPECT_GT(uiYellow, 20u);
    // The box behind the line: the generated "tooltip_notitle" colour beside the text.
    const auto& spLine = pkMap->GetCurrentView()->GetLineControls().at(0);
    ASSERT_NE(pkMap->GetCurrentView()->GetTooltipBox(), nullptr);
    std::uint32_t uiBox = 0;
    for (std::uint32_t uiY = 0; uiY < 12; ++uiY)
        for (std::uint32_t uiX = 0; uiX < std::uint32_t(spLine->GetRect().GetWidth()); ++uiX)
            uiBox += PixelNear(m_kViewer.GetPixel(uiX, uiY), PackPixel(HudShot::TOOLTIP_COLOR), 6) ? 1 : 0;
    EXPECT_GT(uiBox, 100u);
}

TEST_F(HudShotTest, TheSeaChartUsesTheAreaViewAndTheWorldChartDrawsNoMarkers)
{
    ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
    m_kShot.DrawWorldMap(m_kViewer.GetRenderer(), HudShot::eSeaChart);
    ASSERT_TRUE(m_kViewer.EndFrame()) << m_kViewer.GetError();
    CAppWorldMapSystem* pkMap = CAppWorldMapSystem::GetInstance();
    ASSERT_TRUE(pkMap->IsShown());
    EXPECT_EQ(pkMap->GetCurrentView(), static_cast<CAppMapViewBase*>(pkMap->GetAreaView()));

    ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
    m_kShot.DrawWorldMap(m_kViewer.GetRenderer(), HudShot::eWorldChart);
    ASSERT_TRUE(m_kViewer.EndFrame()) << m_kViewer.GetError();
    EXPECT_STREQ(pkMap->GetShownMapName(), "map_as1");
    // The chart is shown without setting a view up; the closed view holds no record.
    ASSERT_NE(pkMap->GetCurrentView(), nullptr);
    EXPECT_EQ(pkMap->GetCurrentView()->GetMapInfo(), nullptr);
    // The chart's picture fills the image control; no NPC marker is drawn over it.
    const auto [uiX, uiY] =
        std::pair{std::uint32_t(HudShot::IMAGE_LEFT + 100), std::uint32_t(HudShot::IMAGE_TOP + 100)};
    EXPECT_NE(m_kViewer.GetPixel(uiX, uiY), 0u);
    float fX = 0.0f, fY = 0.0f;
    HudShot::TownPixel(HudShot::GUARD_NPC, fX, fY);
    EXPECT_NE(m_kViewer.GetPixel(std::uint32_t(fX + 8), std::uint32_t(fY + 8)), PackPixel(HudShot::NPC_NORMAL_COLOR));
}

TEST(HudShotProgramTest, HudshotWritesTheRadarWorldMapAndWindowPictures)
{
    const std::string kTool = TestPath("HUDSHOT_PATH", "build:tools/hudshot");
    const char* pcTool = kTool.c_str();
    char acFolder[] = "/tmp/hudshotoutXXXXXX";
    ASSERT_NE(mkdtemp(acFolder), nullptr);
    const std::string kCommand = std::string(pcTool) + " --out " + acFolder + " --size 640x480 > /dev/null 2>&1";
    EXPECT_EQ(std::system(kCommand.c_str()), 0) << kCommand;
    for (const char* pcPicture :
         {"radar.png", "worldmap.png", "worldmap-chart.png", "worldmap-sea.png", "inventory.png", "inventory-views.png",
          "character.png", "ship.png", "target.png", "skills.png", "equipview.png", "shippopup.png",
          "tooltip-weapon.png", "quickslot-land.png", "quickslot-sea.png", "inventory-equipment.png",
          "inventory-commerce.png", "loot.png", "tooltip-ring.png", "tooltip-shell.png", "tooltip-pet.png",
          "tooltip-skill.png", "leveltrial-result.png", "randombox.png",
          "banner-win.png", "buffs.png", "quiz.png", "skills-pet.png"})
    {
        const std::filesystem::path kPicture = std::filesystem::path(acFolder) / pcPicture;
        ASSERT_TRUE(std::filesystem::exists(kPicture)) << pcPicture;
        EXPECT_GT(std::filesystem::file_size(kPicture), 100u);
    }
    std::error_code kError;
    std::filesystem::remove_all(acFolder, kError);
}
} // namespace

namespace
{
// The rows of the capture holding light text pixels (every channel above 200) between x0 and x1, in bands: each
// band is a run of rows with text, as (first row, last row).
std::vector<std::pair<int, int>> TextBands(const OffscreenViewer& kViewer, int iX0, int iX1, int& iLeft, int& iRight)
{
    std::vector<std::pair<int, int>> kBands;
    iLeft = iX1;
    iRight = iX0;
    for (int y = 0; y < int(HUD_HEIGHT); ++y)
    {
        bool bText = false;
        for (int x = iX0; x < iX1; ++x)
        {
            const std::uint32_t ui = kViewer.GetPixel(x, y);
            if (((ui >> 16) & 0xFF) > 200 && ((ui >> 8) & 0xFF) > 200 && (ui & 0xFF) > 200)
            {
                bText = true;
                iLeft = std::min(iLeft, x);
                iRight = std::max(iRight, x);
            }
        }
        if (!bText)
            continue;
        if (!kBands.empty() && kBands.back().second == y - 1)
            kBands.back().second = y;
        else
            kBands.emplace_back(y, y);
    }
    return kBands;
}

TEST_F(HudShotTest, ScreenMessagesDrawTheirLinesWhereTheLayoutPutsThem)
{
    // The area name 300 pixels above the screen centre with its discovery line right below; the countdown's two
    // lines at 30 % of the height and 42 pixels lower. Both centred.
    const struct
    {
        HudShot::ScreenMessageShot m_eShot;
        int m_iFirstTop, m_iFirstBottom, m_iSecondTop, m_iSecondBottom;
    } akCases[] = {
        {HudShot::eAreaName, 76, 94, 88, 108},
        {HudShot::eCountdown, 228, 246, 270, 290},
    };
    for (const auto& kCase : akCases)
    {
        ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.2f, 0.25f, 0.3f)));
        m_kShot.DrawScreenMessage(m_kViewer.GetRenderer(), kCase.m_eShot);
        ASSERT_TRUE(m_kViewer.EndFrame()) << m_kViewer.GetError();
        int iLeft = 0, iRight = 0;
        const auto kBands = TextBands(m_kViewer, 0, int(HUD_WIDTH), iLeft, iRight);
        ASSERT_EQ(kBands.size(), 2u) << int(kCase.m_eShot);
        EXPECT_GE(kBands[0].first, kCase.m_iFirstTop);
        EXPECT_LE(kBands[0].second, kCase.m_iFirstBottom);
        EXPECT_GE(kBands[1].first, kCase.m_iSecondTop);
        EXPECT_LE(kBands[1].second, kCase.m_iSecondBottom);
        // Centred: the text spans both sides of the middle about equally.
        EXPECT_NEAR((iLeft + iRight) / 2.0, HUD_WIDTH / 2.0, 6.0) << int(kCase.m_eShot);
    }
}
} // namespace

namespace
{
// The demo layouts' windows drawn with the demo character: each gauge fills its field to the value's share, the
// backdrops stand where the layouts put the windows, and the inventory shows one window or its separate views.
const UIRect* ScreenRectOf(const char* pcName)
{
    const UIObjectBase* pkObject = CAppUIManager::GetInstance()->FindObject(pcName);
    return pkObject ? &pkObject->GetScreenRect() : nullptr;
}

TEST_F(HudShotTest, TheWindowsGaugesFillToTheDemoCharactersValues)
{
    struct Case
    {
        HudShot::WindowShot m_eShot;
        const char* m_pcBar;
        float m_fShare;
    } const akCases[] = {
        {HudShot::eCharacter, "UID_LAND_GAGEBARANIMATION_HP", float(HudShot::HP) / HudShot::MAX_HP},
        {HudShot::eCharacter, "UID_LAND_GAGEBARANIMATION_MP", float(HudShot::ACT) / HudShot::MAX_ACT},
        {HudShot::eShip, "UID_SHIPINFO_DURA_BAR", float(HudShot::HULL) / HudShot::MAX_HULL},
        {HudShot::eShip, "UID_SHIPINFO_ENERGY_BAR", float(HudShot::ENERGY) / HudShot::MAX_ENERGY},
        {HudShot::eTarget, "UID_TARGETPC_HPBAR", float(HudShot::TARGET_HP) / HudShot::TARGET_MAX_HP},
        {HudShot::eSkills, "UID_CASTINGBAR", HudShot::CAST_ELAPSED / HudShot::CAST_SECONDS},
    };
    for (const Case& kCase : akCases)
    {
        ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
        m_kShot.DrawWindows(m_kViewer.GetRenderer(), kCase.m_eShot);
        ASSERT_TRUE(m_kViewer.EndFrame()) << m_kViewer.GetError();
        const UIRect* pkBar = ScreenRectOf(kCase.m_pcBar);
        ASSERT_NE(pkBar, nullptr) << kCase.m_pcBar;
        const float fWidth = float(pkBar->GetWidth());
        // Sampled at the bar's last row, below the value texts drawn over it.
        const std::uint32_t uiY = std::uint32_t(pkBar->m_sBottom - 2);
        const std::uint32_t uiFilled = std::uint32_t(pkBar->m_sLeft + fWidth * kCase.m_fShare - 4.0f);
        const std::uint32_t uiEmpty = std::uint32_t(pkBar->m_sLeft + fWidth * kCase.m_fShare + 4.0f);
        EXPECT_TRUE(PixelNear(m_kViewer.GetPixel(uiFilled, uiY), PackPixel(HudShot::GAUGE_COLOR)))
            << kCase.m_pcBar << std::hex << " " << m_kViewer.GetPixel(uiFilled, uiY);
        EXPECT_TRUE(PixelNear(m_kViewer.GetPixel(uiEmpty, uiY), PackPixel(HudShot::FIELD_COLOR)))
            << kCase.m_pcBar << std::hex << " " << m_kViewer.GetPixel(uiEmpty, uiY);
        // The window's backdrop beside the gauge.
        EXPECT_TRUE(
            PixelNear(m_kViewer.GetPixel(std::uint32_t(pkBar->m_sRight + 2), uiY), PackPixel(HudShot::PANEL_COLOR)))
            << kCase.m_pcBar;
    }
}

TEST_F(HudShotTest, TheInventoryShowsOneWindowOrItsSeparateViews)
{
    // A point on each view's backdrop left of its controls, and the first row below the second view's top that
    // the third view does not cover.
    auto Backdrop = [](const char* pcView)
    {
        const UIRect* pkRect = ScreenRectOf(pcView);
        return pkRect ? std::pair{std::uint32_t(pkRect->m_sLeft + 3), std::uint32_t(pkRect->m_sTop + 10)}
                      : std::pair{0u, 0u};
    };
    const NiColor kClear(0.0f, 0.0f, 0.0f);
    const std::uint32_t uiPanel = PackPixel(HudShot::PANEL_COLOR);
    for (HudShot::WindowShot eShot : {HudShot::eInventory, HudShot::eInventoryViews})
    {
        ASSERT_TRUE(m_kViewer.BeginFrame(kClear));
        m_kShot.DrawWindows(m_kViewer.GetRenderer(), eShot);
        ASSERT_TRUE(m_kViewer.EndFrame()) << m_kViewer.GetError();
        const bool bViews = eShot == HudShot::eInventoryViews;
        const auto [uiFirstX, uiFirstY] = Backdrop("UID_CHARINVENVIEW");
        EXPECT_TRUE(PixelNear(m_kViewer.GetPixel(uiFirstX, uiFirstY), uiPanel)) << bViews;
        const auto [uiSecondX, uiSecondY] = Backdrop("UID_CHARINVEN2VIEW");
        EXPECT_EQ(PixelNear(m_kViewer.GetPixel(uiSecondX, uiSecondY), uiPanel), bViews);
        // The fourth view is open (its tab) but not checked: never drawn.
        const UIRect* pkFourth = ScreenRectOf("UID_CHARINVEN4VIEW");
        ASSERT_NE(pkFourth, nullptr);
        EXPECT_EQ(m_kViewer.GetPixel(std::uint32_t(pkFourth->m_sLeft + 3), std::uint32_t(pkFourth->m_sBottom - 3)), 0u);
        // One window turns to its second page: that tab's check box shows its "on" half, the first tab's its "off".
        if (!bViews)
        {
            const UIRect* pkTab1 = ScreenRectOf("UID_CHARINVEN1_CREATE_BT");
            const UIRect* pkTab2 = ScreenRectOf("UID_CHARINVEN2_CREATE_BT");
            ASSERT_TRUE(pkTab1 && pkTab2);
            EXPECT_TRUE(
                PixelNear(m_kViewer.GetPixel(std::uint32_t(pkTab1->m_sLeft + 8), std::uint32_t(pkTab1->m_sTop + 8)),
                          PackPixel(HudShot::FIELD_COLOR)));
            EXPECT_TRUE(
                PixelNear(m_kViewer.GetPixel(std::uint32_t(pkTab2->m_sLeft + 8), std::uint32_t(pkTab2->m_sTop + 8)),
                          PackPixel(HudShot::GAUGE_COLOR)));
        }
        if (const char* pcShot = std::getenv(bViews ? "HUDSHOT_TEST_INVENTORY_VIEWS" : "HUDSHOT_TEST_INVENTORY"))
            m_kViewer.SaveCapture(pcShot);
    }
}

// The answer opens the equipment view 4 pixels right of and below the pointer, its backdrop there and beyond; its
// title, the player's name, drawn in the title's yellow.
TEST_F(HudShotTest, TheEquipmentViewOpensBesideThePointerTitledWithThePlayersName)
{
    ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
    m_kShot.DrawWindows(m_kViewer.GetRenderer(), HudShot::eEquipView);
    ASSERT_TRUE(m_kViewer.EndFrame()) << m_kViewer.GetError();
    if (const char* pcShot = std::getenv("HUDSHOT_TEST_EQUIPVIEW"))
        m_kViewer.SaveCapture(pcShot);
    const UIRect* pkWindow = ScreenRectOf("UID_USER_EQUIP_VIEW");
    ASSERT_NE(pkWindow, nullptr);
    EXPECT_EQ(pkWindow->m_sLeft, HudShot::EQUIP_POINTER_X + 4);
    EXPECT_EQ(pkWindow->m_sTop, HudShot::EQUIP_POINTER_Y + 4);
    const std::uint32_t uiPanel = PackPixel(HudShot::PANEL_COLOR);
    EXPECT_TRUE(PixelNear(m_kViewer.GetPixel(std::uint32_t(pkWindow->m_sLeft + 2), std::uint32_t(pkWindow->m_sTop + 2)),
                          uiPanel));
    EXPECT_TRUE(PixelNear(
        m_kViewer.GetPixel(std::uint32_t(pkWindow->m_sRight - 3), std::uint32_t(pkWindow->m_sBottom - 3)), uiPanel));
    // Outside the window, left of the pointer: the cleared screen.
    EXPECT_EQ(m_kViewer.GetPixel(std::uint32_t(HudShot::EQUIP_POINTER_X - 10), std::uint32_t(pkWindow->m_sTop + 10)),
              0u);
    const UIRect* pkTitle = ScreenRectOf("UID_USER_EQUIP_VIEW_TITLE");
    ASSERT_NE(pkTitle, nullptr);
    int iYellow = 0;
    for (std::int32_t iY = pkTitle->m_sTop; iY < pkTitle->m_sBottom; ++iY)
        for (std::int32_t iX = pkTitle->m_sLeft; iX < pkTitle->m_sRight; ++iX)
        {
            const std::uint32_t uiPixel = m_kViewer.GetPixel(std::uint32_t(iX), std::uint32_t(iY));
            iYellow += ((uiPixel >> 16) & 0xFF) > 180 && ((uiPixel >> 8) & 0xFF) > 150 && (uiPixel & 0xFF) < 140;
        }
    // "Wanderer" in the title's font: some fifty text pixels.
    EXPECT_GT(iYellow, 25);
    // The title's text is the name of the player the answer named.
    const UIStaticText* pkText =
        static_cast<const UIStaticText*>(CAppUIManager::GetInstance()->FindObject("UID_USER_EQUIP_VIEW_TITLE"));
    ASSERT_NE(pkText->GetText(), nullptr);
    EXPECT_STREQ(pkText->GetText(), HudShot::EQUIP_PLAYER_NAME);
}
} // namespace

namespace
{
// The pixel at (x, y) of an object's screen rectangle.
std::uint32_t PixelIn(const OffscreenViewer& kViewer, const char* pcName, std::int32_t iX, std::int32_t iY)
{
    const UIRect* pkRect = ScreenRectOf(pcName);
    return pkRect ? kViewer.GetPixel(std::uint32_t(pkRect->m_sLeft + iX), std::uint32_t(pkRect->m_sTop + iY)) : 0xDEADu;
}

// The popup of the owned ship: the hull's icon in part position 12 over its silhouette cell, the other positions
// showing their empty cells.
TEST_F(HudShotTest, TheShipPopupShowsTheHullOverTheSilhouetteCells)
{
    ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
    m_kShot.DrawWindows(m_kViewer.GetRenderer(), HudShot::eShipPopup);
    ASSERT_TRUE(m_kViewer.EndFrame()) << m_kViewer.GetError();
    if (const char* pcShot = std::getenv("HUDSHOT_TEST_POPUP"))
        m_kViewer.SaveCapture(pcShot);
    for (std::int32_t i = 0; i < 13; ++i)
    {
        const std::uint32_t uiPixel =
            PixelIn(m_kViewer, "UID_SELECTSHIP_PARTITEM_ICONSET", 2 + 38 * (i % 7) + 5, 2 + 38 * (i / 7) + 5);
        EXPECT_TRUE(PixelNear(uiPixel, PackPixel(i == 12 ? HudShot::ICON_COLOR : HudShot::SILHOUETTE_COLOR)))
            << i << std::hex << " " << uiPixel;
    }
    // The popup stands where its layout puts it, on its backdrop.
    EXPECT_TRUE(PixelNear(PixelIn(m_kViewer, "UID_SHIPINFO_VIEW", 3, 3), PackPixel(HudShot::PANEL_COLOR)));
}

// The quick-slot bar's cells by row and position: the pixel a few pixels into the cell from its corner.
std::uint32_t BarPixel(const OffscreenViewer& kViewer, std::int32_t iRow, std::int32_t iPosition, std::int32_t iX,
                       std::int32_t iY)
{
    std::int32_t iLeft = 0, iTop = 0;
    HudShot::GetBarCell(iRow, iPosition, iLeft, iTop);
    return kViewer.GetPixel(std::uint32_t(iLeft + iX), std::uint32_t(iTop + iY));
}

bool CellHas(const OffscreenViewer& kViewer, std::int32_t iRow, std::int32_t iPosition, const NiColor& kColor)
{
    for (std::int32_t iY = 0; iY < 32; ++iY)
        for (std::int32_t iX = 0; iX < 32; ++iX)
            if (PixelNear(BarPixel(kViewer, iRow, iPosition, iX, iY), PackPixel(kColor)))
                return true;
    return false;
}

TEST_F(HudShotTest, TheQuickSlotBarShowsThreeLandRowsAndTheSeaPage)
{
    ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
    m_kShot.DrawWindows(m_kViewer.GetRenderer(), HudShot::eQuickSlotLand);
    ASSERT_TRUE(m_kViewer.EndFrame()) << m_kViewer.GetError();
    if (const char* pcShot = std::getenv("HUDSHOT_TEST_QUICKSLOT_LAND"))
        m_kViewer.SaveCapture(pcShot);
    // The potion: its bottom shows the icon, its top is darkened by the cooldown sweep.
    EXPECT_TRUE(PixelNear(BarPixel(m_kViewer, 0, 0, 16, 28), PackPixel(HudShot::ICON_COLOR)));
    EXPECT_FALSE(PixelNear(BarPixel(m_kViewer, 0, 0, 16, 2), PackPixel(HudShot::ICON_COLOR)));
    // The bullets on row 1 carry the link's corner mark; the potion does not.
    EXPECT_TRUE(CellHas(m_kViewer, 1, 1, HudShot::ICON_COLOR));
    EXPECT_TRUE(CellHas(m_kViewer, 1, 1, HudShot::BAR_MARK_COLOR));
    EXPECT_FALSE(CellHas(m_kViewer, 0, 0, HudShot::BAR_MARK_COLOR));
    // The skill on row 2; the cell beside it is empty; a fourth row is not shown.
    EXPECT_TRUE(PixelNear(BarPixel(m_kViewer, 2, 2, 16, 16), PackPixel(HudShot::BAR_SKILL_COLOR)));
    EXPECT_FALSE(CellHas(m_kViewer, 2, 3, HudShot::BAR_SKILL_COLOR));
    EXPECT_FALSE(CellHas(m_kViewer, 2, 3, HudShot::ICON_COLOR));

    ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
    m_kShot.DrawWindows(m_kViewer.GetRenderer(), HudShot::eQuickSlotSea);
    ASSERT_TRUE(m_kViewer.EndFrame()) << m_kViewer.GetError();
    if (const char* pcShot = std::getenv("HUDSHOT_TEST_QUICKSLOT_SEA"))
        m_kViewer.SaveCapture(pcShot);
    // Page 2 in the main row: the potion at position 3, the skill at 5, nothing at 0; no extension rows at sea.
    EXPECT_TRUE(PixelNear(BarPixel(m_kViewer, 0, 3, 16, 28), PackPixel(HudShot::ICON_COLOR)));
    EXPECT_TRUE(PixelNear(BarPixel(m_kViewer, 0, 5, 16, 16), PackPixel(HudShot::BAR_SKILL_COLOR)));
    EXPECT_FALSE(CellHas(m_kViewer, 0, 0, HudShot::ICON_COLOR));
    EXPECT_FALSE(CellHas(m_kViewer, 1, 1, HudShot::ICON_COLOR));
    EXPECT_FALSE(CellHas(m_kViewer, 2, 2, HudShot::BAR_SKILL_COLOR));
}
} // namespace

namespace
{
// The pixel at (x, y) of a list row's rectangle.
std::uint32_t PixelInRow(const OffscreenViewer& kViewer, const char* pcList, std::uint32_t uiRow, std::int32_t iX,
                         std::int32_t iY)
{
    const auto* pkList = NiCastTo<UIListControl>(CAppUIManager::GetInstance()->FindObject(pcList));
    const UIRect* pkRow = pkList ? pkList->GetRowRect(uiRow) : nullptr;
    if (!pkRow)
        return 0xDEADu;
    const UIRect& kList = pkList->GetScreenRect();
    return kViewer.GetPixel(std::uint32_t(kList.m_sLeft + pkRow->m_sLeft + iX),
                            std::uint32_t(kList.m_sTop + pkRow->m_sTop + iY));
}

// Light text pixels (the rows' texts are drawn white) in the price column of a goods row.
int PriceTextPixels(const OffscreenViewer& kViewer, std::uint32_t uiRow)
{
    int iCount = 0;
    for (std::int32_t iY = 2; iY < 20; ++iY)
        for (std::int32_t iX = 140; iX < 214; ++iX)
        {
            const std::uint32_t ui = PixelInRow(kViewer, "UID_COMMERCEITEMLIST", uiRow, iX, iY);
            iCount += ((ui >> 16) & 0xFF) > 200 && ((ui >> 8) & 0xFF) > 200 && (ui & 0xFF) > 200;
        }
    return iCount;
}

// The first view on its first page: the gun worn in slot 4 and the bullets linked to set 0 in its empty slot 5,
// both goods with their icons in the two usable rows of the goods list (the third row empty), and the owned ship's
// hull in the first ship row. The port's prices appear in the goods rows once the shop hands them over.
TEST_F(HudShotTest, TheFirstViewShowsTheGunLinkedBulletsGoodsAndShipThenThePortsPrices)
{
    ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
    m_kShot.DrawWindows(m_kViewer.GetRenderer(), HudShot::eEquipPanel);
    ASSERT_TRUE(m_kViewer.EndFrame()) << m_kViewer.GetError();
    if (const char* pcShot = std::getenv("HUDSHOT_TEST_EQUIPMENT"))
        m_kViewer.SaveCapture(pcShot);
    const std::uint32_t uiIcon = PackPixel(HudShot::ICON_COLOR);
    const std::uint32_t uiField = PackPixel(HudShot::FIELD_COLOR);
    // Equipment cells: slot 4 at (148, 4), slot 5 at (184, 4), the empty slot 6 at (4, 40).
    EXPECT_TRUE(PixelNear(PixelIn(m_kViewer, "UID_CHARINVEN_ICONSET", 148 + 8, 4 + 8), uiIcon));
    EXPECT_TRUE(PixelNear(PixelIn(m_kViewer, "UID_CHARINVEN_ICONSET", 184 + 8, 4 + 8), uiIcon));
    EXPECT_TRUE(PixelNear(PixelIn(m_kViewer, "UID_CHARINVEN_ICONSET", 4 + 8, 40 + 8), uiField));
    // Goods rows: the icon cell at (2, 1) of the two usable rows; the third row holds no good.
    for (std::uint32_t uiRow = 0; uiRow < 2; ++uiRow)
    {
        EXPECT_TRUE(PixelNear(PixelInRow(m_kViewer, "UID_COMMERCEITEMLIST", uiRow, 2 + 6, 1 + 6), uiIcon)) << uiRow;
        EXPECT_TRUE(PixelNear(PixelInRow(m_kViewer, "UID_COMMERCEITEMLIST", uiRow, 26, 20), uiField)) << uiRow;
        EXPECT_EQ(PriceTextPixels(m_kViewer, uiRow), 0) << "no port prices yet";
    }
    EXPECT_FALSE(PixelNear(PixelInRow(m_kViewer, "UID_COMMERCEITEMLIST", 2, 2 + 6, 1 + 6), uiIcon)) << "no third good";
    // The ship row: its hull's icon at (6, 3) on the row's backdrop.
    EXPECT_TRUE(PixelNear(PixelInRow(m_kViewer, "UID_HAVEASHIP_LIST", 0, 6 + 8, 3 + 8), uiIcon));
    EXPECT_TRUE(PixelNear(PixelInRow(m_kViewer, "UID_HAVEASHIP_LIST", 0, 40, 36), uiField));

    ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
    m_kShot.DrawWindows(m_kViewer.GetRenderer(), HudShot::eCommercePrices);
    ASSERT_TRUE(m_kViewer.EndFrame()) << m_kViewer.GetError();
    if (const char* pcShot = std::getenv("HUDSHOT_TEST_COMMERCE"))
        m_kViewer.SaveCapture(pcShot);
    for (std::uint32_t uiRow = 0; uiRow < 2; ++uiRow)
        EXPECT_GT(PriceTextPixels(m_kViewer, uiRow), 10) << uiRow;
    EXPECT_EQ(PriceTextPixels(m_kViewer, 2), 0);
}

// The weapon's information window stands in its frame picture: the gold edge at its corner, the dark middle
// inside, never the missing picture's colour.
TEST_F(HudShotTest, TheWeaponTooltipStandsInItsGoldFrame)
{
    ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
    m_kShot.DrawWindows(m_kViewer.GetRenderer(), HudShot::eItemTooltip);
    ASSERT_TRUE(m_kViewer.EndFrame()) << m_kViewer.GetError();
    if (const char* pcShot = std::getenv("HUDSHOT_TEST_TOOLTIP"))
        m_kViewer.SaveCapture(pcShot);
    UIExplainWindow* pkWindow = m_kShot.GetTooltipWindow();
    ASSERT_NE(pkWindow, nullptr);
    ASSERT_NE(pkWindow->GetForm(), nullptr);
    const UIRect& kRect = pkWindow->GetForm()->GetScreenRect();
    ASSERT_GT(kRect.GetWidth(), 2 * std::int32_t(HudShot::TIP_EDGE_SIZE));
    // Left of the icon at the screen's right edge.
    EXPECT_LE(kRect.m_sRight, HudShot::TIP_ICON_X);
    const std::uint32_t uiEdge = PackPixel(HudShot::TIP_EDGE_COLOR);
    const std::uint32_t uiMiddle = PackPixel(HudShot::TIP_MIDDLE_COLOR);
    for (const auto& [iX, iY] : {std::pair{2, 2}, std::pair{kRect.GetWidth() - 3, kRect.GetHeight() - 3}})
        EXPECT_TRUE(
            PixelNear(m_kViewer.GetPixel(std::uint32_t(kRect.m_sLeft + iX), std::uint32_t(kRect.m_sTop + iY)), uiEdge))
            << iX << "," << iY;
    EXPECT_TRUE(PixelNear(m_kViewer.GetPixel(std::uint32_t(kRect.m_sRight - 10), std::uint32_t(kRect.m_sBottom - 10)),
                          uiMiddle));
}

// The information window's gold edge at its top-left and bottom-right corners.
void ExpectGoldFramed(const OffscreenViewer& kViewer, const UIRect& kRect, const char* pcWhich)
{
    const std::uint32_t uiEdge = PackPixel(HudShot::TIP_EDGE_COLOR);
    for (const auto& [iX, iY] : {std::pair{2, 2}, std::pair{kRect.GetWidth() - 3, kRect.GetHeight() - 3}})
        EXPECT_TRUE(
            PixelNear(kViewer.GetPixel(std::uint32_t(kRect.m_sLeft + iX), std::uint32_t(kRect.m_sTop + iY)), uiEdge))
            << pcWhich << " " << iX << "," << iY;
}

// Pixels of a red text line inside a rectangle.
int RedPixelsIn(const OffscreenViewer& kViewer, const UIRect& kRect)
{
    int iRed = 0;
    for (std::int32_t iY = kRect.m_sTop; iY < kRect.m_sBottom; ++iY)
        for (std::int32_t iX = kRect.m_sLeft; iX < kRect.m_sRight; ++iX)
        {
            const std::uint32_t uiPixel = kViewer.GetPixel(std::uint32_t(iX), std::uint32_t(iY));
            iRed += ((uiPixel >> 16) & 0xFF) > 180 && ((uiPixel >> 8) & 0xFF) < 70 && (uiPixel & 0xFF) < 70;
        }
    return iRed;
}

// A ring hovered at the screen's right edge: its window and the two worn rings' windows stand side by side left
// of the icon, each in its frame.
TEST_F(HudShotTest, TheRingTooltipShowsBothWornRingsBesideIt)
{
    ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
    m_kShot.DrawWindows(m_kViewer.GetRenderer(), HudShot::eRingTooltip);
    ASSERT_TRUE(m_kViewer.EndFrame()) << m_kViewer.GetError();
    if (const char* pcShot = std::getenv("HUDSHOT_TEST_RING"))
        m_kViewer.SaveCapture(pcShot);
    std::vector<UIRect> kRects;
    for (std::int32_t iWindow = 0; iWindow < 3; ++iWindow)
    {
        UIExplainWindow* pkWindow = m_kShot.GetTooltipWindow(iWindow);
        ASSERT_TRUE(pkWindow && pkWindow->IsShown() && pkWindow->GetForm()) << iWindow;
        kRects.push_back(pkWindow->GetForm()->GetScreenRect());
        ASSERT_GT(kRects.back().GetWidth(), 2 * std::int32_t(HudShot::TIP_EDGE_SIZE)) << iWindow;
        EXPECT_LE(kRects.back().m_sRight, HudShot::TIP_ICON_X) << iWindow;
        ExpectGoldFramed(m_kViewer, kRects.back(), iWindow == 0 ? "ring" : "worn ring");
    }
    // Side by side: the worn rings further left than the hovered one, none over another.
    EXPECT_LE(kRects[2].m_sRight, kRects[0].m_sLeft);
    EXPECT_LE(kRects[1].m_sRight, kRects[2].m_sLeft);

    // The knife afterwards compares with nothing: the worn rings' windows are gone.
    ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
    m_kShot.DrawWindows(m_kViewer.GetRenderer(), HudShot::eItemTooltip);
    ASSERT_TRUE(m_kViewer.EndFrame()) << m_kViewer.GetError();
    EXPECT_FALSE(m_kShot.GetTooltipWindow(1)->IsShown());
    EXPECT_FALSE(m_kShot.GetTooltipWindow(2)->IsShown());
}

// The shell bundle's window grows by its price line while the shop's buy window is open.
TEST_F(HudShotTest, TheShellTooltipShowsTheBundlePriceOnlyWhileTheShopSells)
{
    std::int32_t aiHeights[2] = {};
    for (const bool bOpen : {true, false})
    {
        m_kShot.SetTooltipShopOpen(bOpen);
        ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
        m_kShot.DrawWindows(m_kViewer.GetRenderer(), HudShot::eShellTooltip);
        ASSERT_TRUE(m_kViewer.EndFrame()) << m_kViewer.GetError();
        if (const char* pcShot = std::getenv("HUDSHOT_TEST_SHELL"); pcShot && bOpen)
            m_kViewer.SaveCapture(pcShot);
        UIExplainWindow* pkWindow = m_kShot.GetTooltipWindow();
        ASSERT_TRUE(pkWindow && pkWindow->IsShown() && pkWindow->GetForm());
        const UIRect& kRect = pkWindow->GetForm()->GetScreenRect();
        ExpectGoldFramed(m_kViewer, kRect, bOpen ? "shop open" : "shop closed");
        aiHeights[bOpen ? 0 : 1] = kRect.GetHeight();
    }
    EXPECT_GE(aiHeights[0] - aiHeights[1], 12) << "the price line";
}

// What the player lacks shows red: the dead pet's state line; the skill's swords while a gun is held (and its ship
// class on land).
TEST_F(HudShotTest, ThePetAndSkillTooltipsShowWhatIsNotMetInRed)
{
    for (const auto& [eShot, pcVariable] :
         {std::pair{HudShot::ePetTooltip, "HUDSHOT_TEST_PET"}, std::pair{HudShot::eSkillTooltip, "HUDSHOT_TEST_SKILL"}})
    {
        ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
        m_kShot.DrawWindows(m_kViewer.GetRenderer(), eShot);
        ASSERT_TRUE(m_kViewer.EndFrame()) << m_kViewer.GetError();
        if (const char* pcShot = std::getenv(pcVariable))
            m_kViewer.SaveCapture(pcShot);
        UIExplainWindow* pkWindow = m_kShot.GetTooltipWindow();
        ASSERT_TRUE(pkWindow && pkWindow->IsShown() && pkWindow->GetForm()) << pcVariable;
        const UIRect& kRect = pkWindow->GetForm()->GetScreenRect();
        // More than the name line: the builder wrote the body.
        EXPECT_GT(kRect.GetHeight(), 60) << pcVariable;
        EXPECT_LE(kRect.m_sRight, HudShot::TIP_ICON_X) << pcVariable;
        ExpectGoldFramed(m_kViewer, kRect, pcVariable);
        EXPECT_GT(RedPixelsIn(m_kViewer, kRect), 10) << pcVariable;
    }
}
} // namespace

namespace
{
std::uint32_t SkillIconPixel(std::uint8_t ucTable)
{
    const std::uint8_t* pucColour = DemoSkillTables::ICON_COLOURS[ucTable];
    return (std::uint32_t(pucColour[0]) << 16) | (std::uint32_t(pucColour[1]) << 8) | pucColour[2];
}

// The "+" text's yellow pixels inside an object's rectangle (0 when it does not exist).
int YellowPixelsIn(const OffscreenViewer& kViewer, const char* pcName)
{
    const UIRect* pkRect = ScreenRectOf(pcName);
    if (!pkRect)
        return 0;
    int iYellow = 0;
    for (std::int32_t iY = pkRect->m_sTop; iY < pkRect->m_sBottom; ++iY)
        for (std::int32_t iX = pkRect->m_sLeft; iX < pkRect->m_sRight; ++iX)
        {
            const std::uint32_t uiPixel = kViewer.GetPixel(std::uint32_t(iX), std::uint32_t(iY));
            iYellow += ((uiPixel >> 16) & 0xFF) > 180 && ((uiPixel >> 8) & 0xFF) > 150 && (uiPixel & 0xFF) < 140;
        }
    return iYellow;
}

// The demo character's skill window: the warrior tree and the sea tree show the learnt skills' icons in the
// tables' colours (white tint) where their list positions put them and nothing of them elsewhere, the shared
// passive skill without the in-use mark; a "+" stands
// beside a learnt land skill below its maximum level, none beside the skill at its maximum or an unlearnt one; the
// sea tree's own buttons follow the same rule.
TEST_F(HudShotTest, TheSkillWindowShowsTheDemoCharactersLearntSkillsAndTheirLevelUpButtons)
{
    ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
    m_kShot.DrawWindows(m_kViewer.GetRenderer(), HudShot::eSkills);
    ASSERT_TRUE(m_kViewer.EndFrame()) << m_kViewer.GetError();
    if (const char* pcShot = std::getenv("HUDSHOT_TEST_SKILLS"))
        m_kViewer.SaveCapture(pcShot);
    ASSERT_TRUE(CAppUIManager::GetInstance()->FindObject("UID_WARRIOR_COMBATSKILL_TREE")->IsShow());
    struct Cell
    {
        const char* m_pcIconSet;
        std::int32_t m_iColumns;
        std::int32_t m_iPosition;
        std::uint8_t m_ucTable; // 255: not learnt
    } const akCells[] = {
        {"UID_WARRIOR_COMBATSKILL_ICONSET", 6, 0, 0},    {"UID_WARRIOR_COMBATSKILL_ICONSET", 6, 2, 0},
        {"UID_WARRIOR_COMBATSKILL_ICONSET", 6, 20, 0},   {"UID_WARRIOR_COMBATSKILL_ICONSET", 6, 4, 255},
        {"UID_WARRIOR_COMBATSKILL_ICONSET", 6, 29, 255}, {"UID_SEA_COMBATSKILL_ICONSET", 8, 0, 2},
        {"UID_SEA_COMBATSKILL_ICONSET", 8, 5, 2},        {"UID_SEA_COMBATSKILL_ICONSET", 8, 2, 255},
    };
    for (const Cell& kCell : akCells)
    {
        const std::uint32_t uiPixel =
            PixelIn(m_kViewer, kCell.m_pcIconSet, 50 * (kCell.m_iPosition % kCell.m_iColumns) + 16,
                    36 * (kCell.m_iPosition / kCell.m_iColumns) + 16);
        if (kCell.m_ucTable == 255)
        {
            for (std::uint8_t ucTable = 0; ucTable < 3; ++ucTable)
                EXPECT_FALSE(PixelNear(uiPixel, SkillIconPixel(ucTable)))
                    << kCell.m_pcIconSet << " " << kCell.m_iPosition << std::hex << " " << uiPixel;
        }
        else
            EXPECT_TRUE(PixelNear(uiPixel, SkillIconPixel(kCell.m_ucTable)))
                << kCell.m_pcIconSet << " " << kCell.m_iPosition << std::hex << " " << uiPixel;
    }
    // The passive skill every class group holds (position 20) carries no in-use mark in its corner.
    EXPECT_TRUE(
        PixelNear(PixelIn(m_kViewer, "UID_WARRIOR_COMBATSKILL_ICONSET", 100 + 3, 3 * 36 + 3), SkillIconPixel(0)));
    // Land: position 0 at level 1 and 1 at level 2 can rise, 2 is at its maximum, 4 is not learnt.
    EXPECT_GT(YellowPixelsIn(m_kViewer, "UID_SKILLUPBTN_NEW_0"), 3);
    EXPECT_GT(YellowPixelsIn(m_kViewer, "UID_SKILLUPBTN_NEW_1"), 3);
    EXPECT_EQ(YellowPixelsIn(m_kViewer, "UID_SKILLUPBTN_NEW_2"), 0);
    EXPECT_EQ(YellowPixelsIn(m_kViewer, "UID_SKILLUPBTN_NEW_4"), 0);
    // Sea: position 0 learnt, 2 not.
    EXPECT_GT(YellowPixelsIn(m_kViewer, "UID_SKILLUPBTN_0"), 3);
    EXPECT_EQ(YellowPixelsIn(m_kViewer, "UID_SKILLUPBTN_2"), 0);
}
} // namespace

namespace
{
// The corpse's loot window from the game's top layer: the money row's text and the two item rows' icons in their
// rows, on the form's backdrop; nothing else of the top layer is drawn.
TEST_F(HudShotTest, TheLootWindowShowsTheMoneyRowAndTheItemRowsIcons)
{
    ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
    m_kShot.DrawWindows(m_kViewer.GetRenderer(), HudShot::eLoot);
    ASSERT_TRUE(m_kViewer.EndFrame()) << m_kViewer.GetError();
    if (const char* pcShot = std::getenv("HUDSHOT_TEST_LOOT"))
        m_kViewer.SaveCapture(pcShot);
    const UIRect* pkList = ScreenRectOf("UID_ITEMLOOTING_LIST");
    ASSERT_NE(pkList, nullptr);
    // Rows of 39 pixels: the icon in the row's first 32 pixels, the text from 40 on.
    int iMoneyText = 0;
    for (std::int32_t iY = 0; iY < 36; ++iY)
        for (std::int32_t iX = 40; iX < 200; ++iX)
            iMoneyText += PixelNear(PixelIn(m_kViewer, "UID_ITEMLOOTING_LIST", iX, iY), 0xFFFFFFu, 40) ? 1 : 0;
    EXPECT_GT(iMoneyText, 20);
    for (std::int32_t iRow = 1; iRow < 3; ++iRow)
        EXPECT_TRUE(
            PixelNear(PixelIn(m_kViewer, "UID_ITEMLOOTING_LIST", 16, 39 * iRow + 16), PackPixel(HudShot::ICON_COLOR)))
            << iRow;
    // The fourth row is empty: the backdrop shows.
    EXPECT_TRUE(
        PixelNear(PixelIn(m_kViewer, "UID_ITEMLOOTING_LIST", 16, 39 * 3 + 16), PackPixel(HudShot::PANEL_COLOR)));
    EXPECT_TRUE(PixelNear(PixelIn(m_kViewer, "UID_ITEMLOOTINGFORM", 3, 3), PackPixel(HudShot::PANEL_COLOR)));
    // The windows of the other shots stay hidden: the screen's left half is the cleared black.
    for (std::uint32_t uiY = 0; uiY < HUD_HEIGHT; uiY += 16)
        for (std::uint32_t uiX = 0; uiX < HUD_WIDTH / 2; uiX += 16)
            ASSERT_TRUE(PixelNear(m_kViewer.GetPixel(uiX, uiY), 0u)) << uiX << "," << uiY;
}
} // namespace

namespace
{
// The level trial's result window: each of the best party's members shows its character's party picture over the
// whole of its picture control; the places past the party's size stay hidden, the window's backdrop shows there.
TEST_F(HudShotTest, TheTrialsResultWindowShowsTheBestPartysPictures)
{
    ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
    m_kShot.DrawWindows(m_kViewer.GetRenderer(), HudShot::eLevelTrialResult);
    ASSERT_TRUE(m_kViewer.EndFrame()) << m_kViewer.GetError();
    if (const char* pcShot = std::getenv("HUDSHOT_TEST_TRIAL"))
        m_kViewer.SaveCapture(pcShot);
    for (std::uint32_t i = 0; i < HudShot::TRIAL_BEST_MEMBERS; ++i)
    {
        const std::string kIcon = "UID_TOP_RANKER_ICON" + std::to_string(i);
        const UIRect* pkRect = ScreenRectOf(kIcon.c_str());
        ASSERT_NE(pkRect, nullptr) << kIcon;
        const std::int32_t iW = pkRect->GetWidth();
        const std::int32_t iH = pkRect->GetHeight();
        for (const auto& [iX, iY] : {std::pair{1, 1}, std::pair{iW / 2, iH / 2}, std::pair{iW - 2, iH - 2}})
            EXPECT_TRUE(PixelNear(PixelIn(m_kViewer, kIcon.c_str(), iX, iY), PackPixel(HudShot::TRIAL_FACE_COLORS[i])))
                << kIcon << " at " << iX << "," << iY;
    }
    const std::string kEmpty = "UID_TOP_RANKER_ICON" + std::to_string(HudShot::TRIAL_BEST_MEMBERS);
    EXPECT_TRUE(PixelNear(PixelIn(m_kViewer, kEmpty.c_str(), 22, 22), PackPixel(HudShot::PANEL_COLOR)));
    EXPECT_TRUE(PixelNear(PixelIn(m_kViewer, "UID_LEVEL_TRIAL_INFO_VIEW", 3, 3), PackPixel(HudShot::PANEL_COLOR)));
}

// The random box window after its opening: centred on the screen, the eight frames shown in a row, the gun the box
// gave as the result icon (white tint: the demo character may use it), the confirm button enabled.
TEST_F(HudShotTest, TheRandomBoxWindowShowsItsFramesAndTheItemInTheMiddle)
{
    ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
    m_kShot.DrawWindows(m_kViewer.GetRenderer(), HudShot::eRandomBox);
    ASSERT_TRUE(m_kViewer.EndFrame()) << m_kViewer.GetError();
    if (const char* pcShot = std::getenv("HUDSHOT_TEST_RANDOMBOX"))
        m_kViewer.SaveCapture(pcShot);
    const UIRect* pkForm = ScreenRectOf("UID_RANDOMITEM_VIEW");
    ASSERT_NE(pkForm, nullptr);
    EXPECT_EQ(pkForm->m_sLeft, std::int16_t(HUD_WIDTH / 2 - 120));
    EXPECT_EQ(pkForm->m_sTop, std::int16_t(HUD_HEIGHT / 2 - 100));
    EXPECT_TRUE(PixelNear(PixelIn(m_kViewer, "UID_RANDOMITEM_VIEW", 3, 3), PackPixel(HudShot::PANEL_COLOR)));
    for (std::int32_t i = 0; i < CAppRandomBoxSystem::FRAME_CNT; ++i)
        EXPECT_TRUE(PixelNear(PixelIn(m_kViewer, "UID_RANDOMITEM_VIEW", 12 + 27 * i + 12, 36 + 16),
                              PackPixel(HudShot::GAUGE_COLOR)))
            << i;
    EXPECT_TRUE(PixelNear(PixelIn(m_kViewer, "UID_RANDOMITEM_ICONSET", 20, 20), PackPixel(HudShot::ICON_COLOR)));
    const UIObjectBase* pkConfirm = CAppUIManager::GetInstance()->FindObject("UID_RANDOM_COMPENSATION_OK");
    ASSERT_NE(pkConfirm, nullptr);
    EXPECT_FALSE(pkConfirm->IsDisable());
    // Nothing else of the top layer is drawn: the screen's left quarter is the cleared black.
    for (std::uint32_t uiY = 0; uiY < HUD_HEIGHT; uiY += 16)
        for (std::uint32_t uiX = 0; uiX < HUD_WIDTH / 4; uiX += 16)
            ASSERT_TRUE(PixelNear(m_kViewer.GetPixel(uiX, uiY), 0u)) << uiX << "," << uiY;
}

// The battle pictures: the win banner over the screen, the own buff rows with their icons and times, and the quiz's
// cards and keys in the faces it was opened with.
int CountPixels(const OffscreenViewer& kViewer, int iX0, int iY0, int iX1, int iY1, bool (*pfnTest)(std::uint32_t))
{
    int iCount = 0;
    for (int y = iY0; y < iY1; ++y)
        for (int x = iX0; x < iX1; ++x)
            iCount += pfnTest(kViewer.GetPixel(std::uint32_t(x), std::uint32_t(y))) ? 1 : 0;
    return iCount;
}

TEST_F(HudShotTest, TheWinBannerShowsItsTextOverItsBackdrop)
{
    ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
    m_kShot.DrawScreenMessage(m_kViewer.GetRenderer(), HudShot::eWinBanner);
    ASSERT_TRUE(m_kViewer.EndFrame()) << m_kViewer.GetError();
    const UIRect* pkBanner = ScreenRectOf("UID_WINTEXT_ANI");
    ASSERT_NE(pkBanner, nullptr);
    EXPECT_TRUE(PixelNear(PixelIn(m_kViewer, "UID_WINTEXT_ANI", 4, 4), PackPixel(HudShot::PANEL_COLOR)));
    EXPECT_TRUE(PixelNear(PixelIn(m_kViewer, "UID_WINTEXT_ANI", 295, 75), PackPixel(HudShot::PANEL_COLOR)));
    // "WIN" in gold on the text row (the dark blue backdrop has little red).
    const int iGold =
        CountPixels(m_kViewer, pkBanner->m_sLeft, pkBanner->m_sTop + 28, pkBanner->m_sLeft + 300, pkBanner->m_sTop + 52,
                    [](std::uint32_t ui) { return ((ui >> 16) & 0xFF) > 150 && ((ui >> 8) & 0xFF) > 120; });
    EXPECT_GT(iGold, 10);
    // Nothing outside the banner; the other banners stay hidden.
    EXPECT_EQ(m_kViewer.GetPixel(std::uint32_t(pkBanner->m_sLeft - 4), std::uint32_t(pkBanner->m_sTop + 40)), 0u);
    EXPECT_EQ(m_kViewer.GetPixel(std::uint32_t(pkBanner->m_sLeft + 150), std::uint32_t(pkBanner->m_sTop + 90)), 0u);
}

TEST_F(HudShotTest, TheBuffRowsShowTheirIconsAndTimes)
{
    ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
    m_kShot.DrawWindows(m_kViewer.GetRenderer(), HudShot::eBuffRows);
    ASSERT_TRUE(m_kViewer.EndFrame()) << m_kViewer.GetError();
    // Icons of 24 pixels every 26 from x 2; the slots after the last icon are empty.
    for (std::uint32_t i = 0; i < 4; ++i)
    {
        const std::int32_t iX = 2 + 26 * std::int32_t(i) + 12;
        EXPECT_EQ(PixelNear(PixelIn(m_kViewer, "UID_BUFF", iX, 12), PackPixel(HudShot::BUFF_COLOR)),
                  i < HudShot::BUFF_ICONS)
            << i;
        EXPECT_EQ(PixelNear(PixelIn(m_kViewer, "UID_DEBUFF", iX, 12), PackPixel(HudShot::DEBUFF_COLOR)),
                  i < HudShot::DEBUFF_ICONS)
            << i;
    }
    // The first buff's time in white under its icon, the first debuff's in red; the permanent second ones none.
    const UIRect* pkBuffs = ScreenRectOf("UID_BUFF");
    const UIRect* pkDebuffs = ScreenRectOf("UID_DEBUFF");
    ASSERT_TRUE(pkBuffs && pkDebuffs);
    auto White = [](std::uint32_t ui)
    { return ((ui >> 16) & 0xFF) > 200 && ((ui >> 8) & 0xFF) > 200 && (ui & 0xFF) > 200; };
    auto Red = [](std::uint32_t ui) { return ((ui >> 16) & 0xFF) > 200 && ((ui >> 8) & 0xFF) < 60; };
    EXPECT_GT(CountPixels(m_kViewer, pkBuffs->m_sLeft, pkBuffs->m_sTop + 24, pkBuffs->m_sLeft + 26,
                          pkBuffs->m_sTop + 38, White),
              3);
    EXPECT_EQ(CountPixels(m_kViewer, pkBuffs->m_sLeft + 26, pkBuffs->m_sTop + 24, pkBuffs->m_sLeft + 52,
                          pkBuffs->m_sTop + 38, White),
              0);
    EXPECT_GT(CountPixels(m_kViewer, pkDebuffs->m_sLeft, pkDebuffs->m_sTop + 24, pkDebuffs->m_sLeft + 26,
                          pkDebuffs->m_sTop + 38, Red),
              3);
}

TEST_F(HudShotTest, TheQuizShowsItsCardsAndKeysFaces)
{
    ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
    m_kShot.DrawWindows(m_kViewer.GetRenderer(), HudShot::eQuiz);
    ASSERT_TRUE(m_kViewer.EndFrame()) << m_kViewer.GetError();
    if (const char* pcShot = std::getenv("HUDSHOT_TEST_QUIZ"))
        m_kViewer.SaveCapture(pcShot);
    // Three cards: the first two show their faces, the last the hidden face 3.
    const std::uint8_t aucShown[3] = {HudShot::QUIZ_CARDS[0], HudShot::QUIZ_CARDS[1], 3};
    for (int i = 0; i < 3; ++i)
    {
        const std::string kCard = "UID_QUESTIONCARD3_" + std::to_string(i);
        EXPECT_TRUE(
            PixelNear(PixelIn(m_kViewer, kCard.c_str(), 32, 20), PackPixel(HudShot::QUIZ_FACE_COLORS[aucShown[i]])))
            << i;
    }
    // The keys: the three given faces, then face 3.
    const std::uint8_t aucKeys[4] = {HudShot::QUIZ_KEYS[0], HudShot::QUIZ_KEYS[1], HudShot::QUIZ_KEYS[2], 3};
    for (int i = 0; i < 4; ++i)
    {
        const std::string kKey = "UID_BONUSQUIZ_SLOT_" + std::to_string(i);
        EXPECT_TRUE(
            PixelNear(PixelIn(m_kViewer, kKey.c_str(), 24, 24), PackPixel(HudShot::QUIZ_FACE_COLORS[aucKeys[i]])))
            << i;
    }
    // The four-card row stays hidden: the backdrop shows where its fourth card would be.
    EXPECT_TRUE(
        PixelNear(PixelIn(m_kViewer, "UID_BONUSQUIZ_FORM", 20 + 270 + 32, 20 + 20), PackPixel(HudShot::PANEL_COLOR)));
}

// The skill window's pet part: the face picture, the item's name, the icons of the demo pet skills in the slots the
// record fills (slots 0 and 2) and nothing in the empty ones, and the slot buttons the record opens at the pet's
// level (1 and 2; 3 needs a higher level, 4 and 5 are closed).
TEST_F(HudShotTest, TheSkillWindowsPetPartShowsTheFaceNameSkillsAndOpenedSlots)
{
    ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
    m_kShot.DrawWindows(m_kViewer.GetRenderer(), HudShot::eSkillPet);
    ASSERT_TRUE(m_kViewer.EndFrame()) << m_kViewer.GetError();
    if (const char* pcShot = std::getenv("HUDSHOT_TEST_PET"))
        m_kViewer.SaveCapture(pcShot);
    EXPECT_TRUE(PixelNear(PixelIn(m_kViewer, "UID_SKILLVIEW_PETFACE", 24, 24), PackPixel(HudShot::PET_FACE_COLOR)));
    const std::uint8_t* pucPet = DemoSkillTables::PET_ICON_COLOUR;
    const std::uint32_t uiPetIcon = (std::uint32_t(pucPet[0]) << 16) | (std::uint32_t(pucPet[1]) << 8) | pucPet[2];
    for (std::int32_t iSlot = 0; iSlot < 5; ++iSlot)
    {
        const std::uint32_t uiPixel = PixelIn(m_kViewer, "UID_PETSKILL_SLOT_ICONSET", 36 * iSlot + 16, 16);
        EXPECT_EQ(PixelNear(uiPixel, uiPetIcon), HudShot::PET_SKILL_SLOTS[iSlot] != 0xFFFF)
            << iSlot << std::hex << " " << uiPixel;
    }
    for (std::int32_t iButton = 1; iButton <= 5; ++iButton)
    {
        const std::string kButton = "UID_SKILLVIEW_PETSLOT" + std::to_string(iButton);
        const UIObjectBase* pkButton = CAppUIManager::GetInstance()->FindObject(kButton.c_str());
        ASSERT_NE(pkButton, nullptr) << kButton;
        EXPECT_EQ(pkButton->IsShow(), iButton <= 2) << kButton;
    }
    // The item's name in the text above the icons: its light yellow pixels.
    const UIRect* pkIcons = ScreenRectOf("UID_PETSKILL_SLOT_ICONSET");
    ASSERT_NE(pkIcons, nullptr);
    EXPECT_GT(CountPixels(m_kViewer, pkIcons->m_sLeft, pkIcons->m_sTop - 22, pkIcons->m_sLeft + 120,
                          pkIcons->m_sTop - 2,
                          [](std::uint32_t uiPixel)
                          { return ((uiPixel >> 16) & 0xFF) > 180 && ((uiPixel >> 8) & 0xFF) > 150; }),
              10);
}
} // namespace
