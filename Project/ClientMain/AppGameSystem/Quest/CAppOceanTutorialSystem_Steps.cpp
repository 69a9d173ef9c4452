// CAppOceanTutorialSystem: the step machine, the target ship and the tutorial's shots.
#include "CAppOceanTutorialSystem.h"

#include <cmath>
#include <cstdlib>

namespace
{
constexpr const char* OT_CLEAR_SOUND = "OTStageClear.mp3";
// The length of the OK and complete animations. ClearStep's timer of 1100 ms covers the same span,
// so the two must change together or the OK image is hidden too early or too late.
constexpr float OT_TAIL_SECONDS = 1.1f;
// What ProbeHeight answers when it finds nothing. SpawnTarget compares with it exactly, so both
// sides must use this same value.
constexpr float OT_NO_HEIGHT = -1000000.0f;

// The guide's talks: step -> guide text; the step after it.
struct OceanTalk
{
    std::uint32_t m_uiStep;
    const char* pcGuide;
    std::uint32_t m_uiNext;
};
// Only the talks that need no set-up beyond their text. Steps 0, 4, 7 and 9 also speak but change
// forms or timers, so RunStep handles them in its switch. The numbers are not in playing order: 0
// to 3, 10 to 17, 4 to 6, 18 to 25, then 7 to 9.
const OceanTalk s_akOceanTalks[] = {{1, "OT_NPC_MASSAGE02", 2},  {2, "OT_NPC_MASSAGE03", 3},
                                    {3, "OT_NPC_MASSAGE04", 10}, {5, "OT_NPC_MASSAGE06", 6},
                                    {6, "OT_NPC_MASSAGE07", 18}, {8, "OT_NPC_MASSAGE09", 9}};

// Null means the step is no plain talk and belongs to the switch in RunStep.
const OceanTalk* FindOceanTalk(std::uint32_t uiStep)
{
    for (const OceanTalk& kTalk : s_akOceanTalks)
        if (kTalk.m_uiStep == uiStep)
            return &kTalk;
    return nullptr;
}

// Every hint animation of the two hint forms.
const char* const s_apcAllOceanHints[] = {
    "UID_OT_AI_W_UP",  "UID_OT_AI_A_LEFT", "UID_OT_AI_S_DOWN",   "UID_OT_AI_D_RIGHT",  "UID_OT_AI_R",
    "UID_OT_AI_SHIFT", "UID_OT_AI_SPACE",  "UID_OT_AI_SPACE2",   "UID_OT_AI_LBT",      "UID_OT_AI_RBT",
    "UID_OT_AI_MBT",   "UID_OT_AI_AUTO",   "UID_OT_AI_SPEED_HI", "UID_OT_AI_SPEED_LOW"};
} // namespace

// Returning to state 0 makes the next RunStep call perform the new step's set-up. A step is
// therefore left in one frame and the next one set up in a later frame.
void CAppOceanTutorialSystem::EnterStep(std::uint32_t uiStep)
{
    m_uiStep = uiStep;
    m_iStepState = 0;
}

void CAppOceanTutorialSystem::ClearStep()
{
    CAppOceanTutorialServices* pkServices = GetServices();
    // The step timer is reused for the tail. In the turn drills, whose condition also reads this
    // timer, the hold has already run out by now.
    m_kStepTimer.Start(1100);
    pkServices->PlaySound(OT_CLEAR_SOUND);
    pkServices->ShowControl("UID_OT_AI_OK", true);
    pkServices->PlayAnimation("UID_OT_AI_OK", OT_TAIL_SECONDS);
    m_iStepState = 2;
}

// Called again each frame while the step remains in state 0, so the texts and hints are simply set
// once more. The result is SpawnTarget's: false while a former target is still in the scene, or
// when there is no avatar ship or the creation fails.
bool CAppOceanTutorialSystem::SetUpCombat(const char* pcKey, std::initializer_list<const char*> kHints,
                                          std::int32_t iRange, std::int32_t iPlacement)
{
    std::string kSub = std::string(pcKey) + "_SUB";
    SetTexts(pcKey, kSub.c_str());
    ShowHints(kHints, true);
    m_iPatternRange = iRange;
    return SpawnTarget(iPlacement);
}

