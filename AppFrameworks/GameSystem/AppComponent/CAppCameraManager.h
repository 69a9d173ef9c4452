// CAppCameraManager: owns the game cameras of the current map (the target camera that follows the player, one
// camera per camera of the map's scene graph, the free copy the map loader adds), knows the current one, hands
// it the frame and the window messages, and publishes the camera settings as data items ("DID_CAMERA...") that
// the options and the developer panel change; its observer re-applies field of view, far plane, speeds and the
// current camera whenever one of them changes.
//
// The framework creates it at start-up and it lives until shut-down; it takes engine nodes, never scene objects.
// The list owns its cameras (deleted by RemoveAll and Rebuild); the items are made only when the data registries
// exist and are removed with the manager. Main thread only; nothing is reported (indices past the end and names
// that match nothing change nothing).
#pragma once

#include "AppSingletonBase.h"
#include "CAppDataItem.h"
#include "windef.h"

#include <cstdint>
#include <vector>

class CAppBoolData;
class CAppCameraBase;
class CAppFloatData;
class CAppIntData;
class CAppStringData;
class CAppTargetCamera;
class NiAVObject;
class NiCamera;
class NiMatrix3x3;
class NiNode;

class CAppCameraManager : public AppSingletonBase<CAppCameraManager>
{
public:
    CAppCameraManager();
    ~CAppCameraManager() override;

    static CAppCameraManager* GetInstance();

    // Frame and messages of the current camera (nothing, or false, without one).
    void Update(float fAccumTime, float fDeltaTime);
    bool WndProc(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    bool OnMouseWheel(HWND hWnd, UINT uiMsg, WPARAM wParam, LPARAM lParam);
    void DisableInput();
    void EnableInput();
    bool IsInputDisabled() const;

    // Settings (each writes its item and notifies).
    void SetMoveSpeed(float fSpeed);
    float GetMoveSpeed() const;
    void SetRotateSpeed(float fSpeed);
    float GetRotateSpeed() const;
    void SetAutoRevert(bool bOn);
    bool GetAutoRevert() const;
    void SetSmoothUpDown(bool bOn);
    bool GetSmoothUpDown() const;
    void SetFov(float fDegrees);
    float GetFov() const;
    void SetFar(float fFar);
    float GetFar() const;
    // The land and sea defaults of the target camera's closest, farthest and starting distance.
    void GetLandZoomDefaults(float& fZoomIn, float& fZoomOut, float& fZoomStart) const;
    void GetSeaZoomDefaults(float& fZoomIn, float& fZoomOut, float& fZoomStart) const;
    // The current land values of "DID_CAMERADEFLANDZOOMIN", "...ZOOMOUT" and "...ZOOMSTART", in this order.
    void GetDefaultZoom(float& fZoomIn, float& fZoomOut, float& fZoomStart) const
    {
        GetLandZoomDefaults(fZoomIn, fZoomOut, fZoomStart);
    }
    // The current sea values of "DID_CAMERADEFSEAZOOMIN", "...ZOOMOUT" and "...ZOOMSTART", in this order.
    void GetDefaultSeaZoom(float& fZoomIn, float& fZoomOut, float& fZoomStart) const
    {
        GetSeaZoomDefaults(fZoomIn, fZoomOut, fZoomStart);
    }
    // Added to the target's heading by the target camera's auto-revert (the input controller sets it).
    void SetHeadingOffset(float fOffset) { m_fHeadingOffset = fOffset; }
    float GetHeadingOffset() const { return m_fHeadingOffset; }
    // Vertical mouse movement turns the target camera the other way.
    void SetInvertVertical(bool bOn) { m_bInvertVertical = bOn; }
    bool IsInvertVertical() const { return m_bInvertVertical; }

    // Cameras.
    NiCamera* GetCurrentNiCamera() const;
    CAppCameraBase* GetCurrentCamera() const { return m_pkCurrent; }
    uint32_t GetCameraCount() const { return m_uiCount; }
    CAppCameraBase* GetCamera(uint32_t uiIndex) const;
    CAppCameraBase* FindCamera(const char* pcName) const;
    CAppTargetCamera* GetTargetCamera() const;
    // An index past the end changes nothing; an animated camera restarts; the name item follows.
    void SetCurrent(uint32_t uiIndex);
    void SetCurrentByName(const char* pcName);
    // A target camera over a new engine camera (the screen's aspect, the FOV and far items), made current.
    void AddTargetCamera(NiAVObject* pkTarget, bool bFlag);
    // An animated camera when the camera or an ancestor carries a transform controller, else a free camera; an
    // unnamed camera takes its nearest named ancestor's name.
    void AddSceneCamera(NiCamera* pkCamera);
    // A free camera over a clone of the camera.
    void AddFreeCameraCopy(NiCamera* pkCamera);
    // Adds every camera below the node, depth first in child order, without looking below a camera.
    void CollectCameras(NiNode* pkNode);
    // The list for a new map: the target camera (current, index 0), the scene's cameras, in that order.
    void Rebuild(NiNode* pkSceneRoot, bool bFlag);
    void RemoveAll();
    // Widens the current camera's horizontal view for screens wider than 4:3.
    void UpdateAspect(uint32_t uiWidth, uint32_t uiHeight);
    // A plain camera over an engine camera as the only camera, current (null: no camera). For views and tools
    // that place their engine camera themselves: the settings items leave its frustum alone.
    void SetCurrentNiCamera(NiCamera* pkCamera);
    // Every camera below the scene root as a plain camera, in CollectCameras' order, the first current: scenes
    // whose cameras stand where the scene put them (the barracks' views) are selected by name.
    void SetPlainSceneCameras(NiNode* pkSceneRoot);

    // kOut = Rz(pitch) * Ry(yaw) * Rx(-pi/2).
    static void MakeOrbitRotation(NiMatrix3x3& kOut, float fYaw, float fPitch);
    // Pitch asin(M20) and yaw -atan2 of the normalised (M00, M10) of the camera's world rotation.
    static void GetPitchAndYaw(const NiCamera* pkCamera, float& fPitch, float& fYaw);

    // Re-applies the observed items to every camera (the observer's notification).
    void OnNotify();

private:
    void Append(CAppCameraBase* pkCamera);
    void Collect(NiNode* pkNode, bool bPlain);
    void SetIndexRange();
    void SetIndexZero();
    float GetScreenAspect() const;

    std::vector<CAppCameraBase*> m_kCameras;
    CAppCameraBase* m_pkCurrent = nullptr;
    uint32_t m_uiCount = 0;
    CAppFloatData* m_pkFov = nullptr;
    CAppFloatData* m_pkFar = nullptr;
    CAppFloatData* m_pkMoveSpeed = nullptr;
    CAppFloatData* m_pkRotateSpeed = nullptr;
    CAppIntData* m_pkIndex = nullptr;
    CAppFloatData* m_pkDistance = nullptr;
    CAppStringData* m_pkName = nullptr;
    CAppBoolData* m_pkBlocked = nullptr;
    CAppBoolData* m_pkAutoRevert = nullptr;
    CAppBoolData* m_pkSmoothUpDown = nullptr;
    float m_fHeadingOffset = 0.0f;
    CAppOwnerObserver<CAppCameraManager> m_kObserver{this};
    CAppFloatData* m_apkZoom[6] = {};
    bool m_bInvertVertical = false;
};
