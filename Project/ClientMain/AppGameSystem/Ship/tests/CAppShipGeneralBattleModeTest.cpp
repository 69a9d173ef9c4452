// The general battle mode: its cannon and close zones around the ship, cooldown records, manual and automatic
// shots, close attacks, and what its range display draws on the offscreen GL device.
#include <cmath>
#include <string>
#include <vector>

#include "CAppAvatarShip.h"
#include "CAppCannonRangeDisplay.h"
#include "CAppDataRegistry.h"
#include "CAppMonsterShip.h"
#include "CAppObjectRegistry.h"
#include "CAppOceanSystem.h"
#include "CAppShipGeneralBattleMode.h"
#include "CAppShipLockOnMarks.h"
#include "CAppUserShipControl.h"
#include "CSysCursor.h"
#include "CursorFileWriter.h"
#include "ImageFixtureWriters.h"
#include "NiGeometry.h"
#include "SeaGLView.h"
#include "ShipFixture.h"
#include "TestFolder.h"
#include "Win32WindowDetail.h"
#include "winuser_vk.h"
#include "winuser_wnd.h"

// A ship of beam A = 100 and length B = 200.
class SizedShip : public CAppAvatarShip
{
public:
    using CAppAvatarShip::CAppAvatarShip;
    float GetBodyWidth() const override { return 100.0f; }
    float GetSizeB() const override { return 200.0f; }
};

namespace
{
NiVector3 TurnedBy(const NiVector3& kV, float fAngle)
{
    const float c = std::cos(fAngle), s = std::sin(fAngle);
    return NiVector3(c * kV.x - s * kV.y, s * kV.x + c * kV.y, 0.0f);
}

int g_iRandom = 0;
std::vector<int> g_kRandoms;
int NextRandom()
{
    return g_kRandoms.empty() ? 0 : g_kRandoms[std::size_t(g_iRandom++) % g_kRandoms.size()];
}
} // namespace

class GeneralModeTest : public ShipFixture
{
protected:
    void SetUp() override
    {
        ShipFixture::SetUp();
        CreateDataRegistries();
        CAppAvatarShip::ResetReports();
        m_upShip = std::make_unique<SizedShip>(1);
        m_upShip->SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
        m_upShip->PlaceAt(NiVector3(0.0f, 0.0f, 0.0f));
        m_kBow = m_upShip->GetShipForward() * -1.0f;
        m_kSide = m_upShip->GetShipSide();
        CAppShipRangeRecord kRecord;
        kRecord.m_fFrontMax = kRecord.m_fSideMax = 5000.0f;
        m_upMode = std::make_unique<CAppShipGeneralBattleMode>(m_upShip.get(), kRecord);
        CAppShipGeneralBattleMode::SetRandomFunction(&NextRandom);
    }
    void TearDown() override
    {
        CAppShipGeneralBattleMode::SetRandomFunction(nullptr);
        m_upMode.reset();
        m_upShip.reset();
        CAppOceanSystem::DestroyInstance();
        DestroyDataRegistries();
        ShipFixture::TearDown();
    }
    std::unique_ptr<SizedShip> m_upShip;
    std::unique_ptr<CAppShipGeneralBattleMode> m_upMode;
    NiVector3 m_kBow, m_kSide;
};

