// The time-limited object registry: duplicate policies, id reuse, owned and dropped objects, expiry.
#include <gtest/gtest.h>

#include <vector>

#include "CAppTimeLimitBaseObject.h"
#include "CAppTimeLimitObjectManager.h"

// Counts its updates, reports its deletion, and ends after a given number of updates.
class TimeLimitCountingObject : public CAppTimeLimitBaseObject
{
public:
    // The deletion list is held by reference, so it must outlive the object: the destructor still
    // writes to it.
    TimeLimitCountingObject(std::vector<const TimeLimitCountingObject*>& kDeleted, int iLife)
        : m_kDeleted(kDeleted), m_iLife(iLife)
    {
    }
    // The stored address serves only for comparison. The object behind it is gone once the
    // destructor ends, so tests must not read through it.
    ~TimeLimitCountingObject() override { m_kDeleted.push_back(this); }
    // True means the object stays registered. With a life of 1 the first call compares 1 < 1 and
    // ends it; with the default 1000 it runs on through 999 calls.
    bool Update(float, float) override { return ++m_iUpdates < m_iLife; }
    int m_iUpdates = 0;

private:
    std::vector<const TimeLimitCountingObject*>& m_kDeleted;
    int m_iLife;
};

class CAppTimeLimitObjectManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { m_pkManager = CAppTimeLimitObjectManager::GetInstance(); }
    // Destroying the singleton after each test keeps ids and registrations from leaking into the
    // next one. TearDown runs before the fixture's members go, so objects deleted here can still
    // write to m_kDeleted.
    void TearDown() override { CAppTimeLimitObjectManager::DestroyInstance(); }
    TimeLimitCountingObject* Make(int iLife = 1000) { return new TimeLimitCountingObject(m_kDeleted, iLife); }

    CAppTimeLimitObjectManager* m_pkManager = nullptr;
    std::vector<const TimeLimitCountingObject*> m_kDeleted;
};

TEST_F(CAppTimeLimitObjectManagerTest, RefusePolicyKeepsTheRunningObjectAndDeletesTheNewOwnedOne)
{
    TimeLimitCountingObject* pkFirst = Make();
    const std::int32_t iFirst = m_pkManager->Add(pkFirst, "TimeLimitObjPvpFontSystem", 0, true);
    ASSERT_NE(iFirst, 0);
    TimeLimitCountingObject* pkSecond = Make();
    // Policy 0 with a name already in use yields id 0. The refused object is owned, so the manager
    // deletes it, and pkSecond is only an address from here on.
    EXPECT_EQ(m_pkManager->Add(pkSecond, "TimeLimitObjPvpFontSystem", 0, true), 0);
    EXPECT_EQ(m_kDeleted, std::vector<const TimeLimitCountingObject*>{pkSecond});
    m_pkManager->Update(1.0f, 0.1f);
    EXPECT_EQ(pkFirst->m_iUpdates, 1);
    EXPECT_EQ(m_pkManager->Find(iFirst), pkFirst);
    EXPECT_EQ(m_pkManager->Add(nullptr, "x", 1, true), 0);
}

TEST_F(CAppTimeLimitObjectManagerTest, ReplacePolicyRemovesTheOldObjectAndReusesItsId)
{
    // A different name takes an id first, so the test can tell a reused id from one shared by all
    // objects.
    const std::int32_t iOther = m_pkManager->Add(Make(), "other", 1, true);
    TimeLimitCountingObject* pkOld = Make();
    const std::int32_t iOld = m_pkManager->Add(pkOld, "TimeLimitObjWinLoseUISystem", 2, true);
    TimeLimitCountingObject* pkNew = Make();
    EXPECT_EQ(m_pkManager->Add(pkNew, "TimeLimitObjWinLoseUISystem", 2, true), iOld);
    EXPECT_EQ(m_kDeleted, std::vector<const TimeLimitCountingObject*>{pkOld});
    EXPECT_EQ(m_pkManager->FindByName("TimeLimitObjWinLoseUISystem"), pkNew);
    EXPECT_NE(iOther, iOld);
    EXPECT_EQ(pkNew->GetDuplicatePolicy(), 2);
    // Allow registers a second object of a name.
    EXPECT_NE(m_pkManager->Add(Make(), "other", 1, true), 0);
    // The count is made up of the two objects named "other" and pkNew; pkOld has left.
    EXPECT_EQ(m_pkManager->GetCount(), 3u);
}

TEST_F(CAppTimeLimitObjectManagerTest, ExpiredIdsComeBackLastInFirstOutButIdsRemovedByNameDoNot)
{
    const std::int32_t iA = m_pkManager->Add(Make(1), "a", 1, true);
    const std::int32_t iB = m_pkManager->Add(Make(1), "b", 1, true);
    const std::int32_t iC = m_pkManager->Add(Make(), "c", 1, true);
    // One update ends a and b, whose life is 1, while c goes on.
    m_pkManager->Update(0.0f, 0.0f); // a and b end
    EXPECT_EQ(m_kDeleted.size(), 2u);
    // The ids of a and b were freed in that order, so b's comes back first and a's second.
    EXPECT_EQ(m_pkManager->Add(Make(), "d", 1, true), iB);
    EXPECT_EQ(m_pkManager->Add(Make(), "e", 1, true), iA);
    m_pkManager->RemoveByName("c");
    const std::int32_t iNext = m_pkManager->Add(Make(), "f", 1, true);
    EXPECT_NE(iNext, iC);
    // With both freed ids taken again and c's id not given back, f gets a fresh number above all
    // earlier ones.
    EXPECT_GT(iNext, iC);
    EXPECT_EQ(m_pkManager->RemoveById(iNext), 1u);
}

TEST_F(CAppTimeLimitObjectManagerTest, UnownedObjectSurvivesRemovalAndClearAndCanBeAddedAgain)
{
    // This separate list records only kKept, so its deletion can't be confused with that of
    // pkOwned in m_kDeleted.
    std::vector<const TimeLimitCountingObject*> kDeleted;
    {
        TimeLimitCountingObject kKept(kDeleted, 1000);
        m_pkManager->Add(&kKept, "TimeLimitObjAreaName", 2, false);
        m_pkManager->RemoveByName("TimeLimitObjAreaName");
        EXPECT_TRUE(kDeleted.empty());
        EXPECT_NE(m_pkManager->Add(&kKept, "TimeLimitObjAreaName", 2, false), 0);
        // Replacing the object by itself keeps it registered once.
        EXPECT_NE(m_pkManager->Add(&kKept, "TimeLimitObjAreaName", 2, false), 0);
        EXPECT_EQ(m_pkManager->GetCount(), 1u);
        EXPECT_TRUE(kDeleted.empty());
        TimeLimitCountingObject* pkOwned = Make();
        m_pkManager->Add(pkOwned, "owned", 1, true);
        m_pkManager->Clear();
        EXPECT_TRUE(kDeleted.empty());
        EXPECT_EQ(m_kDeleted, std::vector<const TimeLimitCountingObject*>{pkOwned});
        // Clear also restarts the numbering, so the first id is 1 again.
        EXPECT_EQ(m_pkManager->Add(&kKept, "TimeLimitObjAreaName", 2, false), 1);
        // The registration must go before the block ends, or the manager would hold a pointer to a
        // destroyed local object.
        m_pkManager->Clear();
    }
    // The one entry comes from the end of the scope, not from the manager.
    EXPECT_EQ(kDeleted.size(), 1u);
}
