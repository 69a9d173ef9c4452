/*
 * Finds the time at which two shapes moving at constant velocity touch, and the contact point and
 * normal there. FindContact drives the search: each derived class supplies EvaluateDistance, a
 * scaled squared distance that is zero at touch, positive when apart and negative when
 * overlapping. Each evaluation also leaves the closest features (box coordinates, segment or
 * triangle parameters) in members. ComputeContact turns these into the point and normal, so it
 * must follow an evaluation and needs the status and time set beforehand.
 */
#include "NiContactTimeFinder.h"

#include "NiBoxVolume.h"
#include "NiCollisionPairsDetail.h"
#include "NiProximity.h"

namespace
{
using namespace NiCollisionPairsDetail;

// Taken once in the constructors so that each evaluation only multiplies; a radius of 2 gives
// 0.25. The value must not be zero.
float InverseSquare(float fValue)
{
    return 1.0f / (fValue * fValue);
}

// Moves a copy and leaves the stored box at its start position, so every evaluation is measured
// from time zero and no error builds up between steps. The axes are kept: the motion has no
// rotation.
NiOrientedBox MovedBox(const NiOrientedBox& kBox, const NiVector3& kOffset)
{
    NiOrientedBox kMoved = kBox;
    kMoved.m_kCenter = kBox.m_kCenter + kOffset;
    return kMoved;
}

NiLineSegment MovedSegment(const NiLineSegment& kSegment, const NiVector3& kOffset)
{
    return {kSegment.m_kOrigin + kOffset, kSegment.m_kDirection};
}
} // namespace

// fTimeStep is a divisor and must not be zero. The result members hold NO_CONTACT_TIME until a run
// replaces them.
NiContactTimeFinder::NiContactTimeFinder(float fMaxTime, float fTimeStep, float fTolerance, std::int32_t iMaxIterations)
    : m_fMaxTime(fMaxTime), m_fTimeStep(fTimeStep), m_fInvTimeStep(1.0f / fTimeStep), m_fContactTolerance(fTolerance),
      m_iMaxIterations(iMaxIterations), m_eStatus(NOT_RUN), m_fContactTime(NO_CONTACT_TIME),
      m_kContactPoint(NO_CONTACT_TIME, NO_CONTACT_TIME, NO_CONTACT_TIME),
      m_kContactNormal(NO_CONTACT_TIME, NO_CONTACT_TIME, NO_CONTACT_TIME)
{
}

void NiContactTimeFinder::TestContact(const NiVector3& kVelocity0, const NiVector3& kVelocity1)
{
    FindContact(kVelocity0, kVelocity1);
}

void NiContactTimeFinder::FindContact(const NiVector3& kVelocity0, const NiVector3& kVelocity1)
{
    // Status and time are stored first because ComputeContact reads both.
    const auto Contact = [&](std::int32_t eStatus, float fTime)
    {
        m_eStatus = eStatus;
        m_fContactTime = fTime;
        ComputeContact(kVelocity0, kVelocity1);
    };
    // Slope over the step just before fTime: a value of 3 that was 3.06 one step of 0.01 earlier
    // gives -6. At time 0 this looks at the shapes slightly before the start.
    const auto Slope = [&](float fValue, float fTime)
    { return (fValue - EvaluateDistance(kVelocity0, kVelocity1, fTime - m_fTimeStep)) * m_fInvTimeStep; };

    float fValue = EvaluateDistance(kVelocity0, kVelocity1, 0.0f);
    // Only an overlap at least as deep as the tolerance counts as OVERLAPPING; a shallower one is
    // reported as a contact at time 0.
    if (fValue <= -m_fContactTolerance)
        return Contact(OVERLAPPING, 0.0f);
    if (fValue <= EPSILON)
        return Contact(CONTACT, 0.0f);

    // Assume a miss; the plain returns below rely on it. The point and normal are written only by
    // ComputeContact, so check the status before reading them.
    m_eStatus = NO_CONTACT;
    m_fContactTime = NO_CONTACT_TIME;
    // With equal velocities the relative position never changes, so shapes apart at the start stay
    // apart.
    if (kVelocity0 == kVelocity1)
        return;
    float fSlope = Slope(fValue, 0.0f);
    if (fSlope >= 0.0f)
        return; // not approaching at the start
    // A positive value at the end does not settle it by itself, since the shapes may have met and
    // parted again. Only a gap still shrinking at fMaxTime ends the search here.
    const float fEnd = EvaluateDistance(kVelocity0, kVelocity1, m_fMaxTime);
    if (fEnd > 0.0f && Slope(fEnd, m_fMaxTime) < 0.0f)
        return; // still apart and still approaching at the end

    float fTime = 0.0f;
    for (std::int32_t i = 0; i < m_iMaxIterations; i++)
    {
        // A Newton step: value 3 and slope -6 advance the time by 0.5. The slope is negative here,
        // as both slope checks return otherwise, so the division is never by zero and a positive
        // value moves the time forward.
        fTime -= fValue / fSlope;
        // A time that is not a number (from a shape or velocity that is not) counts as beyond the interval.
        if (!(fTime <= m_fMaxTime))
            return;
        fValue = EvaluateDistance(kVelocity0, kVelocity1, fTime);
        // Tested before the slope is taken, because Slope evaluates one step earlier and would
        // replace the closest features that ComputeContact is about to read.
        if (fValue <= m_fContactTolerance)
            return Contact(CONTACT, fTime);
        fSlope = Slope(fValue, fTime);
        // The gap stopped shrinking before the shapes touched, so they pass each other and the
        // miss set above stands.
        if (fSlope >= 0.0f)
            return;
    }
    // Running out of iterations still reports a contact, at the last time reached.
    Contact(CONTACT, fTime);
}

