// B-spline animation: the basis against Cox-de Boor recursion in double, evaluation of every kind, compact
// decoding, the weight cache, streams, clones and files whose channels do not fit.
#include "BSplineFixtures.h"
#include "NiBSplineCompInterpolators.h"
#include "NiDebugLines.h"
#include "NiObjectStream.h"
#include "NiTArray.h"
#include "SceneFileWriter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
// The cubic basis function i of the clamped uniform knot vector for n points, on the polynomial piece of segment
// iSegment (so that times outside [0, 1] extend the end pieces), by Cox-de Boor recursion in double.
double CoxDeBoor(int i, int iDegree, double dU, int n, int iSegment)
{
    // The knot index is shifted by 3 and limited to 0..n - 3, which repeats the end knots four
    // times. For n = 7 the knots are 0, 0, 0, 0, 1, 2, 3, 4, 4, 4, 4.
    const auto Knot = [n](int k) { return double(std::min(std::max(k - 3, 0), n - 3)); };
    // Segment s lies between knots s + 3 and s + 4. The piece is chosen by segment and not by
    // comparing dU with the knots, because at t = 1 dU equals the last knot and a half-open
    // interval test would give 0 for all functions.
    if (iDegree == 0)
        return i == iSegment + 3 ? 1.0 : 0.0;
    double dValue = 0.0;
    const double dLeft = Knot(i + iDegree) - Knot(i);
    // Repeated end knots make this span 0. By convention the term then counts as 0, and skipping
    // it avoids a division by zero; the right-hand term follows the same rule.
    if (dLeft != 0.0)
        dValue += (dU - Knot(i)) / dLeft * CoxDeBoor(i, iDegree - 1, dU, n, iSegment);
    const double dRight = Knot(i + iDegree + 1) - Knot(i + 1);
    if (dRight != 0.0)
        dValue += (Knot(i + iDegree + 1) - dU) / dRight * CoxDeBoor(i + 1, iDegree - 1, dU, n, iSegment);
    return dValue;
}

// The reference weights and first index at t.
std::vector<double> ReferenceWeights(std::uint32_t n, double dT, int& iFirst)
{
    const int iSegments = int(n) - 3;
    const double dU = dT * iSegments;
    // The upper limit matters at t = 1. With n = 7 there are 4 segments and dU is 4, but the last
    // segment is 3, which uses points 3 to 6; index 4 would need a point 7 that does not exist.
    iFirst = std::min(std::max(int(std::floor(dU)), 0), iSegments - 1);
    std::vector<double> kWeights;
    for (int j = 0; j < 4; j++)
        kWeights.push_back(CoxDeBoor(iFirst + j, 3, dU, int(n), iFirst));
    return kWeights;
}

// Puts three channels of 7 points one after the other in a single float store: 21 floats of 3-part
// points from index 0, 28 floats of 4-part points from 21 and 7 single floats from 49, 56 in all.
// The handles 0, 21 and 49 used by the tests are these offsets, so a change of order or point
// count here must be carried over to them.
NiRefPtr<NiBSplineData> FixtureData()
{
    std::vector<float> kFloats;
    for (std::uint32_t uiDimension : {3u, 4u, 1u})
    {
        for (std::uint32_t k = 0; k < 7; k++)
        {
            for (std::uint32_t j = 0; j < uiDimension; j++)
                kFloats.push_back(BSplineFixturePoint(k, j));
        }
    }
    NiRefPtr<NiBSplineData> spData = new NiBSplineData;
    spData->SetControlPoints(kFloats.data(), static_cast<std::uint32_t>(kFloats.size()));
    return spData;
}

// The channel value at t by the reference weights over the fixture points.
std::vector<double> ReferenceValue(double dT, std::uint32_t uiDimension)
{
    int iFirst = 0;
    const std::vector<double> kWeights = ReferenceWeights(7, dT, iFirst);
    std::vector<double> kValue(uiDimension, 0.0);
    for (std::uint32_t j = 0; j < 4; j++)
    {
        // The sum is left as it is, also for 4-part points. A caller that compares it with a
        // rotation has to divide by its length first.
        for (std::uint32_t k = 0; k < uiDimension; k++)
            kValue[k] += kWeights[j] * BSplineFixturePoint(iFirst + j, k);
    }
    return kValue;
}

