// The player input controller and its keyboard movement, driven by scripted window messages, a scripted clock
// (the global frame timer), scripted key states and a scripted pick; the move requests are read where the action
// request gate hands them to the client's links.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "AppGameAccessors.h"
#include "CAppActionRequestGate.h"
#include "CAppAvatarActor.h"
#include "CAppClientItemSkillLinks.h"
#include "CAppClientObjectHudLinks.h"
#include "CAppClientPetLinks.h"
#include "CAppClientWorldLinks.h"
#include "CAppCollisionMesh.h"
#include "CAppDevDataControlManager.h"
#include "CAppFrameTimer.h"
#include "CAppInputController.h"
#include "CAppInventorySystem.h"
#include "CAppKeyMapTable.h"
#include "CAppLandMarkEffectManager.h"
#include "CAppLandMoveAgent.h"
#include "CAppObjectRegistry.h"
#include "CAppReservedTarget.h"
#include "CAppWallPathQuery.h"
#include "CollisionMeshFixtures.h"
#include "NiNode.h"
#include "winuser_msg.h"
#include "winuser_vk.h"

namespace
{
std::map<int, bool> g_kHeld;
int32_t g_iPickKind = CAppCollisionMesh::ePickGround;
NiVector3 g_kPickPoint(0.0f, 0.0f, 0.0f);
CAppObjectBase* g_pkPickObject = nullptr;

struct SentMove
{
    uint8_t m_ucSubtype;
    NiVector3 m_kFrom;
    NiVector3 m_kTo;
    uint8_t m_ucDirection;
    uint8_t m_ucRunning;
};
std::vector<SentMove> g_kSent;

SHORT ScriptedKeyState(int iKey)
{
    return g_kHeld[iKey] ? SHORT(0x8000) : SHORT(0);
}

int32_t ScriptedPick(NiVector3& kPoint, CAppObjectBase*& pkObject, bool, bool)
{
    kPoint = g_kPickPoint;
    pkObject = g_pkPickObject;
    return g_iPickKind;
}

// The client's links with the gate's position requests recorded instead of sent.
class RecordingLinks : public CAppClientItemSkillLinks
{
public:
    void SendSitState(uint8_t ucValue) override
    {
        g_kSent.push_back({CAppClientItemSkillLinks::SIT_STATE, {}, {}, ucValue, 0});
    }
    void SendMove(const float* pfValues) override
    {
        g_kSent.push_back({CAppClientItemSkillLinks::CLICK_MOVE, NiVector3(pfValues[0], pfValues[1], pfValues[2]),
                           NiVector3(pfValues[3], pfValues[4], pfValues[5]), 0, uint8_t(pfValues[6] != 0.0f)});
    }
    void SendKeyMove(const NiVector3& kPosition, const NiVector3& kSecond, int8_t, int32_t iValue1,
                     int32_t iValue2) override
    {
        g_kSent.push_back({CAppClientItemSkillLinks::KEY_MOVE, kPosition, kSecond, uint8_t(iValue1), uint8_t(iValue2)});
    }
    void SendStopPosition(const NiVector3& kPosition) override
    {
        g_kSent.push_back({CAppClientItemSkillLinks::STOP_POSITION, kPosition, kPosition, 0, 0});
    }
    void SendWeaponSet(uint8_t ucSlot) override { m_kWeaponSets.push_back(ucSlot); }

