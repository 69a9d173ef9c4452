// The client application object: its start-up and shut-down orders and what they create and delete, the fixed
// singleton tables and their empty slots, the game messages on the centre line and in message boxes, the loop's
// handling of system keys, the order of a frame's update and the texture quality names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "AppGameAccessors.h"
#include "CAppActorManager.h"
#include "CAppActorPool.h"
#include "CAppActorResourceData.h"
#include "CAppCameraManager.h"
#include "CAppCashMallSystem.h"
#include "CAppClientMain.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppDataRegistry.h"
#include "CAppDataTableManager.h"
#include "CAppDelayedActionList.h"
#include "CAppEnvironmentSoundManager.h"
#include "CAppFrameTimer.h"
#include "CAppGameMessageDispatcher.h"
#include "CAppGameMessageOutputAbsent.h"
#include "CAppGameOptions.h"
#include "CAppGlobalLock.h"
#include "CAppItemExplainBuilder.h"
#include "CAppItemSkillServicesStub.h"
#include "CAppKeyMapTable.h"
#include "CAppLevelTrialSystem.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppMapViewBase.h"
#include "CAppMonsterActor.h"
#include "CAppNetGameServices.h"
#include "CAppNetworkManager.h"
#include "CAppObjectBase.h"
#include "CAppObjectCommandQueue.h"
#include "CAppObjectRegistry.h"
#include "CAppPartySystem.h"
#include "CAppPathEngine.h"
#include "CAppPathManager.h"
#include "CAppScalarData.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppScreenSettings.h"
#include "CAppSkillExplainBuilder.h"
#include "CAppSmallExplainBuilders.h"
#include "CAppSoundManager.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "CAppStringEntry.h"
#include "CAppStringTable.h"
#include "CAppStructData.h"
#include "CAppTableFile.h"
#include "CAppTutorialSystem.h"
#include "CAppUIManager.h"
#include "CAppWorldMapHooks.h"
#include "CTimerCommandMgr.h"
#include "ClientMainTestWindow.h"
#include "D3D9Backend.h"
#include "NetPayloadBuilder.h"
#include "NiCamera.h"
#include "NiD3DShaderProgramFactory.h"
#include "NiDX9AdapterCatalog.h"
#include "NiDX9Renderer.h"
#include "NiEngineFile.h"
#include "NiFakeShaderRegistry.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiPixelData.h"
#include "NiRenderer.h"
#include "NiThread.h"
#include "PFMeshFixtures.h"
#include "TestPaths.h"
#include "UIButtonMenuManager.h"
#include "UICalculator.h"
#include "UICenterMultiLineSysMsgManager.h"
#include "UICenterSysMsgManager.h"
#include "UICommonUIManager.h"
#include "UIEditBox.h"
#include "UIForm.h"
#include "UIGMNoticeManager.h"
#include "UIIDRegistry.h"
#include "UIIconExplainManager.h"
#include "UIImeManager.h"
#include "UIListControl.h"
#include "UIListItem.h"
#include "UIMessageBoxLayout.h"
#include "UIMessageBoxManager.h"
#include "UIObjectBase.h"
#include "UIObjectExplainManager.h"
#include "UIPopupMenuManager.h"
#include "UIQuestMiniViewManager.h"
#include "UIStaticText.h"
#include "UITooltip.h"
#include "UITooltipManager.h"
#include "windows.h"

namespace
{
namespace fs = std::filesystem;

// The expected content of the eCreateGameSingletons table, compared as a whole vector, so a slot
// that is added, dropped or moved in the client has to be changed here as well. The lower-case
// entries are slot names and not class names; GetSlotClass turns such a name into its class, for
// example "port ship display" into "CAppPortShipDisplay". The list also serves the empty-slot
// test, which filters it and relies on its order.
const std::vector<std::string> kCreateGameNames = {
    "CAppKeyMapTable",
    "CAppCharacterStatusWindow",
    "CAppMapLoader",
    "CAppMapInfoTable",
    "CAppSceneManager",
    "CAppEffectDataTable",
    "CAppEffectManager",
    "CAppObjectRegistry",
    "CAppEquipAppearanceManager",
    "CAppItemFactory",
    "CAppInventorySystem",
    "CAppBankSystem",
    "CAppSkillWindow",
    "CAppPetCommandBar",
    "CAppSocialActionSystem",
    "CAppQuickSlotSystem",
    "CAppRadarSystem",
    "CAppWorldMapSystem",
    "CAppActorPool",
    "CAppActorManager",
    "CAppGroundObjectManager",
    "CAppTargetInfoSystem",
    "CAppActorResourceDataManager",
    "CAppItemModelResourceManager",
    "CAppLandMarkEffectManager",
    "CAppShipStatusWindow",
    "CAppSelectShipPopup",
    "CAppShipModelCache",
    "CAppOceanSystem",
    "CAppShipObjectManager",
    "CAppShipControlHud",
    "CAppMainActorHud",
    "CAppPartySystem",
    "CAppMailNotifySystem",
    "CAppPortraitSystem",
    "CAppNPCShopSystem",
    "CAppQuestSystem",
    "first quest support singleton",
    "port ship display",
    "CAppDockShipInfo",
    "CAppHotKeySystem",
    "CAppPortalSystem",
    "map-object manager",
    "CAppPCTradeSystem",
    "CAppTimeLimitObjectManager",
    "CAppAreaNameMessage",
    "CAppContextMenuSystem",
    "CAppDamageTable",
    "CAppCrewEmploySystem",
    "CAppLootingSystem",
    "CAppFootstepSound",
    "CAppSoundOptions",
    "CAppEventSound",
    "CAppClosestEnemyTargeting",
    "CAppActionRequestGate",
    "CAppInputController",
    "CAppDockSystem",
    "CAppNoteSystemManager",
    "CAppCommunitySystem",
    "CAppBonusSkillQuizSystem",
    "CAppGMCallSystem",
    "CAppConditionCheatSystem",
    "CAppMoveCheatSystem",
    "developer item-scale panel",
    "developer actor-list panel",
    "developer NPC batch panel",
    "second quest support singleton",
    "CAppWaterManager",
    "CAppScreenEffectManager",
    "CAppShadowManager",
    "CAppChattingSystem",
    "CAppReservedTarget",
    "CAppCameraBlockFader",
    "CAppFreeMarketSystem",
    "CAppSkillUseChecker",
    "CAppSkillVisualTable",
    "CAppHeadNoticeBoardSystem",
    "CAppTutorialSystem",
    "CAppGuildSystem",
    "CAppRandomBoxSystem",
    "CAppFishingSystem",
    "CAppCashListSystem",
    "CAppItemUpgradeSystem",
    "CAppItemSealSystem",
    "CAppCashMallSystem",
    "CAppScheduledNoticeSystem",
    "CAppBalloonBoardSystem",
    "battle message box",
    "CAppChangeJobSystem",
    "CAppItemChangeSystem",
    "CAppLevelTrialSystem",
    "CTimerCommandMgr",
    "CAppCashItemExpirySystem",
    "CAppOceanTutorialSystem",
    "CAppFuseOptionSystem",
    "CAppPetSystem",
    "CAppGuildWarSystem",
    "CAppAreaNavigator",
    "avatar appearance tables",
    "delayed-action pools",
    "CGWTerritoryData",
};
// The deletion order is not the creation order read backwards: CAppGuildWarSystem goes first
// although several systems are made after it, and CAppKeyMapTable, the first one made, goes near
// the end. CAppItemResealSystem, CAppDevConsole and "hot-key file write-back" stand in this list
// without a slot in the creation list. The write-back comes directly before CAppKeyMapTable, so a
// front-to-back run reaches it while the key table still exists.
const std::vector<std::string> kDestroyGameNames = {
    "CAppGuildWarSystem",
    "delayed-action pools",
    "CGWTerritoryData",
    "CAppChangeJobSystem",
    "battle message box",
    "CAppBalloonBoardSystem",
    "CAppCashMallSystem",
    "CAppItemSealSystem",
    "CAppItemUpgradeSystem",
    "CAppItemResealSystem",
    "CAppCashListSystem",
    "CAppFishingSystem",
    "CAppRandomBoxSystem",
    "CAppGuildSystem",
    "CAppTutorialSystem",
    "CAppHeadNoticeBoardSystem",
    "CAppSkillVisualTable",
    "CAppSkillUseChecker",
    "CAppFreeMarketSystem",
    "CAppCameraBlockFader",
    "CAppChattingSystem",
    "CAppReservedTarget",
    "CAppShadowManager",
    "CAppScreenEffectManager",
    "CAppWaterManager",
    "second quest support singleton",
    "developer NPC batch panel",
    "developer actor-list panel",
    "developer item-scale panel",
    "CAppMoveCheatSystem",
    "CAppConditionCheatSystem",
    "CAppGMCallSystem",
    "CAppCommunitySystem",
    "CAppNoteSystemManager",
    "CAppDockSystem",
    "CAppInputController",
    "CAppActionRequestGate",
    "CAppClosestEnemyTargeting",
    "CAppEventSound",
    "CAppSoundOptions",
    "CAppFootstepSound",
    "CAppCrewEmploySystem",
    "CAppDamageTable",
    "CAppContextMenuSystem",
    "CAppAreaNameMessage",
    "CAppTimeLimitObjectManager",
    "CAppPCTradeSystem",
    "map-object manager",
    "CAppPortalSystem",
    "CAppHotKeySystem",
    "CAppDockShipInfo",
    "port ship display",
    "first quest support singleton",
    "CAppQuestSystem",
    "CAppNPCShopSystem",
    "CAppPortraitSystem",
    "CAppMailNotifySystem",
    "CAppPartySystem",
    "CAppMainActorHud",
    "CAppShipControlHud",
    "CAppShipObjectManager",
    "CAppOceanSystem",
    "CAppShipModelCache",
    "CAppSelectShipPopup",
    "CAppShipStatusWindow",
    "CAppLandMarkEffectManager",
    "CAppItemModelResourceManager",
    "CAppActorResourceDataManager",
    "CAppTargetInfoSystem",
    "CAppGroundObjectManager",
    "CAppActorManager",
    "CAppActorPool",
    "CAppWorldMapSystem",
    "CAppRadarSystem",
    "CAppQuickSlotSystem",
    "CAppSocialActionSystem",
    "CAppPetCommandBar",
    "CAppSkillWindow",
    "CAppBonusSkillQuizSystem",
    "CAppInventorySystem",
    "CAppBankSystem",
    "CAppItemFactory",
    "CAppEquipAppearanceManager",
    "CAppObjectRegistry",
    "CAppEffectManager",
    "CAppEffectDataTable",
    "CAppSceneManager",
    "CAppMapLoader",
    "CAppMapInfoTable",
    "CAppLootingSystem",
    "CAppCharacterStatusWindow",
    "CAppItemChangeSystem",
    "CAppLevelTrialSystem",
    "CTimerCommandMgr",
    "CAppCashItemExpirySystem",
    "CAppDevConsole",
    "CAppOceanTutorialSystem",
    "CAppFuseOptionSystem",
    "hot-key file write-back",
    "CAppKeyMapTable",
    "avatar appearance tables",
    "CAppPetSystem",
    "CAppAreaNavigator",
};

// The UI managers in creation and in deletion order.
const std::vector<std::string> kCreateUINames = {
    "UIIDRegistry",
    "CAppUIManager",
    "UICommonUIManager",
    "UITooltipManager",
    "UIMessageBoxManager",
    "UIButtonMenuManager",
    "UICalculator",
    "UIIconExplainManager",
    "UIObjectExplainManager",
    "UIQuestMiniViewManager",
    "UICenterSysMsgManager",
    "UIGMNoticeManager",
    "UICenterMultiLineSysMsgManager",
};

// From UIQuestMiniViewManager down to UIIDRegistry this mirrors the creation order, so the
// registry made first outlives the managers made after it. The three message managers at the front
// have an order of their own. UIImeManager closes the list although the creation table has no slot
// for it.
const std::vector<std::string> kDestroyUINames = {
    "UIGMNoticeManager",      "UICenterSysMsgManager",  "UICenterMultiLineSysMsgManager",
    "UIQuestMiniViewManager", "UIObjectExplainManager", "UIIconExplainManager",
    "UICalculator",           "UIButtonMenuManager",    "UIMessageBoxManager",
    "UITooltipManager",       "UICommonUIManager",      "CAppUIManager",
    "UIIDRegistry",           "UIImeManager",
};

// One log shared by the step callback and the recording commands, timers, stage states and
// services below. The tests compare its whole content, so an extra or a repeated entry fails them
// just as a wrong order does.
std::vector<std::string> g_kTrace;

// Has the plain function signature that SetStepTrace takes, which is why the log has to be a
// global. The text is copied into a std::string, so the pointer need not outlive the call.
void TraceStep(const char* pcStep)
{
    g_kTrace.push_back(pcStep);
}

} // namespace

