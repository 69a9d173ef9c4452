// The moving box-triangle test and its first contact.
#include "CollisionPairFixtures.h"
#include "NiCollisionLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace
{
// The box's normal is A's, the triangle's B's.
using Contact = PairContact;

Contact FindTri(float fTime, const NiBoxVolume& kBox, const NiVector3& kVB, const NiVector3 akV[3],
                const NiVector3& kVT, bool bNormals = true)
{
    return FindTriangle(fTime, kBox, kVB, akV, kVT, bNormals);
}

bool TestTri(float fTime, const NiBoxVolume& kBox, const NiVector3& kVB, const NiVector3 akV[3], const NiVector3& kVT)
{
    return NiVolumeTriTest(fTime, &kBox, &kVB, &akV[0], &akV[1], &akV[2], &kVT);
}

// A large triangle in z = 0, normal +z.
const NiVector3 FLOOR[3] = {NiVector3(-20, -20, 0), NiVector3(20, -20, 0), NiVector3(0, 20, 0)};
} // namespace

// Random moving pairs: whenever the box and the triangle overlap at one of 400 sampled times (in double, with a
// hair of slack), the test says true; the find agrees with the test; swapping two vertices changes no answer.
TEST(NiBoxTrianglePairTest, TestAgreesWithATimeSampledOracle)
{
    std::mt19937 kRandom(114);
    std::uniform_real_distribution<float> kExtent(0.1f, 1.5f);
    int iSampledContacts = 0, iTrue = 0;
    for (int n = 0; n < 3000; n++)
    {
        const NiBoxVolume kBox =
            MakeBox(RandomVector(kRandom, -1, 1), NiVector3(kExtent(kRandom), kExtent(kRandom), kExtent(kRandom)),
                    RandomAxes(kRandom));
        const NiVector3 kOffset = RandomVector(kRandom, -5, 5);
        const NiVector3 akV[3] = {kOffset + RandomVector(kRandom, -2, 2), kOffset + RandomVector(kRandom, -2, 2),
                                  kOffset + RandomVector(kRandom, -2, 2)};
        const NiVector3 kVB = RandomVector(kRandom, -3, 3);
        const NiVector3 kVT = kOffset * -1.0f + RandomVector(kRandom, -3, 3);
        const float fTime = 1.0f;
        const bool bTest = TestTri(fTime, kBox, kVB, akV, kVT);
        iTrue += bTest;
        EXPECT_EQ(FindTri(fTime, kBox, kVB, akV, kVT).bFound, bTest) << "pair " << n;
        const NiVector3 akSwapped[3] = {akV[1], akV[0], akV[2]};
        EXPECT_EQ(TestTri(fTime, kBox, kVB, akSwapped, kVT), bTest) << "pair " << n;

        bool bSampled = false;
        for (int s = 0; s <= 400 && !bSampled; s++)
        {
            const double fT = fTime * s / 400.0;
            const Vec3d akAt[3] = {Vec3d(akV[0]) + Vec3d(kVT) * fT, Vec3d(akV[1]) + Vec3d(kVT) * fT,
                                   Vec3d(akV[2]) + Vec3d(kVT) * fT};
            bSampled = BoxTriangleOverlapOracle(kBox.GetBox(), Vec3d(kBox.GetCenter()) + Vec3d(kVB) * fT, akAt, -1e-4);
        }
        iSampledContacts += bSampled;
        EXPECT_TRUE(!bSampled || bTest) << "pair " << n;
    }
    EXPECT_GT(iSampledContacts, 300);
    EXPECT_LT(iTrue, 2900);
}

TEST(NiBoxTrianglePairTest, OverlapAtTheStart)
{
    const NiBoxVolume kBox = MakeBox({1, 2, 0.5f}, ONE);
    const Contact kContact = FindTri(1.0f, kBox, NiVector3::UNIT_X, FLOOR, NiVector3::ZERO);
    ASSERT_TRUE(kContact.bFound);
    EXPECT_EQ(kContact.fTime, 0.0f);
    const NiVector3 kCentroid(0.0f, -20.0f / 3.0f, 0.0f);
    EXPECT_TRUE(VectorNear(kContact.kPoint, (kCentroid + kBox.GetCenter()) * 0.5f, 1e-5f));
    EXPECT_EQ(kContact.kNormalB, NiVector3::UNIT_Z);
    EXPECT_EQ(kContact.kNormalA, -NiVector3::UNIT_Z);
}

