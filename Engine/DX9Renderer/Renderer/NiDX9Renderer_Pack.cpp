// NiDX9Renderer: packing meshes and skin partitions into vertex and index buffers at draw time, the purges of
// renderer data that engine objects ask for when they go away, and the draw services installed for the shaders.
#include "NiDX9Renderer.h"

#include <algorithm>
#include <cstring>

#include <d3d9.h>

#include "NiDX9DeviceStateCache.h"
#include "NiDX9ErrorShader.h"
#include "NiDX9GeometryGroupBase.h"
#include "NiDX9GeometryGroupRegistry.h"
#include "NiDX9IndexBufferManager.h"
#include "NiDX9MeshStreamData.h"
#include "NiDX9VertexBufferPacker.h"
#include "NiDX9VertexBufferPool.h"
#include "NiEngineAlloc.h"
#include "NiSkinInstance.h"
#include "NiTriShapeData.h"
#include "NiTriStripsData.h"

namespace
{
constexpr std::uint32_t ALL_ARRAY_CHANGES = 0xFFF;
constexpr std::uint32_t TRIANGLES_CHANGED = 0x10;
constexpr std::uint32_t STRIPS_CHANGED = 0x20;

// Indices of a mesh: the list (or strips) to pack and how many.
struct IndexSource
{
    const std::uint16_t* pusIndices = nullptr;
    std::uint32_t uiCount = 0;
};

std::uint32_t StreamCount(NiShaderDeclaration* pkDeclaration)
{
    if (!pkDeclaration)
        return 1;
    const NiDX9RendererFactories& kHooks = NiDX9Renderer::GetFactories();
    return kHooks.kGetDeclarationStreamCount ? kHooks.kGetDeclarationStreamCount(pkDeclaration) : 0;
}

// Whether two vertex declarations list the same elements (shaders with one packing share a vertex layout).
bool SameElements(IDirect3DVertexDeclaration9* pkA, IDirect3DVertexDeclaration9* pkB)
{
    if (pkA == pkB)
        return true;
    if (!pkA || !pkB)
        return false;
    D3DVERTEXELEMENT9 akA[MAXD3DDECLLENGTH + 1];
    D3DVERTEXELEMENT9 akB[MAXD3DDECLLENGTH + 1];
    UINT uiA = MAXD3DDECLLENGTH + 1;
    UINT uiB = MAXD3DDECLLENGTH + 1;
    return SUCCEEDED(pkA->GetDeclaration(akA, &uiA)) && SUCCEEDED(pkB->GetDeclaration(akB, &uiB)) && uiA == uiB &&
           std::memcmp(akA, akB, uiA * sizeof(D3DVERTEXELEMENT9)) == 0;
}

// Whether the streams hold vertices laid out for another layout than this pack writes: packed by a declaration
// with other elements, or by a declaration where this pack has none (the fixed-function layout), or the other way
// round. A skinned caster drawn by the shadow pass's shader and then by its own reads the other's offsets unless
// its streams are packed again.
bool PackedForOtherLayout(NiDX9Renderer& kRenderer, const NiDX9MeshStreamData& kStreams,
                          NiShaderDeclaration* pkDeclaration)
{
    if (!kStreams.IsValid())
        return false;
    if (!pkDeclaration)
        return kStreams.GetVertexDeclaration() != nullptr;
    const NiDX9RendererFactories& kHooks = NiDX9Renderer::GetFactories();
    IDirect3DVertexDeclaration9* pkWanted =
        kHooks.kBuildDeclaration ? kHooks.kBuildDeclaration(kRenderer, pkDeclaration) : nullptr;
    if (!pkWanted)
        return false;
    return kStreams.GetFVF() != 0 || !SameElements(kStreams.GetVertexDeclaration(), pkWanted);
}

// Changed-array bits of a pack: the data's own, positions and normals again for a skin not yet deformed this
// frame, everything for volatile data or a forced pack.
std::uint32_t ChangesOf(NiGeometryData* pkData, const NiSkinInstance* pkSkin, std::uint32_t uiFrame, bool bForce)
{
    std::uint32_t uiChanges = pkData->GetDirtyFlags() & NiGeometryData::DIRTY_MASK;
    if (pkSkin && pkSkin->m_uiRendererWord != uiFrame)
    {
        const_cast<NiSkinInstance*>(pkSkin)->m_uiRendererWord = uiFrame;
        uiChanges |= NiGeometryData::VERTEX_MASK | NiGeometryData::NORMAL_MASK;
    }
    if (bForce || pkData->GetConsistency() == NiGeometryData::VOLATILE)
        uiChanges = ALL_ARRAY_CHANGES;
    return uiChanges;
}

// Sizes the stream data for uiStreams streams; a new or changed stream count repacks everything.
void PrepareStreams(NiDX9MeshStreamData& kStreams, std::uint32_t uiStreams, std::uint32_t& uiChanges)
{
    if (kStreams.IsValid())
    {
        if (kStreams.GetStreamCount() != uiStreams)
        {
            kStreams.SetStreamCount(uiStreams);
            uiChanges = ALL_ARRAY_CHANGES;
        }
        return;
    }
    kStreams.SetStreamCount(0);
    kStreams.SetStreamCount(uiStreams);
    uiChanges = ALL_ARRAY_CHANGES;
}

bool PackIndices(NiDX9Renderer& kRenderer, NiDX9MeshStreamData& kStreams, const IndexSource& kSource)
{
    NiDX9IndexBufferManager* pkManager = kRenderer.GetIndexBufferManager();
    if (!pkManager)
        return false;
    IDirect3DIndexBuffer9* pkOld = kStreams.GetIndexBuffer();
    std::uint32_t uiSize = kStreams.GetIndexBufferSize();
    const DWORD uiUsage = kStreams.m_bSoftwareVP ? D3DUSAGE_SOFTWAREPROCESSING : 0;
    IDirect3DIndexBuffer9* pkBuffer = pkManager->PackBuffer(kSource.pusIndices, kSource.uiCount, kSource.uiCount, pkOld,
                                                            uiSize, D3DPOOL_MANAGED, uiUsage);
    if (!pkBuffer)
        return false;
    if (pkBuffer != pkOld)
        kStreams.SetIndexBuffer(pkBuffer, uiSize);
    kStreams.m_uiIndexCount = kSource.uiCount;
    return true;
}

// The tail of both packs: the streams readied for the changes since the last pack, the vertices through the
// declaration's streams (or kPackWithoutDeclaration when there is none) unless only the triangles changed, then the
// indices when the triangles or strips changed. False when a stage fails.
template <typename PackWithoutDeclaration>
bool PackChangedStreams(NiDX9Renderer& kRenderer, NiDX9MeshStreamData& kStreams, std::uint32_t uiChanges,
                        NiShaderDeclaration* pkDeclaration, NiGeometryData* pkData, const NiSkinInstance* pkSkin,
                        const NiSkinPartition::Partition* pkPartition, const IndexSource& kIndices,
                        const PackWithoutDeclaration& kPackWithoutDeclaration)
{
    const std::uint32_t uiStreams = StreamCount(pkDeclaration);
    if (uiStreams == 0)
        return false;
    PrepareStreams(kStreams, uiStreams, uiChanges);

    if (uiChanges != TRIANGLES_CHANGED)
    {
        if (pkDeclaration)
        {
            const NiDX9RendererFactories& kHooks = NiDX9Renderer::GetFactories();
            for (std::uint32_t ui = 0; ui < uiStreams; ++ui)
            {
                if (!kHooks.kPackDeclarationStream ||
                    !kHooks.kPackDeclarationStream(kRenderer, pkDeclaration, pkData, pkSkin, pkPartition, uiChanges,
                                                   ui))
                    return false;
            }
        }
        else if (!kPackWithoutDeclaration(uiChanges))
        {
            return false;
        }
    }
    return !(kIndices.pusIndices && kIndices.uiCount && (uiChanges & (TRIANGLES_CHANGED | STRIPS_CHANGED))) ||
           PackIndices(kRenderer, kStreams, kIndices);
}
} // namespace

