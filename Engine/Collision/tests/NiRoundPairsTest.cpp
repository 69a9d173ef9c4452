// Sphere, capsule, half-space and union pair routines and their triangle forms, through the dispatchers.
#include "CollisionPairFixtures.h"
#include "NiCollisionLibrary.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Contact = PairContact;

Contact Find(float fTime, const NiCollisionVolume& kA, const NiVector3& kVA, const NiCollisionVolume& kB,
             const NiVector3& kVB, bool bNormals = true)
{
    return FindPair(fTime, kA, kVA, kB, kVB, bNormals);
}

Contact FindTri(float fTime, const NiCollisionVolume& kA, const NiVector3& kVA, const NiVector3 akV[3],
                const NiVector3& kVT, bool bNormals = true)
{
    return FindTriangle(fTime, kA, kVA, akV, kVT, bNormals);
}

NiHalfSpaceVolume HalfSpace(const NiVector3& kPoint, const NiVector3& kNormal)
{
    return NiHalfSpaceVolume(kPoint, kNormal);
}
} // namespace

TEST(NiRoundPairsTest, SpheresMeetingHeadOn)
{
    const NiSphereVolume kA(NiVector3::ZERO, 1.0f);
    const NiSphereVolume kB({3, 0, 0}, 1.0f);
    const NiVector3 kVB(-2, 0, 0);
    EXPECT_TRUE(NiVolumeTest(1.0f, &kA, &NiVector3::ZERO, &kB, &kVB));
    const Contact kContact = Find(1.0f, kA, NiVector3::ZERO, kB, kVB);
    ASSERT_TRUE(kContact.bFound);
    EXPECT_FLOAT_EQ(kContact.fTime, 0.5f);
    EXPECT_TRUE(VectorNear(kContact.kPoint, NiVector3(1, 0, 0), 1e-6f));
    EXPECT_EQ(kContact.kNormalA, NiVector3::UNIT_X);
    EXPECT_EQ(kContact.kNormalB, -NiVector3::UNIT_X);

    EXPECT_FALSE(NiVolumeTest(0.4f, &kA, &NiVector3::ZERO, &kB, &kVB));
    EXPECT_FALSE(Find(0.4f, kA, NiVector3::ZERO, kB, kVB).bFound);
    // Closest approach within the interval but too far apart.
    const NiSphereVolume kAside({3, 2.5f, 0}, 1.0f);
    EXPECT_FALSE(NiVolumeTest(2.0f, &kA, &NiVector3::ZERO, &kAside, &kVB));
    EXPECT_FALSE(Find(2.0f, kA, NiVector3::ZERO, kAside, kVB).bFound);
}

TEST(NiRoundPairsTest, OverlappingSpheres)
{
    const NiSphereVolume kA(NiVector3::ZERO, 1.0f);
    const NiSphereVolume kB({1, 0, 0}, 1.0f);
    // Approaching: the middle of the centres.
    Contact kContact = Find(1.0f, kA, NiVector3::UNIT_X, kB, NiVector3::ZERO);
    ASSERT_TRUE(kContact.bFound);
    EXPECT_EQ(kContact.fTime, 0.0f);
    EXPECT_TRUE(VectorNear(kContact.kPoint, NiVector3(0.5f, 0, 0), 1e-6f));
    EXPECT_EQ(kContact.kNormalA, NiVector3::UNIT_X);

    // Moving apart with equal speeds: both normals are written even unasked; the point lies on B.
    kContact = Find(1.0f, kA, -NiVector3::UNIT_X, kB, NiVector3::UNIT_X, false);
    ASSERT_TRUE(kContact.bFound);
    EXPECT_EQ(kContact.fTime, 0.0f);
    EXPECT_EQ(kContact.kNormalA, NiVector3::UNIT_X);
    EXPECT_EQ(kContact.kNormalB, -NiVector3::UNIT_X);
    EXPECT_TRUE(VectorNear(kContact.kPoint, NiVector3::ZERO, 1e-6f));

    // Coincident centres approaching: normal (1, 0, 0).
    kContact = Find(1.0f, kA, NiVector3::UNIT_Y, kA, NiVector3::ZERO);
    ASSERT_TRUE(kContact.bFound);
    EXPECT_EQ(kContact.kNormalA, NiVector3::UNIT_X);
}