// A client whose window procedure records what reaches it.
class RecordingClient : public CAppClientMain
{
public:
    RecordingClient() : CAppClientMain(CAppClientMain::VERSION_TEXT) {}
    // Records first and then hands the message to the real procedure with its result unchanged, so
    // the client behaves as it would without the recording. A message is noted even when the base
    // class swallows it.
    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override
    {
        // The parameter is cut to 32 bits, which is enough for the virtual key codes the tests
        // compare. The window handle and lParam are not kept.
        m_kMessages.push_back({uiMsg, static_cast<uint32_t>(wParam)});
        return CAppClientMain::WndProc(hWnd, uiMsg, wParam, lParam);
    }
    // Grows from the moment the window receives its first messages, so a test that compares it
    // exactly has to drain the message queue and clear this list beforehand.
    std::vector<std::pair<UINT, uint32_t>> m_kMessages;
};

namespace
{
// Leaves "command" in the log at the moment the queue runs it. It is made with new and handed to
// the queue by Post, and the poster does not delete it.
class TraceCommand : public CAppCommandBase
{
    AppDeclareCommand(TraceCommand, CAppCommandBase)

        public : std::int32_t Execute() override
    {
        g_kTrace.push_back("command");
        return 0;
    }
};

// Causes a real memory fault when given null. The volatile access keeps the compiler from dropping
// the write, noinline keeps the null argument out of its sight at the call, and no_sanitize stops
// the undefined-behaviour checker from stepping in before the fault happens.
__attribute__((noinline, no_sanitize("undefined"))) void WriteThroughNull(int* piTarget)
{
    *static_cast<volatile int*>(piTarget) = 7;
}

// Faults inside the frame's command run, outside every inner guard.
class FaultCommand : public CAppCommandBase
{
    AppDeclareCommand(FaultCommand, CAppCommandBase)

        public : std::int32_t Execute() override
    {
        // The fault leaves Execute here, so the return below is not reached and whatever the
        // caller does after a finished command is skipped. The loop test depends on that and
        // deletes the command itself.
        WriteThroughNull(nullptr);
        return 0;
    }
};

// Marks the place of the timers within a frame. The test adds it with an interval of 0, so it
// ticks in each of the two frames it runs.
class TraceTimer : public CTimerCommand
{
public:
    bool OnTick(float) override
    {
        g_kTrace.push_back("timer");
        // False does not remove the timer: the test that uses it expects "timer" in the second
        // frame as well as in the first.
        return false;
    }
};
} // namespace

// Posts a command from its update: it must run in the next frame's update, before the stage.
class PostingState : public CAppStageStateBase
{
    // A stage state that feeds the command queue from inside the frame. It shows the distance
    // between posting and running: if the queue were emptied after the stage, "command" would
    // follow "stage" in the same frame.
    NiDeclareTypeRecord(PostingState, CAppStageStateBase)

public:
    eUpdateState Update(float, float) override
    {
        // Logged before the post, so a queue that ran commands at once would still leave "stage"
        // ahead of "command". The tests tell the two cases apart by what lies between them, the
        // timer's entry or the next frame's.
        g_kTrace.push_back("stage");
        // Each update posts one more command, so the one from a test's last frame is still waiting
        // at its end and goes away with the queue in TearDown.
        CAppCommandQueue::GetInstance()->Post(0, new TraceCommand);
        return eIdleState;
    }
};

// Gives each test an empty log and a registered window class, and removes the process-wide
// singletons afterwards. The tests share one process, so anything left alive would be found by the
// next test as if its own client had made it.
class CAppClientMainTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The log is a global and outlives the fixture object, so entries of an earlier test would
        // otherwise stand in front of this one's.
        g_kTrace.clear();
        RegisterClientWindowClass();
    }
    void TearDown() override
    {
        // The callback is a static setting of the client class and is taken off first, so that
        // nothing done during the tear-down is recorded and the next test starts without a trace.
        CAppClientMain::SetStepTrace(nullptr);
        // The client goes before the singletons removed below. This is also reached with a null
        // pointer, by the tests that make no client, and a second time by the tests that destroy
        // their client themselves.
        DestroyClientAndWindowClass(m_pkApp);
        CAppStageManager::DestroyInstance();
        // The path engine is removed with a plain delete. After a test that ran Terminate the
        // instance is null, and deleting null does nothing.
        delete CAppPathEngine::GetInstance();
        CTimerCommandMgr::DestroyInstance();
        CAppCommandQueue::DestroyInstance();
        CAppObjectCommandQueue::DestroyInstance();
        CAppDataRegistry::DestroyInstance();
        CAppDataNameMap::DestroyInstance();
        CAppDataIDRegistry::DestroyInstance();
        CAppScreenSettings::DestroyInstance();
        // Goes last, after the objects that may have been set up from its paths. Terminate has
        // already removed the path manager in some tests, so this call also has to cope with there
        // being none.
        CAppPathManager::Destroy();
    }

    // A small installation: the program folder with its settings, and the default region's string table.
    static void MakeInstallation(const fs::path& kRoot)
    {
        // An earlier run leaves its files in the same folder. Layouts, options or pictures from
        // then would change what the client finds, so the tree is built from nothing. Each caller
        // passes a folder name of its own.
        fs::remove_all(kRoot);
        fs::create_directories(kRoot / "Bin" / "Setting");
        fs::create_directories(kRoot / "Data" / "DataTable" / "StringTable");
        std::vector<uint8_t> kImage;
        // One table row of number, group, key and text, closed by the __END row. The key is that
        // of the screenshot message, so its text "saved" is what the centre line has to draw
        // later. The assertion returns from this helper on failure, which is why the helper
        // returns void.
        ASSERT_TRUE(CAppStringTable::BuildFileImage("1\tSYSTEM\tMSG_TAKESCREENSHOT\tsaved\r\n__END\r\n", kImage));
        std::ofstream(kRoot / "Data" / "DataTable" / "StringTable" / "Keyword_En.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(kImage.data()), std::streamsize(kImage.size()));
        CAppPathManager::Create();
        // The region is set before the paths are built, and the word list paths read further down
        // are those of this region. Changing the order would build the paths while the region
        // still has its starting value.
        g_pkAppPathManager->m_iRegion = 2;
        // No file of this name is made. The name only tells the path manager where the program
        // would be, and the Data folder made above stands beside its Bin folder.
        g_pkAppPathManager->BuildFromModuleFileName((kRoot / "Bin" / "gameclient.bin").string().c_str());
        // The region's two word lists, empty.
        for (std::string kList : {std::string(g_pkAppPathManager->GetFilteringKeywordPath()),
                                  std::string(g_pkAppPathManager->GetFilteringNamePath())})
        {
            // The path manager's paths may hold backslashes, which are not separators for the
            // host's file system here. The tests repeat this conversion wherever they open such a
            // path through the standard library.
            std::replace(kList.begin(), kList.end(), '\\', '/');
            fs::create_directories(fs::path(kList).parent_path());
            // The unnamed stream creates the file and closes it at the end of the statement, which
            // leaves a list of zero bytes.
            std::ofstream(kList, std::ios::binary);
        }
    }

    // The screen settings are made before the client and the window after it. No renderer exists
    // yet: a test that needs one calls Initialize or CreateRenderer. The returned pointer stays
    // the fixture's property, and TearDown destroys it if the test has not done so.
    RecordingClient* MakeClient()
    {
        CAppScreenSettings::GetInstance();
        m_pkApp = new RecordingClient;
        m_pkApp->CreateMainWindow(SW_SHOW, nullptr);
        return m_pkApp;
    }

    // Null until MakeClient has run. TearDown works on this member, so a client made in another
    // way would not be cleaned up.
    RecordingClient* m_pkApp = nullptr;
};

// Pins the four singleton tables and the two explain-handler tables, then checks the creation
// names against the deletion names. That last check runs in one direction only, so a deletion slot
// without a creation slot, such as CAppDevConsole, passes it.
TEST_F(CAppClientMainTest, SingletonTablesKeepTheirOrder)
{
    auto NamesOf = [](CAppClientMain::SingletonTable eTable)
    {
        // The table comes back as a bare pointer, with its length written to this variable. The
        // slots are read by index and belong to the client class.
        uint32_t uiCount = 0;
        const CAppSingletonSlot* pkSlots = CAppClientMain::GetSingletonTable(eTable, uiCount);
        std::vector<std::string> kNames;
        for (uint32_t i = 0; i < uiCount; ++i)
            kNames.push_back(pkSlots[i].pcName);
        return kNames;
    };
    EXPECT_EQ(NamesOf(CAppClientMain::eCreateGameSingletons), kCreateGameNames);
    EXPECT_EQ(NamesOf(CAppClientMain::eDestroyGameSingletons), kDestroyGameNames);
    EXPECT_EQ(NamesOf(CAppClientMain::eCreateUIManagers), kCreateUINames);
    EXPECT_EQ(NamesOf(CAppClientMain::eDestroyUIManagers), kDestroyUINames);
    // The information handlers: item kinds 0 to 8; explain types 0 to 18, then 21, 22, 19, 20.
    auto KeysOf = [](bool bIcon)
    {
        uint32_t uiCount = 0;
        const CAppExplainHandlerSlot* pkSlots = CAppClientMain::GetExplainHandlerTable(bIcon, uiCount);
        std::vector<int32_t> kKeys;
        for (uint32_t i = 0; i < uiCount; ++i)
            kKeys.push_back(pkSlots[i].iKey);
        return kKeys;
    };
    EXPECT_EQ(KeysOf(true), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // The last four keys are out of numeric order on purpose: the vectors are compared element by
    // element, so a table sorted to 19, 20, 21, 22 fails although it holds the same keys.
    EXPECT_EQ(KeysOf(false),
              (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 21, 22, 19, 20}));
    // Every singleton the creation list makes is deleted by the shut-down, except the scheduled notices, which
    // Terminate deletes itself.
    for (const std::string& kName : kCreateGameNames)
    {
        if (kName == "CAppScheduledNoticeSystem")
            continue;
        EXPECT_NE(std::find(kDestroyGameNames.begin(), kDestroyGameNames.end(), kName), kDestroyGameNames.end())
            << kName;
    }
}

// Shows that creation can be repeated: the addresses taken after the first call have to be found
// again after the second. A slot that replaced an existing object would lose the state other
// systems already hold pointers to.
TEST_F(CAppClientMainTest, SecondCreateGameSingletonsCreatesNothingNew)
{
    CAppClientMain::CreateGameSingletons();
    CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstancePointer();
    CAppTutorialSystem* pkTutorials = CAppTutorialSystem::GetInstancePointer();
    CTimerCommandMgr* pkTimers = CTimerCommandMgr::GetInstancePointer();
    ASSERT_NE(pkMaps, nullptr);
    ASSERT_NE(pkTutorials, nullptr);
    ASSERT_NE(pkTimers, nullptr);
    CAppClientMain::CreateGameSingletons();
    EXPECT_EQ(CAppMapInfoTable::GetInstancePointer(), pkMaps);
    EXPECT_EQ(CAppTutorialSystem::GetInstancePointer(), pkTutorials);
    EXPECT_EQ(CTimerCommandMgr::GetInstancePointer(), pkTimers);
    // One deletion is enough after two creations, so the calls are not counted and need not be
    // balanced.
    CAppClientMain::DestroyGameSingletons();
    EXPECT_EQ(CAppMapInfoTable::GetInstancePointer(), nullptr);
    EXPECT_EQ(CAppTutorialSystem::GetInstancePointer(), nullptr);
    EXPECT_EQ(CTimerCommandMgr::GetInstancePointer(), nullptr);
    CAppClientMain::DestroyGameSingletons(); // absent singletons are skipped
}