// Loads a stream from memory and hands back the objects it lists. The references in the vector
// keep them alive after kStream is gone. A failed load is reported without ending the test, so
// callers check the size of the result before they index it.
std::vector<NiRefPtr<NiObject>> LoadAll(const std::vector<std::uint8_t>& kBytes)
{
    NiObjectStream kStream;
    std::vector<NiRefPtr<NiObject>> kTops;
    EXPECT_TRUE(kStream.Load(kBytes.data(), static_cast<std::uint32_t>(kBytes.size()))) << kStream.GetMessage();
    for (std::uint32_t i = 0; i < kStream.GetObjectCount(); i++)
        kTops.emplace_back(kStream.GetObjectAt(i));
    return kTops;
}
} // namespace

TEST(NiBSplineBasisTest, WeightsMatchCoxDeBoorForFourToTenPoints)
{
    // With 4 points the only segment has repeated knots on both sides. From 8 points on there is
    // also a segment whose six surrounding knots all differ, so both the end forms and the uniform
    // form of the weights are compared.
    for (std::uint32_t n = 4; n <= 10; n++)
    {
        NiRefPtr<NiBSplineBasisData> spBasis = new NiBSplineBasisData(n);
        for (double dT : {0.0, 0.01, 0.1, 0.2, 0.25, 0.3, 0.333, 0.5, 0.6, 0.75, 0.8, 0.9, 0.99, 1.0, -0.1, -3.0, 1.2})
        {
            int iFirst = 0;
            const std::vector<double> kReference = ReferenceWeights(n, dT, iFirst);
            const std::uint32_t uiFirst = spBasis->ComputeWeights(float(dT));
            ASSERT_EQ(uiFirst, std::uint32_t(iFirst)) << "n " << n << " t " << dT;
            EXPECT_EQ(spBasis->GetLastLastIndex(), uiFirst + 3);
            double dSum = 0.0;
            for (int j = 0; j < 4; j++)
            {
                // The tolerance grows with the weight, because outside [0, 1] the end polynomials
                // run on and become large. For n = 4 and t = -3 the first weight is (1 - t)^3 =
                // 64, where a fixed 1e-5 would be close to float precision.
                EXPECT_NEAR(spBasis->GetWeights()[j], kReference[j], 1e-5 * std::max(1.0, std::fabs(kReference[j])))
                    << "n " << n << " t " << dT << " weight " << j;
                dSum += spBasis->GetWeights()[j];
            }
            EXPECT_NEAR(dSum, 1.0, 1e-5) << "n " << n << " t " << dT;
        }
    }
}

TEST(NiBSplineBasisTest, KnownWeightsEndsAndCache)
{
    // Four points make one cubic Bezier piece, so the weights are the Bernstein values. At t = 0.5
    // that is 0.5^3 = 0.125 for the outer points and 3 * 0.125 = 0.375 for the inner ones.
    NiRefPtr<NiBSplineBasisData> spFour = new NiBSplineBasisData(4);
    EXPECT_EQ(spFour->ComputeWeights(0.5f), 0u);
    EXPECT_FLOAT_EQ(spFour->GetWeights()[0], 0.125f);
    EXPECT_FLOAT_EQ(spFour->GetWeights()[1], 0.375f);
    EXPECT_FLOAT_EQ(spFour->GetWeights()[2], 0.375f);
    EXPECT_FLOAT_EQ(spFour->GetWeights()[3], 0.125f);

    NiRefPtr<NiBSplineBasisData> spSeven = new NiBSplineBasisData(7);
    EXPECT_EQ(spSeven->ComputeWeights(1.0f), 3u);
    EXPECT_EQ(spSeven->GetLastLastIndex(), 6u);
    EXPECT_EQ(spSeven->GetWeights()[3], 1.0f);
    EXPECT_EQ(spSeven->ComputeWeights(0.0f), 0u);
    EXPECT_EQ(spSeven->GetWeights()[0], 1.0f);
    // Far outside the range, NaN, and a t just below 1 whose u rounds to n - 3 stay on the end segments.
    EXPECT_EQ(spSeven->ComputeWeights(-1000.0f), 0u);
    EXPECT_EQ(spSeven->ComputeWeights(1e30f), 3u);
    // NaN lands on the last segment here, while a NaN time given to an interpolator must yield the
    // first control point, as the last test checks. The interpolator therefore has to settle a NaN
    // time before it asks for weights.
    EXPECT_EQ(spSeven->ComputeWeights(std::nanf("")), 3u);
    // 100000 points have 99997 segments, so 99996 is the highest first index that still leaves
    // four points to read.
    NiRefPtr<NiBSplineBasisData> spLong = new NiBSplineBasisData(100000);
    EXPECT_EQ(spLong->ComputeWeights(0.99999994f), 99996u);

    // The same parameter bits reuse the weights; -0 is another parameter than 0.
    NiRefPtr<NiBSplineBasisData> spBasis = new NiBSplineBasisData(6);
    spBasis->ComputeWeights(0.25f);
    spBasis->ComputeWeights(0.25f);
    EXPECT_EQ(spBasis->GetWeightComputations(), 1u);
    // Adds two computations to the one above, which makes 3. A comparison by value would take -0
    // for 0 and stop at 2.
    spBasis->ComputeWeights(0.0f);
    spBasis->ComputeWeights(-0.0f);
    EXPECT_EQ(spBasis->GetWeightComputations(), 3u);
}

