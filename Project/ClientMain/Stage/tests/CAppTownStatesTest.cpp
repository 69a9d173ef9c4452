// The town stage's idle, exit and test states and the port and dock exit states: the idle state's update order and
// its guard, its message chain and developer keys by authority level, the exit states' one post in their second
// update and their tear-down, the test state's swallowing without an avatar, its repeat filter and click pacing.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "AppGameAccessors.h"
#include "AppLog.h"
#include "AppWorldTables.h"
#include "CAppActionRequestGate.h"
#include "CAppActorManager.h"
#include "CAppActorPool.h"
#include "CAppAreaNavigator.h"
#include "CAppAvatarActor.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppDataRegistry.h"
#include "CAppDevDataControlManager.h"
#include "CAppDockExitState.h"
#include "CAppFrameTimer.h"
#include "CAppLoginSystem.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppObjectHudServices.h"
#include "CAppObjectRegistry.h"
#include "CAppPathEngine.h"
#include "CAppPathManager.h"
#include "CAppPortExitState.h"
#include "CAppPortIdleState.h"
#include "CAppRadarSystem.h"
#include "CAppReservedTarget.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppSplashImage.h"
#include "CAppStageManager.h"
#include "CAppTownExitState.h"
#include "CAppTownIdleState.h"
#include "CAppTownTestState.h"
#include "CAppUIManager.h"
#include "CAppWorldStateHooks.h"
#include "NiNode.h"
#include "PFMeshFixtures.h"
#include "StageTestSupport.h"
#include "UILayer.h"
#include "UIObjectBase.h"
#include "Win32WindowDetail.h"
#include "winbase.h"
#include "winuser_msg.h"
#include "winuser_vk.h"

namespace fs = std::filesystem;

namespace
{
// The forms the developer and game-master keys open, in the bottom layer.
const char* const GM_FORMS_XML = R"(<?xml version="1.0" encoding="euc-kr" ?>
<class name="UIForm"><BaseInfo id="UID_GMITEMCALL_VIEW" ltwh="0, 0, 10, 10" show="FALSE" /></class>
<class name="UIForm"><BaseInfo id="UID_CONDITIONCHEAT_VIEW" ltwh="0, 0, 10, 10" show="FALSE" /></class>
)";

std::vector<std::string> g_kChat;
std::vector<int32_t> g_kSteps;
int32_t g_iChatOffset = 0;
int g_iSpawns = 0;
int g_iHoverClears = 0;
int g_iPicks = 0;
CAppAvatarActor* g_pkSpawned = nullptr;

// A scene whose ground is the plane z = 0, found by searches that start at or above it, with group node 0.
class FlatGroundScene : public CAppSceneBase
{
public:
    FlatGroundScene() { AddGroupNode(0, new NiNode); }
    float GetGroundHeight(const NiVector3& kFrom) override { return kFrom.z >= 0.0f ? 0.0f : NO_GROUND_HEIGHT; }
};

class TownStatesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_kRoot = fs::temp_directory_path() / ("town_states_" + std::to_string(GetCurrentProcessId()));
        fs::create_directories(m_kRoot / "Xml");
        std::ofstream(m_kRoot / "Xml" / "GmForms.xml") << GM_FORMS_XML;
        CAppPathManager::Create();
        CreateDataRegistries();
        UIObjectBase::SetScreenSize(1024, 768);
        CAppCommandManager::Create();
        RegisterCommand("CID_UITOGGLEVISIBLE", new ArgumentCommand);
        CAppLoginSystem::GetInstance();
        g_kChat.clear();
        g_kSteps.clear();
        g_iChatOffset = 0;
        g_iSpawns = g_iHoverClears = g_iPicks = 0;
        g_pkSpawned = nullptr;
        CAppWorldStateHooks& kHooks = CAppWorldStateHooks::Get();
        kHooks.m_pfnRecvChat = [](int32_t iKind, const char* pcText, const char*)
        { g_kChat.push_back(std::to_string(iKind) + " " + pcText); };
        kHooks.m_pfnSetChatOffsetY = [](int32_t iOffset) { g_iChatOffset = iOffset; };
        kHooks.m_pfnClearHovered = [] { ++g_iHoverClears; };
    }
    void TearDown() override
    {
        ReleaseKeys();
        CAppWorldStateHooks::Get() = CAppWorldStateHooks();
        CAppTownIdleState::SetStepObserver(nullptr);
        SetAvatar(nullptr);
        delete g_pkSpawned;
        g_pkSpawned = nullptr;
        CAppCommandQueue::GetInstance()->Clear();
        CAppCommandQueue::DestroyInstance();
        CAppStageManager::DestroyInstance();
        CAppSceneManager::DestroyInstance();
        CAppObjectRegistry::DestroyInstance();
        CAppSplashImage::DestroyInstance();
        CAppLoginSystem::DestroyInstance();
        CAppCommandManager::DestroyInstance();
        DestroyLoginScreenUI();
        UIObjectBase::SetScreenSize(0, 0);
        // The idle states made the radar, whose area item goes with the registries.
        CAppRadarSystem::DestroyInstance();
        DestroyDataRegistries();
        CAppPathManager::Destroy();
        // The frame timer made the developer data controls.
        CAppDevDataControlManager::DestroyInstance();
        std::error_code kIgnored;
        fs::remove_all(m_kRoot, kIgnored);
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

    fs::path m_kRoot;
    std::vector<UINT> m_kHeld;
};

// The reservation's timers and the request gate's time-out are steps of the world's idle states: a town frame two
// seconds after a request ticks a reserved timer to its end and frees the gate; the port's frame ticks the timer but
// has no gate step, so its request stays pending until a world state runs.
TEST_F(TownStatesTest, TheReservationAndTheRequestGateRunInTheIdleStatesThatHaveThem)
{
    CAppStageManager::GetInstance()->SetStage(new TraceStage(1));
    CAppActionRequestGate::SetClock([] { return 0.5f; });
    struct Case
    {
        const char* pcState;
        bool bGateFreed;
    };
    for (const Case& kCase : {Case{"town", true}, Case{"port", false}})
    {
        SCOPED_TRACE(kCase.pcState);
        CAppReservedTarget* pkReserved = CAppReservedTarget::GetInstance();
        CAppActionRequestGate* pkGate = CAppActionRequestGate::GetInstance();
        pkReserved->StartTimer(0, 50);
        ASSERT_TRUE(pkGate->SetActPending(true));
        ASSERT_FALSE(pkReserved->IsTimerDone(0));
        if (kCase.bGateFreed)
            CAppTownIdleState().Update(2.0f, 0.1f);
        else
            CAppPortIdleState().Update(2.0f, 0.1f);
        EXPECT_TRUE(pkReserved->IsTimerDone(0));
        EXPECT_EQ(pkGate->IsActPending(), !kCase.bGateFreed);
        CAppActionRequestGate::DestroyInstance();
        CAppReservedTarget::DestroyInstance();
    }
    CAppActionRequestGate::SetClock(nullptr);
}

TEST_F(TownStatesTest, IdleUpdateRunsItsTableInOrderAndSkipsTheUIWhileTheStageHidesIt)
{
    CAppStageManager::GetInstance()->SetStage(new TraceStage(1));
    CAppTownIdleState kIdle;
    CAppTownIdleState::SetStepObserver([](int32_t iStep) { g_kSteps.push_back(iStep); });
    std::vector<int32_t> kAll;
    for (int32_t i = 0; i < CAppTownIdleState::UPDATE_STEP_COUNT; ++i)
        kAll.push_back(i);
    kIdle.Update(1.0f, 0.1f);
    EXPECT_EQ(g_kSteps, kAll);
    EXPECT_STREQ(CAppTownIdleState::GetUpdateSteps()[4].m_pcName, "CAppUIManager");
    EXPECT_STREQ(CAppTownIdleState::GetUpdateSteps()[12].m_pcName, "CAppInputController");

    CAppStageManager::GetInstance()->ToggleStageUI();
    g_kSteps.clear();
    kIdle.Update(1.0f, 0.1f);
    kAll.erase(kAll.begin() + 4);
    EXPECT_EQ(g_kSteps, kAll);
}

