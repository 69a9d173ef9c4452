// The log-in download's community lists: friends, refused names and friends removed while away reach the community
// system; a non-zero code changes nothing and a count past the payload is refused.
#include <gtest/gtest.h>

#include "CAppCommunitySystem.h"
#include "CAppDataRegistry.h"
#include "CAppDownMsgProtocolManager.h"
#include "NetPayloadBuilder.h"

namespace downcommunitytest
{
using nettest::Bytes;
using nettest::PayloadBuilder;

// Builds one friend record in wire order: slot, name, a four-byte 2, the bytes 11 and 22, then the
// online byte. The 11 and 22 differ on purpose, so a check on either value shows which byte a
// field was read from.
Bytes Friend(std::uint8_t ucSlot, const char* pcName, std::uint8_t ucOnline)
{
    return PayloadBuilder().U8(ucSlot).Name(pcName).U32(2).U8(11).U8(22).U8(ucOnline).Get();
}

class DownloadCommunityTest : public ::testing::Test
{
protected:
    void SetUp() override { CreateDataRegistries(); }
    void TearDown() override
    {
        // The community system is a singleton that outlives a test, so it is destroyed here;
        // otherwise the lists of one test would still be filled in the next.
        CAppCommunitySystem::DestroyInstance();
        DestroyDataRegistries();
    }
    // Passes the payload's exact size, so a handler that trusts a count has nothing beyond the
    // last byte to read and must refuse the block.
    static bool Recv(bool (*pfnRecv)(const char*, std::uint32_t), const Bytes& kPayload)
    {
        return pfnRecv(reinterpret_cast<const char*>(kPayload.data()), static_cast<std::uint32_t>(kPayload.size()));
    }
};

TEST_F(DownloadCommunityTest, ListsReachTheCommunityAndBadCountsAreRefused)
{
    CAppCommunitySystem* pkCommunity = CAppCommunitySystem::GetInstance();
    const Bytes kTwo = PayloadBuilder().Append(Friend(3, "Ash", 1)).Append(Friend(9, "Birch", 0)).Get();
    EXPECT_TRUE(
        Recv(&CAppDownMsgProtocolManager::RecvDownloadFriendList, PayloadBuilder().U32(0).U8(2).Append(kTwo).Get()));
    ASSERT_EQ(pkCommunity->GetFriends().size(), 2u);
    EXPECT_EQ(pkCommunity->GetFriends()[1].m_kName, "Birch");
    // The second of the two level bytes, 22, arrives as text, not as a number; a reader that took
    // the first would give 11.
    EXPECT_EQ(pkCommunity->GetFriends()[0].m_kSeaLevel, "22");
    // The friend record's fields leave the object ID at -1, even for a friend marked online.
    EXPECT_EQ(pkCommunity->GetFriends()[0].m_iObjectID, -1);

    // A count past the payload, a cut head: refused, the list kept; a non-zero code: taken and ignored.
    for (const Bytes& kBad : {PayloadBuilder().U32(0).U8(3).Append(kTwo).Get(), PayloadBuilder().U32(0).Get()})
        EXPECT_FALSE(Recv(&CAppDownMsgProtocolManager::RecvDownloadFriendList, kBad));
    // The count of 200 has no records behind it, so the block is accepted only because the code 1
    // ends the handling before the count is looked at.
    EXPECT_TRUE(Recv(&CAppDownMsgProtocolManager::RecvDownloadFriendList, PayloadBuilder().U32(1).U8(200).Get()));
    EXPECT_EQ(pkCommunity->GetFriends().size(), 2u);

    const Bytes kRefused = PayloadBuilder().U8(4).Name("Pest").Get();
    EXPECT_TRUE(Recv(&CAppDownMsgProtocolManager::RecvDownloadRefuseList,
                     PayloadBuilder().U32(0).U8(1).Append(kRefused).Get()));
    EXPECT_TRUE(pkCommunity->IsRefused("Pest"));
    EXPECT_FALSE(Recv(&CAppDownMsgProtocolManager::RecvDownloadRefuseList,
                      PayloadBuilder().U32(0).U8(2).Append(kRefused).Get()));

    EXPECT_TRUE(
        Recv(&CAppDownMsgProtocolManager::RecvDownloadAutoDeleted, PayloadBuilder().U32(0).U8(1).Name("Gone").Get()));
    EXPECT_FALSE(
        Recv(&CAppDownMsgProtocolManager::RecvDownloadAutoDeleted, PayloadBuilder().U32(0).U8(2).Name("Gone").Get()));
    // The second block claimed two names and carried one. The size of 1 shows that its complete
    // first name was not added before the refusal.
    ASSERT_EQ(pkCommunity->GetAutoDeleted().size(), 1u);
    EXPECT_EQ(pkCommunity->GetAutoDeleted()[0].m_kName, "Gone");
}
} // namespace downcommunitytest
