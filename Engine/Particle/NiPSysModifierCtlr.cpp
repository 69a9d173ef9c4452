/*
 * Drives single values of a particle modifier from an interpolator. The base class turns a
 * modifier name into a held pointer, looked up again whenever the name or target changes and once
 * a file's links are resolved. The float and bool bases evaluate the interpolator on each update
 * that passes the gate and hand the result to WriteModifierValue, while ReadModifierValue supplies
 * the current value for pose interpolators. The concrete classes add the modifier kind they accept
 * and the value they touch. The loop reset controller stands apart: it uses no interpolator or
 * modifier and only compares successive scaled times.
 */
#include "NiPSysModifierCtlr.h"

#include "NiBoolData.h"
#include "NiBoolTimelineInterpolator.h"
#include "NiCloningProcess.h"
#include "NiDebugLines.h"
#include "NiFloatData.h"
#include "NiInterpValueKinds.h"
#include "NiObjectStream.h"
#include "NiPSysEmitter.h"
#include "NiPSysFieldModifiers.h"
#include "NiPSysForceModifiers.h"
#include "NiPSysModifier.h"
#include "NiPSysParticleModifiers.h"
#include "NiParticleSystem.h"
#include "NiTArray.h"

#include <algorithm>
#include <cfloat>

namespace
{
bool HasLegacyDataLink(const NiObjectStream& kStream)
{
    // The comparison is strict, so a file of exactly INTERPOLATOR_LINK_VERSION already counts as
    // having an interpolator link. ReadFromStream and ResolveLinks must both use this test, or the
    // links read and the links taken no longer match.
    return kStream.GetFileVersion() < NiInterpController::INTERPOLATOR_LINK_VERSION;
}

float ClampUnit(float fValue)
{
    // Limits a value to 0..1: 1.5 gives 1, -0.2 gives 0 and 0.4 stays. The argument order also
    // matters for NaN: the inner max returns its first argument when the comparison fails, so NaN
    // becomes 0.
    return std::min(1.0f, std::max(0.0f, fValue));
}
} // namespace

// --- NiPSysModifierCtlr --------------------------------------------------------------------------------------------

NiPSysModifierCtlr::NiPSysModifierCtlr() = default;

NiPSysModifierCtlr::NiPSysModifierCtlr(const char* pcModifierName)
{
    // Only the name is stored. There is no target to search yet, so the lookup waits for SetTarget
    // or the end of loading.
    m_kTargetModifierName = pcModifierName;
}

NiPSysModifierCtlr::~NiPSysModifierCtlr() = default;

NiPSysModifier* NiPSysModifierCtlr::GetModifier() const
{
    // The caller gets a plain pointer without a reference of its own; it is null while no fitting
    // modifier has been found.
    return m_spTargetModifier;
}

void NiPSysModifierCtlr::SetModifierName(const NiInternedString& kName)
{
    m_kTargetModifierName = kName;
    // The held modifier belongs to the old name until this runs. A name that matches nothing
    // leaves the controller without a modifier, and its updates then write nothing.
    LookUpModifier();
}

void NiPSysModifierCtlr::OnSystemRestart() {}

NiParticleSystem* NiPSysModifierCtlr::GetSystem() const
{
    return NiCastTo<NiParticleSystem>(m_pkTarget);
}

void NiPSysModifierCtlr::LookUpModifier()
{
    // Cleared first so that each early exit, and a failed search, leaves null instead of the
    // previous modifier.
    m_spTargetModifier = nullptr;
    NiParticleSystem* pkSystem = GetSystem();
    if (!pkSystem || !m_kTargetModifierName.Exists())
        return;
    NiPSysModifier* pkModifier = pkSystem->FindModifier(m_kTargetModifierName);
    // A modifier with the right name but the wrong kind is treated as not found. The float
    // controllers downcast m_spTargetModifier without checking again, so nothing may be stored
    // here that ModifierFits has refused.
    if (pkModifier && ModifierFits(pkModifier))
        m_spTargetModifier = pkModifier;
}