void CAppOceanTutorialSystem::RunStep()
{
    CAppOceanTutorialServices* pkServices = GetServices();
    // SetStepState accepts whatever number it is given; a value outside 0 to 2 makes the machine
    // stand still until a valid state is set.
    if (m_iStepState < 0 || m_iStepState > 2)
        return;
    const std::uint32_t uiStep = m_uiStep;
    // The tail of a cleared drill: the OK animation plays out, then the step's hints go.
    auto TailThen = [&](std::initializer_list<const char*> kHints, std::uint32_t uiNext)
    {
        // State 2 alone is not enough: the timer started by ClearStep must also run out, so that
        // the OK animation is seen before the next step begins.
        if (m_iStepState == 2 && m_kStepTimer.IsDone())
        {
            ShowHints(kHints, false);
            pkServices->ShowControl("UID_OT_AI_OK", false);
            EnterStep(uiNext);
        }
    };
    // A drill: set-up texts and hints, a condition, the clear tail.
    auto Drill =
        [&](const char* pcKey, std::initializer_list<const char*> kHints, bool bCondition, std::uint32_t uiNext)
    {
        // The condition arrives already evaluated, since the caller computes it on each call
        // whatever the state. That suits plain queries of speed, keys or mode, but not a test with
        // side effects; Combat takes a callable for that reason.
        if (m_iStepState == 0)
        {
            std::string kSub = std::string(pcKey) + "_SUB";
            SetTexts(pcKey, kSub.c_str());
            ShowHints(kHints, true);
            m_iStepState = 1;
        }
        else if (m_iStepState == 1)
        {
            if (bCondition)
                ClearStep();
        }
        else
            TailThen(kHints, uiNext);
    };
    // A combat drill: the target is spawned at the placement; the step waits for its condition.
    auto Combat = [&](const char* pcKey, std::initializer_list<const char*> kHints, std::int32_t iRange,
                      std::int32_t iPlacement, auto&& fnCondition, std::uint32_t uiNext)
    {
        if (m_iStepState == 0)
        {
            // A failed set-up keeps the step in state 0 and is tried again next frame. After a hit
            // in step 19 the tail lasts 1.1 seconds but the destroyed target stays for 5, so step
            // 20 waits about 3.9 seconds here before its own target appears.
            if (SetUpCombat(pcKey, kHints, iRange, iPlacement))
                m_iStepState = 1;
        }
        else if (m_iStepState == 1)
        {
            // Does nothing while a target exists. It replaces one that was destroyed without
            // meeting the condition, for example by a shot from the wrong side, so the drill can
            // still be completed.
            SpawnTarget(iPlacement);
            // Evaluated only in state 1, because the shot conditions use up the pending shot and
            // destroy the target. Running them during set-up or the tail would spend a hit that
            // the drill does not count.
            if (fnCondition())
                ClearStep();
        }
        else
            TailThen(kHints, uiNext);
    };

    if (const OceanTalk* pkTalk = FindOceanTalk(uiStep))
    {
        // State 1 has no branch: the talk waits there until the next button or Enter sets state 2.
        if (m_iStepState == 0)
        {
            SetText(TITLE_ITEM, nullptr);
            SetText(NPC_ITEM, pkTalk->pcGuide);
            m_iStepState = 1;
        }
        else if (m_iStepState == 2)
        {
            // Steps 3, 6 and 8 lead into parts that must not be skipped with the next button, so
            // it is hidden here, which also disables Enter. Steps 4 and 7 show it again.
            if (uiStep == 3)
            {
                pkServices->ShowControl("UID_OT_PORTRAIT_FORM", false);
                ShowNext(false);
            }
            else if (uiStep == 6)
            {
                pkServices->ShowControl("UID_OT_CTRL_ANI_FORM", true);
                pkServices->ShowControl("UID_OT_SHIPCTRL_ANI_FORM", true);
                ShowNext(false);
                pkServices->ShowControl("UID_OT_PORTRAIT_FORM", false);
            }
            else if (uiStep == 8)
                ShowNext(false);
            EnterStep(pkTalk->m_uiNext);
        }
        return;
    }

    switch (uiStep)
    {
    case 0:
        if (m_iStepState == 0)
        {
            // Mouse input has to pass through these forms, which lie over the sea view while the
            // player steers and shoots.
            for (const char* pcForm :
                 {"UID_OT_CTRL_ANI_FORM", "UID_OT_SHIPCTRL_ANI_FORM", "UID_OT_OK_ANI_FORM", "UID_OT_COMPLETE_ANI_FORM",
                  "UID_OT_MSG_FORM", "UID_OT_INFORMATION_FORM", "UID_OT_PORTRAIT_FORM"})
                pkServices->SetPassInput(pcForm);
            pkServices->PlaySound("OTStageStart.mp3");
            Point kShip, kForward, kSide;
            if (pkServices->GetAvatarShip(kShip, kForward, kSide))
                pkServices->CreateEffectAt("ES_Bhit000.nif", kShip);
            for (const char* pcForm :
                 {"UID_OT_INFORMATION_FORM", "UID_OT_CTRL1_FORM", "UID_OT_QUIT_FORM", "UID_OT_MSG_FORM",
                  "UID_SHIPCONTROL_VIEW", "UID_SHIPCONTROL_CHILDVIEW", "UID_OT_PORTRAIT_FORM"})
                pkServices->ShowControl(pcForm, true);
            ShowNext(true);
            pkServices->ShowControl("UID_OT_CTRL_ANI_FORM", false);
            pkServices->ShowControl("UID_OT_SHIPCTRL_ANI_FORM", false);
            // Opens DrawForms, which draws nothing until this first set-up has run.
            m_bFormsShown = true;
            SetTexts(nullptr, nullptr);
            SetText(NPC_ITEM, "OT_NPC_MASSAGE01");
            m_iStepState = 1;
        }
        else if (m_iStepState == 2)
            EnterStep(1);
        break;
    case 10:
        if (m_iStepState == 0)
        {
            pkServices->ShowControl("UID_OT_CTRL_ANI_FORM", true);
            pkServices->ShowControl("UID_OT_SHIPCTRL_ANI_FORM", true);
            // The hint forms have just been shown, so each hint is hidden first; the drills then
            // light only their own.
            for (const char* pcHint : s_apcAllOceanHints)
                pkServices->ShowControl(pcHint, false);
            pkServices->ShowControl("UID_OT_OK_ANI_FORM", true);
            pkServices->ShowControl("UID_OT_COMPLETE_ANI_FORM", true);
            pkServices->ShowControl("UID_OT_AI_OK", false);
            pkServices->ShowControl("UID_OT_AI_COMPLETE", false);
            m_kStepTimer.Start(3000);
            SetTexts("OT_MESSAGE_BOX02", "OT_MESSAGE_BOX02");
            SetText(NPC_ITEM, nullptr);
            m_iStepState = 1;
        }
        else if (m_iStepState == 1 && m_kStepTimer.IsDone())
        {
            pkServices->PlaySound(OT_CLEAR_SOUND);
            EnterStep(11);
        }
        break;
    case 11:
        // The ship must reach a speed of 175. Speed is read on each call, but it counts only once
        // the drill is in state 1.
        Drill("OT_BASIC_MESSAGE01", {"UID_OT_AI_W_UP", "UID_OT_AI_SPEED_HI"}, pkServices->GetShipSpeed() >= 175.0f, 12);
        break;
    case 12:
        // Braking and standstill must hold together, so a ship that merely has no speed does not
        // pass.
        Drill("OT_BASIC_MESSAGE02", {"UID_OT_AI_SHIFT", "UID_OT_AI_SPEED_LOW"},
              pkServices->IsBraking() && pkServices->GetShipSpeed() <= 0.0f, 13);
        break;
    case 13:
        // Passes when the key is still held as its three seconds end. Releasing it clears the hint
        // state, and the next press restarts the timer in OnInputMessage.
        Drill("OT_BASIC_MESSAGE03", {"UID_OT_AI_A_LEFT"}, m_aiKeyHint[eA] == 1 && m_kStepTimer.IsDone(), 14);
        break;
    case 14:
        Drill("OT_BASIC_MESSAGE04", {"UID_OT_AI_D_RIGHT"}, m_aiKeyHint[eD] == 1 && m_kStepTimer.IsDone(), 15);
        break;
    case 15:
        Drill("OT_BASIC_MESSAGE05", {"UID_OT_AI_SPEED_LOW", "UID_OT_AI_S_DOWN"}, pkServices->GetShipSpeed() <= 0.0f,
              16);
        break;
    case 16:
        // First half of the auto throttle drill: it ends as soon as the throttle is on, without a
        // clear sound or tail. Its texts and hints stay up for step 17, which waits for the
        // throttle to go off again and then hides the hints.
        if (m_iStepState == 0)
        {
            SetTexts("OT_BASIC_MESSAGE06", "OT_BASIC_MESSAGE06_SUB");
            ShowHints({"UID_OT_AI_AUTO", "UID_OT_AI_LBT"}, true);
            m_iStepState = 1;
        }
        else if (m_iStepState == 1 && pkServices->IsAutoThrottle())
            m_iStepState = 2;
        else if (m_iStepState == 2)
            EnterStep(17);
        break;
    case 17:
        if (m_iStepState == 0)
            m_iStepState = 1;
        else if (m_iStepState == 1)
        {
            if (!pkServices->IsAutoThrottle())
                ClearStep();
        }
        else
            TailThen({"UID_OT_AI_AUTO", "UID_OT_AI_LBT"}, 4);
        break;
    case 4:
        // The drills' hint forms make way for the guide's portrait and the next button; step 6
        // brings the forms back before the combat drills.
        if (m_iStepState == 0)
        {
            pkServices->ShowControl("UID_OT_CTRL_ANI_FORM", false);
            pkServices->ShowControl("UID_OT_SHIPCTRL_ANI_FORM", false);
            ShowNext(true);
            pkServices->ShowControl("UID_OT_PORTRAIT_FORM", true);
            SetTexts(nullptr, nullptr);
            SetText(NPC_ITEM, "OT_NPC_MASSAGE05");
            m_iStepState = 1;
        }
        else if (m_iStepState == 2)
            EnterStep(5);
        break;
    case 18:
        // Has to come before Drill, which moves the state on to 1 in the same call.
        if (m_iStepState == 0)
            SetText(NPC_ITEM, nullptr);
        Drill("OT_COMBAT_MESSAGE01", {"UID_OT_AI_R", "UID_OT_AI_SPACE"}, pkServices->GetBattleModeIndex() == 1, 19);
        break;
    case 19:
        if (m_iStepState == 0)
        {
            pkServices->ShowControl("UID_OT_CTRL1_FORM", false);
            pkServices->ShowControl("UID_OT_CTRL2_FORM", true);
        }
        // Range and placement belong together: placement 2 puts the target along the side vector
        // and range 2 keeps its courses on that side, where the shot must also land. Steps 20 and
        // 21 do the same with 3 and 0.
        Combat(
            "OT_COMBAT_MESSAGE02", {"UID_OT_AI_A_LEFT", "UID_OT_AI_LBT"}, 2, 2, [&] { return IsShotHitFromSide(2); },
            20);
        break;
    case 20:
        Combat(
            "OT_COMBAT_MESSAGE03", {"UID_OT_AI_D_RIGHT", "UID_OT_AI_LBT"}, 3, 3, [&] { return IsShotHitFromSide(3); },
            21);
        break;
    case 21:
        Combat(
            "OT_COMBAT_MESSAGE04", {"UID_OT_AI_W_UP", "UID_OT_AI_LBT"}, 0, 0, [&] { return IsShotHitFromSide(0); }, 22);
        break;
    case 22:
        // Placed along the forward vector but steered by range 4, whose offsets keep it within 272
        // units of the ship. The condition is the flag FireCannons sets, not the pending shot.
        Combat(
            "OT_COMBAT_MESSAGE05", {"UID_OT_AI_S_DOWN", "UID_OT_AI_LBT"}, 4, 1, [&] { return m_bCannonHit; }, 23);
        break;
    case 23:
        Drill("OT_COMBAT_MESSAGE06", {"UID_OT_AI_SPACE2"}, pkServices->GetBattleModeIndex() == 2, 24);
        break;
    case 24:
        if (m_iStepState == 0)
        {
            if (SetUpCombat("OT_COMBAT_MESSAGE07", {"UID_OT_AI_A_LEFT", "UID_OT_AI_D_RIGHT", "UID_OT_AI_LBT"}, 5, 3))
                m_iStepState = 1;
        }
        else if (m_iStepState == 1)
        {
            SpawnTarget(3);
            // No ClearStep here: the weapon hit leads straight to the completion sound and
            // animation in state 2, and step 25 holds the closing title for three seconds.
            if (m_bWeaponHit)
                m_iStepState = 2;
        }
        else
        {
            pkServices->PlaySound("OTStageCompelete.mp3");
            pkServices->ShowControl("UID_OT_AI_COMPLETE", true);
            pkServices->PlayAnimation("UID_OT_AI_COMPLETE", OT_TAIL_SECONDS);
            Point kShip, kForward, kSide;
            if (pkServices->GetAvatarShip(kShip, kForward, kSide))
                pkServices->CreateEffectAt("levelup_seacomland.nif", kShip);
            ShowHints({"UID_OT_AI_A_LEFT", "UID_OT_AI_D_RIGHT", "UID_OT_AI_LBT"}, false);
            EnterStep(25);
        }
        break;
    case 25:
        if (m_iStepState == 0)
        {
            m_kStepTimer.Start(3000);
            SetTexts("OT_MESSAGE_BOX05", nullptr);
            m_iStepState = 1;
        }
        else if (m_iStepState == 1 && m_kStepTimer.IsDone())
            EnterStep(7);
        else if (m_iStepState == 2)
            EnterStep(7);
        break;
    case 7:
        if (m_iStepState == 0)
        {
            pkServices->ShowControl("UID_OT_PORTRAIT_FORM", true);
            ShowNext(true);
            SetTexts(nullptr, nullptr);
            SetText(NPC_ITEM, "OT_NPC_MASSAGE08");
            m_iStepState = 1;
        }
        else if (m_iStepState == 2)
            EnterStep(8);
        break;
    case 9:
        if (m_iStepState == 0)
        {
            m_kStepTimer.Start(3000);
            SetText(TITLE_ITEM, nullptr);
            SetText(NPC_ITEM, "OT_NPC_MASSAGE10");
            m_iStepState = 1;
        }
        else if (m_iStepState == 1 && m_kStepTimer.IsDone())
        {
            // The forms go before the end request is sent. State 2 has no branch in this step, so
            // the machine rests there and the request is not repeated.
            ShowForms(false);
            pkServices->SendEndTutorial();
            m_iStepState = 2;
        }
        break;
    default:
        break;
    }
}

