/*
 * Keeps the list of geometry groups and routes objects into and out of them. Adding needs the
 * target group from the caller; removing finds the group through the m_pkGroup pointer in the
 * object's stream data. Skinned geometry is handled partition by partition, other geometry through
 * the renderer data of its NiGeometryData. After a removal the group's object count decides
 * whether ReleaseBuffers is called, and the same count decides whether DestroyGroup may delete a
 * group.
 */
#include "NiDX9GeometryGroupRegistry.h"

#include <algorithm>

#include <d3d9.h>

#include "NiDX9MeshStreamData.h"
#include "NiDX9PrivateGeometryGroup.h"
#include "NiDX9SharedGeometryGroup.h"
#include "NiDX9StreamingGeometryGroup.h"
#include "NiGeometry.h"
#include "NiScreenTexture.h"
#include "NiSkinInstance.h"
#include "NiSkinPartition.h"

// Takes a reference to the device; the packer is merely stored and is not deleted by the
// destructor.
NiDX9GeometryGroupRegistry::NiDX9GeometryGroupRegistry(IDirect3DDevice9* pkDevice, NiDX9VertexBufferPacker* pkPacker)
    : m_pkDevice(pkDevice), m_pkPacker(pkPacker)
{
    if (m_pkDevice)
        m_pkDevice->AddRef();
}

NiDX9GeometryGroupRegistry::~NiDX9GeometryGroupRegistry()
{
    for (NiDX9GeometryGroupBase* pkGroup : m_kGroups)
        delete pkGroup;
    if (m_pkDevice)
        m_pkDevice->Release();
}

// GROUP_UNSHARED makes a new group on every call. The static and dynamic kinds reuse the existing
// instance when there is one, so two calls can return the same pointer.
NiGeometryGroup* NiDX9GeometryGroupRegistry::CreateGroup(std::uint32_t uiKind)
{
    NiDX9GeometryGroupBase* pkGroup = nullptr;
    switch (uiKind)
    {
    case GROUP_UNSHARED:
        pkGroup = new NiDX9SharedGeometryGroup(m_pkDevice);
        break;
    case GROUP_STATIC:
        pkGroup = NiDX9PrivateGeometryGroup::GetInstance();
        if (!pkGroup)
            pkGroup = new NiDX9PrivateGeometryGroup(m_pkDevice);
        break;
    case GROUP_DYNAMIC:
        pkGroup = NiDX9StreamingGeometryGroup::GetInstance();
        if (!pkGroup)
            pkGroup = new NiDX9StreamingGeometryGroup(m_pkDevice);
        break;
    default:
        return nullptr;
    }
    // A reused instance may already be listed. A second entry would make the destructor delete the
    // same group twice.
    if (std::find(m_kGroups.begin(), m_kGroups.end(), pkGroup) == m_kGroups.end())
        m_kGroups.push_back(pkGroup);
    return pkGroup;
}

bool NiDX9GeometryGroupRegistry::DestroyGroup(NiGeometryGroup* pkGroup)
{
    // Searching the list first means that a pointer this registry does not hold is refused without
    // being dereferenced.
    auto kFound = std::find(m_kGroups.begin(), m_kGroups.end(), pkGroup);
    if (!pkGroup || kFound == m_kGroups.end() || (*kFound)->GetObjectCount() != 0)
        return false;
    // The pointer is saved because the slot is overwritten next. The last group moves into the
    // gap, so {A, B, C} without A becomes {C, B}; the order of the list carries no meaning.
    NiDX9GeometryGroupBase* pkBase = *kFound;
    *kFound = m_kGroups.back();
    m_kGroups.pop_back();
    delete pkBase;
    return true;
}

bool NiDX9GeometryGroupRegistry::IsGroupEmpty(NiGeometryGroup* pkGroup) const
{
    // A null group counts as empty.
    return !pkGroup || static_cast<NiDX9GeometryGroupBase*>(pkGroup)->GetObjectCount() == 0;
}

bool NiDX9GeometryGroupRegistry::AddScreenTexture(NiGeometryGroup* pkGroup, NiScreenTexture* pkScreenTexture)
{
    // Stricter than the group's own AddScreenTexture, which answers true for a texture that
    // already has stream data; here that case is false.
    if (!pkGroup || !pkScreenTexture || pkScreenTexture->GetRendererData())
        return false;
    return static_cast<NiDX9GeometryGroupBase*>(pkGroup)->AddScreenTexture(pkScreenTexture);
}

