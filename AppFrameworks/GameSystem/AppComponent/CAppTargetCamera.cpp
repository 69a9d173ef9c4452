/*
 * Orbits the engine camera around a target, using yaw, pitch and distance. Input handlers, target
 * changes and the frame update lead to UpdateOrbit, which turns the node, eases the distance,
 * places the node behind the target point and finally applies any shake. The wheel only sets the
 * desired distance, which later orbit updates approach. While an obstacle step is installed and
 * the check is on, Update hands the frame to it instead of orbiting directly. Shake moves the
 * camera's world translation and not the orbit state, so the next node update starts again from
 * the unshaken place.
 */
#include "CAppTargetCamera.h"

#include "AppMathUtil.h"
#include "CAppCameraManager.h"
#include "CAppFrameTimer.h"
#include "CAppMouseState.h"
#include "NiCamera.h"
#include "NiNode.h"

#include <windows.h>

#include <cmath>
#include <cstdlib>

namespace
{
constexpr float PI = 3.14159265358979f;
constexpr float TWO_PI = 6.2831855f;

// a - b brought into [-pi, pi] by one addition or subtraction of 2 pi.
float AngleDifference(float fA, float fB)
{
    // For yaws of 3.0 and -3.0 the raw difference of 6.0 becomes about -0.28, the short way round.
    // One correction is enough only while the raw difference is within 3 pi.
    float fDiff = fA - fB;
    if (fDiff > PI)
        fDiff -= TWO_PI;
    else if (fDiff < -PI)
        fDiff += TWO_PI;
    return fDiff;
}

float RandomSign()
{
    return (std::rand() % 2 == 0) ? 1.0f : -1.0f;
}

// The record re-drawn between 0.5 and 1.9 times the template's frequency and amplitude.
void Rerandomise(CAppCameraShakeInfo& kShake, const CAppCameraShakeInfo& kTemplate)
{
    // The draw is a whole number from 5 to 19, scaled by 0.1. It starts from the template each
    // time, so repeated draws don't build on each other, and the sign and other fields of the
    // record stay.
    kShake.m_fFrequency = float(std::rand() % 15 + 5) * kTemplate.m_fFrequency * 0.1f;
    kShake.m_fAmplitude = float(std::rand() % 15 + 5) * kTemplate.m_fAmplitude * 0.1f;
}
} // namespace

CAppTargetCamera::CAppTargetCamera(NiCamera* pkCamera) : CAppCameraBase(pkCamera)
{
    m_spCameraNode = new NiNode;
    // The engine camera hangs under a node of its own: the orbit moves the node, and the shake can
    // then shift the camera alone.
    if (m_spCamera)
        m_spCameraNode->AddChildNode(m_spCamera);
    m_spCameraNode->Update(0.0f, true);
}

CAppTargetCamera::~CAppTargetCamera()
{
    m_spTarget = nullptr;
}

bool CAppTargetCamera::IsTargetCamera() const
{
    return true;
}

void CAppTargetCamera::SetTarget(NiAVObject* pkTarget, bool bFlag)
{
    if (!pkTarget)
        return;
    m_spTarget = pkTarget;
    m_bTargetFlag = bFlag;
    float fPitch = 0.0f, fHeading = 0.0f;
    GetPitchYawFromRotation(pkTarget->GetWorldRotate(), fPitch, fHeading);
    m_fYaw = WrapAngle(fHeading);
    // Forced, because with no steps the new yaw would otherwise not be sure to reach the node's
    // rotation.
    UpdateOrbit(0.0f, 0.0f, 1.0f, true, true, false);
}

void CAppTargetCamera::SetTargetPoint(float fX, float fY, float fZ)
{
    m_spTarget = nullptr;
    NiRefPtr<NiNode> spPoint = new NiNode;
    spPoint->SetTranslate(NiVector3(fX, fY, fZ));
    // GetTargetPoint reads the world translation, so the bare node must be updated before the
    // orbit uses it.
    spPoint->Update(0.0f, true);
    m_spTarget = spPoint.Get();
    UpdateOrbit(0.0f, 0.0f, 1.0f, true, true, false);
}

void CAppTargetCamera::SetDistance(float fDistance)
{
    m_fCurrentDistance = fDistance;
    // With both distances equal there is nothing left to ease, so the next update goes straight to
    // this distance.
    m_fDesiredDistance = fDistance;
}

