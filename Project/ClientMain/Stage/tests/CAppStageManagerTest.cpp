// The stage manager: stage creation by type, stage and state changes with their name items, the world type and
// the login stage as start-up enters it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "CAppDataItem.h"
#include "CAppDataRegistry.h"
#include "CAppDevDataControlManager.h"
#include "CAppLoginLoadingState.h"
#include "CAppLoginStage.h"
#include "CAppLoginSystem.h"
#include "CAppObjectCommandQueue.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "CAppScreenSettings.h"
#include "CAppSplashImage.h"
#include "CAppStageManager.h"
#include "Ni2DBuffer.h"
#include "NiRecordingRenderer.h"
#include "NiRenderTargetGroup.h"
#include "StageTestSupport.h"

using Trace = std::vector<std::string>;

namespace
{
CAppStageBase* CreateTraceStage(const char*)
{
    return new TraceStage;
}

// The overlay step of the frame test: traces itself and whether the frame's group was open while it drew.
void TraceOverlay(NiRenderer* pkRenderer)
{
    g_kStageTrace.push_back(pkRenderer && pkRenderer->IsRenderTargetGroupInUse() ? "overlay in group"
                                                                                 : "overlay outside");
}

const char* TextOf(CAppDataItem* pkItem)
{
    return pkItem ? static_cast<CAppStringData*>(pkItem)->GetText() : "";
}
} // namespace

class CAppStageManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_kStageTrace.clear();
        m_pfnTownFactory = CAppStageManager::GetStageFactory(eStageTown);
    }
    void TearDown() override
    {
        // The tests swap the town's factory for a tracing one; the real one comes back for the tests after these.
        CAppStageManager::SetStageFactory(eStageTown, m_pfnTownFactory);
        CAppStageManager::DestroyInstance();
        // The login stage's states made the login flow, whose data items go with the registries below.
        CAppLoginSystem::DestroyInstance();
        CAppSplashImage::DestroyInstance();
        CAppScreenSettings::DestroyInstance();
        CAppDevDataControlManager::DestroyInstance();
        CAppObjectCommandQueue::DestroyInstance();
        CAppDataRegistry::DestroyInstance();
        CAppDataNameMap::DestroyInstance();
        CAppDataIDRegistry::DestroyInstance();
        CAppPathManager::Destroy();
    }
    CAppStageManager::StageFactory m_pfnTownFactory = nullptr;
};

TEST_F(CAppStageManagerTest, StageTypeAboveEightKeepsTheStageAndAppliesTheState)
{
    CAppStageManager* pkManager = CAppStageManager::GetInstance();
    EXPECT_EQ(pkManager->CreateStage(9, 0, ""), nullptr);
    EXPECT_FALSE(pkManager->SetStage(nullptr));
    EXPECT_FALSE(pkManager->ChangeState(0)); // no stage yet

    CAppStageManager::SetStageFactory(eStageTown, &CreateTraceStage);
    EXPECT_TRUE(pkManager->ChangeStage(eStageTown, 1, "map_town"));
    CAppStageBase* pkStage = pkManager->GetCurrentStage();
    ASSERT_NE(pkStage, nullptr);
    EXPECT_STREQ(TextOf(pkManager->GetStageNameItem()), "TraceStage");
    EXPECT_EQ(pkStage->GetCurrentState()->GetStateID(), 1);

    g_kStageTrace.clear();
    EXPECT_TRUE(pkManager->ChangeStage(12, 2, ""));
    EXPECT_EQ(pkManager->GetCurrentStage(), pkStage);
    EXPECT_EQ(pkStage->GetCurrentState()->GetStateID(), 2);
    EXPECT_FALSE(pkManager->ChangeState(7));
    EXPECT_EQ(g_kStageTrace, (Trace{"exit1", "enter2"}));

    // A new stage replaces the old one, which is terminated and deleted first.
    g_kStageTrace.clear();
    EXPECT_TRUE(pkManager->ChangeStage(eStageTown, 0, ""));
    EXPECT_EQ(g_kStageTrace, (Trace{"terminate", "exit2", "delete0", "delete1", "delete2", "delete stage", "enter0"}));
}

TEST_F(CAppStageManagerTest, WorldTypeKeepsThePreviousOneOnEveryCall)
{
    CAppStageManager* pkManager = CAppStageManager::GetInstance();
    EXPECT_EQ(pkManager->GetWorldType(), eWorldNone);
    EXPECT_FALSE(pkManager->IsLandWorld() || pkManager->IsPortWorld() || pkManager->IsSeaWorld() ||
                 pkManager->IsDockWorld());

    pkManager->SetWorldType(eWorldLand);
    pkManager->SetWorldType(eWorldTool);
    EXPECT_EQ(pkManager->GetPreviousWorldType(), eWorldLand);
    EXPECT_EQ(pkManager->GetWorldType(), eWorldTool);

    pkManager->SetWorldType(eWorldSea);
    pkManager->SetWorldType(eWorldSea);
    EXPECT_EQ(pkManager->GetPreviousWorldType(), eWorldSea);
    EXPECT_TRUE(pkManager->IsSeaWorld());
    pkManager->SetWorldType(eWorldSeaTutorial);
    EXPECT_TRUE(pkManager->IsSeaWorld());
}

