// The path interpolator: locating progress on the route, arc lengths, the followed frame with banking, and streams.
#include "NiPathInterpolator.h"
#include "NiFloatData.h"
#include "NiObjectStream.h"
#include "NiPosData.h"
#include "SceneFileWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// The tangents are read for Bezier keys only, so linear routes can leave them out.
struct RouteKey
{
    float fTime;
    NiVector3 kPoint;
    NiVector3 kTanIn{0, 0, 0};
    NiVector3 kTanOut{0, 0, 0};
};

// Builds the keys through the routine table for their kind, so one helper serves both linear and
// Bezier routes. The returned data is not yet held by anyone; the callers pass it straight to an
// interpolator.
NiPosData* MakeRoute(std::uint32_t uiKind, const std::vector<RouteKey>& kKeys)
{
    const NiKeyRoutines* pkRow = NiKeyRow(PAYLOAD_POINT3, uiKind);
    NiTimedKey* pkKeys = pkRow->AllocKeys(std::uint32_t(kKeys.size()));
    for (std::size_t i = 0; i < kKeys.size(); i++)
    {
        // The size of a key depends on its kind, so the position comes from the stride and not
        // from ordinary array indexing.
        NiTimedKey* pkKey = NiKeyAt(pkKeys, std::uint32_t(i), pkRow->KeyStride);
        if (uiKind == BEZKEY)
        {
            auto* pkBez = reinterpret_cast<NiTimedPoint3Bez*>(pkKey);
            pkBez->m_kTanIn = kKeys[i].kTanIn;
            pkBez->m_kTanOut = kKeys[i].kTanOut;
        }
        // Time and point are written through the plain key type for both kinds. This relies on the
        // Bezier key having them at the same place.
        auto* pkPoint = reinterpret_cast<NiTimedPoint3*>(pkKey);
        pkPoint->m_fKeyTime = kKeys[i].fTime;
        pkPoint->m_kPoint = kKeys[i].kPoint;
    }
    // Derived values are worked out from the finished keys, so this has to follow the loop. Kinds
    // that need none have a null entry.
    if (pkRow->PrepareDerived)
        pkRow->PrepareDerived(pkKeys, std::uint32_t(kKeys.size()), pkRow->KeyStride);
    auto* pkData = new NiPosData;
    // The key array is handed over to the data object and is not freed here.
    pkData->ReplaceKeyArray(pkKeys, std::uint32_t(kKeys.size()), uiKind);
    return pkData;
}

// The pairs are key time and progress. The keys are always linear, so they can be indexed directly
// as float keys.
NiFloatData* MakeProgress(const std::vector<std::pair<float, float>>& kKeys)
{
    const NiKeyRoutines* pkRow = NiKeyRow(PAYLOAD_FLOAT, LINKEY);
    NiTimedKey* pkKeys = pkRow->AllocKeys(std::uint32_t(kKeys.size()));
    for (std::size_t i = 0; i < kKeys.size(); i++)
        reinterpret_cast<NiTimedFloat*>(pkKeys)[i] = {kKeys[i].first, kKeys[i].second};
    auto* pkData = new NiFloatData;
    pkData->ReplaceKeyArray(pkKeys, std::uint32_t(kKeys.size()), LINKEY);
    return pkData;
}

// A straight route along X: 1 unit, then 2 units.
NiPosData* StraightRoute()
{
    // The middle key halves the key time but lies at one third of the length. Locating by time and
    // locating by arc length therefore give different answers, which lets the tests tell them
    // apart.
    return MakeRoute(LINKEY, {{0.0f, {0, 0, 0}}, {0.5f, {1, 0, 0}}, {1.0f, {3, 0, 0}}});
}

// A straight Bezier segment along X, then a quarter bend towards Y.
NiPosData* BentRoute()
{
    // The first segment's tangents equal its chord (3, 0, 0), so it stays straight. The middle key
    // has the same tangent on both sides, so the direction does not break where the bend begins.
    return MakeRoute(BEZKEY, {{0.0f, {0, 0, 0}, {3, 0, 0}, {3, 0, 0}},
                              {0.5f, {3, 0, 0}, {3, 0, 0}, {3, 0, 0}},
                              {1.0f, {5, 2, 0}, {0, 3, 0}, {0, 3, 0}}});
}

