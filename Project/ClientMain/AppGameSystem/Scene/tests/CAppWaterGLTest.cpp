// The water on the OpenGL device. The extra passes: a town with a coast at height 0, a red pillar standing above
// the water and a green block below it; the reflection image shows the pillar and not the block, the refraction
// image shows the block, and each image exists only at the levels that draw it. The open sea: the ocean's tiles
// cover the water below the horizon wherever the ship is. The demo's water shaders: the tiles of the base map show
// across the water, and the ship standing on it is mirrored in it.
#include "CAppOceanWater.h"
#include "CAppSceneBase.h"
#include "CAppShaderSetup.h"
#include "CAppWaterSurface.h"
#include "NiDX9GLRendererTest.h"
#include "NiEngineAlloc.h"
#include "NiMaterial.h"
#include "NiMaterialProperty.h"
#include "NiRenderTargetGroup.h"
#include "NiShader.h"
#include "NiShaderRegistry.h"
#include "NiSourceTexture.h"
#include "NiStencilProperty.h"
#include "NiTexturingProperty.h"
#include "NiVector2.h"
#include "SceneTestSupport.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <vector>

namespace
{
// An upright quad in the plane x = fX facing -x, from (y0, z0) to (y1, z1), glowing in the colour.
NiTriShape* MakeWall(float fX, float fY0, float fY1, float fZ0, float fZ1, const NiColor& kColor)
{
    auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(4 * sizeof(NiVector3)));
    pkVertices[0] = NiVector3(fX, fY1, fZ0);
    pkVertices[1] = NiVector3(fX, fY0, fZ0);
    pkVertices[2] = NiVector3(fX, fY1, fZ1);
    pkVertices[3] = NiVector3(fX, fY0, fZ1);
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(6 * sizeof(std::uint16_t)));
    const std::uint16_t ausList[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(pusList, ausList, sizeof(ausList));
    auto* pkNormals = static_cast<NiVector3*>(NiEngineAlloc(4 * sizeof(NiVector3)));
    for (int i = 0; i < 4; i++)
        pkNormals[i] = NiVector3(-1.0f, 0.0f, 0.0f);
    auto* pkShape = new NiTriShape(4, pkVertices, pkNormals, nullptr, nullptr, 0, 0, 2, pusList);
    NiRefPtr<NiStencilProperty> spTwoSided = new NiStencilProperty;
    spTwoSided->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    pkShape->AddRenderProperty(spTwoSided);
    NiRefPtr<NiMaterialProperty> spMaterial = new NiMaterialProperty;
    spMaterial->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    spMaterial->SetDiffuseColor(NiColor(0.0f, 0.0f, 0.0f));
    spMaterial->SetEmittance(kColor);
    pkShape->AddRenderProperty(spMaterial);
    return pkShape;
}

// A flat square of water at z = 0 from x 100 to 3000.
NiTriShape* MakeWaterSheet()
{
    auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(4 * sizeof(NiVector3)));
    pkVertices[0] = NiVector3(100.0f, -1500.0f, 0.0f);
    pkVertices[1] = NiVector3(3000.0f, -1500.0f, 0.0f);
    pkVertices[2] = NiVector3(100.0f, 1500.0f, 0.0f);
    pkVertices[3] = NiVector3(3000.0f, 1500.0f, 0.0f);
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(6 * sizeof(std::uint16_t)));
    const std::uint16_t ausList[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(pusList, ausList, sizeof(ausList));
    return new NiTriShape(4, pkVertices, nullptr, nullptr, nullptr, 0, 0, 2, pusList);
}

