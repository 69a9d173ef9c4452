// The port and dock stages: their states in order, the loading states' shared scenes, swallowed messages, their
// forms in layer 4 and its emptying, the dock camera on the ship, the idle states' forms, wheel and Escape.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "CAppCameraManager.h"
#include "CAppCommandManager.h"
#include "CAppDataRegistry.h"
#include "CAppDevDataControlManager.h"
#include "CAppDockIdleState.h"
#include "CAppDockLoadingState.h"
#include "CAppDockStage.h"
#include "CAppDockShipInfo.h"
#include "CAppDockSystem.h"
#include "CAppPortShipDisplay.h"
#include "CAppHotKeySystem.h"
#include "CAppMapInfo.h"
#include "CAppMapInfoTable.h"
#include "CAppMapLoader.h"
#include "CAppOceanSystem.h"
#include "CAppPathManager.h"
#include "CAppPortExitState.h"
#include "CAppPortIdleState.h"
#include "CAppPortLoadingState.h"
#include "CAppPortStage.h"
#include "CAppRadarSystem.h"
#include "CAppSceneBase.h"
#include "CAppSceneManager.h"
#include "CAppShipObjectManager.h"
#include "CAppShipStatusWindow.h"
#include "CAppSplashImage.h"
#include "CAppStageManager.h"
#include "CAppTargetCamera.h"
#include "CAppUIManager.h"
#include "NiCamera.h"
#include "NiNode.h"
#include "StageTestSupport.h"
#include "UILayer.h"
#include "UIObjectBase.h"
#include "winbase.h"
#include "winuser_msg.h"
#include "winuser_vk.h"
#include <windows.h>

namespace fs = std::filesystem;

