// Controller sequences and the controller manager: binding on a skeleton, the time mapping, transitions, the
// manager's slots and every stream layout of a sequence.
#include "AnimationFixtures.h"
#include "NiControllerManager.h"
#include "NiExtraDataControllers.h"
#include "NiFloatExtraData.h"
#include "NiFloatInterpolator.h"
#include "NiMultiTargetTransformController.h"
#include "NiNode.h"
#include "NiObjectStream.h"
#include "NiTransformController.h"
#include "NiTransformInterpolator.h"
#include "SceneFileWriter.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
NiNode* ChainBone(NiNode* pkRoot, int iIndex)
{
    NiNode* pkBone = pkRoot;
    for (int i = 0; i <= iIndex; i++)
        pkBone = static_cast<NiNode*>(pkBone->GetAt(0));
    return pkBone;
}

// The angle about z of a bone's local rotation.
float TurnOf(const NiAVObject* pkBone)
{
    const NiVector3 kX = pkBone->GetRotate() * NiVector3(1.0f, 0.0f, 0.0f);
    return std::atan2(std::fabs(kX.y), kX.x);
}

// A sequence of one float pose binding at the given key times, with the given "morph:" keys.
NiRefPtr<NiControllerSequence> TimedSequence(std::uint32_t uiCycle, float fFirst, float fLast,
                                             const std::vector<NiTextKey>& kKeys = {})
{
    NiRefPtr<NiControllerSequence> spSequence = new NiControllerSequence("timed", 1, 1);
    spSequence->SetCycleType(uiCycle);
    spSequence->SetKeyTimes(fFirst, fLast);
    if (!kKeys.empty())
    {
        NiRefPtr<NiTextKeyExtraData> spKeys = new NiTextKeyExtraData;
        spKeys->SetKeys(kKeys.data(), static_cast<std::uint32_t>(kKeys.size()));
        spSequence->SetTextKeys(spKeys);
    }
    return spSequence;
}
} // namespace

