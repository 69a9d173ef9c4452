/*
 * Checks how the collision library picks a routine for a pair of volume kinds, when its tables are
 * filled and emptied, and the helpers that fit spheres and boxes and solve for eigenvectors.
 * Dispatch is observed through recording functions placed in the tables, which note their
 * arguments in s_kRecord. The tables are shared by the whole process, so the fixture empties them
 * before a test and puts the real routines back afterwards; the table test, which has no fixture,
 * relies on that.
 */
#include "NiCollisionLibrary.h"
#include "NiBoxVolume.h"
#include "NiCollisionData.h"
#include "NiCollisionPairs.h"
#include "NiEigenSolveSymmetric.h"
#include "NiMatrix3x3.h"
#include "NiObjectStream.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace
{
// What the recording cells saw.
struct CallRecord
{
    // Staying at 0 tells an empty cell from a routine that ran and answered false.
    int iCalls = 0;
    const NiCollisionVolume* pkFirst = nullptr;
    const NiVector3* pkFirstVelocity = nullptr;
};
// The tables hold plain function pointers, which carry no state, so the recorders report through
// this global. SetUp resets it.
CallRecord s_kRecord;

bool RecordingTest(float, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA, const NiCollisionVolume*,
                   const NiVector3*)
{
    s_kRecord.iCalls++;
    s_kRecord.pkFirst = pkA;
    s_kRecord.pkFirstVelocity = pkVelocityA;
    return true;
}

// Writes the first volume's normal as (kind of the first volume, 0, 0) and the second's as (kind of the second).
bool RecordingFind(float, const NiCollisionVolume* pkA, const NiVector3* pkVelocityA, const NiCollisionVolume* pkB,
                   const NiVector3*, float* pfTime, NiVector3* pkPoint, bool bNormals, NiVector3* pkNormalA,
                   NiVector3* pkNormalB)
{
    s_kRecord.iCalls++;
    s_kRecord.pkFirst = pkA;
    s_kRecord.pkFirstVelocity = pkVelocityA;
    *pfTime = 0.5f;
    *pkPoint = NiVector3::ZERO;
    // Written only on request. The kind in x, 0 for a sphere and 5 for a half-space, later shows
    // which volume a normal belongs to.
    if (bNormals)
    {
        *pkNormalA = NiVector3(static_cast<float>(pkA->GetKind()), 0, 0);
        *pkNormalB = NiVector3(static_cast<float>(pkB->GetKind()), 0, 0);
    }
    return true;
}

bool RecordingTriTest(float, const NiCollisionVolume* pkA, const NiVector3*, const NiVector3*, const NiVector3*,
                      const NiVector3*, const NiVector3*)
{
    s_kRecord.iCalls++;
    s_kRecord.pkFirst = pkA;
    return true;
}

} // namespace

// Pair tables are indexed by two kinds and triangle tables by one, hence the two setters outside
// the inner loop.
void EmptyAllCells()
{
    for (std::int32_t a = 0; a < NiCollisionLibrary::KIND_COUNT; a++)
    {
        for (std::int32_t b = 0; b < NiCollisionLibrary::KIND_COUNT; b++)
        {
            NiCollisionLibrary::SetTestRoutine(a, b, nullptr);
            NiCollisionLibrary::SetFindRoutine(a, b, nullptr);
        }
        NiCollisionLibrary::SetTriTestRoutine(a, nullptr);
        NiCollisionLibrary::SetTriFindRoutine(a, nullptr);
    }
}

// Starts from empty tables, installs recording cells for one test and puts the library's routines back
// afterwards.
class NiCollisionLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        s_kRecord = CallRecord();
        EmptyAllCells();
    }
    void TearDown() override
    {
        // Emptying comes first because InstallRoutines has no routine for some cells; a recorder
        // left in one of those would survive into later tests.
        EmptyAllCells();
        NiCollisionPairs::InstallRoutines();
    }
};