namespace
{
// Builds one form of a layout file as text. The form is 100 by 100 at the top of the screen, so
// Form("UID_SHOP_VIEW", 700, true) covers x from 700 to 800 and y from 0 to 100. The ID goes in
// unescaped and must hold no XML special characters.
std::string Form(const char* pcID, int iLeft, bool bShow)
{
    return std::string("<class name=\"UIForm\"><BaseInfo id=\"") + pcID + "\" ltwh=\"" + std::to_string(iLeft) +
           ", 0, 100, 100\" show=\"" + (bShow ? "TRUE" : "FALSE") + "\" /></class>\n";
}

// A window at the screen's origin, so that wheel positions (screen coordinates) are the window's.
HWND MakeHarbourWindow()
{
    static bool s_bRegistered = false;
    // A window class name can be registered once per process, so a second RegisterClassA for it
    // would fail; the flag lets later calls go straight to the window.
    if (!s_bRegistered)
    {
        WNDCLASSA kClass{};
        kClass.lpfnWndProc = DefWindowProcA;
        kClass.lpszClassName = "HarbourTestWindow";
        RegisterClassA(&kClass);
        s_bRegistered = true;
    }
    // A WS_POPUP window without a border style has no caption or frame, so its client area also
    // begins at (0, 0) and screen and client coordinates agree. The caller destroys the window.
    return CreateWindowExA(0, "HarbourTestWindow", "harbour", WS_POPUP, 0, 0, 1024, 768, nullptr, nullptr, nullptr,
                           nullptr);
}

// A harbour scene: an actor group, a "ship_dummy" place and, when asked, a "main ship" place.
class HarbourScene : public CAppSceneBase
{
public:
    explicit HarbourScene(const NiVector3& kShip)
    {
        NiRefPtr<NiNode> spWorld = new NiNode;
        m_spActors = new NiNode;
        spWorld->AddChildNode(m_spActors);
        NiRefPtr<NiNode> spDummy = new NiNode;
        spDummy->SetName("ship_dummy");
        spDummy->SetTranslate(kShip);
        spWorld->AddChildNode(spDummy);
        AddGroupNode(GROUP_ACTOR, m_spActors);
        SetWorldRoot(spWorld);
        // The translation above is local to the node; the update carries it into the world
        // transforms, from which a place in the scene is read.
        GetSceneRoot()->Update(0.0f);
    }
    // Kept by the scene so that a test can check what was attached under the actor group.
    NiRefPtr<NiNode> m_spActors;
};

// Writes small layout files to a temporary folder, points the UI path at it and registers the two
// harbour maps, so that the real loading and idle states can run. A test usually drives a loading
// state with LoadToEnd and then enters the idle state while the loading state still exists.
class HarbourStagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process ID keeps test processes that run at the same time out of each other's
        // folder.
        m_kRoot = fs::temp_directory_path() / ("harbour_" + std::to_string(GetCurrentProcessId()));
        fs::create_directories(m_kRoot / "Xml");
        std::string kPort;
        int iLeft = 0;
        // The forms stand side by side so that a point picks just one of them: iLeft grows by 110
        // and the expression yields its old value plus 200, so the lefts are 200, 310, 420 and so
        // on, with gaps of 10. Each form begins with the opposite of the visibility expected after
        // entry, so a form the idle state forgets fails the check.
        for (const auto& kForm : CAppPortIdleState::ENTRY_FORMS)
            kPort += Form(kForm.m_pcForm, (iLeft += 110) - 110 + 200, !kForm.m_bShown);
        kPort += Form("UID_CREWEMPLOY_VIEW", 0, true);
        std::ofstream(m_kRoot / "Xml" / "GameUIInclude_Port.xml") << kPort;
        std::string kDock;
        // Visibility is inverted here as well. The forms may all lie at the left edge, because the
        // dock test never picks one of them by position.
        for (const auto& kForm : CAppDockIdleState::ENTRY_FORMS)
            kDock += Form(kForm.m_pcForm, 0, !kForm.m_bShown);
        kDock += Form("UID_SHIPMENU_VIEW", 0, true);
        std::ofstream(m_kRoot / "Xml" / "GameUIInclude_Dock.xml") << kDock;
        // The two dialogs are kept in a file of their own because the tests load them into
        // different layers: layer 2 for the port's Escape, layer 0 for the dock.
        std::ofstream(m_kRoot / "Xml" / "Dialogs.xml")
            << Form("UID_SHOP_VIEW", 700, true) + Form("UID_BANK_VIEW", 800, true);
        CAppPathManager::Create();
        std::snprintf(g_pkAppPathManager->m_szUIXmlPath, CAppPathManager::PATH_SIZE, "%s/",
                      (m_kRoot / "Xml").string().c_str());
        CreateDataRegistries();
        UIObjectBase::SetScreenSize(1024, 768);
        CAppCommandManager::Create();
        CAppMapInfoTable* pkMaps = CAppMapInfoTable::GetInstance();
        int32_t iID = 301;
        // Only these two scenes get a record, with IDs 301 and 302. The tests ask for other map
        // names and still expect one of these. Skipping four characters drops "map_", so the
        // record's name is "xc0_dk" or "dock", while the resource name keeps the prefix.
        for (const char* pcScene : {"map_xc0_dk", "map_dock"})
        {
            CAppMapInfo* pkInfo = new CAppMapInfo(iID++, 4, pcScene + 4);
            pkInfo->SetResName(pcScene);
            pkMaps->AddRecord(pkInfo);
        }
    }
    void TearDown() override
    {
        CAppStageManager::DestroyInstance();
        CAppSceneManager::DestroyInstance();
        CAppCameraManager::DestroyInstance();
        CAppOceanSystem::DestroyInstance();
        CAppShipObjectManager::DestroyInstance();
        CAppPortShipDisplay::DestroyInstance();
        CAppDockSystem::DestroyInstance();
        CAppDockShipInfo::DestroyInstance();
        CAppShipStatusWindow::DestroyInstance();
        CAppHotKeySystem::DestroyInstance();
        CAppMapLoader::DestroyInstance();
        CAppMapInfoTable::DestroyInstance();
        CAppSplashImage::DestroyInstance();
        CAppCommandManager::DestroyInstance();
        DestroyLoginScreenUI();
        UIObjectBase::SetScreenSize(0, 0);
        // The idle states made the radar, whose area item goes with the registries.
        CAppRadarSystem::DestroyInstance();
        DestroyDataRegistries();
        CAppPathManager::Destroy();
        CAppDevDataControlManager::DestroyInstance();
        // With an error code, remove_all reports a file system error here instead of throwing it
        // out of TearDown.
        std::error_code kIgnored;
        fs::remove_all(m_kRoot, kIgnored);
    }
    static bool Shown(const char* pcForm)
    {
        // A form that does not exist counts as hidden. An expected false therefore does not prove
        // that the form was loaded; an expected true does.
        UIObjectBase* pkForm = CAppUIManager::GetInstance()->FindObject(pcForm);
        return pkForm && pkForm->IsShow();
    }
    static std::uint32_t HarbourForms()
    {
        UILayer* pkLayer = CAppUIManager::GetInstance()->GetLayer(CAppPortLoadingState::HARBOUR_LAYER);
        // A layer that was never made counts as empty.
        return pkLayer ? pkLayer->GetFormCount() : 0;
    }
    static const char* CurrentMap()
    {
        const CAppMapInfo* pkRecord = CAppMapLoader::GetInstance()->GetCurrentRecord();
        // Without a current map this gives an empty string, so a failed comparison prints text
        // instead of handling a null pointer.
        return pkRecord ? pkRecord->GetResName() : "";
    }
    // Runs the loading state until it finishes; the number of updates it took.
    static int LoadToEnd(CAppStageStateBase& kState)
    {
        kState.EnterState();
        int iUpdates = 0;
        // The update that finishes ends the loop uncounted, hence the one added below: ten idle
        // updates and then a change give 11. A state that never finishes is stopped after 30
        // updates and gives 31, so the test fails instead of hanging.
        while (iUpdates < 30 && kState.Update(0.0f, 0.1f) == eIdleState)
            ++iUpdates;
        return iUpdates + 1;
    }

    fs::path m_kRoot;
};

