// The developer stage: its states in order, the effect test's entry (the tool dialog beside the main window, the
// account level), and the animation bar the Effect Tool drives.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AppCharacterTables.h"
#include "AppGameAccessors.h"
#include "CAppActorBase.h"
#include "CAppActorFactory.h"
#include "CAppActorManager.h"
#include "CAppActorResourceData.h"
#include "CAppAvatarActor.h"
#include "CAppAvatarShip.h"
#include "CAppCameraManager.h"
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
#include "CAppFogManager.h"
#include "CAppFontManager.h"
#include "CAppLoginSystem.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppMapLoader.h"
#include "CAppNPCActor.h"
#include "CAppObjectGroup.h"
#include "CAppObjectInputServices.h"
#include "CAppObjectRegistry.h"
#include "CAppOceanStage.h"
#include "CAppOceanSystem.h"
#include "CAppPathEngine.h"
#include "CAppPathManager.h"
#include "CAppPortalSystem.h"
#include "CAppRadarSystem.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppScreenEffectManager.h"
#include "CAppShadowManager.h"
#include "CAppShipEffectDialog.h"
#include "CAppShipObjectManager.h"
#include "CAppStageManager.h"
#include "CAppTargetCamera.h"
#include "CAppToolAvatarServices.h"
#include "CAppUIManager.h"
#include "CAppUserShipControl.h"
#include "CAppWaterManager.h"
#include "CAppWorldLight.h"
#include "CAppWorldMapSystem.h"
#include "CAppWorldStateHooks.h"
#include "ItemTableTree.h"
#include "Ni2DBuffer.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiRecordingRenderer.h"
#include "NiRenderTargetGroup.h"
#include "PFMeshFixtures.h"
#include "StageTestSupport.h"
#include "UIForm.h"
#include "UIStaticText.h"
#include "Win32Detail.h"
#include "Win32WindowDetail.h"
#include "winbase.h"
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
        // A sea state entered without its stage leaves the sail spray loaded; the wake kind goes back to the
        // program's start (other tests begin there).
        if (CAppOceanStage::AreSailWakesLoaded())
            CAppOceanStage::ReleaseSailWakeResources();
        CAppOceanStage::SetSailWakeKind(CAppOceanStage::eWakeFoam);
        CAppRadarSystem::DestroyInstance();
        CAppOceanSystem::DestroyInstance(); // the sea test's control binds data items
        CAppShipObjectManager::DestroyInstance();
        CAppLoginSystem::DestroyInstance();
        CAppMapInfoTable::DestroyInstance(); // the effect test's radar set-up reads the map table; its item goes first
        DestroyDataRegistries();
        CAppPathManager::Destroy();
        CAppDevDataControlManager::DestroyInstance();
        // The effect test switched actor resources to the tool load.
        CAppActorResourceDataManager::SetDeveloperLoad(false);
        CAppActorResourceDataManager::DestroyInstance();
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
    // The land states load actor resources in tool mode until the stage ends.
    pkNpc->EnterState();
    EXPECT_TRUE(CAppActorResourceDataManager::GetDeveloperLoad());
    pkNpc->ExitState();
    spStage->Terminate();
    EXPECT_FALSE(CAppActorResourceDataManager::GetDeveloperLoad());
    CAppDevActorPanel::DestroyInstance();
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

    // The sea test on a map the table lacks: the world is the sea with the ships' spray, and the entry stops
    // there, before its layout and its dialog.
    CAppStageManager::GetInstance();
    CAppDevOceanEffectTestState kSea("no_such_map");
    kSea.EnterState();
    EXPECT_TRUE(CAppStageManager::GetInstance()->IsSeaWorld());
    EXPECT_TRUE(CAppOceanStage::AreSailWakesLoaded());
    EXPECT_EQ(kSea.GetDialog(), nullptr);
}

