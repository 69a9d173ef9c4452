/*
 * Checks the 3x3 matrix against Eigen, against hand-worked values, and by rebuilding: angles or an
 * axis taken out of a matrix must give the same matrix when put back. Small helpers copy a matrix
 * into Eigen's type and compare entry by entry. The engine's rotations turn the opposite way from
 * the standard right-handed ones, so a comparison with Eigen's rotations needs a transpose. The
 * tests share only a constant sample matrix.
 */
#include "NiMatrix3x3.h"
#include "NiEngineAlloc.h"
#include "NiMath.h"
#include "NiMemStream.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
// Copies by row and column index, so the result does not depend on how either type lays out its
// storage.
Eigen::Matrix3f NiMatrixTestToEigen(const NiMatrix3x3& kM)
{
    Eigen::Matrix3f kE;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            kE(i, j) = kM.GetEntry(i, j);
    return kE;
}

void NiMatrixTestExpectNear(const NiMatrix3x3& kA, const NiMatrix3x3& kB, float fTolerance)
{
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            EXPECT_NEAR(kA.GetEntry(i, j), kB.GetEntry(i, j), fTolerance) << "entry " << i << "," << j;
}

void NiMatrixTestExpectNear(const NiVector3& kA, const NiVector3& kB, float fTolerance)
{
    EXPECT_NEAR(kA.x, kB.x, fTolerance);
    EXPECT_NEAR(kA.y, kB.y, fTolerance);
    EXPECT_NEAR(kA.z, kB.z, fTolerance);
}

// Not symmetric, so a swapped row and column shows up in the products, and well away from singular
// with a determinant of 63.25.
const NiMatrix3x3 kNiMatrixTestSample(2.0f, -1.0f, 0.5f, 3.0f, 4.0f, -2.0f, 0.25f, 1.5f, 5.0f);
} // namespace

TEST(NiMatrix3x3Test, AxisRotationsFollowTheEngineSigns)
{
    NiMatrix3x3 kX, kY, kZ;
    kX.MakeXRotation(NI_HALF_PI);
    // A standard quarter turn about x takes +y to +z; here it goes to -z. The y and z rotations
    // below are reversed in the same way.
    NiMatrixTestExpectNear(kX * NiVector3::UNIT_Y, NiVector3(0.0f, 0.0f, -1.0f), 1e-6f);
    kY.MakeYRotation(NI_HALF_PI);
    NiMatrixTestExpectNear(kY * NiVector3::UNIT_Z, NiVector3(-1.0f, 0.0f, 0.0f), 1e-6f);
    kZ.MakeZRotation(NI_HALF_PI);
    NiMatrixTestExpectNear(kZ * NiVector3::UNIT_X, NiVector3(0.0f, -1.0f, 0.0f), 1e-6f);

    // MakeRotation about a coordinate axis agrees with the axis makers.
    const float fAngle = 0.7f;
    NiMatrix3x3 kAxis, kExpected;
    kAxis.MakeRotation(fAngle, NiVector3::UNIT_X);
    kExpected.MakeXRotation(fAngle);
    NiMatrixTestExpectNear(kAxis, kExpected, 1e-6f);
    kAxis.MakeRotation(fAngle, 0.0f, 1.0f, 0.0f);
    kExpected.MakeYRotation(fAngle);
    NiMatrixTestExpectNear(kAxis, kExpected, 1e-6f);
    kAxis.MakeRotation(fAngle, NiVector3::UNIT_Z);
    kExpected.MakeZRotation(fAngle);
    NiMatrixTestExpectNear(kAxis, kExpected, 1e-6f);
}

