#include "CAppScreenEffectManager.h"

CAppScreenEffectManager::CAppScreenEffectManager()
{
    ms_pkInstance = this;
}

CAppScreenEffectManager::~CAppScreenEffectManager() = default;

CAppScreenEffectManager* CAppScreenEffectManager::GetInstance()
{
    if (!ms_pkInstance)
        new CAppScreenEffectManager;
    return ms_pkInstance;
}

void CAppScreenEffectManager::BeginScene() {}

void CAppScreenEffectManager::RenderEffects() {}
