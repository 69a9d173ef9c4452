// The box cells of the pair tables: box-box test and first contact, box-sphere and box-capsule, and the table
// installation.
#include "NiBoxVolume.h"
#include "NiCollisionLibrary.h"
#include "NiCollisionPairs.h"
#include "NiCollisionPairsDetail.h"
#include "NiContactTimeFinder.h"
#include "NiProximity.h"

#include <cmath>

namespace
{
using namespace NiCollisionPairsDetail;

// The dot products of two moving boxes that every axis reuses: c(i,j) = Ai.Bj, a = |c|, p(i) = Ai.D and
// p'(i) = Ai.D' with D = C1 - C0 at time 0 and D' = D + tmax W at the end, W = V1 - V0.
struct BoxPair
{
    // The members initialise in declaration order, so m_kEndD can use m_kD and m_kW. The boxes are
    // held by reference and must outlive the pair.
    BoxPair(float fTime, const NiOrientedBox& kA, const NiVector3& kVelocityA, const NiOrientedBox& kB,
            const NiVector3& kVelocityB)
        : m_kA(kA), m_kB(kB), m_kW(kVelocityB - kVelocityA), m_kD(kB.m_kCenter - kA.m_kCenter),
          m_kEndD(m_kD + m_kW * fTime)
    {
        for (int i = 0; i < 3; i++)
        {
            m_afP[i] = NiVector3::Dot(kA.m_akAxis[i], m_kD);
            m_afEndP[i] = NiVector3::Dot(kA.m_akAxis[i], m_kEndD);
            for (int j = 0; j < 3; j++)
            {
                m_aafC[i][j] = NiVector3::Dot(kA.m_akAxis[i], kB.m_akAxis[j]);
                m_aafAbs[i][j] = std::fabs(m_aafC[i][j]);
            }
        }
    }

    // Axis k (0 to 14: A0..A2, B0..B2, then Ai x Bj for i, j in order): the projected centre offset at both ends
    // and the sum of the projected radii.
    void Axis(int k, float& fS, float& fEndS, float& fR) const
    {
        const float* ea = m_kA.m_afExtent;
        const float* eb = m_kB.m_afExtent;
        // The axes of a box are unit and perpendicular, so A's own radius on Ak is just its
        // extent; B adds each extent scaled by |Ak.Bj|.
        if (k < 3)
        {
            fS = m_afP[k];
            fEndS = m_afEndP[k];
            fR = ea[k] + eb[0] * m_aafAbs[k][0] + eb[1] * m_aafAbs[k][1] + eb[2] * m_aafAbs[k][2];
            return;
        }
        if (k < 6)
        {
            // Offsets along B's axes are not kept by the constructor, so they are computed here
            // for both ends.
            const int j = k - 3;
            fS = NiVector3::Dot(m_kB.m_akAxis[j], m_kD);
            fEndS = NiVector3::Dot(m_kB.m_akAxis[j], m_kEndD);
            fR = eb[j] + ea[0] * m_aafAbs[0][j] + ea[1] * m_aafAbs[1][j] + ea[2] * m_aafAbs[2][j];
            return;
        }
        // The nine cross axes run row by row: k = 10 gives i = 1, j = 1, and k = 14 gives i = 2, j
        // = 2. The cyclic neighbours i1, i2, j1, j2 are the axes that span the plane across each
        // edge.
        const int i = (k - 6) / 3, j = (k - 6) % 3;
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
        // Writing Bj in A's frame gives Ai x Bj = c(i1,j) Ai2 - c(i2,j) Ai1, so D.(Ai x Bj) needs
        // only stored products. The axis is not scaled to unit length; offsets and radius carry
        // the same factor, so comparisons between them and ratios of them still hold.
        fS = m_afP[i2] * m_aafC[i1][j] - m_afP[i1] * m_aafC[i2][j];
        fEndS = m_afEndP[i2] * m_aafC[i1][j] - m_afEndP[i1] * m_aafC[i2][j];
        fR = ea[i1] * m_aafAbs[i2][j] + ea[i2] * m_aafAbs[i1][j] + eb[j1] * m_aafAbs[i][j2] + eb[j2] * m_aafAbs[i][j1];
    }