    std::vector<uint8_t> m_kWeaponSets;
};
RecordingLinks g_kRecorder;

LPARAM Point(int iX, int iY)
{
    return static_cast<LPARAM>((iY << 16) | (iX & 0xFFFF));
}

class InputControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_kHeld.clear();
        g_kSent.clear();
        g_iPickKind = CAppCollisionMesh::ePickGround;
        g_kPickPoint = NiVector3(0.0f, 0.0f, 0.0f);
        g_pkPickObject = nullptr;
        CAppClientWorldLinks::Install();
        SetItemSkillServices(&g_kRecorder);
        CAppKeyMapTable::GetInstance()->SetDefaults();
        CAppInputController::SetKeyStateFunction(&ScriptedKeyState);
        CAppInputController::SetPickFunction(&ScriptedPick);
        CAppPathQuery::Set(&CAppWallPathQuery::GetClientQuery());
        CAppCollisionMesh::GetInstance()->Clear();
        CAppFrameTimer::GetGlobal().Advance(10.0);
        m_pkAvatar = new CAppAvatarActor(1001);
        m_pkAvatar->SetupAt(NiVector3(1000.0f, 1000.0f, 0.0f));
        m_pkAvatar->ForceActionState(0, 0, 0);
        CAppObjectRegistry::GetInstance()->Register(1001, m_pkAvatar);
        SetAvatarObjectID(1001);
        SetAvatar(m_pkAvatar);
        m_pkInput = CAppInputController::GetInstance();
    }
    void TearDown() override
    {
        CAppInputController::DestroyInstance();
        CAppLandMarkEffectManager::DestroyInstance();
        CAppActionRequestGate::DestroyInstance();
        SetAvatar(nullptr);
        CAppObjectRegistry::GetInstance()->Unregister(1001);
        delete m_pkAvatar;
        CAppObjectRegistry::DestroyInstance();
        CAppCollisionMesh::GetInstance()->Clear();
        CAppPathQuery::Set(nullptr);
        CAppInputController::SetKeyStateFunction(nullptr);
        CAppInputController::SetPickFunction(nullptr);
        CAppClientWorldLinks::Uninstall();
        CAppKeyMapTable::DestroyInstance();
        // The frame timer made the developer data controls.
        CAppDevDataControlManager::DestroyInstance();
    }

    static float Now() { return CAppFrameTimer::GetGlobal().GetAccumTime(); }
    static void Wait(float fSeconds) { CAppFrameTimer::GetGlobal().Advance(fSeconds); }
    bool Send(UINT uiMessage, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return m_pkInput->HandleMessage(nullptr, uiMessage, wParam, lParam);
    }
    bool Key(UINT uiMessage, int iKey)
    {
        g_kHeld[iKey] = uiMessage == WM_KEYDOWN;
        return Send(uiMessage, static_cast<WPARAM>(iKey), 1);
    }
    // One frame of the controller at the clock's time after fSeconds more.
    void Frame(float fSeconds = 1.0f / 30.0f)
    {
        Wait(fSeconds);
        m_pkInput->Update(Now());
    }
    std::vector<SentMove> Walks() const
    {
        std::vector<SentMove> kWalks;
        for (const SentMove& kMove : g_kSent)
            if (kMove.m_ucSubtype == CAppClientItemSkillLinks::KEY_MOVE ||
                kMove.m_ucSubtype == CAppClientItemSkillLinks::CLICK_MOVE)
                kWalks.push_back(kMove);
        return kWalks;
    }
    NiVector3 AvatarAt() const { return m_pkAvatar->GetNode()->GetTranslate(); }

    CAppAvatarActor* m_pkAvatar = nullptr;
    CAppInputController* m_pkInput = nullptr;
};

TEST_F(InputControllerTest, ClicksWalkOnceAndFarClicksStopAtTheRange)
{
    // A ground click 10000 units away walks 6000 in its direction, the landmark on the clicked point.
    g_kPickPoint = NiVector3(11000.0f, 1000.0f, 0.0f);
    EXPECT_TRUE(Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(10, 10)));
    ASSERT_EQ(Walks().size(), 1u);
    EXPECT_EQ(Walks()[0].m_kTo, NiVector3(7000.0f, 1000.0f, 0.0f));
    EXPECT_EQ(Walks()[0].m_ucSubtype, CAppClientItemSkillLinks::CLICK_MOVE);
    EXPECT_EQ(Walks()[0].m_ucRunning, 1);
    ASSERT_TRUE(CAppLandMarkEffectManager::GetInstance()->IsShown());
    EXPECT_EQ(CAppLandMarkEffectManager::GetInstance()->GetPoint(), g_kPickPoint);
    EXPECT_EQ(m_pkInput->GetMoveDirection(), NiVector3(1.0f, 0.0f, 0.0f));

    // Within 0.1 s a second click is ignored; after it one counts again.
    g_kPickPoint = NiVector3(1500.0f, 1000.0f, 0.0f);
    Wait(0.05f);
    EXPECT_FALSE(Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(10, 10)));
    EXPECT_EQ(Walks().size(), 1u);
    Wait(0.06f);
    EXPECT_TRUE(Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(10, 10)));
    EXPECT_EQ(Walks().size(), 2u);

    // Locked input refuses clicks; nothing under the cursor is not consumed.
    Wait(1.0f);
    m_pkInput->SetInputLocked(true);
    EXPECT_FALSE(Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(10, 10)));
    m_pkInput->SetInputLocked(false);
    g_iPickKind = CAppCollisionMesh::ePickNothing;
    EXPECT_FALSE(Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(10, 10)));
    EXPECT_EQ(Walks().size(), 2u);
}