// The sea test's entry on a map of the table, as far as its files let it come: without a scene file it stops before
// the cameras; with the scene but no ground mesh the scene is current and the target camera zooms out to
// 100000, but no layout or dialog follows; with both the developer layout "DevOceanInclude.xml" of the UI folder
// is loaded and the ship effect dialog shown.
TEST_F(DevStageTest, TheSeaTestsEntryGoesAsFarAsTheMapsSceneAndGroundLet)
{
    namespace fs = std::filesystem;
    const fs::path kRoot = fs::temp_directory_path() / ("dev_sea_entry_" + std::to_string(GetCurrentProcessId()));
    fs::remove_all(kRoot);
    fs::create_directories(kRoot / "UI");
    std::snprintf(g_pkAppPathManager->m_szUIXmlPath, CAppPathManager::PATH_SIZE, "%s/",
                  (kRoot / "UI").string().c_str());
    // The shipped layout of the demo's UI folder.
    fs::copy_file(fs::path(TALUVESTA_SOURCE_ROOT) / "data" / "UI" / "DevOceanInclude.xml",
                  kRoot / "UI" / "DevOceanInclude.xml");
    NiRefPtr<NiRecordingRenderer> spRenderer = new NiRecordingRenderer;
    NiRefPtr<NiRenderTargetGroup> spGroup =
        NiRenderTargetGroup::Create(Ni2DBuffer::Create(1024, 768), spRenderer, nullptr);
    spRenderer->SetDefaultRenderTargetGroup(spGroup);
    auto* pkPaths = new CAppPathEngine;
    CAppStageManager::GetInstance();

    const struct
    {
        const char* m_pcName;
        bool m_bScene;
        bool m_bGround;
    } akCases[] = {{"map_nofile", false, false}, {"map_noground", true, false}, {"map_whole", true, true}};
    int32_t iID = 90;
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_pcName);
        const fs::path kFolder = kRoot / kCase.m_pcName;
        fs::create_directories(kFolder);
        std::ofstream(kFolder / (std::string(kCase.m_pcName) + ".ini")) << "[MAP]\nX=1\n";
        if (kCase.m_bScene)
        {
            NiRefPtr<NiNode> spRoot = new NiNode;
            spRoot->SetName(kCase.m_pcName);
            auto* pkGround = new NiNode;
            pkGround->SetName("x_ground");
            spRoot->AddChildNode(pkGround);
            NiObjectStream kStream;
            kStream.InsertTopObject(spRoot);
            ASSERT_TRUE(kStream.Save((kFolder / (std::string(kCase.m_pcName) + ".nif")).c_str()));
        }
        if (kCase.m_bGround)
            std::ofstream(kFolder / (std::string(kCase.m_pcName) + ".xml"))
                << PFWriteMeshXml({{-5000, -5000, 5000, 5000, 0}});
        auto* pkRecord = new CAppMapInfo(iID++, 0, kCase.m_pcName + 4);
        pkRecord->SetFiles((kFolder.string() + "/").c_str(), kCase.m_pcName, kCase.m_pcName);
        CAppMapInfoTable::GetInstance()->AddRecord(pkRecord);
        ASSERT_EQ(CAppMapInfoTable::GetInstance()->FindByName(kCase.m_pcName), pkRecord);
        CAppCameraManager::DestroyInstance();
        CAppUIManager::GetInstance()->ResetStage();

        CAppDevOceanEffectTestState kSea(kCase.m_pcName);
        kSea.EnterState();
        EXPECT_TRUE(CAppStageManager::GetInstance()->IsSeaWorld());
        const CAppSceneBase* pkScene = CAppSceneManager::GetInstance()->GetCurrentScene();
        EXPECT_EQ(pkScene != nullptr && pkScene->GetMapInfo() == pkRecord, kCase.m_bScene);
        const CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
        const CAppTargetCamera* pkTarget = pkCameras ? pkCameras->GetTargetCamera() : nullptr;
        EXPECT_EQ(pkTarget != nullptr, kCase.m_bScene);
        if (pkTarget)
        {
            EXPECT_EQ(pkTarget->GetMaxDistance(), 100000.0f);
        }
        // The layout's two developer panels, both hidden at first.
        for (const char* pcForm : {"UID_DEV_FORM_SELECTUSER", "UID_DEV_FORM_SKILLLIST"})
        {
            SCOPED_TRACE(pcForm);
            const UIForm* pkForm = CAppUIManager::GetInstance()->FindForm(pcForm);
            EXPECT_EQ(pkForm != nullptr, kCase.m_bGround);
            if (pkForm)
            {
                EXPECT_FALSE(pkForm->IsShow());
            }
        }
        EXPECT_EQ(kSea.GetDialog() != nullptr, kCase.m_bGround);
        if (kSea.GetDialog())
        {
            EXPECT_TRUE(IsWindowVisible(kSea.GetDialog()->GetHandle()));
        }
        kSea.ExitState();
        CAppSceneManager::GetInstance()->ReleaseScene();
    }

    CAppPortalSystem::DestroyInstance();
    CAppSceneManager::DestroyInstance();
    CAppShadowManager::DestroyInstance();
    CAppWaterManager::DestroyInstance();
    CAppScreenEffectManager::DestroyInstance();
    CAppWorldLight::DestroyInstance();
    CAppFogManager::DestroyInstance();
    CAppCameraManager::DestroyInstance();
    CAppWorldMapSystem::DestroyInstance();
    DestroyLoginScreenUI();
    CAppFontManager::DestroyInstance(); // the layout's texts made the fonts
    delete pkPaths;
    spGroup = nullptr;
    spRenderer = nullptr;
    std::error_code kIgnored;
    fs::remove_all(kRoot, kIgnored);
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
// The main actors the actor pool was given.
class MainActorRecorder : public CAppObjectInputServicesAbsent
{
public:
    void OnMainActorChanged(CAppActorBase* pkActor) override { m_kMain.push_back(pkActor); }
    std::vector<CAppActorBase*> m_kMain;
};

