/*
 * Ties a particle system's simulation to the controller pass: SetTarget moves the controller from
 * the head of the target's chain to its tail, and Update derives the scaled time and hands it to
 * Simulate.
 */
#include "NiPSysUpdateCtlr.h"

#include "NiDebugLines.h"
#include "NiObjectNET.h"
#include "NiParticleSystem.h"
#include "NiTArray.h"

#include <cfloat>

NiPSysUpdateCtlr::NiPSysUpdateCtlr() = default;

void NiPSysUpdateCtlr::Update(float fTime)
{
    // The open range must be in place before SkipUpdate, so that the time is not clamped to a key
    // range. It is reset to zero before the early return, so both paths leave the same state.
    m_fLoKeyTime = -FLT_MAX;
    m_fHiKeyTime = FLT_MAX;
    SetCycleType(CLAMP);
    const bool bSkip = SkipUpdate(fTime);
    m_fLoKeyTime = 0.0f;
    m_fHiKeyTime = 0.0f;
    if (bSkip)
        return;
    if (auto* pkSystem = NiCastTo<NiParticleSystem>(m_pkTarget))
        pkSystem->Simulate(m_fScaledTime);
}

void NiPSysUpdateCtlr::SetTarget(NiObjectNET* pkTarget)
{
    NiTimeController::SetTarget(pkTarget);
    if (!m_pkTarget || m_pkTarget->GetControllers() != this || !GetNext())
        return;
    // At the head of the chain: move to the tail.
    NiRefPtr<NiTimeController> spKeep = this;
    NiTimeController* pkTail = GetNext();
    while (pkTail->GetNext())
        pkTail = pkTail->GetNext();
    NiRefPtr<NiTimeController> spFormerNext = GetNext();
    // A chain this, A, B becomes A, B, this. Linking the tail closes a ring for a moment; clearing
    // this controller's own next pointer last opens it again.
    pkTail->SetNext(this);
    m_pkTarget->SetControllers(spFormerNext);
    SetNext(nullptr);
}

bool NiPSysUpdateCtlr::HasRequiredTarget() const
{
    return NiIsKindOf(NiParticleSystem::ms_kTypeRecord, m_pkTarget);
}

NiObject* NiPSysUpdateCtlr::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiPSysUpdateCtlr;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiPSysUpdateCtlr::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiTimeController::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysUpdateCtlr"));
}