TEST_F(InputControllerTest, RightDragsAndClicksTellApartAtThirtyTwoPixels)
{
    // An actor under the cursor: a click acts on it, a drag of 33 pixels only turns the camera.
    CAppAvatarActor kOther(2002);
    kOther.SetupAt(NiVector3(1200.0f, 1000.0f, 0.0f));
    g_iPickKind = CAppCollisionMesh::ePickObject;
    g_pkPickObject = &kOther;
    const struct
    {
        int m_iDX;
        int m_iDY;
        bool m_bClick;
    } akCases[] = {{33, 0, false}, {0, -33, false}, {32, 0, true}, {-32, 32, true}};
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_iDX * 100 + kCase.m_iDY);
        Send(WM_RBUTTONDOWN, MK_RBUTTON, Point(200, 200));
        EXPECT_FALSE(m_pkInput->EndCameraDrag(Point(200 + kCase.m_iDX, 200 + kCase.m_iDY)) == kCase.m_bClick);
        // The release itself: a click is consumed with an action, a drag is consumed without one.
        Send(WM_RBUTTONDOWN, MK_RBUTTON, Point(200, 200));
        CAppLandMarkEffectManager::GetInstance()->ShowLandMark(NiVector3(0.0f, 0.0f, 0.0f));
        EXPECT_TRUE(Send(WM_RBUTTONUP, 0, Point(200 + kCase.m_iDX, 200 + kCase.m_iDY)));
        // Acting on the actor hides the landmark; a drag leaves it.
        EXPECT_EQ(CAppLandMarkEffectManager::GetInstance()->IsShown(), !kCase.m_bClick);
    }
}

TEST_F(InputControllerTest, HoldingAfterAClickFollowsAndReleasingStops)
{
    g_kPickPoint = NiVector3(1600.0f, 1000.0f, 0.0f);
    g_kHeld[VK_LBUTTON] = true;
    ASSERT_TRUE(Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(10, 10)));
    Frame(0.4f);
    EXPECT_EQ(m_pkInput->GetMode(), CAppInputController::eModeIdle);
    Frame(0.2f);
    ASSERT_EQ(m_pkInput->GetMode(), CAppInputController::eModeFollow);
    // Follow mode walks toward the cursor (the path query's reach) and takes the key messages without acting.
    g_kSent.clear();
    Frame();
    ASSERT_EQ(Walks().size(), 1u);
    EXPECT_EQ(Walks()[0].m_kTo, NiVector3(1000.0f + CAppInputController::FOLLOW_STEP, 1000.0f, 0.0f));
    EXPECT_TRUE(Key(WM_KEYDOWN, 'W'));
    EXPECT_FALSE(m_pkInput->IsKeyFlag(CAppInputController::eKeyForward));
    // Releasing the button returns to idle and stops the avatar (a stop request where it stands).
    m_pkAvatar->SetActionState(1);
    g_kSent.clear();
    g_kHeld[VK_LBUTTON] = false;
    EXPECT_TRUE(Send(WM_LBUTTONUP, 0, Point(10, 10)));
    EXPECT_EQ(m_pkInput->GetMode(), CAppInputController::eModeIdle);
    ASSERT_EQ(g_kSent.size(), 1u);
    EXPECT_EQ(g_kSent[0].m_ucSubtype, CAppClientItemSkillLinks::STOP_POSITION);
    EXPECT_EQ(g_kSent[0].m_kFrom, AvatarAt());
}