// Places the target 1000 units from the ship, given unit direction vectors. With the ship at (0,
// 0, 0), a side vector of (1, 0, 0) and placement 2, it appears at (1000, 0). False covers a
// target that still exists, a missing avatar ship and a failed creation; callers just try again on
// a later frame.
bool CAppOceanTutorialSystem::SpawnTarget(std::int32_t iPlacement)
{
    CAppOceanTutorialServices* pkServices = GetServices();
    Point kTarget, kShip, kForward, kSide;
    if (pkServices->GetTarget(kTarget) || !pkServices->GetAvatarShip(kShip, kForward, kSide))
        return false;
    Point kDir = kForward;
    switch (iPlacement)
    {
    case 0:
        kDir = {-kForward.x, -kForward.y, -kForward.z};
        break;
    case 1:
        kDir = kForward;
        break;
    case 2:
        kDir = kSide;
        break;
    default:
        kDir = {-kSide.x, -kSide.y, -kSide.z};
        break;
    }
    Point kAt{kShip.x + kDir.x * 1000.0f, kShip.y + kDir.y * 1000.0f, kShip.z + kDir.z * 1000.0f};
    // The probe starts 200 above the ship's level. When it finds nothing, the target keeps the
    // height worked out from the ship.
    const float fHeight = pkServices->ProbeHeight({kAt.x, kAt.y, kAt.z + 200.0f});
    if (fHeight != OT_NO_HEIGHT)
        kAt.z = fHeight;
    // Set before the creation call and taken back if that fails, so a failure leaves the state at
    // no target.
    m_iTargetState = TARGET_ALIVE;
    if (!pkServices->SpawnTarget(kAt))
    {
        m_iTargetState = TARGET_NONE;
        return false;
    }
    pkServices->PlaySoundAt("SE_Nhit00.wav", kAt);
    pkServices->CreateEffectAt("ES_Bhit000.nif", kAt);
    return true;
}