TEST_F(TownStatesTest, AThrowingIdleUpdateIsLoggedOnceAndReturnsTheStoredResult)
{
    CAppTownIdleState kIdle;
    kIdle.SetUpdateState(eChangeState);
    CAppTownIdleState::SetStepObserver(
        [](int32_t iStep)
        {
            if (iStep == 2)
                throw std::runtime_error("step failed");
            g_kSteps.push_back(iStep);
        });
    EXPECT_EQ(kIdle.Update(1.0f, 0.1f), eChangeState);
    // The steps after the fault did not run.
    EXPECT_EQ(g_kSteps, (std::vector<int32_t>{0, 1}));
    int iEntries = 0;
    for (const auto& kEntry : fs::recursive_directory_iterator(fs::current_path()))
        if (kEntry.path().filename().string().rfind("Except_", 0) == 0)
        {
            std::ifstream kFile(kEntry.path());
            const std::string kText((std::istreambuf_iterator<char>(kFile)), std::istreambuf_iterator<char>());
            for (size_t st = kText.find("CAppTownIdleState::Update"); st != std::string::npos;
                 st = kText.find("CAppTownIdleState::Update", st + 1))
                ++iEntries;
            fs::remove(kEntry.path());
        }
    EXPECT_EQ(iEntries, 1);
}

TEST_F(TownStatesTest, IdleKeysFollowTheAuthorityLevel)
{
    ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout((m_kRoot / "Xml" / "GmForms.xml").string().c_str(), 0));
    UIObjectBase* pkItemCall = CAppUIManager::GetInstance()->FindObject("UID_GMITEMCALL_VIEW");
    ASSERT_NE(pkItemCall, nullptr);
    CAppTownIdleState kIdle;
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
        {VK_CONTROL, VK_F3, 1, {}, {}, false},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(std::to_string(kCase.m_uiKey) + " level " + std::to_string(kCase.m_uiLevel));
        pkItemCall->SetShow(false);
        g_kChat.clear();
        CAppLoginSystem::GetInstance()->SetAccountLevel(kCase.m_uiLevel);
        Hold(kCase.m_uiModifier);
        EXPECT_FALSE(kIdle.WndProc(nullptr, WM_KEYDOWN, kCase.m_uiKey, 1));
        ReleaseKeys();
        EXPECT_EQ(TakePosted(), kCase.m_kPosted);
        EXPECT_EQ(g_kChat, kCase.m_kChat);
        EXPECT_EQ(pkItemCall->IsShow(), kCase.m_bItemCallShown);
    }
    // Alt+F4 opens the system menu and is handled; another system key is not.
    EXPECT_TRUE(kIdle.WndProc(nullptr, WM_SYSKEYDOWN, VK_F4, 0));
    EXPECT_EQ(TakePosted(), std::vector<std::string>{"UID_MAINSYSTEMMENU"});
    EXPECT_FALSE(kIdle.WndProc(nullptr, WM_SYSKEYDOWN, VK_F5, 0));
    EXPECT_TRUE(TakePosted().empty());
}

