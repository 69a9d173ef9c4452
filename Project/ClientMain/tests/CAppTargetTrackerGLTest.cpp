// The hovered-object tracker on the offscreen GL device: a monster lit by an ambient light is drawn half as bright
// again while hovered, and its own grey again once the pointer leaves it.
#include <gtest/gtest.h>

#include <memory>

#include "AppGameAccessors.h"
#include "CAppAvatarActor.h"
#include "CAppClientEffectLinks.h"
#include "CAppMonsterActor.h"
#include "CAppObjectRegistry.h"
#include "CAppStageManager.h"
#include "CAppTargetTracker.h"
#include "NiAmbientLight.h"
#include "NiCamera.h"
#include "NiDX9GLRendererTest.h"
#include "NiGeometry.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"
#include "PickFixtures.h"
#include "RegisteredTestObjects.h"

namespace
{
class QuietLinks : public CAppClientEffectLinks
{
public:
    CAppObjectBase* GetTargetObject() override { return nullptr; }
    bool SkillWindowHasSelectedSkill() override { return false; }
    bool IsBonusSkillQuizRunning() override { return false; }
    bool GetNameOption(const char*) override { return false; }
};

class TargetTrackerGLTest : public NiDX9GLRendererTest
{
protected:
    TargetTrackerGLTest() : NiDX9GLRendererTest(true, 64, 48) {}
    void SetUp() override
    {
        NiDX9GLRendererTest::SetUp();
        m_kBackground = NiColor(0.0f, 0.0f, 0.0f);
        SetObjectServices(&m_kLinks);
        SetItemSkillServices(&m_kLinks);
        CAppStageManager::GetInstance()->SetWorldType(eWorldLand);
        CAppObjectBase* pkAvatar = m_kObjects.Add(std::make_unique<CAppAvatarActor>(1));
        pkAvatar->SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
        SetAvatarObjectID(1);
        SetAvatar(pkAvatar);
    }
    void TearDown() override
    {
        CAppTargetTracker::GetInstance()->Clear();
        SetAvatar(nullptr);
        SetAvatarObjectID(0xFFFFFFFFu);
        m_kObjects.Clear();
        CAppObjectRegistry::DestroyInstance();
        CAppStageManager::DestroyInstance();
        SetItemSkillServices(nullptr);
        SetObjectServices(nullptr);
        NiDX9GLRendererTest::TearDown();
    }

    QuietLinks m_kLinks;
    RegisteredTestObjects m_kObjects;
};

TEST_F(TargetTrackerGLTest, HoveredActorIsDrawnBrighterUntilThePointerLeaves)
{
    // The monster's body: a wall facing the camera, lit only through its material's ambient colour.
    CAppObjectBase* pkMonster = m_kObjects.Add(std::make_unique<CAppMonsterActor>(2));
    pkMonster->SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    NiTriShape* pkBody = PickFixtures::MakeWall();
    NiMaterialProperty* pkMaterial = new NiMaterialProperty;
    pkMaterial->SetEmittance(NiColor(0.0f, 0.0f, 0.0f));
    pkMaterial->SetDiffuseColor(NiColor(0.0f, 0.0f, 0.0f));
    pkMaterial->SetSpecularColor(NiColor(0.0f, 0.0f, 0.0f));
    pkBody->AddRenderProperty(pkMaterial);
    pkMonster->GetNode()->AddChildNode(pkBody);
    pkMonster->ResetColor();

    NiRefPtr<NiNode> spScene = new NiNode;
    spScene->AddChildNode(pkMonster->GetNode());
    NiRefPtr<NiAmbientLight> spLight = new NiAmbientLight;
    spLight->SetAmbientColor(NiColor(1.0f, 1.0f, 1.0f));
    spLight->SetDiffuseColor(NiColor(0.0f, 0.0f, 0.0f));
    spLight->SetSpecularColor(NiColor(0.0f, 0.0f, 0.0f));
    spScene->AddEffect(spLight);
    spLight->Update(0.0f);
    spScene->Update(0.0f);
    spScene->RebuildPropertyState();
    spScene->RebuildEffectState();

    // The camera 600 units out on -x looks along +x at the wall.
    NiRefPtr<NiCamera> spView = new NiCamera;
    spView->SetViewFrustum(NiViewFrustum(-0.5f, 0.5f, 0.375f, -0.375f, 1.0f, 5000.0f, false));
    NiMatrix3x3 kLook;
    kLook.SetColumns(NiVector3(1.0f, 0.0f, 0.0f), NiVector3(0.0f, 0.0f, 1.0f), NiVector3(0.0f, -1.0f, 0.0f));
    spView->SetRotate(kLook);
    spView->SetTranslate(NiVector3(-600.0f, 0.0f, 0.0f));
    spView->Update(0.0f);
    auto Draw = [&]()
    {
        EXPECT_TRUE(BeginFrame());
        m_spRenderer->SetCameraData(spView);
        pkBody->DrawNow(m_spRenderer);
        EndFrame();
        const uint32_t uiPixel = Picture().At(32, 24);
        return NiColor(float(uiPixel >> 16 & 0xFF), float(uiPixel >> 8 & 0xFF), float(uiPixel & 0xFF));
    };

    const NiColor kPlain = Draw();
    const float fPlain = CAppObjectBase::NORMAL_AMBIENT * 255.0f;
    EXPECT_NEAR(kPlain.r, fPlain, 6.0f);
    EXPECT_NEAR(kPlain.g, fPlain, 6.0f);
    EXPECT_NEAR(kPlain.b, fPlain, 6.0f);

    CAppTargetTracker* pkTracker = CAppTargetTracker::GetInstance();
    pkTracker->SetHovered(pkMonster);
    const NiColor kLit = Draw();
    EXPECT_NEAR(kLit.r, fPlain * 1.5f, 6.0f);
    EXPECT_NEAR(kLit.g, fPlain * 1.5f, 6.0f);
    EXPECT_NEAR(kLit.b, fPlain * 1.5f, 6.0f);

    pkTracker->SetHovered(nullptr);
    const NiColor kLeft = Draw();
    EXPECT_NEAR(kLeft.r, kPlain.r, 2.0f);
    EXPECT_NEAR(kLeft.b, kPlain.b, 2.0f);
    spScene->RemoveChildNode(pkMonster->GetNode());
}
} // namespace