bool NiDX9Renderer::PackShapeData(NiGeometryData* pkData, const NiSkinInstance* pkSkin,
                                  NiShaderDeclaration* pkDeclaration, bool bForce)
{
    auto* pkStreams = pkData ? static_cast<NiDX9MeshStreamData*>(pkData->GetRendererData()) : nullptr;
    if (!pkStreams || !m_spPacker)
        return false;
    bForce = bForce || PackedForOtherLayout(*this, *pkStreams, pkDeclaration);
    if (pkData->GetConsistency() == NiGeometryData::STATIC && pkStreams->IsValid() && !bForce)
        return true;

    pkStreams->m_uiVertexFlags = NiDX9GeometryGroupBase::ComputeVertexFlags(pkData);
    pkStreams->m_uiVertexCount = pkData->GetVertexCount();
    pkStreams->m_uiActiveVertexCount = pkData->GetActiveVertexCount();
    IndexSource kIndices;
    if (auto* pkShape = NiCastTo<NiTriShapeData>(pkData))
    {
        pkStreams->m_uiTriangleCount = pkShape->GetActiveTriangleCount();
        pkStreams->m_uiActiveTriangleCount = pkStreams->m_uiTriangleCount;
        pkStreams->m_uiStripCount = 1;
        pkStreams->m_pusStripLengths = nullptr;
        pkStreams->m_pusIndices = pkShape->GetTriList();
        // Never more indices than the list holds.
        kIndices.uiCount = std::min<std::uint32_t>(3 * pkStreams->m_uiTriangleCount, pkShape->GetTriListLength());
        kIndices.pusIndices = pkShape->GetTriList();
    }
    else if (auto* pkStrips = NiCastTo<NiTriStripsData>(pkData))
    {
        pkStreams->m_uiTriangleCount = pkStrips->GetActiveTriangleCount();
        pkStreams->m_uiActiveTriangleCount = pkStreams->m_uiTriangleCount;
        pkStreams->m_uiStripCount = pkStrips->GetStripCount();
        pkStreams->m_pusStripLengths = pkStrips->GetStripLengths();
        pkStreams->m_pusIndices = pkStrips->GetStripLists();
        kIndices.uiCount = pkStrips->GetStripLengthSum();
        kIndices.pusIndices = pkStrips->GetStripLists();
    }

    const std::uint32_t uiChanges = ChangesOf(pkData, pkSkin, m_spPacker->GetFrameCount(), bForce);
    if (!PackChangedStreams(*this, *pkStreams, uiChanges, pkDeclaration, pkData, pkSkin, nullptr, kIndices,
                            [&](std::uint32_t uiPackChanges) {
                                return m_spPacker->PackGeometry(pkData, pkSkin, uiPackChanges, pkStreams->GetRange(0));
                            }))
        return false;
    pkData->ClearChanged();
    return true;
}

