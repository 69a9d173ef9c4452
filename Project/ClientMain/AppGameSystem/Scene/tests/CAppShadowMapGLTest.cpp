// The shadow map on the OpenGL device with the demo's shaders: a grey ground seen from above and a square caster
// hovering over its middle in the actor group. With the technique on, the shadow pass draws the caster into the
// shadow texture and the ground's receiving twin darkens what lies under it by the shadow colour; the ground
// beside it, and the whole ground with shadows off, keep the ground's own colour.
#include "CAppScalarData.h"
#include "CAppSceneBase.h"
#include "CAppShaderSetup.h"
#include "CAppShadowManager.h"
#include "CAppShadowMapTechnique.h"
#include "DemoCharacter.h"
#include "NiDX9GLRendererTest.h"
#include "NiMaterial.h"
#include "NiShaderRegistry.h"
#include "NiSingleShaderMaterial.h"
#include "NiSkinInstance.h"
#include "NiSkinPartition.h"
#include "NiStencilProperty.h"
#include "NiTexturingProperty.h"
#include "NiVector2.h"
#include "SceneTestSupport.h"
#include "TestFolder.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <string>

namespace
{
namespace fs = std::filesystem;

NiSourceTexture* GreyTexture(std::uint8_t ucValue)
{
    NiPixelData* pkPixels = new NiPixelData(8, 8, NiTexelFormat::RGBA32);
    std::memset(pkPixels->GetPixels(), ucValue, 8 * 8 * 4);
    for (std::uint32_t ui = 0; ui < 8 * 8; ++ui)
        pkPixels->GetPixels()[ui * 4 + 3] = 255;
    NiTexture::FormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = NiTexture::PL_TRUE_COLOR_32;
    kPrefs.m_eMipMapped = NiTexture::MM_NO;
    return NiSourceTexture::CreateFromPixelData(pkPixels, kPrefs);
}

// A horizontal square of half size fHalf at height fZ around (fX, 0), seen from both sides.
NiTriShape* MakeSquare(float fX, float fHalf, float fZ)
{
    auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(4 * sizeof(NiVector3)));
    pkVertices[0] = NiVector3(fX - fHalf, -fHalf, fZ);
    pkVertices[1] = NiVector3(fX + fHalf, -fHalf, fZ);
    pkVertices[2] = NiVector3(fX - fHalf, fHalf, fZ);
    pkVertices[3] = NiVector3(fX + fHalf, fHalf, fZ);
    auto* pkUVs = static_cast<NiVector2*>(NiEngineAlloc(4 * sizeof(NiVector2)));
    for (int i = 0; i < 4; ++i)
        pkUVs[i] = NiVector2((i & 1) ? 1.0f : 0.0f, i < 2 ? 0.0f : 1.0f);
    auto* pusTriangles = static_cast<std::uint16_t*>(NiEngineAlloc(6 * sizeof(std::uint16_t)));
    const std::uint16_t ausList[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(pusTriangles, ausList, sizeof(ausList));
    auto* pkShape = new NiTriShape(new NiTriShapeData(4, pkVertices, nullptr, nullptr, pkUVs, 1, 0, 2, pusTriangles));
    NiRefPtr<NiStencilProperty> spTwoSided = new NiStencilProperty;
    spTwoSided->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    pkShape->AddRenderProperty(spTwoSided);
    return pkShape;
}
} // namespace

class CAppShadowMapGLTest : public NiDX9GLRendererTest
{
protected:
    static constexpr float GROUND_X = 400.0f;

