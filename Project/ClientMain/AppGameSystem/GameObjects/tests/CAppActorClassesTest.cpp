/*
 * Exercises the actor classes from the shared object base up to the local player's avatar: HP
 * changes, removal, colours, action states, equipment, movement and the choice of what to do with
 * a target. The suites share ActorFixture, whose m_kActorServices both supplies the answers the
 * actors ask for (stats, skills, key states) and records their requests. A test sets those
 * answers, drives an actor, then compares the recorded lists. The lists grow during a test, so
 * they are cleared just before the call under check. Process-wide objects such as the pick manager
 * are reset by the tests that change them.
 */
#include "ActorTestDoubles.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

#include "AppActorNames.h"
#include "CAppActorHeadInfo.h"
#include "CAppAvatarActor.h"
#include "CAppCommandBase.h"
#include "CAppCommandManager.h"
#include "CAppEquipAppearance.h"
#include "CAppGroundObject.h"
#include "CAppLandMoveAgent.h"
#include "CAppMonsterActor.h"
#include "CAppNPCActor.h"
#include "CAppNameColorTable.h"
#include "CAppObjectCommandQueue.h"
#include "CAppPickManager.h"
#include "NiEngineAlloc.h"
#include "NiMaterialProperty.h"
#include "NiRayPicker.h"
#include "NiTriShape.h"

namespace
{
constexpr float HALF_TURN = 3.14159265f;

// Registered as CID_REMOVEOBJECT so that flushing the queue has a command to run. It accepts
// whatever argument it gets and does nothing else.
class CmdRecordRemove : public CAppCommandBase
{
    AppDeclareCommand(CmdRecordRemove, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override
    {
        m_kArgument = pcArgument;
        return true;
    }
    std::int32_t Execute() override { return 0; }
    std::string m_kArgument;
};

using ObjectBaseTest = ActorFixture;

TEST_F(ObjectBaseTest, AlignmentColoursAndBoundedNames)
{
    const struct
    {
        int32_t m_iPoints;
        // The entries change on round limits, and a limit belongs to the range farther from zero:
        // 7999 gives 9 but 8000 gives 8, and -1999 gives 13 but -2000 gives 14.
        int32_t m_iEntry;
    } akCases[] = {{0, 12}, {-1, 13}, {-2000, 14}, {-1999, 13}, {7999, 9}, {8000, 8}, {-8000, 17}, {2000, 11}};
    CAppMonsterActor kMonster(1);
    // The name colour lives in the head info, so this has to exist before the loop reads it.
    kMonster.CreateHeadInfo();
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_iPoints);
        EXPECT_EQ(CAppObjectBase::GetAlignmentColorIndex(kCase.m_iPoints), kCase.m_iEntry);
        kMonster.SetAlignmentPoints(kCase.m_iPoints);
        EXPECT_EQ(kMonster.GetHeadInfo()->GetNameColor(), CAppNameColorTable::GetInstance().GetColor(kCase.m_iEntry));
    }
    // A null name becomes a fixed text instead of an empty one, and a long name is cut: of 700
    // characters 511 stay.
    kMonster.SetName(nullptr);
    EXPECT_EQ(kMonster.GetName(), "Not Name");
    const std::string kLong(700, 'x');
    kMonster.SetName(kLong.c_str());
    EXPECT_EQ(kMonster.GetName().size(), 511u);
}

TEST_F(ObjectBaseTest, DelayedChangesWaitForTheirShares)
{
    CAppMonsterActor kMonster(1);
    CAppHPChange kPlain;
    kPlain.m_iNewHP = 100;
    // With nothing waiting, a plain change simply sets the new HP, here 100.
    kMonster.ApplyHPChange(kPlain);
    CAppHPChange kDelayed;
    kDelayed.m_iKind = 5;
    kDelayed.m_ucDelayed = 1;
    kDelayed.m_iNewHP = 93;
    kDelayed.m_iDelta = -7;
    kDelayed.m_uiSourceID = 9;
    // The change is stored under source ID 9 and the HP stays. Its m_iNewHP of 93 never shows up
    // later, because the shares are taken from the delta.
    kMonster.ApplyHPChange(kDelayed);
    EXPECT_EQ(kMonster.GetHP(), 100);
    // While a change waits, a plain one adds its delta rather than setting its new HP.
    CAppHPChange kHeal;
    kHeal.m_iNewHP = 500;
    kHeal.m_iDelta = 4;
    kMonster.ApplyHPChange(kHeal);
    EXPECT_EQ(kMonster.GetHP(), 104);
    // Shares of -7 over 3 parts: -2, -2, then the rest -3 with the record deleted.
    for (int32_t iParts : {3, 2, 1})
        kMonster.ApplyPendingHPPart(9, iParts);
    EXPECT_EQ(kMonster.GetHP(), 97);
    EXPECT_TRUE(kMonster.GetPendingHPChanges().empty());

    // A delta of 2 over 3 parts: 0, 1, 1.
    kDelayed.m_iDelta = 2;
    // The shares follow the same division: 2 / 3 = 0, 2 / 2 = 1, 1 / 1 = 1. The record has to
    // survive a share of 0, or the last two points would be lost.
    kMonster.ApplyHPChange(kDelayed);
    std::vector<int32_t> kHP;
    for (int32_t iParts : {3, 2, 1})
    {
        kMonster.ApplyPendingHPPart(9, iParts);
        kHP.push_back(kMonster.GetHP());
    }
    EXPECT_EQ(kHP, (std::vector<int32_t>{97, 98, 99}));

    // Never shared: applied in full once older than 5 seconds.
    m_kActorServices.m_fTime = 10.0f;
    kDelayed.m_iDelta = -9;
    kMonster.ApplyHPChange(kDelayed);
    // Stored at 10.0, the change is exactly 5 s old here and still waits. At 15.01 it is older, so
    // the whole -9 is applied and 99 becomes 90.
    kMonster.ExpirePendingHPChanges(15.0f);
    EXPECT_EQ(kMonster.GetHP(), 99);
    kMonster.ExpirePendingHPChanges(15.01f);
    EXPECT_EQ(kMonster.GetHP(), 90);
    EXPECT_TRUE(kMonster.GetPendingHPChanges().empty());
}

