// NiDX9Renderer: the default render-target group's back buffer and depth-stencil buffer, the background colour
// that clears use, the cull-mode swap and fog limit kept by the device-state cache, and the material purge, which
// drops the cache's record of a material being deleted.
#include "NiDX9Renderer.h"

#include "NiColor.h"
#include "NiColorA.h"
#include "NiDX9ColorPacking.h"
#include "NiDX9DeviceStateCache.h"
#include "NiRenderTargetGroup.h"

NiDepthStencilBuffer* NiDX9Renderer::GetDefaultDepthStencilBuffer() const
{
    return m_spDefaultGroup ? m_spDefaultGroup->GetDepthStencilBuffer() : nullptr;
}

Ni2DBuffer* NiDX9Renderer::GetDefaultBackBuffer()
{
    return m_spDefaultGroup ? m_spDefaultGroup->GetBuffer(0) : nullptr;
}

void NiDX9Renderer::SetBackgroundColor(const NiColorA& kColor)
{
    m_uiBackground = NiDX9PackColor(kColor.r, kColor.g, kColor.b, kColor.a);
}

void NiDX9Renderer::SetBackgroundColor(const NiColor& kColor)
{
    m_uiBackground = NiDX9PackColor(kColor.r, kColor.g, kColor.b, 1.0f);
}

void NiDX9Renderer::GetBackgroundColor(NiColorA& kColor) const
{
    constexpr float fScale = 1.0f / 255.0f;
    kColor.a = float((m_uiBackground >> 24) & 0xFF) * fScale;
    kColor.r = float((m_uiBackground >> 16) & 0xFF) * fScale;
    kColor.g = float((m_uiBackground >> 8) & 0xFF) * fScale;
    kColor.b = float(m_uiBackground & 0xFF) * fScale;
}

bool NiDX9Renderer::GetCullModeSwap() const
{
    return m_spDeviceState && m_spDeviceState->GetCullSwap();
}

bool NiDX9Renderer::SetCullModeSwap(bool bSwap)
{
    if (!m_spDeviceState)
        return false;
    m_spDeviceState->SetCullSwap(bSwap);
    return true;
}

float NiDX9Renderer::GetFogLimit() const
{
    return m_spDeviceState ? m_spDeviceState->GetMaxFogValue() : 1.0f;
}

void NiDX9Renderer::SetFogLimit(float fLimit)
{
    if (m_spDeviceState)
        m_spDeviceState->SetMaxFogValue(fLimit);
}

void NiDX9Renderer::PurgeMaterial(NiMaterialProperty* pkMaterial)
{
    if (m_spDeviceState)
        m_spDeviceState->PurgeMaterial(pkMaterial);
}
