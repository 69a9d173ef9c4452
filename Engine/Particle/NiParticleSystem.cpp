/*
 * Owns an ordered chain of modifiers and runs it over the particle data once per time step.
 * Simulate either offers the step to a task manager or runs it inline, and both ways end in
 * SimulateImmediate, which commits pending particles, restarts if needed and steps the active
 * modifiers. m_fPrevSimTime links one step to the next and reveals a clock that has moved
 * backwards. The scene passes compute the world transform before the controllers run, since those
 * place particles with it. Cloning and streaming rebuild the chain and set each modifier's pointer
 * back to its system.
 */
#include "NiParticleSystem.h"

#include "NiCloningProcess.h"
#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiPSysData.h"
#include "NiPSysHeldObjects.h"
#include "NiPSysModifier.h"
#include "NiPSysModifierCtlr.h"
#include "NiPSysUpdateTask.h"
#include "NiTArray.h"
#include "NiTimeController.h"

#include <algorithm>
#include <cfloat>

// -FLT_MAX marks a system that has not stepped yet. No finite time lies below it, so the first
// step is not taken for a clock running backwards.
NiParticleSystem::NiParticleSystem()
    : m_bSimulateInWorld(true), m_fPrevSimTime(-FLT_MAX), m_bRestartPending(false), m_bBoundTracksParticles(false)
{
}

NiParticleSystem::NiParticleSystem(NiPSysData* pkData, bool bWorldSpace) : NiParticleSystem()
{
    m_bSimulateInWorld = bWorldSpace;
    if (pkData)
        SetModelData(pkData);
}

NiParticleSystem::~NiParticleSystem()
{
    ReleaseModifiers();
}

void NiParticleSystem::ReleaseModifiers()
{
    // Take the chain first: detaching a modifier may release it.
    std::vector<NiRefPtr<NiPSysModifier>> kChain;
    kChain.swap(m_kModifierChain);
    for (NiPSysModifier* pkModifier : kChain)
    {
        // A modifier that meanwhile belongs to another system keeps that link. The local chain
        // holds its references until the function ends, so a modifier cannot vanish during its own
        // SetSystem call.
        if (pkModifier && pkModifier->GetSystem() == this)
            pkModifier->SetSystem(nullptr);
    }
}

NiPSysData* NiParticleSystem::GetPSysData() const
{
    return NiCastTo<NiPSysData>(GetModelData());
}

// --- Modifiers ---------------------------------------------------------------------------------------------------

void NiParticleSystem::InsertModifier(NiPSysModifier* pkModifier)
{
    if (!pkModifier)
        return;
    // Keeps the chain sorted by ascending order, with equal orders in insertion sequence. Given
    // orders 1, 3, 3, a new 2 goes to index 1 and a new 3 goes to index 3, behind its equals.
    auto kPos = m_kModifierChain.begin();
    while (kPos != m_kModifierChain.end() && (*kPos)->GetOrder() <= pkModifier->GetOrder())
        ++kPos;
    m_kModifierChain.insert(kPos, NiRefPtr<NiPSysModifier>(pkModifier));
    pkModifier->SetSystem(this);
}

bool NiParticleSystem::RemoveModifier(NiPSysModifier* pkModifier)
{
    for (auto kPos = m_kModifierChain.begin(); kPos != m_kModifierChain.end(); ++kPos)
    {
        if (*kPos != pkModifier)
            continue;
        // The chain may hold the last reference, so this one keeps the modifier alive after the
        // erase for the SetSystem call. The erase also invalidates the iterator, hence the return
        // straight after it.
        NiRefPtr<NiPSysModifier> spKeep = pkModifier;
        m_kModifierChain.erase(kPos);
        if (pkModifier->GetSystem() == this)
            pkModifier->SetSystem(nullptr);
        return true;
    }
    return false;
}

// Returns the first match in chain order if several modifiers share a name.
NiPSysModifier* NiParticleSystem::FindModifier(const NiInternedString& kName) const
{
    for (NiPSysModifier* pkModifier : m_kModifierChain)
    {
        if (pkModifier->GetName() == kName)
            return pkModifier;
    }
    return nullptr;
}