TEST_F(InputControllerTest, KeyboardModeClicksOnlyWhenQuick)
{
    const struct
    {
        float m_fHold;
        size_t m_stWalks;
    } akCases[] = {{0.2f, 1u}, {0.4f, 0u}};
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_fHold);
        g_kSent.clear();
        m_pkInput->SetMode(CAppInputController::eModeKeyboard);
        g_kPickPoint = NiVector3(1300.0f, 1000.0f, 0.0f);
        Wait(1.0f);
        Send(WM_LBUTTONDOWN, MK_LBUTTON, Point(50, 50));
        Wait(kCase.m_fHold);
        Send(WM_LBUTTONUP, 0, Point(50, 50));
        EXPECT_EQ(Walks().size(), kCase.m_stWalks);
        EXPECT_EQ(m_pkInput->GetMode(),
                  kCase.m_stWalks ? CAppInputController::eModeIdle : CAppInputController::eModeKeyboard);
    }
}

TEST_F(InputControllerTest, LockedInputStillZoomsAndBusyKeysReplay)
{
    // Locked: a bound key does nothing, the zoom key is consumed.
    m_pkInput->SetInputLocked(true);
    EXPECT_FALSE(Key(WM_KEYDOWN, 'W'));
    EXPECT_EQ(m_pkInput->GetMode(), CAppInputController::eModeIdle);
    EXPECT_TRUE(Key(WM_KEYDOWN, VK_PRIOR));
    Key(WM_KEYUP, VK_PRIOR);
    m_pkInput->SetInputLocked(false);

    // A busy avatar (attacking) remembers the key; the combat result replays it into keyboard mode.
    m_pkAvatar->SetActionState(2);
    EXPECT_FALSE(Key(WM_KEYDOWN, 'S'));
    EXPECT_EQ(m_pkInput->GetPendingKey(), 'S');
    EXPECT_EQ(m_pkInput->GetMode(), CAppInputController::eModeIdle);
    m_pkAvatar->SetActionState(0);
    ASSERT_TRUE(m_pkInput->ReplayPendingKey());
    EXPECT_EQ(m_pkInput->GetPendingKey(), -1);
    EXPECT_EQ(m_pkInput->GetMode(), CAppInputController::eModeKeyboard);
    EXPECT_TRUE(m_pkInput->IsKeyFlag(CAppInputController::eKeyBackward));
    EXPECT_EQ(m_pkInput->GetDirection(), 6);
    // A key that is no binding is not replayed.
    m_pkInput->SetPendingKey('9');
    EXPECT_FALSE(m_pkInput->ReplayPendingKey());
}

// The reservation of an idle avatar runs what waited while it was busy: first the deferred key (a key with no
// binding is dropped), then the deferred weapon set, which stays deferred while the request gate is still busy.
TEST_F(InputControllerTest, TheIdleReservationRunsTheDeferredKeyThenTheDeferredWeaponSet)
{
    CAppReservedTarget* pkReservation = CAppReservedTarget::GetInstance();
    CAppInventorySystem* pkInven = CAppInventorySystem::GetInstance();
    g_kRecorder.m_kWeaponSets.clear();
    m_pkAvatar->SetActionState(2);
    EXPECT_FALSE(Key(WM_KEYDOWN, 'S'));
    pkInven->SetPendingWeaponSet(1);
    m_pkAvatar->SetActionState(0);

    pkReservation->Update(0.0f, 0.016f);
    EXPECT_EQ(m_pkInput->GetPendingKey(), -1);
    EXPECT_EQ(m_pkInput->GetMode(), CAppInputController::eModeKeyboard);
    EXPECT_TRUE(m_pkInput->IsKeyFlag(CAppInputController::eKeyBackward));
    EXPECT_EQ(pkInven->GetPendingWeaponSet(), 1) << "one deferred step per frame";
    EXPECT_TRUE(g_kRecorder.m_kWeaponSets.empty());

    m_pkInput->SetPendingKey('9');
    pkReservation->Update(0.0f, 0.016f);
    EXPECT_EQ(m_pkInput->GetPendingKey(), -1);
    EXPECT_TRUE(g_kRecorder.m_kWeaponSets.empty());

    pkReservation->Update(0.0f, 0.016f);
    EXPECT_EQ(g_kRecorder.m_kWeaponSets, (std::vector<uint8_t>{6}));
    EXPECT_EQ(pkInven->GetPendingWeaponSet(), int32_t(CAppInventorySystem::NO_WEAPON_SET));

    CAppActionRequestGate::GetInstance()->SetActPending(true);
    pkInven->SetPendingWeaponSet(2);
    pkReservation->Update(0.0f, 0.016f);
    EXPECT_EQ(pkInven->GetPendingWeaponSet(), 2) << "a request the gate still refuses stays deferred";
    CAppActionRequestGate::GetInstance()->SetActPending(false);
    pkReservation->Update(0.0f, 0.016f);
    EXPECT_EQ(g_kRecorder.m_kWeaponSets, (std::vector<uint8_t>{6, 8}));
    EXPECT_EQ(pkInven->GetPendingWeaponSet(), int32_t(CAppInventorySystem::NO_WEAPON_SET));
    CAppInventorySystem::DestroyInstance();
}

