// NiPSysMeshEmitter: an emitter that places particles on the vertices, edges or faces of geometry objects, skinned
// or not, and NiPSysSkinCache, the skin partition a skinned source mesh is emitted from.
//
// Each particle picks one source mesh, then a vertex, a triangle or an edge of it (rand decides, in a fixed order),
// takes the position and optionally the normal in the mesh's model space (skinned meshes deform the partition's
// vertices by their bones first) and carries both into the system's simulation space. Adding a mesh keeps its data
// readable on the CPU side. A mesh emitter holds its meshes by reference.
// Main thread. A mesh, triangle or partition index the geometry cannot back leaves the particle where it was.
#pragma once

#include "NiGeometry.h"
#include "NiPSysEmitter.h"
#include "NiRefPtr.h"
#include "NiSkinPartition.h"

#include <cstdint>
#include <vector>

class NiPSysSkinCache : public NiRefCountedBase
{
public:
    NiPSysSkinCache() = default;
    explicit NiPSysSkinCache(NiSkinPartition* pkPartition) : m_spPartition(pkPartition) {}
    NiSkinPartition* GetPartition() const { return m_spPartition; }
    void SetPartition(NiSkinPartition* pkPartition) { m_spPartition = pkPartition; }

private:
    NiRefPtr<NiSkinPartition> m_spPartition;
};

class NiPSysMeshEmitter : public NiPSysEmitter
{
    NiDeclareTypeRecord(NiPSysMeshEmitter, NiPSysEmitter)

public:
    enum InitVelocityType : std::uint32_t
    {
        NI_VELOCITY_USE_NORMALS = 0,
        NI_VELOCITY_USE_RANDOM = 1,
        NI_VELOCITY_USE_DIRECTION = 2
    };
    enum EmissionType : std::uint32_t
    {
        NI_EMIT_FROM_VERTICES = 0,
        NI_EMIT_FROM_FACE_CENTER = 1,
        NI_EMIT_FROM_EDGE_CENTER = 2,
        NI_EMIT_FROM_FACE_SURFACE = 3,
        NI_EMIT_FROM_EDGE_SURFACE = 4
    };

    NiPSysMeshEmitter();
    NiPSysMeshEmitter(const char* pcName, std::uint32_t uiOrder);
    ~NiPSysMeshEmitter() override;

    // Null is ignored. The mesh takes the first empty slot (else is appended) with a skin cache of its skin's
    // partition (or an empty one); its data keeps its arrays for the CPU (keep flags 0x33).
    void AddSourceMesh(NiGeometry* pkMesh);
    std::uint32_t GetSourceMeshCount() const { return static_cast<std::uint32_t>(m_kSourceMeshes.size()); }
    NiGeometry* GetSourceMesh(std::uint32_t uiIndex) const;
    NiPSysSkinCache* GetSkinCache(std::uint32_t uiIndex) const;

    void PlaceParticle(NiVector3& kPosition, NiVector3& kVelocity) override;

    std::uint32_t m_eInitVelocityType;
    std::uint32_t m_eEmissionType;
    NiVector3 m_kEmissionAxis;

    // The engine's approximate square root of a unit value (one Newton step from the bit-trick estimate).
    static float FastSqrt(float fValue);

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void FinishClone(NiCloningProcess& kCloning) override;
    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
    void VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const override;
    void DropHeldLinks() override;

private:
    // Position and normal (model space) of the chosen element; false when the geometry yields nothing.
    bool EmitUnskinned(NiGeometry* pkMesh, NiVector3& kPoint, NiVector3& kNormal, bool& bHasNormal);
    bool EmitSkinned(NiGeometry* pkMesh, NiSkinPartition* pkPartition, NiVector3& kPoint, NiVector3& kNormal,
                     bool& bHasNormal);
    // Partition vertex uiVertex deformed by its bones into the mesh's model space; false when the skin cannot.
    static bool DeformPartitionVertex(NiGeometry* pkMesh, const NiSkinPartition::Partition& kPartition,
                                      std::uint32_t uiVertex, NiVector3& kPoint, NiVector3& kNormal);

    std::vector<NiRefPtr<NiGeometry>> m_kSourceMeshes;
    std::vector<NiRefPtr<NiPSysSkinCache>> m_kSkinCaches;
    std::uint32_t m_uiPendingLinks = 0;
};
