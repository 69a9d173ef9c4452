/*
 * Checks the bounding sphere's arithmetic with hand-worked cases: building a sphere from points,
 * growing one to enclose another, carrying one through a transform, sweeping two along velocities,
 * and the binary and text forms. Each test builds its own spheres and shares no state, so the
 * order of the tests does not matter. Equality is used where a result must be exact, and a small
 * tolerance where rounding may enter.
 */
#include "NiBoundSphere.h"
#include "NiEngineAlloc.h"
#include "NiMemStream.h"
#include "NiSpatialTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(NiBoundSphereTest, ComputeFromPoints)
{
    // Starts with a real sphere so that the next check proves a count of zero resets it to the
    // default instead of leaving it alone. The array is null there, so it must not be read.
    NiBoundSphere kBound(NiVector3(5, 5, 5), 9.0f);
    kBound.ComputeFromPoints(0, nullptr);
    EXPECT_EQ(kBound, NiBoundSphere());

    const NiVector3 kSingle(1, 2, 3);
    kBound.ComputeFromPoints(1, &kSingle);
    EXPECT_EQ(kBound, NiBoundSphere(kSingle, 0.0f));

    // The box centre, not the mean, and a radius reaching the farthest point.
    const std::vector<NiVector3> kPoints = {NiVector3(0, 0, 0), NiVector3(1, 0, 0), NiVector3(1, 0, 0),
                                            NiVector3(10, 0, 0), NiVector3(2, 4, -2)};
    // The box runs from (0,0,-2) to (10,4,0), which gives the centre (5,2,-1). The repeated
    // (1,0,0) would pull a mean to x = 2.8.
    kBound.ComputeFromPoints(static_cast<uint32_t>(kPoints.size()), kPoints.data());
    EXPECT_EQ(kBound.m_kCenter, NiVector3(5.0f, 2.0f, -1.0f));
    // The farthest points are (0,0,0) and (10,0,0), both sqrt(30) or about 5.477 from the centre.
    float fFarthest = 0.0f;
    for (const NiVector3& kP : kPoints)
        fFarthest = std::fmax(fFarthest, NiVector3::Distance(kP, kBound.m_kCenter));
    EXPECT_FLOAT_EQ(kBound.m_fRadius, fFarthest);
}

TEST(NiBoundSphereTest, Merge)
{
    struct Case
    {
        NiBoundSphere kThis;
        NiBoundSphere kOther;
        NiBoundSphere kExpected;
    };
    // When neither sphere holds the other, the radius is (distance + both radii) / 2 and the
    // centre moves toward the other by the growth in radius. Disjoint: (4 + 1 + 1) / 2 = 3, so the
    // centre moves 3 - 1 = 2. Overlapping: (3 + 2 + 1) / 2 = 3, so it moves 3 - 2 = 1. In the last
    // case the centres coincide, so there is no direction to move along.
    const Case akCases[] = {
        // Disjoint unit spheres.
        {NiBoundSphere(NiVector3(0, 0, 0), 1), NiBoundSphere(NiVector3(4, 0, 0), 1),
         NiBoundSphere(NiVector3(2, 0, 0), 3)},
        // The other lies inside: unchanged.
        {NiBoundSphere(NiVector3(0, 0, 0), 5), NiBoundSphere(NiVector3(1, 1, 0), 1),
         NiBoundSphere(NiVector3(0, 0, 0), 5)},
        // This lies inside the other: becomes the other.
        {NiBoundSphere(NiVector3(1, 1, 0), 1), NiBoundSphere(NiVector3(0, 0, 0), 5),
         NiBoundSphere(NiVector3(0, 0, 0), 5)},
        // Overlapping spheres of different sizes.
        {NiBoundSphere(NiVector3(0, 0, 0), 2), NiBoundSphere(NiVector3(0, 3, 0), 1),
         NiBoundSphere(NiVector3(0, 1, 0), 3)},
        // Equal spheres at one centre.
        {NiBoundSphere(NiVector3(1, 2, 3), 2), NiBoundSphere(NiVector3(1, 2, 3), 2),
         NiBoundSphere(NiVector3(1, 2, 3), 2)},
    };
    for (const Case& kCase : akCases)
    {
        // Merge changes the sphere it is called on, so a copy keeps the original for the
        // containment check below.
        NiBoundSphere kMerged = kCase.kThis;
        kMerged.Merge(kCase.kOther);
        EXPECT_NEAR(kMerged.m_kCenter.x, kCase.kExpected.m_kCenter.x, 1e-6f);
        EXPECT_NEAR(kMerged.m_kCenter.y, kCase.kExpected.m_kCenter.y, 1e-6f);
        EXPECT_NEAR(kMerged.m_kCenter.z, kCase.kExpected.m_kCenter.z, 1e-6f);
        EXPECT_NEAR(kMerged.m_fRadius, kCase.kExpected.m_fRadius, 1e-6f);
        // Whatever the case, both inputs end up inside.
        for (const NiBoundSphere& kInput : {kCase.kThis, kCase.kOther})
            EXPECT_LE(NiVector3::Distance(kInput.m_kCenter, kMerged.m_kCenter) + kInput.m_fRadius,
                      kMerged.m_fRadius + 1e-5f);
    }
}

