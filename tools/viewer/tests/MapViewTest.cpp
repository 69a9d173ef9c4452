// The generated demo town loaded as the client loads a map and drawn by its scene on the offscreen GL device: the
// sky above, the terrain's texture below, the tree near the player in its near colour and the one beyond the
// switch distance in its far colour, and never a pixel of the (hidden) navigation mesh; the demo characters on its
// streets, the avatar walking by click-to-move. mapview as a built
// program draws the same town into a JPEG, offscreen and in a window of its own, and refuses a missing map.
#include "MapView.h"
#include "CAppAniCamera.h"
#include "CAppAvatarActor.h"
#include "CAppCameraManager.h"
#include "CAppDataRegistry.h"
#include "CAppFreeCamera.h"
#include "CAppMonsterActor.h"
#include "CAppMouseState.h"
#include "CAppOceanWater.h"
#include "CAppSceneBase.h"
#include "CAppSceneDungeon.h"
#include "CAppSceneOcean.h"
#include "CAppScreenEffectManager.h"
#include "CAppScreenSettings.h"
#include "CAppTargetCamera.h"
#include "CAppUserActor.h"
#include "CAppWaterManager.h"
#include "CAppWorldLight.h"
#include "DemoTown.h"
#include "NiCamera.h"
#include "NiLightColorController.h"
#include "NiNode.h"
#include "NiPointLight.h"
#include "OffscreenViewer.h"
#include "TestPaths.h"
#include "ViewerTestPixels.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
constexpr std::uint32_t WIDTH = 320;
constexpr std::uint32_t HEIGHT = 240;

} // namespace

class MapViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char acFolder[] = "/tmp/mapviewXXXXXX";
        ASSERT_NE(mkdtemp(acFolder), nullptr);
        m_kFolder = std::string(acFolder) + "/Map/";
        std::string kError;
        ASSERT_TRUE(DemoTown::WriteDemoTown(m_kFolder.c_str(), kError)) << kError;
        // The demo shaders, copied because the parser writes binary copies beside them.
        m_kShaders = std::string(acFolder) + "/Shader/";
        std::filesystem::copy(TALUVESTA_DEMO_SHADERS, m_kShaders, std::filesystem::copy_options::recursive);
        ASSERT_TRUE(DemoTown::WriteDemoDungeon(m_kFolder.c_str(), kError)) << kError;
        CreateDataRegistries();
        ASSERT_TRUE(m_kViewer.Start(WIDTH, HEIGHT)) << m_kViewer.GetError();
    }
    void TearDown() override
    {
        m_pkView.reset();
        ReleaseSceneSingletons();
        m_kViewer.Stop();
        DestroyDataRegistries();
        std::error_code kError;
        std::filesystem::remove_all(std::filesystem::path(m_kFolder).parent_path().parent_path(), kError);
    }

    // The pixel the camera projects a world point to.
    bool Project(const NiVector3& kPoint, std::uint32_t& uiX, std::uint32_t& uiY)
    {
        float fX = 0.0f, fY = 0.0f;
        if (!m_pkView->GetCamera()->WorldPointToScreen(kPoint, fX, fY))
            return false;
        uiX = std::uint32_t(fX * WIDTH);
        uiY = std::uint32_t((1.0f - fY) * HEIGHT);
        return uiX < WIDTH && uiY < HEIGHT;
    }

    OffscreenViewer m_kViewer;
    // A view of the demo town with the demo shaders loaded.
    void LoadTown()
    {
        m_pkView = std::make_unique<MapView>();
        m_pkView->LoadShaders(m_kShaders);
        std::string kError;
        ASSERT_TRUE(
            m_pkView->Load(m_kFolder.c_str(), DemoTown::FOLDER, DemoTown::FILE_NAME, DemoTown::RES_NAME, 0, kError))
            << kError;
    }

    // The demo town through the demo's fixed camera, with the player at its point.
    void LoadTownSeenFromTheStreet()
    {
        m_pkView = std::make_unique<MapView>();
        std::string kError;
        ASSERT_TRUE(
            m_pkView->Load(m_kFolder.c_str(), DemoTown::FOLDER, DemoTown::FILE_NAME, DemoTown::RES_NAME, 0, kError))
            << kError;
        m_pkView->SetCamera(DemoTown::CAMERA, DemoTown::LOOK_AT, float(WIDTH) / float(HEIGHT));
        m_pkView->SetPlayer(DemoTown::PLAYER);
    }

    std::unique_ptr<MapView> m_pkView;
    std::string m_kFolder;
    std::string m_kShaders;
};

