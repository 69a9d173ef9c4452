/*
 * Sets up and tears down the process-wide parts of the Direct3D 9 renderer, and ties the shader
 * core to one renderer at a time. Init fills the pools, the shader factory and the program-creator
 * registry, then writes its own create functions into the renderer's factory table; Shutdown takes
 * these services down again. Binding is a separate step: NiDX9BindShaderCore hands a renderer to
 * the static holders of the shader classes, and NiDX9UnbindShaderCore empties them. The helpers in
 * the unnamed namespace are reached through the factory table and the bone-palette hook, both
 * filled in by Init.
 */
#include "NiDX9RendererLibrary.h"

#include <d3d9types.h>

#include "NiD3DConstantValues.h"
#include "NiD3DRenderPass.h"
#include "NiD3DRenderStateSet.h"
#include "NiD3DShaderConstantMap.h"
#include "NiD3DShaderProgramCreatorAsm.h"
#include "NiD3DShaderProgramCreatorHLSL.h"
#include "NiD3DShaderProgramCreatorObj.h"
#include "NiD3DShaderProgramFactory.h"
#include "NiD3DShaderTools.h"
#include "NiD3DStageStateSet.h"
#include "NiD3DTexStage.h"
#include "NiDX9AdapterCatalog.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9FragmentShader.h"
#include "NiDX9GPUProgramCache.h"
#include "NiDX9Renderer.h"
#include "NiDX9ShaderFactory.h"
#include "NiDX9ShadingFactories.h"
#include "NiDX9TextureFactories.h"
#include "NiFragmentMaterial.h"
#include "NiLibraryRegistry.h"
#include "NiSCMExtraData.h"
#include "NiStandardMaterial.h"

std::uint32_t NiDX9RendererLibrary::ms_uiRegistrations = 0;

namespace
{
// Init gives the constant map this object's address and Shutdown takes it back, so it has to live
// as long as the library does.
NiD3DConstantValues s_kConstantValues;

// The program caches of a fragment material: the caller's flags are append-on-generate, write-sources, load-now
// and locked, in that order.
NiGPUProgramCache* CreateGPUProgramCache(NiDX9Renderer&, std::uint32_t uiProgramType, const char* pcProfile,
                                         NiFragmentMaterial* pkMaterial, const char* pcFolder, bool bAppend,
                                         bool bWriteSources, bool bLoad, bool bLocked)
{
    // Version and name both come from the material, so without one there is no cache to make.
    if (!pkMaterial)
        return nullptr;
    // The constructor takes the locked flag before the load flag, the reverse of this function's
    // own parameter order.
    return new NiDX9GPUProgramCache(pkMaterial->GetProgramVersion(uiProgramType), pcFolder, uiProgramType, pcProfile,
                                    pkMaterial->GetName(), bAppend, bWriteSources, bLocked, bLoad);
}

// The bone palette that bone-matrix constants send: the matrices the shader computed for this draw.
NiD3DConstantValues::BonePalette BonePaletteOf(NiDX9Renderer&, const NiSkinInstance& kSkin)
{
    NiD3DConstantValues::BonePalette kPalette;
    // Reads back what CalculateBoneMatrices last stored on the skin. A skin without a buffer gives
    // a null pointer and zero counts.
    kPalette.pfMatrices = NiDX9Renderer::GetBonePalette(&kSkin, kPalette.uiBones, kPalette.uiRegistersPerBone);
    return kPalette;
}

// On a device with shader model 2: the standard material the renderer was made with gets its program caches.
void PrepareDefaultMaterialCaches(NiDX9Renderer& kRenderer)
{
    // A default material that is missing or of another type makes the cast null, and then no
    // caches are prepared.
    if (NiStandardMaterial* pkMaterial = NiCastTo<NiStandardMaterial>(kRenderer.GetDefaultMaterial()))
        kRenderer.PrepareFragmentMaterial(pkMaterial);
}

// A fragment shader for a material description, bound to the renderer.
NiShader* CreateFragmentShader(NiDX9Renderer& kRenderer, const NiMaterialDescriptor* pkDescriptor)
{
    NiDX9FragmentShader* pkShader = new NiDX9FragmentShader(pkDescriptor);
    pkShader->SetD3DRenderer(&kRenderer);
    return pkShader;
}
} // namespace
NiD3DShaderProgramCreator* NiDX9RendererLibrary::ms_pkAsmCreator = nullptr;
NiD3DShaderProgramCreator* NiDX9RendererLibrary::ms_pkObjCreator = nullptr;
NiD3DShaderProgramCreator* NiDX9RendererLibrary::ms_pkHLSLCreator = nullptr;

// The device-state pointer is read here and kept by the stage state sets, so the renderer must
// have its cache before this runs and a replaced cache needs a new binding.
void NiDX9BindShaderCore(NiDX9Renderer& kRenderer)
{
    NiD3DRenderPass::SetRenderer(&kRenderer);
    NiD3DTexStage::SetRenderer(&kRenderer);
    NiD3DStageStateSet::SetDeviceStateCache(kRenderer.GetDeviceState());
    NiD3DShaderProgramFactory::SetRenderer(&kRenderer);
    NiD3DShaderTools::SetRenderer(&kRenderer);
    NiD3DRenderStateSet::SetRenderer(&kRenderer);
    if (NiDX9DeviceStateCache* pkCache = kRenderer.GetDeviceState())
        pkCache->ResetToDefaults();
    if (NiDX9ShaderFactory* pkFactory = NiDX9ShaderFactory::GetFactory())
        pkFactory->SetRenderer(&kRenderer);
    // A program factory that already exists is kept, so binding again does not make a second one.
    // Failure is only logged; the renderer stays bound.
    if (!NiD3DShaderProgramFactory::GetInstance() && !NiD3DShaderProgramFactory::CreateProgramFactory())
        NiDX9Renderer::DebugText("Failed to create shader program factory!");
}