bool NiDX9GeometryGroupRegistry::AddGeometry(NiGeometryGroup* pkGroup, NiGeometryData* pkData,
                                             NiSkinInstance* pkSkinInstance, bool bPartitions)
{
    if (!pkGroup || !pkData)
        return false;
    auto* pkBase = static_cast<NiDX9GeometryGroupBase*>(pkGroup);
    NiSkinPartition* pkSkinPartition = pkSkinInstance ? pkSkinInstance->GetSkinPartition() : nullptr;
    if (bPartitions && pkSkinPartition && pkSkinPartition->GetPartitionCount() > 0)
    {
        NiSkinPartition::Partition* pkPartitions = pkSkinPartition->GetPartitions();
        // The first partition stands for the whole skin. If a later partition already has stream
        // data, the base class AddGeometry leaves it as it is.
        if (pkPartitions[0].m_pkBuffData)
            return false;
        for (std::uint32_t ui = 0; ui < pkSkinPartition->GetPartitionCount(); ++ui)
            pkBase->AddGeometry(pkData, pkSkinInstance, &pkPartitions[ui]);
        return true;
    }
    if (pkData->GetRendererData())
        return false;
    return pkBase->AddGeometry(pkData, pkSkinInstance, nullptr);
}

bool NiDX9GeometryGroupRegistry::AddObjectToGroup(NiGeometryGroup* pkGroup, NiGeometry* pkGeometry)
{
    if (!pkGeometry)
        return false;
    // Having a skin instance only requests the partition path; AddGeometry falls back to the
    // geometry data when there is no skin partition or it has no partitions.
    return AddGeometry(pkGroup, pkGeometry->GetModelData(), pkGeometry->GetSkinInstance(),
                       pkGeometry->GetSkinInstance() != nullptr);
}

bool NiDX9GeometryGroupRegistry::AddGeometryDataToGroup(NiGeometryGroup* pkGroup, NiGeometryData* pkData,
                                                        NiSkinInstance* pkSkinInstance)
{
    return AddGeometry(pkGroup, pkData, pkSkinInstance, pkSkinInstance != nullptr);
}

bool NiDX9GeometryGroupRegistry::RemoveObjectFromGroup(NiGeometryData* pkData)
{
    // Without a skin instance only the stream data held by the geometry data itself is removed;
    // stream data of skin partitions stays.
    return RemoveGeometry(pkData, nullptr);
}

bool NiDX9GeometryGroupRegistry::RemoveScreenTexture(NiScreenTexture* pkScreenTexture)
{
    auto* pkData = pkScreenTexture ? static_cast<NiDX9MeshStreamData*>(pkScreenTexture->GetRendererData()) : nullptr;
    if (!pkData)
        return false;
    // The group is read before the removal, because RemoveScreenTexture deletes pkData. It is null
    // when the group has detached its members.
    NiDX9GeometryGroupBase* pkGroup = pkData->m_pkGroup;
    if (!pkGroup)
        return true;
    pkGroup->RemoveScreenTexture(pkScreenTexture);
    if (pkGroup->GetObjectCount() == 0)
        pkGroup->ReleaseBuffers();
    return true;
}

bool NiDX9GeometryGroupRegistry::RemoveGeometry(NiGeometryData* pkData, NiSkinInstance* pkSkinInstance)
{
    NiSkinPartition* pkSkinPartition = pkSkinInstance ? pkSkinInstance->GetSkinPartition() : nullptr;
    if (pkSkinPartition && pkSkinPartition->GetPartitionCount() > 0)
    {
        NiSkinPartition::Partition* pkPartitions = pkSkinPartition->GetPartitions();
        auto* pkFirst = static_cast<NiDX9MeshStreamData*>(pkPartitions[0].m_pkBuffData);
        // Remembered before the loop, which deletes the first partition's stream data and with it
        // the link to the group.
        NiDX9GeometryGroupBase* pkFirstGroup = pkFirst ? pkFirst->m_pkGroup : nullptr;
        bool bRemoved = false;
        for (std::uint32_t ui = 0; ui < pkSkinPartition->GetPartitionCount(); ++ui)
        {
            auto* pkStream = static_cast<NiDX9MeshStreamData*>(pkPartitions[ui].m_pkBuffData);
            // Partitions without stream data or with a detached group are skipped, and the result
            // is true if at least one partition was removed.
            if (pkStream && pkStream->m_pkGroup)
            {
                pkStream->m_pkGroup->RemovePartition(&pkPartitions[ui]);
                bRemoved = true;
            }
        }
        // Tested after the loop, so buffers are released once at the end and not between
        // partitions.
        if (pkFirstGroup && pkFirstGroup->GetObjectCount() == 0)
            pkFirstGroup->ReleaseBuffers();
        return bRemoved;
    }
    auto* pkStream = pkData ? static_cast<NiDX9MeshStreamData*>(pkData->GetRendererData()) : nullptr;
    if (!pkStream || !pkStream->m_pkGroup)
        return false;
    // Saved first for the same reason as above: pkStream is gone once RemoveGeometry returns.
    NiDX9GeometryGroupBase* pkGroup = pkStream->m_pkGroup;
    pkGroup->RemoveGeometry(pkData);
    if (pkGroup->GetObjectCount() == 0)
        pkGroup->ReleaseBuffers();
    return true;
}
