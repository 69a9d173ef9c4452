// The camera occluder fader as the target camera's obstruction step over a town scene: tagged see-through scenery
// fades and comes back, a tagged group fades as one, other scenery pulls the camera in and lets it back out,
// "nocollision" scenery is ignored, and shared alpha properties are copied before they change.
#include <gtest/gtest.h>

#include <cmath>

#include "CAppCameraBlockFader.h"
#include "CAppCameraManager.h"
#include "CAppDataRegistry.h"
#include "CAppDevDataControlManager.h"
#include "CAppFrameTimer.h"
#include "CAppPickManager.h"
#include "CAppSceneManager.h"
#include "CAppSceneTown.h"
#include "CAppTargetCamera.h"
#include "NiAlphaProperty.h"
#include "NiMaterialProperty.h"
#include "NiNode.h"
#include "NiStringExtraData.h"
#include "PickFixtures.h"

namespace
{
constexpr float WANTED = 600.0f;

class CameraBlockFaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateDataRegistries();
        m_pkCameras = CAppCameraManager::GetInstance();
        m_spTarget = new NiNode;
        m_spTarget->Update(0.0f);
        m_pkCameras->AddTargetCamera(m_spTarget, true);
        m_pkCamera = m_pkCameras->GetTargetCamera();
        m_pkCamera->SetPitch(0.0f);
        m_pkCamera->SetDistance(WANTED);
        m_pkCamera->UpdateOrbit(0.0f, 0.0f, 1.0f, true, true, false);
        m_pkFader = CAppCameraBlockFader::GetInstance();
        m_pkScene = new CAppSceneTown;
        CAppSceneManager::GetInstance()->SetScene(m_pkScene);
        m_spObjects = new NiNode;
        m_pkScene->AddGroupNode(CAppSceneBase::GROUP_OBJECT, m_spObjects);
        // The segment from the target to the camera.
        m_kDirection = m_pkCamera->GetCameraNode()->GetWorldTranslate() - m_spTarget->GetWorldTranslate();
        m_kDirection.Unitize();
    }
    void TearDown() override
    {
        CAppCameraBlockFader::DestroyInstance();
        CAppSceneManager::DestroyInstance();
        CAppPickManager::DestroyInstance();
        CAppCameraManager::DestroyInstance();
        CAppDevDataControlManager::DestroyInstance();
        DestroyDataRegistries();
    }

    static void Tag(NiAVObject* pkObject, const char* pcTag)
    {
        pkObject->AddExtraData("UserPropBuffer", new NiStringExtraData(pcTag));
    }
    // A wall across the segment at the distance from the target (moved sideways by fSide), with a material of
    // alpha 1, under the parent.
    NiNode* Wall(NiNode* pkParent, float fDistance, float fSide = 0.0f)
    {
        NiNode* pkNode = new NiNode;
        NiTriShape* pkShape = PickFixtures::MakeWall();
        pkShape->AddRenderProperty(new NiMaterialProperty);
        pkNode->AddChildNode(pkShape);
        // The wall's plane faces along x; turn x onto the segment's direction.
        const NiVector3 kX = m_kDirection;
        NiVector3 kY(-kX.y, kX.x, 0.0f);
        kY.Unitize();
        const NiVector3 kZ = NiVector3::Cross(kX, kY);
        NiMatrix3x3 kRotate;
        kRotate.SetColumns(kX, kY, kZ);
        pkNode->SetRotate(kRotate);
        pkNode->SetTranslate(m_spTarget->GetWorldTranslate() + m_kDirection * fDistance + kY * fSide);
        pkParent->AddChildNode(pkNode);
        m_spObjects->Update(0.0f);
        return pkNode;
    }
    static NiMaterialProperty* Material(NiNode* pkWall)
    {
        return static_cast<NiMaterialProperty*>(pkWall->GetAt(0)->FindProperty(NiProperty::MATERIAL));
    }
    static bool Faded(NiNode* pkWall)
    {
        CAppCameraBlockFader::FadeRecord kRecord;
        return CAppCameraBlockFader::GetRecord(pkWall->GetAt(0), kRecord);
    }
    // One camera frame at the time; bMove nudges the target so that the camera moved and the scene is tested.
    void Frame(float fTime, bool bMove = true)
    {
        if (bMove)
        {
            m_fNudge = -m_fNudge;
            m_spTarget->SetTranslate(NiVector3(0.0f, 0.0f, m_fNudge));
            m_spTarget->Update(0.0f);
        }
        CAppFrameTimer::GetGlobal().Advance(0.0);
        m_pkCameras->Update(fTime, 0.1f);
    }
    float CameraDistance() const
    {
        return (m_pkCamera->GetCameraNode()->GetWorldTranslate() - m_spTarget->GetWorldTranslate()).Length();
    }

    CAppCameraManager* m_pkCameras = nullptr;
    CAppTargetCamera* m_pkCamera = nullptr;
    CAppCameraBlockFader* m_pkFader = nullptr;
    CAppSceneTown* m_pkScene = nullptr;
    NiRefPtr<NiNode> m_spTarget;
    NiRefPtr<NiNode> m_spObjects;
    NiVector3 m_kDirection;
    float m_fNudge = 0.01f;
};

