// The sea tutorial's step machine walked by scripted keys, clicks and shots against a recording fake of the
// client: the 26 steps in their order, the held-turn drills, the shot window, the cannon hits of the combat
// steps, the target's removal and respawn, and the end request.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAppDataRegistry.h"
#include "CAppOceanTutorialSystem.h"
#include "CAppScalarData.h"
#include "winuser_msg.h"

namespace
{
using Point = CAppOceanTutorialServices::Point;

// Stands in for the client behind the tutorial. Queries are answered from public fields that a
// test sets directly, and the outputs a test cares about land in maps, counters or one ordered
// log. Calls that no check needs have empty bodies. The system holds a pointer to this object, so
// it has to outlive the tutorial instance.
class FakeOceanTutorialServices : public CAppOceanTutorialServices
{
public:
    void ShowControl(const char* pcName, bool bShow) override { m_kShown[pcName] = bShow; }
    void SetPassInput(const char*) override {}
    void PlayAnimation(const char* pcName, float fSeconds) override
    {
        // Calls with zero or negative seconds leave no log line, so the log holds only animations
        // asked to run for some time.
        if (fSeconds > 0.0f)
            m_kLog.push_back(std::string("play ") + pcName);
    }
    void SetControlState(const char* pcName, std::int32_t iState) override { m_kStates[pcName] = iState; }
    void DrawControl(const char* pcName, NiRenderer*) override { m_kDrawn.push_back(pcName); }
    void DrawShipHud(NiRenderer*) override { m_kDrawn.push_back("hud"); }
    // The key comes back in brackets, so a test that reads an item sees which string was looked
    // up, without any string table.
    std::string GetString(const char* pcKey) override { return std::string("[") + pcKey + "]"; }
    void PlaySound(const char* pcFile) override { m_kLog.push_back(std::string("sound ") + pcFile); }
    void PlaySoundAt(const char* pcFile, const Point&) override { m_kLog.push_back(std::string("sound3d ") + pcFile); }
    void CreateEffectAt(const char* pcFile, const Point&) override
    {
        m_kLog.push_back(std::string("effect ") + pcFile);
    }
    bool GetAvatarShip(Point& kPosition, Point& kForward, Point& kSide) override
    {
        // The ship stays at the origin, facing +y with +x as its side. Nothing in the fake moves
        // it, so distances to the target depend on the spawn point alone.
        kPosition = {0, 0, 0};
        kForward = {0, 1, 0};
        kSide = {1, 0, 0};
        return true;
    }
    float GetShipSpeed() override { return m_fSpeed; }
    bool IsBraking() override { return m_bBraking; }
    bool IsAutoThrottle() override { return m_bAuto; }
    void SetAutoThrottle(bool bOn) override { m_bAuto = bOn; }
    std::int32_t GetBattleModeIndex() override { return m_iMode; }
    // Each battle timer counts as finished and restarting one does nothing, so a test may fire
    // again at once without waiting for a reload.
    bool IsBattleTimerDone(EBattleTimer) override { return true; }
    void RestartBattleTimer(EBattleTimer, std::uint32_t) override {}
    // The side is not computed from the point. It is whatever the test last put in m_iSide, which
    // is how a shot at the same spot can count as the right or the wrong side.
    std::int32_t GetSideOfPoint(const Point&) override { return m_iSide; }
    // Every point lies in zone 1 and, below, under weapon 7. FireCannons(1) and
    // UseSpecialWeapon(7) therefore match the target, while another number does not.
    std::int32_t GetZoneOfPoint(const Point&) override { return 1; }
    std::int32_t GetWeaponOfPoint(const Point&) override { return 7; }
    void PlayShot(const Point&, std::int32_t iSide, float fFlightMs) override
    {
        // The flight time is cut to whole milliseconds for the log, so 333.3 is written as 333.
        m_kLog.push_back("shot " + std::to_string(iSide) + " " + std::to_string(int(fFlightMs)));
    }
    void FireBroadsides(std::int32_t iZone) override { m_kLog.push_back("broadside " + std::to_string(iZone)); }
    void FireSpecialWeapon(std::int32_t iWeapon) override { m_kLog.push_back("weapon " + std::to_string(iWeapon)); }
    void ResetTutorialShip(std::uint8_t ucSlot, float fCannon, float fWeapon) override
    {
        m_kLog.push_back("ship " + std::to_string(ucSlot) + " " + std::to_string(int(fCannon)) + " " +
                         std::to_string(int(fWeapon)));
    }
    bool GetTarget(Point& kPosition) override
    {
        // The position is filled in even when no target is out; only the return value tells
        // whether it counts.
        kPosition = m_kTarget;
        return m_bTarget;
    }
    bool SpawnTarget(const Point& kAt) override
    {
        // The new target replaces the old position and raises the spawn count, which lets a test
        // tell a respawn from a target that never left.
        m_bTarget = true;
        m_kTarget = kAt;
        ++m_iSpawns;
        return true;
    }
    // Only the destination is noted. m_kTarget keeps the spawn point, so a test can aim at it many
    // frames later and still know the distance.
    void MoveTarget(const Point&, const Point& kTo, float) override { m_kMoveTo = kTo; }
    void MarkTargetDestroyed() override { m_kLog.push_back("destroyed"); }
    void RemoveTarget() override { m_bTarget = false; }
    float ProbeHeight(const Point&) override { return -1000000.0f; }
    bool IsCameraShakeOn() override { return false; }
    void ShakeCamera(float, float, float) override {}
    bool SendEndTutorial() override
    {
        // Requests are counted rather than flagged, so a request repeated on later frames would
        // show up as 2 or more.
        ++m_iEndRequests;
        return true;
    }

