// The look-at interpolator: the aiming frame, the vertical case, sources, fresh evaluation, names and streams.
#include "NiLookAtInterpolator.h"
#include "AnimationTestMath.h"
#include "NiFloatInterpolator.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiPoint3Interpolator.h"
#include "NiQuatTransform.h"
#include "SceneFileWriter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A root with the looking object and the target as children, world transforms updated.
struct LookScene
{
    // The root is the only counted reference here. The two children are raw pointers held through
    // the root, so they must not be used after the scene is gone.
    NiRefPtr<NiNode> spRoot = new NiNode;
    NiNode* pkLooker = new NiNode;
    NiNode* pkTarget = new NiNode;

    LookScene(const NiVector3& kLooker, const NiVector3& kTarget)
    {
        pkLooker->SetName("looker");
        pkTarget->SetName("target");
        spRoot->AddChildNode(pkLooker);
        spRoot->AddChildNode(pkTarget);
        Place(kLooker, kTarget);
    }
    // The root is never moved, so these local positions are also the world positions the tests
    // reason with. The update must come last: without it the world transforms would still hold the
    // previous placement.
    void Place(const NiVector3& kLooker, const NiVector3& kTarget)
    {
        pkLooker->SetTranslate(kLooker);
        pkTarget->SetTranslate(kTarget);
        spRoot->Update(0.0f, false);
    }
};

NiMatrix3x3 Rotation(const NiQuatTransform& kValue)
{
    return NiQuatTransform::RotationMatrix(kValue.m_kRotate);
}