TEST(NiMatrix3x3Test, ProductsAgreeWithEigen)
{
    const NiMatrix3x3 kA = kNiMatrixTestSample;
    NiMatrix3x3 kB;
    kB.FromEulerAnglesXYZ(0.3f, -1.1f, 2.0f);
    const NiVector3 kV(0.5f, -2.0f, 3.0f);
    const Eigen::Matrix3f kEA = NiMatrixTestToEigen(kA);
    const Eigen::Matrix3f kEB = NiMatrixTestToEigen(kB);
    const Eigen::Vector3f kEV(kV.x, kV.y, kV.z);

    // Taking a Matrix3f parameter makes Eigen evaluate each lazy product or sum into a real matrix
    // before its entries are read.
    auto ExpectEigen = [](const NiMatrix3x3& kM, const Eigen::Matrix3f& kE)
    {
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                EXPECT_NEAR(kM.GetEntry(i, j), kE(i, j), 1e-5f);
    };
    ExpectEigen(kA * kB, kEA * kEB);
    ExpectEigen(kA.TransposeTimes(kB), kEA.transpose() * kEB);
    ExpectEigen(kA.Transpose(), kEA.transpose());
    ExpectEigen(kA * 2.0f, kEA * 2.0f);
    ExpectEigen(kA + kB, kEA + kEB);
    ExpectEigen(kA - kB, kEA - kEB);

    const NiVector3 kColumn = kA * kV;
    const Eigen::Vector3f kEColumn = kEA * kEV;
    NiMatrixTestExpectNear(kColumn, NiVector3(kEColumn.x(), kEColumn.y(), kEColumn.z()), 1e-5f);
    // A vector on the left acts as a row, and v * A equals transpose(A) * v, which is how Eigen
    // computes the reference.
    const NiVector3 kRow = kV * kA;
    const Eigen::Vector3f kERow = kEA.transpose() * kEV;
    NiMatrixTestExpectNear(kRow, NiVector3(kERow.x(), kERow.y(), kERow.z()), 1e-5f);
}