TEST(NiRoundPairsTest, UnionsReportTheChildThatAnswered)
{
    NiUnionVolume kUnion;
    kUnion.AddChild(new NiSphereVolume({-10, 0, 0}, 1.0f));
    kUnion.AddChild(new NiSphereVolume({3, 0, 0}, 1.0f));
    const NiSphereVolume kB({0, 0, 0}, 1.0f);
    const NiVector3 kVU(-2, 0, 0);
    EXPECT_TRUE(NiVolumeTest(1.0f, &kUnion, &kVU, &kB, &NiVector3::ZERO));
    EXPECT_EQ(kUnion.GetHitChildIndex(), 1);
    kUnion.SetHitChildIndex(5);
    // From the other side of the dispatcher: B first, its normal in the first output.
    const Contact kContact = Find(1.0f, kB, NiVector3::ZERO, kUnion, kVU);
    ASSERT_TRUE(kContact.bFound);
    EXPECT_EQ(kUnion.GetHitChildIndex(), 1);
    EXPECT_FLOAT_EQ(kContact.fTime, 0.5f);
    EXPECT_EQ(kContact.kNormalA, NiVector3::UNIT_X);
    // No child answers: false and the index stays.
    kUnion.SetHitChildIndex(5);
    EXPECT_FALSE(NiVolumeTest(0.1f, &kUnion, &kVU, &kB, &NiVector3::ZERO));
    EXPECT_EQ(kUnion.GetHitChildIndex(), 5);

    // Union against union: the first pair in order sets both indices.
    NiUnionVolume kOther;
    kOther.AddChild(new NiSphereVolume({50, 0, 0}, 1.0f));
    kOther.AddChild(new NiSphereVolume({-10, 1.5f, 0}, 1.0f));
    EXPECT_TRUE(NiVolumeTest(0.0f, &kUnion, &NiVector3::ZERO, &kOther, &NiVector3::ZERO));
    EXPECT_EQ(kUnion.GetHitChildIndex(), 0);
    EXPECT_EQ(kOther.GetHitChildIndex(), 1);

    // Against a triangle.
    const NiVector3 akTri[3] = {NiVector3(2.5f, -1, -1), NiVector3(2.5f, 1, -1), NiVector3(2.5f, 0, 1)};
    EXPECT_TRUE(NiVolumeTriTest(0.0f, &kUnion, &NiVector3::ZERO, &akTri[0], &akTri[1], &akTri[2], &NiVector3::ZERO));
    EXPECT_EQ(kUnion.GetHitChildIndex(), 1);
    EXPECT_TRUE(FindTri(0.0f, kUnion, NiVector3::ZERO, akTri, NiVector3::ZERO).bFound);
}

