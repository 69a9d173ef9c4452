/*
 * Exercises quaternion arithmetic, conversion from matrices and to angle-axis form, interpolation,
 * normalization and streaming. Expected values come from Eigen, from half-angle formulas or from
 * hand calculation. Exact comparisons are used where the floats work out exactly, and tolerances
 * where trigonometry or the fast approximate normalization is involved. Components are given in w,
 * x, y, z order throughout.
 */
#include "NiQuat.h"
#include "NiEngineAlloc.h"
#include "NiMath.h"
#include "NiMatrix3x3.h"
#include "NiMemStream.h"

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
void NiQuatTestExpectNear(const NiQuat& kA, const NiQuat& kB, float fTolerance)
{
    EXPECT_NEAR(kA.w, kB.w, fTolerance);
    EXPECT_NEAR(kA.x, kB.x, fTolerance);
    EXPECT_NEAR(kA.y, kB.y, fTolerance);
    EXPECT_NEAR(kA.z, kB.z, fTolerance);
}

// Builds (cos(a/2), sin(a/2) * axis). The axis must already have unit length, otherwise the result
// is not a unit quaternion.
NiQuat NiQuatTestFromAxis(float fAngle, float fX, float fY, float fZ)
{
    const float fS = std::sin(0.5f * fAngle);
    return NiQuat(std::cos(0.5f * fAngle), fS * fX, fS * fY, fS * fZ);
}

float NiQuatTestLength(const NiQuat& kQ)
{
    return std::sqrt(NiQuat::Dot(kQ, kQ));
}
} // namespace

TEST(NiQuatTest, ArithmeticAndHamiltonProductAgreeWithEigen)
{
    const NiQuat kP(0.5f, -1.0f, 2.0f, 0.25f);
    const NiQuat kQ(1.5f, 0.5f, -0.75f, 3.0f);
    // The w part, for example, is 0.5*1.5 + 1*0.5 + 2*0.75 - 0.25*3 = 2. Swapping the operands
    // would change the vector part.
    const NiQuat kPQ = kP * kQ;
    const Eigen::Quaternionf kE =
        Eigen::Quaternionf(kP.w, kP.x, kP.y, kP.z) * Eigen::Quaternionf(kQ.w, kQ.x, kQ.y, kQ.z);
    NiQuatTestExpectNear(kPQ, NiQuat(kE.w(), kE.x(), kE.y(), kE.z()), 1e-5f);

    EXPECT_EQ(kP + kQ, NiQuat(2.0f, -0.5f, 1.25f, 3.25f));
    EXPECT_EQ(kP - kQ, NiQuat(-1.0f, -1.5f, 2.75f, -2.75f));
    EXPECT_EQ(-kP, NiQuat(-0.5f, 1.0f, -2.0f, -0.25f));
    EXPECT_EQ(kP * 2.0f, 2.0f * kP);
    EXPECT_EQ(kP.Conjugate(), NiQuat(0.5f, 1.0f, -2.0f, -0.25f));
    // These products and their sum, -0.5, are exactly representable, so no tolerance is needed.
    EXPECT_EQ(NiQuat::Dot(kP, kQ), 0.75f - 0.5f - 1.5f + 0.75f);
    // Any single differing component makes the quaternions differ.
    EXPECT_NE(kP, NiQuat(0.5f, -1.0f, 2.0f, 0.5f));
    EXPECT_NE(kP, NiQuat(0.0f, -1.0f, 2.0f, 0.25f));
    EXPECT_FALSE(kP != NiQuat(0.5f, -1.0f, 2.0f, 0.25f));
}

TEST(NiQuatTest, FromRotationCoversEveryBranch)
{
    NiQuat kQ;
    kQ.FromRotation(NiMatrix3x3::IDENTITY);
    EXPECT_EQ(kQ, NiQuat(1.0f, 0.0f, 0.0f, 0.0f));

    NiMatrix3x3 kM;
    kM.MakeRotation(0.8f, 0.0f, 0.6f, 0.8f);
    kQ.FromRotation(kM);
    // With half angle 0.4, cos is 0.92106 and sin is 0.38942, which gives 0.38942 * 0.6 = 0.23365
    // for y. The minus signs show that MakeRotation turns the opposite way to the usual quaternion
    // convention.
    NiQuatTestExpectNear(kQ, NiQuat(0.92106f, 0.0f, -0.23365f, -0.31153f), 1e-5f);

    // Trace <= 0 picks the largest diagonal entry: half turns about each axis and a generic large angle.
    struct Case
    {
        float fAngle;
        NiVector3 kAxis;
    };
    const float fR = 1.0f / std::sqrt(3.0f);
    const Case akCases[] = {{NI_PI, NiVector3::UNIT_X},
                            {NI_PI, NiVector3::UNIT_Y},
                            {NI_PI, NiVector3::UNIT_Z},
                            {2.6f, NiVector3(fR, -fR, fR)},
                            {3.0f, NiVector3(0.0f, 0.6f, -0.8f)}};
    // The trace is 1 + 2 cos(angle), so 2.6 radians gives about -0.71 and 3.0 about -0.98; both
    // reach the branches for a trace of zero or less.
    for (const Case& kCase : akCases)
    {
        kM.MakeRotation(kCase.fAngle, kCase.kAxis);
        kQ.FromRotation(kM);
        // The axis is negated to match the rotation direction of MakeRotation.
        NiQuat kExpected = NiQuatTestFromAxis(kCase.fAngle, -kCase.kAxis.x, -kCase.kAxis.y, -kCase.kAxis.z);
        // q and -q describe the same rotation, and near a half turn w is close to 0, so either
        // sign may come back. Flipping the expected value into the same hemisphere lets the
        // components be compared.
        if (NiQuat::Dot(kQ, kExpected) < 0.0f)
            kExpected = -kExpected;
        NiQuatTestExpectNear(kQ, kExpected, 1e-5f);
    }
}