TEST_F(MapViewTest, TheDemoTownShowsSkyTerrainAndTreesByDistance)
{
    m_pkView = std::make_unique<MapView>();
    std::string kError;
    ASSERT_TRUE(m_pkView->Load(m_kFolder.c_str(), DemoTown::FOLDER, DemoTown::FILE_NAME, DemoTown::RES_NAME, 0, kError))
        << kError;
    CAppSceneBase* pkScene = m_pkView->GetScene();
    ASSERT_NE(pkScene, nullptr);
    // The navigation mesh came from its own file and is hidden.
    auto* pkNavigation = NiCastTo<NiNode>(pkScene->GetGroupNode(CAppSceneBase::GROUP_NAVIGATION));
    ASSERT_NE(pkNavigation, nullptr);
    EXPECT_EQ(pkNavigation->GetChildCount(), 1u);
    EXPECT_TRUE(pkNavigation->GetAppCulled());
    EXPECT_EQ(pkScene->GetHeightNodeCount(), 2u);
    EXPECT_FLOAT_EQ(pkScene->GetGroundHeight(NiVector3(3000.0f, 3000.0f, 200.0f)), 0.0f);

    m_pkView->SetCamera(DemoTown::CAMERA, DemoTown::LOOK_AT, float(WIDTH) / float(HEIGHT));
    m_pkView->SetPlayer(DemoTown::PLAYER);
    ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
    m_pkView->RenderFrame(0.0f, 0.0f);
    ASSERT_TRUE(m_kViewer.EndFrame()) << m_kViewer.GetError();
    if (const char* pcShot = std::getenv("MAPVIEW_TEST_SHOT"))
        m_kViewer.SaveCapture(pcShot);

    EXPECT_TRUE(PixelNear(m_kViewer.GetPixel(WIDTH / 2, 2), PackPixel(DemoTown::SKY_COLOR)))
        << std::hex << m_kViewer.GetPixel(WIDTH / 2, 2);
    const std::uint32_t uiGround = m_kViewer.GetPixel(WIDTH / 2, HEIGHT - 3);
    // The texture's two colours, or their blend where the filter mixes them.
    const NiColor kMean(0.5f * (DemoTown::GROUND_COLOR_A.r + DemoTown::GROUND_COLOR_B.r),
                        0.5f * (DemoTown::GROUND_COLOR_A.g + DemoTown::GROUND_COLOR_B.g),
                        0.5f * (DemoTown::GROUND_COLOR_A.b + DemoTown::GROUND_COLOR_B.b));
    EXPECT_TRUE(PixelNear(uiGround, PackPixel(DemoTown::GROUND_COLOR_A)) ||
                PixelNear(uiGround, PackPixel(DemoTown::GROUND_COLOR_B)) || PixelNear(uiGround, PackPixel(kMean)))
        << std::hex << uiGround;

    std::uint32_t uiX = 0, uiY = 0;
    ASSERT_TRUE(Project(DemoTown::NEAR_TREE + NiVector3(0.0f, -DemoTown::TREE_HALF_WIDTH, DemoTown::TREE_HEIGHT * 0.5f),
                        uiX, uiY));
    EXPECT_TRUE(PixelNear(m_kViewer.GetPixel(uiX, uiY), PackPixel(DemoTown::NEAR_TREE_COLOR)))
        << std::hex << m_kViewer.GetPixel(uiX, uiY);
    ASSERT_TRUE(Project(DemoTown::FAR_TREE + NiVector3(0.0f, -DemoTown::TREE_HALF_WIDTH, DemoTown::TREE_HEIGHT * 0.5f),
                        uiX, uiY));
    EXPECT_TRUE(PixelNear(m_kViewer.GetPixel(uiX, uiY), PackPixel(DemoTown::FAR_TREE_COLOR)))
        << std::hex << m_kViewer.GetPixel(uiX, uiY);

    std::uint32_t uiMagenta = 0;
    for (std::uint32_t y = 0; y < HEIGHT; y++)
    {
        for (std::uint32_t x = 0; x < WIDTH; x++)
            uiMagenta += PixelNear(m_kViewer.GetPixel(x, y), PackPixel(DemoTown::NAVIGATION_COLOR), 60) ? 1 : 0;
    }
    EXPECT_EQ(uiMagenta, 0u);
}

