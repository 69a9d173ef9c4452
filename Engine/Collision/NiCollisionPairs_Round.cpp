// The sphere, capsule, half-space and union cells of the pair tables, and the sphere, capsule, half-space and
// union entries of the triangle tables.
#include "NiBoxVolume.h"
#include "NiCollisionLibrary.h"
#include "NiCollisionPairs.h"
#include "NiCollisionPairsDetail.h"
#include "NiContactTimeFinder.h"
#include "NiProximity.h"

#include <algorithm>
#include <cmath>

namespace
{
using namespace NiCollisionPairsDetail;

// Decides whether two moving volumes, or a moving volume and a moving triangle, touch between time
// 0 and fTime; the Find functions also report when, where and with which normals. The volumes
// arrive as base pointers and are cast without a check, so a caller must pass them in the order
// and of the types the function expects. Velocities are constant over the interval and are reduced
// to their difference, as if one side stood still; contact points are then placed in the world
// with a volume's own velocity. Unions pass their children on to the general NiVolume functions
// and remember which child answered. Outputs mean something only after a true result.
const NiSphereVolume& Sphere(const NiCollisionVolume* pkVolume)
{
    return *static_cast<const NiSphereVolume*>(pkVolume);
}

const NiCapsuleVolume& Capsule(const NiCollisionVolume* pkVolume)
{
    return *static_cast<const NiCapsuleVolume*>(pkVolume);
}

const NiHalfSpaceVolume::Plane& Plane(const NiCollisionVolume* pkVolume)
{
    return static_cast<const NiHalfSpaceVolume*>(pkVolume)->GetPlane();
}

// The reference is const, yet the search helpers below still record the hit child through it, so a
// query changes state held by the union.
const NiUnionVolume& Union(const NiCollisionVolume* pkVolume)
{
    return *static_cast<const NiUnionVolume*>(pkVolume);
}

// Positive on the side the normal points to, which is the solid side of the half-space. With
// normal (0,0,1) and constant 2, a point at height 5 gives 3 and one at height 0 gives -2. The
// results are compared with radii and extents, so the normal must have unit length.
float SignedDistance(const NiHalfSpaceVolume::Plane& kPlane, const NiVector3& kPoint)
{
    return NiVector3::Dot(kPlane.m_kNormal, kPoint) - kPlane.m_fConstant;
}

// With the flag off neither pointer is touched here.
void SetNormals(bool bComputeNormals, NiVector3* pkNormalA, const NiVector3& kNormalA, NiVector3* pkNormalB,
                const NiVector3& kNormalB)
{
    if (!bComputeNormals)
        return;
    *pkNormalA = kNormalA;
    *pkNormalB = kNormalB;
}

// The first child of the union for which fnAnswer is true becomes the hit child; false when none is.
template <class Answer> bool FirstChildThat(const NiUnionVolume& kUnion, Answer&& fnAnswer)
{
    for (std::uint16_t i = 0; i < kUnion.GetChildCount(); i++)
    {
        if (fnAnswer(kUnion.GetChild(i)))
        {
            kUnion.SetHitChildIndex(i);
            return true;
        }
    }
    return false;
}

// The first pair of children (A's outer, B's inner) for which fnAnswer is true sets A's, then B's hit child.
template <class Answer> bool FirstChildPairThat(const NiUnionVolume& kA, const NiUnionVolume& kB, Answer&& fnAnswer)
{
    for (std::uint16_t i = 0; i < kA.GetChildCount(); i++)
    {
        for (std::uint16_t j = 0; j < kB.GetChildCount(); j++)
        {
            if (fnAnswer(kA.GetChild(i), kB.GetChild(j)))
            {
                kA.SetHitChildIndex(i);
                kB.SetHitChildIndex(j);
                return true;
            }
        }
    }
    return false;
}

// True when a bounding sphere (centre, radius) that does not reach the triangle's plane stays on its side over
// the interval while moving with v relative to the triangle.
bool PlaneSideRejects(const NiVector3& kCenter, float fRadius, const NiVector3& kP0, const NiVector3& kE1,
                      const NiVector3& kE2, const NiVector3& kV, float fTime)
{
    // Left at its raw length so that the first check needs no square root; its length is twice the
    // triangle's area.
    NiVector3 kM = NiVector3::Cross(kE2, kE1);
    const float fP = NiVector3::Dot(kM, kCenter);
    const float fQ = NiVector3::Dot(kM, kP0);
    // Compares squared distances scaled by the squared length of kM. With length 2, fP - fQ = 6
    // and radius 2, the distance is 3 and 16 < 36 lets the check go on. A triangle without area
    // gives 0 < 0 and leaves here, so Unitize never gets a zero vector. A false result is no hit;
    // it just means the caller has to do the exact work.
    if (!(fRadius * fRadius * kM.SqrLength() < (fP - fQ) * (fP - fQ)))
        return false;
    kM.Unitize();
    const float fSpeed = NiVector3::Dot(kM, kV);
    NiVector3 kU;
    if (fP > fQ)
    {
        // In front of the plane and not moving towards it, so the gap cannot shrink.
        if (fSpeed >= 0.0f)
            return true;
        // The sphere's point nearest the plane when it is in front. The motion is a straight line,
        // so if this point clears the plane by more than 0.001 at both ends of the interval, it
        // does so in between too.
        kU = kCenter - kM * fRadius;
    }
    else
    {
        if (fSpeed <= 0.0f)
            return true;
        kU = kCenter + kM * fRadius;
    }
    const float fW = NiVector3::Dot(kM, kP0) + 0.001f;
    return NiVector3::Dot(kM, kU) > fW && NiVector3::Dot(kM, kU + kV * fTime) > fW;
}

// Stores the first corner and the two edges leaving it, so a point of the triangle is the origin
// plus kEdge0 times one parameter plus kEdge1 times the other. ReportStartContact relies on this
// edge order.
NiEdgeTriangle EdgeTriangle(const NiVector3& kP0, const NiVector3& kP1, const NiVector3& kP2)
{
    return {kP0, kP1 - kP0, kP2 - kP0};
}
} // namespace

