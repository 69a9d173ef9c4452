/*
 * Tests a transform made of rotation, translation and uniform scale: its composition, inversion,
 * comparison and binary form. Two helpers supply the reference: one fills the three parts, the
 * other applies them to a point as scale * (rotate * p) + translate. Composition is then judged by
 * its effect on points, and inversion by how close the products come to the identity.
 */
#include "NiSpatialTransform.h"
#include "NiMemStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
NiSpatialTransform NiTransformTestMake(float fX, float fY, float fZ, const NiVector3& kTranslate, float fScale)
{
    NiSpatialTransform kT;
    kT.m_kRotate.FromEulerAnglesXYZ(fX, fY, fZ);
    kT.m_kTranslate = kTranslate;
    kT.m_fScale = fScale;
    return kT;
}

NiVector3 NiTransformTestApply(const NiSpatialTransform& kT, const NiVector3& kP)
{
    return kT.m_fScale * (kT.m_kRotate * kP) + kT.m_kTranslate;
}
} // namespace

TEST(NiSpatialTransformTest, DefaultIsIdentity)
{
    const NiSpatialTransform kT;
    EXPECT_EQ(kT.m_kRotate, NiMatrix3x3::IDENTITY);
    EXPECT_EQ(kT.m_kTranslate, NiVector3::ZERO);
    EXPECT_EQ(kT.m_fScale, 1.0f);
}

TEST(NiSpatialTransformTest, CompositionAppliesTheRightOperandFirst)
{
    const NiSpatialTransform kA = NiTransformTestMake(0.3f, -0.7f, 1.1f, NiVector3(1, 2, 3), 2.0f);
    const NiSpatialTransform kB = NiTransformTestMake(-1.2f, 0.4f, 0.2f, NiVector3(-5, 0.5f, 4), 0.5f);
    // kA * kB must equal applying kB and then kA, so the combined translation is kA's scale and
    // rotation applied to kB's translation, plus kA's own translation.
    const NiSpatialTransform kAB = kA * kB;
    for (const NiVector3& kP : {NiVector3(1, 0, 0), NiVector3(-3, 2, 7), NiVector3(0.1f, 0.2f, -0.3f)})
    {
        const NiVector3 kExpected = NiTransformTestApply(kA, NiTransformTestApply(kB, kP));
        const NiVector3 kGot = NiTransformTestApply(kAB, kP);
        EXPECT_NEAR(kGot.x, kExpected.x, 1e-4f);
        EXPECT_NEAR(kGot.y, kExpected.y, 1e-4f);
        EXPECT_NEAR(kGot.z, kExpected.z, 1e-4f);
    }
    // Scales multiply, and 2 * 0.5 is exact in floating point.
    EXPECT_EQ(kAB.m_fScale, 1.0f);
}

TEST(NiSpatialTransformTest, InverseComposesToIdentity)
{
    const NiSpatialTransform kT = NiTransformTestMake(0.9f, 0.2f, -2.4f, NiVector3(10, -4, 2.5f), 4.0f);
    NiSpatialTransform kInverse;
    kT.Invert(kInverse);
    // Both orders are checked, since an inverse with a wrong translation might cancel on one side
    // only.
    for (const NiSpatialTransform& kProduct : {kT * kInverse, kInverse * kT})
    {
        EXPECT_NEAR(kProduct.m_fScale, 1.0f, 1e-6f);
        EXPECT_LT(kProduct.m_kTranslate.Length(), 1e-5f);
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                EXPECT_NEAR(kProduct.m_kRotate.GetEntry(i, j), i == j ? 1.0f : 0.0f, 1e-6f);
    }

    // Inverting in place gives the same result.
    NiSpatialTransform kInPlace = kT;
    // Source and destination are the same object here, so Invert must not read a part that it has
    // already overwritten.
    kInPlace.Invert(kInPlace);
    EXPECT_EQ(kInPlace, kInverse);
}

TEST(NiSpatialTransformTest, ComparisonLooksAtEveryPart)
{
    const NiSpatialTransform kBase = NiTransformTestMake(0.1f, 0.2f, 0.3f, NiVector3(1, 2, 3), 1.5f);
    // Starts from an equal copy and changes one part at a time, restoring the base in between, so
    // that each difference is detected by itself.
    NiSpatialTransform kOther = kBase;
    EXPECT_FALSE(kOther != kBase);
    kOther.m_fScale = 1.25f;
    EXPECT_TRUE(kOther != kBase);
    kOther = kBase;
    kOther.m_kTranslate.z = 3.5f;
    EXPECT_TRUE(kOther != kBase);
    kOther = kBase;
    kOther.m_kRotate.SetEntry(2, 1, 0.0f);
    EXPECT_TRUE(kOther != kBase);
}

TEST(NiSpatialTransformTest, StreamsFiftyTwoBytesWithTheRotationSnapped)
{
    NiSpatialTransform kT;
    kT.m_kRotate.SetEntry(0, 1, 5e-9f);
    kT.m_kTranslate = NiVector3(1e-9f, 2.0f, 3.0f);
    kT.m_fScale = 0.75f;

    NiMemStream kOut;
    ASSERT_TRUE(kT.SaveBinary(kOut));
    // 13 floats of 4 bytes: nine for the rotation, three for the translation and one for the
    // scale.
    ASSERT_EQ(kOut.GetSize(), 52u);
    float afStored[13];
    std::memcpy(afStored, kOut.GetData(), sizeof(afStored));
    // Index 1 is row 0, column 1. The snap to zero is written back to kT as well, which the next
    // check confirms.
    EXPECT_EQ(afStored[1], 0.0f);
    EXPECT_EQ(kT.m_kRotate.GetEntry(0, 1), 0.0f);
    // Index 9 is the x translation. It is smaller than the snapped rotation entry, yet it is
    // stored unchanged.
    EXPECT_EQ(afStored[9], 1e-9f);
    EXPECT_EQ(afStored[12], 0.75f);

    NiMemStream kIn(kOut.GetData(), kOut.GetSize());
    NiSpatialTransform kRead;
    ASSERT_TRUE(kRead.LoadBinary(kIn));
    EXPECT_EQ(kRead, kT);

    // A truncated transform leaves the target as it was.
    NiMemStream kShort(kOut.GetData(), 50);
    NiSpatialTransform kUntouched;
    // 50 bytes hold twelve whole floats and half of the scale, so the failure comes at the last
    // value. The rotation and translation read before it must not reach the target.
    EXPECT_FALSE(kUntouched.LoadBinary(kShort));
    EXPECT_EQ(kUntouched, NiSpatialTransform());
}
