// A launched projectile flies an arc or a straight line to its target, bends toward a target that moved, takes
// results routed to it while it flies, and on arrival shows the results on their targets (or the default result
// where it landed), applies them and leaves its attacker's fired list; a tail follows it while it flies.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CAppAttackEvent.h"
#include "CAppAttackEventQueue.h"
#include "CAppAttackEventTarget.h"
#include "CAppAttackResult.h"
#include "CAppEffectManager.h"
#include "CAppFiredAttack.h"
#include "CAppMonsterActor.h"
#include "CAppObjectCombatServices.h"
#include "CAppObjectEffectServices.h"
#include "CAppObjectOptionServices.h"
#include "CAppObjectRegistry.h"
#include "CAppObjectServices.h"
#include "CAppObjectWorldServices.h"
#include "CAppOceanMonster.h"
#include "CAppProjectileEffect.h"
#include "CAppTracerEffect.h"
#include "NiNode.h"

namespace
{
// Flies projectiles by hand and checks where they land and what they show, play and apply there.
// One recording object stands in for the option, effect, world and combat services. The first test
// goes the whole way from attack event through the attacker's queue to a projectile; the others
// build the shot directly. A shot is aimed by position or by actor, takes its results, and is then
// updated with a rising absolute time until Update returns false. Target actors are looked up by
// id in the global registry, so a test registers and unregisters them around the flight.
class ProjectileServices : public CAppObjectOptionServicesAbsent,
                           public CAppObjectEffectServicesAbsent,
                           public CAppObjectWorldServicesAbsent,
                           public CAppObjectCombatServicesAbsent
{
public:
    // The recorder owns the projectile and the caller gets a borrowed pointer. A second call would
    // delete the first projectile, so a test can have one queue-launched shot at a time.
    CAppAttackProjectile* CreateProjectileEffect(const char* pcName, CAppAttackEventQueue* pkQueue,
                                                 uint32_t uiAttackerID, int32_t iKey, int32_t iIndex,
                                                 uint8_t ucFlag) override
    {
        m_spProjectile.reset(
            new CAppProjectileEffect(new NiNode(0), pcName, pkQueue, uiAttackerID, iKey, iIndex, ucFlag));
        return m_spProjectile.get();
    }
    // Keeps the damage rather than the target, so a test can tell several results on one target
    // apart and check their order.
    void ApplyAttackResult(const CAppAttackResult& kResult) override { m_kDamages.push_back(kResult.GetDamage()); }
    // The file names pile up, but the position is that of the latest call.
    void CreateEffectAt(const char* pcFile, float fX, float fY, float fZ, int32_t) override
    {
        m_kEffects.push_back(pcFile);
        m_fEffectX = fX;
        m_kEffectAt = NiVector3(fX, fY, fZ);
    }
    void PlaySoundAt(const char* pcFile, const NiVector3&) override { m_kSounds.push_back(pcFile); }
    // A missing node or name is recorded as an empty text after the "@", because building a string
    // from null is undefined.
    void CreateEffectOnNode(const char* pcFile, NiAVObject* pkNode, uint32_t) override
    {
        const char* pcNode = pkNode ? static_cast<const char*>(pkNode->GetName()) : nullptr;
        m_kNodeEffects.push_back(std::string(pcFile) + "@" + (pcNode ? pcNode : ""));
    }
    bool IsSeaWorldStage() override { return m_bSea; }
    // The default 0 means no tail; the tracer test sets a length before it aims the shot.
    int32_t GetProjectileTracerLength() override { return m_iTracerLength; }
    // Doubles as the test for being a ship: an object other than m_pkShip gets null.
    NiAVObject* GetShipHitNode(CAppObjectBase* pkObject, const NiVector3*) override
    {
        return pkObject == m_pkShip ? pkObject->GetNode() : nullptr;
    }
    // The return value says whether the object is a ship; the direction is written either way.
    // Facing +y puts the ship's left side at -x.
    bool GetShipForward(CAppObjectBase* pkObject, NiVector3& kForward) override
    {
        kForward = NiVector3(0.0f, 1.0f, 0.0f);
        return pkObject == m_pkShip;
    }
    // Keeps the direction of the rocking, so an empty list means the ship was not rocked.
    void RockShip(CAppObjectBase*, float fSign) override { m_kRocks.push_back(fSign); }
    float GetProjectileTracerWidth() override { return 6.0f; }

    std::unique_ptr<CAppProjectileEffect> m_spProjectile;
    std::vector<int32_t> m_kDamages;
    std::vector<std::string> m_kEffects;
    std::vector<std::string> m_kSounds;
    std::vector<std::string> m_kNodeEffects;
    float m_fEffectX = 0.0f;
    NiVector3 m_kEffectAt{0.0f, 0.0f, 0.0f};
    bool m_bSea = false;
    int32_t m_iTracerLength = 0;
    CAppObjectBase* m_pkShip = nullptr;
    std::vector<float> m_kRocks;
};

// A start node placed at a point.
NiRefPtr<NiNode> NodeAt(const NiVector3& kPoint)
{
    NiRefPtr<NiNode> spNode = new NiNode(0);
    spNode->SetTranslate(kPoint);
    // Brings the world transform in line with the translation just set; without it the node would
    // still count as being at the origin.
    spNode->Update(0.0f, true);
    return spNode;
}

float Distance(const NiVector3& kA, const NiVector3& kB)
{
    return (kA - kB).Length();
}

class ProjectileEffectTest : public ::testing::Test
{
protected:
    // The services are set before a test builds a shot, and the registry is created up front.
    void SetUp() override
    {
        CAppObjectCombatServices::Set(&m_kServices);
        CAppObjectWorldServices::Set(&m_kServices);
        CAppObjectEffectServices::Set(&m_kServices);
        CAppObjectOptionServices::Set(&m_kServices);
        CAppObjectRegistry::GetInstance();
    }
    void TearDown() override
    {
        // The recorder outlives this function, so a projectile left in it would otherwise be
        // destroyed after the services and the registry are gone.
        m_kServices.m_spProjectile.reset();
        // Removes tails left in the manager while the services are still in place, so they do not
        // carry over into the next test.
        CAppEffectManager::DestroyInstance();
        CAppObjectRegistry::GetInstance()->Clear();
        CAppObjectRegistry::DestroyInstance();
        CAppObjectCombatServices::Set(nullptr);
        CAppObjectWorldServices::Set(nullptr);
        CAppObjectEffectServices::Set(nullptr);
        CAppObjectOptionServices::Set(nullptr);
    }

