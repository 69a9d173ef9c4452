// The game's actor animation manager: renumbering by parsed sequence names, the target rules with and without
// self-update, a cross-fade the controller manager refuses, clones, and an actor playing through it.
#include "CAppActorAnimManager.h"
#include "ActorAnimFixture.h"
#include "CAppActorModelInstance.h"
#include "CAppSequenceEvent.h"
#include "NiControllerSequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
std::vector<int32_t> SortedIds(const NiActorManager& kManager)
{
    std::vector<int32_t> kIds = kManager.GetMappedIds();
    std::sort(kIds.begin(), kIds.end());
    return kIds;
}

// idle 0, walk 10, hand run 20, attack 111; "pose" does not parse.
std::unique_ptr<CAppActorAnimManager> Figure()
{
    return MakeActorAnimManager(
        {{1, "idle_00", {}}, {2, "walk_00", {}}, {20, "hand_run_00", {}}, {3, "attack_01", {}}, {7, "pose", {}}});
}
} // namespace

TEST(CAppActorAnimManager, SequencesMoveToTheirParsedIdsAndUnparsedOrSameIdsStay)
{
    auto spManager = Figure();
    ASSERT_TRUE(spManager);
    NiControllerSequence* pkRun = spManager->FindSequence(20);
    spManager->RenumberByNames();
    EXPECT_EQ(SortedIds(*spManager), (std::vector<int32_t>{0, 7, 10, 20, 111}));
    EXPECT_EQ(spManager->FindSequence(20), pkRun);
    EXPECT_STREQ(spManager->FindSequence(111)->GetName().GetString(), "attack_01");
    // The definition moved with the map: the transition 0 -> 10 is found under the new ids.
    EXPECT_NE(spManager->GetKfm()->FindTransition(0, 10), nullptr);

    // A file id that an earlier sequence's name parses to is moved out of the way, not dropped.
    auto spCrowded = MakeActorAnimManager({{1, "hand_walk_00", {}}, {10, "hand_attack_01", {}}, {2, "idle_01", {}}});
    ASSERT_TRUE(spCrowded);
    spCrowded->RenumberByNames();
    EXPECT_EQ(SortedIds(*spCrowded), (std::vector<int32_t>{1, 10, 111}));
    EXPECT_STREQ(spCrowded->FindSequence(10)->GetName().GetString(), "hand_walk_00");
    EXPECT_STREQ(spCrowded->FindSequence(111)->GetName().GetString(), "hand_attack_01");
}

TEST(CAppActorAnimManager, TargetRulesWithAndWithoutSelfUpdate)
{
    auto spManager = Figure();
    ASSERT_TRUE(spManager);
    spManager->RenumberByNames();
    ASSERT_TRUE(spManager->SetTargetAnimation(0));
    spManager->Update(0.0f);
    ASSERT_EQ(spManager->GetCurrentId(), 0);

    // The same target again: true, and the playing sequence is left alone.
    EXPECT_TRUE(spManager->SetTargetAnimation(0));
    EXPECT_EQ(spManager->GetCurrentId(), 0);
    EXPECT_NE(spManager->FindSequence(0)->GetActivity(), SEQ_IDLE);

    // Without self-update an unknown id is refused and nothing changes.
    EXPECT_FALSE(spManager->SetTargetAnimation(555));
    EXPECT_EQ(spManager->GetTargetId(), 0);
    EXPECT_EQ(spManager->GetCurrentId(), 0);

    // With it the id is taken without a lookup, after a reset of the playback.
    spManager->SetSelfUpdate(true);
    EXPECT_TRUE(spManager->SetTargetAnimation(555));
    EXPECT_EQ(spManager->GetTargetId(), 555);
    EXPECT_EQ(spManager->GetCurrentId(), NiActorManager::ACT_NO_SEQUENCE);
    EXPECT_EQ(spManager->FindSequence(0)->GetActivity(), SEQ_IDLE);

    // A known id from there starts at once.
    EXPECT_TRUE(spManager->SetTargetAnimation(10));
    spManager->Update(0.1f);
    EXPECT_EQ(spManager->GetCurrentId(), 10);
}

