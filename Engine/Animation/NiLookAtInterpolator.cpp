/*
 * Computes a transform whose rotation aims one axis of an object at the look-at target, with
 * translation, roll and scale taken from optional source interpolators. EvaluateTransform works
 * out the world position, calls AimRotation, brings the result into the parent's space, and then
 * applies roll and scale; m_kValue holds the result between calls. The target is known by pointer
 * or by name, and the bind and unbind methods move it between the two forms. The sources are
 * reference-counted and receive the time-span, folding, cloning and saving calls in turn, whereas
 * the target is not owned.
 */
#include "NiLookAtInterpolator.h"

#include "NiAVObjectPalette.h"
#include "NiCloningProcess.h"
#include "NiDebugLines.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiTArray.h"

#include <cmath>

NiLookAtInterpolator::NiLookAtInterpolator() = default;

NiLookAtInterpolator::NiLookAtInterpolator(NiAVObject* pkTarget, std::uint16_t usAxis, bool bFlip)
    : m_pkLookAt(pkTarget)
{
    SetAxis(usAxis);
    SetFlip(bFlip);
}

void NiLookAtInterpolator::SetLookAt(NiAVObject* pkTarget)
{
    m_pkLookAt = pkTarget;
    // The name is dropped so that a stale one cannot be bound again after the pointer has been
    // replaced.
    m_kLookAtName = NiInternedString();
}

void NiLookAtInterpolator::SetFlip(bool bFlip)
{
    m_usLookAtFlags = bFlip ? std::uint16_t(m_usLookAtFlags | FLIP) : std::uint16_t(m_usLookAtFlags & ~FLIP);
}

void NiLookAtInterpolator::SetAxis(std::uint16_t usAxis)
{
    // Replaces only the axis bits and keeps the rest: flags 1 with axis 2 become 1 | 4 = 5. Bits
    // of usAxis above the lowest two are masked off, so 5 is stored as 1.
    m_usLookAtFlags = std::uint16_t((m_usLookAtFlags & ~AXIS_MASK) | ((usAxis << AXIS_SHIFT) & AXIS_MASK));
}

bool NiLookAtInterpolator::AimRotation(const NiVector3& kFrom, const NiVector3& kAt, std::uint16_t usFlags,
                                       NiMatrix3x3& kM)
{
    kM = NiMatrix3x3::IDENTITY;
    NiVector3 kDir = kAt - kFrom;
    // The limit is on the squared distance, so points closer than about 0.032 units give no
    // direction. This also keeps Unitize away from a zero vector.
    if (NiVector3::Dot(kDir, kDir) < 0.001f)
        return false;
    kDir.Unitize();
    // Straight up or down the world up axis (0, 0, 1) cannot define the frame: use (0, 1, 0) there.
    const bool bVertical = (kDir.z > 0.999f && kDir.z < 1.001f) || (kDir.z > -1.001f && kDir.z < -0.999f);
    const NiVector3 kUpAxis = bVertical ? NiVector3(0.0f, 1.0f, 0.0f) : NiVector3(0.0f, 0.0f, 1.0f);
    // Removes the part of the up axis that lies along the view direction, leaving a vector at
    // right angles to it. The switch of up axis above keeps this remainder from vanishing when the
    // view is nearly vertical.
    NiVector3 kUp = kUpAxis - kDir * NiVector3::Dot(kUpAxis, kDir);
    kUp.Unitize();
    // Must follow the computation of kUp, which stays the same for either sign, and precede kSide,
    // which changes sign with the direction.
    if (!(usFlags & FLIP))
        kDir = -kDir;
    const NiVector3 kSide = NiVector3::Cross(kUp, kDir);
    // The minus signs keep each frame right-handed. Aiming X from the origin at (10, 0, 0) with
    // the flip bit gives direction (1, 0, 0), up (0, 0, 1) and side (0, 1, 0), so the columns are
    // (1, 0, 0), (0, 0, 1) and (0, -1, 0).
    switch ((usFlags & AXIS_MASK) >> AXIS_SHIFT)
    {
    case X:
        kM.SetColumns(kDir, kUp, -kSide);
        break;
    case Y:
        kM.SetColumns(kSide, kDir, -kUp);
        break;
    // Takes Z and also the unused axis value 3.
    default:
        kM.SetColumns(kSide, kUp, kDir);
        break;
    }
    return true;
}

