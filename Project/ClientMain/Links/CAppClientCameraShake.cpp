/*
 * Passes a shake on to the current camera when that is a target camera, and returns false when
 * there is none.
 */
#include "CAppClientCameraShake.h"

#include "CAppCameraManager.h"
#include "CAppTargetCamera.h"

bool ShakeCurrentTargetCamera(std::int32_t iKind, const CAppCameraShakeInfo& kShake)
{
    CAppCameraManager* pkCameras = CAppCameraManager::GetInstancePointer();
    auto* pkCamera = pkCameras ? NiCastTo<CAppTargetCamera>(pkCameras->GetCurrentCamera()) : nullptr;
    if (!pkCamera)
        return false;
    pkCamera->StartShake(iKind, kShake);
    return true;
}