    // False when one of the six axes W x Ai, W x Bj separates the sweep of B from A (strictly).
    bool CrossVelocityAxesOverlap() const
    {
        const float* ea = m_kA.m_afExtent;
        const float* eb = m_kB.m_afExtent;
        // An axis W x Ai is perpendicular to W, so the offset along it stays constant during the
        // motion and D at time 0 is enough. By the triple product its size is |Ai.(W x D)|, so one
        // cross product serves all six axes.
        const NiVector3 kK = NiVector3::Cross(m_kW, m_kD);
        float afWa[3], afWb[3];
        for (int i = 0; i < 3; i++)
        {
            afWa[i] = NiVector3::Dot(m_kW, m_kA.m_akAxis[i]);
            afWb[i] = NiVector3::Dot(m_kW, m_kB.m_akAxis[i]);
        }
        for (int i = 0; i < 3; i++)
        {
            const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
            // A's own axis Ai is perpendicular to W x Ai and adds nothing; the other two
            // contribute through W.Ai2 and W.Ai1. The loop then adds B's three extents, using
            // W.(Ai x Bj) expanded in A's frame.
            float fR = ea[i1] * std::fabs(afWa[i2]) + ea[i2] * std::fabs(afWa[i1]);
            for (int j = 0; j < 3; j++)
                fR += eb[j] * std::fabs(m_aafC[i1][j] * afWa[i2] - m_aafC[i2][j] * afWa[i1]);
            // With no relative motion both sides are zero, and the strict comparison then reports
            // no separation, so resting boxes are left to the fifteen other axes.
            if (std::fabs(NiVector3::Dot(m_kA.m_akAxis[i], kK)) > fR)
                return false;
        }
        for (int j = 0; j < 3; j++)
        {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The same radius with the roles swapped: B gives two terms and A gives three, with
            // each Ai written in B's frame.
            float fR = eb[j1] * std::fabs(afWb[j2]) + eb[j2] * std::fabs(afWb[j1]);
            for (int i = 0; i < 3; i++)
                fR += ea[i] * std::fabs(m_aafC[i][j1] * afWb[j2] - m_aafC[i][j2] * afWb[j1]);
            if (std::fabs(NiVector3::Dot(m_kB.m_akAxis[j], kK)) > fR)
                return false;
        }
        return true;
    }

