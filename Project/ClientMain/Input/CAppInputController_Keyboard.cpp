// Keyboard movement of CAppInputController: the thirteen key flags become one of fifteen direction codes, and in
// keyboard mode each frame turns the code into a step of the avatar, tested against the walls (sliding along a
// wall met at a shallow angle), shown at once through CmdKeyboardMoveActor and sent, throttled, through the action
// request gate.
#include "CAppInputController.h"

#include <cmath>

#include "AppGameAccessors.h"
#include "AppMathUtil.h"
#include "CAppActionRequestGate.h"
#include "CAppAvatarActor.h"
#include "CAppCameraBase.h"
#include "CAppCameraManager.h"
#include "CAppItemSkillServices.h"
#include "CAppLandMoveAgent.h"
#include "CAppObjectHudServices.h"
#include "CAppObjectReservationServices.h"
#include "CAppObjectServices.h"
#include "CAppObjectSkillWindowServices.h"
#include "CAppPathQuery.h"
#include "CAppTargetCamera.h"
#include "CmdKeyboardMoveActor.h"
#include "NiNode.h"
#include "NiUtilFunc.h"
#include "winuser_vk.h"
#include "winuser_wnd.h"

namespace
{
constexpr float HALF_PI = 1.5707964f;
// Seconds between two move requests while direction and heading stay the same. TURN_SEND replaces
// it while the avatar slides or its heading changes, since the path last sent goes out of date
// sooner then.
constexpr float STRAIGHT_SEND = 1.0f;
constexpr float TURN_SEND = 0.5f;
constexpr float STOP_DELAY = 0.1f;
constexpr float POLL_PERIOD = 2.0f;
// Distances of the wall test in ResolveMoveStep: the blocked end point backs off by STEP_BACK, a
// wall edge is looked up once it is less than WALL_SEARCH from the start, and a blocked slide
// backs off in the finer SLIDE_BACK steps.
constexpr float STEP_BACK = 30.0f;
constexpr float WALL_SEARCH = 100.0f;
constexpr float SLIDE_BACK = 5.0f;

// Heading offsets of the direction codes, in quarter turns before wrapping.
const float s_afOffsetQuarters[15] = {0.0f, 0.5f, 0.0f, 1.0f, 3.5f, 0.0f, 0.0f, 0.5f,
                                      0.0f, 3.0f, 3.5f, 0.0f, 0.0f, 0.0f, 0.0f};

CAppCameraManager* KeyboardCameras()
{
    return CAppCameraManager::GetInstancePointer();
}

// A zero vector comes back as zero instead of being divided by its length, so a camera axis with
// no horizontal part gives no movement along it.
NiVector3 Unit(const NiVector3& kVector)
{
    const float fLength = kVector.Length();
    return fLength > 0.0f ? kVector * (1.0f / fLength) : NiVector3(0.0f, 0.0f, 0.0f);
}

// Both vectors must be unit length or zero. Rounding can push the dot product slightly past 1,
// where acos gives NaN, hence the clamp. A zero vector yields a quarter turn.
float AngleBetween(const NiVector3& kA, const NiVector3& kB)
{
    return std::acos(std::fmax(-1.0f, std::fmin(1.0f, NiVector3::Dot(kA, kB))));
}

// These are the codes in the two turn columns of the table in UpdateMoveDirection, with or without
// walking.
bool IsTurningCode(int32_t iCode)
{
    return iCode == 2 || iCode == 5 || iCode == 8 || iCode == 11 || iCode == 12 || iCode == 13;
}
} // namespace

