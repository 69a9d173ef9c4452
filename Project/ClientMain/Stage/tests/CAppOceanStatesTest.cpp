// The ocean stage: its wake kind and shared data, the loading state's steps, report by entry mode and placing or
// building the avatar ship, the idle state's view distance, forms, camera offset and keys by authority level, and
// the exit state's one post in its second update and its tear-down.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AppGameAccessors.h"
#include "CAppActorManager.h"
#include "CAppAvatarActor.h"
#include "CAppAvatarShip.h"
#include "CAppCameraManager.h"
#include "CAppCombatServicesStub.h"
#include "CAppCommandManager.h"
#include "CAppCommandQueue.h"
#include "CAppDataRegistry.h"
#include "CAppEffectManager.h"
#include "CAppFogManager.h"
#include "CAppHotKeySystem.h"
#include "CAppKeyMapTable.h"
#include "CAppLoginSystem.h"
#include "CAppMainActorHud.h"
#include "CAppMapInfoTable.h"
#include "CAppMapLoader.h"
#include "CAppNetworkManager.h"
#include "CAppObjectRegistry.h"
#include "CAppOceanExitState.h"
#include "CAppOceanIdleState.h"
#include "CAppOceanLoadingState.h"
#include "CAppOceanStage.h"
#include "CAppOceanSystem.h"
#include "CAppOceanTutorialExitState.h"
#include "CAppOceanTutorialIdleState.h"
#include "CAppOceanTutorialLoadingState.h"
#include "CAppOceanTutorialStage.h"
#include "CAppOceanTutorialSystem.h"
#include "CAppPathManager.h"
#include "CAppPosMsgProtocolManager.h"
#include "CAppQuickSlotSystem.h"
#include "CAppRadarSystem.h"
#include "CAppSailSprayEffect.h"
#include "CAppShipControlHud.h"
#include "CAppShipObjectManager.h"
#include "CAppShipStatusWindow.h"
#include "CAppSplashImage.h"
#include "CAppStageManager.h"
#include "CAppTargetCamera.h"
#include "CAppUIManager.h"
#include "CAppWaterManager.h"
#include "CAppWorldLight.h"
#include "CAppWorldStateHooks.h"
#include "EffectFixtures.h"
#include "FxSailFoam.h"
#include "FxSailSpray2.h"
#include "NetworkTestSupport.h"
#include "NiEngineAlloc.h"
#include "NiNode.h"
#include "NiTriShape.h"
#include "StageTestSupport.h"
#include "UIForm.h"
#include "UIObjectBase.h"
#include "Win32WindowDetail.h"
#include "winbase.h"
#include "winuser_msg.h"
#include "winuser_vk.h"

namespace fs = std::filesystem;

namespace
{
// The sea and land forms the idle state shows or hides, the ship info view with its party battle button, and the
// game-master forms.
const char* const SEA_FORMS_XML = R"(<?xml version="1.0" encoding="euc-kr" ?>
<class name="UIForm"><BaseInfo id="UID_CHARINFOVIEW" ltwh="0, 0, 10, 10" show="TRUE" /></class>
<class name="UIForm"><BaseInfo id="UID_SHIPINFOVIEW" ltwh="0, 0, 10, 10" show="FALSE" />
    <class name="UIButton"><BaseInfo id="UID_SHIP_PARTYBATTLE_CBT" ltwh="0, 0, 5, 5" show="TRUE" /></class>
</class>
<class name="UIForm"><BaseInfo id="UID_SHIPCONTROL_VIEW" ltwh="0, 0, 10, 10" show="FALSE" /></class>
<class name="UIForm"><BaseInfo id="UID_MINIMAP_SAILDAY1" ltwh="0, 0, 10, 10" show="FALSE" /></class>
<class name="UIForm"><BaseInfo id="UID_KEYMAP_VIEW" ltwh="0, 0, 10, 10" show="TRUE" /></class>
<class name="UIForm"><BaseInfo id="UID_GMITEMCALL_VIEW" ltwh="0, 0, 10, 10" show="FALSE" /></class>
<class name="UIForm"><BaseInfo id="UID_PCBUFFINFO_VIEW" ltwh="0, 0, 10, 10" show="TRUE" /></class>
)";

// "CID_SENDSEATOPORT", told apart from the form toggles by its class.
class SeaToPortCommand : public ArgumentCommand
{
    AppDeclareCommand(SeaToPortCommand, ArgumentCommand)
};

// The two ship keys' commands, told apart by their classes.
class BattleModeCommand : public ArgumentCommand
{
    AppDeclareCommand(BattleModeCommand, ArgumentCommand)
};

class ShipModeCommand : public ArgumentCommand
{
    AppDeclareCommand(ShipModeCommand, ArgumentCommand)
};

std::vector<std::string> g_kOceanChat;
int g_iRightButtons = 0;

// Combat services whose ship carries a rammer of size S.
class ShipLetterServices : public CAppCombatServicesStub
{
public:
    bool RunDeferredKey() override { return false; }
    bool RunDeferredWeaponSet() override { return false; }
    bool GetShipWeaponLetters(char& cKind, char& cSize) override
    {
        cKind = 'R';
        cSize = 'S';
        return true;
    }
};

// A stage whose states are all refused.
class RefusingOceanStage : public CAppOceanStage
{
public:
    RefusingOceanStage() : CAppOceanStage("map_sea1") {}
    bool AddState(CAppStageStateBase*) override { return false; }
};