void CAppTargetCamera::GetTargetPoint(NiVector3& kPoint) const
{
    kPoint = m_spTarget ? m_spTarget->GetWorldTranslate() + m_kTargetOffset : m_kTargetOffset;
}

void CAppTargetCamera::MeasureDistance()
{
    NiVector3 kPoint;
    GetTargetPoint(kPoint);
    m_fMeasuredDistance = (kPoint - m_spCameraNode->GetWorldTranslate()).Length();
}

void CAppTargetCamera::Update(float fAccumTime, float fDeltaTime)
{
    if (m_bObstacleCheck && ms_pfnObstacleStep)
    {
        ms_pfnObstacleStep(fAccumTime, fDeltaTime);
        return;
    }
    UpdateOrbit(0.0f, 0.0f, 1.0f, false, true, false);
}

void CAppTargetCamera::UpdateOrbit(float fYawStep, float fPitchStep, float fZoomFactor, bool bForce, bool bMeasure,
                                   bool bSmoothHeight)
{
    if (!m_spTarget)
        return;
    const CAppFrameTimer& kTimer = CAppFrameTimer::GetGlobal();
    const float fFrameTime = kTimer.GetFrameTime();
    // The frame time serves as the easing weight; the cap at 1 keeps a long frame from
    // overshooting the desired distance.
    const float fT = fFrameTime > 1.0f ? 1.0f : fFrameTime;
    NiVector3 kPoint;
    GetTargetPoint(kPoint);
    bool bChanged = bForce;

    if (fPitchStep != 0.0f)
    {
        // Note the argument order: upper limit before lower. One step is pi/64, about 0.049
        // radians.
        m_fPitch = ClampValue(m_fPitch + fPitchStep * PI / 64.0f, m_fPitchMax, m_fPitchMin);
        bChanged = true;
    }
    if (fYawStep != 0.0f)
    {
        m_fYaw += fYawStep * PI / 64.0f;
        bChanged = true;
        if (m_bYawLimited)
            m_fYaw = ClampValue(m_fYaw, m_fYawMax, m_fYawMin);
    }

    const CAppCameraManager* pkManager = CAppCameraManager::GetInstancePointer();
    // Auto-revert waits while the mouse is turning the camera, or it would pull against the drag.
    if (!m_bMouseRotating && pkManager && pkManager->GetAutoRevert())
    {
        float fPitch = 0.0f, fHeading = 0.0f;
        GetPitchYawFromRotation(m_spTarget->GetWorldRotate(), fPitch, fHeading);
        const float fGoal = WrapAngle(fHeading) + WrapAngle(pkManager->GetHeadingOffset());
        const float fDiff = AngleDifference(fGoal, m_fYaw);
        if (fDiff != 0.0f)
        {
            // The largest turn for this frame, from degrees to radians: a rotate speed of 60 gives
            // 90 degrees a second, so 0.02 seconds allow 1.8 degrees, about 0.031 radians. A
            // smaller difference is covered in full, so the yaw lands on the goal without swinging
            // past it.
            const float fLimit = pkManager->GetRotateSpeed() * 1.5f * PI / 180.0f * fFrameTime;
            m_fYaw += ClampValue(fDiff, fLimit, -fLimit);
            bChanged = true;
        }
    }

    // The rotation is rebuilt only when something here changed. A yaw or pitch written directly to
    // the members reaches the node on the next update that is forced, turns or zooms.
    bool bRebuild = bChanged;
    if (fZoomFactor != 1.0f)
    {
        m_fCurrentDistance = ClampValue(m_fCurrentDistance * fZoomFactor, m_fMaxDistance, m_fMinDistance);
        // A zoom factor acts at once; moving the desired distance along keeps the easing below
        // from undoing it.
        m_fDesiredDistance = m_fCurrentDistance;
        bRebuild = true;
    }
    if (bRebuild)
    {
        m_fYaw = WrapAngleOnce(m_fYaw);
        NiMatrix3x3 kRotate;
        MakeYawPitchRotation(kRotate, m_fYaw, m_fPitch);
        m_spCameraNode->SetRotate(kRotate);
    }

    // At 1500 with 2000 desired, a frame of 0.02 seconds gives 1510. UpdateOrbitScaled sets the
    // hold flag to skip this, so its scaled distance is used exactly.
    if (!m_bHoldDistance)
        m_fCurrentDistance = (1.0f - fT) * m_fCurrentDistance + fT * m_fDesiredDistance;
    // The camera sits on the node's negative local x axis, so the node's x axis points from it to
    // the target point.
    NiVector3 kCandidate = kPoint + m_spCameraNode->GetRotate() * NiVector3(-m_fCurrentDistance, 0.0f, 0.0f);

    const float fNow = kTimer.GetAccumTime();
    // Height is smoothed only when an earlier position exists, the pitch isn't being stepped and
    // the camera is more than 200 from the point.
    if (bSmoothHeight && m_fLastPositionTime != 0.0f && fPitchStep == 0.0f && (kCandidate - kPoint).Length() > 200.0f)
    {
        const float fDz = std::fabs(kCandidate.z - m_kLastPosition.z);
        // Height may change by 120 units a second: 0.05 seconds after the last placement the limit
        // is 6, so a rise of 30 moves the camera up by 6 and the rest follows in later updates.
        const float fLimit = (fNow - m_fLastPositionTime) * 120.0f;
        if (fDz > fLimit)
            kCandidate.z = m_kLastPosition.z + (kCandidate.z - m_kLastPosition.z) * fLimit / fDz;
    }
    m_kLastPosition = kCandidate;
    m_fLastPositionTime = fNow;
    m_spCameraNode->SetTranslate(kCandidate);
    // Must come before measuring and shaking: both read world translations, and this update also
    // clears the previous shake offset from the camera.
    m_spCameraNode->Update(0.0f, true);

    if (bMeasure)
        MeasureDistance();
    if (m_bShakeEnabled)
        ApplyShake(fNow);
}

