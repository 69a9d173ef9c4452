/*
 * Gives each particle slot a scene object and keeps spare objects in pools indexed by generation.
 * The child index in the mesh node is the particle index, so the methods that kill particles or
 * cut the active count change the node along with the base arrays. A killed particle's object goes
 * through ReturnMesh to its generation's pool, and TakeMesh hands it out again. The node may be
 * null, and so may a pool entry, so the methods test for both. Streams carry pool capacities but
 * not the pooled objects.
 */
#include "NiMeshPSysData.h"

#include "NiCloningProcess.h"
#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

#include <algorithm>

NiMeshPSysData::NiMeshPSysData() : m_bFillPoolsOnLoad(false), m_uiDefaultPoolSize(0) {}

NiMeshPSysData::NiMeshPSysData(std::uint16_t usSlots, std::uint32_t uiArrays, std::uint32_t uiDefaultPoolSize)
    : NiPSysData(usSlots, uiArrays), m_spParticleMeshes(new NiNode), m_bFillPoolsOnLoad(false),
      m_uiDefaultPoolSize(uiDefaultPoolSize)
{
}

NiMeshPSysData::~NiMeshPSysData()
{
    DeletePools();
}

void NiMeshPSysData::DeletePools()
{
    // The vector owns its pools through raw pointers, and null entries pass through delete
    // harmlessly. Clearing it afterwards lets DropHeldLinks and later the destructor both call
    // this without deleting a pool twice.
    for (NiPSysMeshPool* pkPool : m_kMeshPools)
        delete pkPool;
    m_kMeshPools.clear();
}

NiPSysMeshPool* NiMeshPSysData::GetPool(std::uint32_t uiIndex) const
{
    return uiIndex < m_kMeshPools.size() ? m_kMeshPools[uiIndex] : nullptr;
}

void NiMeshPSysData::SetActiveVertexCount(std::uint16_t usActive)
{
    // Runs before the base call because the loop's end is the old active count. Going from 10 to 7
    // empties slots 7, 8 and 9; a larger count detaches nothing. The detached meshes are not
    // offered to a pool.
    for (std::uint32_t i = usActive; m_spParticleMeshes && i < GetActiveVertexCount(); i++)
        m_spParticleMeshes->SetAt(i, nullptr);
    NiPSysData::SetActiveVertexCount(usActive);
}

void NiMeshPSysData::KillParticle(std::uint16_t usIndex)
{
    if (usIndex >= GetActiveVertexCount())
        return;
    // Generation and last index are read before the base kill, which changes the particle records
    // and the active count.
    const std::uint16_t usGeneration = m_pkParticleInfo ? m_pkParticleInfo[usIndex].m_usSpawnGen : 0;
    const std::uint16_t usLast = static_cast<std::uint16_t>(GetActiveVertexCount() - 1);
    NiPSysData::KillParticle(usIndex);
    if (!m_spParticleMeshes)
        return;
    NiRefPtr<NiAVObject> spKilled;
    if (usIndex == usLast)
    {
        spKilled = m_spParticleMeshes->SetAt(usIndex, nullptr);
    }
    else
    {
        // SetAt hands back the previous child, so the last mesh leaves its slot before it enters
        // the hole and never sits in two slots. With 5 active, killing 1 moves mesh 4 to slot 1,
        // empties slot 4 and leaves old mesh 1 in spKilled.
        NiRefPtr<NiAVObject> spMoved = m_spParticleMeshes->SetAt(usLast, nullptr);
        spKilled = m_spParticleMeshes->SetAt(usIndex, spMoved);
    }
    if (spKilled)
        ReturnMesh(usGeneration, spKilled);
}

void NiMeshPSysData::CommitPendingParticles()
{
    if (m_spParticleMeshes)
    {
        // Summed in 32 bits: base 65000 plus 1000 added is 66000, where a 16-bit sum would wrap to
        // 464 and skip the new meshes. The range is walked before the base commit, while it still
        // describes the pending particles.
        const std::uint32_t uiEnd = std::uint32_t(m_usAddedParticlesBase) + m_usNumAddedParticles;
        for (std::uint32_t i = m_usAddedParticlesBase; i < uiEnd && i < m_spParticleMeshes->GetArrayCount(); i++)
        {
            if (NiAVObject* pkMesh = m_spParticleMeshes->GetAt(i))
                pkMesh->SetAppCulled(false);
        }
    }
    NiPSysData::CommitPendingParticles();
}

void NiMeshPSysData::ReturnMesh(std::uint16_t usGeneration, NiAVObject* pkMesh)
{
    // Held here: a mesh no pool takes is released on the way out.
    NiRefPtr<NiAVObject> spMesh = pkMesh;
    NiPSysMeshPool* pkPool = GetPool(usGeneration);
    if (pkPool && !pkPool->IsFull())
        pkPool->Push(pkMesh);
}

NiRefPtr<NiAVObject> NiMeshPSysData::TakeMesh(std::uint16_t usGeneration)
{
    // Ownership passes to the caller. Null means the generation has no pool or its pool is empty.
    NiPSysMeshPool* pkPool = GetPool(usGeneration);
    return pkPool ? pkPool->Pop() : NiRefPtr<NiAVObject>();
}

void NiMeshPSysData::SetPoolCount(std::uint32_t uiCount)
{
    // Deleting a pool also releases the references to the meshes it holds. Pools that stay keep
    // their capacity and contents.
    while (m_kMeshPools.size() > uiCount)
    {
        delete m_kMeshPools.back();
        m_kMeshPools.pop_back();
    }
    // Clamped because capacities are 16 bits wide: a default of 70000 gives 65535, where a plain
    // cast would give 4464.
    const auto usCapacity = static_cast<std::uint16_t>(std::min<std::uint32_t>(m_uiDefaultPoolSize, 0xFFFF));
    while (m_kMeshPools.size() < uiCount)
        m_kMeshPools.push_back(new NiPSysMeshPool(usCapacity));
}