TEST_F(InputControllerTest, KeyFlagsGiveDirectionCodes)
{
    // Each row: keys pressed in order (negative: released), then the direction and the flags left set.
    const struct
    {
        std::vector<int> m_kKeys;
        int32_t m_iDirection;
        int32_t m_iRequested;
        std::vector<int32_t> m_kFlags;
    } akCases[] = {
        {{'W'}, 0, 0, {0}},
        {{'W', 'S'}, 6, 6, {1}},
        // Releasing backward with forward still held: no forward flag until a new key-down, the direction kept.
        {{'W', 'S', -'S'}, 6, 14, {}},
        {{'W', 'E'}, 1, 1, {0, 5}},
        {{'W', 'D'}, 2, 2, {0, 3}},
        {{'E'}, 3, 3, {5}},
        {{'S', 'E'}, 4, 4, {1, 5}},
        {{'S', 'D'}, 5, 5, {1, 3}},
        {{'S', 'Q'}, 7, 7, {1, 4}},
        {{'S', 'A'}, 8, 8, {1, 2}},
        {{'Q'}, 9, 9, {4}},
        {{'W', 'Q'}, 10, 10, {0, 4}},
        {{'W', 'A'}, 11, 11, {0, 2}},
        {{'A'}, 12, 12, {2}},
        {{'D'}, 13, 13, {3}},
        // Step left then right: the second press releases the first.
        {{'Q', 'E'}, 3, 3, {5}},
        {{VK_UP, VK_LEFT}, 11, 11, {7, 9}},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_iDirection);
        m_pkInput->SetMode(CAppInputController::eModeIdle);
        m_pkInput->Reset();
        for (int iKey : kCase.m_kKeys)
            Key(iKey > 0 ? WM_KEYDOWN : WM_KEYUP, iKey > 0 ? iKey : -iKey);
        EXPECT_EQ(m_pkInput->GetDirection(), kCase.m_iDirection);
        EXPECT_EQ(m_pkInput->GetRequestedDirection(), kCase.m_iRequested);
        std::vector<int32_t> kFlags;
        for (int32_t iSlot = 0; iSlot < CAppInputController::KEY_COUNT; ++iSlot)
            if (m_pkInput->IsKeyFlag(iSlot))
                kFlags.push_back(iSlot);
        EXPECT_EQ(kFlags, kCase.m_kFlags);
    }
}

