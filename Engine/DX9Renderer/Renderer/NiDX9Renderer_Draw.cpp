// NiDX9Renderer: drawing meshes through their shaders: the shader choice, the plain and skin-partition paths,
// batches and the bone matrices the shaders load.
#include "NiDX9Renderer.h"
#include "NiDX9RendererDrawState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include <d3d9.h>

#include "NiActiveProperties.h"
#include "NiBoundSphere.h"
#include "NiColorA.h"
#include "NiD3DShaderInterface.h"
#include "NiDX9DeviceStateCache.h"
#include "NiDX9GeometryGroupRegistry.h"
#include "NiDX9MeshStreamData.h"
#include "NiDX9ShaderConstantShadow.h"
#include "NiDX9VertexBufferPacker.h"
#include "NiEngineAlloc.h"
#include "NiGeometry.h"
#include "NiSkinData.h"
#include "NiSkinInstance.h"
#include "NiSpatialTransform.h"
#include "NiTriShape.h"
#include "NiTriStrips.h"
#include "NiVector2.h"

// DrawState is complete only where its private header is included, so the deletion has to be
// compiled here and not in code that sees just the forward declaration.
void NiDX9Renderer::DrawStateDeleter::operator()(DrawState* pkState) const
{
    delete pkState;
}

// Creates the state on first use, so a renderer that has not drawn yet has none and the const
// getters below must allow for null. The reference is good until ReleaseDrawState.
NiDX9Renderer::DrawState& NiDX9Renderer::Draw()
{
    if (!m_spDraw)
        m_spDraw.reset(new DrawState);
    return *m_spDraw;
}

// Drops an open batch, its shader reference and the screen arrays together; references obtained
// from Draw() dangle after this.
void NiDX9Renderer::ReleaseDrawState()
{
    m_spDraw.reset();
}

const NiBoundSphere& NiDX9Renderer::GetCurrentObjectBound() const
{
    // Before the first draw there is no stored bound, so a static default sphere gives the
    // returned reference something to refer to.
    static const NiBoundSphere s_kNone;
    return m_spDraw ? m_spDraw->kObjectBound : s_kNone;
}

NiActiveProperties* NiDX9Renderer::GetScreenTexturePropertyState() const
{
    return m_spDraw ? m_spDraw->spScreenState.Get() : nullptr;
}

namespace
{
NiD3DShaderInterface* AsD3DShader(NiShader* pkShader)
{
    // The cast gives null for a shader of another kind, so callers use this both as a conversion
    // and as a test.
    return NiCastTo<NiD3DShaderInterface>(pkShader);
}

// The format must hold exactly one %s. A null geometry or name is printed as an empty string,
// since passing null for %s is undefined; text past 511 characters is cut off.
void NoShaderText(const char* pcFormat, const NiGeometry* pkGeometry)
{
    char acText[512];
    const char* pcName = pkGeometry ? static_cast<const char*>(pkGeometry->GetName()) : nullptr;
    std::snprintf(acText, sizeof(acText), pcFormat, pcName ? pcName : "");
    NiDX9Renderer::DebugText(acText);
}

// Sends the constants gathered in the shadow to the device. The draw paths call it after
// SetupPrograms, which may still change constants, and before the draw call that reads them.
void CommitConstants(NiDX9DeviceStateCache* pkCache)
{
    if (pkCache && pkCache->GetShaderConstantShadow())
        pkCache->GetShaderConstantShadow()->CommitConstants();
}

// Undoes the flag that CalculateBoneMatrices may have set for a scaled skin, so the next object
// does not inherit it.
void ClearInternalNormalize(NiDX9DeviceStateCache* pkCache)
{
    if (pkCache)
        pkCache->SetInternalNormalizeNormals(false);
}
} // namespace

// Prefers the geometry's own active shader if it has the Direct3D interface, and otherwise asks
// the renderer's default material for one. Null means that neither gave a usable shader; callers
// then fall back to the error shader or leave the object out.
NiShader* NiDX9Renderer::FindGeometryShader(NiGeometry* pkGeometry)
{
    if (!pkGeometry)
        return nullptr;
    NiShader* pkShader = pkGeometry->GetActiveShader();
    if (AsD3DShader(pkShader))
        return pkShader;
    NiMaterial* pkMaterial = GetCurrentDefaultMaterial();
    if (!pkMaterial)
        return nullptr;
    // The renderer's material makes the shader; the geometry's own material goes back to being the active one
    // (the renderer's instance stays in its list).
    NiMaterial* pkOwn = pkGeometry->GetActiveMaterial();
    // The swap is needed because GetActiveShader works from the active material. The old material
    // must go back before returning, whatever shader came out.
    pkGeometry->SetActiveMaterial(pkMaterial);
    pkShader = pkGeometry->GetActiveShader();
    pkGeometry->SetActiveMaterial(pkOwn);
    return AsD3DShader(pkShader) ? pkShader : nullptr;
}