    CAppShadowMapGLTest() : NiDX9GLRendererTest(true) { m_bLibraryStartup = true; }
    void SetUp() override
    {
        if (const char* pcFolder = NiMaterial::GetDefaultProgramDirectory())
            m_kPreviousProgramFolder = pcFolder;
        NiMaterial::SetDefaultProgramDirectory(m_kFolder.Path("Generated").c_str());
        NiDX9GLRendererTest::SetUp();
        CreateDataRegistries();
        fs::copy(TALUVESTA_DEMO_SHADERS, m_kFolder.Path("Shader"), fs::copy_options::recursive);
        const std::string kPrograms = m_kFolder.ProgramPath("Shader/DX9") + "\\";
        const std::string kLibrary = m_kFolder.ProgramPath("Shader") + "\\";
        const char* apcPrograms[] = {kPrograms.c_str()};
        const char* apcLibraries[] = {kLibrary.c_str()};
        ASSERT_TRUE(m_kSetup.Initialize(apcPrograms, 1, apcLibraries, 1));

        // 400 above the middle of the ground, looking straight down: the ground's 400 x 300 fills the frame.
        m_spCamera = new NiCamera;
        NiMatrix3x3 kZ, kY, kX;
        kZ.MakeZRotation(0.0f);
        kY.MakeYRotation(-std::numbers::pi_v<float> / 2.0f);
        kX.MakeXRotation(-std::numbers::pi_v<float> / 2.0f);
        m_spCamera->SetRotate(kZ * kY * kX);
        m_spCamera->SetTranslate(NiVector3(GROUND_X, 0.0f, 400.0f));
        m_spCamera->SetViewFrustum(NiViewFrustum(-0.5f, 0.5f, 0.375f, -0.375f, 1.0f, 5000.0f, false));
        m_spCamera->Update(0.0f);
        CAppCameraManager::GetInstance()->SetCurrentNiCamera(m_spCamera);
        m_kHooks.m_bPlayer = true;
        m_kHooks.m_kPlayer = NiVector3(GROUND_X, 0.0f, 0.0f);
        CAppSceneHooks::SetHooks(&m_kHooks);
        std::ofstream(m_kFolder.Path("town.ini")) << "[MAP]\nX=1\n";
        m_kInfo.SetFiles((m_kFolder.Path("") + "/").c_str(), "town", "map_ab1");
    }
    void TearDown() override
    {
        DestroySceneSingletons();
        CAppSceneHooks::SetHooks(nullptr);
        m_spCamera = nullptr;
        m_spGround = nullptr;
        if (NiShaderRegistry* pkRegistry = NiShaderRegistry::GetInstance())
        {
            pkRegistry->RemoveAllShaders();
            pkRegistry->UnregisterAllLibraries();
        }
        DestroyDataRegistries();
        NiDX9GLRendererTest::TearDown();
        NiMaterial::SetDefaultProgramDirectory(m_kPreviousProgramFolder.c_str());
    }

    // The town: the grey ground (value 200) at height 0 and a caster of half size 50 hovering 60 above it, off the
    // light's axis through the player (a mirrored or misplaced map would darken the wrong ground).
    void MakeTown()
    {
        NiRefPtr<NiNode> spRoot = new NiNode;
        auto* pkGround = new NiNode;
        pkGround->SetName("root_ground");
        m_spGround = MakeSquare(GROUND_X, 400.0f, 0.0f);
        NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
        spTexturing->SetBaseMap(new NiTexturingProperty::Map(GreyTexture(200), 0, NiTexturingProperty::WRAP_S_WRAP_T,
                                                             NiTexturingProperty::FILTER_NEAREST, nullptr));
        m_spGround->AddRenderProperty(spTexturing);
        pkGround->AddChildNode(m_spGround);
        spRoot->AddChildNode(pkGround);
        auto* pkActors = new NiNode;
        pkActors->SetName("root_actor");
        NiTriShape* pkCaster = MakeSquare(GROUND_X + 60.0f, 50.0f, 60.0f);
        pkCaster->SetTranslate(NiVector3(0.0f, 60.0f, 0.0f));
        pkCaster->SetActiveMaterial(NiSingleShaderMaterial::Create("FxBaseMap_NoLighting", true));
        pkActors->AddChildNode(pkCaster);
        spRoot->AddChildNode(pkActors);
        spRoot->Update(0.0f);
        spRoot->RebuildPropertyState();
        spRoot->RebuildEffectState();
        CAppSceneBase* pkScene = CAppSceneBase::Create(&m_kInfo, spRoot);
        ASSERT_NE(pkScene, nullptr);
        pkScene->Init();
        CAppSceneManager::GetInstance()->SetScene(pkScene);
        CAppShadowManager::GetInstance()->AttachScene(pkScene);
        // The scene gave the ground the unlit base map.
        ASSERT_NE(m_spGround->GetActiveMaterial(), nullptr);
        ASSERT_STREQ(m_spGround->GetActiveMaterial()->GetName().GetString(), "FxBaseMap_NoLighting");
    }