TEST_F(NiCollisionLibraryTest, DispatchersSwapThePairIntoTheFilledCell)
{
    const NiSphereVolume kSphere;
    const NiBoxVolume kBox;
    const NiHalfSpaceVolume kHalf;
    const NiVector3 kVSphere(1, 0, 0), kVBox(0, 1, 0);

    // Empty cells answer false.
    EXPECT_FALSE(NiVolumeTest(1.0f, &kSphere, &kVSphere, &kBox, &kVBox));
    EXPECT_EQ(s_kRecord.iCalls, 0);

    // Only (box, sphere) is filled, while the call passes (sphere, box). The dispatcher has to use
    // the mirrored cell and exchange the volumes together with their velocities.
    NiCollisionLibrary::SetTestRoutine(NiCollisionVolume::BOX_BV, NiCollisionVolume::SPHERE_BV, &RecordingTest);
    EXPECT_TRUE(NiVolumeTest(1.0f, &kSphere, &kVSphere, &kBox, &kVBox));
    EXPECT_EQ(s_kRecord.pkFirst, &kBox);
    EXPECT_EQ(s_kRecord.pkFirstVelocity, &kVBox);

    // (sphere, half-space) reaches the (half-space, sphere) cell; the normals come back in the caller's order.
    NiCollisionLibrary::SetFindRoutine(NiCollisionVolume::HALFSPACE_BV, NiCollisionVolume::SPHERE_BV, &RecordingFind);
    float fTime = 0.0f;
    NiVector3 kPoint, kNormalA, kNormalB;
    EXPECT_TRUE(NiVolumeFind(1.0f, &kSphere, &kVSphere, &kHalf, &kVBox, &fTime, &kPoint, true, &kNormalA, &kNormalB));
    EXPECT_EQ(s_kRecord.pkFirst, &kHalf);
    // The recorder wrote 5 for its first volume, the half-space, and 0 for the sphere. The caller
    // passed the sphere first, so normal A must be 0 and normal B must be 5.
    EXPECT_EQ(kNormalA, NiVector3(0, 0, 0));
    EXPECT_EQ(kNormalB, NiVector3(5, 0, 0));
    EXPECT_EQ(fTime, 0.5f);

    // The test and find tables are separate: (4, 3) may be filled in one and not in the other.
    NiCollisionLibrary::SetFindRoutine(NiCollisionVolume::UNION_BV, NiCollisionVolume::RETIRED_BV, &RecordingFind);
    EXPECT_EQ(NiCollisionLibrary::GetTestRoutine(4, 3), nullptr);
    EXPECT_EQ(NiCollisionLibrary::GetFindRoutine(4, 3), &RecordingFind);
    // Kind codes outside the table, 6 above and -1 below, give null instead of an out-of-bounds
    // read.
    EXPECT_EQ(NiCollisionLibrary::GetFindRoutine(6, 0), nullptr);
    EXPECT_EQ(NiCollisionLibrary::GetTestRoutine(-1, 0), nullptr);

    NiCollisionLibrary::SetTriTestRoutine(NiCollisionVolume::BOX_BV, &RecordingTriTest);
    const NiVector3 kV0(0, 0, 0), kV1(1, 0, 0), kV2(0, 1, 0);
    EXPECT_TRUE(NiVolumeTriTest(1.0f, &kBox, &kVBox, &kV0, &kV1, &kV2, &kVSphere));
    EXPECT_EQ(s_kRecord.pkFirst, &kBox);
    EXPECT_FALSE(NiVolumeTriTest(1.0f, &kSphere, &kVBox, &kV0, &kV1, &kV2, &kVSphere));
    // The box has a triangle test cell but no find cell, so this call answers false.
    EXPECT_FALSE(NiVolumeTriFind(1.0f, &kBox, &kVBox, &kV0, &kV1, &kV2, &kVSphere, &fTime, &kPoint, false, &kNormalA,
                                 &kNormalB));
}