// The segment's length by a fine polyline in double precision.
double ReferenceLength(NiPathInterpolator& kPath, std::uint32_t uiI0, double dU)
{
    std::uint32_t uiCount, uiKind;
    std::uint8_t ucSize;
    NiTimedKey* pkKeys = kPath.GetRouteKeys(uiCount, uiKind, ucSize);
    const NiKeyRoutines* pkRow = NiKeyRow(PAYLOAD_POINT3, uiKind);
    double dLength = 0.0;
    NiVector3 kPrev;
    // The start point is needed first, since the loop adds the distance from the previous point.
    pkRow->EvalSegment(0.0f, NiKeyAt(pkKeys, uiI0, ucSize), NiKeyAt(pkKeys, uiI0 + 1, ucSize), &kPrev);
    const int iSteps = 20000;
    for (int i = 1; i <= iSteps; i++)
    {
        NiVector3 kNext;
        pkRow->EvalSegment(float(dU * i / iSteps), NiKeyAt(pkKeys, uiI0, ucSize), NiKeyAt(pkKeys, uiI0 + 1, ucSize),
                           &kNext);
        const double dx = double(kNext.x) - kPrev.x, dy = double(kNext.y) - kPrev.y, dz = double(kNext.z) - kPrev.z;
        dLength += std::sqrt(dx * dx + dy * dy + dz * dz);
        kPrev = kNext;
    }
    return dLength;
}

// Gives the signed angle in radians from one vector to the other, positive for a right-handed turn
// about kAxis. Both vectors should be perpendicular to a unit axis; their own lengths cancel out
// in atan2.
float AngleAbout(const NiVector3& kFrom, const NiVector3& kTo, const NiVector3& kAxis)
{
    return std::atan2(NiVector3::Dot(NiVector3::Cross(kFrom, kTo), kAxis), NiVector3::Dot(kFrom, kTo));
}
} // namespace

TEST(NiPathInterpolatorTest, ConstantSpeedLocatesByArcLength)
{
    NiRefPtr<NiPathInterpolator> spPath = new NiPathInterpolator(StraightRoute(), MakeProgress({{0, 0}, {1, 1}}));
    spPath->SetConstantSpeed(true);
    EXPECT_FLOAT_EQ(spPath->RouteLength(), 3.0f);
    // Progress is a fraction of the 3-unit length. For 0.5 that is 1.5 units: past the first
    // segment's 1 unit, 0.5 of the next one's 2 remain, so u = 0.25. Values outside 0 to 1 wrap:
    // -0.25 becomes 0.75, or 2.25 units, so u = 1.25 / 2 = 0.625. Exactly 1 stays at the end
    // instead of wrapping to the start.
    struct Case
    {
        float fProgress;
        std::uint32_t uiI0;
        float fU;
    } const akCases[] = {{0.0f, 0, 0.0f},   {1.0f, 1, 1.0f},     {0.25f, 0, 0.75f},
                         {1.25f, 0, 0.75f}, {-0.25f, 1, 0.625f}, {0.5f, 1, 0.25f}};
    for (const Case& kCase : akCases)
    {
        // No correct answer has these starting values, so an output left unwritten fails the
        // checks.
        std::uint32_t uiI0 = 99, uiI1 = 99;
        float fU = -1.0f;
        ASSERT_TRUE(spPath->LocateProgress(kCase.fProgress, uiI0, uiI1, fU)) << kCase.fProgress;
        EXPECT_EQ(uiI0, kCase.uiI0) << kCase.fProgress;
        EXPECT_EQ(uiI1, kCase.uiI0 + 1) << kCase.fProgress;
        EXPECT_NEAR(fU, kCase.fU, 1e-4f) << kCase.fProgress;
    }
}