TEST_F(InputControllerTest, KeyboardStepsSendAtChangesAndThrottled)
{
    Key(WM_KEYDOWN, 'W');
    ASSERT_EQ(m_pkInput->GetMode(), CAppInputController::eModeKeyboard);
    // Forward: the first step sends at once, the next ones after a second.
    Frame();
    ASSERT_EQ(Walks().size(), 1u);
    EXPECT_EQ(Walks()[0].m_ucDirection, 0);
    EXPECT_EQ(Walks()[0].m_ucRunning, 1);
    // The step reaches twice the run speed along the facing (the camera's forward without a camera: +y).
    EXPECT_NEAR((Walks()[0].m_kTo - Walks()[0].m_kFrom).Length(), 2.0f * CAppClientObjectHudLinks::LAND_RUN_SPEED,
                0.5f);
    for (int i = 0; i < 25; ++i)
        Frame();
    EXPECT_EQ(Walks().size(), 1u);
    Frame(0.2f);
    EXPECT_EQ(Walks().size(), 2u);

    // A change of direction sends at once; Shift walks forward at 220 without running.
    g_kHeld[VK_SHIFT] = true;
    Key(WM_KEYDOWN, 'E');
    Frame();
    ASSERT_EQ(Walks().size(), 3u);
    EXPECT_EQ(Walks()[2].m_ucDirection, 1);
    EXPECT_EQ(Walks()[2].m_ucRunning, 0);
    EXPECT_NEAR((Walks()[2].m_kTo - Walks()[2].m_kFrom).Length(), 2.0f * CAppInputController::WALK_SPEED, 0.5f);
    g_kHeld[VK_SHIFT] = false;

    // Backward always walks at 220.
    Key(WM_KEYUP, 'E');
    Key(WM_KEYDOWN, 'S');
    Frame();
    ASSERT_EQ(Walks().size(), 4u);
    EXPECT_EQ(Walks()[3].m_ucDirection, 6);
    EXPECT_EQ(Walks()[3].m_ucRunning, 0);
    EXPECT_NEAR((Walks()[3].m_kTo - Walks()[3].m_kFrom).Length(), 2.0f * CAppInputController::WALK_SPEED, 0.5f);

    // Turning sends every half second once the heading changed; here the heading stays, so only after a second.
    // Releasing every key keeps the direction for 0.1 s, then one stop is sent where the avatar stands.
    Key(WM_KEYUP, 'S');
    Frame(0.05f);
    EXPECT_EQ(m_pkInput->GetDirection(), 6);
    EXPECT_EQ(Walks().size(), 4u);
    Frame(0.1f);
    Frame();
    ASSERT_EQ(Walks().size(), 5u);
    EXPECT_EQ(Walks()[4].m_ucDirection, 14);
    EXPECT_EQ(Walks()[4].m_kFrom, Walks()[4].m_kTo);
    EXPECT_EQ(m_pkInput->GetSentDirection(), 14);
    Frame();
    EXPECT_EQ(Walks().size(), 5u);
}

TEST_F(InputControllerTest, TurningInPlaceCarriesTheStartAsItsDestination)
{
    Key(WM_KEYDOWN, 'A');
    Frame();
    ASSERT_EQ(Walks().size(), 1u);
    EXPECT_EQ(Walks()[0].m_ucDirection, 12);
    EXPECT_EQ(Walks()[0].m_kFrom, Walks()[0].m_kTo);
}

// A room of 2000 x 2000 (walls on its four sides) with the avatar inside, near its east wall.
class WallInputTest : public InputControllerTest
{
protected:
    void SetUp() override
    {
        InputControllerTest::SetUp();
        const std::string kPath = ::testing::TempDir() + "walk_room.xml";
        ASSERT_TRUE(CollisionMeshFixtures::WriteFile(kPath, CollisionMeshFixtures::Grid(20)));
        ASSERT_TRUE(CAppCollisionMesh::GetInstance()->Load(kPath.c_str()));
    }
    // The step from the point along the direction at 400 units a second.
    bool Step(const NiVector3& kFrom, NiVector3 kDirection, NiVector3& kTo)
    {
        return m_pkInput->ResolveMoveStep(kFrom, 400.0f, kDirection, kTo);
    }
};