// Sets one flag and clears the flags that contradict it, so the last key pressed wins: forward
// against backward, left against right. It leaves the direction code alone, so callers run
// UpdateMoveDirection afterwards. A press in any slot also clears the reservation.
void CAppInputController::SetKeyState(int32_t iSlot, bool bDown)
{
    if (iSlot < 0 || iSlot >= KEY_COUNT)
        return;
    m_abKeyDown[iSlot] = bDown;
    bool* const pb = m_abKeyDown;
    if (bDown)
    {
        CAppObjectReservationServices::Get().ReservationClear();
        switch (iSlot)
        {
        case eKeyForward:
        case eKeyForward2:
            pb[eKeyBackward] = pb[eKeyBackward2] = false;
            break;
        case eKeyBackward:
        case eKeyBackward2:
            pb[eKeyForward] = pb[eKeyForward2] = false;
            break;
        case eKeyTurnLeft:
        case eKeyTurnLeft2:
            pb[eKeyTurnRight] = pb[eKeyTurnRight2] = pb[eKeyStepLeft] = false;
            break;
        case eKeyTurnRight:
        case eKeyTurnRight2:
            pb[eKeyTurnLeft] = pb[eKeyTurnLeft2] = pb[eKeyStepRight] = false;
            break;
        case eKeyStepLeft:
            pb[eKeyTurnLeft] = pb[eKeyTurnLeft2] = pb[eKeyTurnRight] = pb[eKeyTurnRight2] = pb[eKeyStepRight] = false;
            break;
        case eKeyStepRight:
            pb[eKeyTurnRight] = pb[eKeyTurnRight2] = pb[eKeyStepLeft] = pb[eKeyTurnLeft] = pb[eKeyTurnLeft2] = false;
            break;
        default:
            break;
        }
    }
    else if (iSlot == eKeyTurnLeft || iSlot == eKeyTurnLeft2)
        pb[eKeyStepLeft] = false;
    else if (iSlot == eKeyTurnRight || iSlot == eKeyTurnRight2)
        pb[eKeyStepRight] = false;
}

bool CAppInputController::SetKeyByCode(int32_t iCode, bool bDown)
{
    const int32_t iSlot = FindSlot(iCode);
    if (iSlot < 0)
        return false;
    SetKeyState(iSlot, bDown);
    UpdateMoveDirection();
    return true;
}

// Reduces the flags to three axes and looks up the direction code. It also restarts the timers of
// CheckStop and PollKeys, so every key change delays both the stop and the next poll.
void CAppInputController::UpdateMoveDirection()
{
    m_fLastKeyChangeTime = m_fLastKeyPollTime = Now();
    m_bKeyChangePending = true;
    const bool* const pb = m_abKeyDown;
    // Auto-run counts as forward while neither a forward nor a backward key is down. Holding
    // backward overrides it without switching it off, so the run resumes on release.
    m_iForwardAxis = pb[eKeyForward] || pb[eKeyForward2]     ? 1
                     : pb[eKeyBackward] || pb[eKeyBackward2] ? 2
                     : m_bAutoRun                            ? 1
                                                             : 0;
    m_iStrafeAxis = pb[eKeyStepLeft] && !pb[eKeyStepRight] ? 1 : pb[eKeyStepRight] && !pb[eKeyStepLeft] ? 2 : 0;
    m_iTurnAxis = pb[eKeyTurnLeft] || pb[eKeyTurnLeft2] ? 1 : pb[eKeyTurnRight] || pb[eKeyTurnRight2] ? 2 : 0;
    // Rows: forward axis 0, 1, 2; columns: strafe left, strafe right, turn left, turn right, none.
    static const int32_t s_aaiCodes[3][5] = {{9, 3, 12, 13, DIRECTION_STAND}, {10, 1, 11, 2, 0}, {7, 4, 8, 5, 6}};
    // A step outranks a turn. Forward with step right gives row 1, column 1, code 1; backward with
    // turn left gives row 2, column 2, code 8; no key at all gives row 0, column 4, code 14.
    const int32_t iColumn = m_iStrafeAxis ? m_iStrafeAxis - 1 : m_iTurnAxis ? m_iTurnAxis + 1 : 4;
    const int32_t iCode = s_aaiCodes[m_iForwardAxis][iColumn];
    m_iRequestedDirection = iCode;
    // Releasing every key keeps the direction until CheckStop, so changing keys does not stop the avatar.
    if (iCode != DIRECTION_STAND)
        m_iDirection = iCode;
    ApplyDirectionAngle(m_iDirection);
}

// Code 3 gives one quarter turn and code 9 three, which is a quarter to the other side. Backward
// with step right (code 4) shares 3.5 quarters with forward and step left (code 10), as both move
// along the same line. The camera receives the opposite offset.
void CAppInputController::ApplyDirectionAngle(int32_t iCode)
{
    const float fQuarters = iCode >= 0 && iCode <= DIRECTION_STAND ? s_afOffsetQuarters[iCode] : 0.0f;
    m_fHeadingOffset = WrapAngle(fQuarters * HALF_PI);
    if (CAppCameraManager* pkCameras = KeyboardCameras())
        pkCameras->SetHeadingOffset(-m_fHeadingOffset);
}