// A triangle reaching fRadius from the origin, so the node's bound has about that radius.
NiTriShape* Triangle(float fRadius)
{
    auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * 3));
    pkVertices[0] = NiVector3(-fRadius, 0.0f, 0.0f);
    pkVertices[1] = NiVector3(fRadius, 0.0f, 0.0f);
    pkVertices[2] = NiVector3(0.0f, fRadius, 0.0f);
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(sizeof(std::uint16_t) * 3));
    pusList[0] = 0;
    pusList[1] = 1;
    pusList[2] = 2;
    return new NiTriShape(3, pkVertices, nullptr, nullptr, nullptr, 0, 0, 1, pusList);
}

class OceanStatesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_kRoot = fs::temp_directory_path() / ("ocean_states_" + std::to_string(GetCurrentProcessId()));
        fs::create_directories(m_kRoot / "Xml");
        std::ofstream(m_kRoot / "Xml" / "SeaForms.xml") << SEA_FORMS_XML;
        CAppPathManager::Create();
        std::snprintf(g_pkAppPathManager->m_szDevDataSettingFile, CAppPathManager::PATH_SIZE, "%s",
                      (m_kRoot / "DevDataSetting.ini").string().c_str());
        CreateDataRegistries();
        UIObjectBase::SetScreenSize(1024, 768);
        CAppCommandManager::Create();
        RegisterCommand("CID_UITOGGLEVISIBLE", new ArgumentCommand);
        RegisterCommand("CID_SENDSEATOPORT", new SeaToPortCommand);
        CAppLoginSystem::GetInstance();
        g_kOceanChat.clear();
        g_iRightButtons = 0;
        CAppWorldStateHooks& kHooks = CAppWorldStateHooks::Get();
        kHooks.m_pfnRecvChat = [](int32_t iKind, const char* pcText, const char*)
        { g_kOceanChat.push_back(std::to_string(iKind) + " " + pcText); };
        kHooks.m_pfnRightButton = [](HWND, UINT, WPARAM, LPARAM)
        {
            ++g_iRightButtons;
            return false;
        };
    }
    void TearDown() override
    {
        ReleaseKeys();
        CAppWorldStateHooks::Get() = CAppWorldStateHooks();
        CAppOceanIdleState::SetStepObserver(nullptr);
        CAppMainActorHud::Reset();
        SetAvatar(nullptr);
        CAppOceanStage::SetSailWakeKind(CAppOceanStage::eWakeFoam);
        FxSailFoam::ReleaseSharedData();
        CAppSailSprayEffect::ReleaseStatics();
        FxSailSpray2::ReleaseSharedData();
        CAppShipBase::SetSailWakeFactory(nullptr);
        CAppCommandQueue::GetInstance()->Clear();
        CAppCommandQueue::DestroyInstance();
        CAppStageManager::DestroyInstance();
        CAppShipObjectManager::DestroyInstance();
        CAppActorManager::DestroyInstance();
        CAppObjectRegistry::DestroyInstance();
        CAppShipControlHud::DestroyInstance();
        // The loading state's control step made the ship status window, whose items go with the registries.
        CAppShipStatusWindow::DestroyInstance();
        CAppOceanSystem::DestroyInstance();
        CAppHotKeySystem::DestroyInstance();
        CAppCameraManager::DestroyInstance();
        CAppFogManager::DestroyInstance();
        CAppMapLoader::DestroyInstance();
        // Loading a map made the map table, whose items go with the registries.
        CAppMapInfoTable::DestroyInstance();
        CAppSplashImage::DestroyInstance();
        CAppNetworkManager::Destroy();
        CAppLoginSystem::DestroyInstance();
        CAppCommandManager::DestroyInstance();
        DestroyLoginScreenUI();
        UIObjectBase::SetScreenSize(0, 0);
        // The idle states made the radar, whose area item goes with the registries.
        CAppRadarSystem::DestroyInstance();
        DestroyDataRegistries();
        CAppPathManager::Destroy();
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
    UIObjectBase* LoadSeaForms()
    {
        CAppUIManager* pkUI = CAppUIManager::GetInstance();
        EXPECT_TRUE(pkUI->LoadLayout((m_kRoot / "Xml" / "SeaForms.xml").string().c_str(), 0));
        return pkUI->FindObject("UID_SHIPINFOVIEW");
    }
    // Runs the loading state until it finishes or the updates run out; the number of updates it took.
    static int RunLoading(CAppOceanLoadingState& kState, int iMaxUpdates)
    {
        for (int i = 1; i <= iMaxUpdates; ++i)
            if (kState.Update(0.0f, 0.1f) != eIdleState)
                return i;
        return iMaxUpdates + 1;
    }

    fs::path m_kRoot;
    std::vector<UINT> m_kHeld;
    nettest::RecordingBoxes m_kBoxes;
};

