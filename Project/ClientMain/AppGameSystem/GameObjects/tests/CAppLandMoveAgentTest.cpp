/*
 * Walks a CAppLandMoveAgent over small named path meshes and checks where its node ends up, which
 * way it faces and what its calls answer. Make loads a mesh, puts the node on it and builds the
 * agent around that node; a test then orders a move, sets a speed after it and steps the agent
 * through Update with a time and a frame length. Results are read back from the node, since the
 * agent moves the node itself. The ground height function is static state shared by the agents, so
 * the fixture clears it after each test.
 */
#include "PathEngineTestSupport.h"

#include "CAppLandMoveAgent.h"
#include "NiNode.h"
#include "NiRefPtr.h"

#include <cmath>

namespace
{

constexpr float LAND_PI = 3.14159265f;

class LandMoveAgentTest : public PathEngineFixture
{
protected:
    void TearDown() override
    {
        // The agent goes first, so nothing in its destructor runs after the base fixture has torn
        // down.
        m_upAgent.reset();
        // The hook belongs to the class, not to the agent, so Ground450 would otherwise stay set
        // for the tests that follow.
        CAppLandMoveAgent::SetGroundHeightFunction(nullptr);
        PathEngineFixture::TearDown();
    }
    // Uses EXPECT because gtest's ASSERT macros need a function returning void. A second call in
    // one test loads the mesh while the previous agent still exists; that agent is destroyed once
    // its replacement is built.
    CAppLandMoveAgent& Make(const char* pcMesh, const NiVector3& kAt, int32_t iSize = 90)
    {
        EXPECT_TRUE(Load(pcMesh));
        m_spNode->SetTranslate(kAt);
        m_spNode->Update(0.0f);
        m_upAgent = std::make_unique<CAppLandMoveAgent>(m_spNode.Get(), iSize);
        EXPECT_NE(m_upAgent->GetMeshAgent(), nullptr);
        // The position is set again so that the test starts exactly at kAt, whatever the
        // constructor did to the node.
        m_spNode->SetTranslate(kAt);
        return *m_upAgent;
    }
    NiVector3 At() const { return m_spNode->GetTranslate(); }

