/*
 * Runs the delayed action list through its life cycle: Create takes an action from the pool of its
 * kind, Arm sets the delay, Push queues it, and Tick runs it once that time has passed and frees
 * it for reuse. The effects are read back as strings in m_kServices.m_kCalls, so a test compares
 * calls and not inner state. Beyond the timing, the tests pin down pool growth, the polling death
 * action, the ranking of the guild war board and pushes from a second thread.
 */
#include "CAppDelayedActionList.h"

#include <atomic>
#include <memory>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "CAppGlobalLock.h"
#include "CAppMonsterActor.h"
#include "CAppObjectRegistry.h"
#include "ItemSkillTestServices.h"

class DelayedActionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // TearDown destroys the singleton, so a test starts with new pools and cursors; the exact
        // pool sizes checked below depend on that.
        m_pkList = CAppDelayedActionList::GetInstance();
        m_pkList->Init();
    }
    void TearDown() override
    {
        CAppDelayedActionList::DestroyInstance();
        // The registry is given raw pointers to objects that live inside a test. Dropping it here
        // keeps one test's entries from being found by the next.
        CAppObjectRegistry::DestroyInstance();
    }
    // Fills and arms the action before Push, because from then on a Tick may run it. Only the
    // first score is set; the expected calls show 0 for the other.
    CAppDelayedGuildWarScore* Score(float fDelay, int32_t iFirst)
    {
        auto* pkAction =
            static_cast<CAppDelayedGuildWarScore*>(m_pkList->Create(CAppDelayedActionList::KIND_GUILDWAR_SCORE));
        pkAction->m_aiScores[0] = iFirst;
        pkAction->Arm(fDelay);
        m_pkList->Push(pkAction);
        return pkAction;
    }

    // A member of the fixture, so it is built before SetUp and outlives the list that TearDown
    // destroys.
    ItemSkillTestServices m_kServices;
    CAppDelayedActionList* m_pkList = nullptr;
};

TEST_F(DelayedActionTest, ActionsRunWhenTheirDelayEndsAndReturnToThePool)
{
    CAppDelayedGuildWarScore* pkAction = Score(0.02f, 1);
    // A frame exactly as long as the delay is enough: the limit counts as reached.
    m_pkList->Tick(0.02f);
    EXPECT_EQ(m_kServices.m_kCalls, std::vector<std::string>{"scores 1 0"});
    EXPECT_EQ(m_pkList->GetPendingCount(), 0u);
    // The pointer may still be read after the run, because the pool keeps the object and only its
    // in-use mark is cleared.
    EXPECT_FALSE(pkAction->IsInUse());

    m_kServices.m_kCalls.clear();
    Score(0.02f, 2);
    // The delay is used up across frames: after 0.01 of 0.02 seconds nothing has run, and the
    // second 0.01 completes it.
    m_pkList->Tick(0.01f);
    EXPECT_TRUE(m_kServices.m_kCalls.empty());
    m_pkList->Tick(0.01f);
    EXPECT_EQ(m_kServices.m_kCalls, std::vector<std::string>{"scores 2 0"});

    // Clear drops what waits; the action stays in its pool.
    Score(5.0f, 3);
    m_pkList->Clear();
    m_pkList->Tick(10.0f);
    // The one call is still "scores 2 0" from before; the dropped action would have made it two.
    EXPECT_EQ(m_kServices.m_kCalls.size(), 1u);
    // Three Create calls were served by one object, since it was free again before the next
    // request.
    EXPECT_EQ(m_pkList->GetPoolSize(CAppDelayedActionList::KIND_GUILDWAR_SCORE), 1u);
}

TEST_F(DelayedActionTest, DeathPollsUntilTheHPIsGone)
{
    auto spMonster = std::make_unique<CAppMonsterActor>(50);
    CAppHPChange kChange;
    kChange.m_iNewHP = 3;
    spMonster->ApplyHPChange(kChange);
    CAppObjectRegistry::GetInstance()->Register(50, spMonster.get());
    m_pkList->PushDeath(50);

    for (int32_t i = 0; i < 3; i++)
    {
        m_pkList->Tick(0.02f);
        EXPECT_EQ(m_pkList->GetPendingCount(), 1u) << i;
        EXPECT_FALSE(spMonster->TestFlags(OBJ_STATE_DEAD));
    }
    // Polled every 0.02 seconds: a shorter frame does not run it.
    kChange.m_iNewHP = 0;
    spMonster->ApplyHPChange(kChange);
    m_pkList->Tick(0.01f);
    EXPECT_FALSE(spMonster->TestFlags(OBJ_STATE_DEAD));
    // With the 0.01 before, this reaches the 0.02 interval, so the poll now sees HP 0, sets the
    // dead flag and ends.
    m_pkList->Tick(0.01f);
    EXPECT_TRUE(spMonster->TestFlags(OBJ_STATE_DEAD));
    EXPECT_EQ(m_pkList->GetPendingCount(), 0u);

    // An object no longer registered ends quietly; the loot action tells the looting system.
    m_pkList->PushDeath(77);
    m_pkList->PushLootDeath(50);
    m_pkList->Tick(0.02f);
    EXPECT_EQ(m_pkList->GetPendingCount(), 0u);
    EXPECT_EQ(m_kServices.m_kCalls, std::vector<std::string>{"loot died"});
    // Must come before spMonster releases the monster at the end of the scope.
    CAppObjectRegistry::GetInstance()->Unregister(50);
}