TEST(NiBSplineInterpolatorTest, PlainKindsFollowTheReferenceCurve)
{
    NiRefPtr<NiBSplineData> spData = FixtureData();
    NiRefPtr<NiBSplineBasisData> spBasis = new NiBSplineBasisData(7);
    NiRefPtr<NiBSplineTransformInterpolator> spTransform =
        new NiBSplineTransformInterpolator(spData, 0, 21, 49, spBasis);
    NiRefPtr<NiBSplinePoint3Interpolator> spPoint = new NiBSplinePoint3Interpolator(spData, 0, spBasis);
    NiRefPtr<NiBSplineFloatInterpolator> spFloat = new NiBSplineFloatInterpolator(spData, 49, spBasis);
    // Reads the same floats as the transform's rotation, just as the point interpolator shares the
    // translation's and the float interpolator the scale's. One set of reference values therefore
    // serves both users of a channel, except that the color is compared without normalising.
    NiRefPtr<NiBSplineColorInterpolator> spColor = new NiBSplineColorInterpolator(spData, 21, spBasis);
    for (NiBSplineInterpolator* pkInterp :
         std::initializer_list<NiBSplineInterpolator*>{spTransform, spPoint, spFloat, spColor})
        pkInterp->SetTimeRange(1.0f, 3.0f);

    // The last two times lie outside the range 1 to 3 and give dT = -0.25 and 1.25. The curve is
    // expected to run on along its end pieces there, not to stop at the end points.
    for (float fTime : {1.0f, 1.3f, 2.0f, 2.9f, 3.0f, 0.5f, 3.5f})
    {
        const double dT = (fTime - 1.0) / 2.0;
        const std::vector<double> kTrans = ReferenceValue(dT, 3);
        const std::vector<double> kRot = ReferenceValue(dT, 4);
        const double dScale = ReferenceValue(dT, 1)[0];
        NiQuatTransform kOut;
        ASSERT_TRUE(spTransform->EvaluateTransform(fTime, nullptr, kOut));
        EXPECT_NEAR(kOut.m_kTranslate.x, kTrans[0], 1e-5);
        EXPECT_NEAR(kOut.m_kTranslate.z, kTrans[2], 1e-5);
        // A weighted sum of quaternions is in general not of unit length, and the interpolator is
        // expected to return a normalised one. Part 0 of a stored point is w and part 3 is z.
        const double dLength = std::sqrt(kRot[0] * kRot[0] + kRot[1] * kRot[1] + kRot[2] * kRot[2] + kRot[3] * kRot[3]);
        EXPECT_NEAR(kOut.m_kRotate.w, kRot[0] / dLength, 1e-5);
        EXPECT_NEAR(kOut.m_kRotate.z, kRot[3] / dLength, 1e-5);
        EXPECT_NEAR(kOut.m_fScale, dScale, 1e-5);

        NiVector3 kPoint;
        ASSERT_TRUE(spPoint->EvaluatePoint3(fTime, nullptr, kPoint));
        EXPECT_NEAR(kPoint.y, kTrans[1], 1e-5);
        float fValue = 0.0f;
        ASSERT_TRUE(spFloat->EvaluateFloat(fTime, nullptr, fValue));
        EXPECT_NEAR(fValue, dScale, 1e-5);
        NiColorA kColor;
        ASSERT_TRUE(spColor->EvaluateColor(fTime, nullptr, kColor));
        EXPECT_NEAR(kColor.a, kRot[3], 1e-5);
    }
    // The ends give the end control points.
    float fValue = 0.0f;
    spFloat->EvaluateFloat(1.0f, nullptr, fValue);
    EXPECT_FLOAT_EQ(fValue, BSplineFixturePoint(0, 0));
    spFloat->EvaluateFloat(3.0f, nullptr, fValue);
    EXPECT_FLOAT_EQ(fValue, BSplineFixturePoint(6, 0));

    // The channels of one interpolator (and others on the same basis) at one time compute the weights once.
    const std::uint32_t uiBefore = spBasis->GetWeightComputations();
    NiQuatTransform kOut;
    spTransform->EvaluateTransform(1.75f, nullptr, kOut);
    spFloat->EvaluateFloat(1.75f, nullptr, fValue);
    // The time 1.75 gives t = 0.375, which was not the last parameter, so one computation is due.
    // Three transform channels and the float then share it; this works only because both
    // interpolators have the same time range and so arrive at the same parameter.
    EXPECT_EQ(spBasis->GetWeightComputations(), uiBefore + 1);
}

