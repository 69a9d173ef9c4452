// The port-war stage: its three states in order, the loading state waiting for the guild-war system's connection
// move and its entry by entry mode (the queue, the world type, the plain white screen after a harbour), the lobby
// reservation disabled while the stage runs, the idle state's field set-up, guard and keys, and the exit state's
// single post once the move is over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "AppGameAccessors.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppDataRegistry.h"
#include "CAppDevDataControlManager.h"
#include "CAppGuildWarSystem.h"
#include "CAppLoginSystem.h"
#include "CAppMainActorHud.h"
#include "CAppMapInfoTable.h"
#include "CAppMapLoader.h"
#include "CAppNetworkManager.h"
#include "CAppObjectRegistry.h"
#include "CAppPathManager.h"
#include "CAppPortWarExitState.h"
#include "CAppPortWarIdleState.h"
#include "CAppPortWarLoadingState.h"
#include "CAppPortWarStage.h"
#include "CAppPosMsgProtocolManager.h"
#include "CAppRadarSystem.h"
#include "CAppSceneManager.h"
#include "CAppScheduledNotice.h"
#include "CAppScheduledNoticeServices.h"
#include "CAppScheduledNoticeSystem.h"
#include "CAppSplashImage.h"
#include "CAppStageManager.h"
#include "CAppStringTable.h"
#include "CAppTargetInfoSystem.h"
#include "CAppUIManager.h"
#include "CAppWorldStateHooks.h"
#include "NetworkTestSupport.h"
#include "StageTestSupport.h"
#include "UIObjectBase.h"
#include "Win32WindowDetail.h"
#include "winbase.h"
#include "winuser_msg.h"
#include "winuser_vk.h"

namespace fs = std::filesystem;

namespace
{
// The smallest layout the tests need: the reservation button starts shown and the item call view
// hidden. SetUp writes it to a file because LoadLayout takes a path, and the tests find the
// objects by these ids, so an id changed here must change there too.
const char* const FORMS_XML = R"(<?xml version="1.0" encoding="euc-kr" ?>
<class name="UIForm"><BaseInfo id="UID_RESERVELOBBY" ltwh="0, 0, 10, 10" show="TRUE" /></class>
<class name="UIForm"><BaseInfo id="UID_GMITEMCALL_VIEW" ltwh="0, 0, 10, 10" show="FALSE" /></class>
)";

// The hook lambdas capture nothing, so what they record goes into these two globals. They outlive
// the fixture, which is why SetUp resets both before each test.
std::vector<std::string> g_kChat;
int g_iInputUpdates = 0;