TEST(NiBoundSphereTest, UpdateCarriesTheBoundThroughATransform)
{
    NiSpatialTransform kT;
    kT.m_kRotate.MakeZRotation(1.5707964f);
    kT.m_kTranslate = NiVector3(10, 0, 0);
    kT.m_fScale = 2.0f;
    NiBoundSphere kWorld;
    // The centre is scaled to (2,0,0), turned by the engine's quarter turn about z to (0,-2,0),
    // then translated to (10,-2,0). Only the scale affects the radius: 1.5 * 2 = 3.
    kWorld.Update(NiBoundSphere(NiVector3(1, 0, 0), 1.5f), kT);
    EXPECT_NEAR(kWorld.m_kCenter.x, 10.0f, 1e-5f);
    EXPECT_NEAR(kWorld.m_kCenter.y, -2.0f, 1e-5f);
    EXPECT_NEAR(kWorld.m_kCenter.z, 0.0f, 1e-5f);
    EXPECT_EQ(kWorld.m_fRadius, 3.0f);
}

TEST(NiBoundSphereTest, TestIntersectOverTime)
{
    const NiBoundSphere kA(NiVector3(0, 0, 0), 1);
    const NiBoundSphere kB(NiVector3(10, 0, 0), 1);
    const NiVector3 kTowardB(2, 0, 0);
    const NiVector3 kTowardA(-2, 0, 0);
    // The gap of 10 - 2 = 8 closes at 4 per unit of time, so contact comes at exactly 2. At 1.9 a
    // gap of 0.4 remains, and at 2.0 mere touching counts as a hit.
    EXPECT_FALSE(NiBoundSphere::TestIntersect(1.9f, kA, kTowardB, kB, kTowardA));
    EXPECT_TRUE(NiBoundSphere::TestIntersect(2.0f, kA, kTowardB, kB, kTowardA));
    // Closest approach inside the interval: passing by at distance 1.5 touches (radii sum 2), at 3 it does not.
    EXPECT_TRUE(NiBoundSphere::TestIntersect(10.0f, kA, NiVector3::ZERO, NiBoundSphere(NiVector3(10, 1.5f, 0), 1),
                                             NiVector3(-4, 0, 0)));
    // The moving centre is nearest at time 2.5, when its x reaches 0.
    EXPECT_FALSE(NiBoundSphere::TestIntersect(10.0f, kA, NiVector3::ZERO, NiBoundSphere(NiVector3(10, 3, 0), 1),
                                              NiVector3(-4, 0, 0)));
    // Moving apart or standing still: only the starting overlap counts.
    EXPECT_FALSE(NiBoundSphere::TestIntersect(100.0f, kA, kTowardA, kB, kTowardB));
    EXPECT_FALSE(NiBoundSphere::TestIntersect(100.0f, kA, NiVector3::ZERO, kB, NiVector3::ZERO));
    // A zero-length interval still tests the start: centres 1.5 apart with radii summing to 2.
    EXPECT_TRUE(NiBoundSphere::TestIntersect(0.0f, kA, NiVector3::ZERO, NiBoundSphere(NiVector3(1.5f, 0, 0), 1),
                                             NiVector3::ZERO));
}

TEST(NiBoundSphereTest, StreamAndViewerString)
{
    const NiBoundSphere kBound(NiVector3(1, -2, 3.5f), 4.25f);
    NiMemStream kOut;
    ASSERT_TRUE(kBound.SaveBinary(kOut));
    ASSERT_EQ(kOut.GetSize(), 16u);
    NiMemStream kIn(kOut.GetData(), kOut.GetSize());
    NiBoundSphere kRead;
    ASSERT_TRUE(kRead.LoadBinary(kIn));
    EXPECT_EQ(kRead, kBound);
    // The first load used up all 16 bytes, so a second one must fail.
    EXPECT_FALSE(kRead.LoadBinary(kIn));

    // The caller owns the returned line and releases it with NiEngineFree.
    char* pcLine = kBound.GetViewerString("m_kBound");
    ASSERT_NE(pcLine, nullptr);
    EXPECT_STREQ(pcLine, "m_kBound = (1, -2, 3.5) , 4.25");
    NiEngineFree(pcLine);
}