NiBoxCapsuleContactFinder::NiBoxCapsuleContactFinder(const NiBoxVolume& kBox, const NiCapsuleVolume& kCapsule,
                                                     float fMaxTime, float fTimeStep, float fTolerance,
                                                     std::int32_t iMaxIterations)
    : NiContactTimeFinder(fMaxTime, fTimeStep, fTolerance, iMaxIterations), m_kBox(kBox), m_kCapsule(kCapsule),
      m_fInvRadiusSquared(InverseSquare(kCapsule.m_fRadius)), m_afBoxCoord{NO_CONTACT_TIME, NO_CONTACT_TIME,
                                                                           NO_CONTACT_TIME}
{
}

// The box moves with kVelocity0 and the capsule with kVelocity1. The capsule is reduced to its
// core segment, so touch is where the squared distance equals the squared radius: with radius 2, a
// squared distance of 16 gives 16 * 0.25 - 1 = 3, and 4 gives 0. The segment parameter fU is not
// kept; the box coordinates are.
float NiBoxCapsuleContactFinder::EvaluateDistance(const NiVector3& kVelocity0, const NiVector3& kVelocity1, float fTime)
{
    const NiOrientedBox kBox = MovedBox(m_kBox.GetBox(), kVelocity0 * fTime);
    const NiLineSegment kSegment = MovedSegment(m_kCapsule.GetShape().m_kSegment, kVelocity1 * fTime);
    float fU;
    return NiProximity::SegmentBox(kSegment, kBox, fU, m_afBoxCoord) * m_fInvRadiusSquared - 1.0f;
}

void NiBoxCapsuleContactFinder::ComputeContact(const NiVector3& kVelocity0, const NiVector3& kVelocity1)
{
    // Starts from the box centre at the contact time; the loop adds the closest point's offset
    // along each axis.
    m_kContactPoint = m_kBox.GetCenter() + kVelocity0 * m_fContactTime;
    std::int32_t aiSelector[3];
    for (unsigned int k = 0; k < 3; k++)
    {
        m_kContactPoint += m_kBox.GetAxis(k) * m_afBoxCoord[k];
        const float fExtent = m_kBox.GetExtent(k);
        // Marks which faces the point lies on. With extents (1, 2, 3), coordinates (1, 0.5, -3)
        // give 1, 0, -1: the edge shared by two faces. The comparison is exact, so a coordinate
        // just short of the extent counts as inside.
        aiSelector[k] = m_afBoxCoord[k] == -fExtent ? -1 : (m_afBoxCoord[k] == fExtent ? 1 : 0);
    }
    // Passes the capsule's velocity as seen from the box.
    m_kBox.GetFeatureNormal(m_kContactNormal, aiSelector[0], aiSelector[1], aiSelector[2], kVelocity1 - kVelocity0);
}