// Decides whether a skinned mesh is drawn partition by partition or as one mesh. The tests run in
// order: partition data already packed or hardware skinning, then a shader with vertex programs in
// every pass, then a declaration asking for software processing on a mixed device. A null pkShader
// means the geometry's active shader is examined.
bool NiDX9Renderer::UsesPartitionPath(NiGeometry* pkGeometry, NiShader* pkShader)
{
    NiGeometryData* pkData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    NiSkinInstance* pkSkin = pkGeometry ? pkGeometry->GetSkinInstance() : nullptr;
    // A mesh that already has renderer data of its own stays on the plain path, even if it also
    // has partitions.
    if (!pkData || pkData->GetRendererData() || !pkSkin)
        return false;
    NiSkinPartition* pkPartition = pkSkin->GetSkinPartition();
    if (!pkPartition || pkPartition->GetPartitionCount() == 0)
        return false;
    // The first partition speaks for all of them: if it has packed data, the mesh counts as packed
    // by partition.
    if (pkPartition->GetPartitions()[0].m_pkBuffData || (m_uiRendererFlags & CAPS_HARDWARESKINNING))
        return true;
    NiD3DShaderInterface* pkD3DShader = AsD3DShader(pkShader ? pkShader : pkGeometry->GetActiveShader());
    if (!pkD3DShader)
        return false;
    // Direct3D vertex shader versions are 0xFFFE0000 plus major and minor, so 1.1 is 0xFFFE0101.
    // The comparison is true for every version above 0.0.
    if (m_kCaps.VertexShaderVersion > 0xFFFE0000u && pkD3DShader->AllPassesHaveVertexShaders())
        return true;
    const NiDX9RendererFactories& kHooks = GetFactories();
    NiShaderDeclaration* pkDeclaration = pkD3DShader->GetDeclaration();
    return m_bMixedVertexProcessing && pkDeclaration && kHooks.kDeclarationSoftwareVertexProcessing &&
           kHooks.kDeclarationSoftwareVertexProcessing(pkDeclaration);
}

// Issues the Direct3D draw calls for streams that are already bound. The vertex count is a
// parameter because a skin partition passes its own, and it matters only for indexed drawing.
void NiDX9Renderer::DrawStreams(const NiDX9MeshStreamData& kStreams, std::uint32_t uiPrimitiveType,
                                std::uint32_t uiVertexCount)
{
    const auto eType = static_cast<D3DPRIMITIVETYPE>(uiPrimitiveType);
    const auto iBase = static_cast<INT>(kStreams.m_uiBaseVertexIndex);
    if (!kStreams.GetIndexBuffer())
    {
        if (kStreams.m_uiTriangleCount)
            m_pkDevice->DrawPrimitive(eType, kStreams.m_uiBaseVertexIndex, kStreams.m_uiTriangleCount);
        return;
    }
    // Triangle lists may have a strip count of 0, and the loop must still run once for them.
    const std::uint32_t uiStrips = std::max<std::uint32_t>(kStreams.m_uiStripCount, 1);
    std::uint32_t uiStart = 0;
    for (std::uint32_t ui = 0; ui < uiStrips; ++ui)
    {
        std::uint32_t uiTriangles = kStreams.m_uiTriangleCount;
        if (kStreams.m_pusStripLengths)
        {
            const std::uint32_t uiLength = kStreams.m_pusStripLengths[ui];
            // A strip of fewer than 3 indices has no triangle (its length - 2 would wrap).
            if (uiLength < 3)
            {
                // The indices of a skipped strip still take up room in the buffer, so the start
                // moves past them.
                uiStart += uiLength;
                continue;
            }
            uiTriangles = uiLength - 2;
        }
        if (uiTriangles)
            m_pkDevice->DrawIndexedPrimitive(eType, iBase, 0, uiVertexCount, uiStart, uiTriangles);
        // A strip of n indices has n - 2 triangles, so adding 2 gives its length back. With
        // lengths 5, 2 and 4, the first strip draws 3 triangles from index 0, the second is
        // skipped and moves the start from 5 to 7, and the third draws 2 triangles from index 7.
        uiStart += uiTriangles + 2;
    }
}