TEST_F(GeneralModeTest, BowAndBroadsideZonesStartBeyondTheHull)
{
    // The bow is 100 ahead of the centre; the bow arc starts 380 beyond it and is 30 degrees wide, seen from the
    // front apex 100 behind the centre.
    const NiVector3 kApex = m_kBow * -100.0f;
    const struct
    {
        NiVector3 m_kPoint;
        int32_t m_iCannon;
        int32_t m_iClose;
    } akCases[] = {
        {m_kBow * 480.0f, -1, -1},
        {m_kBow * 481.0f, 0, -1},
        {m_kBow * 5099.0f, 0, -1},
        {m_kBow * 5101.0f, -1, -1},
        {kApex + TurnedBy(m_kBow, 0.2616f) * 1000.0f, 0, -1},
        {kApex + TurnedBy(m_kBow, 0.2619f) * 1000.0f, -1, -1},
        {kApex + TurnedBy(m_kBow, -0.2619f) * 1000.0f, -1, -1},
        // Straight out on the -side (right) and the +side (left) at distance d from the centre.
        {m_kSide * -40.0f, -1, -1},
        {m_kSide * -60.0f, -1, 3},
        {m_kSide * -449.0f, -1, 3},
        {m_kSide * -450.0f, -1, -1},
        {m_kSide * -451.0f, 3, -1},
        {m_kSide * -5049.0f, 3, -1},
        {m_kSide * -5051.0f, -1, -1},
        {m_kSide * 60.0f, -1, 2},
        {m_kSide * 451.0f, 2, -1},
        {m_kBow * -1000.0f, -1, -1},
    };
    for (const auto& kCase : akCases)
    {
        EXPECT_EQ(m_upMode->CannonZone(kCase.m_kPoint), kCase.m_iCannon) << kCase.m_kPoint.x << "," << kCase.m_kPoint.y;
        EXPECT_EQ(m_upMode->CloseZone(kCase.m_kPoint), kCase.m_iClose) << kCase.m_kPoint.x << "," << kCase.m_kPoint.y;
    }
    // Without a ship no zone answers.
    CAppShipGeneralBattleMode kShipless(nullptr, CAppShipRangeRecord{});
    EXPECT_EQ(kShipless.CannonZone(m_kBow * 1000.0f), -1);
    EXPECT_EQ(kShipless.CloseZone(m_kSide * 60.0f), -1);
}

TEST_F(GeneralModeTest, CooldownRecordsSelectTheGunsOrTheCloseRange)
{
    const uint8_t aucTwo[5] = {2, 0xE8, 0x03, 0, 0};
    EXPECT_TRUE(m_upMode->StartCooldown(aucTwo, 5));
    EXPECT_TRUE(m_upMode->GetCooldown().IsReady());
    EXPECT_TRUE(m_upMode->GetCloseCooldown().IsReady());
    EXPECT_FALSE(m_upMode->StartCooldown(aucTwo, 4));
    // Close range for 1 s: the back key's close attack is refused until it is over.
    const uint8_t aucClose[5] = {0, 0xE8, 0x03, 0, 0};
    ASSERT_TRUE(m_upMode->StartCooldown(aucClose, 5));
    m_upMode->BackAttack();
    EXPECT_TRUE(m_kServices.m_kCloseAttacks.empty());
    m_upMode->Update(0.0f, 0.6f);
    EXPECT_FLOAT_EQ(m_upMode->GetCloseCooldown().m_fProgress, 0.6f);
    m_upMode->Update(0.0f, 0.5f);
    m_upMode->BackAttack();
    EXPECT_EQ(m_kServices.m_kCloseAttacks, std::vector<int32_t>{1});
    // Guns for 2 s: no shot; the reload sound plays once when they are ready again.
    const uint8_t aucGuns[5] = {1, 0xD0, 0x07, 0, 0};
    ASSERT_TRUE(m_upMode->StartCooldown(aucGuns, 5));
    m_kServices.m_iWorldType = 2;
    EXPECT_FALSE(m_upMode->FireAt(m_kBow * 1000.0f, 0, false, -1));
    m_upMode->Update(0.0f, 1.0f);
    EXPECT_TRUE(m_kServices.m_kSounds.empty());
    m_upMode->Update(0.0f, 1.0f);
    m_upMode->Update(0.0f, 1.0f);
    EXPECT_EQ(m_kServices.m_kSounds, std::vector<std::string>{"SE_Tfire020.wav"});
    EXPECT_TRUE(m_upMode->FireAt(m_kBow * 1000.0f, 0, false, -1));
}