TEST_F(TownStatesTest, AMessageTheUITakesClearsTheHoveredObjectAndAWheelOverAFormDoesNotZoom)
{
    ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout((m_kRoot / "Xml" / "GmForms.xml").string().c_str(), 0));
    UIObjectBase* pkForm = CAppUIManager::GetInstance()->FindObject("UID_CONDITIONCHEAT_VIEW");
    ASSERT_NE(pkForm, nullptr);
    pkForm->SetShow(true);
    int iInputs = 0;
    static int* s_piInputs = nullptr;
    s_piInputs = &iInputs;
    CAppWorldStateHooks::Get().m_pfnInputMessage = [](HWND, UINT, WPARAM, LPARAM)
    {
        ++*s_piInputs;
        return false;
    };
    CAppTownIdleState kIdle;
    // Over the form the UI takes the click: the hovered object is forgotten and the input controller sees nothing.
    const LPARAM lOverForm = (5 << 16) | 5;
    EXPECT_TRUE(kIdle.WndProc(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, lOverForm));
    EXPECT_EQ(g_iHoverClears, 1);
    EXPECT_EQ(iInputs, 0);
    // Away from every form the click reaches the input controller.
    const LPARAM lAway = (600 << 16) | 600;
    EXPECT_FALSE(kIdle.WndProc(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, lAway));
    EXPECT_EQ(iInputs, 1);
    // A wheel never reaches the input controller: the camera (none here) answers it.
    EXPECT_FALSE(kIdle.WndProc(nullptr, WM_MOUSEWHEEL, 120 << 16, lAway));
    EXPECT_EQ(iInputs, 1);
}

TEST_F(TownStatesTest, ExitStatesPostOnceInTheirSecondUpdate)
{
    CAppTownExitState kTown;
    CAppPortExitState kPort;
    CAppDockExitState kDock;
    CAppExitState* apkStates[] = {&kTown, &kPort, &kDock};
    for (CAppExitState* pkState : apkStates)
    {
        SCOPED_TRACE(pkState->GetTypeRecord()->GetName());
        ArgumentCommand* pkCommand = new ArgumentCommand;
        pkCommand->SetArgument("map_tn1");
        pkState->SetPendingCommand(pkCommand);
        pkState->EnterState();
        EXPECT_EQ(pkState->GetStateID(), 2);
        EXPECT_EQ(pkState->Update(0.0f, 0.1f), eIdleState);
        EXPECT_TRUE(TakePosted().empty());
        EXPECT_EQ(pkState->Update(0.1f, 0.1f), eIdleState);
        EXPECT_EQ(TakePosted(), std::vector<std::string>{"map_tn1"});
        pkState->Update(0.2f, 0.1f);
        pkState->Update(0.3f, 0.1f);
        EXPECT_TRUE(TakePosted().empty());
    }
    // Without a pending command the loading screen opens and nothing is ever posted.
    CAppTownExitState kEmpty;
    kEmpty.EnterState();
    kEmpty.Update(0.0f, 0.1f);
    kEmpty.Update(0.1f, 0.1f);
    EXPECT_TRUE(TakePosted().empty());
    EXPECT_NE(CAppSplashImage::GetInstancePointer(), nullptr);
}

TEST_F(TownStatesTest, LeavingThePortRestoresTheChatAndEmptiesItsLayerAndLeavingTheTownFlushesTheAvatar)
{
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    ASSERT_TRUE(pkUI->LoadLayout((m_kRoot / "Xml" / "GmForms.xml").string().c_str(), CAppPortExitState::PORT_LAYER));
    ASSERT_GT(pkUI->GetLayer(CAppPortExitState::PORT_LAYER)->GetFormCount(), 0u);
    CAppPortExitState kPort;
    kPort.ExitState();
    EXPECT_EQ(g_iChatOffset, -30);
    EXPECT_EQ(pkUI->GetLayer(CAppPortExitState::PORT_LAYER)->GetFormCount(), 0u);

    // The town: the avatar's pending HP changes are applied at once.
    CAppAvatarActor kAvatar(7);
    kAvatar.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    kAvatar.SetMaxHP(1000);
    CAppHPChange kChange;
    kChange.m_iKind = 5;
    kChange.m_ucDelayed = 1;
    kChange.m_iNewHP = 600;
    kChange.m_iDelta = -400;
    kAvatar.ApplyHPChange(kChange);
    ASSERT_FALSE(kAvatar.GetPendingHPChanges().empty());
    SetAvatar(&kAvatar);
    CAppTownExitState kTown;
    kTown.ExitState();
    EXPECT_TRUE(kAvatar.GetPendingHPChanges().empty());
    SetAvatar(nullptr);
}