// A flat square of water at z = 0 from x 100 to 3000 whose texture coordinates repeat the maps eight times across.
NiTriShape* MakeTexturedWaterSheet()
{
    auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(4 * sizeof(NiVector3)));
    pkVertices[0] = NiVector3(100.0f, -1500.0f, 0.0f);
    pkVertices[1] = NiVector3(3000.0f, -1500.0f, 0.0f);
    pkVertices[2] = NiVector3(100.0f, 1500.0f, 0.0f);
    pkVertices[3] = NiVector3(3000.0f, 1500.0f, 0.0f);
    auto* pkUVs = static_cast<NiVector2*>(NiEngineAlloc(4 * sizeof(NiVector2)));
    for (int i = 0; i < 4; i++)
        pkUVs[i] = NiVector2((i & 1) ? 8.0f : 0.0f, i < 2 ? 0.0f : 8.0f);
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(6 * sizeof(std::uint16_t)));
    const std::uint16_t ausList[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(pusList, ausList, sizeof(ausList));
    return new NiTriShape(4, pkVertices, nullptr, nullptr, pkUVs, 1, 0, 2, pusList);
}

// A 32 x 32 texture: squares of 8 of the two colours, or one colour when both are the same.
NiSourceTexture* CheckerTexture(const std::uint8_t (&aucA)[3], const std::uint8_t (&aucB)[3])
{
    NiPixelData* pkPixels = new NiPixelData(32, 32, NiTexelFormat::RGBA32);
    for (std::uint32_t uiY = 0; uiY < 32; uiY++)
        for (std::uint32_t uiX = 0; uiX < 32; uiX++)
        {
            const std::uint8_t* pucFrom = ((uiX / 8 + uiY / 8) % 2) ? aucB : aucA;
            std::uint8_t* pucTexel = pkPixels->GetPixels() + (uiY * 32 + uiX) * 4;
            std::memcpy(pucTexel, pucFrom, 3);
            pucTexel[3] = 255;
        }
    NiTexture::FormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = NiTexture::PL_TRUE_COLOR_32;
    kPrefs.m_eMipMapped = NiTexture::MM_NO;
    return NiSourceTexture::CreateFromPixelData(pkPixels, kPrefs);
}

struct Counts
{
    uint32_t uiRed = 0, uiGreen = 0;
};

Counts CountColours(const NiPixelData* pkPixels)
{
    Counts kCounts;
    const uint32_t uiTexels = pkPixels->LevelWidth() * pkPixels->LevelHeight();
    for (uint32_t i = 0; i < uiTexels; i++)
    {
        uint32_t uiValue = 0;
        std::memcpy(&uiValue, pkPixels->GetPixels() + i * 4, 4);
        const int iR = (uiValue >> 16) & 0xFF, iG = (uiValue >> 8) & 0xFF, iB = uiValue & 0xFF;
        if (iR > 200 && iG < 60 && iB < 60)
            kCounts.uiRed++;
        if (iG > 200 && iR < 60 && iB < 60)
            kCounts.uiGreen++;
    }
    return kCounts;
}
} // namespace

class CAppWaterGLTest : public NiDX9GLRendererTest
{
protected:
    CAppWaterGLTest() : NiDX9GLRendererTest(true) { m_bLibraryStartup = true; }
    void SetUp() override
    {
        char acFolder[] = "/tmp/watergltestXXXXXX";
        ASSERT_NE(mkdtemp(acFolder), nullptr);
        m_kFolder = acFolder;
        // The default shader's generated programs go to the test's folder.
        if (const char* pcFolder = NiMaterial::GetDefaultProgramDirectory())
            m_kPreviousProgramFolder = pcFolder;
        NiMaterial::SetDefaultProgramDirectory((m_kFolder + "/Generated").c_str());
        NiDX9GLRendererTest::SetUp();
        CreateDataRegistries();
        std::ofstream(m_kFolder + "/town.ini") << "[MAP]\nX=1\n";
        m_kInfo.SetFiles((m_kFolder + "/").c_str(), "town", "map_ab1");

        // Above the water at 200, looking along +x and down a little.
        m_spCamera = new NiCamera;
        NiMatrix3x3 kZ, kY, kX;
        kZ.MakeZRotation(0.0f);
        kY.MakeYRotation(0.25f);
        kX.MakeXRotation(-std::numbers::pi_v<float> / 2.0f);
        m_spCamera->SetRotate(kZ * kY * kX);
        m_spCamera->SetTranslate(NiVector3(0.0f, 0.0f, 200.0f));
        m_spCamera->SetViewFrustum(NiViewFrustum(-1.0f, 1.0f, 0.75f, -0.75f, 1.0f, 20000.0f, false));
        m_spCamera->Update(0.0f);
        CAppCameraManager::GetInstance()->SetCurrentNiCamera(m_spCamera);
    }
    void TearDown() override
    {
        DestroySceneSingletons();
        m_spCamera = nullptr;
        DestroyDataRegistries();
        NiDX9GLRendererTest::TearDown();
        NiMaterial::SetDefaultProgramDirectory(m_kPreviousProgramFolder.c_str());
        std::error_code kError;
        std::filesystem::remove_all(m_kFolder, kError);
    }

