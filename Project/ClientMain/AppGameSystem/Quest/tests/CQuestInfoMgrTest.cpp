// The quest store: records keep their positions, are found by code and, for quest scrolls, by the item that
// starts them (the first quest of an item stays); empty and repeated codes and sources other than an NPC or an
// item are refused without changing the store.
#include <gtest/gtest.h>

#include "CQuestInfoMgr.h"

namespace
{
CQuestInfo Quest(const char* pcCode, std::int32_t iSourceType, const char* pcSource)
{
    CQuestInfo kInfo;
    kInfo.m_kCode = pcCode;
    kInfo.m_iSourceType = iSourceType;
    kInfo.m_kSourceObject = pcSource;
    kInfo.m_kTitle = std::string("title of ") + pcCode;
    return kInfo;
}
} // namespace

TEST(CQuestInfoMgrTest, RecordsAreFoundByPositionCodeAndStartingItem)
{
    CQuestInfoMgr kStore;
    EXPECT_TRUE(kStore.AddQuestInfo(Quest("npc01", CQuestInfo::SOURCE_NPC, "merchant1")));
    EXPECT_TRUE(kStore.AddQuestInfo(Quest("scroll01", CQuestInfo::SOURCE_ITEM, "qs0001")));
    EXPECT_TRUE(kStore.AddQuestInfo(Quest("scroll02", CQuestInfo::SOURCE_ITEM, "qs0001")));
    ASSERT_EQ(kStore.GetQuestInfoCount(), 3);

    const CQuestInfo* pkScroll = kStore.FindQuestInfoByCode("scroll01");
    ASSERT_NE(pkScroll, nullptr);
    EXPECT_EQ(pkScroll->m_usPosition, 1);
    EXPECT_EQ(kStore.GetQuestInfo(1), pkScroll);
    EXPECT_EQ(kStore.GetQuestInfo(3), nullptr);
    EXPECT_EQ(kStore.FindItemQuest("qs0001"), pkScroll) << "the first quest of an item stays";
    EXPECT_EQ(kStore.FindItemQuest("merchant1"), nullptr) << "an NPC's quest is not an item's";
    EXPECT_EQ(kStore.FindItemQuest(nullptr), nullptr);
    EXPECT_EQ(kStore.FindQuestInfoByCode("unknown"), nullptr);
    EXPECT_EQ(kStore.FindQuestInfoByCode(nullptr), nullptr);

    // Refused: a repeated code, an empty one, a source of another kind. The store keeps what it held.
    EXPECT_FALSE(kStore.AddQuestInfo(Quest("npc01", CQuestInfo::SOURCE_ITEM, "qs0009")));
    EXPECT_FALSE(kStore.AddQuestInfo(Quest("", CQuestInfo::SOURCE_NPC, "merchant1")));
    EXPECT_FALSE(kStore.AddQuestInfo(Quest("other01", CQuestInfo::SOURCE_OTHER, "qs0010")));
    EXPECT_EQ(kStore.GetQuestInfoCount(), 3);
    EXPECT_EQ(kStore.FindItemQuest("qs0009"), nullptr);
    EXPECT_EQ(kStore.FindQuestInfoByCode("npc01")->m_iSourceType, CQuestInfo::SOURCE_NPC);
    EXPECT_EQ(kStore.FindQuestInfoByCode("npc01")->m_kTitle, "title of npc01");

    kStore.ClearQuestInfos();
    EXPECT_EQ(kStore.GetQuestInfoCount(), 0);
    EXPECT_EQ(kStore.FindQuestInfoByCode("npc01"), nullptr);
    EXPECT_EQ(kStore.FindItemQuest("qs0001"), nullptr);
    EXPECT_TRUE(kStore.AddQuestInfo(Quest("npc01", CQuestInfo::SOURCE_NPC, "merchant1")));
    EXPECT_EQ(kStore.FindQuestInfoByCode("npc01")->m_usPosition, 0);
}