bool NiLookAtInterpolator::EvaluateTransform(float fTime, NiObjectNET* pkTarget, NiQuatTransform& kOut)
{
    // Every failure goes through here, so neither the caller's output nor m_kValue keeps a
    // half-updated transform.
    const auto Fail = [&]()
    {
        m_kValue.MakeInvalid();
        kOut.MakeInvalid();
        return false;
    };
    auto* pkObject = NiCastTo<NiAVObject>(pkTarget);
    if (!m_pkLookAt)
        return Fail();
    const NiVector3 kLookAt = m_pkLookAt->GetWorldTranslate();

    // Without a position source this serves only as the starting point of the aim; it is not
    // written to m_kValue. A target that is no scene object is treated as standing at the origin.
    NiVector3 kFrom = pkObject ? pkObject->GetTranslate() : NiVector3(0.0f, 0.0f, 0.0f);
    if (m_spPositionSource)
    {
        NiVector3 kPosition;
        // A source that is present but yields no value fails the whole evaluation; the roll and
        // scale sources are handled the same way.
        if (!m_spPositionSource->EvaluatePoint3(fTime, pkTarget, kPosition))
            return Fail();
        m_kValue.m_kTranslate = kPosition;
        kFrom = kPosition;
    }

    NiMatrix3x3 kParentRotate = NiMatrix3x3::IDENTITY;
    const NiNode* pkParent = pkObject ? pkObject->GetParent() : nullptr;
    if (pkParent)
    {
        kParentRotate = pkParent->GetWorldRotate();
        // The position is in the parent's space, while the look-at point is in world space; both
        // must be in world space before aiming.
        kFrom = kParentRotate * kFrom * pkParent->GetWorldScale() + pkParent->GetWorldTranslate();
    }

    NiMatrix3x3 kM;
    const bool bAiming = AimRotation(kFrom, kLookAt, m_usLookAtFlags, kM);
    // Undoes the parent's world rotation, since the result is a local rotation. It is skipped when
    // there is no aim, so the identity from AimRotation stays the local rotation.
    if (bAiming)
        kM = kParentRotate.TransposeTimes(kM);

    if (bAiming && m_spRollSource)
    {
        float fRoll = 0.0f;
        if (!m_spRollSource->EvaluateFloat(fTime, pkTarget, fRoll))
            return Fail();
        const float c = std::cos(fRoll), s = std::sin(fRoll);
        // The roll is in radians. Multiplying on the right turns the object about its own z axis
        // before the aim is applied; a quarter turn (c = 0, s = 1) puts the new x axis where y
        // was.
        kM = kM * NiMatrix3x3(c, -s, 0.0f, s, c, 0.0f, 0.0f, 0.0f, 1.0f);
    }
    m_kValue.m_kRotate.FromRotation(kM);

    if (m_spScaleSource)
    {
        float fScale = 0.0f;
        if (!m_spScaleSource->EvaluateFloat(fTime, pkTarget, fScale))
            return Fail();
        m_kValue.m_fScale = fScale;
    }

    if (m_kValue.IsTransformInvalid())
        return Fail();
    kOut = m_kValue;
    m_fCachedTime = fTime;
    return true;
}

void NiLookAtInterpolator::FoldConstantKeys()
{
    for (NiInterpolator* pkSource : {m_spPositionSource.Get(), m_spRollSource.Get(), m_spScaleSource.Get()})
    {
        if (pkSource)
            pkSource->FoldConstantKeys();
    }
}

void NiLookAtInterpolator::ComputeTimeSpan(float& fBegin, float& fEnd) const
{
    // Starts with an inverted range so that the first source with a real span sets both ends.
    fBegin = FLT_MAX;
    fEnd = -FLT_MAX;
    bool bAny = false;
    for (NiInterpolator* pkSource : {m_spPositionSource.Get(), m_spRollSource.Get(), m_spScaleSource.Get()})
    {
        if (!pkSource)
            continue;
        float fSourceBegin = 0.0f, fSourceEnd = 0.0f;
        pkSource->ComputeTimeSpan(fSourceBegin, fSourceEnd);
        // A source of zero length has no span to add. Without this test an empty source reporting
        // 0 to 0 would stretch a span of 3 to 5 into 0 to 5.
        if (fSourceBegin == fSourceEnd)
            continue;
        fBegin = std::fmin(fBegin, fSourceBegin);
        fEnd = std::fmax(fEnd, fSourceEnd);
        bAny = true;
    }
    if (!bAny)
        fBegin = fEnd = 0.0f;
}

void NiLookAtInterpolator::CoverTimeSpan(float fStart, float fEnd)
{
    for (NiInterpolator* pkSource : {m_spPositionSource.Get(), m_spRollSource.Get(), m_spScaleSource.Get()})
    {
        if (pkSource)
            pkSource->CoverTimeSpan(fStart, fEnd);
    }
}