    // The town: ground with the red pillar (z 20 to 300) and the green block (z -400 to -100), the coast at 0.
    void MakeTown()
    {
        NiRefPtr<NiNode> spRoot = new NiNode;
        auto* pkGround = new NiNode;
        pkGround->SetName("root_ground");
        pkGround->AddChildNode(MakeWall(800.0f, -150.0f, 150.0f, 20.0f, 300.0f, NiColor(1.0f, 0.0f, 0.0f)));
        pkGround->AddChildNode(MakeWall(800.0f, -150.0f, 150.0f, -400.0f, -100.0f, NiColor(0.0f, 1.0f, 0.0f)));
        spRoot->AddChildNode(pkGround);
        auto* pkWater = new NiNode;
        pkWater->SetName("root_water");
        auto* pkCoast = new NiNode;
        pkCoast->SetName("coast");
        pkCoast->AddChildNode(MakeWaterSheet());
        pkWater->AddChildNode(pkCoast);
        spRoot->AddChildNode(pkWater);
        spRoot->Update(0.0f);
        spRoot->RebuildPropertyState();
        spRoot->RebuildEffectState();
        CAppSceneBase* pkScene = CAppSceneBase::Create(&m_kInfo, spRoot);
        ASSERT_NE(pkScene, nullptr);
        pkScene->Init();
        CAppSceneManager::GetInstance()->SetScene(pkScene);
    }

    // Runs the water passes at the level inside a frame.
    void RunPasses(int32_t iLevel)
    {
        CAppWaterManager* pkWater = CAppWaterManager::GetInstance();
        pkWater->SetQualityLevel(iLevel);
        ASSERT_EQ(pkWater->GetQualityLevel(), iLevel);
        pkWater->Update(0.0f, 0.0f);
        ASSERT_TRUE(pkWater->GetWater()->IsVisible());
        ASSERT_TRUE(BeginFrame());
        pkWater->RenderReflectionMaps(m_spRenderer, m_spCamera);
        ASSERT_NO_FATAL_FAILURE(EndFrame());
    }

    // The target's image stretched onto the frame (a render texture cannot be read back directly).
    Counts TargetColours(NiRenderTargetGroup* pkTarget)
    {
        if (!BeginFrame())
            return Counts();
        EXPECT_TRUE(m_spRenderer->Copy(pkTarget->GetBuffer(0),
                                       m_spRenderer->GetDefaultRenderTargetGroup()->GetBuffer(0), nullptr, nullptr, 0));
        EndFrame();
        return m_spCapture ? CountColours(m_spCapture) : Counts();
    }

    NiRefPtr<NiCamera> m_spCamera;
    std::string m_kFolder;
    std::string m_kPreviousProgramFolder;
    CAppMapInfo m_kInfo{1, 0, "T1"};
};