bool NiDX9Renderer::PackPartitionData(NiGeometryData* pkData, const NiSkinInstance* pkSkin,
                                      const NiSkinPartition::Partition* pkPartition, NiShaderDeclaration* pkDeclaration,
                                      bool bForce)
{
    auto* pkStreams = pkPartition ? static_cast<NiDX9MeshStreamData*>(pkPartition->m_pkBuffData) : nullptr;
    if (!pkData || !pkStreams || !m_spPacker)
        return false;
    bForce = bForce || PackedForOtherLayout(*this, *pkStreams, pkDeclaration);
    if (pkData->GetConsistency() == NiGeometryData::STATIC && pkStreams->IsValid() && !bForce)
        return true;
    // More than four bones per vertex cannot be expressed in a vertex: nothing is packed.
    if (pkPartition->m_usBonesPerVertex > 4)
        return false;

    pkStreams->m_uiVertexFlags = NiDX9GeometryGroupBase::ComputeVertexFlags(pkData);
    pkStreams->m_uiVertexCount = pkPartition->m_usVertices;
    pkStreams->m_uiActiveVertexCount = pkPartition->m_usVertices;
    pkStreams->m_uiTriangleCount = pkPartition->m_usTriangles;
    pkStreams->m_uiActiveTriangleCount = pkPartition->m_usTriangles;
    pkStreams->m_uiStripCount = std::max<std::uint32_t>(pkPartition->m_usStrips, 1);
    pkStreams->m_pusStripLengths = pkPartition->m_usStrips ? pkPartition->m_pusStripLengths : nullptr;
    pkStreams->m_pusIndices = pkPartition->m_pusTriList;
    IndexSource kIndices;
    kIndices.pusIndices = pkPartition->m_pusTriList;
    if (pkPartition->m_usStrips && pkPartition->m_pusStripLengths)
    {
        // The strips' own lengths, so that the buffer holds exactly the indices the draw walks.
        for (std::uint32_t ui = 0; ui < pkPartition->m_usStrips; ++ui)
            kIndices.uiCount += pkPartition->m_pusStripLengths[ui];
    }
    else
    {
        kIndices.uiCount = 3u * pkPartition->m_usTriangles;
    }

    const std::uint32_t uiChanges = ChangesOf(pkData, pkSkin, m_spPacker->GetFrameCount(), bForce);
    return PackChangedStreams(*this, *pkStreams, uiChanges, pkDeclaration, pkData, pkSkin, pkPartition, kIndices,
                              [&](std::uint32_t uiPackChanges)
                              {
                                  return m_spPacker->PackSkinPartition(
                                      pkData, pkSkin, const_cast<NiSkinPartition::Partition*>(pkPartition),
                                      uiPackChanges, pkStreams->GetRange(0));
                              });
}

