/*
 * Drives an attacker's event queue by hand-fed times and reads what it did from recording combat
 * services. An event holds numbered targets with their results; once registered under its key it
 * is pending, and each launch turns one target into a projectile and a fired attack that carries
 * the results on. The tests follow that path through launch timing, replacement by key, slot
 * limits, launches that fail, results that arrive late and a reset of the actor. The last test
 * covers weapon trails, which use the same services but not the queue.
 */
#include <gtest/gtest.h>

#include <string>

#include "AppActRecords.h"
#include "CAppAttackEvent.h"
#include "CAppAttackEventQueue.h"
#include "CAppAttackEventTarget.h"
#include "CAppFirePoints.h"
#include "CAppFiredAttack.h"
#include "CAppMonsterActor.h"
#include "CombatServices.h"
#include "NiNode.h"

namespace
{
class AttackEventTest : public CombatFixture
{
protected:
    // The base fixture is set up first; the two nodes are made anew for each test and held here,
    // because the events are given plain pointers to them.
    void SetUp() override
    {
        CombatFixture::SetUp();
        m_spStart = new NiNode(0);
        m_spHit = new NiNode(0);
    }

    // Builds an event without registering it. Target i sits in slot i with ID 100 + i, so a
    // launched projectile's target ID tells which slot it came from. With iTargets 0 the test
    // fills the slots itself.
    NiRefPtr<CAppAttackEvent> Event(int32_t iKey, int32_t iTargets, const char* pcProjectile = "arrow.nif")
    {
        CAppAttackEvent::Names kNames;
        kNames.m_pcProjectile = pcProjectile;
        kNames.m_pcShotEffect = "shot.nif";
        kNames.m_pcShotSound = "shot.wav";
        kNames.m_pcTargetResultEffect = "hit.nif";
        NiRefPtr<CAppAttackEvent> spEvent = new CAppAttackEvent(&m_kAttacker, iKey, false, 0, 900.0f, 1, kNames);
        for (int32_t i = 0; i < iTargets; i++)
            spEvent->AddActorTarget(m_spStart, 100 + i, m_spHit, i);
        return spEvent;
    }
    static CAppAttackResult* Result(int32_t iTarget, int32_t iDamage)
    {
        auto* pkResult = new CAppAttackResult(1, iTarget);
        pkResult->SetDamage(iDamage);
        return pkResult;
    }
    // Lists the launches in order as (event key, target index), so one comparison checks both what
    // flew and when it came in the sequence.
    std::vector<std::pair<int32_t, int32_t>> Launched() const
    {
        std::vector<std::pair<int32_t, int32_t>> kOut;
        for (const auto& spProjectile : m_kCombat.m_kProjectiles)
            kOut.emplace_back(spProjectile->m_iKey, spProjectile->m_iIndex);
        return kOut;
    }

