// The ship base: the shared shake defaults, the sail action from the wind, placing with the row's turn rate,
// push records, the sinking action's frozen update, the head height and the hull's nodes.
#include "CAppShipBase.h"
#include "AppCharacterTables.h"
#include "CAppMonsterShip.h"
#include "CAppNPCShip.h"
#include "CAppOceanMoveAgent.h"
#include "ShipFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace
{
constexpr float SHIP_PI = std::numbers::pi_v<float>;

// Adds a ready-made monster ship to the shared ship fixture. Tests that need a ship without a row
// or a model construct one directly instead of calling MakeShip.
class ShipBaseTest : public ShipFixture
{
protected:
    // A monster ship with the generated hull installed, at the origin, heading 0.
    std::unique_ptr<CAppMonsterShip> MakeShip(AppObjectID uiID = 7, NiNode* pkHull = nullptr)
    {
        auto upShip = std::make_unique<CAppMonsterShip>(uiID, 1);
        // The row has to be set before PlaceAt, which fails without one.
        upShip->SetCharData(&m_kRow);
        upShip->SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
        EXPECT_TRUE(upShip->PlaceAt(NiVector3(0.0f, 0.0f, 0.0f)));
        upShip->SetModel(MakeHullSet(pkHull ? pkHull : MakeHull()));
        // Brings the world transforms of the new hull's nodes up to date, so that heights and
        // distances can be read from them.
        upShip->GetNode()->Update(0.0f);
        return upShip;
    }
    // Handed to ships by address; as a fixture member it outlives the ships a test body creates.
    CAppCharacterRecord m_kRow{};
};

TEST_F(ShipBaseTest, OnlyTheFirstShipSetsTheSharedShakeDefaults)
{
    CAppCameraShakeInfo& kShake = CAppShipBase::GetHitShake();
    // The shake settings are one object shared by the ships. Putting it back to its constructed
    // state makes the next ship the first again, whatever ran before.
    kShake = CAppCameraShakeInfo();
    {
        CAppMonsterShip kFirst(1, 1);
        EXPECT_FLOAT_EQ(kShake.m_fAmplitude, 0.13962634f);
        EXPECT_FLOAT_EQ(kShake.m_fFrequency, 0.7853982f);
        EXPECT_FLOAT_EQ(kShake.m_fAngularSpeed, 1.0f);
    }
    kShake.m_fAmplitude = 0.5f;
    kShake.m_fFrequency = 2.0f;
    // The first ship is already destroyed and this one is of another class, yet the changed values
    // must stay.
    CAppNPCShip kLater(2, 5);
    EXPECT_FLOAT_EQ(kShake.m_fAmplitude, 0.5f);
    EXPECT_FLOAT_EQ(kShake.m_fFrequency, 2.0f);
}

TEST_F(ShipBaseTest, TheWindPicksTheSailAction)
{
    auto upShip = MakeShip();
    // Heading 0: the forward vector (the rotation's second column) is +y.
    struct Case
    {
        // The wind is compared by direction and need not have length 1: (0.5, 0.8) lies about 32
        // degrees off the forward vector and still gives 30, and (-0.6, -0.8) lies about 37
        // degrees off astern and gives 50.
        NiVector3 kWind;
        int32_t iAction;
    } akCases[] = {
        {NiVector3(0.0f, 1.0f, 0.0f), 30},   // ahead
        {NiVector3(0.5f, 0.8f, 0.0f), 30},   // within 45 degrees
        {NiVector3(0.0f, -1.0f, 0.0f), 50},  // astern
        {NiVector3(-0.6f, -0.8f, 0.0f), 50}, // within 45 degrees of astern
        {NiVector3(-1.0f, 0.0f, 0.0f), 20},  // side, cross > 0
        {NiVector3(1.0f, 0.0f, 0.0f), 10},   // the other side
    };
    // No wind received: no action is set at all.
    upShip->PlaySequence(5);
    // Action 5 is none of the four wind actions, so finding it unchanged shows that nothing was
    // set.
    upShip->UpdateWindAction(0.0f, 0.1f);
    EXPECT_EQ(upShip->GetAction(), 5);
    for (const Case& k : akCases)
    {
        // The wind is static and stays set for ships made later, so the check without wind has to
        // come before this loop.
        CAppShipBase::SetWind(k.kWind);
        upShip->UpdateWindAction(0.0f, 0.1f);
        EXPECT_EQ(upShip->GetAction(), k.iAction) << k.kWind.x << " " << k.kWind.y;
    }
}

TEST_F(ShipBaseTest, PlacingNeedsARowAndATurnRateOfZeroTurns25DegreesASecond)
{
    CAppMonsterShip kNoRow(3, 1);
    // Even a failed placing moves the node; what is missing is the move agent, so callers must
    // look at the result and not at the position.
    EXPECT_FALSE(kNoRow.PlaceAt(NiVector3(1.0f, 2.0f, 3.0f)));
    EXPECT_EQ(kNoRow.GetNode()->GetTranslate(), NiVector3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(kNoRow.GetMoveAgent(), nullptr);

    for (int32_t iRate : {0, 90})
    {
        // Changed before the row is handed over and the ship is placed, since placing creates the
        // agent with its turn rate.
        m_kRow.m_iTurningPower = iRate;
        CAppMonsterShip kShip(4, 1);
        kShip.SetCharData(&m_kRow);
        ASSERT_TRUE(kShip.PlaceAt(NiVector3(1.0f, 2.0f, 3.0f)));
        auto* pkAgent = dynamic_cast<CAppOceanMoveAgent*>(kShip.GetMoveAgent());
        ASSERT_NE(pkAgent, nullptr);
        const float fDegrees = iRate == 0 ? 25.0f : 90.0f;
        // The row holds degrees and the agent radians: the default 25 becomes about 0.436, and 90
        // about 1.571.
        EXPECT_NEAR(pkAgent->GetTurnSpeed(), fDegrees * SHIP_PI / 180.0f, 1e-5f);
        // The ship and its motion must share one agent, or steering would act on a different
        // object.
        EXPECT_EQ(kShip.GetShipMotion()->GetAgent(), pkAgent);
    }
}

TEST_F(ShipBaseTest, APushWithAKnownKeyReplacesItsRecord)
{
    CAppMonsterShip kShip(5, 1);
    kShip.AddPushRecord(1, 10, NiVector3(1.0f, 0.0f, 0.0f), NiVector3());
    kShip.AddPushRecord(2, 20, NiVector3(2.0f, 0.0f, 0.0f), NiVector3());
    kShip.AddPushRecord(1, 30, NiVector3(3.0f, 0.0f, 0.0f), NiVector3());
    // The third push reuses key 1, so it overwrites the record at index 0 and the count stays at
    // 2.
    ASSERT_EQ(kShip.GetPushRecordCount(), 2u);
    EXPECT_EQ(kShip.GetPushRecord(0)->m_iValue, 30);
    EXPECT_EQ(kShip.GetPushRecord(0)->m_kPosition.x, 3.0f);
    EXPECT_EQ(kShip.GetPushRecord(2), nullptr);
    // Removes by index, not by key: the record with key 2 moves down to index 0.
    kShip.RemovePushRecord(0);
    EXPECT_EQ(kShip.GetPushRecord(0)->m_iKey, 2);
}

TEST_F(ShipBaseTest, TheSinkingActionStopsSteeringAndVolleysButNotTheBroadsideRecords)
{
    auto upShip = MakeShip();
    // Speed, target and heading are all set, so an update that still steered would visibly move or
    // turn the ship.
    upShip->SetSpeed(100.0f);
    upShip->GetShipMotion()->SetTargetPosition(NiVector3(0.0f, -1000.0f, 0.0f));
    upShip->SetDestHeading(1.0f);
    // A volley waiting to fire and a multi-hit replay running.
    upShip->FireCannonsAt(1, NiVector3(500.0f, 0.0f, 0.0f), 1, 0);
    m_kServices.m_bSkill = true;
    // Two hits spread over 1000 ms keep the replay running across updates.
    m_kServices.m_kSkill.m_iHitCount = 2;
    m_kServices.m_kSkill.m_iTotalMs = 1000;
    CAppShipBroadsideRecord kBroadside;
    kBroadside.m_ucKind = 4;
    kBroadside.m_iSideMode = 3;
    kBroadside.m_kEntries.push_back({1, 10, 99, 255, 0, 0});
    upShip->OnCannonFxRecord(kBroadside);
    ASSERT_TRUE(upShip->GetRightCannonFx().IsActive());
    ASSERT_TRUE(upShip->PlaySequence(CAppShipBase::SEQ_SINK));
    // Drops the effects made so far, so that what is found afterwards comes from the update.
    m_kServices.m_kEffects.clear();
    // A whole second passes, long enough at speed 100 for an unfrozen ship to leave the origin.
    upShip->Update(5.0f, 1.0f);
    EXPECT_EQ(upShip->GetNode()->GetTranslate(), NiVector3(0.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(upShip->GetShipMotion()->GetHeading(), 0.0f);
    // The volley is held back, not dropped; it waits in the right-hand queue because the target
    // lies at +x while the bow points to +y.
    EXPECT_EQ(upShip->GetVolleys(CAppShipBase::RIGHT_VOLLEYS).GetCount(), 1u);
    EXPECT_TRUE(m_kServices.m_kEffects.empty());  // no shot fired
    EXPECT_EQ(m_kServices.m_kResults.size(), 1u); // the replay's first step
    // Back from sinking, the ship steers and fires again.
    upShip->PlaySequence(0);
    // A tenth of a second is enough to see the ship move towards the target at -y and turn towards
    // heading 1, and the volley held during the sinking now fires.
    upShip->Update(5.1f, 0.1f);
    EXPECT_LT(upShip->GetNode()->GetTranslate().y, 0.0f);
    EXPECT_GT(upShip->GetShipMotion()->GetHeading(), 0.0f);
    EXPECT_EQ(m_kServices.m_kEffects.front().m_kFile, "ship_fire.nif");
}

TEST_F(ShipBaseTest, HeadNodeAndHeightAndTheAttachNodes)
{
    // This hull has both nodes, and "head" wins with 260 over the 320 that "top" gives below.
    auto upHead = MakeShip(1, MakeHull(true, true));
    upHead->UpdateHeadHeight();
    EXPECT_FLOAT_EQ(upHead->GetHeadHeight(), 260.0f);
    auto upTop = MakeShip(2, MakeHull(false, true));
    upTop->UpdateHeadHeight();
    EXPECT_FLOAT_EQ(upTop->GetHeadHeight(), 320.0f); // "top" stands for "head"
    auto upNone = MakeShip(3, MakeHull(false, false));
    upNone->UpdateHeadHeight();
    // With neither node, or with no model at all as below, the height is the default 200.
    EXPECT_FLOAT_EQ(upNone->GetHeadHeight(), 200.0f);
    CAppMonsterShip kNoModel(4, 1);
    kNoModel.UpdateHeadHeight();
    EXPECT_FLOAT_EQ(kNoModel.GetHeadHeight(), 200.0f);
    EXPECT_EQ(kNoModel.GetAttachNode(2), nullptr);

    // Attach kinds, the damage fallbacks and the nearest damage node.
    EXPECT_STREQ(upTop->GetAttachNode(0)->GetName(), "top");
    EXPECT_STREQ(upHead->GetAttachNode(4)->GetName(), "center");
    // Kind 5 has no node and gives null, so callers must check the result.
    EXPECT_EQ(upHead->GetAttachNode(5), nullptr);
    EXPECT_STREQ(upHead->GetDamageNode(0)->GetName(), "fdamage");
    // Index 7 has no damage node of its own and gets the general "damage" node.
    EXPECT_STREQ(upHead->GetDamageNode(7)->GetName(), "damage");
    EXPECT_STREQ(upHead->GetNearestDamageNode(NiVector3(0.0f, 180.0f, 0.0f))->GetName(), "rdamage");
    NiNode* pkHull = MakeHull();
    // Without "damage", attach kind 2 falls back to "center" instead of returning null.
    pkHull->RemoveChildNode(pkHull->FindObjectNamed("damage"));
    auto upNoDamage = MakeShip(5, pkHull);
    EXPECT_STREQ(upNoDamage->GetAttachNode(2)->GetName(), "center");
}
} // namespace