// Draws a new course at most once every 3.5 seconds. The destination is fixed relative to the
// ship's position at that moment and does not follow the ship until the next draw. With the ship
// at (100, 200), a side vector of (1, 0) and pattern 16, {0, 2720}, the target heads for (2820,
// 200). Heights are passed as 0, so only the plane counts.
void CAppOceanTutorialSystem::MoveTarget()
{
    CAppOceanTutorialServices* pkServices = GetServices();
    Point kTarget, kShip, kForward, kSide;
    if (!pkServices->GetTarget(kTarget) || !m_kPatternTimer.IsDone())
        return;
    // Restarted before the ship is looked up, so a missing ship costs this draw and the target
    // keeps its former course until the next one.
    m_kPatternTimer.Start(3500);
    m_iPattern = DrawPatternFor(m_iPatternRange);
    if (!pkServices->GetAvatarShip(kShip, kForward, kSide))
        return;
    float fF = 0.0f, fR = 0.0f;
    GetPatternOffset(m_iPattern, fF, fR);
    const Point kTo{kShip.x + kForward.x * fF + kSide.x * fR, kShip.y + kForward.y * fF + kSide.y * fR, 0.0f};
    pkServices->MoveTarget({kTarget.x, kTarget.y, 0.0f}, kTo, 300.0f);
}

