#include "CAppWaterManager.h"

#include "NiAVObject.h"

CAppWaterManager::CAppWaterManager()
{
    ms_pkInstance = this;
}

CAppWaterManager::~CAppWaterManager() = default;

CAppWaterManager* CAppWaterManager::GetInstance()
{
    if (!ms_pkInstance)
        new CAppWaterManager;
    return ms_pkInstance;
}

void CAppWaterManager::AttachWaterScene(NiAVObject* pkWaterGroup)
{
    m_spWaterGroup = pkWaterGroup;
}

void CAppWaterManager::RenderReflectionMaps(NiRenderer* pkRenderer, NiCamera* pkCamera)
{
    (void)pkRenderer;
    (void)pkCamera;
}

void CAppWaterManager::RenderWater(NiRenderer* pkRenderer, NiCamera* pkCamera)
{
    (void)pkRenderer;
    (void)pkCamera;
}

void CAppWaterManager::Update(float fTime, float fDelta)
{
    (void)fTime;
    (void)fDelta;
}

bool CAppWaterManager::LoadWaterSettings(const CAppMapInfo* pkMapInfo)
{
    (void)pkMapInfo;
    return true;
}
