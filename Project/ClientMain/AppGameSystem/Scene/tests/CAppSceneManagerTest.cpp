/*
 * Follows the scene manager through the life of a scene: without one, with one set, set again,
 * replaced and released. The manager owns the scene it is given, so the tests hand over a raw
 * pointer and keep only the root node. Its state reaches other singletons, and the tests read the
 * results there: the water manager's scene, the global shader constants and the hooks' count of
 * region detaches. Queries without a scene must still give defined defaults.
 */
#include "CAppSceneManager.h"

#include <memory>

#include "CAppScalarData.h"
#include "CAppSceneBase.h"
#include "NiFakeShaderRegistry.h"
#include "NiPlane3.h"
#include "SceneTestSupport.h"

class CAppSceneManagerTest : public SceneTestBase
{
};

TEST_F(CAppSceneManagerTest, CullingPlanesWithoutAndWithAScene)
{
    CAppSceneManager* pkManager = CAppSceneManager::GetInstance();
    NiPlane3 akPlanes[6];
    // Values unlike the default, so that the comparison below shows each plane was really reset.
    for (NiPlane3& kPlane : akPlanes)
        kPlane = NiPlane3(NiVector3(1.0f, 2.0f, 3.0f), 4.0f);
    uint32_t uiMask = 0;
    pkManager->GetCullingPlanes(akPlanes, uiMask, CAppSceneBase::GROUP_GROUND);
    // 63 is the six low bits set, one for each plane, so every plane is active even without a
    // scene.
    EXPECT_EQ(uiMask, 63u);
    for (const NiPlane3& kPlane : akPlanes)
        EXPECT_EQ(kPlane, NiPlane3());

    // With a scene and the camera along +x, the far plane sits at the group's culling distance.
    CAppMapInfo kInfo = MakeMapInfo(0);
    NiRefPtr<NiNode> spRoot = new NiNode;
    pkManager->SetScene(CAppSceneBase::Create(&kInfo, spRoot));
    ASSERT_NE(pkManager->GetCurrentScene(), nullptr);
    pkManager->GetCullingPlanes(akPlanes, uiMask, CAppSceneBase::GROUP_GRASS);
    EXPECT_EQ(uiMask, 63u);
    EXPECT_FLOAT_EQ(akPlanes[1].GetNormal().x, -1.0f);
    // The points of this plane satisfy -x = -4000, so it stands at x = 4000 with its normal
    // pointing back along -x.
    EXPECT_FLOAT_EQ(akPlanes[1].GetConstant(), -4000.0f);
}

