/*
 * Changes particle velocities by a pull, a drag or a push, using each particle's position and the
 * time since its own stamp. The three Step methods share one shape: fetch the linked object's
 * frame, turn the stored axis by it, then loop over the active particles and write only their
 * velocities. The stamps are read but not advanced here, so they must still hold the earlier time
 * when Step runs. Cloning and loading take two passes: plain values come first, and FinishClone or
 * ResolveLinks then settles the object pointer.
 */
#include "NiPSysForceModifiers.h"

#include "NiAVObject.h"
#include "NiCloningProcess.h"
#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiPSysCloning.h"
#include "NiPSysData.h"
#include "NiPSysRandom.h"
#include "NiParticleSystem.h"
#include "NiSpatialTransform.h"
#include "NiTArray.h"

#include <cfloat>
#include <cmath>

namespace
{
// The force type is kept as a plain 32-bit number read from the stream, so values outside the enum
// can arrive here and need the fallback text.
const char* GravityForceName(std::uint32_t uiType)
{
    switch (uiType)
    {
    case NiPSysGravityModifier::FORCE_PLANAR:
        return "FORCE_PLANAR";
    case NiPSysGravityModifier::FORCE_SPHERICAL:
        return "FORCE_SPHERICAL";
    default:
        return "Unknown";
    }
}

// An unlisted decay type still has an effect in Step: the range limit applies, but the push inside
// it keeps its full strength.
const char* BombDecayName(std::uint32_t uiType)
{
    switch (uiType)
    {
    case NiPSysBombModifier::NONE:
        return "NONE";
    case NiPSysBombModifier::LINEAR:
        return "LINEAR";
    case NiPSysBombModifier::EXPONENTIAL:
        return "EXPONENTIAL";
    default:
        return "Unknown";
    }
}

// An unlisted symmetry makes Step skip every particle, so the fallback text here goes with a bomb
// that has no effect.
const char* BombSymmetryName(std::uint32_t uiType)
{
    switch (uiType)
    {
    case NiPSysBombModifier::SPHERICAL:
        return "SPHERICAL";
    case NiPSysBombModifier::CYLINDRICAL:
        return "CYLINDRICAL";
    case NiPSysBombModifier::PLANAR:
        return "PLANAR";
    default:
        return "Unknown";
    }
}
} // namespace

// --- Gravity -----------------------------------------------------------------------------------------------------

NiPSysGravityModifier::NiPSysGravityModifier()
    : m_kGravityAxis(1.0f, 0.0f, 0.0f), m_fGravityDecay(0.0f), m_fGravityStrength(1.0f), m_eGravityForce(FORCE_PLANAR),
      m_fGravityTurbulence(0.0f), m_fTurbulenceScale(1.0f), m_pkGravityObject(nullptr)
{
}

// Delegating first gives every field its default before the name and order are written. The object
// pointer starts out null, so SetGravityObject has to follow before the force acts.
NiPSysGravityModifier::NiPSysGravityModifier(const char* pcName, std::uint32_t uiOrder) : NiPSysGravityModifier()
{
    m_kTagName = pcName;
    m_uiRunOrder = uiOrder;
}

NiPSysGravityModifier::~NiPSysGravityModifier()
{
    // The modifier holds no ownership to release, but its watch must end here, or the watch would
    // go on naming a destroyed modifier.
    NiLinkWatch::Unwatch(this, m_pkGravityObject);
}

// Compares addresses only and does not read the object here. Once the pointer is null, the next
// Step returns early instead of following it.
void NiPSysGravityModifier::ForgetLinkedObject(const NiAVObject* pkObject)
{
    NiPSysModifier::ForgetLinkedObject(pkObject);
    if (m_pkGravityObject == pkObject)
        m_pkGravityObject = nullptr;
}

