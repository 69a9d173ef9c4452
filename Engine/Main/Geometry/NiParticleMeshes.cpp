/*
 * Draws particles through a container node owned by the mesh data, forwarding updates, states,
 * culling and purging to it. The update passes record their time, and UpdateWorldTransform later
 * hands it to the container after the meshes have been placed. Data of another type yields no
 * container, and the forwarding is then skipped.
 */
#include "NiParticleMeshes.h"

#include "NiActiveProperties.h"
#include "NiDebugLines.h"
#include "NiEffectState.h"
#include "NiNode.h"
#include "NiParticleMeshesData.h"
#include "NiTArray.h"

#include <cmath>

NiParticleMeshes::NiParticleMeshes() : m_fUpdateTime(0.0f), m_bUpdateControllers(true) {}

NiParticleMeshes::~NiParticleMeshes() = default;

NiParticleMeshesData* NiParticleMeshes::GetMeshesData() const
{
    return NiCastTo<NiParticleMeshesData>(GetModelData());
}

NiNode* NiParticleMeshes::GetContainerNode() const
{
    NiParticleMeshesData* pkData = GetMeshesData();
    return pkData ? pkData->GetContainerNode() : nullptr;
}

NiObject* NiParticleMeshes::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiParticleMeshes;
    CopyMembers(pkClone, kCloning);
    pkClone->m_fUpdateTime = m_fUpdateTime;
    pkClone->m_bUpdateControllers = m_bUpdateControllers;
    return pkClone;
}

void NiParticleMeshes::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiParticles::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiParticles"));
}

void NiParticleMeshes::SetUpdateSelectionFlags(bool& bSelectiveUpdate, bool bSelectiveTransforms, bool& bRigid)
{
    // The meshes move every frame: this object always takes part in selective updates.
    NiParticles::SetUpdateSelectionFlags(bSelectiveUpdate, bSelectiveTransforms, bRigid);
    // Set after the base call so that its result cannot take this object out of the selective
    // pass.
    bSelectiveUpdate = true;
    SetSelectiveUpdate(true);
    SetSelectiveUpdateTransforms(true);
    if (NiNode* pkContainer = GetContainerNode())
    {
        // The container's answers go into locals and are dropped, because this object reports
        // fixed values to its parent.
        bool bContainerUpdate = false;
        bool bContainerRigid = false;
        pkContainer->SetUpdateSelectionFlags(bContainerUpdate, bSelectiveTransforms, bContainerRigid);
        pkContainer->SetSelectiveUpdateRigid(false);
    }
    bRigid = false;
}

void NiParticleMeshes::PropagateUpdateDown(float fTime, bool bUpdateControllers)
{
    // Stored before the base call, so that a world transform update made during it already sees
    // the new time.
    m_fUpdateTime = fTime;
    m_bUpdateControllers = bUpdateControllers;
    NiParticles::PropagateUpdateDown(fTime, bUpdateControllers);
}

void NiParticleMeshes::PropagateSelectedUpdateDown(float fTime)
{
    // This pass has no controller argument, so m_bUpdateControllers keeps the value of the last
    // full update.
    m_fUpdateTime = fTime;
    NiParticles::PropagateSelectedUpdateDown(fTime);
}

void NiParticleMeshes::PropagateRigidUpdateDown(float fTime)
{
    m_fUpdateTime = fTime;
    NiParticles::PropagateRigidUpdateDown(fTime);
}

void NiParticleMeshes::PushPropertiesDown(NiActiveProperties* pkState)
{
    NiParticles::PushPropertiesDown(pkState);
    // The container receives this object's own state, not pkState, so the base call must come
    // first.
    if (NiNode* pkContainer = GetContainerNode())
        pkContainer->PushPropertiesDown(GetPropertyState());
}

void NiParticleMeshes::PushEffectsDown(NiEffectState* pkState)
{
    NiParticles::PushEffectsDown(pkState);
    if (NiNode* pkContainer = GetContainerNode())
        pkContainer->PushEffectsDown(GetEffectState());
}

void NiParticleMeshes::UpdateWorldTransform()
{
    NiParticles::UpdateWorldTransform();
    NiParticleMeshesData* pkData = GetMeshesData();
    if (!pkData)
        return;
    // The meshes are placed before the container is updated, so the update below carries their new
    // placement into the subtree.
    pkData->UpdateMeshes();

    NiNode* pkContainer = pkData->GetContainerNode();
    NiSpatialTransform kPlacement = GetWorldTransform();
    // The container gets a scale without sign: a world scale of -2 becomes 2.
    kPlacement.m_fScale = std::fabs(kPlacement.m_fScale);
    pkContainer->SetLocalTransform(kPlacement);
    pkContainer->PropagateUpdateDown(m_fUpdateTime, false);

    // The data raises this flag when the states must be pushed again; clearing it afterwards keeps
    // the rebuild from repeating on each update.
    if (pkData->GetNeedsStateUpdate())
    {
        RebuildPropertyState();
        RebuildEffectState();
        pkData->SetNeedsStateUpdate(false);
    }
}

void NiParticleMeshes::CullContents(NiFrustumCuller& kCuller)
{
    // The base version is not called, so only the container's subtree is culled.
    if (NiNode* pkContainer = GetContainerNode())
        pkContainer->Cull(kCuller);
}

void NiParticleMeshes::PurgeRendererData(NiRenderer* pkRenderer)
{
    NiParticles::PurgeRendererData(pkRenderer);
    if (NiNode* pkContainer = GetContainerNode())
        pkContainer->PurgeRendererData(pkRenderer);
}