TEST_F(OceanStatesTest, TheStageChoosesTheSprayWhileItRunsAndFreesTheStoredKindsDataOnTermination)
{
    // At program start the kind is the foam, which makes no wake.
    EXPECT_EQ(CAppOceanStage::GetSailWakeKind(), CAppOceanStage::eWakeFoam);
    NiRefPtr<NiNode> spHull = new NiNode(0);
    EXPECT_EQ(CAppOceanStage::CreateSailWake(spHull, 2.0f), nullptr);

    // A stage whose states are refused fails to initialise and leaves the kind; its termination still frees the
    // stored kind's (the foam's) data.
    FxSailFoam::CreateSharedData();
    {
        RefusingOceanStage kRefusing;
        EXPECT_FALSE(kRefusing.Initialize());
        EXPECT_EQ(CAppOceanStage::GetSailWakeKind(), CAppOceanStage::eWakeFoam);
        EXPECT_FALSE(CAppSailSprayEffect::HasPrototype());
        EXPECT_EQ(CAppShipBase::GetSailWakeFactory(), nullptr);
        kRefusing.Terminate();
        EXPECT_FALSE(FxSailFoam::HasSharedData());
    }

    // The stage manager builds the ocean stage for type 3 with its three states; the spray's prototype comes from
    // the effect folder.
    std::snprintf(g_pkAppPathManager->m_szEffectPath, CAppPathManager::PATH_SIZE, "%s",
                  (m_kRoot / "Effect/").string().c_str());
    ASSERT_TRUE(EffectFixtures::WriteModel((m_kRoot / "Effect" / "SailSpray.nif").string(),
                                           EffectFixtures::MakeSailSprayModel(81, NiColor(1.0f, 1.0f, 1.0f))));
    CAppStageBase* pkCreated = CAppStageManager::GetInstance()->CreateStage(3, 0, "map_sea1");
    CAppOceanStage* pkStage = NiCastTo<CAppOceanStage>(pkCreated);
    ASSERT_NE(pkStage, nullptr);
    EXPECT_EQ(pkStage->GetStageID(), 3);
    ASSERT_TRUE(pkStage->Initialize());
    ASSERT_EQ(pkStage->GetStateCount(), 3u);
    EXPECT_STREQ(NiCastTo<CAppOceanLoadingState>(pkStage->FindState(0))->GetMapName(), "map_sea1");
    EXPECT_NE(NiCastTo<CAppOceanIdleState>(pkStage->FindState(1)), nullptr);
    EXPECT_NE(NiCastTo<CAppOceanExitState>(pkStage->FindState(2)), nullptr);
    EXPECT_EQ(CAppOceanStage::GetSailWakeKind(), CAppOceanStage::eWakeSpray);
    EXPECT_TRUE(CAppSailSprayEffect::HasPrototype());

    // The kinds' wakes: the spray keeps the scale and has 81 particles, the second spray 100 and no scale.
    const struct
    {
        int32_t m_iKind;
        int32_t m_iCount;
        float m_fScale;
    } akCases[] = {{CAppOceanStage::eWakeSpray, 81, 2.0f}, {CAppOceanStage::eWakeSpray2, 100, 1.0f}};
    for (const auto& kCase : akCases)
    {
        CAppOceanStage::SetSailWakeKind(kCase.m_iKind);
        std::unique_ptr<FxSailWake> upWake(CAppOceanStage::CreateSailWake(spHull, 2.0f));
        ASSERT_NE(upWake, nullptr) << kCase.m_iKind;
        EXPECT_EQ(upWake->GetKind(), kCase.m_iKind);
        EXPECT_EQ(upWake->GetCount(), kCase.m_iCount);
        EXPECT_EQ(upWake->GetScale(), kCase.m_fScale);
        EXPECT_EQ(upWake->GetAttachNode(), spHull);
    }
    CAppOceanStage::SetSailWakeKind(7);
    EXPECT_EQ(CAppOceanStage::CreateSailWake(spHull, 2.0f), nullptr);

    // While the stage runs a ship makes its wake through it, once; after the stage ends no ship makes one.
    CAppOceanStage::SetSailWakeKind(CAppOceanStage::eWakeSpray);
    {
        CAppAvatarShip kShip(5);
        kShip.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
        kShip.CreateSailWake();
        FxSailWake* pkWake = kShip.GetSailWake();
        ASSERT_NE(pkWake, nullptr);
        kShip.CreateSailWake();
        EXPECT_EQ(kShip.GetSailWake(), pkWake);
        kShip.ReleaseVisuals();
    }
    pkStage->Terminate();
    EXPECT_FALSE(CAppSailSprayEffect::HasPrototype());
    // Without the prototype the spray kind makes no wake.
    EXPECT_EQ(CAppOceanStage::CreateSailWake(spHull, 2.0f), nullptr);
    EXPECT_EQ(CAppOceanStage::GetSailWakeKind(), CAppOceanStage::eWakeSpray);
    EXPECT_EQ(CAppShipBase::GetSailWakeFactory(), nullptr);
    delete pkCreated;
}