// Builds the singletons the port-war states reach for, with a temporary layout file and a chat
// recorder, and takes them down after each test. Most tests then drive a state object by hand
// through EnterState, Update and ExitState; only the first goes through the stage manager.
class PortWarStatesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id in the name keeps test processes running at the same time out of each
        // other's directory.
        m_kRoot = fs::temp_directory_path() / ("port_war_" + std::to_string(GetCurrentProcessId()));
        fs::create_directories(m_kRoot / "Xml");
        std::ofstream(m_kRoot / "Xml" / "Forms.xml") << FORMS_XML;
        CAppPathManager::Create();
        CreateDataRegistries();
        UIObjectBase::SetScreenSize(1024, 768);
        CAppCommandManager::Create();
        RegisterCommand("CID_UITOGGLEVISIBLE", new ArgumentCommand);
        CAppLoginSystem::GetInstance();
        // A failed ASSERT here ends SetUp and skips the test body, but TearDown still runs, so
        // TearDown must cope with a fixture that is only partly built.
        ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout((m_kRoot / "Xml" / "Forms.xml").string().c_str(), 0));
        m_pkReserve = CAppUIManager::GetInstance()->FindObject("UID_RESERVELOBBY");
        ASSERT_NE(m_pkReserve, nullptr);
        m_pkWar = CAppGuildWarSystem::GetInstance();
        g_kChat.clear();
        g_iInputUpdates = 0;
        // Each chat line is kept as kind, space, text: kind 8 with "cheat failure" becomes "8
        // cheat failure", the form the key test compares with. The third argument is dropped.
        CAppWorldStateHooks::Get().m_pfnRecvChat = [](int32_t iKind, const char* pcText, const char*)
        { g_kChat.push_back(std::to_string(iKind) + " " + pcText); };
    }
    void TearDown() override
    {
        // Injected keys are not part of the fixture, so a key still held when a test ends early
        // would otherwise stay down for the next one.
        ReleaseKeys();
        // Assigning a default-built hook set drops the chat recorder and also the input hook that
        // the fault test installs.
        CAppWorldStateHooks::Get() = CAppWorldStateHooks();
        // The avatar can also be an object held in the registry, as the landing test shows, so
        // this pointer is cleared before the registry is destroyed below.
        SetAvatar(nullptr);
        CAppMainActorHud::Reset();
        CAppCommandQueue::GetInstance()->Clear();
        CAppGuildWarSystem::DestroyInstance();
        CAppStageManager::DestroyInstance();
        CAppObjectRegistry::DestroyInstance();
        CAppMapLoader::DestroyInstance();
        CAppSceneManager::DestroyInstance();
        CAppMapInfoTable::DestroyInstance();
        CAppSplashImage::DestroyInstance();
        CAppCommandQueue::DestroyInstance();
        CAppNetworkManager::Destroy();
        CAppStringTable::DestroyInstance();
        CAppLoginSystem::DestroyInstance();
        CAppCommandManager::DestroyInstance();
        DestroyLoginScreenUI();
        UIObjectBase::SetScreenSize(0, 0);
        CAppRadarSystem::DestroyInstance();
        // The loading's controls step made the target info system, which holds data items: left behind, a later
        // test's registries would leave it pointing at deleted items.
        CAppTargetInfoSystem::DestroyInstance();
        DestroyDataRegistries();
        CAppPathManager::Destroy();
        CAppDevDataControlManager::DestroyInstance();
        // The overload taking an error code does not throw, so a file that cannot be deleted does
        // not fail the test.
        std::error_code kIgnored;
        fs::remove_all(m_kRoot, kIgnored);
    }
    // The message given to WndProc names only the main key, so a modifier such as Shift has to be
    // down in the injected key state beforehand. The key is remembered for ReleaseKeys.
    void Hold(UINT uiKey)
    {
        detail::InjectKeyEvent(nullptr, uiKey, true);
        m_kHeld.push_back(uiKey);
    }
    void ReleaseKeys()
    {
        for (UINT uiKey : m_kHeld)
            detail::InjectKeyEvent(nullptr, uiKey, false);
        // Emptying the list makes a second call harmless: TearDown calls this again after a test
        // has already released its keys.
        m_kHeld.clear();
    }
    // A port-war stage with its states, made current through the stage manager (the loading state entered).
    CAppPortWarStage* StartStage(const char* pcMap)
    {
        // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value.
        // The caller therefore has to check the result for null. The unchecked cast below relies
        // on the stage just requested being the port-war one.
        EXPECT_TRUE(CAppStageManager::GetInstance()->ChangeStage(eStagePortWar, 0, pcMap));
        return static_cast<CAppPortWarStage*>(CAppStageManager::GetInstance()->GetCurrentStage());
    }

    fs::path m_kRoot;
    std::vector<UINT> m_kHeld;
    // Borrowed from the UI manager's layout and not deleted here; it must not be used once
    // TearDown has destroyed the login screen UI.
    UIObjectBase* m_pkReserve = nullptr;
    CAppGuildWarSystem* m_pkWar = nullptr;
    // Records the message boxes shown while a test runs, so a test can check how many came up and
    // which command each carries.
    nettest::RecordingBoxes m_kBoxes;
};