void CAppInputController::UpdateKeyboardMode(float fTime)
{
    // The stop check runs first so that a stop falling due is carried out by the move in the same
    // frame. Flags cleared by the poll take effect from the next frame.
    CheckStop(fTime);
    UpdateKeyboardMove(fTime);
    PollKeys(fTime);
}

// Turns a release into standing once STOP_DELAY has passed. With the keys released at 10.00, the
// avatar still walks at 10.05 and m_iDirection becomes 14 at 10.11. A key pressed in between
// changes the requested direction and so prevents the stop.
void CAppInputController::CheckStop(float fTime)
{
    if (m_iRequestedDirection != DIRECTION_STAND || !m_bKeyChangePending || fTime - m_fLastKeyChangeTime <= STOP_DELAY)
        return;
    m_iDirection = DIRECTION_STAND;
    m_fLastKeyChangeTime = fTime;
    m_bKeyChangePending = false;
    ApplyDirectionAngle(DIRECTION_STAND);
}

void CAppInputController::PollKeys(float fTime)
{
    if (fTime - m_fLastKeyPollTime <= POLL_PERIOD)
        return;
    // Key-up messages lost while the window had no focus: keys up now, and not pressed since the last call.
    for (int32_t iSlot = 0; iSlot < KEY_COUNT; ++iSlot)
        if (m_aiKeyCodes[iSlot] && KeyState(m_aiKeyCodes[iSlot]) == 0)
            SetKeyState(iSlot, false);
    UpdateMoveDirection();
    // UpdateMoveDirection has just set this to the frame timer's time; the next period is counted
    // from the caller's time instead.
    m_fLastKeyPollTime = fTime;
}

// With a restriction on, a step passes if it stays inside the sphere or leads into it. The first
// three values are the centre, the fourth the radius. Every other answer refuses the step.
bool CAppInputController::CheckMoveAllowed(const NiVector3& kFrom, const NiVector3& kTo) const
{
    if (!m_bAreaRestricted)
        return true;
    const NiVector3 kCentre(m_afRestrictSphere[0], m_afRestrictSphere[1], m_afRestrictSphere[2]);
    NiVector3 kResult(0.0f, 0.0f, 0.0f);
    const int iAnswer = SegmentSphereMarch(kFrom, kTo, kCentre, m_afRestrictSphere[3], kResult, 10000);
    return iAnswer == SEGMENT_SPHERE_BOTH_ENDS_IN || iAnswer == SEGMENT_SPHERE_ENTERS;
}

// Expects kVector as a unit vector, since it is scaled by the step distances. At speed 0 it
// returns before the slide state is touched.
bool CAppInputController::ResolveMoveStep(const NiVector3& kFrom, float fSpeed, NiVector3& kVector,
                                          NiVector3& kDestination)
{
    CAppAvatarActor* pkAvatar = GetAvatarActor();
    CAppPathQuery* pkPath = CAppPathQuery::Get();
    if (!pkAvatar || !pkAvatar->GetLandAgent() || !pkPath)
        return false;
    kDestination = kFrom;
    if (fSpeed <= 0.0f)
        return true;
    m_bSlideActive = false;
    kDestination = pkPath->FindReachablePoint(kFrom, kVector, 2.0f * fSpeed);
    // At speed 220 the search reaches 440 ahead. If that point is blocked it backs off to 410, 380
    // and so on down to 110, then 80, where the wall edge is first looked up. Without an edge it
    // goes on to 50 and 20, and the next step falls behind the start and is refused.
    while (!pkPath->IsPositionFree(kDestination))
    {
        kDestination = kDestination - kVector * STEP_BACK;
        // Stepping back past the start finds nothing ahead: the step is refused rather than walked backwards.
        if (NiVector3::Dot(kDestination - kFrom, kVector) < 0.0f)
            return false;
        if ((kDestination - kFrom).Length() >= WALL_SEARCH)
            continue;
        NiVector3 kStart(0.0f, 0.0f, 0.0f);
        NiVector3 kEnd(0.0f, 0.0f, 0.0f);
        if (!pkPath->FindBoundaryEdge(static_cast<int32_t>(kDestination.x), static_cast<int32_t>(kDestination.y),
                                      kStart, kEnd))
            continue;
        const NiVector3 kEdge = Unit(NiVector3(kEnd.x - kStart.x, kEnd.y - kStart.y, 0.0f));
        const float fAlong = AngleBetween(kEdge, kVector);
        const float fAgainst = AngleBetween(kEdge * -1.0f, kVector);
        // The angles are equal when the avatar faces the wall squarely, or when the edge has no
        // length, so neither side is preferred and the step is refused.
        if (fAlong == fAgainst)
            return false;
        // Takes the edge direction closer to the movement. For an edge along (1, 0, 0) and a
        // vector (0.6, 0.8, 0) the angles are about 0.93 and 2.21, so the slide follows the edge
        // as it stands.
        m_kSlideDirection = fAlong < fAgainst ? kEdge : kEdge * -1.0f;
        m_bSlideActive = true;
        // The slide is measured from the start again, not from the point backed off to, and gets
        // the same reach.
        kDestination = pkPath->FindReachablePoint(kFrom, m_kSlideDirection, 2.0f * fSpeed);
        if (CAppCameraManager* pkCameras = KeyboardCameras())
            pkCameras->SetAutoRevert(false);
        m_bRightDragging = false;
        kVector = m_kSlideDirection;
        while (!pkPath->IsPositionFree(kDestination))
        {
            kDestination = kDestination - m_kSlideDirection * SLIDE_BACK;
            if ((kDestination - kFrom).Length() < SLIDE_BACK || NiVector3::Dot(kDestination - kFrom, kVector) < 0.0f)
                return false;
        }
        return true;
    }
    return true;
}