TEST(NiQuatTest, ToAngleAxisReadsTheHalfAngleForm)
{
    float fAngle;
    NiVector3 kAxis;
    NiQuatTestFromAxis(1.2f, 0.0f, 0.6f, 0.8f).ToAngleAxis(fAngle, kAxis);
    EXPECT_NEAR(fAngle, 1.2f, 1e-5f);
    EXPECT_NEAR(kAxis.y, 0.6f, 1e-5f);
    EXPECT_NEAR(kAxis.z, 0.8f, 1e-5f);

    // The length of the vector part decides whether an axis exists: 0.0001 is treated as no
    // rotation and gives a zero axis, while 0.01 in the next case still yields one.
    NiQuat(0.99999f, 0.0001f, 0.0f, 0.0f).ToAngleAxis(fAngle, kAxis);
    EXPECT_EQ(fAngle, 0.0f);
    EXPECT_EQ(kAxis, NiVector3::ZERO);

    // A w slightly past 1 is clamped rather than producing NaN.
    NiQuat(1.0001f, 0.01f, 0.0f, 0.0f).ToAngleAxis(fAngle, kAxis);
    EXPECT_EQ(fAngle, 0.0f);
    EXPECT_EQ(kAxis, NiVector3::UNIT_X);
}

TEST(NiQuatTest, LogAndExp)
{
    // The identity has no rotation axis, so Log and Exp must handle a zero vector part without
    // dividing by its length.
    EXPECT_EQ(NiQuat::Log(NiQuat(1.0f, 0.0f, 0.0f, 0.0f)), NiQuat(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(NiQuat::Exp(NiQuat(0.0f, 0.0f, 0.0f, 0.0f)), NiQuat(1.0f, 0.0f, 0.0f, 0.0f));

    const NiQuat kQ = NiQuatTestFromAxis(1.4f, 0.0f, 0.6f, 0.8f);
    const NiQuat kLog = NiQuat::Log(kQ);
    // Log of a unit quaternion is the half angle times the axis with w = 0: 0.7 * (0, 0.6, 0.8) =
    // (0, 0.42, 0.56).
    NiQuatTestExpectNear(kLog, NiQuat(0.0f, 0.0f, 0.42f, 0.56f), 1e-5f);
    NiQuatTestExpectNear(NiQuat::Exp(kLog), kQ, 1e-5f);
}

TEST(NiQuatTest, SlerpEndpointsAndMidpoint)
{
    const NiQuat kP(1.0f, 0.0f, 0.0f, 0.0f);
    const NiQuat kQ(0.0f, 0.0f, 0.0f, 1.0f);
    const NiQuat kStart = NiQuat::Slerp(0.0f, kP, kQ);
    const NiQuat kEnd = NiQuat::Slerp(1.0f, kP, kQ);
    // Even the endpoints need a tolerance, because the result is approximate rather than a copy of
    // the input.
    NiQuatTestExpectNear(kStart, kP, 4e-4f);
    NiQuatTestExpectNear(kEnd, kQ, 4e-4f);
    // kQ is a half turn about z, so the midpoint is a quarter turn, with cos(45 degrees) = sin(45
    // degrees) = 0.7071.
    NiQuatTestExpectNear(NiQuat::Slerp(0.5f, kP, kQ), NiQuat(0.7071f, 0.0f, 0.0f, 0.7071f), 1e-3f);

    // Across the parameter range the approximation stays close to the exact slerp of Eigen.
    const NiQuat kA = NiQuatTestFromAxis(0.3f, 1.0f, 0.0f, 0.0f);
    const NiQuat kB = NiQuatTestFromAxis(2.1f, 0.0f, 0.6f, 0.8f);
    const Eigen::Quaternionf kEA(kA.w, kA.x, kA.y, kA.z);
    const Eigen::Quaternionf kEB(kB.w, kB.x, kB.y, kB.z);
    // Eigen negates one input when the dot product is negative. Here the dot is about 0.49, so
    // both take the same arc and the signs can be compared directly. The 21 samples include t = 0
    // and t = 1.
    for (int i = 0; i <= 20; i++)
    {
        const float fT = i / 20.0f;
        const NiQuat kGot = NiQuat::Slerp(fT, kA, kB);
        const Eigen::Quaternionf kE = kEA.slerp(fT, kEB);
        NiQuatTestExpectNear(kGot, NiQuat(kE.w(), kE.x(), kE.y(), kE.z()), 2e-3f);
    }
}

TEST(NiQuatTest, FastNormalizeAcrossLengths)
{
    // The estimate is tuned for unit-length inputs; shorter ones get one or two refinement steps.
    const float afCases[][2] = {{1.0f, 4e-4f}, {0.98f, 2e-3f}, {1.02f, 3e-3f},
                                {0.9f, 2e-3f}, {0.7f, 2e-3f},  {0.5f, 1.5e-2f}};
    // Each row holds a scale for a unit quaternion and the length error allowed after normalizing;
    // the scale is printed on failure.
    for (const auto& afCase : afCases)
    {
        NiQuat kQ = NiQuatTestFromAxis(1.0f, 0.0f, 0.6f, 0.8f) * afCase[0];
        kQ.FastNormalize();
        EXPECT_NEAR(NiQuatTestLength(kQ), 1.0f, afCase[1]) << afCase[0];
    }
    // Normalize uses the true length, 5 here, so it also handles inputs far from unit length.
    NiQuat kQ(3.0f, 0.0f, 4.0f, 0.0f);
    kQ.Normalize();
    EXPECT_FLOAT_EQ(kQ.w, 0.6f);
    EXPECT_FLOAT_EQ(kQ.y, 0.8f);
}

TEST(NiQuatTest, SquadPassesThroughItsEndsAndIntermediateIsSmooth)
{
    const NiQuat kQ0 = NiQuatTestFromAxis(0.0f, 1.0f, 0.0f, 0.0f);
    const NiQuat kQ1 = NiQuatTestFromAxis(0.5f, 1.0f, 0.0f, 0.0f);
    const NiQuat kQ2 = NiQuatTestFromAxis(1.0f, 1.0f, 0.0f, 0.0f);
    // Evenly spaced rotations about one axis: the control point is the middle rotation itself.
    NiQuatTestExpectNear(NiQuat::Intermediate(kQ0, kQ1, kQ2), kQ1, 1e-5f);

    const NiQuat kA = NiQuat::Intermediate(kQ0, kQ1, kQ2);
    // kB is the control point at kQ2, built from its neighbours at 0.5 and 1.5 radians. Squad
    // takes the two end rotations on the outside and their control points between them.
    const NiQuat kB = NiQuat::Intermediate(kQ1, kQ2, NiQuatTestFromAxis(1.5f, 1.0f, 0.0f, 0.0f));
    NiQuatTestExpectNear(NiQuat::Squad(0.0f, kQ1, kA, kB, kQ2), kQ1, 4e-4f);
    NiQuatTestExpectNear(NiQuat::Squad(1.0f, kQ1, kA, kB, kQ2), kQ2, 4e-4f);
    // Halfway between 0.5 and 1.0 radians about one axis is 0.75.
    NiQuatTestExpectNear(NiQuat::Squad(0.5f, kQ1, kA, kB, kQ2), NiQuatTestFromAxis(0.75f, 1.0f, 0.0f, 0.0f), 2e-3f);
}

TEST(NiQuatTest, SaveSnapsInPlaceAndStreamsWxyz)
{
    // One value is kept, one tiny positive is snapped, negative zero checks the sign bit, and one
    // tiny negative is snapped to positive zero.
    NiQuat kQ(1.0f, 1e-9f, -0.0f, -5e-9f);
    NiMemStream kOut;
    ASSERT_TRUE(kQ.SaveBinary(kOut));
    ASSERT_EQ(kOut.GetSize(), 16u);
    float afStored[4];
    std::memcpy(afStored, kOut.GetData(), sizeof(afStored));
    EXPECT_EQ(afStored[0], 1.0f);
    EXPECT_EQ(afStored[1], 0.0f);
    // Negative zero already equals zero, so snapping leaves it alone and its sign bit reaches the
    // stream.
    EXPECT_TRUE(std::signbit(afStored[2]));
    EXPECT_FALSE(std::signbit(afStored[3]));
    // Saving also changes the object itself, which is why kQ is not const and why the reloaded
    // value can equal it.
    EXPECT_EQ(kQ.z, 0.0f);
    EXPECT_FALSE(std::signbit(kQ.z));

    NiMemStream kIn(kOut.GetData(), kOut.GetSize());
    // Non-zero start values make sure that the load really overwrites all four components.
    NiQuat kRead(5.0f, 5.0f, 5.0f, 5.0f);
    ASSERT_TRUE(kRead.LoadBinary(kIn));
    EXPECT_EQ(kRead, kQ);

    char* pcLine = NiQuat(1.0f, 0.0f, -0.5f, 2.0f).GetViewerString("m_kRotation");
    ASSERT_NE(pcLine, nullptr);
    EXPECT_STREQ(pcLine, "m_kRotation: (w=1,x=0,y=-0.5,z=2)");
    NiEngineFree(pcLine);
}