TEST_F(OceanStatesTest, LoadingFillsTheBarSetsTheSeaZoomAndWaitsForTheAvatarInLobbyModes)
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::Create();
    ASSERT_NE(pkNetwork, nullptr);
    auto* pkPos = static_cast<CAppPosMsgProtocolManager*>(pkNetwork->GetProtocolManager(5));
    ASSERT_NE(pkPos, nullptr);
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstance();
    pkCameras->AddTargetCamera(nullptr, true);
    CAppTargetCamera* pkTarget = pkCameras->GetTargetCamera();
    ASSERT_NE(pkTarget, nullptr);
    CAppStageManager* pkStages = CAppStageManager::GetInstance();
    pkStages->SetEntryMode(0);

    // The ship's rammer of size S names its effects in the developer settings.
    std::ofstream(g_pkAppPathManager->m_szDevDataSettingFile) << "[RAMMER_EFFECT]\nRAM_EFFECT_S=ram_s.nif\n";
    ShipLetterServices kServices;
    SetCombatServices(&kServices);
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstance();
    const auto HasRamEffect = [&]
    {
        const std::vector<std::string>& kSea = pkEffects->GetSeaPreloadList();
        return std::find(kSea.begin(), kSea.end(), "ram_s.nif") != kSea.end();
    };

    // The quick-slot bar comes from land.
    CAppQuickSlotSystem* pkBar = new CAppQuickSlotSystem((m_kRoot / "QuickSlot.ini").string().c_str());
    ASSERT_EQ(pkBar->GetMode(), CAppQuickSlotSystem::MODE_LAND);

    CAppOceanLoadingState kState("map_sea1");
    kState.EnterState();
    EXPECT_EQ(pkStages->GetWorldType(), eWorldSea);
    CAppSplashImage* pkSplash = CAppSplashImage::GetInstance();
    EXPECT_FLOAT_EQ(pkSplash->GetProgress(), 0.0f);
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(kState.Update(0.0f, 0.1f), eIdleState);
        // The ship control HUD is initialised in step 6, the bar turns to its sea page in step 7, the ship's
        // effects join the sea's preload list in step 8.
        EXPECT_EQ(CAppShipControlHud::GetInstancePointer() && CAppShipControlHud::GetInstancePointer()->IsInitialised(),
                  i >= 6)
            << i;
        EXPECT_EQ(pkBar->GetMode(), i >= 7 ? CAppQuickSlotSystem::MODE_SEA : CAppQuickSlotSystem::MODE_LAND) << i;
        EXPECT_EQ(HasRamEffect(), i >= 8) << i;
    }
    CAppQuickSlotSystem::DestroyInstance();
    SetCombatServices(nullptr);
    CAppEffectManager::DestroyInstance();
    EXPECT_FLOAT_EQ(pkSplash->GetProgress(), 1.0f);
    float fIn = 0.0f, fOut = 0.0f, fStart = 0.0f;
    pkCameras->GetDefaultSeaZoom(fIn, fOut, fStart);
    EXPECT_EQ(fIn, 20.0f);
    EXPECT_EQ(fOut, 6000.0f);
    EXPECT_EQ(fStart, 2000.0f);
    EXPECT_EQ(pkTarget->GetMinDistance(), fIn);
    EXPECT_EQ(pkTarget->GetMaxDistance(), fOut);
    EXPECT_FLOAT_EQ(pkTarget->GetPitchMin(), -0.99f);
    // Without an avatar the screen keeps animating and the state waits; the lobby reports, not the position family.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(kState.Update(0.0f, 0.1f), eIdleState);
    EXPECT_FLOAT_EQ(pkSplash->GetProgress(), 1.0f);
    EXPECT_EQ(pkPos->GetMapReadyFlag(), 0);
    CAppMainActorHud::SetAvatarID(77);
    ASSERT_NE(CAppMainActorHud::CreateLandAvatar(), nullptr);
    EXPECT_EQ(kState.Update(0.0f, 0.1f), eChangeState);
    EXPECT_EQ(kState.GetNextStateID(), 1);
    kState.ExitState();
    EXPECT_TRUE(m_kBoxes.m_kShown.empty());

    // No avatar for a minute in a lobby mode, or a mode the sea is not entered in: the closing box, once.
    for (int32_t iMode : {0, 1, 5})
    {
        CAppMainActorHud::Reset();
        m_kBoxes.m_kShown.clear();
        pkStages->SetEntryMode(iMode);
        CAppOceanLoadingState kStuck("map_sea1");
        kStuck.EnterState();
        EXPECT_EQ(RunLoading(kStuck, 700), 701) << iMode;
        ASSERT_EQ(m_kBoxes.m_kShown.size(), 1u) << iMode;
        EXPECT_EQ(m_kBoxes.m_kShown[0].m_kCommand, "CID_EXITCLIENT");
        EXPECT_EQ(m_kBoxes.m_kShown[0].m_kText, "ERR_CLOSEFROMSERVER");
        kStuck.ExitState();
    }
}

