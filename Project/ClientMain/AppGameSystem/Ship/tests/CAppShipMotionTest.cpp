// Ship motion: turning and heel, the two movement modes, the mesh check with its stuck probing; the wave float.
#include "CAppShipMotion.h"
#include "CAppOceanMoveAgent.h"
#include "CAppShipBase.h"
#include "CAppWaterManager.h"
#include "CAppWaveFloat.h"
#include "NiNode.h"
#include "ShipFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace
{
// A mesh that accepts by a rule and knows a nearest point or not; it counts the positions it was asked about.
class RuleMesh : public CAppShipMesh
{
public:
    bool Accepts(const NiVector3& kAt) const override
    {
        m_kAsked.push_back(kAt);
        return m_fnAccept(kAt);
    }
    bool Nearest(const NiVector3&, NiVector3& kOut) const override
    {
        kOut = m_kNearest;
        return m_bNearest;
    }
    std::function<bool(const NiVector3&)> m_fnAccept = [](const NiVector3&) { return true; };
    bool m_bNearest = false;
    NiVector3 m_kNearest{0.0f, 0.0f, 0.0f};
    mutable std::vector<NiVector3> m_kAsked;
};

class ShipMotionTest : public ShipFixture
{
protected:
    void SetUp() override
    {
        ShipFixture::SetUp();
        m_spNode->SetTranslate(NiVector3(100.0f, 200.0f, 0.0f));
        m_upAgent = std::make_unique<CAppOceanMoveAgent>(m_spNode.Get(), m_spNode->GetTranslate(), 1.0f);
        m_upMotion = std::make_unique<CAppShipMotion>(m_spNode.Get(), nullptr);
        m_upMotion->SetAgent(m_upAgent.get());
    }
    NiVector3 At() const { return m_spNode->GetTranslate(); }

    NiRefPtr<NiNode> m_spNode = new NiNode(0);
    std::unique_ptr<CAppOceanMoveAgent> m_upAgent;
    std::unique_ptr<CAppShipMotion> m_upMotion;
};

TEST_F(ShipMotionTest, TurnsAtItsRateHeelsUpToItsLimitAndLetsTheHeelDecay)
{
    CAppShipMotion& kMotion = *m_upMotion;
    kMotion.SetTurnRate(1.0f);
    kMotion.SetDestHeading(3.0f);
    for (int i = 0; i < 20; i++)
        kMotion.Update(0.0f, 0.1f);
    // 2 s at 1 rad/s; the heel grows by 0.02 a frame up to its limit.
    EXPECT_NEAR(kMotion.GetHeading(), 2.0f, 1e-3f);
    EXPECT_NEAR(kMotion.GetRollAngle(), CAppShipMotion::MAX_ROLL, 1e-6f);
    EXPECT_LE(kMotion.GetRollAngle(), 0.2357f);
    for (int i = 0; i < 20; i++)
        kMotion.Update(0.0f, 0.1f);
    // Arrived within 0.001: no further turn, the heel decays by 0.95 a frame.
    EXPECT_NEAR(kMotion.GetHeading(), 3.0f, 1e-3f);
    const float fRoll = kMotion.GetRollAngle();
    kMotion.Update(0.0f, 0.1f);
    EXPECT_NEAR(kMotion.GetHeading(), 3.0f, 1e-3f);
    EXPECT_NEAR(kMotion.GetRollAngle(), fRoll * 0.95f, 1e-6f);
    // The decay ends at 0 instead of running into denormal numbers.
    for (int i = 0; i < 400; i++)
        kMotion.Update(0.0f, 0.1f);
    EXPECT_EQ(kMotion.GetRollAngle(), 0.0f);
    // The node shows the heading: it faces along its rotation's second column.
    const NiVector3 kFace = m_spNode->GetRotate().GetColumn(1);
    EXPECT_NEAR(std::atan2(kFace.x, kFace.y), 3.0f, 0.01f);

    // Turning the other way heels the other way, to the same limit.
    for (int i = 0; i < 40; i++)
    {
        kMotion.SetDestHeading(kMotion.GetHeading() - 1.0f);
        kMotion.Update(0.0f, 0.1f);
    }
    EXPECT_NEAR(kMotion.GetRollAngle(), -CAppShipMotion::MAX_ROLL, 1e-6f);
}

TEST_F(ShipMotionTest, TheHeadingIsNotWrapped)
{
    CAppShipMotion& kMotion = *m_upMotion;
    kMotion.SetTurnRate(2.0f);
    for (int iStep = 1; iStep <= 8; iStep++)
    {
        // Always 1 rad ahead of the current heading: the ship keeps turning one way.
        kMotion.SetDestHeading(kMotion.GetHeading() + 1.0f);
        kMotion.Update(0.0f, 0.5f);
    }
    EXPECT_NEAR(kMotion.GetHeading(), 8.0f, 1e-3f);
}

TEST_F(ShipMotionTest, ModeOneFollowsTheTargetAndAtSpeedZeroSnapsOnlyWithin0001)
{
    CAppShipMotion& kMotion = *m_upMotion;
    kMotion.SetTargetPosition(NiVector3(100.0f, 300.0f, 0.0f));
    kMotion.Update(0.0f, 1.0f);
    EXPECT_EQ(At(), NiVector3(100.0f, 200.0f, 0.0f));
    kMotion.SetTargetPosition(NiVector3(100.0f, 200.0005f, 0.0f));
    kMotion.Update(0.0f, 1.0f);
    EXPECT_EQ(At(), NiVector3(100.0f, 200.0005f, 0.0f));
    // With speed: a step of speed x delta along the way, or onto the target when it overshoots.
    kMotion.SetSpeed(30.0f);
    kMotion.SetTargetPosition(NiVector3(100.0f, 300.0f, 0.0f));
    kMotion.Update(0.0f, 1.0f);
    EXPECT_NEAR(At().y, 230.0f, 1e-2f);
    kMotion.SetSpeed(1000.0f);
    kMotion.Update(0.0f, 1.0f);
    EXPECT_EQ(At(), NiVector3(100.0f, 300.0f, 0.0f));
}

TEST_F(ShipMotionTest, ModeZeroSailsAlongItsHeadingAndProbesAheadOnceStuck)
{
    CAppShipMotion& kMotion = *m_upMotion;
    RuleMesh kMesh;
    kMotion.SetMode(0);
    kMotion.SetMesh(&kMesh);
    kMotion.SetSpeed(10.0f);
    // Heading 0 travels along -y.
    kMotion.Update(0.0f, 1.0f);
    EXPECT_NEAR(At().y, 190.0f, 1e-3f);
    EXPECT_NEAR(At().x, 100.0f, 1e-3f);
    EXPECT_FALSE(kMotion.IsStuck());

    // Refused, no nearest point: the ship stays and is stuck.
    kMesh.m_fnAccept = [](const NiVector3&) { return false; };
    kMotion.SetSpeed(0.5f);
    kMotion.Update(0.0f, 1.0f);
    EXPECT_NEAR(At().y, 190.0f, 1e-3f);
    EXPECT_TRUE(kMotion.IsStuck());
    // The next frame probes at least 1 unit ahead (the step is only 0.5) before trusting the mesh.
    kMesh.m_kAsked.clear();
    kMesh.m_fnAccept = [](const NiVector3& kAt) { return kAt.y < 189.2f; };
    kMotion.Update(0.0f, 1.0f);
    ASSERT_EQ(kMesh.m_kAsked.size(), 1u);
    EXPECT_NEAR(kMesh.m_kAsked[0].y, 189.0f, 1e-3f);
    EXPECT_FALSE(kMotion.IsStuck());
    EXPECT_NEAR(At().y, 189.5f, 1e-3f);

    // Refused with a nearest point: x and y come from it, the height stays.
    kMesh.m_fnAccept = [](const NiVector3&) { return false; };
    kMesh.m_bNearest = true;
    kMesh.m_kNearest = NiVector3(7.0f, 8.0f, 99.0f);
    kMotion.Update(0.0f, 1.0f);
    EXPECT_EQ(At(), NiVector3(7.0f, 8.0f, 0.0f));
    EXPECT_TRUE(kMotion.IsStuck());

    // Without the mesh check the step is taken whatever the mesh says.
    kMotion.SetMeshCheck(false);
    kMotion.Update(0.0f, 1.0f);
    EXPECT_NEAR(At().y, 7.5f, 1e-3f);
}

TEST(ShipWaveFloatTest, TheModelRootRidesAtTheWaterHeightUnderTheNode)
{
    NiRefPtr<NiNode> spNode = new NiNode(0);
    NiNode* pkRoot = new NiNode(0);
    spNode->AddChildNode(pkRoot);
    spNode->SetTranslate(NiVector3(10.0f, 20.0f, 37.0f));
    pkRoot->SetTranslate(NiVector3(5.0f, 5.0f, 5.0f));
    spNode->Update(0.0f);
    CAppWaveFloat kFloat;
    kFloat.Update(0.0f); // no nodes yet: nothing
    EXPECT_EQ(pkRoot->GetTranslate(), NiVector3(5.0f, 5.0f, 5.0f));
    kFloat.SetNodes(spNode, pkRoot);
    kFloat.SetEnabled(false);
    kFloat.Update(0.0f);
    EXPECT_EQ(pkRoot->GetTranslate(), NiVector3(5.0f, 5.0f, 5.0f));
    kFloat.SetEnabled(true);
    kFloat.Update(0.0f);
    // Without a water surface the height is the node's own.
    EXPECT_EQ(pkRoot->GetTranslate(), NiVector3(0.0f, 0.0f, 37.0f));
    CAppWaterManager::DestroyInstance();
}
} // namespace