    // References, not copies: the caller's boxes must stay alive and unchanged while the pair is
    // in use.
    const NiOrientedBox& m_kA;
    const NiOrientedBox& m_kB;
    // Keep this order: m_kEndD is initialised from the other two, so declaring it earlier would
    // read them before they are set.
    NiVector3 m_kW, m_kD, m_kEndD;
    float m_aafC[3][3], m_aafAbs[3][3], m_afP[3], m_afEndP[3];
};

// Inside or on the box.
bool PointInBox(const NiOrientedBox& kBox, const NiVector3& kPoint)
{
    const NiVector3 kD = kPoint - kBox.m_kCenter;
    for (int i = 0; i < 3; i++)
    {
        // Written as a negated <= so that a NaN coordinate counts as outside, while a point
        // exactly on a face counts as inside.
        if (!(std::fabs(NiVector3::Dot(kD, kBox.m_akAxis[i])) <= kBox.m_afExtent[i]))
            return false;
    }
    return true;
}

// The sphere-box test on plain shapes: centre inside the box, else the centre's relative path within the radius.
bool BoxSphereMeet(float fTime, const NiOrientedBox& kBox, const NiVector3& kBoxVelocity, const NiVector3& kCenter,
                   float fRadius, const NiVector3& kSphereVelocity)
{
    // This looks at time 0 only; later positions are covered by the path below.
    if (PointInBox(kBox, kCenter))
        return true;
    // Taking the velocity relative to the box lets the box stand still while only the sphere's
    // centre moves.
    const NiVector3 kW = kSphereVelocity - kBoxVelocity;
    float afCoord[3];
    float fDistance;
    // Without relative motion the path shrinks to a point, so the point query replaces the segment
    // query.
    if (kW == NiVector3::ZERO)
        fDistance = NiProximity::PointBox(kCenter, kBox, afCoord);
    else
    {
        float fU;
        fDistance = NiProximity::SegmentBox({kCenter, kW * fTime}, kBox, fU, afCoord);
    }
    // The distance is squared, hence the squared radius. Equality counts, so a sphere that just
    // touches the box meets it.
    return fDistance <= fRadius * fRadius;
}

// Moves the point into the box as placed at time fT unless it lies within the test sphere's reach of the sweep.
void SnapIntoBox(float fTime, const NiOrientedBox& kBox, const NiVector3& kVelocity, const NiVector3& kTestCenter,
                 float fT, NiVector3& kPoint)
{
    // The test sphere has radius 0.01 and stands still while the box sweeps over the whole
    // interval. A point close to any part of the sweep is therefore kept, even if it is off the
    // box at time fT.
    if (BoxSphereMeet(fTime, kBox, kVelocity, kTestCenter, 0.01f, NiVector3::ZERO))
        return;
    const NiVector3 kCenter = kBox.m_kCenter + kVelocity * fT;
    NiVector3 kSnapped = kCenter;
    for (int k = 0; k < 3; k++)
    {
        const float fExtent = kBox.m_afExtent[k];
        // Each coordinate is clamped in the box's frame, and anything beyond 99% of the extent
        // goes onto the face. With extent 2, a coordinate of 5 or 1.985 becomes 2, while 1.5 stays
        // 1.5.
        float fQ = NiVector3::Dot(kPoint - kCenter, kBox.m_akAxis[k]);
        if (fQ > 0.99f * fExtent)
            fQ = fExtent;
        else if (fQ < -0.99f * fExtent)
            fQ = -fExtent;
        kSnapped += kBox.m_akAxis[k] * fQ;
    }
    kPoint = kSnapped;
}

// Runs a contact finder for a box against another volume: construct, FindContact, then report, in
// that order, since the report reads the finder's results. pkA must really be a NiBoxVolume, as
// the cast is unchecked.
template <class Finder, class Other>
bool RunBoxFinder(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA, const Other& kOther,
                  const NiVector3* pkVelocityB, float* pfContactTime, NiVector3* pkContactPoint, bool bComputeNormals,
                  NiVector3* pkNormalA, NiVector3* pkNormalB)
{
    Finder kFinder(*static_cast<const NiBoxVolume*>(pkA), kOther, fTime);
    kFinder.FindContact(*pkVelocityA, *pkVelocityB);
    return ReportFinder(kFinder, pfContactTime, pkContactPoint, bComputeNormals, pkNormalA, pkNormalB);
}
} // namespace

// Yes-or-no test for two moving boxes: they miss if one of the fifteen static axes, or one of the
// six built from the relative velocity, keeps them apart for the whole interval.
bool NiCollisionPairs::MovingBoxesMeet(float fTime, const NiOrientedBox& kA, const NiVector3& kVelocityA,
                                       const NiOrientedBox& kB, const NiVector3& kVelocityB)
{
    const BoxPair kPair(fTime, kA, kVelocityA, kB, kVelocityB);
    for (int k = 0; k < 15; k++)
    {
        float fS, fEndS, fR;
        kPair.Axis(k, fS, fEndS, fR);
        // The offset changes linearly with time, so being beyond the radius on the same side at
        // both ends means being apart throughout. An offset going from 5 to -5 with radius 1
        // passes through contact and must not be rejected. Exact touching counts as meeting.
        if ((fS > fR && fEndS > fR) || (fS < -fR && fEndS < -fR))
            return false;
    }
    return kPair.CrossVelocityAxesOverlap();
}