NiPSysModifier* NiParticleSystem::GetModifierAt(std::uint32_t uiIndex) const
{
    return uiIndex < m_kModifierChain.size() ? m_kModifierChain[uiIndex].Get() : nullptr;
}

// --- Simulation --------------------------------------------------------------------------------------------------

void NiParticleSystem::Simulate(float fTime)
{
    NiPSysUpdateTask::Manager* pkManager = NiPSysUpdateTask::ms_pkManager;
    NiGeometryData* pkData = GetModelData();
    // A system whose bound radius is zero is stepped inline even when a manager is running.
    if (NiPSysUpdateTask::ms_bParallelUpdate && pkManager && pkManager->IsRunning() && pkData &&
        pkData->GetBound().m_fRadius > 0.0f)
    {
        NiPSysUpdateTask* pkTask = NiPSysUpdateTask::Acquire(this, fTime);
        if (pkManager->OfferTask(pkTask, NiPSysUpdateTask::ms_uiTaskGroup))
            return;
        // A refused task still holds a reference to this system. Release drops it and recycles the
        // task, then the step runs inline below.
        pkTask->Release();
    }
    SimulateImmediate(fTime);
}

void NiParticleSystem::SimulateImmediate(float fTime)
{
    NiRefPtr<NiPSysData> spData = GetPSysData();
    if (!spData)
        return;
    // Comes before the restart check, so particles still pending at a restart are committed and
    // then cleared with the rest.
    spData->CommitPendingParticles();
    if (m_bRestartPending || m_fPrevSimTime > fTime)
    {
        RestartSimulation();
        m_bRestartPending = false;
    }
    // Makes the first step after creation or a restart start from its own time. If the clock jumps
    // from 5.0 back to 2.0, the restart sets -FLT_MAX and this line sets 2.0, so the elapsed time
    // is 0 and not a huge number.
    if (m_fPrevSimTime == -FLT_MAX)
        m_fPrevSimTime = fTime;
    // A modifier's step may change the chain: each modifier is held while it steps and the walk goes by index.
    for (std::size_t i = 0; i < m_kModifierChain.size(); i++)
    {
        NiRefPtr<NiPSysModifier> spModifier = m_kModifierChain[i];
        if (spModifier->GetActive())
            spModifier->Step(fTime, spData);
    }
    spData->MarkAsChanged(0x1 | 0x2 | 0x4);
    // Must follow the loop: until here the member still holds the time of the previous step for
    // the modifiers.
    m_fPrevSimTime = fTime;
}

// Empties the particle data first, so modifiers and controllers are told of the restart when no
// active or pending particle is left. Of the controllers on this object, only those derived from
// NiPSysModifierCtlr are notified.
void NiParticleSystem::RestartSimulation()
{
    if (NiPSysData* pkData = GetPSysData())
    {
        pkData->SetActiveVertexCount(0);
        pkData->ResetPending();
    }
    m_fPrevSimTime = -FLT_MAX;
    for (NiPSysModifier* pkModifier : m_kModifierChain)
        pkModifier->OnRestart();
    for (NiTimeController* pkControl = GetControllers(); pkControl; pkControl = pkControl->GetNext())
    {
        if (auto* pkModifierControl = NiCastTo<NiPSysModifierCtlr>(pkControl))
            pkModifierControl->OnSystemRestart();
    }
}

void NiParticleSystem::PrepareNewParticle(std::uint16_t usIndex)
{
    NiPSysData* pkData = GetPSysData();
    if (!pkData)
        return;
    // Each modifier sets up its share of the new particle in chain order, inactive ones included,
    // since GetActive is not consulted here.
    for (NiPSysModifier* pkModifier : m_kModifierChain)
        pkModifier->SeedParticle(pkData, usIndex);
}

// --- Scene passes ------------------------------------------------------------------------------------------------

