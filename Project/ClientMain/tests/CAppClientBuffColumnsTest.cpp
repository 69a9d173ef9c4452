// The client's buff data comes from the skill-action table: its UI category tells buffs from debuffs, its effect
// trigger class marks permanent effects and its response lasting-effect code names conditions, and an actor's
// buff list sorts and times what the server adds by them.
#include <gtest/gtest.h>

#include <cstddef>

#include "AppSkillTables.h"
#include "CAppActorBuff.h"
#include "CAppClientObjectResourceLinks.h"
#include "CAppMonsterActor.h"
#include "CAppObjectServices.h"
#include "ItemTableTree.h"
#include "TestFolder.h"

namespace
{
class BuffLinks : public CAppClientObjectResourceLinks
{
};

class ClientBuffColumnsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_kTables.IsLoaded());
        CAppObjectResourceServices::Set(&m_kLinks);
    }
    void TearDown() override { CAppObjectResourceServices::Set(nullptr); }
    static void Columns(uint16_t usRow, int32_t iCategory, int32_t iTrigger, int32_t iResponse, int32_t iMs)
    {
        ASSERT_TRUE(ItemTableTree::PutSkillI32(2, usRow, offsetof(CAppSkillActionRecord, m_iUICategory), iCategory));
        ASSERT_TRUE(ItemTableTree::PutSkillI32(2, usRow, offsetof(CAppSkillActionRecord, m_iTrigger), iTrigger));
        ASSERT_TRUE(
            ItemTableTree::PutSkillI32(2, usRow, offsetof(CAppSkillActionRecord, m_iResponseLastingCode), iResponse));
        ASSERT_TRUE(ItemTableTree::PutSkillI32(2, usRow, offsetof(CAppSkillActionRecord, m_iDurationMs), iMs));
    }

    TestFolder m_kFolder;
    ItemTableTree m_kTables{m_kFolder.Path()};
    BuffLinks m_kLinks;
};

TEST_F(ClientBuffColumnsTest, BuffsDebuffsPermanentEffectsAndConditionsFollowTheTable)
{
    Columns(0, 2, 0, -1, 4000); // a timed buff without a condition
    Columns(1, 1, 2, 7, 4000);  // a permanent debuff with a condition
    CAppBuffData kData;
    ASSERT_TRUE(m_kLinks.FindBuffData(2, 1, false, kData));
    EXPECT_EQ(kData.m_iBenefit, 1);
    EXPECT_EQ(kData.m_iDurationKind, 2);
    EXPECT_EQ(kData.m_iCondition, 7);

    CAppMonsterActor kMonster(1);
    kMonster.AddBuff(100, 0, 2, -1.0f, 0, -1);
    kMonster.AddBuff(101, 1, 2, 3.0f, 0, -1);
    CAppActorBuffList& kBuffs = kMonster.GetBuffList();
    ASSERT_EQ(kBuffs.GetBuffCount(), 1u);
    ASSERT_EQ(kBuffs.GetDebuffCount(), 1u);
    EXPECT_FLOAT_EQ(kBuffs.GetBuff(0)->GetDuration(), 4.0f);
    EXPECT_FLOAT_EQ(kBuffs.GetDebuff(0)->GetDuration(), -1.0f);

    // Only an act with a condition becomes one.
    kMonster.AddCondition(2, 0);
    EXPECT_EQ(kBuffs.GetCount(CAppActorBuffList::CONDITIONS), 0u);
    kMonster.AddCondition(2, 1);
    EXPECT_EQ(kBuffs.GetCount(CAppActorBuffList::CONDITIONS), 1u);
}
} // namespace