    std::map<std::string, bool> m_kShown;
    std::map<std::string, std::int32_t> m_kStates;
    std::vector<std::string> m_kDrawn;
    std::vector<std::string> m_kLog;
    float m_fSpeed = 0.0f;
    // The auto throttle starts on so that Begin switching it off can be seen.
    bool m_bBraking = false, m_bAuto = true;
    std::int32_t m_iMode = 0, m_iSide = 2;
    bool m_bTarget = false;
    Point m_kTarget, m_kMoveTo;
    std::int32_t m_iSpawns = 0, m_iEndRequests = 0;
};

// Builds the lParam of a Windows key message: the scan code sits in bits 16-23, and bit 30 is set
// when the key was already down. ScanCode(0x1E) gives 0x001E0000, and the same key as a repeat
// gives 0x401E0000.
constexpr LPARAM ScanCode(std::uint32_t uiScan, bool bRepeat = false)
{
    return LPARAM((uiScan << 16) | (bRepeat ? (1u << 30) : 0u));
}
} // namespace

// Gives each test a fresh tutorial that has already begun, plus a clock that moves only through
// Frame. The time is therefore the sum of the frames a test asks for and never depends on the
// machine's speed.
class OceanTutorialTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order matters. The data items need their registries, and the services must be in
        // place before Begin, which already calls them to turn the auto throttle off.
        CreateDataRegistries();
        CAppOceanTutorialSystem::SetServices(&m_kServices);
        m_pkTutorial = CAppOceanTutorialSystem::GetInstance();
        m_pkTutorial->BindForms();
        m_pkTutorial->Begin();
    }
    void TearDown() override
    {
        // Taken down in reverse: the instance goes first, while its services and the registries
        // still exist, and only then is the services pointer cleared.
        CAppOceanTutorialSystem::DestroyInstance();
        CAppOceanTutorialSystem::SetServices(nullptr);
        DestroyDataRegistries();
    }
    // One frame of 1/50 s.
    void Frame(float fDelta = 0.02f)
    {
        // Update gets both the running total and the step, so the two must advance together. A
        // test may pass one long frame to jump over a stretch of time.
        m_fTime += fDelta;
        m_pkTutorial->Update(m_fTime, fDelta);
    }
    void Frames(float fSeconds)
    {
        // Runs whole frames of 0.02 s until the time is used up, so 0.4 s is about 20 frames.
        // Float rounding can add one, which is why the callers wait a little longer than the limit
        // they test.
        for (float f = 0.0f; f < fSeconds; f += 0.02f)
            Frame();
    }
    void PressNext()
    {
        // Key 13 is Enter. It is pressed and released, and two frames then pass before the caller
        // reads the step.
        m_pkTutorial->OnInputMessage(WM_KEYDOWN, 13, 0);
        m_pkTutorial->OnInputMessage(WM_KEYUP, 13, 0);
        Frame();
        Frame();
    }
    static std::string Item(const char* pcName)
    {
        const auto* pkItem = static_cast<const CAppStringData*>(CAppDataRegistry::GetInstance()->Find(pcName));
        return pkItem && pkItem->GetText() ? pkItem->GetText() : "<none>";
    }
    // Fires at the target and lets the shot land inside its window.
    void ShootTarget(std::int32_t iSide)
    {
        // The side must be set before firing, because the fake reports it for any point. The shot
        // is aimed at the target's exact position, so only the side can make it fail to clear a
        // step.
        m_kServices.m_iSide = iSide;
        m_pkTutorial->FireAtPoint(iSide, m_kServices.m_kTarget.x, m_kServices.m_kTarget.y, 0.0f);
        // The target is 1000 units away: 333 ms of flight.
        Frames(0.4f);
    }

    FakeOceanTutorialServices m_kServices;
    CAppOceanTutorialSystem* m_pkTutorial = nullptr;
    float m_fTime = 0.0f;
};

