/*
 * Pushes live particles around by adding to or scaling the velocities in their records, with each
 * force placed by a scene object. A step fetches the particle arrays, takes the object's origin
 * (and for some kinds its rotation) in the particle system's space, then loops over the live
 * particles and skips those out of reach. Except for turbulence, which kicks on its own clock, the
 * force is scaled by the time since the particle's stamp. The base class carries the link to the
 * object through cloning, streaming and comparison, and the derived classes call it before
 * handling their own values. Values derived from others, such as squares, units and periods, are
 * rebuilt by setters and not streamed.
 */
#include "NiPSysFieldModifiers.h"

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

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// The unit of a vector: length 1e-6 or less gives (0, 0, 0).
NiVector3 UnitOf(NiVector3 kVector)
{
    kVector.Unitize();
    return kVector;
}

// The test is exact, with no tolerance. That suits results of UnitOf, which gives true zeros for
// vectors too short to have a direction.
bool IsZero(const NiVector3& kVector)
{
    return kVector.x == 0.0f && kVector.y == 0.0f && kVector.z == 0.0f;
}

// What every field step needs: the live records and positions, and the field's frame in simulation space.
struct FieldStepInput
{
    // Steps index both arrays below with 0 to usActive - 1, so record i and position i must belong
    // to the same particle.
    std::uint16_t usActive = 0;
    NiPSysParticleRecord* pkRecords = nullptr;
    // Const because steps only read positions; their results go into the velocity of the records.
    const NiVector3* pkPositions = nullptr;
};

// Fills kInput and returns true only when there is at least one live particle and both arrays
// exist. On false kInput may be partly filled, so callers have to return without using it.
bool GetStepInput(NiPSysData* pkData, FieldStepInput& kInput)
{
    if (!pkData)
        return false;
    kInput.usActive = pkData->GetActiveVertexCount();
    kInput.pkRecords = pkData->GetParticleInfo();
    kInput.pkPositions = pkData->GetVertices();
    return kInput.usActive != 0 && kInput.pkRecords && kInput.pkPositions;
}

} // namespace

// --- Base ----------------------------------------------------------------------------------------------------------

NiPSysFieldModifier::NiPSysFieldModifier()
    : m_fFieldMagnitude(0.0f), m_fFieldAttenuation(0.0f), m_bLimitDistance(false), m_pkFieldObject(nullptr),
      m_fLimitDistance(0.0f), m_fLimitDistanceSq(0.0f)
{
}

// A constructor that delegates cannot initialise members in the same list, so the name and run
// order are assigned in the body, after the defaults are in place.
NiPSysFieldModifier::NiPSysFieldModifier(const char* pcName, std::uint32_t uiOrder) : NiPSysFieldModifier()
{
    m_kTagName = pcName;
    m_uiRunOrder = uiOrder;
}

NiPSysFieldModifier::~NiPSysFieldModifier()
{
    // The field object is only watched, so it is not deleted here. The watch has to end with the
    // modifier, or it would refer to a destroyed one.
    NiLinkWatch::Unwatch(this, m_pkFieldObject);
}

// The two values must change together: WithinReach compares against the square, while the air
// field's falloff divides by the plain distance. With 5 the square is 25, so an offset of (3, 4,
// 0), squared length 25, is still in reach. Loading and cloning go through here for the same
// reason.
void NiPSysFieldModifier::SetMaxDistance(float fDistance)
{
    m_fLimitDistance = fDistance;
    m_fLimitDistanceSq = fDistance * fDistance;
}

// Drops the pointer if it is the given object. After that the null check in each Step turns the
// field off until a new object is set.
void NiPSysFieldModifier::ForgetLinkedObject(const NiAVObject* pkObject)
{
    NiPSysModifier::ForgetLinkedObject(pkObject);
    if (m_pkFieldObject == pkObject)
        m_pkFieldObject = nullptr;
}

// Copies the shared settings into a clone made by a derived MakeCloneCopy. Values that only a
// derived class knows have to be copied there.
void NiPSysFieldModifier::CopyMembers(NiPSysFieldModifier* pkClone, NiCloningProcess& kCloning)
{
    NiPSysModifier::CopyMembers(pkClone, kCloning);
    // The clone points at the same object as the original for now; FinishClone sets it again once
    // the cloning process can supply the counterpart.
    pkClone->SetFieldObject(m_pkFieldObject);
    pkClone->m_fFieldMagnitude = m_fFieldMagnitude;
    pkClone->m_fFieldAttenuation = m_fFieldAttenuation;
    pkClone->m_bLimitDistance = m_bLimitDistance;
    pkClone->SetMaxDistance(m_fLimitDistance);
}

// Second phase of cloning: looks up this modifier's clone and replaces the object that CopyMembers
// gave it with the one ClonedObject returns. Without a clone on record there is nothing to do.
void NiPSysFieldModifier::FinishClone(NiCloningProcess& kCloning)
{
    NiPSysModifier::FinishClone(kCloning);
    if (auto* pkClone = NiPSysCloneOf(kCloning, this))
        pkClone->SetFieldObject(ClonedObject(kCloning, m_pkFieldObject));
}