// Treats A as fixed and B as a point moving with the relative velocity against a sphere of the
// summed radii. The squared distance at time t is fC0 + 2 fB t + fA t², and its smallest value
// within the interval is compared with fR². No square root or division is needed.
bool NiCollisionPairs::SphereSphereTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                        const NiCollisionVolume* pkB, const NiVector3* pkVelocityB)
{
    const NiVector3 kD = Sphere(pkB).m_kCenter - Sphere(pkA).m_kCenter;
    const NiVector3 kV = *pkVelocityB - *pkVelocityA;
    const float fC0 = kD.SqrLength();
    const float fR = Sphere(pkA).m_fRadius + Sphere(pkB).m_fRadius;
    const float fA = kV.SqrLength();
    const float fB = NiVector3::Dot(kV, kD);
    // Without relative motion, or with the distance growing, the start is the closest moment.
    if (fA <= 0.0f || fB > 0.0f)
        return fC0 <= fR * fR;
    // The closest approach, at time -fB / fA, comes after the interval, so the distance at its end
    // decides. For centres 10 apart closing at 4 with fTime 2, fA = 16 and fB = -40; -40 < -32
    // holds and the squared distance at the end is 100 + 2 * (-80 + 32) = 4.
    if (fB < -fA * fTime)
        return fC0 + fTime * (2.0f * fB + fA * fTime) <= fR * fR;
    // The closest approach lies inside the interval, where the squared distance is fC0 - fB² / fA.
    // Both sides are multiplied by fA, which is positive here.
    return fA * fR * fR >= fA * fC0 - fB * fB;
}

// Solves the quadratic of SphereSphereTest for the first time the distance equals fR. Approaching
// pairs take the first block, including those that already overlap; pairs at rest or separating
// are tested for overlap at time 0 alone.
bool NiCollisionPairs::SphereSphereFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                        const NiCollisionVolume* pkB, const NiVector3* pkVelocityB,
                                        float* pfContactTime, NiVector3* pkContactPoint, bool bComputeNormals,
                                        NiVector3* pkNormalA, NiVector3* pkNormalB)
{
    const NiSphereVolume& kA = Sphere(pkA);
    const NiSphereVolume& kB = Sphere(pkB);
    const NiVector3 kD = kB.m_kCenter - kA.m_kCenter;
    const NiVector3 kV = *pkVelocityB - *pkVelocityA;
    const float fC0 = kD.SqrLength();
    const float fR = kA.m_fRadius + kB.m_fRadius;
    const float fA = kV.SqrLength();
    const float fB = NiVector3::Dot(kV, kD);
    if (fA > 0.0f && fB <= 0.0f)
    {
        // Still apart at the end, with the closest approach yet to come. The slack of 0.00001
        // keeps pairs that just touch at the end from being lost to rounding.
        if (fB < -fA * fTime && fC0 + fTime * (fA * fTime + 2.0f * fB) > fR * fR + 0.00001f)
            return false;
        // A quarter of the quadratic's discriminant. Below zero, the spheres pass each other
        // without the distance ever falling to fR; the negated comparison also turns NaN into a
        // miss.
        const float fDisc = fB * fB - fA * (fC0 - fR * fR);
        if (!(fDisc >= 0.0f))
            return false;
        // Overlapping at the start: the root formula would give a time before 0, so time 0 and the
        // midpoint of the centres are reported instead.
        if (fC0 - fR * fR <= 0.0f)
        {
            *pfContactTime = 0.0f;
            *pkContactPoint = (kA.m_kCenter + kB.m_kCenter) * 0.5f;
            // Centres that coincide give no direction to normalise, so a fixed axis stands in.
            const NiVector3 kNormal = fC0 > EPSILON ? Unit(kD) : NiVector3::UNIT_X;
            SetNormals(bComputeNormals, pkNormalA, kNormal, pkNormalB, -kNormal);
            return true;
        }
        // The smaller root is the moment of entry. For centres 10 apart closing at 4 with fR = 5,
        // fDisc = 1600 - 16 * 75 = 400 and the time is (40 - 20) / 16 = 1.25, when the centres are
        // 5 apart. The clamp keeps rounding and the slack above from moving the time outside the
        // interval.
        const float fT = std::clamp(-(fB + std::sqrt(fDisc)) / fA, 0.0f, fTime);
        // The vector from A's centre to B's at the moment of contact. The share fRadius / fR of it
        // reaches from A's moved centre to the touching point: with radii 2 and 3, two fifths of
        // the way.
        const NiVector3 kAt = kD + kV * fT;
        *pfContactTime = fT;
        *pkContactPoint = kA.m_kCenter + *pkVelocityA * fT + kAt * (kA.m_fRadius / fR);
        const NiVector3 kNormal = Unit(kAt);
        SetNormals(bComputeNormals, pkNormalA, kNormal, pkNormalB, -kNormal);
        return true;
    }
    if (!(fC0 <= fR * fR))
        return false;
    // Overlapping and not approaching: the point lies on the faster sphere; both normals are written.
    *pfContactTime = 0.0f;
    // If A is the slower one, the point is on A's surface in the direction of B; otherwise, equal
    // speeds included, it is on B's surface in the direction of A. The normal pointers serve as
    // working storage here, so they must be valid even when bComputeNormals is false.
    if (pkVelocityA->SqrLength() < pkVelocityB->SqrLength())
    {
        *pkNormalA = Unit(kB.m_kCenter - kA.m_kCenter);
        *pkContactPoint = kA.m_kCenter + *pkNormalA * kA.m_fRadius;
        *pkNormalB = -*pkNormalA;
    }
    else
    {
        *pkNormalB = Unit(kA.m_kCenter - kB.m_kCenter);
        *pkContactPoint = kB.m_kCenter + *pkNormalB * kB.m_fRadius;
        *pkNormalA = -*pkNormalB;
    }
    return true;
}