TEST_F(MapViewTest, FogClosesOnTheFarTerrainAndTheWorldLightLightsTheMarker)
{
    ASSERT_NO_FATAL_FAILURE(LoadTown());
    m_pkView->SetCamera(DemoTown::CAMERA, DemoTown::LOOK_AT, float(WIDTH) / float(HEIGHT));
    m_pkView->SetPlayer(DemoTown::PLAYER);
    auto Draw = [&]
    {
        ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
        m_pkView->RenderFrame(0.0f, 0.0f);
        ASSERT_TRUE(m_kViewer.EndFrame()) << m_kViewer.GetError();
    };
    Draw();
    if (const char* pcShot = std::getenv("MAPVIEW_FOG_SHOT"))
        m_kViewer.SaveCapture(pcShot);

    // Beyond the settings file's fog far the terrain is the fog colour; near it keeps its texture.
    std::uint32_t uiX = 0, uiY = 0;
    ASSERT_TRUE(Project(DemoTown::FOGGED_GROUND, uiX, uiY));
    EXPECT_TRUE(PixelNear(m_kViewer.GetPixel(uiX, uiY), PackPixel(DemoTown::FOG_COLOR), 16))
        << std::hex << m_kViewer.GetPixel(uiX, uiY);
    const std::uint32_t uiGround = m_kViewer.GetPixel(WIDTH / 2, HEIGHT - 3);
    EXPECT_TRUE(PixelNear(uiGround, PackPixel(DemoTown::GROUND_COLOR_A), 20) ||
                PixelNear(uiGround, PackPixel(DemoTown::GROUND_COLOR_B), 20))
        << std::hex << uiGround;

    // The marker's face toward the camera is lit by the sun; half the diffuse light, half as bright.
    ASSERT_TRUE(Project(
        DemoTown::MARKER + NiVector3(0.0f, -DemoTown::MARKER_HALF_WIDTH, DemoTown::MARKER_HEIGHT * 0.5f), uiX, uiY));
    const std::uint32_t uiBright = m_kViewer.GetPixel(uiX, uiY);
    CAppWorldLight::GetInstance()->SetDiffuse(0.5f);
    Draw();
    const std::uint32_t uiDim = m_kViewer.GetPixel(uiX, uiY);
    for (int iShift : {0, 8, 16})
    {
        const int iBright = int((uiBright >> iShift) & 0xFF);
        const int iDim = int((uiDim >> iShift) & 0xFF);
        EXPECT_GT(iBright, 60) << std::hex << uiBright;
        EXPECT_NEAR(iDim, iBright / 2, 8) << std::hex << uiBright << " " << uiDim;
    }
}

