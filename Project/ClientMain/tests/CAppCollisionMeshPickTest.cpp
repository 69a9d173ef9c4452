// Mouse picking of the collision mesh: the camera looks along +x from the origin and the cursor sits in the middle
// of the screen, so the ray runs along the +x axis; objects are walls across it at their distances, the ground is
// a scene whose cursor point is given.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "AppGameAccessors.h"
#include "CAppCameraManager.h"
#include "CAppCollisionMesh.h"
#include "CAppMonsterActor.h"
#include "CAppMouseState.h"
#include "CAppObjectRegistry.h"
#include "CAppPickManager.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "Ni2DBuffer.h"
#include "NiCamera.h"
#include "NiNode.h"
#include "NiRayPicker.h"
#include "NiRecordingRenderer.h"
#include "NiRenderTargetGroup.h"
#include "PickFixtures.h"

// A scene whose ground point under the cursor is set by the test (none when empty).
class PickGroundScene : public CAppSceneBase
{
public:
    bool PickGroundUnderCursor(NiVector3& kPosition) override
    {
        if (!m_oGround)
            return false;
        kPosition = *m_oGround;
        return true;
    }
    std::optional<NiVector3> m_oGround;
};

class CAppCollisionMeshPickTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_spRenderer = new NiRecordingRenderer;
        m_spGroup = NiRenderTargetGroup::Create(Ni2DBuffer::Create(640, 480), m_spRenderer, nullptr);
        m_spRenderer->SetDefaultRenderTargetGroup(m_spGroup);
        m_spCamera = new NiCamera;
        m_spCamera->SetViewFrustum(NiViewFrustum(-1.0f, 1.0f, 1.0f, -1.0f, 1.0f, 100000.0f, false));
        m_spCamera->Update(0.0f);
        CAppCameraManager::GetInstance()->SetCurrentNiCamera(m_spCamera);
        CAppMouseState::GetInstance()->SetPosition(320, 240);
        m_pkScene = new PickGroundScene;
        CAppSceneManager::GetInstance()->SetScene(m_pkScene);
    }
    void TearDown() override
    {
        SetAvatar(nullptr);
        CAppObjectRegistry::DestroyInstance();
        m_kObjects.clear();
        CAppSceneManager::DestroyInstance();
        CAppPickManager::DestroyInstance();
        CAppCameraManager::DestroyInstance();
        m_spCamera = nullptr;
        m_spGroup = nullptr;
        m_spRenderer = nullptr;
    }
    // A registered object of the table type with a wall at the distance (off the ray with bHit false).
    CAppObjectBase* AddObject(AppObjectID uiID, int32_t iType, float fDistance, bool bHit = true)
    {
        return Register(std::make_unique<CAppObjectBase>(uiID, iType), fDistance, bHit);
    }
    CAppObjectBase* Register(std::unique_ptr<CAppObjectBase> pkObject, float fDistance, bool bHit = true)
    {
        NiNode* pkNode = PickFixtures::MakeWallNode(fDistance, bHit ? 0.0f : 5000.0f);
        pkObject->SetNode(pkNode);
        CAppObjectRegistry::GetInstance()->Register(pkObject->GetObjectID(), pkObject.get());
        m_kObjects.push_back(std::move(pkObject));
        return m_kObjects.back().get();
    }

    NiRefPtr<NiRecordingRenderer> m_spRenderer;
    NiRefPtr<NiRenderTargetGroup> m_spGroup;
    NiRefPtr<NiCamera> m_spCamera;
    PickGroundScene* m_pkScene = nullptr;
    std::vector<std::unique_ptr<CAppObjectBase>> m_kObjects;
};