TEST_F(PortWarStatesTest, TheStageManagerBuildsTheStageWithItsThreeStatesAndDisablesTheLobbyReservation)
{
    CAppPortWarStage* pkStage = StartStage("map_pw1");
    ASSERT_NE(pkStage, nullptr);
    EXPECT_EQ(pkStage->GetStageID(), 7);
    EXPECT_STREQ(pkStage->GetMapName(), "map_pw1");
    // The position in this array is the state id: 0 loading, 1 idle, 2 exit. The ChangeState calls
    // below use the same numbers.
    const char* apcStates[] = {"CAppPortWarLoadingState", "CAppPortWarIdleState", "CAppPortWarExitState"};
    for (int32_t i = 0; i < 3; ++i)
    {
        CAppStageStateBase* pkState = pkStage->FindState(i);
        ASSERT_NE(pkState, nullptr) << i;
        EXPECT_STREQ(pkState->GetTypeRecord()->GetName(), apcStates[i]);
    }
    EXPECT_EQ(pkStage->GetCurrentState()->GetStateID(), 0);
    EXPECT_TRUE(m_pkReserve->IsDisable());
    // The main loop gives the loading state its extra frame per message; not the idle state.
    EXPECT_TRUE(CAppPortWarStage::NeedsFramePerMessage());
    // Entering the idle state is what marks the player as in the war field, and the change to the
    // exit state takes the mark away again. The reservation stays disabled across the change.
    pkStage->ChangeState(1);
    EXPECT_FALSE(CAppPortWarStage::NeedsFramePerMessage());
    EXPECT_TRUE(m_pkWar->IsInWarField());
    EXPECT_TRUE(m_pkReserve->IsDisable());
    pkStage->ChangeState(2);
    EXPECT_FALSE(m_pkWar->IsInWarField());
    EXPECT_TRUE(CAppPortWarStage::NeedsFramePerMessage());
    // Leaving the exit state (the stage replaced) makes the lobby reservation usable again.
    CAppStageManager::GetInstance()->SetStage(new TraceStage(1));
    EXPECT_FALSE(m_pkReserve->IsDisable());
}

TEST_F(PortWarStatesTest, LoadingWaitsWhileTheConnectionMovesThenRunsItsStepsAndFinishesWithTheAvatar)
{
    CAppNetworkManager::Create();
    CAppStageManager* pkStages = CAppStageManager::GetInstance();
    pkStages->SetEntryMode(0);
    CAppPortWarStage kStage("map_pw1");
    // The state is used directly and not through the stage manager, so the test itself must call
    // EnterState, Update and ExitState in that order, and a returned eChangeState switches
    // nothing.
    CAppPortWarLoadingState kState(&kStage);
    kState.EnterState();
    ASSERT_TRUE(m_pkWar->SetMode(CAppGuildWarSystem::eModeEntering));
    CAppSplashImage* pkSplash = CAppSplashImage::GetInstance();
    // A hundred updates of 0.01 s make 1 s, the mode time expected below; the tolerance there
    // absorbs the rounding of the repeated float additions. Step and progress must both stay at 0
    // for as long as the mode is eModeEntering.
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(kState.Update(0.0f, 0.01f), eIdleState);
    EXPECT_EQ(kState.GetStep(), 0);
    EXPECT_FLOAT_EQ(pkSplash->GetProgress(), 0.0f);
    // The guild-war system ran every frame meanwhile.
    EXPECT_NEAR(m_pkWar->GetModeTime(), 1.0f, 1e-3f);
    // Every key and mouse message is swallowed.
    for (UINT uiMsg : {UINT(WM_KEYDOWN), UINT(WM_LBUTTONDOWN), UINT(WM_MOUSEWHEEL), UINT(WM_SYSKEYDOWN)})
        EXPECT_TRUE(kState.WndProc(nullptr, uiMsg, VK_F1, 0));

    // In a war (mode 2) the steps run one per update; the bar is full after ten and the state waits for the avatar.
    ASSERT_TRUE(m_pkWar->SetMode(CAppGuildWarSystem::eModeInWar));
    // Twelve updates bring the step to 12, yet each returns eIdleState: the bar being full does
    // not end the loading while there is no avatar.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(kState.Update(0.0f, 0.1f), eIdleState);
    EXPECT_FLOAT_EQ(pkSplash->GetProgress(), 1.0f);
    EXPECT_EQ(kState.GetStep(), 12);
    // The id is set before the avatar is created. With the avatar there, the very next update asks
    // for state 1, the idle state.
    CAppMainActorHud::SetAvatarID(77);
    ASSERT_NE(CAppMainActorHud::CreateLandAvatar(), nullptr);
    EXPECT_EQ(kState.Update(0.0f, 0.1f), eChangeState);
    EXPECT_EQ(kState.GetNextStateID(), 1);
    kState.ExitState();
    EXPECT_TRUE(m_kBoxes.m_kShown.empty());
}

