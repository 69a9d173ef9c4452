/*
 * Drives the knock-back, hit-shake and head-turn components by hand, without a running game loop.
 * The tests put actors at fixed positions, give them an agent that answers path requests with a
 * chosen length and point count, and pass in the clock and the frame time themselves. Results are
 * read from the moves and turns the agent recorded, from the actor's stop point and state, or from
 * the scene node's transform. Sources of a push are found by id, so a test that needs one
 * registers it first and unregisters it at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "ActorTestDoubles.h"
#include "CAppHeadTurn.h"
#include "CAppHitShake.h"
#include "CAppKnockBack.h"
#include "CAppMonsterActor.h"
#include "CombatServices.h"
#include "NiNode.h"
#include "PathFinding.h"

namespace
{
// A path of a fixed length and point count.
class FixedPath : public IPFPath
{
public:
    FixedPath(uint32_t uiLength, int32_t iPoints) : m_uiLength(uiLength), m_iPoints(iPoints) {}
    // Deletes itself, so an instance has to come from new, as it does in FindPathTo.
    void Release() override { delete this; }
    int32_t GetSize() const override { return m_iPoints; }
    // Every index gives the same default position; only the length and the point count carry
    // meaning here.
    PFPosition GetPosition(int32_t) const override { return PFPosition{}; }
    int32_t IsComplete() const override { return 1; }
    uint32_t GetLength() const override { return m_uiLength; }

private:
    uint32_t m_uiLength;
    int32_t m_iPoints;
};

// An agent whose path answer is the straight distance in one leg.
class StraightAgent : public RecordingAgent
{
public:
    using RecordingAgent::RecordingAgent;
    // Measures from the owner node, or from the origin without one, and drops the fraction of the
    // length. The caller gets a new path and has to end it with Release.
    IPFPath* FindPathTo(const NiVector3& kPosition) override
    {
        const NiVector3 kFrom = m_pkOwnerNode ? m_pkOwnerNode->GetTranslate() : NiVector3(0.0f, 0.0f, 0.0f);
        return new FixedPath(uint32_t((kPosition - kFrom).Length()), m_iPoints);
    }
    void TurnToward(const NiVector3& kDirection, float) override { m_kTurns.push_back(kDirection); }
    // Two points make a single straight leg; a test sets 3 to imitate a path that bends around
    // something.
    int32_t m_iPoints = 2;
    std::vector<NiVector3> m_kTurns;
};

using ActorComponentsTest = CombatFixture;

// Push accepts 1500 units in one leg but refuses 2500 units, and also refuses 1500 units once the
// path has a third point. PushDirect takes the 2500 units that Push refused.
TEST_F(ActorComponentsTest, PushRefusesSlidesTheMeshCannotTakeAndPushDirectDoesNot)
{
    struct Case
    {
        float m_fDistance;
        int32_t m_iPoints;
        bool m_bDirect;
        bool m_bStarted;
    };
    const Case akCases[] = {
        {1500.0f, 2, false, true},
        {2500.0f, 2, false, false},
        {1500.0f, 3, false, false},
        {2500.0f, 2, true, true},
    };
    for (const Case& kCase : akCases)
    {
        // Folds the row into one number for the failure message: 1502, 2502, 1503 and 2502.5, so
        // the half tells the direct push from the plain one of the same length.
        SCOPED_TRACE(kCase.m_fDistance + float(kCase.m_iPoints) + (kCase.m_bDirect ? 0.5f : 0.0f));
        CAppMonsterActor kActor(4);
        kActor.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
        auto* pkAgent = new StraightAgent(kActor.GetNode());
        pkAgent->m_iPoints = kCase.m_iPoints;
        kActor.SetMoveAgent(pkAgent);
        CAppKnockBack& kKnock = kActor.GetKnockBack();
        const NiVector3 kTarget(kCase.m_fDistance, 0.0f, 0.0f);
        const bool bStarted = kCase.m_bDirect ? kKnock.PushDirect(kTarget, 900.0f, 7, false, 0)
                                              : kKnock.Push(kTarget, 900.0f, 7, false, 0);
        EXPECT_EQ(bStarted, kCase.m_bStarted);
        // A refused push must not send the agent a move either; checking the return value alone
        // would not show that.
        EXPECT_EQ(pkAgent->m_kMoves.size(), kCase.m_bStarted ? 1u : 0u);
        if (kCase.m_bStarted)
        {
            EXPECT_EQ(pkAgent->m_kMoves[0], kTarget);
            EXPECT_FLOAT_EQ(pkAgent->m_fSpeed, 900.0f);
            EXPECT_EQ(kActor.GetStopPoint(), kTarget);
        }
    }
    // Without an agent nothing slides.
    CAppMonsterActor kStill(5);
    kStill.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    kStill.ReleaseMoveAgent();
    EXPECT_FALSE(kStill.GetKnockBack().PushDirect(NiVector3(10.0f, 0.0f, 0.0f), 1.0f, 7, false, 0));
}

TEST_F(ActorComponentsTest, ASlideEndsWhenTheAgentStopsAndAStaggerForcesTheHitReaction)
{
    CAppMonsterActor kSource(7);
    Registry().Register(7, &kSource);
    CAppMonsterActor kActor(4);
    kActor.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    kActor.SetMoveAgent(new StraightAgent(kActor.GetNode()));
    // Starts from state 0 so that the 7 expected at the end can only come from the slide.
    kActor.SetActionState(0);
    CAppKnockBack& kKnock = kActor.GetKnockBack();
    ASSERT_TRUE(kKnock.Push(NiVector3(300.0f, 0.0f, 0.0f), 600.0f, 7, true, 1));
    // The slide follows the agent's state: with 1 it goes on and keeps its speed, with 2 the next
    // Update ends it and the speed drops to 0.
    kActor.SetAgentState(1);
    kKnock.Update(1.0f, 0.1f);
    EXPECT_TRUE(kKnock.IsMoving());
    EXPECT_FLOAT_EQ(kKnock.GetSpeed(), 600.0f);
    kActor.SetAgentState(2);
    kKnock.Update(1.1f, 0.1f);
    EXPECT_FALSE(kKnock.IsMoving());
    EXPECT_EQ(kKnock.GetSpeed(), 0.0f);
    EXPECT_EQ(kActor.GetActionState(), 7);
    // The registry was given the address of a local actor, so the id has to go before that actor
    // does.
    Registry().Unregister(7);
}

// The source stands 30 units away, inside the owner's radius of 60, and the slide leads away from
// it. With radii 60 and 40 the source is sent to x = 100.
TEST_F(ActorComponentsTest, ASlidingActorFacesItsSourceAndMovesASourceInItsWayAside)
{
    CAppMonsterActor kSource(7);
    kSource.SetupAt(NiVector3(30.0f, 0.0f, 0.0f));
    kSource.SetCollisionSize(40, 0);
    Registry().Register(7, &kSource);
    CAppMonsterActor kActor(4);
    kActor.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    kActor.SetCollisionSize(60, 0);
    auto* pkAgent = new StraightAgent(kActor.GetNode());
    kActor.SetMoveAgent(pkAgent);
    kActor.SetAgentState(1);
    CAppKnockBack& kKnock = kActor.GetKnockBack();
    ASSERT_TRUE(kKnock.Push(NiVector3(-300.0f, 0.0f, 0.0f), 600.0f, 7, false, 1));
    kKnock.Update(1.0f, 0.1f);
    ASSERT_EQ(pkAgent->m_kTurns.size(), 1u);
    // The direction is source position minus owner position and is not normalised, hence 30 and
    // not 1.
    EXPECT_EQ(pkAgent->m_kTurns[0], NiVector3(30.0f, 0.0f, 0.0f));
    // The source, inside the owner's radius, turns away from it and goes to the sum of both radii.
    EXPECT_NEAR(kSource.GetHeading(), CAppActorBase::HeadingOf(NiVector3(1.0f, 0.0f, 0.0f)), 1e-4f);
    EXPECT_EQ(kSource.GetStopPoint(), NiVector3(100.0f, 0.0f, 0.0f));

    // Only once per push: a source that comes back in the way stays.
    kSource.SetPosition(NiVector3(20.0f, 0.0f, 0.0f));
    // Overwrites the 100 left by the first move; otherwise a repeated move would give the same
    // value and go unnoticed.
    kSource.SetStopPoint(NiVector3(20.0f, 0.0f, 0.0f));
    kKnock.Update(1.1f, 0.1f);
    EXPECT_EQ(kSource.GetStopPoint(), NiVector3(20.0f, 0.0f, 0.0f));
    Registry().Unregister(7);
}

// The definition runs for 3 s, longer than the one second in which the node is moved, so the two
// limits can be told apart.
TEST_F(ActorComponentsTest, APositionShakeStopsMovingTheNodeOneSecondAfterItsStart)
{
    CAppHitShakeDefinition kLong;
    kLong.m_fDuration = 3.0f;
    m_kCombat.m_kShakes["long"] = kLong;
    NiRefPtr<NiNode> spNode = new NiNode(0);
    spNode->SetTranslate(NiVector3(100.0f, 0.0f, 0.0f));
    CAppHitShake kShake;
    ASSERT_TRUE(kShake.Setup(spNode, spNode, "long"));
    EXPECT_FLOAT_EQ(kShake.GetDefinition().m_fDuration, 3.0f);
    kShake.Start(10.0f);
    EXPECT_TRUE(kShake.IsActive());
    float fTime = 10.0f;
    for (int i = 0; i < 5; i++)
    {
        fTime += 0.1f;
        kShake.Update(fTime, 0.1f);
    }
    // Half a second after the start the node must be off its place.
    EXPECT_NE(spNode->GetWorldTranslate().x, 100.0f);
    // Past one second the node keeps its place although the shake is still running.
    fTime = 11.05f;
    kShake.Update(fTime, 0.55f);
    const float fSettled = spNode->GetWorldTranslate().x;
    for (int i = 0; i < 5; i++)
    {
        fTime += 0.1f;
        kShake.Update(fTime, 0.1f);
        EXPECT_EQ(spNode->GetWorldTranslate().x, fSettled);
    }
    // About 1.55 s have passed of the 3 s duration.
    EXPECT_TRUE(kShake.IsActive());
    // At the end of its duration the saved position comes back.
    kShake.Update(fTime + 2.0f, 2.0f);
    // The last update came about 3.55 s after the start, past the duration.
    EXPECT_FALSE(kShake.IsActive());
    EXPECT_FLOAT_EQ(spNode->GetWorldTranslate().x, 100.0f);

    // A key the table lacks: the default position shake of 0.2 s.
    CAppHitShake kDefault;
    kDefault.Setup(spNode, spNode, "missing");
    EXPECT_EQ(kDefault.GetDefinition().m_iType, CAppHitShake::POSITION);
    EXPECT_FLOAT_EQ(kDefault.GetDefinition().m_fDuration, 0.2f);
}

TEST_F(ActorComponentsTest, ABoneShakeTurnsItsBonesByTheGrowingShare)
{
    CAppHitShakeDefinition kBones;
    kBones.m_iType = CAppHitShake::BONES;
    kBones.m_fDuration = 1.0f;
    kBones.m_kBones.push_back({"Bip01 Spine", {0.0f, 0.0f, 90.0f}});
    // No node has this name. Setup must still succeed, and the entry still counts as one of the
    // two bones.
    kBones.m_kBones.push_back({"absent", {10.0f, 0.0f, 0.0f}});
    m_kCombat.m_kShakes["bones"] = kBones;
    NiRefPtr<NiNode> spRoot = new NiNode(0);
    NiNode* pkSpine = new NiNode(0);
    pkSpine->SetName("Bip01 Spine");
    spRoot->AddChildNode(pkSpine);
    CAppHitShake kShake;
    ASSERT_TRUE(kShake.Setup(spRoot, spRoot, "bones"));
    EXPECT_EQ(kShake.GetBoneCount(), 2u);
    kShake.Start(5.0f);
    kShake.Update(5.5f, 0.5f);
    // Half the duration: 45 degrees about z.
    EXPECT_NEAR(pkSpine->GetRotate().GetEntry(0, 0), std::cos(0.78539816f), 1e-4f);
}

TEST_F(ActorComponentsTest, AHeadTurnReachesAQuarterTurnInAbout79Milliseconds)
{
    NiRefPtr<NiNode> spHead = new NiNode(0);
    CAppHeadTurn kTurn;
    kTurn.SetBone(spHead);
    EXPECT_EQ(kTurn.GetKind(), CAppHeadTurn::INITIAL_KIND);
    kTurn.SetKind(4);
    EXPECT_TRUE(kTurn.IsBackward());
    float fElapsed = 0.0f;
    // The one-second cap ends the loop if the angle never reaches its target.
    while (kTurn.GetAngle() < kTurn.GetTargetAngle() && fElapsed < 1.0f)
    {
        kTurn.Update(fElapsed, 0.001f);
        fElapsed += 0.001f;
    }
    // Covering 0.785 rad in 79 steps of 1 ms means a speed of about 10 rad per second.
    EXPECT_NEAR(fElapsed, 0.079f, 0.002f);
    // One step is about 0.01 rad, so this also shows that the last step stops at the target and
    // does not overshoot.
    EXPECT_FLOAT_EQ(kTurn.GetAngle(), 0.78539816f);

    // The targets are 0, 45 and 60 degrees in radians, with the sign giving the side. SetKind
    // alone changes the target; no Update is needed.
    const std::pair<int32_t, float> akKinds[] = {{0, 0.0f},         {1, -0.78539816f}, {3, -1.0471976f},
                                                 {9, 1.0471976f},   {13, 0.78539816f}, {12, -0.78539816f},
                                                 {5, -0.78539816f}, {14, 0.0f}};
    for (const auto& kKind : akKinds)
    {
        kTurn.SetKind(kKind.first);
        EXPECT_FLOAT_EQ(kTurn.GetTargetAngle(), kKind.second) << kKind.first;
    }
    // Checks kind 14, the last row of the table, after kind 4 had set the flag earlier.
    EXPECT_FALSE(kTurn.IsBackward());
}
} // namespace