// Only records the shot and shows it; whether it hits is decided by CheckShotHit once the flight
// time has passed. A side of -1 means the point lies on no side and nothing is fired. There is one
// pending shot, so a new one replaces the last.
void CAppOceanTutorialSystem::FireAtPoint(std::int32_t iSide, float x, float y, float z)
{
    CAppOceanTutorialServices* pkServices = GetServices();
    if (!pkServices || iSide == -1 || !pkServices->IsBattleTimerDone(CAppOceanTutorialServices::eShotTimer))
        return;
    pkServices->RestartBattleTimer(CAppOceanTutorialServices::eShotTimer, 2000);
    m_kShotPoint = {x, y, z};
    m_bShotResolved = false;
    Point kShip, kForward, kSide;
    m_fFlightMs = 0.0f;
    // The shot covers 3 units per millisecond in the plane: a point 900 and 1200 units away is
    // 1500 distant and takes 500 ms. Without a ship the flight time stays 0.
    if (pkServices->GetAvatarShip(kShip, kForward, kSide))
        m_fFlightMs = std::hypot(x - kShip.x, y - kShip.y) / 3.0f;
    m_fShotTime = m_fNow;
    pkServices->PlayShot(m_kShotPoint, iSide, m_fFlightMs);
}

// Reports a hit once and carries out its consequences, so it is more than a query: callers must
// use the result at once. A shot that misses stays unresolved, but once its time window is over it
// can no longer hit.
bool CAppOceanTutorialSystem::CheckShotHit()
{
    CAppOceanTutorialServices* pkServices = GetServices();
    if (m_bShotResolved || !pkServices)
        return false;
    const float fElapsedMs = (m_fNow - m_fShotTime) * 1000.0f;
    // The hit counts only in the half second after landing. For a flight of 500 ms that is between
    // 500 and 1000 ms after firing. The stage time is in seconds, hence the factor above.
    if (!(fElapsedMs > m_fFlightMs && fElapsedMs < m_fFlightMs + 500.0f))
        return false;
    Point kTarget;
    if (!pkServices->GetTarget(kTarget))
        return false;
    // A square test around the shot point, height ignored: a target 90 units off in both x and y
    // is hit although it is about 127 away. It uses the target's position now, so the player has
    // to lead a moving target.
    if (!(std::fabs(kTarget.x - m_kShotPoint.x) < 100.0f && std::fabs(kTarget.y - m_kShotPoint.y) < 100.0f))
        return false;
    // A destroyed target remains in the scene for five seconds and must not be hit a second time.
    if (m_iTargetState == TARGET_DESTROYED)
        return false;
    HitEffects(kTarget);
    m_bShotResolved = true;
    OnTargetDestroyed();
    m_bShotHit = true;
    return true;
}