// Shrinks the sphere to its centre and adds its radius to the capsule's. The centre's path
// relative to the capsule is a segment, so one distance between two segments covers the whole
// interval.
bool NiCollisionPairs::CapsuleSphereTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                         const NiCollisionVolume* pkB, const NiVector3* pkVelocityB)
{
    const NiCapsuleShape kCapsule = Capsule(pkA).GetShape();
    const NiSphereVolume& kSphere = Sphere(pkB);
    const NiVector3 kV = *pkVelocityB - *pkVelocityA;
    float fU, fS;
    // Holds a squared distance, which is why it is compared with fR * fR. Without relative motion
    // the path would be a segment of no length, so the point query is used instead.
    const float fDistance =
        kV == NiVector3::ZERO
            ? NiProximity::PointSegment(kSphere.m_kCenter, kCapsule.m_kSegment, fU)
            : NiProximity::SegmentSegment({kSphere.m_kCenter, kV * fTime}, kCapsule.m_kSegment, fS, fU);
    const float fR = kCapsule.m_fRadius + kSphere.m_fRadius;
    return fDistance <= fR * fR;
}

// The finder gets the interval when it is built and the two velocities in FindContact, which has
// to run before ReportFinder reads the outcome.
bool NiCollisionPairs::CapsuleSphereFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                         const NiCollisionVolume* pkB, const NiVector3* pkVelocityB,
                                         float* pfContactTime, NiVector3* pkContactPoint, bool bComputeNormals,
                                         NiVector3* pkNormalA, NiVector3* pkNormalB)
{
    NiCapsuleSphereContactFinder kFinder(Capsule(pkA), Sphere(pkB), fTime);
    kFinder.FindContact(*pkVelocityA, *pkVelocityB);
    return ReportFinder(kFinder, pfContactTime, pkContactPoint, bComputeNormals, pkNormalA, pkNormalB);
}

// Sweeping B's segment along the relative motion covers a parallelogram, so the capsules touch
// during the interval when A's segment comes within the summed radii of it.
bool NiCollisionPairs::CapsuleCapsuleTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                          const NiCollisionVolume* pkB, const NiVector3* pkVelocityB)
{
    const NiCapsuleShape kA = Capsule(pkA).GetShape();
    const NiCapsuleShape kB = Capsule(pkB).GetShape();
    const NiVector3 kV = *pkVelocityB - *pkVelocityA;
    float fU, fS, fT;
    // Squared, like the distances in the other tests. At rest the parallelogram would have a side
    // of no length, hence the plain segment query.
    const float fDistance =
        kV == NiVector3::ZERO
            ? NiProximity::SegmentSegment(kA.m_kSegment, kB.m_kSegment, fU, fS)
            : NiProximity::SegmentParallelogram(
                  kA.m_kSegment, {kB.m_kSegment.m_kOrigin, kB.m_kSegment.m_kDirection, kV * fTime}, fU, fS, fT);
    const float fR = kA.m_fRadius + kB.m_fRadius;
    return fDistance <= fR * fR;
}

// Follows the same steps as CapsuleSphereFind, with a finder built for two capsules.
bool NiCollisionPairs::CapsuleCapsuleFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                          const NiCollisionVolume* pkB, const NiVector3* pkVelocityB,
                                          float* pfContactTime, NiVector3* pkContactPoint, bool bComputeNormals,
                                          NiVector3* pkNormalA, NiVector3* pkNormalB)
{
    NiCapsuleCapsuleContactFinder kFinder(Capsule(pkA), Capsule(pkB), fTime);
    kFinder.FindContact(*pkVelocityA, *pkVelocityB);
    return ReportFinder(kFinder, pfContactTime, pkContactPoint, bComputeNormals, pkNormalA, pkNormalB);
}

// B is tested whole against one child of A after another, and each child moves with the union's
// velocity. The child that hits can be read from the union afterwards.
bool NiCollisionPairs::UnionVolumeTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                       const NiCollisionVolume* pkB, const NiVector3* pkVelocityB)
{
    return FirstChildThat(Union(pkA), [&](const NiCollisionVolume* pkChild)
                          { return NiVolumeTest(fTime, pkChild, pkVelocityA, pkB, pkVelocityB); });
}

// Tests up to the product of the two child counts, and stops at the first pair that touches.
bool NiCollisionPairs::UnionUnionTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                      const NiCollisionVolume* pkB, const NiVector3* pkVelocityB)
{
    return FirstChildPairThat(Union(pkA), Union(pkB),
                              [&](const NiCollisionVolume* pkChildA, const NiCollisionVolume* pkChildB)
                              { return NiVolumeTest(fTime, pkChildA, pkVelocityA, pkChildB, pkVelocityB); });
}

// The children write straight into the caller's outputs, and the search ends at the first success,
// so nothing overwrites the values of the child that is recorded as hit.
bool NiCollisionPairs::UnionVolumeFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                       const NiCollisionVolume* pkB, const NiVector3* pkVelocityB, float* pfContactTime,
                                       NiVector3* pkContactPoint, bool bComputeNormals, NiVector3* pkNormalA,
                                       NiVector3* pkNormalB)
{
    return FirstChildThat(Union(pkA),
                          [&](const NiCollisionVolume* pkChild)
                          {
                              return NiVolumeFind(fTime, pkChild, pkVelocityA, pkB, pkVelocityB, pfContactTime,
                                                  pkContactPoint, bComputeNormals, pkNormalA, pkNormalB);
                          });
}