TEST_F(MapViewTest, TheGameCamerasOfTheTownOrbitTheMarker)
{
    ASSERT_NO_FATAL_FAILURE(LoadTown());
    std::string kError;
    ASSERT_TRUE(m_pkView->UseGameCameras("marker", kError)) << kError;
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstance();
    ASSERT_EQ(pkCameras->GetCameraCount(), 4u);
    EXPECT_TRUE(NiIsKindOf(CAppTargetCamera::ms_kTypeRecord, pkCameras->GetCamera(0)));
    EXPECT_EQ(pkCameras->GetCurrentCamera(), pkCameras->GetCamera(0));
    EXPECT_EQ(pkCameras->FindCamera(DemoTown::GATE_CAMERA), pkCameras->GetCamera(1));
    EXPECT_TRUE(NiIsKindOf(CAppFreeCamera::ms_kTypeRecord, pkCameras->GetCamera(1)));
    EXPECT_TRUE(NiIsKindOf(CAppAniCamera::ms_kTypeRecord, pkCameras->FindCamera(DemoTown::FLY_CAMERA)));
    EXPECT_TRUE(NiIsKindOf(CAppFreeCamera::ms_kTypeRecord, pkCameras->GetCamera(3)));
    // The map's [CAMERA] section: a 60 degree view.
    EXPECT_FLOAT_EQ(pkCameras->GetFov(), 60.0f);

    // The target camera stands behind the marker (which faces south) and looks north at it.
    CAppTargetCamera* pkTarget = pkCameras->GetTargetCamera();
    const NiVector3 kEye = pkTarget->GetNiCamera()->GetWorldTranslate();
    EXPECT_LT(kEye.y, DemoTown::MARKER.y);
    EXPECT_GT(kEye.z, DemoTown::MARKER.z);
    EXPECT_NEAR(pkTarget->GetMeasuredDistance(), 1065.0f, 1.0f); // the land zoom's start
    // A drag turns it round the marker at the same distance.
    pkTarget->SetMouseRotating(true);
    CAppMouseState::GetInstance()->SetPosition(0, 0);
    CAppMouseState::GetInstance()->OnMouseMove(LPARAM(40));
    EXPECT_TRUE(pkCameras->WndProc(nullptr, WM_MOUSEMOVE, 0, 0));
    pkTarget->MeasureDistance();
    EXPECT_NEAR(pkTarget->GetMeasuredDistance(), 1065.0f, 1.0f);
    EXPECT_GT(std::fabs(pkTarget->GetNiCamera()->GetWorldTranslate().x - kEye.x), 100.0f);

    // The marker stands in the middle of the target camera's picture.
    ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
    m_pkView->RenderFrame(0.0f, 1.0f / 30.0f);
    ASSERT_TRUE(m_kViewer.EndFrame()) << m_kViewer.GetError();
    if (const char* pcShot = std::getenv("MAPVIEW_CAMERA_SHOT"))
        m_kViewer.SaveCapture(pcShot);
    float fX = 0.0f, fY = 0.0f;
    ASSERT_TRUE(pkTarget->GetNiCamera()->WorldPointToScreen(DemoTown::MARKER, fX, fY));
    EXPECT_NEAR(fX, 0.5f, 0.02f);
    EXPECT_NEAR(fY, 0.5f, 0.02f);
}

// The two demo characters stand on the town's streets in their colours; the avatar's click-to-move walks it, and
// its pixels, toward the target.
TEST_F(MapViewTest, TheDemoCharactersStandOnTheTownAndTheAvatarWalksToItsTarget)
{
    std::string kError;
    ASSERT_NO_FATAL_FAILURE(LoadTownSeenFromTheStreet());
    ASSERT_TRUE(m_pkView->PlaceActors(kError)) << kError;
    // The body's middle, on the side facing the camera.
    const NiVector3 kFront(0.0f, -DemoTown::CHARACTER_HALF_WIDTH, DemoTown::CHARACTER_HEIGHT * 0.5f);
    auto Render = [this](float fTime)
    {
        ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
        m_pkView->RenderFrame(fTime, 1.0f / 30.0f);
        ASSERT_TRUE(m_kViewer.EndFrame()) << m_kViewer.GetError();
    };
    auto ShowsAt = [&](const NiVector3& kAt, const NiColor& kColor)
    {
        std::uint32_t uiX = 0, uiY = 0;
        return Project(kAt + kFront, uiX, uiY) && PixelNear(m_kViewer.GetPixel(uiX, uiY), PackPixel(kColor));
    };
    Render(0.0f);
    EXPECT_TRUE(ShowsAt(DemoTown::OTHER_PLAYER, DemoTown::OTHER_PLAYER_COLOR));
    EXPECT_TRUE(ShowsAt(DemoTown::AVATAR_START, DemoTown::AVATAR_COLOR));
    if (const char* pcShot = std::getenv("MAPVIEW_ACTORS_SHOT"))
        m_kViewer.SaveCapture(pcShot);

    ASSERT_TRUE(m_pkView->WalkAvatarTo(DemoTown::AVATAR_TARGET));
    EXPECT_EQ(m_pkView->GetAvatar()->GetActionState(), 1);
    for (int iFrame = 1; iFrame <= 45; ++iFrame)
        Render(float(iFrame) / 30.0f);
    const NiVector3 kNow = m_pkView->GetAvatar()->GetNode()->GetTranslate();
    // 1.5 s at 300 a second: 450 of the 700 units, along the street.
    EXPECT_NEAR(kNow.x, DemoTown::AVATAR_START.x + 450.0f, 40.0f);
    EXPECT_NEAR(kNow.y, DemoTown::AVATAR_START.y, 5.0f);
    EXPECT_TRUE(ShowsAt(kNow, DemoTown::AVATAR_COLOR));
    EXPECT_FALSE(ShowsAt(DemoTown::AVATAR_START, DemoTown::AVATAR_COLOR));
    EXPECT_TRUE(ShowsAt(DemoTown::OTHER_PLAYER, DemoTown::OTHER_PLAYER_COLOR));
}

