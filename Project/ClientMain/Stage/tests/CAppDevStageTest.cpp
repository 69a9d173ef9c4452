// The developer stage: its states in order, the effect test's entry (the tool dialog beside the main window, the
// account level), and the animation bar the Effect Tool drives.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "AppCharacterTables.h"
#include "AppGameAccessors.h"
#include "CAppActorBase.h"
#include "CAppActorFactory.h"
#include "CAppActorManager.h"
#include "CAppAvatarActor.h"
#include "CAppCharacterStatusWindow.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppDevActorPanel.h"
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
#include "CAppNPCActor.h"
#include "CAppPathManager.h"
#include "CAppRadarSystem.h"
#include "CAppSceneManager.h"
#include "CAppShipEffectDialog.h"
#include "CAppStageManager.h"
#include "CAppWorldStateHooks.h"
#include "ItemTableTree.h"
#include "NiNode.h"
#include "UIStaticText.h"
#include "Win32Detail.h"
#include "Win32WindowDetail.h"
#include "windows.h"
#include "winuser_vk.h"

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

// Builds every asked-for NPC into the actor manager and counts the creations.
class DevNPCFactory : public CAppActorFactory
{
public:
    DevNPCFactory() { CAppActorFactory::SetFactory(this); }
    ~DevNPCFactory() override { CAppActorFactory::SetFactory(nullptr); }
    CAppObjectBase* MakeActor(const CreateInfo& kInfo, bool) override
    {
        ++m_iMade;
        auto* pkNpc = new CAppNPCActor(kInfo.m_uiObjectID, kInfo.m_iTableType);
        pkNpc->SetTableRecord(kInfo.m_usTableRecord);
        pkNpc->SetupAt(NiVector3(kInfo.m_afPosition[0], kInfo.m_afPosition[1], kInfo.m_afPosition[2]));
        if (!CAppActorManager::GetInstance()->AddNpc(pkNpc))
        {
            delete pkNpc;
            return nullptr;
        }
        return pkNpc;
    }
    int m_iMade = 0;
};

std::vector<std::string> g_kBoxTexts;

TEST_F(DevStageTest, TheNPCPlacementKeyPlacesThePanelsNPCOnceAndTurnsItByTheHeading)
{
    DevNPCFactory kFactory;
    detail::SetMessageBoxHook(
        [](HWND, const char* pcText, const char* pcCaption, UINT)
        {
            g_kBoxTexts.push_back(std::string(pcText) + "|" + pcCaption);
            return IDOK;
        });
    g_kBoxTexts.clear();
    CAppWorldStateHooks& kHooks = CAppWorldStateHooks::Get();
    kHooks.m_pfnGroundPoint = [](NiVector3& kPoint)
    {
        kPoint = NiVector3(5.0f, 6.0f, 7.0f);
        return true;
    };
    CAppDevNPCBatchTestState::SetNPCHeading(0.0f);
    CAppDevNPCBatchTestState kState("no_such_map");
    CAppDevActorPanel* pkPanel = CAppDevActorPanel::GetInstance();
    pkPanel->SetObjectType(1); // monsters are not placed here
    pkPanel->SelectRecord(3);
    const auto Press = [&kState](UINT uiMsg, WPARAM wParam) { kState.WndProc(nullptr, uiMsg, wParam, 1); };
    Press(WM_CHAR, '1');
    EXPECT_EQ(kFactory.m_iMade, 0);

    pkPanel->SetObjectType(4);
    Press(WM_CHAR, '1');
    ASSERT_EQ(kFactory.m_iMade, 1);
    auto* pkFirst = NiCastTo<CAppActorBase>(CAppActorManager::GetInstance()->FindNpc(static_cast<uint32_t>(-2)));
    ASSERT_NE(pkFirst, nullptr);
    EXPECT_EQ(pkFirst->GetNode()->GetTranslate(), NiVector3(5.0f, 6.0f, 7.0f));
    EXPECT_EQ(GetAvatar(), nullptr) << "the NPC, which the actor manager owns, is not made the avatar";

    // The same table and record again: only the message.
    Press(WM_CHAR, '1');
    EXPECT_EQ(kFactory.m_iMade, 1);
    EXPECT_EQ(g_kBoxTexts, std::vector<std::string>{std::string(CAppDevNPCBatchTestState::ALREADY_PLACED_TEXT) + "|"});

    // Left twice and Right once (repeats count) turn the avatar; its heading is kept for the next NPC.
    CAppNPCActor kAvatar(99, 5);
    kAvatar.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    SetAvatar(&kAvatar);
    Press(WM_KEYDOWN, VK_LEFT);
    kState.WndProc(nullptr, WM_KEYDOWN, VK_LEFT, 0x40000001);
    Press(WM_KEYDOWN, VK_RIGHT);
    EXPECT_NEAR(kAvatar.GetHeading(), -0.07f, 1e-5f);
    EXPECT_NEAR(CAppDevNPCBatchTestState::GetNPCHeading(), -0.07f, 1e-5f);
    pkPanel->SelectRecord(4);
    Press(WM_CHAR, '1');
    ASSERT_EQ(kFactory.m_iMade, 2);
    auto* pkSecond = NiCastTo<CAppActorBase>(CAppActorManager::GetInstance()->FindNpc(static_cast<uint32_t>(-3)));
    ASSERT_NE(pkSecond, nullptr);
    EXPECT_NEAR(pkSecond->GetHeading(), -0.07f, 1e-5f);
    EXPECT_FLOAT_EQ(pkFirst->GetHeading(), 0.0f);

    SetAvatar(nullptr);
    kHooks.m_pfnGroundPoint = nullptr;
    CAppDevActorPanel::DestroyInstance();
    CAppActorManager::DestroyInstance();
    CAppDevNPCBatchTestState::SetNPCHeading(0.0f);
}