TEST_F(CAppWaterGLTest, ReflectionShowsWhatStandsAboveAndRefractionWhatLiesBelow)
{
    ASSERT_NO_FATAL_FAILURE(MakeTown());
    CAppWaterManager* pkWater = CAppWaterManager::GetInstance();
    ASSERT_NE(pkWater->GetWater(), nullptr);

    ASSERT_NO_FATAL_FAILURE(RunPasses(0));
    ASSERT_NE(pkWater->GetReflectionTarget(), nullptr);
    ASSERT_NE(pkWater->GetRefractionTarget(), nullptr);
    const Counts kReflect = TargetColours(pkWater->GetReflectionTarget());
    EXPECT_GT(kReflect.uiRed, 20u);
    EXPECT_EQ(kReflect.uiGreen, 0u); // below the clip height
    const Counts kRefract = TargetColours(pkWater->GetRefractionTarget());
    EXPECT_GT(kRefract.uiGreen, 20u);

    // Levels 1 and 2 keep only the refraction; level 3 draws neither (its targets stay as they were made).
    for (int32_t iLevel : {1, 2})
    {
        SCOPED_TRACE(iLevel);
        pkWater->ReleaseWater();
        CAppSceneManager::GetInstance()->ReleaseScene();
        ASSERT_NO_FATAL_FAILURE(MakeTown());
        ASSERT_NO_FATAL_FAILURE(RunPasses(iLevel));
        EXPECT_EQ(pkWater->GetReflectionTarget(), nullptr);
        ASSERT_NE(pkWater->GetRefractionTarget(), nullptr);
        EXPECT_GT(TargetColours(pkWater->GetRefractionTarget()).uiGreen, 20u);
    }
    CAppSceneManager::GetInstance()->ReleaseScene();
    ASSERT_NO_FATAL_FAILURE(MakeTown());
    ASSERT_NO_FATAL_FAILURE(RunPasses(3));
    EXPECT_EQ(pkWater->GetReflectionTarget(), nullptr);
    EXPECT_EQ(pkWater->GetRefractionTarget(), nullptr);
}

TEST_F(CAppWaterGLTest, TheOceanTilesCoverTheSeaBelowTheHorizonWhereverThePlayerIs)
{
    // A green template of 16 x 16 cells of 500, as a sea map holds it.
    NiTriShape* pkTemplate = MakeOceanTemplate(17, 500.0f, 500.0f);
    NiRefPtr<NiMaterialProperty> spGreen = new NiMaterialProperty;
    spGreen->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    spGreen->SetDiffuseColor(NiColor(0.0f, 0.0f, 0.0f));
    spGreen->SetEmittance(NiColor(0.0f, 1.0f, 0.0f));
    pkTemplate->AddRenderProperty(spGreen);
    NiRefPtr<NiNode> spWater = MakeWaterGroup("ocean", 0.0f, pkTemplate);
    spWater->RebuildPropertyState();
    CAppWaterManager* pkWater = CAppWaterManager::GetInstance();
    ASSERT_TRUE(pkWater->AttachWaterScene(spWater));
    auto* pkOcean = static_cast<CAppOceanWater*>(pkWater->GetWater());
    ASSERT_TRUE(pkOcean->HasMesh());

    TestHooks kHooks;
    CAppSceneHooks::SetHooks(&kHooks);
    kHooks.m_bPlayer = true;
    // At the origin, inside a tile, and far out at sea on the negative side of the grid.
    for (const NiVector3& kPlace :
         {NiVector3(0.0f, 0.0f, 0.0f), NiVector3(3700.0f, 5100.0f, 0.0f), NiVector3(-123456.0f, -98765.0f, 0.0f)})
    {
        SCOPED_TRACE(testing::Message() << kPlace.x << " " << kPlace.y);
        kHooks.m_kPlayer = kPlace;
        m_spCamera->SetTranslate(kPlace + NiVector3(0.0f, 0.0f, 200.0f));
        m_spCamera->Update(0.0f);
        pkWater->Update(0.0f, 0.0f);
        ASSERT_TRUE(BeginFrame());
        EXPECT_TRUE(pkWater->RenderWater(m_spRenderer, m_spCamera));
        ASSERT_NO_FATAL_FAILURE(EndFrame());
        // The camera looks a little upward: every pixel below the horizon (row 32) is water, from the near water
        // at the bottom to about 1800 away; above it the background.
        for (uint32_t uiY : {47u, 42u, 37u})
            for (uint32_t uiX = 0; uiX < 64; uiX += 9)
                ExpectPixel(uiX, uiY, 0, 255, 0);
        for (uint32_t uiY : {0u, 24u})
            for (uint32_t uiX = 0; uiX < 64; uiX += 9)
                ExpectPixel(uiX, uiY, 0, 0, 64);
    }
    CAppSceneHooks::SetHooks(nullptr);
}