TEST(NiControllerSequenceTest, BindingOnASkeleton)
{
    NiRefPtr<NiNode> spRoot = CharacterSkeleton(4);
    // A bone's own transform controller is taken away by the binding.
    NiRefPtr<NiTransformController> spOwn = new NiTransformController;
    spOwn->SetTarget(ChainBone(spRoot, 1));
    NiRefPtr<NiControllerManager> spManager = new NiControllerManager(spRoot, false);
    NiRefPtr<NiControllerSequence> spBend = BendSequence("bend", 2, 1.0f);
    ASSERT_TRUE(spManager->AddSequence(spBend));
    auto* pkMulti = NiCastTo<NiMultiTargetTransformController>(spRoot->GetControllers()->GetNext());
    ASSERT_EQ(spRoot->GetControllers(), spManager.Get());
    ASSERT_NE(pkMulti, nullptr);
    EXPECT_TRUE(pkMulti->GetManagerControlled());
    EXPECT_EQ(pkMulti->CountInterpolators(), 2);
    EXPECT_EQ(ChainBone(spRoot, 1)->GetControllers(), nullptr);
    EXPECT_EQ(spOwn->GetTarget(), nullptr);
    for (std::uint32_t i = 0; i < 2; i++)
    {
        const NiSequenceBinding* pkBinding = spBend->GetBindingAt(i);
        EXPECT_EQ(pkBinding->m_spTargetCtlr.Get(), pkMulti);
        ASSERT_NE(pkBinding->m_pkBlender, nullptr);
        EXPECT_TRUE(pkBinding->m_pkBlender->GetManagerControlled());
    }
    // A second sequence reuses the controller and adds only its new bones (the full controller keeps them out).
    NiRefPtr<NiControllerSequence> spWide = BendSequence("wide", 3, 1.0f);
    ASSERT_TRUE(spManager->AddSequence(spWide));
    EXPECT_EQ(NiCastTo<NiMultiTargetTransformController>(spRoot->GetControllers()->GetNext()), pkMulti);
    EXPECT_EQ(pkMulti->IndexOfTarget(ChainBone(spRoot, 2)), NiInterpController::INVALID_INDEX);
    // Bindings are sorted by blender address, so the shared bone is looked up by name in both.
    auto kBlenderOf = [](const NiControllerSequence* pkSequence, const char* pcBone)
    {
        for (std::uint32_t i = 0; i < pkSequence->GetBindingCount(); i++)
        {
            if (pkSequence->GetTargetIdAt(i)->m_kObjectName == pcBone)
                return pkSequence->GetBindingAt(i)->m_pkBlender.Get();
        }
        return static_cast<NiBlendInterpolator*>(nullptr);
    };
    ASSERT_NE(kBlenderOf(spBend, "bone0"), nullptr);
    EXPECT_EQ(kBlenderOf(spWide, "bone0"), kBlenderOf(spBend, "bone0"));

    // Playing: half way through the loop the bound bones turn by half the angle.
    ASSERT_TRUE(spBend->StartPlaying(0, true, 1.0f, 0.0f, nullptr, false));
    spRoot->Update(10.0f);
    spRoot->Update(10.5f);
    EXPECT_NEAR(TurnOf(ChainBone(spRoot, 0)), 0.5f, 1e-3f);
    EXPECT_NEAR(TurnOf(ChainBone(spRoot, 1)), 0.5f, 1e-3f);
    EXPECT_NEAR(TurnOf(ChainBone(spRoot, 2)), 0.0f, 1e-6f);

    // A property class that matches no property: the controller is searched on the object itself.
    NiRefPtr<NiNode> spThing = CharacterSkeleton(0);
    spThing->AddExtraData("Weight", new NiFloatExtraData(0.0f));
    NiRefPtr<NiFloatExtraDataController> spWeight = new NiFloatExtraDataController;
    spWeight->SetExtraDataName("Weight");
    spWeight->SetInterpolator(new NiFloatInterpolator(0.0f));
    spWeight->SetTarget(spThing);
    NiRefPtr<NiControllerSequence> spProp = new NiControllerSequence("prop", 1, 1);
    spProp->SetKeyTimes(0.0f, 1.0f);
    NiRefPtr<NiFloatExtraDataController> spSource = new NiFloatExtraDataController;
    spSource->SetExtraDataName("Weight");
    spSource->SetInterpolator(new NiFloatInterpolator(6.0f));
    ASSERT_TRUE(spProp->AddController("root\nPROP\nNiMaterialProperty", spSource));
    EXPECT_STREQ(spProp->GetTargetIdAt(0)->m_kPropertyClass.GetString(), "NiMaterialProperty");
    NiRefPtr<NiControllerManager> spThingManager = new NiControllerManager(spThing, false);
    ASSERT_TRUE(spThingManager->AddSequence(spProp));
    EXPECT_EQ(spProp->GetBindingAt(0)->m_spTargetCtlr.Get(), spWeight.Get());
    ASSERT_TRUE(spProp->StartPlaying(0, true, 1.0f, 0.0f, nullptr, false));
    spThing->Update(1.0f);
    EXPECT_EQ(static_cast<NiFloatExtraData*>(spThing->FindExtraData("Weight"))->GetValue(), 6.0f);
}