NiRefPtr<NiInterpolator> NiLookAtInterpolator::MakeSubrangeCopy(float fStart, float fEnd)
{
    // The base class makes the copy; each source in it is then replaced by that source's own
    // sub-range copy. If the result is not of this type, it is returned as it is.
    NiRefPtr<NiInterpolator> spCopy = NiInterpolator::MakeSubrangeCopy(fStart, fEnd);
    auto* pkCopy = NiCastTo<NiLookAtInterpolator>(spCopy.Get());
    if (!pkCopy)
        return spCopy;
    if (m_spPositionSource)
        pkCopy->m_spPositionSource = m_spPositionSource->MakeSubrangeCopy(fStart, fEnd);
    if (m_spRollSource)
        pkCopy->m_spRollSource = m_spRollSource->MakeSubrangeCopy(fStart, fEnd);
    if (m_spScaleSource)
        pkCopy->m_spScaleSource = m_spScaleSource->MakeSubrangeCopy(fStart, fEnd);
    return spCopy;
}

bool NiLookAtInterpolator::BindNamedTargets(NiAVObjectPalette* pkPalette)
{
    // An existing pointer wins over the name, and no palette is needed then. On failure the name
    // is kept, so binding can be tried again with another palette.
    if (m_pkLookAt)
        return true;
    if (!pkPalette || !m_kLookAtName.Exists())
        return false;
    NiAVObject* pkFound = pkPalette->FindObject(m_kLookAtName);
    if (!pkFound)
        return false;
    SetLookAt(pkFound);
    return true;
}

// True only when a named target was turned into a name. On false the pointer is left as it was and
// the stored name is empty.
bool NiLookAtInterpolator::UnbindTargetsToNames()
{
    if (m_pkLookAt && m_pkLookAt->GetName().Exists())
    {
        m_kLookAtName = m_pkLookAt->GetName();
        m_pkLookAt = nullptr;
        return true;
    }
    m_kLookAtName = NiInternedString();
    return false;
}

NiObject* NiLookAtInterpolator::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiLookAtInterpolator;
    CopyMembers(pkClone, kCloning);
    pkClone->m_usLookAtFlags = m_usLookAtFlags;
    // Points at the original's target for now; FinishClone swaps in the target's clone if there is
    // one.
    pkClone->m_pkLookAt = m_pkLookAt;
    pkClone->m_kLookAtName = m_kLookAtName;
    pkClone->m_kValue = m_kValue;
    const auto CloneSource = [&](NiInterpolator* pkSource) -> NiInterpolator*
    { return pkSource ? static_cast<NiInterpolator*>(pkSource->CloneOnce(kCloning)) : nullptr; };
    pkClone->m_spPositionSource = CloneSource(m_spPositionSource);
    pkClone->m_spRollSource = CloneSource(m_spRollSource);
    pkClone->m_spScaleSource = CloneSource(m_spScaleSource);
    return pkClone;
}

void NiLookAtInterpolator::FinishClone(NiCloningProcess& kCloning)
{
    NiInterpolator::FinishClone(kCloning);
    NiObject* pkCloneObject = nullptr;
    // The map is keyed by the original. With no clone recorded for this object there is nothing to
    // redirect, and the sources are not visited either.
    if (!kCloning.GetCloneMap().GetAt(this, pkCloneObject) || !pkCloneObject)
        return;
    auto* pkClone = static_cast<NiLookAtInterpolator*>(pkCloneObject);
    NiObject* pkTargetClone = nullptr;
    if (m_pkLookAt && kCloning.GetCloneMap().GetAt(m_pkLookAt, pkTargetClone) && pkTargetClone)
        pkClone->m_pkLookAt = static_cast<NiAVObject*>(pkTargetClone);
    // FinishClone is called on the original sources, which find their own clones through the same
    // map.
    for (NiInterpolator* pkSource : {m_spPositionSource.Get(), m_spRollSource.Get(), m_spScaleSource.Get()})
    {
        if (pkSource)
            pkSource->FinishClone(kCloning);
    }
}

void NiLookAtInterpolator::ReadFromStream(NiObjectStream& kStream)
{
    NiInterpolator::ReadFromStream(kStream);
    kStream.ReadValue(m_usLookAtFlags);
    // The target's link comes first; the three at the end are position, roll and scale.
    // ResolveLinks fetches them in this order and WriteToStream writes them so; a change to one
    // needs the same change in the other two.
    kStream.ReadLinkId();
    kStream.ReadFixedString(m_kLookAtName);
    m_kValue.ReadFromStream(kStream);
    kStream.ReadLinkId();
    kStream.ReadLinkId();
    kStream.ReadLinkId();
}

void NiLookAtInterpolator::ResolveLinks(NiObjectStream& kStream)
{
    NiInterpolator::ResolveLinks(kStream);
    m_pkLookAt = kStream.GetNextLinkedObjectAs<NiAVObject>();
    m_spPositionSource = kStream.GetNextLinkedObjectAs<NiInterpolator>();
    m_spRollSource = kStream.GetNextLinkedObjectAs<NiInterpolator>();
    m_spScaleSource = kStream.GetNextLinkedObjectAs<NiInterpolator>();
}

