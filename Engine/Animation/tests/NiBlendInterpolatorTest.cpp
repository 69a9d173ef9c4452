// Blend interpolators: the slot table, weight normalisation, the value blends, streams of every layout and the
// checks on loaded tables.
#include "AnimationFixtures.h"
#include "NiBlendValueInterpolators.h"
#include "NiBoolInterpolator.h"
#include "NiCloningProcess.h"
#include "NiFloatInterpolator.h"
#include "NiObjectStream.h"
#include "NiQuaternionInterpolator.h"
#include "NiTransformInterpolator.h"
#include "SceneFileWriter.h"

#include <Eigen/Geometry>
#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

namespace
{
// Exercises blend interpolators from the slot table up to whole saved scenes. Sources go into
// numbered slots with a weight, a priority and an ease; normalising turns these into shares, and
// evaluating mixes the sources' values by those shares. The tests use exact slot numbers, cached
// sums and sentinels such as 255 and -FLT_MAX, so they fix the bookkeeping as well as the blended
// values. Several tests change one blend step by step, so the order of their statements matters.
NiFloatInterpolator* Pose(float fValue)
{
    // The new object has no owner until the caller puts it in a slot or a NiRefPtr.
    return new NiFloatInterpolator(fValue);
}

// The entry is dereferenced unchecked, so the index must lie inside the table. The share is
// meaningful only after NormalizeEntryWeights has run.
float Norm(const NiBlendInterpolator& kBlend, std::uint8_t ucIndex)
{
    return kBlend.GetEntry(ucIndex)->m_fNormWeight;
}

// One row of input for a slot. Weight and ease act as a product, so a weight of 0 silences the
// source whatever its ease.
struct Source
{
    float fWeight;
    std::int8_t cPriority;
    float fEase;
};

// Normalised weights of a fresh blend of the given sources.
std::vector<float> Weights(const std::vector<Source>& kSources, float fThreshold, bool bOnlyHighest)
{
    // The table starts with two slots, so cases with three sources also pass through its growth.
    NiRefPtr<NiBlendFloatInterpolator> spBlend = new NiBlendFloatInterpolator(false, fThreshold, 2);
    for (const Source& kSource : kSources)
        spBlend->InsertEntry(Pose(1.0f), kSource.fWeight, kSource.cPriority, kSource.fEase);
    // The mode has to be set before normalising, because the shares are read straight from the
    // slots afterwards.
    spBlend->SetOnlyUseHighestWeight(bOnlyHighest);
    spBlend->NormalizeEntryWeights();
    std::vector<float> kWeights;
    // A fresh table fills its slots in insertion order, so slot i belongs to source i.
    for (std::uint8_t i = 0; i < kSources.size(); i++)
        kWeights.push_back(Norm(*spBlend, i));
    return kWeights;
}
} // namespace

