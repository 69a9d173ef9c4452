// The entry into the world: the login stage's exit state (layouts once per run, binding every entry, icon-set
// types, the stage change by map type posted once in the second update) and the town stage's loading state
// (progress, the map-ready report by entry mode, completion with the avatar, the box when it cannot finish).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "AppGameAccessors.h"
#include "CAppAreaNameMessage.h"
#include "CAppCommandQueue.h"
#include "CAppDataRegistry.h"
#include "CAppEffectManager.h"
#include "CAppEnvironmentSoundManager.h"
#include "CAppExitLoginState.h"
#include "CAppLevelTrialSystem.h"
#include "CAppMainActorHud.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppMapLoader.h"
#include "CAppNetworkManager.h"
#include "CAppObjectRegistry.h"
#include "CAppPathManager.h"
#include "CAppPosMsgProtocolManager.h"
#include "CAppQuickSlotSystem.h"
#include "CAppRadarSystem.h"
#include "CAppSceneManager.h"
#include "CAppSoundManager.h"
#include "CAppSplashImage.h"
#include "CAppStageManager.h"
#include "CAppStringTable.h"
#include "CAppTargetInfoSystem.h"
#include "CAppTownIdleState.h"
#include "CAppTownLoadingState.h"
#include "CAppTownStage.h"
#include "CAppUIManager.h"
#include "CTimerCommandMgr.h"
#include "CmdChangeStage.h"
#include "NetworkTestSupport.h"
#include "NiNode.h"
#include "StageTestSupport.h"
#include "UIIconSet.h"
#include "UIObjectBase.h"
#include "winbase.h"

namespace fs = std::filesystem;

namespace
{
// One form per layer; the top-most one holds an icon set, an icon array and a plain form named like icon sets.
const char* const TOPMOST_XML = R"(<?xml version="1.0" encoding="euc-kr" ?>
<class name="UIForm">
    <BaseInfo id="UID_TOPMOST_FORM" ltwh="0, 0, 100, 100" show="TRUE" />
    <class name="UIIconSet"><BaseInfo id="UID_CHARINVEN_ICONSET" ltwh="0, 0, 40, 40" />
        <RectInfo ltwh="0, 0, 32, 32" /><IconSizeInfo size="30" /></class>
    <class name="UIIconArray"><BaseInfo id="UID_BANKPUBLICINVEN_ICONARRAY" ltwh="0, 40, 40, 40" />
        <IconArrayInfo column="2" row="1" /><IconSizeInfo size="32" /></class>
    <class name="UIForm"><BaseInfo id="UID_SHIPGUN_ICONSET" ltwh="40, 0, 40, 40" /></class>
</class>
)";

int s_iBindRuns = 0;

struct PostedStage
{
    int32_t m_iType;
    int32_t m_iState;
    std::string m_kArgument;
};

// The stage changes posted to lane 0 since the last call, taken out of the queue and deleted unrun.
std::vector<PostedStage> TakePostedStages()
{
    CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstance();
    std::vector<PostedStage> kPosted;
    auto& kLane = const_cast<NiTQueue<CAppCommandBase*>&>(pkQueue->GetQueue(pkQueue->GetWriteIndex(), 0));
    while (CAppCommandBase* pkCommand = kLane.Remove())
    {
        if (const CmdChangeStage* pkChange = NiCastTo<CmdChangeStage>(pkCommand))
            kPosted.push_back({pkChange->GetStageType(), pkChange->GetStateID(), pkChange->GetArgument()});
        delete pkCommand;
    }
    return kPosted;
}
} // namespace

class EnterWorldStatesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_kRoot = fs::temp_directory_path() / ("enter_world_" + std::to_string(GetCurrentProcessId()));
        fs::create_directories(m_kRoot / "Xml");
        WriteLayouts("");
        CAppPathManager::Create();
        std::snprintf(g_pkAppPathManager->m_szUIXmlPath, CAppPathManager::PATH_SIZE, "%s/",
                      (m_kRoot / "Xml").string().c_str());
        CreateDataRegistries();
        UIObjectBase::SetScreenSize(1024, 768);
        CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstance();
        const struct
        {
            const char* m_pcCode;
            int32_t m_iType;
        } akMaps[] = {{"tn0", 0}, {"tn1", 1}, {"dg2", 2}, {"sea3", 3}, {"p4", 4}, {"p5", 5}, {"pw6", 6}, {"x7", 7}};
        for (int32_t i = 0; i < 8; ++i)
            pkMaps->AddRecord(new CAppMapInfo(100 + i, akMaps[i].m_iType, akMaps[i].m_pcCode));
        s_iBindRuns = 0;
        CAppExitLoginState::SetBindStep(0, [] { ++s_iBindRuns; });
    }
    void TearDown() override
    {
        CAppExitLoginState::SetBindStep(0, nullptr);
        CAppCommandQueue::GetInstance()->Clear();
        CAppMainActorHud::Reset();
        CAppStageManager::DestroyInstance();
        CAppObjectRegistry::DestroyInstance();
        CAppMapLoader::DestroyInstance();
        // Loading a map made the scene manager; it removes its data items, so it goes before the registries.
        CAppSceneManager::DestroyInstance();
        CAppMapInfoTable::DestroyInstance();
        // The town loading made the scene manager, whose items go with the registries.
        CAppSceneManager::DestroyInstance();
        CAppSplashImage::DestroyInstance();
        CAppCommandQueue::DestroyInstance();
        CAppNetworkManager::Destroy();
        CAppStringTable::DestroyInstance();
        DestroyLoginScreenUI();
        UIObjectBase::SetScreenSize(0, 0);
        // The idle states made the radar, whose area item goes with the registries.
        CAppRadarSystem::DestroyInstance();
        // The loading's controls step made the target info system, which holds data items: left behind, a later
        // test's registries would leave it pointing at deleted items.
        CAppTargetInfoSystem::DestroyInstance();
        DestroyDataRegistries();
        CAppPathManager::Destroy();
        std::error_code kIgnored;
        fs::remove_all(m_kRoot, kIgnored);
    }
    // The four game layouts; the extra id goes into the top-most one.
    void WriteLayouts(const std::string& kExtraID)
    {
        std::string kTopMost = TOPMOST_XML;
        if (!kExtraID.empty())
            kTopMost += "<class name=\"UIForm\"><BaseInfo id=\"" + kExtraID + "\" ltwh=\"0, 0, 10, 10\" /></class>\n";
        std::ofstream(m_kRoot / "Xml" / "GameUIInclude_TopMost.xml") << kTopMost;
        const char* apcOthers[] = {"Top", "Middle", "Bottom"};
        for (const char* pcName : apcOthers)
            std::ofstream(m_kRoot / "Xml" / (std::string("GameUIInclude_") + pcName + ".xml"))
                << "<class name=\"UIForm\"><BaseInfo id=\"UID_" << pcName
                << "_FORM\" ltwh=\"0, 0, 10, 10\" /></class>\n";
    }
    // Enters the exit state for a character on the map code and runs two updates.
    std::vector<PostedStage> EnterWith(const char* pcMapCode, CAppExitLoginState& kState, int iUpdates = 2)
    {
        CAppMainActorHud::SetMapName(pcMapCode);
        kState.EnterState();
        for (int i = 0; i < iUpdates; ++i)
            kState.Update(0.0f, 0.1f);
        return TakePostedStages();
    }

    fs::path m_kRoot;
    nettest::RecordingBoxes m_kBoxes;
};