void NiPSysModifierCtlr::SetTarget(NiObjectNET* pkTarget)
{
    // The old modifier is let go before the base switches targets, so it is not held together with
    // the new one. The lookup has to follow the base call because GetSystem reads m_pkTarget.
    m_spTargetModifier = nullptr;
    NiSingleInterpController::SetTarget(pkTarget);
    LookUpModifier();
}

bool NiPSysModifierCtlr::TargetFits(NiObjectNET* pkTarget) const
{
    auto* pkSystem = NiCastTo<NiParticleSystem>(pkTarget);
    if (!pkSystem || !m_kTargetModifierName.Exists() || !m_pkTarget)
        return false;
    // Searches the candidate system, not the current target, and leaves m_spTargetModifier alone,
    // so asking the question changes nothing.
    const NiPSysModifier* pkModifier = pkSystem->FindModifier(m_kTargetModifierName);
    return pkModifier && ModifierFits(pkModifier);
}

const char* NiPSysModifierCtlr::GetBindingId() const
{
    // The modifier's name serves as the id, so controllers of one class that animate different
    // modifiers of the same system can be told apart.
    return m_kTargetModifierName.GetString();
}

void NiPSysModifierCtlr::CopyMembers(NiPSysModifierCtlr* pkClone, NiCloningProcess& kCloning)
{
    NiSingleInterpController::CopyMembers(pkClone, kCloning);
    pkClone->m_kTargetModifierName = m_kTargetModifierName;
    // For now the clone shares the source's modifier. FinishClone swaps in the modifier's own
    // clone if there is one; otherwise the shared modifier stays.
    pkClone->m_spTargetModifier = m_spTargetModifier;
}

void NiPSysModifierCtlr::FinishClone(NiCloningProcess& kCloning)
{
    NiSingleInterpController::FinishClone(kCloning);
    NiObject* pkClone = nullptr;
    // Without a separate clone of this controller in the map there is nothing to repoint.
    if (!kCloning.GetCloneMap().GetAt(this, pkClone) || !pkClone || pkClone == this)
        return;
    auto* pkCopy = static_cast<NiPSysModifierCtlr*>(pkClone);
    NiObject* pkModifierClone = nullptr;
    // The map is used instead of a search by name, so the result does not depend on whether the
    // cloned system's chain is already filled.
    if (m_spTargetModifier && kCloning.GetCloneMap().GetAt(m_spTargetModifier.Get(), pkModifierClone) &&
        pkModifierClone)
    {
        pkCopy->m_spTargetModifier = NiCastTo<NiPSysModifier>(pkModifierClone);
    }
}

void NiPSysModifierCtlr::ReadFromStream(NiObjectStream& kStream)
{
    NiSingleInterpController::ReadFromStream(kStream);
    kStream.ReadFixedString(m_kTargetModifierName);
}

void NiPSysModifierCtlr::AfterResolveLinks(NiObjectStream& kStream)
{
    NiSingleInterpController::AfterResolveLinks(kStream);
    // The search needs both the target and the system's modifier chain, and these are links
    // themselves. Looking up any earlier, for example in ReadFromStream, could find an unfinished
    // chain.
    LookUpModifier();
}

bool NiPSysModifierCtlr::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiSingleInterpController::RegisterWithStream(kStream))
        return false;
    kStream.RegisterFixedString(m_kTargetModifierName);
    return true;
}

void NiPSysModifierCtlr::WriteToStream(NiObjectStream& kStream)
{
    NiSingleInterpController::WriteToStream(kStream);
    // The name directly follows the base class data, matching ReadFromStream. The modifier itself
    // is not written, since loading finds it again by name.
    kStream.WriteFixedString(m_kTargetModifierName);
}

bool NiPSysModifierCtlr::EqualsObject(const NiObject* pkObject) const
{
    if (!NiSingleInterpController::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiPSysModifierCtlr*>(pkObject);
    if (!(m_kTargetModifierName == pkOther->m_kTargetModifierName))
        return false;
    // Two controllers without a modifier are equal here, and one with and one without are not.
    // Past this point both pointers are set and can be followed.
    if (!m_spTargetModifier || !pkOther->m_spTargetModifier)
        return !m_spTargetModifier && !pkOther->m_spTargetModifier;
    // Compares the modifiers by content, so controllers on two separate but identical systems can
    // be equal.
    return m_spTargetModifier->EqualsObject(pkOther->m_spTargetModifier);
}

void NiPSysModifierCtlr::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiSingleInterpController::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysModifierCtlr"));
    pkStrings->Add(NiDebugTextLine("Modifier Name", m_kTargetModifierName.GetString()));
}