TEST(NiControllerSequenceTest, TimeMapping)
{
    // A loop with equal first and last key times stays at the first; the last key time itself is not wrapped.
    NiRefPtr<NiControllerSequence> spFlat = TimedSequence(NiTimeController::LOOP, 2.0f, 2.0f);
    EXPECT_EQ(spFlat->MapTime(7.3f, false), 2.0f);
    NiRefPtr<NiControllerSequence> spLoop = TimedSequence(NiTimeController::LOOP, 0.0f, 2.0f);
    EXPECT_EQ(spLoop->MapTime(2.0f, false), 2.0f);
    EXPECT_FLOAT_EQ(spLoop->MapTime(2.5f, false), 0.5f);
    NiRefPtr<NiControllerSequence> spClamp = TimedSequence(NiTimeController::CLAMP, 0.0f, 2.0f);
    EXPECT_EQ(spClamp->MapTime(5.0f, false), 2.0f);

    // A rate change continues from the current frame.
    spLoop->MapTime(0.5f, true);
    spLoop->SetPlayRate(2.0f);
    EXPECT_FLOAT_EQ(spLoop->MapTime(0.75f, true), 1.0f);

    // A start without restart after an immediate stop continues the timeline.
    NiRefPtr<NiControllerSequence> spPlay = TimedSequence(NiTimeController::CLAMP, 0.0f, 10.0f);
    ASSERT_TRUE(spPlay->StartPlaying(0, true, 1.0f, 0.0f, nullptr, false));
    spPlay->Advance(100.0f, true);
    spPlay->Advance(101.0f, true);
    EXPECT_FLOAT_EQ(spPlay->GetLastFrame(), 1.0f);
    ASSERT_TRUE(spPlay->StopPlaying(0.0f, false));
    EXPECT_FALSE(spPlay->StopPlaying(0.0f, false));
    ASSERT_TRUE(spPlay->StartPlaying(0, false, 1.0f, 0.0f, nullptr, false));
    spPlay->Advance(103.0f, true);
    EXPECT_FLOAT_EQ(spPlay->GetLastFrame(), 3.0f);

    // A start offset places a start from the beginning: at the length a clamped clip starts on its last frame, and
    // a restart begins there again.
    NiRefPtr<NiControllerSequence> spEnd = TimedSequence(NiTimeController::CLAMP, 0.0f, 2.0f);
    spEnd->SetStartOffset(2.0f);
    ASSERT_TRUE(spEnd->StartPlaying(0, true, 1.0f, 0.0f, nullptr, false));
    spEnd->Advance(50.0f, true);
    EXPECT_FLOAT_EQ(spEnd->GetLastFrame(), 2.0f);
    ASSERT_TRUE(spEnd->StopPlaying(0.0f, false));
    spEnd->SetStartOffset(0.5f);
    ASSERT_TRUE(spEnd->StartPlaying(0, true, 1.0f, 0.0f, nullptr, false));
    spEnd->Advance(60.0f, true);
    spEnd->Advance(60.25f, true);
    EXPECT_FLOAT_EQ(spEnd->GetLastFrame(), 0.75f);

    // The next key time: a loop wraps to the next cycle, a clamp keeps the first reach of its first key time.
    const std::vector<NiTextKey> kKeys = {{0.5f, "hit"}, {1.5f, "other"}};
    NiRefPtr<NiControllerSequence> spWrap = TimedSequence(NiTimeController::LOOP, 0.0f, 2.0f, kKeys);
    ASSERT_TRUE(spWrap->StartPlaying(0, true, 1.0f, 0.0f, nullptr, false));
    spWrap->Advance(10.0f, true); // time shift -10
    EXPECT_FLOAT_EQ(spWrap->TimeOfNextKeyByName("hit", 10.25f), 10.5f);
    EXPECT_FLOAT_EQ(spWrap->TimeOfNextKeyByName("hit", 11.0f), 12.5f);
    EXPECT_EQ(spWrap->TimeOfNextKeyByName("missing", 11.0f), -FLT_MAX);
    NiRefPtr<NiControllerSequence> spHold = TimedSequence(NiTimeController::CLAMP, 0.0f, 2.0f, kKeys);
    ASSERT_TRUE(spHold->StartPlaying(0, true, 1.0f, 0.0f, nullptr, false));
    spHold->Advance(10.0f, true);
    EXPECT_FLOAT_EQ(spHold->TimeOfNextKeyByName("hit", 11.0f), 10.0f);
    EXPECT_FLOAT_EQ(spHold->FindKeyTimeByName("other"), 1.5f);
    EXPECT_EQ(spHold->FindKeyTimeByName(nullptr), -FLT_MAX);
}