TEST(NiRoundPairsTest, HalfSpaceAgainstSphereBoxAndCapsule)
{
    const NiHalfSpaceVolume kGround = HalfSpace(NiVector3::ZERO, NiVector3::UNIT_Y);
    const NiSphereVolume kBall({0, -3, 0}, 1.0f);
    const NiVector3 kUp(0, 4, 0);
    for (bool bNormals : {true, false})
    {
        const Contact kContact = Find(1.0f, kGround, NiVector3::ZERO, kBall, kUp, bNormals);
        ASSERT_TRUE(kContact.bFound);
        EXPECT_FLOAT_EQ(kContact.fTime, 0.5f);
        EXPECT_TRUE(VectorNear(kContact.kPoint, NiVector3::ZERO, 1e-6f));
        EXPECT_EQ(kContact.kNormalA, bNormals ? -NiVector3::UNIT_Y : NiVector3(7, 7, 7));
    }
    EXPECT_TRUE(NiVolumeTest(1.0f, &kBall, &kUp, &kGround, &NiVector3::ZERO));
    EXPECT_FALSE(NiVolumeTest(0.4f, &kBall, &kUp, &kGround, &NiVector3::ZERO));
    // Sphere first: its own normal first, the half-space's (-n) second.
    Contact kContact = Find(1.0f, kBall, kUp, kGround, NiVector3::ZERO);
    EXPECT_EQ(kContact.kNormalA, NiVector3::UNIT_Y);
    EXPECT_EQ(kContact.kNormalB, -NiVector3::UNIT_Y);

    // A box turned about z rising into the plane: its lowest corner reaches it first; the box's normal is n.
    const float fH = std::sqrt(0.5f);
    const NiBoxVolume kBox =
        MakeBox({0, -4, 0}, {1, 1, 1}, {NiVector3(fH, fH, 0), NiVector3(-fH, fH, 0), NiVector3::UNIT_Z});
    kContact = Find(1.0f, kGround, NiVector3::ZERO, kBox, kUp);
    ASSERT_TRUE(kContact.bFound);
    EXPECT_NEAR(kContact.fTime, (4.0f - 2.0f * fH) / 4.0f, 1e-6f);
    EXPECT_TRUE(VectorNear(kContact.kPoint, NiVector3(0, 0, 0), 1e-5f)); // the z axis lies in the plane: edge middle
    EXPECT_EQ(kContact.kNormalA, -NiVector3::UNIT_Y);
    EXPECT_EQ(kContact.kNormalB, NiVector3::UNIT_Y);
    EXPECT_FALSE(NiVolumeTest(0.5f, &kGround, &NiVector3::ZERO, &kBox, &kUp));

    // A capsule crossing the plane: time 0 at the crossing point.
    const NiCapsuleVolume kPole = MakeCapsule({1, -1, 0}, {1, 3, 0}, 0.2f);
    kContact = Find(1.0f, kGround, NiVector3::ZERO, kPole, NiVector3::ZERO);
    ASSERT_TRUE(kContact.bFound);
    EXPECT_EQ(kContact.fTime, 0.0f);
    EXPECT_TRUE(VectorNear(kContact.kPoint, NiVector3(1, 0, 0), 1e-6f));
    // A lying capsule rising: its middle reaches the plane; a tilted one its upper end.
    const NiCapsuleVolume kLying = MakeCapsule({-1, -2, 0}, {1, -2, 0}, 0.5f);
    kContact = Find(1.0f, kGround, NiVector3::ZERO, kLying, kUp);
    ASSERT_TRUE(kContact.bFound);
    EXPECT_FLOAT_EQ(kContact.fTime, 1.5f / 4.0f);
    EXPECT_TRUE(VectorNear(kContact.kPoint, NiVector3(0, 0, 0), 1e-6f));
    const NiCapsuleVolume kTilted = MakeCapsule({-1, -3, 0}, {1, -2, 0}, 0.5f);
    kContact = Find(1.0f, kGround, NiVector3::ZERO, kTilted, kUp);
    ASSERT_TRUE(kContact.bFound);
    EXPECT_FLOAT_EQ(kContact.fTime, 1.5f / 4.0f);
    EXPECT_TRUE(VectorNear(kContact.kPoint, NiVector3(1, 0, 0), 1e-6f));
    EXPECT_FALSE(NiVolumeTest(0.3f, &kGround, &NiVector3::ZERO, &kTilted, &kUp));
    // One end within reach: the sphere of that end.
    const NiCapsuleVolume kReaching = MakeCapsule({-1, -0.5f, 0}, {1, -5, 0}, 1.0f);
    kContact = Find(1.0f, kGround, NiVector3::ZERO, kReaching, NiVector3::ZERO);
    ASSERT_TRUE(kContact.bFound);
    EXPECT_TRUE(VectorNear(kContact.kPoint, NiVector3(-1, 0, 0), 1e-6f));
}

