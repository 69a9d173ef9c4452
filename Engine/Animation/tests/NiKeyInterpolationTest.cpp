// The key rows' mathematics against double-precision references.
#include "NiAnimationKeys.h"

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
double HermiteD(double u, double p0, double m0, double p1, double m1)
{
    const double u2 = u * u, u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * p0 + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * p1 + (u3 - u2) * m1;
}

// K is not checked against the payload and kind, so the caller must name the key type that belongs
// to that row. The block must be released by the caller.
template <class K> K* Alloc(std::uint32_t uiPayload, std::uint32_t uiKind, std::uint32_t uiCount)
{
    return reinterpret_cast<K*>(NiKeyRow(uiPayload, uiKind)->AllocKeys(uiCount));
}

// Both quaternions are put in w, x, y, z order and compared as 4-vectors, taking the smaller of
// the distances to kB and to -kB. For nearby unit quaternions the result is about half the angle
// between the rotations, in radians.
double QuatDistance(const NiQuat& kA, const Eigen::Quaterniond& kB)
{
    // Either sign stands for the same rotation.
    const Eigen::Vector4d kV(kA.w, kA.x, kA.y, kA.z);
    const Eigen::Vector4d kW(kB.w(), kB.x(), kB.y(), kB.z());
    return std::min((kV - kW).norm(), (kV + kW).norm());
}

// Logarithm of a unit quaternion: (cos a, n * sin a) becomes (0, n * a). The clamp keeps a w that
// rounding pushed past 1 from turning acos into NaN, and the small-sine branch avoids 0 / 0. For
// (0, 1, 0, 0), a is pi / 2 and s is 1, so the vector part is (pi / 2, 0, 0).
Eigen::Quaterniond LogD(const Eigen::Quaterniond& kQ)
{
    const double a = std::acos(std::clamp(kQ.w(), -1.0, 1.0));
    const double s = std::sin(a);
    const double k = std::fabs(s) < 1e-12 ? 1.0 : a / s;
    return Eigen::Quaterniond(0, k * kQ.x(), k * kQ.y(), k * kQ.z());
}

// The inverse of LogD, which ignores the real part of its input. A vector part of (pi / 2, 0, 0)
// gives back (0, 1, 0, 0). Near zero length the factor is set to its limit of 1 to avoid 0 / 0.
Eigen::Quaterniond ExpD(const Eigen::Quaterniond& kQ)
{
    const double a = kQ.vec().norm();
    const double k = a < 1e-12 ? 1.0 : std::sin(a) / a;
    return Eigen::Quaterniond(std::cos(a), k * kQ.x(), k * kQ.y(), k * kQ.z());
}
} // namespace

TEST(NiKeyInterpolationTest, HermiteMatchesTheReferenceAndItsEnds)
{
    // Each row is p0, m0, p1, m1, the argument order of both Hermite functions.
    const float afCases[][4] = {{0, 1, 1, -2}, {2, 0, -3, 5}, {-1, 4, 1, 4}};
    for (const auto& afCase : afCases)
    {
        const float p0 = afCase[0], m0 = afCase[1], p1 = afCase[2], m1 = afCase[3];
        // The start value must come back exactly, while the end is allowed a small rounding error.
        EXPECT_EQ(NiHermiteScalar(0.0f, p0, m0, p1, m1), p0);
        EXPECT_NEAR(NiHermiteScalar(1.0f, p0, m0, p1, m1), p1, 1e-6);
        for (int i = 0; i <= 20; i++)
        {
            const float u = i / 20.0f;
            EXPECT_NEAR(NiHermiteScalar(u, p0, m0, p1, m1), HermiteD(u, p0, m0, p1, m1), 2e-5);
        }
        // End slopes by central differences of the reference at the ends.
        const double h = 1e-4;
        // These differences sample just outside 0 to 1, so NiHermiteScalar must not clamp u;
        // clamping would roughly halve the measured slope. The tolerance is wide because dividing
        // by 2h = 2e-4 magnifies float rounding: an error of 1e-7 in a value becomes 5e-4 in the
        // slope.
        EXPECT_NEAR((NiHermiteScalar(h, p0, m0, p1, m1) - NiHermiteScalar(-h, p0, m0, p1, m1)) / (2 * h), m0, 5e-3);
        EXPECT_NEAR((NiHermiteScalar(1 + h, p0, m0, p1, m1) - NiHermiteScalar(1 - h, p0, m0, p1, m1)) / (2 * h), m1,
                    5e-3);
    }
    // With both tangents equal to the difference the curve is the straight line.
    for (int i = 0; i <= 10; i++)
        EXPECT_NEAR(NiHermiteScalar(i / 10.0f, 1.0f, 3.0f, 4.0f, 3.0f), 1.0f + 3.0f * i / 10.0f, 1e-5);
}