TEST(NiBlendInterpolatorTest, NormalisedWeights)
{
    // Each row lists its sources as weight, priority, ease, and expects one share per source in
    // the same order.
    struct Case
    {
        const char* pcWhat;
        std::vector<Source> kSources;
        float fThreshold;
        bool bOnlyHighest;
        std::vector<float> kExpected;
    };
    // With ease 0.5 the top level takes half and leaves half to the next level; its weight of 2
    // does not matter because it is alone there. At ease 1 nothing is left for lower levels. For
    // 6, 3, 1 with threshold 0.2 the shares are 0.6, 0.3, 0.1; the last is dropped and the rest
    // become 6/9 and 3/9. A tie for the highest weight goes to the first slot, and products that
    // are all 0 give shares of 0.
    const Case akCases[] = {
        {"equal priority 3 : 1", {{3, 0, 1}, {1, 0, 1}}, 0.0f, false, {0.75f, 0.25f}},
        {"threshold drops 0.25", {{3, 0, 1}, {1, 0, 1}}, 0.3f, false, {1.0f, 0.0f}},
        {"higher priority at ease 1", {{1, 0, 1}, {5, 2, 1}}, 0.0f, false, {0.0f, 1.0f}},
        {"higher priority at ease 0.5", {{2, 2, 0.5f}, {1, 1, 1}}, 0.0f, false, {0.5f, 0.5f}},
        {"levels 10, 10, 5", {{1, 10, 1}, {1, 10, 1}, {1, 5, 1}}, 0.0f, false, {0.5f, 0.5f, 0.0f}},
        {"only highest, tie of three", {{1, 0, 1}, {1, 0, 1}, {1, 0, 1}}, 0.0f, true, {1.0f, 0.0f, 0.0f}},
        {"only highest, tie of two", {{1, 0, 1}, {1, 0, 1}}, 0.0f, true, {1.0f, 0.0f}},
        {"level rule with threshold", {{6, 1, 1}, {3, 1, 1}, {1, 1, 1}}, 0.2f, false, {2.0f / 3, 1.0f / 3, 0.0f}},
        {"all products 0", {{0, 1, 1}, {0, 1, 1}, {0, 1, 1}}, 0.0f, false, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.pcWhat);
        const std::vector<float> kWeights = Weights(kCase.kSources, kCase.fThreshold, kCase.bOnlyHighest);
        for (std::size_t i = 0; i < kWeights.size(); i++)
            EXPECT_NEAR(kWeights[i], kCase.kExpected[i], 1e-6f) << i;
    }
}

TEST(NiBlendInterpolatorTest, SlotTable)
{
    NiRefPtr<NiBlendFloatInterpolator> spBlend = new NiBlendFloatInterpolator(false, 0.0f, 2);
    NiRefPtr<NiFloatInterpolator> spA = Pose(1.0f), spB = Pose(2.0f);
    EXPECT_EQ(spBlend->InsertEntry(spA, 1.0f, 3, 1.0f), 0);
    // With exactly one source its slot is the single index; a second source turns that into 255,
    // which means none.
    EXPECT_EQ(spBlend->GetSingleIdx(), 0);
    EXPECT_EQ(spBlend->InsertEntry(spB, 2.0f, 5, 1.0f), 1);
    EXPECT_EQ(spBlend->GetSingleIdx(), 255);
    EXPECT_EQ(spBlend->InsertEntry(Pose(3.0f), 4.0f, 1, 1.0f), 2);
    // The third source did not fit in two slots, so the table grew to four, leaving slot 3 free.
    EXPECT_EQ(spBlend->GetArraySize(), 4);
    EXPECT_EQ(spBlend->GetEntry(0)->m_spSource, spA);
    EXPECT_EQ(spBlend->GetEntry(1)->m_fSourceWeight, 2.0f);
    EXPECT_EQ(spBlend->GetHighPriority(), 5);
    EXPECT_EQ(spBlend->GetNextHighPriority(), 3);

    // Removing the top priority recomputes the levels; one source left becomes the single source.
    EXPECT_EQ(spBlend->ExtractEntry(1), spB);
    // Priorities 3 and 1 remain in slots 0 and 2, so both levels move down by one.
    EXPECT_EQ(spBlend->GetHighPriority(), 3);
    EXPECT_EQ(spBlend->GetNextHighPriority(), 1);
    // This source was not evaluated here, so its cached time is still the sentinel -FLT_MAX.
    EXPECT_EQ(spBlend->ExtractEntry(2)->GetCachedTime(), -FLT_MAX);
    EXPECT_EQ(spBlend->GetSingleIdx(), 0);
    EXPECT_EQ(spBlend->GetSoloSource(), spA);
    float fValue = 0.0f;
    EXPECT_TRUE(spBlend->EvaluateFloat(0.0f, nullptr, fValue));
    EXPECT_EQ(fValue, 1.0f);
    EXPECT_EQ(spBlend->ExtractEntry(0), spA);
    EXPECT_EQ(spBlend->GetSingleIdx(), 255);
    EXPECT_EQ(spBlend->GetSoloSource(), nullptr);
    EXPECT_FALSE(spBlend->EvaluateFloat(1.0f, nullptr, fValue));
    // Emptying a slot twice and naming a slot beyond the four in the table both give null.
    EXPECT_EQ(spBlend->ExtractEntry(0), nullptr);
    EXPECT_EQ(spBlend->ExtractEntry(200), nullptr);

    // A full table that cannot grow without passing 255 slots refuses the source and stays as it is.
    for (std::uint8_t ucSize : {std::uint8_t(254), std::uint8_t(255)})
    {
        // Slot numbers run up to 254 at most, so 255 can stand for "no slot" without clashing with
        // a real one.
        NiRefPtr<NiBlendFloatInterpolator> spFull = new NiBlendFloatInterpolator(false, 0.0f, ucSize);
        for (std::uint32_t i = 0; i < ucSize; i++)
            ASSERT_EQ(spFull->InsertEntry(spA, 1.0f, 0, 1.0f), i);
        EXPECT_EQ(spFull->InsertEntry(spA, 1.0f, 0, 1.0f), 255);
        EXPECT_EQ(spFull->GetArraySize(), ucSize);
        EXPECT_EQ(spFull->GetInterpCount(), ucSize);
    }
}