TEST_F(EnterWorldStatesTest, MapTypesChooseTheWorldStageAndOnlyThoseWithAStagePost)
{
    const struct
    {
        const char* m_pcCode;
        int32_t m_iStage; // -1: nothing posted, the closing box shown
    } akCases[] = {{"tn0", 1}, {"tn1", 1}, {"dg2", 1}, {"sea3", 3}, {"p4", -1},
                   {"p5", -1}, {"pw6", 7}, {"x7", -1}, {"none", -1}};
    for (const auto& kCase : akCases)
    {
        CAppExitLoginState kState;
        m_kBoxes.m_kShown.clear();
        const std::vector<PostedStage> kPosted = EnterWith(kCase.m_pcCode, kState);
        EXPECT_EQ(CAppStageManager::GetInstance()->GetEntryMode(), 0);
        if (kCase.m_iStage < 0)
        {
            EXPECT_TRUE(kPosted.empty()) << kCase.m_pcCode;
            ASSERT_EQ(m_kBoxes.m_kShown.size(), 1u) << kCase.m_pcCode;
            EXPECT_EQ(m_kBoxes.m_kShown[0].m_kCommand, "CID_EXITCLIENT");
            EXPECT_EQ(m_kBoxes.m_kShown[0].m_kText, "ERR_CLOSEFROMSERVER");
            continue;
        }
        ASSERT_EQ(kPosted.size(), 1u) << kCase.m_pcCode;
        EXPECT_EQ(kPosted[0].m_iType, kCase.m_iStage) << kCase.m_pcCode;
        EXPECT_EQ(kPosted[0].m_iState, 0);
        EXPECT_EQ(kPosted[0].m_kArgument, std::string("map_") + kCase.m_pcCode);
        EXPECT_TRUE(m_kBoxes.m_kShown.empty());
    }
}

TEST_F(EnterWorldStatesTest, TwoEntriesLoadTheLayoutsOnceBindTwiceAndPostOnceEachInTheSecondUpdate)
{
    CAppExitLoginState kState;
    CAppMainActorHud::SetMapName("tn0");
    kState.EnterState();
    kState.Update(0.0f, 0.1f);
    EXPECT_TRUE(TakePostedStages().empty()); // the first update only shows the loading picture
    EXPECT_EQ(s_iBindRuns, 0);
    kState.Update(0.0f, 0.1f);
    EXPECT_EQ(TakePostedStages().size(), 1u);
    EXPECT_EQ(s_iBindRuns, 1);
    for (int i = 0; i < 3; ++i)
        kState.Update(0.0f, 0.1f);
    EXPECT_TRUE(TakePostedStages().empty()); // later updates only count
    EXPECT_EQ(kState.GetUpdateCount(), 5);

    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    ASSERT_NE(pkUI->FindObject("UID_TOPMOST_FORM"), nullptr);
    ASSERT_NE(pkUI->FindObject("UID_Bottom_FORM"), nullptr);
    auto* pkIconSet = NiCastTo<UIIconSet>(pkUI->FindObject("UID_CHARINVEN_ICONSET"));
    auto* pkIconArray = NiCastTo<UIIconSet>(pkUI->FindObject("UID_BANKPUBLICINVEN_ICONARRAY"));
    ASSERT_NE(pkIconSet, nullptr);
    ASSERT_NE(pkIconArray, nullptr);
    EXPECT_EQ(pkIconSet->GetIconSetType(), 2);
    EXPECT_EQ(pkIconArray->GetIconSetType(), 28);
    EXPECT_EQ(NiCastTo<UIIconSet>(pkUI->FindObject("UID_SHIPGUN_ICONSET")), nullptr);

    // Back from the world and in again: the layouts stay as loaded, the systems bind again.
    WriteLayouts("UID_RELOADED");
    pkIconSet->SetIconSetType(0);
    EXPECT_EQ(EnterWith("tn1", kState).size(), 1u);
    EXPECT_EQ(pkUI->FindObject("UID_RELOADED"), nullptr);
    EXPECT_EQ(s_iBindRuns, 2);
    EXPECT_EQ(pkIconSet->GetIconSetType(), 2);
}