TEST(NiControllerSequenceTest, Transitions)
{
    NiRefPtr<NiNode> spRoot = CharacterSkeleton(1);
    NiRefPtr<NiControllerManager> spManager = new NiControllerManager(spRoot, false);
    NiRefPtr<NiControllerSequence> spBend = BendSequence("bend", 1, 1.0f);
    NiRefPtr<NiControllerSequence> spFlat = BendSequence("flat", 1, 0.0f);
    ASSERT_TRUE(spManager->AddSequence(spBend));
    ASSERT_TRUE(spManager->AddSequence(spFlat));

    // BlendInto with duration 0 fades over 0.0001 with both poses frozen until the end.
    ASSERT_TRUE(spBend->StartPlaying(0, true, 1.0f, 0.0f, nullptr, false));
    spRoot->Update(0.0f);
    spRoot->Update(0.25f);
    ASSERT_TRUE(spBend->BlendInto(spFlat, 0.0f, 0.75f, 0, 1.0f, 1.0f, nullptr));
    EXPECT_EQ(spBend->GetActivity(), SEQ_XFADE_OUT);
    EXPECT_EQ(spFlat->GetActivity(), SEQ_XFADE_IN);
    EXPECT_FLOAT_EQ(spBend->GetHoldTime(), 0.25f);
    EXPECT_FLOAT_EQ(spFlat->GetHoldTime(), 0.75f);
    spRoot->Update(0.25f);
    EXPECT_FLOAT_EQ(spBend->GetLastFrame(), 0.25f);
    EXPECT_FLOAT_EQ(spFlat->GetLastFrame(), 0.75f);
    spRoot->Update(0.25005f);
    EXPECT_FLOAT_EQ(spBend->GetLastFrame(), 0.25f);
    spRoot->Update(0.5f);
    EXPECT_EQ(spBend->GetActivity(), SEQ_IDLE);
    EXPECT_EQ(spFlat->GetActivity(), SEQ_RUNNING);
    spRoot->Update(0.6f);
    EXPECT_NEAR(spFlat->GetLastFrame(), 0.85f, 1e-5f);
    EXPECT_NEAR(TurnOf(ChainBone(spRoot, 0)), 0.0f, 1e-6f);
    spManager->StopAll(0.0f);

    // Morphs match frames through the "morph:" keys: source key at 0.5, destination key at 0.2.
    NiRefPtr<NiControllerSequence> spSource = TimedSequence(NiTimeController::LOOP, 0.0f, 1.0f, {{0.5f, "morph:a"}});
    NiRefPtr<NiControllerSequence> spDest = TimedSequence(NiTimeController::LOOP, 0.0f, 2.0f, {{0.2f, "morph:a"}});
    // One key on each side: a = 0.2 - 2 (one destination span back), b = 0.2, across the source's span.
    EXPECT_NEAR(spDest->MatchFrameFrom(spSource, 0.75f), 0.7f, 1e-5f);
    NiRefPtr<NiControllerSequence> spTwo =
        TimedSequence(NiTimeController::LOOP, 0.0f, 1.0f, {{0.2f, "morph:a"}, {0.6f, "morph:b"}});
    NiRefPtr<NiControllerSequence> spTwoDest =
        TimedSequence(NiTimeController::LOOP, 0.0f, 2.0f, {{0.4f, "morph:a"}, {1.6f, "morph:b"}});
    EXPECT_NEAR(spTwoDest->MatchFrameFrom(spTwo, 0.4f), 1.0f, 1e-5f);
    EXPECT_TRUE(spTwo->IsSyncableWith(spTwoDest));
    ASSERT_TRUE(spTwo->MorphInto(spTwoDest, 1.0f, 0, 1.0f, 1.0f));
    EXPECT_EQ(spTwo->GetActivity(), SEQ_MORPH_OUT);
    spTwo->Advance(5.0f, true);
    EXPECT_EQ(spTwo->GetActivity(), SEQ_XFADE_OUT);

    // Partners: a chain leading back, or one differing "morph:" text, refuses the start.
    NiRefPtr<NiControllerSequence> spA = TimedSequence(NiTimeController::LOOP, 0.0f, 1.0f, {{0.2f, "morph:a"}});
    NiRefPtr<NiControllerSequence> spB = TimedSequence(NiTimeController::LOOP, 0.0f, 1.0f, {{0.4f, "morph:a"}});
    NiRefPtr<NiControllerSequence> spOdd = TimedSequence(NiTimeController::LOOP, 0.0f, 1.0f, {{0.4f, "morph:b"}});
    ASSERT_TRUE(spA->StartPlaying(0, true, 1.0f, 0.0f, spB, false));
    EXPECT_FALSE(spB->StartPlaying(0, true, 1.0f, 0.0f, spA, false));
    EXPECT_FALSE(spOdd->StartPlaying(0, true, 1.0f, 0.0f, spA, false));
    EXPECT_TRUE(spB->StartPlaying(0, true, 1.0f, 0.0f, nullptr, false));
    // Keys of one time: the previous key's frame, no division by zero.
    NiRefPtr<NiControllerSequence> spPoint = TimedSequence(NiTimeController::LOOP, 0.0f, 0.0f, {{0.0f, "morph:a"}});
    EXPECT_EQ(spB->MatchFrameFrom(spPoint, 0.0f), 0.4f - 1.0f + 1.0f);
}