// Adds elapsed time times acceleration to each velocity. With strength 1.0, the axis along x and
// 0.5 time units since the stamp, a plain planar force adds 1.6 x 0.5 = 0.8 to the x velocity.
void NiPSysGravityModifier::Step(float fTime, NiPSysData* pkData)
{
    const std::uint16_t usActive = pkData->GetActiveVertexCount();
    NiPSysParticleRecord* pkRecords = pkData->GetParticleInfo();
    const NiVector3* pkPositions = pkData->GetVertices();
    // pkData has already been used at this point and must not be null; only its arrays may be
    // missing.
    if (usActive == 0 || !m_pkGravityObject || !pkRecords || !pkPositions)
        return;
    // The loop below treats everything that is not planar as spherical, so unknown types have to
    // be turned away before it.
    if (m_eGravityForce != FORCE_PLANAR && m_eGravityForce != FORCE_SPHERICAL)
        return;
    const NiSpatialTransform kFrame = ObjectFrameInSystem(m_pkGravityObject);
    const NiVector3 kOrigin = kFrame.m_kTranslate;
    // The object's rotation turns the axis but its scale is not applied, and unit length leaves
    // the strength alone to set the size of the pull.
    NiVector3 kAxis = kFrame.m_kRotate * m_kGravityAxis;
    kAxis.Unitize();
    const float fStrength = m_fGravityStrength * 1.6f;
    const bool bTurbulence = m_fGravityTurbulence != 0.0f;
    const bool bDecay = m_fGravityDecay != 0.0f;
    // Computed once, as it is the same for all particles: turbulence 0.01 with scale 2 gives 0.01
    // x 2 x 500 = 10, which then multiplies the random draws.
    const float fTurbulence = m_fGravityTurbulence * m_fTurbulenceScale * 500.0f;

    // Without decay or turbulence a planar pull does not depend on position, so one vector serves
    // all particles and no random numbers are drawn.
    if (m_eGravityForce == FORCE_PLANAR && !bDecay && !bTurbulence)
    {
        // The common case: one constant pull.
        const NiVector3 kPull = kAxis * fStrength;
        for (std::uint16_t i = 0; i < usActive; i++)
        {
            NiPSysParticleRecord& kRecord = pkRecords[i];
            // Elapsed time is taken per particle, since stamps may differ: a later stamp gives a
            // smaller change.
            const float fDt = fTime - kRecord.m_fStampTime;
            kRecord.m_kVel.x += fDt * kPull.x;
            kRecord.m_kVel.y += fDt * kPull.y;
            kRecord.m_kVel.z += fDt * kPull.z;
        }
        return;
    }
    for (std::uint16_t i = 0; i < usActive; i++)
    {
        NiVector3 kTurbulence;
        if (bTurbulence)
        {
            // Each particle gets three fresh draws. They come before the test for the origin
            // below, so a skipped particle still uses up three numbers; moving them would shift
            // the random sequence for the particles after it.
            kTurbulence.x = NiPSysSymmetricRand();
            kTurbulence.y = NiPSysSymmetricRand();
            kTurbulence.z = NiPSysSymmetricRand();
            kTurbulence = kTurbulence * fTurbulence;
        }
        const NiVector3& kP = pkPositions[i];
        const float fDt = fTime - pkRecords[i].m_fStampTime;
        NiVector3 kDirection = kAxis;
        float fFactor = 1.0f;
        if (m_eGravityForce == FORCE_PLANAR)
        {
            if (bDecay)
            {
                const float fE = NiVector3::Dot(kOrigin - kP, kAxis);
                // Both branches amount to exp(-|fE| x decay), so the pull fades equally on either
                // side of the plane through the origin. With decay 0.5, a particle 2 units from
                // the plane on either side gets exp(-1), about 0.37 of the pull.
                fFactor = fE < 0.0f ? std::exp(fE * m_fGravityDecay) : std::exp(-(fE * m_fGravityDecay));
            }
        }
        else
        {
            const NiVector3 kToOrigin = kOrigin - kP;
            const float fDistance = kToOrigin.Length();
            // At the origin there is no direction: the particle is left as it is.
            if (fDistance == 0.0f)
                continue;
            // The direction has unit length, so without decay the pull is equally strong at every
            // distance.
            kDirection = kToOrigin * (1.0f / fDistance);
            if (bDecay)
                fFactor = std::exp(-fDistance * m_fGravityDecay);
        }
        NiVector3& kVel = pkRecords[i].m_kVel;
        // Turbulence is added outside the decay factor, so distance weakens the pull but not the
        // jitter. kTurbulence is filled only when bTurbulence is set, and only the two branches
        // that imply it read the vector. The first branch serves spherical forces, as the planar
        // case without decay or turbulence returned earlier.
        if (!bDecay && !bTurbulence)
            kVel += kDirection * (fDt * fStrength);
        else if (!bDecay)
            kVel += (kDirection * fStrength + kTurbulence) * fDt;
        else if (bTurbulence)
            kVel += (kDirection * (fFactor * fStrength) + kTurbulence) * fDt;
        else
            kVel += kDirection * (fFactor * fDt * fStrength);
    }
}