// Follows one frame of the world update. Monster 5 belongs to a group of the actor manager and has
// to be updated once and put in the frame set, while object 6 is in the frame set only and has to
// drop out of it.
TEST_F(CAppClientMainTest, GameSingletonsCreateTheObjectRegistryAndTheFrameUpdatesTheActorGroups)
{
    // The data registries come before the singletons and go after them, at the end of the test, so
    // the systems have them for their whole life.
    CreateDataRegistries();
    CAppClientMain::CreateGameSingletons();
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstancePointer();
    CAppActorManager* pkActors = CAppActorManager::GetInstancePointer();
    ASSERT_NE(pkRegistry, nullptr);
    ASSERT_NE(CAppActorPool::GetInstancePointer(), nullptr);
    ASSERT_NE(CAppActorResourceDataManager::GetInstancePointer(), nullptr);
    ASSERT_NE(pkActors, nullptr);
    CAppMonsterActor* pkMonster = new CAppMonsterActor(5);
    pkMonster->SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    // From here the actor manager holds the monster. The test does not delete it, and
    // DestroyGameSingletons ends the manager further down.
    ASSERT_TRUE(pkActors->AddMonster(pkMonster));
    // Lives on the stack and belongs to no actor group, so its place in the frame set is a
    // leftover like that of an object from the previous frame. The update has to take it out
    // before the variable goes out of scope.
    CAppMonsterActor kStale(6);
    pkRegistry->AddToFrameSet(6, &kStale);
    // Needs no client object: the call is static and works through the singletons. Before it the
    // set holds 6; after it the set holds 5 and no longer 6, and the monster's update counter
    // stands at 1.
    CAppClientMain::UpdateWorldObjects(1.0f, 0.1f);
    EXPECT_EQ(pkMonster->GetUpdateCount(), 1u);
    EXPECT_TRUE(pkRegistry->IsInFrameSet(5));
    EXPECT_FALSE(pkRegistry->IsInFrameSet(6));
    CAppClientMain::DestroyGameSingletons();
    EXPECT_EQ(CAppActorManager::GetInstancePointer(), nullptr);
    EXPECT_EQ(CAppActorResourceDataManager::GetInstancePointer(), nullptr);
    EXPECT_EQ(CAppObjectRegistry::GetInstancePointer(), nullptr);
    DestroyDataRegistries();
}

// Compares the slots without functions with the names missing from the list below, so filling a
// slot in the client means adding its name there. The list is used only to ask whether a name is
// in it, so its own order has no meaning.
TEST_F(CAppClientMainTest, EmptySlotsAreOnlyThoseOfSystemsNotBuilt)
{
    // The slots filled so far; every other slot of the game's tables waits for its system.
    const std::vector<std::string> kFilledGameSlots = {"CAppMapInfoTable",
                                                       "CAppCameraBlockFader",
                                                       "CAppContextMenuSystem",
                                                       "CAppFootstepSound",
                                                       "CAppEventSound",
                                                       "CAppClosestEnemyTargeting",
                                                       "CAppTutorialSystem",
                                                       "CAppFishingSystem",
                                                       "CAppGuildWarSystem",
                                                       "CGWTerritoryData",
                                                       "CAppOceanTutorialSystem",
                                                       "CAppQuestSystem",
                                                       "first quest support singleton",
                                                       "CTimerCommandMgr",
                                                       "CAppObjectRegistry",
                                                       "CAppEquipAppearanceManager",
                                                       "CAppActorPool",
                                                       "CAppActorManager",
                                                       "CAppKeyMapTable",
                                                       "CAppSoundOptions",
                                                       "hot-key file write-back",
                                                       "CAppSceneManager",
                                                       "CAppWaterManager",
                                                       "CAppScreenEffectManager",
                                                       "CAppShadowManager",
                                                       "CAppEffectDataTable",
                                                       "CAppEffectManager",
                                                       "CAppDamageTable",
                                                       "CAppMapLoader",
                                                       "CAppPortalSystem",
                                                       "map-object manager",
                                                       "CAppRadarSystem",
                                                       "CAppTargetInfoSystem",
                                                       "CAppSkillWindow",
                                                       "CAppReservedTarget",
                                                       "CAppSkillVisualTable",
                                                       "CAppActorResourceDataManager",
                                                       "CAppWorldMapSystem",
                                                       "CAppAreaNavigator",
                                                       "CAppItemFactory",
                                                       "CAppActionRequestGate",
                                                       "delayed-action pools",
                                                       "CAppLandMarkEffectManager",
                                                       "CAppInputController",
                                                       "CAppChattingSystem",
                                                       "CAppItemModelResourceManager",
                                                       "CAppShipObjectManager",
                                                       "CAppShipModelCache",
                                                       "CAppOceanSystem",
                                                       "CAppShipControlHud",
                                                       "CAppChangeJobSystem",
                                                       "CAppEventSound",
                                                       "CAppLevelTrialSystem",
                                                       "CAppPartySystem",
                                                       "CAppPortraitSystem",
                                                       "CAppPetSystem",
                                                       "CAppShipStatusWindow",
                                                       "port ship display",
                                                       "CAppDockShipInfo",
                                                       "CAppDockSystem",
                                                       "CAppGroundObjectManager",
                                                       "CAppInventorySystem",
                                                       "CAppCharacterStatusWindow",
                                                       "CAppTimeLimitObjectManager",
                                                       "CAppAreaNameMessage",
                                                       "CAppLootingSystem",
                                                       "CAppCrewEmploySystem",
                                                       "CAppSelectShipPopup",
                                                       "CAppQuickSlotSystem",
                                                       "CAppPetCommandBar",
                                                       "CAppSocialActionSystem",
                                                       "CAppRandomBoxSystem",
                                                       "CAppBonusSkillQuizSystem",
                                                       "CAppNPCShopSystem",
                                                       "CAppPCTradeSystem",
                                                       "CAppFreeMarketSystem",
                                                       "CAppMainActorHud",
                                                       "CAppHotKeySystem",
                                                       "CAppSkillUseChecker",
                                                       "CAppConditionCheatSystem",
                                                       "CAppMoveCheatSystem",
                                                       "CAppDevConsole",
                                                       "CAppGMCallSystem",
                                                       "CAppCashItemExpirySystem",
                                                       "CAppCashListSystem",
                                                       "CAppCashMallSystem",
                                                       "CAppMailNotifySystem",
                                                       "battle message box",
                                                       "CAppCommunitySystem",
                                                       "CAppHeadNoticeBoardSystem",
                                                       "CAppGuildSystem",
                                                       "CAppNoteSystemManager",
                                                       "CAppScheduledNoticeSystem",
                                                       "CAppBalloonBoardSystem",
                                                       "developer item-scale panel",
                                                       "developer actor-list panel",
                                                       "developer NPC batch panel",
                                                       "CAppItemUpgradeSystem",
                                                       "CAppItemSealSystem",
                                                       "CAppItemChangeSystem",
                                                       "CAppItemResealSystem",
                                                       "CAppBankSystem",
                                                       "CAppFuseOptionSystem"};
    // Collects the names of the slots without a create function, in table order. It serves the
    // creation and the deletion tables alike, since a slot carries both functions in either of
    // them.
    const auto EmptyOf = [](CAppClientMain::SingletonTable eTable)
    {
        uint32_t uiCount = 0;
        const CAppSingletonSlot* pkSlots = CAppClientMain::GetSingletonTable(eTable, uiCount);
        std::vector<std::string> kEmpty;
        for (uint32_t i = 0; i < uiCount; ++i)
        {
            // A slot has both functions or neither. One that only created would leave its object
            // behind at shut-down, so a half-filled slot fails here under its own name.
            EXPECT_EQ(pkSlots[i].pfnCreate == nullptr, pkSlots[i].pfnDestroy == nullptr) << pkSlots[i].pcName;
            if (!pkSlots[i].pfnCreate)
                kEmpty.push_back(pkSlots[i].pcName);
        }
        return kEmpty;
    };
    // Takes the filled names out of an expected list and keeps the order of the rest, so the
    // result can be compared directly with what EmptyOf returns.
    const auto Without = [&](const std::vector<std::string>& kNames)
    {
        std::vector<std::string> kRest;
        for (const std::string& kName : kNames)
            if (std::find(kFilledGameSlots.begin(), kFilledGameSlots.end(), kName) == kFilledGameSlots.end())
                kRest.push_back(kName);
        return kRest;
    };
    EXPECT_TRUE(EmptyOf(CAppClientMain::eCreateUIManagers).empty());
    EXPECT_TRUE(EmptyOf(CAppClientMain::eDestroyUIManagers).empty());
    // With the lists as they stand, two names are left: "second quest support singleton" and then
    // "avatar appearance tables". The deletion list leaves the same two in the same order.
    EXPECT_EQ(EmptyOf(CAppClientMain::eCreateGameSingletons), Without(kCreateGameNames));
    EXPECT_EQ(EmptyOf(CAppClientMain::eDestroyGameSingletons), Without(kDestroyGameNames));

    // The start-up steps that wait for systems, each with what fills it.
    uint32_t uiCount = 0;
    // A pending step is one that already has its place in the client but still waits for a system.
    // ApplyPackMode and FrameworkSingletons also appear in the start-up trace of the next test, so
    // a pending step is run and traced there.
    const CAppPendingStep* pkSteps = CAppClientMain::GetPendingSteps(uiCount);
    std::vector<std::string> kPending;
    for (uint32_t i = 0; i < uiCount; ++i)
    {
        // The subject says what the step waits for, so an empty one would leave an entry that
        // nobody can resolve.
        EXPECT_GT(std::strlen(pkSteps[i].pcSubject), 0u) << pkSteps[i].pcStep;
        kPending.push_back(pkSteps[i].pcStep);
    }
    // The shader set-up is whole (the binary and the effect shader libraries are both created): not pending.
    EXPECT_EQ(kPending,
              (std::vector<std::string>{"ApplyPackMode", "FrameworkSingletons", "OnDisplayResized"}));
}