TEST(NiKeyInterpolationTest, TwoTcbKeysGetTheDifferenceAsTangents)
{
    auto* pkFloat = Alloc<NiTimedFloatTcb>(PAYLOAD_FLOAT, TCBKEY, 2);
    pkFloat[0] = {0.0f, 1.0f, 0, 0, 0, 0, 0};
    pkFloat[1] = {3.0f, 4.5f, 0, 0, 0, 0, 0};
    // The slopes start as zeros and are only meaningful after this call. The expected 3.5 is 4.5 -
    // 1.0 and is not divided by the 3 units of time between the keys, because tangents are per
    // segment.
    NiKeyRow(PAYLOAD_FLOAT, TCBKEY)->PrepareDerived(reinterpret_cast<NiTimedKey*>(pkFloat), 2, sizeof(*pkFloat));
    for (const auto& kKey : {pkFloat[0], pkFloat[1]})
    {
        EXPECT_FLOAT_EQ(kKey.m_fSlopeIn, 3.5f);
        EXPECT_FLOAT_EQ(kKey.m_fSlopeOut, 3.5f);
    }
    NiFreeKeyBlock(reinterpret_cast<NiTimedKey*>(pkFloat));

    auto* pkPoint = Alloc<NiTimedPoint3Tcb>(PAYLOAD_POINT3, TCBKEY, 2);
    pkPoint[0].m_kPoint = NiVector3(1, 2, 3);
    pkPoint[1].m_fKeyTime = 1.0f;
    pkPoint[1].m_kPoint = NiVector3(2, 0, 7);
    // The expected tangent is again the plain difference of the values: (2, 0, 7) - (1, 2, 3) =
    // (1, -2, 4).
    NiKeyRow(PAYLOAD_POINT3, TCBKEY)->PrepareDerived(reinterpret_cast<NiTimedKey*>(pkPoint), 2, sizeof(*pkPoint));
    EXPECT_EQ(pkPoint[0].m_kSlopeOut, NiVector3(1, -2, 4));
    EXPECT_EQ(pkPoint[1].m_kSlopeIn, NiVector3(1, -2, 4));
    // The curve runs along the straight line between the keys.
    NiVector3 kMid;
    // Halfway, x is (1 + 2) / 2 = 1.5 and z is (3 + 7) / 2 = 5. EvalSegment takes the normalised
    // position in the segment, not a time.
    NiKeyRow(PAYLOAD_POINT3, TCBKEY)
        ->EvalSegment(0.5f, reinterpret_cast<NiTimedKey*>(&pkPoint[0]), reinterpret_cast<NiTimedKey*>(&pkPoint[1]),
                      &kMid);
    EXPECT_NEAR(kMid.x, 1.5f, 1e-6);
    EXPECT_NEAR(kMid.z, 5.0f, 1e-6);
    NiFreeKeyBlock(reinterpret_cast<NiTimedKey*>(pkPoint));

    // Three keys at one time give finite tangents.
    auto* pkTwins = Alloc<NiTimedFloatTcb>(PAYLOAD_FLOAT, TCBKEY, 3);
    // The time gaps on both sides of the middle key are zero, so a tangent weighted by those gaps
    // would come to 0 / 0 without special handling.
    pkTwins[0] = {1.0f, 0.0f, 0, 0, 0, 0, 0};
    pkTwins[1] = {1.0f, 1.0f, 0, 0, 0, 0, 0};
    pkTwins[2] = {1.0f, 2.0f, 0, 0, 0, 0, 0};
    NiKeyRow(PAYLOAD_FLOAT, TCBKEY)->PrepareDerived(reinterpret_cast<NiTimedKey*>(pkTwins), 3, sizeof(*pkTwins));
    EXPECT_TRUE(std::isfinite(pkTwins[1].m_fSlopeIn) && std::isfinite(pkTwins[1].m_fSlopeOut));
    NiFreeKeyBlock(reinterpret_cast<NiTimedKey*>(pkTwins));
}