TEST(NiPathInterpolatorTest, ArcLengthsMatchAFinePolyline)
{
    NiRefPtr<NiPathInterpolator> spPath = new NiPathInterpolator(BentRoute(), MakeProgress({{0, 0}, {1, 1}}));
    for (std::uint32_t uiSegment : {0u, 1u})
    {
        // The value 0.3 tests a partial length and 1 the whole segment.
        for (float fU : {0.3f, 1.0f})
        {
            const double dReference = ReferenceLength(*spPath, uiSegment, fU);
            EXPECT_NEAR(spPath->ArcLength(uiSegment, uiSegment + 1, fU), dReference, dReference * 2e-3)
                << uiSegment << " " << fU;
        }
    }
    // Constant speed on the bent route: half the progress lies at half the length.
    spPath->SetConstantSpeed(true);
    std::uint32_t uiI0, uiI1;
    float fU;
    // The second segment's chord alone is about 2.83, so the route is at least 5.83 long and 0.7
    // of it lies beyond the first segment's 3 units.
    ASSERT_TRUE(spPath->LocateProgress(0.7f, uiI0, uiI1, fU));
    // ArcLength measures within one segment, so the full first segment is added when the place
    // found lies in the second.
    const float fBefore = uiI0 == 0 ? 0.0f : spPath->ArcLength(0, 1, 1.0f);
    EXPECT_NEAR(fBefore + spPath->ArcLength(uiI0, uiI1, fU), 0.7f * spPath->RouteLength(), 2e-3f);
}

TEST(NiPathInterpolatorTest, KeyTimeProgressClampsAtTheEnds)
{
    NiRefPtr<NiPathInterpolator> spPath = new NiPathInterpolator(StraightRoute(), MakeProgress({{0, 0}, {1, 1}}));
    // Without constant speed, progress is read as a key time and clamped, not wrapped. 0.25 is
    // midway between the keys at 0 and 0.5, so u = 0.5. A value on the middle key belongs to the
    // segment that starts there, but the last key has no segment after it and so gives u = 1 in
    // segment 1.
    struct Case
    {
        float fProgress;
        std::uint32_t uiI0;
        float fU;
    } const akCases[] = {{-3.0f, 0, 0.0f}, {0.0f, 0, 0.0f}, {0.25f, 0, 0.5f}, {0.5f, 1, 0.0f},
                         {0.75f, 1, 0.5f}, {1.0f, 1, 1.0f}, {7.0f, 1, 1.0f}};
    for (const Case& kCase : akCases)
    {
        std::uint32_t uiI0 = 99, uiI1 = 99;
        float fU = -1.0f;
        ASSERT_TRUE(spPath->LocateProgress(kCase.fProgress, uiI0, uiI1, fU));
        EXPECT_EQ(uiI0, kCase.uiI0) << kCase.fProgress;
        EXPECT_FLOAT_EQ(fU, kCase.fU) << kCase.fProgress;
    }
    // Evaluation: progress 0.75 at time 0.75 lies at x = 2.
    NiQuatTransform kOut;
    // Progress 0.75 is midway through the second segment, so x = 1 + 0.5 * 2 = 2. Constant speed
    // would give 2.25 instead.
    ASSERT_TRUE(spPath->EvaluateTransform(0.75f, nullptr, kOut));
    EXPECT_NEAR(kOut.m_kTranslate.x, 2.0f, 1e-5f);
    EXPECT_FALSE(kOut.IsRotateValid()) << "without follow the rotation is left alone";
    EXPECT_FALSE(kOut.IsScaleValid());
}

TEST(NiPathInterpolatorTest, TooShortOrMissingDataGivesNoValue)
{
    NiQuatTransform kOut;
    // One key makes no segment to interpolate along. Both ways of locating progress are tried,
    // since each has to notice this for itself.
    NiRefPtr<NiPathInterpolator> spOneKey =
        new NiPathInterpolator(MakeRoute(LINKEY, {{0.0f, {1, 2, 3}}}), MakeProgress({{0, 0}, {1, 1}}));
    EXPECT_FALSE(spOneKey->EvaluateTransform(0.5f, nullptr, kOut));
    spOneKey->SetConstantSpeed(true);
    EXPECT_FALSE(spOneKey->EvaluateTransform(0.25f, nullptr, kOut));
    NiRefPtr<NiPathInterpolator> spNoProgress = new NiPathInterpolator(StraightRoute(), nullptr);
    EXPECT_FALSE(spNoProgress->EvaluateTransform(0.5f, nullptr, kOut));
    NiRefPtr<NiPathInterpolator> spEmpty = new NiPathInterpolator;
    EXPECT_FALSE(spEmpty->EvaluateTransform(0.5f, nullptr, kOut));
    // The nonzero starting values show that an empty interpolator writes both ends of its span.
    float fBegin = 1, fEnd = 1;
    spEmpty->ComputeTimeSpan(fBegin, fEnd);
    EXPECT_EQ(fBegin, 0.0f);
    EXPECT_EQ(fEnd, 0.0f);
}

