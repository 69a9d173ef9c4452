// The sea tutorial's client links: the forms the first step names let the mouse through, and the tutorial's auto
// throttle is the ship status window's.
#include <gtest/gtest.h>

#include "AppGameAccessors.h"
#include "CAppAvatarShip.h"
#include "CAppCameraManager.h"
#include "CAppClientOceanTutorialLinks.h"
#include "CAppClientShipArmsLinks.h"
#include "CAppClientShipTutorialLinks.h"
#include "CAppDataRegistry.h"
#include "CAppMonsterShip.h"
#include "CAppObjectBase.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectWorldServices.h"
#include "CAppOceanSystem.h"
#include "CAppOceanTutorialSystem.h"
#include "CAppScalarData.h"
#include "CAppShipBase.h"
#include "CAppShipBattleMode.h"
#include "CAppShipData.h"
#include "CAppShipGeneralBattleMode.h"
#include "CAppShipMotion.h"
#include "CAppShipObjectManager.h"
#include "CAppShipServices.h"
#include "CAppShipStatusWindow.h"
#include "CAppStageManager.h"
#include "CAppTargetCamera.h"
#include "CAppUIManager.h"
#include "CAppUserShipControl.h"
#include "NiNode.h"
#include "UIForm.h"
#include "UIIDRegistry.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
NiRefPtr<UIForm> AddTutorialForm(const char* pcName)
{
    NiRefPtr<UIForm> spForm = new UIForm;
    spForm->SetID(UIIDRegistry::GetInstance()->RegisterID(pcName));
    EXPECT_TRUE(CAppUIManager::GetInstance()->AddForm(2, spForm));
    return spForm;
}
} // namespace

TEST(CAppClientOceanTutorialLinksTest, TheFirstStepsFormsPassTheMouseAndTheAutoThrottleIsTheStatusWindows)
{
    CreateDataRegistries();
    CAppClientOceanTutorialLinks::Install();
    CAppShipStatusWindow* pkStatus = CAppShipStatusWindow::GetInstance();
    const NiRefPtr<UIForm> spInformation = AddTutorialForm("UID_OT_INFORMATION_FORM");
    const NiRefPtr<UIForm> spQuit = AddTutorialForm("UID_OT_QUIT_FORM");
    ASSERT_FALSE(spInformation->IsPassThrough());

    // The tutorial starts with the throttle off, whatever the window held.
    pkStatus->SetAutoThrottle(true);
    CAppOceanTutorialSystem* pkTutorial = CAppOceanTutorialSystem::GetInstance();
    pkTutorial->Begin();
    EXPECT_FALSE(pkStatus->GetAutoThrottle());
    CAppOceanTutorialServices* pkServices = CAppOceanTutorialSystem::GetServices();
    ASSERT_NE(pkServices, nullptr);
    pkStatus->SetAutoThrottle(true);
    EXPECT_TRUE(pkServices->IsAutoThrottle());
    const auto* pkItem =
        static_cast<const CAppBoolData*>(CAppDataRegistry::GetInstance()->Find("DID_SHIPAUTOTHROTTLE"));
    ASSERT_NE(pkItem, nullptr);
    EXPECT_TRUE(pkItem->GetValue());
    pkServices->SetAutoThrottle(false);
    EXPECT_FALSE(pkItem->GetValue());

    // Step 0's set-up: the information form lets the mouse through; the quit form (not in its list) does not.
    pkTutorial->Update(0.0f, 0.016f);
    EXPECT_EQ(pkTutorial->GetStepState(), 1);
    EXPECT_TRUE(spInformation->IsPassThrough());
    EXPECT_FALSE(spQuit->IsPassThrough());

    CAppOceanTutorialSystem::DestroyInstance();
    CAppShipStatusWindow::DestroyInstance();
    CAppClientOceanTutorialLinks::Uninstall();
    CAppUIManager::DestroyInstance();
    UIIDRegistry::DestroyInstance();
    DestroyDataRegistries();
}