TEST(NiKeyInterpolationTest, BezierInsertionKeepsTheCurve)
{
    const NiKeyRoutines* pkRow = NiKeyRow(PAYLOAD_FLOAT, BEZKEY);
    std::uint32_t uiCount = 3;
    NiTimedKey* pkKeys = pkRow->AllocKeys(uiCount);
    auto* pkTyped = reinterpret_cast<NiTimedFloatBez*>(pkKeys);
    // Splitting a segment changes the length its tangents refer to, so keeping the curve needs
    // rescaled tangents. A key at 0.7 cuts the segment from 0 to 2 at u = 0.35, leaving pieces of
    // 0.35 and 0.65 of its length.
    pkTyped[0] = {0.0f, 0.0f, 0.0f, 2.0f};
    pkTyped[1] = {2.0f, 3.0f, -1.0f, 4.0f};
    pkTyped[2] = {3.0f, 1.0f, 0.5f, 0.0f};
    std::vector<float> kBefore;
    // The samples run from 0 to 2.97 and so stay within the keys. They must be taken before the
    // insertions, which alter the keys.
    for (int i = 0; i < 100; i++)
        kBefore.push_back(NiEvalFloatKeysClamped(i * 0.03f, pkKeys, BEZKEY, uiCount, pkRow->KeyStride));
    // The insertions update uiCount, and from here on the keys are reached through pkKeys only,
    // not through pkTyped, which was taken from the block as it was before.
    ASSERT_TRUE(pkRow->InsertAtTime(0.7f, pkKeys, uiCount));
    ASSERT_TRUE(pkRow->InsertAtTime(2.4f, pkKeys, uiCount));
    ASSERT_EQ(uiCount, 5u);
    for (int i = 0; i < 100; i++)
        EXPECT_NEAR(NiEvalFloatKeysClamped(i * 0.03f, pkKeys, BEZKEY, uiCount, pkRow->KeyStride), kBefore[i], 1e-4)
            << i * 0.03f;
    pkRow->FreeKeys(pkKeys);
}

TEST(NiKeyInterpolationTest, PositionBezierEndsAndHoldSlope)
{
    auto* pkKeys = Alloc<NiTimedPoint3Bez>(PAYLOAD_POINT3, BEZKEY, 2);
    pkKeys[0].m_kPoint = NiVector3(0, 0, 0);
    // Only the tangents that face the single segment are set: the outgoing one of the first key
    // and the incoming one of the second.
    pkKeys[0].m_kTanOut = NiVector3(1, 2, 0);
    pkKeys[1].m_fKeyTime = 1.0f;
    pkKeys[1].m_kPoint = NiVector3(4, 1, -2);
    pkKeys[1].m_kTanIn = NiVector3(0, -1, 3);
    const NiKeyRoutines* pkRow = NiKeyRow(PAYLOAD_POINT3, BEZKEY);
    auto* pkK = reinterpret_cast<NiTimedKey*>(pkKeys);
    pkRow->PrepareDerived(pkK, 2, pkRow->KeyStride);
    NiVector3 kEnd, kSlope;
    // At u = 1 the segment must end on the second key's point and its slope must equal that key's
    // incoming tangent.
    pkRow->EvalSegment(1.0f, pkK, NiKeyAt(pkK, 1, pkRow->KeyStride), &kEnd);
    pkRow->EvalSegmentSlope(1.0f, pkK, NiKeyAt(pkK, 1, pkRow->KeyStride), &kSlope);
    EXPECT_NEAR((kEnd - NiVector3(4, 1, -2)).Length(), 0.0f, 1e-5);
    EXPECT_NEAR((kSlope - NiVector3(0, -1, 3)).Length(), 0.0f, 1e-5);
    // Curvature belongs to a segment, so a single key, which has none, gives zero.
    EXPECT_GT(pkRow->PeakCurvature(pkK, 2), 0.0f);
    EXPECT_EQ(pkRow->PeakCurvature(pkK, 1), 0.0f);
    NiFreeKeyBlock(pkK);

    auto* pkHold = Alloc<NiTimedPoint3>(PAYLOAD_POINT3, HOLDKEY, 2);
    pkHold[0].m_kPoint = NiVector3(1, 1, 1);
    pkHold[1].m_kPoint = NiVector3(3, 0, 5);
    NiVector3 kHoldSlope;
    NiKeyRow(PAYLOAD_POINT3, HOLDKEY)
        ->EvalSegmentSlope(0.5f, reinterpret_cast<NiTimedKey*>(&pkHold[0]), reinterpret_cast<NiTimedKey*>(&pkHold[1]),
                           &kHoldSlope);
    EXPECT_EQ(kHoldSlope, NiVector3(-2, 1, -4));
    NiFreeKeyBlock(reinterpret_cast<NiTimedKey*>(pkHold));
}

