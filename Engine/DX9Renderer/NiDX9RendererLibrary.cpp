/*
 * Brings the renderer library up and down and connects the shader classes to one renderer. Init
 * registers display formats, creates the pools and completes the set of create functions, which a
 * renderer calls while it initialises, so Init has to come first. Binding points static pointers
 * shared by the shader classes at a renderer, and unbinding clears them.
 */
#include "NiDX9RendererLibrary.h"

#include <d3d9types.h>

#include "NiD3DRenderPass.h"
#include "NiD3DRenderStateSet.h"
#include "NiD3DShaderTools.h"
#include "NiD3DStageStateSet.h"
#include "NiD3DTexStage.h"
#include "NiDX9AdapterCatalog.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9Renderer.h"
#include "NiDX9ShadingFactories.h"
#include "NiDX9TextureFactories.h"
#include "NiLibraryRegistry.h"

std::uint32_t NiDX9RendererLibrary::ms_uiRegistrations = 0;

void NiDX9BindShaderCore(NiDX9Renderer& kRenderer)
{
    NiD3DRenderPass::SetRenderer(&kRenderer);
    NiD3DTexStage::SetRenderer(&kRenderer);
    NiD3DStageStateSet::SetDeviceStateCache(kRenderer.GetDeviceState());
    NiD3DShaderTools::SetRenderer(&kRenderer);
    NiD3DRenderStateSet::SetRenderer(&kRenderer);
    // Without a state cache the pointers above are still set and only the reset is skipped.
    if (NiDX9DeviceStateCache* pkCache = kRenderer.GetDeviceState())
        pkCache->ResetToDefaults();
}

void NiDX9UnbindShaderCore(NiDX9Renderer& kRenderer)
{
    // Leaves the bindings alone when both classes point elsewhere: after binding A and then B,
    // unbinding A changes nothing. One match is enough to clear all five.
    if (NiD3DShaderTools::GetRenderer() != &kRenderer && NiD3DRenderPass::GetRenderer() != &kRenderer)
        return;
    NiD3DRenderPass::SetRenderer(nullptr);
    NiD3DTexStage::SetRenderer(nullptr);
    NiD3DStageStateSet::SetDeviceStateCache(nullptr);
    NiD3DShaderTools::SetRenderer(nullptr);
    NiD3DRenderStateSet::SetRenderer(nullptr);
}

void NiDX9RendererLibrary::Register()
{
    NiLibraryRegistry::RegisterOnce(ms_uiRegistrations, &Init, &Shutdown);
}

void NiDX9RendererLibrary::Init()
{
    for (D3DFORMAT eFormat : {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5})
        NiDX9AdapterCatalog::AddDisplayFormat(eFormat);
    NiD3DRenderStateSet::CreateRenderStateSetPools();
    NiD3DStageStateSet::CreateStateSetPool();
    NiD3DRenderPass::CreatePassPool();
    NiD3DTexStage::CreateTexStagePool();
    // Works on a copy of the installed set, so functions placed there earlier survive unless an
    // installer overwrites them.
    NiDX9RendererFactories kFactories = NiDX9Renderer::GetFactories();
    NiDX9InstallTextureFactories(kFactories);
    NiDX9InstallShadingFactories(kFactories);
    NiDX9InstallDrawFactories(kFactories);
    NiDX9Renderer::SetFactories(kFactories);
}

void NiDX9RendererLibrary::Shutdown()
{
    NiD3DShaderTools::SetRenderer(nullptr);
    NiD3DRenderPass::DestroyPassPool();
    NiD3DTexStage::DestroyTexStagePool();
    NiD3DRenderStateSet::DestroyRenderStateSetPools();
    NiD3DStageStateSet::DestroyStateSetPool();
    NiDX9Renderer::ReleaseDirect3D9();
}