TEST_F(ObjectBaseTest, SinkingPostsTheRemovalOnceAfterTwoSeconds)
{
    // The removal is posted by command name, so the command is registered before the actor starts
    // to sink.
    CAppCommandManager::Create()->Register("CID_REMOVEOBJECT", new CmdRecordRemove);
    CAppObjectCommandQueue* pkQueue = CAppObjectCommandQueue::GetInstance();
    CAppMonsterActor kMonster(42);
    kMonster.SetupAt(NiVector3(0.0f, 0.0f, 10.0f));
    m_kActorServices.m_fTime = 3.0f;
    kMonster.BeginRemove();
    // The step is 0, yet the node is 96 lower: the depth comes from the time since BeginRemove
    // (5.0 - 3.0 = 2 s), not from summed steps. At exactly two seconds the actor is not yet
    // removed.
    kMonster.UpdateRemove(5.0f, 0.0f);
    EXPECT_FLOAT_EQ(kMonster.GetNode()->GetTranslate().z, 10.0f - 96.0f);
    EXPECT_FALSE(kMonster.IsRemoved());
    EXPECT_EQ(pkQueue->GetLowCount(), 0u);
    kMonster.Update(5.01f, 0.01f);
    // The second update past the limit must not post again, so the queue still holds one command.
    kMonster.Update(5.02f, 0.01f);
    EXPECT_TRUE(kMonster.IsRemoved());
    ASSERT_EQ(pkQueue->GetLowCount(), 1u);
    // The posted command is run before the queue and the command manager are destroyed, so nothing
    // of this test is left for the next one.
    pkQueue->Flush();
    CAppObjectCommandQueue::DestroyInstance();
    CAppCommandManager::DestroyInstance();
}

TEST_F(ObjectBaseTest, MaterialColourWalkSkipsDummy)
{
    CAppMonsterActor kMonster(1);
    kMonster.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    // Adds a named child with its own material and returns the material. The scene graph keeps the
    // node and its material alive, so the raw pointer stays valid as long as the monster does.
    auto Lit = [](NiNode* pkParent, const char* pcName)
    {
        NiNode* pkChild = new NiNode(0);
        pkChild->SetName(pcName);
        NiMaterialProperty* pkMaterial = new NiMaterialProperty;
        pkMaterial->SetAmbientColor(NiColor(0.8f, 0.5f, 0.2f));
        pkChild->AddRenderProperty(pkMaterial);
        pkParent->AddChildNode(pkChild);
        return pkMaterial;
    };
    NiMaterialProperty* pkBody = Lit(kMonster.GetNode(), "Body");
    NiMaterialProperty* pkDummy = Lit(kMonster.GetNode(), "Dummy01");
    // GetAt(1) is Dummy01, the second child added, so Sword hangs below the dummy.
    NiMaterialProperty* pkUnderDummy = Lit(static_cast<NiNode*>(kMonster.GetNode()->GetAt(1)), "Sword");
    kMonster.Highlight();
    // Highlighting multiplies the ambient colour by 1.5 and stops at 1: 0.8 becomes 1.2 and is cut
    // to 1.0, 0.5 becomes 0.75 and 0.2 becomes 0.3.
    EXPECT_EQ(pkBody->GetAmbientColor(), NiColor(1.0f, 0.75f, 0.3f));
    EXPECT_EQ(pkUnderDummy->GetAmbientColor(), NiColor(0.8f, 0.5f, 0.2f));
    kMonster.ResetColor();
    // ResetColor writes a fixed grey and does not bring back the material's earlier colour (0.8,
    // 0.5, 0.2).
    EXPECT_EQ(pkBody->GetAmbientColor(), NiColor(0.5882f, 0.5882f, 0.5882f));
    // The dummy node's own material follows; only what hangs below it is left alone.
    EXPECT_EQ(pkDummy->GetAmbientColor(), NiColor(0.5882f, 0.5882f, 0.5882f));
}

TEST(ActorNamesTest, AnimationIdsDummiesAndActionTexts)
{
    const struct
    {
        const char* m_pcName;
        bool m_bOk;
        int32_t m_iId;
    } akCases[] = {
        {"sword_attack_01", true, 2111},
        {"SWORD_Attack_01", true, 2111},
        {"hand_greet_00", true, 10000},
        {"rifle_fidle_2", true, 46012},
        {"skill_12_rifle", true, 30126},
        {"idle_03", true, 3},
        {"spell_1", true, 301},
        {"die_00", true, 40},
        {"fwind_2", true, 52},
        {"skill_x_rifle", false, 0},
        {"skill_12_gun", false, 0},
        {"attack_abc", false, 0},
        {"idle", false, 0},
        {"a_b_c_d", false, 0},
        {"sword__attack_01", true, 2111},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_pcName);
        // The start value -99 is no real result, so finding it again after a refused name shows
        // that the parser leaves the output untouched on failure.
        int32_t iId = -99;
        EXPECT_EQ(ParseAnimationId(kCase.m_pcName, iId), kCase.m_bOk);
        EXPECT_EQ(iId, kCase.m_bOk ? kCase.m_iId : -99);
    }
    // A middle part of 32 letters must be refused, not cut down to something that might match.
    const std::string kLong = "sword_" + std::string(32, 'a') + "_01";
    int32_t iId = 0;
    EXPECT_FALSE(ParseAnimationId(kLong.c_str(), iId));
    // Indices outside the table give null, on both sides: 58 is the last valid one. The two
    // lookups are not inverses: index 9 gives "fire1", but looking up "fire1" gives 8.
    EXPECT_STREQ(GetDummyName(9), "fire1");
    EXPECT_EQ(GetDummyName(59), nullptr);
    EXPECT_EQ(GetDummyName(-1), nullptr);
    EXPECT_EQ(FindDummyIndex("fire1"), 8);
    EXPECT_EQ(FindDummyIndex("Head"), -1);
    EXPECT_STREQ(GetDummyName(58), "L_fire");
    EXPECT_STREQ(GetTextKeyName(50), "shot00");
    // Unlike the dummy names, an action out of range gives a text and not null, so a caller can
    // print the result directly.
    EXPECT_STREQ(GetActionText(23), "NO ACTION");
    EXPECT_STREQ(GetActionText(-1), "NO ACTION");
}

using ActorBaseTest = ActorFixture;

TEST_F(ActorBaseTest, UpdateRunsAgentThenAnimationThenExpiry)
{
    CAppMonsterActor kMonster(1);
    kMonster.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    Equip(kMonster, {});
    // Setting up the actor may already have written to the trace; only the order within this one
    // Update matters.
    m_kTrace.clear();
    kMonster.Update(1.0f, 0.1f);
    EXPECT_EQ(m_kTrace, (std::vector<std::string>{"agent", "animation"}));
    EXPECT_EQ(kMonster.GetAgentState(), 2);
    // Without a model the actor does not update its parts.
    CAppMonsterActor kBare(2);
    kBare.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    // The agent is set by hand because Equip would also give the actor a model, and an empty trace
    // means something only when there is an agent that could have written to it.
    kBare.SetMoveAgent(new RecordingAgent(kBare.GetNode(), &m_kTrace));
    m_kTrace.clear();
    kBare.Update(1.0f, 0.1f);
    EXPECT_TRUE(m_kTrace.empty());
}