TEST_F(PortWarStatesTest, LoadingLandingFromTheSeaReportsThroughThePositionFamilyAndPlacesTheAvatar)
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::Create();
    // The cast is unchecked: the test counts on number 5 being the position family, and the
    // assertion below only rules out null.
    auto* pkPos = static_cast<CAppPosMsgProtocolManager*>(pkNetwork->GetProtocolManager(5));
    ASSERT_NE(pkPos, nullptr);
    // Entry mode 2 is the landing from the sea. The test supplies only an avatar id and a saved
    // position, both before EnterState, and creates no avatar itself, unlike the test before.
    CAppStageManager::GetInstance()->SetEntryMode(2);
    CAppMainActorHud::SetAvatarID(78);
    CAppMainActorHud::SetSavedPosition(NiVector3(30.0f, 40.0f, 0.0f));
    CAppPortWarStage kStage("map_pw1");
    CAppPortWarLoadingState kState(&kStage);
    kState.EnterState();
    eUpdateState eResult = eIdleState;
    // The loop stops at the first result other than eIdleState. Together with the step of 12
    // below, this means the last step finishes the loading at once, with no further update spent
    // waiting for an avatar.
    for (int i = 0; i < 12 && eResult == eIdleState; ++i)
        eResult = kState.Update(0.0f, 0.1f);
    EXPECT_EQ(eResult, eChangeState);
    EXPECT_EQ(kState.GetStep(), 12);
    EXPECT_EQ(pkPos->GetMapReadyFlag(), 1);
    ASSERT_NE(GetAvatar(), nullptr);
    // The steps must have registered the avatar under the id given above, so the lookup by 78 and
    // the global avatar have to be the same object.
    EXPECT_EQ(CAppObjectRegistry::GetInstance()->GetObject(78), GetAvatar());
    kState.ExitState();
}

TEST_F(PortWarStatesTest, LoadingEntryByEntryModeAndPreviousWorld)
{
    // Only entry mode 2 keeps the queue. The last row also comes from the sea but with mode 0 and
    // is cleared, so the entry mode decides this and not the previous world. Modes 3 and 4, from
    // port and dock, give the plain white screen.
    const struct
    {
        int32_t m_iEntryMode;
        int32_t m_iPreviousWorld;
        bool m_bQueueCleared;
        bool m_bPlainWhite;
    } akCases[] = {
        {2, eWorldSea, false, false}, {0, eWorldNone, true, false}, {3, eWorldPort, true, true},
        {4, eWorldDock, true, true},  {0, eWorldSea, true, false},
    };
    CAppStageManager* pkStages = CAppStageManager::GetInstance();
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE("entry " + std::to_string(kCase.m_iEntryMode) + " from " + std::to_string(kCase.m_iPreviousWorld));
        pkStages->SetWorldType(kCase.m_iPreviousWorld);
        pkStages->SetEntryMode(kCase.m_iEntryMode);
        // A marker command: if it is still in the queue after EnterState, the queue was not
        // cleared.
        CAppCommandQueue::GetInstance()->Post(0, new ArgumentCommand);
        // A fresh splash image for each case, so that a background path left by the case before
        // cannot satisfy the check below.
        CAppSplashImage::DestroyInstance();
        CAppPortWarStage kStage("map_pw1");
        CAppPortWarLoadingState kState(&kStage);
        kState.EnterState();
        const std::vector<std::string> kQueued = TakePosted();
        EXPECT_EQ(kQueued.empty(), kCase.m_bQueueCleared);
        // Landing from the sea leaves the world type as it was, here eWorldSea; the other entries
        // set it to eWorldLand.
        EXPECT_EQ(pkStages->GetWorldType(), kCase.m_iEntryMode == 2 ? kCase.m_iPreviousWorld : int32_t(eWorldLand));
        CAppSplashImage* pkSplash = CAppSplashImage::GetInstance();
        ASSERT_NE(pkSplash->GetBackground(), nullptr);
        // The plain screen reads no picture; the field's picture is looked up under the loading images.
        EXPECT_EQ(pkSplash->GetBackgroundPath().empty(), kCase.m_bPlainWhite);
        EXPECT_TRUE(m_pkReserve->IsDisable());
        // Enabled again by hand so that the next case proves its own EnterState disables the
        // reservation, and does not pass on what this case left behind.
        m_pkReserve->SetDisable(false);
        kState.ExitState();
    }
}