TEST_F(HarbourStagesTest, TheStageManagerBuildsBothStagesWithTheirThreeStatesInOrder)
{
    CAppStageManager* pkStages = CAppStageManager::GetInstance();
    for (uint32_t uiType : {uint32_t(eStagePort), uint32_t(eStageDock)})
    {
        SCOPED_TRACE(uiType);
        CAppStageBase* pkStage = pkStages->CreateStage(uiType, 0, "map_ac1");
        ASSERT_NE(pkStage, nullptr);
        EXPECT_EQ(pkStage->GetStageID(), static_cast<int32_t>(uiType));
        // SetStage comes before the states are looked up, and the test does not delete the stage
        // itself.
        ASSERT_TRUE(pkStages->SetStage(pkStage));
        const bool bPort = uiType == eStagePort;
        // The casts are checked in both directions: a port stage must have the port's state at
        // each index and must not have the dock's, and the other way round.
        EXPECT_EQ(NiCastTo<CAppPortLoadingState>(pkStage->FindState(0)) != nullptr, bPort);
        EXPECT_EQ(NiCastTo<CAppPortIdleState>(pkStage->FindState(1)) != nullptr, bPort);
        EXPECT_EQ(NiCastTo<CAppPortExitState>(pkStage->FindState(2)) != nullptr, bPort);
        EXPECT_EQ(NiCastTo<CAppDockLoadingState>(pkStage->FindState(0)) != nullptr, !bPort);
        EXPECT_EQ(NiCastTo<CAppDockIdleState>(pkStage->FindState(1)) != nullptr, !bPort);
        EXPECT_NE(pkStage->FindState(2), nullptr);
    }
}

TEST_F(HarbourStagesTest, AnyPortLoadsTheHarbourSwallowsMessagesAndItsLayerLeavesWithTheLoadingState)
{
    CAppStageManager* pkStages = CAppStageManager::GetInstance();
    // Neither port has a record in the map table, yet both must end on the one harbour scene, so
    // the name given does not choose the scene.
    for (const char* pcPort : {"map_ac1", "map_zz9"})
    {
        SCOPED_TRACE(pcPort);
        {
            // The inner block ends the loading state's life before the layer is counted, so both
            // ExitState and the destructor have run by then.
            CAppPortLoadingState kLoading(pcPort);
            kLoading.EnterState();
            EXPECT_EQ(pkStages->GetWorldType(), eWorldPort);
            // The list mixes keyboard, mouse and character messages with one from the WM_USER
            // range. A true result means handled, so input given during loading goes no further.
            for (UINT uiMsg : {UINT(WM_KEYDOWN), UINT(WM_LBUTTONDOWN), UINT(WM_MOUSEWHEEL), UINT(WM_CHAR), 0x403u})
                EXPECT_TRUE(kLoading.WndProc(nullptr, uiMsg, VK_ESCAPE, 0)) << uiMsg;
            // Ten updates stay idle and the eleventh changes state, the same 11 that LoadToEnd
            // returns. The assertion stops at the first early finish, after which the later checks
            // would mean nothing.
            for (int i = 0; i < 10; ++i)
                ASSERT_EQ(kLoading.Update(0.0f, 0.1f), eIdleState) << i;
            EXPECT_EQ(kLoading.Update(0.0f, 0.1f), eChangeState);
            EXPECT_EQ(kLoading.GetNextStateID(), CAppStageBase::eIdle);
            EXPECT_FLOAT_EQ(CAppSplashImage::GetInstance()->GetProgress(), 1.0f);
            EXPECT_STREQ(CurrentMap(), "map_xc0_dk");
            EXPECT_GT(HarbourForms(), 10u);
            EXPECT_TRUE(Shown("UID_CASTINGBAR_VIEW")); // shown by the layout; the idle state hides it
            kLoading.ExitState();
        }
        EXPECT_EQ(HarbourForms(), 0u);
    }
}