TEST_F(MapViewTest, TheDemoDungeonIsLitByItsOmniLights)
{
    m_pkView = std::make_unique<MapView>();
    std::string kError;
    ASSERT_TRUE(m_pkView->Load(m_kFolder.c_str(), "map_dungeon", "dungeon", "map_dungeon", 2, kError)) << kError;
    auto* pkDungeon = NiCastTo<CAppSceneDungeon>(m_pkView->GetScene());
    ASSERT_NE(pkDungeon, nullptr);
    EXPECT_EQ(pkDungeon->GetPointLightRadius(), 800.0f);
    // The hall's two lights stay; the group of spot lights gives none.
    NiNode* pkOmni = pkDungeon->GetOmniLightRoot();
    ASSERT_NE(pkOmni, nullptr);
    EXPECT_EQ(pkOmni->GetChildCount(), 2u);
    NiPointLight* pkLamp = pkDungeon->FindPointLight(NiVector3(-500.0f, 0.0f, 100.0f));
    ASSERT_NE(pkLamp, nullptr);
    EXPECT_EQ(pkLamp->GetName(), NiInternedString("lamp_red"));
    EXPECT_FLOAT_EQ(CAppSceneDungeon::GetLightRange(pkLamp), 800.0f);
    NiPointLight* pkBlack = pkDungeon->FindPointLight(NiVector3(950.0f, 0.0f, 100.0f));
    ASSERT_NE(pkBlack, nullptr);
    EXPECT_FLOAT_EQ(CAppSceneDungeon::GetLightRange(pkBlack), 360.0f);
}

TEST_F(MapViewTest, MapviewSavesTheTownAsJPEGAndRefusesAMissingMap)
{
    const std::string kTool = TestPath("MAPVIEW_PATH", "build:tools/mapview");
    const char* pcTool = kTool.c_str();
    const std::string kShot = m_kFolder + "shot.jpg";
    for (const char* pcMode : {"", " --window"})
    {
        std::filesystem::remove(kShot);
        const std::string kCommand = std::string(pcTool) + " --map " + m_kFolder + " --shaders " + m_kShaders +
                                     " --frames 2 --size 160x120 --out " + kShot + pcMode + " > /dev/null 2>&1";
        ASSERT_EQ(std::system(kCommand.c_str()), 0) << kCommand;
        // A shot for each other camera of the town beside the target camera's.
        for (const char* pcCamera : {DemoTown::GATE_CAMERA, DemoTown::FLY_CAMERA, "FreeCopy"})
            EXPECT_TRUE(std::filesystem::exists(m_kFolder + "shot-" + pcCamera + ".jpg")) << pcCamera;
        std::FILE* pkFile = std::fopen(kShot.c_str(), "rb");
        ASSERT_NE(pkFile, nullptr) << pcMode;
        unsigned char aucHead[2] = {};
        EXPECT_EQ(std::fread(aucHead, 1, 2, pkFile), 2u);
        std::fclose(pkFile);
        EXPECT_EQ(aucHead[0], 0xFF); // a JPEG's start-of-image mark
        EXPECT_EQ(aucHead[1], 0xD8);
    }
    const std::string kMissing =
        std::string(pcTool) + " --map " + m_kFolder + " --folder nowhere --out " + kShot + " > /dev/null 2>&1";
    const int iStatus = std::system(kMissing.c_str());
    EXPECT_TRUE(WIFEXITED(iStatus) && WEXITSTATUS(iStatus) == 1);
}