void NiParticleSystem::SetUpdateSelectionFlags(bool& bSelectiveUpdate, bool, bool& bRigid)
{
    // Both results are overwritten whatever the caller passed: the system always takes part in
    // selective updates and never counts as rigid.
    bSelectiveUpdate = true;
    bRigid = false;
    SetBit(true, SELECTIVE_UPDATE_MASK);
    SetBit(true, SELECTIVE_XFORMS_MASK);
    SetBit(true, SELECTIVE_PROP_CONTROLLER_MASK);
    SetBit(false, SELECTIVE_RIGID_MASK);
}

void NiParticleSystem::PropagateUpdateDown(float fTime, bool bUpdateControllers)
{
    // The controllers (emitters among them) place particles with this frame's transform.
    UpdateWorldTransform();
    NiParticles::PropagateUpdateDown(fTime, bUpdateControllers);
}

void NiParticleSystem::PropagateSelectedUpdateDown(float fTime)
{
    if (GetSelectiveUpdateTransforms())
        UpdateWorldTransform();
    NiParticles::PropagateSelectedUpdateDown(fTime);
}

void NiParticleSystem::PropagateRigidUpdateDown(float fTime)
{
    if (GetSelectiveUpdateTransforms())
        UpdateWorldTransform();
    NiParticles::PropagateRigidUpdateDown(fTime);
}

void NiParticleSystem::UpdateWorldTransform()
{
    NiParticles::UpdateWorldTransform();
    // The true transform is saved before the world-space case overwrites rotation and translation.
    // The scale is left in m_kWorld, so it still applies to world-space particles.
    m_kUnmodifiedWorld = m_kWorld;
    if (m_bSimulateInWorld)
    {
        m_kWorld.m_kRotate = NiMatrix3x3::IDENTITY;
        m_kWorld.m_kTranslate = NiVector3::ZERO;
    }
}

void NiParticleSystem::RecomputeWorldBound()
{
    NiParticles::RecomputeWorldBound();
    NiGeometryData* pkData = GetModelData();
    if (!m_bSimulateInWorld || !pkData)
        return;
    const NiBoundSphere& kModel = pkData->GetBound();
    // A bound that tracks the particles is already in world axes and needs only the scale: centre
    // (1, 0, 0) and radius 3 at scale 2 give (2, 0, 0) and 6. Otherwise the bound is in model
    // space and is moved by the saved transform, because m_kWorld no longer has the rotation and
    // translation.
    if (m_bBoundTracksParticles)
        m_kWorldBound = NiBoundSphere(kModel.m_kCenter * m_kWorld.m_fScale, kModel.m_fRadius * m_kWorld.m_fScale);
    else
        m_kWorldBound.Update(kModel, m_kUnmodifiedWorld);
}

// --- Cloning -----------------------------------------------------------------------------------------------------

void NiParticleSystem::CopyMembers(NiParticleSystem* pkClone, NiCloningProcess& kCloning)
{
    NiParticles::CopyMembers(pkClone, kCloning);
    pkClone->m_bSimulateInWorld = m_bSimulateInWorld;
    pkClone->m_fPrevSimTime = m_fPrevSimTime;
    pkClone->m_bBoundTracksParticles = m_bBoundTracksParticles;
    for (NiPSysModifier* pkModifier : m_kModifierChain)
    {
        auto* pkCopy = static_cast<NiPSysModifier*>(pkModifier->CloneOnce(kCloning));
        // Appended directly, because the source chain is already sorted and the copies keep its
        // sequence.
        pkClone->m_kModifierChain.push_back(NiRefPtr<NiPSysModifier>(pkCopy));
        pkCopy->SetSystem(pkClone);
    }
    // Gives the clone its own particle data, so that stepping one system does not move the
    // particles of the other.
    if (NiPSysData* pkData = GetPSysData())
        pkClone->SetModelData(static_cast<NiGeometryData*>(pkData->CloneOnce(kCloning)));
}

