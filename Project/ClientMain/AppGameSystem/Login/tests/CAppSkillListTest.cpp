/*
 * Exercises the combat, naval and pet skill lists, from their fixed code tables to learning, using
 * and removing skills. The lists own their skill objects, while the quick slots in the fixture's
 * services only point at them, so replacing or freeing an object must also update those links.
 * Tests initialise a list for a class or load it, act on it by slot number or list position, and
 * then compare the list with the quick slots or the calls the services recorded.
 */
#include "CAppCombatSkillList.h"
#include "CAppNavalSkillList.h"
#include "CAppPetSkillList.h"
#include "SkillTableFixture.h"

namespace
{
using CAppSkillListTest = SkillTableFixture;

// Needs no fixture, because the functions asked here are static and work without a list object.
TEST(CAppCombatSkillTables, GroupsInOrder)
{
    const int32_t aiCounts[] = {30, 7, 29, 30, 30};
    const char* apcFirst[] = {"ck003900", "ck001600", "ck000700", "cp007000", "cp003100"};
    const char* apcLast[] = {"ck007200", "ck001800", "ck009200", "cp010200", "cp010300"};
    // Position of the fishing skill "ck500000" in each group, -1 where the group has none. The
    // search below does not stop at a match, so a duplicate further on would change the result.
    const int32_t aiFishing[] = {20, -1, 16, 19, 19};
    for (int32_t iGroup = 0; iGroup < CAppCombatSkillList::GROUP_COUNT; iGroup++)
    {
        EXPECT_EQ(CAppCombatSkillList::GetGroupSkillCount(iGroup), aiCounts[iGroup]);
        EXPECT_STREQ(CAppCombatSkillList::GetGroupSkillCode(iGroup, 0), apcFirst[iGroup]);
        EXPECT_STREQ(CAppCombatSkillList::GetGroupSkillCode(iGroup, aiCounts[iGroup] - 1), apcLast[iGroup]);
        // The index just past the end gives null and not a neighbouring group's code.
        EXPECT_EQ(CAppCombatSkillList::GetGroupSkillCode(iGroup, aiCounts[iGroup]), nullptr);
        int32_t iFishing = -1;
        for (int32_t i = 0; i < aiCounts[iGroup]; i++)
            if (std::string(CAppCombatSkillList::GetGroupSkillCode(iGroup, i)) == "ck500000")
                iFishing = i;
        EXPECT_EQ(iFishing, aiFishing[iGroup]) << "group " << iGroup;
    }
    // Several classes share a group, for example 0, 5, 6, 13 and 14 use group 0. Class 15 gives
    // 21, which is none of the groups walked above.
    const int32_t aiGroupOfClass[] = {0, 1, 2, 3, 4, 0, 0, 2, 2, 3, 3, 4, 4, 0, 0, 21};
    for (int32_t iClass = 0; iClass < 16; iClass++)
        EXPECT_EQ(CAppCombatSkillList::GroupOfClass(iClass), aiGroupOfClass[iClass]) << iClass;
    EXPECT_STREQ(CAppNavalSkillList::GetSkillCode(43), "sklimit00");
    // The code's prefix decides the act type: the digits are the same in both lines, yet "cp"
    // gives 3 and "ck" gives 2.
    EXPECT_EQ(CAppCombatSkillList::ActTypeOfCode("cp003400"), 3);
    EXPECT_EQ(CAppCombatSkillList::ActTypeOfCode("ck003400"), 2);
}

TEST_F(CAppSkillListTest, InitFillsTheGroupUnlearntAndLearningKeepsOrReplaces)
{
    CAppCombatSkillList kList;
    kList.InitForClass(5);
    EXPECT_EQ(kList.GetClassGroup(), 0);
    EXPECT_STREQ(kList.GetTreeName(), "UID_WARRIOR_COMBATSKILL_TREE");
    ASSERT_EQ(kList.GetCount(), 30);
    CAppSkillObjectBase* pkFirst = kList.GetAt(0);
    ASSERT_NE(pkFirst, nullptr);
    EXPECT_FALSE(pkFirst->IsLearnt());
    EXPECT_EQ(pkFirst->GetListPosition(), 0);
    EXPECT_NE(kList.GetAt(20), nullptr) << "the fishing skill";
    // The count covers positions without an object too, so a caller walking up to GetCount must
    // expect null in between.
    EXPECT_EQ(kList.GetAt(2), nullptr) << "no record, no object";
    EXPECT_EQ(kList.GetAt(30), nullptr);
    EXPECT_EQ(kList.GetAt(-1), nullptr);

    // An unlearnt skill still carries slot 255, which never matches.
    EXPECT_EQ(kList.FindBySlot(255), nullptr);

    // The same level code: the object and its quick-slot link stay.
    m_kServices.m_kQuick[1] = pkFirst;
    // The arguments are the act type, the slot number and the table row. Row 0 is the level the
    // list already holds, so the same pointer comes back, now learnt and found under slot 9.
    EXPECT_EQ(kList.LearnSkill(2, 9, 0), pkFirst);
    EXPECT_TRUE(pkFirst->IsLearnt());
    EXPECT_EQ(kList.FindBySlot(9), pkFirst);

    // A level-up replaces the object (the old one is freed, so only what the new one holds is compared: the
    // allocator may hand out the old block again) and moves the quick slot's link to it.
    const std::string kFirstCode = pkFirst->GetSkillData()->m_kHead.m_acCode;
    CAppSkillObjectBase* pkNext = kList.LevelUp(9, 1);
    // The old object is gone after the level-up, so the pointer is cleared to keep later lines
    // from using it.
    pkFirst = nullptr;
    ASSERT_NE(pkNext, nullptr);
    EXPECT_NE(pkNext->GetSkillData()->m_kHead.m_acCode, kFirstCode);
    EXPECT_TRUE(pkNext->IsLearnt());
    EXPECT_EQ(kList.GetAt(0), pkNext);
    EXPECT_EQ(pkNext->GetListIndex(), 9);
    EXPECT_EQ(m_kServices.m_kQuick[1], pkNext);

    // Resetting points rebuilds the base level and keeps the link.
    CAppSkillObjectBase* pkBase = kList.RebuildAt(0);
    ASSERT_NE(pkBase, nullptr);
    // The group table names the skill "ck003900", while the object at its base level carries the
    // record code "ck003901".
    EXPECT_STREQ(pkBase->GetSkillData()->m_kHead.m_acCode, "ck003901");
    EXPECT_EQ(m_kServices.m_kQuick[1], pkBase);
    EXPECT_EQ(kList.RebuildAt(20), nullptr) << "an unlearnt position is left alone";
}

TEST_F(CAppSkillListTest, UnknownGroupsOnlyInTheSkillTools)
{
    CAppCombatSkillList kList;
    kList.InitForClass(0);
    // Row 4 belongs to no skill in this class's list. It is refused in normal play, but in the
    // tools it is appended after the 30 positions, at index 30.
    EXPECT_EQ(kList.LearnSkill(2, 3, 4), nullptr);
    EXPECT_EQ(kList.GetCount(), 30);
    m_kServices.m_bTool = true;
    CAppSkillObjectBase* pkSkill = kList.LearnSkill(2, 3, 4);
    ASSERT_NE(pkSkill, nullptr);
    EXPECT_EQ(kList.GetCount(), 31);
    EXPECT_EQ(pkSkill->GetListPosition(), 30);

    // Removal frees the position and forgets the quick-slot links.
    m_kServices.m_kQuick[0] = pkSkill;
    m_kServices.m_kQuick[3] = pkSkill;
    // Returns the list position that was freed; a second call finds nothing under slot 3 and
    // returns -1.
    EXPECT_EQ(kList.RemoveBySlot(3), 30);
    EXPECT_EQ(m_kServices.m_kQuick[0], nullptr);
    EXPECT_EQ(m_kServices.m_kQuick[3], nullptr);
    EXPECT_EQ(kList.RemoveBySlot(3), -1);

    // Clearing the list takes every skill's quick-slot links off before the skills go.
    m_kServices.m_kQuick[2] = kList.GetAt(0);
    m_kServices.m_kQuick[1] = kList.GetAt(5);
    kList.Clear();
    EXPECT_EQ(m_kServices.m_kQuick, std::vector<const CAppSkillObjectBase*>(4, nullptr));
}

TEST_F(CAppSkillListTest, UsesBecomeRequestsByKind)
{
    CAppCombatSkillList kCombat;
    kCombat.InitForClass(0);
    kCombat.LearnSkill(2, 4, 3);
    CAppSkillObjectBase* pkPassive = kCombat.FindBySlot(4);
    ASSERT_NE(pkPassive, nullptr);
    kCombat.UseByType(pkPassive, nullptr, 0.0f, 0.0f, 0.0f, 3, 0);
    kCombat.Use(kCombat.GetAt(0), nullptr);

    CAppNavalSkillList kNaval;
    kNaval.InitNavalSkills();
    ASSERT_EQ(kNaval.GetCount(), 44);
    for (uint8_t i = 0; i < 3; i++)
    {
        // Rows 0 to 2 land in slots 10 to 12, so the slot number in each recorded call tells which
        // skill it came from.
        kNaval.LearnSkill(4, uint8_t(10 + i), i);
        kNaval.Use(kNaval.FindBySlot(uint8_t(10 + i)), nullptr);
    }
    CAppPetSkillList kPets;
    kPets.LoadPetSkills();
    kPets.Use(kPets.GetAt(0), nullptr);

    // The first naval skill goes out as a cast and the other two as naval requests. The pet skill
    // is used last but adds no entry, since the list ends with naval slot 12.
    EXPECT_EQ(m_kServices.m_kCalls, (std::vector<std::string>{"ERR_PASSIVESKILLCANTUSE", "action 2", "cast 4 10",
                                                              "naval 4 11 3 0", "naval 4 12 3 0"}));
}

TEST_F(CAppSkillListTest, RunningSkillsAndCooldowns)
{
    CAppCombatSkillList kList;
    kList.InitForClass(0);
    CAppSkillObjectBase* pkSkill = kList.LearnSkill(2, 6, 0);
    ASSERT_NE(pkSkill, nullptr);
    // The 500 is the time left in milliseconds: with a total of 2.0 seconds, 1.5 have already
    // passed.
    kList.StartCooldown(6, 500);
    kList.AddRunningBySlot(6);
    EXPECT_EQ(kList.GetRunning().size(), 1u) << "one entry per slot number";
    float fTotal = 0.0f, fElapsed = 0.0f;
    pkSkill->GetCooldown(fTotal, fElapsed);
    EXPECT_FLOAT_EQ(fTotal, 2.0f);
    EXPECT_FLOAT_EQ(fElapsed, 1.5f);
    // The second argument moves the cooldown on: 1.5 + 0.25 = 1.75 is short of 2.0, so the skill
    // stays. The next step brings it to 2.25 and the entry is dropped.
    kList.Update(1.0f, 0.25f);
    EXPECT_EQ(kList.GetRunning().size(), 1u);
    kList.Update(2.0f, 0.5f);
    EXPECT_TRUE(kList.GetRunning().empty());
}

TEST_F(CAppSkillListTest, PetSkillsStopAtTheListSize)
{
    // Every row gets a code of its own before loading, so the table offers enough skills to reach
    // the list's limit.
    for (uint16_t usRow = 0; usRow < ROWS; usRow++)
        Row(10, usRow, "pt" + std::to_string(usRow), "pt" + std::to_string(usRow), 0, 0);
    CAppPetSkillList kPets;
    kPets.LoadPetSkills();
    EXPECT_EQ(kPets.GetCount(), CAppSkillList::MAX_SKILLS);
    EXPECT_EQ(kPets.GetLoadedCount(), CAppSkillList::MAX_SKILLS);
    kPets.ApplyPetSlots();
    EXPECT_TRUE(kPets.GetAt(1)->IsLearnt());
    EXPECT_EQ(kPets.GetAt(1)->GetListIndex(), 2);
    // Takes back the learnt mark that ApplyPetSlots gave, while the object itself stays in the
    // list.
    kPets.ResetLearnt();
    EXPECT_FALSE(kPets.GetAt(1)->IsLearnt());
    // The object offered is already at position 0; accepting it would put the same pointer in the
    // list twice.
    EXPECT_EQ(kPets.Append(1, kPets.GetAt(0)), false) << "a full list takes no more";
}

// The developer tools' test skill replaces the first position's object (the removal hook told of the old one); a
// position outside the list frees the given object instead (ASan would name a leak).
TEST_F(CAppSkillListTest, TheToolsTestSkillReplacesAPositionsObject)
{
    CAppCombatSkillList kList;
    kList.InitForClass(5);
    // A static local can be used in the lambda without a capture, which keeps the lambda
    // convertible to a plain function pointer.
    static const CAppSkillObjectBase* s_pkRemoved = nullptr;
    kList.SetRemovalHook([](void*, const CAppSkillObjectBase* pkSkill) { s_pkRemoved = pkSkill; }, nullptr);
    const CAppSkillObjectBase* pkOld = kList.GetAt(0);
    CAppSkillObjectBase* pkNew = CAppSkillList::CreateSkillObject(2, "ck000101");
    ASSERT_NE(pkNew, nullptr);
    EXPECT_TRUE(kList.ReplaceAt(0, pkNew));
    EXPECT_EQ(kList.GetAt(0), pkNew);
    // Only the addresses are compared, because the replaced object has been freed and must not be
    // read.
    EXPECT_EQ(s_pkRemoved, pkOld);
    EXPECT_EQ(kList.GetCount(), 30);
    // A fresh object is created here because pkNew already belongs to the list, and a refused
    // object is freed.
    EXPECT_FALSE(kList.ReplaceAt(CAppSkillList::MAX_SKILLS, CAppSkillList::CreateSkillObject(2, "ck000101")));
    // The hook is taken off before the list goes out of scope, so its destruction reports nothing.
    kList.SetRemovalHook(nullptr, nullptr);
}
} // namespace