TEST(NiControllerSequenceTest, ManagerSlots)
{
    NiRefPtr<NiNode> spRoot = CharacterSkeleton(1);
    NiRefPtr<NiControllerManager> spManager = new NiControllerManager(spRoot, false);
    NiRefPtr<NiControllerSequence> aspSequences[3] = {BendSequence("a", 1, 1.0f), BendSequence("b", 1, 0.5f),
                                                      BendSequence("c", 1, 0.25f)};
    for (const auto& spSequence : aspSequences)
        ASSERT_TRUE(spManager->AddSequence(spSequence));
    NiRefPtr<NiControllerSequence> spRemoved = spManager->RemoveSequence(aspSequences[1]);
    EXPECT_EQ(spRemoved.Get(), aspSequences[1].Get());
    EXPECT_EQ(spRemoved->GetOwner(), nullptr);
    EXPECT_EQ(spManager->GetSequenceAt(1), nullptr);
    EXPECT_EQ(spManager->GetSequenceByName("c"), aspSequences[2].Get());
    EXPECT_EQ(spManager->GetSequenceByName("b"), nullptr);

    // A sequence of another manager is refused.
    NiRefPtr<NiNode> spOtherRoot = CharacterSkeleton(1);
    NiRefPtr<NiControllerManager> spOther = new NiControllerManager(spOtherRoot, false);
    EXPECT_FALSE(spOther->AddSequence(aspSequences[0]));
    EXPECT_EQ(aspSequences[0]->GetOwner(), spManager.Get());

    // A save with an empty slot reloads every sequence.
    NiObjectStream kIn;
    NiRefPtr<NiObject> spLoaded = LoadSceneBytes(kIn, SaveSceneObjects({spRoot}));
    auto* pkLoadedRoot = NiCastTo<NiNode>(spLoaded.Get());
    ASSERT_NE(pkLoadedRoot, nullptr) << kIn.GetMessage();
    auto* pkLoadedManager = NiCastTo<NiControllerManager>(pkLoadedRoot->GetControllers());
    ASSERT_NE(pkLoadedManager, nullptr);
    EXPECT_EQ(pkLoadedManager->GetArrayCount(), 2u);
    ASSERT_NE(pkLoadedManager->GetSequenceByName("c"), nullptr);
    EXPECT_NE(pkLoadedManager->GetSequenceByName("c")->GetBindingAt(0)->m_pkBlender, nullptr);

    // The next addition fills the empty slot.
    NiRefPtr<NiControllerSequence> spD = BendSequence("d", 1, 0.1f);
    ASSERT_TRUE(spManager->AddSequence(spD));
    EXPECT_EQ(spManager->GetSequenceAt(1), spD.Get());
    EXPECT_EQ(spManager->GetSequenceAt(2), aspSequences[2].Get());

    // An inactive manager keeps the blenders' last values.
    ASSERT_TRUE(aspSequences[0]->StartPlaying(0, true, 1.0f, 0.0f, nullptr, false));
    spRoot->Update(0.0f);
    spRoot->Update(0.5f);
    const float fAngle = TurnOf(ChainBone(spRoot, 0));
    EXPECT_NEAR(fAngle, 0.5f, 1e-3f);
    spManager->SetActive(false);
    spRoot->Update(0.75f);
    EXPECT_EQ(aspSequences[0]->GetLastFrame(), 0.5f);
    EXPECT_NEAR(TurnOf(ChainBone(spRoot, 0)), fAngle, 1e-6f);

    // A clone of the root has its own manager, sequences and bindings.
    NiRefPtr<NiObject> spClone = spRoot->Clone();
    auto* pkCloneManager = NiCastTo<NiControllerManager>(static_cast<NiNode*>(spClone.Get())->GetControllers());
    ASSERT_NE(pkCloneManager, nullptr);
    ASSERT_NE(pkCloneManager->GetSequenceByName("a"), nullptr);
    EXPECT_NE(pkCloneManager->GetSequenceByName("a"), aspSequences[0].Get());
    EXPECT_EQ(pkCloneManager->GetSequenceByName("a")->GetOwner(), pkCloneManager);
}

