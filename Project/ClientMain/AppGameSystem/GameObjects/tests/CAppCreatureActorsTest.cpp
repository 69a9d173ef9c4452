// Pets, monsters and NPCs: the model set-up (resource scale, spawn effect, a kept model), the attack speed from
// the character row, the NPC's job line, quest marks and the warnings of low-level guards.
#include <cstring>
#include <string>
#include <vector>

#include "ActorTestDoubles.h"
#include "AppCharacterTables.h"
#include "CAppActorHeadInfo.h"
#include "CAppActorModelInstance.h"
#include "CAppMonsterActor.h"
#include "CAppNPCActor.h"
#include "CAppPetActor.h"

namespace creaturetest
{
// A model root with the "head" and "center" attach nodes.
CAppActorModelInstance* DummyModel()
{
    // The nodes are found by name later: the quest mark test reads the "head" node back through
    // GetAttachNode.
    NiNode* pkRoot = new NiNode(0);
    for (const char* pcName : {"head", "center"})
    {
        NiNode* pkDummy = new NiNode(0);
        pkDummy->SetName(pcName);
        pkRoot->AddChildNode(pkDummy);
    }
    return new CAppActorModelInstance(pkRoot, nullptr);
}
} // namespace creaturetest
using namespace creaturetest;

using CreatureTest = ActorFixture;

TEST_F(CreatureTest, CreaturesTakeTheResourceScaleAndShowTheSpawnEffectUnlessAsked)
{
    struct Case
    {
        bool bPet;
        // In percent, with the sign ignored: 150 gives 1.5 and -50 gives 0.5.
        int32_t iScale;
        // The last argument of CreateModel; 1 suppresses the spawn effect, 0 lets it play.
        int32_t iNoSpawn;
        float fScale;
        bool bEffect;
    };
    const Case akCases[] = {{false, 150, 0, 1.5f, true},
                            {true, 100, 1, 1.0f, false},
                            {true, -50, 0, 0.5f, true},
                            {false, 100, 1, 1.0f, false}};
    for (const Case& kCase : akCases)
    {
        // The service keeps adding to this list, so without the clear a case would also see the
        // effects of the cases before it.
        m_kActorServices.m_kNodeEffects.clear();
        // Declared ahead of the actors so that it outlives them, since they are given its address.
        CAppCharacterResRecord kResource{};
        kResource.m_iScale = kCase.iScale;
        CAppPetActor kPet(3);
        CAppMonsterActor kMonster(4);
        // The cast gives both branches the common base type; a pet and a monster alone have no
        // shared type for the conditional.
        CAppCallbackActor& kActor = kCase.bPet ? static_cast<CAppCallbackActor&>(kPet) : kMonster;
        // The record has to be set before CreateModel, which takes the node's scale from it.
        kActor.SetCharacterResRecord(&kResource);
        if (kCase.bPet)
            kPet.CreateModel(DummyModel(), "m", 0, 18, 1, kCase.iNoSpawn);
        else
            kMonster.CreateModel(DummyModel(), "m", 0, 18, 1, kCase.iNoSpawn);
        ASSERT_NE(kActor.GetNode(), nullptr);
        EXPECT_FLOAT_EQ(kActor.GetNode()->GetScale(), kCase.fScale) << kCase.iScale;
        EXPECT_EQ(m_kActorServices.m_kNodeEffects,
                  kCase.bEffect ? std::vector<std::string>{"rejen_monsjen.nif"} : std::vector<std::string>{});
        // A second model for an actor that has one (a pooled actor) leaves its own model in place.
        CAppActorModelInstance* pkOwn = kActor.GetModelInstance();
        // The pet is offered a fresh model and the monster its own root; either way the instance
        // must be the same as before.
        if (kCase.bPet)
            kPet.CreateModel(DummyModel(), "m", 0, 18, 1, 1);
        else
            kMonster.CreateModel(kActor.GetModelRoot(), "m", 0, 18, 1, 1);
        EXPECT_EQ(kActor.GetModelInstance(), pkOwn);
    }
}

TEST_F(CreatureTest, AttacksPlayAtTheRowAttackTimeOverTheDelay)
{
    CAppCharacterRecord kRow{};
    // The playing speed is this time divided by the delay: 1000 / 2000 gives 0.5 and 1000 / 500
    // gives 2. A delay of 0 cannot be divided by and plays at 1.
    kRow.m_aiPhysicalMotionMs[0] = 1000;
    const struct
    {
        float fDelay;
        float fFrequency;
    } akCases[] = {{2000.0f, 0.5f}, {0.0f, 1.0f}, {500.0f, 2.0f}};
    for (const auto& kCase : akCases)
    {
        CAppMonsterActor kMonster(5);
        kMonster.SetCharacterRecord(&kRow);
        RecordingAnimation* pkAnimation = Equip(kMonster, {110, 10, 20});
        kMonster.ForceActionState(0, 0, 0);
        kMonster.PlayAttackMotion(false, 0, kCase.fDelay);
        // The frequency is looked up under the sequence the actor ended up playing, so the test
        // does not depend on which attack motion was picked.
        EXPECT_FLOAT_EQ(pkAnimation->m_kFrequency[kMonster.GetCurrentSequence()], kCase.fFrequency) << kCase.fDelay;
    }
    // A pet without a row plays at normal speed.
    CAppPetActor kPet(6);
    RecordingAnimation* pkAnimation = Equip(kPet, {110, 10, 20});
    kPet.ForceActionState(0, 0, 0);
    // The same 2000 delay that halves the monster's speed has no effect here, as there is no
    // attack time to divide.
    kPet.PlayAttackMotion(false, 0, 2000.0f);
    EXPECT_FLOAT_EQ(pkAnimation->m_kFrequency[kPet.GetCurrentSequence()], 1.0f);
}

