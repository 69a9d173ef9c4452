/*
 * Fills the renderer's table of function pointers with the light manager, default shader and
 * vertex declaration services of this library. The entries keep no state of their own: they work
 * on the renderer or the declaration passed in. The declaration entries first cast to the Direct3D
 * declaration type and answer null, zero or false when the cast fails.
 */
#include "NiDX9ShadingFactories.h"

#include "NiD3DDefaultShader.h"
#include "NiD3DShaderDeclaration.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9LightCache.h"
#include "NiDX9MeshStreamData.h"
#include "NiDX9Renderer.h"
#include "NiDX9VertexBufferPool.h"
#include "NiGeometryData.h"
#include "NiSingleShaderMaterial.h"

namespace
{
// Frame-begin hooks, plain functions so that the renderer calls them straight.
void TurnLightsOff(NiDX9Renderer& kRenderer)
{
    // The hook does nothing on a renderer that has no light manager.
    if (NiDX9LightCache* pkLights = kRenderer.GetLightManager())
        pkLights->DisableActiveLights();
}

void BeginDefaultShaderFrame(NiDX9Renderer& kRenderer)
{
    if (NiD3DDefaultShader* pkShader = kRenderer.GetD3DDefaultShader())
        pkShader->ResetEffectCache();
}
} // namespace

void NiDX9InstallShadingFactories(NiDX9RendererFactories& kFactories)
{
    kFactories.kCreateLightManager = [](NiDX9Renderer& kRenderer)
    { kRenderer.SetLightManager(new NiDX9LightCache(kRenderer.GetDeviceState(), kRenderer.GetD3DDevice())); };
    kFactories.kTurnLightsOff = &TurnLightsOff;
    kFactories.kCreateDefaultShader = [](NiDX9Renderer& kRenderer)
    {
        // The smart pointer holds a reference while the shader is set up. The renderer is given
        // before Initialize runs, and the shader is installed only afterwards.
        NiD3DDefaultShaderPtr spShader = new NiD3DDefaultShader;
        spShader->SetD3DRenderer(&kRenderer);
        spShader->Initialize();
        kRenderer.SetDefaultShader(spShader);
    };
    // The material of objects without a shader of their own on devices without shader model 2: the default shader,
    // kept across shader releases.
    kFactories.kCreateDefaultMaterial = [](NiDX9Renderer& kRenderer)
    {
        // The material wraps the default shader, so kCreateDefaultShader has to run first; without
        // a default shader no material is set.
        if (NiShader* pkShader = kRenderer.GetDefaultShader())
            kRenderer.SetFixedFunctionMaterial(NiSingleShaderMaterial::Create(pkShader, true));
    };
    kFactories.kBeginDefaultShaderFrame = &BeginDefaultShaderFrame;
    kFactories.kBuildDeclaration = [](NiDX9Renderer&,
                                      NiShaderDeclaration* pkDeclaration) -> IDirect3DVertexDeclaration9*
    {
        NiD3DShaderDeclaration* pkD3D = NiCastTo<NiD3DShaderDeclaration>(pkDeclaration);
        return pkD3D ? pkD3D->BuildD3DDeclaration() : nullptr;
    };
    kFactories.kGetDeclarationStreamCount = [](NiShaderDeclaration* pkDeclaration) -> std::uint32_t
    {
        NiD3DShaderDeclaration* pkD3D = NiCastTo<NiD3DShaderDeclaration>(pkDeclaration);
        return pkD3D ? pkD3D->GetStreamCount() : 0;
    };
    kFactories.kPackDeclarationStream = [](NiDX9Renderer&, NiShaderDeclaration* pkDeclaration, NiGeometryData* pkData,
                                           const NiSkinInstance* pkSkin, const NiSkinPartition::Partition* pkPartition,
                                           std::uint32_t uiMask, std::uint32_t uiStream)
    {
        NiD3DShaderDeclaration* pkD3D = NiCastTo<NiD3DShaderDeclaration>(pkDeclaration);
        if (!pkD3D || !pkData)
            return false;
        auto* pkPart = const_cast<NiSkinPartition::Partition*>(pkPartition);
        // With a skin partition its own vertex count decides, otherwise the count of the whole
        // geometry. Nothing to pack is a success, so an empty partition is not mistaken for a
        // failed one.
        if ((pkPart ? pkPart->m_usVertices : pkData->GetVertexCount()) == 0)
            return true;
        // The buffers follow the same choice: a partition carries its own stream data, and
        // unpartitioned geometry keeps it as renderer data. Without stream data the range is null
        // and is passed on to PackStream that way.
        auto* pkStreams = static_cast<NiDX9MeshStreamData*>(pkPart ? pkPart->m_pkBuffData : pkData->GetRendererData());
        NiDX9VertexBufferRange* pkRange = pkStreams ? pkStreams->GetRange(uiStream) : nullptr;
        return pkD3D->PackStream(pkData, pkSkin, pkPart, uiMask, pkRange, uiStream) != nullptr;
    };
    kFactories.kDeclarationSoftwareVertexProcessing = [](NiShaderDeclaration* pkDeclaration)
    {
        NiD3DShaderDeclaration* pkD3D = NiCastTo<NiD3DShaderDeclaration>(pkDeclaration);
        return pkD3D && pkD3D->GetSoftwareVertexProcessing();
    };
}