// The contact reported belongs to the first touching pair in search order, the same pair whose
// indices are stored in the two unions.
bool NiCollisionPairs::UnionUnionFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                      const NiCollisionVolume* pkB, const NiVector3* pkVelocityB, float* pfContactTime,
                                      NiVector3* pkContactPoint, bool bComputeNormals, NiVector3* pkNormalA,
                                      NiVector3* pkNormalB)
{
    return FirstChildPairThat(Union(pkA), Union(pkB),
                              [&](const NiCollisionVolume* pkChildA, const NiCollisionVolume* pkChildB)
                              {
                                  return NiVolumeFind(fTime, pkChildA, pkVelocityA, pkChildB, pkVelocityB,
                                                      pfContactTime, pkContactPoint, bComputeNormals, pkNormalA,
                                                      pkNormalB);
                              });
}

// The sphere touches the solid side once its centre is no more than fR outside the plane, that is
// at a signed distance of -fR or more. With fD = -5, fR = 1, speed 2 towards the solid and fTime
// 2, the end value is -5 + 4 = -1, which counts as a touch.
bool NiCollisionPairs::HalfSpaceSphereTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                           const NiCollisionVolume* pkB, const NiVector3* pkVelocityB)
{
    const NiHalfSpaceVolume::Plane& kPlane = Plane(pkA);
    const float fD = SignedDistance(kPlane, Sphere(pkB).m_kCenter);
    const float fR = Sphere(pkB).m_fRadius;
    if (fD >= -fR)
        return true;
    // Positive when B moves towards the solid relative to A. Otherwise a sphere that starts
    // outside can never reach it.
    const float fW = NiVector3::Dot(kPlane.m_kNormal, *pkVelocityB - *pkVelocityA);
    return fW > 0.0f && fD + fW * fTime >= -fR;
}

namespace
{
// The box's reach towards the plane: sum of |n . ak| ek.
float BoxReach(const NiHalfSpaceVolume::Plane& kPlane, const NiOrientedBox& kBox, float* pfG = nullptr)
{
    float fQ = 0.0f;
    for (int k = 0; k < 3; k++)
    {
        const float fG = NiVector3::Dot(kPlane.m_kNormal, kBox.m_akAxis[k]) * kBox.m_afExtent[k];
        if (pfG)
            pfG[k] = fG;
        fQ += std::fabs(fG);
    }
    return fQ;
}

} // namespace

// The same check as for a sphere, with the box's reach along the normal in place of the radius.
// The box keeps its orientation during the motion, so the reach is computed just once.
bool NiCollisionPairs::HalfSpaceBoxTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                        const NiCollisionVolume* pkB, const NiVector3* pkVelocityB)
{
    const NiHalfSpaceVolume::Plane& kPlane = Plane(pkA);
    const NiOrientedBox& kBox = BoxOf(pkB);
    const float fD = SignedDistance(kPlane, kBox.m_kCenter);
    const float fQ = BoxReach(kPlane, kBox);
    if (fD >= -fQ)
        return true;
    const float fW = NiVector3::Dot(kPlane.m_kNormal, *pkVelocityB - *pkVelocityA);
    return fW > 0.0f && fD + fW * fTime >= -fQ;
}

// Distance to a plane changes linearly along the capsule's segment, so its greatest value is at
// one of the ends and the inside of the segment needs no check.
bool NiCollisionPairs::HalfSpaceCapsuleTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                            const NiCollisionVolume* pkB, const NiVector3* pkVelocityB)
{
    const NiHalfSpaceVolume::Plane& kPlane = Plane(pkA);
    const NiCapsuleShape kCapsule = Capsule(pkB).GetShape();
    const float fD0 = SignedDistance(kPlane, kCapsule.m_kSegment.m_kOrigin);
    const float fD1 = SignedDistance(kPlane, kCapsule.m_kSegment.m_kOrigin + kCapsule.m_kSegment.m_kDirection);
    const float fR = kCapsule.m_fRadius;
    if (fD0 >= -fR || fD1 >= -fR)
        return true;
    const float fW = NiVector3::Dot(kPlane.m_kNormal, *pkVelocityB - *pkVelocityA);
    if (!(fW > 0.0f))
        return false;
    // The signed distance an end must have at the start to touch by fTime. With fR = 1, fW = 2 and
    // fTime = 2 it is -5: an end at -5 arrives exactly, one at -6 does not.
    const float fReach = -(fR + fW * fTime);
    return fD0 >= fReach || fD1 >= fReach;
}

// Two endless half-spaces can be apart only when their normals are opposite, so nearly all pairs
// overlap whatever their motion.
bool NiCollisionPairs::HalfSpaceHalfSpaceTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                              const NiCollisionVolume* pkB, const NiVector3* pkVelocityB)
{
    const NiHalfSpaceVolume::Plane& kA = Plane(pkA);
    const NiHalfSpaceVolume::Plane& kB = Plane(pkB);
    // Normals more than about 0.08 degrees away from exactly opposite count as planes that cross
    // somewhere.
    if (NiVector3::Dot(kA.m_kNormal, kB.m_kNormal) > -0.999999f)
        return true;
    // With opposite normals, measured along A's normal, A fills everything from fConstant upwards
    // and B everything up to minus its own constant. Constants 1 and -5 overlap between 1 and 5.
    if (-kB.m_fConstant >= kA.m_fConstant)
        return true;
    const float fW = NiVector3::Dot(kA.m_kNormal, *pkVelocityB - *pkVelocityA);
    // B's limit moves by fW * fTime along A's normal. With constants 3 and -1, B ends at 1; at
    // speed 1 it needs a time of 2 to reach 3.
    return fW > 0.0f && kA.m_fConstant <= fW * fTime - kB.m_fConstant;
}

