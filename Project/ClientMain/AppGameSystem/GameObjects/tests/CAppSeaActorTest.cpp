// Sea movement: arrival, catch-up and turn rates of the sea agent; the sinking removal of sea actors; the sea
// monster's turn speed and its float at the water height.
#include "CAppOceanActor.h"
#include "CAppOceanMonster.h"
#include "CAppOceanMoveAgent.h"
#include "CAppWaterManager.h"
#include "NiNode.h"
#include "NiRefPtr.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace
{
constexpr float PI = std::numbers::pi_v<float>;

class SeaAgentTest : public ::testing::Test
{
protected:
    CAppOceanMoveAgent& Make(const NiVector3& kAt, float fTurnSpeed = PI)
    {
        m_spNode->SetTranslate(kAt);
        m_upAgent = std::make_unique<CAppOceanMoveAgent>(m_spNode.Get(), kAt, fTurnSpeed);
        return *m_upAgent;
    }
    NiVector3 At() const { return m_spNode->GetTranslate(); }

    NiRefPtr<NiNode> m_spNode = new NiNode;
    std::unique_ptr<CAppOceanMoveAgent> m_upAgent;
};

TEST_F(SeaAgentTest, ArrivalCases)
{
    struct Case
    {
        const char* pcWhat;
        NiVector3 kTo;
        float fSpeed;
        float fDelta;
        int32_t iResult;
    } akCases[] = {
        {"9 away: reached at once", NiVector3(9.0f, 0.0f, 0.0f), 1.0f, 0.01f, 2},
        {"above 10000: arrives on the next update", NiVector3(50000.0f, 0.0f, 0.0f), 10001.0f, 0.01f, 2},
        {"overshoot: lands on the destination", NiVector3(100.0f, 0.0f, 0.0f), 500.0f, 1.0f, 2},
        {"on the way", NiVector3(1000.0f, 0.0f, 0.0f), 100.0f, 1.0f, 1},
    };
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.pcWhat);
        CAppOceanMoveAgent& kAgent = Make(NiVector3(0.0f, 0.0f, 0.0f));
        EXPECT_EQ(kAgent.Update(0.0f, k.fDelta), 0); // not moving yet
        ASSERT_TRUE(kAgent.MoveFromTo(NiVector3(0.0f, 0.0f, 0.0f), k.kTo, k.fSpeed));
        EXPECT_EQ(kAgent.Update(0.0f, k.fDelta), k.iResult);
        if (k.iResult == 2)
        {
            EXPECT_FLOAT_EQ(At().x, k.kTo.x);
            EXPECT_FLOAT_EQ(kAgent.GetSpeed(), 0.0f);
            EXPECT_EQ(kAgent.Update(0.0f, k.fDelta), 0);
        }
        else
        {
            EXPECT_NEAR(At().x, k.fSpeed * k.fDelta, 1e-3f);
        }
    }
}

TEST_F(SeaAgentTest, AnActorOffItsExpectedStartCatchesUp)
{
    // 500 behind the start, 1000 to go from the start at 100/s: 10 s, so 1500 in 10 s.
    CAppOceanMoveAgent& kAgent = Make(NiVector3(-500.0f, 0.0f, 0.0f));
    kAgent.MoveFromTo(NiVector3(0.0f, 0.0f, 0.0f), NiVector3(1000.0f, 0.0f, 0.0f), 100.0f);
    EXPECT_FLOAT_EQ(kAgent.GetSpeed(), 150.0f);
    // Within 100 of the start: the speed is kept.
    CAppOceanMoveAgent& kNear = Make(NiVector3(-50.0f, 0.0f, 0.0f));
    kNear.MoveFromTo(NiVector3(0.0f, 0.0f, 0.0f), NiVector3(1000.0f, 0.0f, 0.0f), 100.0f);
    EXPECT_FLOAT_EQ(kNear.GetSpeed(), 100.0f);
}

TEST_F(SeaAgentTest, TurnRatesByCourseChange)
{
    const float fBase = 10.0f * PI / 180.0f; // 10 degrees a second
    struct Case
    {
        float fDegrees;
        float fRate;
    } akCases[] = {{20.0f, fBase}, {90.0f, PI / 2.0f}};
    for (const Case& k : akCases)
    {
        SCOPED_TRACE(k.fDegrees);
        CAppOceanMoveAgent& kAgent = Make(NiVector3(0.0f, 0.0f, 0.0f), fBase);
        // Heading 0 faces -y; a course k degrees off it.
        const float fAngle = k.fDegrees * PI / 180.0f;
        const NiVector3 kTo(-std::sin(fAngle) * 5000.0f, -std::cos(fAngle) * 5000.0f, 0.0f);
        kAgent.MoveFromTo(NiVector3(0.0f, 0.0f, 0.0f), kTo, 1.0f);
        EXPECT_NEAR(kAgent.GetTurnRate(), k.fRate, 1e-4f);
        kAgent.Update(0.0f, 1.0f);
        // After a second the 90-degree turn is done; the 20-degree one has gone 10 degrees.
        const float fTurned = std::fabs(kAgent.GetHeading());
        EXPECT_NEAR(fTurned, std::fmin(k.fRate, fAngle), 1e-3f);
    }
}

TEST(SeaActorTest, ASinkingActorIs168LowerJustBeforeRemoval)
{
    CAppOceanActor kActor(7, 1);
    kActor.SetModel(new NiNode);
    kActor.GetNode()->SetTranslate(NiVector3(5.0f, 6.0f, 10.0f));
    EXPECT_FALSE(kActor.UpdateSinking(1.0f)); // not removed yet
    kActor.StartSinking(100.0f);
    EXPECT_FALSE(kActor.UpdateSinking(101.0f));
    EXPECT_FLOAT_EQ(kActor.GetNode()->GetTranslate().z, 10.0f - 84.0f);
    EXPECT_FALSE(kActor.UpdateSinking(102.0f));
    EXPECT_FLOAT_EQ(kActor.GetNode()->GetTranslate().z, 10.0f - 168.0f);
    EXPECT_FLOAT_EQ(kActor.GetNode()->GetTranslate().x, 5.0f);
    EXPECT_TRUE(kActor.UpdateSinking(102.01f));
    EXPECT_FALSE(kActor.IsSinking());
}

TEST(SeaActorTest, TheSeaMonsterTurnsAtItsRowSpeedAndFloatsAtTheWater)
{
    EXPECT_FLOAT_EQ(CAppOceanMonster::TurnSpeedOf(0.0f), 720.0f * 0.017453292f);
    EXPECT_FLOAT_EQ(CAppOceanMonster::TurnSpeedOf(90.0f), 90.0f * 0.017453292f);
    CAppOceanMonster kMonster(9);
    kMonster.SetupAtSea(NiVector3(100.0f, 200.0f, 55.0f), 0.0f);
    ASSERT_NE(kMonster.GetSeaAgent(), nullptr);
    EXPECT_FLOAT_EQ(kMonster.GetSeaAgent()->GetTurnSpeed(), 720.0f * 0.017453292f);
    // Without water the height is the asked position's own z: 0.
    kMonster.Update(1.0f, 0.1f);
    EXPECT_FLOAT_EQ(kMonster.GetNode()->GetTranslate().z, 0.0f);
    EXPECT_FLOAT_EQ(kMonster.GetNode()->GetTranslate().x, 100.0f);
}
} // namespace
