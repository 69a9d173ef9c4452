// The effect folder's circle shadow on the offscreen GL device: a town scene whose grey ground lies under a
// character carrying a marked clone of the shadow manager's disc (loaded from the generated "CircleShadow.nif")
// under its "center" dummy, as every character does. Seen from above, the ground under the character is darker
// while blob shadows are on, and the same ground again once shadows are off.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "CAppCameraManager.h"
#include "CAppDataRegistry.h"
#include "CAppFogManager.h"
#include "CAppMapInfo.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppScreenEffectManager.h"
#include "CAppShadowManager.h"
#include "CAppWaterManager.h"
#include "CAppWorldLight.h"
#include "EffectGLTestFixture.h"
#include "NiDX9GLRendererTest.h"
#include "NiEngineAlloc.h"
#include "NiMaterialProperty.h"
#include "NiStencilProperty.h"
#include "NiStringExtraData.h"
#include "NiTriShape.h"

namespace
{
constexpr uint32_t SHADOW_PICTURE = 128;
// The demo figure's scale and the height of its "center" dummy above its feet.
constexpr float FIGURE_SCALE = 6.0f;
constexpr float CENTER_HEIGHT = 12.0f;

// A grey ground square in the plane z = 0, 2 x fHalf wide, lit by its own emittance.
NiTriShape* MakeGround(float fHalf)
{
    auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(4 * sizeof(NiVector3)));
    pkVertices[0] = NiVector3(-fHalf, -fHalf, 0.0f);
    pkVertices[1] = NiVector3(fHalf, -fHalf, 0.0f);
    pkVertices[2] = NiVector3(-fHalf, fHalf, 0.0f);
    pkVertices[3] = NiVector3(fHalf, fHalf, 0.0f);
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(6 * sizeof(std::uint16_t)));
    const std::uint16_t ausList[6] = {0, 1, 2, 2, 1, 3};
    std::copy(ausList, ausList + 6, pusList);
    auto* pkShape = new NiTriShape(4, pkVertices, nullptr, nullptr, nullptr, 0, 0, 2, pusList);
    auto* pkTwoSided = new NiStencilProperty;
    pkTwoSided->SetDrawMode(NiStencilProperty::DRAW_BOTH);
    pkShape->AddRenderProperty(pkTwoSided);
    auto* pkMaterial = new NiMaterialProperty;
    pkMaterial->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
    pkMaterial->SetDiffuseColor(NiColor(0.0f, 0.0f, 0.0f));
    pkMaterial->SetEmittance(NiColor(0.5f, 0.5f, 0.5f));
    pkShape->AddRenderProperty(pkMaterial);
    return pkShape;
}
} // namespace