TEST(NiControllerSequenceTest, StreamLayouts)
{
    struct Case
    {
        std::uint32_t uiVersion;
        std::uint32_t uiPaletteOffset;
        const char* pcObject;
    };
    const Case akCases[] = {
        {0x0A010067, 0, "thing"},          {0x0A01006A, 0, "thing"}, {0x0A01006E, 0, "thing"},
        {0x0A010071, 0, "thing"},          {0x0A040001, 0, "thing"}, {0x14020007, 0, "thing"},
        {0x0A040001, 0xFFFFFFFF, nullptr}, // -1: empty
        {0x0A040001, 40, nullptr},         // past the used length
        {0x0A040001, 41, nullptr},         // into "xy", which has no terminator
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << kCase.uiVersion << " " << kCase.uiPaletteOffset);
        NiObjectStream kIn;
        NiRefPtr<NiObject> spTop = LoadSceneBytes(kIn, SequenceLayoutFile(kCase.uiVersion, kCase.uiPaletteOffset));
        auto* pkSequence = NiCastTo<NiControllerSequence>(spTop.Get());
        ASSERT_NE(pkSequence, nullptr) << kIn.GetMessage();
        EXPECT_STREQ(pkSequence->GetName().GetString(), "clip");
        ASSERT_GE(pkSequence->GetBindingCount(), 1u);
        const NiSequenceTargetId* pkId = pkSequence->GetTargetIdAt(0);
        EXPECT_STREQ(pkId->m_kObjectName.GetString(), kCase.pcObject);
        EXPECT_STREQ(pkId->m_kControllerClass.GetString(), "NiFloatExtraDataController");
        EXPECT_STREQ(pkId->m_kControllerTag.GetString(), "Weight");
        ASSERT_NE(pkSequence->GetBindingAt(0)->m_spInterp, nullptr);
        float fValue = 0.0f;
        ASSERT_TRUE(pkSequence->GetBindingAt(0)->m_spInterp->EvaluateFloat(1.0f, nullptr, fValue));
        EXPECT_EQ(fValue, kCase.uiVersion < 0x0A010068 ? 3.0f : 2.0f);
        EXPECT_EQ(pkSequence->GetEndKeyTime(), 1.0f);
        // Saved in the current layout, it loads back equal.
        NiRefPtr<NiObject> spCopy = pkSequence->CreateDeepCopy();
        ASSERT_NE(spCopy, nullptr);
        EXPECT_TRUE(spCopy->EqualsObject(pkSequence));
    }
    // A binding count beyond the bytes left fails the load.
    std::vector<std::uint8_t> kBytes = SequenceLayoutFile(0x14020007);
    NiObjectStream kHuge;
    SceneBytes kBody = SceneBody(0x14020007);
    kBody.U32(0xFFFFFFFF), kBody.U32(0xF000), kBody.U32(1), kBody.U32(0xFFFFFFFF);
    EXPECT_EQ(LoadSceneBytes(kHuge, BuildSceneFile(0x14020007, {{"NiControllerSequence", kBody.m_kBytes}}, {}, {0})),
              nullptr);

    // A character file: the manager reloads with its clips bound, and its first clip plays.
    NiObjectStream kCharacter;
    NiRefPtr<NiObject> spCharacter = LoadSceneBytes(kCharacter, CharacterFile());
    auto* pkRoot = NiCastTo<NiNode>(spCharacter.Get());
    ASSERT_NE(pkRoot, nullptr) << kCharacter.GetMessage();
    auto* pkManager = NiCastTo<NiControllerManager>(pkRoot->GetControllers());
    ASSERT_NE(pkManager, nullptr);
    NiControllerSequence* pkBend = pkManager->GetSequenceByName("bend");
    ASSERT_NE(pkBend, nullptr);
    ASSERT_TRUE(pkBend->StartPlaying(0, true, 1.0f, 0.0f, nullptr, false));
    pkRoot->Update(0.0f);
    pkRoot->Update(0.5f);
    EXPECT_NEAR(TurnOf(ChainBone(pkRoot, 2)), 0.25f * 3.1415927f, 1e-3f);
}

TEST(NiControllerSequenceTest, ManagerBindsPaletteLayoutSequencesOfItsFile)
{
    // 10.4.0.1: the manager comes before its sequence in the file, so it binds the sequence before the sequence's
    // own post-link step; the target ids must already be read from the palette then.
    NiObjectStream kIn;
    NiRefPtr<NiObject> spTop = LoadSceneBytes(kIn, PaletteManagerFile());
    auto* pkRoot = NiCastTo<NiNode>(spTop.Get());
    ASSERT_NE(pkRoot, nullptr) << kIn.GetMessage();
    auto* pkManager = NiCastTo<NiControllerManager>(pkRoot->GetControllers());
    ASSERT_NE(pkManager, nullptr);
    NiControllerSequence* pkClip = pkManager->GetSequenceByName("clip");
    ASSERT_NE(pkClip, nullptr);
    EXPECT_STREQ(pkClip->GetTargetIdAt(0)->m_kObjectName.GetString(), "thing");
    ASSERT_NE(pkClip->GetBindingAt(0)->m_pkBlender, nullptr);
    ASSERT_TRUE(pkClip->StartPlaying(0, true, 1.0f, 0.0f, nullptr, false));
    pkRoot->Update(0.5f);
    auto* pkThing = static_cast<NiNode*>(pkRoot->GetAt(0));
    EXPECT_EQ(static_cast<NiFloatExtraData*>(pkThing->FindExtraData("Weight"))->GetValue(), 2.0f);
}
