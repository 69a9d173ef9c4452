#include "CAppCameraManager.h"

#include "NiCamera.h"

CAppCameraManager::CAppCameraManager()
{
    ms_pkInstance = this;
}

CAppCameraManager::~CAppCameraManager() = default;

CAppCameraManager* CAppCameraManager::GetInstance()
{
    if (!ms_pkInstance)
        new CAppCameraManager();
    return ms_pkInstance;
}

NiCamera* CAppCameraManager::GetCurrentNiCamera() const
{
    return m_spCurrentCamera;
}

void CAppCameraManager::SetCurrentNiCamera(NiCamera* pkCamera)
{
    m_spCurrentCamera = pkCamera;
}
