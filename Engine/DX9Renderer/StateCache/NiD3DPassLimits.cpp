/*
 * Turns a device's reported capabilities into three limits held in static members, which start at
 * the default and go back to it on Reset.
 */
#include "NiD3DPassLimits.h"

#include <algorithm>

#include <d3d9caps.h>

std::uint32_t NiD3DPassLimits::ms_uiMaxTextureBlendStages = NiD3DPassLimits::DEFAULT_LIMIT;
std::uint32_t NiD3DPassLimits::ms_uiMaxSimultaneousTextures = NiD3DPassLimits::DEFAULT_LIMIT;
std::uint32_t NiD3DPassLimits::ms_uiMaxSamplers = NiD3DPassLimits::DEFAULT_LIMIT;

void NiD3DPassLimits::SetFromCaps(const D3DCAPS9& kCaps)
{
    // Every array indexed by stage or sampler holds 16 entries: larger caps are clamped to them.
    ms_uiMaxTextureBlendStages = std::min<std::uint32_t>(kCaps.MaxTextureBlendStages, MAX_STAGES);
    ms_uiMaxSimultaneousTextures = std::min<std::uint32_t>(kCaps.MaxSimultaneousTextures, MAX_STAGES);
    // Pixel shaders 2.0 and later can address 16 samplers whatever the blend stage count: with 8
    // blend stages, version 3.0 gives 16 and version 1.4 gives 8.
    ms_uiMaxSamplers = D3DSHADER_VERSION_MAJOR(kCaps.PixelShaderVersion) >= 2 ? MAX_STAGES : ms_uiMaxTextureBlendStages;
}

void NiD3DPassLimits::Reset()
{
    ms_uiMaxTextureBlendStages = DEFAULT_LIMIT;
    ms_uiMaxSimultaneousTextures = DEFAULT_LIMIT;
    ms_uiMaxSamplers = DEFAULT_LIMIT;
}