TEST_F(OceanTutorialTest, TheTwentySixStepsRunInTheirOrderToTheEndRequest)
{
    std::vector<std::uint32_t> kSteps;
    auto Note = [&]
    {
        // Notes a step only when it differs from the last one noted. A step entered and left
        // between two calls would be missing, so the test notes after each expected change and
        // compares the whole list at the end.
        if (kSteps.empty() || kSteps.back() != m_pkTutorial->GetStep())
            kSteps.push_back(m_pkTutorial->GetStep());
    };
    Frame();
    Note();
    EXPECT_EQ(Item(CAppOceanTutorialSystem::NPC_ITEM), "[OT_NPC_MASSAGE01]");
    EXPECT_TRUE(m_kServices.m_kShown["UID_OT_NEXTBUTTON"]);
    EXPECT_FALSE(m_kServices.m_bAuto); // Begin turned the auto throttle off
    for (int i = 0; i < 4; ++i)
    {
        PressNext();
        Note();
    }
    EXPECT_EQ(m_pkTutorial->GetStep(), 10u);
    EXPECT_FALSE(m_kServices.m_kShown["UID_OT_NEXTBUTTON"]);
    // Step 10 has no next button and passes by itself after about three seconds.
    Frames(3.1f);
    Note();
    ASSERT_EQ(m_pkTutorial->GetStep(), 11u);
    m_kServices.m_fSpeed = 175.0f; // speed up
    Frames(1.3f);
    Note();
    m_kServices.m_bBraking = true; // brake to a stop
    m_kServices.m_fSpeed = 0.0f;
    Frames(1.3f);
    Note();
    m_kServices.m_bBraking = false;
    ASSERT_EQ(m_pkTutorial->GetStep(), 13u);
    m_pkTutorial->OnInputMessage(WM_KEYDOWN, 'A', ScanCode(0x1E));
    // 4.3 s covers the three seconds of holding plus the pause of just over a second before the
    // next step begins.
    Frames(4.3f);
    m_pkTutorial->OnInputMessage(WM_KEYUP, 'A', ScanCode(0x1E));
    Note();
    ASSERT_EQ(m_pkTutorial->GetStep(), 14u);
    m_pkTutorial->OnInputMessage(WM_KEYDOWN, 'D', ScanCode(0x20));
    Frames(4.3f);
    m_pkTutorial->OnInputMessage(WM_KEYUP, 'D', ScanCode(0x20));
    Note();
    Frames(1.3f); // 15: stopped
    Note();
    ASSERT_EQ(m_pkTutorial->GetStep(), 16u);
    // A frame with the auto throttle off comes first, so that switching it on is a change the step
    // can see.
    m_kServices.m_bAuto = false;
    Frame();
    m_kServices.m_bAuto = true; // 16: auto throttle on, at once
    Frames(0.1f);
    Note();
    m_kServices.m_bAuto = false; // 17: and off again
    Frames(1.3f);
    Note();
    ASSERT_EQ(m_pkTutorial->GetStep(), 4u);
    for (int i = 0; i < 3; ++i)
    {
        PressNext();
        Note();
    }
    ASSERT_EQ(m_pkTutorial->GetStep(), 18u);
    m_kServices.m_iMode = 1; // 18: battle mode 1
    Frames(1.3f);
    Note();
    ASSERT_EQ(m_pkTutorial->GetStep(), 19u);
    // Steps 19, 20 and 21 want a hit on side 2, 3 and 0 in turn. The first frame of each round
    // lets the step put out its target, since a shot needs one to aim at.
    for (std::int32_t iSide : {2, 3, 0})
    {
        Frame();
        ASSERT_TRUE(m_kServices.m_bTarget);
        ShootTarget(iSide);
        Frames(1.2f);
        Note();
        Frames(5.1f); // the wreck goes; the next step spawns its own
    }
    ASSERT_EQ(m_pkTutorial->GetStep(), 22u);
    Frame();
    m_pkTutorial->FireCannons(1);
    Frames(1.3f);
    Note();
    m_kServices.m_iMode = 2; // 23: special weapons
    Frames(1.3f);
    Note();
    ASSERT_EQ(m_pkTutorial->GetStep(), 24u);
    // A wreck takes 5 s to go, so 5.2 s leaves time for the one from step 22 to vanish before the
    // weapon is used.
    Frames(5.2f);
    m_pkTutorial->UseSpecialWeapon(7);
    Frames(0.1f);
    Note();
    EXPECT_NE(std::find(m_kServices.m_kLog.begin(), m_kServices.m_kLog.end(), "sound OTStageCompelete.mp3"),
              m_kServices.m_kLog.end());
    Frames(3.1f);
    Note();
    ASSERT_EQ(m_pkTutorial->GetStep(), 7u);
    PressNext();
    Note();
    PressNext();
    Note();
    EXPECT_EQ(Item(CAppOceanTutorialSystem::NPC_ITEM), "[OT_NPC_MASSAGE10]");
    EXPECT_EQ(m_kServices.m_iEndRequests, 0);
    // The request goes out some time after step 9 begins, not on entry. The extra second shows
    // that it is sent once and not again on later frames.
    Frames(3.1f);
    Frames(1.0f);
    EXPECT_EQ(m_kServices.m_iEndRequests, 1);
    EXPECT_EQ(m_pkTutorial->GetStep(), 9u);
    EXPECT_FALSE(m_pkTutorial->AreFormsShown());
    // The step numbers are not the running order: 4-6 follow 17, and 7-9 follow 25. Code that
    // compares step numbers to tell earlier from later would be wrong.
    const std::vector<std::uint32_t> kOrder = {0, 1, 2,  3,  10, 11, 12, 13, 14, 15, 16, 17, 4,
                                               5, 6, 18, 19, 20, 21, 22, 23, 24, 25, 7,  8,  9};
    EXPECT_EQ(kSteps, kOrder);
}