// An avatar that records the action states it is asked to take.
class DevRecordingAvatar : public CAppAvatarActor
{
public:
    explicit DevRecordingAvatar(AppObjectID uiID) : CAppAvatarActor(uiID) {}
    bool ChangeActionState(int32_t iState, int32_t iArgument, int32_t iLeaveArgument) override
    {
        m_kActions.push_back({iState, iArgument, iLeaveArgument});
        return true;
    }
    std::vector<std::vector<int32_t>> m_kActions;
};

// Players as recording avatars and everything else as NPCs, in the actor manager.
class DevSpawnFactory : public CAppActorFactory
{
public:
    DevSpawnFactory() { CAppActorFactory::SetFactory(this); }
    ~DevSpawnFactory() override { CAppActorFactory::SetFactory(nullptr); }
    CAppObjectBase* MakeActor(const CreateInfo& kInfo, bool) override
    {
        const NiVector3 kAt(kInfo.m_afPosition[0], kInfo.m_afPosition[1], kInfo.m_afPosition[2]);
        if (kInfo.m_iTableType == 0)
        {
            auto* pkAvatar = new DevRecordingAvatar(kInfo.m_uiObjectID);
            pkAvatar->SetTableRecord(kInfo.m_usTableRecord);
            pkAvatar->SetupAt(kAt);
            m_kMade.push_back(pkAvatar);
            if (!CAppActorManager::GetInstance()->AddUser(pkAvatar))
            {
                delete pkAvatar;
                return nullptr;
            }
            return pkAvatar;
        }
        auto* pkNpc = new CAppNPCActor(kInfo.m_uiObjectID, kInfo.m_iTableType);
        pkNpc->SetTableRecord(kInfo.m_usTableRecord);
        pkNpc->SetupAt(kAt);
        m_kMade.push_back(pkNpc);
        if (!CAppActorManager::GetInstance()->AddNpc(pkNpc))
        {
            delete pkNpc;
            return nullptr;
        }
        return pkNpc;
    }
    std::vector<CAppObjectBase*> m_kMade;
};

CAppObjectBase* g_pkDevPicked = nullptr;