// Fixed heights on either side of the 400 limit. At -500 the ground is too far from the mesh
// height 0 and is ignored; at -300 it is taken.
float ActorGround500Below(float, float, float)
{
    return -500.0f;
}
float ActorGround300Below(float, float, float)
{
    return -300.0f;
}

TEST_F(ActorBaseTest, PositionsHidingHeadingsAndDistances)
{
    CAppActorBase kBare(1, obj_tbl_monster);
    kBare.SetNode(new NiNode(0));
    // This actor has been given nothing but a node, and SetPosition leaves that node at the
    // origin.
    kBare.SetPosition(NiVector3(5.0f, 5.0f, 5.0f));
    EXPECT_EQ(kBare.GetNode()->GetTranslate(), NiVector3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(CAppActorBase::PathDistance(&kBare, &kBare), 0.0f);

    // Shown again: the scene's ground unless it lies more than 400 from the mesh height (0 without a mesh).
    const struct
    {
        CAppLandMoveAgent::GroundHeightFunction m_pfnGround;
        float m_fExpected;
    } akGrounds[] = {{&ActorGround500Below, 0.0f}, {&ActorGround300Below, -300.0f}};
    for (const auto& kCase : akGrounds)
    {
        // The ground function is static and shared by the land agents, so it is set for each case
        // and cleared after the loop.
        CAppLandMoveAgent::SetGroundHeightFunction(kCase.m_pfnGround);
        CAppMonsterActor kMonster(2);
        kMonster.SetupAt(NiVector3(10.0f, 20.0f, 0.0f));
        RecordingAnimation* pkAnimation = Equip(kMonster, {});
        kMonster.SetHidden(true);
        EXPECT_TRUE(pkAnimation->m_bHidden);
        // Hiding sends no position to the agent. Showing sends exactly one, with x and y kept and
        // only the height worked out anew.
        EXPECT_TRUE(Agent(kMonster).m_kPositions.empty());
        kMonster.SetHidden(false);
        ASSERT_EQ(Agent(kMonster).m_kPositions.size(), 1u);
        EXPECT_EQ(Agent(kMonster).m_kPositions[0], NiVector3(10.0f, 20.0f, kCase.m_fExpected));
    }
    CAppLandMoveAgent::SetGroundHeightFunction(nullptr);

    const struct
    {
        float m_fX, m_fY, m_fHeading;
    } akHeadings[] = {{0.0f, 1.0f, -HALF_TURN},
                      {1.0f, 0.0f, HALF_TURN / 2 - HALF_TURN},
                      {-1.0f, 0.0f, -HALF_TURN / 2 + HALF_TURN},
                      {0.0f, -1.0f, 0.0f}};
    for (const auto& kCase : akHeadings)
        EXPECT_NEAR(std::fabs(CAppActorBase::HeadingOf(NiVector3(kCase.m_fX, kCase.m_fY, 0.0f))),
                    std::fabs(kCase.m_fHeading), 1e-5f);
}

using StateMachineTest = ActorFixture;

TEST_F(StateMachineTest, TransitionRules)
{
    const struct
    {
        int32_t m_iFrom;
        int32_t m_iTo;
        bool m_bAllowed;
    } akCases[] = {
        {9, 8, true},   {9, 9, true},   {9, 10, true},  {9, 15, true}, {9, 0, false},  {9, 1, false},  {9, 2, false},
        {9, 5, false},  {9, 12, false}, {2, 2, true},   {3, 2, false}, {6, 3, false},  {6, 12, false}, {6, 8, true},
        {-1, 16, true}, {0, 17, false}, {12, 0, false}, {0, 3, true},  {8, 14, false}, {5, 14, true},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(testing::Message() << kCase.m_iFrom << " -> " << kCase.m_iTo);
        CAppMonsterActor kMonster(1);
        // SetActionState writes the state without applying the rules, so a case can start from a
        // state that would be hard to reach by regular changes.
        kMonster.SetActionState(kCase.m_iFrom);
        EXPECT_EQ(kMonster.ChangeActionState(kCase.m_iTo, 0, 0), kCase.m_bAllowed);
        EXPECT_EQ(kMonster.GetActionState(), kCase.m_bAllowed ? kCase.m_iTo : kCase.m_iFrom);
        // A refused change can be forced as long as the target is a real state, at most 16. The
        // force flag must be 0 again afterwards, or the next ordinary change would skip the rules
        // too.
        if (!kCase.m_bAllowed && kCase.m_iTo <= 16)
        {
            EXPECT_TRUE(kMonster.ForceActionState(kCase.m_iTo, 0, 0));
            EXPECT_EQ(kMonster.GetStateCallback().m_ucForce, 0);
        }
    }
}

TEST_F(StateMachineTest, StunMovesAndSequenceFallbacks)
{
    CAppMonsterActor kMonster(1);
    kMonster.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    // The list holds the sequences the model has; whatever else is asked for goes through the
    // fallbacks tested below.
    RecordingAnimation* pkAnimation = Equip(kMonster, {110, 10, 20});
    ASSERT_TRUE(kMonster.ChangeActionState(1, 1, 0));
    kMonster.SetStunned(true);
    EXPECT_EQ(kMonster.GetActionState(), 7);
    // What happens at the end of a stun depends on the state the actor is in by then: from 6 it
    // goes to 13, from 5 to 7.
    kMonster.ForceActionState(6, 0, 0);
    kMonster.SetStunned(false);
    EXPECT_EQ(kMonster.GetActionState(), 13);
    kMonster.ForceActionState(5, 0, 0);
    kMonster.SetStunned(false);
    EXPECT_EQ(kMonster.GetActionState(), 7);

    // A missing critical attack plays the plain attack; a missing pose plays sequence 0.
    kMonster.ForceActionState(0, 0, 0);
    // Pose 130 is not in the model, so 110 plays instead, and the variant drops from 3 to 0 with
    // it.
    kMonster.SetPose(130, 3);
    EXPECT_EQ(kMonster.GetCurrentSequence(), 110);
    EXPECT_EQ(kMonster.GetPoseVariant(), 0);
    kMonster.SetWeaponCode(2000);
    // Neither the pose nor a version for weapon code 2000 exists. The fall to sequence 0 also
    // resets the weapon code, so code that reads it afterwards sees 0.
    kMonster.SetPose(100, 2);
    EXPECT_EQ(kMonster.GetCurrentSequence(), 0);
    EXPECT_EQ(kMonster.GetWeaponCode(), 0);

    // Moves shorter than 50 units keep the state; longer ones start moving.
    kMonster.ForceActionState(0, 0, 0);
    // A short move still returns true: it is accepted, but 49 units do not start the moving state,
    // while 51 do and also set the stop point.
    EXPECT_TRUE(kMonster.MoveFromTo(NiVector3(), NiVector3(49.0f, 0.0f, 0.0f), 300.0f, 1, 1));
    EXPECT_EQ(kMonster.GetActionState(), 0);
    EXPECT_TRUE(kMonster.MoveFromTo(NiVector3(), NiVector3(51.0f, 0.0f, 0.0f), 300.0f, 1, 1));
    EXPECT_EQ(kMonster.GetActionState(), 1);
    EXPECT_EQ(kMonster.GetStopPoint(), NiVector3(51.0f, 0.0f, 0.0f));

    // A monster times its attacks by its character row's attack time, not by the animation length: without a
    // row an attack plays at normal speed whatever its delay.
    kMonster.ForceActionState(0, 0, 0);
    // The length 0.5 is there to be ignored. If it were used, the frequency checked below would
    // not stay at 1.
    pkAnimation->m_kLengths[110] = 0.5f;
    kMonster.PlayAttackMotion(false, 0, 1000.0f);
    EXPECT_EQ(kMonster.GetActionState(), 2);
    EXPECT_EQ(kMonster.GetCurrentSequence(), 110);
    EXPECT_FLOAT_EQ(pkAnimation->m_kFrequency[110], 1.0f);
}

TEST_F(StateMachineTest, PlacingGivesALandAgentAt690)
{
    CAppMonsterActor kMonster(1);
    EXPECT_EQ(kMonster.SetupAt(NiVector3(1.0f, 2.0f, 3.0f)), 1);
    ASSERT_NE(kMonster.GetLandAgent(), nullptr);
    EXPECT_FLOAT_EQ(kMonster.GetMoveAgent()->GetSpeed(), 690.0f);
    EXPECT_EQ(kMonster.GetStopPoint(), NiVector3(1.0f, 2.0f, 3.0f));
    // The attach nodes come from the model by dummy name; "damage" falls back to "head".
    NiNode* pkRoot = new NiNode(0);
    NiNode* pkHead = new NiNode(0);
    pkHead->SetName("head");
    pkRoot->AddChildNode(pkHead);
    // The model has "head" but no "damage" dummy, no marker and no "center", so the damage node
    // falls back, the marker is null, and no circle shadow is made.
    kMonster.CreateModel(new CAppActorModelInstance(pkRoot, new RecordingAnimation), nullptr);
    EXPECT_EQ(kMonster.GetAttachNode(DUMMY_HEAD), pkHead);
    EXPECT_EQ(kMonster.GetDamageNode(), pkHead);
    EXPECT_EQ(kMonster.GetHeadNode(), pkHead);
    EXPECT_EQ(kMonster.GetMarkerNode(1), nullptr);
    EXPECT_EQ(kMonster.GetCircleShadow(), nullptr);

    // With a shadow model and a "center" dummy the circle shadow hangs there and hides with the actor.
    m_kActorServices.m_spShadowModel = new NiNode(0);
    CAppMonsterActor kShadowed(2);
    kShadowed.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    NiNode* pkModel = new NiNode(0);
    NiNode* pkCenter = new NiNode(0);
    pkCenter->SetName("center");
    pkModel->AddChildNode(pkCenter);
    kShadowed.CreateModel(new CAppActorModelInstance(pkModel, new RecordingAnimation), nullptr);
    NiNode* pkShadow = kShadowed.GetCircleShadow();
    ASSERT_NE(pkShadow, nullptr);
    EXPECT_EQ(pkShadow->GetParent(), pkCenter);
    ASSERT_NE(pkShadow->GetAt(0), nullptr);
    // The child is a copy and not the shared shadow model itself. A node has one parent, so
    // hanging up the shared one would take it away from another actor.
    EXPECT_NE(pkShadow->GetAt(0), m_kActorServices.m_spShadowModel.Get());
    kShadowed.SetHidden(true);
    EXPECT_TRUE(pkShadow->GetAppCulled());
    kShadowed.SetHidden(false);
    EXPECT_FALSE(pkShadow->GetAppCulled());
    // A sinking actor must not leave its shadow on the ground, so the shadow is hidden as soon as
    // the removal begins.
    kShadowed.BeginRemove();
    EXPECT_TRUE(pkShadow->GetAppCulled());
    m_kActorServices.m_spShadowModel = nullptr;
}

using UserActorTest = ActorFixture;

TEST_F(UserActorTest, PvPColourSeatedRebindWeaponSetsAndCastSlots)
{
    CAppUserActor kUser(7);
    kUser.CreateHeadInfo();
    kUser.SetStateFlags(OBJ_STATE_PVP_A);
    m_kActorServices.m_bPartyBattle = true;
    kUser.SetName("Rival");
    // The PvP flag and the party battle alone do not give colour 1. It takes the camp as well, and
    // the name is set again before the colour is read the second time.
    EXPECT_NE(kUser.GetHeadInfo()->GetNameColor(), CAppNameColorTable::GetInstance().GetColor(1));
    kUser.SetCamp(2, 0);
    kUser.SetName("Rival");
    EXPECT_EQ(kUser.GetHeadInfo()->GetNameColor(), CAppNameColorTable::GetInstance().GetColor(1));

    // A weapon set chosen before the model waits; a seated player sits at once (sequence 60).
    CAppUserActor kSeated(8);
    kSeated.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    kSeated.SelectWeaponSet(3);
    EXPECT_EQ(kSeated.GetPendingWeaponSet(), 3);
    // The flag is set before the model exists, so Equip is the point where both the seated state
    // and the waiting weapon set take effect.
    kSeated.SetStateFlags(OBJ_STATE_SEATED);
    RecordingAnimation* pkAnimation = Equip(kSeated, {50, 60, 70, 4305, 5305});
    EXPECT_EQ(kSeated.GetActionState(), 11);
    EXPECT_EQ(kSeated.GetCurrentSequence(), 60);
    // The model does have sequence 50, but it must never be played here; the seated player goes
    // straight to 60.
    EXPECT_EQ(std::count(pkAnimation->m_kPlayed.begin(), pkAnimation->m_kPlayed.end(), 50), 0);
    ASSERT_NE(kSeated.GetEquipAppearance(), nullptr);
    EXPECT_EQ(kSeated.GetEquipAppearance()->GetActiveWeaponSet(), 3);
    // The waiting set is used up once applied. If it stayed, a later rebuild of the model would
    // bring back an old choice.
    EXPECT_EQ(kSeated.GetPendingWeaponSet(), CAppUserActor::NO_WEAPON_SET);
    // No second id: no equipment request.
    EXPECT_TRUE(m_kActorServices.m_kEquipRequests.empty());

    const struct
    {
        int32_t m_iSequence;
        bool m_bHidden;
    } akCasts[] = {{305, true}, {1305, false}};
    for (const auto& kCase : akCasts)
    {
        CAppUserActor kCaster(9);
        kCaster.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
        Equip(kCaster, {kCase.m_iSequence});
        CAppSkillRow kRow;
        kRow.m_iCastSequence = kCase.m_iSequence;
        // BeginSkillCast looks up skill 77, so its row is stored first. The sequence of the row is
        // then played as it stands, although the weapon code is 4000.
        m_kActorServices.m_kSkills[77] = kRow;
        kCaster.SetWeaponCode(4000);
        kCaster.BeginSkillCast(2, 77, 0, 0, NiVector3());
        EXPECT_EQ(kCaster.GetCurrentSequence(), kCase.m_iSequence);
        EXPECT_EQ(kCaster.AreWeaponPartsHidden(), kCase.m_bHidden);
        // The flag of the actor and the visibility of weapon slot 7 have to agree: with sequence
        // 305 the parts are hidden, with 1305 they stay.
        EXPECT_EQ(!kCaster.GetEquipAppearance()->GetSlot(7)->m_bVisible, kCase.m_bHidden);
    }
}

TEST_F(UserActorTest, BodiesComeFromThePlayerRecordOfSexAndClass)
{
    CAppUserActor kUser(10);
    kUser.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    kUser.SetTableRecord(3);
    // With table record 3 these arguments make the actor ask the services for body record 8. With
    // table record 9 the same arguments fail further down, so the result depends on both.
    ASSERT_TRUE(kUser.BuildBody(0, 1, 7, 0));
    EXPECT_EQ(m_kActorServices.m_kBodyRecords, std::vector<uint16_t>{8});
    EXPECT_EQ(kUser.GetSex(), 1);
    NiNode* pkBody = kUser.GetModelRoot();
    ASSERT_NE(pkBody, nullptr);
    EXPECT_EQ(pkBody->GetParent(), kUser.GetNode());
    // Hiding the head slot empties the head item's node; showing a slot with an item puts it on again.
    NiNode* pkHeadItem = new NiNode(0);
    pkHeadItem->SetName("head_item");
    // The child stands for a worn head item, so that an empty node after hiding the slot proves
    // that something was taken off.
    pkHeadItem->AddChildNode(new NiNode(0));
    pkBody->AddChildNode(pkHeadItem);
    NiRefPtr<NiNode> spHat = new NiNode(0);
    kUser.SetSlotItem(0, 1, 2, spHat, 0);
    kUser.SetSlotVisible(0, false);
    EXPECT_EQ(pkHeadItem->GetChildCount(), 0u);
    EXPECT_FALSE(kUser.GetEquipAppearance()->GetSlot(0)->m_bVisible);
    kUser.SetSlotVisible(0, true);
    kUser.SetSlotVisible(5, true); // empty: nothing to put on
    EXPECT_EQ(m_kActorServices.m_kReequipped, std::vector<int32_t>{0});
    // A body the resource data lacks leaves the model as it was.
    kUser.SetTableRecord(9);
    EXPECT_FALSE(kUser.BuildBody(0, 1, 7, 0));
    EXPECT_EQ(kUser.GetModelRoot(), pkBody);
}

using AvatarTest = ActorFixture;

// Returns an avatar the caller owns, standing at (500, 500). The tests load the "square" mesh
// first, so that it is placed on walkable ground.
CAppAvatarActor* NewAvatar(AppObjectID uiID)
{
    CAppAvatarActor* pkAvatar = new CAppAvatarActor(uiID);
    pkAvatar->SetupAt(NiVector3(500.0f, 500.0f, 0.0f));
    return pkAvatar;
}

// An idle avatar at (500, 500) on the open "square" mesh.
std::unique_ptr<CAppAvatarActor> IdleAvatar()
{
    std::unique_ptr<CAppAvatarActor> upAvatar(NewAvatar(1));
    upAvatar->ForceActionState(0, 0, 0);
    return upAvatar;
}

// Sets the HP through a plain change. This works only while no delayed change waits on the object;
// otherwise the delta, which is 0 here, would be added and iHP ignored.
void SetHP(CAppObjectBase& kObject, int32_t iHP)
{
    CAppHPChange kHP;
    kHP.m_iNewHP = iHP;
    kObject.ApplyHPChange(kHP);
}

TEST_F(AvatarTest, MoveToPositionByState)
{
    LoadMesh("square");
    const struct
    {
        int32_t m_iState;
        bool m_bMoves;
        std::vector<std::string> m_kCalls;
    } akCases[] = {
        {0, true, {"clear"}},
        {7, true, {"clear"}},
        {16, false, {"clear"}}, // fishing: the move itself refuses
        {1, true, {"clear"}},
        {11, true, {"clear"}},
        {2, false, {"clear", "reserve-position"}},
        {3, false, {"clear", "reserve-position"}},
        {5, false, {"clear", "reserve-position"}},
        {6, false, {"clear", "reserve-position"}},
        {12, false, {"clear", "cancel-cast", "reserve-position"}},
        {9, false, {"clear"}},
    };
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_iState);
        std::unique_ptr<CAppAvatarActor> upAvatar(NewAvatar(1));
        upAvatar->SetActionState(kCase.m_iState);
        m_kActorServices.m_kCalls.clear();
        // A move request is expected only where the call returns true; a reserved position must
        // not reach the server yet.
        m_kActorServices.m_kMoveRequests.clear();
        EXPECT_EQ(upAvatar->MoveToPosition(NiVector3(800.0f, 500.0f, 0.0f)), kCase.m_bMoves);
        EXPECT_EQ(m_kActorServices.m_kCalls, kCase.m_kCalls);
        EXPECT_EQ(m_kActorServices.m_kMoveRequests.size(), kCase.m_bMoves ? 1u : 0u);
    }
    std::unique_ptr<CAppAvatarActor> upAvatar(NewAvatar(1));
    // A selected skill swallows the click.
    m_kActorServices.m_bSelectedSkill = true;
    EXPECT_FALSE(upAvatar->MoveToPosition(NiVector3(800.0f, 500.0f, 0.0f)));
    m_kActorServices.m_bSelectedSkill = false;
    // Shift walks: run flag 0 at 220.
    m_kActorServices.m_bShift = true;
    EXPECT_TRUE(upAvatar->MoveTo(NiVector3(800.0f, 500.0f, 0.0f)));
    EXPECT_EQ(m_kActorServices.m_kMoveRequests.back().m_ucRun, 0);
    EXPECT_FLOAT_EQ(upAvatar->GetMoveAgent()->GetSpeed(), 220.0f);
    EXPECT_EQ(upAvatar->GetMoveDest(), NiVector3(800.0f, 500.0f, 0.0f));
    m_kActorServices.m_bShift = false;
    // Stat 30 set to 1 blocks the walk, although the same destination was accepted just before.
    m_kActorServices.m_kStats[30] = 1;
    EXPECT_FALSE(upAvatar->MoveTo(NiVector3(800.0f, 500.0f, 0.0f)));
}