TEST_F(GeneralModeTest, ClicksFireInsideARangeOrAttackCloseAndManualShotsKeepTheirMarker)
{
    m_kServices.m_iWorldType = 2;
    ASSERT_TRUE(m_upMode->OnClick(m_kBow * 1000.0f));
    ASSERT_EQ(m_kServices.m_kCannonRequests.size(), 1u);
    EXPECT_EQ(m_kServices.m_kCannonRequests[0].m_iSide, 0);
    EXPECT_FALSE(m_kServices.m_kCannonRequests[0].m_bAutomatic);
    EXPECT_EQ(m_kServices.m_kCannonRequests[0].m_iTargetID, -1);
    ASSERT_EQ(m_kServices.m_kCannonMarkers.size(), 1u);
    EXPECT_EQ(m_kServices.m_kCannonMarkers[0].second, 3.0f);
    // Beside the hull: a close attack on that side; nowhere: nothing.
    EXPECT_TRUE(m_upMode->OnClick(m_kSide * 100.0f));
    EXPECT_EQ(m_kServices.m_kCloseAttacks, std::vector<int32_t>{2});
    EXPECT_FALSE(m_upMode->OnClick(m_kBow * -1000.0f));
    // Not at sea: the click does nothing.
    m_kServices.m_iWorldType = 3;
    EXPECT_FALSE(m_upMode->OnClick(m_kBow * 1000.0f));
    EXPECT_EQ(m_kServices.m_kCannonRequests.size(), 1u);
}

// In the sea tutorial (world type 5) every click goes to the tutorial: its shot at the point with the cannon side
// holding it and its volley of the side band holding it (-1 where none does); nothing goes to the server.
TEST_F(GeneralModeTest, InTheSeaTutorialClicksFireTheTutorialsShotAndVolley)
{
    m_kServices.m_iWorldType = 5;
    const NiVector3 akPoints[] = {m_kBow * 1000.0f, m_kSide * 100.0f, m_kBow * -1000.0f};
    for (const NiVector3& kPoint : akPoints)
        EXPECT_TRUE(m_upMode->OnClick(kPoint));
    ASSERT_EQ(m_kServices.m_kTutorialShots.size(), 3u);
    EXPECT_EQ(m_kServices.m_kTutorialShots[0].first, 0);
    EXPECT_EQ(m_kServices.m_kTutorialShots[0].second, akPoints[0]);
    EXPECT_EQ(m_kServices.m_kTutorialShots[1].first, m_upMode->CannonZone(akPoints[1]));
    EXPECT_EQ(m_kServices.m_kTutorialShots[2].first, -1);
    EXPECT_EQ(m_kServices.m_kTutorialBarrages, (std::vector<int32_t>{-1, 2, -1}));
    EXPECT_TRUE(m_kServices.m_kCannonRequests.empty());
    EXPECT_TRUE(m_kServices.m_kCloseAttacks.empty());
}

// A volley needs the inventory's cannon balls for the side (their data goes with the request, no marker without
// them) and no locked cast; a ground skill waiting for its point takes the click instead of the guns.
TEST_F(GeneralModeTest, CannonRequestsCarryTheSidesCannonBallsAndWaitForSkills)
{
    m_kServices.m_iWorldType = 2;
    m_kServices.m_kBalls = {7, 9};
    ASSERT_TRUE(m_upMode->FireAt(m_kSide * 1000.0f, 2, false, -1));
    ASSERT_EQ(m_kServices.m_kCannonRequests.size(), 1u);
    EXPECT_EQ(m_kServices.m_kCannonRequests[0].m_kBalls, (std::vector<uint8_t>{7, 9}));
    EXPECT_EQ(m_kServices.m_kBallChecks, std::vector<int32_t>{2});

    m_kServices.m_bBallsPass = false;
    m_upMode->FireAt(m_kBow * 1000.0f, 0, false, -1);
    EXPECT_EQ(m_kServices.m_kCannonRequests.size(), 1u);
    EXPECT_EQ(m_kServices.m_kCannonMarkers.size(), 1u);
    m_kServices.m_bBallsPass = true;

    m_kServices.m_bCastingLocked = true;
    m_upMode->FireAt(m_kBow * 1000.0f, 0, false, -1);
    EXPECT_FALSE(m_upMode->CloseAttack(2));
    EXPECT_EQ(m_kServices.m_kCannonRequests.size(), 1u);
    EXPECT_TRUE(m_kServices.m_kCloseAttacks.empty());
    m_kServices.m_bCastingLocked = false;

    // The skill is used even while the guns reload.
    const uint8_t aucGuns[5] = {1, 0xD0, 0x07, 0, 0};
    ASSERT_TRUE(m_upMode->StartCooldown(aucGuns, 5));
    m_kServices.m_bGroundSkill = true;
    EXPECT_TRUE(m_upMode->FireAt(m_kBow * 1000.0f, 0, false, -1));
    EXPECT_EQ(m_kServices.m_kGroundSkillPoints, std::vector<NiVector3>{m_kBow * 1000.0f});
    EXPECT_EQ(m_kServices.m_kCannonRequests.size(), 1u);
}