TEST(NiKeyInterpolationTest, RotationSignFixClampAndControls)
{
    const NiKeyRoutines* pkLin = NiKeyRow(PAYLOAD_ROTATION, LINKEY);
    auto* pkKeys = Alloc<NiTimedQuat>(PAYLOAD_ROTATION, LINKEY, 2);
    // A w just above 1 must be brought back to 1, since it is outside the domain of acos.
    pkKeys[0].m_kQuat = NiQuat(1.0000001f, 0, 0, 0);
    pkKeys[1].m_fKeyTime = 1.0f;
    pkKeys[1].m_kQuat = NiQuat(-0.9f, 0.1f, 0, 0);
    // The dot product of the two keys is about -0.9, so the second is negated to (0.9, -0.1, 0, 0)
    // and the interpolation takes the short way round. It is not normalised: its squared length
    // stays 0.82.
    pkLin->PrepareDerived(reinterpret_cast<NiTimedKey*>(pkKeys), 2, pkLin->KeyStride);
    EXPECT_EQ(pkKeys[0].m_kQuat.w, 1.0f);
    EXPECT_EQ(pkKeys[1].m_kQuat, NiQuat(0.9f, -0.1f, 0, 0));
    NiFreeKeyBlock(reinterpret_cast<NiTimedKey*>(pkKeys));

    // Squad controls against the exact intermediate quaternion; the fast slerp against the exact slerp.
    const Eigen::Quaterniond akRef[3] = {
        Eigen::Quaterniond(Eigen::AngleAxisd(0.2, Eigen::Vector3d(0, 0, 1))),
        Eigen::Quaterniond(Eigen::AngleAxisd(0.9, Eigen::Vector3d(1, 1, 0).normalized())),
        Eigen::Quaterniond(Eigen::AngleAxisd(1.7, Eigen::Vector3d(0, 1, 1).normalized()))};
    const NiKeyRoutines* pkBez = NiKeyRow(PAYLOAD_ROTATION, BEZKEY);
    auto* pkBezKeys = Alloc<NiTimedQuatBez>(PAYLOAD_ROTATION, BEZKEY, 3);
    for (int i = 0; i < 3; i++)
    {
        pkBezKeys[i].m_fKeyTime = float(i);
        pkBezKeys[i].m_kQuat =
            NiQuat(float(akRef[i].w()), float(akRef[i].x()), float(akRef[i].y()), float(akRef[i].z()));
    }
    pkBez->PrepareDerived(reinterpret_cast<NiTimedKey*>(pkBezKeys), 3, pkBez->KeyStride);
    for (int k = 0; k < 3; k++)
    {
        const Eigen::Quaterniond& kQ = akRef[k];
        // An end key stands in for its own missing neighbour. The relative rotation is then the
        // identity, whose logarithm is zero, so just the one real neighbour contributes.
        const Eigen::Quaterniond& kPrev = akRef[k > 0 ? k - 1 : k];
        const Eigen::Quaterniond& kNext = akRef[k < 2 ? k + 1 : k];
        const Eigen::Quaterniond kL1 = LogD(kQ.conjugate() * kNext);
        const Eigen::Quaterniond kL2 = LogD(kQ.conjugate() * kPrev);
        // The control is q * exp(-(log(q^-1 * next) + log(q^-1 * prev)) / 4). For evenly turning
        // keys the two logarithms cancel and the control equals the key itself.
        const Eigen::Quaterniond kSum(0, -0.25 * (kL1.x() + kL2.x()), -0.25 * (kL1.y() + kL2.y()),
                                      -0.25 * (kL1.z() + kL2.z()));
        EXPECT_LT(QuatDistance(pkBezKeys[k].m_kCtrlQuat, kQ * ExpD(kSum)), 1e-5) << k;
    }
    // Keeps the largest error over 21 positions, so one bound covers the whole segment.
    double fWorst = 0.0;
    for (int i = 0; i <= 20; i++)
    {
        const double u = i / 20.0;
        const NiQuat kFast = NiQuat::Slerp(float(u), pkBezKeys[0].m_kQuat, pkBezKeys[1].m_kQuat);
        fWorst = std::max(fWorst, QuatDistance(kFast, akRef[0].slerp(u, akRef[1])));
    }
    EXPECT_LT(fWorst, 2e-3); // the approximation error of the fast form
    NiFreeKeyBlock(reinterpret_cast<NiTimedKey*>(pkBezKeys));

    // TCB controls stay finite when a key's neighbours share its time.
    const NiKeyRoutines* pkTcb = NiKeyRow(PAYLOAD_ROTATION, TCBKEY);
    auto* pkTcbKeys = Alloc<NiTimedQuatTcb>(PAYLOAD_ROTATION, TCBKEY, 2);
    // Neither key time is written, so both keep what AllocKeys gave them and the test relies on
    // the two being equal. The second value is a unit quaternion, 0.64 + 0.36 = 1.
    pkTcbKeys[0].m_kQuat = NiQuat(1, 0, 0, 0);
    pkTcbKeys[1].m_kQuat = NiQuat(0.8f, 0.6f, 0, 0);
    pkTcb->PrepareDerived(reinterpret_cast<NiTimedKey*>(pkTcbKeys), 2, pkTcb->KeyStride);
    for (int k = 0; k < 2; k++)
    {
        for (const NiQuat& kQ : {pkTcbKeys[k].m_kCtrlIn, pkTcbKeys[k].m_kCtrlOut})
            EXPECT_TRUE(std::isfinite(kQ.w) && std::isfinite(kQ.x)) << k;
    }
    NiFreeKeyBlock(reinterpret_cast<NiTimedKey*>(pkTcbKeys));
}