// The copy first points at the same object as the original. FinishClone replaces that link later,
// when the clones of other objects can be looked up.
NiObject* NiPSysGravityModifier::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiPSysGravityModifier;
    CopyMembers(pkClone, kCloning);
    pkClone->SetGravityObject(m_pkGravityObject);
    pkClone->m_kGravityAxis = m_kGravityAxis;
    pkClone->m_fGravityDecay = m_fGravityDecay;
    pkClone->m_fGravityStrength = m_fGravityStrength;
    pkClone->m_eGravityForce = m_eGravityForce;
    pkClone->m_fGravityTurbulence = m_fGravityTurbulence;
    pkClone->m_fTurbulenceScale = m_fTurbulenceScale;
    return pkClone;
}

void NiPSysGravityModifier::FinishClone(NiCloningProcess& kCloning)
{
    NiPSysModifier::FinishClone(kCloning);
    if (auto* pkClone = NiPSysCloneOf(kCloning, this))
        pkClone->SetGravityObject(ClonedObject(kCloning, m_pkGravityObject));
}

// The order of reads is the file layout and must match WriteToStream. Only the link's id is taken
// here; ResolveLinks turns it into a pointer.
void NiPSysGravityModifier::ReadFromStream(NiObjectStream& kStream)
{
    NiPSysModifier::ReadFromStream(kStream);
    kStream.ReadLinkId();
    kStream.ReadArray(&m_kGravityAxis.x, 3);
    kStream.ReadValue(m_fGravityDecay);
    kStream.ReadValue(m_fGravityStrength);
    kStream.ReadValue(m_eGravityForce);
    // Files up to and including that version lack these two values. The constructor's 0 and 1 then
    // stay in place, which leaves turbulence off.
    if (kStream.GetFileVersion() > TURBULENCE_AFTER_VERSION)
    {
        kStream.ReadValue(m_fGravityTurbulence);
        kStream.ReadValue(m_fTurbulenceScale);
    }
}

// Links are handed out in sequence, so the base class must take its own first, just as it read its
// ids first.
void NiPSysGravityModifier::ResolveLinks(NiObjectStream& kStream)
{
    NiPSysModifier::ResolveLinks(kStream);
    SetGravityObject(kStream.GetNextLinkedObjectAs<NiAVObject>());
}

// Writes the longer layout, with both turbulence values, that ReadFromStream expects for versions
// after TURBULENCE_AFTER_VERSION.
void NiPSysGravityModifier::WriteToStream(NiObjectStream& kStream)
{
    NiPSysModifier::WriteToStream(kStream);
    kStream.WriteLinkId(m_pkGravityObject);
    kStream.WriteArray(&m_kGravityAxis.x, 3);
    kStream.WriteValue(m_fGravityDecay);
    kStream.WriteValue(m_fGravityStrength);
    kStream.WriteValue(m_eGravityForce);
    kStream.WriteValue(m_fGravityTurbulence);
    kStream.WriteValue(m_fTurbulenceScale);
}

// The cast relies on the base comparison to have turned away objects of another type, so that call
// must stay first.
bool NiPSysGravityModifier::EqualsObject(const NiObject* pkObject) const
{
    if (!NiPSysModifier::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiPSysGravityModifier*>(pkObject);
    // The negations compare only whether each link is null: one null and one set means different,
    // and two nulls pass on to the field comparison. Names are read only when both are set.
    if (!m_pkGravityObject != !pkOther->m_pkGravityObject ||
        (m_pkGravityObject && !(m_pkGravityObject->GetName() == pkOther->m_pkGravityObject->GetName())))
    {
        return false;
    }
    return m_kGravityAxis == pkOther->m_kGravityAxis && m_fGravityDecay == pkOther->m_fGravityDecay &&
           m_fGravityStrength == pkOther->m_fGravityStrength && m_eGravityForce == pkOther->m_eGravityForce &&
           m_fGravityTurbulence == pkOther->m_fGravityTurbulence && m_fTurbulenceScale == pkOther->m_fTurbulenceScale;
}

void NiPSysGravityModifier::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiPSysModifier::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysGravityModifier"));
    pkStrings->Add(ObjectNameLine("Gravity Object", m_pkGravityObject));
    pkStrings->Add(m_kGravityAxis.GetViewerString("Gravity Axis"));
    pkStrings->Add(NiDebugFloatLine("Decay", m_fGravityDecay));
    pkStrings->Add(NiDebugFloatLine("Strength", m_fGravityStrength));
    pkStrings->Add(NiDebugTextLine("Force Type", GravityForceName(m_eGravityForce)));
    pkStrings->Add(NiDebugFloatLine("Turbulence", m_fGravityTurbulence));
    pkStrings->Add(NiDebugFloatLine("TurbulenceScale", m_fTurbulenceScale));
}