// Draws a whole mesh with one shader, going through its passes. Returns 0xFFFFFFFF when there is
// no shader or device, the code of BeginPipeline when that refuses, and otherwise the result of
// EndPipeline. Without a geometry the default shader is used.
std::uint32_t NiDX9Renderer::DrawPrimitive(NiGeometry* pkGeometry, NiGeometryData* pkData, NiSkinInstance* pkSkin,
                                           const NiSpatialTransform& kWorld, const NiBoundSphere& kWorldBound,
                                           NiDX9MeshStreamData* pkStreams)
{
    NiShader* pkShader = nullptr;
    if (pkGeometry)
    {
        pkShader = FindGeometryShader(pkGeometry);
        if (!pkShader)
        {
            NoShaderText("DrawPrimitive> No shader found for object %s!\nUsing Error Shader!\n", pkGeometry);
            pkShader = GetErrorShader();
        }
    }
    else
    {
        pkShader = GetDefaultShader() ? GetDefaultShader() : GetErrorShader();
    }
    if (!pkShader || !m_pkDevice)
        return 0xFFFFFFFFu;
    // The shader stays alive through the draw even if a pass drops the last outside reference.
    NiRefPtr<NiShader> spShader = pkShader;
    NiActiveProperties* pkState = GetPropertyState();
    NiEffectState* pkEffects = GetEffectState();
    NiGeometryData::RendererData* pkRendererData = pkStreams;

    const std::uint32_t uiResult =
        pkShader->BeginPipeline(pkGeometry, pkSkin, pkRendererData, pkState, pkEffects, kWorld, kWorldBound);
    // A non-zero result means the pipeline did not start, so neither the passes nor EndPipeline
    // run.
    if (uiResult)
        return uiResult;
    pkShader->RefreshPipeline(pkGeometry, pkSkin, pkRendererData, pkState, pkEffects, kWorld, kWorldBound);
    // Stored before the first pass so that shader code asking for GetCurrentObjectBound gets this
    // object's bound.
    Draw().kObjectBound = kWorldBound;
    std::uint32_t uiPasses = pkShader->FirstPass();
    while (uiPasses)
    {
        pkShader->SetupPass(pkGeometry, pkSkin, pkRendererData, pkState, pkEffects, kWorld, kWorldBound);
        pkShader->SetupTransforms(pkGeometry, pkSkin, nullptr, pkRendererData, pkState, pkEffects, kWorld, kWorldBound);
        // What gets drawn is the data returned here, not the data passed in, so a null pkStreams
        // can still lead to a draw if the shader supplies streams.
        NiGeometryData::RendererData* pkBound =
            pkShader->PrepareGeometryData(pkGeometry, nullptr, pkRendererData, pkState);
        pkShader->SetupPrograms(pkGeometry, pkSkin, nullptr, pkBound, pkState, pkEffects, kWorld, kWorldBound);
        CommitConstants(m_spDeviceState);
        // With no streams only the draw call is left out; FinishPass still runs, so each SetupPass
        // has its counterpart.
        if (auto* pkDraw = static_cast<NiDX9MeshStreamData*>(pkBound))
            DrawStreams(*pkDraw, pkDraw->m_uiPrimitiveType, pkDraw->m_uiVertexCount);
        pkShader->FinishPass(pkGeometry, pkSkin, nullptr, pkBound, pkState, pkEffects, kWorld, kWorldBound);
        uiPasses = pkShader->NextPass();
    }
    (void)pkData;
    const std::uint32_t uiEnd =
        pkShader->EndPipeline(pkGeometry, pkSkin, pkRendererData, pkState, pkEffects, kWorld, kWorldBound);
    ClearInternalNormalize(m_spDeviceState);
    return uiEnd;
}