NiBoxSphereContactFinder::NiBoxSphereContactFinder(const NiBoxVolume& kBox, const NiSphereVolume& kSphere,
                                                   float fMaxTime, float fTimeStep, float fTolerance,
                                                   std::int32_t iMaxIterations)
    : NiContactTimeFinder(fMaxTime, fTimeStep, fTolerance, iMaxIterations), m_kBox(kBox), m_kSphere(kSphere),
      m_fInvRadiusSquared(InverseSquare(kSphere.m_fRadius)), m_afBoxCoord{NO_CONTACT_TIME, NO_CONTACT_TIME,
                                                                          NO_CONTACT_TIME}
{
}

float NiBoxSphereContactFinder::EvaluateDistance(const NiVector3& kVelocity0, const NiVector3& kVelocity1, float fTime)
{
    const NiOrientedBox kBox = MovedBox(m_kBox.GetBox(), kVelocity0 * fTime);
    return NiProximity::PointBox(m_kSphere.m_kCenter + kVelocity1 * fTime, kBox, m_afBoxCoord) * m_fInvRadiusSquared -
           1.0f;
}

void NiBoxSphereContactFinder::ComputeContact(const NiVector3& kVelocity0, const NiVector3& kVelocity1)
{
    const NiVector3& kCenter = m_kBox.GetCenter();
    const NiVector3& kSphereCenter = m_kSphere.m_kCenter;
    // The closest point as an offset from the box centre, so it can be added to the centre at any
    // time of the motion.
    NiVector3 kOnBox = NiVector3::ZERO;
    for (unsigned int k = 0; k < 3; k++)
        kOnBox += m_kBox.GetAxis(k) * m_afBoxCoord[k];
    if (m_eStatus == CONTACT)
    {
        m_kContactPoint = kCenter + kVelocity0 * m_fContactTime + kOnBox;
        // Points from the box surface to the sphere centre, both taken at the contact time.
        m_kContactNormal = Unit(kSphereCenter + kVelocity1 * m_fContactTime - m_kContactPoint);
        return;
    }
    // Overlapping at the start: the point follows the faster volume.
    const float fSpeedDifference = kVelocity1.SqrLength() - kVelocity0.SqrLength();
    // These are squared speeds, so speeds of 2 and 1 differ by 3. The status is OVERLAPPING and
    // the time 0 from here on, which is why no velocity offsets are added.
    if (fSpeedDifference > 1e-5f)
    {
        m_kContactPoint = kCenter + kOnBox;
        m_kContactNormal = Unit(kSphereCenter - m_kContactPoint);
    }
    else if (fSpeedDifference >= -1e-5f)
    {
        // For nearly equal speeds neither volume is favoured and the point is midway between the
        // centres.
        m_kContactPoint = (kCenter + kSphereCenter) * 0.5f;
        m_kContactNormal = Unit(kSphereCenter - m_kContactPoint);
    }
    else
    {
        const float fRadius = m_kSphere.m_fRadius;
        const NiVector3 kAhead = Unit(kVelocity0);
        // Aims from the sphere at a spot two radii behind the box centre, against the box's
        // motion. With the box at the origin moving along +X and a sphere of radius 1 at (1, 0,
        // 0), the spot is (-2, 0, 0), kToward is -X and the point is the origin. The normal is
        // negated to +X, so it leads from the box to the sphere as in the other branches.
        const NiVector3 kToward = Unit(kCenter - kAhead * (2.0f * fRadius) - kSphereCenter);
        m_kContactPoint = kSphereCenter + kToward * fRadius;
        m_kContactNormal = -kToward;
    }
}

// Using the sum of the radii lets the core segment and the sphere centre stand for the whole
// shapes: radii 1 and 2 touch at a squared distance of 9.
NiCapsuleSphereContactFinder::NiCapsuleSphereContactFinder(const NiCapsuleVolume& kCapsule,
                                                           const NiSphereVolume& kSphere, float fMaxTime,
                                                           float fTimeStep, float fTolerance,
                                                           std::int32_t iMaxIterations)
    : NiContactTimeFinder(fMaxTime, fTimeStep, fTolerance, iMaxIterations), m_kCapsule(kCapsule), m_kSphere(kSphere),
      m_fInvRadiusSquared(InverseSquare(kCapsule.m_fRadius + kSphere.m_fRadius)), m_fSegmentParam(NO_CONTACT_TIME)
{
}