TEST_F(MapViewTest, TheLoginAndBarracksMapsLoadThroughTheMapLoaderWithTheirCameras)
{
    std::string kError;
    ASSERT_TRUE(DemoTown::WriteDemoLoginMaps(m_kFolder.c_str(), kError)) << kError;
    std::FILE* pkTable = std::fopen((m_kFolder + "MiniMapFactorial.xml").c_str(), "w");
    ASSERT_NE(pkTable, nullptr);
    std::fputs("<class name=\"MapFactorial\"><Map AreaCode=\"A_LOGIN\" id=\"login\" MapType=\"0\" Count=\"0\"/>"
               "<Map AreaCode=\"A_BARRACK\" id=\"barrack\" MapType=\"0\" Count=\"0\"/></class>",
               pkTable);
    std::fclose(pkTable);
    struct Case
    {
        const char* pcMap;
        const char* pcCamera;
        NiColor kCentre; // the colour the camera looks at
    } akCases[] = {{DemoTown::LOGIN_RES_NAME, "main Camera", DemoTown::LOGIN_SHIP_COLOR},
                   {DemoTown::BARRACK_RES_NAME, "cha_main-Camera", DemoTown::BARRACK_FLOOR_COLOR}};
    for (const Case& kCase : akCases)
    {
        m_pkView = std::make_unique<MapView>();
        ASSERT_TRUE(m_pkView->LoadThroughLoader(m_kFolder.c_str(), kCase.pcMap, kCase.pcCamera, kError)) << kError;
        // The barracks' slot points stand in its scene as the character selection reads them.
        if (kCase.pcMap == DemoTown::BARRACK_RES_NAME)
        {
            NiNode* pkRoot = m_pkView->GetScene()->GetWorldRoot();
            for (const char* pcPoint : {"cha_sub01", "cha_sub05", "cha_main", "cha_create03"})
                EXPECT_NE(pkRoot->FindObjectNamed(pcPoint), nullptr) << pcPoint;
        }
        ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
        m_pkView->RenderFrame(0.0f, 0.0f);
        ASSERT_TRUE(m_kViewer.EndFrame());
        EXPECT_TRUE(PixelNear(m_kViewer.GetPixel(WIDTH / 2, HEIGHT / 2), PackPixel(kCase.kCentre)))
            << kCase.pcMap << " " << std::hex << m_kViewer.GetPixel(WIDTH / 2, HEIGHT / 2);
        m_pkView.reset();
    }
    EXPECT_FALSE(MapView().LoadThroughLoader(m_kFolder.c_str(), "map_unknown", "main Camera", kError));
}

