// The game options' target in the running client: what the options push reaches the shadow, camera, actor and
// input systems that exist, and every push whose system is not built is counted by its named stand-in.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "CAppActorManager.h"
#include "CAppCameraManager.h"
#include "CAppClientOptionsTarget.h"
#include "CAppDataRegistry.h"
#include "CAppScalarData.h"
#include "CAppShadowManager.h"
#include "CAppUnansweredServices.h"

namespace
{
class ClientOptionsTargetTest : public ::testing::Test
{
protected:
    void SetUp() override { CreateDataRegistries(); }
    void TearDown() override
    {
        CAppShadowManager::DestroyInstance();
        CAppCameraManager::DestroyInstance();
        CAppActorManager::DestroyInstance();
        DestroyDataRegistries();
    }
    CAppClientOptionsTarget m_kTarget{nullptr};
};

TEST_F(ClientOptionsTargetTest, ThePushesReachTheShadowCameraAndActorSystems)
{
    // Without the systems nothing is reached and nothing breaks.
    m_kTarget.SetShadowLevel(1);
    m_kTarget.SetCameraAutoRevert(true);
    m_kTarget.SetActorViewDistance(8000.0f);
    m_kTarget.ReloadMoveKeys();
    EXPECT_EQ(m_kTarget.GetShadowTechniqueKind(), 0);
    EXPECT_FALSE(m_kTarget.HasAvatarActor());

    CAppShadowManager* pkShadows = CAppShadowManager::GetInstance();
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstance();
    CAppActorManager* pkActors = CAppActorManager::GetInstance();
    ASSERT_EQ(m_kTarget.GetShadowTechniqueKind(), 1);
    // Level 0 switches the shadows off through the setting item (which the next scene applies again); a level
    // above 3 is ignored; level 1 brings the blob shadows back.
    m_kTarget.SetShadowLevel(0);
    EXPECT_EQ(m_kTarget.GetShadowTechniqueKind(), 0);
    ASSERT_NE(pkShadows->GetShadowOnItem(), nullptr);
    EXPECT_EQ(pkShadows->GetShadowOnItem()->GetUInt(), 0u);
    m_kTarget.SetShadowLevel(7);
    m_kTarget.SetShadowLevel(-1);
    EXPECT_EQ(m_kTarget.GetShadowTechniqueKind(), 0);
    m_kTarget.SetShadowLevel(1);
    EXPECT_EQ(m_kTarget.GetShadowTechniqueKind(), 1);
    EXPECT_EQ(pkShadows->GetShadowOnItem()->GetUInt(), 1u);

    m_kTarget.SetCameraAutoRevert(true);
    EXPECT_TRUE(pkCameras->GetAutoRevert());
    m_kTarget.SetCameraAutoRevert(false);
    EXPECT_FALSE(pkCameras->GetAutoRevert());
    m_kTarget.SetMouseReverse(true);
    EXPECT_TRUE(pkCameras->IsInvertVertical());
    m_kTarget.SetMouseReverse(false);
    EXPECT_FALSE(pkCameras->IsInvertVertical());

    m_kTarget.SetActorViewDistance(8000.0f);
    EXPECT_EQ(pkActors->GetViewDistance(), 8000.0f);
    m_kTarget.SetActorViewDistance(40000.0f);
    EXPECT_EQ(pkActors->GetViewDistance(), 40000.0f);
}

TEST_F(ClientOptionsTargetTest, EveryPushWithoutItsSystemAnswersThroughItsNamedStandIn)
{
    struct Case
    {
        CAppUnanswered eService;
        std::function<void(CAppClientOptionsTarget&)> fnCall;
    };
    const std::vector<Case> kCases = {
        {CAppUnanswered::eAvatarShadowReceiver, [](CAppClientOptionsTarget& k) { k.SetAvatarShadowReceiver(true); }},
        {CAppUnanswered::eOptionWaterLevel, [](CAppClientOptionsTarget& k) { EXPECT_EQ(k.GetWaterBaseLevel(), 0); }},
        {CAppUnanswered::eOptionWaterLevel, [](CAppClientOptionsTarget& k) { k.SetWaterLevel(2); }},
        {CAppUnanswered::eActorGroupLimits, [](CAppClientOptionsTarget& k) { k.SetUserGroupLimit(-1); }},
        {CAppUnanswered::eActorGroupLimits, [](CAppClientOptionsTarget& k) { k.SetMonsterGroupLimit(-1); }},
        {CAppUnanswered::eActorGroupLimits, [](CAppClientOptionsTarget& k) { k.SetActorRenderLimits(80, 140); }},
        {CAppUnanswered::eShipViewDistance, [](CAppClientOptionsTarget& k) { k.SetShipViewDistance(40000.0f); }},
        {CAppUnanswered::eHelpFormOption, [](CAppClientOptionsTarget& k) { k.SetHelpVisible(true); }},
    };
    for (const Case& kCase : kCases)
    {
        const std::uint32_t uiBefore = GetNotBuiltCallCount(kCase.eService);
        kCase.fnCall(m_kTarget);
        EXPECT_EQ(GetNotBuiltCallCount(kCase.eService), uiBefore + 1) << GetUnansweredService(kCase.eService).pcService;
    }
}
} // namespace