TEST(NiBlendInterpolatorTest, SettersMarkDirtyOnlyOnChange)
{
    NiRefPtr<NiBlendFloatInterpolator> spBlend = new NiBlendFloatInterpolator(true, 0.0f, 3);
    // All three have weight 1 and ease 1, which gives the top level sum of 3 checked below.
    for (float fValue : {1.0f, 3.0f, 5.0f})
        spBlend->InsertEntry(Pose(fValue), 1.0f, 0, 1.0f);
    spBlend->NormalizeEntryWeights();
    EXPECT_EQ(spBlend->GetTopLevelSum(), 3.0f);
    // Writing the value a slot already holds must keep the computed shares; only a real change
    // discards them and resets the sum to -FLT_MAX.
    spBlend->SetWeight(1, 1.0f);
    spBlend->SetEase(2, 1.0f);
    EXPECT_FALSE(spBlend->GetWeightsDirty());
    EXPECT_EQ(spBlend->GetTopLevelSum(), 3.0f);
    spBlend->SetWeight(1, 2.0f);
    EXPECT_TRUE(spBlend->GetWeightsDirty());
    EXPECT_EQ(spBlend->GetTopLevelSum(), -FLT_MAX);

    // Manager-controlled: each source is sampled at its slot's time; a slot without a time is left out and the
    // others renormalised.
    spBlend->SetWeight(1, 1.0f);
    // Slot 2 gets no time on purpose. The result is then (1 + 3) / 2 = 2, where all three sources
    // would give 3.
    spBlend->SetSampleTime(0, 0.0f);
    spBlend->SetSampleTime(1, 0.0f);
    float fValue = 0.0f;
    EXPECT_TRUE(spBlend->EvaluateFloat(7.0f, nullptr, fValue));
    EXPECT_FLOAT_EQ(fValue, 2.0f);
    // The blend remembers the time passed by the caller, not the sample times of its slots.
    EXPECT_EQ(spBlend->GetCachedTime(), 7.0f);
    EXPECT_EQ(spBlend->GetEntrySampleTime(2), -FLT_MAX);

    // One source: its time is the solo sample time; without one the sample fails and leaves out alone.
    spBlend->ExtractEntry(0);
    spBlend->ExtractEntry(1);
    // A value no source produces, so that a write to the output on failure would show.
    fValue = 42.0f;
    EXPECT_FALSE(spBlend->EvaluateFloat(0.0f, nullptr, fValue));
    EXPECT_EQ(fValue, 42.0f);
    spBlend->SetSampleTime(2, 0.5f);
    EXPECT_EQ(spBlend->GetEntrySampleTime(2), 0.5f);
    EXPECT_TRUE(spBlend->EvaluateFloat(0.0f, nullptr, fValue));
    EXPECT_EQ(fValue, 5.0f);
    // Extraction does not move the other sources, so the last one is still found in slot 2.
    EXPECT_EQ(spBlend->FindHeaviestEntry(), 2);
}

