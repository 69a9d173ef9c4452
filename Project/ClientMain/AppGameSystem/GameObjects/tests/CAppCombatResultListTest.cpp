/*
 * Checks two lists of the combat code against the fixture's object registry and its recording
 * combat service. A monster's loot list pairs each drop record with a ground object reachable in
 * the registry under the drop id, and taking drops out undoes that. A combat result list holds
 * attack results until Clear passes them to the service in order, while DeleteAll discards them.
 * The two small builders, Drop and Hit, fill in the records the tests feed in.
 */
#include <gtest/gtest.h>

#include "CAppGroundObject.h"
#include "CAppLootOwnershipList.h"
#include "CAppMonsterActor.h"
#include "CombatServices.h"

namespace
{
using CombatResultListTest = CombatFixture;

// The byte goes in at both index 0 and index 27, so a copy that carries over just the start of the
// data is noticed.
CAppLootOwnershipList::DropRecord Drop(int32_t iID, uint8_t ucByte, int32_t iLast)
{
    CAppLootOwnershipList::DropRecord kDrop;
    kDrop.m_iDropID = iID;
    kDrop.m_aucData[0] = ucByte;
    kDrop.m_aucData[27] = ucByte;
    kDrop.m_iLast = iLast;
    return kDrop;
}

TEST_F(CombatResultListTest, ADropIdAddedTwiceKeepsOneRegisteredLootObjectWithTheNewerFields)
{
    CAppMonsterActor kMonster(5);
    CAppLootOwnershipList& kLoot = kMonster.GetLootList();
    EXPECT_FALSE(kLoot.HasDrops());
    kLoot.AddDrop(Drop(900, 1, 10));
    // The same id again overwrites the record in place: the byte goes from 1 to 2 and the last
    // field from 10 to 20, with the count still 1.
    kLoot.AddDrop(Drop(900, 2, 20));
    ASSERT_EQ(kLoot.GetDropCount(), 1u);
    EXPECT_EQ(kLoot.GetDrop(0)->m_aucData[0], 2);
    EXPECT_EQ(kLoot.GetDrop(0)->m_aucData[27], 2);
    EXPECT_EQ(kLoot.GetDrop(0)->m_iLast, 20);
    CAppGroundObject* pkLoot = kLoot.GetLootObject(0);
    ASSERT_NE(pkLoot, nullptr);
    EXPECT_EQ(kLoot.GetLootObject(1), nullptr);
    EXPECT_EQ(pkLoot->GetObjectTableType(), obj_tbl_lootitem);
    EXPECT_EQ(Registry().GetObject(900), pkLoot);
    EXPECT_TRUE(kLoot.HasDrops());
}

TEST_F(CombatResultListTest, RemovingDropsUnregistersTheirObjectsAndTheLastOneEndsTheOwnershipEffect)
{
    CAppMonsterActor kMonster(5);
    CAppLootOwnershipList& kLoot = kMonster.GetLootList();
    kLoot.AddDrop(Drop(901, 0, 0));
    kLoot.AddDrop(Drop(902, 0, 0));
    kLoot.RemoveDrop(901);
    EXPECT_EQ(Registry().GetObject(901), nullptr);
    ASSERT_EQ(kLoot.GetDropCount(), 1u);
    // Drop 902 has moved up to index 0, and the loot object at that index must move with it, or
    // record and object would no longer match.
    EXPECT_EQ(kLoot.GetDrop(0)->m_iDropID, 902);
    EXPECT_EQ(kLoot.GetLootObject(0)->GetObjectID(), 902u);
    // One drop is still there, so the effect must not end yet.
    EXPECT_TRUE(m_kCombat.m_kLootEffectRemoved.empty());
    kLoot.RemoveDrop(902);
    EXPECT_EQ(Registry().GetObject(902), nullptr);
    EXPECT_EQ(kLoot.GetRemovedCount(), 2);
    EXPECT_EQ(m_kCombat.m_kLootEffectRemoved, std::vector<CAppObjectBase*>{&kMonster});
    // The owned flag alone still counts as loot.
    kLoot.SetOwned(true);
    EXPECT_TRUE(kLoot.HasDrops());
}

TEST_F(CombatResultListTest, AnIdTheRegistryHeldBeforeKeepsItsObjectThroughAddAndRemove)
{
    CAppMonsterActor kOther(903);
    // The id is taken before the monster gets its drop, so the list must neither replace this
    // entry nor later remove it as its own.
    Registry().Register(903, &kOther);
    {
        CAppMonsterActor kMonster(5);
        kMonster.GetLootList().AddDrop(Drop(903, 0, 0));
        EXPECT_EQ(Registry().GetObject(903), &kOther);
        // The actor's end clears its loot: the other object's entry stays.
    }
    EXPECT_EQ(Registry().GetObject(903), &kOther);
    // The registry was given the address of a local, so the entry is taken out before kOther ends.
    Registry().Unregister(903);
}

CAppCombatResultList::Entry Hit(int32_t iTarget, int32_t iDamage, int32_t iActType)
{
    CAppCombatResultList::Entry kEntry;
    kEntry.m_iTargetID = iTarget;
    kEntry.m_iDamage = iDamage;
    kEntry.m_iActType = iActType;
    return kEntry;
}

TEST_F(CombatResultListTest, ClearShowsEveryPendingResultInOrderAndDeleteAllShowsNone)
{
    CAppCombatResultList kList;
    kList.m_iOwnerID = 77;
    // The entry names no attacker: the result takes 77 from the list's owner. Act type 255 turns
    // into ACT_TYPE_NONE, while 3 below is kept as it is.
    kList.AddResult(Hit(1, 10, 255));
    kList.AddResult(Hit(2, 20, 3));
    EXPECT_EQ(kList.GetAt(0)->GetAttackerID(), 77);
    EXPECT_EQ(kList.GetAt(0)->GetActType(), CAppAttackResult::ACT_TYPE_NONE);
    EXPECT_EQ(kList.GetAt(1)->GetActType(), 3);
    kList.Clear();
    EXPECT_EQ(kList.GetSize(), 0u);
    ASSERT_EQ(m_kCombat.m_kApplied.size(), 2u);
    EXPECT_EQ(m_kCombat.m_kApplied[0].GetTargetID(), 1);
    EXPECT_EQ(m_kCombat.m_kApplied[1].GetDamage(), 20);

    kList.AddResult(Hit(3, 30, 0));
    kList.DeleteAll();
    EXPECT_EQ(kList.GetSize(), 0u);
    // Still the two from Clear: the third result was dropped without being shown.
    EXPECT_EQ(m_kCombat.m_kApplied.size(), 2u);
}

TEST_F(CombatResultListTest, TakenSlotsStayEmptyAndAreSkippedWhenCleared)
{
    CAppCombatResultList kList;
    kList.AddResult(Hit(1, 10, 0));
    kList.AddResult(Hit(2, 20, 0));
    kList.AddResult(Hit(3, 30, 0));
    // Taking a result hands it to the caller, who deletes it at the end. The slot stays as null,
    // so the size is still 3 and index 2 still means the third result.
    CAppAttackResult* pkTaken = kList.TakeAt(1);
    ASSERT_NE(pkTaken, nullptr);
    EXPECT_EQ(pkTaken->GetTargetID(), 2);
    EXPECT_EQ(kList.GetSize(), 3u);
    EXPECT_EQ(kList.GetAt(1), nullptr);
    EXPECT_EQ(kList.TakeAt(7), nullptr);
    // Removing discards the result unshown, which is why target 1 is missing from what Clear
    // applies below.
    kList.RemoveAt(0);
    CAppAttackResult* pkFirst = kList.PopFront();
    EXPECT_EQ(pkFirst, nullptr); // the emptied slot
    kList.Clear();
    ASSERT_EQ(m_kCombat.m_kApplied.size(), 1u);
    EXPECT_EQ(m_kCombat.m_kApplied[0].GetTargetID(), 3);
    delete pkTaken;
}
} // namespace