// The reads must keep the order of WriteToStream, base class first, since the values carry no
// names to find them by.
void NiPSysFieldModifier::ReadFromStream(NiObjectStream& kStream)
{
    NiPSysModifier::ReadFromStream(kStream);
    // Only the link's id is read at this point. The pointer is set in ResolveLinks.
    kStream.ReadLinkId();
    kStream.ReadValue(m_fFieldMagnitude);
    kStream.ReadValue(m_fFieldAttenuation);
    kStream.ReadBool(m_bLimitDistance);
    // Read into a local so that SetMaxDistance can derive the square as well; reading straight
    // into the member would leave the square stale.
    float fDistance = 0.0f;
    kStream.ReadValue(fDistance);
    SetMaxDistance(fDistance);
}

// Links are handed out one after another, so the base class has to take its own before this one
// asks for the field object. The order must match the link ids read in ReadFromStream.
void NiPSysFieldModifier::ResolveLinks(NiObjectStream& kStream)
{
    NiPSysModifier::ResolveLinks(kStream);
    SetFieldObject(kStream.GetNextLinkedObjectAs<NiAVObject>());
}

void NiPSysFieldModifier::WriteToStream(NiObjectStream& kStream)
{
    NiPSysModifier::WriteToStream(kStream);
    kStream.WriteLinkId(m_pkFieldObject);
    kStream.WriteValue(m_fFieldMagnitude);
    kStream.WriteValue(m_fFieldAttenuation);
    kStream.WriteBool(m_bLimitDistance);
    // Only the plain distance is stored; the square is computed again on loading.
    kStream.WriteValue(m_fLimitDistance);
}

bool NiPSysFieldModifier::EqualsObject(const NiObject* pkObject) const
{
    if (!NiPSysModifier::EqualsObject(pkObject))
        return false;
    // The cast is unchecked, so it has to stay behind the base comparison. In the test below, the
    // two negations differ when just one side has a field object, which makes the modifiers
    // unequal before a name is read through a null pointer.
    const auto* pkOther = static_cast<const NiPSysFieldModifier*>(pkObject);
    // Objects compare by name: the object's own subtree may hold this modifier's system.
    if (!m_pkFieldObject != !pkOther->m_pkFieldObject ||
        (m_pkFieldObject && !(m_pkFieldObject->GetName() == pkOther->m_pkFieldObject->GetName())))
    {
        return false;
    }
    // Floats are compared exactly, so values that differ by rounding count as different.
    return m_fFieldMagnitude == pkOther->m_fFieldMagnitude && m_fFieldAttenuation == pkOther->m_fFieldAttenuation &&
           m_bLimitDistance == pkOther->m_bLimitDistance && m_fLimitDistance == pkOther->m_fLimitDistance;
}

// Each level adds its lines after those of its base class, so the output runs from the general to
// the specific, with a header line before each group.
void NiPSysFieldModifier::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiPSysModifier::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysFieldModifier"));
    pkStrings->Add(ObjectNameLine("Field Object", m_pkFieldObject));
    pkStrings->Add(NiDebugFloatLine("Magnitude", m_fFieldMagnitude));
    pkStrings->Add(NiDebugFloatLine("Attenuation", m_fFieldAttenuation));
    pkStrings->Add(NiDebugBoolLine("Use Max Distance", m_bLimitDistance));
    pkStrings->Add(NiDebugFloatLine("Max Distance", m_fLimitDistance));
}

// --- Vortex --------------------------------------------------------------------------------------------------------

NiPSysVortexFieldModifier::NiPSysVortexFieldModifier() : m_kSwirlAxis(0.0f, 0.0f, 0.0f) {}

NiPSysVortexFieldModifier::NiPSysVortexFieldModifier(const char* pcName, std::uint32_t uiOrder)
    : NiPSysFieldModifier(pcName, uiOrder), m_kSwirlAxis(0.0f, 0.0f, 0.0f)
{
}