TEST_F(HarbourStagesTest, PortIdleShowsItsFormsZoomsOverAFormOnlyAndEscapeClosesTheDialogs)
{
    CAppPortLoadingState kLoading("map_ac1");
    // ExitState is not called on the loading state here, and the object lives to the end of the
    // test. Its end empties the harbour layer, which would take away the forms the idle state is
    // about to show and hide.
    ASSERT_EQ(LoadToEnd(kLoading), 11);
    // The dialogs go into layer 2 because that is the layer Escape closes; both start out shown.
    ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout((m_kRoot / "Xml" / "Dialogs.xml").string().c_str(), 2));
    CAppPortIdleState kIdle;
    kIdle.EnterState();
    for (const auto& kForm : CAppPortIdleState::ENTRY_FORMS)
        EXPECT_EQ(Shown(kForm.m_pcForm), kForm.m_bShown) << kForm.m_pcForm;

    // A wheel over the port information form zooms the target camera; over the harbour scene it does not.
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstance();
    NiRefPtr<NiNode> spTarget = new NiNode;
    pkCameras->AddTargetCamera(spTarget, true);
    CAppTargetCamera* pkTarget = pkCameras->GetTargetCamera();
    ASSERT_NE(pkTarget, nullptr);
    // The limits are set before the distance, and 5000 lies well inside 100 to 10000, so a zoom
    // step in either direction can show up in the desired distance.
    pkTarget->SetMinDistance(100.0f);
    pkTarget->SetMaxDistance(10000.0f);
    pkTarget->SetDistance(5000.0f);
    UIObjectBase* pkInfo = CAppUIManager::GetInstance()->FindObject("UID_PORTINFOMATION_VIEW");
    ASSERT_NE(pkInfo, nullptr);
    // Five pixels in from the form's left edge. The forms are 100 high from the top of the screen,
    // so y = 5 is inside this one and y = 600 is below them all.
    const int iX = pkInfo->GetPos().x + 5;
    // A mouse message carries x in the low word and y in the high word.
    const LPARAM lOverInfo = (5 << 16) | iX;
    const LPARAM lOverScene = (600 << 16) | 900;
    // The wheel's turn is in the high word of wParam; 120 is one notch, and a positive value means
    // away from the user.
    const WPARAM wUp = static_cast<WPARAM>(120) << 16;
    HWND hWnd = MakeHarbourWindow();
    ASSERT_NE(hWnd, nullptr);
    // The wheel over the scene goes first, while the distance is still 5000; after a zoom the
    // unchanged value could no longer be checked.
    EXPECT_FALSE(kIdle.WndProc(hWnd, WM_MOUSEWHEEL, wUp, lOverScene));
    EXPECT_FLOAT_EQ(pkTarget->m_fDesiredDistance, 5000.0f);
    kIdle.WndProc(hWnd, WM_MOUSEWHEEL, wUp, lOverInfo);
    EXPECT_NE(pkTarget->m_fDesiredDistance, 5000.0f);
    DestroyWindow(hWnd);

    // Escape in the port: every layer-2 dialog closes at once.
    CAppStageManager::GetInstance()->SetWorldType(eWorldPort);
    // Makes sure the dialog is open beforehand, so that finding it hidden afterwards is the work
    // of Escape.
    ASSERT_TRUE(Shown("UID_SHOP_VIEW"));
    EXPECT_TRUE(kIdle.WndProc(nullptr, WM_KEYDOWN, VK_ESCAPE, 0));
    EXPECT_FALSE(Shown("UID_SHOP_VIEW"));
    EXPECT_FALSE(Shown("UID_BANK_VIEW"));
    EXPECT_FALSE(kIdle.WndProc(nullptr, WM_KEYDOWN, 'W', 0)); // no movement input in port

    kIdle.ExitState();
    for (const auto& kForm : CAppPortIdleState::EXIT_FORMS)
        EXPECT_EQ(Shown(kForm.m_pcForm), kForm.m_bShown) << kForm.m_pcForm;
}