TEST_F(WallInputTest, ShallowWallsSlideAndHeadOnWallsStop)
{
    NiVector3 kTo(0.0f, 0.0f, 0.0f);
    // Open ground: the full step.
    ASSERT_TRUE(Step(NiVector3(1000.0f, 1000.0f, 0.0f), NiVector3(0.0f, 1.0f, 0.0f), kTo));
    EXPECT_EQ(kTo, NiVector3(1000.0f, 1800.0f, 0.0f));
    EXPECT_FALSE(m_pkInput->IsSlideActive());
    // Toward a wall the step ends before it, keeping the clearance.
    ASSERT_TRUE(Step(NiVector3(1500.0f, 1000.0f, 0.0f), NiVector3(1.0f, 0.0f, 0.0f), kTo));
    EXPECT_LE(kTo.x, 2000.0f - CAppWallPathQuery::CLEARANCE);
    EXPECT_GT(kTo.x, 1900.0f);
    EXPECT_FALSE(m_pkInput->IsSlideActive());
    // Against the east wall at a shallow angle (20 degrees off it): the step slides north along it.
    const NiVector3 kShallow(0.3420f, 0.9397f, 0.0f);
    ASSERT_TRUE(Step(NiVector3(1950.0f, 1000.0f, 0.0f), kShallow, kTo));
    EXPECT_TRUE(m_pkInput->IsSlideActive());
    EXPECT_EQ(m_pkInput->GetSlideDirection(), NiVector3(0.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(kTo.x, 1950.0f);
    EXPECT_GT(kTo.y, 1500.0f);
    // Straight into it: both slide directions are equally far, the step is refused.
    EXPECT_FALSE(Step(NiVector3(1950.0f, 1000.0f, 0.0f), NiVector3(1.0f, 0.0f, 0.0f), kTo));
}

TEST_F(WallInputTest, TheRestrictionSphereRefusesStepsThatLeaveIt)
{
    m_pkInput->SetAreaRestriction(true, 1000.0f, 1000.0f, 0.0f, 500.0f);
    const struct
    {
        NiVector3 m_kFrom;
        NiVector3 m_kTo;
        bool m_bAllowed;
    } akCases[] = {
        {{1000.0f, 1000.0f, 0.0f}, {1200.0f, 1000.0f, 0.0f}, true},  // both ends inside
        {{1000.0f, 1000.0f, 0.0f}, {1800.0f, 1000.0f, 0.0f}, false}, // leaves
        {{1800.0f, 1000.0f, 0.0f}, {1200.0f, 1000.0f, 0.0f}, true},  // enters
        {{1800.0f, 1800.0f, 0.0f}, {1900.0f, 1800.0f, 0.0f}, false}, // outside, misses
    };
    for (const auto& kCase : akCases)
        EXPECT_EQ(m_pkInput->CheckMoveAllowed(kCase.m_kFrom, kCase.m_kTo), kCase.m_bAllowed)
            << kCase.m_kTo.x << " " << kCase.m_kTo.y;
    // A keyboard walk out of the sphere sends nothing.
    m_pkInput->SetAreaRestriction(true, 1000.0f, 1000.0f, 0.0f, 100.0f);
    Key(WM_KEYDOWN, 'W');
    Frame();
    EXPECT_TRUE(Walks().empty());
}
} // namespace

// The action bar's sit (action 0): from standing still the sit state 1 goes out (5/8) and the avatar sits with the
// land motion 0x10032; seated in its sitting action it sends 0 and stands with 0x10046; a busy avatar sends nothing.
TEST_F(InputControllerTest, TheActionBarsSitSendsTheSitStateAndPlaysTheSitMotion)
{
    CAppClientPetLinks kLinks;
    struct Case
    {
        bool m_bSeated;
        int32_t m_iState;
        int32_t m_iSent; // -1: nothing
        int32_t m_iMotion;
    } const akCases[] = {{false, 0, 1, 0x10032}, {true, 11, 0, 0x10046}, {true, 0, 1, 0x10032}, {false, 3, -1, 0}};
    for (const Case& kCase : akCases)
    {
        g_kSent.clear();
        m_pkAvatar->ForceActionState(kCase.m_iState, 0, 0);
        m_pkAvatar->SetStateFlags(kCase.m_bSeated ? OBJ_STATE_SEATED : 0u);
        kLinks.ToggleSit();
        if (kCase.m_iSent < 0)
        {
            EXPECT_TRUE(g_kSent.empty());
            EXPECT_EQ(m_pkAvatar->GetActionState(), kCase.m_iState);
            continue;
        }
        ASSERT_EQ(g_kSent.size(), 1u) << kCase.m_iState;
        EXPECT_EQ(g_kSent[0].m_ucSubtype, CAppClientItemSkillLinks::SIT_STATE);
        EXPECT_EQ(g_kSent[0].m_ucDirection, kCase.m_iSent);
        EXPECT_EQ(m_pkAvatar->GetActionState(), 11);
        EXPECT_EQ(m_pkAvatar->GetLastActionValue(), kCase.m_iMotion);
    }
}