TEST(NiBlendInterpolatorTest, ValueBlends)
{
    // A weighted vote of exactly one half is true.
    NiRefPtr<NiBlendBoolInterpolator> spBool = new NiBlendBoolInterpolator(false, 0.0f, 2);
    spBool->InsertEntry(new NiBoolInterpolator(false), 1.0f, 0, 1.0f);
    spBool->InsertEntry(new NiBoolInterpolator(true), 1.0f, 0, 1.0f);
    bool bValue = false;
    EXPECT_TRUE(spBool->EvaluateBool(0.0f, nullptr, bValue));
    EXPECT_TRUE(bValue);
    EXPECT_EQ(spBool->GetValue(), 1);
    // The vote for true falls to 0.9 / 1.9, about 0.47, which is below one half. The time is the
    // same as before, so the changed weight alone must alter the result.
    spBool->SetWeight(1, 0.9f);
    EXPECT_TRUE(spBool->EvaluateBool(0.0f, nullptr, bValue));
    EXPECT_FALSE(bValue);

    // q and -q: the second is flipped before it is added.
    const NiQuat kQ(0.5f, 0.5f, 0.5f, 0.5f);
    // Without the flip, equal shares of q and -q would cancel to zero and leave nothing to
    // normalise. The result keeps the sign of the first source.
    NiRefPtr<NiBlendQuaternionInterpolator> spQuat = new NiBlendQuaternionInterpolator(false, 0.0f, 2);
    spQuat->InsertEntry(new NiQuaternionInterpolator(kQ), 1.0f, 0, 1.0f);
    spQuat->InsertEntry(new NiQuaternionInterpolator(-kQ), 1.0f, 0, 1.0f);
    NiQuat kOut;
    EXPECT_TRUE(spQuat->EvaluateQuaternion(0.0f, nullptr, kOut));
    EXPECT_NEAR(kOut.w, 0.5f, 1e-6f);
    EXPECT_NEAR(kOut.x, 0.5f, 1e-6f);

    // Three rotations, weights 0.5, 0.3, 0.2, against the same incremental sum in double.
    const NiQuat akRot[3] = {NiQuat(0.9238795f, 0.3826834f, 0.0f, 0.0f), NiQuat(-0.8660254f, 0.0f, -0.5f, 0.0f),
                             NiQuat(0.7071068f, 0.0f, 0.0f, 0.7071068f)};
    const float afWeight[3] = {5.0f, 3.0f, 2.0f};
    NiRefPtr<NiBlendQuaternionInterpolator> spThree = new NiBlendQuaternionInterpolator(false, 0.0f, 3);
    // Components are held in the order w, x, y, z, matching the checks below.
    Eigen::Vector4d kSum = Eigen::Vector4d::Zero();
    double dTotal = 0.0;
    for (int i = 0; i < 3; i++)
    {
        spThree->InsertEntry(new NiQuaternionInterpolator(akRot[i]), afWeight[i], 0, 1.0f);
        Eigen::Vector4d kQi(akRot[i].w, akRot[i].x, akRot[i].y, akRot[i].z);
        const double dW = afWeight[i] / 10.0;
        // The first rotation has no sum to compare with, hence the test on the total.
        if (dTotal > 0.0 && kQi.dot(kSum) < 0.0)
            kQi = -kQi;
        // The sum is normalised after each source, so the order counts: 0.5 of the first with 0.3
        // of the second, then 0.8 of that with 0.2 of the third. Normalising once at the end would
        // give a different rotation.
        kSum = (kSum * dTotal + kQi * dW).normalized();
        dTotal += dW;
    }
    EXPECT_TRUE(spThree->EvaluateQuaternion(0.0f, nullptr, kOut));
    EXPECT_NEAR(kOut.w, kSum[0], 1e-5);
    EXPECT_NEAR(kOut.x, kSum[1], 1e-5);
    EXPECT_NEAR(kOut.y, kSum[2], 1e-5);
    EXPECT_NEAR(kOut.z, kSum[3], 1e-5);

    // A transform source without translation leaves the translation to the others, renormalised; the scale
    // blends over both.
    NiRefPtr<NiBlendTransformInterpolator> spTransform = new NiBlendTransformInterpolator(false, 0.0f, 3);
    NiQuatTransform kPose(NiVector3(2.0f, 4.0f, 6.0f), NiQuat(1.0f, 0.0f, 0.0f, 0.0f), 1.0f);
    spTransform->InsertEntry(new NiTransformInterpolator(kPose), 1.0f, 0, 1.0f);
    kPose.m_kTranslate = NiVector3(4.0f, 0.0f, 0.0f);
    spTransform->InsertEntry(new NiTransformInterpolator(kPose), 1.0f, 0, 1.0f);
    // An invalid x alone marks the whole translation as absent, although y and z still hold 0.
    kPose.m_kTranslate.x = NiQuatTransform::INVALID;
    kPose.m_fScale = 3.0f;
    spTransform->InsertEntry(new NiTransformInterpolator(kPose), 2.0f, 0, 1.0f);
    NiQuatTransform kResult;
    EXPECT_TRUE(spTransform->EvaluateTransform(0.0f, nullptr, kResult));
    // The shares are 0.25, 0.25 and 0.5. Translation uses the first two, renormalised: x is (2 +
    // 4) / 2 = 3 and y is (4 + 0) / 2 = 2. Scale uses all three: 0.25 + 0.25 + 0.5 * 3 = 2.
    EXPECT_NEAR(kResult.m_kTranslate.x, 3.0f, 1e-6f);
    EXPECT_NEAR(kResult.m_kTranslate.y, 2.0f, 1e-6f);
    EXPECT_NEAR(kResult.m_fScale, 2.0f, 1e-6f);
    EXPECT_EQ(kResult.m_kRotate, NiQuat(1.0f, 0.0f, 0.0f, 0.0f));

    // Sources that produce nothing: the invalid value, false.
    NiRefPtr<NiBlendFloatInterpolator> spFloat = new NiBlendFloatInterpolator(false, 0.0f, 2);
    spFloat->InsertEntry(Pose(NiInterpolator::INVALID_FLOAT), 1.0f, 0, 1.0f);
    spFloat->InsertEntry(Pose(NiInterpolator::INVALID_FLOAT), 1.0f, 0, 1.0f);
    float fValue = 0.0f;
    EXPECT_FALSE(spFloat->EvaluateFloat(0.0f, nullptr, fValue));
    // Unlike the single source without a time, a failed blend of several sources does overwrite
    // the output.
    EXPECT_EQ(fValue, NiInterpolator::INVALID_FLOAT);
}

