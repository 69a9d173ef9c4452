/*
 * Fills in the create and per-frame functions for lights, the default shader and vertex
 * declarations. Nothing is built at installation; each function works on the renderer passed to it
 * later.
 */
#include "NiDX9ShadingFactories.h"

#include "NiD3DDefaultShader.h"
#include "NiD3DShaderDeclaration.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9LightCache.h"
#include "NiDX9Renderer.h"

void NiDX9InstallShadingFactories(NiDX9RendererFactories& kFactories)
{
    // Device and state cache are read when this runs, so both should exist by then.
    kFactories.kCreateLightManager = [](NiDX9Renderer& kRenderer)
    { kRenderer.SetLightManager(new NiDX9LightCache(kRenderer.GetDeviceState(), kRenderer.GetD3DDevice())); };
    kFactories.kTurnLightsOff = [](NiDX9Renderer& kRenderer)
    {
        if (NiDX9LightCache* pkLights = kRenderer.GetLightManager())
            pkLights->DisableActiveLights();
    };
    kFactories.kCreateDefaultShader = [](NiDX9Renderer& kRenderer)
    {
        NiD3DDefaultShaderPtr spShader = new NiD3DDefaultShader;
        // The renderer is set before Initialize, and the smart pointer holds the shader meanwhile.
        spShader->SetD3DRenderer(&kRenderer);
        spShader->Initialize();
        kRenderer.SetDefaultShader(spShader);
    };
    kFactories.kBeginDefaultShaderFrame = [](NiDX9Renderer& kRenderer)
    {
        // A default shader of another type, or none, is skipped.
        if (NiD3DDefaultShader* pkShader = NiCastTo<NiD3DDefaultShader>(kRenderer.GetDefaultShader()))
            pkShader->ResetEffectCache();
    };
    kFactories.kBuildDeclaration = [](NiDX9Renderer&,
                                      NiShaderDeclaration* pkDeclaration) -> IDirect3DVertexDeclaration9*
    {
        NiD3DShaderDeclaration* pkD3D = NiCastTo<NiD3DShaderDeclaration>(pkDeclaration);
        return pkD3D ? pkD3D->BuildD3DDeclaration() : nullptr;
    };
}
