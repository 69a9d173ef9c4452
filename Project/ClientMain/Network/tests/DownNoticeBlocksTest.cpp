// The download's mail counts (17, 75) and scheduled notices (17, 111): results, the guild-war block, and counts
// past the payload.
#include "CAppChatGameServices.h"
#include "CAppDownMsgProtocolManager.h"
#include "CAppDownNoticeServices.h"
#include "NetPayloadBuilder.h"

#include <gtest/gtest.h>

namespace
{
using nettest::PayloadBuilder;

// Keeps a copy of what each callback delivers, so a test can make several handler calls and check
// afterwards which of them got through and in what order.
class RecordingDownNotices : public CAppDownNoticeServices
{
public:
    void SetMailCounts(std::uint8_t ucReceived, std::uint8_t ucUnread, std::uint8_t ucSent) override
    {
        m_kCounts.push_back(std::to_string(ucReceived) + " " + std::to_string(ucUnread) + " " + std::to_string(ucSent));
    }
    void ReplaceScheduledNotices(const std::vector<CAppScheduledNoticeInfo>& kNotices) override
    {
        m_kSets.push_back(kNotices);
    }
    std::vector<std::string> m_kCounts;
    std::vector<std::vector<CAppScheduledNoticeInfo>> m_kSets;
};

// Writes ten text fields whatever ucLines says, with "hello" in the first only. The claimed line
// count can therefore disagree with the data: 11 claims more lines than the record has fields.
nettest::Bytes NoticeRecord(std::uint32_t uiID, std::uint8_t ucLines)
{
    PayloadBuilder kRecord;
    kRecord.U32(uiID).U32(100).U32(0).U32(200).U32(0).U32(5).U8(ucLines);
    for (int i = 0; i < 10; ++i)
        kRecord.Wide(i == 0 ? "hello" : "", 66);
    return kRecord.Get();
}

// The length passed is the vector's current size, so shortening a payload is enough to make the
// handler see a truncated message.
bool Send(bool (*pfnHandler)(const char*, std::uint32_t), const nettest::Bytes& kPayload)
{
    return pfnHandler(reinterpret_cast<const char*>(kPayload.data()), static_cast<std::uint32_t>(kPayload.size()));
}

class DownNoticeBlocksTest : public ::testing::Test
{
protected:
    void SetUp() override { CAppDownMsgProtocolManager::SetNoticeServices(&m_kNotices); }
    void TearDown() override
    {
        // The manager's services pointer and suspended flag are static and outlive the fixture.
        // The pointer must be cleared before m_kNotices is destroyed, and the flag reset so that
        // one test's block does not carry into the next.
        CAppDownMsgProtocolManager::SetNoticeServices(nullptr);
        CAppDownMsgProtocolManager::SetSuspended(false);
    }
    RecordingDownNotices m_kNotices;
};

TEST_F(DownNoticeBlocksTest, MailCountsOnlyForResultZeroAndNotUnderTheBlock)
{
    ASSERT_TRUE(
        Send(&CAppDownMsgProtocolManager::RecvDownloadMailCounts, PayloadBuilder().U32(0).U8(17).U8(3).U8(2).Get()));
    // A nonzero result still counts as handled, so the call returns true, but its 1 1 1 must not
    // be recorded.
    ASSERT_TRUE(
        Send(&CAppDownMsgProtocolManager::RecvDownloadMailCounts, PayloadBuilder().U32(4).U8(1).U8(1).U8(1).Get()));
    // One of the three count bytes is missing, and here the handler returns false.
    EXPECT_FALSE(Send(&CAppDownMsgProtocolManager::RecvDownloadMailCounts, PayloadBuilder().U32(0).U8(1).U8(1).Get()));
    CAppDownMsgProtocolManager::SetSuspended(true);
    ASSERT_TRUE(
        Send(&CAppDownMsgProtocolManager::RecvDownloadMailCounts, PayloadBuilder().U32(0).U8(9).U8(9).U8(9).Get()));
    // Comparing the whole vector also proves that the other three calls recorded nothing.
    EXPECT_EQ(m_kNotices.m_kCounts, std::vector<std::string>{"17 3 2"});
}

TEST_F(DownNoticeBlocksTest, NoticeRecordsAreReadOnlyAsFarAsThePayloadHoldsThem)
{
    // A count of 255 with one record: the one record; a record claiming 11 lines is left out.
    ASSERT_TRUE(Send(&CAppDownMsgProtocolManager::RecvDownloadScheduledNotices,
                     PayloadBuilder().U32(0).U8(255).Append(NoticeRecord(1, 1)).Get()));
    ASSERT_TRUE(Send(&CAppDownMsgProtocolManager::RecvDownloadScheduledNotices,
                     PayloadBuilder().U32(0).U8(2).Append(NoticeRecord(2, 11)).Append(NoticeRecord(3, 2)).Get()));
    // Result not 0, count 0, and a record cut short replace nothing.
    ASSERT_TRUE(Send(&CAppDownMsgProtocolManager::RecvDownloadScheduledNotices,
                     PayloadBuilder().U32(1).U8(1).Append(NoticeRecord(4, 1)).Get()));
    ASSERT_TRUE(Send(&CAppDownMsgProtocolManager::RecvDownloadScheduledNotices, PayloadBuilder().U32(0).U8(0).Get()));
    nettest::Bytes kCut = PayloadBuilder().U32(0).U8(1).Append(NoticeRecord(5, 1)).Get();
    // One byte short of a full record: the handler still returns true, unlike the short mail
    // counts, but delivers no set.
    kCut.resize(kCut.size() - 1);
    ASSERT_TRUE(Send(&CAppDownMsgProtocolManager::RecvDownloadScheduledNotices, kCut));
    // Five sends, two sets. This must be an ASSERT because the lines below index into m_kSets.
    ASSERT_EQ(m_kNotices.m_kSets.size(), 2u);
    ASSERT_EQ(m_kNotices.m_kSets[0].size(), 1u);
    EXPECT_EQ(m_kNotices.m_kSets[0][0].m_uiNoticeID, 1u);
    // One text, not ten, because the record claimed one line.
    EXPECT_EQ(m_kNotices.m_kSets[0][0].m_kTexts, std::vector<std::string>{"hello"});
    EXPECT_EQ(m_kNotices.m_kSets[0][0].m_llEndTime, 200);
    ASSERT_EQ(m_kNotices.m_kSets[1].size(), 1u);
    // Finding ID 3 intact shows that reading went on at the right offset after record 2 was
    // dropped.
    EXPECT_EQ(m_kNotices.m_kSets[1][0].m_uiNoticeID, 3u);
}
} // namespace