TEST_F(TownStatesTest, TheTestStateSwallowsWithoutAnAvatarFiltersRepeatsAndPacesClicks)
{
    CAppWorldStateHooks& kHooks = CAppWorldStateHooks::Get();
    kHooks.m_pfnGroundPoint = [](NiVector3& kPoint)
    {
        kPoint = NiVector3(100.0f, 200.0f, 0.0f);
        return true;
    };
    kHooks.m_pfnSpawnActor = [](float fX, float fY, float fZ) -> CAppObjectBase*
    {
        ++g_iSpawns;
        if (!g_pkSpawned)
        {
            g_pkSpawned = new CAppAvatarActor(9);
            g_pkSpawned->SetupAt(NiVector3(fX, fY, fZ));
        }
        return g_pkSpawned;
    };
    kHooks.m_pfnPick = [](NiVector3& kPoint, CAppObjectBase*& pkObject, bool, bool)
    {
        ++g_iPicks;
        kPoint = NiVector3(300.0f, 200.0f, 0.0f);
        pkObject = nullptr;
        return int32_t(4);
    };
    CAppTownTestState kTest("map_tn1");
    // No avatar: everything is swallowed, a held key's repeat of "1" spawns nothing, its first press spawns one.
    EXPECT_TRUE(kTest.WndProc(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, 0));
    EXPECT_TRUE(kTest.WndProc(nullptr, WM_KEYDOWN, 'W', 1));
    EXPECT_TRUE(kTest.WndProc(nullptr, WM_CHAR, '1', 0x40000001));
    EXPECT_EQ(g_iSpawns, 0);
    EXPECT_EQ(g_iPicks, 0);
    EXPECT_TRUE(kTest.WndProc(nullptr, WM_CHAR, '1', 1));
    ASSERT_EQ(g_iSpawns, 1);
    EXPECT_EQ(GetAvatar(), g_pkSpawned);

    // With the avatar: W, A and D are taken; a repeated "M" posts nothing, its first press posts the map list.
    EXPECT_TRUE(kTest.WndProc(nullptr, WM_KEYDOWN, 'A', 1));
    EXPECT_FALSE(kTest.WndProc(nullptr, WM_CHAR, 'm', 0x40000001));
    EXPECT_TRUE(TakePosted().empty());
    EXPECT_FALSE(kTest.WndProc(nullptr, WM_CHAR, 'm', 1));
    EXPECT_EQ(TakePosted(), std::vector<std::string>{"UID_DEV_FORM_MAPLIST"});

    // Two clicks 0.2 s apart move once; 0.3 s later another one counts.
    CAppFrameTimer::GetGlobal().Advance(5.0);
    EXPECT_TRUE(kTest.WndProc(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, 0));
    CAppFrameTimer::GetGlobal().Advance(0.2);
    EXPECT_FALSE(kTest.WndProc(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, 0));
    EXPECT_EQ(g_iPicks, 1);
    CAppFrameTimer::GetGlobal().Advance(0.3);
    EXPECT_TRUE(kTest.WndProc(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, 0));
    EXPECT_EQ(g_iPicks, 2);
    SetAvatar(nullptr);
}
TEST_F(TownStatesTest, EnteringTheIdleStatePutsTheAvatarOnTheGroundSearchedFromAbove)
{
    CAppSceneManager::GetInstance()->SetScene(new FlatGroundScene);
    // The avatar's agent moves on a navigation mesh over the same ground.
    std::ofstream(m_kRoot / "nav.xml") << PFWriteMeshXml({{-3000, -3000, 3000, 3000, 0}});
    CAppPathEngine kPaths;
    ASSERT_TRUE(kPaths.LoadMesh((m_kRoot / "nav.xml").string().c_str()));
    // 400 above the ground, and 400 below it (fallen through): the search from 500 above finds the ground both
    // times.
    for (float fZ : {400.0f, -400.0f, 0.0f})
    {
        SCOPED_TRACE(fZ);
        CAppAvatarActor kAvatar(7);
        kAvatar.SetupAt(NiVector3(120.0f, -80.0f, fZ));
        SetAvatar(&kAvatar);
        CAppTownIdleState kIdle;
        kIdle.EnterState();
        const NiVector3 kAt = kAvatar.GetNode()->GetTranslate();
        EXPECT_FLOAT_EQ(kAt.z, 0.0f);
        EXPECT_FLOAT_EQ(kAt.x, 120.0f);
        EXPECT_FLOAT_EQ(kAt.y, -80.0f);
        SetAvatar(nullptr);
    }
}