TEST_F(DelayedActionTest, PoolsTakeInTurnAndGrowByAHundred)
{
    EXPECT_EQ(m_pkList->GetPoolSize(CAppDelayedActionList::KIND_EFFECT_AT), 48u);
    std::vector<CAppDelayedAction*> kTaken;
    // The first 48 takes empty the pool. The 49th finds nothing free, so the pool grows to 148 and
    // hands out index 48, where the cursor then stands.
    for (int32_t i = 0; i < 49; i++)
        kTaken.push_back(m_pkList->Create(CAppDelayedActionList::KIND_EFFECT_AT));
    EXPECT_EQ(m_pkList->GetPoolSize(CAppDelayedActionList::KIND_EFFECT_AT), 148u);
    EXPECT_EQ(m_pkList->GetPoolCursor(CAppDelayedActionList::KIND_EFFECT_AT), 48);
    EXPECT_EQ(std::set<CAppDelayedAction*>(kTaken.begin(), kTaken.end()).size(), 49u);

    // A freed object is found again once the cursor passes the end.
    kTaken[3]->SetInUse(false);
    // Takes the 99 objects left, indices 49 to 147. Only index 3 is free then, so the next Create
    // must wrap around to it and not grow the pool.
    for (int32_t i = 49; i < 148; i++)
        m_pkList->Create(CAppDelayedActionList::KIND_EFFECT_AT);
    EXPECT_EQ(m_pkList->Create(CAppDelayedActionList::KIND_EFFECT_AT), kTaken[3]);
    EXPECT_EQ(m_pkList->Create(4), nullptr);
    // Every pending action ends in one pass: none is held back.
    for (int32_t i = 0; i < 600; i++)
    {
        CAppDelayedAction* pkAction = m_pkList->Create(CAppDelayedActionList::KIND_DEATH);
        // No object 999 is registered, so a death for it ends at its first poll.
        static_cast<CAppDelayedDeath*>(pkAction)->m_iObjectID = 999;
        m_pkList->Push(pkAction);
    }
    m_pkList->Tick(0.02f);
    EXPECT_EQ(m_pkList->GetPendingCount(), 0u);
}

TEST_F(DelayedActionTest, ResultBoardRanksByScoreKeepingTheServersOrder)
{
    std::vector<CAppDelayedGuildWarResult::Member> kSide(4);
    const uint32_t auiScores[] = {5, 3, 9, 5};
    const char* apcNames[] = {"a", "b", "c", "d"};
    for (size_t i = 0; i < kSide.size(); i++)
    {
        kSide[i].m_kName = apcNames[i];
        kSide[i].m_uiScore = auiScores[i];
    }
    // Read as a signed number this would be the smallest score and put "b" last, not first.
    kSide[1].m_uiScore = 0x80000000u; // compared unsigned
    const std::vector<CAppGuildWarResultEntry> kRanked = CAppDelayedGuildWarResult::RankSide(kSide);
    ASSERT_EQ(kRanked.size(), 4u);
    const char* apcOrder[] = {"b", "c", "a", "d"};
    for (size_t i = 0; i < kRanked.size(); i++)
    {
        EXPECT_STREQ(kRanked[i].m_acName, apcOrder[i]);
        // Equal scores share no rank: "a" and "d" both have 5, keep their input order and get 3
        // and 4.
        EXPECT_EQ(kRanked[i].m_iRank, int32_t(i + 1));
    }

    m_kServices.m_kPlayer = "me";
    m_kServices.m_iGuildWarSide = 0;
    // There is no Arm call: the result brings its own delay, which ends between 2.9 and 3.1
    // seconds.
    CAppDelayedGuildWarResult* pkResult = m_pkList->CreateGuildWarResult();
    ASSERT_NE(pkResult, nullptr);
    pkResult->m_akSides[0] = {kSide[0], kSide[2]};
    CAppDelayedGuildWarResult::Member kMe;
    kMe.m_kName = "me";
    kMe.m_uiScore = 1;
    pkResult->m_akSides[1] = {kMe, kSide[0]};
    m_pkList->Push(pkResult);
    m_pkList->Tick(2.9f);
    EXPECT_TRUE(m_kServices.m_kCalls.empty());
    m_pkList->Tick(0.2f);
    ASSERT_EQ(m_kServices.m_kCalls, std::vector<std::string>{"board"});
    EXPECT_STREQ(m_kServices.m_kBoard[0][0].m_acName, "c");
    ASSERT_TRUE(m_kServices.m_bHasOwn);
    // "me" stands only in the second list, where "a" with 5 points ranks above its 1.
    EXPECT_EQ(m_kServices.m_kOwn.m_iRank, 2);
}

TEST_F(DelayedActionTest, CreateAndPushFromAnotherThreadWhileTicking)
{
    std::atomic<bool> bDone{false};
    std::thread kProducer(
        [this, &bDone]
        {
            for (int32_t i = 0; i < 2000; i++)
            {
                CAppDelayedAction* pkAction = m_pkList->Create(CAppDelayedActionList::KIND_DEATH);
                static_cast<CAppDelayedDeath*>(pkAction)->m_iObjectID = 12345;
                // With delay 0 any frame runs the action, even one shorter than the 0.02 second
                // poll.
                pkAction->Arm(0.0f);
                m_pkList->Push(pkAction);
            }
            bDone = true;
        });
    // The main thread ticks under the global lock, as the idle pass does.
    while (!bDone)
    {
        CAppGlobalLockGuard kLock;
        m_pkList->Tick(0.01f);
    }
    kProducer.join();
    // The loop can stop before it has seen the last pushes, so one more tick after the join has to
    // run them.
    m_pkList->Tick(0.01f);
    EXPECT_EQ(m_pkList->GetPendingCount(), 0u);
}