// Finds the axis whose gap closes last and derives contact time and point from it. Every axis that
// starts separated must close within fTime, otherwise the result is false and kScan holds only
// partial values. The velocity axes are not checked here; BoxBoxFind does that before calling.
bool NiCollisionPairs::ScanBoxContact(float fTime, const NiOrientedBox& kA, const NiVector3& kVelocityA,
                                      const NiOrientedBox& kB, const NiVector3& kVelocityB, float fTieTolerance,
                                      BoxContactScan& kScan)
{
    const BoxPair kPair(fTime, kA, kVelocityA, kB, kVelocityB);
    // Axis 0 means that no recorded gap had to close: the boxes overlap at the start, or every gap
    // closes within the tie tolerance of time 0.
    kScan.m_fTime = 0.0f;
    kScan.m_iAxis = 0;
    kScan.m_fSide = 0.0f;
    for (int k = 0; k < 15; k++)
    {
        float fS, fEndS, fR;
        kPair.Axis(k, fS, fEndS, fR);
        float fT, fSide;
        if (fS > fR)
        {
            if (fEndS > fR)
                return false;
            // Linear interpolation to the moment the offset equals the radius. With fS = 5, fR =
            // 2, fEndS = -1 and fTime = 1 it gives (2 - 5) / (-1 - 5) = 0.5. The divisor cannot be
            // zero, because fS is above fR and fEndS is not.
            fT = (fR - fS) * fTime / (fEndS - fS);
            fSide = 1.0f;
        }
        else if (fS < -fR)
        {
            if (fEndS < -fR)
                return false;
            // The mirrored case, where the offset rises to -fR: fS = -5, fR = 2, fEndS = 1 and
            // fTime = 1 give -(-3 / 6) = 0.5.
            fT = -((fS + fR) * fTime / (fEndS - fS));
            fSide = -1.0f;
        }
        else
            continue;
        // A later axis must win by more than the tolerance, so near ties stay with the lower
        // index, which prefers face axes to edge pairs.
        if (fT > kScan.m_fTime + fTieTolerance)
        {
            kScan.m_fTime = fT;
            // Stored from 1 upwards: 1 to 3 are A's faces, 4 to 6 B's faces and 7 to 15 the edge
            // pairs.
            kScan.m_iAxis = k + 1;
            kScan.m_fSide = fSide;
        }
    }

    const float fT = kScan.m_fTime;
    const float fSide = kScan.m_fSide;
    const float* ea = kA.m_afExtent;
    const float* eb = kB.m_afExtent;
    const auto& c = kPair.m_aafC;
    const std::int32_t iAxis = kScan.m_iAxis;
    if (iAxis == 0)
    {
        // No closing axis gives a contact feature, so the midpoint of the centres at time 0 stands
        // in, with a zero axis vector.
        kScan.m_kPoint = (kA.m_kCenter + kB.m_kCenter) * 0.5f;
        kScan.m_kAxisVector = NiVector3::ZERO;
    }
    else if (iAxis <= 3)
    {
        // A face of A: the corner, edge middle or face centre of B nearest to A.
        const int i = iAxis - 1;
        kScan.m_kPoint = kB.m_kCenter + kVelocityB * fT;
        for (int j = 0; j < 3; j++)
            kScan.m_kPoint += kB.m_akAxis[j] * (-fSide * eb[j] * Sign(c[i][j]));
        kScan.m_kAxisVector = kA.m_akAxis[i];
    }
    else if (iAxis <= 6)
    {
        // A face of B: the feature of A that reaches furthest towards B. The sign is opposite to
        // the branch above because A extends along fSide while B extends against it.
        const int j = iAxis - 4;
        kScan.m_kPoint = kA.m_kCenter + kVelocityA * fT;
        for (int i = 0; i < 3; i++)
            kScan.m_kPoint += kA.m_akAxis[i] * (fSide * ea[i] * Sign(c[i][j]));
        kScan.m_kAxisVector = kB.m_akAxis[j];
    }
    else
    {
        // An edge of each: the point of A's edge closest to the line of B's edge, at time T.
        const int i = (iAxis - 7) / 3, j = (iAxis - 7) % 3;
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
        float x[3];
        // These signs choose which of the four parallel edges along Ai, and along Bj, face each
        // other. For A, the axis has component -c(i2,j) on Ai1 and c(i1,j) on Ai2, which explains
        // the differing signs; B's edge is chosen against fSide in the same way.
        x[i1] = -fSide * ea[i1] * Sign(c[i2][j]);
        x[i2] = fSide * ea[i2] * Sign(c[i1][j]);
        const float fY1 = -fSide * eb[j1] * Sign(c[i][j2]);
        const float fY2 = fSide * eb[j2] * Sign(c[i][j1]);
        const NiVector3 kDt = kPair.m_kD + kPair.m_kW * fT;
        // For unit axes this is the squared sine of the angle between the edges. When it is near
        // zero the edges are parallel and have no single closest point, so x[i] stays 0, the
        // middle of A's edge.
        const float fK = 1.0f - c[i][j] * c[i][j];
        x[i] = 0.0f;
        if (std::fabs(fK) > 1e-6f)
            x[i] = (NiVector3::Dot(kDt, kA.m_akAxis[i]) +
                    c[i][j] * (x[i1] * c[i1][j] + x[i2] * c[i2][j] - NiVector3::Dot(kDt, kB.m_akAxis[j])) +
                    fY1 * c[i][j1] + fY2 * c[i][j2]) /
                   fK;
        kScan.m_kPoint = kA.m_kCenter + kVelocityA * fT;
        for (int k = 0; k < 3; k++)
            kScan.m_kPoint += kA.m_akAxis[k] * x[k];
        // Not unit length unless the edges are perpendicular; BoxBoxFind normalises it.
        kScan.m_kAxisVector = NiVector3::Cross(kA.m_akAxis[i], kB.m_akAxis[j]);
    }
    return true;
}

