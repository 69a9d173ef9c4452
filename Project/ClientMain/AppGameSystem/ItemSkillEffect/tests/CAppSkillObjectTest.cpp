#include "CAppSkillObjectBase.h"

#include <memory>

#include <gtest/gtest.h>

#include "AppGameAccessors.h"
#include "AppObjectDefine.h"
#include "CAppActionObjects.h"
#include "CAppAvatarActor.h"
#include "CAppIconData.h"
#include "CAppLinkObjects.h"
#include "CAppMonsterActor.h"
#include "CAppUserActor.h"
#include "ItemSkillTestServices.h"
#include "ItemTableTree.h"
#include "TestFolder.h"

// GoogleTest builds a new fixture for each test, so rows, pet slots and timers changed in one test
// do not carry over to the next.
class SkillObjectTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, but TearDown still runs, so it must cope with
        // an avatar that was never created.
        ASSERT_TRUE(m_kTables.IsLoaded());
        m_spAvatar = std::make_unique<CAppAvatarActor>(10);
        m_spAvatar->SetCamp(100, 0);
        SetAvatarObjectID(10);
        SetAvatar(m_spAvatar.get());
    }
    void TearDown() override
    {
        // The global holds a raw pointer to an object owned by m_spAvatar. Members are destroyed
        // after TearDown, so clearing it here keeps it from outliving the avatar.
        SetAvatar(nullptr);
        SetAvatarObjectID(0xFFFFFFFFu);
    }
    static std::unique_ptr<CAppUserActor> Player(uint32_t uiID, int32_t iCampCode)
    {
        auto spPlayer = std::make_unique<CAppUserActor>(uiID);
        spPlayer->SetObjectTableType(0);
        spPlayer->SetCamp(iCampCode, 0);
        return spPlayer;
    }
    static void SetTargets(uint16_t usRow, const char* pcLetters)
    {
        // A failed ASSERT in this helper returns from the helper only; the calling test is marked
        // failed but carries on.
        ASSERT_TRUE(ItemTableTree::PutSkillText(act_type_skill, usRow, 180, pcLetters, 32));
    }

    TestFolder m_kFolder;
    // Must stay below m_kFolder: members are built in declaration order and this initialiser needs
    // the folder's path. Destruction runs in reverse, so the tables go before their folder.
    ItemTableTree m_kTables{m_kFolder.Path()};
    ItemSkillTestServices m_kServices;
    std::unique_ptr<CAppAvatarActor> m_spAvatar;
};

TEST_F(SkillObjectTest, TargetRelationByTargetLetters)
{
    m_spAvatar->SetObjectTableType(0);
    // Camp codes 100 and 100: same side, not hostile; 100 and 200: same side (both low) and hostile.
    std::unique_ptr<CAppUserActor> spFriend = Player(20, 100);
    std::unique_ptr<CAppUserActor> spFoe = Player(30, 200);
    auto spMonster = std::make_unique<CAppMonsterActor>(40);
    spMonster->SetObjectTableType(1);
    spMonster->SetCamp(200, 0);

    struct Case
    {
        const char* m_pcLetters;
        CAppActorBase* m_pkTarget;
        int32_t m_iActive;
        int32_t m_iLoad;
    };
    // The two expected numbers are for the active and the load skill. They differ only for "MO" on
    // the friend: 0 against 3. "E" alone gives 2 on the foe, yet "OE" gives -1, so a present O
    // keeps E from being tried.
    const Case akCases[] = {
        {"MO", m_spAvatar.get(), 1, 1},  {"MO", spFriend.get(), 0, 3}, {"MO", spFoe.get(), 3, 3},
        {"M", m_spAvatar.get(), 1, 1},   {"M", spFriend.get(), 3, 3},  {"O", spFriend.get(), 0, 0},
        {"O", m_spAvatar.get(), -1, -1}, {"OE", spFoe.get(), -1, -1}, // the O rule decides
        {"E", spFoe.get(), 2, 2},        {"E", spMonster.get(), 2, 2}, {"E", spFriend.get(), -1, -1},
        {"X", spFoe.get(), -1, -1},
    };
    for (const Case& kCase : akCases)
    {
        SCOPED_TRACE(testing::Message() << kCase.m_pcLetters << " at " << kCase.m_pkTarget->GetObjectID());
        // Every case reuses row 1, so the letters are written first and both skills are built
        // afresh inside the loop.
        SetTargets(1, kCase.m_pcLetters);
        CAppActiveSkillObject kActive(act_type_skill, 1);
        CAppLoadSkillObject kLoad(act_type_skill, 1);
        EXPECT_EQ(kActive.GetTargetRelation(kCase.m_pkTarget), kCase.m_iActive);
        EXPECT_EQ(kLoad.GetTargetRelation(kCase.m_pkTarget), kCase.m_iLoad);
    }
    CAppActiveSkillObject kActive(act_type_skill, 1);
    CAppPassiveSkillObject kPassive(act_type_skill, 1);
    EXPECT_EQ(kActive.GetTargetRelation(nullptr), -1);
    EXPECT_EQ(kPassive.GetTargetRelation(spFoe.get()), -1);
    SetAvatar(nullptr);
    EXPECT_EQ(kActive.GetTargetRelation(spFoe.get()), -1);
}

