// The moving box-box test and first contact, the contact snapping and the box feature normal.
#include "CollisionPairFixtures.h"
#include "NiCollisionLibrary.h"
#include "NiCollisionPairs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{

bool MovingTest(float fTime, const NiBoxVolume& kA, const NiVector3& kVA, const NiBoxVolume& kB, const NiVector3& kVB)
{
    return NiVolumeTest(fTime, &kA, &kVA, &kB, &kVB);
}

struct FindResult
{
    bool bFound;
    float fTime;
    NiVector3 kPoint, kNormalA, kNormalB;
};

FindResult BoxFind(float fTime, const NiBoxVolume& kA, const NiVector3& kVA, const NiBoxVolume& kB,
                   const NiVector3& kVB, bool bNormals = true)
{
    FindResult kResult{false, -1.0f, NiVector3(9, 9, 9), NiVector3(7, 7, 7), NiVector3(8, 8, 8)};
    kResult.bFound = NiVolumeFind(fTime, &kA, &kVA, &kB, &kVB, &kResult.fTime, &kResult.kPoint, bNormals,
                                  &kResult.kNormalA, &kResult.kNormalB);
    return kResult;
}
} // namespace

// The test against the exact sweep (in double) of random pairs; where the answer is decided by less than a hair
// the oracle gives no verdict. The find agrees with the test on every pair.
TEST(NiBoxBoxPairTest, TestMatchesTheExactSweepOnRandomPairs)
{
    std::mt19937 kRandom(104);
    std::uniform_real_distribution<float> kExtent(0.05f, 2.0f);
    std::uniform_real_distribution<float> kTime(0.0f, 2.0f);
    int aiAnswers[2] = {0, 0};
    int iCompared = 0;
    for (int n = 0; n < 10000; n++)
    {
        const NiBoxVolume kA =
            MakeBox(RandomVector(kRandom, -4, 4), NiVector3(kExtent(kRandom), kExtent(kRandom), kExtent(kRandom)),
                    RandomAxes(kRandom));
        const NiBoxVolume kB =
            MakeBox(RandomVector(kRandom, -4, 4), NiVector3(kExtent(kRandom), kExtent(kRandom), kExtent(kRandom)),
                    RandomAxes(kRandom));
        const NiVector3 kVA = RandomVector(kRandom, -4, 4);
        const NiVector3 kVB = RandomVector(kRandom, -4, 4);
        const float fTime = (n % 10 == 0) ? 0.0f : kTime(kRandom);
        const bool bTest = MovingTest(fTime, kA, kVA, kB, kVB);
        EXPECT_EQ(BoxFind(fTime, kA, kVA, kB, kVB).bFound, bTest) << "pair " << n;
        const bool bWide = SweptBoxesOracle(fTime, kA.GetBox(), kVA, kB.GetBox(), kVB, 1e-3);
        const bool bNarrow = SweptBoxesOracle(fTime, kA.GetBox(), kVA, kB.GetBox(), kVB, -1e-3);
        if (bWide != bNarrow)
            continue;
        iCompared++;
        aiAnswers[bWide]++;
        ASSERT_EQ(bTest, bWide) << "pair " << n;
    }
    EXPECT_GT(iCompared, 9900);
    EXPECT_GT(aiAnswers[0], 1000);
    EXPECT_GT(aiAnswers[1], 1000);
}