TEST_F(EnterWorldStatesTest, TownLoadingFillsTheBarReportsByEntryModeAndEndsWithTheAvatar)
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::Create();
    ASSERT_NE(pkNetwork, nullptr);
    auto* pkPos = static_cast<CAppPosMsgProtocolManager*>(pkNetwork->GetProtocolManager(5));
    ASSERT_NE(pkPos, nullptr);
    CAppStageManager* pkStages = CAppStageManager::GetInstance();

    // Entry from the character selection: the bar is full after ten updates; without an avatar the state waits.
    pkStages->SetEntryMode(0);
    CAppTownLoadingState kState("map_tn0");
    kState.EnterState();
    EXPECT_EQ(pkStages->GetWorldType(), eWorldLand);
    CAppSplashImage* pkSplash = CAppSplashImage::GetInstance();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(kState.Update(0.0f, 0.1f), eIdleState);
    EXPECT_FLOAT_EQ(pkSplash->GetProgress(), 1.0f);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(kState.Update(0.0f, 0.1f), eIdleState);
    EXPECT_EQ(pkPos->GetMapReadyFlag(), 0); // mode 0 reports through the lobby family
    // The avatar arrives: the next update finishes into the idle state.
    CAppMainActorHud::SetAvatarID(77);
    ASSERT_NE(CAppMainActorHud::CreateLandAvatar(), nullptr);
    EXPECT_EQ(kState.Update(0.0f, 0.1f), eChangeState);
    EXPECT_EQ(kState.GetNextStateID(), 1);
    EXPECT_FLOAT_EQ(pkSplash->GetProgress(), 1.0f);
    kState.ExitState();

    // Landing (mode 2): step 10 sets the ready flag; the avatar is placed at the saved position and registered.
    CAppMainActorHud::Reset();
    pkStages->SetEntryMode(2);
    CAppMainActorHud::SetAvatarID(78);
    CAppMainActorHud::SetSavedPosition(NiVector3(30.0f, 40.0f, 0.0f));
    CAppTownLoadingState kLanding("map_tn0");
    kLanding.EnterState();
    eUpdateState eResult = eIdleState;
    for (int i = 0; i < 12 && eResult == eIdleState; ++i)
        eResult = kLanding.Update(0.0f, 0.1f);
    EXPECT_EQ(eResult, eChangeState);
    EXPECT_EQ(kLanding.GetStep(), 12); // steps 0 to 11
    EXPECT_EQ(pkPos->GetMapReadyFlag(), 1);
    ASSERT_NE(GetAvatar(), nullptr);
    EXPECT_EQ(CAppObjectRegistry::GetInstance()->GetObject(78), GetAvatar());
    kLanding.ExitState();
    EXPECT_TRUE(m_kBoxes.m_kShown.empty());

    // An entry mode the town is not entered in, and a missing avatar after a minute, show the closing box once.
    for (int32_t iMode : {1, 0})
    {
        CAppMainActorHud::Reset();
        m_kBoxes.m_kShown.clear();
        pkStages->SetEntryMode(iMode);
        CAppTownLoadingState kStuck("map_tn0");
        kStuck.EnterState();
        for (int i = 0; i < 700; ++i)
            EXPECT_EQ(kStuck.Update(0.0f, 0.1f), eIdleState);
        ASSERT_EQ(m_kBoxes.m_kShown.size(), 1u) << iMode;
        EXPECT_EQ(m_kBoxes.m_kShown[0].m_kCommand, "CID_EXITCLIENT");
        kStuck.ExitState();
    }
}

