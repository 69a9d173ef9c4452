// The mathematics of the key rows: segment values, position derivatives, curvature, derived fields and insertion.
#include "NiAnimationKeys.h"
#include "NiKeyRowRoutines.h"

#include <cmath>
#include <cstring>
#include <type_traits>

float NiHermiteScalar(float fU, float fP0, float fM0, float fP1, float fM1)
{
    const float fD = fP1 - fP0;
    return fP0 + fU * (fM0 + fU * (fU * (fM0 + fM1 - 2.0f * fD) + (3.0f * fD - (fM1 + 2.0f * fM0))));
}

// Splits a segment at fTime so that its two halves retrace the old curve, provided the new key
// holds the curve's value there. Tangents count per segment, so they shrink with it. For times 0
// and 4, values 0 and 4 and both tangents 4, a key at 1 has slope 1 per second: its tangents
// become 1 and 3, the previous outgoing one 1, the next incoming one 3.
void NiSplitBezierTangents(float fPrevValue, float fPrevTime, float& rfPrevOut, float fNextValue, float fNextTime,
                           float& rfNextIn, float fTime, float, float& rfNewIn, float& rfNewOut)
{
    const float fInterval = fNextTime - fPrevTime;
    // Neighbours at the same time leave no slope to measure; their own tangents stay as they are.
    if (fInterval == 0.0f)
    {
        rfNewIn = rfNewOut = 0.0f;
        return;
    }
    // Copied because the references are overwritten at the end, while the slope needs the old
    // tangents.
    const float fM0 = rfPrevOut;
    const float fM1 = rfNextIn;
    const float fD = fNextValue - fPrevValue;
    const float fS = (fTime - fPrevTime) / fInterval;
    // Derivative of the Hermite cubic at fS, divided by the interval to turn it into change per
    // second.
    const float fSlope =
        (fM0 + fS * (3.0f * fS * (fM0 + fM1 - 2.0f * fD) + 2.0f * (3.0f * fD - 2.0f * fM0 - fM1))) / fInterval;
    rfNewIn = fSlope * (fTime - fPrevTime);
    rfNewOut = fSlope * (fNextTime - fTime);
    rfPrevOut = fM0 * fS;
    rfNextIn = fM1 * (fNextTime - fTime) / fInterval;
}

