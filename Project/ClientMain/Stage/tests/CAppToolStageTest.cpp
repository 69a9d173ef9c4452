// The tool stage: its three states and their ids, the base tool state's message routing (the wheel, Alt+F4, the
// clicks), the timeline, and the effect tool's keys with and without an avatar.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "AppCharacterTables.h"
#include "AppGameAccessors.h"
#include "CAppActorPool.h"
#include "CAppAvatarActor.h"
#include "CAppAvatarShip.h"
#include "CAppBaseToolState.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppDevActorPanel.h"
#include "CAppDevConsole.h"
#include "CAppDevDataControlManager.h"
#include "CAppEffectKeyDialog.h"
#include "CAppEffectToolState.h"
#include "CAppFrameTimer.h"
#include "CAppLoginSystem.h"
#include "CAppMapInfoTable.h"
#include "CAppMapLoader.h"
#include "CAppObjectRegistry.h"
#include "CAppOceanSkillToolState.h"
#include "CAppOceanStage.h"
#include "CAppOceanSystem.h"
#include "CAppPathManager.h"
#include "CAppRadarSystem.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppSequenceEvent.h"
#include "CAppShipBase.h"
#include "CAppShipBattleMode.h"
#include "CAppShipObjectManager.h"
#include "CAppShipServices.h"
#include "CAppSkillEffectToolDialog.h"
#include "CAppSkillToolState.h"
#include "CAppSkillWindow.h"
#include "CAppStageManager.h"
#include "CAppTargetInfoSystem.h"
#include "CAppToolAvatarServices.h"
#include "CAppToolStage.h"
#include "CAppUserShipControl.h"
#include "CAppWorldStateHooks.h"
#include "ItemTableTree.h"
#include "StageTestSupport.h"
#include "Win32Detail.h"
#include "Win32WindowDetail.h"
#include "windows.h"

namespace
{
std::vector<std::string> g_kToolBoxes;
int g_iToolPicks = 0;
int g_iToolGroundPoints = 0;
int32_t g_iToolPickKind = 0;
CAppObjectBase* g_pkToolPicked = nullptr;

// An avatar that records the action states it is asked to take.
class ToolRecordingAvatar : public CAppAvatarActor
{
public:
    explicit ToolRecordingAvatar(AppObjectID uiID) : CAppAvatarActor(uiID) {}
    bool ChangeActionState(int32_t iState, int32_t iArgument, int32_t iLeaveArgument) override
    {
        m_kActions.push_back({iState, iArgument, iLeaveArgument});
        return true;
    }
    std::vector<std::vector<int32_t>> m_kActions;
};

// A tool state that records the messages the base routing leaves to it.
class ProbeToolState : public CAppBaseToolState
{
public:
    ProbeToolState() : CAppBaseToolState("no_such_map", 9) {}
    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override
    {
        bool bHandled = false;
        if (RouteToBase(hWnd, uiMsg, wParam, lParam, bHandled))
            return bHandled;
        m_kLeft.push_back(uiMsg);
        return false;
    }
    std::vector<UINT> m_kLeft;
};

class ToolTestScene : public CAppSceneBase
{
};

// The actor the effect key dialog plays: sequence 41 with one key, of 2 s, against target 5.
class ToolDialogAvatar : public CAppToolAvatarServices
{
public:
    ToolDialogAvatar()
    {
        auto spSequence = std::make_unique<CAppSequenceEvent>(41, "attack_1");
        spSequence->AddTextKey("hit", std::make_unique<CAppTextKeyEventList>("hit", 0.5f));
        m_kTable.AddSequence(41, std::move(spSequence));
    }
    bool HasAvatar() override { return true; }
    CAppSequenceEventTable* GetAvatarEventTable() override { return &m_kTable; }
    int32_t GetAvatarSequenceId(int32_t) override { return 41; }
    float GetAvatarSequenceLength(int32_t) override { return 2.0f; }
    void PlayAvatarSequence(int32_t) override { ++m_iPlays; }
    void RegisterAvatarTextKey(int32_t, const char*) override {}
    void SetAvatarActionFlag(bool) override {}
    int32_t GetTargetId() override { return 5; }
    void QueueCombatResult(int32_t, uint8_t) override {}
    int32_t GetAvatarCurrentSequence() override { return -1; }
    bool GetAvatarResourceRecord(int32_t&, uint16_t&) override { return false; }