// Draws a skinned mesh one partition at a time within each pass. The pipeline and pass calls
// happen once for the mesh, while transforms, geometry data and programs are set for each
// partition, since each has its own bones and vertices.
std::uint32_t NiDX9Renderer::DrawSkinnedPrimitive(NiGeometry* pkGeometry, NiGeometryData* pkData,
                                                  NiSkinInstance* pkSkin, const NiSpatialTransform& kWorld,
                                                  const NiBoundSphere& kWorldBound)
{
    NiSkinPartition* pkSkinPartition = pkSkin ? pkSkin->GetSkinPartition() : nullptr;
    // Having no partitions or no device counts as nothing to draw and returns 0, unlike a missing
    // shader, which returns 0xFFFFFFFF.
    if (!pkSkinPartition || pkSkinPartition->GetPartitionCount() == 0 || !m_pkDevice)
        return 0;
    NiShader* pkShader = FindGeometryShader(pkGeometry);
    if (!pkShader)
    {
        NoShaderText("DrawSkinnedPrimitive> No shader found for object %s!\nUsing Error Shader!\n", pkGeometry);
        pkShader = GetErrorShader();
    }
    if (!pkShader)
        return 0xFFFFFFFFu;
    NiRefPtr<NiShader> spShader = pkShader;
    NiActiveProperties* pkState = GetPropertyState();
    NiEffectState* pkEffects = GetEffectState();
    NiSkinPartition::Partition* pkPartitions = pkSkinPartition->GetPartitions();
    const std::uint32_t uiPartitions = pkSkinPartition->GetPartitionCount();
    // The calls that concern the whole mesh take one data pointer, so the first partition's stands
    // in for all. It may be null before packing.
    NiGeometryData::RendererData* pkFirstData = pkPartitions[0].m_pkBuffData;

    const std::uint32_t uiResult =
        pkShader->BeginPipeline(pkGeometry, pkSkin, pkFirstData, pkState, pkEffects, kWorld, kWorldBound);
    if (uiResult)
        return uiResult;
    pkShader->RefreshPipeline(pkGeometry, pkSkin, pkFirstData, pkState, pkEffects, kWorld, kWorldBound);

    const bool bDefaultShader = pkShader == GetDefaultShader();
    // The primitive type is taken from the first partition and used for every one, so strips and
    // lists must not be mixed within a skin.
    const std::uint32_t uiPrimitive = pkPartitions[0].m_usStrips ? NiDX9MeshStreamData::PRIMITIVE_TRIANGLE_STRIP
                                                                 : NiDX9MeshStreamData::PRIMITIVE_TRIANGLE_LIST;
    std::uint32_t uiPasses = pkShader->FirstPass();
    while (uiPasses)
    {
        pkShader->SetupPass(pkGeometry, pkSkin, pkFirstData, pkState, pkEffects, kWorld, kWorldBound);
        Draw().kObjectBound = kWorldBound;
        for (std::uint32_t ui = 0; ui < uiPartitions; ++ui)
        {
            const NiSkinPartition::Partition& kPartition = pkPartitions[ui];
            // The default shader can blend only as many matrices as m_uiVertexBlendMatrices. If
            // that is 4, a partition with 4 bones is drawn and one with 5 is logged and skipped,
            // again in each pass.
            if (bDefaultShader && kPartition.m_usBones > m_uiVertexBlendMatrices)
            {
                char acText[128];
                std::snprintf(acText, sizeof(acText),
                              "DrawSkinnedPrimitive> Cannot render partition with %d bones without a shader!\n",
                              int(kPartition.m_usBones));
                DebugText(acText);
                continue;
            }
            pkShader->SetupTransforms(pkGeometry, pkSkin, &kPartition, kPartition.m_pkBuffData, pkState, pkEffects,
                                      kWorld, kWorldBound);
            NiGeometryData::RendererData* pkBound =
                pkShader->PrepareGeometryData(pkGeometry, &kPartition, kPartition.m_pkBuffData, pkState);
            // Unlike the plain path, one partition without data ends the whole draw: the
            // partitions and passes after it are not drawn, and the mesh keeps its change flags.
            if (!pkBound)
            {
                // Nothing to draw: the pipeline still ends, so the shader's states are put back.
                pkShader->EndPipeline(pkGeometry, pkSkin, pkFirstData, pkState, pkEffects, kWorld, kWorldBound);
                ClearInternalNormalize(m_spDeviceState);
                return 0;
            }
            pkShader->SetupPrograms(pkGeometry, pkSkin, &kPartition, pkBound, pkState, pkEffects, kWorld, kWorldBound);
            CommitConstants(m_spDeviceState);
            DrawStreams(*static_cast<NiDX9MeshStreamData*>(pkBound), uiPrimitive, kPartition.m_usVertices);
            pkShader->FinishPass(pkGeometry, pkSkin, &kPartition, pkBound, pkState, pkEffects, kWorld, kWorldBound);
        }
        // Cleared after the partition loop and not inside it, because clearing after the first
        // partition would hide the change from those that follow.
        if (pkData)
            pkData->ClearChanged();
        uiPasses = pkShader->NextPass();
    }
    const std::uint32_t uiEnd =
        pkShader->EndPipeline(pkGeometry, pkSkin, pkFirstData, pkState, pkEffects, kWorld, kWorldBound);
    ClearInternalNormalize(m_spDeviceState);
    return uiEnd;
}

namespace
{
// Mesh data that changes every frame, and skinned meshes skinned on the CPU, go to the dynamic group.
bool UsesDynamicGroup(NiGeometryData* pkData, NiSkinInstance* pkSkin, bool bPartitions)
{
    return pkData->GetConsistency() == NiGeometryData::VOLATILE || (pkSkin && !bPartitions);
}
} // namespace

