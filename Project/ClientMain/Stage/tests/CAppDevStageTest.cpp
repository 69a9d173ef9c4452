// The developer stage: its states in order, the effect test's entry (the tool dialog beside the main window, the
// account level), and the animation bar the Effect Tool drives.
#include <gtest/gtest.h>

#include "CAppDataRegistry.h"
#include "CAppDevConsole.h"
#include "CAppDevDataControlManager.h"
#include "CAppDevEffectTestState.h"
#include "CAppDevNPCBatchTestState.h"
#include "CAppDevOceanEffectTestState.h"
#include "CAppDevStage.h"
#include "CAppEffectToolDialog.h"
#include "CAppLoginSystem.h"
#include "CAppMapInfoTable.h"
#include "CAppMapLoader.h"
#include "CAppPathManager.h"
#include "CAppRadarSystem.h"
#include "CAppSceneManager.h"
#include "CAppShipEffectDialog.h"
#include "CAppStageManager.h"
#include "Win32Detail.h"
#include "windows.h"

namespace
{
class DevStageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CAppPathManager::Create();
        CreateDataRegistries();
        CAppLoginSystem::GetInstance();
        m_pfnOldBox = detail::SetMessageBoxHook([](HWND, const char*, const char*, UINT) { return IDOK; });
    }
    void TearDown() override
    {
        detail::SetMessageBoxHook(m_pfnOldBox);
        CAppDevConsole::DestroyInstance(); // the land states open the developer console and the map loader
        CAppMapLoader::DestroyInstance();
        CAppStageManager::DestroyInstance();
        CAppSceneManager::DestroyInstance();
        CAppRadarSystem::DestroyInstance();
        CAppLoginSystem::DestroyInstance();
        CAppMapInfoTable::DestroyInstance(); // the effect test's radar set-up reads the map table; its item goes first
        DestroyDataRegistries();
        CAppPathManager::Destroy();
        CAppDevDataControlManager::DestroyInstance();
    }
    detail::MessageBoxHook m_pfnOldBox = nullptr;
};

TEST_F(DevStageTest, StageTypeFiveMakesTheThreeStatesInOrder)
{
    std::unique_ptr<CAppStageBase> spStage(CAppStageManager::GetInstance()->CreateStage(eStageDev, 3, "map_tn1"));
    ASSERT_NE(spStage, nullptr);
    ASSERT_TRUE(NiIsKindOf(CAppDevStage::ms_kTypeRecord, spStage.get()));
    EXPECT_EQ(spStage->GetStageID(), 5);
    ASSERT_TRUE(spStage->Initialize());
    CAppStageStateBase* pkEffect = spStage->FindState(3);
    CAppStageStateBase* pkSea = spStage->FindState(4);
    CAppStageStateBase* pkNpc = spStage->FindState(5);
    ASSERT_TRUE(pkEffect && pkSea && pkNpc);
    EXPECT_TRUE(NiIsKindOf(CAppDevEffectTestState::ms_kTypeRecord, pkEffect));
    EXPECT_TRUE(NiIsKindOf(CAppDevOceanEffectTestState::ms_kTypeRecord, pkSea));
    EXPECT_TRUE(NiIsKindOf(CAppDevNPCBatchTestState::ms_kTypeRecord, pkNpc));
    EXPECT_STREQ(static_cast<CAppDevOceanEffectTestState*>(pkSea)->GetMapName(), "map_tn1");
    spStage->Terminate();
}

TEST_F(DevStageTest, TheEffectTestOpensTheToolAtTheMainWindowsRightEdgeAndSetsLevelSeven)
{
    CAppDevEffectTestState kState("no_such_map");
    kState.EnterState();
    EXPECT_EQ(CAppLoginSystem::GetInstance()->GetAccountLevel(), 7u);
    ASSERT_NE(kState.GetDialog(), nullptr);
    HWND hDialog = kState.GetDialog()->GetHandle();
    ASSERT_NE(hDialog, nullptr);
    EXPECT_TRUE(IsWindowVisible(hDialog));
    RECT kBefore = {};
    GetWindowRect(hDialog, &kBefore);

    HWND hMain = CreateWindowExA(0, "Static", "main", WS_POPUP, 100, 40, 800, 600, nullptr, nullptr, nullptr, nullptr);
    CAppDevEffectTestState::PlaceToolDialog(hDialog, hMain);
    RECT kAfter = {};
    GetWindowRect(hDialog, &kAfter);
    EXPECT_EQ(kAfter.left, 900);
    EXPECT_EQ(kAfter.top, 0);
    EXPECT_EQ(kAfter.right - kAfter.left, kBefore.right - kBefore.left);
    EXPECT_EQ(kAfter.bottom - kAfter.top, kBefore.bottom - kBefore.top);
    DestroyWindow(hMain);

    // Entering again keeps the same window.
    kState.ExitState();
    kState.EnterState();
    EXPECT_EQ(kState.GetDialog()->GetHandle(), hDialog);
    kState.ExitState();

    CAppStageManager::GetInstance();
    CAppDevOceanEffectTestState kSea("no_such_map");
    kSea.EnterState();
    ASSERT_NE(kSea.GetDialog(), nullptr);
    EXPECT_TRUE(IsWindowVisible(kSea.GetDialog()->GetHandle()));
    EXPECT_TRUE(CAppStageManager::GetInstance()->IsSeaWorld());
}

TEST_F(DevStageTest, TheAnimationBarFollowsTheTimeAndWithoutLoopStopsAtZero)
{
    CAppDevEffectTestState kState("no_such_map");
    kState.EnterState();
    kState.StartAnimationBar(10.0f, 1.0f);
    kState.StepAnimationBar(10.5f);
    EXPECT_FLOAT_EQ(kState.GetAnimationBarValue(), 0.5f);
    EXPECT_TRUE(kState.IsAnimationBarRunning());
    char acTime[32] = {};
    GetDlgItemTextA(kState.GetDialog()->GetHandle(), 1121, acTime, sizeof(acTime));
    EXPECT_STREQ(acTime, "0.500000"); // the tool hears each new value

    kState.PauseAnimationBar(true);
    kState.StepAnimationBar(10.8f); // paused: the value holds
    EXPECT_FLOAT_EQ(kState.GetAnimationBarValue(), 0.5f);
    EXPECT_TRUE(kState.IsAnimationBarPaused());
    kState.PauseAnimationBar(false);

    kState.StartAnimationBar(20.0f, 1.0f);
    kState.StepAnimationBar(21.5f); // past the end, no loop
    EXPECT_FLOAT_EQ(kState.GetAnimationBarValue(), 0.0f);
    EXPECT_FALSE(kState.IsAnimationBarRunning());
    kState.StepAnimationBar(22.0f); // stopped: stays at 0
    EXPECT_FLOAT_EQ(kState.GetAnimationBarValue(), 0.0f);
    kState.ExitState();
}
} // namespace