// The transposed product is the identity only if the columns have unit length and are
// perpendicular to one another. A mirrored frame would pass that too, so the last check settles
// the handedness.
void ExpectOrthonormal(const NiMatrix3x3& kM)
{
    const NiMatrix3x3 kProduct = kM.TransposeTimes(kM);
    for (std::uint32_t r = 0; r < 3; r++)
        for (std::uint32_t c = 0; c < 3; c++)
            EXPECT_NEAR(kProduct.GetEntry(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
    // The triple product is +1 for a right-handed frame and -1 for a mirrored one.
    EXPECT_NEAR(NiVector3::Dot(NiVector3::Cross(kM.GetColumn(0), kM.GetColumn(1)), kM.GetColumn(2)), 1.0f, 1e-5f);
}
} // namespace

TEST(NiLookAtInterpolatorTest, TheChosenAxisPointsAtOrAwayFromTheTarget)
{
    // The offset to the target is (3, 4, 0) with length 5, which gives the unit direction (0.6,
    // 0.8, 0) below.
    LookScene kScene({1, 2, 3}, {4, 6, 3});
    const NiVector3 kToward(0.6f, 0.8f, 0.0f);
    struct Case
    {
        std::uint16_t usAxis;
        bool bFlip;
    } const akCases[] = {{0, false}, {0, true}, {1, false}, {1, true}, {2, false}, {2, true}};
    for (const Case& kCase : akCases)
    {
        NiRefPtr<NiLookAtInterpolator> spLook = new NiLookAtInterpolator(kScene.pkTarget, kCase.usAxis, kCase.bFlip);
        NiQuatTransform kOut;
        ASSERT_TRUE(spLook->EvaluateTransform(0.0f, kScene.pkLooker, kOut));
        const NiMatrix3x3 kM = Rotation(kOut);
        ExpectOrthonormal(kM);
        // The sense of the flag is easy to get backwards: with the flip set the chosen axis points
        // at the target, without it the axis points away.
        ExpectVectorNear(kM.GetColumn(kCase.usAxis), kCase.bFlip ? kToward : -kToward);
        // No position source is set, so the result must not claim a translation.
        EXPECT_FALSE(kOut.IsTranslateValid());
    }
}

TEST(NiLookAtInterpolatorTest, ATargetStraightAboveUsesTheOtherUpAxis)
{
    // The direction to the target is +Z. A reference up axis parallel to it would leave the
    // sideways axis undefined, so the interpolator has to choose another one.
    LookScene kScene({0, 0, 0}, {0, 0, 5});
    NiRefPtr<NiLookAtInterpolator> spLook = new NiLookAtInterpolator(kScene.pkTarget, 0, true);
    NiQuatTransform kOut;
    ASSERT_TRUE(spLook->EvaluateTransform(0.0f, kScene.pkLooker, kOut));
    const NiMatrix3x3 kM = Rotation(kOut);
    ExpectOrthonormal(kM);
    ExpectVectorNear(kM.GetColumn(0), {0, 0, 1});
    // This pins down which frame the fallback gives. With the first column at +Z and the second at
    // +Y, right-handedness leaves (-1, 0, 0) for the third.
    ExpectVectorNear(kM.GetColumn(1), {0, 1, 0});

    // A target on the object itself gives the identity.
    kScene.Place({1, 1, 1}, {1, 1, 1.01f});
    // The points are 0.01 apart, so this checks a tolerance and not just exact equality. A
    // direction taken from that small offset would be +Z again and give the earlier frame instead
    // of the identity.
    ASSERT_TRUE(spLook->EvaluateTransform(1.0f, kScene.pkLooker, kOut));
    EXPECT_EQ(kOut.m_kRotate, NiQuat(1, 0, 0, 0));
}

TEST(NiLookAtInterpolatorTest, EvaluatesAnewAtAnUnchangedTime)
{
    LookScene kScene({0, 0, 0}, {1, 0, 0});
    NiRefPtr<NiLookAtInterpolator> spLook = new NiLookAtInterpolator(kScene.pkTarget, 0, true);
    EXPECT_TRUE(spLook->NeedsEveryFrameUpdate());
    NiQuatTransform kFirst, kSecond;
    ASSERT_TRUE(spLook->EvaluateTransform(2.0f, kScene.pkLooker, kFirst));
    // Only the target moves and the time stays at 2. A result remembered by time alone would still
    // aim along +X.
    kScene.Place({0, 0, 0}, {0, 1, 0});
    ASSERT_TRUE(spLook->EvaluateTransform(2.0f, kScene.pkLooker, kSecond));
    ExpectVectorNear(Rotation(kSecond).GetColumn(0), {0, 1, 0});
    EXPECT_NE(kFirst.m_kRotate, kSecond.m_kRotate);
}

TEST(NiLookAtInterpolatorTest, SourcesGivePositionRollAndScale)
{
    LookScene kScene({0, 0, 0}, {0, 10, 0});
    NiRefPtr<NiLookAtInterpolator> spLook = new NiLookAtInterpolator(kScene.pkTarget, 0, true);
    NiQuatTransform kPlain;
    ASSERT_TRUE(spLook->EvaluateTransform(0.0f, kScene.pkLooker, kPlain));

    // The position source gives the looker's own place, so the aim stays as in kPlain and the roll
    // can be measured against it.
    spLook->SetPositionSource(new NiPoint3Interpolator(NiVector3(0, 0, 0)));
    spLook->SetRollSource(new NiFloatInterpolator(0.3f));
    spLook->SetScaleSource(new NiFloatInterpolator(2.0f));
    NiQuatTransform kOut;
    ASSERT_TRUE(spLook->EvaluateTransform(0.0f, kScene.pkLooker, kOut));
    EXPECT_EQ(kOut.m_kTranslate, NiVector3(0, 0, 0));
    EXPECT_EQ(kOut.m_fScale, 2.0f);
    // The roll turns the first two axes by the angle about the third.
    const NiMatrix3x3 kM = Rotation(kOut), kUnrolled = Rotation(kPlain);
    ExpectOrthonormal(kM);
    ExpectVectorNear(kM.GetColumn(2), kUnrolled.GetColumn(2));
    // The rolled first axis is cos(0.3) times the old first axis plus sin(0.3) times the old
    // second, about 0.955 and 0.296. The sine's sign fixes the direction of the turn.
    EXPECT_NEAR(NiVector3::Dot(kM.GetColumn(0), kUnrolled.GetColumn(0)), std::cos(0.3f), 1e-5f);
    EXPECT_NEAR(NiVector3::Dot(kM.GetColumn(0), kUnrolled.GetColumn(1)), std::sin(0.3f), 1e-5f);

    // The position source moves the looking point.
    spLook->SetRollSource(nullptr);
    // The node itself stays at the origin, from where the target lies along +Y. Seen from (10, 10,
    // 0) the target at (0, 10, 0) lies along -X, so the expected axis shows which point was used.
    spLook->SetPositionSource(new NiPoint3Interpolator(NiVector3(10, 10, 0)));
    ASSERT_TRUE(spLook->EvaluateTransform(0.5f, kScene.pkLooker, kOut));
    ExpectVectorNear(Rotation(kOut).GetColumn(0), {-1, 0, 0});

    // A source without a value, or no target at all, gives no value and an invalid result.
    spLook->SetScaleSource(new NiFloatInterpolator);
    EXPECT_FALSE(spLook->EvaluateTransform(1.0f, kScene.pkLooker, kOut));
    // kOut still held a good result from the call before, so this also shows that a failed
    // evaluation clears its output.
    EXPECT_TRUE(kOut.IsTransformInvalid());
    NiRefPtr<NiLookAtInterpolator> spUnbound = new NiLookAtInterpolator(nullptr, 0, false);
    EXPECT_FALSE(spUnbound->EvaluateTransform(0.0f, kScene.pkLooker, kOut));
}

TEST(NiLookAtInterpolatorTest, NamesBindAndUnbindTheTarget)
{
    LookScene kScene({0, 0, 0}, {1, 0, 0});
    NiRefPtr<NiLookAtInterpolator> spLook = new NiLookAtInterpolator(kScene.pkTarget, 0, false);
    NiRefPtr<NiInterpolator> spCopy = spLook->MakeSubrangeCopy(0.0f, 1.0f);
    auto* pkCopy = static_cast<NiLookAtInterpolator*>(spCopy.Get());
    // The copy gives up the pointer but keeps the name, from which a target can be found again.
    EXPECT_EQ(pkCopy->GetLookAt(), nullptr);
    EXPECT_TRUE(pkCopy->GetLookAtName() == "target");

    NiRefPtr<NiLookAtInterpolator> spNameless = new NiLookAtInterpolator(new NiNode, 0, false);
    // The node belongs to no scene, so the test holds a reference that keeps it alive through the
    // unbinding.
    NiRefPtr<NiAVObject> spHold = spNameless->GetLookAt();
    // A target without a name leaves nothing to find it by later, so the unbinding reports
    // failure.
    EXPECT_FALSE(spNameless->UnbindTargetsToNames());
    EXPECT_FALSE(spNameless->GetLookAtName().Exists());
}

TEST(NiLookAtInterpolatorTest, StreamKeepsATargetInTheSceneOnly)
{
    LookScene kScene({0, 0, 0}, {0, 3, 0});
    // Axis 2 with the flip set differs from the axis 0 used elsewhere, which gives the flag
    // comparison below something to catch.
    NiRefPtr<NiLookAtInterpolator> spLook = new NiLookAtInterpolator(kScene.pkTarget, 2, true);
    spLook->SetRollSource(new NiFloatInterpolator(0.5f));

    NiObjectStream kLoad;
    const std::vector<std::uint8_t> kBytes = SaveSceneObjects({kScene.spRoot, spLook});
    ASSERT_TRUE(kLoad.Load(kBytes.data(), std::uint32_t(kBytes.size())));
    // Just the two saved roots count as top-level objects, in the order they were saved. The child
    // nodes and the roll source come along as their dependents.
    ASSERT_EQ(kLoad.GetObjectCount(), 2u);
    auto* pkRoot = NiCastTo<NiNode>(kLoad.GetObjectAt(0));
    auto* pkLook = NiCastTo<NiLookAtInterpolator>(kLoad.GetObjectAt(1));
    ASSERT_NE(pkRoot, nullptr);
    ASSERT_NE(pkLook, nullptr);
    ASSERT_NE(pkLook->GetLookAt(), nullptr);
    EXPECT_TRUE(pkLook->GetLookAt()->GetName() == "target");
    // The parent check proves that the pointer leads to the loaded copy of the target and not to
    // the node in the original scene.
    EXPECT_EQ(pkLook->GetLookAt()->GetParent(), pkRoot);
    EXPECT_EQ(pkLook->GetFlags(), spLook->GetFlags());
    ASSERT_NE(pkLook->GetRollSource(), nullptr);
    EXPECT_TRUE(pkLook->GetRollSource()->EqualsObject(spLook->GetRollSource()));

    // Saved without its scene, the target would be freed after the load: only its name is kept.
    NiObjectStream kAlone;
    const std::vector<std::uint8_t> kAloneBytes = SaveSceneObjects({spLook});
    ASSERT_TRUE(kAlone.Load(kAloneBytes.data(), std::uint32_t(kAloneBytes.size())));
    auto* pkAlone = NiCastTo<NiLookAtInterpolator>(kAlone.GetObjectAt(0));
    ASSERT_NE(pkAlone, nullptr);
    EXPECT_EQ(pkAlone->GetLookAt(), nullptr);
    EXPECT_TRUE(pkAlone->GetLookAtName() == "target");
}