class OceanTutorialAtStepTest : public OceanTutorialTest
{
protected:
    // Walks to the step by the script's own inputs.
    void WalkTo(std::uint32_t uiStep)
    {
        Frame();
        for (int i = 0; i < 4; ++i)
            PressNext();
        Frames(3.1f);
        // Without this branch the walk ends at step 11. For 13 it also speeds up and then brakes
        // to a stop, so 11 and 13 are the steps it can reach; another value fails the check below.
        if (uiStep == 13)
        {
            m_kServices.m_fSpeed = 175.0f;
            Frames(1.3f);
            m_kServices.m_bBraking = true;
            m_kServices.m_fSpeed = 0.0f;
            Frames(1.3f);
            m_kServices.m_bBraking = false;
        }
        ASSERT_EQ(m_pkTutorial->GetStep(), uiStep);
    }
};

TEST_F(OceanTutorialAtStepTest, AHeldTurnClearsOnlyAfterThreeSecondsAndRepeatsDoNotRestartIt)
{
    WalkTo(13);
    // Held 2.5 s, released: not cleared.
    m_pkTutorial->OnInputMessage(WM_KEYDOWN, 'A', ScanCode(0x1E));
    EXPECT_EQ(m_pkTutorial->GetKeyHintState(CAppOceanTutorialSystem::eA), 1);
    Frames(2.5f);
    m_pkTutorial->OnInputMessage(WM_KEYUP, 'A', ScanCode(0x1E));
    Frames(1.0f);
    EXPECT_EQ(m_pkTutorial->GetStep(), 13u);
    EXPECT_EQ(m_pkTutorial->GetStepState(), 1);
    // Held again with key repeats every 0.5 s: the hold counts from the first press.
    m_pkTutorial->OnInputMessage(WM_KEYDOWN, 'A', ScanCode(0x1E));
    // Seven rounds of 0.5 s make 3.5 s of holding. If a repeat restarted the count, no stretch
    // would be longer than 0.5 s and the state would still be 1. State 2 means cleared but still
    // waiting to move on.
    for (int i = 0; i < 7; ++i)
    {
        Frames(0.5f);
        m_pkTutorial->OnInputMessage(WM_KEYDOWN, 'A', ScanCode(0x1E, true));
    }
    EXPECT_EQ(m_pkTutorial->GetStepState(), 2);
    Frames(1.2f);
    EXPECT_EQ(m_pkTutorial->GetStep(), 14u);
}