    NiRefPtr<NiNode> m_spNode = new NiNode;
    std::unique_ptr<CAppLandMoveAgent> m_upAgent;
};

TEST_F(LandMoveAgentTest, SmallSizesPlaceWith90AndSnapWithTheirOwnSize)
{
    CAppLandMoveAgent& kAgent = Make("square", NiVector3(1000, 1000, 0), 40);
    EXPECT_EQ(kAgent.GetAgentSize(), 40);
    // 45 is half of 90: the shape does not shrink to the 40 asked for, while the snap below
    // searches with 40.
    EXPECT_EQ(kAgent.GetMeshAgent()->GetShape()->GetHorizontalRange(), 45);
    NiVector3 kPoint(20, 1000, 0);
    EXPECT_TRUE(kAgent.SnapToMesh(kPoint));
    EXPECT_EQ(m_kRoot.m_pkMesh->m_kClosestDistances.back(), 40);
    // The point starts 20 from x = 0, closer than the agent's size of 40, so snapping has to push
    // it inward.
    EXPECT_GE(kPoint.x, 40.0f);
    EXPECT_STREQ(kAgent.GetTypeRecord()->GetName(), "CAppLandMoveAgent");
}

TEST_F(LandMoveAgentTest, ServerOrderedMoves)
{
    CAppLandMoveAgent& kAgent = Make("seaisland", NiVector3(-100, 0, 0));
    // 200 to go for a move of 100: the speed grows by at most 1.3.
    EXPECT_TRUE(kAgent.MoveFromTo(NiVector3(0, 0, 0), NiVector3(100, 0, 0), 100.0f));
    // The node stands at -100, so the way to 100 is twice the ordered move. The ratio of 2 is
    // capped at 1.3, which gives 100 x 1.3 = 130.
    EXPECT_FLOAT_EQ(kAgent.GetSpeed(), 130.0f);
    EXPECT_TRUE(kAgent.IsMoving());
    EXPECT_FLOAT_EQ(kAgent.GetDestination().x, 100.0f);
    // Equal points stop the agent.
    EXPECT_FALSE(kAgent.MoveFromTo(NiVector3(5, 5, 0), NiVector3(5, 5, 0), 100.0f));
    EXPECT_FALSE(kAgent.IsMoving());
    // No path off the mesh: false, nothing changes.
    EXPECT_TRUE(kAgent.MoveTo(NiVector3(0, 0, 0), NiVector3(500, 0, 0), false));
    EXPECT_FALSE(kAgent.MoveTo(NiVector3(0, 0, 0), NiVector3(5000, 0, 0), false));
    EXPECT_TRUE(kAgent.IsMoving());
    // The failed order to 5000 leaves the earlier move running toward 500.
    EXPECT_FLOAT_EQ(kAgent.GetDestination().x, 500.0f);

    // A sync within 200 leaves the node; beyond it moves it.
    EXPECT_TRUE(kAgent.SyncPosition(NiVector3(0, 0, 0), false));
    // The sync ends the move even though the node, 100 away from the given point, is left where it
    // was.
    EXPECT_FALSE(kAgent.IsMoving());
    EXPECT_FLOAT_EQ(At().x, -100.0f);
    // From -100 to 150 is 250, more than 200, so the node is moved.
    EXPECT_TRUE(kAgent.SyncPosition(NiVector3(150, 0, 0), false));
    EXPECT_FLOAT_EQ(At().x, 150.0f);
    // From 150 to 100 is just 50, but the true flag moves the node regardless of distance.
    EXPECT_TRUE(kAgent.SyncPosition(NiVector3(100, 0, 0), true));
    EXPECT_FLOAT_EQ(At().x, 100.0f);

    EXPECT_TRUE(kAgent.PlaceAt(NiVector3(300, 300, 0), 1.0f));
    EXPECT_FLOAT_EQ(At().x, 300.0f);
    EXPECT_FLOAT_EQ(kAgent.GetHeading(), 1.0f);
    // A point off the mesh is refused as a whole: the heading stays 1.0 and does not become 2.0.
    EXPECT_FALSE(kAgent.PlaceAt(NiVector3(3000, 300, 0), 2.0f));
    EXPECT_FLOAT_EQ(kAgent.GetHeading(), 1.0f);
}

TEST_F(LandMoveAgentTest, OneLongStepStopsAtTheEnd)
{
    CAppLandMoveAgent& kAgent = Make("walledroom", NiVector3(300, 300, 0));
    ASSERT_TRUE(kAgent.MoveTo(NiVector3(300, 300, 0), NiVector3(1700, 300, 0), false));
    const int32_t iPoints = kAgent.GetPointCount();
    // At least four points mean the route bends, so the one step below has to carry on across
    // several legs.
    ASSERT_GE(iPoints, 4);
    kAgent.SetSpeed(100000.0f);
    // One second at 100000 is far longer than the path. The surplus must be dropped at the last
    // point, where Update answers 2 for arrival.
    EXPECT_EQ(kAgent.Update(0.0f, 1.0f), 2);
    EXPECT_NEAR(At().x, 1700.0f, 1.0f);
    EXPECT_NEAR(At().y, 300.0f, 1.0f);
    EXPECT_FALSE(kAgent.IsMoving());
}

TEST_F(LandMoveAgentTest, Turning)
{
    CAppLandMoveAgent& kAgent = Make("square", NiVector3(500, 500, 0));
    EXPECT_FLOAT_EQ(kAgent.GetTurnSpeed(), 4 * LAND_PI);
    // Facing +x, a target behind: at most frame time x turn speed.
    kAgent.SetHeading(CAppLandMoveAgent::HeadingOf(1, 0));
    const float fStart = kAgent.GetHeading();
    kAgent.TurnToward(NiVector3(-1, 0, 0), 0.1f);
    // 0.1 s at 4 pi allows 0.4 pi of the half turn. Both ways round are equally long, so the size
    // of the change is compared, not its sign.
    EXPECT_NEAR(std::fabs(kAgent.GetHeading() - fStart), 0.4f * LAND_PI, 1e-4f);
    kAgent.TurnToward(NiVector3(-1, 0, 0), 1.0f);
    // The remaining 0.6 pi is less than the 4 pi allowed in a second, so the heading lands on the
    // target without overshooting.
    EXPECT_NEAR(kAgent.GetHeading(), CAppLandMoveAgent::HeadingOf(-1, 0), 1e-5f);
    // The node faces along the negated Y column.
    m_spNode->Update(0.0f);
    EXPECT_NEAR(kAgent.GetFrontVector().x, -1.0f, 1e-5f);

    // Turn speed: 4 pi, or with the repeat flag the cube of the turn, at least pi.
    ASSERT_TRUE(kAgent.MoveTo(NiVector3(), NiVector3(1500, 500, 0), false));
    EXPECT_FLOAT_EQ(kAgent.GetTurnSpeed(), 4 * LAND_PI);
    kAgent.SetRepeatFlag(1);
    ASSERT_TRUE(kAgent.MoveTo(NiVector3(), NiVector3(100, 500, 0), false));
    // The previous order went toward +x and this one goes toward -x, a turn of pi, hence pi cubed
    // (about 31).
    EXPECT_NEAR(kAgent.GetTurnSpeed(), LAND_PI * LAND_PI * LAND_PI, 1e-3f);
    ASSERT_TRUE(kAgent.MoveTo(NiVector3(), NiVector3(100, 520, 0), false));
    // From (500, 500) the new direction is about 20/400 = 0.05 rad off the last one. Its cube is
    // tiny, so the lower bound of pi applies.
    EXPECT_FLOAT_EQ(kAgent.GetTurnSpeed(), LAND_PI);
    kAgent.SetRepeatFlag(0);

    // Code 13 turns in place.
    ASSERT_TRUE(kAgent.MoveTo(NiVector3(), NiVector3(1500, 500, 0), false));
    kAgent.SetSpeed(300.0f);
    kAgent.SetDirectionCode(13);
    const float fBefore = kAgent.GetHeading();
    EXPECT_EQ(kAgent.Update(0.0f, 0.1f), 0);
    // At speed 300 a walking agent would have covered 30 in this frame.
    EXPECT_FLOAT_EQ(At().x, 500.0f);
    // The turn runs at pi per second here. The remainder wraps the expected heading into -pi to
    // pi, the range the agent keeps.
    EXPECT_NEAR(kAgent.GetHeading(), std::remainder(fBefore + 0.1f * LAND_PI, 2 * LAND_PI), 1e-5f);
    kAgent.SetDirectionCode(15);

    // After Stop turning toward a direction does nothing.
    kAgent.Stop();
    EXPECT_FALSE(kAgent.IsMoving());
    const float fStopped = kAgent.GetHeading();
    kAgent.TurnToward(NiVector3(0, 1, 0), 1.0f);
    // A full second would be enough for any turn, so an unchanged heading shows that Stop switched
    // turning off. The next MoveTo switches it on again.
    EXPECT_FLOAT_EQ(kAgent.GetHeading(), fStopped);
    ASSERT_TRUE(kAgent.MoveTo(NiVector3(), NiVector3(500, 1500, 0), false));
    EXPECT_TRUE(kAgent.IsTurningEnabled());
}

float Ground350(float, float, float)
{
    return 350.0f;
}
float Ground450(float, float, float)
{
    return 450.0f;
}

// The mesh lies near height 0, so a pick of 350 is within 400 and is taken, while 450 is rejected
// and the node stays at mesh height.
TEST_F(LandMoveAgentTest, GroundPickWithin400Wins)
{
    const struct
    {
        CAppLandMoveAgent::GroundHeightFunction pfnGround;
        float fExpected;
    } akCases[] = {{&Ground350, 350.0f}, {&Ground450, 0.0f}};
    for (const auto& kCase : akCases)
    {
        CAppLandMoveAgent::SetGroundHeightFunction(kCase.pfnGround);
        CAppLandMoveAgent& kAgent = Make("square", NiVector3(500, 500, 0));
        ASSERT_TRUE(kAgent.MoveTo(NiVector3(), NiVector3(1500, 500, 0), false));
        kAgent.SetSpeed(100.0f);
        EXPECT_EQ(kAgent.Update(2.5f, 0.1f), 1);
        EXPECT_NEAR(At().z, kCase.fExpected, 6.0f);
        // The pick time is Update's first argument and is recorded for the rejected pick as well.
        EXPECT_FLOAT_EQ(kAgent.GetLastGroundPickTime(), 2.5f);
    }
}

// With the repeat flag set, arrival answers 1, the same as a move still under way, so a caller has
// to ask IsMoving to tell them apart.
TEST_F(LandMoveAgentTest, ArrivalAnswers2Or1WithTheRepeatFlag)
{
    CAppLandMoveAgent& kAgent = Make("square", NiVector3(500, 500, 0));
    ASSERT_TRUE(kAgent.MoveTo(NiVector3(), NiVector3(1000, 500, 0), false));
    kAgent.SetSpeed(1000.0f);
    EXPECT_EQ(kAgent.Update(0.0f, 1.0f), 2);

    kAgent.SetRepeatFlag(1);
    kAgent.SetHeading(CAppLandMoveAgent::HeadingOf(1, 0));
    m_spNode->Update(0.0f);
    ASSERT_TRUE(kAgent.MoveTo(NiVector3(), NiVector3(1500, 500, 0), false));
    EXPECT_EQ(kAgent.Update(0.0f, 1.0f), 1);
    EXPECT_FALSE(kAgent.IsMoving());
}

TEST_F(LandMoveAgentTest, ViaFromWalksBothLegs)
{
    CAppLandMoveAgent& kAgent = Make("square", NiVector3(500, 500, 0));
    ASSERT_TRUE(kAgent.MoveTo(NiVector3(1000, 500, 0), NiVector3(1000, 1000, 0), true));
    kAgent.SetSpeed(300.0f);
    int32_t iResult = 1;
    // The two legs are 500 each, about 100 frames at 300 per second and 30 frames a second. The
    // limit of 200 keeps a stuck agent from hanging the test.
    for (int i = 0; i < 200 && iResult == 1; ++i)
        iResult = kAgent.Update(0.0f, 1.0f / 30);
    EXPECT_EQ(iResult, 2);
    EXPECT_NEAR(At().x, 1000.0f, 2.0f);
    EXPECT_NEAR(At().y, 1000.0f, 2.0f);
}

TEST_F(LandMoveAgentTest, WalkerCrossesTheLCorridor)
{
    CAppLandMoveAgent& kAgent = Make("lcorridor", NiVector3(200, 200, 0));
    ASSERT_TRUE(kAgent.MoveTo(NiVector3(), NiVector3(1800, 1800, 0), false));
    // Read before the first step, as the full length from which the expected frame count is worked
    // out.
    const float fLength = kAgent.GetActivePathLength();
    kAgent.SetSpeed(300.0f);
    const float fFrame = 1.0f / 30;
    int32_t iFrames = 0;
    int32_t iResult = 1;
    while (iResult == 1 && iFrames < 1000)
    {
        iResult = kAgent.Update(iFrames * fFrame, fFrame);
        ++iFrames;
        // Checked after every step: a search distance of 0 finds a cell just when the node is on
        // the mesh, so cutting the corner fails at that frame.
        ASSERT_NE(m_upEngine->PositionNear(At(), 0).cell, -1) << "frame " << iFrames;
    }
    EXPECT_EQ(iResult, 2);
    // Each frame covers 300 / 30 = 10 units, so the count should be a tenth of the path length,
    // give or take the last partial step.
    EXPECT_NEAR(float(iFrames), fLength / 300.0f / fFrame, 1.0f);
    EXPECT_NEAR(At().x, 1800.0f, 2.0f);
    EXPECT_NEAR(At().y, 1800.0f, 2.0f);
}

} // namespace