// Adds velocity along the tangent of a circle around the axis through the field object's origin.
// With axis (0, 0, 1) and offset (3, 0, 4), the part away from the axis is (3, 0, 0) and the
// tangent is (0, 1, 0). The swirl's strength does not grow with the distance from the axis,
// because the tangent has unit length.
void NiPSysVortexFieldModifier::Step(float fTime, NiPSysData* pkData)
{
    FieldStepInput kIn;
    if (!GetStepInput(pkData, kIn) || !m_pkFieldObject || m_fFieldMagnitude == 0.0f || IsZero(m_kSwirlAxis))
        return;
    const NiSpatialTransform kFrame = ObjectFrameInSystem(m_pkFieldObject);
    const NiVector3 kOrigin = kFrame.m_kTranslate;
    // The axis is given in the field object's space, so turning the object turns the vortex. It
    // must have unit length for the projection in the loop to be right.
    const NiVector3 kAxis = UnitOf(kFrame.m_kRotate * m_kSwirlAxis);
    const bool bAttenuate = m_fFieldAttenuation != 0.0f;
    for (std::uint16_t i = 0; i < kIn.usActive; i++)
    {
        NiPSysParticleRecord& kRecord = kIn.pkRecords[i];
        // Time this particle still has to be advanced by. It is taken per particle, as stamps can
        // differ, and at 0 there is no force to add.
        const float fDt = fTime - kRecord.m_fStampTime;
        if (fDt == 0.0f)
            continue;
        const NiVector3 kOffset = kIn.pkPositions[i] - kOrigin;
        // Removes the part of the offset that runs along the axis. A particle on the axis itself
        // has nothing left, hence no tangent, and gets no push.
        const NiVector3 kFromAxis = kOffset - kAxis * NiVector3::Dot(kOffset, kAxis);
        const NiVector3 kTangent = IsZero(kFromAxis) ? NiVector3::ZERO : UnitOf(NiVector3::Cross(kAxis, kFromAxis));
        float fScale = m_fFieldMagnitude * fDt;
        if (bAttenuate || m_bLimitDistance)
        {
            // Distance counts from the origin, not from the axis. At distance 0 the particle is
            // skipped, which also keeps the division below away from a zero power. With magnitude
            // 10, step 0.5, distance 5 and attenuation 1 the scale is 5 / 5 = 1. The divisor has
            // no lower bound, so a positive attenuation strengthens the swirl at distances under
            // 1.
            const float fDistance = kOffset.Length();
            if (fDistance == 0.0f || !WithinReach(kOffset))
                continue;
            if (bAttenuate)
                fScale /= std::pow(fDistance, m_fFieldAttenuation);
        }
        kRecord.m_kVel += kTangent * fScale;
    }
}

NiObject* NiPSysVortexFieldModifier::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiPSysVortexFieldModifier;
    CopyMembers(pkClone, kCloning);
    // The axis is a plain value with nothing derived from it, so a direct copy is enough.
    pkClone->m_kSwirlAxis = m_kSwirlAxis;
    return pkClone;
}

void NiPSysVortexFieldModifier::ReadFromStream(NiObjectStream& kStream)
{
    NiPSysFieldModifier::ReadFromStream(kStream);
    // Reads x, y and z in one go through the address of x, which relies on the three floats lying
    // next to each other.
    kStream.ReadArray(&m_kSwirlAxis.x, 3);
}

void NiPSysVortexFieldModifier::WriteToStream(NiObjectStream& kStream)
{
    NiPSysFieldModifier::WriteToStream(kStream);
    kStream.WriteArray(&m_kSwirlAxis.x, 3);
}

bool NiPSysVortexFieldModifier::EqualsObject(const NiObject* pkObject) const
{
    return NiPSysFieldModifier::EqualsObject(pkObject) &&
           m_kSwirlAxis == static_cast<const NiPSysVortexFieldModifier*>(pkObject)->m_kSwirlAxis;
}

void NiPSysVortexFieldModifier::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiPSysFieldModifier::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysVortexFieldModifier"));
    pkStrings->Add(m_kSwirlAxis.GetViewerString("Direction"));
}

// --- Turbulence ----------------------------------------------------------------------------------------------------

NiPSysTurbulenceFieldModifier::NiPSysTurbulenceFieldModifier()
    : m_fKickFrequency(0.0f), m_fKickPeriod(10000.0f), m_fLastKickTime(-FLT_MAX)
{
}

// Delegates to the default constructor so that the period and the last kick time get their
// starting values too.
NiPSysTurbulenceFieldModifier::NiPSysTurbulenceFieldModifier(const char* pcName, std::uint32_t uiOrder)
    : NiPSysTurbulenceFieldModifier()
{
    m_kTagName = pcName;
    m_uiRunOrder = uiOrder;
}

// The floor avoids a division by zero and also catches negative frequencies. A frequency of 4
// gives a period of 0.25, while 0 gives 10000.
void NiPSysTurbulenceFieldModifier::SetFrequency(float fFrequency)
{
    m_fKickFrequency = fFrequency;
    m_fKickPeriod = fFrequency < 0.0001f ? 10000.0f : 1.0f / fFrequency;
}

void NiPSysTurbulenceFieldModifier::Step(float fTime, NiPSysData* pkData)
{
    // Still inside the current period, so no kick is due. With period 0.25 and the last kick at
    // 1.0, a step at 1.2 returns and one at 1.25 kicks. The starting value -FLT_MAX is so large
    // that adding the period does not change it, so the first step gets past this test.
    if (fTime >= m_fLastKickTime && fTime < m_fLastKickTime + m_fKickPeriod)
        return;
    // Recorded before the other checks, so a kick that falls due without particles or field object
    // still uses up its period.
    m_fLastKickTime = fTime;
    FieldStepInput kIn;
    if (!GetStepInput(pkData, kIn) || !m_pkFieldObject || m_fFieldMagnitude == 0.0f)
        return;
    const NiVector3 kOrigin = ObjectFrameInSystem(m_pkFieldObject).m_kTranslate;
    const bool bAttenuate = m_fFieldAttenuation != 0.0f;
    for (std::uint16_t i = 0; i < kIn.usActive; i++)
    {
        const NiVector3 kOffset = kIn.pkPositions[i] - kOrigin;
        // Particles out of reach are skipped before the draws and use up no random numbers, so who
        // is in reach affects the sequence that later particles get.
        if (!WithinReach(kOffset))
            continue;
        // The order of the draws is x, y, z.
        NiVector3 kKick;
        kKick.x = NiPSysSymmetricRand();
        kKick.y = NiPSysSymmetricRand();
        kKick.z = NiPSysSymmetricRand();
        // The falloff is linear in the distance, and the added 1 keeps the divisor from reaching 0
        // at the origin. Magnitude 6 at distance 4 with attenuation 0.5 gives 6 / 3 = 2. The
        // elapsed time plays no part: a kick is a whole velocity change.
        const float fScale =
            bAttenuate ? m_fFieldMagnitude / (kOffset.Length() * m_fFieldAttenuation + 1.0f) : m_fFieldMagnitude;
        kIn.pkRecords[i].m_kVel += kKick * fScale;
    }
}

