// The key-based interpolators: cached evaluations, pose values, folding, time spans, range copies and streams.
#include "AnimationFixtures.h"
#include "NiBoolTimelineInterpolator.h"
#include "NiColorInterpolator.h"
#include "NiFloatInterpolator.h"
#include "NiObjectStream.h"
#include "NiPoint3Interpolator.h"
#include "NiQuaternionInterpolator.h"
#include "NiTransformInterpolator.h"
#include "SceneFileWriter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

namespace
{
// Allocates through the row for the kind and walks the block by that row's KeyStride, so kinds
// with larger keys would still be spaced correctly although only the time and scalar are written.
// The callers hand the block to an interpolator, a data object or an axis set and do not free it
// themselves.
NiTimedKey* FloatKeys(std::uint32_t uiKind, const std::vector<std::pair<float, float>>& kKeys)
{
    const NiKeyRoutines* pkRow = NiKeyRow(PAYLOAD_FLOAT, uiKind);
    NiTimedKey* pkKeys = pkRow->AllocKeys(static_cast<std::uint32_t>(kKeys.size()));
    for (std::size_t i = 0; i < kKeys.size(); i++)
    {
        auto* pkKey = reinterpret_cast<NiTimedFloat*>(NiKeyAt(pkKeys, std::uint32_t(i), pkRow->KeyStride));
        pkKey->m_fKeyTime = kKeys[i].first;
        pkKey->m_fScalar = kKeys[i].second;
    }
    return pkKeys;
}

// Indexes the block as a plain NiTimedBool array instead of asking for the stride, which works
// because the kind is fixed to HOLDKEY. A second kind with a larger key would need the stepping
// that FloatKeys uses.
NiTimedKey* BoolKeys(const std::vector<std::pair<float, bool>>& kKeys)
{
    NiTimedKey* pkKeys = NiKeyRow(PAYLOAD_BOOL, HOLDKEY)->AllocKeys(static_cast<std::uint32_t>(kKeys.size()));
    for (std::size_t i = 0; i < kKeys.size(); i++)
        reinterpret_cast<NiTimedBool*>(pkKeys)[i] = {kKeys[i].first, std::uint8_t(kKeys[i].second ? 1 : 0)};
    return pkKeys;
}

// Quaternions are given in w, x, y, z order, so NiQuat(1, 0, 0, 0) is the identity and NiQuat(0,
// 1, 0, 0) a half turn about x.
NiTimedKey* QuatKeys(std::uint32_t uiKind, const std::vector<std::pair<float, NiQuat>>& kKeys)
{
    const NiKeyRoutines* pkRow = NiKeyRow(PAYLOAD_ROTATION, uiKind);
    NiTimedKey* pkKeys = pkRow->AllocKeys(static_cast<std::uint32_t>(kKeys.size()));
    for (std::size_t i = 0; i < kKeys.size(); i++)
    {
        auto* pkKey = reinterpret_cast<NiTimedQuat*>(NiKeyAt(pkKeys, std::uint32_t(i), pkRow->KeyStride));
        pkKey->m_fKeyTime = kKeys[i].first;
        pkKey->m_kQuat = kKeys[i].second;
    }
    return pkKeys;
}

// The stream is local to the call, so the returned reference is what the caller relies on to keep
// the loaded object.
NiRefPtr<NiObject> RoundTrip(NiObject* pkObject)
{
    NiObjectStream kIn;
    return LoadSceneBytes(kIn, SaveSceneObjects({pkObject}));
}
} // namespace

TEST(NiInterpolatorTest, RepeatedTimeUsesTheCachedValue)
{
    NiRefPtr<NiFloatInterpolator> spInterp = new NiFloatInterpolator;
    // The value rises by 10 per unit of time. At 2.5 the segment runs from key 2 to key 3, giving
    // 20 + 0.5 * 10 = 25, and the hint is the index of the lower key, 2.
    spInterp->SetKeys(FloatKeys(LINKEY, {{0, 0}, {1, 10}, {2, 20}, {3, 30}}), 4, LINKEY);
    float fOut = 0.0f;
    ASSERT_TRUE(spInterp->EvaluateFloat(2.5f, nullptr, fOut));
    EXPECT_FLOAT_EQ(fOut, 25.0f);
    EXPECT_EQ(spInterp->GetKeyHint(), 2u);

    // The keys change under it: the same time still gives the stored value and moves no hint.
    reinterpret_cast<NiTimedFloat*>(spInterp->GetData()->GetChannel(0).GetKeys())[2].m_fScalar = 99.0f;
    // Cleared so that the 25 must be written by the second call and cannot be left over from the
    // first.
    fOut = 0.0f;
    ASSERT_TRUE(spInterp->EvaluateFloat(2.5f, nullptr, fOut));
    EXPECT_FLOAT_EQ(fOut, 25.0f);
    EXPECT_EQ(spInterp->GetKeyHint(), 2u);
    // A new time misses the cache and reads the keys again. It falls exactly on key 2, so the
    // edited 99 comes back unblended.
    ASSERT_TRUE(spInterp->EvaluateFloat(2.0f, nullptr, fOut));
    EXPECT_FLOAT_EQ(fOut, 99.0f);
}