// Key 1 clears the timed-state flag of the callback actors already there and sets the new one's unless the tool's
// sound loop is on; Delete removes the avatar actor, the first remaining actor becomes the main actor, and with no
// actor left the avatar slot stays empty. Entering the state switches actor resources to the tool load.
TEST_F(DevStageTest, TheEffectTestsSpawnClearsTheOthersTimedStatesAndDeleteRemovesTheAvatarActor)
{
    const std::filesystem::path kFolder = std::filesystem::current_path() / "devstage_delete";
    std::filesystem::remove_all(kFolder);
    {
        ItemTableTree kTables(kFolder.string());
        ASSERT_TRUE(kTables.IsLoaded());
        ASSERT_TRUE(CAppDataTableManager::GetInstance()->LoadCharacterResTables());
        DevSpawnFactory kFactory;
        MainActorRecorder kRecorder;
        CAppObjectInputServices::Set(&kRecorder);
        CAppWorldStateHooks& kHooks = CAppWorldStateHooks::Get();
        kHooks.m_pfnGroundPoint = [](NiVector3& kPoint)
        {
            kPoint = NiVector3(5.0f, 6.0f, 7.0f);
            return true;
        };
        CAppActorResourceDataManager::SetDeveloperLoad(false);
        CAppDevEffectTestState kState("no_such_map");
        kState.EnterState();
        EXPECT_TRUE(CAppActorResourceDataManager::GetDeveloperLoad());
        CAppDevActorPanel* pkPanel = CAppDevActorPanel::GetInstance();
        // The world's objects are in the object registry, as the game's factory puts them.
        CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstance();
        pkPanel->SetObjectType(0);
        pkPanel->SelectRecord(1);
        ASSERT_TRUE(kState.WndProc(nullptr, WM_CHAR, '1', 1));
        ASSERT_EQ(kFactory.m_kMade.size(), 1u);
        pkRegistry->Register(kFactory.m_kMade[0]->GetObjectID(), kFactory.m_kMade[0]);
        pkPanel->SetObjectType(4);
        pkPanel->SelectRecord(2);
        ASSERT_TRUE(kState.WndProc(nullptr, WM_CHAR, '1', 1));
        ASSERT_EQ(kFactory.m_kMade.size(), 2u);
        pkRegistry->Register(kFactory.m_kMade[1]->GetObjectID(), kFactory.m_kMade[1]);
        auto* pkPlayer = static_cast<CAppActorBase*>(kFactory.m_kMade[0]);
        auto* pkGuard = static_cast<CAppActorBase*>(kFactory.m_kMade[1]);
        EXPECT_EQ(pkPlayer->GetTimedStateFlag(), 0);
        EXPECT_EQ(pkGuard->GetTimedStateFlag(), 1);
        ASSERT_EQ(GetAvatarActor(), pkPlayer);

        // The guard gets a node the pool can hang the listener under, so it can be the main actor.
        auto* pkTop = new NiNode;
        pkTop->SetName("top");
        pkGuard->GetNode()->AddChildNode(pkTop);
        kRecorder.m_kMain.clear();
        const AppObjectID uiPlayer = pkPlayer->GetObjectID();
        EXPECT_TRUE(kState.WndProc(nullptr, WM_KEYDOWN, VK_DELETE, 0x40000001)); // a held key's repeat: nothing
        EXPECT_EQ(GetAvatarActor(), pkPlayer);
        EXPECT_TRUE(kState.WndProc(nullptr, WM_KEYDOWN, VK_DELETE, 1));
        EXPECT_EQ(GetAvatar(), nullptr);
        EXPECT_EQ(CAppActorManager::GetInstance()->GetActor(uiPlayer, true), nullptr);
        EXPECT_EQ(kRecorder.m_kMain, std::vector<CAppActorBase*>{pkGuard});

        // No avatar left: the guard stays, and no actor becomes the avatar.
        EXPECT_TRUE(kState.WndProc(nullptr, WM_KEYDOWN, VK_DELETE, 1));
        EXPECT_EQ(GetAvatar(), nullptr);
        EXPECT_EQ(CAppActorManager::GetInstance()->GetAnyActor(), pkGuard);

        // With the tool's sound loop on (its box takes a click only with an avatar to tell), the new spawn does not
        // stamp its states either.
        class LoopAvatar : public CAppToolAvatarServices
        {
        public:
            bool HasAvatar() override { return true; }
            CAppSequenceEventTable* GetAvatarEventTable() override { return nullptr; }
            int32_t GetAvatarSequenceId(int32_t) override { return -1; }
            float GetAvatarSequenceLength(int32_t) override { return 0.0f; }
            void PlayAvatarSequence(int32_t) override {}
            void RegisterAvatarTextKey(int32_t, const char*) override {}
            void SetAvatarActionFlag(bool bFlag) override { m_kFlags.push_back(bFlag); }
            int32_t GetTargetId() override { return -1; }
            void QueueCombatResult(int32_t, uint8_t) override {}
            int32_t GetAvatarCurrentSequence() override { return -1; }
            bool GetAvatarResourceRecord(int32_t&, uint16_t&) override { return false; }
            std::vector<bool> m_kFlags;
        } kLoopAvatar;
        CAppToolAvatarServices::Install(&kLoopAvatar);
        HWND hDialog = kState.GetDialog()->GetHandle();
        CheckDlgButton(hDialog, 1031, BST_CHECKED);
        SendMessageA(hDialog, WM_COMMAND, MAKEWPARAM(1031, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(hDialog, 1031)));
        EXPECT_EQ(kLoopAvatar.m_kFlags, std::vector<bool>{false});
        ASSERT_TRUE(kState.GetDialog()->IsSoundLoop());
        ASSERT_TRUE(kState.WndProc(nullptr, WM_CHAR, '1', 1));
        ASSERT_EQ(kFactory.m_kMade.size(), 3u);
        EXPECT_EQ(static_cast<CAppActorBase*>(kFactory.m_kMade[2])->GetTimedStateFlag(), 0);
        CheckDlgButton(hDialog, 1031, BST_UNCHECKED);
        SendMessageA(hDialog, WM_COMMAND, MAKEWPARAM(1031, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(hDialog, 1031)));
        CAppToolAvatarServices::Install(nullptr);

        // Leaving the developer stage switches the tool load off.
        CAppDevStage kStage("no_such_map");
        kStage.Terminate();
        EXPECT_FALSE(CAppActorResourceDataManager::GetDeveloperLoad());

        kState.ExitState();
        SetAvatarObjectID(static_cast<uint32_t>(-1));
        kHooks = CAppWorldStateHooks();
        CAppObjectInputServices::Set(nullptr);
        pkRegistry->Clear();
        CAppDevActorPanel::DestroyInstance();
        CAppActorManager::DestroyInstance();
        CAppCharacterStatusWindow::DestroyInstance();
    }
    std::filesystem::remove_all(kFolder);
}
} // namespace