TEST_F(SkillObjectTest, CooldownsRunOutAndReachTheLinks)
{
    CAppActiveSkillObject kSkill(act_type_skill, 0);
    // The caller owns the returned link. Declared after the skill, it is destroyed before it.
    std::unique_ptr<CAppLinkObjectBase> spLink(kSkill.CreateAndAddLink());
    CAppLinkSkill* pkLink = NiCastTo<CAppLinkSkill>(spLink.get());
    ASSERT_NE(pkLink, nullptr);
    kSkill.SetCooldown(2.0f, 0.0f);
    float fTotal, fElapsed, fLinkTotal, fLinkElapsed;
    // Four steps of 0.5 use up the 2 seconds: the checks before each step see 0, 0.5, 1 and 1.5
    // elapsed, and the fourth step ends the cooldown. Halves are exact in floating point, so the
    // comparisons can be exact.
    for (int32_t i = 1; i <= 4; i++)
    {
        EXPECT_FALSE(kSkill.IsCooldownDone()) << i;
        kSkill.Update(0.0f, 0.5f);
        kSkill.GetCooldown(fTotal, fElapsed);
        pkLink->GetTimers().Get(0, fLinkTotal, fLinkElapsed);
        EXPECT_EQ(fTotal, fLinkTotal) << i;
        EXPECT_EQ(fElapsed, fLinkElapsed) << i;
    }
    EXPECT_TRUE(kSkill.IsCooldownDone());
    EXPECT_EQ(fTotal, 0.0f);

    // A cooldown already run out is not pushed: the link keeps what it had.
    kSkill.SetSecondCooldown(5.0f, 1.0f);
    kSkill.SetCooldown(3.0f, 3.0f);
    pkLink->GetTimers().Get(0, fLinkTotal, fLinkElapsed);
    EXPECT_EQ(fLinkTotal, 0.0f);
    // Slot 1 of the link's timers mirrors the second cooldown, which was 1 second into 5 and
    // therefore was pushed; slot 0 belongs to the first.
    pkLink->GetTimers().Get(1, fLinkTotal, fLinkElapsed);
    EXPECT_EQ(fLinkTotal, 5.0f);
    EXPECT_EQ(fLinkElapsed, 1.0f);

    // Passive skills have no timers.
    CAppPassiveSkillObject kPassive(act_type_skill, 0);
    kPassive.SetCooldown(3.0f, 0.0f);
    EXPECT_TRUE(kPassive.IsCooldownDone());
}

TEST_F(SkillObjectTest, SkillIconsAndNames)
{
    CAppActiveSkillObject kSkill(act_type_skill, 2);
    kSkill.SetLevel(4);
    std::unique_ptr<CAppIconData> spIcon(kSkill.CreateIcon());
    char acCode[8];
    uint32_t uiCount;
    int32_t iNumber;
    spIcon->GetIcon(acCode, uiCount, iNumber);
    EXPECT_EQ(iNumber, 4);
    EXPECT_EQ(spIcon->GetItemInfo().m_iKind, 2);
    // The first word equals the table row the skill was built with.
    EXPECT_EQ(spIcon->GetItemInfo().m_ausWords[0], 2);
    EXPECT_EQ(spIcon->GetItemInfo().m_iValue, GetActTypeByCode(kSkill.GetSkillCode()));
    EXPECT_TRUE(kSkill.MatchesIcon(spIcon.get()));
    EXPECT_STRNE(kSkill.GetSkillCode(), "");
}