    // The shadow pass between frames, as the town's idle update runs it, then a frame of the ground alone.
    void DrawFrame()
    {
        ASSERT_TRUE(m_spRenderer->BeginFrame());
        CAppShadowManager::GetInstance()->Update();
        m_spRenderer->SetBackgroundColor(m_kBackground);
        ASSERT_TRUE(m_spRenderer->BeginUsingDefaultRenderTargetGroup(NiRenderer::CLEAR_ALL));
        m_spRenderer->SetCameraData(m_spCamera);
        m_spGround->DrawNow(m_spRenderer);
        ASSERT_NO_FATAL_FAILURE(EndFrame());
    }

    TestFolder m_kFolder;
    CAppShaderSetup m_kSetup;
    std::string m_kPreviousProgramFolder;
    NiRefPtr<NiCamera> m_spCamera;
    NiRefPtr<NiTriShape> m_spGround;
    TestHooks m_kHooks;
    CAppMapInfo m_kInfo{1, 0, "T1"};
};

TEST_F(CAppShadowMapGLTest, TheGroundUnderACasterIsDarkenedByTheShadowColour)
{
    ASSERT_NO_FATAL_FAILURE(MakeTown());
    CAppShadowManager* pkShadows = CAppShadowManager::GetInstance();

    // Shadows off: the ground is grey everywhere.
    pkShadows->GetShadowOnItem()->SetIntValue(0);
    ASSERT_NO_FATAL_FAILURE(DrawFrame());
    for (std::uint32_t uiX : {4u, 32u, 60u})
        ExpectPixel(uiX, 24, 200, 200, 200);

    // The shadow map with its default colour 0.4, then a lighter one. The sun falls almost straight down (z is
    // replaced by the camera height), so the shadow lies near the caster's own place on the screen: a square of
    // 16 pixels around (17, 17) (the camera's up is +x).
    CAppDataRegistry* pkRegistry = CAppDataRegistry::GetInstance();
    for (float fColor : {0.4f, 0.7f})
    {
        SCOPED_TRACE(fColor);
        static_cast<CAppFloatData*>(pkRegistry->GetOrCreate("DID_SHADOWCOLOR", eFLOAT))
            ->SetIntValue(CAppNumericData::FloatBits(fColor));
        pkShadows->GetShadowOnItem()->SetIntValue(2);
        ASSERT_EQ(pkShadows->GetTechniqueKind(), 2);
        ASSERT_STREQ(m_spGround->GetActiveMaterial()->GetName().GetString(), "FxShadowBaseMap_NoLighting");
        ASSERT_NO_FATAL_FAILURE(DrawFrame());
        EXPECT_EQ(pkShadows->GetShadowMapTechnique()->GetCasters().GetCount(), 1u);
        const int iShadow = int(std::lround(200.0f * fColor));
        for (std::uint32_t uiX : {14u, 20u})
            for (std::uint32_t uiY : {14u, 20u})
                ExpectPixel(uiX, uiY, iShadow, iShadow, iShadow);
        // The point under the player, where a mirrored map would put the shadow, and the ground far from it.
        for (const auto& [uiX, uiY] :
             {std::pair{32u, 24u}, std::pair{44u, 30u}, std::pair{4u, 40u}, std::pair{60u, 4u}})
            ExpectPixel(uiX, uiY, 200, 200, 200);
        pkShadows->GetShadowOnItem()->SetIntValue(0);
    }

    // The caster leaves the actor group: the next pass has no caster, and its shadow does not stay on the ground.
    pkShadows->GetShadowOnItem()->SetIntValue(2);
    ASSERT_NO_FATAL_FAILURE(DrawFrame());
    ExpectPixel(17, 17, 140, 140, 140); // the last colour, 0.7
    auto* pkActors =
        NiCastTo<NiNode>(CAppSceneManager::GetInstance()->GetCurrentScene()->GetGroupNode(CAppSceneBase::GROUP_ACTOR));
    ASSERT_NE(pkActors, nullptr);
    NiRefPtr<NiAVObject> spCaster = pkActors->RemoveChildNodeAt(0);
    ASSERT_NE(spCaster, nullptr);
    for (int iFrame = 0; iFrame < 2; ++iFrame)
    {
        ASSERT_NO_FATAL_FAILURE(DrawFrame());
        EXPECT_EQ(pkShadows->GetShadowMapTechnique()->GetCasters().GetCount(), 0u);
        for (std::uint32_t uiX : {14u, 20u})
            for (std::uint32_t uiY : {14u, 20u})
                ExpectPixel(uiX, uiY, 200, 200, 200);
    }
    pkShadows->GetShadowOnItem()->SetIntValue(0);

    // Off again: the ground takes its own material back and shows no shadow.
    EXPECT_STREQ(m_spGround->GetActiveMaterial()->GetName().GetString(), "FxBaseMap_NoLighting");
    ASSERT_NO_FATAL_FAILURE(DrawFrame());
    ExpectPixel(32, 24, 200, 200, 200);
}

