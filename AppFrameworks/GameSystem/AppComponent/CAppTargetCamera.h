// CAppTargetCamera: the third-person camera that orbits a target node (normally the local player's model) at a
// distance: the mouse turns it while a drag is on, the wheel and zoom steps change the distance, auto-revert
// swings it back behind the target's heading, the distance and the height ease, and shake records move it along
// its axes for a while.
//
// Its camera node carries the engine camera; UpdateOrbit places the node at yaw, pitch and distance around the
// target point. The public members below are set directly by the views that pin the camera (distance limits,
// angle limits, yaw and pitch). Owned by CAppCameraManager; main thread only; nothing is reported (an orbit
// update without a target does nothing).
#pragma once

#include "CAppCameraBase.h"
#include "CAppCameraShakeInfo.h"
#include "NiRefPtr.h"
#include "NiVector3.h"

#include <cstdint>

class NiAVObject;
class NiCamera;

class CAppTargetCamera : public CAppCameraBase
{
    NiDeclareTypeRecord(CAppTargetCamera, CAppCameraBase)

public:
    // The frame step of the camera obstacle manager, which measures the view to the target and calls
    // UpdateOrbit itself; installed by that manager while it exists.
    using ObstacleStep = void (*)(float fAccumTime, float fDeltaTime);
    static void SetObstacleStep(ObstacleStep pfnStep) { ms_pfnObstacleStep = pfnStep; }
    static ObstacleStep GetObstacleStep() { return ms_pfnObstacleStep; }

    // Makes a camera node, hangs the engine camera under it (its own local transform unchanged) and updates it.
    explicit CAppTargetCamera(NiCamera* pkCamera);
    ~CAppTargetCamera() override;

    void Update(float fAccumTime, float fDeltaTime) override;
    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    bool OnMouseWheel(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam) override;
    void ZoomIn() override;
    void ZoomOut() override;
    bool IsTargetCamera() const override;

    // A null target changes nothing; otherwise yaw takes the target's heading and the camera is placed at once.
    void SetTarget(NiAVObject* pkTarget, bool bFlag);
    // Orbits a bare node made at the point.
    void SetTargetPoint(float fX, float fY, float fZ);
    void SetTargetOffset(const NiVector3& kOffset) { m_kTargetOffset = kOffset; }
    const NiVector3& GetTargetOffset() const { return m_kTargetOffset; }
    NiAVObject* GetTarget() const { return m_spTarget; }
    bool GetTargetFlag() const { return m_bTargetFlag; }
    // Current and desired distance, without clamping or update.
    void SetDistance(float fDistance);
    void SetYaw(float fYaw) { m_fYaw = fYaw; }
    void SetPitch(float fPitch) { m_fPitch = fPitch; }
    // The closest and farthest orbit distance and the lowest pitch (the loading states set the land or sea ones).
    void SetMinDistance(float fDistance) { m_fMinDistance = fDistance; }
    void SetMaxDistance(float fDistance) { m_fMaxDistance = fDistance; }
    void SetPitchMin(float fPitch) { m_fPitchMin = fPitch; }
    float GetMinDistance() const { return m_fMinDistance; }
    float GetMaxDistance() const { return m_fMaxDistance; }
    float GetPitchMin() const { return m_fPitchMin; }

    void SetMouseRotating(bool bOn) { m_bMouseRotating = bOn; }
    bool IsMouseRotating() const { return m_bMouseRotating; }
    void SetMouseZooming(bool bOn) { m_bMouseZooming = bOn; }
    bool IsMouseZooming() const { return m_bMouseZooming; }
    void SetObstacleCheck(bool bOn) { m_bObstacleCheck = bOn; }
    bool GetObstacleCheck() const { return m_bObstacleCheck; }
    void SetShakeEnabled(bool bOn) { m_bShakeEnabled = bOn; }
    bool IsShakeEnabled() const { return m_bShakeEnabled; }

    float GetMeasuredDistance() const { return m_fMeasuredDistance; }
    // The target's world translation plus the offset (the offset alone without a target).
    void GetTargetPoint(NiVector3& kPoint) const;
    // Measured distance = |target point - camera node's world translation|.
    void MeasureDistance();

    // Turns by the steps (each step is pi/64), scales the distance by the zoom factor, eases and places the camera.
    void UpdateOrbit(float fYawStep, float fPitchStep, float fZoomFactor, bool bForce, bool bMeasure,
                     bool bSmoothHeight);

    // The obstruction handler's orbit update: with bHold the camera is placed at fRatio times its current distance,
    // without easing toward the wanted distance, which stays; without it, the plain orbit update.
    void UpdateOrbitScaled(float fRatio, bool bHold, bool bSmoothHeight);

    // Kind 0 right, 2 forward, 3 jitter (re-randomised up and right each frame), 4 second up shake, any other up.
    void StartShake(int32_t iKind, const CAppCameraShakeInfo& kInfo);
    void StartUpShake(const CAppCameraShakeInfo& kInfo);
    // Offsets the engine camera's world translation by the shakes at the time (until the next node update).
    void ApplyShake(float fTime);

    int32_t m_iShakeKind = 5;
    CAppCameraShakeInfo m_kForwardShake;
    CAppCameraShakeInfo m_kJitterSource;
    CAppCameraShakeInfo m_kUpShake2;
    float m_fCurrentDistance = 1575.0f;
    float m_fDesiredDistance = 1575.0f;
    float m_fYaw = 1.5f;
    float m_fPitch = 0.4f;
    float m_fMaxDistance = 240000.0f;
    float m_fMinDistance = 217.0f;
    bool m_bYawLimited = false;
    float m_fYawMin = 0.0f;
    float m_fYawMax = 6.2831855f;
    float m_fPitchMin = -0.9f;
    float m_fPitchMax = 1.5f;
    CAppCameraShakeInfo m_kRightShake;
    CAppCameraShakeInfo m_kUpShake;
    NiVector3 m_kLastPosition = NiVector3::ZERO;
    float m_fLastPositionTime = 0.0f;

private:
    // The wheel's step: a fraction of 1800 by where the distance lies between the limits (at least 0.1).
    void StepWheel(int32_t iDelta);

    bool m_bMouseRotating = false;
    bool m_bMouseZooming = false;
    bool m_bObstacleCheck = true;
    bool m_bShakeEnabled = true;
    NiVector3 m_kTargetOffset = NiVector3::ZERO;
    float m_fMeasuredDistance = 0.0f;
    NiRefPtr<NiAVObject> m_spTarget;
    bool m_bTargetFlag = false;
    bool m_bHoldDistance = false;

    static inline ObstacleStep ms_pfnObstacleStep = nullptr;
};