// Makes the decision of HalfSpaceSphereTest and adds the contact. The reported normals are the
// half-space's outward direction for A and its opposite for the sphere.
bool NiCollisionPairs::HalfSpaceSphereFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                           const NiCollisionVolume* pkB, const NiVector3* pkVelocityB,
                                           float* pfContactTime, NiVector3* pkContactPoint, bool bComputeNormals,
                                           NiVector3* pkNormalA, NiVector3* pkNormalB)
{
    const NiHalfSpaceVolume::Plane& kPlane = Plane(pkA);
    const NiSphereVolume& kSphere = Sphere(pkB);
    const NiVector3& kN = kPlane.m_kNormal;
    const float fD = SignedDistance(kPlane, kSphere.m_kCenter);
    const float fR = kSphere.m_fRadius;
    // Already touching: the point is the sphere's centre projected onto the plane.
    if (fD >= -fR)
    {
        *pfContactTime = 0.0f;
        *pkContactPoint = kSphere.m_kCenter - kN * fD;
    }
    else
    {
        const float fW = NiVector3::Dot(kN, *pkVelocityB - *pkVelocityA);
        if (!(fW > 0.0f) || fD + fW * fTime < -fR)
            return false;
        // Time to close the remaining gap: fD = -5, fR = 1 and fW = 2 give 4 / 2 = 2. An infinite
        // distance over an infinite speed gives NaN, and the comparison above does not stop such a
        // case because comparing with NaN is false.
        const float fT = -(fD + fR) / fW;
        if (std::isnan(fT))
            return false; // infinite distances and speeds
        *pfContactTime = fT;
        *pkContactPoint = kSphere.m_kCenter + *pkVelocityB * fT + kN * fR;
    }
    SetNormals(bComputeNormals, pkNormalA, -kN, pkNormalB, kN);
    return true;
}

// Works like HalfSpaceSphereFind, but the leading point has to be put together from the box's
// axes, because a box may arrive with a corner, an edge or a face.
bool NiCollisionPairs::HalfSpaceBoxFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                        const NiCollisionVolume* pkB, const NiVector3* pkVelocityB,
                                        float* pfContactTime, NiVector3* pkContactPoint, bool bComputeNormals,
                                        NiVector3* pkNormalA, NiVector3* pkNormalB)
{
    const NiHalfSpaceVolume::Plane& kPlane = Plane(pkA);
    const NiOrientedBox& kBox = BoxOf(pkB);
    const NiVector3& kN = kPlane.m_kNormal;
    float afG[3];
    const float fD = SignedDistance(kPlane, kBox.m_kCenter);
    const float fQ = BoxReach(kPlane, kBox, afG);
    // At the start of an overlap the point is the box's centre projected onto the plane, not a
    // corner.
    if (fD >= -fQ)
    {
        *pfContactTime = 0.0f;
        *pkContactPoint = kBox.m_kCenter - kN * fD;
    }
    else
    {
        const float fW = NiVector3::Dot(kN, *pkVelocityB - *pkVelocityA);
        if (!(fW > 0.0f) || fD + fW * fTime < -fQ)
            return false;
        const float fT = -(fD + fQ) / fW;
        if (std::isnan(fT))
            return false;
        // The corner, edge middle or face middle that reaches the plane first.
        NiVector3 kPoint = kBox.m_kCenter + *pkVelocityB * fT;
        // Steps along each axis in the direction that leads into the solid. An axis whose term is
        // 0.001 or less is almost parallel to the plane, so no step is taken and the point stays
        // in the middle. With the normal along the third axis and extents 1, 2 and 3, the terms
        // are 0, 0 and 3 and the point is the middle of a face.
        for (int k = 0; k < 3; k++)
        {
            if (std::fabs(afG[k]) > 0.001f)
                kPoint += kBox.m_akAxis[k] * (afG[k] > 0.0f ? kBox.m_afExtent[k] : -kBox.m_afExtent[k]);
        }
        *pfContactTime = fT;
        *pkContactPoint = kPoint;
    }
    // The box's normal at the contact faces the plane's inside in both cases.
    SetNormals(bComputeNormals, pkNormalA, -kN, pkNormalB, kN);
    return true;
}

// Goes from the deepest case to the farthest: the segment crosses the plane, an end is within the
// radius, or the capsule still has to travel. The order matters, because each later case relies on
// the earlier ones having been ruled out.
bool NiCollisionPairs::HalfSpaceCapsuleFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                            const NiCollisionVolume* pkB, const NiVector3* pkVelocityB,
                                            float* pfContactTime, NiVector3* pkContactPoint, bool bComputeNormals,
                                            NiVector3* pkNormalA, NiVector3* pkNormalB)
{
    const NiHalfSpaceVolume::Plane& kPlane = Plane(pkA);
    const NiCapsuleVolume& kVolume = Capsule(pkB);
    const NiCapsuleShape kCapsule = kVolume.GetShape();
    const NiVector3& kN = kPlane.m_kNormal;
    const NiVector3& kO = kCapsule.m_kSegment.m_kOrigin;
    const NiVector3& kS = kCapsule.m_kSegment.m_kDirection;
    const float fR = kCapsule.m_fRadius;
    const float fD0 = SignedDistance(kPlane, kO);
    const float fD1 = SignedDistance(kPlane, kO + kS);
    // The ends are on opposite sides, so the point is where the segment crosses the plane.
    // Distances -1 and 3 give the parameter -1 / -4 = 0.25. An end lying exactly on the plane is
    // left to the next case.
    if ((fD0 < 0.0f && 0.0f < fD1) || (fD0 > 0.0f && 0.0f > fD1))
    {
        *pfContactTime = 0.0f;
        *pkContactPoint = kO + kS * (fD0 / (fD0 - fD1));
        SetNormals(bComputeNormals, pkNormalA, -kN, pkNormalB, kN);
        return true;
    }
    if (fD0 >= -fR || fD1 >= -fR)
    {
        // An end within reach: the sphere of that end (the capsule's centre when both are).
        const NiVector3 kCenter = fD0 >= -fR ? (fD1 >= -fR ? kVolume.m_kCenter : kO) : kO + kS;
        const NiSphereVolume kSphere(kCenter, fR);
        // The temporary sphere only has to live for this call. When a single end is within reach,
        // its distance is at least -fR, so the sphere function answers with time 0.
        return HalfSpaceSphereFind(fTime, pkA, pkVelocityA, &kSphere, pkVelocityB, pfContactTime, pkContactPoint,
                                   bComputeNormals, pkNormalA, pkNormalB);
    }
    const float fW = NiVector3::Dot(kN, *pkVelocityB - *pkVelocityA);
    if (!(fW > 0.0f))
        return false;
    // As in HalfSpaceCapsuleTest, the start distance needed to arrive in time; one end reaching it
    // is enough.
    const float fReach = -(fR + fW * fTime);
    if (fD0 < fReach && fD1 < fReach)
        return false;
    const NiVector3& kVB = *pkVelocityB;
    float fT;
    // The end with the greater signed distance arrives first and carries the contact. Ends within
    // 0.000001 of each other arrive together as a side of the capsule, and the middle of the
    // segment is used.
    if (fD0 > fD1 + 1e-6f)
    {
        fT = -(fD0 + fR) / fW;
        *pkContactPoint = kO + kVB * fT + kN * fR;
    }
    else if (fD1 > fD0 + 1e-6f)
    {
        fT = -(fD1 + fR) / fW;
        *pkContactPoint = kO + kS + kVB * fT + kN * fR;
    }
    else
    {
        fT = -(fD1 + fR) / fW;
        *pkContactPoint = kO + kS * 0.5f + kVB * fT + kN * fR;
    }
    // The contact point has been written by now, so a caller must not take a changed point as a
    // sign of contact when the result is false.
    if (std::isnan(fT))
        return false;
    *pfContactTime = fT;
    SetNormals(bComputeNormals, pkNormalA, -kN, pkNormalB, kN);
    return true;
}