bool NiLookAtInterpolator::IsInLoadedScene(const NiAVObject* pkObject, const NiObjectStream& kStream)
{
    if (!pkObject)
        return false;
    const NiAVObject* pkRoot = pkObject;
    // Climbs to the topmost ancestor, because the stream's list is compared with roots only; an
    // object without a parent is its own root.
    while (pkRoot->GetParent())
        pkRoot = pkRoot->GetParent();
    for (std::uint32_t i = 0; i < kStream.GetObjectCount(); i++)
    {
        if (kStream.GetObjectAt(i) == pkRoot)
            return true;
    }
    return false;
}

void NiLookAtInterpolator::AfterResolveLinks(NiObjectStream& kStream)
{
    NiInterpolator::AfterResolveLinks(kStream);
    // Only a target inside one of the file's scenes stays alive after the load; any other is kept by name.
    if (!m_pkLookAt || IsInLoadedScene(m_pkLookAt, kStream))
        return;
    UnbindTargetsToNames();
    // Needed for a target without a name, whose pointer UnbindTargetsToNames leaves in place.
    m_pkLookAt = nullptr;
}

bool NiLookAtInterpolator::RegisterWithStream(NiObjectStream& kStream)
{
    if (!NiInterpolator::RegisterWithStream(kStream))
        return false;
    // Registers the sources but not the target, of which only the name is registered. The target
    // therefore gets a link in the file only if something else registers it.
    for (NiInterpolator* pkSource : {m_spPositionSource.Get(), m_spRollSource.Get(), m_spScaleSource.Get()})
    {
        if (pkSource)
            pkSource->RegisterWithStream(kStream);
    }
    // Both names are registered, because WriteToStream decides later which of them it writes.
    kStream.RegisterFixedString(m_kLookAtName);
    if (m_pkLookAt)
        kStream.RegisterFixedString(m_pkLookAt->GetName());
    return true;
}

void NiLookAtInterpolator::WriteToStream(NiObjectStream& kStream)
{
    NiInterpolator::WriteToStream(kStream);
    kStream.WriteValue(m_usLookAtFlags);
    kStream.WriteLinkId(m_pkLookAt);
    // A target saved elsewhere (not in this file) is kept by its name, to be bound again by name.
    const bool bTargetOutside = m_pkLookAt && kStream.GetLinkId(m_pkLookAt) == NiObjectStream::NULL_LINK_ID;
    kStream.WriteFixedString(bTargetOutside ? m_pkLookAt->GetName() : m_kLookAtName);
    m_kValue.WriteToStream(kStream);
    kStream.WriteLinkId(m_spPositionSource);
    kStream.WriteLinkId(m_spRollSource);
    kStream.WriteLinkId(m_spScaleSource);
}

bool NiLookAtInterpolator::EqualsObject(const NiObject* pkObject) const
{
    if (!NiInterpolator::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiLookAtInterpolator*>(pkObject);
    // Treats two nulls as equal and one null as different; otherwise it compares by content, so
    // separate but identical sources match.
    const auto Same = [](const NiObject* pkA, const NiObject* pkB)
    { return (!pkA && !pkB) || (pkA && pkB && pkA->EqualsObject(pkB)); };
    return m_usLookAtFlags == pkOther->m_usLookAtFlags && Same(m_pkLookAt, pkOther->m_pkLookAt) &&
           m_kValue == pkOther->m_kValue && Same(m_spPositionSource, pkOther->m_spPositionSource) &&
           Same(m_spRollSource, pkOther->m_spRollSource) && Same(m_spScaleSource, pkOther->m_spScaleSource);
}

void NiLookAtInterpolator::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiInterpolator::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiLookAtInterpolator"));
    pkStrings->Add(NiDebugPointerLine("m_pkLookAt", m_pkLookAt));
    m_kValue.AddDebugStrings(pkStrings);
    for (NiInterpolator* pkSource : {m_spPositionSource.Get(), m_spRollSource.Get(), m_spScaleSource.Get()})
    {
        if (pkSource)
            pkSource->AddDebugStrings(pkStrings);
    }
}

// Reports only the reference-counted sources; the look-at target is a plain pointer and is left
// out.
void NiLookAtInterpolator::VisitHeldLinks(NiHeldLinkVisitor& kVisitor) const
{
    NiInterpolator::VisitHeldLinks(kVisitor);
    kVisitor.Visit(m_spPositionSource);
    kVisitor.Visit(m_spRollSource);
    kVisitor.Visit(m_spScaleSource);
}

void NiLookAtInterpolator::DropHeldLinks()
{
    NiInterpolator::DropHeldLinks();
    m_spPositionSource = nullptr;
    m_spRollSource = nullptr;
    m_spScaleSource = nullptr;
    // Not a counted reference, but cleared too so that it cannot dangle; the stored name stays.
    m_pkLookAt = nullptr;
}
