// The camera occluder fader on the offscreen GL device: a tagged roof between the camera and a red avatar, faded
// by the fader to half alpha, lets the avatar show through.
#include <gtest/gtest.h>

#include "CAppCameraBlockFader.h"
#include "CAppCameraManager.h"
#include "CAppDataRegistry.h"
#include "CAppDevDataControlManager.h"
#include "CAppFrameTimer.h"
#include "CAppPickManager.h"
#include "CAppSceneManager.h"
#include "CAppSceneTown.h"
#include "CAppTargetCamera.h"
#include "NiCamera.h"
#include "NiDX9GLRendererTest.h"
#include "NiGeometry.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"
#include "NiStringExtraData.h"
#include "PickFixtures.h"

namespace
{
class CameraBlockFaderGLTest : public NiDX9GLRendererTest
{
protected:
    // The renderer library's own start-up, as the programs make it: without the standard material's program caches
    // every object would draw with the error shader's random colour and no blending.
    CameraBlockFaderGLTest() : NiDX9GLRendererTest(true, 64, 48) { m_bLibraryStartup = true; }
    void SetUp() override
    {
        NiDX9GLRendererTest::SetUp();
        m_kBackground = NiColor(0.0f, 0.0f, 0.0f);
        CreateDataRegistries();
        m_spTarget = new NiNode;
        m_spTarget->Update(0.0f);
        CAppCameraManager* pkCameras = CAppCameraManager::GetInstance();
        pkCameras->AddTargetCamera(m_spTarget, true);
        m_pkCamera = pkCameras->GetTargetCamera();
        m_pkCamera->SetPitch(0.0f);
        m_pkCamera->SetDistance(600.0f);
        m_pkCamera->UpdateOrbit(0.0f, 0.0f, 1.0f, true, true, false);
        CAppCameraBlockFader::GetInstance();
        m_pkScene = new CAppSceneTown;
        CAppSceneManager::GetInstance()->SetScene(m_pkScene);
        m_spObjects = new NiNode;
        m_pkScene->AddGroupNode(CAppSceneBase::GROUP_OBJECT, m_spObjects);
    }
    void TearDown() override
    {
        m_spObjects = nullptr;
        CAppCameraBlockFader::DestroyInstance();
        CAppSceneManager::DestroyInstance();
        CAppPickManager::DestroyInstance();
        CAppCameraManager::DestroyInstance();
        CAppDevDataControlManager::DestroyInstance();
        DestroyDataRegistries();
        NiDX9GLRendererTest::TearDown();
    }
    // An emissive wall facing the camera at the distance from the target toward the camera.
    static NiNode* Wall(const NiVector3& kAt, const NiVector3& kFacing, const NiColor& kColor)
    {
        NiNode* pkNode = new NiNode;
        NiTriShape* pkShape = PickFixtures::MakeWall();
        NiMaterialProperty* pkMaterial = new NiMaterialProperty;
        pkMaterial->SetEmittance(kColor);
        pkMaterial->SetAmbientColor(NiColor(0.0f, 0.0f, 0.0f));
        pkMaterial->SetDiffuseColor(NiColor(0.0f, 0.0f, 0.0f));
        pkShape->AddRenderProperty(pkMaterial);
        pkNode->AddChildNode(pkShape);
        NiVector3 kY(-kFacing.y, kFacing.x, 0.0f);
        kY.Unitize();
        NiMatrix3x3 kRotate;
        kRotate.SetColumns(kFacing, kY, NiVector3::Cross(kFacing, kY));
        pkNode->SetRotate(kRotate);
        pkNode->SetTranslate(kAt);
        return pkNode;
    }

    CAppTargetCamera* m_pkCamera = nullptr;
    CAppSceneTown* m_pkScene = nullptr;
    NiRefPtr<NiNode> m_spTarget;
    NiRefPtr<NiNode> m_spObjects;
};

TEST_F(CameraBlockFaderGLTest, FadedRoofLetsTheAvatarShowThrough)
{
    const NiVector3 kCameraAt = m_pkCamera->GetCameraNode()->GetWorldTranslate();
    NiVector3 kToCamera = kCameraAt - m_spTarget->GetWorldTranslate();
    kToCamera.Unitize();
    NiRefPtr<NiNode> spAvatar = Wall(m_spTarget->GetWorldTranslate(), kToCamera, NiColor(1.0f, 0.0f, 0.0f));
    NiNode* pkRoof = Wall(m_spTarget->GetWorldTranslate() + kToCamera * 300.0f, kToCamera, NiColor(1.0f, 1.0f, 1.0f));
    pkRoof->AddExtraData("UserPropBuffer", new NiStringExtraData("blending"));
    m_spObjects->AddChildNode(pkRoof);
    m_spObjects->Update(0.0f);

    // Looking from the camera at the target: the avatar behind the roof.
    NiRefPtr<NiNode> spScene = new NiNode;
    spScene->AddChildNode(spAvatar);
    spScene->AddChildNode(m_spObjects);
    NiRefPtr<NiCamera> spView = new NiCamera;
    spView->SetViewFrustum(NiViewFrustum(-0.5f, 0.5f, 0.375f, -0.375f, 1.0f, 5000.0f, false));
    NiMatrix3x3 kLook;
    const NiVector3 kForward = -kToCamera;
    NiVector3 kRight(kForward.y, -kForward.x, 0.0f);
    kRight.Unitize();
    kLook.SetColumns(kForward, NiVector3::Cross(kRight, kForward), kRight);
    spView->SetRotate(kLook);
    spView->SetTranslate(kCameraAt);
    spView->Update(0.0f);
    // The centre pixel: the opaque avatar first, the roof over it.
    auto Draw = [&]()
    {
        spScene->Update(0.0f);
        spScene->RebuildPropertyState();
        EXPECT_TRUE(BeginFrame());
        m_spRenderer->SetCameraData(spView);
        static_cast<NiGeometry*>(spAvatar->GetAt(0))->DrawNow(m_spRenderer);
        static_cast<NiGeometry*>(pkRoof->GetAt(0))->DrawNow(m_spRenderer);
        EndFrame();
        const uint32_t uiPixel = Picture().At(32, 24);
        return NiColor(float(uiPixel >> 16 & 0xFF), float(uiPixel >> 8 & 0xFF), float(uiPixel & 0xFF));
    };
    const NiColor kSolid = Draw();

    // Fade for a second with the camera moving a little each frame; the roof ends at half alpha.
    for (int i = 0; i <= 10; ++i)
    {
        m_spTarget->SetTranslate(NiVector3(0.0f, 0.0f, (i % 2) ? 0.01f : 0.0f));
        m_spTarget->Update(0.0f);
        CAppFrameTimer::GetGlobal().Advance(0.0);
        CAppCameraManager::GetInstance()->Update(1.0f + 0.1f * float(i), 0.1f);
    }
    const NiColor kFaded = Draw();
    // The solid white roof hides the red avatar; the roof at half alpha over it gives half white plus half red.
    auto ExpectColor = [](const NiColor& kSeen, float fR, float fG, float fB)
    {
        EXPECT_NEAR(kSeen.r, fR, 3.0f);
        EXPECT_NEAR(kSeen.g, fG, 3.0f);
        EXPECT_NEAR(kSeen.b, fB, 3.0f);
    };
    ExpectColor(kSolid, 255.0f, 255.0f, 255.0f);
    ExpectColor(kFaded, 255.0f, 128.0f, 128.0f);
}
} // namespace