// Key 1 spawns the actor panel's selection with the tool's values; the avatar actor becomes the avatar the tool acts
// on and takes action 0; the tool shows its model name. Ctrl+click over an actor names that one; without Ctrl, or
// over the ground, nothing is picked.
TEST_F(DevStageTest, TheEffectTestSpawnsThePanelsActorForTheToolAndCtrlClickNamesThePickedModel)
{
    const std::filesystem::path kFolder = std::filesystem::current_path() / "devstage_spawn";
    std::filesystem::remove_all(kFolder);
    {
        ItemTableTree kTables(kFolder.string());
        ASSERT_TRUE(kTables.IsLoaded());
        ASSERT_TRUE(CAppDataTableManager::GetInstance()->LoadCharacterResTables());
        const auto Model = [](int32_t iType, uint16_t usRecord)
        {
            const CAppCharacterResRecord* pkRecord =
                CAppDataTableManager::GetInstance()->GetCharacterResRecord(iType, usRecord);
            return pkRecord
                       ? std::string(pkRecord->m_acModel, strnlen(pkRecord->m_acModel, sizeof(pkRecord->m_acModel)))
                       : std::string();
        };
        ASSERT_FALSE(Model(0, 1).empty());
        ASSERT_NE(Model(0, 1), Model(4, 2));

        DevSpawnFactory kFactory;
        CAppWorldStateHooks& kHooks = CAppWorldStateHooks::Get();
        kHooks.m_pfnGroundPoint = [](NiVector3& kPoint)
        {
            kPoint = NiVector3(5.0f, 6.0f, 7.0f);
            return true;
        };
        CAppDevEffectTestState kState("no_such_map");
        kState.EnterState();
        HWND hDialog = kState.GetDialog()->GetHandle();
        const auto ModelText = [hDialog]
        {
            char acText[64] = {};
            GetDlgItemTextA(hDialog, 1132, acText, sizeof(acText));
            return std::string(acText);
        };
        CAppDevActorPanel* pkPanel = CAppDevActorPanel::GetInstance();
        pkPanel->SetObjectType(0);
        pkPanel->SelectRecord(1);
        // Without an avatar the spawn key still works; a held key does not repeat it.
        EXPECT_TRUE(kState.WndProc(nullptr, WM_CHAR, '1', 1));
        kState.WndProc(nullptr, WM_CHAR, '1', 0x40000001);
        ASSERT_EQ(kFactory.m_kMade.size(), 1u);
        auto* pkAvatar = static_cast<DevRecordingAvatar*>(kFactory.m_kMade[0]);
        EXPECT_EQ(GetAvatarActor(), pkAvatar);
        EXPECT_EQ(GetAvatarObjectID(), static_cast<uint32_t>(-2));
        EXPECT_EQ(pkAvatar->GetMaxHP(), 100000);
        EXPECT_EQ(pkAvatar->GetHP(), 2000);
        EXPECT_EQ(pkAvatar->GetMaxMP(), 100000);
        EXPECT_EQ(pkAvatar->GetMP(), 2000);
        EXPECT_EQ(pkAvatar->m_kActions, (std::vector<std::vector<int32_t>>{{0, 0, 0}}));
        EXPECT_EQ(ModelText(), Model(0, 1));

        // A guard is spawned for the tool too, but the avatar stays the player.
        pkPanel->SetObjectType(4);
        pkPanel->SelectRecord(2);
        EXPECT_TRUE(kState.WndProc(nullptr, WM_CHAR, '1', 1));
        ASSERT_EQ(kFactory.m_kMade.size(), 2u);
        EXPECT_EQ(GetAvatarActor(), pkAvatar);
        EXPECT_EQ(kFactory.m_kMade[1]->GetMaxHP(), 100000);
        EXPECT_EQ(ModelText(), Model(4, 2));

        // Ctrl+click: over the player it names the player's model; over the ground, or without Ctrl, nothing.
        static int32_t s_iPickKind = 1;
        kHooks.m_pfnPick = [](NiVector3&, CAppObjectBase*& pkObject, bool, bool)
        {
            pkObject = s_iPickKind == 1 ? g_pkDevPicked : nullptr;
            return s_iPickKind;
        };
        g_pkDevPicked = pkAvatar;
        detail::InjectKeyEvent(nullptr, VK_CONTROL, true);
        s_iPickKind = 4;
        EXPECT_TRUE(kState.WndProc(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, 0));
        EXPECT_EQ(ModelText(), Model(4, 2));
        s_iPickKind = 1;
        EXPECT_TRUE(kState.WndProc(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, 0));
        EXPECT_EQ(ModelText(), Model(0, 1));
        detail::InjectKeyEvent(nullptr, VK_CONTROL, false);
        g_pkDevPicked = kFactory.m_kMade[1];
        kState.WndProc(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        EXPECT_EQ(ModelText(), Model(0, 1));

        kState.ExitState();
        SetAvatar(nullptr);
        SetAvatarObjectID(static_cast<uint32_t>(-1));
        kHooks = CAppWorldStateHooks();
        CAppDevActorPanel::DestroyInstance();
        CAppActorManager::DestroyInstance();
        CAppCharacterStatusWindow::DestroyInstance(); // the spawn's stats made it over this test's data items
    }
    std::filesystem::remove_all(kFolder);
}
} // namespace