// The side is worked out from the shot point after the hit, not taken from the side given to
// FireAtPoint. A hit from another side still destroys the target but returns false, so the drill
// goes on with a new one.
bool CAppOceanTutorialSystem::IsShotHitFromSide(std::int32_t iSide)
{
    return CheckShotHit() && GetServices()->GetSideOfPoint(m_kShotPoint) == iSide;
}

// Unlike a single shot, the volley is decided at once, with no flight time. The broadsides are
// shown first, so a miss is seen too.
void CAppOceanTutorialSystem::FireCannons(std::int32_t iZone)
{
    CAppOceanTutorialServices* pkServices = GetServices();
    if (!pkServices || iZone == -1 || !pkServices->IsBattleTimerDone(CAppOceanTutorialServices::eCannonTimer))
        return;
    pkServices->RestartBattleTimer(CAppOceanTutorialServices::eCannonTimer, 2000);
    pkServices->FireBroadsides(iZone);
    Point kTarget;
    // It is enough that the target lies in some firing zone; the zone being fired does not have to
    // be the same one.
    if (!pkServices->GetTarget(kTarget) || pkServices->GetZoneOfPoint(kTarget) == -1 ||
        m_iTargetState == TARGET_DESTROYED)
        return;
    // Remembered only in the cannon drill, so a volley in another step destroys the target without
    // clearing step 22 in advance.
    if (m_uiStep == 22)
        m_bCannonHit = true;
    HitEffects(kTarget);
    OnTargetDestroyed();
}

