/*
 * Drives the node of particle meshes as if it were part of the system itself. An update runs
 * property and ordinary controllers, then sets the transform, then runs the simulation, and last
 * takes the bound. Transform, culling, properties and effects are passed on to the node found
 * through GetParticleMeshes, which is looked up on each call. When there is none, those steps are
 * left out.
 */
#include "NiMeshParticleSystem.h"

#include "NiDebugLines.h"
#include "NiMeshPSysData.h"
#include "NiNode.h"
#include "NiPSysMeshEmitter.h"
#include "NiPSysMeshUpdateModifier.h"
#include "NiPSysUpdateCtlr.h"
#include "NiProperty.h"
#include "NiTArray.h"

#include <cmath>

NiMeshParticleSystem::NiMeshParticleSystem() : m_fMeshTime(0.0f), m_bMeshControllers(true) {}

NiMeshParticleSystem::NiMeshParticleSystem(NiPSysData* pkData, bool bWorldSpace)
    : NiParticleSystem(pkData, bWorldSpace), m_fMeshTime(0.0f), m_bMeshControllers(true)
{
}

NiMeshParticleSystem::~NiMeshParticleSystem() = default;

NiNode* NiMeshParticleSystem::GetParticleMeshes() const
{
    // Null when the model data is of another type or has no node, so callers test the result
    // before use.
    auto* pkData = NiCastTo<NiMeshPSysData>(GetModelData());
    return pkData ? pkData->GetParticleMeshes() : nullptr;
}

void NiMeshParticleSystem::SetUpdateSelectionFlags(bool& bSelectiveUpdate, bool bSelectiveTransforms, bool& bRigid)
{
    NiParticleSystem::SetUpdateSelectionFlags(bSelectiveUpdate, bSelectiveTransforms, bRigid);
    if (NiNode* pkMeshes = GetParticleMeshes())
    {
        // The node's answers go into local flags and are discarded, so they don't alter what the
        // system reports to its caller. Rigid is forced off for both node and system, after the
        // calls that could have set it.
        bool bNodeSelective = false;
        bool bNodeRigid = false;
        pkMeshes->SetUpdateSelectionFlags(bNodeSelective, bSelectiveTransforms, bNodeRigid);
        pkMeshes->SetSelectiveUpdateRigid(false);
    }
    bRigid = false;
}

void NiMeshParticleSystem::PropagateUpdateDown(float fTime, bool bUpdateControllers)
{
    // With bUpdateControllers false, neither properties nor simulation advance; only the transform
    // and bound are refreshed.
    if (bUpdateControllers)
    {
        for (PropertyList::Pos kPos = m_kPropertyList.GetHeadPos(); kPos; kPos = kPos->m_pkNext)
        {
            NiProperty* pkProperty = kPos->m_element;
            if (pkProperty && pkProperty->GetControllers())
                pkProperty->Update(fTime);
        }
        // The other controllers (emitters among them) run first; the simulation runs once the transform is new.
        NiRefPtr<NiTimeController> spSimulation;
        // The counted pointer keeps the current controller alive through its own Update, so
        // GetNext can still be called on it if the update detached it.
        for (NiRefPtr<NiTimeController> spControl = GetControllers(); spControl; spControl = spControl->GetNext())
        {
            if (NiIsKindOf(NiPSysUpdateCtlr::ms_kTypeRecord, spControl.Get()))
                spSimulation = spControl;
            else
                spControl->Update(fTime);
        }
        UpdateWorldTransform();
        if (spSimulation)
            spSimulation->Update(fTime);
    }
    else
    {
        UpdateWorldTransform();
    }
    // Comes after the simulation, because a bound modifier run by it may have just written the
    // node's world bound, which is what gets copied here.
    RecomputeWorldBound();
    m_fMeshTime = fTime;
    m_bMeshControllers = bUpdateControllers;
}

void NiMeshParticleSystem::PropagateSelectedUpdateDown(float fTime)
{
    NiParticleSystem::PropagateSelectedUpdateDown(fTime);
    // Only the time is recorded; m_bMeshControllers keeps the value from the last
    // PropagateUpdateDown.
    m_fMeshTime = fTime;
}

void NiMeshParticleSystem::PropagateRigidUpdateDown(float fTime)
{
    NiParticleSystem::PropagateRigidUpdateDown(fTime);
    m_fMeshTime = fTime;
}