// The battle modes' clicks in the sea tutorial reach the tutorial through the ship links, and its shot and volley
// wait for the user ship control's cooldowns: the guns' cooldown of the general mode for the shot, its close-range
// cooldown for the volley. Each fire restarts its own cooldown (2 s) and shows on the avatar ship: the shot as one
// volley of the side's cannons, the volley as the broadside's fire; the next fire waits for the cooldown.
TEST(CAppClientOceanTutorialLinksTest, TheTutorialsShotAndVolleyWaitForTheCooldownsAndShowOnTheShip)
{
    CreateDataRegistries();
    CAppClientOceanTutorialLinks::Install();
    class ShipSounds : public CAppShipServicesAbsent
    {
    public:
        bool GetAvatarPosition(NiVector3& kPosition) override
        {
            kPosition = NiVector3(0.0f, 0.0f, 0.0f);
            return true;
        }
        void PlaySound3D(const char* pcFile, const NiVector3&) override { m_kSounds.emplace_back(pcFile); }
        std::vector<std::string> m_kSounds;
    } kShips;
    SetShipServices(CAppShipServices::AllOf(kShips));
    auto upShip = std::make_unique<CAppAvatarShip>(1);
    upShip->SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    upShip->PlaceAt(NiVector3(0.0f, 0.0f, 0.0f));
    SetAvatar(upShip.get());
    CAppUserShipControl& kControl = CAppOceanSystem::GetInstance()->GetUserShipControl();
    kControl.SetGeneralMode(std::make_unique<CAppShipGeneralBattleMode>(nullptr, CAppShipRangeRecord()));
    auto* pkGeneral = static_cast<CAppShipGeneralBattleMode*>(kControl.GetGeneralMode());
    CAppOceanTutorialSystem::GetInstance()->Begin();
    CAppOceanTutorialServices* pkServices = CAppOceanTutorialSystem::GetServices();
    ASSERT_NE(pkServices, nullptr);
    EXPECT_TRUE(pkServices->IsBattleTimerDone(CAppOceanTutorialServices::eShotTimer));
    EXPECT_TRUE(pkServices->IsBattleTimerDone(CAppOceanTutorialServices::eCannonTimer));
    EXPECT_FALSE(pkServices->IsBattleTimerDone(CAppOceanTutorialServices::eWeaponTimer)) << "no weapon mode";
    const auto Volleys = [&](int32_t iSide) { return upShip->GetVolleys(iSide).GetCount(); };

    CAppClientShipTutorialLinks kShipLinks;
    kShipLinks.FireTutorialShot(2, NiVector3(-500.0f, 0.0f, 0.0f));
    EXPECT_FALSE(pkGeneral->GetCooldown().IsReady());
    EXPECT_TRUE(pkGeneral->GetCloseCooldown().IsReady());
    EXPECT_EQ(Volleys(CAppShipBase::LEFT_VOLLEYS), 1u);
    EXPECT_EQ(Volleys(CAppShipBase::RIGHT_VOLLEYS), 0u);
    kShipLinks.RunTutorialBarrage(3);
    EXPECT_FALSE(pkGeneral->GetCloseCooldown().IsReady());
    EXPECT_EQ(kShips.m_kSounds.size(), 1u) << "the right broadside's fire";
    // A second shot and volley within the 2 s wait: nothing more is fired.
    kShipLinks.FireTutorialShot(3, NiVector3(500.0f, 0.0f, 0.0f));
    kShipLinks.RunTutorialBarrage(1);
    EXPECT_EQ(Volleys(CAppShipBase::RIGHT_VOLLEYS), 0u);
    EXPECT_EQ(kShips.m_kSounds.size(), 1u);
    // Once the cooldowns are over: a shot from the bow, both broadsides; a side of -1 fires nothing.
    pkGeneral->GetCooldown().Update(2.5f);
    pkGeneral->GetCloseCooldown().Update(2.5f);
    kShipLinks.FireTutorialShot(-1, NiVector3(0.0f, 500.0f, 0.0f));
    kShipLinks.RunTutorialBarrage(-1);
    EXPECT_TRUE(pkGeneral->GetCooldown().IsReady());
    EXPECT_TRUE(pkGeneral->GetCloseCooldown().IsReady());
    kShipLinks.FireTutorialShot(0, NiVector3(0.0f, 500.0f, 0.0f));
    kShipLinks.RunTutorialBarrage(1);
    EXPECT_EQ(Volleys(CAppShipBase::FRONT_VOLLEYS), 1u);
    EXPECT_EQ(kShips.m_kSounds.size(), 3u);

    SetAvatar(nullptr);
    upShip.reset();
    SetShipServices({});
    CAppOceanTutorialSystem::DestroyInstance();
    CAppOceanSystem::DestroyInstance();
    CAppClientOceanTutorialLinks::Uninstall();
    DestroyDataRegistries();
}