TEST_F(CameraBlockFaderTest, TaggedRoofFadesHoldsAndComesBack)
{
    NiNode* pkRoof = Wall(m_spObjects, 300.0f);
    Tag(pkRoof, "blending");
    Frame(1.0f);
    EXPECT_TRUE(Faded(pkRoof));
    EXPECT_FLOAT_EQ(Material(pkRoof)->GetAlpha(), 0.8f);
    // Faded scenery does not pull the camera in.
    EXPECT_NEAR(CameraDistance(), WANTED, 0.5f);
    Frame(1.3f, false);
    EXPECT_NEAR(Material(pkRoof)->GetAlpha(), 0.65f, 1e-4f);
    Frame(1.6f);
    EXPECT_NEAR(Material(pkRoof)->GetAlpha(), 0.5f, 1e-4f);
    Frame(5.0f);
    EXPECT_NEAR(Material(pkRoof)->GetAlpha(), 0.5f, 1e-4f);

    // Clear: back up at 0.5 per second, then the set-up is undone.
    NiRefPtr<NiNode> spKeep = pkRoof;
    m_spObjects->RemoveChildNode(pkRoof);
    Frame(6.0f);
    Frame(6.5f);
    EXPECT_NEAR(Material(pkRoof)->GetAlpha(), 0.75f, 1e-4f);
    EXPECT_TRUE(Faded(pkRoof));
    Frame(7.0f);
    EXPECT_NEAR(Material(pkRoof)->GetAlpha(), 1.0f, 1e-4f);
    Frame(7.1f);
    EXPECT_FALSE(Faded(pkRoof));
    EXPECT_EQ(pkRoof->GetAt(0)->FindProperty(NiProperty::ALPHA), nullptr);
    EXPECT_TRUE(m_pkFader->GetCurrentList().empty());
}

TEST_F(CameraBlockFaderTest, TaggedGroupFadesAsOneUntilTheHitMemberIsClear)
{
    NiNode* pkGroup = new NiNode;
    Tag(pkGroup, "blending");
    m_spObjects->AddChildNode(pkGroup);
    // The group's members are the walls' own shapes under one tagged parent.
    NiNode* pkHit = Wall(pkGroup, 300.0f);
    NiNode* pkAside = Wall(pkGroup, 300.0f, 5000.0f);
    NiRefPtr<NiAVObject> spHitShape = pkHit->GetAt(0);
    NiRefPtr<NiAVObject> spAsideShape = pkAside->GetAt(0);
    spHitShape->SetTranslate(pkHit->GetTranslate());
    spHitShape->SetRotate(pkHit->GetRotate());
    spAsideShape->SetTranslate(pkAside->GetTranslate());
    spAsideShape->SetRotate(pkAside->GetRotate());
    pkGroup->RemoveChildNode(pkHit);
    pkGroup->RemoveChildNode(pkAside);
    pkGroup->AddChildNode(spHitShape);
    pkGroup->AddChildNode(spAsideShape);
    m_spObjects->Update(0.0f);
    auto Alpha = [](NiAVObject* pkShape)
    { return static_cast<NiMaterialProperty*>(pkShape->FindProperty(NiProperty::MATERIAL))->GetAlpha(); };

    Frame(1.0f);
    Frame(2.0f);
    EXPECT_NEAR(Alpha(spHitShape), 0.5f, 1e-4f);
    EXPECT_NEAR(Alpha(spAsideShape), 0.5f, 1e-4f);
    Frame(3.0f);
    EXPECT_NEAR(Alpha(spAsideShape), 0.5f, 1e-4f);

    // The hit member moves out of the way: both fade back together.
    spHitShape->SetTranslate(spHitShape->GetTranslate() + NiVector3(0.0f, 0.0f, 5000.0f));
    m_spObjects->Update(0.0f);
    Frame(4.0f);
    Frame(4.5f);
    EXPECT_NEAR(Alpha(spHitShape), 0.75f, 1e-4f);
    EXPECT_NEAR(Alpha(spAsideShape), 0.75f, 1e-4f);
}