// Common path of shapes and strips outside a batch: skip what cannot be drawn, register the mesh
// with a geometry group, then draw it by partitions or whole.
static void RenderGeometry(NiDX9Renderer& kRenderer, NiGeometry* pkGeometry)
{
    NiGeometryData* pkData = pkGeometry ? pkGeometry->GetModelData() : nullptr;
    if (kRenderer.IsDeviceLost() || !pkData || pkData->GetActiveVertexCount() == 0)
        return;
    // Transform and bound are copied, so both stay the same through all passes even if a shader
    // call moves the object.
    const NiSpatialTransform kWorld = pkGeometry->GetWorldTransform();
    const NiBoundSphere kBound = pkGeometry->GetWorldBound();
    NiSkinInstance* pkSkin = pkGeometry->GetSkinInstance();
    // Decided before AddGeometry, because the test asks whether the mesh already has renderer data
    // and registering may change that.
    const bool bPartitions = kRenderer.UsesPartitionPath(pkGeometry, nullptr);
    if (NiDX9GeometryGroupRegistry* pkRegistry = kRenderer.GetGeometryGroupRegistry())
    {
        NiGeometryGroup* pkGroup = UsesDynamicGroup(pkData, pkSkin, bPartitions) ? kRenderer.GetDynamicGeometryGroup()
                                                                                 : kRenderer.GetStaticGeometryGroup();
        pkRegistry->AddGeometry(pkGroup, pkData, pkSkin, bPartitions);
    }
    // The renderer data is read only now, after registration, so that data attached by AddGeometry
    // is picked up.
    if (bPartitions)
        kRenderer.DrawSkinnedPrimitive(pkGeometry, pkData, pkSkin, kWorld, kBound);
    else
        kRenderer.DrawPrimitive(pkGeometry, pkData, pkSkin, kWorld, kBound,
                                static_cast<NiDX9MeshStreamData*>(pkData->GetRendererData()));
}

void NiDX9Renderer::Do_RenderShape(NiTriShape* pkShape)
{
    RenderGeometry(*this, pkShape);
}

void NiDX9Renderer::Do_RenderTristrips(NiTriStrips* pkStrips)
{
    RenderGeometry(*this, pkStrips);
}

// Keeps raw pointers only, so the properties and effects must stay alive until Do_EndBatch, which
// does the drawing.
void NiDX9Renderer::Do_BeginBatch(NiActiveProperties* pkProperties, NiEffectState* pkEffects)
{
    DrawState& kDraw = Draw();
    kDraw.pkBatchProperties = pkProperties;
    kDraw.pkBatchEffects = pkEffects;
}

// Records an object for Do_EndBatch without drawing it. The geometry is kept as a raw pointer, so
// it must outlive the batch.
void NiDX9Renderer::AddToBatch(NiGeometry* pkGeometry)
{
    if (!pkGeometry)
        return;
    NiDX9Renderer& kRenderer = *this;
    DrawState& kDraw = Draw();
    // The first object that yields a shader fixes it for the whole batch, and later objects are
    // drawn with it whatever their own shader is. An object that yields none is left out, and the
    // next one is tried.
    if (!kDraw.spBatchShader)
    {
        NiShader* pkShader = kRenderer.FindGeometryShader(pkGeometry);
        if (!pkShader)
        {
            NoShaderText("AddToBatch> No shader found for object %s!\n", pkGeometry);
            return;
        }
        kDraw.spBatchShader = pkShader;
    }
    NiGeometryData* pkData = pkGeometry->GetModelData();
    if (!pkData || pkData->GetActiveVertexCount() == 0)
        return;
    NiSkinInstance* pkSkin = pkGeometry->GetSkinInstance();
    // Tested with the batch's shader, not the geometry's own, since that is the one it will be
    // drawn with.
    const bool bPartitions = kRenderer.UsesPartitionPath(pkGeometry, kDraw.spBatchShader);
    if (NiDX9GeometryGroupRegistry* pkRegistry = kRenderer.GetGeometryGroupRegistry())
    {
        NiGeometryGroup* pkGroup = UsesDynamicGroup(pkData, pkSkin, bPartitions) ? kRenderer.GetDynamicGeometryGroup()
                                                                                 : kRenderer.GetStaticGeometryGroup();
        pkRegistry->AddGeometry(pkGroup, pkData, pkSkin, bPartitions);
    }
    NiSkinPartition* pkSkinPartition = pkSkin ? pkSkin->GetSkinPartition() : nullptr;
    if (bPartitions && pkSkinPartition)
    {
        // Each partition becomes a node of its own, so a skin with 3 partitions adds 3 nodes that
        // share one geometry.
        for (std::uint32_t ui = 0; ui < pkSkinPartition->GetPartitionCount(); ++ui)
        {
            NiSkinPartition::Partition& kPartition = pkSkinPartition->GetPartitions()[ui];
            kDraw.kBatch.push_back(
                {pkGeometry, &kPartition, static_cast<NiDX9MeshStreamData*>(kPartition.m_pkBuffData)});
        }
        return;
    }
    // The stream pointer is the one known at this moment and may be null; PrepareGeometryData gets
    // the chance to supply streams when the batch is drawn.
    kDraw.kBatch.push_back({pkGeometry, nullptr, static_cast<NiDX9MeshStreamData*>(pkData->GetRendererData())});
}

void NiDX9Renderer::Do_BatchRenderShape(NiTriShape* pkShape)
{
    AddToBatch(pkShape);
}

void NiDX9Renderer::Do_BatchRenderStrips(NiTriStrips* pkStrips)
{
    AddToBatch(pkStrips);
}