TEST_F(NiCollisionLibraryTest, InitAndShutdownRunOnce)
{
    // The test environment has already started the library. This test stops it and must leave it
    // running again.
    ASSERT_TRUE(NiCollisionLibrary::IsInitialized());
    EXPECT_NE(NiObjectStream::GetClassFactory("NiCollisionData"), nullptr);
    NiCollisionLibrary::Register(); // a second registration adds nothing
    NiCollisionLibrary::Init();     // a second start-up keeps the tables
    // The recorder serves as a marker: a second Init that refilled the tables would replace it
    // with SphereSphereTest.
    NiCollisionLibrary::SetTestRoutine(0, 0, &RecordingTest);
    NiCollisionLibrary::Init();
    EXPECT_EQ(NiCollisionLibrary::GetTestRoutine(0, 0), &RecordingTest);

    NiCollisionLibrary::Shutdown();
    NiCollisionLibrary::Shutdown();
    EXPECT_FALSE(NiCollisionLibrary::IsInitialized());
    EXPECT_EQ(NiObjectStream::GetClassFactory("NiCollisionData"), nullptr);
    EXPECT_EQ(NiCollisionLibrary::GetLoader(0), nullptr);
    const NiSphereVolume kSphere;
    // The marker would have answered true, so false shows that Shutdown emptied the cell.
    EXPECT_FALSE(NiVolumeTest(1.0f, &kSphere, &NiVector3::ZERO, &kSphere, &NiVector3::ZERO));
    // After a shutdown, Init is no longer a repeat and has to install the real routines again.
    NiCollisionLibrary::Init();
    EXPECT_EQ(NiCollisionLibrary::GetTestRoutine(0, 0), &NiCollisionPairs::SphereSphereTest);
    // Kind 3 keeps a loader, although its own row in the pair tables is empty.
    EXPECT_NE(NiCollisionLibrary::GetLoader(3), nullptr);
}