TEST_F(EnterWorldStatesTest, TownLoadingArmsTheAreaNamesInStepFiveAndTurnsTheBarToLandInStepSix)
{
    // Landing from the sea: the area-name message was cleared when the sea was left, the bar shows its sea page.
    CAppAreaNameMessage* pkAreaName = CAppAreaNameMessage::GetInstance();
    pkAreaName->ClearFlags();
    CAppQuickSlotSystem* pkBar = new CAppQuickSlotSystem((m_kRoot / "QuickSlot.ini").string().c_str());
    pkBar->SetMode(CAppQuickSlotSystem::MODE_SEA);
    CAppStageManager::GetInstance()->SetEntryMode(0);
    CAppTownLoadingState kState("map_tn0");
    kState.EnterState();
    for (int i = 0; i < 10; ++i)
    {
        kState.Update(0.0f, 0.1f);
        // Armed, an area name shows at once instead of waiting for the idle state.
        EXPECT_EQ(pkAreaName->IsReady(), i >= 5) << i;
        EXPECT_EQ(pkBar->GetMode(), i >= 6 ? CAppQuickSlotSystem::MODE_LAND : CAppQuickSlotSystem::MODE_SEA) << i;
    }
    kState.ExitState();
    CAppQuickSlotSystem::DestroyInstance();
    CAppAreaNameMessage::DestroyInstance();
}

TEST_F(EnterWorldStatesTest, EnteringTheWorldQueuesTheCharactersMapSound)
{
    CAppSoundManager* pkSound = CAppSoundManager::GetInstance();
    CAppMapLoader::GetInstance();
    CAppExitLoginState kState;
    EnterWith("tn1", kState);
    EXPECT_STREQ(pkSound->GetSoundMapName().GetText(), "map_tn1");
    CAppSoundManager::DestroyInstance();
    CAppEnvironmentSoundManager::DestroyInstance();
}

TEST_F(EnterWorldStatesTest, TownLoadingDropsTheSeasEffectsKeepsTheLandsAndEndsTheLevelTrialOffTheTower)
{
    ASSERT_NE(CAppNetworkManager::Create(), nullptr);
    CAppStageManager* pkStages = CAppStageManager::GetInstance();
    pkStages->SetEntryMode(2);
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstance();
    CAppLevelTrialSystem* pkTrial = CAppLevelTrialSystem::GetInstance();
    // Loads from the sea and from land, with and without the trial, onto a tower floor and elsewhere.
    struct Case
    {
        int32_t m_iWorldFrom;
        const char* m_pcMap;
        bool m_bTrialBefore;
        bool m_bTrialAfter;
        std::size_t m_stModelsAfterEnter;
    };
    const Case akCases[] = {
        {eWorldSea, "map_at01", true, true, 0},
        {eWorldLand, "map_tn0", true, false, 1},
        {eWorldLand, "xmap_at01", true, false, 1},
        {eWorldSeaTutorial, "map_at02", false, false, 0},
    };
    for (const Case& kCase : akCases)
    {
        pkEffects->ClearModelCache();
        pkEffects->AddModel("cannon_sea.nif", new NiNode);
        pkStages->SetWorldType(kCase.m_iWorldFrom);
        if (kCase.m_bTrialBefore)
            pkTrial->SendEnter();
        CAppTownLoadingState kState(kCase.m_pcMap);
        kState.EnterState();
        EXPECT_EQ(pkEffects->GetModelCount(), kCase.m_stModelsAfterEnter) << kCase.m_pcMap;
        // Step 8 keeps only what the land's preload list names (empty here).
        pkEffects->AddModel("left_over.nif", new NiNode);
        for (int i = 0; i < 9; ++i)
            kState.Update(0.0f, 0.1f);
        EXPECT_EQ(pkEffects->GetModelCount(), 0u) << kCase.m_pcMap;
        kState.ExitState();
        EXPECT_EQ(pkTrial->IsReserved(), kCase.m_bTrialAfter) << kCase.m_pcMap;
        pkTrial->CloseReserve();
    }
    CAppLevelTrialSystem::DestroyInstance();
    CAppEffectManager::DestroyInstance();
}