namespace NiKeyRows
{
namespace
{
using SegmentFn = void (*)(float, NiTimedKey*, NiTimedKey*, void*);

// Reinterprets without a check, so K must be the struct that belongs to the array's kind.
template <class K> K& As(NiTimedKey* pkKey)
{
    return *reinterpret_cast<K*>(pkKey);
}
template <class K> const K& As(const NiTimedKey* pkKey)
{
    return *reinterpret_cast<const K*>(pkKey);
}
// Steps by sizeof(K), which must equal the stride of the row the keys belong to.
template <class K> K& KeyN(NiTimedKey* pkKeys, std::uint32_t i)
{
    return reinterpret_cast<K*>(pkKeys)[i];
}

// Weighting both ends, instead of adding a scaled difference, gives kB itself at u = 1.
NiVector3 Lerp3(float fU, const NiVector3& kA, const NiVector3& kB)
{
    return kA * (1.0f - fU) + kB * fU;
}

// Hermite cubic of a position segment from its outgoing tangent M and the key's coefficients.
NiVector3 Cubic(float fU, const NiVector3& kP, const NiVector3& kM, const NiVector3& kQ, const NiVector3& kC)
{
    return kP + (kM + (kQ + kC * fU) * fU) * fU;
}
// First derivative of Cubic with respect to u, not to time: M + 2Qu + 3Cu^2.
NiVector3 CubicSlope(float fU, const NiVector3& kM, const NiVector3& kQ, const NiVector3& kC)
{
    return kM + (kC * (3.0f * fU) + kQ * 2.0f) * fU;
}
// Second derivative of Cubic with respect to u; the tangent drops out, so it is not a parameter.
NiVector3 CubicBend(float fU, const NiVector3& kQ, const NiVector3& kC)
{
    return kQ * 2.0f + kC * (6.0f * fU);
}

// TCB incoming and outgoing tangent of a key from its neighbours (scalars or vectors).
template <class V>
void TcbTangents(const V& kP, const V& kPrev, const V& kNext, float fA, float fB, float fT, float fC, float fBias,
                 V& kIn, V& kOut)
{
    // Tension scales both tangents: 0 leaves the weighted mean of the two differences, 1 gives
    // zero tangents.
    const float fH = 0.5f * (1.0f - fT);
    const V kD0 = kP - kPrev;
    const V kD1 = kNext - kP;
    // Two neighbours at the same time as the key would divide by zero: the intervals then count as equal.
    const float fSum = fA + fB;
    // Tangents count per segment, so uneven intervals need scaling to keep the speed equal on both
    // sides. With tension, continuity and bias 0, intervals 1 and 3 and differences 1 and 3, the
    // mean is 2; the scales 0.5 and 1.5 give 1 and 3, a speed of 1 per unit of time each way.
    const float fInScale = fSum != 0.0f ? 2.0f * fA / fSum : 1.0f;
    const float fOutScale = fSum != 0.0f ? 2.0f * fB / fSum : 1.0f;
    // Continuity has opposite signs in the two lines, so a nonzero value makes the incoming and
    // outgoing tangents differ and puts a corner at the key. Bias shifts the weight between the
    // two differences in the same way for both.
    kIn = (kD0 * (fH * (1.0f - fC) * (1.0f + fBias)) + kD1 * (fH * (1.0f + fC) * (1.0f - fBias))) * fInScale;
    kOut = (kD0 * (fH * (1.0f + fC) * (1.0f + fBias)) + kD1 * (fH * (1.0f - fC) * (1.0f - fBias))) * fOutScale;
}

// Scalars as a tiny vector type, so that TcbTangents serves both contents.
struct Scalar
{
    float v;
    Scalar operator-(const Scalar& o) const { return {v - o.v}; }
    Scalar operator+(const Scalar& o) const { return {v + o.v}; }
    Scalar operator*(float f) const { return {v * f}; }
};

template <class K, class V, class Get, class Set>
void TcbArray(NiTimedKey* pkKeys, std::uint32_t uiCount, Get pfnGet, Set pfnSet)
{
    // A lone key has no neighbour to derive tangents from, and evaluation returns its value
    // without using them.
    if (uiCount < 2)
        return;
    for (std::uint32_t k = 0; k < uiCount; k++)
    {
        K& kKey = KeyN<K>(pkKeys, k);
        const V kP = pfnGet(kKey);
        V kPrev, kNext;
        float fA = 1.0f, fB = 1.0f;
        if (k == 0)
        {
            kNext = pfnGet(KeyN<K>(pkKeys, 1));
            // The missing neighbour is the existing one mirrored through the key, which makes both
            // differences equal. For values 1 and 4 the mirrored one is -2 and both differences
            // are 3, so zero parameters give the straight chord as tangent.
            kPrev = kP * 2.0f - kNext;
        }
        else if (k == uiCount - 1)
        {
            kPrev = pfnGet(KeyN<K>(pkKeys, k - 1));
            kNext = kP * 2.0f - kPrev;
        }
        else
        {
            kPrev = pfnGet(KeyN<K>(pkKeys, k - 1));
            kNext = pfnGet(KeyN<K>(pkKeys, k + 1));
            // Real intervals are used for inner keys; end keys keep 1 and 1, which leaves their
            // tangents unscaled.
            fA = kKey.m_fKeyTime - KeyN<K>(pkKeys, k - 1).m_fKeyTime;
            fB = KeyN<K>(pkKeys, k + 1).m_fKeyTime - kKey.m_fKeyTime;
        }
        V kIn, kOut;
        TcbTangents(kP, kPrev, kNext, fA, fB, kKey.m_fTcbT, kKey.m_fTcbC, kKey.m_fTcbB, kIn, kOut);
        // Stores tangents and leaves values alone, so later keys still read unchanged neighbours.
        pfnSet(kKey, kIn, kOut);
    }
}

template <class K> void Coefficients(NiTimedKey* pkKeys, std::uint32_t uiCount)
{
    // A key stores the coefficients of the segment that starts at it, so the last key gets none.
    // They go stale whenever a point or tangent of either end changes, and must then be computed
    // again.
    for (std::uint32_t i = 0; i + 1 < uiCount; i++)
    {
        K& kKey = KeyN<K>(pkKeys, i);
        const K& kNext = KeyN<K>(pkKeys, i + 1);
        const NiVector3 kD = kNext.m_kPoint - kKey.m_kPoint;
        NiVector3 kM, kN;
        // The two key structs name their tangents differently; the formula is the same.
        if constexpr (std::is_same_v<K, NiTimedPoint3Bez>)
            kM = kKey.m_kTanOut, kN = kNext.m_kTanIn;
        else
            kM = kKey.m_kSlopeOut, kN = kNext.m_kSlopeIn;
        // These are the square and cube factors of the Hermite form. A difference of 3 with both
        // tangents 3 gives 9 - 9 = 0 and 6 - 6 = 0, a straight line.
        kKey.m_kQuadCoef = kD * 3.0f - (kM * 2.0f + kN);
        kKey.m_kCubicCoef = kM + kN - kD * 2.0f;
    }
}

template <class K> float PeakT(const NiTimedKey* pkKeys, std::uint32_t uiCount, SegmentFn pfnSlope, SegmentFn pfnBend)
{
    float fPeak = 0.0f;
    // Takes the largest value over sample points in every segment, so a sharper peak between two
    // samples goes unnoticed. Fewer than two keys give 0.
    for (std::uint32_t i = 0; i + 1 < uiCount; i++)
    {
        // The segment routines take non-const keys; the slope and bend routines passed in here
        // merely read them, so dropping const changes nothing.
        auto* pkKey0 =
            const_cast<NiTimedKey*>(reinterpret_cast<const NiTimedKey*>(reinterpret_cast<const K*>(pkKeys) + i));
        auto* pkKey1 =
            const_cast<NiTimedKey*>(reinterpret_cast<const NiTimedKey*>(reinterpret_cast<const K*>(pkKeys) + i + 1));
        // Both ends of the segment are sampled, as the bend can differ on the two sides of a key.
        for (std::uint32_t j = 0; j <= NI_CURVATURE_SAMPLES; j++)
        {
            const float fU = float(j) * NI_CURVATURE_STEP;
            NiVector3 kD1, kD2;
            pfnSlope(fU, pkKey0, pkKey1, &kD1);
            pfnBend(fU, pkKey0, pkKey1, &kD2);
            const float fLength2 = NiVector3::Dot(kD1, kD1);
            // At a standstill the division would be 0 / 0, so the sample is left out.
            if (fLength2 == 0.0f)
                continue;
            const float fValue = NiVector3::Cross(kD1, kD2).Length() / fLength2;
            if (fValue > fPeak)
                fPeak = fValue;
        }
    }
    return fPeak;
}

// Sign fix and w clamp of every rotation row except the axis kind.
template <class K> void QuatSign(NiTimedKey* pkKeys, std::uint32_t uiCount)
{
    // A quaternion and its negative are the same rotation, but blending between opposite signs
    // takes the long way round. Going left to right matters: a key that was just flipped is the
    // reference for the next one.
    for (std::uint32_t i = 0; i + 1 < uiCount; i++)
    {
        if (NiQuat::Dot(KeyN<K>(pkKeys, i).m_kQuat, KeyN<K>(pkKeys, i + 1).m_kQuat) < 0.0f)
            KeyN<K>(pkKeys, i + 1).m_kQuat = -KeyN<K>(pkKeys, i + 1).m_kQuat;
    }
    // Rounding or file data can push w outside the range a unit quaternion allows.
    for (std::uint32_t i = 0; i < uiCount; i++)
    {
        float& fW = KeyN<K>(pkKeys, i).m_kQuat.w;
        fW = fW > 1.0f ? 1.0f : (fW < -1.0f ? -1.0f : fW);
    }
}

// --- Insertion: the new key gets the clamped value of the old curve; the kind's finish step does the rest ---
template <class K>
bool InsertT(std::uint32_t uiPayload, std::uint32_t uiKind, float fTime, NiTimedKey*& pkKeys, std::uint32_t& uiCount,
             void (*pfnFinish)(NiTimedKey*, std::uint32_t, std::uint32_t))
{
    // The stride is the size of K in 8 bits, so a key struct has to stay below 256 bytes.
    constexpr std::uint8_t SIZE = sizeof(K);
    std::uint32_t uiIndex = 0;
    // A key with exactly this time stays as it is and the array is not touched.
    if (!NiFindKeyInsertIndex(fTime, pkKeys, uiCount, uiIndex, SIZE))
        return false;
    // Built beside the old array, which must survive to be sampled below and stays in place if the
    // allocation fails.
    NiTimedKey* pkNew = NiAllocKeyBlock(uiCount + 1, SIZE);
    if (!pkNew)
        return false;
    if (uiIndex > 0)
        std::memcpy(pkNew, pkKeys, std::size_t(uiIndex) * SIZE);
    // The tail moves up by one slot. With three keys and index 1, key 0 is copied to 0 and keys 1
    // and 2 to 2 and 3, which leaves slot 1 for the new key.
    if (uiCount > uiIndex)
        std::memcpy(NiKeyAt(pkNew, uiIndex + 1, SIZE), NiKeyAt(pkKeys, uiIndex, SIZE),
                    std::size_t(uiCount - uiIndex) * SIZE);
    K& kKey = KeyN<K>(pkNew, uiIndex);
    kKey.m_fKeyTime = fTime;
    // Samples the old array with its old count, so the new key lies on the existing curve, or
    // takes the value of the nearest end key outside it. The casts rely on the key structs of one
    // payload starting with the same time and value fields.
    switch (uiPayload)
    {
    case PAYLOAD_FLOAT:
        reinterpret_cast<NiTimedFloat&>(kKey).m_fScalar = NiEvalFloatKeysClamped(fTime, pkKeys, uiKind, uiCount, SIZE);
        break;
    case PAYLOAD_POINT3:
        NiEvalPoint3KeysClamped(reinterpret_cast<NiTimedPoint3&>(kKey).m_kPoint, fTime, pkKeys, uiKind, uiCount, SIZE);
        break;
    case PAYLOAD_ROTATION:
        NiEvalQuatKeysClamped(reinterpret_cast<NiTimedQuat&>(kKey).m_kQuat, fTime, pkKeys, uiKind, uiCount, SIZE);
        break;
    case PAYLOAD_COLOR:
        NiEvalColorKeysClamped(reinterpret_cast<NiTimedColor&>(kKey).m_kColor, fTime, pkKeys, uiKind, uiCount, SIZE);
        break;
    default:
        reinterpret_cast<NiTimedBool&>(kKey).m_bFlag = NiEvalBoolKeysClamped(fTime, pkKeys, uiKind, uiCount, SIZE);
        break;
    }
    // From here the old pointer is dead, and the caller's pointer and count change together.
    NiFreeKeyBlock(pkKeys);
    pkKeys = pkNew;
    uiCount++;
    // Runs on the grown array, because tangents and signs depend on the new key's neighbours.
    if (pfnFinish)
        pfnFinish(pkNew, uiCount, uiIndex);
    return true;
}

void FinishFloatBezier(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint32_t uiIndex)
{
    // A key added at either end splits no existing segment, so the neighbour's tangents remain
    // valid.
    if (uiIndex == 0 || uiIndex + 1 >= uiCount)
        return;
    auto& kPrev = KeyN<NiTimedFloatBez>(pkKeys, uiIndex - 1);
    auto& kNew = KeyN<NiTimedFloatBez>(pkKeys, uiIndex);
    auto& kNext = KeyN<NiTimedFloatBez>(pkKeys, uiIndex + 1);
    // Changes three keys: the outgoing tangent of the previous one, the incoming tangent of the
    // next one, and both of the new one.
    NiSplitBezierTangents(kPrev.m_fScalar, kPrev.m_fKeyTime, kPrev.m_fTanOut, kNext.m_fScalar, kNext.m_fKeyTime,
                          kNext.m_fTanIn, kNew.m_fKeyTime, kNew.m_fScalar, kNew.m_fTanIn, kNew.m_fTanOut);
}

void FinishPoint3Bezier(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint32_t uiIndex)
{
    // The split works on scalars, so x, y and z are split one after the other through pointers
    // into the keys.
    if (uiIndex > 0 && uiIndex + 1 < uiCount)
    {
        auto& kPrev = KeyN<NiTimedPoint3Bez>(pkKeys, uiIndex - 1);
        auto& kNew = KeyN<NiTimedPoint3Bez>(pkKeys, uiIndex);
        auto& kNext = KeyN<NiTimedPoint3Bez>(pkKeys, uiIndex + 1);
        float* afPrev[3] = {&kPrev.m_kTanOut.x, &kPrev.m_kTanOut.y, &kPrev.m_kTanOut.z};
        float* afNext[3] = {&kNext.m_kTanIn.x, &kNext.m_kTanIn.y, &kNext.m_kTanIn.z};
        float* afIn[3] = {&kNew.m_kTanIn.x, &kNew.m_kTanIn.y, &kNew.m_kTanIn.z};
        float* afOut[3] = {&kNew.m_kTanOut.x, &kNew.m_kTanOut.y, &kNew.m_kTanOut.z};
        const float afP0[3] = {kPrev.m_kPoint.x, kPrev.m_kPoint.y, kPrev.m_kPoint.z};
        const float afP1[3] = {kNext.m_kPoint.x, kNext.m_kPoint.y, kNext.m_kPoint.z};
        const float afV[3] = {kNew.m_kPoint.x, kNew.m_kPoint.y, kNew.m_kPoint.z};
        for (int c = 0; c < 3; c++)
            NiSplitBezierTangents(afP0[c], kPrev.m_fKeyTime, *afPrev[c], afP1[c], kNext.m_fKeyTime, *afNext[c],
                                  kNew.m_fKeyTime, afV[c], *afIn[c], *afOut[c]);
    }
    // Outside the condition on purpose: a key at the end also creates a segment, which needs its
    // coefficients.
    Coefficients<NiTimedPoint3Bez>(pkKeys, uiCount);
}

// Inserting changes the neighbours and intervals that tangents derive from, so the whole array is
// computed again. Unlike the Bezier split, this can alter the curve beside the new key.
void FinishFloatTcb(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint32_t)
{
    PrepareFloatTcb(pkKeys, uiCount, sizeof(NiTimedFloatTcb));
}
// Refreshes both the tangents and the coefficients built from them.
void FinishPoint3Tcb(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint32_t)
{
    PreparePoint3Tcb(pkKeys, uiCount, sizeof(NiTimedPoint3Tcb));
}
// The sampled quaternion may have the opposite sign to its right neighbour, so the sign pass runs
// over the array again. It serves the linear and step kinds, which share the plain key struct.
void FinishQuatSign(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint32_t)
{
    QuatSign<NiTimedQuat>(pkKeys, uiCount);
}
// A new key changes the control quaternions of both neighbours, hence the full pass.
void FinishQuatBezier(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint32_t)
{
    PrepareQuatBezier(pkKeys, uiCount, sizeof(NiTimedQuatBez));
}
// As for the Bezier kind, the controls beside the new key depend on it.
void FinishQuatTcb(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint32_t)
{
    PrepareQuatTcb(pkKeys, uiCount, sizeof(NiTimedQuatTcb));
}
} // namespace

// --- Segment values ---
void FloatNothing(float, NiTimedKey*, NiTimedKey*, void*) {}
void FloatLinear(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut)
{
    *static_cast<float*>(pvOut) = NiLerpScalar(fU, FloatValue(pkKey0), FloatValue(pkKey1));
}
// A segment uses the outgoing tangent of its left key and the incoming tangent of its right key;
// the other two belong to the adjoining segments.
void FloatBezier(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut)
{
    const auto& kA = As<NiTimedFloatBez>(pkKey0);
    const auto& kB = As<NiTimedFloatBez>(pkKey1);
    *static_cast<float*>(pvOut) = NiHermiteScalar(fU, kA.m_fScalar, kA.m_fTanOut, kB.m_fScalar, kB.m_fTanIn);
}
// Reads tangents that PrepareFloatTcb computes from the neighbours, so that pass must have run
// since the last change of keys.
void FloatTcb(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut)
{
    const auto& kA = As<NiTimedFloatTcb>(pkKey0);
    const auto& kB = As<NiTimedFloatTcb>(pkKey1);
    *static_cast<float*>(pvOut) = NiHermiteScalar(fU, kA.m_fScalar, kA.m_fSlopeOut, kB.m_fScalar, kB.m_fSlopeIn);
}
void FloatStep(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut)
{
    *static_cast<float*>(pvOut) = FloatValue(fU < 1.0f ? pkKey0 : pkKey1);
}
void Point3Zero(float, NiTimedKey*, NiTimedKey*, void* pvOut)
{
    *static_cast<NiVector3*>(pvOut) = NiVector3(0.0f, 0.0f, 0.0f);
}
void Point3Linear(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut)
{
    *static_cast<NiVector3*>(pvOut) = Lerp3(fU, Point3Value(pkKey0), Point3Value(pkKey1));
}
// Constant over the segment and measured per unit of u, so it is not a speed.
void Point3LinearSlope(float, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut)
{
    *static_cast<NiVector3*>(pvOut) = Point3Value(pkKey1) - Point3Value(pkKey0);
}
// Needs the left key alone, because its coefficients already contain the right key's point and
// tangent. After any edit of the keys PreparePoint3Bezier has to run before this gives the new
// curve.
void Point3Bezier(float fU, NiTimedKey* pkKey0, NiTimedKey*, void* pvOut)
{
    const auto& kA = As<NiTimedPoint3Bez>(pkKey0);
    *static_cast<NiVector3*>(pvOut) = Cubic(fU, kA.m_kPoint, kA.m_kTanOut, kA.m_kQuadCoef, kA.m_kCubicCoef);
}
void Point3BezierSlope(float fU, NiTimedKey* pkKey0, NiTimedKey*, void* pvOut)
{
    const auto& kA = As<NiTimedPoint3Bez>(pkKey0);
    *static_cast<NiVector3*>(pvOut) = CubicSlope(fU, kA.m_kTanOut, kA.m_kQuadCoef, kA.m_kCubicCoef);
}
void Point3BezierBend(float fU, NiTimedKey* pkKey0, NiTimedKey*, void* pvOut)
{
    const auto& kA = As<NiTimedPoint3Bez>(pkKey0);
    *static_cast<NiVector3*>(pvOut) = CubicBend(fU, kA.m_kQuadCoef, kA.m_kCubicCoef);
}
// Same cubic as the Bezier kind, with the tangent that PreparePoint3Tcb derived instead of a
// stored one.
void Point3Tcb(float fU, NiTimedKey* pkKey0, NiTimedKey*, void* pvOut)
{
    const auto& kA = As<NiTimedPoint3Tcb>(pkKey0);
    *static_cast<NiVector3*>(pvOut) = Cubic(fU, kA.m_kPoint, kA.m_kSlopeOut, kA.m_kQuadCoef, kA.m_kCubicCoef);
}
void Point3TcbSlope(float fU, NiTimedKey* pkKey0, NiTimedKey*, void* pvOut)
{
    const auto& kA = As<NiTimedPoint3Tcb>(pkKey0);
    *static_cast<NiVector3*>(pvOut) = CubicSlope(fU, kA.m_kSlopeOut, kA.m_kQuadCoef, kA.m_kCubicCoef);
}
void Point3TcbBend(float fU, NiTimedKey* pkKey0, NiTimedKey*, void* pvOut)
{
    const auto& kA = As<NiTimedPoint3Tcb>(pkKey0);
    *static_cast<NiVector3*>(pvOut) = CubicBend(fU, kA.m_kQuadCoef, kA.m_kCubicCoef);
}
void Point3Step(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut)
{
    *static_cast<NiVector3*>(pvOut) = Point3Value(fU < 1.0f ? pkKey0 : pkKey1);
}
void Point3StepSlope(float, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut)
{
    *static_cast<NiVector3*>(pvOut) = Point3Value(pkKey0) - Point3Value(pkKey1);
}
// The constructor takes w first, so this is the rotation by nothing.
void QuatIdentity(float, NiTimedKey*, NiTimedKey*, void* pvOut)
{
    *static_cast<NiQuat*>(pvOut) = NiQuat(1.0f, 0.0f, 0.0f, 0.0f);
}
// Relies on the sign pass over the array having put neighbouring keys in the same half, so that
// the blend takes the short way.
void QuatLinear(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut)
{
    *static_cast<NiQuat*>(pvOut) = NiQuat::Slerp(fU, QuatValue(pkKey0), QuatValue(pkKey1));
}
// A key of this kind has one control quaternion, used for the segments on both sides of it.
void QuatBezier(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut)
{
    const auto& kA = As<NiTimedQuatBez>(pkKey0);
    const auto& kB = As<NiTimedQuatBez>(pkKey1);
    *static_cast<NiQuat*>(pvOut) = NiQuat::SplineBlend(fU, kA.m_kQuat, kA.m_kCtrlQuat, kB.m_kCtrlQuat, kB.m_kQuat);
}
// Here a key has separate controls for arriving and leaving, so continuity can differ between its
// two sides.
void QuatTcb(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut)
{
    const auto& kA = As<NiTimedQuatTcb>(pkKey0);
    const auto& kB = As<NiTimedQuatTcb>(pkKey1);
    *static_cast<NiQuat*>(pvOut) = NiQuat::SplineBlend(fU, kA.m_kQuat, kA.m_kCtrlOut, kB.m_kCtrlIn, kB.m_kQuat);
}
// fTime is a time here, not a fraction, and the second key is unused. The axis arrays hold angles
// in radians, and the scan position of each axis is saved in the key, so this writes to the key it
// evaluates.
void QuatEuler(float fTime, NiTimedKey* pkKey0, NiTimedKey*, void* pvOut)
{
    auto& kKey = As<NiTimedEulerAxes>(pkKey0);
    float afHalfCos[3];
    float afHalfSin[3];
    for (int iAxis = 0; iAxis < 3; iAxis++)
    {
        // An axis without keys contributes no rotation.
        float fAngle = 0.0f;
        if (kKey.m_auiAxisKeyCount[iAxis] && kKey.m_apkAxisKeys[iAxis])
            fAngle =
                NiEvalFloatKeys(fTime, kKey.m_apkAxisKeys[iAxis], kKey.m_aeAxisKind[iAxis],
                                kKey.m_auiAxisKeyCount[iAxis], kKey.m_auiAxisHint[iAxis], kKey.m_aucAxisKeySize[iAxis]);
        afHalfCos[iAxis] = std::cos(0.5f * fAngle);
        afHalfSin[iAxis] = std::sin(0.5f * fAngle);
    }
    // Half-angle product of the three axis rotations in the order z * y * x, so the x rotation
    // acts first. With x at pi and the others 0, cx = 0 and sx = 1 give (0, 1, 0, 0), a half turn
    // about x.
    const float cx = afHalfCos[0], cy = afHalfCos[1], cz = afHalfCos[2];
    const float sx = afHalfSin[0], sy = afHalfSin[1], sz = afHalfSin[2];
    *static_cast<NiQuat*>(pvOut) = NiQuat(cx * cy * cz + sx * sy * sz, sx * cy * cz - cx * sy * sz,
                                          cx * sy * cz + sx * cy * sz, cx * cy * sz - sx * sy * cz);
}
void QuatStep(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut)
{
    *static_cast<NiQuat*>(pvOut) = QuatValue(fU < 1.0f ? pkKey0 : pkKey1);
}
void ColorDefault(float, NiTimedKey*, NiTimedKey*, void* pvOut)
{
    *static_cast<NiColorA*>(pvOut) = NiKeyRoutineDefaults::COLOR;
}
// The four channels, alpha included, are blended independently.
void ColorLinear(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut)
{
    const NiColorA& kA = ColorValue(pkKey0);
    const NiColorA& kB = ColorValue(pkKey1);
    const float fV = 1.0f - fU;
    *static_cast<NiColorA*>(pvOut) =
        NiColorA(fV * kA.r + fU * kB.r, fV * kA.g + fU * kB.g, fV * kA.b + fU * kB.b, fV * kA.a + fU * kB.a);
}
void ColorStep(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut)
{
    *static_cast<NiColorA*>(pvOut) = ColorValue(fU < 1.0f ? pkKey0 : pkKey1);
}
void BoolDefault(float, NiTimedKey*, NiTimedKey*, void* pvOut)
{
    *static_cast<bool*>(pvOut) = NiKeyRoutineDefaults::BOOL;
}
// Flags cannot be blended, so the left one holds until the next key's time is reached.
void BoolStep(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, void* pvOut)
{
    *static_cast<bool*>(pvOut) = BoolValue(fU < 1.0f ? pkKey0 : pkKey1);
}

// --- Curvature ---
float PeakZero(const NiTimedKey*, std::uint32_t)
{
    return 0.0f;
}
// Needs current coefficients, as the slope and bend routines read them from the keys.
float PeakBezier(const NiTimedKey* pkKeys, std::uint32_t uiCount)
{
    return PeakT<NiTimedPoint3Bez>(pkKeys, uiCount, &Point3BezierSlope, &Point3BezierBend);
}
float PeakTcb(const NiTimedKey* pkKeys, std::uint32_t uiCount)
{
    return PeakT<NiTimedPoint3Tcb>(pkKeys, uiCount, &Point3TcbSlope, &Point3TcbBend);
}

// --- Derived fields ---
void PrepareNothing(NiTimedKey*, std::uint32_t, std::uint8_t) {}

// The size argument is unused: the stride follows from the struct named in the call.
void PrepareFloatTcb(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint8_t)
{
    TcbArray<NiTimedFloatTcb, Scalar>(
        pkKeys, uiCount, [](const NiTimedFloatTcb& k) { return Scalar{k.m_fScalar}; },
        [](NiTimedFloatTcb& k, const Scalar& kIn, const Scalar& kOut)
        {
            k.m_fSlopeIn = kIn.v;
            k.m_fSlopeOut = kOut.v;
        });
}

void PreparePoint3Bezier(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint8_t)
{
    Coefficients<NiTimedPoint3Bez>(pkKeys, uiCount);
}

// Coefficients must come second, since it reads the slopes that TcbArray has just written.
void PreparePoint3Tcb(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint8_t)
{
    TcbArray<NiTimedPoint3Tcb, NiVector3>(
        pkKeys, uiCount, [](const NiTimedPoint3Tcb& k) { return k.m_kPoint; },
        [](NiTimedPoint3Tcb& k, const NiVector3& kIn, const NiVector3& kOut)
        {
            k.m_kSlopeIn = kIn;
            k.m_kSlopeOut = kOut;
        });
    Coefficients<NiTimedPoint3Tcb>(pkKeys, uiCount);
}

void PrepareQuatSign(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint8_t)
{
    QuatSign<NiTimedQuat>(pkKeys, uiCount);
}

void PrepareQuatBezier(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint8_t)
{
    // A single key is returned as it is by the evaluation and has no segment to control.
    if (uiCount < 2)
        return;
    // Signs must be settled first: a control computed from a neighbour that is flipped later would
    // belong to the wrong curve.
    QuatSign<NiTimedQuatBez>(pkKeys, uiCount);
    for (std::uint32_t k = 0; k < uiCount; k++)
    {
        // An end key stands in for its own missing neighbour. The loop reads rotations and writes
        // controls, so the order of keys does not matter.
        const NiQuat& kPrev = KeyN<NiTimedQuatBez>(pkKeys, k > 0 ? k - 1 : k).m_kQuat;
        const NiQuat& kNext = KeyN<NiTimedQuatBez>(pkKeys, k + 1 < uiCount ? k + 1 : k).m_kQuat;
        KeyN<NiTimedQuatBez>(pkKeys, k).m_kCtrlQuat =
            NiQuat::SplineControl(kPrev, KeyN<NiTimedQuatBez>(pkKeys, k).m_kQuat, kNext);
    }
}

void PrepareQuatTcb(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint8_t)
{
    if (uiCount < 2)
        return;
    // As with the Bezier kind, the logarithms below need neighbours of matching sign.
    QuatSign<NiTimedQuatTcb>(pkKeys, uiCount);
    for (std::uint32_t k = 0; k < uiCount; k++)
    {
        NiTimedQuatTcb& kKey = KeyN<NiTimedQuatTcb>(pkKeys, k);
        const NiTimedQuatTcb& kP = KeyN<NiTimedQuatTcb>(pkKeys, k > 0 ? k - 1 : k);
        const NiTimedQuatTcb& kN = KeyN<NiTimedQuatTcb>(pkKeys, k + 1 < uiCount ? k + 1 : k);
        const NiQuat& kQ = kKey.m_kQuat;
        // Logarithms of the turns from the previous key to this one and from this one to the next,
        // both in this key's frame, play the part of the scalar differences. At an end the key is
        // its own neighbour and that turn is zero.
        const NiQuat kLp = NiQuat::Log(kP.m_kQuat.Conjugate() * kQ);
        const NiQuat kLn = NiQuat::Log(kQ.Conjugate() * kN.m_kQuat);
        // Neighbours at one time would divide by zero: both weights are then one half.
        const float fSpan = kN.m_fKeyTime - kP.m_fKeyTime;
        // Shares of the time between the two neighbours: key times 0, 1 and 4 give 0.25 and 0.75
        // for the middle key.
        const float f1 = fSpan != 0.0f ? (kKey.m_fKeyTime - kP.m_fKeyTime) / fSpan : 0.5f;
        const float f2 = fSpan != 0.0f ? (kN.m_fKeyTime - kKey.m_fKeyTime) / fSpan : 0.5f;
        const float fT = 1.0f - kKey.m_fTcbT;
        const float fC = kKey.m_fTcbC;
        const float fB = kKey.m_fTcbB;
        const NiQuat kS1 = kLp * (f1 * fT * (1.0f + fC) * (1.0f + fB)) + kLn * (f1 * fT * (1.0f - fC) * (1.0f - fB));
        // With equal intervals and zero parameters kS1 and kS2 are both the mean of the two
        // logarithms, and both controls become kQ * Exp((kLp - kLn) / 4), so the curve passes the
        // key smoothly.
        kKey.m_kCtrlOut = kQ * NiQuat::Exp((kS1 - kLn) * 0.5f);
        const NiQuat kS2 = kLp * (f2 * fT * (1.0f - fC) * (1.0f + fB)) + kLn * (f2 * fT * (1.0f + fC) * (1.0f - fB));
        kKey.m_kCtrlIn = kQ * NiQuat::Exp((kLp - kS2) * 0.5f);
    }
}

void PrepareEuler(NiTimedKey* pkKeys, std::uint32_t uiCount, std::uint8_t)
{
    for (std::uint32_t k = 0; k < uiCount; k++)
    {
        auto& kKey = KeyN<NiTimedEulerAxes>(pkKeys, k);
        for (int iAxis = 0; iAxis < 3; iAxis++)
        {
            // Each axis is a float array with its own kind, so it is prepared by its own row. The
            // stride is also taken from that row, not from the key.
            const NiKeyRoutines* pkRow = NiKeyRow(PAYLOAD_FLOAT, kKey.m_aeAxisKind[iAxis]);
            if (kKey.m_apkAxisKeys[iAxis] && pkRow && pkRow->PrepareDerived)
                pkRow->PrepareDerived(kKey.m_apkAxisKeys[iAxis], kKey.m_auiAxisKeyCount[iAxis], pkRow->KeyStride);
        }
    }
}

// --- Insertion ---
bool InsertFloatLinear(float fTime, NiTimedKey*& pkKeys, std::uint32_t& uiCount)
{
    // Struct, payload and kind in these calls must agree: the struct sets the stride and the kind
    // picks the routine that samples the old keys. A linear key on the chord leaves both halves
    // straight, so no finish step is needed.
    return InsertT<NiTimedFloat>(PAYLOAD_FLOAT, LINKEY, fTime, pkKeys, uiCount, nullptr);
}
bool InsertFloatBezier(float fTime, NiTimedKey*& pkKeys, std::uint32_t& uiCount)
{
    return InsertT<NiTimedFloatBez>(PAYLOAD_FLOAT, BEZKEY, fTime, pkKeys, uiCount, &FinishFloatBezier);
}
bool InsertFloatTcb(float fTime, NiTimedKey*& pkKeys, std::uint32_t& uiCount)
{
    return InsertT<NiTimedFloatTcb>(PAYLOAD_FLOAT, TCBKEY, fTime, pkKeys, uiCount, &FinishFloatTcb);
}
bool InsertFloatStep(float fTime, NiTimedKey*& pkKeys, std::uint32_t& uiCount)
{
    // The new key repeats the held value, so the steps stay where they were.
    return InsertT<NiTimedFloat>(PAYLOAD_FLOAT, HOLDKEY, fTime, pkKeys, uiCount, nullptr);
}
bool InsertPoint3Linear(float fTime, NiTimedKey*& pkKeys, std::uint32_t& uiCount)
{
    return InsertT<NiTimedPoint3>(PAYLOAD_POINT3, LINKEY, fTime, pkKeys, uiCount, nullptr);
}
bool InsertPoint3Bezier(float fTime, NiTimedKey*& pkKeys, std::uint32_t& uiCount)
{
    return InsertT<NiTimedPoint3Bez>(PAYLOAD_POINT3, BEZKEY, fTime, pkKeys, uiCount, &FinishPoint3Bezier);
}
bool InsertPoint3Tcb(float fTime, NiTimedKey*& pkKeys, std::uint32_t& uiCount)
{
    return InsertT<NiTimedPoint3Tcb>(PAYLOAD_POINT3, TCBKEY, fTime, pkKeys, uiCount, &FinishPoint3Tcb);
}
bool InsertPoint3Step(float fTime, NiTimedKey*& pkKeys, std::uint32_t& uiCount)
{
    return InsertT<NiTimedPoint3>(PAYLOAD_POINT3, HOLDKEY, fTime, pkKeys, uiCount, nullptr);
}
bool InsertQuatLinear(float fTime, NiTimedKey*& pkKeys, std::uint32_t& uiCount)
{
    // Shares the plain struct with the step kind but differs in how the old curve is sampled; the
    // sign pass follows in both.
    return InsertT<NiTimedQuat>(PAYLOAD_ROTATION, LINKEY, fTime, pkKeys, uiCount, &FinishQuatSign);
}
bool InsertQuatBezier(float fTime, NiTimedKey*& pkKeys, std::uint32_t& uiCount)
{
    return InsertT<NiTimedQuatBez>(PAYLOAD_ROTATION, BEZKEY, fTime, pkKeys, uiCount, &FinishQuatBezier);
}
bool InsertQuatTcb(float fTime, NiTimedKey*& pkKeys, std::uint32_t& uiCount)
{
    return InsertT<NiTimedQuatTcb>(PAYLOAD_ROTATION, TCBKEY, fTime, pkKeys, uiCount, &FinishQuatTcb);
}
bool InsertQuatStep(float fTime, NiTimedKey*& pkKeys, std::uint32_t& uiCount)
{
    return InsertT<NiTimedQuat>(PAYLOAD_ROTATION, HOLDKEY, fTime, pkKeys, uiCount, &FinishQuatSign);
}
bool InsertColorLinear(float fTime, NiTimedKey*& pkKeys, std::uint32_t& uiCount)
{
    return InsertT<NiTimedColor>(PAYLOAD_COLOR, LINKEY, fTime, pkKeys, uiCount, nullptr);
}
bool InsertColorStep(float fTime, NiTimedKey*& pkKeys, std::uint32_t& uiCount)
{
    // Takes the colour held at fTime, so no mixed colour appears in the array.
    return InsertT<NiTimedColor>(PAYLOAD_COLOR, HOLDKEY, fTime, pkKeys, uiCount, nullptr);
}
bool InsertBoolStep(float fTime, NiTimedKey*& pkKeys, std::uint32_t& uiCount)
{
    return InsertT<NiTimedBool>(PAYLOAD_BOOL, HOLDKEY, fTime, pkKeys, uiCount, nullptr);
}

bool InsertQuatEuler(float fTime, NiTimedKey*& pkKeys, std::uint32_t& uiCount)
{
    // With no axis key present one is allocated, and the count becomes 1 even if no axis receives
    // a time below.
    if (uiCount == 0 || !pkKeys)
    {
        pkKeys = NiAllocKeyBlock(1, sizeof(NiTimedEulerAxes));
        if (!pkKeys)
            return false;
        uiCount = 1;
    }
    auto& kKey = As<NiTimedEulerAxes>(pkKeys);
    bool bInserted = false;
    for (int iAxis = 0; iAxis < 3; iAxis++)
    {
        const NiKeyRoutines* pkRow = NiKeyRow(PAYLOAD_FLOAT, kKey.m_aeAxisKind[iAxis]);
        // Axes without keys are passed over, so an insertion does not start animating them.
        if (kKey.m_auiAxisKeyCount[iAxis] == 0 || !pkRow || !pkRow->InsertAtTime)
            continue;
        // The combined assignment evaluates its right side for each axis, so one success does not
        // stop the others. The result is true when at least one axis gained a key.
        bInserted |= pkRow->InsertAtTime(fTime, kKey.m_apkAxisKeys[iAxis], kKey.m_auiAxisKeyCount[iAxis]);
        kKey.m_auiAxisHint[iAxis] = 0;
    }
    return bInserted;
}
} // namespace NiKeyRows