TEST(NiRoundPairsTest, HalfSpacesAgainstEachOther)
{
    const NiHalfSpaceVolume kAbove = HalfSpace({0, 1, 0}, NiVector3::UNIT_Y);      // y >= 1
    const NiHalfSpaceVolume kBelow = HalfSpace({0, 0.5f, 0}, -NiVector3::UNIT_Y);  // y <= 0.5
    const NiHalfSpaceVolume kBelowHigh = HalfSpace({0, 3, 0}, -NiVector3::UNIT_Y); // y <= 3
    const NiHalfSpaceVolume kSideways = HalfSpace({2, 0, 0}, NiVector3::UNIT_X);   // x >= 2
    EXPECT_FALSE(NiVolumeTest(1.0f, &kAbove, &NiVector3::ZERO, &kBelow, &NiVector3::ZERO));
    EXPECT_TRUE(NiVolumeTest(1.0f, &kAbove, &NiVector3::ZERO, &kBelow, &NiVector3::UNIT_Y));
    EXPECT_FALSE(NiVolumeTest(0.4f, &kAbove, &NiVector3::ZERO, &kBelow, &NiVector3::UNIT_Y));

    Contact kContact = Find(1.0f, kAbove, NiVector3::ZERO, kBelow, NiVector3::UNIT_Y);
    ASSERT_TRUE(kContact.bFound);
    EXPECT_FLOAT_EQ(kContact.fTime, 0.5f);
    EXPECT_TRUE(VectorNear(kContact.kPoint, NiVector3(0, 1, 0), 1e-6f));

    // Opposite and overlapping: time 0 and a point inside the slab 1 <= y <= 3.
    kContact = Find(1.0f, kAbove, NiVector3::ZERO, kBelowHigh, NiVector3::ZERO);
    ASSERT_TRUE(kContact.bFound);
    EXPECT_EQ(kContact.fTime, 0.0f);
    EXPECT_TRUE(VectorNear(kContact.kPoint, NiVector3(0, 2, 0), 1e-6f));
    EXPECT_EQ(kContact.kNormalA, -NiVector3::UNIT_Y);
    EXPECT_EQ(kContact.kNormalB, NiVector3::UNIT_Y);

    // Not parallel: the point of the common line nearest the origin; normals -nA, -nB.
    kContact = Find(1.0f, kAbove, NiVector3::ZERO, kSideways, NiVector3::ZERO);
    ASSERT_TRUE(kContact.bFound);
    EXPECT_TRUE(VectorNear(kContact.kPoint, NiVector3(2, 1, 0), 1e-6f));
    EXPECT_EQ(kContact.kNormalB, -NiVector3::UNIT_X);
    // Parallel, facing the same way: a finite point on the inner plane.
    const NiHalfSpaceVolume kHigher = HalfSpace({0, 4, 0}, NiVector3::UNIT_Y);
    kContact = Find(1.0f, kAbove, NiVector3::ZERO, kHigher, NiVector3::ZERO);
    ASSERT_TRUE(kContact.bFound);
    EXPECT_TRUE(VectorNear(kContact.kPoint, NiVector3(0, 4, 0), 1e-6f));
}

TEST(NiRoundPairsTest, HalfSpaceAgainstTriangles)
{
    const NiHalfSpaceVolume kGround = HalfSpace(NiVector3::ZERO, NiVector3::UNIT_Y);
    // Distances -3, -2, -2 rising at 4: the first of the tied vertices, at half time.
    const NiVector3 akLow[3] = {NiVector3(0, -3, 0), NiVector3(1, -2, 0), NiVector3(0, -2, 1)};
    const NiVector3 kUp(0, 4, 0);
    Contact kContact = FindTri(1.0f, kGround, NiVector3::ZERO, akLow, kUp);
    ASSERT_TRUE(kContact.bFound);
    EXPECT_FLOAT_EQ(kContact.fTime, 0.5f);
    EXPECT_TRUE(VectorNear(kContact.kPoint, NiVector3(1, 0, 0), 1e-6f));
    EXPECT_EQ(kContact.kNormalA, -NiVector3::UNIT_Y);
    EXPECT_EQ(kContact.kNormalB, NiVector3::UNIT_Y);
    EXPECT_TRUE(NiVolumeTriTest(1.0f, &kGround, &NiVector3::ZERO, &akLow[0], &akLow[1], &akLow[2], &kUp));
    EXPECT_FALSE(NiVolumeTriTest(0.4f, &kGround, &NiVector3::ZERO, &akLow[0], &akLow[1], &akLow[2], &kUp));
    EXPECT_FALSE(FindTri(1.0f, kGround, kUp, akLow, NiVector3::ZERO).bFound);
    // A vertex inside already: the first such vertex at time 0.
    const NiVector3 akIn[3] = {NiVector3(0, -3, 0), NiVector3(1, 2, 0), NiVector3(0, 1, 1)};
    kContact = FindTri(1.0f, kGround, NiVector3::ZERO, akIn, NiVector3::ZERO);
    ASSERT_TRUE(kContact.bFound);
    EXPECT_EQ(kContact.fTime, 0.0f);
    EXPECT_EQ(kContact.kPoint, akIn[1]);
}