// --- Typed bases ---------------------------------------------------------------------------------------------------

void NiPSysModifierFloatCtlr::Update(float fTime)
{
    float fValue = 0.0f;
    // The gate stays first because Evaluate works at m_fScaledTime, which belongs to the current
    // update only once the gate has run. If any of the conditions fails, the modifier keeps its
    // last value; the 0 above is never written in its place.
    if (PassesUpdateGate(fTime) && m_spInterpolator && m_spTargetModifier &&
        NiInterpValueKind<float>::Evaluate(m_spInterpolator, m_fScaledTime, m_pkTarget, fValue))
    {
        WriteModifierValue(fValue);
    }
}

NiRefPtr<NiInterpolator> NiPSysModifierFloatCtlr::MakePoseInterpolator(std::uint16_t)
{
    float fValue = 0.0f;
    // Captures the modifier's present value as the constant pose. With no modifier held, the float
    // controllers read 0, so the pose is 0 as well.
    ReadModifierValue(fValue);
    return NiMakePoseInterpolator(fValue);
}

void NiPSysModifierFloatCtlr::RefreshPoseInterpolator(NiInterpolator* pkInterp, std::uint16_t)
{
    float fValue = 0.0f;
    ReadModifierValue(fValue);
    // Updates an existing pose interpolator in place with the value the modifier has now, where
    // MakePoseInterpolator creates a new one.
    NiRefreshPoseInterpolator(pkInterp, fValue);
}

NiRefPtr<NiBlendInterpolator> NiPSysModifierFloatCtlr::MakeBlendInterpolator(std::uint16_t, bool bManagerControlled,
                                                                             bool, float fWeightThreshold,
                                                                             std::uint8_t ucArraySize)
{
    // The index and the third flag are ignored: there is one interpolator, and its value replaces
    // the modifier's value instead of being added to it.
    return NiMakeBlendInterpolator<float>(bManagerControlled, fWeightThreshold, ucArraySize);
}

bool NiPSysModifierFloatCtlr::InterpolatorFits(NiInterpolator* pkInterp, std::uint16_t) const
{
    return NiInterpValueKind<float>::Fits(pkInterp);
}

void NiPSysModifierFloatCtlr::ReadFromStream(NiObjectStream& kStream)
{
    NiPSysModifierCtlr::ReadFromStream(kStream);
    // The extra link id comes after all base class data. It is only recorded here; ResolveLinks
    // takes the object it refers to.
    if (HasLegacyDataLink(kStream))
        kStream.ReadLinkId();
}

void NiPSysModifierFloatCtlr::ResolveLinks(NiObjectStream& kStream)
{
    NiPSysModifierCtlr::ResolveLinks(kStream);
    // Newer files recorded no extra link, so asking for one here would take a link that belongs to
    // something else.
    if (!HasLegacyDataLink(kStream))
        return;
    // Old keyframe data is wrapped in an interpolator, so Update needs no separate path for it. A
    // null link creates none.
    if (NiFloatData* pkData = kStream.GetNextLinkedObjectAs<NiFloatData>())
        AdoptLegacyInterpolator(new NiFloatInterpolator(pkData));
}

void NiPSysModifierFloatCtlr::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiPSysModifierCtlr::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysModifierFloatCtlr"));
}

void NiPSysModifierBoolCtlr::Update(float fTime)
{
    bool bValue = false;
    // Same order as the float version: gate, interpolator, modifier, then evaluation. A failed
    // evaluation leaves the modifier as it is and does not write the false set above.
    if (PassesUpdateGate(fTime) && m_spInterpolator && m_spTargetModifier &&
        NiInterpValueKind<bool>::Evaluate(m_spInterpolator, m_fScaledTime, m_pkTarget, bValue))
    {
        WriteModifierValue(bValue);
    }
}