TEST(CAppActorAnimManager, RefusedCrossFadeEndsWithTheRequestedSequenceAtFullWeight)
{
    auto spManager = Figure();
    ASSERT_TRUE(spManager);
    spManager->RenumberByNames();
    ASSERT_TRUE(spManager->SetTargetAnimation(0));
    spManager->Update(0.0f);
    // The destination already plays faintly, so the controller manager refuses the cross-fade into it.
    NiControllerSequence* pkWalk = spManager->FindSequence(10);
    ASSERT_TRUE(pkWalk->StartPlaying(0, true, 0.3f, 0.0f, nullptr, false));
    ASSERT_TRUE(spManager->SetTargetAnimation(10));
    spManager->Update(0.1f);

    EXPECT_EQ(spManager->GetCurrentId(), 10);
    EXPECT_EQ(spManager->GetTargetId(), 10);
    EXPECT_EQ(spManager->GetNextId(), NiActorManager::ACT_NO_SEQUENCE);
    EXPECT_EQ(spManager->GetTransitionState(), 0u);
    EXPECT_EQ(spManager->FindSequence(0)->GetActivity(), SEQ_IDLE);
    EXPECT_NE(pkWalk->GetActivity(), SEQ_IDLE);
    EXPECT_FLOAT_EQ(pkWalk->GetPlayWeight(), 1.0f);

    // A later request transitions normally from there.
    ASSERT_TRUE(spManager->SetTargetAnimation(111));
    spManager->Update(0.2f);
    EXPECT_EQ(spManager->GetNextId(), 111);
    spManager->Update(0.6f);
    EXPECT_EQ(spManager->GetCurrentId(), 111);
}

TEST(CAppActorAnimManager, CloneOwnsAModelCopyAndSharesRegistrations)
{
    auto spManager = Figure();
    ASSERT_TRUE(spManager);
    spManager->RenumberByNames();
    ASSERT_TRUE(spManager->RegisterEventForKey(ACT_EVT_TEXT_KEY, 0, "morph:mid"));
    std::unique_ptr<CAppActorAnimManager> spClone(spManager->Clone());
    ASSERT_TRUE(spClone);
    EXPECT_NE(spClone->GetModelRoot(), spManager->GetModelRoot());
    EXPECT_EQ(spClone->GetKfm(), spManager->GetKfm());
    EXPECT_EQ(SortedIds(*spClone), SortedIds(*spManager));
    for (int32_t iId : spManager->GetMappedIds())
    {
        EXPECT_NE(spClone->FindSequence(iId), spManager->FindSequence(iId)) << iId;
        EXPECT_EQ(spClone->FindSequence(iId)->GetName(), spManager->FindSequence(iId)->GetName()) << iId;
    }
    ASSERT_EQ(spClone->GetRegistrationCount(), 1u);
    EXPECT_EQ(spClone->GetRegistrationAt(0), spManager->GetRegistrationAt(0));
    // The clone plays on its own.
    ASSERT_TRUE(spClone->SetTargetAnimation(10));
    spClone->Update(0.0f);
    EXPECT_EQ(spClone->GetCurrentId(), 10);
    EXPECT_EQ(spManager->GetCurrentId(), NiActorManager::ACT_NO_SEQUENCE);
}

TEST(CAppActorAnimManager, ActorAnimationSeamPlaysThroughTheManager)
{
    auto spManager = Figure();
    ASSERT_TRUE(spManager);
    spManager->RenumberByNames();
    NiNode* pkRoot = NiCastTo<NiNode>(spManager->GetModelRoot());
    CAppActorModelInstance kModel(pkRoot, spManager.release());
    CAppActorAnimation* pkAnimation = kModel.GetAnimation();

    EXPECT_TRUE(pkAnimation->HasSequence(111));
    EXPECT_FALSE(pkAnimation->HasSequence(1));
    EXPECT_FLOAT_EQ(pkAnimation->GetSequenceLength(111), 1.0f);
    pkAnimation->SetSequenceFrequency(111, 2.0f);
    EXPECT_FLOAT_EQ(pkAnimation->GetSequenceLength(111), 0.5f);
    EXPECT_FLOAT_EQ(pkAnimation->GetSequenceLength(999), 0.0f);

    // Shown: the manager updates the root itself, and a new target restarts the playback.
    pkAnimation->SetHidden(false);
    auto* pkManager = static_cast<CAppActorAnimManager*>(pkAnimation);
    EXPECT_TRUE(pkManager->GetSelfUpdate());
    ASSERT_TRUE(pkAnimation->SetTargetSequence(20));
    pkAnimation->Update(0.0f);
    EXPECT_EQ(pkManager->GetCurrentId(), 20);
    pkAnimation->ResetSequences();
    EXPECT_EQ(pkManager->GetCurrentId(), NiActorManager::ACT_NO_SEQUENCE);
    pkAnimation->SetHidden(true);
    EXPECT_FALSE(pkManager->GetSelfUpdate());

    // The text keys of the sequence's table register with the manager.
    CAppSequenceEventTable kTable;
    kTable.CreateFromActor(pkManager);
    pkManager->SetSequenceEvents(&kTable);
    pkAnimation->RegisterTextKeyEvents(111);
    // "start" at 0, "morph:mid" and "end" after the early window, and the started, end-key and stopped events.
    EXPECT_EQ(pkManager->GetRegistrationCount(), 6u);
}