float NiCapsuleSphereContactFinder::EvaluateDistance(const NiVector3& kVelocity0, const NiVector3& kVelocity1,
                                                     float fTime)
{
    const NiLineSegment kSegment = MovedSegment(m_kCapsule.GetShape().m_kSegment, kVelocity0 * fTime);
    return NiProximity::PointSegment(m_kSphere.m_kCenter + kVelocity1 * fTime, kSegment, m_fSegmentParam) *
               m_fInvRadiusSquared -
           1.0f;
}

void NiCapsuleSphereContactFinder::ComputeContact(const NiVector3& kVelocity0, const NiVector3& kVelocity1)
{
    // The parameter was found on the moved segment, but translation does not alter it, so it can
    // be applied to the segment at rest and the motion added afterwards.
    NiVector3 kOnSegment = m_kCapsule.GetShape().m_kSegment.PointAt(m_fSegmentParam);
    if (m_eStatus == CONTACT)
    {
        kOnSegment += kVelocity0 * m_fContactTime;
        m_kContactNormal = Unit(m_kSphere.m_kCenter + kVelocity1 * m_fContactTime - kOnSegment);
        // One capsule radius from the core along the normal is the capsule's surface.
        m_kContactPoint = kOnSegment + m_kContactNormal * m_kCapsule.m_fRadius;
        return;
    }
    const NiVector3& kSphereCenter = m_kSphere.m_kCenter;
    m_kContactPoint = (kOnSegment + kSphereCenter) * 0.5f;
    // A sphere centre lying on the core segment leaves no direction to unitise, so a fixed one is
    // used.
    m_kContactNormal = kSphereCenter != kOnSegment ? Unit(kSphereCenter - kOnSegment) : NiVector3::UNIT_Z;
}

NiCapsuleCapsuleContactFinder::NiCapsuleCapsuleContactFinder(const NiCapsuleVolume& kCapsuleA,
                                                             const NiCapsuleVolume& kCapsuleB, float fMaxTime,
                                                             float fTimeStep, float fTolerance,
                                                             std::int32_t iMaxIterations)
    : NiContactTimeFinder(fMaxTime, fTimeStep, fTolerance, iMaxIterations), m_kCapsuleA(kCapsuleA),
      m_kCapsuleB(kCapsuleB), m_fInvRadiusSquared(InverseSquare(kCapsuleA.m_fRadius + kCapsuleB.m_fRadius)),
      m_fParamA(NO_CONTACT_TIME), m_fParamB(NO_CONTACT_TIME)
{
}

// Stores one parameter per segment; both are needed to rebuild the two closest points in
// ComputeContact.
float NiCapsuleCapsuleContactFinder::EvaluateDistance(const NiVector3& kVelocity0, const NiVector3& kVelocity1,
                                                      float fTime)
{
    const NiLineSegment kA = MovedSegment(m_kCapsuleA.GetShape().m_kSegment, kVelocity0 * fTime);
    const NiLineSegment kB = MovedSegment(m_kCapsuleB.GetShape().m_kSegment, kVelocity1 * fTime);
    return NiProximity::SegmentSegment(kA, kB, m_fParamA, m_fParamB) * m_fInvRadiusSquared - 1.0f;
}

void NiCapsuleCapsuleContactFinder::ComputeContact(const NiVector3& kVelocity0, const NiVector3& kVelocity1)
{
    NiVector3 kOnA = m_kCapsuleA.GetShape().m_kSegment.PointAt(m_fParamA);
    NiVector3 kOnB = m_kCapsuleB.GetShape().m_kSegment.PointAt(m_fParamB);
    if (m_eStatus == CONTACT)
    {
        kOnA += kVelocity0 * m_fContactTime;
        kOnB += kVelocity1 * m_fContactTime;
        // The normal leads from capsule A to capsule B, so swapping the constructor arguments
        // turns it round.
        m_kContactNormal = Unit(kOnB - kOnA);
        m_kContactPoint = kOnA + m_kContactNormal * m_kCapsuleA.m_fRadius;
        return;
    }
    m_kContactPoint = (kOnA + kOnB) * 0.5f;
    m_kContactNormal = kOnB != kOnA ? Unit(kOnB - kOnA) : NiVector3::UNIT_Z;
}