TEST_F(PortWarStatesTest, LoadingGivesUpAfterAMinuteWhenTheMoveOrTheAvatarNeverComes)
{
    CAppNetworkManager::Create();
    CAppStageManager::GetInstance()->SetEntryMode(0);
    // Two ways to get stuck: with eModeEntering the connection move never ends, and with
    // eModeNoWar the steps may run but no avatar is ever created.
    for (int32_t iMode : {int32_t(CAppGuildWarSystem::eModeEntering), int32_t(CAppGuildWarSystem::eModeNoWar)})
    {
        SCOPED_TRACE(iMode);
        m_kBoxes.m_kShown.clear();
        m_pkWar->SetMode(iMode);
        CAppPortWarStage kStage("map_pw1");
        CAppPortWarLoadingState kState(&kStage);
        kState.EnterState();
        // 590 updates of 0.1 s make 59 s, still under the limit, so no box may appear yet. The
        // next 100 pass the minute and reach 69 s, and exactly one box must come up, not one per
        // frame. The state keeps returning eIdleState; leaving is left to the box's command.
        for (int i = 0; i < 590; ++i)
            kState.Update(0.0f, 0.1f);
        EXPECT_TRUE(m_kBoxes.m_kShown.empty());
        for (int i = 0; i < 100; ++i)
            EXPECT_EQ(kState.Update(0.0f, 0.1f), eIdleState);
        ASSERT_EQ(m_kBoxes.m_kShown.size(), 1u);
        EXPECT_EQ(m_kBoxes.m_kShown[0].m_kCommand, "CID_EXITCLIENT");
        kState.ExitState();
    }
}

