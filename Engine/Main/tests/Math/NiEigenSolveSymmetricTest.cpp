/*
 * Checks a symmetric 3x3 eigen solver that gives three eigenvalues and a matrix whose rows are the
 * matching unit eigenvectors. The known and random matrices go through one helper, which judges
 * the output by A * v = lambda * v, by the rows forming a rotation, and by Eigen's double
 * precision result. The diagonal and NaN inputs call the solver directly, since they test exact
 * output and the failure return.
 */
#include "NiEigenSolveSymmetric.h"
#include "NiMatrix3x3.h"

#include <Eigen/Eigenvalues>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace
{
// Takes the upper triangle row by row and mirrors it, so the matrix is symmetric for whatever six
// entries are given.
NiMatrix3x3 NiEigenTestSymmetric(float fA00, float fA01, float fA02, float fA11, float fA12, float fA22)
{
    return NiMatrix3x3(fA00, fA01, fA02, fA01, fA11, fA12, fA02, fA12, fA22);
}

// Checks the solver's output against the definition and against Eigen's solver in double precision.
void NiEigenTestCheck(const NiMatrix3x3& kA, float fTolerance)
{
    float afValues[3];
    NiMatrix3x3 kVectors;
    ASSERT_TRUE(NiEigenSolveSymmetric(kA, afValues, kVectors));

    Eigen::Matrix3d kE;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            kE(i, j) = kA.GetEntry(i, j);
    Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> kSolver(kE);
    ASSERT_EQ(kSolver.info(), Eigen::Success);
    // Makes the tolerance relative to the largest eigenvalue by magnitude, but never below the
    // plain tolerance, so the zero matrix still has a usable limit. For the tensor with entries
    // near 1200, 2e-5 becomes about 0.024.
    const double dScale = std::max(1.0, kSolver.eigenvalues().cwiseAbs().maxCoeff());

    // Eigen returns its eigenvalues in ascending order and this solver does not, so a copy is
    // sorted. afValues itself must keep its order, because entry i belongs to row i below.
    float afSorted[3] = {afValues[0], afValues[1], afValues[2]};
    std::sort(afSorted, afSorted + 3);
    for (int i = 0; i < 3; i++)
        EXPECT_NEAR(afSorted[i], kSolver.eigenvalues()(i), fTolerance * dScale) << "eigenvalue " << i;

    for (int i = 0; i < 3; i++)
    {
        const NiVector3 kV(kVectors.GetEntry(i, 0), kVectors.GetEntry(i, 1), kVectors.GetEntry(i, 2));
        EXPECT_NEAR(kV.Length(), 1.0f, 1e-5f) << "row " << i;
        const NiVector3 kAV = kA * kV;
        const NiVector3 kLV = afValues[i] * kV;
        EXPECT_LT((kAV - kLV).Length(), fTolerance * dScale) << "row " << i;
    }
    // The rows form a rotation: orthonormal with determinant +1.
    const NiMatrix3x3 kProduct = kVectors * kVectors.Transpose();
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            EXPECT_NEAR(kProduct.GetEntry(i, j), i == j ? 1.0f : 0.0f, 1e-5f);
    // For orthonormal rows the cross product of the first two is plus or minus the third, so the
    // dot product is near +1 or -1. The limit of 0.99 rejects a reflection, which the
    // orthonormality check alone would accept.
    const NiVector3 kCross =
        NiVector3::Cross(NiVector3(kVectors.GetEntry(0, 0), kVectors.GetEntry(0, 1), kVectors.GetEntry(0, 2)),
                         NiVector3(kVectors.GetEntry(1, 0), kVectors.GetEntry(1, 1), kVectors.GetEntry(1, 2)));
    EXPECT_GT(
        NiVector3::Dot(kCross, NiVector3(kVectors.GetEntry(2, 0), kVectors.GetEntry(2, 1), kVectors.GetEntry(2, 2))),
        0.99f);
}
} // namespace

