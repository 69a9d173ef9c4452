#include "CAppFogManager.h"

CAppFogManager::CAppFogManager()
{
    ms_pkInstance = this;
}

CAppFogManager::~CAppFogManager() = default;

CAppFogManager* CAppFogManager::GetInstance()
{
    if (!ms_pkInstance)
        new CAppFogManager();
    return ms_pkInstance;
}

void CAppFogManager::ApplyToScene(NiNode* pkSceneRoot, NiAVObject* pkSpecialGroup)
{
    (void)pkSceneRoot;
    (void)pkSpecialGroup;
}