// --- Drag --------------------------------------------------------------------------------------------------------

NiPSysDragModifier::NiPSysDragModifier()
    : m_kDragAxis(1.0f, 0.0f, 0.0f), m_fDragPercent(0.05f), m_fDragRange(FLT_MAX), m_fDragFalloff(FLT_MAX),
      m_pkDragObject(nullptr)
{
}

// The defaults put range and falloff at FLT_MAX, so until they are changed the 5 percent drag
// applies in full at any distance.
NiPSysDragModifier::NiPSysDragModifier(const char* pcName, std::uint32_t uiOrder) : NiPSysDragModifier()
{
    m_kTagName = pcName;
    m_uiRunOrder = uiOrder;
}

NiPSysDragModifier::~NiPSysDragModifier()
{
    NiLinkWatch::Unwatch(this, m_pkDragObject);
}

// Clears the link so that Step, which tests it for null, no longer follows the pointer.
void NiPSysDragModifier::ForgetLinkedObject(const NiAVObject* pkObject)
{
    NiPSysModifier::ForgetLinkedObject(pkObject);
    if (m_pkDragObject == pkObject)
        m_pkDragObject = nullptr;
}

// Projects each velocity onto the axis and takes away part of that projection, leaving sideways
// motion alone. It works on the velocity as it finds it, so the result depends on which modifiers
// ran before it.
void NiPSysDragModifier::Step(float fTime, NiPSysData* pkData)
{
    const std::uint16_t usActive = pkData->GetActiveVertexCount();
    NiPSysParticleRecord* pkRecords = pkData->GetParticleInfo();
    const NiVector3* pkPositions = pkData->GetVertices();
    if (m_fDragPercent <= 0.0f || usActive == 0 || !m_pkDragObject || !pkRecords || !pkPositions)
        return;
    const NiSpatialTransform kFrame = ObjectFrameInSystem(m_pkDragObject);
    const NiVector3 kOrigin = kFrame.m_kTranslate;
    NiVector3 kAxis = kFrame.m_kRotate * m_kDragAxis;
    kAxis.Unitize();
    // Serves both as the test for a zero axis and as the divisor of the projection in the loop.
    const float fAxisLength = kAxis.SqrLength();
    // A zero axis has no component to reduce.
    if (fAxisLength == 0.0f)
        return;
    for (std::uint16_t i = 0; i < usActive; i++)
    {
        // This is the distance to the object's origin point, not to the line of the axis, so range
        // and falloff describe spheres.
        const float fDistance = (pkPositions[i] - kOrigin).Length();
        // Turns elapsed time into steps of about a thirtieth of a time unit, the unit the
        // percentage applies to: 0.1 elapsed is about 3 steps, which at 5 percent removes about 15
        // percent.
        const float fSteps = (fTime - pkRecords[i].m_fStampTime) * 30.000029f;
        float fPercent = m_fDragPercent;
        if (fDistance > m_fDragRange)
        {
            // When the falloff is not greater than the range, every particle past the range leaves
            // here, so the divisor below is always positive.
            if (fDistance >= m_fDragFalloff)
                continue;
            // Fades in a straight line: with range 10, falloff 20 and 5 percent drag, a particle
            // at distance 15 gets (1 - 5/10) x 0.05 = 0.025.
            fPercent = (1.0f - (fDistance - m_fDragRange) / (m_fDragFalloff - m_fDragRange)) * m_fDragPercent;
        }
        NiVector3& kVel = pkRecords[i].m_kVel;
        const float fAlong = NiVector3::Dot(kVel, kAxis) / fAxisLength;
        // A long gap could otherwise take away more than the whole component and turn the particle
        // back. At 5 percent, one full time unit gives about 30 x 0.05 = 1.5, so the component is
        // removed exactly once.
        if (fSteps * fPercent > 1.0f)
            kVel = kVel - kAxis * fAlong;
        else
            kVel = kVel - kAxis * (fPercent * fSteps * fAlong);
    }
}

