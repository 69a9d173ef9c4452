// The friend and mail families: the friend name limit, the refusal that answers every pending request of a name,
// friend entries by slot; mail sizes by text length, mail lists refused by result or by a count past their end,
// the take-money limit as a box, and names read within their fields.
#include "SocialProtocolFixture.h"

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace friendmailtest
{
class FriendMailProtocolTest : public SocialProtocolFixture
{
protected:
    void SetUp() override
    {
        SocialProtocolFixture::SetUp();
        m_pkFriend = CAppFriendMsgProtocolManager::Get();
        m_pkMail = CAppMailMsgProtocolManager::Get();
        ASSERT_NE(m_pkFriend, nullptr);
        ASSERT_NE(m_pkMail, nullptr);
    }
    CAppFriendMsgProtocolManager* m_pkFriend = nullptr;
    CAppMailMsgProtocolManager* m_pkMail = nullptr;
};

Bytes MailEntry(std::uint32_t uiID, const char* pcSender, const char* pcTitle)
{
    return PayloadBuilder()
        .U32(uiID)
        .U32(0)
        .U8(0)
        .U8(0)
        .Name(pcSender)
        .Wide(pcTitle, 58)
        .U16(2026)
        .U8(12)
        .U8(17)
        .Fill(2)
        .U8(0)
        .U8(1)
        .U32(0)
        .Get();
}

TEST_F(FriendMailProtocolTest, FriendNamesAndRequests)
{
    Connect();
    const std::string kLongest(26, 'a');
    EXPECT_FALSE(m_pkFriend->SendFriendAdd(std::string(27, 'a').c_str()));
    ASSERT_TRUE(m_pkFriend->SendFriendAdd(kLongest.c_str()));
    Expect(SERVER, 26, 1, PayloadBuilder().Name(kLongest.c_str()).Get());

    // Two requests of Ann and one of Eve: a refusal of Ann answers both of hers, each with its message.
    ASSERT_TRUE(Dispatch(26, 3, PayloadBuilder().U32(1).U32(2).Name("Ann").Get()));
    ASSERT_TRUE(Dispatch(26, 3, PayloadBuilder().U32(3).U32(4).Name("Eve").Get()));
    ASSERT_TRUE(Dispatch(26, 3, PayloadBuilder().U32(5).U32(6).Name("Ann").Get()));
    EXPECT_EQ(m_pkFriend->AnswerRequests("Ann", 1), 2u);
    Expect(SERVER, 26, 4, PayloadBuilder().U32(1).U32(2).U32(1).Get());
    Expect(SERVER, 26, 4, PayloadBuilder().U32(5).U32(6).U32(1).Get());
    EXPECT_EQ(m_kServices.m_kMessages, (std::vector<std::string>{"FRIENDREFUSE_MSG2 Ann", "FRIENDREFUSE_MSG2 Ann"}));
    EXPECT_EQ(m_pkFriend->AnswerRequests("Ann", 1), 0u);
    EXPECT_EQ(m_pkFriend->AnswerRequests("Eve", 0), 1u);
    Expect(SERVER, 26, 4, PayloadBuilder().U32(3).U32(4).U32(0).Get());
    ExpectNothingMoreThan(1);
}

TEST_F(FriendMailProtocolTest, FriendEntriesBySlotAndResult)
{
    const auto Added = [](std::uint32_t uiResult, std::uint8_t ucSlot)
    {
        return PayloadBuilder().U32(uiResult).U32(0).U8(ucSlot).Name("Ann").U32(5).U8(1).U8(2).U8(3).U32(6).U32(7).Get();
    };
    ASSERT_TRUE(Dispatch(26, 5, Added(0, 255)));
    EXPECT_TRUE(m_kServices.m_kMessages.empty());
    EXPECT_TRUE(m_kServices.m_kCalls.empty());
    ASSERT_TRUE(Dispatch(26, 5, Added(0, 4)));
    EXPECT_EQ(m_kServices.m_kMessages, std::vector<std::string>{"FRIENDLIST_ADD_MSG1 Ann"});
    EXPECT_EQ(m_kServices.m_kCalls, std::vector<std::string>{"AddFriend Ann 4 7"});
    EXPECT_FALSE(Dispatch(26, 5, Added(7, 4)));
    EXPECT_EQ(m_kServices.m_kCalls.back(), "ShowResult 7");
    const Bytes kCut = Added(0, 4);
    EXPECT_FALSE(Dispatch(26, 5, Bytes(kCut.begin(), kCut.end() - 1)));
    EXPECT_STREQ(CAppFriendMsgProtocolManager::GetResultKey(6), "PCREFUSE_RECORD_MSG2");
    EXPECT_EQ(CAppFriendMsgProtocolManager::GetResultKey(16), nullptr);
    // A name that fills its field unterminated keeps 26 units.
    PayloadBuilder kRename;
    kRename.U32(9);
    for (int i = 0; i < 27; ++i)
        kRename.U16('B');
    ASSERT_TRUE(Dispatch(26, 20, kRename.Get()));
    EXPECT_EQ(m_kServices.m_kCalls.back(), "RenameFriend 9 " + std::string(26, 'B'));
}

TEST_F(FriendMailProtocolTest, MailSizesFollowTheText)
{
    Connect();
    ASSERT_TRUE(m_pkMail->SendMail("Ann", "Hi", "", 0.0, 255));
    ASSERT_TRUE(m_pkMail->SendMail("Ann", "Hi", "0123456789", 50.0, 255));
    ASSERT_TRUE(nettest::Pump(m_kPeer, [&] { return m_kPeer.m_kReceived.size() >= m_stNextRequest + 2; }));
    const Bytes& kEmpty = m_kPeer.m_kReceived[m_stNextRequest].m_kPayload;
    const Bytes& kTen = m_kPeer.m_kReceived[m_stNextRequest + 1].m_kPayload;
    m_stNextRequest += 2;
    EXPECT_EQ(kEmpty.size(), 148u);
    EXPECT_EQ(kTen.size(), 168u);
    ASSERT_EQ(kTen.size(), 168u);
    EXPECT_EQ(kTen[0], 1);    // money attached
    EXPECT_EQ(kTen[4], 255);  // no item
    EXPECT_EQ(kTen[8], 'A');  // receiver
    EXPECT_EQ(kTen[62], 'H'); // title
    EXPECT_EQ(kTen[132], 255);
    EXPECT_EQ(kTen[144], '0');
    EXPECT_EQ(kTen[144 + 18], '9');
    EXPECT_EQ(kTen[164], 0);
    // A receiver over 26, a title over 28 or a text over 300 units is not sent.
    EXPECT_FALSE(m_pkMail->SendMail(std::string(27, 'a').c_str(), "Hi", "", 0.0, 255));
    EXPECT_FALSE(m_pkMail->SendMail("Ann", std::string(29, 't').c_str(), "", 0.0, 255));
    EXPECT_FALSE(m_pkMail->SendMail("Ann", "Hi", std::string(301, 'x').c_str(), 0.0, 255));
    ExpectNothingMoreThan(1);

    // Suspended by the guild war's server move: requests answer true unsent, and a received page is taken and
    // dropped.
    CAppMailMsgProtocolManager::SetSuspended(true);
    EXPECT_TRUE(m_pkMail->SendMail("Ann", "Hi", "later", 0.0, 255));
    EXPECT_TRUE(m_pkMail->SendMailListRequest(0));
    EXPECT_TRUE(m_pkMail->SendMailRead(11));
    EXPECT_TRUE(Dispatch(24, 2, PayloadBuilder().U32(0).U8(0).U8(1).U8(1).Append(MailEntry(11, "Ann", "Hi")).Get()));
    EXPECT_TRUE(Dispatch(24, 2, PayloadBuilder().U32(5).Get())) << "even a refused page is only taken";
    EXPECT_TRUE(m_kServices.m_kCalls.empty());
    CAppMailMsgProtocolManager::SetSuspended(false);
    // The next request after the move is the first the server sees.
    ASSERT_TRUE(m_pkMail->SendMailListRequest(2));
    Expect(SERVER, 24, 1, {2});
    ExpectNothingMoreThan(2);
}

TEST_F(FriendMailProtocolTest, MailListsAreRefusedByResultOrCount)
{
    const Bytes kEntries = PayloadBuilder().Append(MailEntry(11, "Ann", "Hello")).Append(MailEntry(12, "Eve", "Yo")).Get();
    EXPECT_FALSE(Dispatch(24, 2, PayloadBuilder().U32(5).U8(0).U8(1).U8(2).Append(kEntries).Get()));
    EXPECT_FALSE(Dispatch(24, 2, PayloadBuilder().U32(0).U8(0).U8(1).U8(3).Append(kEntries).Get()));
    EXPECT_FALSE(Dispatch(24, 15, PayloadBuilder().U32(0).U8(2).Append(Bytes(131, 0)).Get()));
    EXPECT_TRUE(m_kServices.m_kCalls.empty());
    ASSERT_TRUE(Dispatch(24, 2, PayloadBuilder().U32(0).U8(0).U8(1).U8(2).Append(kEntries).Get()));
    EXPECT_EQ(m_kServices.m_kCalls, (std::vector<std::string>{"AddMail 0 11 Ann Hello 1", "AddMail 0 12 Eve Yo 1",
                                                               "SetPage 0 1 -1", "Refresh 0"}));

    // Taking money: 24 is a box; other results go to the box's answer.
    ASSERT_TRUE(Dispatch(24, 11, PayloadBuilder().U32(24).Get()));
    ASSERT_TRUE(Dispatch(24, 11, PayloadBuilder().U32(0).Get()));
    EXPECT_EQ(m_kServices.m_kBoxes, std::vector<std::string>{"GELTOVER_MSG1"});
    EXPECT_EQ(m_kServices.m_kCalls.back(), "OnTakeMoney 0");

    // The content's text is read to the payload's end.
    PayloadBuilder kContent;
    kContent.U32(0).U32(11).U32(0).U32(0).Text("it01", 10).U16(1).U16(2).Fill(42).Wide("see you", 14);
    ASSERT_TRUE(Dispatch(24, 7, kContent.Get()));
    EXPECT_EQ(m_kServices.m_kCalls.back(), "SetMailContent 0 11 see you 0 it01");
    ASSERT_TRUE(Dispatch(24, 7, PayloadBuilder().U32(3).Get()));
    EXPECT_FALSE(Dispatch(24, 7, PayloadBuilder().U32(0).U32(11).U32(0).U32(0).Fill(20).Get()));
    // A refused receiver is named.
    ASSERT_TRUE(Dispatch(24, 4, PayloadBuilder().U32(7).U32(1).Name("Bob").Wide("t", 58).U32(0).Get()));
    EXPECT_EQ(m_kServices.m_kBoxes.back(), "PCREFUSE_RECORD_MSG1 Bob");
}
} // namespace friendmailtest