TEST_F(AvatarTest, RangesAttacksAndTargets)
{
    LoadMesh("square");
    std::unique_ptr<CAppAvatarActor> upAvatar(NewAvatar(1));
    upAvatar->SetActionState(0);
    // A merchant counts as in range up to 300 (2D without a mesh).
    for (float fX : {290.0f, 310.0f})
    {
        CAppNPCActor kMerchant(2, obj_tbl_merchant);
        kMerchant.SetupAt(NiVector3(500.0f + fX, 500.0f, 0.0f));
        float fReach = 0.0f;
        // The merchant stands 290 or 310 away along x, so the two cases lie on either side of the
        // limit.
        EXPECT_EQ(upAvatar->IsInActionRange(&kMerchant, fReach), fX < 300.0f);
    }
    // An item on the ground: within 150, or farther (400) on a free straight line of the ground mesh.
    CAppGroundObject kItem(7, obj_tbl_dropitem);
    for (const auto& kCase : {std::pair<float, bool>{140.0f, true}, {400.0f, true}})
    {
        kItem.SetupAt(NiVector3(500.0f + kCase.first, 500.0f, 0.0f));
        float fReach = 0.0f;
        EXPECT_EQ(upAvatar->IsInActionRange(&kItem, fReach), kCase.second);
    }
    // The fishing skill toggles fishing and never reaches the reservation.
    CAppSkillRow kFishing;
    // Nine bytes are the eight letters of the code and its closing zero.
    std::memcpy(kFishing.m_acCode, "ck500000", 9);
    m_kActorServices.m_kSkills[500000] = kFishing;
    m_kActorServices.m_kCalls.clear();
    // The arguments are target, action kind (2 is a skill), skill ID and a ground position, where
    // FLT_MAX as x means none. The call returns false although fishing was toggled, because
    // nothing was requested as an action.
    EXPECT_FALSE(upAvatar->RequestAction(nullptr, 2, 500000, FLT_MAX, 0.0f, 0.0f));
    EXPECT_EQ(m_kActorServices.m_iFishingToggles, 1);
    EXPECT_TRUE(m_kActorServices.m_kCalls.empty());
    // A selected ground skill with no target and no ground position: nothing to walk to.
    CAppSkillRow kGround;
    kGround.m_iTargetKind = 3;
    kGround.m_fRange = 10.0f;
    m_kActorServices.m_kSkills[12] = kGround;
    m_kActorServices.m_kMoveRequests.clear();
    m_kActorServices.m_bSelectedSkill = true;
    EXPECT_FALSE(upAvatar->ExecuteAction(nullptr, 2, 12, FLT_MAX, 0.0f, 0.0f, 1));
    EXPECT_TRUE(m_kActorServices.m_kMoveRequests.empty());
    m_kActorServices.m_bSelectedSkill = false;

    // Attack timers: melee stat 13 + 100 on timer 0, ranged stat 19 + 100 on timer 1.
    const struct
    {
        int32_t m_iClass;
        int32_t m_iTimer;
        int32_t m_iDelay;
        int32_t m_iKind;
    } akAttacks[] = {{2000, 0, 1000, 0}, {4000, 1, 1300, 1}};
    for (const auto& kCase : akAttacks)
    {
        CAppMonsterActor kMonster(3);
        kMonster.SetupAt(NiVector3(600.0f, 500.0f, 0.0f));
        SetHP(kMonster, 50);
        upAvatar->SetWeaponCode(kCase.m_iClass);
        // Emptied for each weapon, so the comparison also shows that one attack starts exactly one
        // timer.
        m_kActorServices.m_kTimers.clear();
        EXPECT_TRUE(upAvatar->AttackTarget(&kMonster));
        EXPECT_EQ(m_kActorServices.m_kTimers,
                  (std::vector<std::pair<int32_t, int32_t>>{{kCase.m_iTimer, kCase.m_iDelay}}));
        EXPECT_EQ(m_kActorServices.m_kAttacks.back(), kCase.m_iKind);
        EXPECT_EQ(upAvatar->GetTargetID(), 3u);
    }

    // A friendly NPC: the trade message during a trade, else the NPC dialog.
    m_kActorServices.m_bAttackAllowed = false;
    CAppNPCActor kNpc(4, obj_tbl_merchant);
    m_kActorServices.m_iTradeState = 1;
    upAvatar->ActOnTarget(&kNpc);
    m_kActorServices.m_iTradeState = 0;
    upAvatar->ActOnTarget(&kNpc);
    // Both lists hold a single entry: the trade blocked the dialog, and without a trade no message
    // came.
    EXPECT_EQ(m_kActorServices.m_kMessages, std::vector<std::string>{"PORTRAITERROR_NOWTRADE"});
    EXPECT_EQ(m_kActorServices.m_kDialogs, std::vector<uint32_t>{4u});
    upAvatar->CancelCasting();
    EXPECT_EQ(m_kActorServices.m_kMessages.back(), "SKILLCANCEL");
}
// A wall across the x axis at x = fX, 600 wide and tall, seen from both sides.
NiTriShape* MakeWall(float fX)
{
    // The arrays come from the engine's allocator because the shape takes them over and releases
    // them itself; nothing here may free them.
    auto* pkVertices = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * 4));
    pkVertices[0] = NiVector3(fX, 200.0f, -100.0f);
    pkVertices[1] = NiVector3(fX, 800.0f, -100.0f);
    pkVertices[2] = NiVector3(fX, 800.0f, 600.0f);
    pkVertices[3] = NiVector3(fX, 200.0f, 600.0f);
    auto* pusList = static_cast<std::uint16_t*>(NiEngineAlloc(sizeof(std::uint16_t) * 12));
    // Two triangles make the wall, and each is listed again with its last two corners swapped,
    // which turns its face the other way. That makes 4 triangles and 12 indices.
    const std::uint16_t ausIndices[12] = {0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};
    std::copy(std::begin(ausIndices), std::end(ausIndices), pusList);
    return new NiTriShape(4, pkVertices, nullptr, nullptr, nullptr, 0, 0, 4, pusList);
}