TEST_F(CreatureTest, NpcsShowTheirJobLineAndOneQuestMark)
{
    CAppCharacterRecord kRow{};
    const struct
    {
        int32_t iJob;
        const char* pcKey; // null: no job line
    } akJobs[] = {{0, "PORT_NPC"}, {20, nullptr}, {24, nullptr}, {25, nullptr}, {18, "GUARD_NPC"}};
    for (const auto& kJob : akJobs)
    {
        // One row serves all the jobs, so the new job is written before the NPC of this round
        // receives the row.
        kRow.m_iNpcJob = kJob.iJob;
        CAppNPCActor kNpc(7, obj_tbl_merchant);
        kNpc.SetCharacterRecord(&kRow);
        kNpc.SetName("Ona");
        kNpc.CreateModel(DummyModel(), "n", 0, 18, 1, 9);
        kNpc.CreateHeadInfo();
        ASSERT_NE(kNpc.GetHeadInfo(), nullptr);
        if (kJob.pcKey)
            EXPECT_STREQ(kNpc.GetJobKey(), kJob.pcKey);
        else
            EXPECT_EQ(kNpc.GetJobKey(), nullptr) << kJob.iJob;
    }

    CAppNPCActor kNpc(8, obj_tbl_guard);
    kNpc.CreateModel(DummyModel(), "n", 0, 18, 1, 9);
    NiNode* pkHead = kNpc.GetAttachNode(DUMMY_HEAD);
    ASSERT_NE(pkHead, nullptr);
    // Mark 0 is a real mark that shows the "New.nif" model, not the absence of one.
    kNpc.SetQuestMark(0);
    ASSERT_NE(kNpc.GetQuestMarkModel(), nullptr);
    EXPECT_STREQ(kNpc.GetQuestMarkModel()->GetName().GetString(), "New.nif");
    kNpc.SetQuestMark(2);
    // The new mark replaces the old one: a single child means the "New.nif" model was detached
    // from the head rather than left beside "Complete.nif".
    EXPECT_EQ(pkHead->GetChildCount(), 1u);
    EXPECT_STREQ(kNpc.GetQuestMarkModel()->GetName().GetString(), "Complete.nif");
    EXPECT_EQ(kNpc.GetQuestMarkModel()->GetParent(), pkHead);
    for (int32_t iMark : {4, 9})
    {
        // Sets a mark again first, as the round for 4 leaves the head bare and the round for 9
        // would otherwise have nothing to clear.
        kNpc.SetQuestMark(1);
        kNpc.SetQuestMark(iMark);
        EXPECT_EQ(kNpc.GetQuestMarkModel(), nullptr) << iMark;
        EXPECT_EQ(pkHead->GetChildCount(), 0u) << iMark;
    }
}

// Each guard code has its own limit, tested on both sides: "czwangl10" warns at 13 but not at 14,
// "czwangl11" at 12 but not at 13, and "czwangl12" at 74 but not at 75. "czwangl13" stays silent
// even at level 1.
TEST_F(CreatureTest, LowLevelGuardsWarnTheLevelsBelowTheirs)
{
    const struct
    {
        const char* pcCode;
        int32_t iLevel;
        bool bBalloon;
    } akCases[] = {{"czwangl10", 13, true}, {"czwangl10", 14, false}, {"czwangl11", 12, true}, {"czwangl11", 13, false},
                   {"czwangl12", 74, true}, {"czwangl12", 75, false}, {"czwangl13", 1, false}};
    for (const auto& kCase : akCases)
    {
        // The level comes from the actor services and is not passed to the check, so it has to be
        // in place before the call.
        m_kActorServices.m_iCombatLevel = kCase.iLevel;
        CAppNPCActor kGuard(9, obj_tbl_guard);
        kGuard.CreateModel(DummyModel(), "g", 0, 18, 1, 9);
        // The balloon belongs to the head info, which is therefore created before the guard is
        // asked to speak.
        kGuard.CreateHeadInfo();
        const uint8_t ucResult = kGuard.CheckLowLevelGuard(kCase.pcCode);
        // The result is 0 when the guard has warned, else the level itself: 13 gives 0 for
        // "czwangl10", and 14 gives 14.
        EXPECT_EQ(ucResult, kCase.bBalloon ? 0 : kCase.iLevel) << kCase.pcCode << " " << kCase.iLevel;
        EXPECT_EQ(kGuard.GetHeadInfo()->IsChatBalloonShown(), kCase.bBalloon) << kCase.pcCode << " " << kCase.iLevel;
        if (kCase.bBalloon)
        {
            // Searching backwards from position 0 can match just at the start, so this tests the
            // prefix and leaves the rest of the line open.
            EXPECT_EQ(kGuard.GetHeadInfo()->GetCurrentLine().rfind("LOW_LEVEL_GUARD_MSG_0", 0), 0u);
        }
    }
}