TEST(NiEigenSolveSymmetricTest, DiagonalMatrixGivesItsDiagonalAndIdentity)
{
    float afValues[3];
    NiMatrix3x3 kVectors;
    NiMatrix3x3 kA;
    kA.MakeDiagonal(3.0f, -1.0f, 7.5f);
    ASSERT_TRUE(NiEigenSolveSymmetric(kA, afValues, kVectors));
    // Exact equality holds because a diagonal matrix has nothing to eliminate. The values keep the
    // input order 3, -1, 7.5, unsorted.
    EXPECT_EQ(afValues[0], 3.0f);
    EXPECT_EQ(afValues[1], -1.0f);
    EXPECT_EQ(afValues[2], 7.5f);
    EXPECT_EQ(kVectors, NiMatrix3x3::IDENTITY);
}

TEST(NiEigenSolveSymmetricTest, KnownMatrices)
{
    const NiMatrix3x3 akCases[] = {
        // Tridiagonal already (a02 = 0): no reflection.
        NiEigenTestSymmetric(2.0f, 1.0f, 0.0f, 2.0f, 1.0f, 2.0f),
        // One 2x2 block with the third axis apart, both orders of the diagonal.
        NiEigenTestSymmetric(1.0f, 2.0f, 0.0f, 5.0f, 0.0f, 3.0f),
        NiEigenTestSymmetric(5.0f, 0.0f, 0.0f, 1.0f, 2.0f, 3.0f),
        // Full matrices needing the reflection.
        NiEigenTestSymmetric(4.0f, 1.0f, 2.0f, 3.0f, 0.5f, 1.0f),
        NiEigenTestSymmetric(1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f),
        NiEigenTestSymmetric(-2.0f, 3.0f, -1.0f, 0.5f, 4.0f, 2.0f),
        // A repeated eigenvalue, and an inertia-like tensor with large entries.
        NiEigenTestSymmetric(2.0f, 0.0f, 1.0f, 3.0f, 0.0f, 2.0f),
        NiEigenTestSymmetric(1200.0f, -35.0f, 80.0f, 900.0f, 15.0f, 450.0f),
        // Zero matrix.
        NiEigenTestSymmetric(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f),
    };
    for (const NiMatrix3x3& kA : akCases)
    {
        SCOPED_TRACE(::testing::Message() << kA.GetEntry(0, 0) << "," << kA.GetEntry(0, 1) << "," << kA.GetEntry(0, 2));
        NiEigenTestCheck(kA, 2e-5f);
    }
}

TEST(NiEigenSolveSymmetricTest, RandomSymmetricMatricesAgreeWithEigen)
{
    std::mt19937 kRandom(1234);
    std::uniform_real_distribution<float> kDist(-10.0f, 10.0f);
    for (int i = 0; i < 300; i++)
    {
        const NiMatrix3x3 kA = NiEigenTestSymmetric(kDist(kRandom), kDist(kRandom), kDist(kRandom), kDist(kRandom),
                                                    kDist(kRandom), kDist(kRandom));
        SCOPED_TRACE(i);
        NiEigenTestCheck(kA, 2e-5f);
        // A failed ASSERT in the helper returns only from the helper, so the loop has to look for
        // failures itself. Stopping at the first one keeps a single bad matrix from being buried
        // under many reports.
        if (::testing::Test::HasFailure())
            break;
    }
}

TEST(NiEigenSolveSymmetricTest, NonFiniteInputStopsAfterTheIterationLimit)
{
    float afValues[3];
    NiMatrix3x3 kVectors;
    // Ordered comparisons with a NaN are false, so the solver must give up and return false
    // instead of iterating without end.
    const NiMatrix3x3 kA = NiEigenTestSymmetric(NAN, 1.0f, 2.0f, 1.0f, 3.0f, 4.0f);
    EXPECT_FALSE(NiEigenSolveSymmetric(kA, afValues, kVectors));
}