TEST_F(CAppStageManagerTest, LoginStageShowsItsNamesInTheStageInfoGroup)
{
    // A developer settings file that asks for the stage information.
    namespace fs = std::filesystem;
    const fs::path kRoot = fs::current_path() / "stage_info_install";
    fs::create_directories(kRoot / "Bin" / "Setting");
    std::ofstream(kRoot / "Bin" / "Setting" / "DevDataSetting.ini") << "[DevData]\nSTAGE_INFO=true\n";
    CAppPathManager::Create();
    g_pkAppPathManager->m_iRegion = 2;
    g_pkAppPathManager->BuildFromModuleFileName((kRoot / "Bin" / "gameclient.bin").string().c_str());

    CAppStageManager* pkManager = CAppStageManager::GetInstance();
    ASSERT_TRUE(pkManager->SetStage(pkManager->CreateStage(eStageLogin, 0, "")));
    ASSERT_TRUE(pkManager->ChangeState(0));
    EXPECT_STREQ(TextOf(pkManager->GetStageNameItem()), "CAppLoginStage");
    EXPECT_STREQ(TextOf(pkManager->GetStateNameItem()), "CAppLoginLoadingState");
    CAppDevDataGroup* pkGroup = CAppDevDataControlManager::GetInstance()->FindGroup("STAGE");
    ASSERT_NE(pkGroup, nullptr);
    EXPECT_NE(pkGroup->GetControl(1), nullptr);

    // The bar moves by 0.1 per update and stays full from the tenth; the eleventh hands over to the login state.
    CAppSplashImage* pkSplash = CAppSplashImage::GetInstance();
    for (int i = 1; i <= CAppLoginLoadingState::STEP_COUNT; ++i)
    {
        const int32_t iResult = pkManager->Update(0.0f, 0.0f);
        if (i < CAppLoginLoadingState::STEP_COUNT) // the eleventh closes the loading screen
        {
            EXPECT_NEAR(pkSplash->GetProgress(), std::min(1.0f, 0.1f * static_cast<float>(i)), 1e-5f) << i;
        }
        EXPECT_EQ(iResult, i < CAppLoginLoadingState::STEP_COUNT ? eIdleState : eChangeState) << i;
        EXPECT_STREQ(TextOf(pkManager->GetStateNameItem()),
                     i < CAppLoginLoadingState::STEP_COUNT ? "CAppLoginLoadingState" : "CAppLoginState")
            << i;
    }
    EXPECT_EQ(pkManager->GetCurrentStage()->GetCurrentState()->GetStateID(), 3);
}

TEST_F(CAppStageManagerTest, TheOverlayStepDrawsInsideTheFramesGroupBetweenTheWorldAndTheWindows)
{
    NiRefPtr<NiRecordingRenderer> spRenderer = new NiRecordingRenderer;
    NiRefPtr<NiRenderTargetGroup> spGroup =
        NiRenderTargetGroup::Create(Ni2DBuffer::Create(64, 64), spRenderer, nullptr);
    spRenderer->SetDefaultRenderTargetGroup(spGroup);
    CAppStageManager* pkManager = CAppStageManager::GetInstance();
    pkManager->SetOverlayStep(&TraceOverlay);
    CAppStageManager::SetStageFactory(eStageTown, &CreateTraceStage);
    ASSERT_TRUE(pkManager->ChangeStage(eStageTown, 1, "map_town"));

    // Outside a frame nothing draws, the overlay neither.
    g_kStageTrace.clear();
    pkManager->Render();
    EXPECT_TRUE(g_kStageTrace.empty());

    // Inside one: the world, the overlay in the open group, then the windows; the group is closed afterwards.
    ASSERT_TRUE(spRenderer->BeginFrame());
    pkManager->Render();
    EXPECT_FALSE(spRenderer->IsRenderTargetGroupInUse());
    spRenderer->EndFrame();
    spRenderer->DisplayFrame();
    EXPECT_EQ(g_kStageTrace, (Trace{"render1", "overlay in group", "ui1"}));

    // Without a step the stage draws as before.
    pkManager->SetOverlayStep(nullptr);
    g_kStageTrace.clear();
    ASSERT_TRUE(spRenderer->BeginFrame());
    pkManager->Render();
    spRenderer->EndFrame();
    spRenderer->DisplayFrame();
    EXPECT_EQ(g_kStageTrace, (Trace{"render1", "ui1"}));
    CAppStageManager::DestroyInstance();
    spGroup = nullptr;
    spRenderer = nullptr;
}