NiObject* NiPSysTurbulenceFieldModifier::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiPSysTurbulenceFieldModifier;
    CopyMembers(pkClone, kCloning);
    // The setter rebuilds the period. The last kick time is not copied, so the clone kicks on its
    // first step with particles.
    pkClone->SetFrequency(m_fKickFrequency);
    return pkClone;
}

// Goes through SetFrequency because only the frequency is stored and the period has to follow from
// it.
void NiPSysTurbulenceFieldModifier::ReadFromStream(NiObjectStream& kStream)
{
    NiPSysFieldModifier::ReadFromStream(kStream);
    float fFrequency = 0.0f;
    kStream.ReadValue(fFrequency);
    SetFrequency(fFrequency);
}

void NiPSysTurbulenceFieldModifier::WriteToStream(NiObjectStream& kStream)
{
    NiPSysFieldModifier::WriteToStream(kStream);
    kStream.WriteValue(m_fKickFrequency);
}

bool NiPSysTurbulenceFieldModifier::EqualsObject(const NiObject* pkObject) const
{
    // Compares settings only. The last kick time is running state and does not make two modifiers
    // different.
    return NiPSysFieldModifier::EqualsObject(pkObject) &&
           m_fKickFrequency == static_cast<const NiPSysTurbulenceFieldModifier*>(pkObject)->m_fKickFrequency;
}

void NiPSysTurbulenceFieldModifier::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiPSysFieldModifier::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysTurbulenceFieldModifier"));
    pkStrings->Add(NiDebugFloatLine("Frequency", m_fKickFrequency));
}

// --- Radial --------------------------------------------------------------------------------------------------------

NiPSysRadialFieldModifier::NiPSysRadialFieldModifier() : m_fRadialFalloff(0.0f) {}

NiPSysRadialFieldModifier::NiPSysRadialFieldModifier(const char* pcName, std::uint32_t uiOrder)
    : NiPSysFieldModifier(pcName, uiOrder), m_fRadialFalloff(0.0f)
{
}

// Pushes along the offset itself, not its unit, so without attenuation the push grows with the
// distance. A negative magnitude pulls particles towards the origin.
void NiPSysRadialFieldModifier::Step(float fTime, NiPSysData* pkData)
{
    FieldStepInput kIn;
    if (!GetStepInput(pkData, kIn) || !m_pkFieldObject || m_fFieldMagnitude == 0.0f)
        return;
    const NiVector3 kOrigin = ObjectFrameInSystem(m_pkFieldObject).m_kTranslate;
    for (std::uint16_t i = 0; i < kIn.usActive; i++)
    {
        NiPSysParticleRecord& kRecord = kIn.pkRecords[i];
        const float fDt = fTime - kRecord.m_fStampTime;
        const NiVector3 kOffset = kIn.pkPositions[i] - kOrigin;
        if (fDt == 0.0f || !WithinReach(kOffset))
            continue;
        // With attenuation the push is divided by falloff times distance to the power of the
        // attenuation, but by no less than 1, so it is not amplified. At distance 4 with falloff
        // 0.5 and attenuation 2 the divisor is 0.5 * 16 = 8. A falloff of 0 leaves it at 1, which
        // is the same as no attenuation.
        float fDivisor = 1.0f;
        if (m_fFieldAttenuation != 0.0f && !IsZero(kOffset))
            fDivisor = std::max(1.0f, m_fRadialFalloff * std::pow(kOffset.Length(), m_fFieldAttenuation));
        // With step 0.5, magnitude 2 and divisor 8 the factor is 0.125, so an offset of length 4
        // adds a velocity of length 0.5. At the origin the offset is zero and adds nothing.
        kRecord.m_kVel += kOffset * (fDt * m_fFieldMagnitude / fDivisor);
    }
}

NiObject* NiPSysRadialFieldModifier::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiPSysRadialFieldModifier;
    CopyMembers(pkClone, kCloning);
    return pkClone;
}

void NiPSysRadialFieldModifier::ReadFromStream(NiObjectStream& kStream)
{
    NiPSysFieldModifier::ReadFromStream(kStream);
    kStream.ReadValue(m_fRadialFalloff);
}