TEST(NiBoxBoxPairTest, TestCases)
{
    const NiVector3 kStill = NiVector3::ZERO;
    const NiBoxVolume kUnit = MakeBox(NiVector3::ZERO, ONE);
    struct Case
    {
        const char* pcName;
        float fTime;
        NiBoxVolume kB;
        NiVector3 kVA, kVB;
        bool bExpected;
    };
    const Case akCases[] = {
        {"overlapping at the start, moving apart", 1.0f, MakeBox({0.5f, 0, 0}, ONE), {-9, 0, 0}, {9, 3, 0}, true},
        {"equal velocities, apart", 5.0f, MakeBox({3, 0, 0}, ONE), {1, 2, 3}, {1, 2, 3}, false},
        {"equal velocities, overlapping", 5.0f, MakeBox({1.5f, 0, 0}, ONE), {1, 2, 3}, {1, 2, 3}, true},
        {"no time, apart", 0.0f, MakeBox({3, 0, 0}, ONE), kStill, {-9, 0, 0}, false},
        {"no time, overlapping", 0.0f, MakeBox({1.9f, 1.9f, 0}, ONE), kStill, {9, 9, 9}, true},
        {"faces exactly touching", 1.0f, MakeBox({2, 0, 0}, ONE), kStill, kStill, true},
        {"moving to touch at the end", 1.0f, MakeBox({4, 0, 0}, ONE), {1, 0, 0}, {-1, 0, 0}, true},
        {"stopping short", 1.0f, MakeBox({4.1f, 0, 0}, ONE), {1, 0, 0}, {-1, 0, 0}, false},
        {"small box passing through", 1.0f, MakeBox({-5, 0, 0}, {0.1f, 0.1f, 0.1f}), kStill, {10, 0, 0}, true},
        // The path's extent overlaps the box along every axis at one end or the other, but the path passes the
        // corner (1, 1) at a distance: only the axes across the velocity see it.
        {"crossing path that misses", 1.0f, MakeBox({-2, 6, 0}, {0.5f, 0.5f, 0.5f}), kStill, {8, -8, 0}, false},
        {"crossing path that hits", 1.0f, MakeBox({-3, 2, 0}, {0.5f, 0.5f, 0.5f}), kStill, {6, -6, 0}, true},
        {"identical moving boxes", 1.0f, kUnit, {3, -2, 1}, {3, -2, 1}, true},
    };
    for (const Case& kCase : akCases)
    {
        EXPECT_EQ(MovingTest(kCase.fTime, kUnit, kCase.kVA, kCase.kB, kCase.kVB), kCase.bExpected) << kCase.pcName;
        EXPECT_EQ(BoxFind(kCase.fTime, kUnit, kCase.kVA, kCase.kB, kCase.kVB).bFound, kCase.bExpected) << kCase.pcName;
    }
}

TEST(NiBoxBoxPairTest, FindAtTheStartGivesTheMiddleOfTheCentres)
{
    const NiBoxVolume kA = MakeBox(NiVector3::ZERO, ONE);
    FindResult kResult = BoxFind(1.0f, kA, NiVector3::ZERO, MakeBox({0.5f, 1.0f, 0}, ONE), NiVector3(1, 0, 0));
    ASSERT_TRUE(kResult.bFound);
    EXPECT_EQ(kResult.fTime, 0.0f);
    EXPECT_TRUE(VectorNear(kResult.kPoint, NiVector3(0.25f, 0.5f, 0.0f), 1e-6f));
    const NiVector3 kExpected = NiVector3(1.0f, 2.0f, 0.0f) * (1.0f / std::sqrt(5.0f));
    EXPECT_TRUE(VectorNear(kResult.kNormalA, kExpected, 1e-6f));
    EXPECT_TRUE(VectorNear(kResult.kNormalB, -kExpected, 1e-6f));

    kResult = BoxFind(1.0f, kA, NiVector3::ZERO, kA, NiVector3::ZERO);
    ASSERT_TRUE(kResult.bFound);
    EXPECT_EQ(kResult.kNormalA, NiVector3::UNIT_X);
    EXPECT_EQ(kResult.kNormalB, -NiVector3::UNIT_X);
}

// B ahead along +A0 closes along A0 only: the time of axis 1, the centre of B's face towards A, normals +A0, -A0.
TEST(NiBoxBoxPairTest, FindOnAFaceAxis)
{
    const std::array<NiVector3, 3> akTurned = {NiVector3(0.6f, 0.8f, 0), NiVector3(-0.8f, 0.6f, 0), NiVector3::UNIT_Z};
    const NiBoxVolume kA = MakeBox({1, 1, 1}, {1, 2, 3}, akTurned);
    const NiBoxVolume kB = MakeBox(NiVector3(1, 1, 1) + akTurned[0] * 6.0f, {0.5f, 0.5f, 0.5f}, akTurned);
    const NiVector3 kVB = akTurned[0] * -5.0f;
    // s = 6, r = 1.5, s' = 1: t = (1.5 - 6) * 1 / (1 - 6) = 0.9.
    const FindResult kResult = BoxFind(1.0f, kA, NiVector3::ZERO, kB, kVB);
    ASSERT_TRUE(kResult.bFound);
    EXPECT_NEAR(kResult.fTime, 0.9f, 1e-6f);
    EXPECT_TRUE(VectorNear(kResult.kPoint, NiVector3(1, 1, 1) + akTurned[0], 1e-5f));
    EXPECT_TRUE(VectorNear(kResult.kNormalA, akTurned[0], 1e-7f));
    EXPECT_TRUE(VectorNear(kResult.kNormalB, -akTurned[0], 1e-7f));

    // Without normals the outputs keep what they held; the point and time are the same.
    const FindResult kNoNormals = BoxFind(1.0f, kA, NiVector3::ZERO, kB, kVB, false);
    ASSERT_TRUE(kNoNormals.bFound);
    EXPECT_EQ(kNoNormals.fTime, kResult.fTime);
    EXPECT_EQ(kNoNormals.kPoint, kResult.kPoint);
    EXPECT_EQ(kNoNormals.kNormalA, NiVector3(7, 7, 7));
    EXPECT_EQ(kNoNormals.kNormalB, NiVector3(8, 8, 8));
}