NiRefPtr<NiInterpolator> NiPSysModifierBoolCtlr::MakePoseInterpolator(std::uint16_t)
{
    bool bValue = false;
    // The pose starts from the modifier's present state, so applying it right away changes
    // nothing. In NiPSysModifierActiveCtlr a missing modifier reads as false.
    ReadModifierValue(bValue);
    return NiMakePoseInterpolator(bValue);
}

void NiPSysModifierBoolCtlr::RefreshPoseInterpolator(NiInterpolator* pkInterp, std::uint16_t)
{
    bool bValue = false;
    ReadModifierValue(bValue);
    NiRefreshPoseInterpolator(pkInterp, bValue);
}

NiRefPtr<NiBlendInterpolator> NiPSysModifierBoolCtlr::MakeBlendInterpolator(std::uint16_t, bool bManagerControlled,
                                                                            bool, float fWeightThreshold,
                                                                            std::uint8_t ucArraySize)
{
    return NiMakeBlendInterpolator<bool>(bManagerControlled, fWeightThreshold, ucArraySize);
}

bool NiPSysModifierBoolCtlr::InterpolatorFits(NiInterpolator* pkInterp, std::uint16_t) const
{
    return NiInterpValueKind<bool>::Fits(pkInterp);
}

void NiPSysModifierBoolCtlr::ReadFromStream(NiObjectStream& kStream)
{
    NiPSysModifierCtlr::ReadFromStream(kStream);
    // Has to be paired with the link taken in ResolveLinks under the same version test, as in the
    // float controller.
    if (HasLegacyDataLink(kStream))
        kStream.ReadLinkId();
}

void NiPSysModifierBoolCtlr::ResolveLinks(NiObjectStream& kStream)
{
    NiPSysModifierCtlr::ResolveLinks(kStream);
    if (!HasLegacyDataLink(kStream))
        return;
    // Unlike the float case, the keys go into a timeline interpolator. Without linked data no
    // interpolator is made here.
    if (NiBoolData* pkData = kStream.GetNextLinkedObjectAs<NiBoolData>())
        AdoptLegacyInterpolator(new NiBoolTimelineInterpolator(pkData));
}

void NiPSysModifierBoolCtlr::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiPSysModifierCtlr::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysModifierBoolCtlr"));
}

// --- Active --------------------------------------------------------------------------------------------------------

void NiPSysModifierActiveCtlr::ReadModifierValue(bool& bValue) const
{
    bValue = m_spTargetModifier ? m_spTargetModifier->GetActive() : false;
}

void NiPSysModifierActiveCtlr::WriteModifierValue(bool bValue)
{
    // Enable is virtual and a derived modifier may do more than set the flag, so it is called only
    // on a change. A track giving true, true, false on an active modifier calls it once, at the
    // false.
    if (m_spTargetModifier && m_spTargetModifier->GetActive() != bValue)
        m_spTargetModifier->Enable(bValue);
}

bool NiPSysModifierActiveCtlr::ModifierFits(const NiPSysModifier* pkModifier) const
{
    // The active flag lives in NiPSysModifier itself, so the kind does not matter and only null is
    // refused.
    return pkModifier != nullptr;
}

NiObject* NiPSysModifierActiveCtlr::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiPSysModifierActiveCtlr;
    // CopyMembers copies the name and shares the source's modifier; the clone gets its own
    // modifier later, in FinishClone.
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiPSysModifierActiveCtlr::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiPSysModifierBoolCtlr::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysModifierActiveCtlr"));
}

// --- The float controllers -----------------------------------------------------------------------------------------