class CircleShadowGLTest : public EffectGLFixture
{
protected:
    CircleShadowGLTest() : EffectGLFixture(SHADOW_PICTURE, SHADOW_PICTURE) {}
    void SetUp() override
    {
        EffectGLFixture::SetUp();
        CreateDataRegistries();
        m_kMapFolder = m_kFolder.Path("Map") + "/";
        std::filesystem::create_directories(m_kMapFolder);
        std::ofstream(m_kMapFolder + "town1.ini") << "[MAP]\nX=1\n";
        m_kInfo.SetFiles(m_kMapFolder.c_str(), "town1", "map_town1");
        // 300 above the origin looking straight down, 300 units across the picture.
        m_spCamera = new NiCamera;
        NiMatrix3x3 kDown;
        kDown.SetColumns(NiVector3(0.0f, 0.0f, -1.0f), NiVector3(1.0f, 0.0f, 0.0f), NiVector3(0.0f, -1.0f, 0.0f));
        m_spCamera->SetRotate(kDown);
        m_spCamera->SetTranslate(NiVector3(0.0f, 0.0f, 300.0f));
        m_spCamera->SetViewFrustum(NiViewFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1.0f, 5000.0f, false));
        m_spCamera->Update(0.0f);
        CAppCameraManager::GetInstance()->SetCurrentNiCamera(m_spCamera);
    }
    void TearDown() override
    {
        CAppSceneManager::DestroyInstance();
        CAppShadowManager::DestroyInstance();
        CAppWaterManager::DestroyInstance();
        CAppScreenEffectManager::DestroyInstance();
        CAppWorldLight::DestroyInstance();
        CAppFogManager::DestroyInstance();
        CAppCameraManager::DestroyInstance();
        DestroyDataRegistries();
        EffectGLFixture::TearDown();
    }

    // The town: the ground and, in the actor group, a character at the origin whose "center" dummy carries the
    // marked disc clone.
    CAppSceneBase* MakeTown(NiAVObject* pkDiscModel)
    {
        NiRefPtr<NiNode> spRoot = new NiNode;
        auto* pkGround = new NiNode;
        pkGround->SetName("root_ground");
        pkGround->AddChildNode(MakeGround(400.0f));
        auto* pkActors = new NiNode;
        pkActors->SetName("root_actor");
        auto* pkFigure = new NiNode;
        pkFigure->SetScale(FIGURE_SCALE);
        auto* pkCenter = new NiNode;
        pkCenter->SetName("center");
        pkCenter->SetTranslate(NiVector3(0.0f, 0.0f, CENTER_HEIGHT));
        auto* pkClone = static_cast<NiAVObject*>(pkDiscModel->Clone());
        pkClone->AddExtraData("CircleShadow", new NiStringExtraData(NiInternedString("CircleShadow")));
        auto* pkHolder = new NiNode;
        pkHolder->AddChildNode(pkClone);
        pkCenter->AddChildNode(pkHolder);
        pkFigure->AddChildNode(pkCenter);
        pkActors->AddChildNode(pkFigure);
        spRoot->AddChildNode(pkGround);
        spRoot->AddChildNode(pkActors);
        spRoot->Update(0.0f);
        spRoot->RebuildPropertyState();
        spRoot->RebuildEffectState();
        CAppSceneBase* pkScene = CAppSceneBase::Create(&m_kInfo, spRoot);
        if (!pkScene)
            return nullptr;
        pkScene->Init();
        CAppSceneManager::GetInstance()->SetScene(pkScene);
        return pkScene;
    }

    NiTestPicture DrawTown(CAppSceneBase* pkScene)
    {
        pkScene->Update(1.0f, 0.0f);
        pkScene->UpdateSceneGraph(1.0f);
        EXPECT_TRUE(BeginFrame());
        pkScene->RenderScene(m_spCamera);
        EndFrame();
        return Picture();
    }

    static int Red(const NiTestPicture& kPicture, uint32_t uiX, uint32_t uiY)
    {
        return int(kPicture.At(uiX, uiY) >> 16 & 0xFF);
    }

    std::string m_kMapFolder;
    CAppMapInfo m_kInfo{1, 1, "T1"};
};

TEST_F(CircleShadowGLTest, TheGroundUnderACharacterIsDarkerWhileBlobShadowsAreOn)
{
    CAppShadowManager* pkShadows = CAppShadowManager::GetInstance();
    NiGeometry* pkDisc = pkShadows->GetBlobModel();
    ASSERT_NE(pkDisc, nullptr) << "CircleShadow.nif gave no disc";
    CAppSceneBase* pkScene = MakeTown(pkDisc);
    ASSERT_NE(pkScene, nullptr);
    ASSERT_TRUE(pkShadows->UsesBlobShadows());

    // The disc (radius 36 at the figure's scale) covers about 15 pixels around the middle, darkest there.
    const uint32_t uiMiddle = SHADOW_PICTURE / 2;
    const NiTestPicture kOn = DrawTown(pkScene);
    const int iGround = Red(kOn, 8, 8);
    EXPECT_NEAR(iGround, 128, 8);
    EXPECT_LT(Red(kOn, uiMiddle, uiMiddle), iGround - 50);
    EXPECT_LT(Red(kOn, uiMiddle + 6, uiMiddle), iGround - 15);
    EXPECT_NEAR(Red(kOn, uiMiddle + 24, uiMiddle), iGround, 4) << "the shadow reaches beyond its disc";
    EXPECT_EQ(pkShadows->GetBlobShadowDiscs().GetCount(), 1u);

    // Shadows off: the same ground, no disc collected.
    pkShadows->SetTechnique(0);
    const NiTestPicture kOff = DrawTown(pkScene);
    EXPECT_NEAR(Red(kOff, uiMiddle, uiMiddle), iGround, 4);
    EXPECT_EQ(pkShadows->GetBlobShadowDiscs().GetCount(), 0u);
}