TEST(NiBSplineInterpolatorTest, CompactValuesDecodeWithOffsetAndHalfRange)
{
    struct Case
    {
        std::int16_t sValue;
        float fExpected;
    };
    // A stored value s decodes to offset + half range * s / 32767. With offset 1 and half range 2,
    // 32767 gives 3, -32767 gives -1 and 0 gives the offset itself.
    for (const Case& kCase : {Case{32767, 3.0f}, Case{-32767, -1.0f}, Case{0, 1.0f}})
    {
        // Four equal points make a constant curve, since the weights sum to 1. The time 0.4 must
        // therefore give the same value as time 0, apart from rounding.
        const std::vector<std::int16_t> kPoints(4, kCase.sValue);
        NiRefPtr<NiBSplineData> spData = new NiBSplineData;
        spData->SetCompactControlPoints(kPoints.data(), 4);
        NiRefPtr<NiBSplineCompFloatInterpolator> spFloat =
            new NiBSplineCompFloatInterpolator(spData, 0, new NiBSplineBasisData(4));
        spFloat->SetOffsetAndHalfRange(0, 1.0f, 2.0f);
        spFloat->SetTimeRange(0.0f, 1.0f);
        float fValue = 0.0f;
        ASSERT_TRUE(spFloat->EvaluateFloat(0.0f, nullptr, fValue));
        EXPECT_FLOAT_EQ(fValue, kCase.fExpected);
        ASSERT_TRUE(spFloat->EvaluateFloat(0.4f, nullptr, fValue));
        EXPECT_NEAR(fValue, kCase.fExpected, 1e-6);
    }
    EXPECT_EQ(NiBSplineData::COMPACT_FACTOR, 1.0f / 32767.0f);
}