// A skinned figure: the demo figure drawn by the demo's character shader, lying face up 60 above the ground. On its
// own it shows its textured body where its bones put it; the shadow pass draws it through the skinned caster shader
// (its vertices placed by the same bone palette), and the ground under its body and arms takes the shadow colour.
TEST_F(CAppShadowMapGLTest, ASkinnedFigureDrawnByTheCharacterShaderCastsItsSilhouette)
{
    ASSERT_NO_FATAL_FAILURE(MakeTown());
    // Texture coordinates, as the character shader's vertex layout (which the caster shader shares) reads them.
    NiRefPtr<NiNode> spFigure = DemoFigureModel(true);
    auto* pkBody = NiCastTo<NiTriShape>(spFigure->FindObjectNamed(NiInternedString("Body")));
    ASSERT_NE(pkBody, nullptr);
    NiRefPtr<NiTexturingProperty> spTexturing = new NiTexturingProperty;
    spTexturing->SetBaseMap(new NiTexturingProperty::Map(GreyTexture(208), 0, NiTexturingProperty::CLAMP_S_CLAMP_T,
                                                         NiTexturingProperty::FILTER_NEAREST, nullptr));
    pkBody->AddRenderProperty(spTexturing);
    NiRefPtr<NiStencilProperty> spTwoSided = new NiStencilProperty;
    spTwoSided->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    pkBody->AddRenderProperty(spTwoSided);
    NiRefPtr<NiMaterial> spCharacter = NiSingleShaderMaterial::Create("FxSkinningBaseMap", true);
    pkBody->SetActiveMaterial(spCharacter);
    NiMatrix3x3 kLie;
    kLie.MakeXRotation(std::numbers::pi_v<float> / 2.0f);
    spFigure->SetRotate(kLie);
    spFigure->SetScale(6.0f);
    spFigure->SetTranslate(NiVector3(GROUND_X - 40.0f, 0.0f, 60.0f));
    auto* pkActors =
        NiCastTo<NiNode>(CAppSceneManager::GetInstance()->GetCurrentScene()->GetGroupNode(CAppSceneBase::GROUP_ACTOR));
    ASSERT_NE(pkActors, nullptr);
    pkActors->AddChildNode(spFigure);
    spFigure->Update(0.0f);
    spFigure->RebuildPropertyState();
    spFigure->RebuildEffectState();
    // The frame's pixels whose green lies within 4 of a value.
    const auto Pixels = [this](int iGreen)
    {
        int iCount = 0;
        for (std::uint32_t uiY = 0; uiY < 48; ++uiY)
            for (std::uint32_t uiX = 0; uiX < 64; ++uiX)
            {
                std::uint32_t uiValue = 0;
                std::memcpy(&uiValue, m_spCapture->GetPixels() + (uiY * m_spCapture->LevelWidth() + uiX) * 4, 4);
                iCount += std::abs(int((uiValue >> 8) & 0xFF) - iGreen) <= 4 ? 1 : 0;
            }
        return iCount;
    };

    // The figure on its own: its body's grey (the character ambient is white) over the background.
    ASSERT_TRUE(BeginFrame());
    m_spRenderer->SetCameraData(m_spCamera);
    pkBody->DrawNow(m_spRenderer);
    ASSERT_NO_FATAL_FAILURE(EndFrame());
    const int iBody = Pixels(208);
    EXPECT_GT(iBody, 40);

    // The shadow map: from the second pass (the first makes the partitions' buffers) the figure is drawn as a
    // skinned caster; its silhouette, far larger than the square's shadow, darkens the ground.
    CAppShadowManager* pkShadows = CAppShadowManager::GetInstance();
    pkShadows->GetShadowOnItem()->SetIntValue(2);
    ASSERT_EQ(pkShadows->GetTechniqueKind(), 2);
    ASSERT_NO_FATAL_FAILURE(DrawFrame());
    const NiSkinPartition* pkPartition = pkBody->GetSkinInstance()->GetSkinPartition();
    ASSERT_TRUE(pkPartition && pkPartition->GetPartitionCount() > 0 && pkPartition->GetPartitions()[0].m_pkBuffData);
    ASSERT_EQ(pkBody->GetModelData()->GetRendererData(), nullptr);
    ASSERT_NO_FATAL_FAILURE(DrawFrame());
    EXPECT_EQ(pkShadows->GetShadowMapTechnique()->GetCasters().GetCount(), 2u);
    const int iShadow = int(std::lround(200.0f * 0.4f));
    const int iWithFigure = Pixels(iShadow);
    // Without an active material the caster pass leaves the figure out: the square's shadow alone.
    pkBody->SetActiveMaterial(nullptr);
    ASSERT_NO_FATAL_FAILURE(DrawFrame());
    const int iSquareAlone = Pixels(iShadow);
    EXPECT_GT(iSquareAlone, 100);
    EXPECT_GT(iWithFigure, iSquareAlone + iBody / 2);

    // Drawn again by its own shader after the caster pass repacked nothing it reads: the same body.
    pkBody->SetActiveMaterial(spCharacter);
    ASSERT_NO_FATAL_FAILURE(DrawFrame());
    ASSERT_TRUE(BeginFrame());
    m_spRenderer->SetCameraData(m_spCamera);
    pkBody->DrawNow(m_spRenderer);
    ASSERT_NO_FATAL_FAILURE(EndFrame());
    EXPECT_NEAR(Pixels(208), iBody, 4);
    pkShadows->GetShadowOnItem()->SetIntValue(0);
}