// The navigation table's rows of the walk below: two towns on two islands, the first with its harbour master.
CAppMapNaviRecord g_akNaviRows[2];

const CAppMapNaviRecord* NaviRow(uint16_t usPos)
{
    return usPos < 2 ? &g_akNaviRows[usPos] : nullptr;
}

// The avatar runs at the land run speed (the stand-in knows no character status).
struct RunningHud : public CAppObjectHudServicesAbsent
{
    int32_t GetAvatarStat(int32_t iStat) override { return iStat == 30 ? 400 : 0; }
};

// A walk across maps with the real navigator: started in the first town it walks the avatar to the harbour master
// (the next map lies on another island); entering the target town, the idle state's entry runs the next leg, which
// walks to the target itself and ends the navigation.
TEST_F(TownStatesTest, AWalkAcrossMapsGoesOnWithItsNextLegWhenTheTownIsEntered)
{
    CAppSceneManager::GetInstance()->SetScene(new FlatGroundScene);
    std::ofstream(m_kRoot / "nav.xml") << PFWriteMeshXml({{-3000, -3000, 3000, 3000, 0}});
    CAppPathEngine kPaths;
    ASSERT_TRUE(kPaths.LoadMesh((m_kRoot / "nav.xml").string().c_str()));
    const char* apcCodes[] = {"tn0", "tn1"};
    const char* apcIslands[] = {"isle_a", "isle_b"};
    for (int32_t i = 0; i < 2; ++i)
    {
        CAppMapNaviRecord& kRow = g_akNaviRows[i];
        kRow = {};
        std::snprintf(kRow.m_kHead.m_acCode, sizeof kRow.m_kHead.m_acCode, "%s", apcCodes[i]);
        kRow.m_iIndex = i;
        for (int32_t& iCost : kRow.m_aiMaps)
            iCost = CAppAreaNavigator::NO_CONNECTION;
        kRow.m_aiMaps[i] = 0;
        kRow.m_aiMaps[1 - i] = 5;
        std::snprintf(kRow.m_acParentIsland, sizeof kRow.m_acParentIsland, "%s", apcIslands[i]);
    }
    g_akNaviRows[0].m_fHarbourMasterX = 300.0f;
    g_akNaviRows[0].m_fHarbourMasterY = 200.0f;
    CAppAreaNavigator::SetRowSource(&NaviRow);
    CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstance();
    pkMaps->AddRecord(new CAppMapInfo(100, 0, "tn0"));
    pkMaps->AddRecord(new CAppMapInfo(101, 0, "tn1"));
    pkMaps->SetCurrentMapID(100);
    RunningHud kHud;
    CAppObjectHudServices::Set(&kHud);
    CAppAvatarActor kAvatar(7);
    kAvatar.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    kAvatar.SetActionState(0);
    SetAvatar(&kAvatar);

    CAppAreaNavigator* pkNavigator = CAppAreaNavigator::GetInstance();
    CAppAreaNavigator::Target kTarget;
    kTarget.m_kMapCode = "TN1";
    kTarget.m_fX = 900.0f;
    kTarget.m_fY = -400.0f;
    pkNavigator->StartNavigation(kTarget);
    EXPECT_TRUE(pkNavigator->IsActive());
    EXPECT_FLOAT_EQ(kAvatar.GetStopPoint().x, 300.0f) << "to the harbour master";
    EXPECT_FLOAT_EQ(kAvatar.GetStopPoint().y, 200.0f);

    // The ship brings the player to the other island's town: its idle state's entry runs the last leg.
    pkMaps->SetCurrentMapID(101);
    CAppTownIdleState kIdle;
    kIdle.EnterState();
    EXPECT_FLOAT_EQ(kAvatar.GetStopPoint().x, 900.0f) << "to the target";
    EXPECT_FLOAT_EQ(kAvatar.GetStopPoint().y, -400.0f);
    EXPECT_FALSE(pkNavigator->IsActive());

    SetAvatar(nullptr);
    CAppObjectHudServices::Set(nullptr);
    CAppAreaNavigator::DestroyInstance();
    CAppAreaNavigator::SetRowSource(nullptr);
    CAppMapInfoTable::DestroyInstance();
}