TEST_F(AvatarTest, OutOfRangeTargetsAreWalkedToAndWallsBreakRangedRange)
{
    LoadMesh("square");
    std::unique_ptr<CAppAvatarActor> upAvatar = IdleAvatar();
    // Melee reach stat 14 (100) with no radii: a monster 800 away is walked to, stopping the reach short of it.
    CAppMonsterActor kMonster(3);
    kMonster.SetupAt(NiVector3(1300.0f, 500.0f, 0.0f));
    SetHP(kMonster, 50);
    m_kActorServices.m_kCalls.clear();
    // The call returns false because the avatar walks instead of acting. The request goes to x =
    // 1300 - 100 = 1200, and the attack on monster 3 is left pending until it arrives.
    EXPECT_FALSE(upAvatar->RequestAction(&kMonster, 0, -1, FLT_MAX, 0.0f, 0.0f));
    ASSERT_EQ(m_kActorServices.m_kMoveRequests.size(), 1u);
    EXPECT_NEAR(m_kActorServices.m_kMoveRequests[0].m_kTo.x, 1200.0f, 15.0f);
    EXPECT_NEAR(m_kActorServices.m_kMoveRequests[0].m_kTo.y, 500.0f, 15.0f);
    EXPECT_EQ(m_kActorServices.m_kCalls, (std::vector<std::string>{"reserve", "cursor 0", "pending 1 3"}));
    EXPECT_TRUE(m_kActorServices.m_kAttacks.empty());
    // Stunned through the HUD: no action at all.
    upAvatar->SetStunned(true);
    EXPECT_TRUE(upAvatar->IsStunned());
    EXPECT_FALSE(upAvatar->ExecuteAction(&kMonster, 0, -1, FLT_MAX, 0.0f, 0.0f, 1));
    upAvatar->SetStunned(false);

    // Ranged (weapon kind 4, reach stat 20 = 500): in range in the open, out of it behind a building's wall.
    CAppPickManager::GetInstance()->GetPicker().m_bFrontFacesOnly = false;
    // The monster is now 400 away, within the reach of 500, so distance alone cannot explain a
    // failure: the wall at x = 700 stands between 500 and 900.
    m_kActorServices.m_iWeaponKind = 4;
    kMonster.SetupAt(NiVector3(900.0f, 500.0f, 0.0f));
    float fReach = 0.0f;
    EXPECT_TRUE(upAvatar->IsInActionRange(&kMonster, fReach));
    EXPECT_FLOAT_EQ(fReach, 500.0f);
    m_kActorServices.m_spBuildings = new NiNode(0);
    m_kActorServices.m_spBuildings->AddChildNode(MakeWall(700.0f));
    // Brings the world positions and bounds of the new wall up to date; picking works on those.
    m_kActorServices.m_spBuildings->Update(0.0f);
    EXPECT_FALSE(upAvatar->IsInActionRange(&kMonster, fReach));
    m_kActorServices.m_spBuildings = nullptr;
    // The picker flag changed above belongs to a process-wide object, so destroying it gives the
    // next test the default again.
    CAppPickManager::DestroyInstance();
}