TEST(NiBSplineInterpolatorTest, ChannelsWithoutUsablePointsKeepThePose)
{
    NiRefPtr<NiBSplineTransformInterpolator> spNone = new NiBSplineTransformInterpolator;
    NiQuatTransform kOut;
    EXPECT_FALSE(spNone->EvaluateTransform(0.5f, nullptr, kOut));
    EXPECT_TRUE(kOut.IsTransformInvalid());
    const NiQuatTransform kPose(NiVector3(1.0f, 2.0f, 3.0f), NiQuat(1.0f, 0.0f, 0.0f, 0.0f), 5.0f);
    spNone->SetPoseValue(kPose);
    EXPECT_TRUE(spNone->EvaluateTransform(0.5f, nullptr, kOut));
    EXPECT_EQ(kOut, kPose);
    EXPECT_TRUE(spNone->HoldsPoseOnly(0));
    EXPECT_EQ(spNone->CountControlPoints(0), 0u);

    // Control points past the array, a basis of 3 points, a handle that wraps: the pose stands, nothing is read.
    NiRefPtr<NiBSplineData> spData = FixtureData(); // 56 floats
    // For 7 points the translation would need floats 50 to 70 of 56. The rotation's end,
    // 0xFFFFFFF0 + 28, wraps to 12 in 32 bits and would pass a plain comparison with the size. The
    // scale fits exactly, 49 + 7 = 56, so at first only the basis of 3 points, too few for a
    // cubic, keeps it on the pose.
    NiRefPtr<NiBSplineTransformInterpolator> spPast =
        new NiBSplineTransformInterpolator(spData, 50, 0xFFFFFFF0, 49, new NiBSplineBasisData(3));
    spPast->SetPoseValue(kPose);
    spPast->SetTimeRange(0.0f, 1.0f);
    EXPECT_TRUE(spPast->EvaluateTransform(0.5f, nullptr, kOut));
    EXPECT_EQ(kOut, kPose);
    // With a basis of 7 points the scale channel becomes usable and leaves the pose, while the
    // other two stay on it. Channels are judged one by one, so a bad handle does not disable its
    // neighbours.
    spPast->SetBasisData(new NiBSplineBasisData(7));
    EXPECT_TRUE(spPast->EvaluateTransform(0.5f, nullptr, kOut));
    EXPECT_EQ(kOut.m_kTranslate, kPose.m_kTranslate);
    EXPECT_EQ(kOut.m_kRotate, kPose.m_kRotate);
    EXPECT_NE(kOut.m_fScale, kPose.m_fScale);

    // A float without points and without a pose has no value: false, and the caller keeps its own.
    NiRefPtr<NiBSplineFloatInterpolator> spFloat = new NiBSplineFloatInterpolator;
    float fValue = 9.0f;
    EXPECT_FALSE(spFloat->EvaluateFloat(0.0f, nullptr, fValue));
    // True although no pose value was ever set. A transform's scale channel answers differently:
    // without a handle it reports false until its pose is valid, as the next test shows.
    EXPECT_TRUE(spFloat->HoldsPoseOnly(0));
}