TEST_F(CAppSceneManagerTest, GrassItemsResendTheWholeScaleAndBias)
{
    // The registry must exist before the constant is added and outlive the manager, whose items
    // write to it.
    NiRefPtr<NiFakeShaderRegistry> spRegistry = new NiFakeShaderRegistry;
    const NiInternedString kName("g_GrassLightScaleBias");
    const float afStart[4] = {9.0f, 9.0f, 9.0f, 9.0f};
    ASSERT_TRUE(NiShaderRegistry::AddGlobalShaderConstant(kName, 4, sizeof(afStart), afStart));

    CAppSceneManager* pkManager = CAppSceneManager::GetInstance();
    EXPECT_TRUE(pkManager->IsGrassOn());
    // Copies the four floats out, so a result does not depend on the registry's memory after a
    // later write.
    auto ReadConstant = [&]
    {
        uint32_t uiSize = 0;
        const void* pvData = nullptr;
        EXPECT_TRUE(NiShaderRegistry::GetGlobalShaderConstant(kName, uiSize, pvData));
        const float* pfData = static_cast<const float*>(pvData);
        return std::vector<float>(pfData, pfData + 4);
    };
    // Only three values are set, but the constant has four. The last one must turn from 9 to 0,
    // which shows that the whole constant is sent.
    pkManager->GetGrassLightScaleBiasItem()->SetPoint3Value(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(ReadConstant(), (std::vector<float>{1.0f, 2.0f, 3.0f, 0.0f}));
    // The switch re-sends the same four values.
    const float afOther[4] = {7.0f, 7.0f, 7.0f, 7.0f};
    // Overwrites the constant behind the manager's back; otherwise a switch that sent nothing
    // would pass as well.
    NiShaderRegistry::SetGlobalShaderConstant(kName, sizeof(afOther), afOther);
    pkManager->GetGrassOnItem()->SetBoolValue(false);
    EXPECT_EQ(ReadConstant(), (std::vector<float>{1.0f, 2.0f, 3.0f, 0.0f}));
    EXPECT_FALSE(pkManager->IsGrassOn());

    // Taken down in order: the constant, then the manager, then the registry.
    NiShaderRegistry::ReleaseGlobalShaderConstant(kName);
    CAppSceneManager::DestroyInstance();
    spRegistry = nullptr;
}

TEST_F(CAppSceneManagerTest, ReleasingTwiceDeletesTheSceneOnce)
{
    CAppSceneManager* pkManager = CAppSceneManager::GetInstance();
    CAppMapInfo kInfo = MakeMapInfo(0);
    NiRefPtr<NiNode> spRoot = new NiNode;
    CAppSceneBase* pkScene = CAppSceneBase::Create(&kInfo, spRoot);
    ASSERT_NE(pkScene, nullptr);
    pkManager->SetScene(pkScene);
    pkManager->SetScene(pkScene); // the same scene again is kept, not deleted
    EXPECT_EQ(pkManager->GetCurrentScene(), pkScene);
    // Setting the scene also handed its water group to the water manager, which is why a release
    // has to clear it there.
    EXPECT_EQ(CAppWaterManager::GetInstance()->GetWaterScene(), pkScene->GetGroupNode(CAppSceneBase::GROUP_WATER));
    pkManager->ReleaseScene();
    // The water manager no longer holds the deleted scene's water.
    EXPECT_EQ(CAppWaterManager::GetInstance()->GetWaterScene(), nullptr);
    EXPECT_EQ(pkManager->GetCurrentScene(), nullptr);
    // The second release finds no scene and must do nothing; deleting pkScene again would be a
    // double delete.
    pkManager->ReleaseScene();
    EXPECT_EQ(pkManager->GetCurrentScene(), nullptr);
    EXPECT_FLOAT_EQ(pkManager->GetGroundHeight(0.0f, 0.0f, 0.0f), CAppSceneBase::NO_GROUND_HEIGHT);
}

TEST_F(CAppSceneManagerTest, RegionEffectsBelongToMapKindsTwoAndSevenAndLeaveTheActorsWithTheirScene)
{
    for (int32_t iType : {0, 1, 2, 3, 7})
    {
        CAppMapInfo kInfo = MakeMapInfo(iType);
        NiRefPtr<NiNode> spRoot = new NiNode;
        // These scenes are never given to the manager, so the test owns them. The root is declared
        // first and therefore outlives the scene.
        std::unique_ptr<CAppSceneBase> spScene(CAppSceneBase::Create(&kInfo, spRoot));
        ASSERT_NE(spScene, nullptr);
        EXPECT_EQ(spScene->HasRegionEffects(), iType == 2 || iType == 7) << iType;
        // Map kinds with region effects also return null where no effect covers the position.
        EXPECT_EQ(spScene->GetRegionEffectAt(NiVector3(0.0f, 0.0f, 0.0f)), nullptr);
    }
    // A scene that goes, released or replaced, first takes the actors' region effects off.
    CAppSceneManager* pkManager = CAppSceneManager::GetInstance();
    CAppMapInfo kInfo = MakeMapInfo(2);
    NiRefPtr<NiNode> spFirst = new NiNode;
    NiRefPtr<NiNode> spSecond = new NiNode;
    CAppSceneBase* pkScene = CAppSceneBase::Create(&kInfo, spFirst);
    pkManager->SetScene(pkScene);
    // Setting the same scene again is not a replacement, so the count of detaches stays at 0.
    pkManager->SetScene(pkScene);
    EXPECT_EQ(m_kHooks.m_iRegionDetaches, 0);
    // Replacing the first scene detaches once, and releasing the second one brings the count to 2.
    pkManager->SetScene(CAppSceneBase::Create(&kInfo, spSecond));
    EXPECT_EQ(m_kHooks.m_iRegionDetaches, 1);
    pkManager->ReleaseScene();
    EXPECT_EQ(m_kHooks.m_iRegionDetaches, 2);
}