void NiPSysRadialFieldModifier::WriteToStream(NiObjectStream& kStream)
{
    NiPSysFieldModifier::WriteToStream(kStream);
    kStream.WriteValue(m_fRadialFalloff);
}

void NiPSysRadialFieldModifier::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiPSysFieldModifier::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysRadialFieldModifier"));
    pkStrings->Add(NiDebugFloatLine("RadialType", m_fRadialFalloff));
}

// --- Gravity field -------------------------------------------------------------------------------------------------

NiPSysGravityFieldModifier::NiPSysGravityFieldModifier()
    : m_kPullDirection(0.0f, -1.0f, 0.0f), m_kPullUnit(0.0f, -1.0f, 0.0f)
{
}

NiPSysGravityFieldModifier::NiPSysGravityFieldModifier(const char* pcName, std::uint32_t uiOrder)
    : NiPSysGravityFieldModifier()
{
    m_kTagName = pcName;
    m_uiRunOrder = uiOrder;
}

// The direction is kept as given for the getter, the stream and comparison, and its unit is kept
// for Step. A zero direction gives a zero unit and so no pull.
void NiPSysGravityFieldModifier::SetDirection(const NiVector3& kDirection)
{
    m_kPullDirection = kDirection;
    m_kPullUnit = UnitOf(kDirection);
}

// Adds the same pull to each particle in reach, whatever side of the origin it is on. The field
// object's position matters only for the distance limit and the attenuation.
void NiPSysGravityFieldModifier::Step(float fTime, NiPSysData* pkData)
{
    FieldStepInput kIn;
    if (!GetStepInput(pkData, kIn) || !m_pkFieldObject || m_fFieldMagnitude == 0.0f)
        return;
    const NiSpatialTransform kFrame = ObjectFrameInSystem(m_pkFieldObject);
    const NiVector3 kOrigin = kFrame.m_kTranslate;
    const bool bAttenuate = m_fFieldAttenuation != 0.0f;
    // Without limit and attenuation the raw direction is rotated and then normalised; otherwise
    // the stored unit is rotated. If the rotation keeps lengths, both give the same vector up to
    // rounding.
    const NiVector3 kPull = (!m_bLimitDistance && !bAttenuate) ? UnitOf(kFrame.m_kRotate * m_kPullDirection)
                                                               : kFrame.m_kRotate * m_kPullUnit;
    const NiVector3 kForce = kPull * m_fFieldMagnitude;
    for (std::uint16_t i = 0; i < kIn.usActive; i++)
    {
        NiPSysParticleRecord& kRecord = kIn.pkRecords[i];
        const float fDt = fTime - kRecord.m_fStampTime;
        const NiVector3 kOffset = kIn.pkPositions[i] - kOrigin;
        if (fDt == 0.0f || !WithinReach(kOffset))
            continue;
        // Attenuation divides by a power of the distance, but by no less than 1, so with a
        // positive attenuation the pull is full up to distance 1. At distance 3 with attenuation
        // 2, a step of 0.9 becomes 0.9 / 9 = 0.1. At the origin the step is used as it is.
        float fScale = fDt;
        if (bAttenuate)
        {
            const float fDistance = kOffset.Length();
            if (fDistance != 0.0f)
                fScale = fDt / std::max(1.0f, std::pow(fDistance, m_fFieldAttenuation));
        }
        kRecord.m_kVel += kForce * fScale;
    }
}

NiObject* NiPSysGravityFieldModifier::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiPSysGravityFieldModifier;
    CopyMembers(pkClone, kCloning);
    // Through the setter, so that the clone's unit matches its direction.
    pkClone->SetDirection(m_kPullDirection);
    return pkClone;
}

void NiPSysGravityFieldModifier::ReadFromStream(NiObjectStream& kStream)
{
    NiPSysFieldModifier::ReadFromStream(kStream);
    // Read into a local because SetDirection has to derive the unit from it.
    NiVector3 kDirection;
    kStream.ReadArray(&kDirection.x, 3);
    SetDirection(kDirection);
}

void NiPSysGravityFieldModifier::WriteToStream(NiObjectStream& kStream)
{
    NiPSysFieldModifier::WriteToStream(kStream);
    kStream.WriteArray(&m_kPullDirection.x, 3);
}

bool NiPSysGravityFieldModifier::EqualsObject(const NiObject* pkObject) const
{
    return NiPSysFieldModifier::EqualsObject(pkObject) &&
           m_kPullDirection == static_cast<const NiPSysGravityFieldModifier*>(pkObject)->m_kPullDirection;
}

void NiPSysGravityFieldModifier::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiPSysFieldModifier::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysGravityFieldModifier"));
    pkStrings->Add(m_kPullDirection.GetViewerString("Direction"));
}

// --- Drag field ----------------------------------------------------------------------------------------------------

NiPSysDragFieldModifier::NiPSysDragFieldModifier() : m_bDragAlongDirection(false), m_kDragDirection(0.0f, 0.0f, 0.0f) {}