// A turned box falling onto the floor: its lowest corner at the moment it reaches the plane; an upright box
// ties the triangle normal with its own bottom face and the earlier axis (the normal) keeps the contact: the
// middle of the bottom face.
TEST(NiBoxTrianglePairTest, FallingBoxesMeetTheFloorWithTheirLowestFeature)
{
    std::mt19937 kRandom(3);
    const std::array<NiVector3, 3> akTurned = RandomAxes(kRandom);
    const NiVector3 kExtent(0.5f, 1.0f, 1.5f);
    const NiBoxVolume kTurned = MakeBox({1, 1, 5}, kExtent, akTurned);
    const NiVector3 kDown(0, 0, -4);
    float fReach = 0.0f;
    NiVector3 kLowest = kTurned.GetCenter();
    for (int k = 0; k < 3; k++)
    {
        const float fE = (&kExtent.x)[k];
        fReach += fE * std::fabs(akTurned[k].z);
        kLowest += akTurned[k] * (akTurned[k].z > 0.0f ? -fE : fE);
    }
    const float fExpected = (5.0f - fReach) / 4.0f;
    Contact kContact = FindTri(2.0f, kTurned, kDown, FLOOR, NiVector3::ZERO);
    ASSERT_TRUE(kContact.bFound);
    EXPECT_NEAR(kContact.fTime, fExpected, 1e-5f);
    EXPECT_TRUE(VectorNear(kContact.kPoint, kLowest + kDown * fExpected, 1e-4f));
    EXPECT_NEAR(kContact.kPoint.z, 0.0f, 1e-4f);
    EXPECT_TRUE(TestTri(2.0f, kTurned, kDown, FLOOR, NiVector3::ZERO));
    EXPECT_FALSE(TestTri(0.9f * fExpected, kTurned, kDown, FLOOR, NiVector3::ZERO));
    // The floor rising instead: the same moment, the corner where the box stands.
    kContact = FindTri(2.0f, kTurned, NiVector3::ZERO, FLOOR, kDown * -1.0f);
    ASSERT_TRUE(kContact.bFound);
    EXPECT_NEAR(kContact.fTime, fExpected, 1e-5f);
    EXPECT_TRUE(VectorNear(kContact.kPoint, kLowest, 1e-4f));

    const NiBoxVolume kUpright = MakeBox({1, 1, 3}, ONE);
    kContact = FindTri(1.0f, kUpright, kDown, FLOOR, NiVector3::ZERO);
    ASSERT_TRUE(kContact.bFound);
    EXPECT_FLOAT_EQ(kContact.fTime, 0.5f);
    EXPECT_TRUE(VectorNear(kContact.kPoint, NiVector3(1, 1, 0), 1e-6f));
}

// A small triangle's vertex coming at a box face: the vertex at the contact time.
TEST(NiBoxTrianglePairTest, TriangleVertexHitsABoxFace)
{
    const NiBoxVolume kBox = MakeBox(NiVector3::ZERO, ONE);
    const NiVector3 akDart[3] = {NiVector3(3, 0.2f, 0.3f), NiVector3(4, 0.5f, 0.3f), NiVector3(4, -0.5f, 0.3f)};
    const Contact kContact = FindTri(1.0f, kBox, NiVector3::ZERO, akDart, NiVector3(-4, 0, 0));
    ASSERT_TRUE(kContact.bFound);
    EXPECT_FLOAT_EQ(kContact.fTime, 0.5f);
    EXPECT_TRUE(VectorNear(kContact.kPoint, NiVector3(1, 0.2f, 0.3f), 1e-6f));
    // Missing the box while passing its face plane: false.
    const NiVector3 akWide[3] = {NiVector3(3, 2.2f, 0.3f), NiVector3(4, 2.5f, 0.3f), NiVector3(4, 3.5f, 0.3f)};
    EXPECT_FALSE(FindTri(1.0f, kBox, NiVector3::ZERO, akWide, NiVector3(-8, 0, 0)).bFound);
    EXPECT_FALSE(TestTri(1.0f, kBox, NiVector3::ZERO, akWide, NiVector3(-8, 0, 0)));
}

// A box standing on an edge (turned about x) comes down across a triangle's top edge (along y): the point
// where the two edges cross.
TEST(NiBoxTrianglePairTest, BoxEdgeMeetsTriangleEdge)
{
    const float fH = std::sqrt(0.5f);
    const NiBoxVolume kBox = MakeBox({0, 0, 3}, ONE, {NiVector3::UNIT_X, NiVector3(0, fH, fH), NiVector3(0, -fH, fH)});
    const NiVector3 akWall[3] = {NiVector3(0, -5, -1), NiVector3(0, 5, -1), NiVector3(0, 0, -10)};
    const Contact kContact = FindTri(1.0f, kBox, NiVector3(0, 0, -4), akWall, NiVector3::ZERO);
    ASSERT_TRUE(kContact.bFound);
    EXPECT_NEAR(kContact.fTime, (4.0f - 2.0f * fH) / 4.0f, 1e-5f);
    EXPECT_TRUE(VectorNear(kContact.kPoint, NiVector3(0, 0, -1), 1e-4f));
    EXPECT_TRUE(VectorNear(kContact.kNormalB, NiVector3(-1, 0, 0), 1e-6f));
}

// Swapped vertices flip the normals but keep time and point; a degenerate triangle gives zero normals.
TEST(NiBoxTrianglePairTest, VertexOrderAndDegenerateTriangles)
{
    const NiBoxVolume kBox = MakeBox({1, 1, 3}, ONE);
    const NiVector3 kDown(0, 0, -4);
    const NiVector3 akSwapped[3] = {FLOOR[1], FLOOR[0], FLOOR[2]};
    const Contact kA = FindTri(1.0f, kBox, kDown, FLOOR, NiVector3::ZERO);
    const Contact kB = FindTri(1.0f, kBox, kDown, akSwapped, NiVector3::ZERO);
    ASSERT_TRUE(kA.bFound && kB.bFound);
    EXPECT_EQ(kA.fTime, kB.fTime);
    EXPECT_TRUE(VectorNear(kA.kPoint, kB.kPoint, 1e-6f));
    EXPECT_EQ(kA.kNormalB, -kB.kNormalB);

    const NiVector3 akLine[3] = {NiVector3(-2, 0, 0), NiVector3(0, 0, 0), NiVector3(2, 0, 0)};
    const Contact kDegenerate = FindTri(1.0f, MakeBox({0, 0, 0.5f}, ONE), NiVector3::ZERO, akLine, NiVector3::ZERO);
    ASSERT_TRUE(kDegenerate.bFound);
    EXPECT_EQ(kDegenerate.kNormalB, NiVector3::ZERO);
    EXPECT_EQ(kDegenerate.kNormalA, NiVector3::ZERO);
    // Without normals nothing is written to them.
    const Contact kNoNormals = FindTri(1.0f, kBox, kDown, FLOOR, NiVector3::ZERO, false);
    EXPECT_EQ(kNoNormals.kNormalA, NiVector3(7, 7, 7));
}