// Draws the collected nodes in one pipeline, going through all nodes in each pass, so the pass
// state is set once for many objects. The batch is emptied on every way out.
void NiDX9Renderer::Do_EndBatch()
{
    DrawState& kDraw = Draw();
    // Holds its own reference, because Finish drops the one in the draw state while EndPipeline
    // and later code may still need the shader.
    NiRefPtr<NiShader> spShader = kDraw.spBatchShader;
    NiActiveProperties* pkState = kDraw.pkBatchProperties;
    NiEffectState* pkEffects = kDraw.pkBatchEffects;
    // Every exit must call this; a shader left behind would be taken over by the next batch.
    // Clearing the vector keeps its capacity for that batch.
    auto Finish = [&kDraw]()
    {
        kDraw.spBatchShader = nullptr;
        kDraw.pkBatchProperties = nullptr;
        kDraw.pkBatchEffects = nullptr;
        kDraw.kBatch.clear();
    };
    if (kDraw.kBatch.empty() || m_bDeviceLost || !spShader || !m_pkDevice)
    {
        Finish();
        return;
    }
    // The nodes are copied out: a shader call may not add to the batch being drawn.
    const std::vector<DrawState::BatchNode> kNodes = kDraw.kBatch;
    const DrawState::BatchNode& kFirst = kNodes.front();
    NiSkinInstance* pkFirstSkin = kFirst.pkGeometry->GetSkinInstance();
    // The first node speaks for the batch in the calls that are made once. If the pipeline refuses
    // it, the whole batch is dropped.
    if (spShader->BeginPipeline(kFirst.pkGeometry, pkFirstSkin, kFirst.pkStreams, pkState, pkEffects,
                                kFirst.pkGeometry->GetWorldTransform(), kFirst.pkGeometry->GetWorldBound()))
    {
        Finish();
        return;
    }
    spShader->RefreshPipeline(kFirst.pkGeometry, pkFirstSkin, kFirst.pkStreams, pkState, pkEffects,
                              kFirst.pkGeometry->GetWorldTransform(), kFirst.pkGeometry->GetWorldBound());
    const bool bDefaultShader = spShader == GetDefaultShader();
    std::uint32_t uiPasses = spShader->FirstPass();
    while (uiPasses)
    {
        spShader->SetupPass(kFirst.pkGeometry, pkFirstSkin, kFirst.pkStreams, pkState, pkEffects,
                            kFirst.pkGeometry->GetWorldTransform(), kFirst.pkGeometry->GetWorldBound());
        for (const DrawState::BatchNode& kNode : kNodes)
        {
            // Same bone limit as in DrawSkinnedPrimitive, but only nodes that come from a
            // partition are tested.
            if (bDefaultShader && kNode.pkPartition && kNode.pkPartition->m_usBones > m_uiVertexBlendMatrices)
            {
                char acText[128];
                std::snprintf(acText, sizeof(acText),
                              "EndBatch> Cannot render partition with %d bones without a shader!\n",
                              int(kNode.pkPartition->m_usBones));
                DebugText(acText);
                continue;
            }
            NiGeometry* pkGeometry = kNode.pkGeometry;
            NiSkinInstance* pkSkin = pkGeometry->GetSkinInstance();
            const NiSpatialTransform& kWorld = pkGeometry->GetWorldTransform();
            const NiBoundSphere& kBound = pkGeometry->GetWorldBound();
            // Updated for each node, so GetCurrentObjectBound follows the object being drawn and
            // not the first one of the batch.
            kDraw.kObjectBound = kBound;
            spShader->SetupTransforms(pkGeometry, pkSkin, kNode.pkPartition, kNode.pkStreams, pkState, pkEffects,
                                      kWorld, kBound);
            NiGeometryData::RendererData* pkBound =
                spShader->PrepareGeometryData(pkGeometry, kNode.pkPartition, kNode.pkStreams, pkState);
            spShader->SetupPrograms(pkGeometry, pkSkin, kNode.pkPartition, pkBound, pkState, pkEffects, kWorld, kBound);
            CommitConstants(m_spDeviceState);
            // A node without streams loses only its own draw call and the batch goes on. A
            // partition node passes the partition's vertex count, which can be smaller than that
            // of the mesh.
            if (auto* pkDraw = static_cast<NiDX9MeshStreamData*>(pkBound))
                DrawStreams(*pkDraw, pkDraw->m_uiPrimitiveType,
                            kNode.pkPartition ? kNode.pkPartition->m_usVertices : pkDraw->m_uiVertexCount);
            spShader->FinishPass(pkGeometry, pkSkin, kNode.pkPartition, pkBound, pkState, pkEffects, kWorld, kBound);
        }
        uiPasses = spShader->NextPass();
    }
    // Change flags are cleared after the last pass, so every node of a geometry sees the change in
    // every pass. A geometry with several partition nodes is simply cleared more than once.
    for (const DrawState::BatchNode& kNode : kNodes)
    {
        if (NiGeometryData* pkData = kNode.pkGeometry->GetModelData())
            pkData->ClearChanged();
    }
    // The pipeline is closed with the last node, while it was opened with the first.
    const DrawState::BatchNode& kLast = kNodes.back();
    spShader->EndPipeline(kLast.pkGeometry, kLast.pkGeometry->GetSkinInstance(), kLast.pkStreams, pkState, pkEffects,
                          kLast.pkGeometry->GetWorldTransform(), kLast.pkGeometry->GetWorldBound());
    Finish();
    ClearInternalNormalize(m_spDeviceState);
}