// Splits into crossing or same-facing planes, which always overlap, and opposite planes, which
// overlap or meet after a gap is closed.
bool NiCollisionPairs::HalfSpaceHalfSpaceFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                              const NiCollisionVolume* pkB, const NiVector3* pkVelocityB,
                                              float* pfContactTime, NiVector3* pkContactPoint, bool bComputeNormals,
                                              NiVector3* pkNormalA, NiVector3* pkNormalB)
{
    const NiHalfSpaceVolume::Plane& kA = Plane(pkA);
    const NiHalfSpaceVolume::Plane& kB = Plane(pkB);
    const float fCA = kA.m_fConstant;
    const float fCB = kB.m_fConstant;
    const float fK = NiVector3::Dot(kA.m_kNormal, kB.m_kNormal);
    if (fK > -0.999999f)
    {
        *pfContactTime = 0.0f;
        // The squared sine of the angle between the normals, and the divisor for the common line;
        // near zero the planes have no usable line. For perpendicular planes fK is 0, and the
        // point is simply the sum of each normal times its constant.
        const float fDet = 1.0f - fK * fK;
        if (fDet > EPSILON)
        {
            // The point of the two planes' common line nearest the origin.
            *pkContactPoint = kA.m_kNormal * ((fCA - fCB * fK) / fDet) + kB.m_kNormal * ((fCB - fCA * fK) / fDet);
        }
        else
        {
            // Parallel and facing the same way: no common line; the point of the inner plane nearest the origin.
            *pkContactPoint = kA.m_kNormal * std::max(fCA, fCB);
        }
        SetNormals(bComputeNormals, pkNormalA, -kA.m_kNormal, pkNormalB, -kB.m_kNormal);
        return true;
    }
    // For constants 1 and -5 the slab runs from 1 to 5 along A's normal, and the point is at (1 +
    // 5) / 2 = 3.
    if (-fCB >= fCA)
    {
        // Already overlapping: the middle of the slab between the planes.
        *pfContactTime = 0.0f;
        *pkContactPoint = kA.m_kNormal * ((fCA - fCB) * 0.5f);
    }
    else
    {
        const float fW = NiVector3::Dot(kA.m_kNormal, *pkVelocityB - *pkVelocityA);
        if (!(fW > 0.0f) || fCA > fW * fTime - fCB)
            return false;
        // The gap divided by the closing speed: constants 3 and -1 at speed 1 give 2. The point is
        // the one on A's plane nearest the origin, carried along with A's velocity.
        const float fT = (fCB + fCA) / fW;
        if (std::isnan(fT))
            return false;
        *pfContactTime = fT;
        *pkContactPoint = kA.m_kNormal * fCA + *pkVelocityA * fT;
    }
    // The normals are opposite in this case, so each plane's own normal serves as the outward
    // direction of the other.
    SetNormals(bComputeNormals, pkNormalA, kB.m_kNormal, pkNormalB, kA.m_kNormal);
    return true;
}

// Unlike the volume pairs above, the relative velocity is that of the volume against the triangle,
// so the sphere's centre sweeps a segment past a fixed triangle.
bool NiCollisionPairs::SphereTriTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                     const NiVector3* pkVertex0, const NiVector3* pkVertex1, const NiVector3* pkVertex2,
                                     const NiVector3* pkTriangleVelocity)
{
    const NiSphereVolume& kSphere = Sphere(pkA);
    const NiEdgeTriangle kTriangle = EdgeTriangle(*pkVertex0, *pkVertex1, *pkVertex2);
    const NiVector3 kV = *pkVelocityA - *pkTriangleVelocity;
    float fU, fS, fT;
    // A squared distance again. The parameters of the closest points are required by the queries
    // but not used here.
    const float fDistance = kV == NiVector3::ZERO
                                ? NiProximity::PointTriangle(kSphere.m_kCenter, kTriangle, fS, fT)
                                : NiProximity::SegmentTriangle({kSphere.m_kCenter, kV * fTime}, kTriangle, fU, fS, fT);
    return fDistance <= kSphere.m_fRadius * kSphere.m_fRadius;
}

