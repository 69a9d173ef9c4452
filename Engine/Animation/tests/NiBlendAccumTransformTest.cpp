// Root-motion accumulation: transform arithmetic against matrices, wrap-around, mode switches and streams.
#include "NiBlendAccumTransformInterpolator.h"
#include "NiObjectStream.h"
#include "SceneFileWriter.h"

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace
{
// A source over the time range [0, 1] moving along x by fSpeed per second and turning by fTurn radians about z
// per second; bNoTranslation leaves its translation invalid.
class MovingSource : public NiInterpolator
{
public:
    MovingSource(float fSpeed, float fTurn, bool bNoTranslation = false)
        : m_fSpeed(fSpeed), m_fTurn(fTurn), m_bNoTranslation(bNoTranslation)
    {
    }
    bool EvaluateTransform(float fTime, NiObjectNET*, NiQuatTransform& kOut) override
    {
        kOut = NiQuatTransform(NiVector3(m_fSpeed * fTime, 0.0f, 0.0f),
                               NiQuat(std::cos(0.5f * m_fTurn * fTime), 0.0f, 0.0f, std::sin(0.5f * m_fTurn * fTime)),
                               1.0f);
        if (m_bNoTranslation)
            kOut.m_kTranslate.x = NiQuatTransform::INVALID;
        return true;
    }
    bool ProducesTransform() const override { return true; }
    void ComputeTimeSpan(float& fBegin, float& fEnd) const override
    {
        fBegin = 0.0f;
        fEnd = 1.0f;
    }

private:
    float m_fSpeed, m_fTurn;
    bool m_bNoTranslation;
};

Eigen::Matrix4d Matrix(const NiQuatTransform& kT)
{
    Eigen::Matrix4d kM = Eigen::Matrix4d::Identity();
    const Eigen::Quaterniond kQ(kT.m_kRotate.w, kT.m_kRotate.x, kT.m_kRotate.y, kT.m_kRotate.z);
    kM.block<3, 3>(0, 0) = kQ.normalized().toRotationMatrix() * double(kT.m_fScale);
    kM.block<3, 1>(0, 3) = Eigen::Vector3d(kT.m_kTranslate.x, kT.m_kTranslate.y, kT.m_kTranslate.z);
    return kM;
}
} // namespace

TEST(NiBlendAccumTransformTest, ComposeAndFullInverseAgreeWithMatrices)
{
    const NiQuatTransform kA(NiVector3(1.0f, -2.0f, 3.0f), NiQuat(0.8660254f, 0.2886751f, 0.2886751f, 0.2886751f),
                             2.0f);
    const NiQuatTransform kB(NiVector3(-4.0f, 0.5f, 2.0f), NiQuat(0.7071068f, 0.0f, 0.7071068f, 0.0f), 0.5f);
    const Eigen::Matrix4d kProduct = Matrix(kA) * Matrix(kB);
    EXPECT_TRUE(Matrix(kA.Compose(kB)).isApprox(kProduct, 1e-5));
    EXPECT_TRUE(Matrix(kA.FullInverse()).isApprox(Matrix(kA).inverse(), 1e-5));
    EXPECT_TRUE(Matrix(kA.Compose(kA.FullInverse())).isApprox(Eigen::Matrix4d::Identity(), 1e-5));
    // The matrix of a rotation is the one FromRotation turns back into it.
    NiQuat kBack;
    kBack.FromRotation(NiQuatTransform::RotationMatrix(kA.m_kRotate));
    EXPECT_NEAR(kBack.x, kA.m_kRotate.x, 1e-6f);
    EXPECT_NEAR(kBack.w, kA.m_kRotate.w, 1e-6f);
    // A part a result needs stays invalid.
    NiQuatTransform kNoMove = kB;
    kNoMove.m_kTranslate.x = NiQuatTransform::INVALID;
    EXPECT_FALSE(kA.Combine(kNoMove).IsTranslateValid());
    EXPECT_TRUE(kA.Combine(kNoMove).IsRotateValid());
}