TEST(NiInterpolatorTest, PoseValuesWithoutKeys)
{
    // -FLT_MAX marks a float pose as invalid. With no keys either, the evaluation has nothing to
    // give: it returns false, leaves the 7 in the output alone and does not record 1.0 as the
    // cached time.
    NiRefPtr<NiFloatInterpolator> spInvalid = new NiFloatInterpolator(-FLT_MAX);
    float fOut = 7.0f;
    EXPECT_FALSE(spInvalid->EvaluateFloat(1.0f, nullptr, fOut));
    EXPECT_EQ(fOut, 7.0f);
    EXPECT_EQ(spInvalid->GetCachedTime(), -FLT_MAX);
    EXPECT_FALSE(spInvalid->HoldsPoseOnly(0));

    NiRefPtr<NiFloatInterpolator> spPose = new NiFloatInterpolator(2.5f);
    // Without keys a valid pose holds at any time, so the three times lie before, at and far after
    // zero.
    for (float fTime : {-3.0f, 0.0f, 100.0f})
    {
        ASSERT_TRUE(spPose->EvaluateFloat(fTime, nullptr, fOut));
        EXPECT_EQ(fOut, 2.5f);
    }
    EXPECT_TRUE(spPose->HoldsPoseOnly(0));

    NiVector3 kPoint(5, 5, 5);
    NiRefPtr<NiPoint3Interpolator> spPoint = new NiPoint3Interpolator;
    EXPECT_FALSE(spPoint->EvaluatePoint3(0.0f, nullptr, kPoint));
    EXPECT_EQ(kPoint, NiVector3(5, 5, 5));
    bool bOut = true;
    // A failing bool evaluation differs from the float and point ones: it still writes false. The
    // output starts as true to make that visible.
    NiRefPtr<NiBoolInterpolator> spBool = new NiBoolInterpolator;
    EXPECT_FALSE(spBool->EvaluateBool(0.0f, nullptr, bOut));
    EXPECT_FALSE(bOut);

    // A transform with rotation keys only: the other parts are the (invalid) pose parts, and the result counts.
    NiRefPtr<NiTransformData> spData = new NiTransformData;
    // Time 1.0 is the last key, so the expected rotation is the half turn about x, with x near 1.
    // One usable part is enough for the whole evaluation to return true; the caller must then
    // check each part for validity.
    spData->ReplaceRotKeys(QuatKeys(LINKEY, {{0, NiQuat(1, 0, 0, 0)}, {1, NiQuat(0, 1, 0, 0)}}), 2, LINKEY);
    NiRefPtr<NiTransformInterpolator> spTransform = new NiTransformInterpolator(spData);
    NiQuatTransform kValue;
    ASSERT_TRUE(spTransform->EvaluateTransform(1.0f, nullptr, kValue));
    EXPECT_FALSE(kValue.IsTranslateValid());
    EXPECT_FALSE(kValue.IsScaleValid());
    EXPECT_NEAR(kValue.m_kRotate.x, 1.0f, 1e-3);
    // With neither data nor a valid pose part, the transform evaluation fails as well.
    NiRefPtr<NiTransformInterpolator> spEmpty = new NiTransformInterpolator;
    EXPECT_FALSE(spEmpty->EvaluateTransform(0.0f, nullptr, kValue));
}