bool NiCollisionPairs::BoxBoxTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                  const NiCollisionVolume* pkB, const NiVector3* pkVelocityB)
{
    return MovingBoxesMeet(fTime, BoxOf(pkA), *pkVelocityA, BoxOf(pkB), *pkVelocityB);
}

// Fills in the contact of two moving boxes. On a miss the time is 0 and the point and normals are
// left untouched. Normal A points from A towards B, and normal B is its negation.
bool NiCollisionPairs::BoxBoxFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                  const NiCollisionVolume* pkB, const NiVector3* pkVelocityB, float* pfContactTime,
                                  NiVector3* pkContactPoint, bool bComputeNormals, NiVector3* pkNormalA,
                                  NiVector3* pkNormalB)
{
    const NiOrientedBox& kA = BoxOf(pkA);
    const NiOrientedBox& kB = BoxOf(pkB);
    *pfContactTime = 0.0f;
    // Paths that pass each other without touching have no contact, whatever the fifteen axes say.
    if (!BoxPair(fTime, kA, *pkVelocityA, kB, *pkVelocityB).CrossVelocityAxesOverlap())
        return false;
    BoxContactScan kScan;
    if (!ScanBoxContact(fTime, kA, *pkVelocityA, kB, *pkVelocityB, EPSILON, kScan))
        return false;
    *pfContactTime = kScan.m_fTime;

    NiVector3 kPoint = kScan.m_kPoint;
    NiVector3 kNormal;
    // Points from A's centre to the midpoint, so towards B; it is zero when the centres coincide,
    // which the fallback below handles.
    if (kScan.m_iAxis == 0)
        kNormal = kPoint - kA.m_kCenter;
    else if (kScan.m_iAxis <= 3)
    {
        // The point was built on B here, so B is snapped first and A last; the other branch starts
        // from a point on A and reverses the order. The second snap has the final say on the
        // position.
        SnapContactIntoBoxes(fTime, kB, *pkVelocityB, kA, *pkVelocityA, pfContactTime, kPoint);
        kNormal = kScan.m_kAxisVector * kScan.m_fSide;
    }
    else
    {
        SnapContactIntoBoxes(fTime, kA, *pkVelocityA, kB, *pkVelocityB, pfContactTime, kPoint);
        if (kScan.m_iAxis <= 6)
            kNormal = kScan.m_kAxisVector * kScan.m_fSide;
        else
            kNormal = kScan.m_fSide >= 0.0f ? kScan.m_kAxisVector : -kScan.m_kAxisVector;
    }
    *pkContactPoint = kPoint;
    if (!bComputeNormals)
        return true;
    // Face normals are box axes and already unit length. Only the centre offset and the edge cross
    // products need normalising, with the X axis as the fallback when the vector is nearly zero.
    if (kScan.m_iAxis == 0 || kScan.m_iAxis > 6)
    {
        const float fSquared = kNormal.SqrLength();
        if (std::fabs(fSquared - 1.0f) > EPSILON)
        {
            if (fSquared > EPSILON)
                kNormal.Unitize();
            else
                kNormal = NiVector3::UNIT_X;
        }
    }
    *pkNormalA = kNormal;
    *pkNormalB = -kNormal;
    return true;
}