TEST_F(TownStatesTest, CtrlGInTheTestStateFlipsTheGroundGroupsVisibility)
{
    auto* pkScene = new FlatGroundScene;
    CAppSceneManager::GetInstance()->SetScene(pkScene);
    NiAVObject* pkGroup = pkScene->GetGroupNode(0);
    ASSERT_NE(pkGroup, nullptr);
    CAppAvatarActor kAvatar(7);
    kAvatar.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    SetAvatar(&kAvatar);
    CAppTownTestState kTest("map_tn1");

    // "g" alone is no developer key.
    EXPECT_FALSE(kTest.WndProc(nullptr, WM_CHAR, 'g', 1));
    EXPECT_FALSE(pkGroup->GetAppCulled());
    Hold(VK_CONTROL);
    EXPECT_TRUE(kTest.WndProc(nullptr, WM_CHAR, 'g', 1));
    EXPECT_TRUE(pkGroup->GetAppCulled());
    EXPECT_TRUE(kTest.WndProc(nullptr, WM_CHAR, 'G', 1));
    EXPECT_FALSE(pkGroup->GetAppCulled());
    ReleaseKeys();
    SetAvatar(nullptr);
}
} // namespace

namespace
{
// A world object that counts the frames it is moved.
class CountedObject : public CAppObjectBase
{
public:
    explicit CountedObject(AppObjectID uiObjectID) : CAppObjectBase(uiObjectID, obj_tbl_citizen) {}
    void Update(float, float) override { ++m_iUpdates; }
    int m_iUpdates = 0;
};
} // namespace

// The actors of the actor manager's groups are moved by the actor pool's update in the client's frame; the idle
// state's step moves only the other registered objects, so each object moves once a frame.
TEST(TownIdleWorldObjectsTest, EachRegisteredObjectMovesOnceAFrame)
{
    // The group takes the grouped object (its removal hands it to the actor pool, which deletes it).
    auto* pkGrouped = new CountedObject(7001);
    CountedObject kLoose(7002);
    pkGrouped->SetNode(new NiNode);
    kLoose.SetNode(new NiNode);
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstance();
    pkRegistry->Register(pkGrouped->GetObjectID(), pkGrouped);
    pkRegistry->Register(kLoose.GetObjectID(), &kLoose);
    CAppActorManager* pkActors = CAppActorManager::GetInstance();
    ASSERT_TRUE(pkActors->GetNpcGroup()->Add(pkGrouped));

    // One frame as the client runs it: the stage's idle step, then the actor pool.
    CAppTownIdleState::UpdateWorldObjects(1.0f, 0.1f);
    CAppActorPool::GetInstance()->Update(1.0f, 0.1f);
    EXPECT_EQ(pkGrouped->m_iUpdates, 1);
    EXPECT_EQ(kLoose.m_iUpdates, 1);

    pkRegistry->Unregister(pkGrouped->GetObjectID());
    pkActors->GetNpcGroup()->Remove(7001);
    pkRegistry->Unregister(kLoose.GetObjectID());
    CAppActorPool::DestroyInstance();
    CAppActorManager::DestroyInstance();
    CAppObjectRegistry::DestroyInstance();
}