TEST_F(HarbourStagesTest, TheDockCameraOrbitsTheShipWhenTheSceneHasItsPlaceAndCamera)
{
    const NiVector3 kShip(100.0f, 200.0f, 30.0f);
    struct Case
    {
        const char* m_pcName;
        bool m_bDockCamera;
        bool m_bDummy;
    };
    // Both the dock camera and the ship's place are needed; the last two cases take away one each
    // and expect the target camera to stay as it was.
    for (const Case& kCase :
         {Case{"both", true, true}, Case{"no dock camera", false, true}, Case{"no ship place", true, false}})
    {
        SCOPED_TRACE(kCase.m_pcName);
        HarbourScene* pkScene = new HarbourScene(kShip);
        // Only the ship's place is removed. The actor group stays, as the check at the end of the
        // loop needs it.
        if (!kCase.m_bDummy)
            pkScene->GetWorldRoot()->RemoveChildNode(pkScene->GetSceneRoot()->FindObjectNamed("ship_dummy"));
        CAppSceneManager::GetInstance()->SetScene(pkScene);
        CAppCameraManager* pkCameras = CAppCameraManager::GetInstance();
        // Without this the dock camera added in the first case would still be found in the second,
        // which is meant to have none.
        pkCameras->RemoveAll();
        NiRefPtr<NiNode> spFocus = new NiNode;
        pkCameras->AddTargetCamera(spFocus, true);
        if (kCase.m_bDockCamera)
        {
            // Looking along -y: the horizontal view direction (0, -1) gives the yaw -atan2(-1, 0).
            NiRefPtr<NiCamera> spDock = new NiCamera;
            spDock->SetName("dock_Camera");
            NiMatrix3x3 kRotation;
            CAppCameraManager::MakeOrbitRotation(kRotation, 1.2f, 0.0f);
            spDock->SetRotate(kRotation);
            spDock->Update(0.0f);
            pkCameras->AddSceneCamera(spDock);
        }
        CAppTargetCamera* pkTarget = pkCameras->GetTargetCamera();
        ASSERT_NE(pkTarget, nullptr);
        // Taken before the call, so that the cases with a missing part can show that nothing was
        // changed.
        const float fYawBefore = pkTarget->m_fYaw;
        const float fMaxBefore = pkTarget->GetMaxDistance();

        // The function is static and works on the current scene and cameras, so no loading state
        // has to run; both must be set up before this call.
        CAppDockLoadingState::PlaceDockCamera();
        if (kCase.m_bDockCamera && kCase.m_bDummy)
        {
            float fPitch = 0.0f;
            float fYaw = 0.0f;
            // The expected yaw is read back from the dock camera itself, so the check holds
            // whatever rotation was built above.
            CAppCameraManager::GetPitchAndYaw(pkCameras->FindCamera("dock_Camera")->GetNiCamera(), fPitch, fYaw);
            EXPECT_FLOAT_EQ(pkTarget->m_fYaw, fYaw);
            // This is 35 degrees in radians (35 * pi / 180). Unlike the yaw, it is checked against
            // a constant and not against the dock camera.
            EXPECT_FLOAT_EQ(pkTarget->m_fPitch, 0.6108652f);
            EXPECT_FALSE(pkTarget->IsShakeEnabled());
            EXPECT_FLOAT_EQ(pkTarget->GetMinDistance(), 4071.0f);
            EXPECT_FLOAT_EQ(pkTarget->GetMaxDistance(), 11046.0f);
            // The desired and the current distance both stand at the far limit, so the camera
            // begins there and does not glide out to it.
            EXPECT_FLOAT_EQ(pkTarget->m_fDesiredDistance, 11046.0f);
            EXPECT_FLOAT_EQ(pkTarget->m_fCurrentDistance, 11046.0f);
            NiVector3 kCentre;
            // The camera looks at a point 2000 above the ship's place: for (100, 200, 30) that is
            // (100, 200, 2030).
            pkTarget->GetTargetPoint(kCentre);
            EXPECT_FLOAT_EQ(kCentre.x, kShip.x);
            EXPECT_FLOAT_EQ(kCentre.y, kShip.y);
            EXPECT_FLOAT_EQ(kCentre.z, kShip.z + 2000.0f);
        }
        else
        {
            EXPECT_FLOAT_EQ(pkTarget->m_fYaw, fYawBefore);
            EXPECT_FLOAT_EQ(pkTarget->GetMaxDistance(), fMaxBefore);
        }
        // The ship roots go under the actor group either way.
        NiNode* pkUserShips =
            CAppShipObjectManager::GetInstance()->GetGroup(CAppShipObjectManager::USER_SHIP)->GetRoot();
        // Checked in all three cases, so a missing camera or ship place must not make the function
        // return before it attaches the ships.
        EXPECT_EQ(pkUserShips->GetParent(), pkScene->m_spActors);
    }
}

