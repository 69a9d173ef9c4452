#include "CAppSceneHooks.h"

#include "CAppScreenEffectManager.h"
#include "CGlowScreenEffect.h"

namespace
{
CAppSceneHooks s_kDefaults;
CAppSceneHooks* s_pkHooks = nullptr;
uint32_t s_uiUnhookedCalls = 0;
} // namespace

CAppSceneHooks::~CAppSceneHooks() = default;

CAppSceneHooks& CAppSceneHooks::Get()
{
    if (s_pkHooks)
        return *s_pkHooks;
    ++s_uiUnhookedCalls;
    return s_kDefaults;
}

bool CAppSceneHooks::IsInstalled()
{
    return s_pkHooks != nullptr;
}

uint32_t CAppSceneHooks::GetUnhookedCalls()
{
    return s_uiUnhookedCalls;
}

void CAppSceneHooks::ResetUnhookedCalls()
{
    s_uiUnhookedCalls = 0;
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