TEST(NiBSplineInterpolatorTest, ChannelQueriesSpansAndSubranges)
{
    NiRefPtr<NiBSplineData> spData = FixtureData();
    NiRefPtr<NiBSplineBasisData> spBasis = new NiBSplineBasisData(7);
    NiRefPtr<NiBSplineInterpolator> akInterps[] = {
        new NiBSplineTransformInterpolator(spData, 0, 21, NiBSplineData::INVALID_HANDLE, spBasis),
        new NiBSplinePoint3Interpolator(spData, 0, spBasis),
        new NiBSplineFloatInterpolator(spData, 0, spBasis),
        new NiBSplineColorInterpolator(spData, 0, spBasis),
        new NiBSplineCompTransformInterpolator(spData, 0, 21, NiBSplineData::INVALID_HANDLE, spBasis),
        new NiBSplineCompPoint3Interpolator(spData, 0, spBasis),
        new NiBSplineCompFloatInterpolator(spData, 0, spBasis),
        new NiBSplineCompColorInterpolator(spData, 0, spBasis),
    };
    const std::uint32_t auiDimension[] = {3, 3, 1, 4, 3, 3, 1, 4};
    for (std::uint32_t i = 0; i < 8; i++)
    {
        NiBSplineInterpolator* pkInterp = akInterps[i];
        // The array holds the plain kinds first and the compact kinds after them in the same
        // order. So i >= 4 means compact, and i % 4 == 0 picks the two transforms, the kinds with
        // three channels.
        const bool bCompact = i >= 4;
        EXPECT_EQ(pkInterp->UsesCompactPoints(), bCompact);
        EXPECT_EQ(pkInterp->CountKeyChannels(), (i % 4) == 0 ? 3 : 1);
        EXPECT_EQ(pkInterp->GetChannelDimension(0), auiDimension[i]);
        EXPECT_EQ(pkInterp->GetChannelDegree(0), 3u);
        // Channel 3 is past the end for all kinds, since even a transform stops at channel 2.
        // Queries for it return 0 or the invalid handle, and setting a handle on it must have no
        // effect.
        EXPECT_EQ(pkInterp->GetChannelDegree(3), 0u);
        EXPECT_EQ(pkInterp->CountControlPoints(0), 7u);
        // Bytes are parts * points * value size. A plain color channel takes 4 * 7 * 4 = 112
        // bytes, a compact one 4 * 7 * 2 = 56.
        EXPECT_EQ(pkInterp->GetChannelPointBytes(0), auiDimension[i] * 7 * (bCompact ? 2 : 4));
        // FixtureData sets float points only, yet the compact kinds also report 7 points and no
        // pose-only channel. These answers do not show whether the store has points of the right
        // sort.
        EXPECT_FALSE(pkInterp->HoldsPoseOnly(0));
        EXPECT_EQ(pkInterp->GetControlHandle(3), NiBSplineData::INVALID_HANDLE);
        pkInterp->SetControlHandle(5, 3);
        EXPECT_EQ(pkInterp->GetControlHandle(3), NiBSplineData::INVALID_HANDLE);
        // Both start at 1 so that the zeros below prove that ComputeTimeSpan writes its outputs
        // even before a time range is set.
        float fBegin = 1.0f, fEnd = 1.0f;
        pkInterp->ComputeTimeSpan(fBegin, fEnd);
        EXPECT_EQ(fBegin, 0.0f);
        EXPECT_EQ(fEnd, 0.0f);
        pkInterp->SetTimeRange(0.5f, 2.0f);
        pkInterp->ComputeTimeSpan(fBegin, fEnd);
        EXPECT_EQ(fBegin, 0.5f);
        EXPECT_EQ(fEnd, 2.0f);
        // No B-spline kind makes a copy of part of its range, so code that calls this has to be
        // ready for null.
        EXPECT_EQ(pkInterp->MakeSubrangeCopy(0.5f, 1.0f), nullptr);
    }
    // The transform's scale channel has no handle: it holds its pose only once the pose's scale is valid.
    auto* pkTransform = static_cast<NiBSplineTransformInterpolator*>(akInterps[0].Get());
    EXPECT_EQ(pkTransform->GetChannelDimension(1), 4u);
    EXPECT_EQ(pkTransform->GetChannelDimension(2), 1u);
    EXPECT_FALSE(pkTransform->HoldsPoseOnly(2));
    pkTransform->SetPoseValue(NiQuatTransform(NiVector3(0, 0, 0), NiQuat(1, 0, 0, 0), 2.0f));
    EXPECT_TRUE(pkTransform->HoldsPoseOnly(2));
}