TEST_F(MapViewTest, TheDemoSeaHasItsOceanPortPickObjectAndDayNightLight)
{
    std::string kError;
    ASSERT_TRUE(DemoTown::WriteDemoSea(m_kFolder.c_str(), kError)) << kError;
    m_pkView = std::make_unique<MapView>();
    ASSERT_TRUE(m_pkView->Load(m_kFolder.c_str(), DemoTown::SEA_FOLDER, DemoTown::SEA_FILE_NAME, DemoTown::SEA_RES_NAME,
                               3, kError))
        << kError;
    auto* pkSea = NiCastTo<CAppSceneOcean>(m_pkView->GetScene());
    ASSERT_NE(pkSea, nullptr);
    CAppWaterSurface* pkWater = CAppWaterManager::GetInstance()->GetWater();
    ASSERT_NE(pkWater, nullptr);
    ASSERT_TRUE(pkWater->IsOcean());
    EXPECT_FLOAT_EQ(static_cast<CAppOceanWater*>(pkWater)->GetTileSide(), 8000.0f);
    // The settings file asked for level 0; the map's shader type is kept.
    EXPECT_EQ(CAppCoastWater::GetMapShaderType(), 0);
    ASSERT_NE(pkSea->FindPort("harbour"), nullptr);
    ASSERT_NE(pkSea->FindArrow("harbour"), nullptr);
    ASSERT_NE(pkSea->GetPickObject(), nullptr);
    // The day-night light streams with its colour controller on the ambient colour, which the scene binds.
    NiAVObject* pkLight = pkSea->GetSceneRoot()->FindObjectNamed(NiInternedString("daynight"));
    ASSERT_NE(pkLight, nullptr);
    auto* pkColor = NiCastTo<NiLightColorController>(pkLight->GetControllers());
    ASSERT_NE(pkColor, nullptr);
    EXPECT_EQ(pkColor->GetColorTargetFlags() & NiLightColorController::AMBIENT_TARGET, 1u);
    EXPECT_TRUE(pkSea->InitDayNightLight(50));
    EXPECT_TRUE(pkSea->IsDayNightBound());

    pkSea->UpdateNearPort(DemoTown::SEA_PORT + NiVector3(0.0f, -5000.0f, 0.0f));
    EXPECT_EQ(pkSea->GetNearPortName(), "harbour");
    m_pkView->SetCamera(NiVector3(0.0f, -3000.0f, 800.0f), NiVector3(0.0f, 3000.0f, 0.0f), float(WIDTH) / HEIGHT);
    m_pkView->SetPlayer(NiVector3(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
    m_pkView->RenderFrame(0.0f, 0.0f);
    ASSERT_TRUE(m_kViewer.EndFrame()) << m_kViewer.GetError();
    // The ocean's tiles around the player were laid out for the frame, the one under the player among them: its
    // tiles are large enough that every candidate within the view distance fits the tile list.
    const auto* pkOcean = static_cast<CAppOceanWater*>(pkWater);
    EXPECT_GT(pkOcean->GetFilledSets().size(), 9u);
    const std::vector<NiVector3>& kTiles = pkOcean->GetTiles();
    EXPECT_NE(std::find(kTiles.begin(), kTiles.end(), NiVector3(0.0f, 0.0f, 0.0f)), kTiles.end());
    // The tiles draw: the water in front of the player shows the template's blue through its base map (without the
    // demo shaders loaded), not the black background.
    const std::uint32_t uiWater = m_kViewer.GetPixel(WIDTH / 2, HEIGHT * 3 / 4);
    EXPECT_GT(int(uiWater & 0xFF), int((uiWater >> 16) & 0xFF) + 40) << std::hex << uiWater;
}

TEST_F(MapViewTest, TheTownDrawsThroughTheGlowAndTheSepiaFilter)
{
    // The plain town, then the same frame through the demo installation's screen effects: the glow alone, then the
    // glow and the sepia filter.
    const std::string kDevFile = m_kFolder + "DevDataSetting.ini";
    std::FILE* pkFile = std::fopen(kDevFile.c_str(), "w");
    ASSERT_NE(pkFile, nullptr);
    std::fputs("[DevData]\nGLOWSCREENEFFECT_INFO=TRUE\nCOLORFILTEREFFECT_INFO=TRUE\n", pkFile);
    std::fclose(pkFile);
    struct Case
    {
        int32_t iFilter; // -1: no screen effects
        size_t uiChain;  // the targets the chain drew into
    };
    std::uint32_t auiSky[3] = {};
    int i = 0;
    for (const Case& kCase : {Case{-1, 0}, Case{0, 1}, Case{2, 2}})
    {
        SCOPED_TRACE(kCase.iFilter);
        m_pkView = std::make_unique<MapView>();
        m_pkView->LoadShaders(m_kShaders);
        if (kCase.iFilter >= 0)
            m_pkView->UseScreenEffects(kDevFile, kCase.iFilter);
        std::string kError;
        ASSERT_TRUE(
            m_pkView->Load(m_kFolder.c_str(), DemoTown::FOLDER, DemoTown::FILE_NAME, DemoTown::RES_NAME, 0, kError))
            << kError;
        m_pkView->SetCamera(DemoTown::CAMERA, DemoTown::LOOK_AT, float(WIDTH) / float(HEIGHT));
        m_pkView->SetPlayer(DemoTown::PLAYER);
        ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
        m_pkView->RenderFrame(0.0f, 0.0f);
        ASSERT_TRUE(m_kViewer.EndFrame()) << m_kViewer.GetError();
        EXPECT_EQ(CAppScreenEffectManager::GetInstance()->GetLastChainTargets().size(), kCase.uiChain);
        auiSky[i++] = m_kViewer.GetPixel(WIDTH / 2, 2);
        m_pkView.reset();
        ReleaseSceneSingletons();
    }
    const auto Channel = [](std::uint32_t uiPixel, int iShift) { return int((uiPixel >> iShift) & 0xFF); };
    EXPECT_TRUE(PixelNear(auiSky[0], PackPixel(DemoTown::SKY_COLOR))) << std::hex << auiSky[0];
    // The glow only adds light; sepia makes the blue sky warm: red above green above blue.
    for (int iShift : {0, 8, 16})
        EXPECT_GE(Channel(auiSky[1], iShift) + 2, Channel(auiSky[0], iShift)) << std::hex << auiSky[1];
    EXPECT_GT(Channel(auiSky[2], 16), Channel(auiSky[2], 8)) << std::hex << auiSky[2];
    EXPECT_GT(Channel(auiSky[2], 8), Channel(auiSky[2], 0)) << std::hex << auiSky[2];
}

// The fight demo: the other player's attack leaves its result pending, the hit makes the monster react and slide
// away from the attacker, and the monster's buff effect shows as a green box over it.
TEST_F(MapViewTest, TheFightShowsTheHitReactionTheKnockBackAndTheBuffEffect)
{
    std::string kError;
    ASSERT_NO_FATAL_FAILURE(LoadTownSeenFromTheStreet());
    EXPECT_FALSE(m_pkView->StartFight(kError));
    ASSERT_TRUE(m_pkView->PlaceActors(kError)) << kError;
    ASSERT_TRUE(m_pkView->StartFight(kError)) << kError;
    CAppMonsterActor* pkMonster = m_pkView->GetMonster();
    ASSERT_NE(pkMonster, nullptr);
    EXPECT_EQ(m_pkView->GetOtherPlayer()->GetCombatResults().GetSize(), 1u);
    EXPECT_EQ(pkMonster->GetBuffList().GetBuffCount(), 1u);
    auto Render = [this](float fTime)
    {
        ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
        m_pkView->RenderFrame(fTime, 1.0f / 30.0f);
        ASSERT_TRUE(m_kViewer.EndFrame()) << m_kViewer.GetError();
    };
    Render(0.0f);
    // The buff's box hangs at the monster's "buff" node.
    std::uint32_t uiX = 0, uiY = 0;
    ASSERT_TRUE(
        Project(MapView::GetFightMonsterStart() + NiVector3(0.0f, -DemoTown::CHARACTER_HALF_WIDTH * 0.25f,
                                                            MapView::BUFF_HEIGHT + DemoTown::CHARACTER_HEIGHT * 0.125f),
                uiX, uiY));
    EXPECT_TRUE(PixelNear(m_kViewer.GetPixel(uiX, uiY), PackPixel(MapView::GetBuffColor()), 24))
        << std::hex << m_kViewer.GetPixel(uiX, uiY);
    const NiVector3 kFront(0.0f, -DemoTown::CHARACTER_HALF_WIDTH, DemoTown::CHARACTER_HEIGHT * 0.5f);
    ASSERT_TRUE(Project(MapView::GetFightMonsterStart() + kFront, uiX, uiY));
    EXPECT_TRUE(PixelNear(m_kViewer.GetPixel(uiX, uiY), PackPixel(MapView::GetMonsterColor())))
        << std::hex << m_kViewer.GetPixel(uiX, uiY);
    if (const char* pcShot = std::getenv("MAPVIEW_FIGHT_SHOT"))
        m_kViewer.SaveCapture(pcShot);

    m_pkView->LandFightHit();
    EXPECT_EQ(m_pkView->GetOtherPlayer()->GetCombatResults().GetSize(), 0u);
    EXPECT_EQ(pkMonster->GetActionState(), 7);
    for (int iFrame = 1; iFrame <= 30; ++iFrame)
        Render(float(iFrame) / 30.0f);
    // Pushed 150 units away from the attacker, which stands behind it on the same street.
    const NiVector3 kNow = pkMonster->GetNode()->GetTranslate();
    EXPECT_NEAR(kNow.y, MapView::GetFightMonsterStart().y - 150.0f, 20.0f);
    EXPECT_NEAR(kNow.x, MapView::GetFightMonsterStart().x, 5.0f);
    ASSERT_TRUE(Project(kNow + kFront, uiX, uiY));
    EXPECT_TRUE(PixelNear(m_kViewer.GetPixel(uiX, uiY), PackPixel(MapView::GetMonsterColor())))
        << std::hex << m_kViewer.GetPixel(uiX, uiY);
}