// The kind Pick answers: the ground in front by more than 200 units wins over an object; the object's table type
// decides whether it counts; without an object the ground or nothing.
TEST_F(CAppCollisionMeshPickTest, PickWeighsTheObjectAgainstTheGroundAndItsType)
{
    struct Case
    {
        const char* pcName;
        int32_t iType;
        bool bObjectHit;
        std::optional<float> ofGround;
        bool bUseGround;
        int32_t iKind;
    };
    const Case akCases[] = {
        {"ground 250 units nearer", 0, true, 750.0f, true, CAppCollisionMesh::ePickGround},
        {"ground 150 units nearer", 0, true, 850.0f, true, CAppCollisionMesh::ePickObject},
        {"ground behind the object", 1, true, 1400.0f, true, CAppCollisionMesh::ePickObject},
        {"ground not asked for", 0, true, 750.0f, false, CAppCollisionMesh::ePickObject},
        {"loot item", 7, true, std::nullopt, true, CAppCollisionMesh::ePickObject},
        {"guild-war object", 9, true, std::nullopt, true, CAppCollisionMesh::ePickObject},
        {"drop item", 6, true, std::nullopt, true, CAppCollisionMesh::ePickNothing},
        {"ship type", 8, true, std::nullopt, true, CAppCollisionMesh::ePickNothing},
        {"ground only", 0, false, 500.0f, true, CAppCollisionMesh::ePickGround},
        {"nothing", 0, false, std::nullopt, true, CAppCollisionMesh::ePickNothing},
    };
    CAppCollisionMesh* pkMesh = CAppCollisionMesh::GetInstance();
    for (const Case& kCase : akCases)
    {
        CAppObjectRegistry::DestroyInstance();
        m_kObjects.clear();
        CAppObjectBase* pkWall = AddObject(7, kCase.iType, 1000.0f, kCase.bObjectHit);
        m_pkScene->m_oGround.reset();
        if (kCase.ofGround)
            m_pkScene->m_oGround = NiVector3(*kCase.ofGround, 0.0f, 0.0f);
        NiVector3 kPoint(-1.0f, -1.0f, -1.0f);
        CAppObjectBase* pkObject = nullptr;
        EXPECT_EQ(pkMesh->Pick(kPoint, pkObject, kCase.bUseGround, false), kCase.iKind) << kCase.pcName;
        EXPECT_EQ(pkObject, kCase.bObjectHit ? pkWall : nullptr) << kCase.pcName;
        if (kCase.bUseGround && kCase.ofGround)
            EXPECT_FLOAT_EQ(kPoint.x, *kCase.ofGround) << kCase.pcName;
        else
            EXPECT_FLOAT_EQ(kPoint.x, -1.0f) << kCase.pcName; // written only by the ground
    }
    // No current camera: nothing, whatever lies under the mouse.
    CAppCameraManager::GetInstance()->SetCurrentNiCamera(nullptr);
    NiVector3 kPoint;
    CAppObjectBase* pkObject = nullptr;
    EXPECT_EQ(pkMesh->Pick(kPoint, pkObject, true, false), CAppCollisionMesh::ePickNothing);
    EXPECT_EQ(pkObject, nullptr);
}

// While a window covering the world holds the mouse, an object and the ground under it are not picked.
TEST_F(CAppCollisionMeshPickTest, ABlockedPickAnswersNothingUntilReleased)
{
    CAppCollisionMesh* pkMesh = CAppCollisionMesh::GetInstance();
    CAppObjectBase* pkWall = AddObject(7, 0, 1000.0f);
    m_pkScene->m_oGround = NiVector3(500.0f, 0.0f, 0.0f);
    pkMesh->SetPickBlocked(true);
    NiVector3 kPoint(-1.0f, -1.0f, -1.0f);
    CAppObjectBase* pkObject = nullptr;
    EXPECT_EQ(pkMesh->Pick(kPoint, pkObject, true, false), CAppCollisionMesh::ePickNothing);
    EXPECT_EQ(pkObject, nullptr);
    EXPECT_EQ(pkMesh->PickObject(kPoint, false), nullptr);
    EXPECT_FALSE(pkMesh->GetGroundPoint(kPoint));
    EXPECT_FLOAT_EQ(kPoint.x, -1.0f);
    pkMesh->SetPickBlocked(false);
    EXPECT_EQ(pkMesh->Pick(kPoint, pkObject, true, false), CAppCollisionMesh::ePickGround);
    EXPECT_EQ(pkMesh->PickObject(kPoint, false), pkWall);
}