void NiEvalPoint3Frame(float fU, NiTimedKey* pkKey0, NiTimedKey* pkKey1, std::uint32_t uiKind, NiVector3& kTangent,
                       NiVector3& kNormal, NiVector3& kBinormal, float& fCurvature)
{
    const NiKeyRoutines* pkRow = NiKeyRow(PAYLOAD_POINT3, uiKind);
    NiVector3 kD1(0.0f, 0.0f, 0.0f);
    NiVector3 kD2(0.0f, 0.0f, 0.0f);
    // Both derivatives are needed. Otherwise they stay zero and the curvature comes out as 0.
    if (pkRow && pkRow->EvalSegmentSlope && pkRow->EvalSegmentBend)
    {
        pkRow->EvalSegmentSlope(fU, pkKey0, pkKey1, &kD1);
        pkRow->EvalSegmentBend(fU, pkKey0, pkKey1, &kD2);
    }
    const float fLength2 = NiVector3::Dot(kD1, kD1);
    kTangent = kD1;
    kTangent.Unitize();
    // A zero first derivative has no curvature (instead of 0 / 0).
    fCurvature = fLength2 > 0.0f ? NiVector3::Cross(kD1, kD2).Length() / fLength2 : 0.0f;
    if (std::fabs(fCurvature) > 1e-6f)
    {
        // The part of the second derivative at right angles to the first, scaled by fLength2 to
        // avoid a division. With kD1 (2, 0, 0) and kD2 (1, 3, 0) it is (4, 12, 0) - (4, 0, 0) =
        // (0, 12, 0), which becomes (0, 1, 0).
        kNormal = kD2 * fLength2 - kD1 * NiVector3::Dot(kD1, kD2);
    }
    else
    {
        // On a nearly straight stretch the bend gives no usable direction, so a perpendicular is
        // built from the tangent alone and the tiny curvature is reported as exactly 0.
        fCurvature = 0.0f;
        // A tangent of (1, 0, 0) gives the normal (0, -1, 0). Along z this form would be a zero
        // vector, so the other branch turns the tangent in the y-z plane instead.
        if (std::fabs(kTangent.x) > 1e-6f || std::fabs(kTangent.y) > 1e-6f)
            kNormal = NiVector3(kTangent.y, -kTangent.x, 0.0f);
        else
            kNormal = NiVector3(0.0f, -kTangent.z, kTangent.y);
    }
    kNormal.Unitize();
    // Comes after both unitize calls: the cross product of two perpendicular unit vectors already
    // has length 1.
    kBinormal = NiVector3::Cross(kTangent, kNormal);
}