void CAppInputController::SendMove(const NiVector3& kFrom, const NiVector3& kTo, bool bRunning)
{
    CAppActionRequestGate* pkGate = CAppActionRequestGate::GetInstance();
    if (!pkGate)
        return;
    CAppAvatarActor* pkAvatar = GetAvatarActor();
    // A seated avatar has its sit state ended before the move request goes out.
    if (pkAvatar && pkAvatar->IsSeated())
        GetItemSkillServices().SendSitState(0);
    // The direction code (14 for a stop) and the running flag are the request's two values.
    const std::int32_t iDirection = m_iDirection >= 0 && m_iDirection <= 14 ? m_iDirection : 14;
    pkGate->RequestKeyMove(kFrom, kTo, m_fHeadingOffset + m_fBaseHeading, iDirection, bRunning ? 1 : 0);
}

// Moves the avatar one step per frame and decides whether that step is also sent. m_iSentDirection
// holds the last direction acted on: 14 there with another code in m_iDirection is a start, the
// reverse is a stop, and 14 in both leaves nothing to do.
void CAppInputController::UpdateKeyboardMove(float fTime)
{
    if (m_iSentDirection == DIRECTION_STAND && m_iDirection == DIRECTION_STAND)
        return;
    CAppAvatarActor* pkAvatar = GetAvatarActor();
    if (!CanAct() || !pkAvatar || !pkAvatar->GetNode())
        return;
    pkAvatar->SetServerMoveByte(0);
    if (pkAvatar->CannotAct() || m_bInputLocked)
        return;
    float fAgentHeading = 0.0f;
    CAppLandMoveAgent* pkLand = pkAvatar->GetLandAgent();
    if (pkLand)
    {
        pkLand->SetDirectionCode(m_iDirection);
        fAgentHeading = pkLand->GetHeading();
    }
    if (CAppCameraManager* pkCameras = KeyboardCameras())
    {
        const bool bTurning = IsTurningCode(m_iDirection);
        if (pkCameras->GetAutoRevert() != bTurning)
            pkCameras->SetAutoRevert(bTurning);
    }

    // Speed and running flag.
    float fSpeed = 0.0f;
    bool bRunning = false;
    // Forward and pure sideways codes run unless Shift is held; backward codes 4 to 8 walk
    // regardless of it. Turning on the spot (12, 13) and standing keep speed 0, so the step ends
    // where it began.
    if (m_iDirection <= 3 || m_iDirection == 9 || m_iDirection == 10 || m_iDirection == 11)
    {
        if (IsHeld(VK_SHIFT))
            fSpeed = WALK_SPEED;
        else
        {
            fSpeed = static_cast<float>(CAppObjectHudServices::Get().GetAvatarStat(30));
            bRunning = true;
        }
    }
    else if (m_iDirection >= 4 && m_iDirection <= 8)
        fSpeed = WALK_SPEED;

    // Movement vector from the target camera's axes and the avatar's facing.
    CAppTargetCamera* pkTarget = KeyboardCameras() ? KeyboardCameras()->GetTargetCamera() : nullptr;
    NiVector3 kForward(0.0f, 1.0f, 0.0f);
    NiVector3 kRight(1.0f, 0.0f, 0.0f);
    if (pkTarget && pkTarget->GetCameraNode())
    {
        kForward = pkTarget->GetCameraNode()->GetWorldRotate().GetColumn(0);
        kRight = pkTarget->GetCameraNode()->GetWorldRotate().GetColumn(2);
    }
    // Dropping the height and normalising again keeps the step length independent of the camera's
    // pitch.
    kForward = Unit(NiVector3(kForward.x, kForward.y, 0.0f));
    kRight = Unit(NiVector3(kRight.x, kRight.y, 0.0f));
    const NiVector3 kFacing =
        pkAvatar->GetMoveAgent() ? pkAvatar->GetMoveAgent()->GetFrontVector() : NiVector3(0.0f, 1.0f, 0.0f);
    // Codes without a case, such as forward with a turn (2, 11), keep the avatar's own facing, so
    // the path curves with it instead of following the camera.
    NiVector3 kVector = kFacing;
    switch (m_iDirection)
    {
    case 0:
        kVector = !m_bRightDragging && ((pkTarget && pkTarget->IsMouseRotating()) || m_bAutoRun) ? kFacing : kForward;
        break;
    case 1:
        kVector = Unit(kForward + kRight);
        break;
    case 3:
        kVector = kRight;
        break;
    case 4:
        kVector = Unit(kRight - kForward);
        break;
    case 7:
        kVector = Unit(kForward * -1.0f - kRight);
        break;
    case 9:
        kVector = kRight * -1.0f;
        break;
    case 10:
        kVector = Unit(kForward - kRight);
        break;
    case 5:
    case 6:
    case 8:
        kVector = m_bRightDragging ? kForward * -1.0f : kFacing * -1.0f;
        break;
    default:
        break;
    }

    const NiVector3 kFrom = pkAvatar->GetNode()->GetTranslate();
    if (m_iSentDirection == DIRECTION_STAND || m_iDirection != DIRECTION_STAND)
    {
        NiVector3 kDestination = kFrom;
        // A refused step leaves m_iSentDirection as it was, so a blocked start is tried again next
        // frame. As this comes before the casting code, a start that fails does not cancel a cast.
        if (!ResolveMoveStep(kFrom, fSpeed, kVector, kDestination) || !CheckMoveAllowed(kFrom, kDestination))
            return;
        if (m_iSentDirection == DIRECTION_STAND)
        {
            if (CAppObjectSkillWindowServices::Get().SkillWindowIsCasting())
                CAppObjectSkillWindowServices::Get().SkillWindowCancelCasting();
            if (CAppObjectSkillWindowServices::Get().SkillWindowHasSelectedSkill())
            {
                CAppObjectSkillWindowServices::Get().SkillWindowDisarmSkill();
                CancelAreaSkillTargeting();
            }
        }
        CmdKeyboardMoveActor kCommand;
        kCommand.SetFields(pkAvatar->GetObjectID(), kFrom, kDestination, fAgentHeading, m_iDirection, fSpeed, bRunning,
                           m_bSlideActive);
        kCommand.Execute();
        bool bSend = false;
        // A new direction is sent at once. After a request at 10.0, an unchanged straight walk
        // sends again after 11.0, a slide or a changed heading after 10.5. The command above still
        // runs each frame.
        if (m_iDirection != m_iSentDirection)
        {
            m_iSentDirection = m_iDirection;
            bSend = true;
        }
        else
            bSend = fTime - m_fLastSendTime > STRAIGHT_SEND ||
                    (fTime - m_fLastSendTime > TURN_SEND && (m_bSlideActive || fAgentHeading != m_fLastSentHeading));
        if (bSend)
        {
            m_fLastSendTime = fTime;
            m_fLastSentHeading = fAgentHeading;
            m_fLastSendSpeed = fSpeed;
            SendMove(kFrom, kDestination, bRunning);
        }
        return;
    }
    // Reached when the avatar was moving and m_iDirection is now 14. The stop bypasses the
    // throttle, with start and destination equal, and setting m_iSentDirection to 14 keeps it from
    // being repeated next frame.
    CmdKeyboardMoveActor kStop;
    kStop.SetFields(pkAvatar->GetObjectID(), kFrom, kFrom, fAgentHeading, DIRECTION_STAND, fSpeed, bRunning,
                    m_bSlideActive);
    kStop.Execute();
    SendMove(kFrom, kFrom, true);
    m_iSentDirection = DIRECTION_STAND;
}