    CAppSequenceEventTable m_kTable;
    int m_iPlays = 0;
};

std::string DialogText(HWND hDlg, int iControl)
{
    char acText[512] = {};
    GetDlgItemTextA(hDlg, iControl, acText, sizeof(acText));
    return acText;
}

class ToolStageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CAppPathManager::Create();
        CreateDataRegistries();
        CAppCommandManager::Create();
        RegisterCommand("CID_DEVEFFECT_PLAYANDSTOP", new ArgumentCommand);
        CAppLoginSystem::GetInstance();
        g_kToolBoxes.clear();
        g_iToolPicks = g_iToolGroundPoints = 0;
        g_iToolPickKind = 0;
        g_pkToolPicked = nullptr;
        m_pfnOldBox = detail::SetMessageBoxHook(
            [](HWND, const char* pcText, const char*, UINT)
            {
                g_kToolBoxes.push_back(pcText ? pcText : "");
                return IDOK;
            });
        CAppWorldStateHooks& kHooks = CAppWorldStateHooks::Get();
        kHooks.m_pfnPick = [](NiVector3& kPoint, CAppObjectBase*& pkObject, bool, bool)
        {
            ++g_iToolPicks;
            kPoint = NiVector3(300.0f, 200.0f, 0.0f);
            pkObject = g_pkToolPicked;
            return g_iToolPickKind;
        };
        kHooks.m_pfnGroundPoint = [](NiVector3&)
        {
            ++g_iToolGroundPoints;
            return false;
        };
    }
    void TearDown() override
    {
        ReleaseKeys();
        SetAvatar(nullptr);
        CAppWorldStateHooks::Get() = CAppWorldStateHooks();
        detail::SetMessageBoxHook(m_pfnOldBox);
        CAppCommandQueue::GetInstance()->Clear();
        CAppCommandQueue::DestroyInstance();
        CAppTargetInfoSystem::DestroyInstance();
        CAppSkillWindow::DestroyInstance();           // the tool states bind the skill window; its lists are data items
        CAppCharacterStatusWindow::DestroyInstance(); // a spawned player's status values; data items too
        CAppActorPool::DestroyInstance();
        CAppOceanSystem::DestroyInstance(); // the sea tool's control binds data items
        CAppShipObjectManager::DestroyInstance();
        CAppDevConsole::DestroyInstance();
        CAppDevActorPanel::DestroyInstance(); // a '1' makes it; its lists are data items
        CAppMapLoader::DestroyInstance();
        CAppStageManager::DestroyInstance();
        CAppSceneManager::DestroyInstance();
        // A sea state entered without its stage leaves the sail spray loaded; the wake kind goes back to the
        // program's start (other tests begin there).
        if (CAppOceanStage::AreSailWakesLoaded())
            CAppOceanStage::ReleaseSailWakeResources();
        CAppOceanStage::SetSailWakeKind(CAppOceanStage::eWakeFoam);
        CAppObjectRegistry::DestroyInstance();
        CAppRadarSystem::DestroyInstance();
        CAppLoginSystem::DestroyInstance();
        CAppCommandManager::DestroyInstance();
        CAppMapInfoTable::DestroyInstance();
        DestroyDataRegistries();
        CAppPathManager::Destroy();
        CAppDevDataControlManager::DestroyInstance();
    }
    void Hold(UINT uiKey)
    {
        detail::InjectKeyEvent(nullptr, uiKey, true);
        m_kHeld.push_back(uiKey);
    }
    void ReleaseKeys()
    {
        for (UINT uiKey : m_kHeld)
            detail::InjectKeyEvent(nullptr, uiKey, false);
        m_kHeld.clear();
    }

    detail::MessageBoxHook m_pfnOldBox = nullptr;
    std::vector<UINT> m_kHeld;
};