TEST(NiInterpolatorTest, FoldConstantKeys)
{
    // fPose is only compared when bFolds is set, so the 0 in the third row is a filler. The last
    // row shows that a single key folds to its value, 3, whatever its time.
    const struct
    {
        std::uint32_t uiKind;
        std::vector<std::pair<float, float>> kKeys;
        bool bFolds;
        float fPose;
    } akCases[] = {
        {LINKEY, {{0, 1}, {1, 1}, {2, 1}}, true, 1.0f},
        {HOLDKEY, {{0, 4}, {1, 4}}, true, 4.0f},
        {LINKEY, {{0, 1}, {1, 2}}, false, 0.0f},
        {LINKEY, {{5, 3}}, true, 3.0f},
    };
    for (const auto& kCase : akCases)
    {
        NiRefPtr<NiFloatInterpolator> spInterp = new NiFloatInterpolator;
        spInterp->SetKeys(FloatKeys(kCase.uiKind, kCase.kKeys), std::uint32_t(kCase.kKeys.size()), kCase.uiKind);
        spInterp->FoldConstantKeys();
        EXPECT_EQ(spInterp->GetData() == nullptr, kCase.bFolds) << kCase.kKeys.size();
        if (kCase.bFolds)
        {
            EXPECT_EQ(spInterp->GetPoseValue(), kCase.fPose);
        }
    }
    // Curve keys stay even with equal values.
    NiRefPtr<NiFloatInterpolator> spBez = new NiFloatInterpolator;
    // The two trailing fields are zero as well, so the curve really is flat. It is the key kind
    // that prevents the fold, not the shape of the curve.
    NiTimedKey* pkBez = NiKeyRow(PAYLOAD_FLOAT, BEZKEY)->AllocKeys(3);
    for (int i = 0; i < 3; i++)
        reinterpret_cast<NiTimedFloatBez*>(pkBez)[i] = {float(i), 1.0f, 0.0f, 0.0f};
    spBez->SetKeys(pkBez, 3, BEZKEY);
    spBez->FoldConstantKeys();
    EXPECT_NE(spBez->GetData(), nullptr);

    // Zero keys: the data goes and the pose becomes invalid; the transform kind keeps its valid parts.
    NiRefPtr<NiFloatInterpolator> spEmpty = new NiFloatInterpolator(3.0f);
    // The data object exists but holds no keys. The earlier pose of 3 does not survive the fold.
    spEmpty->SetData(new NiFloatData);
    spEmpty->FoldConstantKeys();
    EXPECT_EQ(spEmpty->GetData(), nullptr);
    EXPECT_EQ(spEmpty->GetPoseValue(), -FLT_MAX);
    NiRefPtr<NiTransformInterpolator> spTransform =
        new NiTransformInterpolator(NiQuatTransform(NiVector3(1, 2, 3), NiQuatTransform::INVALID_ROTATION, 2.0f));
    // Only the rotation was invalid beforehand, and it must stay so while the translation and
    // scale come through untouched.
    spTransform->SetTransformKeys(new NiTransformData);
    spTransform->FoldConstantKeys();
    EXPECT_EQ(spTransform->GetTransformData(), nullptr);
    EXPECT_EQ(spTransform->GetPoseValue().m_kTranslate, NiVector3(1, 2, 3));
    EXPECT_EQ(spTransform->GetPoseValue().m_fScale, 2.0f);
    EXPECT_FALSE(spTransform->GetPoseValue().IsRotateValid());

    // One axis key never folds, in either kind.
    NiRefPtr<NiRotData> spAxes = new NiRotData;
    // An AXISKEY entry carries float key lists of its own for the three axes, so a count of 1 does
    // not mean that the rotation is constant.
    spAxes->ReplaceKeyArray(NiKeyRow(PAYLOAD_ROTATION, AXISKEY)->AllocKeys(1), 1, AXISKEY);
    NiRefPtr<NiQuaternionInterpolator> spRot = new NiQuaternionInterpolator(spAxes);
    spRot->FoldConstantKeys();
    EXPECT_EQ(spRot->GetData(), spAxes);
    NiRefPtr<NiTransformData> spAxisData = new NiTransformData;
    spAxisData->ReplaceRotKeys(NiKeyRow(PAYLOAD_ROTATION, AXISKEY)->AllocKeys(1), 1, AXISKEY);
    // The position key is never written after allocation, so the translation of (0, 0, 0) expected
    // below relies on what AllocKeys puts there.
    spAxisData->ReplacePosKeys(NiKeyRow(PAYLOAD_POINT3, LINKEY)->AllocKeys(1), 1, LINKEY);
    NiRefPtr<NiTransformInterpolator> spAxisTransform = new NiTransformInterpolator(spAxisData);
    spAxisTransform->FoldConstantKeys();
    // Channels fold separately and in place: the shared data object loses its position keys, whose
    // value moves to the pose, but keeps the rotation.
    EXPECT_EQ(spAxisData->GetChannel(NiTransformData::ROTATION).GetCount(), 1u);
    EXPECT_EQ(spAxisData->GetChannel(NiTransformData::POSITION).GetCount(), 0u);
    EXPECT_EQ(spAxisTransform->GetPoseValue().m_kTranslate, NiVector3(0, 0, 0));

    // Colours and bools fold by value.
    NiRefPtr<NiColorData> spColors = new NiColorData;
    NiTimedKey* pkColors = NiKeyRow(PAYLOAD_COLOR, HOLDKEY)->AllocKeys(2);
    // The two keys differ in time only, which must not stop the fold.
    reinterpret_cast<NiTimedColor*>(pkColors)[0] = {0.0f, NiColorA(1, 0, 0, 1)};
    reinterpret_cast<NiTimedColor*>(pkColors)[1] = {1.0f, NiColorA(1, 0, 0, 1)};
    spColors->ReplaceKeyArray(pkColors, 2, HOLDKEY);
    NiRefPtr<NiColorInterpolator> spColor = new NiColorInterpolator(spColors);
    spColor->FoldConstantKeys();
    EXPECT_EQ(spColor->GetData(), nullptr);
    EXPECT_EQ(spColor->GetPoseValue(), NiColorA(1, 0, 0, 1));
}