void NiCollisionPairs::SnapContactIntoBoxes(float fTime, const NiOrientedBox& kA, const NiVector3& kVelocityA,
                                            const NiOrientedBox& kB, const NiVector3& kVelocityB,
                                            const float* pfContactTime, NiVector3& kPoint)
{
    // kPoint is changed in place, so this copy lets both boxes judge their reach from the original
    // point. The second snap still moves the point left by the first.
    const NiVector3 kIncoming = kPoint;
    SnapIntoBox(fTime, kA, kVelocityA, kIncoming, *pfContactTime, kPoint);
    SnapIntoBox(fTime, kB, kVelocityB, kIncoming, *pfContactTime, kPoint);
}

bool NiCollisionPairs::BoxSphereTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                     const NiCollisionVolume* pkB, const NiVector3* pkVelocityB)
{
    const auto* pkSphere = static_cast<const NiSphereVolume*>(pkB);
    return BoxSphereMeet(fTime, BoxOf(pkA), *pkVelocityA, pkSphere->m_kCenter, pkSphere->m_fRadius, *pkVelocityB);
}

bool NiCollisionPairs::BoxSphereFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                     const NiCollisionVolume* pkB, const NiVector3* pkVelocityB, float* pfContactTime,
                                     NiVector3* pkContactPoint, bool bComputeNormals, NiVector3* pkNormalA,
                                     NiVector3* pkNormalB)
{
    return RunBoxFinder<NiBoxSphereContactFinder>(fTime, pkA, pkVelocityA, *static_cast<const NiSphereVolume*>(pkB),
                                                  pkVelocityB, pfContactTime, pkContactPoint, bComputeNormals,
                                                  pkNormalA, pkNormalB);
}

bool NiCollisionPairs::BoxCapsuleTest(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                      const NiCollisionVolume* pkB, const NiVector3* pkVelocityB)
{
    const auto* pkCapsule = static_cast<const NiCapsuleVolume*>(pkB);
    // A capsule whose centre starts in the box is a hit at once; the finder runs only for the
    // rest.
    if (PointInBox(BoxOf(pkA), pkCapsule->m_kCenter))
        return true;
    NiBoxCapsuleContactFinder kFinder(*static_cast<const NiBoxVolume*>(pkA), *pkCapsule, fTime);
    kFinder.TestContact(*pkVelocityA, *pkVelocityB);
    return kFinder.HasContact();
}