TEST(NiBlendAccumTransformTest, SingleSourceAddsOneCycleDeltaPerWrap)
{
    NiRefPtr<NiBlendAccumTransformInterpolator> spBlend = new NiBlendAccumTransformInterpolator(false, 0.0f, 2);
    spBlend->InsertEntry(new MovingSource(1.0f, 0.0f), 1.0f, 0, 1.0f);
    NiQuatTransform kOut;
    for (int iStep = 0; iStep <= 14; iStep++)
    {
        const float fTime = 0.25f * float(iStep);
        ASSERT_TRUE(spBlend->EvaluateTransform(std::fmod(fTime, 1.0f), nullptr, kOut));
        EXPECT_NEAR(kOut.m_kTranslate.x, fTime, 1e-5f) << fTime;
    }
    // The same time again changes nothing.
    ASSERT_TRUE(spBlend->EvaluateTransform(0.5f, nullptr, kOut));
    EXPECT_NEAR(kOut.m_kTranslate.x, 3.5f, 1e-5f);
    NiQuatTransform kPose;
    ASSERT_TRUE(spBlend->GetAccumulatedPose(kPose));
    EXPECT_NEAR(kPose.m_kTranslate.x, 3.5f, 1e-5f);

    // A second source inserted mid-play keeps the output continuous, then both motions add up.
    spBlend->InsertEntry(new MovingSource(3.0f, 0.0f), 1.0f, 0, 1.0f);
    ASSERT_TRUE(spBlend->EvaluateTransform(0.5f, nullptr, kOut));
    EXPECT_NEAR(kOut.m_kTranslate.x, 3.5f, 1e-5f);
    ASSERT_TRUE(spBlend->EvaluateTransform(0.75f, nullptr, kOut));
    EXPECT_NEAR(kOut.m_kTranslate.x, 3.5f + 0.5f * (0.25f + 0.75f), 1e-5f);
    // Removing one goes back to single mode without a jump.
    const float fBefore = kOut.m_kTranslate.x;
    spBlend->ExtractEntry(1);
    ASSERT_TRUE(spBlend->EvaluateTransform(0.75f, nullptr, kOut));
    EXPECT_NEAR(kOut.m_kTranslate.x, fBefore, 1e-5f);
    ASSERT_TRUE(spBlend->EvaluateTransform(0.0f, nullptr, kOut));
    EXPECT_NEAR(kOut.m_kTranslate.x, fBefore + 0.25f, 1e-5f);
}

TEST(NiBlendAccumTransformTest, MultiModeWithoutTranslationsKeepsRotating)
{
    NiRefPtr<NiBlendAccumTransformInterpolator> spBlend = new NiBlendAccumTransformInterpolator(true, 0.0f, 2);
    spBlend->InsertEntry(new MovingSource(1.0f, 1.0f, true), 1.0f, 0, 1.0f);
    spBlend->InsertEntry(new MovingSource(1.0f, 1.0f, true), 1.0f, 0, 1.0f);
    NiQuatTransform kOut;
    for (float fTime : {0.0f, 0.5f})
    {
        spBlend->SetSampleTime(0, fTime);
        spBlend->SetSampleTime(1, fTime);
        ASSERT_TRUE(spBlend->EvaluateTransform(99.0f, nullptr, kOut));
    }
    EXPECT_FALSE(kOut.IsTranslateValid());
    EXPECT_NEAR(kOut.m_kRotate.z, std::sin(0.25f), 1e-5f);
    EXPECT_NEAR(kOut.m_fScale, 1.0f, 1e-6f);

    // Records are saved also for a manager-controlled blend.
    NiObjectStream kIn;
    NiRefPtr<NiObject> spLoaded = LoadSceneBytes(kIn, SaveSceneObjects({spBlend.Get()}));
    auto* pkLoaded = NiCastTo<NiBlendAccumTransformInterpolator>(spLoaded.Get());
    ASSERT_NE(pkLoaded, nullptr);
    EXPECT_EQ(pkLoaded->GetArraySize(), 2);
    EXPECT_EQ(pkLoaded->GetInterpCount(), 0);
    EXPECT_EQ(pkLoaded->GetAccumTransform(), spBlend->GetAccumTransform());
    // The slots stay with the manager: neither the file nor a clone has them.
    EXPECT_FALSE(pkLoaded->EqualsObject(spBlend));
    NiRefPtr<NiObject> spClone = spBlend->Clone();
    EXPECT_TRUE(spClone->EqualsObject(pkLoaded));
}