TEST_F(SkillObjectTest, ActionIcons)
{
    const struct
    {
        int32_t m_iID;
        // The icon number is not simply the id: 8 gives 8 + 24 = 32 and 12 gives 36, 16 gives 16 +
        // 32 = 48, 21 gives 21 + 43 = 64, and 30 gives 0.
        const char* m_pcIcon;
    } akCases[] = {{1, "abn1"},   {7, "abn7"},   {8, "abn32"},  {12, "abn36"},
                   {16, "abn48"}, {21, "abn64"}, {22, "abn65"}, {30, "abn0"}};
    for (const auto& kCase : akCases)
    {
        SCOPED_TRACE(kCase.m_iID);
        CAppNormalActionObject kAction(kCase.m_iID);
        std::unique_ptr<CAppIconData> spIcon(kAction.CreateIcon());
        ASSERT_NE(spIcon, nullptr);
        EXPECT_TRUE(spIcon->HasCodePrefix(kCase.m_pcIcon));
        EXPECT_TRUE(kAction.MatchesIcon(spIcon.get()));
        EXPECT_EQ(spIcon->GetItemInfo().m_iValue, 62);
    }

    // A summoned pet without a skill in its second slot: the plain icon.
    m_kServices.m_bPetSummoned = true;
    CAppNormalActionObject kPetSlot(12);
    std::unique_ptr<CAppIconData> spIcon(kPetSlot.CreateIcon());
    ASSERT_NE(spIcon, nullptr);
    EXPECT_TRUE(spIcon->HasCodePrefix("abn36"));
    // A skill id the pet list does not know, then one not learnt: no icon.
    m_kServices.m_ausPetSlots[1] = 3;
    // Wrapping the result in a unique_ptr frees the icon even if one is returned unexpectedly.
    EXPECT_EQ(std::unique_ptr<CAppIconData>(kPetSlot.CreateIcon()), nullptr);
    CAppActiveSkillObject kPetSkill(act_type_skill, 3);
    // The services store a pointer, so the SetLearnt call below takes effect without registering
    // the skill again.
    m_kServices.m_kPetSkills[3] = &kPetSkill;
    EXPECT_EQ(std::unique_ptr<CAppIconData>(kPetSlot.CreateIcon()), nullptr);
    kPetSkill.SetLearnt(true);
    spIcon.reset(kPetSlot.CreateIcon());
    ASSERT_NE(spIcon, nullptr);
    EXPECT_EQ(spIcon->GetItemInfo().m_iKind, 8);
    // The pet slot's icon has kind 8 where a skill's own icon has kind 2, and the skill must still
    // recognise it.
    EXPECT_TRUE(kPetSkill.MatchesIcon(spIcon.get()));

    CAppItemSocialAction kWave(5);
    spIcon.reset(kWave.CreateIcon());
    EXPECT_TRUE(spIcon->HasCodePrefix("asn5"));
    EXPECT_EQ(spIcon->GetItemInfo().m_iValue, 61);
    EXPECT_EQ(kWave.GetDebugString(), "CAppItemSocialAction(slot:5)");

    CAppBonusSkillObject kBonus;
    spIcon.reset(kBonus.CreateIcon());
    EXPECT_TRUE(kBonus.MatchesIcon(spIcon.get()));
    EXPECT_EQ(spIcon->GetItemInfo().m_iKind, 6);
}

TEST_F(SkillObjectTest, NormalActionTimerClearsWhenDoneAndPushesToLinks)
{
    CAppNormalActionObject kAction(2);
    std::unique_ptr<CAppLinkObjectBase> spLink(kAction.CreateAndAddLink());
    auto* pkLink = NiCastTo<CAppLinkNormalAction>(spLink.get());
    kAction.SetTimer(1.0f, 0.0f);
    float fTotal, fElapsed;
    // SetTimer reaches the link at once, before any Update.
    pkLink->GetTimers().Get(0, fTotal, fElapsed);
    EXPECT_EQ(fTotal, 1.0f);
    kAction.Update(0.0f, 0.6f);
    EXPECT_FALSE(kAction.IsTimerDone());
    // The second step brings the elapsed time to 1.2, past the total of 1, and both values return
    // to 0 instead of stopping at the total.
    kAction.Update(0.0f, 0.6f);
    kAction.GetTimer(fTotal, fElapsed);
    EXPECT_EQ(fTotal, 0.0f);
    EXPECT_EQ(fElapsed, 0.0f);
    pkLink->GetTimers().Get(0, fTotal, fElapsed);
    EXPECT_EQ(fTotal, 0.0f);
}