TEST_F(OceanStatesTest, AShipEntryLeavesInTheTwelfthUpdateBuildingOrPlacingTheAvatarShip)
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::Create();
    auto* pkPos = static_cast<CAppPosMsgProtocolManager*>(pkNetwork->GetProtocolManager(5));
    ASSERT_NE(pkPos, nullptr);
    CAppCameraManager::GetInstance()->AddTargetCamera(nullptr, true);
    CAppStageManager::GetInstance()->SetEntryMode(2);
    CAppMainActorHud::SetAvatarID(78);
    CAppMainActorHud::SetSavedPosition(NiVector3(300.0f, -400.0f, 0.0f));
    CAppMainActorHud::SetSavedHeading(1.25f);

    // No avatar ship: one is built at the saved position and heading, registered and followed by the camera.
    // A land avatar left from the town goes.
    ASSERT_NE(CAppMainActorHud::CreateLandAvatar(), nullptr);
    CAppOceanLoadingState kBuild("map_sea1");
    kBuild.EnterState();
    EXPECT_EQ(RunLoading(kBuild, 20), 12);
    EXPECT_EQ(pkPos->GetMapReadyFlag(), 1);
    CAppAvatarShip* pkShip = GetAvatarShip();
    ASSERT_NE(pkShip, nullptr);
    EXPECT_EQ(GetAvatarActor(), nullptr);
    EXPECT_EQ(CAppObjectRegistry::GetInstance()->GetObject(78), pkShip);
    EXPECT_EQ(pkShip->GetNode()->GetTranslate(), NiVector3(300.0f, -400.0f, 0.0f));
    EXPECT_FLOAT_EQ(pkShip->GetMotionHeading(), 1.25f);
    EXPECT_EQ(CAppCameraManager::GetInstance()->GetTargetCamera()->GetTarget(), pkShip->GetNode());
    kBuild.ExitState();

    // The ship exists (back from a port): it is placed at the new saved place, unregistered ships are registered,
    // its wake follows the stage's kind and its scale is 1.
    CAppObjectRegistry::GetInstance()->Unregister(78);
    pkShip->GetNode()->SetScale(3.0f);
    pkShip->SetSpeed(500.0f);
    CAppMainActorHud::SetSavedPosition(NiVector3(-50.0f, 60.0f, 0.0f));
    CAppMainActorHud::SetSavedHeading(0.5f);
    CAppOceanStage::SetSailWakeKind(CAppOceanStage::eWakeSpray2);
    CAppShipBase::SetSailWakeFactory(&CAppOceanStage::CreateSailWake);
    CAppOceanLoadingState kPlace("map_sea1");
    kPlace.EnterState();
    EXPECT_EQ(RunLoading(kPlace, 20), 12);
    EXPECT_EQ(GetAvatarShip(), pkShip);
    EXPECT_EQ(CAppObjectRegistry::GetInstance()->GetObject(78), pkShip);
    EXPECT_EQ(pkShip->GetNode()->GetTranslate(), NiVector3(-50.0f, 60.0f, 0.0f));
    EXPECT_FLOAT_EQ(pkShip->GetMotionHeading(), 0.5f);
    EXPECT_FLOAT_EQ(pkShip->GetDestHeading(), 0.5f);
    EXPECT_EQ(pkShip->GetSpeed(), 0.0f);
    EXPECT_EQ(pkShip->GetNode()->GetScale(), 1.0f);
    ASSERT_NE(pkShip->GetSailWake(), nullptr);
    EXPECT_EQ(pkShip->GetSailWake()->GetKind(), CAppOceanStage::eWakeSpray2);
    kPlace.ExitState();
}

TEST_F(OceanStatesTest, IdleEntryReadsTheViewDistanceAndShowsTheSeaForms)
{
    UIObjectBase* pkShipInfo = LoadSeaForms();
    ASSERT_NE(pkShipInfo, nullptr);
    CAppUIManager* pkUI = CAppUIManager::GetInstance();
    const struct
    {
        const char* m_pcIni;
        float m_fDistance;
    } akCases[] = {{"", 40000.0f}, {"[CULLING]\nACTOR_DISTANCE=25000\n", 25000.0f}};
    for (const auto& kCase : akCases)
    {
        std::ofstream(g_pkAppPathManager->m_szDevDataSettingFile) << kCase.m_pcIni;
        CAppOceanIdleState kIdle;
        kIdle.EnterState();
        EXPECT_EQ(CAppActorManager::GetInstance()->GetViewDistance(), kCase.m_fDistance);
        EXPECT_EQ(CAppShipObjectManager::GetInstance()->GetCullingDistance(), kCase.m_fDistance);
    }
    EXPECT_TRUE(pkShipInfo->IsShow());
    EXPECT_TRUE(pkUI->FindObject("UID_SHIPCONTROL_VIEW")->IsShow());
    EXPECT_TRUE(pkUI->FindObject("UID_MINIMAP_SAILDAY1")->IsShow());
    EXPECT_FALSE(pkUI->FindObject("UID_CHARINFOVIEW")->IsShow());
    EXPECT_FALSE(pkUI->FindObject("UID_KEYMAP_VIEW")->IsShow());
    // Without a party the party battle button is hidden.
    EXPECT_FALSE(pkUI->FindObject("UID_SHIP_PARTYBATTLE_CBT")->IsShow());
    // The buff icons let the messages over them through to the game.
    auto* pkBuffs = NiCastTo<UIForm>(pkUI->FindObject("UID_PCBUFFINFO_VIEW"));
    ASSERT_NE(pkBuffs, nullptr);
    EXPECT_TRUE(pkBuffs->IsPassThrough());

    // Leaving the idle state hides the ship control views.
    CAppOceanIdleState kIdle;
    kIdle.ExitState();
    EXPECT_FALSE(pkUI->FindObject("UID_SHIPCONTROL_VIEW")->IsShow());
}