TEST_F(OceanTutorialTest, KeyAndMouseHintsFollowTheirMessages)
{
    struct Case
    {
        UINT m_uiDown, m_uiUp;
        WPARAM m_wKey;
        LPARAM m_lScan;
        CAppOceanTutorialSystem::EKeyHint m_eHint;
    };
    // The letters carry their scan code, while Shift (16), Space (32) and the arrows (37, 40) come
    // with an lParam of 0 and are told by their key code. The mouse rows need only the message.
    const Case akCases[] = {{WM_KEYDOWN, WM_KEYUP, 'W', ScanCode(0x11), CAppOceanTutorialSystem::eW},
                            {WM_KEYDOWN, WM_KEYUP, 'R', ScanCode(0x13), CAppOceanTutorialSystem::eR},
                            {WM_KEYDOWN, WM_KEYUP, 'S', ScanCode(0x1F), CAppOceanTutorialSystem::eS},
                            {WM_KEYDOWN, WM_KEYUP, 16, 0, CAppOceanTutorialSystem::eShift},
                            {WM_KEYDOWN, WM_KEYUP, 32, 0, CAppOceanTutorialSystem::eSpace2},
                            {WM_KEYDOWN, WM_KEYUP, 37, 0, CAppOceanTutorialSystem::eLeft},
                            {WM_KEYDOWN, WM_KEYUP, 40, 0, CAppOceanTutorialSystem::eDown},
                            {WM_LBUTTONDOWN, WM_LBUTTONUP, 0, 0, CAppOceanTutorialSystem::eLBt2},
                            {WM_RBUTTONDOWN, WM_RBUTTONUP, 0, 0, CAppOceanTutorialSystem::eRBt},
                            {WM_MBUTTONDOWN, WM_MBUTTONUP, 0, 0, CAppOceanTutorialSystem::eMBt2}};
    for (const Case& kCase : akCases)
    {
        // The return value is false, so the tutorial watches the message without taking it from
        // the rest of the client. The hint changes inside the call; no frame is needed between
        // press and check.
        EXPECT_FALSE(m_pkTutorial->OnInputMessage(kCase.m_uiDown, kCase.m_wKey, kCase.m_lScan));
        EXPECT_EQ(m_pkTutorial->GetKeyHintState(kCase.m_eHint), 1) << kCase.m_eHint;
        m_pkTutorial->OnInputMessage(kCase.m_uiUp, kCase.m_wKey, kCase.m_lScan);
        EXPECT_EQ(m_pkTutorial->GetKeyHintState(kCase.m_eHint), 0) << kCase.m_eHint;
    }
}