TEST_F(EnterWorldStatesTest, TheLobbyReservationShowsWhileTakingPartAndLeavingTheTowerStopsTheExitCountdown)
{
    ASSERT_NE(CAppNetworkManager::Create(), nullptr);
    std::ofstream(m_kRoot / "Xml" / "Reserve.xml")
        << "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n<class name=\"UIForm\"><BaseInfo "
           "id=\"UID_RESERVELOBBY\" ltwh=\"0, 0, 10, 10\" show=\"FALSE\" /></class>\n";
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    ASSERT_TRUE(pkUI->LoadLayout((m_kRoot / "Xml" / "Reserve.xml").string().c_str(), 0));
    UIObjectBase* pkReserve = pkUI->FindObject("UID_RESERVELOBBY");
    ASSERT_NE(pkReserve, nullptr);
    CTimerCommandMgr* pkTimers = CTimerCommandMgr::GetInstance();
    const auto Running = [&](const char* pcName)
    {
        const std::int32_t iID = pkTimers->FindTimerID(pcName);
        for (std::int32_t i = 0; i < pkTimers->GetCount(); ++i)
            if (pkTimers->GetAt(i) && pkTimers->GetAt(i)->GetTimerID() == iID)
                return true;
        return false;
    };
    pkTimers->Add(new CTimerCommand, "TCID_ACCEPT", 0.0f, 90.0f);
    pkTimers->Add(new CTimerCommand, "TCID_EXIT", 0.0f, 300.0f);

    // Outside the trial, ending it touches neither the countdown nor the button.
    CAppLevelTrialSystem* pkTrial = CAppLevelTrialSystem::GetInstance();
    pkReserve->SetShow(true);
    pkTrial->CloseReserve();
    EXPECT_TRUE(Running("TCID_EXIT"));
    EXPECT_TRUE(pkReserve->IsShow());
    pkReserve->SetShow(false);

    pkTrial->SendEnter();
    EXPECT_TRUE(pkReserve->IsShow());
    CAppStageManager::GetInstance()->SetEntryMode(2);
    // The next floor keeps the trial; a map off the tower ends it.
    for (const char* pcMap : {"map_at02", "map_tn0"})
    {
        CAppTownLoadingState kState(pcMap);
        kState.EnterState();
        kState.ExitState();
    }
    EXPECT_FALSE(pkTrial->IsReserved());
    EXPECT_FALSE(pkReserve->IsShow());
    EXPECT_FALSE(Running("TCID_EXIT"));
    EXPECT_TRUE(Running("TCID_ACCEPT"));
    CTimerCommandMgr::DestroyInstance();
    CAppLevelTrialSystem::DestroyInstance();
}

TEST_F(EnterWorldStatesTest, TheTownStageHasItsFourStatesAndTheTowerTestLooksAtTheStartOnly)
{
    CAppTownStage kStage("map_tn0");
    ASSERT_TRUE(kStage.CreateStates());
    ASSERT_EQ(kStage.GetStateCount(), 4u);
    EXPECT_STREQ(NiCastTo<CAppTownLoadingState>(kStage.FindState(0))->GetMapName(), "map_tn0");
    EXPECT_NE(NiCastTo<CAppTownIdleState>(kStage.FindState(1)), nullptr);
    EXPECT_EQ(kStage.GetStageID(), 1);
    EXPECT_TRUE(CAppTownLoadingState::IsTowerMap("map_at01"));
    EXPECT_FALSE(CAppTownLoadingState::IsTowerMap("xmap_at01"));
    EXPECT_FALSE(CAppTownLoadingState::IsTowerMap("map_a"));
    // The stage manager builds it for stage type 1.
    CAppStageBase* pkCreated = CAppStageManager::GetInstance()->CreateStage(1, 0, "map_tn1");
    ASSERT_NE(NiCastTo<CAppTownStage>(pkCreated), nullptr);
    EXPECT_STREQ(static_cast<CAppTownStage*>(pkCreated)->GetArgument(), "map_tn1");
    delete pkCreated;
}