TEST_F(OceanStatesTest, TheCameraTrailsTheShipByATenthOfItsRadius)
{
    CAppAvatarShip kShip(9);
    kShip.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    kShip.GetNode()->AddChildNode(Triangle(100.0f));
    kShip.GetNode()->Update(0.0f);
    const float fTenth = 0.1f * kShip.GetNode()->GetWorldBound().m_fRadius;
    ASSERT_GT(fTenth, 5.0f);

    // At rest only the lift; under way (unrotated, along +y) also back along the course.
    NiVector3 kOffset = CAppOceanIdleState::ShipCameraOffset(&kShip);
    EXPECT_EQ(kOffset, NiVector3(0.0f, 0.0f, -fTenth));
    kShip.SetSpeed(300.0f);
    const NiVector3 kMove = kShip.GetMoveVector();
    EXPECT_NEAR(kMove.SqrLength(), 1.0f, 1e-5f);
    kOffset = CAppOceanIdleState::ShipCameraOffset(&kShip);
    EXPECT_NEAR(kOffset.x, -fTenth * kMove.x, 1e-3f);
    EXPECT_NEAR(kOffset.y, -fTenth * kMove.y, 1e-3f);
    EXPECT_NEAR(kOffset.z, -fTenth * kMove.z - fTenth, 1e-3f);

    // The idle update gives the target camera that offset for the avatar ship.
    CAppCameraManager::GetInstance()->AddTargetCamera(nullptr, true);
    SetAvatar(&kShip);
    CAppOceanIdleState kIdle;
    std::vector<int32_t> kSteps;
    static std::vector<int32_t>* s_pkSteps = nullptr;
    s_pkSteps = &kSteps;
    CAppOceanIdleState::SetStepObserver([](int32_t iStep) { s_pkSteps->push_back(iStep); });
    EXPECT_EQ(kIdle.Update(1.0f, 0.1f), eIdleState);
    EXPECT_EQ(CAppCameraManager::GetInstance()->GetTargetCamera()->GetTargetOffset(), kOffset);
    ASSERT_EQ(kSteps.size(), size_t(CAppOceanIdleState::UPDATE_STEP_COUNT));
    EXPECT_STREQ(CAppOceanIdleState::GetUpdateSteps()[2].m_pcName, "CAppShipControlHud");
    EXPECT_STREQ(CAppOceanIdleState::GetUpdateSteps()[11].m_pcName, "CAppOceanSystem");
    SetAvatar(nullptr);
    kShip.ReleaseVisuals();
}

TEST_F(OceanStatesTest, IdleKeysFollowTheAuthorityLevel)
{
    LoadSeaForms();
    UIObjectBase* pkItemCall = CAppUIManager::GetInstance()->FindObject("UID_GMITEMCALL_VIEW");
    ASSERT_NE(pkItemCall, nullptr);
    CAppOceanIdleState kIdle;
    const struct
    {
        UINT m_uiModifier;
        WPARAM m_uiKey;
        uint32_t m_uiLevel;
        std::vector<std::string> m_kPosted;
        std::vector<std::string> m_kChat;
        bool m_bItemCallShown;
    } akCases[] = {
        {VK_SHIFT, VK_F1, 1, {}, {}, false},
        {VK_SHIFT, VK_F1, 2, {"ArgumentCommand UID_DEV_FORM_MAPLIST"}, {}, false},
        {VK_CONTROL, VK_F1, 2, {}, {"8 cheat failure"}, false},
        {VK_CONTROL, VK_F1, 3, {}, {"8 cheat failure"}, false},
        {VK_CONTROL, VK_F1, 4, {}, {}, true},
        {VK_CONTROL, VK_F5, 1, {}, {}, false},
        {VK_CONTROL, VK_F5, 2, {"SeaToPortCommand ac1"}, {}, false},
        {VK_CONTROL, VK_F6, 2, {"SeaToPortCommand cc1"}, {}, false},
        {VK_CONTROL, VK_F7, 2, {"SeaToPortCommand bc1"}, {}, false},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(std::to_string(kCase.m_uiKey) + " level " + std::to_string(kCase.m_uiLevel));
        pkItemCall->SetShow(false);
        g_kOceanChat.clear();
        CAppLoginSystem::GetInstance()->SetAccountLevel(kCase.m_uiLevel);
        Hold(kCase.m_uiModifier);
        EXPECT_FALSE(kIdle.WndProc(nullptr, WM_KEYDOWN, kCase.m_uiKey, 1));
        ReleaseKeys();
        EXPECT_EQ(TakePosted(true), kCase.m_kPosted);
        EXPECT_EQ(g_kOceanChat, kCase.m_kChat);
        EXPECT_EQ(pkItemCall->IsShow(), kCase.m_bItemCallShown);
    }
    // Alt+F4 opens the system menu and is handled; another system key is not.
    EXPECT_TRUE(kIdle.WndProc(nullptr, WM_SYSKEYDOWN, VK_F4, 0));
    EXPECT_EQ(TakePosted(true), std::vector<std::string>{"ArgumentCommand UID_MAINSYSTEMMENU"});
    EXPECT_FALSE(kIdle.WndProc(nullptr, WM_SYSKEYDOWN, VK_F5, 0));
    // The right button goes to the input controller and stays unhandled.
    EXPECT_FALSE(kIdle.WndProc(nullptr, WM_RBUTTONDOWN, MK_RBUTTON, (300 << 16) | 300));
    EXPECT_FALSE(kIdle.WndProc(nullptr, WM_RBUTTONUP, 0, (300 << 16) | 300));
    EXPECT_EQ(g_iRightButtons, 2);
    // A wheel is the camera's alone (none here): nothing further sees it.
    EXPECT_FALSE(kIdle.WndProc(nullptr, WM_MOUSEWHEEL, 120 << 16, (300 << 16) | 300));
    EXPECT_EQ(g_iRightButtons, 2);
    EXPECT_TRUE(TakePosted(true).empty());
}