// The target ship is the world object of id -1: the tutorial reads its place, steers it (put back at its own place,
// sent towards the point at the speed), marks it dead and has the ocean system remove it (a monster ship sinks
// first). Without a monster table there is no row to spawn it from, and without a scene the probe finds nothing.
TEST(CAppClientOceanTutorialLinksTest, TheTargetShipIsTheObjectOfIdMinusOne)
{
    CreateDataRegistries();
    CAppClientOceanTutorialLinks::Install();
    CAppOceanTutorialServices* pkServices = CAppOceanTutorialSystem::GetServices();
    ASSERT_NE(pkServices, nullptr);
    CAppOceanTutorialServices::Point kAt;
    EXPECT_FALSE(pkServices->GetTarget(kAt));
    EXPECT_FALSE(pkServices->SpawnTarget({1000.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(pkServices->ProbeHeight({1000.0f, 0.0f, 200.0f}), -1000000.0f);

    class WorldClock : public CAppObjectWorldServicesAbsent
    {
    public:
        float GetGlobalTime() override { return 10.0f; }
    } kClock;
    CAppObjectWorldServices::Set(&kClock);
    CAppOceanSystem::GetInstance();
    auto* pkTarget = new CAppMonsterShip(0xFFFFFFFFu, 1);
    pkTarget->SetupAt(NiVector3(300.0f, 400.0f, 5.0f));
    pkTarget->GetNode()->SetTranslate(NiVector3(300.0f, 400.0f, 5.0f));
    pkTarget->GetNode()->Update(0.0f);
    ASSERT_TRUE(CAppShipObjectManager::GetInstance()->AddMonsterShip(pkTarget));
    CAppObjectRegistry::GetInstance()->Register(0xFFFFFFFFu, pkTarget);

    ASSERT_TRUE(pkServices->GetTarget(kAt));
    EXPECT_FLOAT_EQ(kAt.x, 300.0f);
    EXPECT_FLOAT_EQ(kAt.y, 400.0f);
    EXPECT_FALSE(pkServices->SpawnTarget({1000.0f, 0.0f, 0.0f})) << "one target at a time";
    pkServices->MoveTarget({300.0f, 400.0f, 0.0f}, {1600.0f, 0.0f, 0.0f}, 300.0f);
    EXPECT_FLOAT_EQ(pkTarget->GetShipMotion()->GetSpeed(), 300.0f);
    pkServices->MarkTargetDestroyed();
    EXPECT_TRUE(CAppObjectBase::IsDead(pkTarget));
    pkServices->RemoveTarget();
    EXPECT_FLOAT_EQ(pkTarget->GetRemoveStartTime(), 10.0f);

    CAppObjectRegistry::GetInstance()->Unregister(0xFFFFFFFFu);
    CAppShipObjectManager::DestroyInstance();
    CAppOceanSystem::DestroyInstance();
    CAppObjectRegistry::DestroyInstance();
    CAppObjectWorldServices::Set(nullptr);
    CAppClientOceanTutorialLinks::Uninstall();
    DestroyDataRegistries();
}

// The tutorial's own ship record: set up when the tutorial's stage loads (slot 254, cannon range 2500 as statistic
// 23, special weapon range 1700 as statistic 30, the tutorial ship's empty part slots); in the tutorial's world the
// battle modes read their ranges from it, elsewhere from the ship status window.
TEST(CAppClientOceanTutorialLinksTest, TheTutorialsShipRecordGivesTheBattleModesTheirRangesInItsWorld)
{
    CreateDataRegistries();
    CAppClientOceanTutorialLinks::Install();
    EXPECT_EQ(CAppClientOceanTutorialLinks::GetTutorialShip(), nullptr);
    CAppOceanTutorialSystem::GetInstance()->ResetTutorialShip();
    const CAppShipData* pkRecord = CAppClientOceanTutorialLinks::GetTutorialShip();
    ASSERT_NE(pkRecord, nullptr);
    EXPECT_EQ(pkRecord->GetSlotIndex(), 254);
    EXPECT_EQ(pkRecord->GetStat(CAppShipData::FieldOfStatId(23)), 2500);
    EXPECT_EQ(pkRecord->GetStat(CAppShipData::FieldOfStatId(30)), 1700);
    for (std::int32_t iSlot : {0, 3, 7, 8, 9, 12})
        EXPECT_EQ(pkRecord->GetPartItem(iSlot), CAppShipData::EMPTY_ITEM) << iSlot;

    CAppShipStatusWindow::GetInstance();
    CAppClientShipArmsLinks kArms;
    CAppStageManager::GetInstance()->SetWorldType(eWorldSea);
    EXPECT_EQ(kArms.GetShipStatistic(30), 0) << "at sea: the status window's (no ship)";
    CAppStageManager::GetInstance()->SetWorldType(eWorldSeaTutorial);
    EXPECT_EQ(kArms.GetShipStatistic(30), 1700);
    EXPECT_EQ(kArms.GetShipStatistic(999), 0) << "a statistic without a field";
    float fRange = 0.0f, fRadius = 0.0f;
    ASSERT_TRUE(kArms.GetCannonRecord(fRange, fRadius));
    EXPECT_FLOAT_EQ(fRange, 2500.0f);
    EXPECT_FLOAT_EQ(fRadius, 100.0f);

    // The links going take the record with them.
    CAppClientOceanTutorialLinks::Uninstall();
    EXPECT_EQ(CAppClientOceanTutorialLinks::GetTutorialShip(), nullptr);
    CAppOceanTutorialSystem::DestroyInstance();
    CAppShipStatusWindow::DestroyInstance();
    CAppStageManager::DestroyInstance();
    DestroyDataRegistries();
}

// A destroyed target shakes the current target camera (kind 1, the up shake) with the tutorial's three values and a
// random direction from the current time; without a target camera nothing shakes. The special weapon shows only
// for the weapon mode's weapon on a ship with a controller: without them nothing is fired.
TEST(CAppClientOceanTutorialLinksTest, TheHitShakesTheTargetCameraAndTheWeaponNeedsItsMode)
{
    CAppClientOceanTutorialLinks::Install();
    CAppOceanTutorialServices* pkServices = CAppOceanTutorialSystem::GetServices();
    ASSERT_NE(pkServices, nullptr);
    pkServices->ShakeCamera(20.0f, 30.0f, 62.831856f); // no camera
    pkServices->FireSpecialWeapon(2);                  // no ocean system, no ship
    CAppOceanSystem::GetInstance();
    pkServices->FireSpecialWeapon(2); // no weapon mode
    EXPECT_EQ(CAppOceanSystem::GetInstance()->GetUserShipControl().GetWeaponType(), 0);

    CAppCameraManager* pkCameras = CAppCameraManager::GetInstance();
    NiRefPtr<NiNode> spTarget = new NiNode;
    pkCameras->AddTargetCamera(spTarget, false);
    CAppTargetCamera* pkCamera = pkCameras->GetTargetCamera();
    ASSERT_NE(pkCamera, nullptr);
    pkServices->ShakeCamera(20.0f, 30.0f, 62.831856f);
    EXPECT_EQ(pkCamera->m_iShakeKind, 1);
    EXPECT_EQ(pkCamera->m_kUpShake.m_fAmplitude, 20.0f);
    EXPECT_EQ(pkCamera->m_kUpShake.m_fFrequency, 30.0f);
    EXPECT_FLOAT_EQ(pkCamera->m_kUpShake.m_fAngularSpeed, 62.831856f);
    EXPECT_EQ(std::fabs(pkCamera->m_kUpShake.m_fSign), 1.0f);
    // At its start the camera is offset by the full amplitude.
    EXPECT_EQ(std::fabs(pkCamera->m_kUpShake.Evaluate(pkCamera->m_kUpShake.m_fStartTime)), 20.0f);

    CAppCameraManager::DestroyInstance();
    CAppOceanSystem::DestroyInstance();
    CAppClientOceanTutorialLinks::Uninstall();
}