void NiMeshPSysData::FillPool(std::uint32_t uiPool, NiAVObject* pkMesh)
{
    NiPSysMeshPool* pkPool = GetPool(uiPool);
    if (!pkPool || !pkMesh)
        return;
    // A pool never serves more particles than the data has slots.
    const std::uint32_t uiFill = std::min<std::uint32_t>(pkPool->GetCapacity(), m_usVertices);
    // Old contents are dropped first, so the pool is refilled rather than topped up. Capacity 50
    // with 20 slots ends with 20 clones.
    pkPool->Clear();
    for (std::uint32_t i = 0; i < uiFill; i++)
    {
        NiRefPtr<NiObject> spClone = pkMesh->Clone();
        pkPool->Push(NiCastTo<NiAVObject>(spClone.Get()));
    }
}

NiObject* NiMeshPSysData::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiMeshPSysData;
    CopyMembers(pkClone, kCloning);
    if (m_spParticleMeshes)
        pkClone->m_spParticleMeshes = static_cast<NiNode*>(m_spParticleMeshes->CloneOnce(kCloning));
    pkClone->m_bFillPoolsOnLoad = m_bFillPoolsOnLoad;
    return pkClone;
}

void NiMeshPSysData::ReadFromStream(NiObjectStream& kStream)
{
    NiPSysData::ReadFromStream(kStream);
    if (kStream.IsMalformed())
        return;
    if (kStream.GetFileVersion() >= POOLS_VERSION)
    {
        kStream.ReadValue(m_uiDefaultPoolSize);
        kStream.ReadBool(m_bFillPoolsOnLoad);
        std::uint32_t uiPools = 0;
        kStream.ReadValue(uiPools);
        // Each pool takes 4 bytes of input, so an impossible count is rejected before the loop
        // allocates anything. The product is 64-bit because 0x40000000 pools times 4 would wrap to
        // 0 in 32 bits.
        if (!kStream.CheckInputHolds(std::uint64_t(uiPools) * 4))
            return;
        for (std::uint32_t i = 0; i < uiPools; i++)
        {
            std::uint32_t uiCapacity = 0;
            kStream.ReadValue(uiCapacity);
            if (uiCapacity > 0xFFFF)
            {
                kStream.SetMalformed();
                return;
            }
            // Capacity 0 becomes a null entry instead of being left out, so later pools keep their
            // generation index. Capacities 10, 0, 5 leave pool 1 null and pool 2 with room for 5.
            m_kMeshPools.push_back(uiCapacity ? new NiPSysMeshPool(static_cast<std::uint16_t>(uiCapacity)) : nullptr);
        }
    }
    else
    {
        // Files before POOLS_VERSION carry no pool data and get one pool as large as the slot
        // count. The size must be set first, since SetPoolCount reads it.
        m_uiDefaultPoolSize = m_usVertices;
        SetPoolCount(1);
    }
    kStream.ReadLinkId();
}

void NiMeshPSysData::ResolveLinks(NiObjectStream& kStream)
{
    NiPSysData::ResolveLinks(kStream);
    // Links are taken in the order ReadFromStream read their ids, so the base class resolves its
    // own first.
    m_spParticleMeshes = kStream.GetNextLinkedObjectAs<NiNode>();
}

bool NiMeshPSysData::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiPSysData::RegisterWithStream(kStream))
        return false;
    if (m_spParticleMeshes)
        m_spParticleMeshes->RegisterWithStream(kStream);
    return true;
}

void NiMeshPSysData::WriteToStream(NiObjectStream& kStream)
{
    NiPSysData::WriteToStream(kStream);
    kStream.WriteValue(m_uiDefaultPoolSize);
    kStream.WriteBool(m_bFillPoolsOnLoad);
    kStream.WriteValue(static_cast<std::uint32_t>(m_kMeshPools.size()));
    // Must mirror ReadFromStream field by field. A null pool is written as 0 and is read back as
    // null.
    for (NiPSysMeshPool* pkPool : m_kMeshPools)
        kStream.WriteValue(std::uint32_t(pkPool ? pkPool->GetCapacity() : 0));
    kStream.WriteLinkId(m_spParticleMeshes);
}

bool NiMeshPSysData::EqualsObject(const NiObject* pkObject) const
{
    if (!NiPSysData::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiMeshPSysData*>(pkObject);
    // The negations compare only whether each node is null; one null and one set means unequal.
    // Two nulls pass the next line as equal.
    if (!m_spParticleMeshes != !pkOther->m_spParticleMeshes)
        return false;
    return !m_spParticleMeshes || m_spParticleMeshes->EqualsObject(pkOther->m_spParticleMeshes);
}

void NiMeshPSysData::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiPSysData::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiMeshPSysData"));
    pkStrings->Add(NiDebugBoolLine("m_bFillPoolsOnLoad", m_bFillPoolsOnLoad));
    pkStrings->Add(NiDebugUIntLine("m_uiDefaultPoolSize", m_uiDefaultPoolSize));
    pkStrings->Add(NiDebugUIntLine("Pools", static_cast<std::uint32_t>(m_kMeshPools.size())));
}

void NiMeshPSysData::VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const
{
    NiPSysData::VisitHeldLinks(kVisitor);
    if (m_spParticleMeshes)
        kVisitor.Visit(m_spParticleMeshes);
}

void NiMeshPSysData::DropHeldLinks()
{
    NiPSysData::DropHeldLinks();
    m_spParticleMeshes = nullptr;
    DeletePools();
}