    ProjectileServices m_kServices;
};

TEST_F(ProjectileEffectTest, FliesToTheHitNodeTakesLateResultsAndAppliesThemOnArrival)
{
    CAppMonsterActor kAttacker(1);
    kAttacker.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    CAppMonsterActor kTarget(2);
    kTarget.SetupAt(NiVector3(100.0f, 0.0f, 0.0f));
    // The hit node has no offset, so it sits at the target's x = 100. The updates below bring both
    // actors' world positions up to date before the launch.
    NiNode* pkHit = new NiNode(0);
    pkHit->SetName("hit");
    kTarget.GetNode()->AddChildNode(pkHit);
    kTarget.GetNode()->Update(0.0f, true);
    kAttacker.GetNode()->Update(0.0f, true);
    CAppObjectRegistry::GetInstance()->Register(1, &kAttacker);
    CAppObjectRegistry::GetInstance()->Register(2, &kTarget);

    CAppAttackEvent::Names kNames;
    kNames.m_pcProjectile = "arrow.nif";
    kNames.m_pcTargetResultEffect = "boom.nif";
    // 5 is the attack key used to find the shot again, and 100 is its speed in units a second.
    NiRefPtr<CAppAttackEvent> spEvent = new CAppAttackEvent(&kAttacker, 5, false, 0, 100.0f, 1, kNames);
    CAppAttackEventTarget* pkTarget = spEvent->AddActorTarget(kAttacker.GetNode(), 2, pkHit, 0);
    auto* pkResult = new CAppAttackResult(1, 2);
    pkResult->SetDamage(40);
    // Added before the event fires, so the projectile starts with this result on board.
    pkTarget->AddResult(pkResult);
    CAppAttackEventQueue& kQueue = kAttacker.GetAttackEvents();
    kQueue.Register(spEvent);
    // Firing happens in the queue's update: it asks the services for a projectile and enters it in
    // the fired list under key 5, index 0.
    kQueue.Update(0.0f, 0.0f);
    CAppProjectileEffect* pkProjectile = m_kServices.m_spProjectile.get();
    ASSERT_NE(pkProjectile, nullptr);
    ASSERT_NE(kQueue.FindFired(5, 0), nullptr);
    EXPECT_EQ(pkProjectile->GetResultCount(), 1u);

    // Halfway after half a second at 100 units a second; a result that arrives now rides along.
    EXPECT_TRUE(pkProjectile->Update(0.0f, 0.0f));
    EXPECT_TRUE(pkProjectile->Update(0.5f, 0.5f));
    EXPECT_NEAR(pkProjectile->GetPosition().x, 50.0f, 1e-3f);
    auto* pkLate = new CAppAttackResult(1, 2);
    pkLate->SetDamage(7);
    // A late result finds its shot by key and index through the queue, not through the projectile
    // pointer. It is applied on arrival, like the first one.
    kQueue.FindFired(5, 0)->AddResult(pkLate);
    EXPECT_TRUE(m_kServices.m_kDamages.empty());

    // 100 units at 100 a second take 1 s, so 1.1 s is past the arrival. Damage 40 comes before 7,
    // the order in which they were added.
    EXPECT_FALSE(pkProjectile->Update(1.1f, 0.6f));
    EXPECT_EQ(m_kServices.m_kDamages, (std::vector<int32_t>{40, 7}));
    // With results only the target's own effect shows, once per result, at its hit node.
    EXPECT_EQ(m_kServices.m_kEffects, (std::vector<std::string>{"boom.nif", "boom.nif"}));
    EXPECT_FLOAT_EQ(m_kServices.m_fEffectX, 100.0f);
    // The shot leaves the fired list when it lands, although the projectile object itself still
    // exists.
    EXPECT_EQ(kQueue.FindFired(5, 0), nullptr);
}

TEST_F(ProjectileEffectTest, ArcsLandOnTheirTargetAtTheFlightTime)
{
    // fValue is the launch speed when bBySpeed is set and the flight time otherwise.
    struct Case
    {
        NiVector3 kTarget;
        float fValue;
        bool bBySpeed;
    };
    const Case akCases[] = {
        {NiVector3(1000.0f, 0.0f, 0.0f), 1000.0f, true},    // level
        {NiVector3(300.0f, -400.0f, 120.0f), 900.0f, true}, // uphill, diagonal
        {NiVector3(-600.0f, 0.0f, -200.0f), 700.0f, true},  // downhill
        {NiVector3(500.0f, 500.0f, 50.0f), 1.5f, false},    // by flight time
        {NiVector3(0.0f, 800.0f, -300.0f), 0.4f, false},
    };
    for (const Case& kCase : akCases)
    {
        // With no root node, queue or registered attacker, the arc is worked out from the start
        // node and the target alone.
        CAppProjectileEffect kShot(nullptr, "ball.nif", nullptr, 1, 0, 0, 0);
        NiRefPtr<NiNode> spStart = NodeAt(NiVector3(0.0f, 0.0f, 0.0f));
        // The tracer name is null, so no tail is made.
        kShot.SetTargetPosition(spStart, kCase.kTarget.x, kCase.kTarget.y, kCase.kTarget.z, kCase.fValue, nullptr,
                                CAppProjectileEffect::TYPE_CURVE, kCase.bBySpeed);
        ASSERT_GT(kShot.GetFlightTime(), 0.0f) << kCase.kTarget.x;
        if (!kCase.bBySpeed)
            EXPECT_FLOAT_EQ(kShot.GetFlightTime(), kCase.fValue);
        else
            EXPECT_NEAR(kShot.GetVelocity().Length(), kCase.fValue, 1e-2f);
        // Evaluates the arc at its end without updating the shot, which tests the solved angle
        // apart from the landing rules.
        EXPECT_LT(Distance(kShot.PositionAt(kShot.GetFlightTime()), kCase.kTarget), 0.5f) << kCase.kTarget.x;
        // The arc climbs above the straight line on its way.
        const NiVector3 kMid = kShot.PositionAt(kShot.GetFlightTime() * 0.5f);
        // The start is at height 0, so the straight line's midpoint lies at half the target's
        // height. The shortest flight, 0.4 s, clears it by just 250 * 0.2^2 = 10 units: -140
        // against -150.
        EXPECT_GT(kMid.z, kCase.kTarget.z * 0.5f) << kCase.kTarget.x;
    }

    // Speed 1000 over 1000 level units: the lower root of 250x^2 - 1000x + 250 = 0.
    CAppProjectileEffect kShot(nullptr, "ball.nif", nullptr, 1, 0, 0, 0);
    NiRefPtr<NiNode> spStart = NodeAt(NiVector3(0.0f, 0.0f, 0.0f));
    kShot.SetTargetPosition(spStart, 1000.0f, 0.0f, 0.0f, 1000.0f, nullptr, CAppProjectileEffect::TYPE_CURVE, true);
    // The root is (1000 - 866.03) / 500 = 0.268, an angle of 15 degrees and a flight of about
    // 1.035 s. The upper root, 75 degrees, would also hit but take about 3.86 s, so this pins the
    // flat arc.
    const float fTheta = std::atan((1000.0f - std::sqrt(1000.0f * 1000.0f - 4.0f * 250.0f * 250.0f)) / 500.0f);
    EXPECT_NEAR(kShot.GetFlightTime(), 1000.0f / (1000.0f * std::cos(fTheta)), 1e-4f);
}

TEST_F(ProjectileEffectTest, UnreachableAndNearTargetsLandEarlyAndDefaultResultsShowWhereTheShotLanded)
{
    // 1000 units away at 100 units a second cannot be reached: the shot lands on its first update at its start.
    CAppProjectileEffect kFar(nullptr, "ball.nif", nullptr, 1, 0, 0, 0);
    // The order is hit effect, hit sound, default effect, default sound, node name. Without
    // results the default pair is what shows.
    kFar.SetResultNames("hit.nif", "hit.wav", "miss.nif", "miss.wav", nullptr);
    NiRefPtr<NiNode> spStart = NodeAt(NiVector3(10.0f, 0.0f, 0.0f));
    // At speed 100 the best angle carries 100^2 / 500 = 20 units on level ground, so the equation
    // for the angle has no real root at 1000.
    kFar.SetTargetPosition(spStart, 1010.0f, 0.0f, 0.0f, 100.0f, nullptr, CAppProjectileEffect::TYPE_CURVE, true);
    EXPECT_EQ(kFar.GetFlightTime(), CAppProjectileEffect::UNREACHABLE_TIME);
    // The step is 0 and no time has passed since the launch, so the shot ends for being
    // unreachable and not for being late.
    EXPECT_FALSE(kFar.Update(3.0f, 0.0f));
    EXPECT_EQ(m_kServices.m_kEffects, (std::vector<std::string>{"miss.nif"}));
    EXPECT_EQ(m_kServices.m_kSounds, (std::vector<std::string>{"miss.wav"}));
    EXPECT_LT(Distance(m_kServices.m_kEffectAt, NiVector3(10.0f, 0.0f, 0.0f)), 1e-3f);

    // Under a unit away: flight time 0, so the shot is shown once and lands on its second update.
    CAppProjectileEffect kNear(nullptr, "ball.nif", nullptr, 1, 0, 0, 0);
    // The start node is at x = 10, so the target is half a unit away.
    kNear.SetTargetPosition(spStart, 10.5f, 0.0f, 0.0f, 500.0f, nullptr, CAppProjectileEffect::TYPE_CURVE, true);
    EXPECT_EQ(kNear.GetFlightTime(), 0.0f);
    EXPECT_TRUE(kNear.Update(1.0f, 0.0f));
    EXPECT_FALSE(kNear.Update(1.01f, 0.01f));

    // Straight up: no angle to solve, no crash; it lands on its second update.
    CAppProjectileEffect kUp(nullptr, "ball.nif", nullptr, 1, 0, 0, 0);
    // The horizontal distance is 0, which the angle formula would divide by.
    kUp.SetTargetPosition(spStart, 10.0f, 0.0f, 300.0f, 500.0f, nullptr, CAppProjectileEffect::TYPE_CURVE, true);
    EXPECT_TRUE(kUp.Update(1.0f, 0.0f));
    EXPECT_FALSE(kUp.Update(1.5f, 0.5f));
}

TEST_F(ProjectileEffectTest, AMovedTargetBendsTheFlightOnlyBeyondFiftyUnits)
{
    // fMove is the target's sideways shift in y, fLandingY the y where the shot should come down.
    struct Case
    {
        float fMove;
        float fLandingY;
    };
    // The target moves sideways after the launch; the shot lands at the old point or follows the full move.
    const Case akCases[] = {{40.0f, 0.0f}, {200.0f, 200.0f}};
    for (const Case& kCase : akCases)
    {
        CAppMonsterActor kTarget(2);
        kTarget.SetupAt(NiVector3(600.0f, 0.0f, 0.0f));
        kTarget.GetNode()->Update(0.0f, true);
        CAppObjectRegistry::GetInstance()->Register(2, &kTarget);
        NiRefPtr<NiNode> spStart = NodeAt(NiVector3(0.0f, 0.0f, 0.0f));
        CAppProjectileEffect kShot(nullptr, "ball.nif", nullptr, 1, 0, 0, 0);
        // No results are added, so the default effect marks the landing point for the checks
        // below.
        kShot.SetResultNames(nullptr, nullptr, "land.nif", nullptr, nullptr);
        kShot.SetTargetActor(spStart, kTarget.GetNode(), 2, 800.0f, nullptr, CAppProjectileEffect::TYPE_CURVE);
        // Taken before the target moves; bending the path must not stretch the flight by a second
        // or more.
        const float fFlight = kShot.GetFlightTime();
        ASSERT_GT(fFlight, 0.0f);
        // The first update starts the flight, so the move that follows happens while the shot is
        // in the air.
        EXPECT_TRUE(kShot.Update(0.0f, 0.0f));
        kTarget.GetNode()->SetTranslate(NiVector3(600.0f, kCase.fMove, 0.0f));
        kTarget.GetNode()->Update(0.0f, true);
        float fTime = 0.0f;
        // Small steps let the shot notice the move and bend gradually; the limit stops the test if
        // it does not land.
        while (kShot.Update(fTime += 0.05f, 0.05f))
            ASSERT_LT(fTime, fFlight + 1.0f);
        // The tolerance of 25 is less than the 40 unit move, so a shot that wrongly followed the
        // small move would fail.
        EXPECT_NEAR(m_kServices.m_kEffectAt.y, kCase.fLandingY, 25.0f) << kCase.fMove;
        EXPECT_NEAR(m_kServices.m_kEffectAt.x, 600.0f, 50.0f) << kCase.fMove;
        m_kServices.m_kEffects.clear();
        // The target lives for one pass of the loop, so its id must leave the registry before it
        // is destroyed.
        CAppObjectRegistry::GetInstance()->Unregister(2);
    }
}

TEST_F(ProjectileEffectTest, AVanishedTargetEndsTheFlightWithItsResultsShownAndOutlivesItsAttacker)
{
    // On the heap, so that the attacker can be destroyed while the projectile is still flying.
    auto spAttacker = std::make_unique<CAppMonsterActor>(1);
    spAttacker->SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    CAppObjectRegistry::GetInstance()->Register(1, spAttacker.get());
    NiRefPtr<NiNode> spStart = NodeAt(NiVector3(0.0f, 0.0f, 0.0f));
    NiRefPtr<NiNode> spHit = NodeAt(NiVector3(0.0f, 300.0f, 0.0f));
    // The queue is part of the attacker, so this pointer dangles once the attacker is deleted
    // below.
    CAppProjectileEffect kProjectile(nullptr, "arrow.nif", &spAttacker->GetAttackEvents(), 1, 3, 0, 0);
    kProjectile.SetResultNames(nullptr, nullptr, "miss.nif", nullptr, nullptr);
    // Id 9 is not registered and the speed is 0, so the flight cannot end by covering the
    // distance.
    kProjectile.SetTargetActor(spStart, spHit, 9, 0.0f, nullptr, CAppProjectileEffect::TYPE_STRAIGHT);
    // A null result is ignored: the damage list below holds the one real result.
    kProjectile.AddAttackResult(nullptr);
    auto* pkResult = new CAppAttackResult(1, 9);
    pkResult->SetDamage(12);
    kProjectile.AddAttackResult(pkResult);
    // The attacker goes while the projectile flies; its queue is not touched any more.
    CAppObjectRegistry::GetInstance()->Unregister(1);
    spAttacker.reset();
    // Target 9 is not (or no longer) in the world: its results apply at once, no default effect shows.
    EXPECT_FALSE(kProjectile.Update(0.1f, 0.1f));
    // With the target gone there is nothing to show a hit on, but its damage still counts.
    EXPECT_EQ(m_kServices.m_kDamages, (std::vector<int32_t>{12}));
    EXPECT_TRUE(m_kServices.m_kEffects.empty());
    EXPECT_EQ(kProjectile.GetResultCount(), 0u);
}

TEST_F(ProjectileEffectTest, HitsAtSeaShowTheSeaHitEffectAndHiddenTargetsShowNothing)
{
    for (const bool bHidden : {false, true})
    {
        // At sea the hit effect given by name gives way to the sea's own, "ES_Nhit000.nif".
        m_kServices.m_bSea = true;
        m_kServices.m_kEffects.clear();
        m_kServices.m_kDamages.clear();
        CAppMonsterActor kTarget(2);
        kTarget.SetupAt(NiVector3(100.0f, 0.0f, 0.0f));
        // Culling hides the target's node, while the target stays registered and can still be hit.
        kTarget.GetNode()->SetAppCulled(bHidden);
        kTarget.GetNode()->Update(0.0f, true);
        CAppObjectRegistry::GetInstance()->Register(2, &kTarget);
        NiRefPtr<NiNode> spStart = NodeAt(NiVector3(0.0f, 0.0f, 0.0f));
        CAppProjectileEffect kShot(nullptr, "ball.nif", nullptr, 1, 0, 0, 0);
        kShot.SetResultNames("land_hit.nif", nullptr, "miss.nif", nullptr, nullptr);
        kShot.SetTargetActor(spStart, kTarget.GetNode(), 2, 1000.0f, nullptr, CAppProjectileEffect::TYPE_STRAIGHT);
        kShot.AddAttackResult(new CAppAttackResult(1, 2));
        EXPECT_TRUE(kShot.Update(0.0f, 0.0f));
        // 100 units at 1000 a second take 0.1 s, so one second later the shot has landed.
        EXPECT_FALSE(kShot.Update(1.0f, 1.0f));
        // Hiding affects the picture alone: the result is applied for both the shown and the
        // hidden target.
        EXPECT_EQ(m_kServices.m_kDamages.size(), 1u);
        EXPECT_EQ(m_kServices.m_kEffects,
                  bHidden ? std::vector<std::string>{} : std::vector<std::string>{"ES_Nhit000.nif"});
        CAppObjectRegistry::GetInstance()->Unregister(2);
    }
}

TEST_F(ProjectileEffectTest, AnAttachedHitShotPutsItsEffectOnTheNamedNodeAndAlwaysShowsTheDefaultAtTheTarget)
{
    struct Case
    {
        // An empty pcNodeEffect means that no effect is expected on a node.
        bool bSea;
        const char* pcDummy;
        const char* pcNodeEffect;
    };
    // The named dummy; at sea a missing "head" falls back to "top"; on land a missing dummy to attach node 2.
    const Case akCases[] = {{false, "top", "boom.nif@top"}, {true, "head", "boom.nif@top"}, {false, "head", ""}};
    // In the last row "head" is missing on land, and this target yields no attach node 2 either,
    // so nothing is attached.
    for (const Case& kCase : akCases)
    {
        m_kServices.m_bSea = kCase.bSea;
        m_kServices.m_kNodeEffects.clear();
        m_kServices.m_kEffects.clear();
        CAppMonsterActor kTarget(2);
        kTarget.SetupAt(NiVector3(100.0f, 0.0f, 0.0f));
        // "top" is the one named child, which makes "head" the missing dummy in two of the rows.
        NiNode* pkTop = new NiNode(0);
        pkTop->SetName("top");
        kTarget.GetNode()->AddChildNode(pkTop);
        kTarget.GetNode()->Update(0.0f, true);
        CAppObjectRegistry::GetInstance()->Register(2, &kTarget);
        NiRefPtr<NiNode> spStart = NodeAt(NiVector3(0.0f, 0.0f, 0.0f));
        CAppAttachedHitProjectileEffect kShot(nullptr, "ball.nif", nullptr, 1, 0, 0, 1);
        // The last name is the dummy that the hit effect is attached to.
        kShot.SetResultNames("boom.nif", "boom.wav", "dust.nif", "dust.wav", kCase.pcDummy);
        kShot.SetTargetActor(spStart, pkTop, 2, 1000.0f, nullptr, CAppProjectileEffect::TYPE_STRAIGHT);
        kShot.AddAttackResult(new CAppAttackResult(1, 2));
        EXPECT_TRUE(kShot.Update(0.0f, 0.0f));
        // No end time: a late frame still lands it.
        EXPECT_FALSE(kShot.Update(5.0f, 5.0f));
        EXPECT_EQ(m_kServices.m_kNodeEffects,
                  kCase.pcNodeEffect[0] ? std::vector<std::string>{kCase.pcNodeEffect} : std::vector<std::string>{})
            << kCase.pcDummy;
        // The default effect shows even though the shot carried a result; the plain projectile
        // leaves it out in that case.
        EXPECT_EQ(m_kServices.m_kEffects, (std::vector<std::string>{"dust.nif"}));
        EXPECT_LT(Distance(m_kServices.m_kEffectAt, NiVector3(100.0f, 0.0f, 0.0f)), 1e-3f);
        CAppObjectRegistry::GetInstance()->Unregister(2);
    }
}

TEST_F(ProjectileEffectTest, ATracerProjectileLeadsATailThatStopsWhenItLands)
{
    // Must be set before aiming, because the tail is made when the shot gets its target.
    m_kServices.m_iTracerLength = 12;
    CAppEffectManager* pkEffects = CAppEffectManager::GetInstance();
    NiRefPtr<NiNode> spStart = NodeAt(NiVector3(0.0f, 0.0f, 0.0f));

    // Without a tracer texture, or with no tracer length set, no tail is made.
    CAppProjectileEffect kPlain(nullptr, "ball.nif", nullptr, 1, 0, 0, 0);
    // The length is set here, so it is the null texture that keeps the tail from being made.
    kPlain.SetTargetPosition(spStart, 400.0f, 0.0f, 0.0f, 800.0f, nullptr, CAppProjectileEffect::TYPE_CURVE, true);
    EXPECT_EQ(kPlain.GetTail(), nullptr);
    EXPECT_EQ(pkEffects->GetEffectCount(), 0u);

    // On the heap, so that the shot's destruction can be placed after the manager's.
    auto spShot = std::make_unique<CAppProjectileEffect>(nullptr, "ball.nif", nullptr, 1, 0, 0, 0);
    spShot->SetTargetPosition(spStart, 400.0f, 0.0f, 0.0f, 800.0f, "tail.dds", CAppProjectileEffect::TYPE_CURVE, true);
    // Borrowed: the effect manager counts the tail as its own effect and deletes it.
    CAppProjectileTail* pkTail = spShot->GetTail();
    ASSERT_NE(pkTail, nullptr);
    EXPECT_EQ(pkEffects->GetEffectCount(), 1u);
    EXPECT_FLOAT_EQ(pkTail->GetFadeRate(), 0.5f);
    // The tail samples the flying root.
    float fTime = 0.0f;
    // The shot moves first and the tail samples afterwards, so a sample is taken at the new
    // position. The tail is updated by hand here, not through the manager.
    while (spShot->Update(fTime, 0.05f))
    {
        EXPECT_TRUE(pkTail->Update(fTime, 0.05f));
        fTime += 0.05f;
    }
    EXPECT_GE(pkTail->GetSampleCount(), 2);
    // Landing stops the tail but does not delete it. The faster rate, 0.9 instead of 0.5, lets
    // what is left of it fade out.
    EXPECT_TRUE(pkTail->IsStopped());
    EXPECT_FLOAT_EQ(pkTail->GetFadeRate(), 0.9f);

    // The manager deletes the tail before the projectile: the projectile forgets it.
    CAppEffectManager::DestroyInstance();
    // If the shot kept the pointer, its destructor below would reach into a deleted tail.
    EXPECT_EQ(spShot->GetTail(), nullptr);
    spShot.reset();
}
TEST_F(ProjectileEffectTest, ADamagingHitRocksAShipAwayFromTheShotsSideAndACriticalHitMakesASeaMonsterScream)
{
    m_kServices.m_bSea = true;
    CAppObjectBase kShip(3, 0); // facing +y
    kShip.SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
    // Marks this object as the ship for the recorder's hit node and forward answers.
    m_kServices.m_pkShip = &kShip;
    CAppObjectRegistry::GetInstance()->Register(3, &kShip);
    struct Case
    {
        // The side the shot comes from. The ship is at the origin facing +y, so -100 is its left
        // and 100 its right.
        float m_fStartX;
        int32_t m_iDamage;
        std::vector<float> m_kRocks;
    };
    // From the left the ship rocks one way, from the right the other; a hit without damage does not rock it.
    const Case akCases[] = {{-100.0f, 10, {1.0f}}, {100.0f, 10, {-1.0f}}, {-100.0f, 0, {}}};
    for (const Case& kCase : akCases)
    {
        m_kServices.m_kRocks.clear();
        m_kServices.m_kEffects.clear();
        NiRefPtr<NiNode> spStart = NodeAt(NiVector3(kCase.m_fStartX, 0.0f, 0.0f));
        CAppProjectileEffect kShot(nullptr, "ball.nif", nullptr, 1, 0, 0, 0);
        // At 1000 units a second the 100 units take 0.1 s, so the second update below lands the
        // shot.
        kShot.SetTargetActor(spStart, kShip.GetNode(), 3, 1000.0f, nullptr, CAppProjectileEffect::TYPE_STRAIGHT);
        auto* pkResult = new CAppAttackResult(1, 3);
        pkResult->SetDamage(kCase.m_iDamage);
        kShot.AddAttackResult(pkResult);
        EXPECT_TRUE(kShot.Update(0.0f, 0.0f));
        EXPECT_FALSE(kShot.Update(1.0f, 1.0f));
        // A ship gets its own sea hit effect, and it shows even when the damage is 0; just the
        // rocking depends on damage.
        EXPECT_EQ(m_kServices.m_kEffects, std::vector<std::string>{"ES_Nhit001.nif"}) << kCase.m_fStartX;
        EXPECT_EQ(m_kServices.m_kRocks, kCase.m_kRocks) << kCase.m_fStartX;
    }

    // Result code 1 is the critical hit. Both passes do the same damage, so the code alone decides
    // about the scream.
    for (const int32_t iCode : {0, 1})
    {
        m_kServices.m_kSounds.clear();
        // Not the object in m_pkShip, so the ship's rocking and hit node play no part here.
        CAppOceanMonster kMonster(4);
        kMonster.SetupAt(NiVector3(100.0f, 0.0f, 0.0f));
        CAppObjectRegistry::GetInstance()->Register(4, &kMonster);
        NiRefPtr<NiNode> spStart = NodeAt(NiVector3(0.0f, 0.0f, 0.0f));
        CAppProjectileEffect kShot(nullptr, "ball.nif", nullptr, 1, 0, 0, 0);
        kShot.SetResultNames("hit.nif", "hit.wav", "miss.nif", "miss.wav", nullptr);
        kShot.SetTargetActor(spStart, kMonster.GetNode(), 4, 1000.0f, nullptr, CAppProjectileEffect::TYPE_STRAIGHT);
        auto* pkResult = new CAppAttackResult(1, 4);
        pkResult->SetDamage(5);
        pkResult->SetResult(iCode);
        kShot.AddAttackResult(pkResult);
        EXPECT_TRUE(kShot.Update(0.0f, 0.0f));
        EXPECT_FALSE(kShot.Update(1.0f, 1.0f));
        // The normal hit sound still plays for a critical hit, with the scream after it. The named
        // sound is kept at sea, unlike the named effect.
        EXPECT_EQ(m_kServices.m_kSounds, iCode == 1 ? (std::vector<std::string>{"hit.wav", "Mon_Scream_02.wav"})
                                                    : std::vector<std::string>{"hit.wav"});
        CAppObjectRegistry::GetInstance()->Unregister(4);
    }
    // The ship served all the passes above, so it is unregistered once at the end, before it goes
    // out of scope.
    CAppObjectRegistry::GetInstance()->Unregister(3);
}
} // namespace
