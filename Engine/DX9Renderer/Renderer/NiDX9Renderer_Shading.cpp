#include "NiD3DDefaultShader.h"
#include "NiDX9LightCache.h"
#include "NiDX9Renderer.h"
#include "NiLight.h"

void NiDX9Renderer::SetLightManager(NiDX9LightCache* pkManager)
{
    m_spLightManager = pkManager;
}

void NiDX9Renderer::PurgeEffect(NiDynamicEffect* pkEffect)
{
    if (!pkEffect)
        return;
    if (pkEffect->GetEffectType() <= NiDynamicEffect::MAX_LIGHT_TYPE)
    {
        if (m_spLightManager)
            m_spLightManager->RemoveLight(static_cast<NiLight*>(pkEffect));
    }
    // The default shader keeps the texture effects of the last effect state sorted by plain pointer.
    if (m_pkD3DDefaultShader)
        m_pkD3DDefaultShader->PurgeEffect(pkEffect);
}