TEST_F(OceanStatesTest, TheExitStatePostsInItsSecondUpdateAndTearsTheSeaDown)
{
    CAppOceanExitState kExit;
    ArgumentCommand* pkCommand = new ArgumentCommand;
    pkCommand->SetArgument("map_ac1");
    kExit.SetPendingCommand(pkCommand);
    kExit.EnterState();
    EXPECT_EQ(kExit.GetStateID(), 2);
    EXPECT_EQ(kExit.Update(0.0f, 0.1f), eIdleState);
    EXPECT_TRUE(TakePosted(true).empty());
    kExit.Update(0.1f, 0.1f);
    ASSERT_EQ(TakePosted(true).size(), 1u);
    kExit.Update(0.2f, 0.1f);
    EXPECT_TRUE(TakePosted(true).empty());

    // Leaving: the HUD is released, the avatar's pending HP changes are applied, the fog goes off, and the water and
    // the world light stop fading toward the sea's colour row.
    CAppShipControlHud::GetInstance()->Init(0, 0);
    CAppFogManager::GetInstance()->SetFogEnable(true);
    CAppWaterManager::GetInstance()->SetMapSettingsLoaded(true);
    CAppWorldLight::GetInstance()->SetMapSettingsLoaded(true);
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
    kExit.ExitState();
    EXPECT_FALSE(CAppShipControlHud::GetInstance()->IsInitialised());
    EXPECT_TRUE(kAvatar.GetPendingHPChanges().empty());
    EXPECT_FALSE(CAppFogManager::GetInstance()->GetFogEnable());
    EXPECT_FALSE(CAppWaterManager::GetInstance()->IsMapSettingsLoaded());
    EXPECT_FALSE(CAppWorldLight::GetInstance()->IsMapSettingsLoaded());
    SetAvatar(nullptr);
    delete CAppWaterManager::GetInstancePointer();
    delete CAppWorldLight::GetInstancePointer();
}
} // namespace

TEST_F(OceanStatesTest, TheTutorialStageHasItsStatesAndItsOwnWakeKind)
{
    CAppStageBase* pkCreated = CAppStageManager::GetInstance()->CreateStage(8, 0, "map_as1");
    CAppOceanTutorialStage* pkStage = NiCastTo<CAppOceanTutorialStage>(pkCreated);
    ASSERT_NE(pkStage, nullptr);
    EXPECT_EQ(pkStage->GetStageID(), 8);
    ASSERT_TRUE(pkStage->Initialize());
    ASSERT_EQ(pkStage->GetStateCount(), 3u);
    EXPECT_STREQ(NiCastTo<CAppOceanTutorialLoadingState>(pkStage->FindState(0))->GetMapName(), "map_as1");
    EXPECT_NE(NiCastTo<CAppOceanTutorialIdleState>(pkStage->FindState(1)), nullptr);
    EXPECT_NE(NiCastTo<CAppOceanTutorialExitState>(pkStage->FindState(2)), nullptr);
    // The tutorial's kind changes; the ocean stage's stays as it was, and the ships use the tutorial's maker.
    EXPECT_EQ(CAppOceanTutorialStage::GetSailWakeKind(), CAppOceanStage::eWakeSpray);
    EXPECT_EQ(CAppOceanStage::GetSailWakeKind(), CAppOceanStage::eWakeFoam);
    EXPECT_EQ(CAppShipBase::GetSailWakeFactory(), &CAppOceanTutorialStage::CreateSailWake);
    pkStage->Terminate();
    EXPECT_EQ(CAppShipBase::GetSailWakeFactory(), nullptr);
    delete pkStage;
    CAppOceanTutorialStage::SetSailWakeKind(CAppOceanStage::eWakeFoam);
}