TEST(NiInterpolatorTest, BoolTimelineReportsAPulseBetweenEvaluations)
{
    NiRefPtr<NiBoolTimelineInterpolator> spTimeline = new NiBoolTimelineInterpolator;
    spTimeline->SetKeys(BoolKeys({{0.0f, false}, {0.5f, true}, {0.6f, false}}), 3, HOLDKEY);
    NiRefPtr<NiBoolInterpolator> spPlain = new NiBoolInterpolator;
    spPlain->SetKeys(BoolKeys({{0.0f, false}, {0.5f, true}, {0.6f, false}}), 3, HOLDKEY);
    // The order of the steps matters, because the timeline result depends on the previous
    // evaluation. Going from 0 to 1.0 passes the true key at 0.5, so the timeline reports true
    // although the value at 1.0 is false. From 1.0 to 1.1 no key is passed, so it is false again.
    // The last two steps go backwards, and both kinds agree there.
    const struct
    {
        float fTime;
        bool bTimeline;
        bool bPlain;
    } akSteps[] = {
        {0.0f, false, false}, {1.0f, true, false}, {1.1f, false, false}, {0.55f, true, true}, {0.2f, false, false}};
    for (const auto& kStep : akSteps)
    {
        // Starts as the opposite of the expected value, so a timeline evaluation that wrote
        // nothing would fail the check.
        bool bOut = !kStep.bTimeline;
        ASSERT_TRUE(spTimeline->EvaluateBool(kStep.fTime, nullptr, bOut));
        EXPECT_EQ(bOut, kStep.bTimeline) << kStep.fTime;
        ASSERT_TRUE(spPlain->EvaluateBool(kStep.fTime, nullptr, bOut));
        EXPECT_EQ(bOut, kStep.bPlain) << kStep.fTime;
    }
}