// The demo's water shaders over the town's coast: the base map's squares (light and dark blue) show on the water,
// and the red pillar standing on it shows in the reflection.
class CAppWaterShaderGLTest : public CAppWaterGLTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CAppWaterGLTest::SetUp());
        std::filesystem::copy(TALUVESTA_DEMO_SHADERS, m_kFolder + "/Shader", std::filesystem::copy_options::recursive);
        const std::string kPrograms = m_kFolder + "/Shader/DX9/";
        const std::string kLibrary = m_kFolder + "/Shader/";
        const char* apcPrograms[] = {kPrograms.c_str()};
        const char* apcLibraries[] = {kLibrary.c_str()};
        ASSERT_TRUE(m_kSetup.Initialize(apcPrograms, 1, apcLibraries, 1));
    }
    void TearDown() override
    {
        DestroySceneSingletons();
        if (NiShaderRegistry* pkRegistry = NiShaderRegistry::GetInstance())
        {
            pkRegistry->RemoveAllShaders();
            pkRegistry->UnregisterAllLibraries();
        }
        CAppWaterGLTest::TearDown();
    }

    // The town of the base fixture with the textured coast: the pillar, and below the water the green block.
    void MakeShadedTown()
    {
        NiRefPtr<NiNode> spRoot = new NiNode;
        auto* pkGround = new NiNode;
        pkGround->SetName("root_ground");
        pkGround->AddChildNode(MakeWall(800.0f, -150.0f, 150.0f, 20.0f, 300.0f, NiColor(1.0f, 0.0f, 0.0f)));
        spRoot->AddChildNode(pkGround);
        auto* pkWater = new NiNode;
        pkWater->SetName("root_water");
        auto* pkCoast = new NiNode;
        pkCoast->SetName("coast");
        NiTriShape* pkSheet = MakeTexturedWaterSheet();
        NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
        const std::uint8_t aucLight[3] = {90, 150, 230}, aucDark[3] = {20, 50, 120}, aucFlat[3] = {128, 128, 255};
        spTexturing->SetBaseMap(new NiTexturingProperty::Map(CheckerTexture(aucLight, aucDark), 0,
                                                             NiTexturingProperty::WRAP_S_WRAP_T,
                                                             NiTexturingProperty::FILTER_NEAREST, nullptr));
        spTexturing->SetBumpMap(new NiTexturingProperty::BumpMap(CheckerTexture(aucFlat, aucFlat), 0,
                                                                 NiTexturingProperty::WRAP_S_WRAP_T,
                                                                 NiTexturingProperty::FILTER_NEAREST, nullptr));
        pkSheet->AddRenderProperty(spTexturing);
        pkCoast->AddChildNode(pkSheet);
        pkWater->AddChildNode(pkCoast);
        spRoot->AddChildNode(pkWater);
        spRoot->Update(0.0f);
        spRoot->RebuildPropertyState();
        spRoot->RebuildEffectState();
        CAppSceneBase* pkScene = CAppSceneBase::Create(&m_kInfo, spRoot);
        ASSERT_NE(pkScene, nullptr);
        pkScene->Init();
        CAppSceneManager::GetInstance()->SetScene(pkScene);
    }

    // One frame of the water alone at the level: its passes, then the surface.
    void DrawWater(int32_t iLevel)
    {
        CAppWaterManager* pkWater = CAppWaterManager::GetInstance();
        pkWater->SetQualityLevel(iLevel);
        ASSERT_EQ(pkWater->GetQualityLevel(), iLevel);
        pkWater->Update(0.0f, 0.0f);
        ASSERT_TRUE(BeginFrame());
        pkWater->RenderReflectionMaps(m_spRenderer, m_spCamera);
        EXPECT_TRUE(pkWater->RenderWater(m_spRenderer, m_spCamera));
        ASSERT_NO_FATAL_FAILURE(EndFrame());
    }

    // The colours of the rows below the horizon (the water), as (r, g, b) triples.
    std::vector<std::array<int, 3>> WaterPixels() const
    {
        std::vector<std::array<int, 3>> kPixels;
        for (std::uint32_t uiY = 30; uiY < 48; uiY++)
            for (std::uint32_t uiX = 0; uiX < 64; uiX++)
            {
                uint32_t uiValue = 0;
                std::memcpy(&uiValue, m_spCapture->GetPixels() + (uiY * 64 + uiX) * 4, 4);
                kPixels.push_back({int((uiValue >> 16) & 0xFF), int((uiValue >> 8) & 0xFF), int(uiValue & 0xFF)});
            }
        return kPixels;
    }

    CAppShaderSetup m_kSetup;
};

