// NiParticleMeshesData: particle data whose particles are whole scene subtrees.
//
// Owns a container node whose child i is the mesh of particle i; UpdateMeshes places each active particle's mesh
// from its position, rotation, size and radius. Rotations are always created when loading. Main thread.
// Failure: as NiParticlesData; a container link to an object that is not a node fails the load.
#pragma once

#include "NiParticlesData.h"

class NiNode;

class NiParticleMeshesData : public NiParticlesData
{
    NiDeclareTypeRecord(NiParticleMeshesData, NiParticlesData)

public:
    NiParticleMeshesData();
    ~NiParticleMeshesData() override;

    // Never null.
    NiNode* GetContainerNode() const;
    bool GetNeedsStateUpdate() const { return m_bNeedsStateUpdate; }
    void SetNeedsStateUpdate(bool bNeeds) { m_bNeedsStateUpdate = bNeeds; }

    // Local translation = position, rotation = the particle's quaternion (when rotations exist), scale =
    // |size x radius| of each active particle's mesh.
    void UpdateMeshes();

    void ReadFromStream(NiObjectStream& kStream) override;
    void ResolveLinks(NiObjectStream& kStream) override;
    bool RegisterWithStream(NiObjectStream& kStream) override;
    void WriteToStream(NiObjectStream& kStream) override;
    bool EqualsObject(const NiObject* pkObject) const override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
    // The container node. It is never dropped (it is never null); the node drops its own children.
    void VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const override;
    // Detaches the meshes of the particles at usActive and above, then lowers the active count.
    void SetActiveVertexCount(std::uint16_t usActive) override;
    // Moves the last active particle's mesh into the removed particle's place, then removes the particle.
    void RemoveParticle(std::uint16_t usIndex) override;

private:
    NiRefPtr<NiNode> m_spContainer;
    bool m_bNeedsStateUpdate;
};

typedef NiRefPtr<NiParticleMeshesData> NiParticleMeshesDataPtr;