TEST_F(HarbourStagesTest, AnyDockLoadsTheDockSceneHidesThePetViewAndItsIdleWheelAlwaysZooms)
{
    ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout((m_kRoot / "Xml" / "Dialogs.xml").string().c_str(), 0));
    // The pet view starts out shown, so finding it hidden after loading is the loading state's
    // doing.
    std::ofstream(m_kRoot / "Xml" / "Pet.xml") << Form("UID_PET_MINIVIEW_FORM", 0, true);
    ASSERT_TRUE(CAppUIManager::GetInstance()->LoadLayout((m_kRoot / "Xml" / "Pet.xml").string().c_str(), 0));
    // As with the ports, neither name has a record of its own, and both must load "map_dock".
    for (const char* pcDock : {"map_ac1_dock", "map_qq2"})
    {
        SCOPED_TRACE(pcDock);
        CAppDockLoadingState kLoading(pcDock);
        EXPECT_EQ(LoadToEnd(kLoading), 11);
        EXPECT_EQ(CAppStageManager::GetInstance()->GetWorldType(), eWorldDock);
        EXPECT_STREQ(CurrentMap(), "map_dock");
        EXPECT_FALSE(Shown("UID_PET_MINIVIEW_FORM"));
        EXPECT_TRUE(CAppDockSystem::GetInstance()->IsBound());
        EXPECT_TRUE(kLoading.WndProc(nullptr, WM_LBUTTONDOWN, 0, 0));
        kLoading.ExitState();
    }
    // The loading state's end emptied the layer: load it again for the idle state.
    CAppDockLoadingState kLoading("map_ac1_dock");
    // This loading state is not exited and lives to the end of the test, so the forms stay in the
    // layer for the idle state.
    LoadToEnd(kLoading);
    // Three owned slots, a ship in the third: the panel shows its preview.
    CAppShipStatusWindow::GetInstance()->ResetSlots(3);
    CAppShipStatusWindow::GetInstance()->GetOrCreateShip(2);
    CAppShipStatusWindow::GetInstance()->ShowShip(2);
    CAppShipStatusWindow::GetInstance()->SelectShip(2);
    CAppDockIdleState kIdle;
    kIdle.EnterState();
    for (const auto& kForm : CAppDockIdleState::ENTRY_FORMS)
        EXPECT_EQ(Shown(kForm.m_pcForm), kForm.m_bShown) << kForm.m_pcForm;
    CAppDockShipInfo* pkInfo = CAppDockShipInfo::GetInstance();
    EXPECT_EQ(pkInfo->GetShownSlot(), 2);
    // An assertion, because the turning checked below needs a preview ship.
    ASSERT_NE(pkInfo->GetPreviewShip(), nullptr);
    kIdle.Update(0.0f, 0.1f);
    EXPECT_GT(pkInfo->GetHeading(), 0.0f); // the shown ship turns

    // The wheel reaches the camera before any form.
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstance();
    NiRefPtr<NiNode> spTarget = new NiNode;
    pkCameras->AddTargetCamera(spTarget, true);
    CAppTargetCamera* pkTarget = pkCameras->GetTargetCamera();
    // As in the port test, the start distance is well away from both limits.
    pkTarget->SetMinDistance(100.0f);
    pkTarget->SetMaxDistance(10000.0f);
    pkTarget->SetDistance(5000.0f);
    // The point (705, 5) is inside the shop view, which covers x from 700 to 800. The zoom must
    // still happen, and without a window handle, so the camera's turn does not depend on what lies
    // under the pointer.
    const LPARAM lOverForm = (5 << 16) | 705;
    kIdle.WndProc(nullptr, WM_MOUSEWHEEL, static_cast<WPARAM>(120) << 16, lOverForm);
    EXPECT_NE(pkTarget->m_fDesiredDistance, 5000.0f);

    kIdle.ExitState();
    for (const auto& kForm : CAppDockIdleState::EXIT_FORMS)
        EXPECT_EQ(Shown(kForm.m_pcForm), kForm.m_bShown) << kForm.m_pcForm;
    EXPECT_FALSE(pkInfo->IsOpen());
    // After the exit the panel is closed, and -1 stands for no shown slot.
    EXPECT_EQ(pkInfo->GetShownSlot(), -1);
}
} // namespace