TEST(NiKeyInterpolationTest, EulerAxisZAtPiIsAHalfTurnAboutZ)
{
    const NiKeyRoutines* pkRow = NiKeyRow(PAYLOAD_ROTATION, AXISKEY);
    NiTimedKey* pkKeys = pkRow->AllocKeys(1);
    NiTimedKey* pkZ = NiKeyRow(PAYLOAD_FLOAT, LINKEY)->AllocKeys(1);
    // Axis keys hold angles in radians. A turn by pi about z has w = cos(pi / 2) = 0 and z =
    // sin(pi / 2) = 1, the values expected below.
    reinterpret_cast<NiTimedFloat*>(pkZ)->m_fScalar = 3.14159265f;
    // The first two axes have no keys and must count as an angle of zero.
    const std::uint32_t auiCount[3] = {0, 0, 1};
    const std::uint32_t auiKind[3] = {0, 0, LINKEY};
    NiTimedKey* const apkAxes[3] = {nullptr, nullptr, pkZ};
    NiSetEulerAxes(*reinterpret_cast<NiTimedEulerAxes*>(pkKeys), auiCount, auiKind, apkAxes);
    NiQuat kOut;
    std::uint32_t uiHint = 0;
    NiEvalQuatKeys(kOut, 0.0f, pkKeys, AXISKEY, 1, uiHint, pkRow->KeyStride);
    EXPECT_NEAR(kOut.w, 0.0f, 1e-6);
    EXPECT_NEAR(kOut.x, 0.0f, 1e-6);
    EXPECT_NEAR(kOut.y, 0.0f, 1e-6);
    EXPECT_NEAR(kOut.z, 1.0f, 1e-6);
    // The axis key refers to the further block pkZ, so the release goes through the array form
    // with payload, kind and count, and pkZ is not freed separately.
    NiFreeKeyArray(PAYLOAD_ROTATION, AXISKEY, pkKeys, 1);
}