TEST(NiRoundPairsTest, SpheresAndCapsulesAgainstTriangles)
{
    // A triangle in z = 0 (normal +z) under a ball falling at 4.
    const NiVector3 akFloor[3] = {NiVector3(-2, -2, 0), NiVector3(2, -2, 0), NiVector3(0, 2, 0)};
    const NiSphereVolume kBall({0, 0, 3}, 1.0f);
    const NiVector3 kDown(0, 0, -4);
    EXPECT_TRUE(NiVolumeTriTest(1.0f, &kBall, &kDown, &akFloor[0], &akFloor[1], &akFloor[2], &NiVector3::ZERO));
    EXPECT_FALSE(NiVolumeTriTest(0.4f, &kBall, &kDown, &akFloor[0], &akFloor[1], &akFloor[2], &NiVector3::ZERO));
    // Moving away from the plane: the plane-side check rejects it.
    EXPECT_FALSE(
        NiVolumeTriTest(1.0f, &kBall, &NiVector3::ZERO, &akFloor[0], &akFloor[1], &akFloor[2], &NiVector3::ZERO));
    Contact kContact = FindTri(1.0f, kBall, kDown, akFloor, NiVector3::ZERO);
    ASSERT_TRUE(kContact.bFound);
    EXPECT_NEAR(kContact.fTime, 0.5f, 1e-3f);
    EXPECT_TRUE(VectorNear(kContact.kPoint, NiVector3::ZERO, 1e-5f));
    EXPECT_TRUE(VectorNear(kContact.kNormalA, -NiVector3::UNIT_Z, 1e-6f));
    EXPECT_TRUE(VectorNear(kContact.kNormalB, NiVector3::UNIT_Z, 1e-6f));
    // The triangle rising instead: the point moves with it.
    kContact = FindTri(1.0f, kBall, NiVector3::ZERO, akFloor, NiVector3(0, 0, 4));
    ASSERT_TRUE(kContact.bFound);
    EXPECT_TRUE(VectorNear(kContact.kPoint, NiVector3(0, 0, 2), 1e-3f));
    EXPECT_FALSE(FindTri(1.0f, kBall, NiVector3(0, 0, 4), akFloor, NiVector3::ZERO).bFound);

    // Touching at the start: the closest point on the triangle.
    const NiSphereVolume kResting({1, 0, 1}, 1.0f);
    kContact = FindTri(1.0f, kResting, NiVector3::ZERO, akFloor, NiVector3::ZERO);
    ASSERT_TRUE(kContact.bFound);
    EXPECT_EQ(kContact.fTime, 0.0f);
    EXPECT_TRUE(VectorNear(kContact.kPoint, NiVector3(1, 0, 0), 1e-6f));

    // A capsule lying above, falling: its core must come within its radius.
    const NiCapsuleVolume kBar = MakeCapsule({-1, 0, 2}, {1, 0, 2}, 0.5f);
    EXPECT_TRUE(NiVolumeTriTest(1.0f, &kBar, &kDown, &akFloor[0], &akFloor[1], &akFloor[2], &NiVector3::ZERO));
    EXPECT_FALSE(NiVolumeTriTest(0.3f, &kBar, &kDown, &akFloor[0], &akFloor[1], &akFloor[2], &NiVector3::ZERO));
    EXPECT_FALSE(
        NiVolumeTriTest(1.0f, &kBar, &NiVector3::ZERO, &akFloor[0], &akFloor[1], &akFloor[2], &NiVector3::ZERO));
    kContact = FindTri(1.0f, kBar, kDown, akFloor, NiVector3::ZERO);
    ASSERT_TRUE(kContact.bFound);
    EXPECT_NEAR(kContact.fTime, 1.5f / 4.0f, 1e-3f);
    EXPECT_NEAR(kContact.kPoint.z, 0.0f, 1e-5f);
    EXPECT_TRUE(VectorNear(kContact.kNormalA, -NiVector3::UNIT_Z, 1e-6f));
    // A pole through the triangle: overlapping at the start.
    const NiCapsuleVolume kPole = MakeCapsule({0, 0, -2}, {0, 0, 2}, 0.1f);
    kContact = FindTri(1.0f, kPole, NiVector3::ZERO, akFloor, NiVector3::ZERO);
    ASSERT_TRUE(kContact.bFound);
    EXPECT_EQ(kContact.fTime, 0.0f);
    EXPECT_TRUE(VectorNear(kContact.kPoint, NiVector3::ZERO, 1e-5f));
}