NiObject* NiPSysDragModifier::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiPSysDragModifier;
    CopyMembers(pkClone, kCloning);
    pkClone->SetDragObject(m_pkDragObject);
    pkClone->m_kDragAxis = m_kDragAxis;
    pkClone->m_fDragPercent = m_fDragPercent;
    pkClone->m_fDragRange = m_fDragRange;
    pkClone->m_fDragFalloff = m_fDragFalloff;
    return pkClone;
}

// Redirects the copy's link from the original's object to what ClonedObject returns for it.
void NiPSysDragModifier::FinishClone(NiCloningProcess& kCloning)
{
    NiPSysModifier::FinishClone(kCloning);
    if (auto* pkClone = NiPSysCloneOf(kCloning, this))
        pkClone->SetDragObject(ClonedObject(kCloning, m_pkDragObject));
}

// Has no version test: all four plain values follow the link id in every file, in the order
// WriteToStream puts them.
void NiPSysDragModifier::ReadFromStream(NiObjectStream& kStream)
{
    NiPSysModifier::ReadFromStream(kStream);
    kStream.ReadLinkId();
    kStream.ReadArray(&m_kDragAxis.x, 3);
    kStream.ReadValue(m_fDragPercent);
    kStream.ReadValue(m_fDragRange);
    kStream.ReadValue(m_fDragFalloff);
}

void NiPSysDragModifier::ResolveLinks(NiObjectStream& kStream)
{
    NiPSysModifier::ResolveLinks(kStream);
    SetDragObject(kStream.GetNextLinkedObjectAs<NiAVObject>());
}

void NiPSysDragModifier::WriteToStream(NiObjectStream& kStream)
{
    NiPSysModifier::WriteToStream(kStream);
    kStream.WriteLinkId(m_pkDragObject);
    kStream.WriteArray(&m_kDragAxis.x, 3);
    kStream.WriteValue(m_fDragPercent);
    kStream.WriteValue(m_fDragRange);
    kStream.WriteValue(m_fDragFalloff);
}

// Floats are compared exactly, so even a tiny difference in percentage or range makes two
// modifiers unequal.
bool NiPSysDragModifier::EqualsObject(const NiObject* pkObject) const
{
    if (!NiPSysModifier::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiPSysDragModifier*>(pkObject);
    if (!m_pkDragObject != !pkOther->m_pkDragObject ||
        (m_pkDragObject && !(m_pkDragObject->GetName() == pkOther->m_pkDragObject->GetName())))
    {
        return false;
    }
    return m_kDragAxis == pkOther->m_kDragAxis && m_fDragPercent == pkOther->m_fDragPercent &&
           m_fDragRange == pkOther->m_fDragRange && m_fDragFalloff == pkOther->m_fDragFalloff;
}

void NiPSysDragModifier::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiPSysModifier::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysDragModifier"));
    pkStrings->Add(ObjectNameLine("Drag Object", m_pkDragObject));
    pkStrings->Add(m_kDragAxis.GetViewerString("Drag Axis"));
    pkStrings->Add(NiDebugFloatLine("Percentage", m_fDragPercent));
    pkStrings->Add(NiDebugFloatLine("Range", m_fDragRange));
    pkStrings->Add(NiDebugFloatLine("RangeFalloff", m_fDragFalloff));
}

// --- Bomb --------------------------------------------------------------------------------------------------------

NiPSysBombModifier::NiPSysBombModifier()
    : m_kBombAxis(1.0f, 0.0f, 0.0f), m_fBombDecay(0.0f), m_fBombDeltaV(0.0f), m_eBombDecayType(NONE),
      m_eBombSymmetry(SPHERICAL), m_pkBombObject(nullptr)
{
}