class OceanTutorialCombatTest : public OceanTutorialTest
{
protected:
    // Straight to step 19 with a target out.
    void SetUp() override
    {
        OceanTutorialTest::SetUp();
        Frame();
        for (int i = 0; i < 4; ++i)
            PressNext();
        Frames(3.1f);
        m_kServices.m_fSpeed = 175.0f;
        Frames(1.3f);
        m_kServices.m_bBraking = true;
        m_kServices.m_fSpeed = 0.0f;
        Frames(1.3f);
        m_kServices.m_bBraking = false;
        // The key code is 0 here and only the scan code is given, so the turn drills must
        // recognise A (0x1E) and D (0x20) by scan code.
        for (std::uint8_t ucKey : {0x1E, 0x20})
        {
            m_pkTutorial->OnInputMessage(WM_KEYDOWN, 0, ScanCode(ucKey));
            Frames(4.3f);
            m_pkTutorial->OnInputMessage(WM_KEYUP, 0, ScanCode(ucKey));
        }
        Frames(1.3f);
        m_kServices.m_bAuto = true;
        Frames(0.1f);
        m_kServices.m_bAuto = false;
        Frames(1.3f);
        for (int i = 0; i < 3; ++i)
            PressNext();
        m_kServices.m_iMode = 1;
        Frames(1.3f);
        Frame();
        // A fatal failure in SetUp keeps the test body from running, so the combat tests can rely
        // on step 19 and a live target.
        ASSERT_EQ(m_pkTutorial->GetStep(), 19u);
        ASSERT_TRUE(m_kServices.m_bTarget);
    }
};

TEST_F(OceanTutorialCombatTest, AShotHitsStrictlyWithinAHundredUnitsAndItsFlightWindow)
{
    struct Case
    {
        float m_fDX, m_fDY, m_fWait;
        bool m_bHit;
    };
    // The point 1000 units out lands after 333 ms; the window closes 500 ms later.
    const Case akCases[] = {
        {99, 99, 0.4f, true}, {100, 0, 0.4f, false}, {0, -100, 0.4f, false}, {-99, 0, 0.7f, true}, {0, 0, 0.9f, false}};
    for (const Case& kCase : akCases)
    {
        m_kServices.m_iSide = 3; // wrong side: destroys without clearing
        const Point kTarget = m_kServices.m_kTarget;
        // One frame after the wait: inside the window, or past it. The removal timer runs from the hit's frame.
        const float fFired = m_fTime;
        m_pkTutorial->FireAtPoint(3, kTarget.x + kCase.m_fDX, kTarget.y + kCase.m_fDY, 0.0f);
        // The whole wait is one long frame that starts at the moment of firing. That is why the 5
        // s until removal can be counted from fFired for the 0.4 s and the 0.7 s wait alike.
        Frame(kCase.m_fWait);
        Frame();
        EXPECT_EQ(m_pkTutorial->GetTargetState() == CAppOceanTutorialSystem::TARGET_DESTROYED, kCase.m_bHit)
            << kCase.m_fDX << " " << kCase.m_fDY << " " << kCase.m_fWait;
        EXPECT_EQ(m_pkTutorial->GetStep(), 19u);
        if (kCase.m_bHit)
        {
            // Removed after 5 s; the step spawns the next target one frame later.
            const std::int32_t iSpawns = m_kServices.m_iSpawns;
            // The 10 s limit ends the loop if the target is never removed, so the test fails on
            // the time check instead of hanging.
            while (m_kServices.m_bTarget && m_fTime - fFired < 10.0f)
                Frame();
            EXPECT_NEAR(m_fTime - fFired, 5.0f, 0.03f);
            Frame();
            EXPECT_TRUE(m_kServices.m_bTarget);
            EXPECT_EQ(m_kServices.m_iSpawns, iSpawns + 1);
        }
    }
}