// Runs the client's whole life: Initialize up to the login stage, the loading state's work spread
// over frames, the managers it leaves, the messages they show, and Terminate. The layouts and the
// login map are written after Initialize because the loading state reads them only during the
// frames that follow.
TEST_F(CAppClientMainTest, StartUpCreatesEveryBuiltManagerAndShutDownDeletesThem)
{
    MakeInstallation(fs::current_path() / "client_install");
    MakeClient();
    // Set after the client is made and before Initialize, so the log holds the steps of the
    // start-up and nothing from the window's creation.
    CAppClientMain::SetStepTrace(&TraceStep);
    ASSERT_TRUE(m_pkApp->Initialize("GERMAN"));
    // The full sequence is compared, so a new step in Initialize has to be entered here at its
    // place. The renderer comes before the shader libraries that need a device, and the stage
    // manager before the step that enters the login stage.
    EXPECT_EQ(g_kTrace, (std::vector<std::string>{
                            "CommandLine", "LoaderThreads", "CreateRenderer", "DeviceNotifications",
                            "SetUpShaderLibraries", "ApplyPackMode", "LoadLanguageData", "DataRegistries",
                            "CreateScriptBinding", "CommandSingletons", "RegisterAllCommands", "FrameworkSingletons",
                            "NetworkManager", "LoginSystem", "BindScreenMode", "StageManager", "EnterLoginStage"}));
    EXPECT_STREQ(m_pkApp->GetCommandLine(), "GERMAN");
    ASSERT_NE(m_pkApp->GetLowThread(), nullptr);
    ASSERT_NE(m_pkApp->GetHighThread(), nullptr);
    EXPECT_STREQ(m_pkApp->GetLowThread()->GetName(), "LowBackground");
    EXPECT_STREQ(m_pkApp->GetHighThread()->GetName(), "HighBackground");
    NiDX9Renderer* pkRenderer = NiCastTo<NiDX9Renderer>(m_pkApp->GetRenderer());
    ASSERT_NE(pkRenderer, nullptr);
    // A callback is identified by its function together with its context pointer, so the check
    // passes the same client object that did the registering.
    EXPECT_TRUE(pkRenderer->IsResetCallbackRegistered(&CAppClientMain::OnResetDevice, m_pkApp));
    EXPECT_TRUE(pkRenderer->IsLostDeviceCallbackRegistered(&CAppClientMain::OnLostDevice, m_pkApp));
    // Shader programs are looked up in the installation's "Shader\DX9\" folder.
    std::string kShaderFolder = g_pkAppPathManager->m_szShaderDX9Path;
    // Brought to backslashes because the comparison with the factory's folders below is plain
    // text, and a different separator would make equal folders look different.
    std::replace(kShaderFolder.begin(), kShaderFolder.end(), '/', '\\');
    bool bProgramFolder = false;
    void* pvPosition = nullptr;
    // The position is an opaque cursor that the first call sets and the next calls move on. A null
    // folder ends the walk. The installation's folder may stand anywhere in the list, since other
    // folders can be registered beside it.
    for (const char* pcFolder = NiD3DShaderProgramFactory::GetFirstProgramDirectory(pvPosition); pcFolder;
         pcFolder = NiD3DShaderProgramFactory::GetNextProgramDirectory(pvPosition))
        bProgramFolder = bProgramFolder || kShaderFolder == pcFolder;
    EXPECT_TRUE(bProgramFolder);
    EXPECT_NE(CAppCommandManager::GetInstance(), nullptr);
    // The identifier is looked up exactly as it is spelled here. Changing its letters would ask
    // the registry for another entry.
    EXPECT_NE(CAppDataRegistry::GetInstancePointer()->Find("DID_SCREEN_MDOE"), nullptr);
    ASSERT_NE(CAppPathEngine::GetInstance(), nullptr);
    EXPECT_NE(CAppPathEngine::GetInstance()->GetShape(), nullptr);
    // The expected value is asked from the data table manager and not fixed, so the check holds
    // for an installation with actor packs and for one without.
    EXPECT_EQ(CAppPathEngine::GetInstance()->GetPackMode(), CAppDataTableManager::Get()->IsActorPakPresent());
    ASSERT_NE(CAppStageManager::GetInstancePointer(), nullptr);
    CAppStageBase* pkStage = CAppStageManager::GetInstancePointer()->GetCurrentStage();
    ASSERT_NE(pkStage, nullptr);
    // The stage and its state are recognised by the names in their type records, so the test does
    // not need the declarations of the login classes.
    EXPECT_STREQ(pkStage->GetTypeRecord()->GetName(), "CAppLoginStage");
    EXPECT_STREQ(pkStage->GetCurrentState()->GetTypeRecord()->GetName(), "CAppLoginLoadingState");

    // The layouts named in the settings, the menu table and the centre lines' layout.
    std::string kXmlFolder = g_pkAppPathManager->m_szUIXmlPath;
    std::replace(kXmlFolder.begin(), kXmlFolder.end(), '\\', '/');
    fs::create_directories(kXmlFolder);
    // Puts the XML declaration in front of each small layout. The stream is a temporary, so the
    // file is complete and closed when the helper returns.
    const auto Write = [](const fs::path& kFile, const std::string& kBody) {
        std::ofstream(kFile) << "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n" << kBody;
    };
    Write(fs::path(kXmlFolder) / "Tooltip.xml",
          "<class name=\"UITooltip\"><BaseInfo id=\"UID_TOOLTIP\" ltwh=\"0, 0, 120, 40\"/></class>\r\n");
    Write(fs::path(kXmlFolder) / "ButtonMenu.xml",
          "<class name=\"UIForm\"><BaseInfo id=\"UID_SYSTEMMENU\" ltwh=\"0, 0, 120, 80\"/></class>\r\n");
    Write(fs::path(kXmlFolder) / "Calculator.xml",
          "<class name=\"UIForm\"><BaseInfo id=\"UID_CALCULATOR\" ltwh=\"0, 0, 200, 160\"/></class>\r\n");
    std::ofstream(fs::path(kXmlFolder) / "MessageBox.xml") << UI_TEST_MESSAGE_BOX_LAYOUT;
    // Three lines of 24 pixels at heights 0, 24 and 48 fill the form's 72. Unlike the tooltip, the
    // menu, the calculator and the message box, this layout is not named in the settings file
    // written below.
    Write(fs::path(kXmlFolder) / "CenterSystemMsg.xml",
          "<class name=\"UIForm\"><BaseInfo id=\"UID_CENTERSYSTEMMSG\" ltwh=\"0, 0, 600, 72\"/>"
          "<class name=\"UIStaticText\"><BaseInfo id=\"UID_SYS0\" ltwh=\"0, 0, 600, 24\"/></class>"
          "<class name=\"UIStaticText\"><BaseInfo id=\"UID_SYS1\" ltwh=\"0, 24, 600, 24\"/></class>"
          "<class name=\"UIStaticText\"><BaseInfo id=\"UID_SYS2\" ltwh=\"0, 48, 600, 24\"/></class></class>\r\n");
    std::string kMenuFolder = g_pkAppPathManager->m_szMenuTablePath;
    std::replace(kMenuFolder.begin(), kMenuFolder.end(), '\\', '/');
    fs::create_directories(kMenuFolder);
    Write(fs::path(kMenuFolder) / "MenuTable.xml", "<menu name=\"PLAYER\"><menuitem name=\"WHISPER\"/></menu>\r\n");
    // Ties each settings section to its layout file. The widths in those files, 120 for the
    // tooltip and the button menu and 200 for the calculator, are read back from the live controls
    // later to show that these files were really used.
    std::ofstream(fs::current_path() / "client_install" / "Bin" / "Setting" / "SystemUISetting.ini")
        << "[UI_TOOLTIP]\r\nFILE_NAME=Tooltip.xml\r\n[UI_BUTTONMENU]\r\nFILE_NAME=ButtonMenu.xml\r\n"
           "[UI_CALCULATEMENU]\r\nFILE_NAME=Calculator.xml\r\n[UI_MESSAGEBOX]\r\nFILE_NAME=MessageBox.xml\r\n";

    // The login map the loading state loads in its sixth step: a table naming it, its scene with a ground group
    // and the "main Camera", settings, navigation mesh and portal file.
    std::string kMapFolder = g_pkAppPathManager->m_szMapPath;
    std::replace(kMapFolder.begin(), kMapFolder.end(), '\\', '/');
    const fs::path kLogin = fs::path(kMapFolder) / "map_login";
    fs::create_directories(kLogin);
    std::ofstream(fs::path(kMapFolder) / "MiniMapFactorial.xml")
        << "<class name=\"MapFactorial\"><Map AreaCode=\"A_LOGIN\" id=\"login\" MapType=\"0\" Count=\"0\"/>"
           "<Map AreaCode=\"A_BARRACK\" id=\"barrack\" MapType=\"0\" Count=\"0\"/></class>";
    {
        // The nodes and the stream live in a block of their own and are gone before the client
        // loads the map, so what the scene holds later comes from the saved file and not from
        // these objects.
        NiRefPtr<NiNode> spRoot = new NiNode;
        auto* pkGround = new NiNode;
        pkGround->SetName("login_ground");
        spRoot->AddChildNode(pkGround);
        auto* pkCamera = new NiCamera;
        pkCamera->SetName("main Camera");
        spRoot->AddChildNode(pkCamera);
        NiObjectStream kStream;
        kStream.InsertTopObject(spRoot);
        ASSERT_TRUE(kStream.Save((kLogin / "map_login.nif").string().c_str()));
    }
    std::ofstream(kLogin / "map_login.ini") << "[MAP_RES]\nNAME=DEFAULT\n";
    // A single walkable rectangle from -1000 to 1000 on both axes, which is all the navigation
    // data the login map needs here.
    std::ofstream(kLogin / "map_login.xml") << PFWriteMeshXml({{-1000, -1000, 1000, 1000, 0}});
    std::ofstream(kLogin / "map_login_portal.ini") << "; none\n";

    // A few frames: the loading state creates the UI managers and the game's singletons on its way.
    CAppFrameTimer::GetGlobal().Init(60);
    // The loading state does one piece of its work per pass, so the number of passes decides how
    // far it gets. Five passes bring it past the UI managers and the game's singletons and leave
    // the login map for the three passes further down.
    for (int i = 0; i < 5; ++i)
    {
        // The passes call OnIdle and Render directly and not through RunLoopPass, so no window
        // messages are handled between them.
        m_pkApp->OnIdle();
        m_pkApp->Render();
    }
    // Pairs a name for the failure text with a way to look the singleton up. The same table is
    // read twice, now for objects that exist and after Terminate for ones that are gone, so a
    // manager added here is checked at both ends of its life.
    struct Manager
    {
        const char* pcName;
        // A plain function pointer is enough because the lambdas capture nothing. It looks the
        // instance up again at each call; a stored address would tell nothing after the shut-down.
        const void* (*pfnInstance)();
    };
    // The lookups use GetInstancePointer, which gives null for a missing object. They return const
    // void* because the classes have no common base to return.
    const Manager akManagers[] = {
        {"UIIDRegistry", [] { return static_cast<const void*>(UIIDRegistry::GetInstancePointer()); }},
        {"CAppUIManager", [] { return static_cast<const void*>(CAppUIManager::GetInstancePointer()); }},
        {"UICommonUIManager", [] { return static_cast<const void*>(UICommonUIManager::GetInstancePointer()); }},
        {"UITooltipManager", [] { return static_cast<const void*>(UITooltipManager::GetInstancePointer()); }},
        {"UIMessageBoxManager", [] { return static_cast<const void*>(UIMessageBoxManager::GetInstancePointer()); }},
        {"UIButtonMenuManager", [] { return static_cast<const void*>(UIButtonMenuManager::GetInstancePointer()); }},
        {"UICalculator", [] { return static_cast<const void*>(UICalculator::GetInstancePointer()); }},
        {"UIIconExplainManager", [] { return static_cast<const void*>(UIIconExplainManager::GetInstancePointer()); }},
        {"UIObjectExplainManager",
         [] { return static_cast<const void*>(UIObjectExplainManager::GetInstancePointer()); }},
        {"UIQuestMiniViewManager",
         [] { return static_cast<const void*>(UIQuestMiniViewManager::GetInstancePointer()); }},
        {"UICenterSysMsgManager", [] { return static_cast<const void*>(UICenterSysMsgManager::GetInstancePointer()); }},
        {"UIGMNoticeManager", [] { return static_cast<const void*>(UIGMNoticeManager::GetInstancePointer()); }},
        {"UICenterMultiLineSysMsgManager",
         [] { return static_cast<const void*>(UICenterMultiLineSysMsgManager::GetInstancePointer()); }},
        {"UIPopupMenuManager", [] { return static_cast<const void*>(UIPopupMenuManager::GetInstancePointer()); }},
        {"UIImeManager", [] { return static_cast<const void*>(UIImeManager::GetInstancePointer()); }},
        {"CAppMapInfoTable", [] { return static_cast<const void*>(CAppMapInfoTable::GetInstancePointer()); }},
        {"CAppTutorialSystem", [] { return static_cast<const void*>(CAppTutorialSystem::GetInstancePointer()); }},
        {"CTimerCommandMgr", [] { return static_cast<const void*>(CTimerCommandMgr::GetInstancePointer()); }},
        {"CAppEnvironmentSoundManager",
         [] { return static_cast<const void*>(CAppEnvironmentSoundManager::GetInstancePointer()); }},
        {"CAppSoundManager", [] { return static_cast<const void*>(CAppSoundManager::GetInstancePointer()); }},
    };
    for (const Manager& kManager : akManagers)
        EXPECT_NE(kManager.pfnInstance(), nullptr) << kManager.pcName;
    // What the set-up gave them.
    ASSERT_NE(UITooltipManager::GetInstancePointer()->GetTooltip(), nullptr);
    // 120 is the width in Tooltip.xml, so the tooltip was built from the file and did not keep
    // some default size.
    EXPECT_EQ(UITooltipManager::GetInstancePointer()->GetTooltip()->GetRect().GetWidth(), 120);
    ASSERT_NE(UIButtonMenuManager::GetInstancePointer()->GetForm(), nullptr);
    EXPECT_EQ(UIButtonMenuManager::GetInstancePointer()->GetForm()->GetRect().GetWidth(), 120);
    ASSERT_NE(UICalculator::GetInstancePointer()->GetForm(), nullptr);
    EXPECT_EQ(UICalculator::GetInstancePointer()->GetForm()->GetRect().GetWidth(), 200);
    EXPECT_NE(UIPopupMenuManager::GetInstancePointer()->FindMenu("PLAYER"), nullptr);
    EXPECT_EQ(UIImeManager::GetInstancePointer()->GetWindow(), m_pkApp->GetWindowHandle());
    EXPECT_TRUE(UICenterSysMsgManager::GetInstancePointer()->GetLine(0).IsBound());
    EXPECT_NE(UIIconExplainManager::GetInstancePointer()->GetWindow(UIIconExplainManager::WND_MAIN), nullptr);
    EXPECT_NE(UIObjectExplainManager::GetInstancePointer()->GetWindow(), nullptr);
    // Every information kind and explain type has its builder; type 23 none.
    UIIconExplainManager* pkIconExplain = UIIconExplainManager::GetInstancePointer();
    // The two explain managers have separate key spaces: key 2 is the skill builder in the first
    // and a stat builder in the second.
    UIObjectExplainManager* pkObjectExplain = UIObjectExplainManager::GetInstancePointer();
    EXPECT_NE(dynamic_cast<CAppItemExplainBuilder*>(pkIconExplain->GetHandler(0)), nullptr);
    EXPECT_NE(dynamic_cast<CAppItemExplainBuilder*>(pkIconExplain->GetHandler(1)), nullptr);
    // Kinds 0 and 1 use the same builder class but need an object each, so comparing the types
    // alone would not be enough.
    EXPECT_NE(pkIconExplain->GetHandler(0), pkIconExplain->GetHandler(1));
    EXPECT_NE(dynamic_cast<CAppSkillExplainBuilder*>(pkIconExplain->GetHandler(2)), nullptr);
    EXPECT_NE(dynamic_cast<CAppActionExplainBuilder*>(pkIconExplain->GetHandler(3)), nullptr);
    EXPECT_NE(dynamic_cast<CAppItemSkillExplainBuilder*>(pkIconExplain->GetHandler(4)), nullptr);
    EXPECT_NE(dynamic_cast<CAppCrewExplainBuilder*>(pkIconExplain->GetHandler(5)), nullptr);
    EXPECT_NE(dynamic_cast<CAppBonusSkillExplainBuilder*>(pkIconExplain->GetHandler(6)), nullptr);
    EXPECT_NE(dynamic_cast<CAppTextExplainBuilder*>(pkIconExplain->GetHandler(7)), nullptr);
    EXPECT_NE(dynamic_cast<CAppPetSkillExplainBuilder*>(pkIconExplain->GetHandler(8)), nullptr);
    EXPECT_EQ(pkIconExplain->GetHandler(9), nullptr);
    EXPECT_NE(dynamic_cast<CAppCrewConditionExplainBuilder*>(pkObjectExplain->GetHandler(0)), nullptr);
    EXPECT_NE(dynamic_cast<CAppSkillUpExplainBuilder*>(pkObjectExplain->GetHandler(1)), nullptr);
    // Together with types 0 and 1 above and 10 to 22 below, this covers the keys 0 to 22 of the
    // explain table. Type 23 lies just past its end and has to give null.
    for (std::int32_t iType = 2; iType <= 9; ++iType)
        EXPECT_NE(dynamic_cast<CAppStatStateExplainBuilder*>(pkObjectExplain->GetHandler(iType)), nullptr) << iType;
    for (std::int32_t iType = 10; iType <= 22; ++iType)
        EXPECT_NE(dynamic_cast<CAppLevelGapExplainBuilder*>(pkObjectExplain->GetHandler(iType)), nullptr) << iType;
    EXPECT_EQ(pkObjectExplain->GetHandler(23), nullptr);

    // Three more: the barracks' sound, the login map and its main camera.
    for (int i = 0; i < 3; ++i)
    {
        // The next three passes bring the total to eight, which takes the loading state past the
        // step that loads the login map.
        m_pkApp->OnIdle();
        m_pkApp->Render();
    }
    // The sound map is the barracks' although the loaded scene is the login map, so the two names
    // are not expected to agree.
    EXPECT_STREQ(CAppSoundManager::GetInstancePointer()->GetSoundMapName().GetText(), "map_barrack");
    CAppSceneBase* pkScene = CAppSceneManager::GetInstance()->GetCurrentScene();
    ASSERT_NE(pkScene, nullptr);
    EXPECT_STREQ(pkScene->GetMapInfo()->GetResName(), "map_login");
    // The file's node is called "login_ground", but the group answers with "root_ground": the
    // scene keeps a group node of its own, and the name shows that this node is returned and not
    // the one from the file.
    EXPECT_STREQ(pkScene->GetGroupNode(CAppSceneBase::GROUP_GROUND)->GetName().GetString(), "root_ground");
    ASSERT_NE(CAppCameraManager::GetInstance()->GetCurrentNiCamera(), nullptr);
    // The camera saved in the map file has become the current one, recognised by the name it was
    // given before saving.
    EXPECT_STREQ(CAppCameraManager::GetInstance()->GetCurrentNiCamera()->GetName().GetString(), "main Camera");

    // The game's messages reach the centre lines and the message boxes.
    std::vector<uint8_t> kImage;
    // The second column decides where a text goes: the SYSTEM row is to reach the centre line and
    // the MSBOX row a message box. Both rows are loaded into the client's own string table, so the
    // dispatcher receives entries like those of the game.
    ASSERT_TRUE(CAppStringTable::BuildFileImage(
        "1\tSYSTEM\tMSG_A\tcentre text\r\n2\tMSBOX\tMSG_B\tbox text\r\n__END\r\n", kImage));
    CAppStringTable* pkTable = CAppStringTable::GetInstancePointer();
    ASSERT_TRUE(pkTable->LoadFromMemory(kImage.data(), uint32_t(kImage.size())));
    CAppGameMessageDispatcher::GetInstance()->Dispatch(pkTable->GetEntry("MSG_A"));
    CAppGameMessageDispatcher::GetInstance()->Dispatch(pkTable->GetEntry("MSG_B"));
    EXPECT_STREQ(UICenterSysMsgManager::GetInstancePointer()->GetLine(0).GetTarget()->GetText(), "centre text");
    EXPECT_EQ(UIMessageBoxManager::GetInstancePointer()->GetCount(), 1);

    // Called directly, without MainLoop. The checks below read static instance pointers and the
    // client object itself, which stays alive until TearDown.
    m_pkApp->Terminate();
    for (const Manager& kManager : akManagers)
        EXPECT_EQ(kManager.pfnInstance(), nullptr) << kManager.pcName;
    EXPECT_EQ(m_pkApp->GetLowThread(), nullptr);
    EXPECT_EQ(CAppStageManager::GetInstancePointer(), nullptr);
    EXPECT_EQ(CAppPathEngine::GetInstance(), nullptr);
    EXPECT_EQ(CAppCommandQueue::GetInstancePointer(), nullptr);
    EXPECT_EQ(CAppDataRegistry::GetInstancePointer(), nullptr);
    EXPECT_EQ(CAppStringTable::GetInstancePointer(), nullptr);
    EXPECT_EQ(CAppScreenSettings::GetInstancePointer(), nullptr);
    // With the path manager gone too, path strings read from it earlier in the test may no longer
    // be used, apart from the copies held in std::string.
    EXPECT_EQ(g_pkAppPathManager, nullptr);
    // After the shut-down a message goes nowhere, and nothing is made for it.
    CAppStringEntry kLate("MSG_LATE", "late", CAppGameMessageDispatcher::eSYSTEM);
    // The entry is built on the stack because the string table no longer exists. Its group is the
    // one that reached the centre line before, so the dispatcher has to notice that the manager is
    // gone and must not create a new one.
    CAppGameMessageDispatcher::GetInstance()->Dispatch(&kLate);
    EXPECT_EQ(UICenterSysMsgManager::GetInstancePointer(), nullptr);
}

