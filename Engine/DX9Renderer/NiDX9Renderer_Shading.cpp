/*
 * Holds the renderer's light manager and removes purged lights from it.
 */
#include "NiDX9LightCache.h"
#include "NiDX9Renderer.h"
#include "NiLight.h"

NiDX9LightCache* NiDX9Renderer::GetLightManager() const
{
    return m_spLightManager;
}

void NiDX9Renderer::SetLightManager(NiDX9LightCache* pkManager)
{
    m_spLightManager = pkManager;
}

void NiDX9Renderer::PurgeEffect(NiDynamicEffect* pkEffect)
{
    if (!pkEffect)
        return;
    // The type test must precede the cast, because other effects are not NiLight objects.
    if (pkEffect->GetEffectType() <= NiDynamicEffect::MAX_LIGHT_TYPE)
    {
        if (m_spLightManager)
            m_spLightManager->RemoveLight(static_cast<NiLight*>(pkEffect));
    }
}
