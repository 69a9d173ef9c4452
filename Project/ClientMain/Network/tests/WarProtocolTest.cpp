// The duel and team battle family (25): the result keys each handler shows, the challenges as request notices,
// the battle commands posted to lane 1 or run at once at sea, the team member entries and the requests.
#include <bit>
#include <map>
#include <string>
#include <vector>

#include "CAppCommandQueue.h"
#include "CAppStageManager.h"
#include "CAppWarMsgProtocolManager.h"
#include "LoginExchangeFixture.h"
#include "RecordingSocialServices.h"

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace
{
class WarProtocolTest : public LoginExchangeFixture
{
protected:
    void SetUp() override
    {
        LoginExchangeFixture::SetUp();
        CAppChatGameServices::Set(&m_kMessages);
        CAppBattleServices::Set(&m_kBattle);
    }
    void TearDown() override
    {
        CAppCommandQueue::DestroyInstance();
        CAppBattleServices::Set(nullptr);
        CAppChatGameServices::Set(nullptr);
        LoginExchangeFixture::TearDown();
    }
    static std::uint32_t Lane1()
    {
        CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstance();
        return pkQueue->GetQueue(pkQueue->GetWriteIndex(), 1).GetSize();
    }
    // Runs what lane 1 holds, as the next frame would.
    static void RunLane1()
    {
        CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstance();
        pkQueue->Swap();
        pkQueue->ExecuteLane1();
    }

    nettest::CallLog m_kLog;
    nettest::RecordingGameMessages m_kMessages{m_kLog};
    nettest::RecordingBattleServices m_kBattle{m_kLog};
};

TEST_F(WarProtocolTest, EachResultHandlerShowsOnlyItsCodes)
{
    // Per handler the codes that show a message, with the key; every other code from 0 to 40 shows nothing.
    struct Case
    {
        std::uint8_t ucSubtype;
        std::map<std::uint32_t, std::string> kShown;
        bool bTaken;
    };
    const std::map<std::uint32_t, std::string> kCommon = {
        {2, "IDO_BATTLENOW"}, {4, "TARGETPC_BATTLENOW"}, {5, "TARGETPC_FAR_FROMPC_MSG1"}};
    auto With = [&](std::map<std::uint32_t, std::string> kMore)
    {
        kMore.insert(kCommon.begin(), kCommon.end());
        return kMore;
    };
    const std::map<std::uint32_t, std::string> kTeamAsk = With({{6, "BATTLEERRORDISTDIE1"},
                                                                {8, "BATTLEERRORDISTDIE2"},
                                                                {10, "BATTLEERRORDISTLOGOFF"},
                                                                {15, "BATTLEERRORDISTNOEEROR"},
                                                                {16, "BATTLEERRORDISTSTART"},
                                                                {19, "BATTLEERRORDISTNOREADY"},
                                                                {20, "BATTLEERRORNOPVP"}});
    const Case akCases[] = {
        {11,
         With({{20, "BATTLEERRORNOPVP"},
               {21, "PVPREQUESTREFUSE"},
               {23, "BATTLEERRORENOUGHEXP"},
               {24, "BATTLELEVELGAP"}}),
         true},
        {14, With({{20, "BATTLEERRORNOPVP"}, {26, "BATTLEERRORNOPVP"}}), true},
        {26, kCommon, true},
        {51, kTeamAsk, true},
        {54, kTeamAsk, true},
        {60, kCommon, false},
        {66, kCommon, true},
    };
    for (const Case& kCase : akCases)
    {
        for (std::uint32_t uiCode = 0; uiCode <= 40; ++uiCode)
        {
            m_kLog.clear();
            EXPECT_EQ(Dispatch(25, kCase.ucSubtype, PayloadBuilder().U32(uiCode).Get()), kCase.bTaken)
                << int(kCase.ucSubtype) << " " << uiCode;
            const auto it = kCase.kShown.find(uiCode);
            const nettest::CallLog kExpected =
                it == kCase.kShown.end() ? nettest::CallLog{} : nettest::CallLog{"msg:" + it->second};
            EXPECT_EQ(m_kLog, kExpected) << int(kCase.ucSubtype) << " " << uiCode;
        }
        EXPECT_FALSE(Dispatch(25, kCase.ucSubtype, {0, 0})) << int(kCase.ucSubtype);
    }
}

TEST_F(WarProtocolTest, ChallengesBecomeRequestNoticesWithSecondsAndPercent)
{
    ASSERT_TRUE(
        Dispatch(25, 12, PayloadBuilder().U32(7).U32(8).U32(15000).U32(std::bit_cast<std::uint32_t>(0.05f)).Get()));
    ASSERT_TRUE(Dispatch(
        25, 52, PayloadBuilder().U32(1).U32(2).U32(3).U32(30000).U32(std::bit_cast<std::uint32_t>(0.0f)).Get()));
    ASSERT_EQ(m_kBattle.m_kNotices.size(), 2u);
    const CAppBattleNotice& kDuel = m_kBattle.m_kNotices[0];
    EXPECT_FALSE(kDuel.m_bTeam);
    EXPECT_EQ(kDuel.m_auiValues[0], 7u);
    EXPECT_EQ(kDuel.m_auiValues[1], 8u);
    EXPECT_FLOAT_EQ(kDuel.m_fLifeSeconds, 15.0f);
    EXPECT_NEAR(kDuel.m_fRate, 5.0f, 1e-4f);
    const CAppBattleNotice& kTeam = m_kBattle.m_kNotices[1];
    EXPECT_TRUE(kTeam.m_bTeam);
    EXPECT_EQ(kTeam.m_auiValues[2], 3u);
    EXPECT_FLOAT_EQ(kTeam.m_fLifeSeconds, 30.0f);
    // Short, a rate that is no number, or no notices to take them: refused.
    EXPECT_FALSE(Dispatch(25, 12, PayloadBuilder().U32(7).U32(8).U32(15000).Get()));
    EXPECT_FALSE(Dispatch(25, 12, PayloadBuilder().U32(7).U32(8).U32(15000).U32(0x7FC00000).Get()));
    CAppBattleServices::Set(nullptr);
    EXPECT_FALSE(Dispatch(25, 12, PayloadBuilder().U32(7).U32(8).U32(15000).U32(0).Get()));
    EXPECT_EQ(m_kBattle.m_kNotices.size(), 2u);
}

TEST_F(WarProtocolTest, FinishesRunAtOnceAtSeaAndWaitForLaneOneOnLand)
{
    CAppStageManager* pkStages = CAppStageManager::GetInstance();
    pkStages->SetWorldType(eWorldLand);
    ASSERT_TRUE(Dispatch(25, 21, PayloadBuilder().U32(40).U32(3).Get()));
    EXPECT_EQ(Lane1(), 1u);
    EXPECT_TRUE(m_kLog.empty());
    RunLane1();
    EXPECT_EQ(m_kLog, (nettest::CallLog{"CmdWarPvpFinishInform|40|3|0"}));

    m_kLog.clear();
    pkStages->SetWorldType(eWorldSea);
    ASSERT_TRUE(Dispatch(25, 21, PayloadBuilder().U32(41).U32(6).Get()));
    ASSERT_TRUE(Dispatch(25, 62, PayloadBuilder().U32(1).U32(2).U32(3).Get()));
    ASSERT_TRUE(Dispatch(25, 70, PayloadBuilder().U8(1).U32(9000).Get()));
    EXPECT_EQ(Lane1(), 0u);
    EXPECT_EQ(m_kLog, (nettest::CallLog{"CmdWarPvpFinishInform|41|6|0", "CmdTvtMemberOutInform|1|2|3",
                                        "CmdTvtRingOffInform|1|9000|0"}));

    // A finish with its skip byte set builds nothing; without it the flag goes with the object.
    m_kLog.clear();
    pkStages->SetWorldType(eWorldLand);
    ASSERT_TRUE(Dispatch(25, 3, PayloadBuilder().U32(40).U8(1).U8(1).Get()));
    EXPECT_EQ(Lane1(), 0u);
    ASSERT_TRUE(Dispatch(25, 3, PayloadBuilder().U32(40).U8(1).U8(0).Get()));
    EXPECT_EQ(Lane1(), 1u);
    // Starts, answers and counts always wait for lane 1.
    pkStages->SetWorldType(eWorldSea);
    ASSERT_TRUE(Dispatch(25, 15, PayloadBuilder().U32(40).U32(0).Get()));
    ASSERT_TRUE(Dispatch(25, 20,
                         PayloadBuilder()
                             .U32(40)
                             .U32(std::bit_cast<std::uint32_t>(10.0f))
                             .U32(std::bit_cast<std::uint32_t>(20.0f))
                             .U32(0)
                             .U32(1)
                             .U32(60000)
                             .Get()));
    ASSERT_TRUE(Dispatch(25, 71, PayloadBuilder().U32(5).U16(4).Get()));
    EXPECT_EQ(Lane1(), 4u);
    RunLane1();
    EXPECT_EQ(m_kLog, (nettest::CallLog{"CmdWarFinishInform|40|1|0", "CmdWarPvpAskInform|0|40|0",
                                        "CmdWarPvpStartInform|40|1|60000", "CmdTvtCountLiveMemberInform|5|4|0"}));
    EXPECT_FLOAT_EQ(m_kBattle.m_kLastFloats[0], 0.0f);
    // A start at no finite place is refused.
    EXPECT_FALSE(Dispatch(25, 20, PayloadBuilder().U32(40).U32(0x7F800000).U32(0).U32(0).U32(1).U32(1).Get()));
}

TEST_F(WarProtocolTest, TeamMemberReportsKeepSixEntriesAndNeverReadPastThePayload)
{
    auto Entry = [](std::uint8_t ucIndex)
    {
        // A name filling its 24 bytes without a terminator.
        return PayloadBuilder()
            .U8(ucIndex)
            .U8(1)
            .U16(2)
            .Text("abcdefghijklmnopqrstuvwx", 24)
            .U16(3)
            .U8(4)
            .Fill(27)
            .U32(5)
            .Get();
    };
    PayloadBuilder kEight;
    kEight.U32(9).U8(1).U8(8);
    for (std::uint8_t i = 0; i < 8; ++i)
        kEight.Append(Entry(i));
    ASSERT_EQ(Entry(0).size(), 62u);
    ASSERT_TRUE(Dispatch(25, 58, kEight.Get()));
    // The count claims more entries than the payload holds.
    PayloadBuilder kShort;
    kShort.U32(9).U8(1).U8(8).Append(Entry(0)).Append(Entry(1));
    EXPECT_FALSE(Dispatch(25, 58, kShort.Get()));
    ASSERT_EQ(Lane1(), 1u);
    RunLane1();
    ASSERT_EQ(m_kBattle.m_kMemberCounts, (std::vector<std::size_t>{6}));
    EXPECT_EQ(m_kLog, (nettest::CallLog{"CmdWarTvtMemberInform|9|1|8"}));
}

TEST_F(WarProtocolTest, RequestsCarryTheChallengedAndTheRate)
{
    ASSERT_TRUE(m_pkLogin->ConnectLoginServer());
    WaitState(2);
    CAppWarMsgProtocolManager* pkWar = CAppWarMsgProtocolManager::Get();
    ASSERT_NE(pkWar, nullptr);
    ASSERT_TRUE(pkWar->SendWarPvpRequest(3, 4, 0.25f));
    Expect(0, 25, 10, PayloadBuilder().U32(3).U32(4).U32(std::bit_cast<std::uint32_t>(0.25f)).Get());
    ASSERT_TRUE(pkWar->SendWarPvpAnswer(0, 3, 4));
    Expect(0, 25, 13, PayloadBuilder().U32(0).U32(3).U32(4).Get());
    ASSERT_TRUE(pkWar->SendWarTvtAnswer(1, 5, 6, 7));
    Expect(0, 25, 53, PayloadBuilder().U32(1).U32(5).U32(6).U32(7).Get());
    ASSERT_TRUE(pkWar->SendSurrender());
    Expect(0, 25, 25, {0});
    ASSERT_TRUE(pkWar->SendWarTvtCancel());
    Expect(0, 25, 59, {0});
    ASSERT_TRUE(pkWar->SendWarTvtSurrender());
    Expect(0, 25, 65, {0});
}
} // namespace
