// NiMeshParticleSystem: a particle system whose particles are drawn as scene objects (NiMeshPSysData's particle
// meshes) instead of points.
//
// The particle-mesh node follows the system: its local transform is the system's world transform, culling and
// the property and effect state go to it, and the system's world bound is the node's. In its downward update the
// system runs its other controllers, then updates its transform, then advances the simulation. Main thread.
#pragma once

#include "NiParticleSystem.h"

class NiNode;

class NiMeshParticleSystem : public NiParticleSystem
{
    NiDeclareTypeRecord(NiMeshParticleSystem, NiParticleSystem)

public:
    NiMeshParticleSystem();
    explicit NiMeshParticleSystem(NiPSysData* pkData, bool bWorldSpace = true);
    ~NiMeshParticleSystem() override;

    // The data's particle-mesh node, or null.
    NiNode* GetParticleMeshes() const;
    float GetMeshTime() const { return m_fMeshTime; }
    bool GetMeshControllers() const { return m_bMeshControllers; }

    void SetUpdateSelectionFlags(bool& bSelectiveUpdate, bool bSelectiveTransforms, bool& bRigid) override;
    void PropagateUpdateDown(float fTime, bool bUpdateControllers) override;
    void PropagateSelectedUpdateDown(float fTime) override;
    void PropagateRigidUpdateDown(float fTime) override;
    void UpdateWorldTransform() override;
    void RecomputeWorldBound() override;
    void CullContents(NiFrustumCuller& kCuller) override;
    void PushPropertiesDown(NiActiveProperties* pkState) override;
    void PushEffectsDown(NiEffectState* pkState) override;
    void PurgeRendererData(NiRenderer* pkRenderer) override;

    NiObject* MakeCloneCopy(NiCloningProcess& kCloning) override;
    void AddDebugStrings(NiTArray<char*>* pkStrings) const override;

private:
    float m_fMeshTime;
    bool m_bMeshControllers;
};