TEST(NiBSplineInterpolatorTest, StreamsAndClonesKeepEveryKind)
{
    const std::vector<std::uint8_t> kFile = BSplineAnimationFile();
    ASSERT_FALSE(kFile.empty());
    std::vector<NiRefPtr<NiObject>> kTops = LoadAll(kFile);
    ASSERT_EQ(kTops.size(), 8u);
    auto* pkFirst = NiCastTo<NiBSplineInterpolator>(kTops[0].Get());
    ASSERT_NE(pkFirst, nullptr);
    for (std::uint32_t i = 0; i < 8; i++)
    {
        auto* pkInterp = NiCastTo<NiBSplineInterpolator>(kTops[i].Get());
        ASSERT_NE(pkInterp, nullptr);
        // One shared store and one basis for all, as saved.
        EXPECT_EQ(pkInterp->GetData(), pkFirst->GetData());
        EXPECT_EQ(pkInterp->GetBasisData(), pkFirst->GetBasisData());
        EXPECT_EQ(pkInterp->UsesCompactPoints(), i >= 4);

        // Saved again, the bytes load into equal objects.
        std::vector<NiRefPtr<NiObject>> kAgain = LoadAll(SaveSceneObjects({pkInterp}));
        ASSERT_EQ(kAgain.size(), 1u);
        EXPECT_TRUE(pkInterp->EqualsObject(kAgain[0])) << pkInterp->GetTypeRecord()->GetName();

        // A clone shares the store and owns a copy of the basis.
        NiRefPtr<NiObject> spClone = pkInterp->Clone();
        auto* pkClone = NiCastTo<NiBSplineInterpolator>(spClone.Get());
        ASSERT_NE(pkClone, nullptr);
        EXPECT_TRUE(pkInterp->EqualsObject(pkClone));
        EXPECT_EQ(pkClone->GetData(), pkInterp->GetData());
        // The basis keeps the weights of its last parameter. If the two shared it, evaluating them
        // at different times in turn would recompute the weights on each call.
        EXPECT_NE(pkClone->GetBasisData(), pkInterp->GetBasisData());
        EXPECT_EQ(pkClone->GetBasisData()->GetNumControlPoints(), 7u);

        // Debug lines: the class's own header, and the float kinds their value under its member name.
        NiDebugLineList kLines;
        pkInterp->AddDebugStrings(&kLines);
        std::string kText;
        for (std::uint32_t uiLine = 0; uiLine < kLines.GetSize(); uiLine++)
            kText += std::string(kLines.GetAt(uiLine)) + "\n";
        // Frees the lines, so it has to come after the loop that copies their text into kText.
        NiFreeDebugLines(kLines);
        EXPECT_NE(kText.find("--- " + std::string(pkInterp->GetTypeRecord()->GetName()) + " ---"), std::string::npos);
        // The count is of single values and not of curve points: 21 + 28 + 7 = 56 for the three
        // channels of 7 points.
        EXPECT_NE(kText.find("m_uiControlPointCount = 56"), std::string::npos);
        EXPECT_EQ(kText.find("m_fFloatValue = ") != std::string::npos, i == 2 || i == 6) << kText;
    }
    // The compact kinds give the plain kinds' values within the quantisation.
    for (float fTime : {0.0f, 0.7f, 2.0f})
    {
        const std::vector<double> kTrans = ReferenceValue(fTime / 2.0, 3);
        NiQuatTransform kPlain, kCompact;
        ASSERT_TRUE(NiCastTo<NiInterpolator>(kTops[0].Get())->EvaluateTransform(fTime, nullptr, kPlain));
        ASSERT_TRUE(NiCastTo<NiInterpolator>(kTops[4].Get())->EvaluateTransform(fTime, nullptr, kCompact));
        EXPECT_NEAR(kPlain.m_kTranslate.y, kTrans[1], 1e-5);
        // Inside the time range the weights are not negative and sum to 1, so blending does not
        // enlarge the rounding error of the stored 16-bit points. One tolerance therefore holds
        // for all three times.
        EXPECT_NEAR(kCompact.m_kTranslate.y, kTrans[1], 1e-4);
        EXPECT_NEAR(kCompact.m_fScale, kPlain.m_fScale, 1e-4);
        float fPlain = 0.0f, fCompact = 0.0f;
        ASSERT_TRUE(NiCastTo<NiInterpolator>(kTops[2].Get())->EvaluateFloat(fTime, nullptr, fPlain));
        ASSERT_TRUE(NiCastTo<NiInterpolator>(kTops[6].Get())->EvaluateFloat(fTime, nullptr, fCompact));
        EXPECT_NEAR(fCompact, fPlain, 1e-4);
    }
}