void CAppTargetCamera::UpdateOrbitScaled(float fRatio, bool bHold, bool bSmoothHeight)
{
    if (!bHold)
    {
        UpdateOrbit(0.0f, 0.0f, 1.0f, false, false, bSmoothHeight);
        return;
    }
    // The scaled distance is stored, so repeated held calls compound: a ratio of 0.6 takes 1000 to
    // 600, then to 360. Only the maximum is enforced here.
    m_fCurrentDistance = std::fmin(m_fCurrentDistance * fRatio, m_fMaxDistance);
    m_bHoldDistance = true;
    UpdateOrbit(0.0f, 0.0f, 1.0f, false, false, bSmoothHeight);
    // Cleared straight away, so the next plain update eases back toward the desired distance.
    m_bHoldDistance = false;
}

bool CAppTargetCamera::WndProc(HWND, UINT uiMsg, WPARAM, LPARAM)
{
    if (m_bInputDisabled)
        return false;
    if (uiMsg == WM_MOUSEMOVE)
    {
        const CAppMouseState* pkMouse = CAppMouseState::GetInstance();
        const float fDx = float(pkMouse->GetMoveX());
        const float fDy = float(pkMouse->GetMoveY());
        if (m_bMouseRotating)
        {
            // A mouse move of 20 makes 2 steps, about 0.098 radians. Rotating is tested before
            // zooming, so it wins when both are on.
            float fPitchStep = fDy / 10.0f;
            const CAppCameraManager* pkManager = CAppCameraManager::GetInstancePointer();
            if (pkManager && pkManager->IsInvertVertical())
                fPitchStep = -fPitchStep;
            UpdateOrbit(fDx / 10.0f, fPitchStep, 1.0f, false, false, false);
            return true;
        }
        if (m_bMouseZooming)
        {
            // Only the direction of the move counts, not its size: a positive move brings the
            // camera to 0.88 of its distance, a negative one to 1.15 times.
            if (fDy > 0.0f)
                UpdateOrbit(0.0f, 0.0f, 0.88f, false, true, false);
            else if (fDy < 0.0f)
                UpdateOrbit(0.0f, 0.0f, 1.15f, false, true, false);
            return true;
        }
        return false;
    }
    if (uiMsg == WM_RBUTTONUP)
    {
        ReleaseCapture();
        m_bMouseRotating = false;
    }
    return false;
}