TEST_F(GeneralModeTest, AutomaticShotsAimNearTheNearestMonsterInTheSideZone)
{
    CAppObjectBase kFar(20, 1), kNear(21, 1), kBehind(22, 1);
    kFar.SetupAt(m_kSide * 2000.0f);
    kNear.SetupAt(m_kSide * 1000.0f);
    kBehind.SetupAt(m_kBow * -2000.0f);
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstance();
    for (CAppObjectBase* pkObject : {&kFar, &kNear, &kBehind})
    {
        pkObject->Update(0.0f, 0.0f);
        pkRegistry->Register(pkObject->GetObjectID(), pkObject);
    }
    g_kRandoms = {0, 399, 200, 200};
    g_iRandom = 0;
    m_upMode->LeftAttack();
    m_upMode->LeftAttack();
    // Nothing on the right side or ahead.
    m_upMode->RightAttack();
    m_upMode->FrontAttack();
    ASSERT_EQ(m_kServices.m_kCannonRequests.size(), 2u);
    const NiVector3 kTarget = m_kSide * 1000.0f;
    const auto& kFirst = m_kServices.m_kCannonRequests[0];
    EXPECT_FLOAT_EQ(kFirst.m_kPoint.x, kTarget.x - 200.0f);
    EXPECT_FLOAT_EQ(kFirst.m_kPoint.y, kTarget.y + 199.0f);
    EXPECT_EQ(kFirst.m_iSide, 2);
    EXPECT_TRUE(kFirst.m_bAutomatic);
    EXPECT_EQ(kFirst.m_iTargetID, int32_t(kNear.GetSecondID()));
    EXPECT_FLOAT_EQ(m_kServices.m_kCannonRequests[1].m_kPoint.x, kTarget.x);
    // Automatic shots show no marker.
    EXPECT_TRUE(m_kServices.m_kCannonMarkers.empty());
    for (CAppObjectBase* pkObject : {&kFar, &kNear, &kBehind})
        pkRegistry->Unregister(pkObject->GetObjectID());
}

// The selected target is kept while it is alive in the side's zone, however near another monster is; a dead one
// there is dropped and the nearest living monster becomes the selection.
TEST_F(GeneralModeTest, AutomaticShotsKeepTheSelectedTargetUntilItDies)
{
    CAppObjectBase kFar(20, 1), kNear(21, 1);
    kFar.SetupAt(m_kSide * 2000.0f);
    kNear.SetupAt(m_kSide * 1000.0f);
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstance();
    for (CAppObjectBase* pkObject : {&kFar, &kNear})
    {
        pkObject->SetSecondID(pkObject->GetObjectID() + 100);
        pkObject->Update(0.0f, 0.0f);
        pkRegistry->Register(pkObject->GetObjectID(), pkObject);
    }
    g_kRandoms = {200};
    g_iRandom = 0;
    m_kServices.m_pkSelected = &kFar;
    m_upMode->LeftAttack();
    // Outside the right-hand zone the selection does not count: nothing there.
    m_upMode->RightAttack();
    EXPECT_EQ(m_kServices.m_pkSelected, &kFar);
    kFar.SetStateFlags(2);
    m_upMode->LeftAttack();
    ASSERT_EQ(m_kServices.m_kCannonRequests.size(), 2u);
    EXPECT_EQ(m_kServices.m_kCannonRequests[0].m_iTargetID, 120);
    EXPECT_EQ(m_kServices.m_kCannonRequests[1].m_iTargetID, 121);
    EXPECT_EQ(m_kServices.m_pkSelected, &kNear);
    for (CAppObjectBase* pkObject : {&kFar, &kNear})
        pkRegistry->Unregister(pkObject->GetObjectID());
}