TEST_F(OceanStatesTest, TutorialLoadingStartsAtNineTenthsBindsTheTwoShipKeysAndStartsTheTutorialInTheTenthUpdate)
{
    CAppNetworkManager* pkNetwork = CAppNetworkManager::Create();
    auto* pkPos = static_cast<CAppPosMsgProtocolManager*>(pkNetwork->GetProtocolManager(5));
    ASSERT_NE(pkPos, nullptr);
    RegisterCommand("CID_SHIPTOGGLEBATTLEMODE", new BattleModeCommand);
    RegisterCommand("CID_SHIPTOGGLESHIPMODE", new ShipModeCommand);
    RegisterCommand("CID_SHIPSAILUP", new ArgumentCommand);
    // The player's key table as it starts: every entry has its default key.
    CAppKeyMapTable::GetInstance()->SetDefaults();
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstance();
    pkCameras->AddTargetCamera(nullptr, true);
    CAppTargetCamera* pkTarget = pkCameras->GetTargetCamera();
    ASSERT_NE(pkTarget, nullptr);
    CAppStageManager* pkStages = CAppStageManager::GetInstance();
    pkStages->SetEntryMode(0);

    CAppOceanTutorialLoadingState kState("map_as1");
    kState.EnterState();
    EXPECT_EQ(pkStages->GetWorldType(), eWorldSeaTutorial);
    CAppSplashImage* pkSplash = CAppSplashImage::GetInstance();
    EXPECT_FLOAT_EQ(pkSplash->GetProgress(), 0.9f);
    CAppMainActorHud::SetAvatarID(90);
    int iUpdates = 0;
    eUpdateState eResult = eIdleState;
    while (eResult == eIdleState && iUpdates < 20)
    {
        eResult = kState.Update(0.0f, 0.1f);
        ++iUpdates;
        EXPECT_FLOAT_EQ(pkSplash->GetProgress(), 1.0f);
        if (iUpdates == 3)
        {
            // Only the two ship keys are bound while the tutorial loads: the battle-mode key (entry 31) and the
            // ship-mode key (entry 24) of the key table, each to its command; the sail key is not.
            const CAppHotKeySystem* pkHotKeys = CAppHotKeySystem::GetInstance();
            const CAppKeyMapTable* pkKeys = CAppKeyMapTable::GetInstance();
            EXPECT_EQ(pkHotKeys->GetBindingCount(), 2u);
            const CAppCommandBase* pkBattle =
                pkHotKeys->GetCommand(CAppHotKeySystem::GetKeyCode(pkKeys->GetKey(31).c_str()));
            const CAppCommandBase* pkShipMode =
                pkHotKeys->GetCommand(CAppHotKeySystem::GetKeyCode(pkKeys->GetKey(24).c_str()));
            ASSERT_NE(pkBattle, nullptr) << pkKeys->GetKey(31);
            ASSERT_NE(pkShipMode, nullptr) << pkKeys->GetKey(24);
            EXPECT_STREQ(pkBattle->GetTypeRecord()->GetName(), "BattleModeCommand");
            EXPECT_STREQ(pkShipMode->GetTypeRecord()->GetName(), "ShipModeCommand");
        }
    }
    // The tenth update finishes, so the idle state begins in the eleventh.
    EXPECT_EQ(iUpdates, 10);
    EXPECT_EQ(eResult, eChangeState);
    EXPECT_EQ(kState.GetNextStateID(), 1);
    EXPECT_FLOAT_EQ(pkTarget->GetPitchMin(), 0.17453292f);
    float fIn = 0.0f, fOut = 0.0f, fStart = 0.0f;
    pkCameras->GetDefaultSeaZoom(fIn, fOut, fStart);
    EXPECT_EQ(pkTarget->GetMaxDistance(), fOut);
    EXPECT_EQ(pkTarget->GetMinDistance(), fIn);
    // The tutorial's ship is the avatar and the tutorial runs; the server was told nothing.
    ASSERT_NE(GetAvatarShip(), nullptr);
    EXPECT_EQ(CAppObjectRegistry::GetInstance()->GetObject(90), GetAvatarShip());
    ASSERT_NE(CAppOceanTutorialSystem::GetInstancePointer(), nullptr);
    EXPECT_TRUE(CAppOceanTutorialSystem::GetInstancePointer()->IsStarted());
    EXPECT_EQ(pkPos->GetMapReadyFlag(), 0);
    kState.ExitState();
    CAppOceanTutorialSystem::DestroyInstance();
}

TEST_F(OceanStatesTest, TheTutorialIdleStateAppliesTheDefaultKeysAndItsExitPostsInTheSecondUpdate)
{
    CAppKeyMapTable* pkKeys = CAppKeyMapTable::GetInstance();
    pkKeys->SetKey(CAppKeyMapTable::eInventoryKey, "Z");
    LoadSeaForms();
    UIObjectBase* pkKeyMap = CAppUIManager::GetInstance()->FindObject("UID_KEYMAP_VIEW");
    ASSERT_NE(pkKeyMap, nullptr);
    CAppOceanTutorialIdleState kIdle;
    kIdle.EnterState();
    EXPECT_EQ(pkKeys->GetKey(CAppKeyMapTable::eInventoryKey),
              CAppKeyMapTable::GetDefault(CAppKeyMapTable::eInventoryKey));
    EXPECT_FALSE(pkKeyMap->IsShow());
    // The tutorial runs every frame; the idle state never finishes by itself.
    CAppOceanTutorialSystem::GetInstance()->Begin();
    EXPECT_EQ(kIdle.Update(0.0f, 0.25f), eIdleState);
    EXPECT_EQ(CAppOceanTutorialSystem::GetInstance()->GetStep(), 0u);
    // The right button reaches the input controller past the tutorial and the ship control.
    EXPECT_FALSE(kIdle.WndProc(nullptr, WM_RBUTTONDOWN, 0, (600 << 16) | 600));
    EXPECT_EQ(g_iRightButtons, 1);
    kIdle.ExitState();
    EXPECT_FALSE(CAppOceanTutorialSystem::GetInstance()->AreFormsShown());
    CAppOceanTutorialSystem::DestroyInstance();
    CAppKeyMapTable::DestroyInstance();

    CAppOceanTutorialExitState kExit;
    ArgumentCommand* pkCommand = new ArgumentCommand;
    pkCommand->SetArgument("map_tn1");
    kExit.SetPendingCommand(pkCommand);
    kExit.EnterState();
    kExit.Update(0.0f, 0.1f);
    EXPECT_TRUE(TakePosted().empty());
    kExit.Update(0.0f, 0.1f);
    EXPECT_EQ(TakePosted(), std::vector<std::string>{"map_tn1"});
    kExit.Update(0.0f, 0.1f);
    EXPECT_TRUE(TakePosted().empty());
    kExit.ExitState();
}