TEST_F(PortWarStatesTest, IdleKeysFollowTheAuthorityLevelWithoutTheSeaKeys)
{
    UIObjectBase* pkItemCall = CAppUIManager::GetInstance()->FindObject("UID_GMITEMCALL_VIEW");
    ASSERT_NE(pkItemCall, nullptr);
    CAppPortWarIdleState kIdle;
    // The rows sit on both sides of each limit: Shift+F1 does nothing at level 0 and posts the map
    // list at 1; Ctrl+F1 answers with a chat line at level 3 and shows the item call view at 4.
    // Ctrl with F5 to F7 does nothing even at level 7.
    const struct
    {
        UINT m_uiModifier;
        WPARAM m_uiKey;
        uint32_t m_uiLevel;
        std::vector<std::string> m_kPosted;
        std::vector<std::string> m_kChat;
        bool m_bItemCallShown;
    } akCases[] = {
        {VK_SHIFT, VK_F1, 0, {}, {}, false},
        {VK_SHIFT, VK_F1, 1, {"UID_DEV_FORM_MAPLIST"}, {}, false},
        {VK_CONTROL, VK_F1, 3, {}, {"8 cheat failure"}, false},
        {VK_CONTROL, VK_F1, 4, {}, {}, true},
        {VK_CONTROL, VK_F5, 7, {}, {}, false},
        {VK_CONTROL, VK_F6, 7, {}, {}, false},
        {VK_CONTROL, VK_F7, 7, {}, {}, false},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(std::to_string(kCase.m_uiKey) + " level " + std::to_string(kCase.m_uiLevel));
        // The level 4 row shows the view, so it is hidden again before each case; otherwise the
        // rows after it would find it open.
        pkItemCall->SetShow(false);
        g_kChat.clear();
        CAppLoginSystem::GetInstance()->SetAccountLevel(kCase.m_uiLevel);
        Hold(kCase.m_uiModifier);
        // The idle state returns false for a key even when it acts on it, while the loading and
        // exit states return true to swallow it.
        EXPECT_FALSE(kIdle.WndProc(nullptr, WM_KEYDOWN, kCase.m_uiKey, 1));
        ReleaseKeys();
        EXPECT_EQ(TakePosted(), kCase.m_kPosted);
        EXPECT_EQ(g_kChat, kCase.m_kChat);
        EXPECT_EQ(pkItemCall->IsShow(), kCase.m_bItemCallShown);
    }
    // F4 as a system key is Alt+F4. Returning true keeps it from the default window handling,
    // which would close the window; the main system menu is posted instead.
    EXPECT_TRUE(kIdle.WndProc(nullptr, WM_SYSKEYDOWN, VK_F4, 0));
    EXPECT_EQ(TakePosted(), std::vector<std::string>{"UID_MAINSYSTEMMENU"});
}

TEST_F(PortWarStatesTest, AFaultInTheIdleUpdateIsLoggedEachFrameAndTheNextFrameRunsAgain)
{
    // The counter goes up before the throw, so it shows that each frame reached the hook again
    // after the one before had failed.
    CAppWorldStateHooks::Get().m_pfnInputUpdate = [](float)
    {
        ++g_iInputUpdates;
        throw std::runtime_error("input failed");
    };
    CAppPortWarIdleState kIdle;
    kIdle.SetUpdateState(eIdleState);
    const float fWarTime = m_pkWar->GetModeTime();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(kIdle.Update(1.0f, 0.5f), eIdleState);
    EXPECT_EQ(g_iInputUpdates, 3);
    // The guild-war system comes after the failing step: it did not run.
    EXPECT_FLOAT_EQ(m_pkWar->GetModeTime(), fWarTime);
    // Occurrences of the function name are counted, not files, so three faults give 3 whether they
    // were logged to one file or to several.
    int iEntries = 0;
    for (const auto& kEntry : fs::recursive_directory_iterator(fs::current_path()))
        if (kEntry.path().filename().string().rfind("Except_", 0) == 0)
        {
            std::ifstream kFile(kEntry.path());
            const std::string kText((std::istreambuf_iterator<char>(kFile)), std::istreambuf_iterator<char>());
            for (size_t st = kText.find("CAppPortWarIdleState::Update"); st != std::string::npos;
                 st = kText.find("CAppPortWarIdleState::Update", st + 1))
                ++iEntries;
            fs::remove(kEntry.path());
        }
    EXPECT_EQ(iEntries, 3);
    // Without the fault the whole table runs, the guild-war system with it.
    CAppWorldStateHooks::Get().m_pfnInputUpdate = nullptr;
    // The war's mode time grows by 0.5, the second argument, which is the frame's elapsed time;
    // the first, 1.0, does not enter into it.
    kIdle.Update(1.0f, 0.5f);
    EXPECT_FLOAT_EQ(m_pkWar->GetModeTime(), fWarTime + 0.5f);
}

