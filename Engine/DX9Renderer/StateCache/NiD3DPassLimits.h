// NiD3DPassLimits: the process-wide texture-stage and sampler limits of the shader passes.
//
// Renderer creation writes them from the device caps; the device-state cache, the passes and the texture stages
// read them to bound every loop over stages or samplers. Before any device (and after the renderer goes) each
// limit is 2. Written on the main thread while no pass is in use; read on the main thread.
#pragma once

#include <cstdint>

struct _D3DCAPS9;

class NiD3DPassLimits
{
public:
    // Upper bounds of the Direct3D 9 stage and sampler arrays that the limits never exceed.
    static constexpr std::uint32_t MAX_STAGES = 16;
    static constexpr std::uint32_t DEFAULT_LIMIT = 2;

    static std::uint32_t GetMaxTextureBlendStages() { return ms_uiMaxTextureBlendStages; }
    static std::uint32_t GetMaxSimultaneousTextures() { return ms_uiMaxSimultaneousTextures; }
    static std::uint32_t GetMaxSamplers() { return ms_uiMaxSamplers; }

    // Blend stages and simultaneous textures from the caps (each at most 16); samplers 16 with pixel shaders
    // 2.0 or higher, else the blend stages.
    static void SetFromCaps(const _D3DCAPS9& kCaps);
    // Each limit back to 2.
    static void Reset();

private:
    static std::uint32_t ms_uiMaxTextureBlendStages;
    static std::uint32_t ms_uiMaxSimultaneousTextures;
    static std::uint32_t ms_uiMaxSamplers;
};