TEST_F(ToolStageTest, StageTypeSixEntersItsThreeStatesInTurnAndRefusesOtherIds)
{
    CAppStageManager* pkStages = CAppStageManager::GetInstance();
    ASSERT_TRUE(pkStages->ChangeStage(eStageTool, 3, "no_such_map"));
    CAppStageBase* pkStage = pkStages->GetCurrentStage();
    ASSERT_TRUE(NiIsKindOf(CAppToolStage::ms_kTypeRecord, pkStage));
    EXPECT_EQ(pkStage->GetStageID(), 6);
    EXPECT_TRUE(NiIsKindOf(CAppEffectToolState::ms_kTypeRecord, pkStage->FindState(3)));
    EXPECT_TRUE(NiIsKindOf(CAppSkillToolState::ms_kTypeRecord, pkStage->FindState(4)));
    EXPECT_TRUE(NiIsKindOf(CAppOceanSkillToolState::ms_kTypeRecord, pkStage->FindState(5)));
    EXPECT_STREQ(static_cast<CAppBaseToolState*>(pkStage->FindState(5))->GetMapName(), "no_such_map");
    ASSERT_EQ(g_kToolBoxes.size(), 1u); // the entry tried the map and said it has none
    EXPECT_NE(g_kToolBoxes[0].find("no_such_map"), std::string::npos);
    EXPECT_EQ(CAppLoginSystem::GetInstance()->GetAccountLevel(), 0u); // nothing past the failed load

    // Leaving the effect tool or the land skill tool releases the scene; each entry loads again. The effect tool's
    // dialog stays open.
    CAppSceneManager::GetInstance()->SetScene(new ToolTestScene);
    ASSERT_TRUE(pkStages->ChangeState(4));
    EXPECT_EQ(CAppSceneManager::GetInstance()->GetCurrentScene(), nullptr);
    EXPECT_TRUE(static_cast<CAppEffectToolState*>(pkStage->FindState(3))->GetDialog()->IsCreated());
    EXPECT_EQ(g_kToolBoxes.size(), 2u);
    CAppSceneManager::GetInstance()->SetScene(new ToolTestScene);
    ASSERT_TRUE(pkStages->ChangeState(5));
    EXPECT_EQ(CAppSceneManager::GetInstance()->GetCurrentScene(), nullptr);
    EXPECT_EQ(g_kToolBoxes.size(), 3u);
    EXPECT_TRUE(pkStages->IsSeaWorld());

    EXPECT_TRUE(CAppOceanStage::AreSailWakesLoaded()); // the ships' sail spray, until the stage ends

    EXPECT_FALSE(pkStages->ChangeState(6));
    EXPECT_EQ(pkStage->GetCurrentState()->GetStateID(), 5);
    EXPECT_EQ(g_kToolBoxes.size(), 3u);
    CAppStageManager::DestroyInstance();
    EXPECT_FALSE(CAppOceanStage::AreSailWakesLoaded());
}