TEST_F(GeneralModeTest, TheControlBuildsTheModeAndTheBackKeyAttacksCloseOnSideOne)
{
    CAppUserShipControl& kControl = CAppOceanSystem::GetInstance()->GetUserShipControl();
    CAppOceanSystem::GetInstance()->SetUserShip(m_upShip.get());
    // Without guns no mode, and the player is told.
    EXPECT_FALSE(kControl.CreateGeneralMode(m_upShip.get()));
    EXPECT_EQ(m_kServices.m_kMessages, std::vector<std::string>{"NOT_EQUIP_NWEAPON"});
    m_kServices.m_fCannonRange = 3000.0f;
    ASSERT_TRUE(kControl.CreateGeneralMode(m_upShip.get()));
    auto* pkMode = static_cast<CAppShipGeneralBattleMode*>(kControl.GetGeneralMode());
    EXPECT_EQ(pkMode->GetRangeRecord().m_fFrontMax, 3000.0f);
    EXPECT_EQ(pkMode->GetRangeRecord().m_fHitRadius, 300.0f);
    // A new range rebuilds the display; the same range changes nothing.
    EXPECT_FALSE(pkMode->SetCannonRange(3000.0f));
    EXPECT_TRUE(pkMode->SetCannonRange(4000.0f));
    EXPECT_EQ(pkMode->GetRangeRecord().m_fSideMax, 4000.0f);
    // New ship statistics move the ranges only while the general mode is in force.
    m_kServices.m_iCannonStatistic = 4500;
    CAppOceanSystem::GetInstance()->RefreshCannonRange();
    EXPECT_EQ(pkMode->GetRangeRecord().m_fFrontMax, 4000.0f);
    kControl.SetBattleMode(1);
    CAppOceanSystem::GetInstance()->RefreshCannonRange();
    EXPECT_EQ(pkMode->GetRangeRecord().m_fFrontMax, 4500.0f);

    HWND hWnd = CreateWindowExA(0, "#32770", "", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr, nullptr, nullptr);
    SetFocus(hWnd);
    kControl.SetBattleMode(1);
    CAppUserShipControl::SetAttackRepeatTimer(0.0f);
    detail::InjectKeyEvent(nullptr, VK_DOWN, true);
    kControl.Update(0.0f, 0.1f);
    detail::InjectKeyEvent(nullptr, VK_DOWN, false);
    EXPECT_EQ(m_kServices.m_kCloseAttacks, std::vector<int32_t>{1});
    SetFocus(nullptr);
    DestroyWindow(hWnd);
}

class CannonRangeGLTest : public GeneralModeTest, protected SeaGLView
{
protected:
    void SetUp() override
    {
        GeneralModeTest::SetUp();
        StartSeaView(m_kFolder.Path("Programs"));
    }
    void TearDown() override
    {
        m_upMode.reset();
        StopSeaView();
        GeneralModeTest::TearDown();
    }
    static int GreyAt(const NiTestPicture& kPicture, const NiVector3& kAt) { return int(PixelAt(kPicture, kAt) >> 8 & 0xFF); }

    TestFolder m_kFolder;
};

TEST_F(CannonRangeGLTest, InsideTheBowSectorTheSeaBrightensBySquares)
{
    NiRefPtr<NiNode> spRoot = new NiNode;
    CAppOceanSystem::GetInstance()->GetUserShipControl().SetModeRoot(spRoot);
    m_upMode->Show(true);
    ASSERT_TRUE(m_upMode->IsShown());
    m_upMode->UpdateDisplay(0.0f, 0.0f);
    const NiTestPicture kPicture = DrawSea(spRoot);
    // Source colour x source colour + destination x destination: 0.55^2 + 0.4^2 = 0.4625 inside, 0.4 outside.
    EXPECT_NEAR(GreyAt(kPicture, m_kBow * 1200.0f), 118, 3);
    EXPECT_NEAR(GreyAt(kPicture, m_kBow * -1200.0f), 102, 2);
    EXPECT_NEAR(GreyAt(kPicture, m_kSide * -1200.0f), 118, 3);
    EXPECT_NEAR(GreyAt(kPicture, TurnedBy(m_kBow, 0.785f) * 1200.0f), 102, 2);
    m_upMode->Show(false);
    EXPECT_EQ(spRoot->GetChildCount(), 0u);
}