namespace
{
// The bone-matrix buffer opens with this header; the matrices follow at 16 bytes.
struct BoneHeader
{
    std::uint32_t uiFrame;
    std::uint32_t uiLayout;
    std::uint32_t uiBones;
    std::uint32_t uiPad;
};
// The matrices are found at pkHeader + 1. The buffer is aligned to 16 bytes, so a header of
// exactly 16 keeps the matrices aligned too.
static_assert(sizeof(BoneHeader) == 16);

// The flags lie above the bits of the row count, which is 3 or 4, so one number holds all three
// choices: 4 rows, transposed, with a separate root gives 0x304.
constexpr std::uint32_t BONES_TRANSPOSED = 0x100;
constexpr std::uint32_t BONES_SEPARATE_ROOT = 0x200;

bool OutsideUnitScale(float fScale)
{
    // Written as a negated range test so that a NaN scale counts as outside. 1.005 is within the
    // range, 1.02 is not.
    return !(fScale >= 0.99f && fScale <= 1.01f);
}

// Writes B as 3 rows (scale x rotation row r, translation r), or as 4 rows in Direct3D row form, or transposed
// the 3-row form plus (0, 0, 0, 1).
void WriteBone(float* pfOut, const NiSpatialTransform& kB, std::uint32_t uiRows, bool bTransposed)
{
    const float fScale = kB.m_fScale;
    const float afT[3] = {kB.m_kTranslate.x, kB.m_kTranslate.y, kB.m_kTranslate.z};
    // With 3 rows the transposed flag makes no difference. In this form the translation ends each
    // row, at indices 3, 7 and 11.
    if (uiRows == 3 || bTransposed)
    {
        for (int r = 0; r < 3; ++r)
        {
            for (int c = 0; c < 3; ++c)
                pfOut[r * 4 + c] = fScale * kB.m_kRotate.GetEntry(r, c);
            pfOut[r * 4 + 3] = afT[r];
        }
        if (uiRows == 4)
        {
            pfOut[12] = pfOut[13] = pfOut[14] = 0.0f;
            pfOut[15] = 1.0f;
        }
        return;
    }
    // Here the rotation is read with row and column swapped and the translation fills the last
    // row, as Direct3D's row-vector matrices expect.
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
            pfOut[r * 4 + c] = fScale * kB.m_kRotate.GetEntry(c, r);
        pfOut[r * 4 + 3] = 0.0f;
    }
    pfOut[12] = afT[0];
    pfOut[13] = afT[1];
    pfOut[14] = afT[2];
    pfOut[15] = 1.0f;
}
} // namespace

// Null until CalculateBoneMatrices has run for this skin with a separate root; after that it holds
// the root of the last such calculation.
const D3DMATRIX* NiDX9Renderer::GetBoneRootMatrix(const NiSkinInstance* pkSkin)
{
    return pkSkin ? static_cast<const D3DMATRIX*>(pkSkin->m_pvRendererBuffer2) : nullptr;
}

// Returns the palette stored on the skin without calculating anything, so CalculateBoneMatrices
// must have run for this draw. Both counts are set to 0 first, so a caller that gets null also
// reads an empty palette.
const float* NiDX9Renderer::GetBonePalette(const NiSkinInstance* pkSkin, std::uint32_t& uiBones, std::uint32_t& uiRows)
{
    uiBones = uiRows = 0;
    const auto* pkHeader = pkSkin ? static_cast<const BoneHeader*>(pkSkin->m_pvRendererBuffer) : nullptr;
    if (!pkHeader)
        return nullptr;
    uiBones = pkHeader->uiBones;
    uiRows = pkSkin->m_auiRendererCounts[1];
    return reinterpret_cast<const float*>(pkHeader + 1);
}