void CAppOceanTutorialSystem::UseSpecialWeapon(std::int32_t iWeapon)
{
    CAppOceanTutorialServices* pkServices = GetServices();
    if (!pkServices || !pkServices->IsBattleTimerDone(CAppOceanTutorialServices::eWeaponTimer))
        return;
    pkServices->RestartBattleTimer(CAppOceanTutorialServices::eWeaponTimer, 2000);
    pkServices->FireSpecialWeapon(iWeapon);
    Point kTarget;
    // Here the weapon whose reach holds the target must be the very one used, which is stricter
    // than the zone test for cannons.
    if (!pkServices->GetTarget(kTarget) || pkServices->GetWeaponOfPoint(kTarget) != iWeapon ||
        m_iTargetState == TARGET_DESTROYED)
        return;
    // Read by step 24 on the next Update; hits in other steps are not remembered.
    if (m_uiStep == 24)
        m_bWeaponHit = true;
    HitEffects(kTarget);
    OnTargetDestroyed();
}

void CAppOceanTutorialSystem::HitEffects(const Point& kAt)
{
    GetServices()->PlaySoundAt("SE_Nhit00.wav", kAt);
    GetServices()->CreateEffectAt("ES_Nhit000.nif", kAt);
}

// Shared end of the three kinds of hit. The state set here blocks further hits, and the 5000 ms
// timer lets the destroyed ship be seen before Update removes it, after which a waiting combat
// drill can spawn the next target.
void CAppOceanTutorialSystem::OnTargetDestroyed()
{
    CAppOceanTutorialServices* pkServices = GetServices();
    pkServices->MarkTargetDestroyed();
    m_iTargetState = TARGET_DESTROYED;
    if (pkServices->IsCameraShakeOn())
        pkServices->ShakeCamera(20.0f, 30.0f, 62.831856f);
    m_kRemoveTimer.Start(5000);
}