namespace
{
NiVector3 g_kPicked;
bool g_bPicked = false;
bool PickFixedSea(NiVector3& kPoint)
{
    kPoint = g_kPicked;
    return g_bPicked;
}
} // namespace

// Under the cursor: the hit-range marker inside a cannon range while the guns are loaded, the cursors of the
// ranges and the close zones, and the marker gone when the guns reload or the mode is hidden.
TEST_F(GeneralModeTest, TheCursorAndTheHitRangeMarkerFollowTheZonesAndTheGuns)
{
    TestFolder kFolder;
    const std::vector<uint32_t> kPixels(4, 0xFF00FF00u);
    kFolder.WriteFile("arrow.cur", cursorfile::Cursor32(2, 2, kPixels, 0, 0));
    CSysCursor* pkCursors = CSysCursor::GetInstance();
    for (int i = 0; i < 6; i++)
        ASSERT_EQ(pkCursors->AddCursor(kFolder.Path("arrow.cur").c_str()), i);
    m_kServices.m_bHitRangeModel = true;
    CAppShipRangeRecord kRecord;
    kRecord.m_fFrontMax = kRecord.m_fSideMax = 5000.0f;
    kRecord.m_fHitRadius = 300.0f;
    m_upMode = std::make_unique<CAppShipGeneralBattleMode>(m_upShip.get(), kRecord);
    ASSERT_NE(m_upMode->GetHitRangeMarker(), nullptr);
    NiRefPtr<NiNode> spRoot = new NiNode;
    CAppOceanSystem::GetInstance()->GetUserShipControl().SetModeRoot(spRoot);
    CAppUserShipControl::SetSeaPickFunction(&PickFixedSea);
    g_bPicked = true;

    struct Case
    {
        NiVector3 m_kAt;
        bool m_bReloading;
        uint8_t m_ucCursor;
        bool m_bMarker;
    } const akCases[] = {
        {m_kSide * 1000.0f + NiVector3(0.0f, 0.0f, 40.0f), false, 5, true}, // broadside range, guns loaded
        {m_kSide * 300.0f, false, 4, false},                                // close zone
        {m_kBow * 3000.0f, false, 5, true},                                 // bow range
        {m_kBow * -3000.0f, false, 0, false},                               // astern: no zone
        {m_kSide * 1000.0f, true, 5, false},                                // range, guns reloading
        {m_kSide * 300.0f, true, 0, false},                                 // close zone, guns reloading
    };
    for (const Case& kCase : akCases)
    {
        g_kPicked = kCase.m_kAt;
        if (kCase.m_bReloading)
            m_upMode->GetCooldown().Start(5000);
        pkCursors->SetCurrentCursor(1);
        m_upMode->UpdateWithCursor(0.0f, 0.0f);
        EXPECT_EQ(pkCursors->GetCurrentCursor(), kCase.m_ucCursor) << kCase.m_kAt.x << ", " << kCase.m_kAt.y;
        EXPECT_EQ(m_upMode->IsMarkerShown(), kCase.m_bMarker) << kCase.m_kAt.x << ", " << kCase.m_kAt.y;
        EXPECT_EQ(spRoot->GetChildCount(), kCase.m_bMarker ? 1u : 0u);
        if (kCase.m_bMarker)
        {
            // On the water at the point, the size of the hit radius.
            const NiNode* pkMarker = m_upMode->GetHitRangeMarker();
            EXPECT_FLOAT_EQ(pkMarker->GetScale(), 300.0f);
            EXPECT_FLOAT_EQ(pkMarker->GetTranslate().x, kCase.m_kAt.x);
            EXPECT_FLOAT_EQ(pkMarker->GetTranslate().z, 0.0f);
        }
    }
    // Over the UI, or when the mode is hidden, the marker goes.
    m_upMode->GetCooldown() = CAppShipCooldown();
    g_kPicked = m_kBow * 3000.0f;
    m_upMode->UpdateWithCursor(0.0f, 0.0f);
    ASSERT_TRUE(m_upMode->IsMarkerShown());
    m_upMode->OnCursorOverUI();
    EXPECT_FALSE(m_upMode->IsMarkerShown());
    m_upMode->UpdateWithCursor(0.0f, 0.0f);
    m_upMode->Show(false);
    EXPECT_FALSE(m_upMode->IsMarkerShown());
    EXPECT_EQ(pkCursors->GetCurrentCursor(), 0u);
    EXPECT_EQ(spRoot->GetChildCount(), 0u);

    CAppUserShipControl::SetSeaPickFunction(nullptr);
    m_upMode.reset();
    CSysCursor::DestroyInstance();
}