void NiMeshParticleSystem::UpdateWorldTransform()
{
    NiParticleSystem::UpdateWorldTransform();
    if (NiNode* pkMeshes = GetParticleMeshes())
    {
        // The node's local transform is overwritten with the system's world transform on each
        // call, so values set on the node elsewhere do not last.
        pkMeshes->SetRotate(m_kWorld.m_kRotate);
        pkMeshes->SetTranslate(m_kWorld.m_kTranslate);
        // The sign is dropped: a world scale of -2 gives the node a scale of 2.
        pkMeshes->SetScale(std::fabs(m_kWorld.m_fScale));
        // The qualified call bypasses virtual dispatch, so just the node's own world transform is
        // computed here.
        pkMeshes->NiAVObject::UpdateWorldTransform();
    }
}

void NiMeshParticleSystem::RecomputeWorldBound()
{
    NiParticleSystem::RecomputeWorldBound();
    // Replaces the bound the base call computed; without a node the base result stands.
    if (NiNode* pkMeshes = GetParticleMeshes())
        m_kWorldBound = pkMeshes->GetWorldBound();
}

void NiMeshParticleSystem::CullContents(NiFrustumCuller& kCuller)
{
    // The base version is not called: what gets drawn are the meshes under the node, and without a
    // node nothing is submitted.
    if (NiNode* pkMeshes = GetParticleMeshes())
        pkMeshes->Cull(kCuller);
}

void NiMeshParticleSystem::PushPropertiesDown(NiActiveProperties* pkState)
{
    NiParticleSystem::PushPropertiesDown(pkState);
    if (NiNode* pkMeshes = GetParticleMeshes())
        pkMeshes->PushPropertiesDown(pkState);
}

void NiMeshParticleSystem::PushEffectsDown(NiEffectState* pkState)
{
    NiParticleSystem::PushEffectsDown(pkState);
    if (NiNode* pkMeshes = GetParticleMeshes())
        pkMeshes->PushEffectsDown(pkState);
}

void NiMeshParticleSystem::PurgeRendererData(NiRenderer* pkRenderer)
{
    NiParticleSystem::PurgeRendererData(pkRenderer);
    if (NiNode* pkMeshes = GetParticleMeshes())
        pkMeshes->PurgeRendererData(pkRenderer);
    // Pooled meshes are detached from the node, so the purge above does not reach them. The same
    // holds for the source meshes of emitters and update modifiers below.
    if (auto* pkData = NiCastTo<NiMeshPSysData>(GetModelData()))
    {
        for (std::uint32_t i = 0; i < pkData->GetPoolCount(); i++)
        {
            if (NiPSysMeshPool* pkPool = pkData->GetPool(i))
            {
                // Needs no null test, since Push refuses null meshes.
                for (NiAVObject* pkMesh : pkPool->GetMeshes())
                    pkMesh->PurgeRendererData(pkRenderer);
            }
        }
    }
    for (std::uint32_t i = 0; i < GetModifierCount(); i++)
    {
        NiPSysModifier* pkModifier = GetModifierAt(i);
        if (auto* pkEmitter = NiCastTo<NiPSysMeshEmitter>(pkModifier))
        {
            for (std::uint32_t m = 0; m < pkEmitter->GetSourceMeshCount(); m++)
                if (NiGeometry* pkMesh = pkEmitter->GetSourceMesh(m))
                    pkMesh->PurgeRendererData(pkRenderer);
        }
        else if (auto* pkUpdate = NiCastTo<NiPSysMeshUpdateModifier>(pkModifier))
        {
            for (std::uint32_t m = 0; m < pkUpdate->GetMeshCount(); m++)
                if (NiAVObject* pkMesh = pkUpdate->GetMeshAt(m))
                    pkMesh->PurgeRendererData(pkRenderer);
        }
    }
}

NiObject* NiMeshParticleSystem::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiMeshParticleSystem;
    CopyMembers(pkClone, kCloning);
    // CopyMembers is inherited and does not know the fields declared in this class, so a new field
    // here needs its own line.
    pkClone->m_fMeshTime = m_fMeshTime;
    pkClone->m_bMeshControllers = m_bMeshControllers;
    return pkClone;
}

void NiMeshParticleSystem::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiParticleSystem::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiMeshParticleSystem"));
}