// classname, the modifier kind, the expression reading the value from pkModifier, the statement writing fValue.
#define NI_PSYS_DEFINE_FLOAT_CTLR(classname, modifierclass, READ, WRITE)                                               \
    void classname::ReadModifierValue(float& fValue) const                                                             \
    {                                                                                                                  \
        const auto* pkModifier = static_cast<const modifierclass*>(m_spTargetModifier.Get());                          \
        fValue = pkModifier ? (READ) : 0.0f;                                                                           \
    }                                                                                                                  \
    void classname::WriteModifierValue(float fValue)                                                                   \
    {                                                                                                                  \
        if (auto* pkModifier = static_cast<modifierclass*>(m_spTargetModifier.Get()))                                  \
        {                                                                                                              \
            WRITE;                                                                                                     \
        }                                                                                                              \
    }                                                                                                                  \
    bool classname::ModifierFits(const NiPSysModifier* pkModifier) const                                               \
    {                                                                                                                  \
        return NiIsKindOf(modifierclass::ms_kTypeRecord, pkModifier);                                                  \
    }                                                                                                                  \
    NiObject* classname::MakeCloneCopy(NiCloningProcess& kCloning)                                                     \
    {                                                                                                                  \
        auto* pkClone = new classname;                                                                                 \
        CopyMembers(pkClone, kCloning);                                                                                \
        return pkClone;                                                                                                \
    }                                                                                                                  \
    void classname::AddDebugStrings(NiTArray<char*>* pkStrings) const                                                  \
    {                                                                                                                  \
        NiPSysModifierFloatCtlr::AddDebugStrings(pkStrings);                                                           \
        pkStrings->Add(NiDebugHeaderLine(#classname));                                                                 \
    }

// Each use generates the five methods of one controller. READ and WRITE are pasted into bodies
// that declare pkModifier and fValue, so they must use exactly those names. The modifier class
// given here serves both the kind test and the unchecked downcast, so it must be the class that
// has the member. Most values are stored as they come; the maximum distance goes through its
// accessors, and the three air field values are limited to 0..1, so animating one to 1.4 stores 1.
NI_PSYS_DEFINE_FLOAT_CTLR(NiPSysEmitterSpeedCtlr, NiPSysEmitter, pkModifier->m_fLaunchSpeed,
                          pkModifier->m_fLaunchSpeed = fValue)
NI_PSYS_DEFINE_FLOAT_CTLR(NiPSysEmitterDeclinationCtlr, NiPSysEmitter, pkModifier->m_fTilt,
                          pkModifier->m_fTilt = fValue)
NI_PSYS_DEFINE_FLOAT_CTLR(NiPSysEmitterDeclinationVarCtlr, NiPSysEmitter, pkModifier->m_fTiltSpread,
                          pkModifier->m_fTiltSpread = fValue)
NI_PSYS_DEFINE_FLOAT_CTLR(NiPSysEmitterPlanarAngleCtlr, NiPSysEmitter, pkModifier->m_fHeading,
                          pkModifier->m_fHeading = fValue)
NI_PSYS_DEFINE_FLOAT_CTLR(NiPSysEmitterPlanarAngleVarCtlr, NiPSysEmitter, pkModifier->m_fHeadingSpread,
                          pkModifier->m_fHeadingSpread = fValue)
NI_PSYS_DEFINE_FLOAT_CTLR(NiPSysEmitterInitialRadiusCtlr, NiPSysEmitter, pkModifier->m_fStartRadius,
                          pkModifier->m_fStartRadius = fValue)
NI_PSYS_DEFINE_FLOAT_CTLR(NiPSysEmitterLifeSpanCtlr, NiPSysEmitter, pkModifier->m_fLifetimeBase,
                          pkModifier->m_fLifetimeBase = fValue)
NI_PSYS_DEFINE_FLOAT_CTLR(NiPSysInitialRotSpeedCtlr, NiPSysRotationModifier, pkModifier->m_fSpinSpeed,
                          pkModifier->m_fSpinSpeed = fValue)
NI_PSYS_DEFINE_FLOAT_CTLR(NiPSysInitialRotSpeedVarCtlr, NiPSysRotationModifier, pkModifier->m_fSpinSpeedSpread,
                          pkModifier->m_fSpinSpeedSpread = fValue)
NI_PSYS_DEFINE_FLOAT_CTLR(NiPSysInitialRotAngleCtlr, NiPSysRotationModifier, pkModifier->m_fSpinAngle,
                          pkModifier->m_fSpinAngle = fValue)
NI_PSYS_DEFINE_FLOAT_CTLR(NiPSysInitialRotAngleVarCtlr, NiPSysRotationModifier, pkModifier->m_fSpinAngleSpread,
                          pkModifier->m_fSpinAngleSpread = fValue)
NI_PSYS_DEFINE_FLOAT_CTLR(NiPSysGravityStrengthCtlr, NiPSysGravityModifier, pkModifier->m_fGravityStrength,
                          pkModifier->m_fGravityStrength = fValue)
NI_PSYS_DEFINE_FLOAT_CTLR(NiPSysFieldMagnitudeCtlr, NiPSysFieldModifier, pkModifier->m_fFieldMagnitude,
                          pkModifier->m_fFieldMagnitude = fValue)
NI_PSYS_DEFINE_FLOAT_CTLR(NiPSysFieldAttenuationCtlr, NiPSysFieldModifier, pkModifier->m_fFieldAttenuation,
                          pkModifier->m_fFieldAttenuation = fValue)
NI_PSYS_DEFINE_FLOAT_CTLR(NiPSysFieldMaxDistanceCtlr, NiPSysFieldModifier, pkModifier->GetMaxDistance(),
                          pkModifier->SetMaxDistance(fValue))
NI_PSYS_DEFINE_FLOAT_CTLR(NiPSysAirFieldAirFrictionCtlr, NiPSysAirFieldModifier, pkModifier->m_fAirFriction,
                          pkModifier->m_fAirFriction = ClampUnit(fValue))
NI_PSYS_DEFINE_FLOAT_CTLR(NiPSysAirFieldInheritVelocityCtlr, NiPSysAirFieldModifier,
                          pkModifier->m_fInheritFieldVelocity, pkModifier->m_fInheritFieldVelocity = ClampUnit(fValue))
NI_PSYS_DEFINE_FLOAT_CTLR(NiPSysAirFieldSpreadCtlr, NiPSysAirFieldModifier, pkModifier->m_fSpreadAmount,
                          pkModifier->m_fSpreadAmount = ClampUnit(fValue))

#undef NI_PSYS_DEFINE_FLOAT_CTLR

// --- Reset on loop -------------------------------------------------------------------------------------------------

NiPSysResetOnLoopCtlr::NiPSysResetOnLoopCtlr() : m_fPrevLoopTime(-FLT_MAX) {}

void NiPSysResetOnLoopCtlr::Update(float fTime)
{
    // Clearing the bits selects looping whatever was loaded or set before. It happens ahead of
    // SkipUpdate so that the scaled time compared below already follows the loop.
    SetFlagBits(CYCLETYPE_MASK, false);
    auto* pkSystem = NiCastTo<NiParticleSystem>(m_pkTarget);
    if (!pkSystem || SkipUpdate(fTime))
        return;
    // -FLT_MAX means no time has been seen yet. The first update takes the current time as the
    // previous one, so it compares equal and restarts nothing.
    if (m_fPrevLoopTime == -FLT_MAX)
        m_fPrevLoopTime = m_fScaledTime;
    // Within one loop the scaled time rises, so a drop means it wrapped: with a two-second loop,
    // going from 1.9 to 0.1 restarts the system, while 0.1 to 0.3 does not. An unchanged time does
    // not restart it either.
    if (m_fPrevLoopTime > m_fScaledTime)
        pkSystem->ResetParticleSystem();
    // Stored after the comparison, and only by updates that were not skipped, so the next one
    // compares with the last time actually handled.
    m_fPrevLoopTime = m_fScaledTime;
}

bool NiPSysResetOnLoopCtlr::HasRequiredTarget() const
{
    // Only a particle system can be restarted, so no other kind of target is accepted.
    return NiIsKindOf(NiParticleSystem::ms_kTypeRecord, m_pkTarget);
}

NiObject* NiPSysResetOnLoopCtlr::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiPSysResetOnLoopCtlr;
    // The inherited copy does not know m_fPrevLoopTime, so the clone keeps the constructor's
    // -FLT_MAX and its first update cannot trigger a restart.
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiPSysResetOnLoopCtlr::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiTimeController::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysResetOnLoopCtlr"));
}