TEST(NiPathInterpolatorTest, BankingFollowsCurvature)
{
    // A straight route has no peak curvature: the full angle is applied about the tangent.
    NiRefPtr<NiPathInterpolator> spStraight = new NiPathInterpolator(StraightRoute(), MakeProgress({{0, 0}, {1, 1}}));
    spStraight->SetRouteFlags(NiPathInterpolator::ROUTE_OPEN | NiPathInterpolator::ROUTE_FOLLOW);
    const NiMatrix3x3 kFlat = spStraight->RouteFrame(0, 1, 0.5f);
    EXPECT_NEAR(kFlat.GetColumn(0).x, 1.0f, 1e-6f);
    spStraight->SetFlag(NiPathInterpolator::ROUTE_BANK, true);
    spStraight->SetBankSense(-1);
    spStraight->SetBankLimit(0.5f);
    const NiMatrix3x3 kBanked = spStraight->RouteFrame(0, 1, 0.5f);
    const NiVector3 kTangent = kFlat.GetColumn(0);
    // Only the size of the angle is checked here. The next check covers the sign by requiring the
    // opposite sense to give the negated angle.
    EXPECT_NEAR(std::fabs(AngleAbout(kFlat.GetColumn(1), kBanked.GetColumn(1), kTangent)), 0.5f, 1e-5f);
    spStraight->SetBankSense(1);
    EXPECT_NEAR(AngleAbout(kFlat.GetColumn(1), spStraight->RouteFrame(0, 1, 0.5f).GetColumn(1), kTangent),
                -AngleAbout(kFlat.GetColumn(1), kBanked.GetColumn(1), kTangent), 1e-5f)
        << "the bank sense turns the other way";

    // The bent route: its straight half gets no bank, its sharpest point the full angle.
    NiRefPtr<NiPathInterpolator> spBent = new NiPathInterpolator(BentRoute(), MakeProgress({{0, 0}, {1, 1}}));
    ASSERT_GT(spBent->GetPeakCurvature(), 0.0f);
    spBent->SetRouteFlags(NiPathInterpolator::ROUTE_OPEN | NiPathInterpolator::ROUTE_FOLLOW);
    spBent->SetBankLimit(0.5f);
    // Compares the frames with banking off and on at the same place, so the curve's own turning
    // does not enter the angle. The flag is left on afterwards.
    const auto BankAt = [&](std::uint32_t uiI0, float fU)
    {
        spBent->SetFlag(NiPathInterpolator::ROUTE_BANK, false);
        const NiMatrix3x3 kOff = spBent->RouteFrame(uiI0, uiI0 + 1, fU);
        spBent->SetFlag(NiPathInterpolator::ROUTE_BANK, true);
        const NiMatrix3x3 kOn = spBent->RouteFrame(uiI0, uiI0 + 1, fU);
        return AngleAbout(kOff.GetColumn(1), kOn.GetColumn(1), kOff.GetColumn(0));
    };
    EXPECT_NEAR(BankAt(0, 0.5f), 0.0f, 1e-6f);
    // The samples run from 0 to 1 in steps of 0.05, both ends included. The tolerance is met only
    // if one of them falls at or very near the sharpest point.
    float fLargest = 0.0f;
    for (int i = 0; i <= 20; i++)
        fLargest = std::fmax(fLargest, std::fabs(BankAt(1, i * 0.05f)));
    EXPECT_NEAR(fLargest, 0.5f, 1e-4f);
}