namespace
{
// The sea test's ships without data tables: each built ship is an avatar ship the ship manager owns, as the sea
// factory hands it over; the creation records are kept.
class RecordingDevSea : public CAppDevOceanEffectTestState
{
public:
    RecordingDevSea() : CAppDevOceanEffectTestState("no_such_map") {}
    CAppAvatarShip* CreateTestShip(const CAppObjectFactoryBase::CreateInfo& kInfo) override
    {
        m_kInfos.push_back(kInfo);
        auto* pkShip = new CAppAvatarShip(kInfo.m_uiObjectID);
        pkShip->SetupAt(NiVector3(kInfo.m_afPosition[0], kInfo.m_afPosition[1], kInfo.m_afPosition[2]));
        pkShip->SetNode(new NiNode(0));
        if (!CAppShipObjectManager::GetInstance()->AddUserShip(pkShip))
        {
            delete pkShip;
            return nullptr;
        }
        return pkShip;
    }
    std::vector<CAppObjectFactoryBase::CreateInfo> m_kInfos;
};

// The keys 1, 2 and 3 (first presses) place ships of records 0, 4 and 9 at the ground point with the counter as
// their id, each the sea control's ship in turn; a repeat, another key or no ground point places none, and the
// left button is taken without effect.
TEST_F(DevStageTest, TheSeaTestPlacesTestShipsOfItsThreeRecordsAtTheGroundPoint)
{
    static bool s_bGround = false;
    static LPARAM s_lTracked = 0;
    CAppWorldStateHooks& kHooks = CAppWorldStateHooks::Get();
    kHooks.m_pfnGroundPoint = [](NiVector3& kPoint)
    {
        kPoint = NiVector3(40.0f, 80.0f, 2.0f);
        return s_bGround;
    };
    kHooks.m_pfnTrackCursor = [](LPARAM lParam) { s_lTracked = lParam; };
    {
        RecordingDevSea kSea;
        kSea.WndProc(nullptr, WM_MOUSEMOVE, 0, MAKELPARAM(300, 200));
        EXPECT_EQ(s_lTracked, MAKELPARAM(300, 200));
        EXPECT_TRUE(kSea.WndProc(nullptr, WM_CHAR, '1', 1)); // no ground point: taken, nothing placed
        EXPECT_TRUE(kSea.m_kInfos.empty());
        s_bGround = true;
        EXPECT_FALSE(kSea.WndProc(nullptr, WM_CHAR, '4', 1));
        EXPECT_FALSE(kSea.WndProc(nullptr, WM_CHAR, '1', 0x40000001)); // a held key's repeat
        EXPECT_TRUE(kSea.m_kInfos.empty());
        EXPECT_TRUE(kSea.WndProc(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, 0));

        const CAppUserShipControl& kControl = CAppOceanSystem::GetInstance()->GetUserShipControl();
        CAppObjectGroup& kUserShips = *CAppShipObjectManager::GetInstance()->GetGroup(CAppShipObjectManager::USER_SHIP);
        const uint16_t ausRecords[] = {0, 4, 9};
        for (uint32_t uiID = 0; uiID < 3; ++uiID)
        {
            EXPECT_TRUE(kSea.WndProc(nullptr, WM_CHAR, WPARAM('1' + uiID), 1));
            ASSERT_EQ(kSea.m_kInfos.size(), uiID + 1);
            EXPECT_EQ(kSea.m_kInfos.back().m_usTableRecord, ausRecords[uiID]);
            EXPECT_EQ(kSea.m_kInfos.back().m_uiObjectID, uiID);
            EXPECT_EQ(kSea.m_kInfos.back().m_iPvPState, 4);
            CAppObjectBase* pkShip = CAppShipObjectManager::GetInstance()->FindUserShip(uiID);
            ASSERT_NE(pkShip, nullptr);
            EXPECT_EQ(kControl.GetShip(), pkShip);
            EXPECT_EQ(pkShip->GetMaxHP(), 100000);
            EXPECT_EQ(pkShip->GetHP(), 100000);
            // The model stays in the user-ship group (the group hangs under the scene's actor group), so the
            // group's removal takes it out of the scene.
            EXPECT_EQ(pkShip->GetNode()->GetParent(), kUserShips.GetRoot());
        }
        EXPECT_EQ(kSea.GetTestShipCount(), 3);
        NiRefPtr<NiNode> spFirst = CAppShipObjectManager::GetInstance()->FindUserShip(0)->GetNode();
        kUserShips.RemoveAndDelete(0);
        EXPECT_EQ(spFirst->GetParent(), nullptr);
        kSea.ExitState();
        EXPECT_EQ(kControl.GetShip(), nullptr);
    }
    CAppWorldStateHooks::Get() = CAppWorldStateHooks();
}
} // namespace