// Returns early only when neither the shader tools nor the passes name this renderer, so
// destroying one renderer leaves the binding of another in place.
void NiDX9UnbindShaderCore(NiDX9Renderer& kRenderer)
{
    if (NiD3DShaderTools::GetRenderer() != &kRenderer && NiD3DRenderPass::GetRenderer() != &kRenderer)
        return;
    if (NiDX9ShaderFactory* pkFactory = NiDX9ShaderFactory::GetFactory())
    {
        // The shaders are removed while the static holders still name the renderer, so that code
        // run by their removal can still reach it; the holders are emptied afterwards.
        pkFactory->RemoveAllShaders();
        pkFactory->SetRenderer(nullptr);
    }
    NiD3DRenderPass::SetRenderer(nullptr);
    NiD3DTexStage::SetRenderer(nullptr);
    NiD3DStageStateSet::SetDeviceStateCache(nullptr);
    NiD3DShaderProgramFactory::DestroyProgramFactory();
    NiD3DShaderProgramFactory::SetRenderer(nullptr);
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
    if (!NiDX9ShaderFactory::CreateFactory())
        NiDX9Renderer::DebugText("Failed to create shader factory!");
    NiD3DShaderProgramFactory::CreateCreatorRegistry();
    // The null checks let Init run again without leaking the creators of an earlier run.
    if (!ms_pkAsmCreator)
        ms_pkAsmCreator = new NiD3DShaderProgramCreatorAsm;
    if (!ms_pkObjCreator)
        ms_pkObjCreator = new NiD3DShaderProgramCreatorObj;
    if (!ms_pkHLSLCreator)
        ms_pkHLSLCreator = new NiD3DShaderProgramCreatorHLSL;
    // One creator object serves both the vertex and the pixel extension of its kind, so the
    // registry holds the same pointer under two names.
    NiD3DShaderProgramFactory::RegisterProgramCreator("vsh", ms_pkAsmCreator);
    NiD3DShaderProgramFactory::RegisterProgramCreator("psh", ms_pkAsmCreator);
    NiD3DShaderProgramFactory::RegisterProgramCreator("vso", ms_pkObjCreator);
    NiD3DShaderProgramFactory::RegisterProgramCreator("pso", ms_pkObjCreator);
    NiD3DShaderProgramFactory::RegisterProgramCreator("hlsl", ms_pkHLSLCreator);
    NiD3DShaderConstantMap::SetValueSource(&s_kConstantValues);
    NiD3DConstantValues::SetBonePaletteHook(&BonePaletteOf);
    NiSCMExtraData::InternRecordName();
    // The table is copied, changed and stored back whole, so entries that nobody replaces here
    // keep their values. The three assignments after the install calls win over anything those
    // calls put in the same entries.
    NiDX9RendererFactories kFactories = NiDX9Renderer::GetFactories();
    NiDX9InstallTextureFactories(kFactories);
    NiDX9InstallShadingFactories(kFactories);
    NiDX9InstallDrawFactories(kFactories);
    kFactories.kCreateGPUProgramCache = &CreateGPUProgramCache;
    kFactories.kCreateFragmentShader = &CreateFragmentShader;
    kFactories.kCreateGPUProgramCaches = &PrepareDefaultMaterialCaches;
    NiDX9Renderer::SetFactories(kFactories);
}

void NiDX9RendererLibrary::Shutdown()
{
    // The record name, the hook and the value source go first, so the shader classes stop
    // referring to them before the rest is taken down.
    NiSCMExtraData::ReleaseRecordName();
    NiD3DConstantValues::SetBonePaletteHook({});
    NiD3DShaderConstantMap::SetValueSource(nullptr);
    // The loop walks the addresses of the static pointers so that it can null each one, which lets
    // a later Init create it anew. Each creator leaves the registry before it is deleted;
    // otherwise the registry would keep a dangling pointer.
    for (NiD3DShaderProgramCreator** ppkCreator : {&ms_pkHLSLCreator, &ms_pkObjCreator, &ms_pkAsmCreator})
    {
        NiD3DShaderProgramFactory::UnregisterProgramCreator(*ppkCreator);
        delete *ppkCreator;
        *ppkCreator = nullptr;
    }
    NiD3DShaderTools::SetRenderer(nullptr);
    NiD3DShaderProgramFactory::DestroyCreatorRegistry();
    NiDX9ShaderFactory::DestroyFactory();
    NiD3DRenderPass::DestroyPassPool();
    NiD3DTexStage::DestroyTexStagePool();
    NiD3DRenderStateSet::DestroyRenderStateSetPools();
    NiD3DStageStateSet::DestroyStateSetPool();
    NiDX9Renderer::ReleaseDirect3D9();
}
