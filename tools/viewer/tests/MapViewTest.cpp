// The generated demo town loaded as the client loads a map and drawn by its scene on the offscreen GL device: the
// sky above, the terrain's texture below, the tree near the player in its near colour and the one beyond the
// switch distance in its far colour, and never a pixel of the (hidden) navigation mesh. mapview as a built
// program draws the same town into a JPEG, offscreen and in a window of its own, and refuses a missing map.
#include "MapView.h"
#include "CAppDataRegistry.h"
#include "CAppOceanWater.h"
#include "CAppSceneBase.h"
#include "CAppSceneOcean.h"
#include "CAppWaterManager.h"
#include "DemoTown.h"
#include "NiCamera.h"
#include "NiLightColorController.h"
#include "NiNode.h"
#include "OffscreenViewer.h"

#include <gtest/gtest.h>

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

std::uint32_t Pack(const NiColor& kColor)
{
    auto Byte = [](float f) { return std::uint32_t(std::lround(f * 255.0f)); };
    return (Byte(kColor.r) << 16) | (Byte(kColor.g) << 8) | Byte(kColor.b);
}

bool Near(std::uint32_t uiA, std::uint32_t uiB, int iTolerance = 12)
{
    for (int iShift : {0, 8, 16})
    {
        if (std::abs(int((uiA >> iShift) & 0xFF) - int((uiB >> iShift) & 0xFF)) > iTolerance)
            return false;
    }
    return true;
}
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
    std::unique_ptr<MapView> m_pkView;
    std::string m_kFolder;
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

    EXPECT_TRUE(Near(m_kViewer.GetPixel(WIDTH / 2, 2), Pack(DemoTown::SKY_COLOR)))
        << std::hex << m_kViewer.GetPixel(WIDTH / 2, 2);
    const std::uint32_t uiGround = m_kViewer.GetPixel(WIDTH / 2, HEIGHT - 3);
    // The texture's two colours, or their blend where the filter mixes them.
    const NiColor kMean(0.5f * (DemoTown::GROUND_COLOR_A.r + DemoTown::GROUND_COLOR_B.r),
                        0.5f * (DemoTown::GROUND_COLOR_A.g + DemoTown::GROUND_COLOR_B.g),
                        0.5f * (DemoTown::GROUND_COLOR_A.b + DemoTown::GROUND_COLOR_B.b));
    EXPECT_TRUE(Near(uiGround, Pack(DemoTown::GROUND_COLOR_A)) || Near(uiGround, Pack(DemoTown::GROUND_COLOR_B)) ||
                Near(uiGround, Pack(kMean)))
        << std::hex << uiGround;

    std::uint32_t uiX = 0, uiY = 0;
    ASSERT_TRUE(Project(DemoTown::NEAR_TREE + NiVector3(0.0f, -DemoTown::TREE_HALF_WIDTH, DemoTown::TREE_HEIGHT * 0.5f),
                        uiX, uiY));
    EXPECT_TRUE(Near(m_kViewer.GetPixel(uiX, uiY), Pack(DemoTown::NEAR_TREE_COLOR)))
        << std::hex << m_kViewer.GetPixel(uiX, uiY);
    ASSERT_TRUE(Project(DemoTown::FAR_TREE + NiVector3(0.0f, -DemoTown::TREE_HALF_WIDTH, DemoTown::TREE_HEIGHT * 0.5f),
                        uiX, uiY));
    EXPECT_TRUE(Near(m_kViewer.GetPixel(uiX, uiY), Pack(DemoTown::FAR_TREE_COLOR)))
        << std::hex << m_kViewer.GetPixel(uiX, uiY);

    std::uint32_t uiMagenta = 0;
    for (std::uint32_t y = 0; y < HEIGHT; y++)
    {
        for (std::uint32_t x = 0; x < WIDTH; x++)
            uiMagenta += Near(m_kViewer.GetPixel(x, y), Pack(DemoTown::NAVIGATION_COLOR), 60) ? 1 : 0;
    }
    EXPECT_EQ(uiMagenta, 0u);
}

TEST_F(MapViewTest, MapviewSavesTheTownAsJPEGAndRefusesAMissingMap)
{
    const char* pcTool = std::getenv("MAPVIEW_PATH");
    if (!pcTool)
        GTEST_SKIP() << "MAPVIEW_PATH is not set: run this test program through ctest";
    const std::string kShot = m_kFolder + "shot.jpg";
    for (const char* pcMode : {"", " --window"})
    {
        std::filesystem::remove(kShot);
        const std::string kCommand = std::string(pcTool) + " --map " + m_kFolder + " --frames 2 --size 160x120 --out " +
                                     kShot + pcMode + " > /dev/null 2>&1";
        ASSERT_EQ(std::system(kCommand.c_str()), 0) << kCommand;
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
    EXPECT_FLOAT_EQ(static_cast<CAppOceanWater*>(pkWater)->GetTileSide(), 800.0f);
    // The settings file asked for level 0; the map's shader type is kept.
    EXPECT_EQ(CAppCoastWater::GetMapShaderType(), 0);
    ASSERT_NE(pkSea->FindPort("harbour"), nullptr);
    ASSERT_NE(pkSea->FindArrow("harbour"), nullptr);
    ASSERT_NE(pkSea->GetPickObject(), nullptr);
    EXPECT_FALSE(pkSea->InitDayNightLight(50)); // no colour controller on the light yet
    NiAVObject* pkLight = pkSea->GetSceneRoot()->FindObjectNamed(NiInternedString("daynight"));
    ASSERT_NE(pkLight, nullptr);
    pkLight->SetControllers(new NiLightColorController);
    EXPECT_TRUE(pkSea->InitDayNightLight(50));

    pkSea->UpdateNearPort(DemoTown::SEA_PORT + NiVector3(0.0f, -5000.0f, 0.0f));
    EXPECT_EQ(pkSea->GetNearPortName(), "harbour");
    m_pkView->SetCamera(NiVector3(0.0f, -3000.0f, 800.0f), NiVector3(0.0f, 3000.0f, 0.0f), float(WIDTH) / HEIGHT);
    m_pkView->SetPlayer(NiVector3(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(m_kViewer.BeginFrame(NiColor(0.0f, 0.0f, 0.0f)));
    m_pkView->RenderFrame(0.0f, 0.0f);
    ASSERT_TRUE(m_kViewer.EndFrame()) << m_kViewer.GetError();
    // The ocean's tiles around the player were laid out for the frame.
    EXPECT_GT(static_cast<CAppOceanWater*>(pkWater)->GetFilledSets().size(), 9u);
}