TEST(NiBSplineInterpolatorTest, HostileFilesLoadAndKeepTheirPoses)
{
    std::vector<NiRefPtr<NiObject>> kTops = LoadAll(BSplineHostileFile());
    ASSERT_EQ(kTops.size(), 4u);
    NiQuatTransform kOut;
    auto* pkTransform = NiCastTo<NiBSplineTransformInterpolator>(kTops[0].Get());
    ASSERT_NE(pkTransform, nullptr);
    ASSERT_TRUE(pkTransform->EvaluateTransform(1.0f, nullptr, kOut));
    // Translation from the store (points 0..3 of (0,1,2) + 3k, t = 0.5), the rotation's pose, scale from floats
    // 12..15.
    EXPECT_NEAR(kOut.m_kTranslate.x, 4.5f, 1e-5);
    EXPECT_EQ(kOut.m_kRotate, NiQuat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_NEAR(kOut.m_fScale, 13.5f, 1e-5);

    float fValue = 0.0f;
    // The other three objects have a single channel that cannot be used, so each must succeed with
    // its saved pose. The comparison is exact because a pose is returned without any blending.
    ASSERT_TRUE(NiCastTo<NiInterpolator>(kTops[1].Get())->EvaluateFloat(1.0f, nullptr, fValue));
    EXPECT_EQ(fValue, 7.0f);
    NiVector3 kPoint;
    ASSERT_TRUE(NiCastTo<NiInterpolator>(kTops[2].Get())->EvaluatePoint3(1.0f, nullptr, kPoint));
    EXPECT_EQ(kPoint, NiVector3(1.0f, 2.0f, 3.0f));
    NiColorA kColor;
    ASSERT_TRUE(NiCastTo<NiInterpolator>(kTops[3].Get())->EvaluateColor(1.0f, nullptr, kColor));
    EXPECT_EQ(kColor, NiColorA(0.5f, 0.5f, 0.5f, 1.0f));

    for (const AnimationFixture& kFixture : BSplineFixtureFiles())
    {
        NiObjectStream kStream;
        // Each fixture carries its own expected result in bLoads, so a file that must be refused
        // is tested in the same way as one that must load.
        EXPECT_EQ(kStream.Load(kFixture.kFile.data(), static_cast<std::uint32_t>(kFixture.kFile.size())),
                  kFixture.bLoads)
            << kFixture.kName;
    }
}

TEST(NiBSplineInterpolatorTest, OnePoseChannelsAndNonFiniteTimesGiveAnEndPoint)
{
    // Equal start and end times (a one-pose channel), from a file as from code: the first control point at every
    // time. Over a real range, a NaN time gives the first point, and infinite times the end points.
    NiRefPtr<NiBSplineData> spData = FixtureData();
    NiRefPtr<NiBSplineTransformInterpolator> spOnePose =
        new NiBSplineTransformInterpolator(spData, 0, 21, 49, new NiBSplineBasisData(7));
    // With equal times, (time - start) / (end - start) has a zero divisor and would give 0 / 0 at
    // time 2. The parameter has to be settled without that division.
    spOnePose->SetTimeRange(2.0f, 2.0f);
    std::vector<NiRefPtr<NiObject>> kLoaded = LoadAll(SaveSceneObjects({spOnePose.Get()}));
    ASSERT_EQ(kLoaded.size(), 1u);
    auto* pkLoaded = NiCastTo<NiBSplineTransformInterpolator>(kLoaded[0].Get());
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(pkLoaded->GetStartTime(), pkLoaded->GetEndTime());

    const float fInf = std::numeric_limits<float>::infinity();
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    for (NiBSplineTransformInterpolator* pkInterp : {spOnePose.Get(), pkLoaded})
    {
        for (float fTime : {2.0f, 0.0f, 7.5f, fNaN, fInf, -fInf})
        {
            NiQuatTransform kOut;
            ASSERT_TRUE(pkInterp->EvaluateTransform(fTime, nullptr, kOut)) << fTime;
            // Exact equality is possible because at t = 0 the whole weight lies on the first
            // point. Here even +infinity gives point 0, since the range has no separate end.
            EXPECT_EQ(kOut.m_kTranslate.x, BSplineFixturePoint(0, 0)) << fTime;
            EXPECT_EQ(kOut.m_kTranslate.z, BSplineFixturePoint(0, 2)) << fTime;
            EXPECT_EQ(kOut.m_fScale, BSplineFixturePoint(0, 0)) << fTime;
        }
    }

    NiRefPtr<NiBSplineFloatInterpolator> spFloat =
        new NiBSplineFloatInterpolator(spData, 49, new NiBSplineBasisData(7));
    spFloat->SetTimeRange(1.0f, 3.0f);
    struct Case
    {
        float fTime;
        std::uint32_t uiPoint;
    };
    // Over the range 1 to 3, +infinity goes to the last point, 6. Infinite times stop at the end
    // points, unlike finite times outside the range, which follow the extended end pieces;
    // extending the cubic to infinity would leave no finite value.
    for (const Case& kCase : {Case{fNaN, 0}, Case{-fInf, 0}, Case{fInf, 6}})
    {
        float fValue = -1.0f;
        ASSERT_TRUE(spFloat->EvaluateFloat(kCase.fTime, nullptr, fValue)) << kCase.fTime;
        EXPECT_EQ(fValue, BSplineFixturePoint(kCase.uiPoint, 0)) << kCase.fTime;
    }
}