TEST_F(AvatarTest, PendingLootSkillsAndServerMoves)
{
    LoadMesh("square");
    std::unique_ptr<CAppAvatarActor> upAvatar = IdleAvatar();
    CAppMonsterActor kCorpse(5);
    kCorpse.SetupAt(NiVector3(530.0f, 500.0f, 0.0f));
    // The pending-loot monster is looted, not attacked, and only once; auto-loot takes everything.
    m_kActorServices.m_bAutoLoot = true;
    upAvatar->SetPendingLoot(&kCorpse, false);
    EXPECT_TRUE(upAvatar->IsPendingLoot(&kCorpse));
    EXPECT_TRUE(upAvatar->ExecuteAction(&kCorpse, 11, -1, FLT_MAX, 0.0f, 0.0f, 1));
    ASSERT_EQ(m_kActorServices.m_kLoots.size(), 1u);
    // The second value of the record is the "take everything" flag, set because auto-loot is on.
    EXPECT_TRUE(m_kActorServices.m_kLoots[0].second);
    EXPECT_TRUE(m_kActorServices.m_kAttacks.empty());
    // The pending loot was used up by the action above, so a second try finds nothing to do.
    EXPECT_FALSE(upAvatar->TryPendingLoot(&kCorpse));

    // A skill in range is used on the target; a dead monster only with an "M" skill.
    const struct
    {
        int32_t m_iHP;
        const char* m_pcLetters;
        size_t m_uiUses;
    } akSkills[] = {{50, "", 1}, {0, "", 0}, {0, "M", 1}};
    for (const auto& kCase : akSkills)
    {
        SCOPED_TRACE(kCase.m_pcLetters);
        CAppSkillRow kRow;
        kRow.m_fRange = 200.0f;
        std::strncpy(kRow.m_acTypeLetters, kCase.m_pcLetters, sizeof(kRow.m_acTypeLetters) - 1);
        m_kActorServices.m_kSkills[40] = kRow;
        CAppMonsterActor kMonster(6);
        kMonster.SetupAt(NiVector3(600.0f, 500.0f, 0.0f));
        SetHP(kMonster, kCase.m_iHP);
        m_kActorServices.m_kSkillUses.clear();
        // ExecuteAction returns true even when the dead monster makes it skip the skill. The
        // number of recorded uses tells whether it was cast, not the return value.
        EXPECT_TRUE(upAvatar->ExecuteAction(&kMonster, 2, 40, FLT_MAX, 0.0f, 0.0f, 1));
        EXPECT_EQ(m_kActorServices.m_kSkillUses.size(), kCase.m_uiUses);
    }

    // The dash aims at most its range along the mesh, on the navigation group's floor; with nothing under the
    // aim it stays at the avatar.
    CAppSkillRow kDash;
    std::memcpy(kDash.m_acCode, "cp006400", 9);
    kDash.m_iTargetKind = 3;
    kDash.m_fRange = 300.0f;
    m_kActorServices.m_kSkills[64] = kDash;
    m_kActorServices.m_bSelectedSkill = true;
    CAppPickManager::GetInstance()->GetPicker().m_bFrontFacesOnly = false;
    auto* pkFloorVertices = static_cast<NiVector3*>(NiEngineAlloc(sizeof(NiVector3) * 3));
    // One triangle at height 10 is enough: it covers the points where x + y stays below 4000, and
    // so both the avatar at (500, 500) and the aim point.
    pkFloorVertices[0] = NiVector3(0.0f, 0.0f, 10.0f);
    pkFloorVertices[1] = NiVector3(4000.0f, 0.0f, 10.0f);
    pkFloorVertices[2] = NiVector3(0.0f, 4000.0f, 10.0f);
    auto* pusFloor = static_cast<std::uint16_t*>(NiEngineAlloc(sizeof(std::uint16_t) * 3));
    pusFloor[0] = 0;
    pusFloor[1] = 1;
    pusFloor[2] = 2;
    m_kActorServices.m_spNavigation = new NiNode(0);
    m_kActorServices.m_spNavigation->AddChildNode(
        new NiTriShape(3, pkFloorVertices, nullptr, nullptr, nullptr, 0, 0, 1, pusFloor));
    m_kActorServices.m_spNavigation->Update(0.0f);
    m_kActorServices.m_kSkillPoints.clear();
    // The aim at x = 1500 is 1000 away and is cut to the range: 500 + 300 = 800. The height 10 can
    // come only from the navigation floor, since the avatar stands at 0.
    EXPECT_TRUE(upAvatar->ExecuteAction(nullptr, 2, 64, 1500.0f, 500.0f, 0.0f, 1));
    ASSERT_EQ(m_kActorServices.m_kSkillPoints.size(), 1u);
    EXPECT_NEAR(m_kActorServices.m_kSkillPoints[0].x, 800.0f, 2.0f);
    EXPECT_NEAR(m_kActorServices.m_kSkillPoints[0].z, 10.0f, 0.5f);
    m_kActorServices.m_spNavigation = nullptr;
    // With the floor gone the skill is still used and the call still returns true, but the point
    // falls back to the avatar's own x of 500.
    EXPECT_TRUE(upAvatar->ExecuteAction(nullptr, 2, 64, 1500.0f, 500.0f, 0.0f, 1));
    ASSERT_EQ(m_kActorServices.m_kSkillPoints.size(), 2u);
    EXPECT_NEAR(m_kActorServices.m_kSkillPoints[1].x, 500.0f, 0.5f);
    m_kActorServices.m_bSelectedSkill = false;
    CAppPickManager::DestroyInstance();

    // A server move order is applied only when the input controller sent its queued request.
    m_kActorServices.m_bQueuedMoveSent = false;
    // A refused order must leave no trace: the land agent does not start, so the avatar cannot
    // drift away along a path it never asked for.
    EXPECT_FALSE(
        upAvatar->MoveWithKind(NiVector3(500.0f, 500.0f, 0.0f), NiVector3(900.0f, 500.0f, 0.0f), 1, 300.0f, 1));
    EXPECT_FALSE(upAvatar->GetLandAgent()->IsMoving());
    m_kActorServices.m_bQueuedMoveSent = true;
    EXPECT_TRUE(upAvatar->MoveWithKind(NiVector3(500.0f, 500.0f, 0.0f), NiVector3(900.0f, 500.0f, 0.0f), 1, 300.0f, 1));
    EXPECT_TRUE(upAvatar->GetLandAgent()->IsMoving());
    EXPECT_EQ(upAvatar->GetActionState(), 1);
}