    CAppMonsterActor m_kAttacker{1};
    NiRefPtr<NiNode> m_spStart;
    NiRefPtr<NiNode> m_spHit;
};

using Launches = std::vector<std::pair<int32_t, int32_t>>;

// The interval is 0.05: a launch at 10.0 is followed by nothing at 10.04 and by the next target at
// 10.05.
TEST_F(AttackEventTest, TheQueueLaunchesAtOnceThenOneTargetPerIntervalAndRestsWhenEmpty)
{
    CAppAttackEventQueue& kQueue = m_kAttacker.GetAttackEvents();
    kQueue.Register(Event(7, 3));
    kQueue.Update(10.0f, 0.0f);
    EXPECT_EQ(Launched(), (Launches{{7, 0}}));
    EXPECT_FLOAT_EQ(kQueue.GetStepTime(), 10.0f);
    kQueue.Update(10.04f, 0.0f);
    EXPECT_EQ(Launched().size(), 1u);
    kQueue.Update(10.05f, 0.0f);
    EXPECT_EQ(Launched(), (Launches{{7, 0}, {7, 1}}));
    // Three intervals have passed since 10.05, yet one target launches: a late update does not
    // catch up on the ones it missed.
    kQueue.Update(10.2f, 0.0f);
    EXPECT_EQ(Launched(), (Launches{{7, 0}, {7, 1}, {7, 2}}));
    EXPECT_EQ(kQueue.GetPendingCount(), 0u);
    // The last launch empties the queue and sets the step time back to 0, while the three fired
    // attacks stay until they are removed.
    EXPECT_EQ(kQueue.GetStepTime(), 0.0f);
    EXPECT_EQ(kQueue.GetFiredCount(), 3u);
    // The shot plays at each launch; the projectile flies from the start to the hit node.
    EXPECT_EQ(m_kCombat.m_kSounds.size(), 3u);
    EXPECT_EQ(m_kCombat.m_kNodeEffects.size(), 3u);
    EXPECT_EQ(m_kCombat.m_kProjectiles[1]->m_iTargetID, 101);
    EXPECT_EQ(m_kCombat.m_kProjectiles[1]->m_pkHit, m_spHit);
    EXPECT_EQ(m_kCombat.m_kProjectiles[1]->m_kTargetEffect, "hit.nif");
    kQueue.Update(20.0f, 0.0f);
    EXPECT_EQ(Launched().size(), 3u);
}

TEST_F(AttackEventTest, OnlyAnEventThatAsksForATracerHandsItsTracerTextureToTheProjectile)
{
    CAppAttackEvent::Names kNames;
    kNames.m_pcProjectile = "arrow.nif";
    kNames.m_pcTracerEffect = "tail.dds";
    CAppAttackEventQueue& kQueue = m_kAttacker.GetAttackEvents();
    for (const bool bTracer : {true, false})
    {
        // Both events carry the same tracer name and differ in the flag, so the flag alone decides
        // what the projectile gets.
        NiRefPtr<CAppAttackEvent> spEvent =
            new CAppAttackEvent(&m_kAttacker, bTracer ? 1 : 2, bTracer, 0, 900.0f, 0, kNames);
        spEvent->AddActorTarget(m_spStart, 100, m_spHit, 0);
        kQueue.Register(spEvent);
    }
    // One update launches one target, so two events need two updates, here 0.1 apart and thus past
    // the interval.
    kQueue.Update(1.0f, 0.0f);
    kQueue.Update(1.1f, 0.0f);
    ASSERT_EQ(m_kCombat.m_kProjectiles.size(), 2u);
    EXPECT_EQ(m_kCombat.m_kProjectiles[0]->m_kTracer, "tail.dds");
    EXPECT_EQ(m_kCombat.m_kProjectiles[1]->m_kTracer, "");
}

TEST_F(AttackEventTest, MapOrderAndReplacementDecideWhatLaunches)
{
    CAppAttackEventQueue& kQueue = m_kAttacker.GetAttackEvents();
    NiRefPtr<CAppAttackEvent> spReplaced = Event(5, 2);
    kQueue.Register(spReplaced);
    kQueue.Register(Event(5, 1));
    // Registering a second event under key 5 made the queue drop its reference to the first; the
    // test's own is the one left.
    EXPECT_EQ(spReplaced->GetRefCount(), 1u);
    kQueue.Register(Event(42, 1));
    kQueue.Register(Event(3, 1));
    EXPECT_EQ(kQueue.GetFirstPending()->GetKey(), 3);
    // Steps of 0.1 are longer than the launch interval, so each of the three updates launches one
    // event.
    for (int i = 0; i < 3; i++)
        kQueue.Update(1.0f + 0.1f * float(i), 0.0f);
    // Key 3 (bucket 3) first; in bucket 5 the later key 42 before 5; the replaced event never launches.
    EXPECT_EQ(Launched(), (Launches{{3, 0}, {42, 0}, {5, 0}}));
    EXPECT_EQ(spReplaced->GetCurrentIndex(), 0);
}

TEST_F(AttackEventTest, TargetsBeyondTheCountAndBeyondTheSlotsAreNotThere)
{
    NiRefPtr<CAppAttackEvent> spEvent = Event(1, 1);
    EXPECT_NE(spEvent->GetTarget(0), nullptr);
    EXPECT_EQ(spEvent->GetTarget(1), nullptr);
    // Slot 10 is past the last slot and -1 before the first; both are refused with null and leave
    // the count alone.
    EXPECT_EQ(spEvent->AddActorTarget(m_spStart, 5, m_spHit, 10), nullptr);
    EXPECT_EQ(spEvent->AddActorTarget(m_spStart, 5, m_spHit, -1), nullptr);
    // A slot filled again keeps the count.
    spEvent->AddActorTarget(m_spStart, 6, m_spHit, 0);
    EXPECT_EQ(spEvent->GetTargetCount(), 1);
    // A 61st result is dropped.
    CAppAttackEventTarget* pkTarget = spEvent->GetTarget(0);
    // The damages run from 0 to 60, so damage 59 at index 59 shows that the first sixty were kept
    // in order and the last one was turned away.
    for (int32_t i = 0; i < 61; i++)
        pkTarget->AddResult(Result(6, i));
    EXPECT_EQ(pkTarget->GetResultCount(), 60);
    EXPECT_EQ(pkTarget->GetResult(59)->GetDamage(), 59);
    EXPECT_EQ(pkTarget->GetResult(60), nullptr);
    // Texts longer than a slot are cut.
    const std::string kLong(700, 'x');
    NiRefPtr<CAppAttackEvent> spLong = Event(2, 0, kLong.c_str());
    // 511 characters and the terminator fill a slot of 512.
    EXPECT_EQ(std::string(spLong->GetProjectileName()).size(), 511u);
    // A name that was not given reads as an empty text, not as null.
    EXPECT_STREQ(spLong->GetTargetResultNode(), "");
}

TEST_F(AttackEventTest, ResultsTravelWithTheProjectileOrApplyAtOnceWhenItCannotFly)
{
    CAppAttackEventQueue& kQueue = m_kAttacker.GetAttackEvents();
    NiRefPtr<CAppAttackEvent> spEvent = Event(9, 1);
    // The result is added before the event is registered, so it is already there when the target
    // launches.
    spEvent->GetTarget(0)->AddResult(Result(100, 40));
    kQueue.Register(spEvent);
    kQueue.Update(1.0f, 0.0f);
    ASSERT_EQ(m_kCombat.m_kProjectiles.size(), 1u);
    ASSERT_EQ(m_kCombat.m_kProjectiles[0]->m_kResults.size(), 1u);
    EXPECT_TRUE(m_kCombat.m_kApplied.empty());
    // A late result reaches the fired attack; the flight's end removes it.
    CAppFiredAttack* pkFired = kQueue.FindFired(9, 0);
    ASSERT_NE(pkFired, nullptr);
    EXPECT_EQ(kQueue.FindFired(9, 1), nullptr);
    pkFired->AddResult(Result(100, 5));
    // Adding to the fired attack makes the launched projectile's own list grow from one to two, so
    // a hit that comes in during the flight lands with it.
    EXPECT_EQ(m_kCombat.m_kProjectiles[0]->m_kResults.size(), 2u);
    kQueue.RemoveFired(9, 0);
    EXPECT_EQ(kQueue.GetFiredCount(), 0u);

    // No projectile, or no hit node: the results show at once and the event ends.
    struct Case
    {
        bool m_bProjectile;
        bool m_bHitNode;
    };
    // The first case has a hit node but the services make no projectile; the second could have one
    // but has no node to fly to.
    for (const Case& kCase : {Case{false, true}, Case{true, false}})
    {
        m_kCombat.m_kApplied.clear();
        m_kCombat.m_bProjectiles = kCase.m_bProjectile;
        NiRefPtr<CAppAttackEvent> spFailing = Event(11, 0);
        spFailing->AddActorTarget(m_spStart, 100, kCase.m_bHitNode ? m_spHit.Get() : nullptr, 0);
        // This target has a hit node in both cases, but the failure on target 0 ends the whole
        // event, so it is not launched either.
        spFailing->AddActorTarget(m_spStart, 101, m_spHit, 1);
        spFailing->GetTarget(0)->AddResult(Result(100, 7));
        spFailing->GetTarget(0)->AddResult(Result(100, 8));
        kQueue.Register(spFailing);
        kQueue.Update(5.0f, 0.0f);
        ASSERT_EQ(m_kCombat.m_kApplied.size(), 2u);
        // The results are applied in the order they were added: 7, then 8.
        EXPECT_EQ(m_kCombat.m_kApplied[1].GetDamage(), 8);
        EXPECT_EQ(kQueue.GetPendingCount(), 0u);
        EXPECT_EQ(kQueue.GetFiredCount(), 0u);
    }
}

// The same act record is sent three times, each time with a different state of the queue, and the
// applied count staying at 1 shows that the later two hits went to an attack instead.
TEST_F(AttackEventTest, TextKeyHitsGoToTheFiredAttackThenThePendingEventThenApplyAtOnce)
{
    CAppMonsterActor kTarget(2);
    Registry().Register(2, &kTarget);
    m_kAttacker.SetTextKeyHitMode(true);
    CAppAttackEventQueue& kQueue = m_kAttacker.GetAttackEvents();
    AppActResultEntry kEntry;
    kEntry.m_uiTargetID = 2;
    kEntry.m_iDamage = 10;
    AppActSuccess kAct;
    kAct.m_uiActSerial = 30;
    kAct.m_ucActKind = 4;
    kAct.m_kEntries = {kEntry};
    const std::vector<uint8_t> kRecord = WriteActSuccess(kAct);

    m_kAttacker.OnActSuccess(kRecord.data(), uint32_t(kRecord.size()));
    EXPECT_EQ(m_kCombat.m_kApplied.size(), 1u);

    // Key 99 is not the act's serial 30: a pending event takes the hit on its current target
    // whatever its key is.
    NiRefPtr<CAppAttackEvent> spEvent = Event(99, 2);
    kQueue.Register(spEvent);
    m_kAttacker.OnActSuccess(kRecord.data(), uint32_t(kRecord.size()));
    EXPECT_EQ(m_kCombat.m_kApplied.size(), 1u);
    EXPECT_EQ(spEvent->GetTarget(0)->GetResultCount(), 1);

    // This key equals the act's serial, which is how the hit finds the attack once it has been
    // fired.
    NiRefPtr<CAppAttackEvent> spFired = Event(30, 1);
    kQueue.Register(spFired);
    // Takes the other event out of the way, so that the single update launches event 30.
    kQueue.RemovePending(99);
    kQueue.Update(1.0f, 0.0f);
    ASSERT_NE(kQueue.FindFired(30, 0), nullptr);
    // A pending event is there again, so the empty target checked below proves that the fired
    // attack comes first.
    kQueue.Register(Event(99, 1));
    m_kAttacker.OnActSuccess(kRecord.data(), uint32_t(kRecord.size()));
    EXPECT_EQ(m_kCombat.m_kApplied.size(), 1u);
    EXPECT_EQ(m_kCombat.m_kProjectiles.back()->m_kResults.size(), 1u);
    EXPECT_EQ(kQueue.GetTarget(99, 0)->GetResultCount(), 0);
    // kTarget is a local object, so the registry must let go of it before the test returns.
    Registry().Unregister(2);
}

TEST_F(AttackEventTest, ResettingTheActorDropsPendingEventsButKeepsFiredOnes)
{
    CAppAttackEventQueue& kQueue = m_kAttacker.GetAttackEvents();
    kQueue.Register(Event(1, 2));
    // Launches the first of two targets; event 1 stays pending with its second, so the reset has a
    // half-launched event and an untouched one to drop.
    kQueue.Update(1.0f, 0.0f);
    kQueue.Register(Event(2, 1));
    m_kAttacker.Reset();
    EXPECT_EQ(kQueue.GetPendingCount(), 0u);
    EXPECT_EQ(kQueue.GetFiredCount(), 1u);
    // Unlike a queue that runs empty by launching, a reset leaves the step time at the last
    // launch.
    EXPECT_FLOAT_EQ(kQueue.GetStepTime(), 1.0f);
}

TEST_F(AttackEventTest, WeaponTrailsNeedTheFirstTwoPointsAndACloseEnoughCamera)
{
    NiRefPtr<NiNode> spModel = new NiNode(0);
    const char* const apcNames[] = {"fire1", "fire2", "fire3", "fire4"};
    NiNode* apkPoints[4];
    for (int i = 0; i < 4; i++)
    {
        apkPoints[i] = new NiNode(0);
        apkPoints[i]->SetName(apcNames[i]);
    }
    for (int i = 0; i < 3; i++)
        spModel->AddChildNode(apkPoints[i]);
    // The fourth point is not in the model yet, so this reference keeps it alive until it is added
    // further down.
    NiRefPtr<NiNode> spFourth = apkPoints[3];
    spModel->Update(0.0f, true);
    CAppFirePoints kPoints;
    kPoints.Find(spModel);
    CAppFirePoints::TrailDescription kTrail;
    kTrail.m_apcNames[0] = "trail";
    kTrail.m_apcNames[3] = "";

    // "fire1" to "fire3" without "fire4": two points; an empty second shader: one ribbon.
    EXPECT_TRUE(kPoints.CreateTrail(kTrail, 5, 0.7f));
    ASSERT_EQ(m_kCombat.m_kTrails.size(), 1u);
    EXPECT_FALSE(m_kCombat.m_kTrails[0].m_bFourPoints);
    EXPECT_FALSE(m_kCombat.m_kTrails[0].m_bSecondRibbon);
    EXPECT_EQ(m_kCombat.m_kTrails[0].m_uiOwner, 5u);
    EXPECT_EQ(m_kCombat.m_kTrails[0].m_kFirstShader, "trail");

    struct Case
    {
        float m_fDistance;
        bool m_bSea;
        bool m_bCamera;
        bool m_bMade;
    };
    // The points lie at the origin, so the camera's x is its distance. On land 3000 is still near
    // enough and 3000.5 is not; at sea 3000.5 passes and 10000.5 fails. Without a camera even 10
    // gives no trail.
    const Case akCases[] = {
        {3000.0f, false, true, true},  {3000.5f, false, true, false}, {3000.5f, true, true, true},
        {10000.5f, true, true, false}, {10.0f, false, false, false},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_fDistance);
        m_kCombat.m_kCamera = NiVector3(kCase.m_fDistance, 0.0f, 0.0f);
        m_kCombat.m_bSea = kCase.m_bSea;
        m_kCombat.m_bCamera = kCase.m_bCamera;
        EXPECT_EQ(kPoints.CreateTrail(kTrail, 5, 0.7f), kCase.m_bMade);
    }

    m_kCombat.m_kTrails.clear();
    // The last case left no camera, and the list still holds trails from before; both are put
    // right so that entry 0 is the new trail.
    m_kCombat.m_kCamera = NiVector3(0.0f, 0.0f, 0.0f);
    m_kCombat.m_bCamera = true;
    spModel->AddChildNode(spFourth);
    // The points are looked up once and kept, so a node added to the model later counts after
    // another Find.
    kPoints.Find(spModel);
    kTrail.m_apcNames[3] = "second";
    EXPECT_TRUE(kPoints.CreateTrail(kTrail, 5, 0.7f));
    EXPECT_TRUE(m_kCombat.m_kTrails[0].m_bFourPoints);
    EXPECT_TRUE(m_kCombat.m_kTrails[0].m_bSecondRibbon);
    kPoints.Clear();
    // The camera is still close, so it is the forgotten points that refuse the trail.
    EXPECT_FALSE(kPoints.CreateTrail(kTrail, 5, 0.7f));
}
} // namespace