// The lock-on mark of the layout is drawn centred over each collected monster beside the ship; a monster that
// left the world leaves the list and gets no mark.
TEST_F(CannonRangeGLTest, LockOnMarksShowOverTheMonstersBesideTheShip)
{
    ImageFixtures::PNGSpec kSpec;
    kSpec.uiWidth = kSpec.uiHeight = 8;
    kSpec.kRows.assign(8 * 8 * 4, 0xFF);
    const ImageFixtures::Bytes kPng = ImageFixtures::WritePNG(kSpec);
    m_kFolder.WriteFile("mark.png", std::string(kPng.begin(), kPng.end()));
    m_kFolder.WriteFile("Lockon2.xml", "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n"
                                       "<class name=\"UIForm\"><BaseInfo id=\"UID_LOCKON_02\" ltwh=\"0, 0, 8, 8\" />"
                                       "<class name=\"UIStaticImage\"><ImageInfo name=\"" +
                                           m_kFolder.Path("mark.png") +
                                           "\" ltwh=\"0, 0, 8, 8\" /><BaseInfo id=\"UID_LOCKON_02_ANIM\" "
                                           "ltwh=\"0, 0, 8, 8\" /></class></class>\n");
    CAppShipLockOnMarks& kMarks = m_upMode->GetLockOnMarks();
    EXPECT_FALSE(kMarks.LoadFile(m_kFolder.Path("Lockon2.xml").c_str(), "UID_NO_SUCH_MARK"));
    ASSERT_TRUE(kMarks.LoadFile(m_kFolder.Path("Lockon2.xml").c_str(), "UID_LOCKON_02_ANIM"));

    CAppMonsterShip kLeft(40, 1), kRight(41, 1);
    kLeft.SetupAt(m_kSide * 300.0f);
    kRight.SetupAt(m_kSide * -300.0f);
    CAppObjectRegistry* pkRegistry = CAppObjectRegistry::GetInstance();
    for (CAppMonsterShip* pkMonster : {&kLeft, &kRight})
    {
        pkMonster->GetNode()->SetTranslate(pkMonster == &kLeft ? m_kSide * 300.0f : m_kSide * -300.0f);
        pkMonster->GetNode()->Update(0.0f);
        pkRegistry->Register(pkMonster->GetObjectID(), pkMonster);
    }
    m_upMode->CollectTargets();
    ASSERT_EQ(m_upMode->GetTargets().size(), 2u);
    pkRegistry->Unregister(kRight.GetObjectID());

    ASSERT_TRUE(BeginFrame());
    m_spRenderer->SetCameraData(m_spSeaCamera);
    m_upMode->DrawLockOn(m_spRenderer, m_spSeaCamera);
    EndFrame();
    const NiTestPicture kPicture = Picture();
    EXPECT_EQ(m_upMode->GetTargets(), std::vector<int32_t>{40});
    EXPECT_GE(GreyAt(kPicture, m_kSide * 300.0f), 250);
    EXPECT_NEAR(GreyAt(kPicture, m_kSide * -300.0f), 102, 2);
    EXPECT_NEAR(GreyAt(kPicture, m_kBow * 1500.0f), 102, 2);
    pkRegistry->Unregister(kLeft.GetObjectID());
}
