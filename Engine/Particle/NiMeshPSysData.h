// NiMeshPSysData and NiPSysMeshPool: particle data whose particles are drawn as copies of scene objects.
//
// Child i of the particle-mesh node is the object drawn for particle slot i; killing a particle moves the last live
// particle's mesh into the hole and gives the killed one back to the pool of its generation, where the mesh update
// modifier takes meshes from before it clones a new one. The data owns the node and the pools (each pool holds its
// meshes by reference). Main thread. Pools hold at most 65535 meshes; a file with a larger pool fails its load.
#pragma once

#include "NiNode.h"
#include "NiPSysData.h"
#include "NiRefPtr.h"

#include <cstdint>
#include <vector>

class NiPSysMeshPool
{
public:
    explicit NiPSysMeshPool(std::uint16_t usCapacity) : m_usCapacity(usCapacity) {}
    std::uint16_t GetCapacity() const { return m_usCapacity; }
    std::uint16_t GetCount() const { return static_cast<std::uint16_t>(m_kMeshes.size()); }
    bool IsFull() const { return m_kMeshes.size() >= m_usCapacity; }
    // A full pool drops the mesh (its reference is released).
    void Push(NiAVObject* pkMesh)
    {
        if (!IsFull() && pkMesh)
            m_kMeshes.emplace_back(pkMesh);
    }
    // The last mesh pushed, or null when empty.
    NiRefPtr<NiAVObject> Pop()
    {
        if (m_kMeshes.empty())
            return NiRefPtr<NiAVObject>();
        NiRefPtr<NiAVObject> spMesh = m_kMeshes.back();
        m_kMeshes.pop_back();
        return spMesh;
    }
    const std::vector<NiRefPtr<NiAVObject>>& GetMeshes() const { return m_kMeshes; }
    void Clear() { m_kMeshes.clear(); }

private:
    std::uint16_t m_usCapacity;
    std::vector<NiRefPtr<NiAVObject>> m_kMeshes;
};

class NiMeshPSysData : public NiPSysData
{
    NiDeclareTypeRecord(NiMeshPSysData, NiPSysData)

public:
    NiMeshPSysData();
    // usSlots slots (see NiPSysData) and an empty particle-mesh node.
    NiMeshPSysData(std::uint16_t usSlots, std::uint32_t uiArrays, std::uint32_t uiDefaultPoolSize = 0);
    ~NiMeshPSysData() override;

    NiNode* GetParticleMeshes() const { return m_spParticleMeshes; }
    void SetParticleMeshes(NiNode* pkNode) { m_spParticleMeshes = pkNode; }
    bool GetFillPoolsOnLoad() const { return m_bFillPoolsOnLoad; }
    void SetFillPoolsOnLoad(bool bFill) { m_bFillPoolsOnLoad = bFill; }
    std::uint32_t GetDefaultPoolSize() const { return m_uiDefaultPoolSize; }
    std::uint32_t GetPoolCount() const { return static_cast<std::uint32_t>(m_kMeshPools.size()); }
    // Pool i, or null (none there).
    NiPSysMeshPool* GetPool(std::uint32_t uiIndex) const;

    // Detaches the meshes of the slots from usActive on, then the count becomes min(slots, usActive).
    void SetActiveVertexCount(std::uint16_t usActive) override;
    void KillParticle(std::uint16_t usIndex) override;
    void CommitPendingParticles() override;

    // Pushes the mesh onto the pool of the generation when there is one with room; otherwise it is released.
    void ReturnMesh(std::uint16_t usGeneration, NiAVObject* pkMesh);
    // A pooled mesh of the generation, or null.
    NiRefPtr<NiAVObject> TakeMesh(std::uint16_t usGeneration);
    // Fewer pools delete pools from the end; more append empty pools of the default size.
    void SetPoolCount(std::uint32_t uiCount);
    // Fills the pool with independent clones of the mesh, up to its capacity and never beyond the slot count.
    void FillPool(std::uint32_t uiPool, NiAVObject* pkMesh);

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
    void VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const override;
    void DropHeldLinks() override;

    static constexpr std::uint32_t POOLS_VERSION = 0x0A010001; // 10.1.0.1

private:
    void DeletePools();

    NiRefPtr<NiNode> m_spParticleMeshes;
    bool m_bFillPoolsOnLoad;
    std::uint32_t m_uiDefaultPoolSize;
    std::vector<NiPSysMeshPool*> m_kMeshPools;
};