TEST_F(OceanTutorialCombatTest, CannonHitsDestroyInTheShotStepsAndCountOnlyInStepTwentyTwo)
{
    for (std::uint32_t uiStep : {19u, 20u, 21u})
    {
        ASSERT_EQ(m_pkTutorial->GetStep(), uiStep);
        // A broadside hits within the call, with no flight time. In steps 19-21 it destroys the
        // target but the step stays, so the test waits 5.5 s in all for the wreck to go and a new
        // target to come, then clears the step with a proper shot.
        m_pkTutorial->FireCannons(1);
        EXPECT_EQ(m_pkTutorial->GetTargetState(), CAppOceanTutorialSystem::TARGET_DESTROYED);
        Frames(1.5f);
        EXPECT_EQ(m_pkTutorial->GetStep(), uiStep);
        Frames(4.0f);
        ShootTarget(uiStep == 19 ? 2 : uiStep == 20 ? 3 : 0);
        Frames(6.5f);
    }
    ASSERT_EQ(m_pkTutorial->GetStep(), 22u);
    Frame();
    m_pkTutorial->FireCannons(-1); // outside every zone: nothing
    EXPECT_EQ(m_pkTutorial->GetTargetState(), CAppOceanTutorialSystem::TARGET_ALIVE);
    m_pkTutorial->FireCannons(1);
    Frames(1.3f);
    EXPECT_EQ(m_pkTutorial->GetStep(), 23u);
}

TEST_F(OceanTutorialTest, TheTargetSteersByItsPatternAndTheShipRecordTakesTheTutorialValues)
{
    float fF = 0.0f, fR = 0.0f;
    CAppOceanTutorialSystem::GetPatternOffset(13, fF, fR);
    EXPECT_FLOAT_EQ(fF, 1120.0f);
    EXPECT_FLOAT_EQ(fR, -1600.0f);
    // An index outside the table does not fail but falls back to a forward offset of 1600.
    CAppOceanTutorialSystem::GetPatternOffset(99, fF, fR);
    EXPECT_FLOAT_EQ(fF, 1600.0f);
    for (std::int32_t iRange = 0; iRange <= 6; ++iRange)
        for (int i = 0; i < 20; ++i)
        {
            const std::int32_t iPattern = DrawPatternFor(iRange);
            // Inclusive bounds for each range. Ranges 0-4 cover five patterns each, but not in
            // rising order: range 2 draws 15-19 and range 3 draws 10-14. Range 5 spans 10-19 and
            // range 6 spans all 25. Twenty draws per range check that none strays outside.
            const std::int32_t aiLow[] = {0, 5, 15, 10, 20, 10, 0}, aiHigh[] = {4, 9, 19, 14, 24, 19, 24};
            EXPECT_GE(iPattern, aiLow[iRange]);
            EXPECT_LE(iPattern, aiHigh[iRange]);
        }
    m_pkTutorial->ResetTutorialShip();
    EXPECT_EQ(m_kServices.m_kLog.back(), "ship 254 2500 1700");
}