// The default velocity change is 0, so a new bomb pushes nothing until m_fBombDeltaV is set.
NiPSysBombModifier::NiPSysBombModifier(const char* pcName, std::uint32_t uiOrder) : NiPSysBombModifier()
{
    m_kTagName = pcName;
    m_uiRunOrder = uiOrder;
}

NiPSysBombModifier::~NiPSysBombModifier()
{
    NiLinkWatch::Unwatch(this, m_pkBombObject);
}

// Losing the object does not stop the bomb as it stops gravity and drag; Step carries on with its
// fallback origin and axis.
void NiPSysBombModifier::ForgetLinkedObject(const NiAVObject* pkObject)
{
    NiPSysModifier::ForgetLinkedObject(pkObject);
    if (m_pkBombObject == pkObject)
        m_pkBombObject = nullptr;
}

// Pushes particles away from a point, a line or a plane, depending on the symmetry. The push is a
// rate over time: a factor of 0.6, a DeltaV of 5 and 0.1 elapsed add 0.6 x 5 x 0.1 = 0.3 to the
// speed.
void NiPSysBombModifier::Step(float fTime, NiPSysData* pkData)
{
    const std::uint16_t usActive = pkData->GetActiveVertexCount();
    NiPSysParticleRecord* pkRecords = pkData->GetParticleInfo();
    const NiVector3* pkPositions = pkData->GetVertices();
    if (!pkRecords || !pkPositions)
        return;
    NiVector3 kOrigin = NiVector3::ZERO;
    // Only the branch with an object normalises the axis. The cylindrical and planar cases assume
    // unit length, so a bomb used without an object needs a unit axis already stored.
    NiVector3 kAxis = m_kBombAxis;
    if (usActive > 0 && m_pkBombObject)
    {
        const NiSpatialTransform kFrame = ObjectFrameInSystem(m_pkBombObject);
        kOrigin = kFrame.m_kTranslate;
        kAxis = kFrame.m_kRotate * m_kBombAxis;
        kAxis.Unitize();
    }
    for (std::uint16_t i = 0; i < usActive; i++)
    {
        NiPSysParticleRecord& kRecord = pkRecords[i];
        // Skips particles with no time elapsed or a stamp in the future, which would otherwise be
        // pulled inwards by a negative time.
        if (!(kRecord.m_fStampTime < fTime))
            continue;
        const NiVector3 kOffset = pkPositions[i] - kOrigin;
        const float fRadius = kOffset.Length();
        // The limit uses the full distance from the origin for all symmetries, so even a
        // cylindrical or planar bomb with decay acts only inside a sphere. Type NONE has no limit.
        if (m_eBombDecayType != NONE && fRadius > m_fBombDecay)
            continue;
        NiVector3 kDirection;
        float fDistance = 0.0f;
        if (m_eBombSymmetry == SPHERICAL)
        {
            // At the centre there is no direction: the particle is left as it is.
            if (fRadius == 0.0f)
                continue;
            kDirection = kOffset * (1.0f / fRadius);
            fDistance = fRadius;
        }
        else if (m_eBombSymmetry == CYLINDRICAL)
        {
            // Removing the part along the axis leaves the offset straight out from the axis line.
            const NiVector3 kRadial = kOffset - kAxis * NiVector3::Dot(kOffset, kAxis);
            fDistance = kRadial.Length();
            // On the axis itself the radial vector is zero, and leaving it undivided gives no
            // push.
            kDirection = fDistance == 0.0f ? kRadial : kRadial * (1.0f / fDistance);
        }
        else if (m_eBombSymmetry == PLANAR)
        {
            const float fAlong = NiVector3::Dot(kOffset, kAxis);
            // Particles are pushed away from the plane on both sides; one lying exactly on it goes
            // along the positive axis.
            kDirection = fAlong >= 0.0f ? kAxis : -kAxis;
            fDistance = fAlong >= 0.0f ? fAlong : -fAlong;
        }
        else
        {
            continue;
        }
        float fFactor = 1.0f;
        // At distance 4 with decay range 10, linear gives (10 - 4) / 10 = 0.6 and exponential
        // gives exp(-0.4), about 0.67. Linear reaches zero at the range, while exponential still
        // has about 0.37 there and is cut off beyond it.
        if (m_eBombDecayType == LINEAR)
            fFactor = (m_fBombDecay - fDistance) / m_fBombDecay;
        else if (m_eBombDecayType == EXPONENTIAL)
            fFactor = std::exp(-fDistance / m_fBombDecay);
        // A zero decay range at zero distance has no defined strength: no push.
        if (!std::isfinite(fFactor))
            continue;
        kRecord.m_kVel += kDirection * (fFactor * m_fBombDeltaV * (fTime - kRecord.m_fStampTime));
    }
}

