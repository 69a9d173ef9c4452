// NiDX9Renderer: clear values, fog and cull settings held by the device-state cache, and the operations whose
// work is not built yet (they answer false, null or nothing).
#include "NiDX9Renderer.h"

#include "NiColor.h"
#include "NiColorA.h"
#include "NiDX9ColorPacking.h"
#include "NiDX9DeviceStateCache.h"
#include "NiRenderTargetGroup.h"

NiDepthStencilBuffer* NiDX9Renderer::GetDefaultDepthStencilBuffer() const
{
    // Null until a default group exists, so callers have to check the result.
    return m_spDefaultGroup ? m_spDefaultGroup->GetDepthStencilBuffer() : nullptr;
}

Ni2DBuffer* NiDX9Renderer::GetDefaultBackBuffer()
{
    // Buffer 0 of the default group stands for the back buffer; null while there is no group.
    return m_spDefaultGroup ? m_spDefaultGroup->GetBuffer(0) : nullptr;
}

void NiDX9Renderer::SetBackgroundColor(const NiColorA& kColor)
{
    m_uiBackground = NiDX9PackColor(kColor.r, kColor.g, kColor.b, kColor.a);
}

void NiDX9Renderer::SetBackgroundColor(const NiColor& kColor)
{
    // A colour without alpha is stored as fully opaque.
    m_uiBackground = NiDX9PackColor(kColor.r, kColor.g, kColor.b, 1.0f);
}

void NiDX9Renderer::GetBackgroundColor(NiColorA& kColor) const
{
    // Alpha sits in the top byte, then red, green and blue. The initial 0xFF808080 reads back as
    // alpha 1 and 128/255, about 0.502, for each colour channel. Only 8 bits per channel are kept,
    // so a colour may come back slightly different from the one that was set.
    constexpr float fScale = 1.0f / 255.0f;
    kColor.a = float((m_uiBackground >> 24) & 0xFF) * fScale;
    kColor.r = float((m_uiBackground >> 16) & 0xFF) * fScale;
    kColor.g = float((m_uiBackground >> 8) & 0xFF) * fScale;
    kColor.b = float(m_uiBackground & 0xFF) * fScale;
}

bool NiDX9Renderer::GetCullModeSwap() const
{
    // Without a state cache the answer is false, the same as for an unswapped cull mode.
    return m_spDeviceState && m_spDeviceState->GetCullSwap();
}

bool NiDX9Renderer::SetCullModeSwap(bool bSwap)
{
    // False means that there is no state cache and the setting was dropped; it does not report the
    // previous mode.
    if (!m_spDeviceState)
        return false;
    m_spDeviceState->SetCullSwap(bSwap);
    return true;
}

float NiDX9Renderer::GetFogLimit() const
{
    // 1.0 is the answer while no state cache exists.
    return m_spDeviceState ? m_spDeviceState->GetMaxFogValue() : 1.0f;
}

void NiDX9Renderer::SetFogLimit(float fLimit)
{
    // The limit lives only in the state cache. Set before the cache exists, it is lost rather than
    // applied later, and GetFogLimit goes on answering 1.0.
    if (m_spDeviceState)
        m_spDeviceState->SetMaxFogValue(fLimit);
}

void NiDX9Renderer::PurgeMaterial(NiMaterialProperty* pkMaterial)
{
    // The pointer is passed on unchecked, null included.
    if (m_spDeviceState)
        m_spDeviceState->PurgeMaterial(pkMaterial);
}

bool NiDX9Renderer::ValidateRenderTargetGroup(NiRenderTargetGroup*)
{
    // The same answer for every group, so it tells nothing about the group itself.
    return false;
}

bool NiDX9Renderer::IsDepthBufferCompatible(Ni2DBuffer*, NiDepthStencilBuffer*)
{
    return false;
}

const NiTexelFormat* NiDX9Renderer::FindClosestPixelFormat(const NiTexture::FormatPrefs&) const
{
    // Null whatever the preferences are; a caller must not dereference the result unchecked.
    return nullptr;
}

const NiTexelFormat* NiDX9Renderer::FindClosestDepthStencilFormat(const NiTexelFormat*, std::uint32_t,
                                                                  std::uint32_t) const
{
    return nullptr;
}

void NiDX9Renderer::UseLegacyPipelineAsDefaultMaterial() {}

bool NiDX9Renderer::PrecacheTexture(NiTexture*, std::uint32_t, std::uint32_t)
{
    return false;
}

bool NiDX9Renderer::SetMipmapSkipLevel(std::uint32_t)
{
    // Every level is refused, which agrees with the constant 0 from GetMipmapSkipLevel.
    return false;
}

std::uint32_t NiDX9Renderer::GetMipmapSkipLevel() const
{
    return 0;
}

void NiDX9Renderer::PurgeGeometryData(NiGeometryData*) {}
void NiDX9Renderer::PurgeEffect(NiDynamicEffect*) {}
void NiDX9Renderer::PurgeScreenTextureRendererData(NiScreenTexture*) {}
void NiDX9Renderer::PurgeSkinPartitionRendererData(NiSkinPartition*) {}
void NiDX9Renderer::PurgeSkinInstance(NiSkinInstance*) {}

bool NiDX9Renderer::PurgeTexture(NiTexture*)
{
    // False here means that nothing was released.
    return false;
}

bool NiDX9Renderer::PurgeAllTextures(bool)
{
    return false;
}

bool NiDX9Renderer::CreateSourceTextureRendererData(NiSourceTexture*)
{
    // No renderer data is attached to the texture, and false tells the caller so.
    return false;
}

bool NiDX9Renderer::CreateRenderedTextureRendererData(NiRenderedTexture*)
{
    return false;
}

bool NiDX9Renderer::CreateSourceCubeMapRendererData(NiSourceCubeMap*)
{
    return false;
}

bool NiDX9Renderer::CreateRenderedCubeMapRendererData(NiRenderedCubeMap*)
{
    return false;
}

bool NiDX9Renderer::CreateDynamicTextureRendererData(NiDynamicTexture*)
{
    return false;
}

// Returns nothing, so the caller gets no sign that the palette has no renderer data.
void NiDX9Renderer::CreatePaletteRendererData(NiPalette*) {}

bool NiDX9Renderer::CreateDepthStencilRendererData(NiDepthStencilBuffer*, const NiTexelFormat*, std::uint32_t)
{
    return false;
}

void* NiDX9Renderer::LockDynamicTexture(NiDynamicTexture*, std::int32_t& iPitch)
{
    // The pitch is written even though the lock fails, so the caller's variable does not keep a
    // stale or uninitialised value beside the null pointer.
    iPitch = 0;
    return nullptr;
}

bool NiDX9Renderer::UnLockDynamicTexture(NiDynamicTexture*)
{
    return false;
}

NiShader* NiDX9Renderer::CreateShaderInstanceDescriptor(const NiMaterialDescriptor*)
{
    return nullptr;
}

void NiDX9Renderer::SetGPUProgramCaches(NiFragmentMaterial*, bool, bool, bool, bool, const char*) {}

// Shapes sent here are dropped without any error.
void NiDX9Renderer::Do_RenderShape(NiTriShape*) {}
void NiDX9Renderer::Do_RenderTristrips(NiTriStrips*) {}
void NiDX9Renderer::Do_RenderPoints(NiParticles*) {}
void NiDX9Renderer::Do_RenderLines(NiLines*) {}
void NiDX9Renderer::Do_RenderScreenTexture(NiScreenTexture*) {}