// Fills the skin's palette buffer and returns its first matrix. A palette with the same frame,
// layout and bone count is reused as it is. Null comes back for a skin without data, a row count
// other than 3 or 4, or a failed allocation.
const float* NiDX9Renderer::CalculateBoneMatrices(NiSkinInstance* pkSkin, const NiSpatialTransform& kWorld,
                                                  bool bTransposed, std::uint32_t uiRows, bool bSeparateRoot)
{
    NiSkinData* pkSkinData = pkSkin ? pkSkin->GetSkinData() : nullptr;
    if (!pkSkinData || (uiRows != 3 && uiRows != 4))
        return nullptr;
    // Bones and bone data are separate arrays, so the smaller count keeps the loop within both.
    const std::uint32_t uiBones = std::min(pkSkin->GetBoneCount(), pkSkinData->GetBoneCount());
    const std::uint32_t uiFrame = m_spPacker ? m_spPacker->GetFrameCount() : 0;
    // The layout is part of the key: a shader asking for another row count, transposition or root handling in
    // the same frame gets its own palette.
    const std::uint32_t uiLayout =
        uiRows | (bTransposed ? BONES_TRANSPOSED : 0) | (bSeparateRoot ? BONES_SEPARATE_ROOT : 0);
    auto* pkHeader = static_cast<BoneHeader*>(pkSkin->m_pvRendererBuffer);
    float* pfMatrices = pkHeader ? reinterpret_cast<float*>(pkHeader + 1) : nullptr;
    if (pkHeader && pkHeader->uiFrame == uiFrame && pkHeader->uiLayout == uiLayout && pkHeader->uiBones == uiBones)
        return pfMatrices;

    // A row is 4 floats, or 16 bytes, so 20 bones of 3 rows take 960 bytes. At least one bone is
    // counted to keep the size above 0. The header is not included here and is added at the
    // allocation.
    const std::uint32_t uiBytes = uiRows * 16 * std::max<std::uint32_t>(uiBones, 1);
    if (!pkHeader || pkSkin->m_uiRendererBufferSize < uiBytes)
    {
        // The old contents need no copying, since every matrix is written again below. The buffer
        // only grows; a smaller palette later uses the front of it.
        NiEngineAlignedFree(pkSkin->m_pvRendererBuffer);
        pkSkin->m_pvRendererBuffer = NiEngineAlignedAlloc(sizeof(BoneHeader) + uiBytes, 16);
        pkSkin->m_uiRendererBufferSize = pkSkin->m_pvRendererBuffer ? uiBytes : 0;
        pkHeader = static_cast<BoneHeader*>(pkSkin->m_pvRendererBuffer);
        if (!pkHeader)
            return nullptr;
        pfMatrices = reinterpret_cast<float*>(pkHeader + 1);
    }
    // From here on the function has no early return, so a header carrying this key always belongs
    // to a fully written palette.
    pkHeader->uiFrame = uiFrame;
    pkHeader->uiLayout = uiLayout;
    pkHeader->uiBones = uiBones;
    pkSkin->m_auiRendererCounts[0] = uiBones;
    pkSkin->m_auiRendererCounts[1] = uiRows;

    NiSpatialTransform kSkinToModel;
    pkSkin->GetSkinToModel(kSkinToModel);
    const NiSpatialTransform kRoot = kWorld * kSkinToModel;
    bool bUnitScale = !OutsideUnitScale(kSkinToModel.m_fScale);
    if (bSeparateRoot)
    {
        // The root buffer is allocated once per skin and then overwritten. If the allocation fails
        // it stays null and the palette is still written, without the root in it.
        if (!pkSkin->m_pvRendererBuffer2)
            pkSkin->m_pvRendererBuffer2 = NiEngineAlignedAlloc(sizeof(D3DMATRIX), 16);
        if (auto* pkRootMatrix = static_cast<D3DMATRIX*>(pkSkin->m_pvRendererBuffer2))
            TransformToD3DMatrix(*pkRootMatrix, kRoot);
    }
    const NiSkinData::BoneData* pkBoneData = pkSkinData->GetBoneData();
    NiAVObject* const* ppkBones = pkSkin->GetBones();
    for (std::uint32_t ui = 0; ui < uiBones; ++ui)
    {
        // A missing bone counts as an identity transform, so its matrix is the skin-to-bone
        // transform alone.
        const NiSpatialTransform kBoneWorld = ppkBones[ui] ? ppkBones[ui]->GetWorldTransform() : NiSpatialTransform();
        NiSpatialTransform kB = kBoneWorld * pkBoneData[ui].m_kSkinToBone;
        bUnitScale = bUnitScale && !OutsideUnitScale(kB.m_fScale);
        // Without a separate root, the root is multiplied into every bone and the shader needs no
        // further matrix. The scale was tested before this step, so it concerns the bone alone.
        if (!bSeparateRoot)
            kB = kRoot * kB;
        // Each bone takes uiRows * 4 floats: with 3 rows, bone 2 starts at float 24.
        WriteBone(pfMatrices + std::size_t(ui) * uiRows * 4, kB, uiRows, bTransposed);
    }
    // A single bone with a scale outside 0.99 to 1.01 turns on normalizing for the whole draw. The
    // draw paths turn it off again after EndPipeline.
    if (m_spDeviceState)
        m_spDeviceState->SetInternalNormalizeNormals(!bUnitScale);
    return pfMatrices;
}