NiObject* NiPSysBombModifier::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiPSysBombModifier;
    CopyMembers(pkClone, kCloning);
    pkClone->SetBombObject(m_pkBombObject);
    pkClone->m_kBombAxis = m_kBombAxis;
    pkClone->m_fBombDecay = m_fBombDecay;
    pkClone->m_fBombDeltaV = m_fBombDeltaV;
    pkClone->m_eBombDecayType = m_eBombDecayType;
    pkClone->m_eBombSymmetry = m_eBombSymmetry;
    return pkClone;
}

// Until this runs, the copy shares the original's object.
void NiPSysBombModifier::FinishClone(NiCloningProcess& kCloning)
{
    NiPSysModifier::FinishClone(kCloning);
    if (auto* pkClone = NiPSysCloneOf(kCloning, this))
        pkClone->SetBombObject(ClonedObject(kCloning, m_pkBombObject));
}

// Decay type and symmetry are taken as raw numbers without a range check; Step and the name
// functions deal with unknown values.
void NiPSysBombModifier::ReadFromStream(NiObjectStream& kStream)
{
    NiPSysModifier::ReadFromStream(kStream);
    kStream.ReadLinkId();
    kStream.ReadArray(&m_kBombAxis.x, 3);
    kStream.ReadValue(m_fBombDecay);
    kStream.ReadValue(m_fBombDeltaV);
    kStream.ReadValue(m_eBombDecayType);
    kStream.ReadValue(m_eBombSymmetry);
}

void NiPSysBombModifier::ResolveLinks(NiObjectStream& kStream)
{
    NiPSysModifier::ResolveLinks(kStream);
    SetBombObject(kStream.GetNextLinkedObjectAs<NiAVObject>());
}

// The link id goes first because ReadFromStream takes it before the axis.
void NiPSysBombModifier::WriteToStream(NiObjectStream& kStream)
{
    NiPSysModifier::WriteToStream(kStream);
    kStream.WriteLinkId(m_pkBombObject);
    kStream.WriteArray(&m_kBombAxis.x, 3);
    kStream.WriteValue(m_fBombDecay);
    kStream.WriteValue(m_fBombDeltaV);
    kStream.WriteValue(m_eBombDecayType);
    kStream.WriteValue(m_eBombSymmetry);
}

// As in the other two modifiers, the base comparison must pass before the cast, and linked objects
// match when both are null or both have the same name.
bool NiPSysBombModifier::EqualsObject(const NiObject* pkObject) const
{
    if (!NiPSysModifier::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiPSysBombModifier*>(pkObject);
    if (!m_pkBombObject != !pkOther->m_pkBombObject ||
        (m_pkBombObject && !(m_pkBombObject->GetName() == pkOther->m_pkBombObject->GetName())))
    {
        return false;
    }
    return m_kBombAxis == pkOther->m_kBombAxis && m_fBombDecay == pkOther->m_fBombDecay &&
           m_fBombDeltaV == pkOther->m_fBombDeltaV && m_eBombDecayType == pkOther->m_eBombDecayType &&
           m_eBombSymmetry == pkOther->m_eBombSymmetry;
}

// The base class adds its lines first, so this class's lines follow under their own header.
void NiPSysBombModifier::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiPSysModifier::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysBombModifier"));
    pkStrings->Add(ObjectNameLine("Bomb Object", m_pkBombObject));
    pkStrings->Add(m_kBombAxis.GetViewerString("Bomb Axis"));
    pkStrings->Add(NiDebugFloatLine("Decay", m_fBombDecay));
    pkStrings->Add(NiDebugFloatLine("DeltaV", m_fBombDeltaV));
    pkStrings->Add(NiDebugTextLine("Decay Type", BombDecayName(m_eBombDecayType)));
    pkStrings->Add(NiDebugTextLine("Symmetry Type", BombSymmetryName(m_eBombSymmetry)));
}
