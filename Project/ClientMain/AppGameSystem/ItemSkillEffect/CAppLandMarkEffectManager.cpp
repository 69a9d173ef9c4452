#include "CAppLandMarkEffectManager.h"

#include <new>

CAppLandMarkEffectManager* CAppLandMarkEffectManager::GetInstance()
{
    if (!ms_pkInstance)
        ms_pkInstance = new (std::nothrow) CAppLandMarkEffectManager;
    return ms_pkInstance;
}

CAppLandMarkEffectManager::~CAppLandMarkEffectManager() = default;

void CAppLandMarkEffectManager::ShowLandMark(const NiVector3& kPoint)
{
    HideLandMark();
    m_kPoint = kPoint;
    m_bShown = true;
}

void CAppLandMarkEffectManager::HideLandMark()
{
    m_bShown = false;
}

void CAppLandMarkEffectManager::Update(float, float) {}