// A ground or self skill used with no skill selected (no point was picked for it) goes at once, whatever its range;
// with a selected skill its range holds. During the bonus-skill quiz the quiz's skill gives the range, and without
// one nothing is cast.
TEST_F(AvatarTest, GroundSkillsWithoutSelectionAndTheQuizSkillsRange)
{
    LoadMesh("square");
    std::unique_ptr<CAppAvatarActor> upAvatar = IdleAvatar();
    // Kind 3 is the ground skill and kind 4 the self skill; without a selection both behave the
    // same way.
    for (int32_t iTargetKind : {3, 4})
    {
        SCOPED_TRACE(iTargetKind);
        CAppSkillRow kGround;
        kGround.m_iTargetKind = iTargetKind;
        kGround.m_fRange = 100.0f;
        m_kActorServices.m_kSkills[70] = kGround;
        m_kActorServices.m_kSkillUses.clear();
        m_kActorServices.m_kCalls.clear();
        // The point is 1000 away and the range is 100, so a range check would have stopped this
        // cast.
        EXPECT_TRUE(upAvatar->ExecuteAction(nullptr, 2, 70, 1500.0f, 500.0f, 0.0f, 0));
        ASSERT_EQ(m_kActorServices.m_kSkillUses.size(), 1u);
        EXPECT_NE(std::find(m_kActorServices.m_kCalls.begin(), m_kActorServices.m_kCalls.end(), "clear"),
                  m_kActorServices.m_kCalls.end());
        EXPECT_NE(std::find(m_kActorServices.m_kCalls.begin(), m_kActorServices.m_kCalls.end(), "cursor 0"),
                  m_kActorServices.m_kCalls.end());
    }
    // Selected, the ground skill's 100 do not reach 1000 away (a self skill is always in reach).
    m_kActorServices.m_kSkills[70].m_iTargetKind = 3;
    m_kActorServices.m_bSelectedSkill = true;
    m_kActorServices.m_kSkillUses.clear();
    upAvatar->ExecuteAction(nullptr, 2, 70, 1500.0f, 500.0f, 0.0f, 0);
    EXPECT_TRUE(m_kActorServices.m_kSkillUses.empty());
    m_kActorServices.m_bSelectedSkill = false;

    // A monster 300 away: the skill's own range of 100 misses it, the quiz skill's 500 reaches it.
    CAppSkillRow kShort;
    kShort.m_fRange = 100.0f;
    m_kActorServices.m_kSkills[71] = kShort;
    CAppSkillRow kQuizSkill;
    kQuizSkill.m_fRange = 500.0f;
    CAppMonsterActor kMonster(6);
    kMonster.SetupAt(NiVector3(800.0f, 500.0f, 0.0f));
    SetHP(kMonster, 50);
    const struct
    {
        bool m_bQuiz;
        const CAppSkillRow* m_pkQuizRow;
        // In the last case the quiz is on but has no skill. The cast must then be dropped, not
        // judged by the range of skill 71.
        size_t m_uiUses;
    } akCases[] = {{false, nullptr, 0}, {true, &kQuizSkill, 1}, {true, nullptr, 0}};
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_bQuiz);
        m_kActorServices.m_bQuiz = kCase.m_bQuiz;
        m_kActorServices.m_pkQuizRow = kCase.m_pkQuizRow;
        m_kActorServices.m_kSkillUses.clear();
        // The skill asked for is 71 in all three cases; only the row that supplies the range
        // changes.
        upAvatar->ExecuteAction(&kMonster, 2, 71, FLT_MAX, 0.0f, 0.0f, 0);
        EXPECT_EQ(m_kActorServices.m_kSkillUses.size(), kCase.m_uiUses);
    }
    m_kActorServices.m_bQuiz = false;
    // The pointer leads to a local row, so it is cleared before that row goes out of scope.
    m_kActorServices.m_pkQuizRow = nullptr;
}

} // namespace