void CAppTargetCamera::StepWheel(int32_t iDelta)
{
    const float fRange = m_fMaxDistance - m_fMinDistance;
    // Views that pin both limits to one value would divide 0 by 0: they step by the floor.
    float fFraction = fRange != 0.0f ? (m_fCurrentDistance - m_fMinDistance) / fRange : 0.1f;
    // Written as a negation so that a NaN also takes the floor. With limits of 217 and 240000, a
    // distance of 1575 gives about 0.006, which is raised to 0.1 and makes a step of 180.
    if (!(fFraction > 0.1f))
        fFraction = 0.1f;
    const float fStep = fFraction * 1800.0f;
    // Steps start from the current distance, not the desired one, so several notches before the
    // next orbit update don't add up.
    if (iDelta < 0)
        m_fDesiredDistance = m_fCurrentDistance + fStep;
    else if (iDelta > 0)
        m_fDesiredDistance = m_fCurrentDistance - fStep;
    m_fDesiredDistance = ClampValue(m_fDesiredDistance, m_fMaxDistance, m_fMinDistance);
    // Readers of the measured distance see the wanted value until the next measurement replaces
    // it.
    m_fMeasuredDistance = m_fDesiredDistance;
}

bool CAppTargetCamera::OnMouseWheel(HWND, UINT, WPARAM wParam, LPARAM)
{
    // Only the sign of the wheel delta matters, which is why ZoomIn and ZoomOut can pass 1 and -1.
    StepWheel(GET_WHEEL_DELTA_WPARAM(wParam));
    return true;
}

void CAppTargetCamera::ZoomIn()
{
    StepWheel(1);
}

void CAppTargetCamera::ZoomOut()
{
    StepWheel(-1);
}

void CAppTargetCamera::StartShake(int32_t iKind, const CAppCameraShakeInfo& kInfo)
{
    // Only the records of the chosen kind are replaced; the others keep their contents, and
    // ApplyShake adds them all together.
    m_iShakeKind = iKind;
    switch (iKind)
    {
    case 0:
        m_kRightShake = kInfo;
        m_kRightShake.m_fSign = RandomSign();
        break;
    case 2:
        m_kForwardShake = kInfo;
        m_kForwardShake.m_fSign = RandomSign();
        break;
    case 3:
        // Kept unchanged as the template from which ApplyShake re-draws the up and right records.
        m_kJitterSource = kInfo;
        m_kUpShake = kInfo;
        m_kRightShake = kInfo;
        m_kRightShake.m_fSign = RandomSign();
        m_kUpShake.m_fSign = RandomSign();
        break;
    case 4:
        m_kUpShake2 = kInfo;
        m_kUpShake2.m_fSign = RandomSign();
        break;
    default:
        m_kUpShake = kInfo;
        m_kUpShake.m_fSign = RandomSign();
        break;
    }
}

void CAppTargetCamera::StartUpShake(const CAppCameraShakeInfo& kInfo)
{
    // The shake kind is left alone, so while it is 3 ApplyShake still re-draws this record's
    // frequency and amplitude from m_kJitterSource.
    m_kUpShake = kInfo;
    m_kUpShake.m_fSign = RandomSign();
}

void CAppTargetCamera::ApplyShake(float fTime)
{
    if (m_iShakeKind == 3)
    {
        Rerandomise(m_kUpShake, m_kJitterSource);
        Rerandomise(m_kRightShake, m_kJitterSource);
    }
    const float fRight = m_kRightShake.Evaluate(fTime);
    const float fUp = m_kUpShake.Evaluate(fTime);
    const float fForward = m_kForwardShake.Evaluate(fTime);
    const float fUp2 = m_kUpShake2.Evaluate(fTime);
    if (fRight == 0.0f && fUp == 0.0f && fForward == 0.0f && fUp2 == 0.0f)
        return;
    if (!m_spCamera)
        return;
    // Measured afresh because the caller may have skipped it; the stored distance therefore
    // changes during a shake even when bMeasure was false.
    MeasureDistance();
    // The offset grows with distance: full strength at 3000, half at 1500.
    const float fWeight = m_fMeasuredDistance / 3000.0f;
    const NiMatrix3x3& kRotate = m_spCamera->GetWorldRotate();
    const NiVector3 kOffset =
        (kRotate.GetColumn(0) * fForward + kRotate.GetColumn(1) * (fUp + fUp2) + kRotate.GetColumn(2) * fRight) *
        fWeight;
    // Only the world translation is moved, so the offset lasts until the node is next updated and
    // doesn't pile up from frame to frame.
    m_spCamera->SetWorldTranslate(m_spCamera->GetWorldTranslate() + kOffset);
}