// x and y gaps close together: the earlier axis (A0) decides; a face of B closing last gives B's face normal and
// A's corner; an edge pair closing last gives the closest point of the edges.
TEST(NiBoxBoxPairTest, FindPicksTheAxisThatClosesLast)
{
    const NiBoxVolume kA = MakeBox(NiVector3::ZERO, ONE);
    FindResult kResult = BoxFind(1.0f, kA, NiVector3::ZERO, MakeBox({5, 5, 0}, ONE), NiVector3(-4, -4, 0));
    ASSERT_TRUE(kResult.bFound);
    EXPECT_NEAR(kResult.fTime, 0.75f, 1e-6f);
    EXPECT_EQ(kResult.kNormalA, NiVector3::UNIT_X);

    // B turned 45 degrees about z, falling onto A's top corner region edge-on: B's face axis closes last.
    const float fH = std::sqrt(0.5f);
    const std::array<NiVector3, 3> akDiamond = {NiVector3(fH, fH, 0), NiVector3(-fH, fH, 0), NiVector3::UNIT_Z};
    kResult = BoxFind(1.0f, MakeBox(NiVector3::ZERO, ONE, akDiamond), NiVector3::ZERO, MakeBox({0, 0, 4}, ONE),
                      NiVector3(0, 0, -4));
    ASSERT_TRUE(kResult.bFound);
    EXPECT_NEAR(kResult.fTime, 0.5f, 1e-6f);
    EXPECT_TRUE(VectorNear(kResult.kNormalA, NiVector3::UNIT_Z, 1e-6f));

    // Two edges crossing at right angles: A's top edge along x (at y = 0 in a diamond turned about x) meets B's
    // bottom edge along y (B turned about y), coming down.
    const std::array<NiVector3, 3> akAboutX = {NiVector3::UNIT_X, NiVector3(0, fH, fH), NiVector3(0, -fH, fH)};
    const std::array<NiVector3, 3> akAboutY = {NiVector3(fH, 0, fH), NiVector3::UNIT_Y, NiVector3(-fH, 0, fH)};
    const NiBoxVolume kEdgeA = MakeBox(NiVector3::ZERO, ONE, akAboutX);
    const NiBoxVolume kEdgeB = MakeBox({0, 0, 5}, ONE, akAboutY);
    const float fTop = 2.0f * fH; // the top edge of each diamond lies sqrt 2 from its centre
    kResult = BoxFind(1.0f, kEdgeA, NiVector3::ZERO, kEdgeB, NiVector3(0, 0, -4));
    ASSERT_TRUE(kResult.bFound);
    EXPECT_NEAR(kResult.fTime, (5.0f - 2.0f * fTop) / 4.0f, 1e-5f);
    EXPECT_TRUE(VectorNear(kResult.kPoint, NiVector3(0, 0, fTop), 1e-4f));
    EXPECT_TRUE(VectorNear(kResult.kNormalA, NiVector3::UNIT_Z, 1e-5f));
    EXPECT_TRUE(VectorNear(kResult.kNormalB, -NiVector3::UNIT_Z, 1e-5f));
}