// The battle field's frame drives the scheduled notices as the town's does: a notice open now shows its lines
// in turn, one each interval.
TEST_F(PortWarStatesTest, TheIdleUpdateShowsTheScheduledNoticesLines)
{
    // The calendar time stands still at 1000, inside the notice's span of 900 to 2000, so the
    // notice stays open and only the frame time moves it from line to line.
    struct NoticeClock : CAppScheduledNoticeServices
    {
        std::int64_t GetCalendarTime() override { return 1000; }
        void ShowNoticeLine(const char* pcText) override { m_kLines.emplace_back(pcText); }
        std::vector<std::string> m_kLines;
    } kClock;
    CAppScheduledNoticeSystem::SetServices(&kClock);
    CAppScheduledNoticeSystem::GetInstance()->AddNoticeRecord(
        new CAppScheduledNotice(7, 900, 2000, 1, {"Harbour gates open", "Ships ready"}));
    CAppPortWarIdleState kIdle;
    kIdle.SetUpdateState(eIdleState);
    // Four frames of 0.6 s make 2.4 s, enough for both lines; the comparison also fails if a line
    // is shown twice or out of order.
    for (int i = 0; i < 4; ++i)
        kIdle.Update(1.0f, 0.6f);
    EXPECT_EQ(kClock.m_kLines, (std::vector<std::string>{"Harbour gates open", "Ships ready"}));
    // The clock is a local object, so the notice system must be destroyed and the services
    // detached before it goes out of scope. TearDown does neither.
    CAppScheduledNoticeSystem::DestroyInstance();
    CAppScheduledNoticeSystem::SetServices(nullptr);
}

TEST_F(PortWarStatesTest, ExitPostsOnceInTheFirstUpdateAfterTheMoveAndSwallowsMessages)
{
    CAppPortWarStage kStage("map_pw1");
    CAppPortWarExitState kExit(&kStage);
    // The pending command's argument is the next map's name: EnterState writes it to the stage,
    // and the same command is what the first step posts later.
    ArgumentCommand* pkCommand = new ArgumentCommand;
    pkCommand->SetArgument("map_tn1");
    kExit.SetPendingCommand(pkCommand);
    CAppCommandQueue::GetInstance()->Post(0, new ArgumentCommand);
    m_pkWar->SetMode(CAppGuildWarSystem::eModeLeaving);
    kExit.EnterState();
    EXPECT_TRUE(TakePosted().empty()); // the queue was cleared
    EXPECT_STREQ(kStage.GetMapName(), "map_tn1");
    // While the mode is eModeLeaving the step must stay at 0, so nothing is posted however many
    // frames pass.
    for (int i = 0; i < 5; ++i)
        kExit.Update(0.0f, 0.1f);
    EXPECT_TRUE(TakePosted().empty());
    EXPECT_EQ(kExit.GetStep(), 0);
    for (UINT uiMsg : {UINT(WM_KEYDOWN), UINT(WM_LBUTTONDOWN), UINT(WM_RBUTTONUP)})
        EXPECT_TRUE(kExit.WndProc(nullptr, uiMsg, VK_RETURN, 0));
    m_pkWar->SetMode(CAppGuildWarSystem::eModeNoWar);
    kExit.Update(0.0f, 0.1f);
    EXPECT_EQ(TakePosted(), std::vector<std::string>{"map_tn1"});
    // The update that posted took the step from 0 to 1, and these three take it to 4 without
    // posting again.
    for (int i = 0; i < 3; ++i)
        kExit.Update(0.0f, 0.1f);
    EXPECT_TRUE(TakePosted().empty());
    EXPECT_EQ(kExit.GetStep(), 4);
    // Disabled by hand so that the check after ExitState proves that ExitState enables it.
    m_pkReserve->SetDisable(true);
    kExit.ExitState();
    EXPECT_FALSE(m_pkReserve->IsDisable());

    // Without a pending command only the queue is cleared: nothing is ever posted.
    CAppPortWarExitState kEmpty(&kStage);
    kEmpty.EnterState();
    kEmpty.Update(0.0f, 0.1f);
    kEmpty.Update(0.0f, 0.1f);
    EXPECT_TRUE(TakePosted().empty());
    // With no command to take a name from, EnterState leaves the stage's map as the first exit
    // state set it.
    EXPECT_STREQ(kStage.GetMapName(), "map_tn1");
}

} // namespace
