#include "CAppSceneHooks.h"

#include "CAppScreenEffectManager.h"
#include "CGlowScreenEffect.h"

namespace
{
CAppSceneHooks s_kDefaults;
CAppSceneHooks* s_pkHooks = nullptr;
} // namespace

CAppSceneHooks::~CAppSceneHooks() = default;

CAppSceneHooks& CAppSceneHooks::Get()
{
    return s_pkHooks ? *s_pkHooks : s_kDefaults;
}

void CAppSceneHooks::SetHooks(CAppSceneHooks* pkHooks)
{
    s_pkHooks = pkHooks;
}

bool CAppSceneHooks::HasGlowEffect() const
{
    // The client makes the manager with its game systems; without one there is no glow to switch.
    const CAppScreenEffectManager* pkManager = CAppScreenEffectManager::GetInstancePointer();
    return pkManager && pkManager->FindEffect(CPostProcessEffect::ID_GLOW) != nullptr;
}

void CAppSceneHooks::SetGlowEffect(bool bOn)
{
    CGlowScreenEffect::SetGlowOn(bOn);
}
