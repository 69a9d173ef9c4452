// The quest family: rewards beyond six choices go out as none, the suspension flag silences sends and handlers,
// results that fail return false, end results outside 0 to 3 end nothing, a give-up for an empty slot touches no
// marks, and the joint quest's asker is kept for one answer.
#include "SocialProtocolFixture.h"

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace questtest
{
class QuestProtocolTest : public SocialProtocolFixture
{
protected:
    void SetUp() override
    {
        SocialProtocolFixture::SetUp();
        m_pkQuest = CAppQuestMsgProtocolManager::Get();
        ASSERT_NE(m_pkQuest, nullptr);
    }
    CAppQuestMsgProtocolManager* m_pkQuest = nullptr;
};

TEST_F(QuestProtocolTest, RewardsAndTheSuspensionFlag)
{
    Connect();
    ASSERT_TRUE(m_pkQuest->SendReward(2, 7, 8, {0, 3}));
    Expect(SERVER, 13, 130, PayloadBuilder().U8(2).U32(7).U32(8).U8(2).U8(0).U8(3).Get());
    ASSERT_TRUE(m_pkQuest->SendReward(2, 7, 8, std::vector<std::uint8_t>(7, 1)));
    Expect(SERVER, 13, 130, PayloadBuilder().U8(2).U32(7).U32(8).U8(0).Get());

    // Suspended: every send reports success without sending, every handler takes its message and does nothing.
    CAppQuestMsgProtocolManager::SetSuspended(true);
    EXPECT_TRUE(m_pkQuest->SendReward(2, 7, 8, {1}));
    EXPECT_TRUE(m_pkQuest->SendQuestByNPC(1, 2, 3));
    EXPECT_TRUE(m_pkQuest->SendQuestGiveup(4));
    EXPECT_TRUE(Dispatch(13, 100, PayloadBuilder().U16(12).U8(1).Get()));
    EXPECT_TRUE(Dispatch(13, 131, PayloadBuilder().U32(4).U8(1).Get()));
    EXPECT_TRUE(m_kServices.m_kCalls.empty());
    EXPECT_TRUE(m_kServices.m_kBoxes.empty());
    CAppQuestMsgProtocolManager::SetSuspended(false);
    ExpectNothingMoreThan(1);

    ASSERT_TRUE(m_pkQuest->SendQuestByNPC(1, 2, 3));
    Expect(SERVER, 13, 10, PayloadBuilder().U32(1).U32(2).U16(3).Get());
    // The joint answer carries the kept asker once.
    EXPECT_FALSE(m_pkQuest->SendJointAskReply(0, 9));
    ASSERT_TRUE(Dispatch(13, 142, PayloadBuilder().U32(6001).U16(9).Get()));
    ASSERT_TRUE(m_pkQuest->SendJointAskReply(0, 9));
    Expect(SERVER, 13, 143, PayloadBuilder().U8(0).U32(6001).U16(9).Get());
    EXPECT_EQ(CAppQuestMsgProtocolManager::GetJointAsker(), -1);
    EXPECT_FALSE(m_pkQuest->SendJointAskReply(0, 9));
    ExpectNothingMoreThan(2);
}

TEST_F(QuestProtocolTest, ResultsAndEndsReachTheQuestSystemAsTheyShould)
{
    const struct
    {
        int m_iSubtype;
        Bytes m_kPayload;
        bool m_bTaken;
    } akCases[] = {
        {61, PayloadBuilder().U32(1).U8(0).Get(), false},
        {71, PayloadBuilder().U32(2).U32(0).U32(0).Get(), false},
        {131, PayloadBuilder().U32(4).U8(0).Get(), false},
        {131, PayloadBuilder().U32(6).U8(0).Get(), false},
        {131, PayloadBuilder().U32(0).U8(3).Get(), true},
        {71, PayloadBuilder().U32(0).U32(0).U32(0).Get(), true},
        {146, PayloadBuilder().U8(1).U16(40).U8(2).Get(), false},
    };
    for (const auto& kCase : akCases)
        EXPECT_EQ(Dispatch(13, kCase.m_iSubtype, kCase.m_kPayload), kCase.m_bTaken) << kCase.m_iSubtype;
    EXPECT_EQ(m_kServices.m_kBoxes, std::vector<std::string>{"INVENSPACE_FAILURE_MSG1"});
    EXPECT_EQ(m_kServices.m_kMessages, std::vector<std::string>{"QUESTITEM_NOTHING"});
    EXPECT_EQ(m_kServices.m_kCalls, (std::vector<std::string>{"OnRewarded 3", "SetQuestState 40 2"}));

    // End results 0 to 3 end the quest; 4 and 5 end nothing.
    m_kServices.m_kCalls.clear();
    for (std::uint32_t uiEnd : {0u, 3u, 4u, 5u})
        ASSERT_TRUE(Dispatch(13, 40, PayloadBuilder().U8(static_cast<std::uint8_t>(uiEnd)).U32(uiEnd).Get()));
    EXPECT_EQ(m_kServices.m_kCalls, (std::vector<std::string>{"EndQuest 0", "EndQuest 3"}));

    // A give-up plays its sound; only a slot holding a quest loses its marks.
    m_kServices.m_kCalls.clear();
    m_kServices.m_ucQuestSlot = 2;
    ASSERT_TRUE(Dispatch(13, 61, PayloadBuilder().U32(0).U8(5).Get()));
    ASSERT_TRUE(Dispatch(13, 61, PayloadBuilder().U32(0).U8(2).Get()));
    EXPECT_EQ(m_kServices.m_kCalls, (std::vector<std::string>{"PlayEventSound questfail", "PlayEventSound questfail",
                                                               "RemoveQuestMarks 2"}));
    // A state list whose count runs past its end sets nothing.
    m_kServices.m_kCalls.clear();
    EXPECT_FALSE(Dispatch(13, 146, PayloadBuilder().U8(3).U16(40).U8(2).Get()));
    EXPECT_TRUE(m_kServices.m_kCalls.empty());
    // Start results: 3 and 4 as boxes.
    ASSERT_TRUE(Dispatch(13, 11, PayloadBuilder().U32(3).U16(1).Get()));
    ASSERT_TRUE(Dispatch(13, 11, PayloadBuilder().U32(4).U16(1).Get()));
    ASSERT_TRUE(Dispatch(13, 13, PayloadBuilder().U32(4).Get()));
    EXPECT_EQ(m_kServices.m_kBoxes, (std::vector<std::string>{"INVENSPACE_FAILURE_MSG1", "QUESTGET_FAILUREMSG1",
                                                               "INVENFULL_COMMON_MSG1"}));
}
// Each request byte for byte; nothing goes out while the family is suspended.
TEST_F(QuestProtocolTest, RequestsGoOutByteForByte)
{
    Connect();
    ASSERT_TRUE(m_pkQuest->SendQuestByNPC(0xFFFFFFFFu, 70, 513));
    Expect(SERVER, 13, 10, PayloadBuilder().U32(0xFFFFFFFFu).U32(70).U16(513).Get());
    ASSERT_TRUE(m_pkQuest->SendQuestByItem(4, 9, 3));
    Expect(SERVER, 13, 12, PayloadBuilder().U16(4).U16(9).U16(3).Get());
    ASSERT_TRUE(m_pkQuest->SendQuestGiveup(6));
    Expect(SERVER, 13, 60, PayloadBuilder().U8(6).Get());
    ASSERT_TRUE(m_pkQuest->SendRequestNPCDialog(7, 70, 2));
    Expect(SERVER, 13, 70, PayloadBuilder().U32(7).U32(70).U8(2).Get());
    ASSERT_TRUE(m_pkQuest->SendReward(1, 7, 70, {0, 1, 2, 3, 4, 5}));
    Expect(SERVER, 13, 130, PayloadBuilder().U8(1).U32(7).U32(70).U8(6).U8(0).U8(1).U8(2).U8(3).U8(4).U8(5).Get());
    ASSERT_TRUE(m_pkQuest->SendReward(1, 0xFFFFFFFFu, 0xFFFFFFFFu, {}));
    Expect(SERVER, 13, 130, PayloadBuilder().U8(1).U32(0xFFFFFFFFu).U32(0xFFFFFFFFu).U8(0).Get());
    ASSERT_TRUE(m_pkQuest->SendQuestMiniview(3, 1));
    Expect(SERVER, 13, 135, PayloadBuilder().U8(3).U8(1).Get());
    ASSERT_TRUE(m_pkQuest->SendJoint(5));
    Expect(SERVER, 13, 140, PayloadBuilder().U8(5).Get());
    ASSERT_TRUE(m_pkQuest->SendPartyQuest(1));
    Expect(SERVER, 13, 150, PayloadBuilder().U8(1).Get());

    CAppQuestMsgProtocolManager::SetSuspended(true);
    EXPECT_TRUE(m_pkQuest->SendQuestByItem(4, 9, 3));
    EXPECT_TRUE(m_pkQuest->SendRequestNPCDialog(7, 70, 2));
    EXPECT_TRUE(m_pkQuest->SendQuestMiniview(3, 1));
    EXPECT_TRUE(m_pkQuest->SendJoint(5));
    EXPECT_TRUE(m_pkQuest->SendPartyQuest(1));
    CAppQuestMsgProtocolManager::SetSuspended(false);
    ExpectNothingMoreThan(1);
}

// The character download's quest list and history reach the quest services; a count past the end is refused whole.
TEST_F(QuestProtocolTest, TheDownloadsQuestBlocksAreReadWithinTheirPayload)
{
    const Bytes kQuest = PayloadBuilder().U32(0).U8(1).U8(4).U16(12).U16(10).U16(2).U16(0).U8(1).U8(0).U32(3).Get();
    ASSERT_TRUE(Dispatch(17, 61, kQuest));
    ASSERT_TRUE(Dispatch(17, 71, PayloadBuilder().U32(0).U8(2).U16(12).U16(3).U16(14).U16(1).Get()));
    EXPECT_EQ(m_kServices.m_kCalls, (std::vector<std::string>{"DownloadQuest 4 12 10 2 0 1 0 3", "DownloadHistory 12 3",
                                                              "DownloadHistory 14 1"}));
    m_kServices.m_kCalls.clear();
    EXPECT_FALSE(Dispatch(17, 61, PayloadBuilder().U32(0).U8(2).U8(4).U16(12).Get()));
    EXPECT_FALSE(Dispatch(17, 71, PayloadBuilder().U32(0).U8(200).U16(12).U16(3).Get()));
    EXPECT_FALSE(Dispatch(17, 61, PayloadBuilder().U32(0).Get()));
    // A failed download is taken and changes nothing.
    EXPECT_TRUE(Dispatch(17, 61, PayloadBuilder().U32(1).U8(0).Get()));
    EXPECT_TRUE(m_kServices.m_kCalls.empty());
}
} // namespace questtest