TEST(NiPathInterpolatorTest, AlignAxisAndFlipMoveTheTangent)
{
    NiRefPtr<NiPathInterpolator> spPath = new NiPathInterpolator(StraightRoute(), MakeProgress({{0, 0}, {1, 1}}));
    spPath->SetRouteFlags(NiPathInterpolator::ROUTE_OPEN | NiPathInterpolator::ROUTE_FOLLOW);
    const NiMatrix3x3 kBase = spPath->RouteFrame(1, 2, 0.5f);
    spPath->SetAlignAxis(1);
    const NiMatrix3x3 kY = spPath->RouteFrame(1, 2, 0.5f);
    EXPECT_EQ(kY.GetColumn(1), kBase.GetColumn(0));
    // Moving the tangent to the second column would mirror the frame, so the old second axis is
    // negated as it becomes the first. With base axes X, Y and Z the columns are then -Y, X and Z,
    // which is right-handed again.
    EXPECT_EQ(kY.GetColumn(0), -kBase.GetColumn(1));
    spPath->SetAlignAxis(2);
    EXPECT_EQ(spPath->RouteFrame(1, 2, 0.5f).GetColumn(2), kBase.GetColumn(0));
    spPath->SetAlignAxis(0);
    spPath->SetFlag(NiPathInterpolator::ROUTE_FLIP, true);
    EXPECT_EQ(spPath->RouteFrame(1, 2, 0.5f).GetColumn(0), -kBase.GetColumn(0));

    // The evaluated rotation turns X onto the tangent.
    spPath->SetFlag(NiPathInterpolator::ROUTE_FLIP, false);
    NiQuatTransform kOut;
    // Progress 0.6 lies on the second segment, whose tangent is +X. This carries the frame through
    // the quaternion, hence a tolerance where the column comparisons above are exact.
    ASSERT_TRUE(spPath->EvaluateTransform(0.6f, nullptr, kOut));
    const NiMatrix3x3 kRotation = NiQuatTransform::RotationMatrix(kOut.m_kRotate);
    EXPECT_NEAR(kRotation.GetColumn(0).x, 1.0f, 1e-5f);
}

TEST(NiPathInterpolatorTest, StreamAndCloneKeepTheRoute)
{
    // Progress takes 2 time units to reach 1, so key times and progress values cannot be confused
    // unnoticed.
    NiRefPtr<NiPathInterpolator> spPath = new NiPathInterpolator(BentRoute(), MakeProgress({{0, 0}, {2, 1}}));
    spPath->SetRouteFlags(NiPathInterpolator::ROUTE_OPEN | NiPathInterpolator::ROUTE_FOLLOW |
                          NiPathInterpolator::ROUTE_BANK);
    spPath->SetConstantSpeed(true);
    spPath->SetBankSense(-1);
    spPath->SetBankLimit(0.25f);
    spPath->SetAlignAxis(2);

    NiObjectStream kIn;
    NiRefPtr<NiObject> spLoaded = LoadSceneBytes(kIn, SaveSceneObjects({spPath}));
    auto* pkLoaded = NiCastTo<NiPathInterpolator>(spLoaded.Get());
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_TRUE(pkLoaded->EqualsObject(spPath));
    EXPECT_EQ(pkLoaded->GetRouteFlags(), spPath->GetRouteFlags());
    EXPECT_EQ(pkLoaded->RouteLength(), spPath->RouteLength());
    EXPECT_TRUE(pkLoaded->GetRouteData()->EqualsObject(spPath->GetRouteData()));
    EXPECT_TRUE(pkLoaded->GetProgressData()->EqualsObject(spPath->GetProgressData()));
    EXPECT_FLOAT_EQ(pkLoaded->GetPeakCurvature(), spPath->GetPeakCurvature());

    NiRefPtr<NiObject> spClone = spPath->Clone();
    EXPECT_TRUE(spClone->EqualsObject(spPath));
    NiQuatTransform kA, kB;
    // Time 1.3 gives progress 0.65. The clone runs the same arithmetic on equal data, so the
    // results are compared exactly.
    ASSERT_TRUE(spPath->EvaluateTransform(1.3f, nullptr, kA));
    ASSERT_TRUE(static_cast<NiPathInterpolator*>(spClone.Get())->EvaluateTransform(1.3f, nullptr, kB));
    EXPECT_EQ(kA.m_kTranslate, kB.m_kTranslate);
    EXPECT_EQ(kA.m_kRotate, kB.m_kRotate);

    // This works on the original itself, so it comes after the comparisons with the loaded object
    // and the clone.
    spPath->CoverTimeSpan(1.0f, 2.0f);
    NiRefPtr<NiInterpolator> spRange = spPath->MakeSubrangeCopy(1.0f, 2.0f);
    float fBegin, fEnd;
    spRange->ComputeTimeSpan(fBegin, fEnd);
    // The copy's times are shifted to start at zero: the range 1 to 2 becomes 0 to 1. The range
    // also begins between the progress keys at 0 and 2, not on a key.
    EXPECT_FLOAT_EQ(fBegin, 0.0f);
    EXPECT_FLOAT_EQ(fEnd, 1.0f);
}