bool NiCollisionPairs::BoxCapsuleFind(float fTime, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA,
                                      const NiCollisionVolume* pkB, const NiVector3* pkVelocityB, float* pfContactTime,
                                      NiVector3* pkContactPoint, bool bComputeNormals, NiVector3* pkNormalA,
                                      NiVector3* pkNormalB)
{
    // Unlike BoxCapsuleTest there is no centre check first: the finder alone decides, and supplies
    // time, point and normals.
    return RunBoxFinder<NiBoxCapsuleContactFinder>(fTime, pkA, pkVelocityA, *static_cast<const NiCapsuleVolume*>(pkB),
                                                   pkVelocityB, pfContactTime, pkContactPoint, bComputeNormals,
                                                   pkNormalA, pkNormalB);
}

// Registers the routines by volume kind. The index order must match the parameter order, because
// the routines cast without checking: BoxSphereTest takes its first volume as a box and its second
// as a sphere, so it belongs in (B, S), not (S, B).
void NiCollisionPairs::InstallRoutines()
{
    using L = NiCollisionLibrary;
    constexpr std::int32_t S = NiCollisionVolume::SPHERE_BV, B = NiCollisionVolume::BOX_BV,
                           C = NiCollisionVolume::CAPSULE_BV, R = NiCollisionVolume::RETIRED_BV,
                           U = NiCollisionVolume::UNION_BV, H = NiCollisionVolume::HALFSPACE_BV;
    L::SetTestRoutine(S, S, &SphereSphereTest);
    L::SetTestRoutine(B, S, &BoxSphereTest);
    L::SetTestRoutine(B, B, &BoxBoxTest);
    L::SetTestRoutine(B, C, &BoxCapsuleTest);
    L::SetTestRoutine(C, S, &CapsuleSphereTest);
    L::SetTestRoutine(C, C, &CapsuleCapsuleTest);
    // One routine serves a union against each single kind, with the union as first volume; two
    // unions get their own routine.
    for (std::int32_t iKind : {S, B, C, H})
        L::SetTestRoutine(U, iKind, &UnionVolumeTest);
    L::SetTestRoutine(U, U, &UnionUnionTest);
    L::SetTestRoutine(H, S, &HalfSpaceSphereTest);
    L::SetTestRoutine(H, B, &HalfSpaceBoxTest);
    L::SetTestRoutine(H, C, &HalfSpaceCapsuleTest);
    L::SetTestRoutine(H, H, &HalfSpaceHalfSpaceTest);

    L::SetFindRoutine(S, S, &SphereSphereFind);
    L::SetFindRoutine(B, S, &BoxSphereFind);
    L::SetFindRoutine(B, B, &BoxBoxFind);
    L::SetFindRoutine(B, C, &BoxCapsuleFind);
    L::SetFindRoutine(C, S, &CapsuleSphereFind);
    L::SetFindRoutine(C, C, &CapsuleCapsuleFind);
    // This list also includes R, for which the test loop above sets no cell.
    for (std::int32_t iKind : {S, B, C, R, H})
        L::SetFindRoutine(U, iKind, &UnionVolumeFind);
    L::SetFindRoutine(U, U, &UnionUnionFind);
    L::SetFindRoutine(H, S, &HalfSpaceSphereFind);
    L::SetFindRoutine(H, B, &HalfSpaceBoxFind);
    L::SetFindRoutine(H, C, &HalfSpaceCapsuleFind);
    L::SetFindRoutine(H, H, &HalfSpaceHalfSpaceFind);

    // Triangles are always the second party, so these tables are indexed by the volume's kind
    // alone.
    L::SetTriTestRoutine(S, &SphereTriTest);
    L::SetTriTestRoutine(B, &BoxTriTest);
    L::SetTriTestRoutine(C, &CapsuleTriTest);
    L::SetTriTestRoutine(U, &UnionTriTest);
    L::SetTriTestRoutine(H, &HalfSpaceTriTest);
    L::SetTriFindRoutine(S, &SphereTriFind);
    L::SetTriFindRoutine(B, &BoxTriFind);
    L::SetTriFindRoutine(C, &CapsuleTriFind);
    L::SetTriFindRoutine(U, &UnionTriFind);
    L::SetTriFindRoutine(H, &HalfSpaceTriFind);
}