NiPSysDragFieldModifier::NiPSysDragFieldModifier(const char* pcName, std::uint32_t uiOrder) : NiPSysDragFieldModifier()
{
    m_kTagName = pcName;
    m_uiRunOrder = uiOrder;
}

// Scales the velocity down in one of two loops: a short one for plain drag, and a general one for
// drag along a direction or with attenuation.
void NiPSysDragFieldModifier::Step(float fTime, NiPSysData* pkData)
{
    FieldStepInput kIn;
    if (!GetStepInput(pkData, kIn) || !m_pkFieldObject || m_fFieldMagnitude == 0.0f)
        return;
    const NiSpatialTransform kFrame = ObjectFrameInSystem(m_pkFieldObject);
    const NiVector3 kOrigin = kFrame.m_kTranslate;
    if (!m_bDragAlongDirection && m_fFieldAttenuation == 0.0f)
    {
        for (std::uint16_t i = 0; i < kIn.usActive; i++)
        {
            NiPSysParticleRecord& kRecord = kIn.pkRecords[i];
            if (!WithinReach(kIn.pkPositions[i] - kOrigin))
                continue;
            // Share of the velocity lost in this step. Magnitude 2 over 0.1 seconds gives 0.2 and
            // leaves 80 percent. From 1 upwards the velocity becomes zero, since a larger share
            // would turn the particle round. An elapsed time of 0 leaves it unchanged, so no
            // separate check is needed.
            const float fDrag = (fTime - kRecord.m_fStampTime) * m_fFieldMagnitude;
            kRecord.m_kVel = fDrag < 1.0f ? kRecord.m_kVel * (1.0f - fDrag) : NiVector3::ZERO;
        }
        return;
    }
    // Along a zero direction the factor is 0: the particles keep their velocity.
    const NiVector3 kDirection = m_bDragAlongDirection ? UnitOf(kFrame.m_kRotate * m_kDragDirection) : NiVector3::ZERO;
    for (std::uint16_t i = 0; i < kIn.usActive; i++)
    {
        NiPSysParticleRecord& kRecord = kIn.pkRecords[i];
        const float fDt = fTime - kRecord.m_fStampTime;
        const NiVector3 kOffset = kIn.pkPositions[i] - kOrigin;
        if (fDt == 0.0f || !WithinReach(kOffset))
            continue;
        // A particle moving against the direction (negative factor) speeds up.
        const float fFactor = m_bDragAlongDirection ? NiVector3::Dot(UnitOf(kRecord.m_kVel), kDirection) : 1.0f;
        // The factor is the cosine between motion and direction. At 60 degrees it is 0.5, so with
        // step 0.2, magnitude 4, distance 2 and attenuation 0.5 the drag is 0.5 * 0.2 * 4 / 2 =
        // 0.2. The added 1 keeps the divisor from being 0 at the origin.
        const float fDrag = fFactor * fDt * m_fFieldMagnitude / (kOffset.Length() * m_fFieldAttenuation + 1.0f);
        // The whole velocity shrinks, not just its part along the direction, so its heading stays
        // the same until it stops.
        kRecord.m_kVel = fDrag < 1.0f ? kRecord.m_kVel - kRecord.m_kVel * fDrag : NiVector3::ZERO;
    }
}

NiObject* NiPSysDragFieldModifier::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiPSysDragFieldModifier;
    CopyMembers(pkClone, kCloning);
    pkClone->m_bDragAlongDirection = m_bDragAlongDirection;
    pkClone->m_kDragDirection = m_kDragDirection;
    return pkClone;
}

void NiPSysDragFieldModifier::ReadFromStream(NiObjectStream& kStream)
{
    NiPSysFieldModifier::ReadFromStream(kStream);
    kStream.ReadBool(m_bDragAlongDirection);
    kStream.ReadArray(&m_kDragDirection.x, 3);
}

void NiPSysDragFieldModifier::WriteToStream(NiObjectStream& kStream)
{
    NiPSysFieldModifier::WriteToStream(kStream);
    kStream.WriteBool(m_bDragAlongDirection);
    kStream.WriteArray(&m_kDragDirection.x, 3);
}

bool NiPSysDragFieldModifier::EqualsObject(const NiObject* pkObject) const
{
    if (!NiPSysFieldModifier::EqualsObject(pkObject))
        return false;
    const auto* pkOther = static_cast<const NiPSysDragFieldModifier*>(pkObject);
    return m_bDragAlongDirection == pkOther->m_bDragAlongDirection && m_kDragDirection == pkOther->m_kDragDirection;
}

void NiPSysDragFieldModifier::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiPSysFieldModifier::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysDragFieldModifier"));
    pkStrings->Add(NiDebugBoolLine("Use Direction", m_bDragAlongDirection));
    pkStrings->Add(m_kDragDirection.GetViewerString("Direction"));
}

// --- Air field -----------------------------------------------------------------------------------------------------