TEST(NiInterpolatorTest, TimeSpansRangeCopiesAndChannels)
{
    // Starting at 9 proves that both ends are written, as 0, even when there are no keys.
    float fBegin = 9.0f, fEnd = 9.0f;
    NiRefPtr<NiFloatInterpolator> spNone = new NiFloatInterpolator;
    spNone->ComputeTimeSpan(fBegin, fEnd);
    EXPECT_EQ(fBegin, 0.0f);
    EXPECT_EQ(fEnd, 0.0f);

    NiRefPtr<NiTransformData> spData = new NiTransformData;
    spData->ReplaceScaleKeys(FloatKeys(LINKEY, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}), 4, LINKEY);
    NiTimedKey* pkAxes = NiKeyRow(PAYLOAD_ROTATION, AXISKEY)->AllocKeys(1);
    const std::uint32_t auiCount[3] = {2, 0, 0};
    const std::uint32_t auiKind[3] = {LINKEY, 0, 0};
    NiTimedKey* const apkAxes[3] = {FloatKeys(LINKEY, {{0.5f, 0}, {6, 1}}), nullptr, nullptr};
    // Only the first axis has keys; an axis without keys is passed as count 0 with a null pointer.
    NiSetEulerAxes(*reinterpret_cast<NiTimedEulerAxes*>(pkAxes), auiCount, auiKind, apkAxes);
    spData->ReplaceRotKeys(pkAxes, 1, AXISKEY);
    NiRefPtr<NiTransformInterpolator> spTransform = new NiTransformInterpolator(spData);
    // The span is the union over the channels and looks inside the axis key: scale covers 1 to 4
    // and the first axis 0.5 to 6, so the result is 0.5 to 6.
    spTransform->ComputeTimeSpan(fBegin, fEnd);
    EXPECT_EQ(fBegin, 0.5f);
    EXPECT_EQ(fEnd, 6.0f);
    // Channel 1 is the rotation and channel 2 the scale. Index 3 is past the last channel and is
    // answered with PAYLOAD_COUNT and a count of zero.
    EXPECT_EQ(spTransform->GetChannelContent(3), std::uint32_t(PAYLOAD_COUNT));
    EXPECT_EQ(spTransform->CountChannelKeys(3), 0u);
    EXPECT_EQ(spTransform->CountChannelKeys(2), 4u);
    EXPECT_EQ(spTransform->GetChannelKeyKind(1), std::uint32_t(AXISKEY));

    // A range copy holds its own shifted keys; the original and a clone share theirs.
    NiQuatTransform kValue;
    // The last evaluation before copying is at 3.5, outside the range that is copied next.
    ASSERT_TRUE(spTransform->EvaluateTransform(3.5f, nullptr, kValue));
    NiRefPtr<NiInterpolator> spRange = spTransform->MakeSubrangeCopy(2.0f, 3.0f);
    auto* pkRange = NiCastTo<NiTransformInterpolator>(spRange.Get());
    ASSERT_TRUE(pkRange);
    ASSERT_NE(pkRange->GetTransformData(), spData);
    // Both ends of the range are included, so the scale keys at 2 and 3 are taken. Their times are
    // shifted by the range start to 0 and 1, which puts key 1 at 1.0.
    EXPECT_EQ(pkRange->CountChannelKeys(2), 2u);
    EXPECT_EQ(pkRange->GetChannelKeyAt(1, 2)->m_fKeyTime, 1.0f);
    NiRefPtr<NiObject> spClone = spTransform->Clone();
    EXPECT_EQ(NiCastTo<NiTransformInterpolator>(spClone.Get())->GetTransformData(), spData);

    // Covering pins keys at both ends of every keyed channel.
    NiRefPtr<NiFloatInterpolator> spFloat = new NiFloatInterpolator;
    spFloat->SetKeys(FloatKeys(LINKEY, {{1, 1}, {2, 2}}), 2, LINKEY);
    // The keys at 1 and 2 stay, and one is added at 0 and one at 3, which makes four.
    spFloat->CoverTimeSpan(0.0f, 3.0f);
    EXPECT_EQ(spFloat->CountChannelKeys(0), 4u);
}

TEST(NiInterpolatorTest, StreamsRoundTrip)
{
    // Has both a valid pose and keys, so the comparison after loading can cover the two together.
    NiRefPtr<NiFloatInterpolator> spFloat = new NiFloatInterpolator(1.5f);
    spFloat->SetKeys(FloatKeys(LINKEY, {{0, 1}, {1, 2}}), 2, LINKEY);
    NiRefPtr<NiBoolTimelineInterpolator> spBool = new NiBoolTimelineInterpolator(true);
    spBool->SetKeys(BoolKeys({{0.0f, true}, {1.0f, false}}), 2, HOLDKEY);
    NiRefPtr<NiTransformData> spData = new NiTransformData;
    spData->ReplaceScaleKeys(FloatKeys(HOLDKEY, {{1, 1}, {2, 2}}), 2, HOLDKEY);
    // Mixes key-driven and pose-only interpolators. The reference pointers in the array own the
    // objects created inline.
    const NiRefPtr<NiInterpolator> aspAll[] = {
        spFloat,
        new NiPoint3Interpolator(NiVector3(1, 2, 3)),
        new NiColorInterpolator(NiColorA(0.1f, 0.2f, 0.3f, 0.4f)),
        new NiQuaternionInterpolator(NiQuat(1, 0, 0, 0)),
        spBool,
        new NiTransformInterpolator(spData),
        new NiTransformInterpolator(NiQuatTransform(NiVector3(1, 2, 3), NiQuat(1, 0, 0, 0), 1.0f)),
    };
    for (const NiRefPtr<NiInterpolator>& spInterp : aspAll)
    {
        NiRefPtr<NiObject> spLoaded = RoundTrip(spInterp);
        ASSERT_TRUE(spLoaded) << spInterp->GetTypeRecord()->GetName();
        EXPECT_TRUE(spLoaded->EqualsObject(spInterp)) << spInterp->GetTypeRecord()->GetName();
    }
    // The pose is the same 1.5 but there are no keys, so equality must look at the key data and
    // not just at the pose.
    NiRefPtr<NiFloatInterpolator> spOther = new NiFloatInterpolator(1.5f);
    EXPECT_FALSE(spOther->EqualsObject(spFloat));
}
