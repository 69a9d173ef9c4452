// The game options' target in the running client: what the options push reaches the shadow, camera, actor, ship
// and input systems that exist; the ocean option's water level answers through its named stand-in.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CAppActorManager.h"
#include "CAppCameraManager.h"
#include "CAppClientOptionsTarget.h"
#include "CAppDataRegistry.h"
#include "CAppScalarData.h"
#include "CAppShadowManager.h"
#include "CAppShipObjectManager.h"
#include "CAppTutorialServices.h"
#include "CAppTutorialSystem.h"
#include "CAppUnansweredServices.h"

namespace
{
// The tutorial system's client with the SHOWDOCUMENT option on: every control exists and keeps its shown state.
class HelpIconServices : public CAppTutorialServices
{
public:
    bool SendTutorialState(std::uint8_t, std::uint32_t, std::uint32_t) override { return true; }
    bool IsShowTutorialOn() override { return true; }
    bool IsShowDocumentOn() override { return true; }
    std::string GetString(const char* pcKey) override { return pcKey; }
    std::string LocalizeImageName(const char* pcName) override { return pcName; }
    bool TutorialImageExists(const char*) override { return false; }
    std::int32_t GetWorldType() override { return 1; }
    bool GetItemKind(const char*, std::int32_t&, std::int32_t&) override { return false; }
    std::int32_t GetNpcQuestMark(const char*) override { return 4; }
    std::int32_t GetOriginClassType() override { return 0; }
    void PlayEventSound(const char*) override {}
    void PlaySound(const char*) override {}
    bool HasControl(const char*) override { return true; }
    bool IsControlShown(const char* pcUID) override { return m_kShown[pcUID]; }
    void ShowControl(const char* pcUID, bool bShow) override { m_kShown[pcUID] = bShow; }
    void EnableControl(const char*, bool) override {}
    void SetControlText(const char*, const char*) override {}
    void PlayAnimation(const char*) override {}
    void SetImageFile(const char*, const char*) override {}
    std::string GetTutorialImagePath(const char* pcName) override { return pcName; }
    std::uint32_t GetVisibleRows(const char*) override { return 10; }
    std::map<std::string, bool> m_kShown;
};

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

// The ocean option's water level is a named stand-in until its answer is built.
TEST_F(ClientOptionsTargetTest, TheOceanOptionsWaterLevelAnswersThroughItsNamedStandIn)
{
    const std::uint32_t uiBefore = GetNotBuiltCallCount(CAppUnanswered::eOptionWaterLevel);
    EXPECT_EQ(m_kTarget.GetWaterBaseLevel(), 0);
    m_kTarget.SetWaterLevel(2);
    EXPECT_EQ(GetNotBuiltCallCount(CAppUnanswered::eOptionWaterLevel), uiBefore + 2);
}

// The long-range option's limits reach the actor manager: the groups' draw limits, how many players the user
// group takes before newcomers wait and how many the land accepts; away from land the ship groups' distance. Without
// the managers nothing is reached.
TEST_F(ClientOptionsTargetTest, TheLimitsAndTheShipDistanceReachTheActorAndShipManagers)
{
    m_kTarget.SetUserGroupLimit(3);
    m_kTarget.SetActorRenderLimits(150, 170);
    m_kTarget.SetShipViewDistance(40000.0f);
    EXPECT_EQ(CAppActorManager::GetInstancePointer(), nullptr);
    EXPECT_EQ(CAppShipObjectManager::GetInstancePointer(), nullptr);

    CAppActorManager* pkActors = CAppActorManager::GetInstance();
    m_kTarget.SetUserGroupLimit(12);
    EXPECT_EQ(pkActors->GetUserGroup()->m_iMaxRenderCount, 12);
    EXPECT_EQ(pkActors->GetMonsterGroup()->m_iMaxRenderCount, -1);
    m_kTarget.SetMonsterGroupLimit(7);
    m_kTarget.SetUserGroupLimit(-1);
    EXPECT_EQ(pkActors->GetMonsterGroup()->m_iMaxRenderCount, 7);
    EXPECT_EQ(pkActors->GetUserGroup()->m_iMaxRenderCount, -1);
    struct Case
    {
        std::int32_t iWaiting, iCap;
        std::uint32_t uiWaiting, uiCap;
    };
    const Case akCases[] = {{80, 90, 80, 90}, {150, 170, 150, 170}, {80, 140, 80, 140}, {-5, -1, 0, 0}};
    for (const Case& kCase : akCases)
    {
        m_kTarget.SetActorRenderLimits(kCase.iWaiting, kCase.iCap);
        EXPECT_EQ(pkActors->GetUserGroup()->m_uiWaitingLimit, kCase.uiWaiting);
        EXPECT_EQ(pkActors->m_uiPlayerCap, kCase.uiCap);
    }

    CAppShipObjectManager* pkShips = CAppShipObjectManager::GetInstance();
    m_kTarget.SetShipViewDistance(40000.0f);
    EXPECT_EQ(pkShips->GetCullingDistance(), 40000.0f);
    for (CAppShipObjectManager::Kind eKind :
         {CAppShipObjectManager::USER_SHIP, CAppShipObjectManager::MONSTER_SHIP, CAppShipObjectManager::NPC_SHIP})
        EXPECT_EQ(pkShips->GetGroup(eKind)->GetViewDistance(), 40000.0f) << eKind;
    CAppShipObjectManager::DestroyInstance();
}

// The SHOWDOCUMENT option shows the help icon while a new help document waits behind it, and hides it when off.
TEST_F(ClientOptionsTargetTest, TheDocumentOptionShowsOrHidesTheHelpIcon)
{
    HelpIconServices kServices;
    CAppTutorialSystem::SetServices(&kServices);
    CAppTutorialSystem* pkTutorial = CAppTutorialSystem::GetInstance();
    std::vector<std::uint8_t> kTable = {0xFF, 0xFE};
    for (const char c : std::string("CODE\r\n9\r\nTITLE\r\nT\r\nTAB\r\nSYSTEM\r\nTREE\r\nX\r\nLANDLEVEL\r\n0~0\r\n"
                                    "SEALEVEL\r\n0~0\r\nMAINEVENT\r\nUI\r\nSUBEVENT\r\nOPEN,UID_BAG\r\nAREA\r\nNULL\r\n"
                                    "IMAGE\r\nNULL\r\nTEXT\r\nline\r\n__END\r\n"))
    {
        kTable.push_back(std::uint8_t(c));
        kTable.push_back(0);
    }
    ASSERT_TRUE(pkTutorial->LoadFromMemory(kTable.data(), kTable.size(), false));
    pkTutorial->RebuildEligible(1, 0);
    pkTutorial->RebuildArmed(0);
    pkTutorial->BindWindows(nullptr, nullptr);

    // No document waits: the option on leaves the icon hidden.
    m_kTarget.SetHelpVisible(true);
    EXPECT_FALSE(kServices.m_kShown["UID_HELPICON_VIEW"]);
    pkTutorial->OnUIEvent(1, "UID_BAG");
    ASSERT_TRUE(kServices.m_kShown["UID_HELPICON_VIEW"]) << "the new document's icon";
    m_kTarget.SetHelpVisible(false);
    EXPECT_FALSE(kServices.m_kShown["UID_HELPICON_VIEW"]);
    m_kTarget.SetHelpVisible(true);
    EXPECT_TRUE(kServices.m_kShown["UID_HELPICON_VIEW"]);

    CAppTutorialSystem::DestroyInstance();
    CAppTutorialSystem::SetServices(nullptr);
}
} // namespace