TEST(NiBlendInterpolatorTest, StreamsAndClones)
{
    // Every layout loads the same blend: slots of priority "none", weights 3 : 1 of the poses 2 and 4.
    for (std::uint32_t uiVersion : {0x0A01006Au, 0x0A01006Cu, 0x0A01006Eu, 0x14020007u})
    {
        SCOPED_TRACE(uiVersion);
        NiObjectStream kIn;
        NiRefPtr<NiObject> spTop = LoadSceneBytes(kIn, BlendFloatFile(uiVersion, BlendFault::NONE));
        auto* pkBlend = NiCastTo<NiBlendFloatInterpolator>(spTop.Get());
        ASSERT_NE(pkBlend, nullptr);
        EXPECT_EQ(pkBlend->GetArraySize(), 2);
        EXPECT_EQ(pkBlend->GetInterpCount(), 2);
        // -128 is the lowest value of the signed 8-bit priority, so "none" ranks below every other
        // level.
        EXPECT_EQ(pkBlend->GetEntry(1)->m_cPriorityLevel, -128);
        EXPECT_EQ(pkBlend->GetHighPriority(), -128);
        EXPECT_EQ(pkBlend->GetEntry(0)->m_fSampleTime, -FLT_MAX);
        float fValue = 0.0f;
        EXPECT_TRUE(pkBlend->EvaluateFloat(0.0f, nullptr, fValue));
        // 0.75 * 2 + 0.25 * 4 = 2.5.
        EXPECT_FLOAT_EQ(fValue, 2.5f);
    }
    // Tables that contradict their counts are refused.
    for (BlendFault eFault : {BlendFault::SINGLE, BlendFault::COUNT, BlendFault::SOLO})
    {
        NiObjectStream kIn;
        // The solo fault is written in the 0x0A01006C layout, the other two in 0x14020007.
        EXPECT_EQ(LoadSceneBytes(kIn, BlendFloatFile(eFault == BlendFault::SOLO ? 0x0A01006C : 0x14020007, eFault)),
                  nullptr);
    }

    // The writer's file: every kind round-trips; the manager-controlled one comes back with free slots.
    NiObjectStream kIn;
    ASSERT_NE(LoadSceneBytes(kIn, BlendAnimationFile()), nullptr);
    ASSERT_EQ(kIn.GetObjectCount(), 8u);
    // These are raw pointers into objects reached through kIn, so kIn has to outlive them.
    std::vector<NiObject*> kTops;
    for (std::uint32_t i = 0; i < kIn.GetObjectCount(); i++)
        kTops.push_back(kIn.GetObjectAt(i));
    NiObjectStream kAgain;
    ASSERT_NE(LoadSceneBytes(kAgain, SaveSceneObjects(kTops)), nullptr);
    // Objects are compared by index, so the save must also keep their order.
    for (std::uint32_t i = 0; i < kIn.GetObjectCount(); i++)
        EXPECT_TRUE(kIn.GetObjectAt(i)->EqualsObject(kAgain.GetObjectAt(i))) << i;
    auto* pkManaged = NiCastTo<NiBlendTransformInterpolator>(kIn.GetObjectAt(6));
    ASSERT_NE(pkManaged, nullptr);
    EXPECT_TRUE(pkManaged->GetManagerControlled());
    EXPECT_EQ(pkManaged->GetArraySize(), 2);
    EXPECT_EQ(pkManaged->GetInterpCount(), 0);
    NiQuatTransform kPose(NiVector3(1.0f, 2.0f, 3.0f), NiQuat(1.0f, 0.0f, 0.0f, 0.0f), 1.0f);
    // The loaded slots are free but present, so the first insertion lands in slot 0.
    EXPECT_EQ(pkManaged->InsertEntry(new NiTransformInterpolator(kPose), 1.0f, 0, 1.0f), 0);

    // Clones copy the slots of a blend the manager does not control, with their own single source.
    auto* pkPoint = NiCastTo<NiBlendPoint3Interpolator>(kIn.GetObjectAt(1));
    ASSERT_NE(pkPoint, nullptr);
    NiRefPtr<NiObject> spClone = pkPoint->Clone();
    auto* pkClone = static_cast<NiBlendPoint3Interpolator*>(spClone.Get());
    EXPECT_TRUE(pkClone->EqualsObject(pkPoint));
    // The clone's single source must be its own object and the same one its slot 0 holds; a
    // pointer left on the original's source would fail here.
    EXPECT_NE(pkClone->GetSoloSource(), pkPoint->GetSoloSource());
    EXPECT_EQ(pkClone->GetSoloSource(), pkClone->GetEntry(0)->m_spSource);
    NiRefPtr<NiObject> spManagedClone = pkManaged->Clone();
    // pkManaged holds one source by now, yet its clone has none: for a manager-controlled blend
    // only the table size carries over.
    EXPECT_EQ(static_cast<NiBlendInterpolator*>(spManagedClone.Get())->GetInterpCount(), 0);
    EXPECT_EQ(static_cast<NiBlendInterpolator*>(spManagedClone.Get())->GetArraySize(), 2);
}