// The spread of a colour channel over the pixels: its standard deviation.
double Spread(const std::vector<std::array<int, 3>>& kPixels, int iChannel)
{
    double dSum = 0.0, dSquares = 0.0;
    for (const auto& aiPixel : kPixels)
    {
        dSum += aiPixel[iChannel];
        dSquares += double(aiPixel[iChannel]) * aiPixel[iChannel];
    }
    const double dMean = dSum / double(kPixels.size());
    return std::sqrt(std::max(0.0, dSquares / double(kPixels.size()) - dMean * dMean));
}

TEST_F(CAppWaterShaderGLTest, TheBaseMapsSquaresShowOnTheWaterAndThePillarInItsReflection)
{
    ASSERT_NO_FATAL_FAILURE(MakeShadedTown());
    CAppWaterManager* pkWater = CAppWaterManager::GetInstance();
    ASSERT_NE(pkWater->GetWater(), nullptr);
    for (const char* pcName : {"FxOcean", "FxOcean_NoReflect", "FxOcean_NoPurterb", "FxOcean_NoRefract", "FxOcean_FF"})
        EXPECT_NE(NiShaderRegistry::GetInstance()->RetrieveShader(pcName, NiShader::ANY_IMPLEMENTATION, true), nullptr)
            << pcName;

    ASSERT_NO_FATAL_FAILURE(DrawWater(0));
    const std::vector<std::array<int, 3>> kWater = WaterPixels();
    // Not one flat colour: the squares of the base map make the blue vary well beyond a flat fill's none.
    EXPECT_GT(Spread(kWater, 2), 12.0);
    // Every water pixel is drawn (none is left the background's dark blue) and the water is blue but where the
    // reflection shows the pillar: red pixels there, which nothing but the reflection draws in this frame.
    int iRed = 0, iBlue = 0;
    for (const auto& aiPixel : kWater)
    {
        iRed += aiPixel[0] > aiPixel[2] + 40 ? 1 : 0;
        iBlue += aiPixel[2] > aiPixel[0] + 40 ? 1 : 0;
    }
    EXPECT_GT(iRed, 8);
    EXPECT_GT(iBlue, int(kWater.size()) / 2);

    // Without the reflection (level 1) the water still shows its squares, and no pillar.
    pkWater->ReleaseWater();
    CAppSceneManager::GetInstance()->ReleaseScene();
    ASSERT_NO_FATAL_FAILURE(MakeShadedTown());
    ASSERT_NO_FATAL_FAILURE(DrawWater(1));
    const std::vector<std::array<int, 3>> kNoReflect = WaterPixels();
    EXPECT_GT(Spread(kNoReflect, 2), 12.0);
    EXPECT_EQ(std::count_if(kNoReflect.begin(), kNoReflect.end(),
                            [](const std::array<int, 3>& aiPixel) { return aiPixel[0] > aiPixel[2] + 40; }),
              0);
}
