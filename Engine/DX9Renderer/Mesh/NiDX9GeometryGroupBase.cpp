/*
 * Creates and deletes the NiDX9MeshStreamData attached to a geometry data, a skin partition or a
 * screen texture. The Add methods obtain it from NewStreamData, which links it to this group, and
 * store the pointer in the object; the Remove methods clear that pointer and finish in
 * DeleteStreamData. No vertex memory is reserved here, since ranges are the business of the
 * derived groups through AllocateRange and FreeRange. m_kMembers and m_uiObjectCount describe the
 * same set of objects and must change together.
 */
#include "NiDX9GeometryGroupBase.h"

#include <algorithm>

#include <d3d9.h>

#include "NiD3DPassLimits.h"
#include "NiDX9MeshStreamData.h"
#include "NiGeometryData.h"
#include "NiScreenTexture.h"
#include "NiTriStripsData.h"

NiDX9GeometryGroupBase::NiDX9GeometryGroupBase(IDirect3DDevice9* pkDevice) : m_pkDevice(pkDevice)
{
    if (m_pkDevice)
        m_pkDevice->AddRef();
}

NiDX9GeometryGroupBase::~NiDX9GeometryGroupBase()
{
    if (m_pkDevice)
        m_pkDevice->Release();
}

std::uint32_t NiDX9GeometryGroupBase::ComputeVertexFlags(const NiGeometryData* pkData)
{
    std::uint32_t uiFlags = 0;
    if (pkData->GetColors())
        uiFlags |= NiDX9MeshStreamData::VF_COLORS;
    if (pkData->GetNormals())
    {
        uiFlags |= NiDX9MeshStreamData::VF_NORMALS;
        // Binormals and tangents are flagged only inside the normals branch, so data without
        // normals never carries them.
        if (pkData->GetNormalBinormalTangentMethod() > 15)
            uiFlags |= NiDX9MeshStreamData::VF_BINORMALS_TANGENTS;
    }
    // The capped set count is stored above the flag bits. Normals with two texture sets, for
    // example, give 0x00800000 | (2 << 24) = 0x02800000.
    const std::uint32_t uiSets =
        std::min<std::uint32_t>(pkData->GetTextureSets(), NiD3DPassLimits::GetMaxTextureBlendStages());
    return uiFlags | (uiSets << NiDX9MeshStreamData::VF_TEXTURE_SET_SHIFT);
}

NiDX9MeshStreamData* NiDX9GeometryGroupBase::NewStreamData(std::uint32_t uiPrimitiveType, std::uint32_t uiVertexFlags)
{
    auto* pkData = new NiDX9MeshStreamData;
    pkData->m_uiPrimitiveType = uiPrimitiveType;
    pkData->m_uiVertexFlags = uiVertexFlags;
    pkData->m_pkGroup = this;
    m_kMembers.insert(pkData);
    m_uiObjectCount.fetch_add(1);
    return pkData;
}

// FreeRange is pure virtual in this class, so this has to run in the derived destructor, while the
// override still exists. The stream data objects survive; with a null m_pkGroup their own
// destructor later skips FreeRange.
void NiDX9GeometryGroupBase::DetachMembers()
{
    for (NiDX9MeshStreamData* pkData : m_kMembers)
    {
        for (std::uint32_t ui = 0; ui < pkData->GetStreamCount(); ++ui)
            FreeRange(pkData, ui);
        pkData->m_pkGroup = nullptr;
    }
    m_kMembers.clear();
    m_uiObjectCount = 0;
}

void NiDX9GeometryGroupBase::DeleteStreamData(NiDX9MeshStreamData* pkData)
{
    // The stream data must belong to this group, because the count drops whether or not erase
    // finds the pointer.
    m_kMembers.erase(pkData);
    m_uiObjectCount.fetch_sub(1);
    // The destructor frees each stream's range through this group and releases the index buffer.
    delete pkData;
}

bool NiDX9GeometryGroupBase::AddScreenTexture(NiScreenTexture* pkScreenTexture)
{
    if (!pkScreenTexture)
        return false;
    // A texture that already has stream data keeps it, and the answer is still true.
    if (!pkScreenTexture->GetRendererData())
        pkScreenTexture->SetRendererData(
            NewStreamData(NiDX9MeshStreamData::PRIMITIVE_TRIANGLE_LIST,
                          NiDX9MeshStreamData::VF_COLORS | (1u << NiDX9MeshStreamData::VF_TEXTURE_SET_SHIFT)));
    return true;
}

bool NiDX9GeometryGroupBase::AddGeometry(NiGeometryData* pkData, NiSkinInstance*,
                                         NiSkinPartition::Partition* pkPartition)
{
    if (!pkData)
        return false;
    if (pkPartition)
    {
        // Each partition gets its own stream data, while the vertex flags come from the geometry
        // data that the partitions share. The renderer data of pkData itself is not touched on
        // this path.
        if (!pkPartition->m_pkBuffData)
            pkPartition->m_pkBuffData =
                NewStreamData(pkPartition->m_usStrips ? NiDX9MeshStreamData::PRIMITIVE_TRIANGLE_STRIP
                                                      : NiDX9MeshStreamData::PRIMITIVE_TRIANGLE_LIST,
                              ComputeVertexFlags(pkData));
        return true;
    }
    if (!pkData->GetRendererData())
    {
        const bool bStrips = NiIsKindOf(NiTriStripsData::ms_kTypeRecord, pkData);
        pkData->SetRendererData(NewStreamData(bStrips ? NiDX9MeshStreamData::PRIMITIVE_TRIANGLE_STRIP
                                                      : NiDX9MeshStreamData::PRIMITIVE_TRIANGLE_LIST,
                                              ComputeVertexFlags(pkData)));
    }
    return true;
}

void NiDX9GeometryGroupBase::RemoveScreenTexture(NiScreenTexture* pkScreenTexture)
{
    auto* pkData = pkScreenTexture ? static_cast<NiDX9MeshStreamData*>(pkScreenTexture->GetRendererData()) : nullptr;
    if (!pkData)
        return;
    pkScreenTexture->SetRendererData(nullptr);
    DeleteStreamData(pkData);
}

void NiDX9GeometryGroupBase::RemovePartition(NiSkinPartition::Partition* pkPartition)
{
    auto* pkData = pkPartition ? static_cast<NiDX9MeshStreamData*>(pkPartition->m_pkBuffData) : nullptr;
    if (!pkData)
        return;
    pkPartition->m_pkBuffData = nullptr;
    DeleteStreamData(pkData);
}

void NiDX9GeometryGroupBase::RemoveGeometry(NiGeometryData* pkGeometry)
{
    auto* pkData = pkGeometry ? static_cast<NiDX9MeshStreamData*>(pkGeometry->GetRendererData()) : nullptr;
    if (!pkData)
        return;
    // The pointer is cleared before the delete so that the geometry never refers to freed stream
    // data.
    pkGeometry->SetRendererData(nullptr);
    DeleteStreamData(pkData);
}