NiPSysAirFieldModifier::NiPSysAirFieldModifier()
    : m_fAirFriction(0.0f), m_fInheritFieldVelocity(0.0f), m_bInheritFieldRotation(false), m_bComponentOnly(false),
      m_bSpreadEnabled(false), m_fSpreadAmount(0.0f), m_kPrevFieldOrigin(FLT_MAX, FLT_MAX, FLT_MAX),
      m_fPrevFieldTime(FLT_MAX), m_kWindDirection(-1.0f, 0.0f, 0.0f), m_kWindUnit(-1.0f, 0.0f, 0.0f)
{
}

// Delegation matters here because the default constructor sets the previous origin and time to
// FLT_MAX, which Step takes to mean that no earlier position is known.
NiPSysAirFieldModifier::NiPSysAirFieldModifier(const char* pcName, std::uint32_t uiOrder) : NiPSysAirFieldModifier()
{
    m_kTagName = pcName;
    m_uiRunOrder = uiOrder;
}

// The direction is kept as given, even when it is zero; only the unit falls back. Since UnitOf
// also gives zero for lengths of 1e-6 or less, such tiny directions blow along +X as well.
void NiPSysAirFieldModifier::SetDirection(const NiVector3& kDirection)
{
    m_kWindDirection = kDirection;
    m_kWindUnit = UnitOf(kDirection);
    if (IsZero(m_kWindUnit))
        m_kWindUnit = NiVector3::UNIT_X;
}

// Speeds particles up towards the wind but does not slow those already at wind speed. A short loop
// serves a constant wind; the general one adds the field object's own motion, the cone and the
// falloff with distance.
void NiPSysAirFieldModifier::Step(float fTime, NiPSysData* pkData)
{
    FieldStepInput kIn;
    if (!GetStepInput(pkData, kIn) || !m_pkFieldObject)
        return;
    const NiSpatialTransform kFrame = ObjectFrameInSystem(m_pkFieldObject);
    const NiVector3 kOrigin = kFrame.m_kTranslate;
    // Without inherited rotation the direction is used as it stands, so turning the field object
    // does not turn the wind.
    const NiVector3 kWindUnit = m_bInheritFieldRotation ? kFrame.m_kRotate * m_kWindUnit : m_kWindUnit;

    if (m_fFieldAttenuation == 0.0f && m_fInheritFieldVelocity == 0.0f && !m_bSpreadEnabled)
    {
        if (m_fFieldMagnitude == 0.0f)
            return;
        // The previous origin and time are kept up to date although this path does not use them.
        // If velocity inheritance is switched on later, the first measured motion then covers only
        // the last step.
        m_kPrevFieldOrigin = kOrigin;
        m_fPrevFieldTime = fTime;
        // The loop's test compares speed along the wind. With wind (4, 0, 0), a particle at (1, 3,
        // 0) gives (-3, 3, 0) dot (4, 0, 0) = -12 and is pushed; one at (5, 0, 0) gives 4 and is
        // left alone. With friction 0.5 and step 0.1 the push is 0.05 of the wind, or 0.2 along x.
        const NiVector3 kWind = kWindUnit * m_fFieldMagnitude;
        for (std::uint16_t i = 0; i < kIn.usActive; i++)
        {
            NiPSysParticleRecord& kRecord = kIn.pkRecords[i];
            const float fDt = fTime - kRecord.m_fStampTime;
            if (fDt == 0.0f || !WithinReach(kIn.pkPositions[i] - kOrigin))
                continue;
            // Only particles slower than the wind along the wind are pushed.
            if (NiVector3::Dot(kRecord.m_kVel - kWind, kWind) < 0.0f)
                kRecord.m_kVel += kWind * (fDt * m_fAirFriction);
        }
        return;
    }

    // Stays zero on the first step, when there is no earlier position, and when the time has not
    // moved, which would divide by zero.
    NiVector3 kFieldVelocity = NiVector3::ZERO;
    if (m_kPrevFieldOrigin != NiVector3(FLT_MAX, FLT_MAX, FLT_MAX) && m_fPrevFieldTime != FLT_MAX &&
        m_fPrevFieldTime != fTime)
    {
        // Distance moved over time passed, times the inherited share. A move of 2 units in 0.5
        // seconds with share 0.5 gives 2 * (0.5 / 0.5) = 2, half of the real speed of 4.
        kFieldVelocity = (kOrigin - m_kPrevFieldOrigin) * (m_fInheritFieldVelocity / (fTime - m_fPrevFieldTime));
    }
    // Must come after the velocity is worked out, which needs the old values, and before the
    // return on zero wind, so that tracking goes on without wind.
    m_kPrevFieldOrigin = kOrigin;
    m_fPrevFieldTime = fTime;
    // The inherited motion alone can make a wind, so magnitude 0 does not end the step on this
    // path.
    const NiVector3 kWind = kWindUnit * m_fFieldMagnitude + kFieldVelocity;
    // Also protects the division by the speed just below.
    if (IsZero(kWind))
        return;
    const float fSpeed = kWind.Length();
    const NiVector3 kWindDirection = kWind * (1.0f / fSpeed);
    // Spread 1 is a cone of 90 degrees half-angle around the wind.
    const float fConeCos = m_bSpreadEnabled ? std::cos(1.5707964f * m_fSpreadAmount) : 0.0f;
    // The falloff is measured as a share of the maximum distance, so it needs the limit switched
    // on. Attenuation without a limit has no effect on the strength.
    const bool bFalloff = m_bLimitDistance && m_fFieldAttenuation != 0.0f;
    for (std::uint16_t i = 0; i < kIn.usActive; i++)
    {
        NiPSysParticleRecord& kRecord = kIn.pkRecords[i];
        const float fDt = fTime - kRecord.m_fStampTime;
        const NiVector3 kOffset = kIn.pkPositions[i] - kOrigin;
        if (fDt == 0.0f || !WithinReach(kOffset))
            continue;
        NiVector3 kTarget = kWind;
        if (m_bSpreadEnabled)
        {
            // With spread the wind blows away from the origin, at the same speed, for particles
            // inside the cone. At spread 0.5 the half-angle is 45 degrees and the cosine about
            // 0.707. A particle right at the origin has no outward direction: it either fails the
            // cone test or gets a zero target, and is skipped in both cases.
            const NiVector3 kOutward = UnitOf(kOffset);
            if (NiVector3::Dot(kOutward, kWindDirection) < fConeCos)
                continue;
            kTarget = kOutward * fSpeed;
        }
        // Already as fast as the target along the target's direction, so there is nothing to add.
        if (NiVector3::Dot(kRecord.m_kVel - kTarget, kTarget) >= 0.0f)
            continue;
        // The falloff drops from full strength at the origin to 0 at the maximum distance. With
        // limit 10, distance 5 and attenuation 2 the step is multiplied by 0.5 * 0.5 = 0.25.
        float fScale = fDt;
        if (bFalloff)
            fScale = fDt * std::pow(1.0f - kOffset.Length() / m_fLimitDistance, m_fFieldAttenuation);
        kRecord.m_kVel += kTarget * (fScale * m_fAirFriction);
    }
}