TEST(NiKeyInterpolationTest, FrenetFrameOfAHelixAndOfAStraightCurve)
{
    // Keys on a helix (cos t, sin t, t / 4) with tangents scaled to the key interval.
    const int iKeys = 9;
    // Nine keys at steps of 0.25 cover t from 0 to 2.
    const double fStep = 0.25;
    auto* pkKeys = Alloc<NiTimedPoint3Bez>(PAYLOAD_POINT3, BEZKEY, iKeys);
    for (int i = 0; i < iKeys; i++)
    {
        const double t = i * fStep;
        pkKeys[i].m_fKeyTime = float(i);
        pkKeys[i].m_kPoint = NiVector3(float(std::cos(t)), float(std::sin(t)), float(t / 4));
        // Keys are one time unit apart while t advances by 0.25, so the derivative by t is
        // multiplied by the step to give a tangent per segment. Unscaled tangents would be four
        // times too long and the curve would leave the helix.
        const NiVector3 kTangent(float(-std::sin(t) * fStep), float(std::cos(t) * fStep), float(fStep / 4));
        pkKeys[i].m_kTanIn = kTangent;
        pkKeys[i].m_kTanOut = kTangent;
    }
    auto* pkK = reinterpret_cast<NiTimedKey*>(pkKeys);
    const NiKeyRoutines* pkRow = NiKeyRow(PAYLOAD_POINT3, BEZKEY);
    pkRow->PrepareDerived(pkK, iKeys, pkRow->KeyStride);
    for (int i = 0; i + 1 < iKeys; i++)
    {
        NiVector3 kT, kN, kB;
        float fCurvature = 0.0f;
        NiEvalPoint3Frame(0.5f, NiKeyAt(pkK, i, pkRow->KeyStride), NiKeyAt(pkK, i + 1, pkRow->KeyStride), BEZKEY, kT,
                          kN, kB, fCurvature);
        // The segment is sampled at u = 0.5, which corresponds to the t midway between its two
        // keys.
        const double t = (i + 0.5) * fStep;
        const Eigen::Vector3d kTRef = Eigen::Vector3d(-std::sin(t), std::cos(t), 0.25).normalized();
        const Eigen::Vector3d kNRef(-std::cos(t), -std::sin(t), 0.0);
        EXPECT_LT((Eigen::Vector3d(kT.x, kT.y, kT.z) - kTRef).norm(), 2e-3) << i;
        // The normal and binormal depend on the second derivative, which a cubic segment matches
        // less closely than the first, hence a tolerance ten times that of the tangent.
        EXPECT_LT((Eigen::Vector3d(kN.x, kN.y, kN.z) - kNRef).norm(), 2e-2) << i;
        EXPECT_LT((Eigen::Vector3d(kB.x, kB.y, kB.z) - kTRef.cross(kNRef)).norm(), 2e-2) << i;
        // The curvature as the frame defines it, |d1 x d2| / |d1|^2 per unit of u: the helix's 1 / (1 + 1/16)
        // times the segment's parameter length.
        EXPECT_NEAR(fCurvature, fStep / (1 + 1.0 / 16), 0.02) << i;
    }
    NiFreeKeyBlock(pkK);

    auto* pkLine = Alloc<NiTimedPoint3>(PAYLOAD_POINT3, LINKEY, 2);
    // The first point is never written; the directions expected below rely on it being the origin
    // after allocation.
    pkLine[1].m_kPoint = NiVector3(3, 4, 0);
    auto* pkL = reinterpret_cast<NiTimedKey*>(pkLine);
    NiVector3 kT, kN, kB;
    // Starts at 1 so that the zero for a straight line has to be written by the call.
    float fCurvature = 1.0f;
    // The second derivative is zero here, so the normal must come from a fallback. The tangent is
    // (3, 4, 0) / 5 = (0.6, 0.8, 0), and its cross product with the z axis is the expected (0.8,
    // -0.6, 0).
    NiEvalPoint3Frame(0.3f, pkL, NiKeyAt(pkL, 1, sizeof(NiTimedPoint3)), LINKEY, kT, kN, kB, fCurvature);
    EXPECT_EQ(fCurvature, 0.0f);
    EXPECT_NEAR(kN.x, 0.8f, 1e-6);
    EXPECT_NEAR(kN.y, -0.6f, 1e-6);
    // Along z the other fallback; a zero tangent gives a finite zero frame.
    pkLine[1].m_kPoint = NiVector3(0, 0, 2);
    // With the tangent along z, a cross product with the z axis would vanish, so the normal has to
    // be built from another direction.
    NiEvalPoint3Frame(0.3f, pkL, NiKeyAt(pkL, 1, sizeof(NiTimedPoint3)), LINKEY, kT, kN, kB, fCurvature);
    EXPECT_EQ(kN, NiVector3(0, -1, 0));
    pkLine[1].m_kPoint = NiVector3(0, 0, 0);
    // Both points now coincide, so there is no direction to normalise; dividing by the zero length
    // would put NaN into the frame.
    NiEvalPoint3Frame(0.3f, pkL, NiKeyAt(pkL, 1, sizeof(NiTimedPoint3)), LINKEY, kT, kN, kB, fCurvature);
    EXPECT_EQ(kT, NiVector3(0, 0, 0));
    EXPECT_EQ(kN, NiVector3(0, 0, 0));
    EXPECT_EQ(fCurvature, 0.0f);
    NiFreeKeyBlock(pkL);
}