// Sweeps the capsule's segment into a parallelogram and measures its squared distance to the
// triangle, after a cheaper check against the triangle's plane.
bool NiCollisionPairs::CapsuleTriTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                      const NiVector3* pkVertex0, const NiVector3* pkVertex1,
                                      const NiVector3* pkVertex2, const NiVector3* pkTriangleVelocity)
{
    const NiCapsuleVolume& kVolume = Capsule(pkA);
    const NiCapsuleShape kCapsule = kVolume.GetShape();
    const NiEdgeTriangle kTriangle = EdgeTriangle(*pkVertex0, *pkVertex1, *pkVertex2);
    const NiVector3 kV = *pkVelocityA - *pkTriangleVelocity;
    // Comes first because it can end the call before the costlier distance query.
    if (PlaneSideRejects(kVolume.m_kCenter, std::max(kVolume.m_fExtent, kVolume.m_fRadius), *pkVertex0,
                         kTriangle.m_kEdge0, kTriangle.m_kEdge1, kV, fTime))
        return false;
    float fU, fS, fT, fM, fN;
    const float fDistance =
        kV == NiVector3::ZERO
            ? NiProximity::SegmentTriangle(kCapsule.m_kSegment, kTriangle, fU, fS, fT)
            : NiProximity::ParallelogramTriangle(
                  kTriangle, {kCapsule.m_kSegment.m_kOrigin, kCapsule.m_kSegment.m_kDirection, kV * fTime}, fS, fT, fM,
                  fN);
    return fDistance <= kCapsule.m_fRadius * kCapsule.m_fRadius;
}

namespace
{
// The common part of the sphere and capsule triangle finds after the overlap check at time 0.
template <class Finder, class Volume>
bool FindMovingTriangleContact(float fTime, const Volume& kVolume, const NiVector3& kCenter, float fReach,
                               const NiVector3* pkVelocityA, const NiVector3* pkVertex0, const NiVector3* pkVertex1,
                               const NiVector3* pkVertex2, const NiVector3* pkTriangleVelocity, float* pfContactTime,
                               NiVector3* pkContactPoint, bool bComputeNormals, NiVector3* pkNormalA,
                               NiVector3* pkNormalTriangle)
{
    const NiVector3 kV = *pkVelocityA - *pkTriangleVelocity;
    // Nearly no motion means no new contact, as the start has been checked already. The square of
    // the speed is multiplied by the time: a speed of 0.001 over a time of 1 gives 0.000001 and
    // counts as standing still.
    if (!(kV.SqrLength() * fTime > 0.00001f))
        return false;
    if (PlaneSideRejects(kCenter, fReach, *pkVertex0, *pkVertex1 - *pkVertex0, *pkVertex2 - *pkVertex0, kV, fTime))
        return false;
    Finder kFinder(kVolume, *pkVertex0, *pkVertex1, *pkVertex2, fTime);
    kFinder.FindContact(*pkVelocityA, *pkTriangleVelocity);
    if (!kFinder.HasContact())
        return false;
    return ReportFinder(kFinder, pfContactTime, pkContactPoint, bComputeNormals, pkNormalA, pkNormalTriangle);
}

// Overlap at time 0: the closest point on the triangle, the triangle's unit normal and its negation.
bool ReportStartContact(const NiEdgeTriangle& kTriangle, float fA, float fB, float* pfContactTime,
                        NiVector3* pkContactPoint, bool bComputeNormals, NiVector3* pkNormalA,
                        NiVector3* pkNormalTriangle)
{
    *pfContactTime = 0.0f;
    *pkContactPoint = kTriangle.m_kOrigin + kTriangle.m_kEdge0 * fA + kTriangle.m_kEdge1 * fB;
    const NiVector3 kNormal = kTriangle.GetUnitNormal();
    SetNormals(bComputeNormals, pkNormalA, -kNormal, pkNormalTriangle, kNormal);
    return true;
}
} // namespace

// Checks the starting position first and starts the moving search only if the sphere is clear of
// the triangle.
bool NiCollisionPairs::SphereTriFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                     const NiVector3* pkVertex0, const NiVector3* pkVertex1, const NiVector3* pkVertex2,
                                     const NiVector3* pkTriangleVelocity, float* pfContactTime,
                                     NiVector3* pkContactPoint, bool bComputeNormals, NiVector3* pkNormalA,
                                     NiVector3* pkNormalTriangle)
{
    const NiSphereVolume& kSphere = Sphere(pkA);
    const NiEdgeTriangle kTriangle = EdgeTriangle(*pkVertex0, *pkVertex1, *pkVertex2);
    float fS, fT;
    if (NiProximity::PointTriangle(kSphere.m_kCenter, kTriangle, fS, fT) <= kSphere.m_fRadius * kSphere.m_fRadius)
        return ReportStartContact(kTriangle, fS, fT, pfContactTime, pkContactPoint, bComputeNormals, pkNormalA,
                                  pkNormalTriangle);
    return FindMovingTriangleContact<NiSphereTriangleContactFinder>(
        fTime, kSphere, kSphere.m_kCenter, kSphere.m_fRadius, pkVelocityA, pkVertex0, pkVertex1, pkVertex2,
        pkTriangleVelocity, pfContactTime, pkContactPoint, bComputeNormals, pkNormalA, pkNormalTriangle);
}

// Same order as SphereTriFind, with the capsule's segment in place of the centre.
bool NiCollisionPairs::CapsuleTriFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                      const NiVector3* pkVertex0, const NiVector3* pkVertex1,
                                      const NiVector3* pkVertex2, const NiVector3* pkTriangleVelocity,
                                      float* pfContactTime, NiVector3* pkContactPoint, bool bComputeNormals,
                                      NiVector3* pkNormalA, NiVector3* pkNormalTriangle)
{
    const NiCapsuleVolume& kVolume = Capsule(pkA);
    const NiCapsuleShape kCapsule = kVolume.GetShape();
    const NiEdgeTriangle kTriangle = EdgeTriangle(*pkVertex0, *pkVertex1, *pkVertex2);
    float fU, fS, fT;
    // fU belongs to the capsule's segment; fS and fT belong to the triangle, and they are the pair
    // from which the contact point is built.
    if (NiProximity::SegmentTriangle(kCapsule.m_kSegment, kTriangle, fU, fS, fT) <=
        kCapsule.m_fRadius * kCapsule.m_fRadius)
        return ReportStartContact(kTriangle, fS, fT, pfContactTime, pkContactPoint, bComputeNormals, pkNormalA,
                                  pkNormalTriangle);
    return FindMovingTriangleContact<NiCapsuleTriangleContactFinder>(
        fTime, kVolume, kVolume.m_kCenter, std::max(kVolume.m_fExtent, kVolume.m_fRadius), pkVelocityA, pkVertex0,
        pkVertex1, pkVertex2, pkTriangleVelocity, pfContactTime, pkContactPoint, bComputeNormals, pkNormalA,
        pkNormalTriangle);
}