NiObject* NiPSysAirFieldModifier::MakeCloneCopy(NiCloningProcess& kCloning)
{
    auto* pkClone = new NiPSysAirFieldModifier;
    CopyMembers(pkClone, kCloning);
    pkClone->SetDirection(m_kWindDirection);
    return pkClone;
}

// The reads follow the order of WriteToStream, direction first. The previous origin and time are
// not in the stream, so a newly loaded field measures no motion on its first step.
void NiPSysAirFieldModifier::ReadFromStream(NiObjectStream& kStream)
{
    NiPSysFieldModifier::ReadFromStream(kStream);
    NiVector3 kDirection;
    kStream.ReadArray(&kDirection.x, 3);
    SetDirection(kDirection);
    kStream.ReadValue(m_fAirFriction);
    kStream.ReadValue(m_fInheritFieldVelocity);
    kStream.ReadBool(m_bInheritFieldRotation);
    kStream.ReadBool(m_bComponentOnly);
    kStream.ReadBool(m_bSpreadEnabled);
    kStream.ReadValue(m_fSpreadAmount);
}

void NiPSysAirFieldModifier::WriteToStream(NiObjectStream& kStream)
{
    NiPSysFieldModifier::WriteToStream(kStream);
    // Writes the direction as given, not the unit, so a zero direction survives saving and gets
    // its +X fallback again on loading.
    kStream.WriteArray(&m_kWindDirection.x, 3);
    kStream.WriteValue(m_fAirFriction);
    kStream.WriteValue(m_fInheritFieldVelocity);
    kStream.WriteBool(m_bInheritFieldRotation);
    kStream.WriteBool(m_bComponentOnly);
    kStream.WriteBool(m_bSpreadEnabled);
    kStream.WriteValue(m_fSpreadAmount);
}

bool NiPSysAirFieldModifier::EqualsObject(const NiObject* pkObject) const
{
    return NiPSysFieldModifier::EqualsObject(pkObject) &&
           m_kWindDirection == static_cast<const NiPSysAirFieldModifier*>(pkObject)->m_kWindDirection;
}

void NiPSysAirFieldModifier::AddDebugStrings(NiTArray<char*>* pkStrings) const
{
    NiPSysFieldModifier::AddDebugStrings(pkStrings);
    pkStrings->Add(NiDebugHeaderLine("NiPSysAirFieldModifier"));
    // Both vectors are printed because they can disagree: a zero direction shows up next to a unit
    // of +X.
    pkStrings->Add(m_kWindDirection.GetViewerString("Direction"));
    pkStrings->Add(m_kWindUnit.GetViewerString("Unit Direction"));
    pkStrings->Add(NiDebugFloatLine("AirFriction", m_fAirFriction));
    pkStrings->Add(NiDebugFloatLine("Inherit Velocity", m_fInheritFieldVelocity));
    pkStrings->Add(NiDebugBoolLine("Inherit Rotation", m_bInheritFieldRotation));
    pkStrings->Add(NiDebugBoolLine("Component Only", m_bComponentOnly));
    pkStrings->Add(NiDebugBoolLine("Enable Spread", m_bSpreadEnabled));
    pkStrings->Add(NiDebugFloatLine("Spread", m_fSpreadAmount));
}