// Start-up fills exactly the cells of the pair tables that have routines; the others stay empty.
TEST(NiCollisionTablesTest, StartUpFillsTheCellsOfEveryPair)
{
    using namespace NiCollisionPairs;
    using L = NiCollisionLibrary;
    // Rows are the kind of the first volume and columns that of the second: sphere, box, capsule,
    // retired, union, half-space. A null cell is either served by its mirror, as (0, 1) by (1, 0),
    // or has no routine in either order, as (0, 3).
    const L::TestFunction aapfnTest[6][6] = {
        {&SphereSphereTest, nullptr, nullptr, nullptr, nullptr, nullptr},
        {&BoxSphereTest, &BoxBoxTest, &BoxCapsuleTest, nullptr, nullptr, nullptr},
        {&CapsuleSphereTest, nullptr, &CapsuleCapsuleTest, nullptr, nullptr, nullptr},
        {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {&UnionVolumeTest, &UnionVolumeTest, &UnionVolumeTest, nullptr, &UnionUnionTest, &UnionVolumeTest},
        {&HalfSpaceSphereTest, &HalfSpaceBoxTest, &HalfSpaceCapsuleTest, nullptr, nullptr, &HalfSpaceHalfSpaceTest}};
    // Filled like the test table except for (4, 3), which has a find routine but no test routine.
    const L::FindFunction aapfnFind[6][6] = {
        {&SphereSphereFind, nullptr, nullptr, nullptr, nullptr, nullptr},
        {&BoxSphereFind, &BoxBoxFind, &BoxCapsuleFind, nullptr, nullptr, nullptr},
        {&CapsuleSphereFind, nullptr, &CapsuleCapsuleFind, nullptr, nullptr, nullptr},
        {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {&UnionVolumeFind, &UnionVolumeFind, &UnionVolumeFind, &UnionVolumeFind, &UnionUnionFind, &UnionVolumeFind},
        {&HalfSpaceSphereFind, &HalfSpaceBoxFind, &HalfSpaceCapsuleFind, nullptr, nullptr, &HalfSpaceHalfSpaceFind}};
    const L::TriTestFunction apfnTriTest[6] = {&SphereTriTest, &BoxTriTest,   &CapsuleTriTest,
                                               nullptr,        &UnionTriTest, &HalfSpaceTriTest};
    const L::TriFindFunction apfnTriFind[6] = {&SphereTriFind, &BoxTriFind,   &CapsuleTriFind,
                                               nullptr,        &UnionTriFind, &HalfSpaceTriFind};
    for (std::int32_t a = 0; a < 6; a++)
    {
        for (std::int32_t b = 0; b < 6; b++)
        {
            EXPECT_EQ(L::GetTestRoutine(a, b), aapfnTest[a][b]) << a << "," << b;
            EXPECT_EQ(L::GetFindRoutine(a, b), aapfnFind[a][b]) << a << "," << b;
        }
        EXPECT_EQ(L::GetTriTestRoutine(a), apfnTriTest[a]) << a;
        EXPECT_EQ(L::GetTriFindRoutine(a), apfnTriFind[a]) << a;
    }
}

TEST(NiCollisionUtilityTest, SpheresFromBounds)
{
    const NiVector3 kCenter(1, 2, 3);
    // Returns one shared sphere that the next call overwrites: radius 2 becomes 5 through the same
    // pointer. Copy the values if they must outlast another call, and do not delete the result.
    NiCollisionVolume* pkShared = NiCollisionVolume::SphereFromBound(2.0f, &kCenter);
    EXPECT_EQ(NiCollisionVolume::SphereFromBound(5.0f, &kCenter), pkShared);
    EXPECT_EQ(static_cast<NiSphereVolume*>(pkShared)->m_fRadius, 5.0f);
    // This variant allocates, so the caller owns the result.
    std::unique_ptr<NiCollisionVolume> pkOwn(NiCollisionVolume::NewSphereFromBound(2.0f, &kCenter));
    EXPECT_TRUE(pkOwn->IsEqual(NiSphereVolume(kCenter, 2.0f)));
    EXPECT_NE(pkOwn.get(), pkShared);
}

TEST(NiCollisionUtilityTest, BoxesFitPointSets)
{
    EXPECT_EQ(NiCollisionVolume::NewBoxFromPoints(0, &NiVector3::ZERO), nullptr);
    EXPECT_EQ(NiCollisionVolume::NewBoxFromPoints(3, nullptr), nullptr);

    // A flat rectangle: identity axes, half extents (w/2, h/2, 0.1), its centre.
    const NiVector3 akRect[] = {NiVector3(1, 2, 0), NiVector3(5, 2, 0), NiVector3(5, 4, 0), NiVector3(1, 4, 0)};
    // x runs from 1 to 5 and y from 2 to 4, giving half extents 2 and 1 and the centre (3, 3, 0).
    // The flat direction still gets a thickness of 0.1.
    std::unique_ptr<NiCollisionVolume> pkFlat(NiCollisionVolume::NewBoxFromPoints(4, akRect));
    ASSERT_NE(pkFlat, nullptr);
    const auto& kFlat = static_cast<const NiBoxVolume&>(*pkFlat);
    EXPECT_EQ(kFlat.GetAxis(0), NiVector3::UNIT_X);
    EXPECT_EQ(kFlat.GetAxis(2), NiVector3::UNIT_Z);
    EXPECT_EQ(kFlat.GetExtent(0), 2.0f);
    EXPECT_EQ(kFlat.GetExtent(1), 1.0f);
    EXPECT_EQ(kFlat.GetExtent(2), 0.1f);
    EXPECT_EQ(kFlat.GetCenter(), NiVector3(3, 3, 0));

    // A tilted line: one axis along it with half its length, the others 0.
    const NiVector3 akLine[] = {NiVector3(0, 0, 0), NiVector3(1, 2, 2), NiVector3(2, 4, 4), NiVector3(3, 6, 6)};
    // The end points are sqrt(9 + 36 + 36) = 9 apart, so the half length is 4.5.
    std::unique_ptr<NiCollisionVolume> pkLine(NiCollisionVolume::NewBoxFromPoints(4, akLine));
    const auto& kLine = static_cast<const NiBoxVolume&>(*pkLine);
    // The test does not assume which axis runs along the line, so it looks for the longest one.
    int iLong = 0;
    for (int k = 0; k < 3; k++)
        if (kLine.GetExtent(k) > kLine.GetExtent(iLong))
            iLong = k;
    EXPECT_NEAR(kLine.GetExtent(iLong), 4.5f, 1e-4f);
    for (int k = 0; k < 3; k++)
    {
        if (k != iLong)
        {
            EXPECT_NEAR(kLine.GetExtent(k), 0.0f, 1e-4f);
        }
    }

    // Random clouds lie inside their box.
    std::mt19937 kRng(3);
    std::uniform_real_distribution<float> kDist(-10.0f, 10.0f);
    for (int iCloud = 0; iCloud < 20; iCloud++)
    {
        std::vector<NiVector3> kPoints;
        NiMatrix3x3 kTurn;
        kTurn.FromEulerAnglesXYZ(kDist(kRng) * 0.3f, kDist(kRng) * 0.3f, kDist(kRng) * 0.3f);
        for (int i = 0; i < 50; i++)
            kPoints.push_back(kTurn * NiVector3(kDist(kRng), kDist(kRng) * 0.3f, kDist(kRng) * 0.1f) +
                              NiVector3(5, -3, 2));
        std::unique_ptr<NiCollisionVolume> pkBox(
            NiCollisionVolume::NewBoxFromPoints(static_cast<std::uint16_t>(kPoints.size()), kPoints.data()));
        const auto& kBox = static_cast<const NiBoxVolume&>(*pkBox);
        // A point is inside if its offset from the centre, projected on each axis, stays within
        // the half extent. The slack for float rounding grows with the extent: for 10 it is
        // 1.1e-4.
        for (const NiVector3& kP : kPoints)
            for (int k = 0; k < 3; k++)
                EXPECT_LE(std::fabs(NiVector3::Dot(kP - kBox.GetCenter(), kBox.GetAxis(k))),
                          kBox.GetExtent(k) + 1e-5f * (1.0f + kBox.GetExtent(k)));
    }
}

TEST(NiCollisionUtilityTest, EigenSolveGivesARightHandedFrameOfEigenvectors)
{
    std::mt19937 kRng(9);
    std::uniform_real_distribution<float> kDist(-5.0f, 5.0f);
    for (int iCase = 0; iCase < 50; iCase++)
    {
        const float a = kDist(kRng), b = kDist(kRng), c = kDist(kRng), d = kDist(kRng), e = kDist(kRng),
                    f = kDist(kRng);
        // Six values are enough: b, c and e appear twice, which makes the matrix symmetric.
        const NiMatrix3x3 kA(a, b, c, b, d, e, c, e, f);
        float afValues[3];
        NiMatrix3x3 kVectors;
        ASSERT_TRUE(NiEigenSolveSymmetric(kA, afValues, kVectors));
        Eigen::Matrix3d kRef;
        kRef << a, b, c, b, d, e, c, e, f;
        const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> kSolver(kRef);
        std::vector<double> kExpected(kSolver.eigenvalues().data(), kSolver.eigenvalues().data() + 3);
        std::vector<double> kGot(afValues, afValues + 3);
        // Eigen returns its values in increasing order. Only the copy is sorted, because
        // afValues[k] must stay paired with row k of kVectors.
        std::sort(kGot.begin(), kGot.end());
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(kGot[k], kExpected[k], 1e-4 * (1.0 + std::fabs(kExpected[k])));
        NiVector3 akRow[3];
        for (int k = 0; k < 3; k++)
        {
            // The eigenvectors are the rows of kVectors, not its columns.
            akRow[k] = NiVector3(kVectors.GetEntry(k, 0), kVectors.GetEntry(k, 1), kVectors.GetEntry(k, 2));
            const NiVector3 kAv = kA * akRow[k];
            EXPECT_NEAR((kAv - akRow[k] * afValues[k]).Length(), 0.0f, 1e-4f * (1.0f + std::fabs(afValues[k])));
            EXPECT_NEAR(akRow[k].Length(), 1.0f, 1e-5f);
        }
        EXPECT_NEAR(NiVector3::Dot(akRow[0], akRow[1]), 0.0f, 1e-5f);
        // The triple product is 1 for a right-handed frame and -1 for a left-handed one. With unit
        // rows and the first two perpendicular, it also pins down the third.
        EXPECT_NEAR(NiVector3::Dot(NiVector3::Cross(akRow[0], akRow[1]), akRow[2]), 1.0f, 1e-5f);
    }
}