// Carries one key change through the options window: the key box posts a command, the command
// updates the rows, and StoreKeyMapList writes the rows to the key table. Row 14 starts with "I"
// and takes "F1", which row 25 held until then.
TEST_F(CAppClientMainTest, TheOptionWindowsKeyBoxesGiveKeysToTheirRows)
{
    // The demo installation's options window in the test installation's UI folder.
    MakeInstallation(fs::current_path() / "client_install_options");
    std::string kXmlFolder = g_pkAppPathManager->m_szUIXmlPath;
    std::replace(kXmlFolder.begin(), kXmlFolder.end(), '\\', '/');
    fs::create_directories(kXmlFolder);
    const fs::path kDemoLayout =
        fs::path(TestPath("GAMECLIENT_PATH")).parent_path().parent_path() / "Data/UI/Xml/En/OptionView.xml";
    // The layout has to be in place before the loading state runs, since the list and its key
    // boxes are built from it.
    fs::copy_file(kDemoLayout, fs::path(kXmlFolder) / "OptionView.xml", fs::copy_options::overwrite_existing);
    MakeClient();
    ASSERT_TRUE(m_pkApp->Initialize("GERMAN"));
    CAppFrameTimer::GetGlobal().Init(60);
    for (int i = 0; i < 5; ++i)
    {
        m_pkApp->OnIdle();
        m_pkApp->Render();
    }
    CAppGameOptions* pkOptions = CAppGameOptions::GetInstancePointer();
    ASSERT_NE(pkOptions, nullptr);
    UIListControl* pkList = pkOptions->GetKeyListControl();
    ASSERT_NE(pkList, nullptr);
    // Column 1 of a row holds the key box. The cast gives null for a control of another type,
    // which the first check below catches before the box is used. The row itself is not checked,
    // so the list must have the row asked for.
    const auto KeyBox = [&](std::uint32_t uiRow) { return NiCastTo<UIEditBox>(pkList->GetRow(uiRow)->GetColumn(1)); };
    // The key boxes take keys in the hot-key style and show the key table's texts.
    ASSERT_NE(KeyBox(0), nullptr);
    EXPECT_EQ(KeyBox(0)->GetStyle(), UIEditBox::STYLE_HOTKEY);
    EXPECT_STREQ(KeyBox(0)->GetText(), "W");
    EXPECT_STREQ(KeyBox(14)->GetText(), "I");
    // The window is loaded but hidden. The test therefore sends its mouse calls straight to the
    // list control and does not go through the main window.
    EXPECT_FALSE(CAppUIManager::GetInstance()->FindForm("UID_OPTIONVIEW")->IsShow());

    // A click selects the inventory's row (14); the key its box takes is posted by the box, and the first weapon
    // set's row, which held that key, gives it up; the key table changes only when the window applies.
    const UIRect kRowRect = KeyBox(14)->GetScreenRect();
    // A point 100 pixels left of the key box and 4 below its upper edge lies in the same row but
    // outside the box, so the click selects the row and does not go to the edit box.
    const LPARAM lPoint = MAKELPARAM(kRowRect.m_sLeft - 100, kRowRect.m_sTop + 4);
    pkList->OnLButtonDown(m_pkApp->GetWindowHandle(), WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
    pkList->OnLButtonUp(m_pkApp->GetWindowHandle(), WM_LBUTTONUP, 0, lPoint);
    ASSERT_EQ(pkList->GetSelectedIndex(), 14);
    // Stands for the key press: the box takes the text "F1" and posts a command. The row data and
    // the other row follow only when the queue runs in the next pass.
    KeyBox(14)->SetText("F1", 0, NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    m_pkApp->OnIdle(); // runs the posted command
    EXPECT_STREQ(KeyBox(14)->GetText(), "F1");
    const auto* pkRows = static_cast<const CAppStructListData*>(pkOptions->GetKeyList());
    // Member 1 of row 25 is its key text. It is already empty in the window's data, while the next
    // check still finds "F1" in the key table: the two are separate until the window's values are
    // stored.
    EXPECT_STREQ(static_cast<const CAppStringData*>(pkRows->GetAt(25)->GetMember(1))->GetText(), "");
    EXPECT_EQ(CAppKeyMapTable::GetInstance()->GetKey(25), "F1");
    // Writes the rows to the key table. Row 25 becomes empty and row 14 gets "F1", so the key has
    // one owner in the table as well.
    pkOptions->StoreKeyMapList();
    EXPECT_EQ(CAppKeyMapTable::GetInstance()->GetKey(25), "");
    EXPECT_EQ(CAppKeyMapTable::GetInstance()->GetKey(14), "F1");

    // The login request names the account's options file through the network's game services.
    CAppNetGameServices::Get()->SetOptionsUserFile("a@ZRb");
    // The '@' of the account name becomes '_' and ".ini" is added, so "a@ZRb" ends as "a_ZRb.ini".
    // Only the end is compared because the folder in front depends on the installation.
    EXPECT_TRUE(std::string(pkOptions->GetAccountFile()).ends_with("a_ZRb.ini")) << pkOptions->GetAccountFile();
    m_pkApp->Terminate();
}

// Compares two frames pixel by pixel, one before and one after a screenshot. The frames must be
// equal apart from the message, so nothing else on the screen may change between them.
TEST_F(CAppClientMainTest, TheScreenshotMessageIsDrawnInTheCentreLine)
{
    // On the offscreen GL device, so that the frames have pixels.
    detail::SetD3D9Backend(detail::D3D9BackendKind::GL);
    // Drops the Direct3D object already in use, so that the next one is made on the backend just
    // chosen. The client's renderer is created after this.
    NiDX9Renderer::ReleaseDirect3D9();
    MakeInstallation(fs::current_path() / "client_install_gl");
    std::string kXmlFolder = g_pkAppPathManager->m_szUIXmlPath;
    std::replace(kXmlFolder.begin(), kXmlFolder.end(), '\\', '/');
    fs::create_directories(kXmlFolder);
    // One line of 600 x 24 at (200, 300).
    std::ofstream(fs::path(kXmlFolder) / "CenterSystemMsg.xml")
        << "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n<class name=\"UIForm\">"
           "<BaseInfo id=\"UID_CENTERSYSTEMMSG\" ltwh=\"200, 300, 600, 24\" show=\"TRUE\"/>"
           "<class name=\"UIStaticText\"><BaseInfo id=\"UID_SYS0\" ltwh=\"0, 0, 600, 24\"/></class></class>\r\n";
    MakeClient();
    ASSERT_TRUE(m_pkApp->Initialize(""));
    NiRenderer* pkRenderer = m_pkApp->GetRenderer();
    ASSERT_NE(pkRenderer, nullptr);
    // Runs one pass and returns the picture drawn in it, or null when the frame could not be begun
    // or ended; the assertion before the comparison catches that. The picture is taken after
    // EndFrame and before DisplayFrame, while the finished image is still in the back buffer.
    const auto Frame = [&]
    {
        m_pkApp->OnIdle();
        NiRefPtr<NiPixelData> spShot;
        if (pkRenderer->BeginFrame())
        {
            m_pkApp->Render();
            if (pkRenderer->EndFrame())
            {
                spShot = pkRenderer->TakeScreenShot(nullptr, nullptr);
                pkRenderer->DisplayFrame();
            }
        }
        return spShot;
    };
    CAppFrameTimer::GetGlobal().Init(60);
    // These frames let the loading state build the centre line from its layout. A shot taken
    // before that would have no line to write to.
    for (int i = 0; i < 5; ++i)
        Frame();
    NiRefPtr<NiPixelData> spBefore = Frame();
    // Saves the picture and then shows the message. The saved file does not matter for the
    // comparison; only the next frame does.
    m_pkApp->TakeScreenshot();
    ASSERT_FALSE(m_pkApp->GetLastScreenshotPath().empty());
    NiRefPtr<NiPixelData> spAfter = Frame();
    ASSERT_TRUE(spBefore && spAfter);
    ASSERT_EQ(spBefore->LevelWidth(), spAfter->LevelWidth());
    // The message's text changes pixels inside the line and nowhere else.
    uint32_t uiInside = 0;
    uint32_t uiOutside = 0;
    const uint32_t uiWidth = spAfter->LevelWidth();
    for (uint32_t y = 0; y < spAfter->LevelHeight(); ++y)
        for (uint32_t x = 0; x < uiWidth; ++x)
        {
            // Byte offset of the pixel, four bytes each, row by row. With a width of 1024 the
            // line's first pixel at (200, 300) lies at (300 * 1024 + 200) * 4 = 1229600.
            const size_t stAt = (size_t(y) * uiWidth + x) * 4;
            // Three bytes are compared and the fourth is left out, so a pixel counts as changed
            // only when its colour differs.
            if (std::memcmp(spBefore->GetPixels() + stAt, spAfter->GetPixels() + stAt, 3) == 0)
                continue;
            (x >= 200 && x < 800 && y >= 300 && y < 324 ? uiInside : uiOutside)++;
        }
    // More than 20 changed pixels are asked for, enough to show that text was drawn without fixing
    // the shape of the font. No change at all is allowed outside the 600 x 24 area.
    EXPECT_GT(uiInside, 20u);
    EXPECT_EQ(uiOutside, 0u);

    std::string kShot = m_pkApp->GetLastScreenshotPath();
    std::replace(kShot.begin(), kShot.end(), '\\', '/');
    fs::remove(kShot);
    m_pkApp->Terminate();
    // The client and its device have to be gone before Direct3D and the adapter catalogue are
    // released. The backend then returns to the recording one, which the other tests expect;
    // TearDown does not do this.
    DestroyClientAndWindowClass(m_pkApp);
    NiDX9Renderer::ReleaseDirect3D9();
    NiDX9AdapterCatalog::ReleaseCatalog();
    detail::SetD3D9Backend(detail::D3D9BackendKind::Recording);
}

namespace
{
// Counts what the game message dispatcher shows.
class CountingMessageOutput : public CAppGameMessageOutputAbsent
{
public:
    // Chat, centre line and message box all feed one counter, so a message is noticed whichever
    // way it is shown. The texts are ignored.
    void AddChatLine(int32_t, const char*) override { ++m_iShown; }
    void AddCenterMessage(const char*) override { ++m_iShown; }
    void ShowMessageBox(const char*, const char*, int32_t, int32_t, bool) override { ++m_iShown; }
    int m_iShown = 0;
};
} // namespace

// The demo script's shot saves its picture and shows nothing, so the next shots do not carry the message; the
// player's Print Screen still tells the player.
TEST_F(CAppClientMainTest, ADemoShotSavesItsPictureWithoutTheScreenshotMessage)
{
    detail::SetD3D9Backend(detail::D3D9BackendKind::GL);
    NiDX9Renderer::ReleaseDirect3D9();
    MakeInstallation(fs::current_path() / "client_install_shot");
    MakeClient();
    ASSERT_TRUE(m_pkApp->Initialize(""));
    CountingMessageOutput kOutput;
    CAppGameMessageDispatcher* pkDispatcher = CAppGameMessageDispatcher::GetInstance();
    CAppGameMessageOutput* pkOldOutput = pkDispatcher->GetOutput();
    // The output object lives on the stack of the test, so the old output has to be put back
    // before the test ends and before Terminate, which would otherwise work with the test's
    // object.
    pkDispatcher->SetOutput(&kOutput);

    // With a name, the shot is saved as that name with ".jpg" and the dispatcher is not used, so
    // the counter has to stay at 0.
    m_pkApp->TakeScreenshot("demo-shot");
    std::string kNamed = m_pkApp->GetLastScreenshotPath();
    EXPECT_NE(kNamed.find("demo-shot.jpg"), std::string::npos) << kNamed;
    std::replace(kNamed.begin(), kNamed.end(), '\\', '/');
    EXPECT_TRUE(fs::exists(kNamed)) << kNamed;
    EXPECT_EQ(kOutput.m_iShown, 0);

    // Without a name, the file gets a name of the client's own and one message is shown. The
    // counter going from 0 to 1 also proves that the output object was connected during the named
    // shot.
    m_pkApp->TakeScreenshot();
    std::string kPlain = m_pkApp->GetLastScreenshotPath();
    EXPECT_EQ(kPlain.find("demo-shot"), std::string::npos) << kPlain;
    EXPECT_EQ(kOutput.m_iShown, 1);

    pkDispatcher->SetOutput(pkOldOutput);
    std::replace(kPlain.begin(), kPlain.end(), '\\', '/');
    fs::remove(kNamed);
    fs::remove(kPlain);
    m_pkApp->Terminate();
    DestroyClientAndWindowClass(m_pkApp);
    NiDX9Renderer::ReleaseDirect3D9();
    NiDX9AdapterCatalog::ReleaseCatalog();
    detail::SetD3D9Backend(detail::D3D9BackendKind::Recording);
}

// Posts five system-key messages and runs the loop five times. F10 arrives as an ordinary key down
// and key up, and neither F4 nor Alt reaches the window procedure.
TEST_F(CAppClientMainTest, SystemKeysReachTheGameOnlyForF10)
{
    MakeClient();
    const HWND hWnd = m_pkApp->GetWindowHandle();
    MSG kMsg;
    // Making and showing the window queues messages of its own. They are dispatched here and then
    // cleared from the list, so five passes match the five messages posted below.
    while (PeekMessageA(&kMsg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&kMsg);
    m_pkApp->m_kMessages.clear();

    PostMessageA(hWnd, WM_SYSKEYDOWN, VK_F10, 0);
    PostMessageA(hWnd, WM_SYSKEYUP, VK_F10, 0);
    PostMessageA(hWnd, WM_SYSKEYDOWN, VK_F4, 0);
    PostMessageA(hWnd, WM_SYSKEYDOWN, VK_MENU, 0);
    PostMessageA(hWnd, WM_SYSKEYUP, VK_F4, 0);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(m_pkApp->RunLoopPass());
    // The list is compared exactly: F10 comes through as WM_KEYDOWN and WM_KEYUP and no longer
    // under its system message numbers, and the three other messages leave no entry.
    EXPECT_EQ(m_pkApp->m_kMessages, (std::vector<std::pair<UINT, uint32_t>>{{WM_KEYDOWN, VK_F10}, {WM_KEYUP, VK_F10}}));

    // A released Alt that reaches the window procedure is swallowed.
    EXPECT_TRUE(m_pkApp->WndProc(hWnd, WM_SYSKEYUP, VK_MENU, 0));
    // WM_DESTROY ends the loop through WM_QUIT.
    PostMessageA(hWnd, WM_DESTROY, 0, 0);
    // WM_DESTROY has to be handled before WM_QUIT can follow, so one pass is not enough. The limit
    // of four keeps a loop that does not end from hanging the test.
    bool bQuit = false;
    for (int i = 0; i < 4 && !bQuit; ++i)
        bQuit = !m_pkApp->RunLoopPass();
    EXPECT_TRUE(bQuit);
}

TEST_F(CAppClientMainTest, TheMainWindowsNewPlaceReachesTheCashMall)
{
    MakeClient();
    const HWND hWnd = m_pkApp->GetWindowHandle();
    // The mall system is made before the window moves, so that there is an object to receive the
    // new place.
    CAppCashMallSystem* pkMall = CAppCashMallSystem::GetInstance();
    // SWP_NOSIZE makes the call ignore the two zeros given as the size, so the window moves and
    // keeps its width and height.
    ASSERT_TRUE(SetWindowPos(hWnd, nullptr, 200, 150, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    RECT kWhole;
    ASSERT_TRUE(GetWindowRect(hWnd, &kWhole));
    // The offsets are compared with the outer window rectangle, frame included, and not with the
    // client area's corner.
    EXPECT_EQ(pkMall->GetWindowOffsetX(), kWhole.left);
    EXPECT_EQ(pkMall->GetWindowOffsetY(), kWhole.top);
    EXPECT_EQ(kWhole.left, 200);
    // TearDown does not know this singleton, so the test deletes it itself.
    CAppCashMallSystem::DestroyInstance();
}

TEST_F(CAppClientMainTest, CommandsPostedInAFrameRunInTheNextOneAndTimersLast)
{
    MakeClient();
    CAppStageManager* pkManager = CAppStageManager::GetInstance();
    CAppStageBase* pkStage = new CAppStageBase;
    CAppStageStateBase* pkState = new PostingState;
    ASSERT_TRUE(pkStage->AddState(pkState));
    // The stage manager holds the stage and the stage holds its state; the test deletes neither.
    // State 0 is the first one added.
    ASSERT_TRUE(pkManager->SetStage(pkStage));
    ASSERT_TRUE(pkManager->ChangeState(0));
    CAppCommandQueue::GetInstance();
    // An interval of 0 lets the timer tick in each frame, and the very large last value keeps it
    // from running out during the test.
    CTimerCommandMgr::GetInstance()->Add(new TraceTimer, "trace", 0.0f, 1.0e9f);

    m_pkApp->OnIdle();
    m_pkApp->OnIdle();
    // Frame one finds an empty queue and gives "stage", "timer". Frame two first runs the command
    // posted in frame one and gives "command", "stage", "timer".
    EXPECT_EQ(g_kTrace, (std::vector<std::string>{"stage", "timer", "command", "stage", "timer"}));
}

// Guards against a stored address: the constant is released, added again and finally moved to a
// new registry, and each time the current entry has to receive the time. The timer itself is not
// reset in between, so the expected values add up.
TEST_F(CAppClientMainTest, IdleUpdateWritesTheAccumulatedTimeIntoWhicheverTimeConstantExists)
{
    MakeClient();
    const NiInternedString kName("g_fTime");
    // Reads the constant back by name and gives -1 when there is none or when it is smaller than a
    // float. An accumulated time is not negative, so -1 cannot be mistaken for a written value.
    const auto TimeConstant = [&]
    {
        uint32_t uiSize = 0;
        const void* pvData = nullptr;
        float fValue = -1.0f;
        if (NiShaderRegistry::GetGlobalShaderConstant(kName, uiSize, pvData) && uiSize >= sizeof(float))
            std::memcpy(&fValue, pvData, sizeof(float));
        return fValue;
    };
    const float fZero = 0.0f;
    CAppFrameTimer& kTimer = CAppFrameTimer::GetGlobal();
    kTimer.Init(60);
    // The process's registry when an earlier test left one, else one of the test's own.
    std::unique_ptr<NiFakeShaderRegistry> spOwn;
    // Building the fake registry makes it the current one, which the assertion below confirms. An
    // existing registry is left in place, because the test does not own it and may not remove it.
    if (!NiShaderRegistry::GetInstance())
        spOwn = std::make_unique<NiFakeShaderRegistry>();
    ASSERT_NE(NiShaderRegistry::GetInstance(), nullptr);
    // No constant yet: nothing to write.
    m_pkApp->OnIdle();
    // The entry starts at 0, so a value found later must have been written by the idle pass. The
    // times used, 0.125, 0.25 and 0.375, are exact in binary and add up without rounding.
    ASSERT_TRUE(NiShaderRegistry::AddGlobalShaderConstant(kName, 4, sizeof(float), &fZero));
    kTimer.Advance(0.125);
    m_pkApp->OnIdle();
    EXPECT_FLOAT_EQ(TimeConstant(), 0.125f);
    // Released and added again: the new entry gets the time.
    ASSERT_TRUE(NiShaderRegistry::ReleaseGlobalShaderConstant(kName));
    ASSERT_TRUE(NiShaderRegistry::AddGlobalShaderConstant(kName, 4, sizeof(float), &fZero));
    kTimer.Advance(0.25);
    m_pkApp->OnIdle();
    // 0.125 from before plus 0.25 gives 0.375. The new entry receives the whole accumulated time,
    // not just the last step.
    EXPECT_FLOAT_EQ(TimeConstant(), 0.375f);
    ASSERT_TRUE(NiShaderRegistry::ReleaseGlobalShaderConstant(kName));
    // The rest needs the registry to disappear, which is possible only when the test made it.
    if (!spOwn)
        return;
    // The registry goes, then a new one comes with its own constant.
    spOwn.reset();
    // A pass with no registry at all has to run through without touching an entry of the old one.
    m_pkApp->OnIdle();
    spOwn = std::make_unique<NiFakeShaderRegistry>();
    ASSERT_TRUE(NiShaderRegistry::AddGlobalShaderConstant(kName, 4, sizeof(float), &fZero));
    kTimer.Advance(0.125);
    m_pkApp->OnIdle();
    // 0.375 plus 0.125: time goes on while no registry exists, and the new constant joins at the
    // current total.
    EXPECT_FLOAT_EQ(TimeConstant(), 0.5f);
    ASSERT_TRUE(NiShaderRegistry::ReleaseGlobalShaderConstant(kName));
}

TEST_F(CAppClientMainTest, TextureQualitySwitchesOnlyOnChangeAndOnlyToExistingFiles)
{
    MakeClient();
    // The return value says whether the level changed, so the second identical call gives false.
    // The level is read through a static function and outlives the client; the test puts it back
    // to 0 so that later tests start from there.
    EXPECT_TRUE(m_pkApp->SetTextureQuality(1));
    EXPECT_FALSE(m_pkApp->SetTextureQuality(1));
    EXPECT_EQ(CAppClientMain::GetTextureQuality(), 1);
    EXPECT_TRUE(m_pkApp->SetTextureQuality(0));

    struct Case
    {
        const char* pcName;
        int32_t iLevel;
        const char* pcExpected;
    };
    // Level 1 turns the Textures folder into Textures_Low and level 0 turns it back. A name
    // already in the right folder stays as it is, and so does a name under another folder or one
    // asked for with level 2. The function works on the text of the name; the test makes no such
    // files.
    const Case akCases[] = {
        {"Data\\Textures\\a.dds", 1, "Data\\Textures_Low\\a.dds"},
        {"Data\\Textures_Low\\a.dds", 0, "Data\\Textures\\a.dds"},
        {"Data\\Textures\\a.dds", 0, "Data\\Textures\\a.dds"},
        {"Data\\Textures_Low\\a.dds", 1, "Data\\Textures_Low\\a.dds"},
        {"Data\\Textures\\a.dds", 2, "Data\\Textures\\a.dds"},
        {"Data\\Models\\a.dds", 1, "Data\\Models\\a.dds"},
    };
    for (const Case& kCase : akCases)
        EXPECT_EQ(CAppClientMain::MakeQualityTextureName(kCase.pcName, kCase.iLevel), kCase.pcExpected)
            << kCase.pcName << " " << kCase.iLevel;
}

// Sends a real memory fault through MainLoop and checks what has to hold afterwards: the loop
// returned, the queues are empty, the global lock has no owner, and a log file names the function
// that faulted.
TEST_F(CAppClientMainTest, FaultInTheLoopIsLoggedEndsTheLoopAndFreesTheGlobalLock)
{
    MakeClient();
    // The stage manager is made so that the pass finds one. The fault comes from the command,
    // which runs before the stage in a pass.
    CAppStageManager::GetInstance();
    FaultCommand* pkFault = new FaultCommand;
    CAppCommandQueue::GetInstance()->Post(0, pkFault);
    m_pkApp->MainLoop(); // returns after the logged fault
    // The queue had taken the command off before running it; the fault skipped its deletion.
    EXPECT_EQ(CAppCommandQueue::GetInstance()->GetQueue(0, 0).GetSize() +
                  CAppCommandQueue::GetInstance()->GetQueue(1, 0).GetSize(),
              0u);
    // The pointer was kept from before the post for this purpose. A command that had ended
    // normally would be the queue's to delete.
    delete pkFault;
    // A depth of 0 and owner 0 mean that no thread holds the lock. If the fault left it held,
    // another thread waiting for it would not get on.
    EXPECT_EQ(CAppGlobalLock::Get().GetDepth(), 0);
    EXPECT_EQ(CAppGlobalLock::Get().GetOwnerThreadID(), 0u);
    bool bLogged = false;
    for (const fs::directory_entry& kEntry : fs::directory_iterator(fs::current_path()))
    {
        const std::string kName = kEntry.path().filename().string();
        // True only when the name begins with "Except_": rfind with start position 0 can match at
        // the front and nowhere else.
        if (kName.rfind("Except_", 0) == 0)
        {
            std::ifstream kIn(kEntry.path());
            std::stringstream kText;
            kText << kIn.rdbuf();
            // The results are joined over the files, so it is enough that one log carries the
            // function's signature, in whichever order the folder is listed.
            bLogged = bLogged || kText.str().find("void CAppClientMain::MainLoop()") != std::string::npos;
        }
    }
    EXPECT_TRUE(bLogged);
}

TEST_F(CAppClientMainTest, ScreenshotsOfOneSecondGetTheirOwnFiles)
{
    // On the offscreen GL device: the recording device keeps no pixels, so it saves no shot (the test used to skip
    // itself there, in every run).
    detail::SetD3D9Backend(detail::D3D9BackendKind::GL);
    NiDX9Renderer::ReleaseDirect3D9();
    // Undoes the GL set-up in its destructor. A failed ASSERT returns from the test at once, and
    // lines at the end of the test would then be skipped; the destructor runs on that way out too,
    // and before TearDown.
    struct RecordingAgain
    {
        // A reference to the fixture's pointer and not a copy, because this object is made while
        // the pointer is still null and has to see the client that MakeClient stores later.
        RecordingClient*& rpkApp;
        ~RecordingAgain()
        {
            // Null when the test left before making its client. In that case there is nothing to
            // terminate, but the backend still has to be switched back.
            if (rpkApp)
            {
                rpkApp->Terminate();
                DestroyClientAndWindowClass(rpkApp);
            }
            NiDX9Renderer::ReleaseDirect3D9();
            NiDX9AdapterCatalog::ReleaseCatalog();
            detail::SetD3D9Backend(detail::D3D9BackendKind::Recording);
        }
    } kRecordingAgain{m_pkApp};
    MakeInstallation(fs::current_path() / "client_install_shots");
    MakeClient();
    // Only the renderer is created. Saving a picture needs a device, but none of the stages or
    // managers that Initialize sets up.
    ASSERT_TRUE(m_pkApp->CreateRenderer());
    m_pkApp->TakeScreenshot();
    const std::string kFirst = m_pkApp->GetLastScreenshotPath();
    m_pkApp->TakeScreenshot();
    const std::string kSecond = m_pkApp->GetLastScreenshotPath();
    ASSERT_FALSE(kFirst.empty());
    ASSERT_FALSE(kSecond.empty());
    EXPECT_NE(kFirst, kSecond);
    // Cuts the four characters of ".jpg", so a first file "shot.jpg" gives "shot" and the second
    // is expected as "shot_1.jpg".
    const std::string kBase = kFirst.substr(0, kFirst.size() - 4);
    // Within the same second the second name is the first one with "_1"; otherwise a new second's name.
    if (kSecond.rfind(kBase, 0) == 0)
    {
        EXPECT_EQ(kSecond, kBase + "_1.jpg");
    }
    for (const std::string& kShot : {kFirst, kSecond})
    {
        std::string kNative = kShot;
        // The client's paths hold backslashes, while the existence check and the removal go
        // through the host's file system.
        for (char& c : kNative)
            c = c == '\\' ? '/' : c;
        EXPECT_TRUE(fs::exists(kNative)) << kNative;
        fs::remove(kNative);
    }
}

namespace
{
// Records where in the idle pass a delayed action runs.
class DelayedTraceServices : public CAppItemSkillServicesStub
{
public:
    // Running a guild-war score action ends in this call, so the log shows when the list ran it.
    // The scores themselves are not looked at.
    void SetGuildWarScores(int32_t, int32_t) override { g_kTrace.push_back("delayed"); }
};
} // namespace

TEST_F(CAppClientMainTest, DelayedActionsRunAfterTheCommandsAndBeforeTheStage)
{
    MakeClient();
    CAppStageManager* pkManager = CAppStageManager::GetInstance();
    CAppStageBase* pkStage = new CAppStageBase;
    ASSERT_TRUE(pkStage->AddState(new PostingState));
    ASSERT_TRUE(pkManager->SetStage(pkStage));
    ASSERT_TRUE(pkManager->ChangeState(0));
    CAppCommandQueue::GetInstance();
    DelayedTraceServices kServices;
    // The services object is a local of the test, so the pointer is taken back with null before
    // the test returns.
    SetItemSkillServices(&kServices);
    CAppDelayedActionList* pkDelayed = CAppDelayedActionList::GetInstance();
    pkDelayed->Init();

    // Done first so that the queue holds a command when the second pass begins. Without it the
    // second pass could not show the order between commands and delayed actions.
    m_pkApp->OnIdle(); // the stage posts a command
    CAppDelayedAction* pkAction = pkDelayed->Create(CAppDelayedActionList::KIND_GUILDWAR_SCORE);
    ASSERT_NE(pkAction, nullptr);
    // A delay of 0 makes the action due at once, so it runs in the very next pass. It is armed
    // before it is pushed, so the list does not see it without a time.
    pkAction->Arm(0.0f);
    pkDelayed->Push(pkAction);
    m_pkApp->OnIdle();
    EXPECT_EQ(pkDelayed->GetPendingCount(), 0u);
    SetItemSkillServices(nullptr);
    CAppDelayedActionList::DestroyInstance();
    // The first "stage" is pass one. Pass two gives the other three entries: the command posted
    // before, the delayed action and the stage again. The pending count of 0 above shows that the
    // action was taken off the list.
    EXPECT_EQ(g_kTrace, (std::vector<std::string>{"stage", "command", "delayed", "stage"}));
}

// The party the party family reports is the one the client answers the world map's radar and the skills' and
// attacks' hostility test with: the list's other members (never the local player), a member leaving, the end.
TEST_F(CAppClientMainTest, ThePartyListAnswersTheWorldMapAndTheSkillChecks)
{
    MakeInstallation(fs::current_path() / "client_install_party");
    MakeClient();
    ASSERT_TRUE(m_pkApp->Initialize("GERMAN"));
    CAppFrameTimer::GetGlobal().Init(60);
    for (int i = 0; i < 5; ++i) // the loading state creates the game's singletons and links on its way
    {
        m_pkApp->OnIdle();
        m_pkApp->Render();
    }
    ASSERT_NE(CAppPartySystem::GetInstancePointer(), nullptr);
    // The local player's object number has to be known before the party list arrives, because that
    // is how the list's own entry for the player is told apart from the other members.
    SetAvatarObjectID(2002);
    CAppObjectBase kAnn(6001, 0), kCid(6002, 0), kStranger(7000, 0), kSelf(2002, 0);
    const CAppWorldMapHooks& kMap = CAppWorldMapHooks::Get();
    CAppItemSkillServices& kSkills = GetItemSkillServices();
    // Starts with a bogus entry 1, so an empty result also proves that GetPartyMembers clears the
    // vector and does not merely add nothing. Sorting makes the comparison independent of the
    // order of the members.
    const auto Members = [&]
    {
        std::vector<std::uint32_t> kIDs = {1};
        kMap.GetPartyMembers(kIDs);
        std::sort(kIDs.begin(), kIDs.end());
        return kIDs;
    };
    // Feeds a message to the network manager as if it had come from the server. The third
    // argument, 11, is the same for all party messages here, and the subtype picks the event: 20
    // for the list, 90 for a member leaving and 134 for the end.
    const auto Dispatch = [](std::int32_t iSubtype, const std::vector<std::uint8_t>& kPayload)
    {
        return CAppNetworkManager::GetInstance()->DispatchMessage(0, 0, 11, iSubtype,
                                                                  reinterpret_cast<const char*>(kPayload.data()),
                                                                  static_cast<std::uint32_t>(kPayload.size()));
    };
    // Before any list arrives the party number is -1, the member list is empty and the hostility
    // side answers no, which is the same state the test expects after the party has ended.
    EXPECT_EQ(kMap.GetPartyID(), -1);
    EXPECT_TRUE(Members().empty());
    EXPECT_FALSE(kSkills.IsPartyMember(&kAnn));

    // The list: loot mode 2, party 55, led by the local player, who is listed with Ann and Cid.
    const auto Member = [](std::uint32_t uiID, const char* pcName)
    { return nettest::PayloadBuilder().U32(uiID).U8(0).Name(pcName).Fill(4).U8(2).U8(1).Fill(2).U8(1).Get(); };
    // The fields are appended in the order they are read: after a leading zero come the loot mode,
    // the party number, the leader and the member count. The count of 3 has to match the member
    // blocks appended after it, and the local player is one of them.
    nettest::PayloadBuilder kList;
    kList.U32(0).U32(2).U32(55).U32(2002).U8(3);
    for (const nettest::Bytes& kMember : {Member(2002, "Bob"), Member(6001, "Ann"), Member(6002, "Cid")})
        kList.Append(kMember);
    ASSERT_TRUE(Dispatch(20, kList.Get()));
    EXPECT_EQ(kMap.GetPartyID(), 55);
    // Three members were listed and two come back: 2002 is the local player and is left out.
    EXPECT_EQ(Members(), (std::vector<std::uint32_t>{6001, 6002}));
    // The world map's party markers take the same members with their names.
    std::vector<CAppMapPartyMember> kRecords;
    kMap.GetPartyMemberRecords(kRecords);
    ASSERT_EQ(kRecords.size(), 2u);
    // The records are compared by position without sorting, so they are expected in the order of
    // the list, Ann before Cid.
    EXPECT_EQ(kRecords[0].m_uiID, 6001u);
    EXPECT_EQ(kRecords[0].m_kName, "Ann");
    EXPECT_EQ(kRecords[1].m_kName, "Cid");
    // The client is in its login stage: neither the port nor the ocean.
    EXPECT_FALSE(kMap.IsPortStage());
    EXPECT_FALSE(kMap.IsOceanStage());
    // The world map asks by number and the skills by object, and both have to agree for each of
    // the four. The local player's own object counts as no party member on either side.
    for (const auto& [pkObject, bMember] :
         {std::pair{&kAnn, true}, std::pair{&kCid, true}, std::pair{&kStranger, false}, std::pair{&kSelf, false}})
    {
        EXPECT_EQ(kMap.IsPartyMember(pkObject->GetObjectID()), bMember) << pkObject->GetObjectID();
        EXPECT_EQ(kSkills.IsPartyMember(pkObject), bMember) << pkObject->GetObjectID();
    }
    // A missing target is a plain no, so the skill checks may ask without testing the pointer
    // first.
    EXPECT_FALSE(kSkills.IsPartyMember(nullptr));

    // Cid leaves; then the party ends.
    ASSERT_TRUE(Dispatch(90, nettest::PayloadBuilder().U32(6002).U32(0).Get()));
    // Only Cid's number is gone. Ann stays a member on the skill side, so a leave message removes
    // one entry and does not rebuild or drop the party.
    EXPECT_EQ(Members(), (std::vector<std::uint32_t>{6001}));
    EXPECT_FALSE(kMap.IsPartyMember(6002));
    EXPECT_FALSE(kSkills.IsPartyMember(&kCid));
    EXPECT_TRUE(kSkills.IsPartyMember(&kAnn));
    // This message has no content, so its length is 0. Afterwards the party number is back at -1
    // and Ann is no member any more.
    ASSERT_TRUE(Dispatch(134, {}));
    EXPECT_EQ(kMap.GetPartyID(), -1);
    EXPECT_TRUE(Members().empty());
    EXPECT_FALSE(kMap.IsPartyMember(6001));
    EXPECT_FALSE(kSkills.IsPartyMember(&kAnn));
    // The object number is global and TearDown does not touch it. It is set to all bits set, which
    // means no avatar, so a later test does not inherit player 2002.
    SetAvatarObjectID(static_cast<std::uint32_t>(-1));
    m_pkApp->Terminate();
}

// The demo installation holds, for every player character record, the party picture that the level trial's
// result window reads from the user actor folder (the best party of the demo server is of classes 0-2), at least
// as large as the window's picture controls.
TEST(ClientInstallationTest, EveryPlayerCharacterHasThePartyPictureTheResultWindowReads)
{
    // This test has no fixture, so it sets up the path manager, the registries and the tables
    // itself and removes them at its end. No client and no window are needed to read the resource
    // tables.
    CAppPathManager::Create();
    g_pkAppPathManager->m_iRegion = 2;
    g_pkAppPathManager->BuildFromModuleFileName(TestPath("GAMECLIENT_PATH").c_str());
    CreateDataRegistries();
    ASSERT_TRUE(CAppDataTableManager::GetInstance()->LoadCharacterResTables());
    std::vector<std::uint32_t> kRecords;
    for (std::uint8_t ucGender = 0; ucGender < 2; ++ucGender)
    {
        for (std::uint8_t ucClass = 0; ucClass < 5; ++ucClass)
        {
            // Five classes for each gender, so class 2 of gender 1 is record 7 and the records run
            // from 0 to 9.
            const std::uint32_t uiRecord = ucClass + 5u * ucGender;
            // Not every combination has to exist in the tables. A missing record is passed over
            // and left out of the list, so the check at the end can tell that the loop really
            // looked at something.
            if (!CAppDataTableManager::GetInstance()->GetPlayerResRecord(static_cast<std::uint16_t>(uiRecord)))
                continue;
            kRecords.push_back(uiRecord);
            std::string kFile = CAppLevelTrialSystem::GetPartyFaceFile(ucClass, ucGender);
            ASSERT_FALSE(kFile.empty()) << uiRecord;
            // Asked through the engine's own file layer, with the path as the game would use it.
            // Only after this is the path converted for the standard stream that reads the header.
            EXPECT_TRUE(NiEngineFile::Exists(kFile.c_str())) << kFile;
            // The PNG signature, then the header chunk's width and height (big-endian).
            std::replace(kFile.begin(), kFile.end(), '\\', '/');
            std::ifstream kStream(kFile, std::ios::binary);
            // 24 bytes reach exactly to the end of the height: 8 of signature, 4 of chunk length,
            // 4 of chunk type, then 4 each of width and height. They start as zeros, so a missing
            // or very short file fails the signature check.
            std::uint8_t aucHeader[24] = {};
            kStream.read(reinterpret_cast<char*>(aucHeader), sizeof aucHeader);
            ASSERT_EQ(std::memcmp(aucHeader, "\x89PNG\r\n\x1a\n", 8), 0) << kFile;
            // Puts four bytes together with the highest first. The bytes 00 00 00 2C at offset 16
            // give a width of 44. Each byte is widened to 32 bits before the shift so that its
            // high bits are not lost.
            const auto BigEndian = [&](std::size_t stAt)
            {
                return std::uint32_t(aucHeader[stAt]) << 24 | std::uint32_t(aucHeader[stAt + 1]) << 16 |
                       std::uint32_t(aucHeader[stAt + 2]) << 8 | aucHeader[stAt + 3];
            };
            // Width at offset 16 and height at offset 20 are each at least 44; a larger picture
            // passes as well.
            EXPECT_GE(BigEndian(16), 44u) << kFile;
            EXPECT_GE(BigEndian(20), 44u) << kFile;
        }
    }
    // The loop above skips records that are missing, so with empty tables it would pass without
    // checking a picture. These three records, classes 0 to 2 of gender 0, therefore have to be
    // among those it went through.
    for (std::uint32_t uiRecord : {0u, 1u, 2u})
        EXPECT_NE(std::find(kRecords.begin(), kRecords.end(), uiRecord), kRecords.end()) << uiRecord;
    // Removed in the opposite order of their making: the tables, then the registries, then the
    // paths.
    DestroyDataTableSingletons();
    DestroyDataRegistries();
    CAppPathManager::Destroy();
}