NiObject* NiParticleSystem::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiParticleSystem;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiParticleSystem::FinishClone(NiCloningProcess& kCloning)
{
    NiParticles::FinishClone(kCloning);
    for (NiPSysModifier* pkModifier : m_kModifierChain)
        pkModifier->FinishClone(kCloning);
    if (NiPSysData* pkData = GetPSysData())
        pkData->FinishClone(kCloning);
}

// --- Streaming ---------------------------------------------------------------------------------------------------

void NiParticleSystem::ReadFromStream(NiObjectStream& kStream)
{
    NiParticles::ReadFromStream(kStream);
    kStream.ReadBool(m_bSimulateInWorld);
    std::uint32_t uiCount = 0;
    kStream.ReadValue(uiCount);
    // Rejects a count that the remaining input cannot hold, at 4 bytes per link, before the loop
    // trusts it. The product is 64 bits wide: a count of 0x40000000 would wrap to 0 in 32 bits and
    // pass.
    if (!kStream.CheckInputHolds(std::uint64_t(uiCount) * 4))
        return;
    for (std::uint32_t i = 0; i < uiCount; i++)
        kStream.ReadLinkId();
    // Tells ResolveLinks how many links to take; it must equal the number of ReadLinkId calls
    // above.
    m_uiPendingLinks = uiCount;
}

void NiParticleSystem::ResolveLinks(NiObjectStream& kStream)
{
    NiParticles::ResolveLinks(kStream);
    const std::uint32_t uiCount = m_uiPendingLinks;
    m_uiPendingLinks = 0;
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        // Links come back in the order they were read, after those of the base class, so one is
        // taken per turn even when it turns out null or a duplicate.
        NiPSysModifier* pkModifier = kStream.GetNextLinkedObjectAs<NiPSysModifier>();
        // A modifier listed twice runs once.
        if (pkModifier &&
            std::find(m_kModifierChain.begin(), m_kModifierChain.end(), pkModifier) == m_kModifierChain.end())
        {
            InsertModifier(pkModifier);
        }
    }
}

bool NiParticleSystem::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiParticles::RegisterWithStream(kStream))
        return false;
    NiPSysRegisterEach(kStream, m_kModifierChain);
    return true;
}

void NiParticleSystem::WriteToStream(NiObjectStream& kStream)
{
    NiParticles::WriteToStream(kStream);
    // The sequence must match ReadFromStream: the flag, a 32-bit count, then one link per
    // modifier.
    kStream.WriteBool(m_bSimulateInWorld);
    kStream.WriteValue(static_cast<std::uint32_t>(m_kModifierChain.size()));
    for (NiPSysModifier* pkModifier : m_kModifierChain)
        kStream.WriteLinkId(pkModifier);
}

bool NiParticleSystem::EqualsObject(const NiObject* pkObject) const
{
    if (!NiParticles::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiParticleSystem*>(pkObject);
    if (m_bSimulateInWorld != pkOther->m_bSimulateInWorld ||
        m_bBoundTracksParticles != pkOther->m_bBoundTracksParticles ||
        m_kModifierChain.size() != pkOther->m_kModifierChain.size())
    {
        return false;
    }
    for (NiPSysModifier* pkModifier : m_kModifierChain)
    {
        // Modifiers are paired by name, so their position in the chain is not compared. The time
        // of the last step is left out as well.
        NiPSysModifier* pkNamesake = pkOther->FindModifier(pkModifier->GetName());
        if (!pkNamesake || !pkModifier->EqualsObject(pkNamesake))
            return false;
    }
    return true;
}

void NiParticleSystem::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiParticles::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiParticleSystem"));
    pkStrings->Add(NiDebugBoolLine("World Space", m_bSimulateInWorld));
    for (NiPSysModifier* pkModifier : m_kModifierChain)
        pkModifier->AddDebugStrings(pkStrings);
}

void NiParticleSystem::VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const
{
    NiParticles::VisitHeldLinks(kVisitor);
    NiPSysVisitEach(kVisitor, m_kModifierChain);
}

void NiParticleSystem::DropHeldLinks()
{
    NiParticles::DropHeldLinks();
    ReleaseModifiers();
}