// Whenever the scan settles on an edge axis of (nearly) parallel edges, the find uses (1, 0, 0) as the normal.
TEST(NiBoxBoxPairTest, ParallelEdgesGiveTheXAxisNormal)
{
    int iSeen = 0;
    for (int n = 1; n <= 400 && iSeen < 3; n++)
    {
        const float fTilt = 1e-5f * static_cast<float>(n);
        NiVector3 kB0(1.0f, fTilt, 0.0f), kB1(-fTilt, 1.0f, 0.0f);
        kB0.Unitize();
        kB1.Unitize();
        const NiBoxVolume kA = MakeBox(NiVector3::ZERO, {1, 1, 1});
        const NiBoxVolume kB = MakeBox({0.3f, 0.2f, 50.0f + 0.37f * n}, {1, 1, 1}, {kB0, kB1, NiVector3::UNIT_Z});
        const NiVector3 kVB(0, 0, -(0.5f + 0.01f * n));
        NiCollisionPairs::BoxContactScan kScan;
        if (!NiCollisionPairs::ScanBoxContact(100.0f, kA.GetBox(), NiVector3::ZERO, kB.GetBox(), kVB, 1.1920929e-07f,
                                              kScan) ||
            kScan.m_iAxis < 7 || kScan.m_kAxisVector.SqrLength() > 1.1920929e-07f)
            continue;
        iSeen++;
        const FindResult kResult = BoxFind(100.0f, kA, NiVector3::ZERO, kB, kVB);
        ASSERT_TRUE(kResult.bFound);
        EXPECT_EQ(kResult.kNormalA, NiVector3::UNIT_X);
        EXPECT_EQ(kResult.kNormalB, -NiVector3::UNIT_X);
    }
    EXPECT_GT(iSeen, 0) << "no configuration settled on a parallel edge axis";
}

TEST(NiBoxBoxPairTest, SnapMovesOnlyPointsOutsideTheSweep)
{
    const NiOrientedBox kA = MakeBox(NiVector3::ZERO, ONE).GetBox();
    const NiOrientedBox kB = MakeBox({3, 0, 0}, ONE).GetBox();
    const float fTime = 0.5f;
    // Inside both: unchanged. Outside A: pulled onto A's face (x), kept where well inside (y), onto the face in
    // the outer percent (z = 0.995); then B's pass puts x onto B's face at the contact time (B moved to x = 2).
    NiVector3 kPoint(0.2f, 0.3f, 0.4f);
    NiCollisionPairs::SnapContactIntoBoxes(1.0f, kA, NiVector3::ZERO, kA, NiVector3::ZERO, &fTime, kPoint);
    EXPECT_EQ(kPoint, NiVector3(0.2f, 0.3f, 0.4f));
    kPoint = NiVector3(1.5f, 0.3f, 0.995f);
    NiCollisionPairs::SnapContactIntoBoxes(1.0f, kA, NiVector3::ZERO, kB, NiVector3(-2, 0, 0), &fTime, kPoint);
    EXPECT_TRUE(VectorNear(kPoint, NiVector3(1.0f, 0.3f, 1.0f), 1e-6f));
}

TEST(NiBoxBoxPairTest, FeatureNormals)
{
    const float fH = std::sqrt(0.5f);
    const std::array<NiVector3, 3> akAxes = {NiVector3(fH, fH, 0), NiVector3(-fH, fH, 0), NiVector3::UNIT_Z};
    const NiBoxVolume kBox = MakeBox(NiVector3::ZERO, ONE, akAxes);
    struct Case
    {
        int aiSelector[3];
        NiVector3 kDirection;
        NiVector3 kExpected;
    };
    const NiVector3 kEdge = (akAxes[0] + akAxes[1]) * (1.0f / std::sqrt(2.0f));
    const NiVector3 kCorner = (akAxes[0] - akAxes[1] + akAxes[2]) * (1.0f / std::sqrt(3.0f));
    const Case akCases[] = {
        {{1, 0, 0}, NiVector3(1, 2, 3), akAxes[0]},
        {{-1, 0, 0}, NiVector3::ZERO, -akAxes[0]},
        {{1, 1, 0}, akAxes[0] + akAxes[1], kEdge},
        {{1, -1, 1}, NiVector3::ZERO, kCorner},
        // Axes nearly at right angles to the motion are left out: a face normal.
        {{1, 1, 0}, akAxes[0], akAxes[0]},
        {{0, 0, 0}, NiVector3(1, 1, 1), NiVector3::ZERO},
        {{1, 1, 1}, akAxes[2] * -1.0f, akAxes[2]},
    };
    for (const Case& kCase : akCases)
    {
        NiVector3 kNormal(5, 5, 5);
        const NiVector3& kReturned = kBox.GetFeatureNormal(kNormal, kCase.aiSelector[0], kCase.aiSelector[1],
                                                           kCase.aiSelector[2], kCase.kDirection);
        EXPECT_EQ(&kReturned, &kNormal);
        EXPECT_TRUE(VectorNear(kNormal, kCase.kExpected, 1e-6f))
            << kCase.aiSelector[0] << kCase.aiSelector[1] << kCase.aiSelector[2];
    }
    NiVector3 kFace;
    kBox.GetFeatureNormal(kFace, 1, 0, 0, NiVector3(1, 2, 3));
    EXPECT_EQ(kFace, akAxes[0]); // one axis is used as it stands
}