TEST_F(CameraBlockFaderTest, UntaggedWallPullsTheCameraInAndLetsItBackOut)
{
    NiNode* pkWall = Wall(m_spObjects, 300.0f);
    Frame(1.0f);
    EXPECT_NEAR(CameraDistance(), 300.0f, 1.0f);
    EXPECT_FALSE(Faded(pkWall));
    EXPECT_FLOAT_EQ(m_pkFader->GetBlockedTime(), 1.0f);
    // Still blocked: the camera stays in front of the wall.
    Frame(1.5f);
    EXPECT_NEAR(CameraDistance(), 300.0f, 1.0f);

    m_spObjects->RemoveChildNode(pkWall);
    Frame(2.5f);
    EXPECT_NEAR(CameraDistance(), 300.0f + 40.0f, 1.0f);
    for (float fTime = 3.0f; fTime < 20.0f; fTime += 0.5f)
        Frame(fTime);
    EXPECT_NEAR(CameraDistance(), WANTED, 1.0f);
    EXPECT_FLOAT_EQ(m_pkFader->GetBlockedTime(), 0.0f);
}

TEST_F(CameraBlockFaderTest, NoCollisionSceneryNeitherFadesNorPulls)
{
    NiNode* pkWall = Wall(m_spObjects, 300.0f);
    Tag(pkWall, "nocollision");
    Frame(1.0f);
    Frame(2.0f);
    EXPECT_NEAR(CameraDistance(), WANTED, 0.5f);
    EXPECT_FALSE(Faded(pkWall));
    EXPECT_FLOAT_EQ(Material(pkWall)->GetAlpha(), 1.0f);
}

TEST_F(CameraBlockFaderTest, SharedAlphaPropertyIsCopiedBeforeItChanges)
{
    NiRefPtr<NiAlphaProperty> spShared = new NiAlphaProperty;
    spShared->SetAlphaBlending(false);
    spShared->SetAlphaTesting(true);
    NiNode* pkRoof = Wall(m_spObjects, 300.0f);
    Tag(pkRoof, "blending");
    NiNode* pkOther = Wall(m_spObjects, 300.0f, 5000.0f);
    pkRoof->GetAt(0)->AddRenderProperty(spShared);
    pkOther->GetAt(0)->AddRenderProperty(spShared);

    Frame(1.0f);
    auto* pkOwn = static_cast<NiAlphaProperty*>(pkRoof->GetAt(0)->FindProperty(NiProperty::ALPHA));
    ASSERT_NE(pkOwn, nullptr);
    EXPECT_NE(pkOwn, spShared.Get());
    EXPECT_TRUE(pkOwn->GetAlphaBlending());
    EXPECT_FALSE(pkOwn->GetAlphaTesting());
    EXPECT_EQ(pkOther->GetAt(0)->FindProperty(NiProperty::ALPHA), spShared.Get());
    EXPECT_FALSE(spShared->GetAlphaBlending());
    EXPECT_TRUE(spShared->GetAlphaTesting());
}

TEST_F(CameraBlockFaderTest, WithoutTheFaderTheCameraKeepsItsDistance)
{
    CAppCameraBlockFader::DestroyInstance();
    EXPECT_EQ(CAppTargetCamera::GetObstacleStep(), nullptr);
    Wall(m_spObjects, 300.0f);
    Frame(1.0f);
    EXPECT_NEAR(CameraDistance(), WANTED, 0.5f);
}
} // namespace
