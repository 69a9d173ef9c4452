// NiParticleMeshes: particles drawn as whole scene subtrees, the children of its data's container node.
//
// The world-transform pass places the meshes from the particles, puts the container node at this object's world
// transform and updates it; property and effect states are pushed on to the container; culling and drawing are
// the container's (this object itself never enters the visible set). Main thread.
#pragma once

#include "NiParticles.h"

class NiNode;
class NiParticleMeshesData;

class NiParticleMeshes : public NiParticles
{
    NiDeclareTypeRecord(NiParticleMeshes, NiParticles)

public:
    NiParticleMeshes();
    ~NiParticleMeshes() override;

    // The model data as mesh-particle data, or null.
    NiParticleMeshesData* GetMeshesData() const;
    float GetUpdateTime() const { return m_fUpdateTime; }
    bool GetUpdateControllers() const { return m_bUpdateControllers; }

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;
    void SetUpdateSelectionFlags(bool& bSelectiveUpdate, bool bSelectiveTransforms, bool& bRigid) override;
    void PropagateUpdateDown(float fTime, bool bUpdateControllers) override;
    void PropagateSelectedUpdateDown(float fTime) override;
    void PropagateRigidUpdateDown(float fTime) override;
    void PushPropertiesDown(NiActiveProperties* pkState) override;
    void PushEffectsDown(NiEffectState* pkState) override;
    void UpdateWorldTransform() override;
    void CullContents(NiFrustumCuller& kCuller) override;
    void PurgeRendererData(NiRenderer* pkRenderer) override;

private:
    NiNode* GetContainerNode() const;

    float m_fUpdateTime;
    bool m_bUpdateControllers;
};

typedef NiRefPtr<NiParticleMeshes> NiParticleMeshesPtr;