TEST_F(ToolStageTest, TheWheelAndAltF4EndInTheBaseAndTheEffectToolSwallowsTheRestWithoutAnAvatar)
{
    CAppEffectToolState kEffect("no_such_map");
    CAppSkillToolState kSkill("no_such_map");
    HWND hWnd = CreateWindowExA(0, "Static", "main", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hWnd, nullptr);

    // The wheel is the camera's whatever it answers: it never reaches the state's own handling.
    ProbeToolState kProbe;
    kProbe.WndProc(hWnd, WM_MOUSEWHEEL, 120 << 16, 0);
    kProbe.WndProc(hWnd, WM_MOUSEWHEEL, static_cast<WPARAM>(-120) << 16, 0);
    kProbe.WndProc(hWnd, WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(kProbe.m_kLeft, std::vector<UINT>{WM_MOUSEMOVE});

    // The effect tool swallows everything the base leaves when there is no avatar.
    EXPECT_TRUE(kEffect.WndProc(hWnd, WM_KEYDOWN, VK_SPACE, 1));
    EXPECT_TRUE(kEffect.WndProc(hWnd, WM_KEYDOWN, VK_DELETE, 1));
    EXPECT_TRUE(kEffect.WndProc(hWnd, WM_CHAR, '1', 1));
    EXPECT_TRUE(kEffect.WndProc(hWnd, WM_CHAR, '2', 1));
    Hold(VK_CONTROL);
    EXPECT_TRUE(kEffect.WndProc(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, 0));
    ReleaseKeys();
    EXPECT_TRUE(TakePosted().empty());
    EXPECT_EQ(g_iToolPicks, 0);
    EXPECT_EQ(g_iToolGroundPoints, 0);

    // Alt+F4 posts WM_CLOSE and is handled; F4 alone is not the base's.
    MSG kMsg = {};
    while (PeekMessageA(&kMsg, hWnd, 0, 0, PM_REMOVE))
    {
    }
    EXPECT_FALSE(kSkill.WndProc(hWnd, WM_KEYDOWN, VK_F4, 1));
    EXPECT_FALSE(PeekMessageA(&kMsg, hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    EXPECT_TRUE(kSkill.WndProc(hWnd, WM_SYSKEYDOWN, VK_F4, 1));
    EXPECT_TRUE(PeekMessageA(&kMsg, hWnd, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    DestroyWindow(hWnd);
}

TEST_F(ToolStageTest, ClicksSelectActOnTheSecondAndWalkWithShiftAt260)
{
    CAppSkillToolState kState("no_such_map");
    ToolRecordingAvatar kAvatar(7);
    kAvatar.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    ToolRecordingAvatar kOther(8);
    kOther.SetupAt(NiVector3(50.0f, 0.0f, 0.0f));
    CAppObjectRegistry::GetInstance()->Register(8, &kOther);

    // No avatar: no pick.
    EXPECT_FALSE(kState.OnLButtonDown(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, 0));
    EXPECT_EQ(g_iToolPicks, 0);
    SetAvatar(&kAvatar);

    // The first click on an object selects it (offline nobody answers: the state applies it), the second makes the
    // avatar take action 2.
    g_iToolPickKind = 1;
    g_pkToolPicked = &kOther;
    EXPECT_TRUE(kState.OnLButtonDown(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, 0));
    EXPECT_TRUE(kAvatar.m_kActions.empty());
    EXPECT_TRUE(kState.OnLButtonDown(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, 0));
    ASSERT_EQ(kAvatar.m_kActions.size(), 1u);
    EXPECT_EQ(kAvatar.m_kActions[0], (std::vector<int32_t>{2, 0, 2}));

    // Ground: Shift walks at 260 whatever the avatar's own speed; Ctrl is left to the subclasses.
    g_iToolPickKind = 4;
    g_pkToolPicked = nullptr;
    Hold(VK_SHIFT);
    EXPECT_TRUE(kState.OnLButtonDown(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, 0));
    EXPECT_FLOAT_EQ(kAvatar.GetMoveSpeed(), CAppBaseToolState::SHIFT_WALK_SPEED);
    EXPECT_FLOAT_EQ(kAvatar.GetMoveTarget().x, 300.0f);
    ReleaseKeys();
    const int iPicks = g_iToolPicks;
    Hold(VK_CONTROL);
    EXPECT_FALSE(kState.OnLButtonDown(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, 0));
    EXPECT_EQ(g_iToolPicks, iPicks);
    ReleaseKeys();
    // A message routed through the state reports the click as not handled.
    EXPECT_FALSE(kState.WndProc(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, 0));
    EXPECT_EQ(g_iToolPicks, iPicks + 1);
    SetAvatar(nullptr);
    CAppTargetInfoSystem::GetInstance()->ClearTarget();
    CAppObjectRegistry::GetInstance()->Unregister(8);
}

TEST_F(ToolStageTest, TheTimelineFollowsPlaybackStopsPausedAtZeroAndFollowsTheSliderWhilePaused)
{
    CAppEffectToolState kState("no_such_map");
    kState.EnterState();
    ASSERT_NE(kState.GetTimelineItem(), nullptr);
    EXPECT_FLOAT_EQ(kState.GetPlayTime(), 0.0f);

    kState.StartPlayback(10.0f, 2.0f);
    kState.SetPlaying(1);
    kState.StepTimeline(11.0f);
    EXPECT_FLOAT_EQ(kState.GetPlayTime(), 1.0f);
    EXPECT_TRUE(kState.IsPlaying());

    // Past the end without loop: position 0, paused (not idle).
    CAppFrameTimer::GetGlobal().Advance(12.5 - CAppFrameTimer::GetGlobal().GetAccumTime());
    kState.StepTimeline(12.5f);
    EXPECT_FLOAT_EQ(kState.GetPlayTime(), 0.0f);
    EXPECT_FALSE(kState.IsPlaying());
    EXPECT_NE(kState.GetStartTime(), 0.0f);

    // Paused: the slider's value holds and playback continues from it.
    kState.SetPlayTime(0.5f);
    kState.StepTimeline(20.0f);
    EXPECT_FLOAT_EQ(kState.GetPlayTime(), 0.5f);
    EXPECT_FLOAT_EQ(kState.GetResumeValue(), 0.5f);
    EXPECT_FLOAT_EQ(kState.GetStartTime(), 19.5f);
    kState.StartPlayback(20.0f, 2.0f);
    kState.SetPlaying(1);
    kState.StepTimeline(20.75f);
    EXPECT_FLOAT_EQ(kState.GetPlayTime(), 1.25f);

    kState.ResetPlayback();
    EXPECT_FLOAT_EQ(kState.GetPlayTime(), 0.0f);
    EXPECT_FLOAT_EQ(kState.GetStartTime(), 0.0f);
    EXPECT_FALSE(kState.IsPlaying());
}

TEST_F(ToolStageTest, TheDialogPlaysTheTimelineWhichRestartsWithLoopAndEndsOnPlayWithout)
{
    // The dialog starts the timeline at the main loop's time, where a start of 0 reads as idle: the clock has run
    // (a run of this test alone would begin at 0).
    CAppFrameTimer::GetGlobal().Advance(1.0);
    ToolDialogAvatar kAvatar;
    CAppToolAvatarServices::Install(&kAvatar);
    CAppEffectToolState kState("no_such_map");
    kState.EnterState();
    ASSERT_TRUE(kState.GetDialog()->IsCreated());
    HWND hDlg = kState.GetDialog()->GetHandle();
    EXPECT_TRUE(IsWindowVisible(hDlg));

    // The play hook is the dialog's play: the sequence's length from now, the button reading "Pause".
    const float fNow = CAppFrameTimer::GetGlobal().GetAccumTime();
    kState.TogglePlayback();
    EXPECT_TRUE(kState.IsPlaying());
    EXPECT_FLOAT_EQ(kState.GetLength(), 2.0f);
    EXPECT_EQ(DialogText(hDlg, 1266), "Pause");
    kState.Update(fNow + 1.25f, 0.0f);
    EXPECT_FLOAT_EQ(kState.GetPlayTime(), 1.25f);
    EXPECT_EQ(DialogText(hDlg, 1247), "1.250000"); // the key time follows the timeline

    // Without loop the end leaves the button reading "Play" at 0.
    kState.StepTimeline(fNow + 2.5f);
    EXPECT_FALSE(kState.IsPlaying());
    EXPECT_FLOAT_EQ(kState.GetPlayTime(), 0.0f);
    EXPECT_EQ(DialogText(hDlg, 1266), "Play");
    EXPECT_EQ(kAvatar.m_iPlays, 1);

    // The dialog's loop box sets the state's loop: the end starts the sequence again through the dialog.
    CheckDlgButton(hDlg, 1268, BST_CHECKED);
    SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(1268, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(hDlg, 1268)));
    EXPECT_EQ(kState.IsLoop(), 1);
    kState.TogglePlayback();
    const float fStart = kState.GetStartTime();
    kState.StepTimeline(fStart + 2.5f);
    EXPECT_TRUE(kState.IsPlaying());
    EXPECT_EQ(kAvatar.m_iPlays, 3);
    EXPECT_EQ(DialogText(hDlg, 1266), "Pause");
    // While playing the hook stops it.
    kState.TogglePlayback();
    EXPECT_FALSE(kState.IsPlaying());
    EXPECT_EQ(DialogText(hDlg, 1266), "Play");
    CAppToolAvatarServices::Install(nullptr);
    DestroyLoginScreenUI(); // the frame's UI update made the UI manager
}

TEST_F(ToolStageTest, SpacePostsOnePlayCommandPerPressAndDeleteWithNoOtherActorLeavesNone)
{
    CAppEffectToolState kState("no_such_map");
    CAppAvatarActor kAvatar(7);
    kAvatar.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    SetAvatar(&kAvatar);

    EXPECT_TRUE(kState.WndProc(nullptr, WM_KEYDOWN, VK_SPACE, 1));
    EXPECT_FALSE(kState.WndProc(nullptr, WM_KEYDOWN, VK_SPACE, 0x40000001)); // held: a repeat
    EXPECT_EQ(TakePosted(true), std::vector<std::string>{"ArgumentCommand "});

    EXPECT_TRUE(kState.WndProc(nullptr, WM_KEYDOWN, VK_DELETE, 1));
    EXPECT_EQ(GetAvatar(), nullptr);
}

TEST_F(ToolStageTest, TheEffectToolPicksItsMainActorWithTwoOrCtrlClickAndGivesSpawnsTheToolsHPAndMP)
{
    CAppEffectToolState kState("no_such_map");
    kState.EnterState();
    CAppAvatarActor kAvatar(7);
    kAvatar.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    CAppAvatarActor kOther(8);
    kOther.SetupAt(NiVector3(50.0f, 0.0f, 0.0f));
    SetAvatar(&kAvatar);
    kState.StartPlayback(10.0f, 2.0f);
    kState.SetPlaying(1);
    kState.SetPlayTime(0.75f);

    // '2' over the ground picks nothing; over an actor it becomes the main actor and the timeline is idle at 0.
    g_iToolPickKind = 4;
    EXPECT_TRUE(kState.WndProc(nullptr, WM_CHAR, '2', 1));
    EXPECT_EQ(GetAvatar(), &kAvatar);
    g_iToolPickKind = 1;
    g_pkToolPicked = &kOther;
    EXPECT_TRUE(kState.WndProc(nullptr, WM_CHAR, '2', 1));
    EXPECT_EQ(GetAvatar(), &kOther);
    EXPECT_FLOAT_EQ(kState.GetPlayTime(), 0.0f);
    EXPECT_FALSE(kState.IsPlaying());
    EXPECT_FLOAT_EQ(kState.GetStartTime(), 0.0f);

    // Ctrl+click does the same; a plain click is the base's (it walks or selects, and is not handled).
    g_pkToolPicked = &kAvatar;
    EXPECT_FALSE(kState.WndProc(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, 0));
    EXPECT_EQ(GetAvatar(), &kOther);
    Hold(VK_CONTROL);
    EXPECT_TRUE(kState.WndProc(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, 0));
    ReleaseKeys();
    EXPECT_EQ(GetAvatar(), &kAvatar);
    SetAvatar(nullptr);

    // The picked actor's resource code and folder in the dialog: the players' record 1 of the tables.
    const std::filesystem::path kFolder = std::filesystem::current_path() / "toolstage_identity";
    std::filesystem::remove_all(kFolder);
    {
        ItemTableTree kTables(kFolder.string());
        ASSERT_TRUE(kTables.IsLoaded());
        ASSERT_TRUE(CAppDataTableManager::GetInstance()->LoadCharacterResTables());
        const CAppCharacterResRecord* pkRecord = CAppDataTableManager::GetInstance()->GetCharacterResRecord(0, 1);
        ASSERT_NE(pkRecord, nullptr);
        kOther.SetTableRecord(1);
        SetAvatar(&kAvatar);
        g_pkToolPicked = &kOther;
        EXPECT_TRUE(kState.WndProc(nullptr, WM_CHAR, '2', 1));
        HWND hDlg = kState.GetDialog()->GetHandle();
        const auto Text = [](const char* pcField, size_t uiWidth)
        { return std::string(pcField, strnlen(pcField, uiWidth)); };
        EXPECT_EQ(DialogText(hDlg, 1269), Text(pkRecord->m_kHead.m_acCode, sizeof(pkRecord->m_kHead.m_acCode)));
        EXPECT_EQ(DialogText(hDlg, 1281), std::string(g_pkAppPathManager->GetResourcePath(0)) +
                                              Text(pkRecord->m_acModel, sizeof(pkRecord->m_acModel)));
        EXPECT_FALSE(DialogText(hDlg, 1269).empty());
    }
    std::filesystem::remove_all(kFolder);
    SetAvatar(nullptr);

    // A spawned player actor: the tool's HP and MP and the local player's id.
    CAppAvatarActor kSpawned(12);
    CAppEffectToolState::PrepareSpawnedActor(&kSpawned);
    EXPECT_EQ(kSpawned.GetMaxHP(), 100000);
    EXPECT_EQ(kSpawned.GetHP(), 2000);
    EXPECT_EQ(kSpawned.GetMaxMP(), 100000);
    EXPECT_EQ(kSpawned.GetMP(), 2000);
    EXPECT_EQ(GetAvatarObjectID(), 12u);
    const CAppCharacterStatusWindow* pkStatus = CAppCharacterStatusWindow::GetInstancePointer();
    ASSERT_NE(pkStatus, nullptr);
    EXPECT_EQ(pkStatus->GetMaxACT(), 10000);
    EXPECT_EQ(pkStatus->GetACT(), 10000);
    SetAvatarObjectID(static_cast<uint32_t>(-1));
}
} // namespace

namespace
{
// Both skill tools open their "Skill Effect Tool" on their first entry (land and sea mode) and keep it; every '1'
// that finds a ground point makes the land tool's dialog forget its skill-list file first.
TEST_F(ToolStageTest, TheSkillToolsOpenTheSkillEffectToolAndOneClearsItsSkillList)
{
    CAppStageManager* pkStages = CAppStageManager::GetInstance();
    ASSERT_TRUE(pkStages->ChangeStage(eStageTool, 4, "no_such_map"));
    CAppStageBase* pkStage = pkStages->GetCurrentStage();
    auto* pkLand = static_cast<CAppSkillToolState*>(pkStage->FindState(4));
    auto* pkSea = static_cast<CAppOceanSkillToolState*>(pkStage->FindState(5));
    CAppSkillEffectToolDialog* pkLandDialog = pkLand->GetSkillEffectDialog();
    ASSERT_TRUE(pkLandDialog && pkLandDialog->IsCreated());
    EXPECT_TRUE(IsWindowVisible(pkLandDialog->GetHandle()));
    EXPECT_EQ(pkLandDialog->GetMode(), CAppSkillEffectToolDialog::MODE_LAND);
    EXPECT_FALSE(pkSea->GetSkillEffectDialog()->IsCreated()); // not entered yet

    pkLandDialog->SetSkillIniPath("W");
    EXPECT_FALSE(pkLandDialog->GetSkillIniPath().empty());
    CAppWorldStateHooks::Get().m_pfnGroundPoint = [](NiVector3& kPoint)
    {
        ++g_iToolGroundPoints;
        kPoint = NiVector3(1.0f, 2.0f, 0.0f);
        return true;
    };
    // The panel's player class has no class record here: nothing is spawned, but the file is forgotten first.
    EXPECT_FALSE(pkLand->WndProc(nullptr, WM_CHAR, '1', 0));
    EXPECT_EQ(g_iToolGroundPoints, 1);
    EXPECT_TRUE(pkLandDialog->GetSkillIniPath().empty());

    ASSERT_TRUE(pkStages->ChangeState(5));
    CAppSkillEffectToolDialog* pkSeaDialog = pkSea->GetSkillEffectDialog();
    ASSERT_TRUE(pkSeaDialog->IsCreated());
    EXPECT_EQ(pkSeaDialog->GetMode(), CAppSkillEffectToolDialog::MODE_SEA);
    const std::string kSeaList = pkSeaDialog->GetSkillIniPath();
    EXPECT_EQ(kSeaList.substr(kSeaList.size() - 12), "seaskill.ini");
    const HWND hLandWindow = pkLandDialog->GetHandle();
    ASSERT_TRUE(pkStages->ChangeState(4));
    EXPECT_EQ(pkLand->GetSkillEffectDialog()->GetHandle(), hLandWindow); // the same window again
}
} // namespace

namespace
{
// The sea tool's ships without data tables: each built ship is an avatar ship the ship manager owns, as the sea
// factory hands it over; the creation records are kept.
class RecordingOceanTool : public CAppOceanSkillToolState
{
public:
    RecordingOceanTool() : CAppOceanSkillToolState("no_such_map") {}
    CAppAvatarShip* CreateTestShip(const CAppObjectFactoryBase::CreateInfo& kInfo) override
    {
        m_kInfos.push_back(kInfo);
        auto* pkShip = new CAppAvatarShip(kInfo.m_uiObjectID);
        pkShip->SetupAt(NiVector3(kInfo.m_afPosition[0], kInfo.m_afPosition[1], kInfo.m_afPosition[2]));
        pkShip->SetMaxMP(100);
        pkShip->SetMP(100);
        if (!CAppShipObjectManager::GetInstance()->AddUserShip(pkShip))
        {
            delete pkShip;
            return nullptr;
        }
        return pkShip;
    }
    std::vector<CAppObjectFactoryBase::CreateInfo> m_kInfos;
};

// In the tool's sea state, with the hull changes recorded.
class ToolSeaServices : public CAppShipServicesAbsent
{
public:
    bool IsStageState(int32_t iState) override { return iState == CAppOceanSkillToolState::STATE_ID; }
    void ChangeHullPart(CAppObjectBase* pkShip, uint16_t usHullCode) override
    {
        m_kHulls.push_back({pkShip ? pkShip->GetObjectID() : 0xFFFFFFFFu, usHullCode});
    }
    bool FitShipPart(CAppObjectBase* pkShip, int32_t iSlot, uint16_t usCode) override
    {
        m_kParts.push_back({pkShip ? pkShip->GetObjectID() : 0xFFFFFFFFu, iSlot, usCode});
        return true;
    }
    std::vector<std::pair<uint32_t, uint16_t>> m_kHulls;
    std::vector<std::tuple<uint32_t, int32_t, uint16_t>> m_kParts;
};

// Keys 1-3 spawn their test ships at the ground point with ids from 0; the newest is the sea control's ship, the
// tool battle mode's and the main actor; only the '1' ship gets the full MP. Without a ground point, or for a
// key the sea control takes, nothing is spawned; the characters always stay unhandled.
TEST_F(ToolStageTest, TheSeaToolSpawnsItsTestShipsAndTheNewestIsTheUserShip)
{
    ToolSeaServices kServices;
    SetShipServices(CAppShipServices::AllOf(kServices));
    {
        RecordingOceanTool kState;
        // The sea control keeps no mouse point: the base routing hands every mouse point to the picks.
        static LPARAM s_lTracked = 0;
        CAppWorldStateHooks::Get().m_pfnTrackCursor = [](LPARAM lParam) { s_lTracked = lParam; };
        kState.WndProc(nullptr, WM_MOUSEMOVE, 0, MAKELPARAM(512, 600));
        EXPECT_EQ(s_lTracked, MAKELPARAM(512, 600));
        EXPECT_FALSE(kState.WndProc(nullptr, WM_CHAR, '3', 0)); // no ground point
        EXPECT_TRUE(kState.m_kInfos.empty());
        CAppWorldStateHooks::Get().m_pfnGroundPoint = [](NiVector3& kPoint)
        {
            ++g_iToolGroundPoints;
            kPoint = NiVector3(100.0f, 200.0f, 5.0f);
            return true;
        };
        EXPECT_FALSE(kState.WndProc(nullptr, WM_CHAR, '4', 0)); // no test ship of that key
        EXPECT_TRUE(kState.m_kInfos.empty());

        CAppUserShipControl& kControl = CAppOceanSystem::GetInstance()->GetUserShipControl();
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(kState.WndProc(nullptr, WM_CHAR, '3', 0));
        ASSERT_EQ(kState.m_kInfos.size(), 3u);
        for (uint32_t uiID = 0; uiID < 3; ++uiID)
        {
            const CAppObjectFactoryBase::CreateInfo& kInfo = kState.m_kInfos[uiID];
            EXPECT_EQ(kInfo.m_uiObjectID, uiID);
            EXPECT_EQ(kInfo.m_usTableRecord, 9);
            EXPECT_EQ(kInfo.m_iPvPState, 4);
            EXPECT_FLOAT_EQ(kInfo.m_afPosition[1], 200.0f);
            ASSERT_NE(CAppShipObjectManager::GetInstance()->FindUserShip(uiID), nullptr); // the earlier ones stay
        }
        CAppObjectBase* pkLast = CAppShipObjectManager::GetInstance()->FindUserShip(2);
        EXPECT_EQ(kControl.GetShip(), pkLast);
        EXPECT_EQ(GetAvatar(), pkLast);
        ASSERT_NE(kControl.GetGeneralMode(), nullptr); // the tool's battle mode, without guns
        EXPECT_EQ(kControl.GetGeneralMode()->GetShip(), pkLast);
        EXPECT_EQ(pkLast->GetMaxHP(), 100000);
        EXPECT_EQ(pkLast->GetHP(), 100000);
        EXPECT_EQ(pkLast->GetMaxMP(), 100); // '3' keeps the MP it was built with
        EXPECT_EQ(kState.GetNextShipID(), 3u);

        EXPECT_FALSE(kState.WndProc(nullptr, WM_CHAR, '1', 0));
        CAppObjectBase* pkFirst = CAppShipObjectManager::GetInstance()->FindUserShip(3);
        ASSERT_NE(pkFirst, nullptr);
        EXPECT_EQ(kState.m_kInfos.back().m_usTableRecord, 15);
        EXPECT_EQ(pkFirst->GetMaxMP(), 100000);
        EXPECT_EQ(pkFirst->GetMP(), 100000);
        EXPECT_EQ(kControl.GetShip(), pkFirst);
        EXPECT_EQ(kControl.GetGeneralMode()->GetShip(), pkFirst);
        // Each ship's hull is changed to its own record's item.
        ASSERT_EQ(kServices.m_kHulls.size(), 4u);
        EXPECT_EQ(kServices.m_kHulls[0], std::make_pair(0u, uint16_t{9}));
        EXPECT_EQ(kServices.m_kHulls[3], std::make_pair(3u, uint16_t{15}));
        const std::vector<std::tuple<uint32_t, int32_t, uint16_t>> kParts = {{3u, 3, uint16_t{176}},
                                                                             {3u, 1, uint16_t{36}}};
        EXPECT_EQ(kServices.m_kParts, kParts); // only the '1' ship gets the two parts

        EXPECT_FALSE(kState.WndProc(nullptr, WM_CHAR, '2', 0));
        EXPECT_EQ(kState.m_kInfos.back().m_usTableRecord, 4);
        kState.ExitState();
        EXPECT_EQ(kControl.GetShip(), nullptr); // the control lets go of the test ship
        SetAvatar(nullptr);
    }
    SetShipServices({});
}
} // namespace