// The corners become an origin and two edges, the form the distance routines take. fRadius belongs
// to the sphere or capsule that meets the triangle.
NiTriangleContactFinder::NiTriangleContactFinder(const NiVector3& kQ0, const NiVector3& kQ1, const NiVector3& kQ2,
                                                 float fRadius, float fMaxTime, float fTimeStep, float fTolerance,
                                                 std::int32_t iMaxIterations)
    : NiContactTimeFinder(fMaxTime, fTimeStep, fTolerance, iMaxIterations), m_kTriangle{kQ0, kQ1 - kQ0, kQ2 - kQ0},
      m_fInvRadiusSquared(InverseSquare(fRadius)), m_fTriangleA(NO_CONTACT_TIME), m_fTriangleB(NO_CONTACT_TIME)
{
}

// The point lies on the triangle, which moves with kVelocity1, so the first velocity is not
// needed. The normal opposes E0 x E1 and so depends on the corner order, not on where the other
// shape is: edges along X and Y give -Z.
void NiTriangleContactFinder::ComputeContact(const NiVector3&, const NiVector3& kVelocity1)
{
    m_kContactPoint = m_kTriangle.m_kOrigin + m_kTriangle.m_kEdge0 * m_fTriangleA + m_kTriangle.m_kEdge1 * m_fTriangleB;
    m_kContactNormal = -m_kTriangle.GetUnitNormal();
    if (m_eStatus == CONTACT)
        m_kContactPoint += kVelocity1 * m_fContactTime;
}

NiCapsuleTriangleContactFinder::NiCapsuleTriangleContactFinder(const NiCapsuleVolume& kCapsule, const NiVector3& kQ0,
                                                               const NiVector3& kQ1, const NiVector3& kQ2,
                                                               float fMaxTime, float fTimeStep, float fTolerance,
                                                               std::int32_t iMaxIterations)
    : NiTriangleContactFinder(kQ0, kQ1, kQ2, kCapsule.m_fRadius, fMaxTime, fTimeStep, fTolerance, iMaxIterations),
      m_kCapsule(kCapsule)
{
}

// The capsule takes kVelocity0 and the triangle kVelocity1, whereas in the box finder the capsule
// takes kVelocity1.
float NiCapsuleTriangleContactFinder::EvaluateDistance(const NiVector3& kVelocity0, const NiVector3& kVelocity1,
                                                       float fTime)
{
    const NiLineSegment kSegment = MovedSegment(m_kCapsule.GetShape().m_kSegment, kVelocity0 * fTime);
    NiEdgeTriangle kTriangle = m_kTriangle;
    // Moving the origin alone shifts the whole triangle, since the edges are differences between
    // corners.
    kTriangle.m_kOrigin += kVelocity1 * fTime;
    float fU;
    return NiProximity::SegmentTriangle(kSegment, kTriangle, fU, m_fTriangleA, m_fTriangleB) * m_fInvRadiusSquared -
           1.0f;
}

NiSphereTriangleContactFinder::NiSphereTriangleContactFinder(const NiSphereVolume& kSphere, const NiVector3& kQ0,
                                                             const NiVector3& kQ1, const NiVector3& kQ2, float fMaxTime,
                                                             float fTimeStep, float fTolerance,
                                                             std::int32_t iMaxIterations)
    : NiTriangleContactFinder(kQ0, kQ1, kQ2, kSphere.m_fRadius, fMaxTime, fTimeStep, fTolerance, iMaxIterations),
      m_kSphere(kSphere)
{
}

// Writes the closest point's two edge weights into the base class members, where the shared
// ComputeContact picks them up. The sphere moves with kVelocity0.
float NiSphereTriangleContactFinder::EvaluateDistance(const NiVector3& kVelocity0, const NiVector3& kVelocity1,
                                                      float fTime)
{
    NiEdgeTriangle kTriangle = m_kTriangle;
    kTriangle.m_kOrigin += kVelocity1 * fTime;
    return NiProximity::PointTriangle(m_kSphere.m_kCenter + kVelocity0 * fTime, kTriangle, m_fTriangleA, m_fTriangleB) *
               m_fInvRadiusSquared -
           1.0f;
}