// PickObject answers the nearest object's hit; the avatar is never picked and dead monsters only when asked for.
TEST_F(CAppCollisionMeshPickTest, PickObjectTakesTheNearestButNotTheAvatarNorADeadMonster)
{
    CAppCollisionMesh* pkMesh = CAppCollisionMesh::GetInstance();
    AddObject(1, 0, 900.0f);
    CAppObjectBase* pkNear = AddObject(2, 0, 600.0f);
    AddObject(3, 0, 100.0f, false); // beside the ray
    NiVector3 kPoint;
    EXPECT_EQ(pkMesh->PickObject(kPoint, false), pkNear);
    EXPECT_NEAR(kPoint.x, 600.0f, 0.01f);

    CAppObjectBase* pkAvatar = AddObject(4, 0, 300.0f);
    SetAvatar(pkAvatar);
    EXPECT_EQ(pkMesh->PickObject(kPoint, false), pkNear);

    CAppObjectBase* pkMonster = Register(std::make_unique<CAppMonsterActor>(5), 400.0f);
    CAppHPChange kDeath;
    kDeath.m_iNewHP = 0;
    pkMonster->ApplyHPChange(kDeath);
    EXPECT_EQ(pkMesh->PickObject(kPoint, false), pkMonster);
    EXPECT_EQ(pkMesh->PickObject(kPoint, true), pkNear);
    // The pick manager is left without a root and without results.
    EXPECT_EQ(CAppPickManager::GetInstance()->GetRoot(), nullptr);
    EXPECT_EQ(CAppPickManager::GetInstance()->GetResults().GetHitsInUse(), 0u);
}

TEST_F(CAppCollisionMeshPickTest, GroundAndWaterRaysPickTheirSceneGroups)
{
    CAppCollisionMesh* pkMesh = CAppCollisionMesh::GetInstance();
    const NiVector3 kOrigin(0.0f, 0.0f, 0.0f);
    const NiVector3 kAlongX(1.0f, 0.0f, 0.0f);
    NiVector3 kPoint;
    EXPECT_FALSE(pkMesh->PickGroundRay(kOrigin, kAlongX, kPoint));
    m_pkScene->AddGroupNode(CAppSceneBase::GROUP_NAVIGATION, PickFixtures::MakeWallNode(300.0f, 0.0f));
    ASSERT_TRUE(pkMesh->PickGroundRay(kOrigin, kAlongX, kPoint));
    EXPECT_NEAR(kPoint.x, 300.0f, 0.01f);

    // Water at 200: what lies in front of it in the ground, building and object groups hides it.
    EXPECT_FALSE(pkMesh->IsSurfaceHitFirst(kOrigin, kAlongX, kPoint));
    m_pkScene->AddGroupNode(CAppSceneBase::GROUP_WATER, PickFixtures::MakeWallNode(200.0f, 0.0f));
    EXPECT_TRUE(pkMesh->IsSurfaceHitFirst(kOrigin, kAlongX, kPoint));
    EXPECT_NEAR(kPoint.x, 200.0f, 0.01f);
    const struct
    {
        int32_t iGroup;
        float fDistance;
        bool bWaterFirst;
    } akCases[] = {{CAppSceneBase::GROUP_GROUND, 150.0f, false},
                   {CAppSceneBase::GROUP_BUILDING, 199.0f, false},
                   {CAppSceneBase::GROUP_OBJECT, 100.0f, false},
                   {CAppSceneBase::GROUP_OBJECT, 250.0f, true},
                   {CAppSceneBase::GROUP_TREE, 100.0f, true}};
    for (const auto& kCase : akCases)
    {
        m_pkScene->AddGroupNode(kCase.iGroup, PickFixtures::MakeWallNode(kCase.fDistance, 0.0f));
        EXPECT_EQ(pkMesh->IsSurfaceHitFirst(kOrigin, kAlongX, kPoint), kCase.bWaterFirst)
            << kCase.iGroup << " " << kCase.fDistance;
        m_pkScene->RemoveGroupNode(kCase.iGroup);
    }
    // Outside a sea scene there is no sea surface to pick, and without an avatar no sea pick at all.
    EXPECT_EQ(pkMesh->PickSeaSurface(), nullptr);
    CAppObjectBase* pkObject = nullptr;
    EXPECT_EQ(pkMesh->PickSea(kPoint, pkObject), CAppCollisionMesh::ePickNothing);
}
