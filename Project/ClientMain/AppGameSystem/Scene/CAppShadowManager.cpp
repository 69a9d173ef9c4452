#include "CAppShadowManager.h"

#include "NiGeometry.h"

CAppShadowManager::CAppShadowManager() : m_kDiscs(64, 64)
{
    ms_pkInstance = this;
}

CAppShadowManager::~CAppShadowManager() = default;

CAppShadowManager* CAppShadowManager::GetInstance()
{
    if (!ms_pkInstance)
        new CAppShadowManager;
    return ms_pkInstance;
}

void CAppShadowManager::AttachScene(CAppSceneBase* pkScene)
{
    (void)pkScene;
}

void CAppShadowManager::SetBlobModel(NiGeometry* pkModel)
{
    m_spBlobModel = pkModel;
}