void NiDX9Renderer::PurgeGeometryData(NiGeometryData* pkData)
{
    if (!pkData || !pkData->GetRendererData())
        return;
    // Queued packs of the data go first, so that no flush touches it once it is gone.
    RemovePrecacheEntries(pkData->GetRendererData());
    if (m_pkGroupRegistry)
        m_pkGroupRegistry->RemoveGeometry(pkData, nullptr);
}

void NiDX9Renderer::PurgeSkinPartitionRendererData(NiSkinPartition* pkPartition)
{
    if (!pkPartition)
        return;
    for (std::uint32_t ui = 0; ui < pkPartition->GetPartitionCount(); ++ui)
    {
        NiSkinPartition::Partition& kPartition = pkPartition->GetPartitions()[ui];
        auto* pkStreams = static_cast<NiDX9MeshStreamData*>(kPartition.m_pkBuffData);
        RemovePrecacheEntries(pkStreams);
        if (pkStreams && pkStreams->m_pkGroup)
            pkStreams->m_pkGroup->RemovePartition(&kPartition);
    }
}

void NiDX9Renderer::PurgeSkinInstance(NiSkinInstance* pkSkinInstance)
{
    if (!pkSkinInstance)
        return;
    NiEngineAlignedFree(pkSkinInstance->m_pvRendererBuffer);
    NiEngineAlignedFree(pkSkinInstance->m_pvRendererBuffer2);
    pkSkinInstance->m_pvRendererBuffer = nullptr;
    pkSkinInstance->m_pvRendererBuffer2 = nullptr;
    pkSkinInstance->m_uiRendererBufferSize = 0;
}

void NiDX9CreateErrorShader(NiDX9Renderer& kRenderer)
{
    NiRefPtr<NiDX9ErrorShader> spShader = new NiDX9ErrorShader;
    spShader->Initialize();
    kRenderer.SetErrorShader(spShader);
}

void NiDX9InstallDrawFactories(NiDX9RendererFactories& kFactories)
{
    kFactories.kCreateErrorShader = &NiDX9CreateErrorShader;
    kFactories.kPackShapeData = [](NiDX9Renderer& kRenderer, NiGeometryData* pkData, const NiSkinInstance* pkSkin,
                                   NiShaderDeclaration* pkDeclaration, bool bForce)
    { return kRenderer.PackShapeData(pkData, pkSkin, pkDeclaration, bForce); };
    kFactories.kPackPartitionData = [](NiDX9Renderer& kRenderer, NiGeometryData* pkData, const NiSkinInstance* pkSkin,
                                       const NiSkinPartition::Partition* pkPartition,
                                       NiShaderDeclaration* pkDeclaration, bool bForce)
    { return kRenderer.PackPartitionData(pkData, pkSkin, pkPartition, pkDeclaration, bForce); };
    // The fixed-function path loads the bones as world matrices: Direct3D row form.
    kFactories.kCalculateBoneMatrices = [](NiDX9Renderer& kRenderer, const NiSkinInstance* pkSkin,
                                           const NiSpatialTransform& kWorld, std::uint32_t& uiCount) -> const D3DMATRIX*
    {
        const float* pfMatrices =
            kRenderer.CalculateBoneMatrices(const_cast<NiSkinInstance*>(pkSkin), kWorld, false, 4, false);
        uiCount = pfMatrices ? pkSkin->m_auiRendererCounts[0] : 0;
        return reinterpret_cast<const D3DMATRIX*>(pfMatrices);
    };
}