// Ground drawn without a receiving shader (the engine's own pipeline, as an olive field with a material of its own
// is): the shadow map's texture effect gives it the projected-shadow pass, which multiplies the ground by the
// shadow texture's texel at the point's place in the light's view. Away from the caster that texel is the cleared
// "no shadow", so the ground keeps all of its colour; under the caster it holds the caster's light distance, so
// the ground there is darker.
TEST_F(CAppShadowMapGLTest, GroundWithoutAReceivingShaderKeepsItsColourOutsideTheShadow)
{
    ASSERT_NO_FATAL_FAILURE(MakeTown());
    NiPixelData* pkPixels = new NiPixelData(8, 8, NiTexelFormat::RGBA32);
    for (std::uint32_t ui = 0; ui < 8 * 8; ++ui)
    {
        const std::uint8_t aucOlive[4] = {120, 130, 60, 255};
        std::memcpy(pkPixels->GetPixels() + ui * 4, aucOlive, 4);
    }
    NiTexture::FormatPrefs kPrefs;
    kPrefs.m_ePixelLayout = NiTexture::PL_TRUE_COLOR_32;
    kPrefs.m_eMipMapped = NiTexture::MM_NO;
    NiSourceTexture* pkOlive = NiSourceTexture::CreateFromPixelData(pkPixels, kPrefs);
    auto* pkTexturing = static_cast<NiTexturingProperty*>(m_spGround->FindProperty(NiProperty::TEXTURING));
    ASSERT_NE(pkTexturing, nullptr);
    pkTexturing->GetBaseMap()->SetTexture(pkOlive);
    pkTexturing->SetApplyMode(NiTexturingProperty::APPLY_REPLACE); // unlit, as the demo's grounds are
    CAppShadowManager* pkShadows = CAppShadowManager::GetInstance();
    for (int iSetting : {0, 2})
    {
        SCOPED_TRACE(iSetting);
        pkShadows->GetShadowOnItem()->SetIntValue(iSetting);
        m_spGround->SetActiveMaterial(nullptr);
        ASSERT_NO_FATAL_FAILURE(DrawFrame());
        for (const auto& [uiX, uiY] :
             {std::pair{32u, 24u}, std::pair{44u, 30u}, std::pair{4u, 40u}, std::pair{60u, 4u}})
            ExpectPixel(uiX, uiY, 120, 130, 60);
    }
    // Under the caster: darker than the open ground.
    const std::uint8_t* pucShadow = m_spCapture->GetPixels() + (17 * m_spCapture->LevelWidth() + 17) * 4;
    const int iSum = pucShadow[0] + pucShadow[1] + pucShadow[2];
    EXPECT_LT(iSum, 120 + 130 + 60 - 60);
    pkShadows->GetShadowOnItem()->SetIntValue(0);
}