// The triangle counterpart of UnionVolumeTest, with the same child order and the same recording of
// the hit child.
bool NiCollisionPairs::UnionTriTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                    const NiVector3* pkVertex0, const NiVector3* pkVertex1, const NiVector3* pkVertex2,
                                    const NiVector3* pkTriangleVelocity)
{
    return FirstChildThat(
        Union(pkA), [&](const NiCollisionVolume* pkChild)
        { return NiVolumeTriTest(fTime, pkChild, pkVelocityA, pkVertex0, pkVertex1, pkVertex2, pkTriangleVelocity); });
}

// As in UnionVolumeFind, the outputs are those of the first child in index order that finds a
// contact.
bool NiCollisionPairs::UnionTriFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                    const NiVector3* pkVertex0, const NiVector3* pkVertex1, const NiVector3* pkVertex2,
                                    const NiVector3* pkTriangleVelocity, float* pfContactTime,
                                    NiVector3* pkContactPoint, bool bComputeNormals, NiVector3* pkNormalA,
                                    NiVector3* pkNormalTriangle)
{
    return FirstChildThat(Union(pkA),
                          [&](const NiCollisionVolume* pkChild)
                          {
                              return NiVolumeTriFind(fTime, pkChild, pkVelocityA, pkVertex0, pkVertex1, pkVertex2,
                                                     pkTriangleVelocity, pfContactTime, pkContactPoint, bComputeNormals,
                                                     pkNormalA, pkNormalTriangle);
                          });
}

// Signed distance is linear over the triangle, so its maximum is at a corner and the three corners
// settle the question. The triangle has no radius, so the limit is 0.
bool NiCollisionPairs::HalfSpaceTriTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                        const NiVector3* pkVertex0, const NiVector3* pkVertex1,
                                        const NiVector3* pkVertex2, const NiVector3* pkTriangleVelocity)
{
    const NiHalfSpaceVolume::Plane& kPlane = Plane(pkA);
    const float afD[3] = {SignedDistance(kPlane, *pkVertex0), SignedDistance(kPlane, *pkVertex1),
                          SignedDistance(kPlane, *pkVertex2)};
    if (afD[0] >= 0.0f || afD[1] >= 0.0f || afD[2] >= 0.0f)
        return true;
    // The triangle's velocity relative to the half-space, the reverse of the difference used for
    // spheres and capsules, so that a positive value again means moving into the solid.
    const float fW = NiVector3::Dot(kPlane.m_kNormal, *pkTriangleVelocity - *pkVelocityA);
    if (!(fW > 0.0f))
        return false;
    // With fW = 2 and fTime = 2 the limit is -4, so a corner at -3 arrives in time.
    const float fReach = -fW * fTime;
    return afD[0] >= fReach || afD[1] >= fReach || afD[2] >= fReach;
}

// Reports a corner as the contact point in both cases: one already inside, or else the one that
// gets there first.
bool NiCollisionPairs::HalfSpaceTriFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                        const NiVector3* pkVertex0, const NiVector3* pkVertex1,
                                        const NiVector3* pkVertex2, const NiVector3* pkTriangleVelocity,
                                        float* pfContactTime, NiVector3* pkContactPoint, bool bComputeNormals,
                                        NiVector3* pkNormalA, NiVector3* pkNormalTriangle)
{
    const NiHalfSpaceVolume::Plane& kPlane = Plane(pkA);
    const NiVector3* apkVertex[3] = {pkVertex0, pkVertex1, pkVertex2};
    float afD[3];
    for (int i = 0; i < 3; i++)
        afD[i] = SignedDistance(kPlane, *apkVertex[i]);
    int iFirst = -1;
    // Takes the first corner in argument order that is on or inside the plane, which need not be
    // the deepest one.
    for (int i = 0; i < 3 && iFirst < 0; i++)
    {
        if (afD[i] >= 0.0f)
            iFirst = i;
    }
    if (iFirst >= 0)
    {
        *pfContactTime = 0.0f;
        *pkContactPoint = *apkVertex[iFirst];
    }
    else
    {
        const float fW = NiVector3::Dot(kPlane.m_kNormal, *pkTriangleVelocity - *pkVelocityA);
        const float fReach = -fW * fTime;
        if (!(fW > 0.0f) || (afD[0] < fReach && afD[1] < fReach && afD[2] < fReach))
            return false;
        // The corner nearest the plane arrives first, since all three move at the same speed. The
        // strict comparison keeps the lowest index on a tie.
        int iHigh = 0;
        for (int i = 1; i < 3; i++)
        {
            if (afD[i] > afD[iHigh])
                iHigh = i;
        }
        // A distance of -3 at speed 2 gives 1.5. Infinite values can get past the limit check
        // above and give NaN here, which counts as no contact.
        const float fT = -afD[iHigh] / fW;
        if (std::isnan(fT))
            return false;
        *pfContactTime = fT;
        *pkContactPoint = *apkVertex[iHigh] + *pkTriangleVelocity * fT;
    }
    SetNormals(bComputeNormals, pkNormalA, -kPlane.m_kNormal, pkNormalTriangle, kPlane.m_kNormal);
    return true;
}
