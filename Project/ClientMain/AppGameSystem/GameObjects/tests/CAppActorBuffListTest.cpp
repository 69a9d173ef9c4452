/*
 * Checks how an actor's buff list adds, replaces, counts, times and removes buffs, and when their
 * effects appear. A test writes table rows keyed by act type and index, adds buffs to a monster,
 * then reads the list or the effects recorded in m_kCombat. The row has to exist before the buff
 * is added, because a buff without one is dropped. Rows with the same code count as the same
 * action, so tests that need several buffs side by side give them different codes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "CAppActorBuff.h"
#include "CAppActorBuffList.h"
#include "CAppIconData.h"
#include "CAppMonsterActor.h"
#include "CombatServices.h"
#include "NiNode.h"

namespace
{
// Owns one monster with object ID 10 whose node has a child named "aura", the node that the
// effects written by Data attach to.
class BuffListTest : public CombatFixture
{
protected:
    void SetUp() override
    {
        CombatFixture::SetUp();
        m_pkActor = std::make_unique<CAppMonsterActor>(10);
        m_pkActor->SetupAt(NiVector3(0.0f, 0.0f, 0.0f));
        NiNode* pkAura = new NiNode(0);
        pkAura->SetName("aura");
        m_pkActor->GetNode()->AddChildNode(pkAura);
    }
    void TearDown() override
    {
        // The actor goes before the base fixture is torn down, the reverse of SetUp, so it never
        // outlives what the base provides.
        m_pkActor.reset();
        CombatFixture::TearDown();
    }
    // A buff of (act type, index) with one effect on "aura" and the given code, benefit and lock effects.
    CAppBuffData& Data(int32_t iActType, uint16_t usIndex, const char* pcCode, int32_t iBenefit = 2)
    {
        // Returned by reference so that a test can set further columns after these defaults. The
        // duration is in milliseconds: 30000 gives the 30 s of a buff that is added with duration
        // -1.
        CAppBuffData& kData = m_kCombat.m_kBuffData[{iActType, usIndex}];
        std::strcpy(kData.m_acCode, pcCode);
        kData.m_iBenefit = iBenefit;
        kData.m_iDurationMs = 30000;
        std::strcpy(kData.m_aacEffectFiles[0], "glow.nif");
        std::strcpy(kData.m_aacEffectNodes[0], "aura");
        std::strcpy(kData.m_aacEffectFiles[1], "temp");
        std::strcpy(kData.m_aacEffectNodes[1], "aura");
        return kData;
    }
    CAppActorBuffList& List() { return m_pkActor->GetBuffList(); }

    std::unique_ptr<CAppMonsterActor> m_pkActor;
};

TEST_F(BuffListTest, ActTypesMapToSets)
{
    // Pairs of act type and expected set. 0 and 11 lie just outside the known act types and give
    // -1, no set.
    const std::pair<int32_t, int32_t> akCases[] = {{2, 0}, {3, 0}, {6, 0}, {9, 0},  {10, 0}, {4, 1},
                                                   {5, 1}, {7, 2}, {8, 3}, {0, -1}, {11, -1}};
    for (const auto& kCase : akCases)
        EXPECT_EQ(CAppActorBuff::SetOfActType(kCase.first), kCase.second) << kCase.first;
}

TEST_F(BuffListTest, TheSameActionReplacesInPlaceAndShowsAtOnceWhileAnotherCastersBuffWaitsForItsHit)
{
    Data(2, 1, "SK_A");
    Data(2, 2, "SK_B");
    Data(3, 5, "SK_A"); // another row with the same code
    // The arguments are buff ID, table index, act type, duration in seconds (-1 takes the
    // table's), single-slot flag and caster ID (-1 for none).
    m_pkActor->AddBuff(100, 1, 2, -1.0f, 0, 77);
    m_pkActor->AddBuff(101, 2, 2, -1.0f, 0, 77);
    EXPECT_TRUE(m_kCombat.m_kActorEffects.empty());
    // Row (3, 5) shares the code SK_A with row (2, 1), so buff 102 takes over position 0 from buff
    // 100 and the count stays at 2, although ID, index and act type all differ.
    m_pkActor->AddBuff(102, 5, 3, -1.0f, 0, 77);
    ASSERT_EQ(List().GetBuffCount(), 2u);
    EXPECT_EQ(List().GetBuff(0)->GetBuffID(), 102);
    EXPECT_EQ(List().GetBuff(1)->GetBuffID(), 101);
    EXPECT_EQ(List().GetDisplayCount(0), 2u);
    EXPECT_EQ(List().GetDisplay(0, 0)->GetBuffID(), 102);
    // The replacement shows at once ("temp" entries never), the other waits for its caster's hit.
    ASSERT_EQ(m_kCombat.m_kActorEffects.size(), 1u);
    EXPECT_EQ(m_kCombat.m_kActorEffects[0].m_kFile, "glow.nif");
    EXPECT_EQ(m_kCombat.m_kActorEffects[0].m_uiOwner, 10u);
    EXPECT_FALSE(List().GetBuff(1)->IsAttached());
    // 55 did not cast buff 101, so its hit releases nothing; the hit of 77 does, and the effect
    // count goes from 1 to 2.
    List().AttachCasterEffects(55);
    EXPECT_FALSE(List().GetBuff(1)->IsAttached());
    List().AttachCasterEffects(77);
    EXPECT_TRUE(List().GetBuff(1)->IsAttached());
    EXPECT_EQ(m_kCombat.m_kActorEffects.size(), 2u);
    // A caster-less buff shows at once.
    Data(2, 3, "SK_C");
    m_pkActor->AddBuff(103, 3, 2, -1.0f, 0, -1);
    EXPECT_EQ(m_kCombat.m_kActorEffects.size(), 3u);
}

TEST_F(BuffListTest, TheLocalPlayersOwnBuffShowsAtOnceInTextKeyHitMode)
{
    Data(2, 1, "SK_A");
    CAppMonsterActor kAvatar(3);
    SetAvatar(&kAvatar);
    SetAvatarObjectID(3);
    m_pkActor->AddBuff(100, 1, 2, -1.0f, 0, 3);
    EXPECT_FALSE(List().GetBuff(0)->IsAttached());
    // Without this removal the second add would be a replacement of the same action, which shows
    // at once anyway and would hide what the hit mode does.
    m_pkActor->RemoveBuff(100);
    kAvatar.SetTextKeyHitMode(true);
    m_pkActor->AddBuff(100, 1, 2, -1.0f, 0, 3);
    EXPECT_TRUE(List().GetBuff(0)->IsAttached());
    // kAvatar is a local object, so the global pointer to it is cleared before it is destroyed.
    SetAvatar(nullptr);
}

TEST_F(BuffListTest, ItemBuffsNeverShowEffects)
{
    for (int32_t iActType : {7, 8})
    {
        Data(iActType, 1, iActType == 7 ? "IT_A" : "IT_B");
        m_pkActor->AddBuff(iActType, 1, iActType, -1.0f, 0, -1);
    }
    EXPECT_EQ(List().GetBuffCount(), 1u);
    EXPECT_EQ(List().GetCount(CAppActorBuffList::SHIP_BUFFS), 1u);
    // The buffs have no caster, which would make a skill buff show at once. Neither a hit by the
    // matching caster ID -1 nor a refresh with either flag brings up an effect.
    List().AttachCasterEffects(-1);
    List().RefreshEffects(false);
    List().RefreshEffects(true);
    EXPECT_TRUE(m_kCombat.m_kActorEffects.empty());
}

TEST_F(BuffListTest, DurationsAndRemainingTime)
{
    Data(2, 1, "SK_A").m_iDurationKind = 2;
    Data(2, 2, "SK_B");
    Data(2, 3, "SK_C");
    m_kCombat.m_fTime = 5.0f;
    m_pkActor->AddBuff(1, 1, 2, 12.0f, 0, -1); // permanent whatever the message says
    m_pkActor->AddBuff(2, 2, 2, -1.0f, 0, -1); // the table's 30 s
    m_pkActor->AddBuff(3, 3, 2, 8.0f, 0, -1);
    // The buffs start at 5.0, so 2.5 s have passed: 30 - 2.5 leaves 27.5 and 8 - 2.5 leaves 5.5.
    // Duration kind 2 overrides the 12 s of the message, and -1 then stands for no end.
    List().Update(7.5f);
    EXPECT_FLOAT_EQ(List().GetBuff(0)->GetDuration(), -1.0f);
    EXPECT_FLOAT_EQ(List().GetBuff(0)->GetRemaining(), -1.0f);
    EXPECT_FLOAT_EQ(List().GetBuff(1)->GetRemaining(), 27.5f);
    EXPECT_FLOAT_EQ(List().GetBuff(2)->GetRemaining(), 5.5f);
}

TEST_F(BuffListTest, RemovingKeepsGroupsPackedAndTheSingleSlotIsItsOwn)
{
    Data(2, 1, "SK_A");
    Data(2, 2, "SK_B");
    Data(2, 3, "SK_C");
    // Benefit 1 instead of the default 2 makes this one a debuff, which is counted and displayed
    // in group 1.
    Data(2, 4, "SK_D", 1);
    Data(2, 5, "SK_E");
    for (uint16_t i = 1; i <= 4; i++)
        m_pkActor->AddBuff(100 + i, i, 2, -1.0f, 0, -1);
    // The flag 1 puts this buff into the single slot, so neither the buff count nor the display
    // count of group 0 includes it.
    m_pkActor->AddBuff(105, 5, 2, -1.0f, 1, -1);
    EXPECT_EQ(List().GetBuffCount(), 3u);
    EXPECT_EQ(List().GetDebuffCount(), 1u);
    EXPECT_EQ(List().GetDisplayCount(1), 1u);
    ASSERT_NE(List().GetSingle(), nullptr);
    EXPECT_EQ(List().GetDisplayCount(0), 3u);
    // Buff 103 moves down from position 2 to 1 in the group and in the display list alike, so an
    // index held across a removal may point to another buff.
    m_pkActor->RemoveBuff(102);
    ASSERT_EQ(List().GetBuffCount(), 2u);
    EXPECT_EQ(List().GetBuff(0)->GetBuffID(), 101);
    EXPECT_EQ(List().GetBuff(1)->GetBuffID(), 103);
    EXPECT_EQ(List().GetDisplayCount(0), 2u);
    EXPECT_EQ(List().GetDisplay(0, 1)->GetBuffID(), 103);
    m_pkActor->RemoveBuff(105);
    EXPECT_EQ(List().GetSingle(), nullptr);
    // An unknown ID is ignored and the counts stay.
    m_pkActor->RemoveBuff(999);
    EXPECT_EQ(List().GetBuffCount(), 2u);
}

TEST_F(BuffListTest, ASeventeenthBuffOfAGroupReplacesItsOldest)
{
    for (uint16_t i = 0; i < 17; i++)
    {
        char acCode[8];
        // The codes S0 to S16 must differ, or the buffs would replace one another and the group
        // would never fill up.
        std::snprintf(acCode, sizeof(acCode), "S%u", unsigned(i));
        Data(2, i, acCode);
        m_pkActor->AddBuff(i, i, 2, -1.0f, 0, -1);
    }
    // A group holds 16. Buff 0 drops out and the others move down one place, so position 0 holds
    // ID 1 and the newcomer 16 stands last.
    ASSERT_EQ(List().GetBuffCount(), 16u);
    EXPECT_EQ(List().GetBuff(0)->GetBuffID(), 1);
    EXPECT_EQ(List().GetBuff(15)->GetBuffID(), 16);
    EXPECT_EQ(List().GetDisplayCount(0), 16u);
    EXPECT_EQ(List().GetDisplay(0, 0)->GetBuffID(), 1);
}

TEST_F(BuffListTest, LockEffectsSetCannotActUntilTheLastLockingBuffGoes)
{
    CAppBuffData& kAction = Data(2, 1, "LOCK_ACT");
    // Effect types 36 and 59 lock the actor when their value is not zero, and the lock is found in
    // effect column 2 as well as in column 0. Type 36 with value 0 does not lock.
    kAction.m_aiEffectType[2] = 36;
    kAction.m_afEffectValue[2] = 1.0f;
    CAppBuffData& kMove = Data(2, 2, "LOCK_MOVE");
    kMove.m_aiEffectType[0] = 59;
    kMove.m_afEffectValue[0] = 2.0f;
    CAppBuffData& kZero = Data(2, 3, "ZERO");
    kZero.m_aiEffectType[0] = 36;
    kZero.m_afEffectValue[0] = 0.0f;
    m_pkActor->AddBuff(3, 3, 2, -1.0f, 0, -1);
    EXPECT_FALSE(m_pkActor->CannotAct());
    m_pkActor->AddBuff(1, 1, 2, -1.0f, 0, -1);
    m_pkActor->AddBuff(2, 2, 2, -1.0f, 0, -1);
    EXPECT_TRUE(m_pkActor->CannotAct());
    // Buff 2 still locks, so taking away one locking buff must not clear the flag.
    m_pkActor->RemoveBuff(1);
    EXPECT_TRUE(m_pkActor->CannotAct());
    m_pkActor->RemoveBuff(2);
    EXPECT_FALSE(m_pkActor->CannotAct());
    // Without table data nothing is added and the flags stay.
    m_pkActor->AddBuff(9, 99, 2, -1.0f, 0, -1);
    EXPECT_EQ(List().GetBuffCount(), 1u);
}

TEST_F(BuffListTest, ConditionsNeedAConditionColumnAndAreReplacedAndRemovedByCode)
{
    Data(4, 1, "CD_SHIP").m_iCondition = 3;
    Data(2, 2, "CD_A").m_iCondition = 1;
    Data(2, 3, "CD_NONE");
    m_pkActor->AddCondition(4, 1);
    m_pkActor->AddCondition(2, 2);
    // The second add replaces the first, so one removal is enough and the next one returns false.
    // CD_NONE sets no condition and index 99 has no row, so neither adds anything.
    m_pkActor->AddCondition(2, 2);
    m_pkActor->AddCondition(2, 3);
    m_pkActor->AddCondition(2, 99);
    EXPECT_EQ(List().GetCount(CAppActorBuffList::SHIP_CONDITIONS), 1u);
    EXPECT_EQ(List().GetCount(CAppActorBuffList::CONDITIONS), 1u);
    EXPECT_TRUE(m_pkActor->RemoveCondition(2, 2));
    EXPECT_FALSE(m_pkActor->RemoveCondition(2, 2));
    EXPECT_TRUE(m_pkActor->RemoveCondition(4, 1));
    EXPECT_EQ(List().GetCount(CAppActorBuffList::SHIP_CONDITIONS), 0u);
}

TEST_F(BuffListTest, IconDataNamesTheIconSetAndTheSkill)
{
    CAppBuffData& kData = Data(2, 1, "SK_A");
    std::strcpy(kData.m_acIconSet, "skill_icons");
    kData.m_iIconValue = 321;
    kData.m_iIconActType = 2;
    m_pkActor->AddBuff(1, 1, 2, -1.0f, 0, -1);
    // CreateIconData hands its object over to the caller, so the test holds it in a unique_ptr.
    std::unique_ptr<CAppIconData> pkIcon(List().GetBuff(0)->CreateIconData());
    const CAppIconItemInfo& kInfo = pkIcon->GetItemInfo();
    EXPECT_EQ(kInfo.m_iKind, 4);
    EXPECT_EQ(kInfo.m_iID, -1);
    EXPECT_EQ(kInfo.m_ausWords[0], 321);
    EXPECT_EQ(kInfo.m_ausWords[1], 2);
}
} // namespace