TEST(NiMatrix3x3Test, MakersAndColumns)
{
    NiMatrix3x3 kM;
    kM.MakeDiagonal(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(kM, NiMatrix3x3(1, 0, 0, 0, 2, 0, 0, 0, 3));
    // The vectors become columns while the constructor takes rows, so (1,2,3) ends up as the first
    // entry of each row.
    kM.SetColumns(NiVector3(1, 2, 3), NiVector3(4, 5, 6), NiVector3(7, 8, 9));
    EXPECT_EQ(kM, NiMatrix3x3(1, 4, 7, 2, 5, 8, 3, 6, 9));
    EXPECT_EQ(kM.GetColumn(1), NiVector3(4, 5, 6));
    kM.MakeIdentity();
    EXPECT_EQ(kM, NiMatrix3x3::IDENTITY);
    EXPECT_NE(kM, NiMatrix3x3::ZERO);
}

TEST(NiMatrix3x3Test, EulerAnglesRoundTrip)
{
    // The middle angle stays inside plus or minus a quarter turn (about 1.5708) and the outer ones
    // inside a half turn. Beyond those ranges another triple describes the same rotation, and the
    // input could not be expected back.
    const float afAngles[][3] = {{0.3f, 0.2f, -0.4f}, {-2.5f, 1.2f, 3.0f}, {1.0f, -1.5f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    for (const auto& afIn : afAngles)
    {
        NiMatrix3x3 kM;
        kM.FromEulerAnglesXYZ(afIn[0], afIn[1], afIn[2]);
        float fX, fY, fZ;
        EXPECT_TRUE(kM.ToEulerAnglesXYZ(fX, fY, fZ));
        EXPECT_NEAR(fX, afIn[0], 1e-4f);
        // The tolerance is looser because the sine is nearly flat close to a quarter turn. At -1.5
        // its slope is about 0.07, so an angle recovered from it carries roughly 14 times the
        // error of the sine.
        EXPECT_NEAR(fY, afIn[1], 1e-3f);
        EXPECT_NEAR(fZ, afIn[2], 1e-4f);
        // Each engine axis rotation is the transpose of the standard one, so the product is the transpose of
        // the standard rotations composed in reverse order.
        const Eigen::Matrix3f kE = (Eigen::AngleAxisf(afIn[2], Eigen::Vector3f::UnitZ()) *
                                    Eigen::AngleAxisf(afIn[1], Eigen::Vector3f::UnitY()) *
                                    Eigen::AngleAxisf(afIn[0], Eigen::Vector3f::UnitX()))
                                       .toRotationMatrix()
                                       .transpose();
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                EXPECT_NEAR(kM.GetEntry(i, j), kE(i, j), 1e-5f);
    }
}

TEST(NiMatrix3x3Test, EulerAnglesAtGimbalLockReportNotUnique)
{
    for (const float fY : {NI_HALF_PI, -NI_HALF_PI})
    {
        NiMatrix3x3 kM;
        // With the middle angle at a quarter turn, the x and z rotations act about the same line
        // and only their combination can be recovered. The false result reports this; z is then
        // set to 0 and x carries the whole turn.
        kM.FromEulerAnglesXYZ(0.4f, fY, 0.0f);
        // fZ starts at 5 so that the check for 0 proves it was written.
        float fX, fOutY, fZ = 5.0f;
        EXPECT_FALSE(kM.ToEulerAnglesXYZ(fX, fOutY, fZ));
        EXPECT_EQ(fOutY, fY);
        EXPECT_EQ(fZ, 0.0f);
        // The angles returned rebuild the same matrix.
        NiMatrix3x3 kRebuilt;
        kRebuilt.FromEulerAnglesXYZ(fX, fOutY, fZ);
        NiMatrixTestExpectNear(kRebuilt, kM, 1e-4f);
    }
}

TEST(NiMatrix3x3Test, ExtractAngleAndAxis)
{
    struct Case
    {
        float fAngle;
        NiVector3 kAxis;
    };
    const float fR = 1.0f / std::sqrt(3.0f);
    const float fH = 1.0f / std::sqrt(2.0f);
    // The axes are unit length, as in 0.36 + 0.64 = 1. In a half turn the matrix is symmetric, so
    // the differences between mirrored entries, which give the axis at other angles, vanish and
    // the axis has to come from the remaining entries.
    const Case akCases[] = {
        {0.8f, NiVector3(0.0f, 0.6f, 0.8f)},
        {2.0f, NiVector3(fR, -fR, fR)},
        // Half turns: the axis signs come from the fixed-point test, including the case where y alone is negative.
        {NI_PI, NiVector3(fH, fH, 0.0f)},
        {NI_PI, NiVector3(fH, -fH, 0.0f)},
        {NI_PI, NiVector3(fR, fR, -fR)},
        {NI_PI, NiVector3(fR, -fR, fR)},
        {NI_PI, NiVector3(fR, -fR, -fR)},
        {NI_PI, NiVector3(0.0f, 0.0f, 1.0f)},
    };
    for (const Case& kCase : akCases)
    {
        NiMatrix3x3 kM;
        kM.MakeRotation(kCase.fAngle, kCase.kAxis);
        float fAngle, fX, fY, fZ;
        kM.ExtractAngleAndAxis(fAngle, fX, fY, fZ);
        // The cosine is flat near a half turn: an error of 1e-7 there already moves the angle by
        // about 4.5e-4, hence the wide tolerance.
        EXPECT_NEAR(fAngle, kCase.fAngle, 2e-3f);
        // The axis is defined up to sign for a half turn; the rebuilt matrix must match.
        NiMatrix3x3 kRebuilt;
        kRebuilt.MakeRotation(fAngle, fX, fY, fZ);
        NiMatrixTestExpectNear(kRebuilt, kM, 2e-3f);
        EXPECT_NEAR(NiVector3(fX, fY, fZ).Length(), 1.0f, 1e-4f);
    }

    float fAngle, fX, fY, fZ;
    // No turn means no defined axis, so the result is angle 0 with the x axis, which is still a
    // unit vector.
    NiMatrix3x3::IDENTITY.ExtractAngleAndAxis(fAngle, fX, fY, fZ);
    EXPECT_EQ(fAngle, 0.0f);
    EXPECT_EQ(NiVector3(fX, fY, fZ), NiVector3::UNIT_X);
}

TEST(NiMatrix3x3Test, InverseAndNearSingularMatrices)
{
    NiMatrix3x3 kInverse;
    ASSERT_TRUE(kNiMatrixTestSample.Inverse(kInverse));
    NiMatrixTestExpectNear(kNiMatrixTestSample * kInverse, NiMatrix3x3::IDENTITY, 1e-5f);
    const Eigen::Matrix3f kE = NiMatrixTestToEigen(kNiMatrixTestSample).inverse();
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            EXPECT_NEAR(kInverse.GetEntry(i, j), kE(i, j), 1e-6f);
    // The by-value form must give exactly the same entries as the form with an out parameter.
    EXPECT_EQ(kNiMatrixTestSample.Inverse(), kInverse);

    // Determinant 1e-7: refused, the out matrix keeps the undivided adjugate, the by-value form gives zeros.
    NiMatrix3x3 kSingular;
    kSingular.MakeDiagonal(1e-7f, 1.0f, 1.0f);
    NiMatrix3x3 kAdjugate;
    EXPECT_FALSE(kSingular.Inverse(kAdjugate));
    // Each adjugate diagonal entry is the product of the other two diagonal values: 1 * 1, then
    // 1e-7 * 1 twice. The tolerance has to be far below 1e-7 or those small entries would go
    // unchecked.
    NiMatrixTestExpectNear(kAdjugate, NiMatrix3x3(1, 0, 0, 0, 1e-7f, 0, 0, 0, 1e-7f), 1e-12f);
    EXPECT_EQ(kSingular.Inverse(), NiMatrix3x3::ZERO);

    // Just above the threshold still inverts.
    kSingular.MakeDiagonal(2e-6f, 1.0f, 1.0f);
    EXPECT_TRUE(kSingular.Inverse(kAdjugate));
    // The determinant is 2e-6, so the first entry is 1 / 2e-6 = 500000.
    EXPECT_NEAR(kAdjugate.GetEntry(0, 0), 5e5f, 1.0f);
}

TEST(NiMatrix3x3Test, SaveSnapsTinyEntriesInPlaceAndKeepsNegativeZero)
{
    // Not const, because saving also writes the snapped values back into the matrix. The entries
    // straddle the limit: 1e-8 and smaller magnitudes become +0, 2e-8 stays, and an existing -0
    // keeps its sign.
    NiMatrix3x3 kM(1e-9f, -0.0f, 0.5f, -1e-9f, 1.0f, 2e-8f, 0.0f, -3.0f, 1e-8f);
    NiMemStream kOut;
    ASSERT_TRUE(kM.SaveBinary(kOut));
    ASSERT_EQ(kOut.GetSize(), 36u);

    float afStored[9];
    // Reads the nine stored floats directly, so the bytes written are checked without relying on
    // LoadBinary.
    std::memcpy(afStored, kOut.GetData(), sizeof(afStored));
    const float afExpected[9] = {0.0f, -0.0f, 0.5f, 0.0f, 1.0f, 2e-8f, 0.0f, -3.0f, 0.0f};
    for (int i = 0; i < 9; i++)
    {
        EXPECT_EQ(afStored[i], afExpected[i]) << i;
        EXPECT_EQ(std::signbit(afStored[i]), std::signbit(afExpected[i])) << i;
        // Index i maps to row i / 3 and column i % 3, so 5 is row 1, column 2. The sign bit is
        // needed because 0 and -0 compare equal.
        EXPECT_EQ(std::signbit(kM.GetEntry(i / 3, i % 3)), std::signbit(afExpected[i])) << i;
    }
    EXPECT_EQ(kM, NiMatrix3x3(afExpected[0], afExpected[1], afExpected[2], afExpected[3], afExpected[4], afExpected[5],
                              afExpected[6], afExpected[7], afExpected[8]));

    NiMemStream kIn(kOut.GetData(), kOut.GetSize());
    NiMatrix3x3 kRead;
    ASSERT_TRUE(kRead.LoadBinary(kIn));
    EXPECT_EQ(kRead, kM);
    // All 36 bytes were read by the first load, so nothing is left for another matrix.
    EXPECT_FALSE(kRead.LoadBinary(kIn));
}

TEST(NiMatrix3x3Test, ViewerString)
{
    char* pcLine = NiMatrix3x3(1, 2, 3, 4, 5, 6, 7, 8, -9.5f).GetViewerString("m_kRotate");
    ASSERT_NE(pcLine, nullptr);
    // Rows are printed in nested brackets, and whole numbers appear without decimals.
    EXPECT_STREQ(pcLine, "m_kRotate = ((1,2,3),(4,5,6),(7,8,-9.5))");
    NiEngineFree(pcLine);
}
