// The duel and team battle family (25): the result keys each handler shows, the challenges as request notices,
// the announcements posted to lane 1 or run at once at sea, the team member records and the requests.
#include <bit>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CAppBattleStartCountdown.h"
#include "CAppCommandQueue.h"
#include "CAppFontManager.h"
#include "CAppPartySystem.h"
#include "CAppStageManager.h"
#include "CAppTimeLimitObjectManager.h"
#include "CAppWarMsgProtocolManager.h"
#include "CmdDuel.h"
#include "CmdPartyBattle.h"
#include "LoginExchangeFixture.h"
#include "RecordingSocialServices.h"

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace
{
// Feeds server messages of family 25 into the client handlers through Dispatch and looks for the
// effect in one of three places: the call log the recorders write, the notices kept by m_kBattle,
// or the commands waiting in lane 1. A handler that posts a command leaves no trace in the log
// until that command runs, so each test has to look in the right place.
class WarProtocolTest : public LoginExchangeFixture
{
protected:
    void SetUp() override
    {
        LoginExchangeFixture::SetUp();
        CAppChatGameServices::Set(&m_kMessages);
        CAppBattleServices::Set(&m_kBattle);
    }
    // The singletons a test filled are destroyed here, so no queued command, countdown or party
    // state carries over to the next test. The base class is torn down last, the reverse of SetUp.
    void TearDown() override
    {
        CAppCommandQueue::DestroyInstance();
        // The countdowns the announcements start, with the fonts of their texts, and the battle state.
        CAppTimeLimitObjectManager::DestroyInstance();
        CAppFontManager::DestroyInstance();
        CAppPartySystem::DestroyInstance();
        // The services were given the addresses of members of this fixture. They are cleared here
        // because those members die with the test object and a later call would go through a
        // dangling pointer.
        CAppBattleServices::Set(nullptr);
        CAppChatGameServices::Set(nullptr);
        LoginExchangeFixture::TearDown();
    }
    // Counts the commands on the write side of the queue, which is where handlers post. Commands
    // already swapped over by RunLane1 are not counted.
    static std::uint32_t Lane1()
    {
        CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstance();
        return pkQueue->GetQueue(pkQueue->GetWriteIndex(), 1).GetSize();
    }
    // Takes what lane 1 holds without running it.
    static std::vector<std::unique_ptr<CAppCommandBase>> TakeLane1()
    {
        CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstance();
        // GetQueue is used here as a read-only view, so the const has to be cast away before
        // Remove can empty the lane.
        auto& kLane = const_cast<NiTQueue<CAppCommandBase*>&>(pkQueue->GetQueue(pkQueue->GetWriteIndex(), 1));
        std::vector<std::unique_ptr<CAppCommandBase>> kCommands;
        // Removing from the front keeps the order of posting, so index 0 is the first command
        // posted. Each pointer is owned by the returned vector from here on and is deleted with
        // it, without being run.
        while (!kLane.IsEmpty())
            kCommands.emplace_back(kLane.Remove());
        return kCommands;
    }
    // Runs what lane 1 holds, as the next frame would.
    static void RunLane1()
    {
        CAppCommandQueue* pkQueue = CAppCommandQueue::GetInstance();
        // The swap has to come first: the handlers posted to the write side, and only after the
        // swap is that side the one to execute.
        pkQueue->Swap();
        pkQueue->ExecuteLane1();
    }

    // Both recorders below take a reference to this log in their initializers, so it must stay
    // declared before them. Sharing one log also means that an unexpected call on either service
    // shows up in the same comparison.
    nettest::CallLog m_kLog;
    nettest::RecordingGameMessages m_kMessages{m_kLog};
    nettest::RecordingBattleServices m_kBattle{m_kLog};
};

TEST_F(WarProtocolTest, EachResultHandlerShowsOnlyItsCodes)
{
    // Per handler the codes that show a message, with the key; every other code from 0 to 40 shows nothing.
    struct Case
    {
        // A handler's return value and its message are checked separately: subtype 60 shows the
        // common messages and still returns false for each code.
        std::uint8_t ucSubtype;
        std::map<std::uint32_t, std::string> kShown;
        bool bTaken;
    };
    const std::map<std::uint32_t, std::string> kCommon = {
        {2, "IDO_BATTLENOW"}, {4, "TARGETPC_BATTLENOW"}, {5, "TARGETPC_FAR_FROMPC_MSG1"}};
    // The argument is taken by value, so kCommon and the caller's map stay as they are. Map insert
    // keeps an entry that already exists, so a handler's own key would win over a common one with
    // the same code.
    auto With = [&](std::map<std::uint32_t, std::string> kMore)
    {
        kMore.insert(kCommon.begin(), kCommon.end());
        return kMore;
    };
    // Shared by subtypes 51 and 54. With the three common codes it lists ten, so the other 31
    // codes from 0 to 40 must leave the log empty.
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
            // Cleared for each code, so the comparison below sees the calls of a single message.
            m_kLog.clear();
            EXPECT_EQ(Dispatch(25, kCase.ucSubtype, PayloadBuilder().U32(uiCode).Get()), kCase.bTaken)
                << int(kCase.ucSubtype) << " " << uiCode;
            const auto it = kCase.kShown.find(uiCode);
            // The whole log is compared, so a second message or a stray battle call fails the test
            // as surely as a wrong key does.
            const nettest::CallLog kExpected =
                it == kCase.kShown.end() ? nettest::CallLog{} : nettest::CallLog{"msg:" + it->second};
            EXPECT_EQ(m_kLog, kExpected) << int(kCase.ucSubtype) << " " << uiCode;
        }
        // Two bytes cannot hold the 32-bit result code, so the message is refused.
        EXPECT_FALSE(Dispatch(25, kCase.ucSubtype, {0, 0})) << int(kCase.ucSubtype);
    }
}

TEST_F(WarProtocolTest, ChallengesBecomeRequestNoticesWithSecondsAndPercent)
{
    // The rate travels as the bit pattern of a float. The notice holds converted values: 15000
    // milliseconds become 15 seconds and a rate of 0.05 becomes 5 percent.
    ASSERT_TRUE(
        Dispatch(25, 12, PayloadBuilder().U32(7).U32(8).U32(15000).U32(std::bit_cast<std::uint32_t>(0.05f)).Get()));
    // The team challenge carries three leading values where the duel has two, so its time starts
    // at byte 12 instead of byte 8.
    ASSERT_TRUE(Dispatch(
        25, 52, PayloadBuilder().U32(1).U32(2).U32(3).U32(30000).U32(std::bit_cast<std::uint32_t>(0.0f)).Get()));
    ASSERT_EQ(m_kBattle.m_kNotices.size(), 2u);
    const CAppBattleNotice& kDuel = m_kBattle.m_kNotices[0];
    EXPECT_FALSE(kDuel.m_bTeam);
    EXPECT_EQ(kDuel.m_auiValues[0], 7u);
    EXPECT_EQ(kDuel.m_auiValues[1], 8u);
    EXPECT_FLOAT_EQ(kDuel.m_fLifeSeconds, 15.0f);
    // 0.05f has no exact binary form, so the scaled value is compared with a tolerance.
    EXPECT_NEAR(kDuel.m_fRate, 5.0f, 1e-4f);
    const CAppBattleNotice& kTeam = m_kBattle.m_kNotices[1];
    EXPECT_TRUE(kTeam.m_bTeam);
    EXPECT_EQ(kTeam.m_auiValues[2], 3u);
    EXPECT_FLOAT_EQ(kTeam.m_fLifeSeconds, 30.0f);
    // Short, a rate that is no number, or no notices to take them: refused.
    EXPECT_FALSE(Dispatch(25, 12, PayloadBuilder().U32(7).U32(8).U32(15000).Get()));
    // 0x7FC00000 is the bit pattern of a quiet NaN, so the body has its full length and only the
    // rate is wrong.
    EXPECT_FALSE(Dispatch(25, 12, PayloadBuilder().U32(7).U32(8).U32(15000).U32(0x7FC00000).Get()));
    // The next message is complete and its rate of 0 is valid, which leaves the absent services as
    // the reason for the refusal. m_kBattle itself lives on, so its two notices can still be
    // counted.
    CAppBattleServices::Set(nullptr);
    EXPECT_FALSE(Dispatch(25, 12, PayloadBuilder().U32(7).U32(8).U32(15000).U32(0).Get()));
    EXPECT_EQ(m_kBattle.m_kNotices.size(), 2u);
}

TEST_F(WarProtocolTest, AnnouncementsRunAtOnceAtSeaAndWaitForLaneOneOnLand)
{
    CAppStageManager* pkStages = CAppStageManager::GetInstance();
    // The world type decides the path while the message is handled, so it has to be set before the
    // dispatch. Changing it later does not affect a command already in the lane.
    pkStages->SetWorldType(eWorldLand);
    ASSERT_TRUE(Dispatch(25, 21, PayloadBuilder().U32(40).U32(3).Get()));
    ASSERT_TRUE(Dispatch(25, 62, PayloadBuilder().U32(1).U32(2).U32(3).Get()));
    // Taking the commands also empties the lane, which the zero count in the sea part below
    // depends on.
    std::vector<std::unique_ptr<CAppCommandBase>> kLand = TakeLane1();
    ASSERT_EQ(kLand.size(), 2u);
    // NiCastTo gives null for an object of another class, so the cast doubles as the type check.
    // The pointer is only borrowed; kLand still owns the command.
    const auto* pkFinish = NiCastTo<CmdWarPvpFinishInform>(kLand[0].get());
    ASSERT_NE(pkFinish, nullptr);
    EXPECT_EQ(pkFinish->GetWinnerID(), 40u);
    EXPECT_EQ(pkFinish->GetKind(), 3u);
    EXPECT_NE(NiCastTo<CmdTvtMemberOutInform>(kLand[1].get()), nullptr);
    // The member-out message appears only when its command runs, and these commands were taken out
    // without running.
    EXPECT_TRUE(m_kLog.empty());

    // At sea they run inside the handler: the member-out text, the ring-off's countdown.
    pkStages->SetWorldType(eWorldSea);
    ASSERT_TRUE(Dispatch(25, 21, PayloadBuilder().U32(41).U32(6).Get()));
    ASSERT_TRUE(Dispatch(25, 62, PayloadBuilder().U32(1).U32(2).U32(3).Get()));
    ASSERT_TRUE(Dispatch(25, 70, PayloadBuilder().U8(1).U32(9000).Get()));
    EXPECT_EQ(Lane1(), 0u);
    EXPECT_EQ(m_kLog, (nettest::CallLog{"msg:PARTYMEMBEROUTMSG8"}));
    // The countdown is found by its registry name because the handler hands nothing back. Its mode
    // is the first byte of message 70, and the 9000 milliseconds read as 9 seconds.
    const auto* pkCountdown = NiCastTo<CAppBattleStartCountdown>(
        CAppTimeLimitObjectManager::GetInstance()->FindByName(CAppBattleStartCountdown::REGISTRY_NAME));
    ASSERT_NE(pkCountdown, nullptr);
    EXPECT_EQ(pkCountdown->GetMode(), 1);
    EXPECT_FLOAT_EQ(pkCountdown->GetRemainingTime(), 9.0f);

    // A finish with its skip byte set builds nothing; without it the flag goes with the object.
    pkStages->SetWorldType(eWorldLand);
    // The last byte is the skip byte. The message still counts as taken, so the empty lane is what
    // shows that it was skipped.
    ASSERT_TRUE(Dispatch(25, 3, PayloadBuilder().U32(40).U8(1).U8(1).Get()));
    EXPECT_EQ(Lane1(), 0u);
    // This command is left in the lane on purpose: it is the first of the four taken below, ahead
    // of the three posted at sea.
    ASSERT_TRUE(Dispatch(25, 3, PayloadBuilder().U32(40).U8(1).U8(0).Get()));
    // Starts, answers and counts always wait for lane 1.
    pkStages->SetWorldType(eWorldSea);
    ASSERT_TRUE(Dispatch(25, 15, PayloadBuilder().U32(40).U32(2).Get()));
    // The body is the opponent's id, the flag position as three floats, one more value and the
    // time in milliseconds.
    ASSERT_TRUE(Dispatch(25, 20,
                         PayloadBuilder()
                             .U32(40)
                             .U32(std::bit_cast<std::uint32_t>(10.0f))
                             .U32(std::bit_cast<std::uint32_t>(20.0f))
                             .U32(std::bit_cast<std::uint32_t>(5.0f))
                             .U32(1)
                             .U32(60000)
                             .Get()));
    ASSERT_TRUE(Dispatch(25, 71, PayloadBuilder().U32(5).U16(4).Get()));
    std::vector<std::unique_ptr<CAppCommandBase>> kQueued = TakeLane1();
    ASSERT_EQ(kQueued.size(), 4u);
    const auto* pkPose = NiCastTo<CmdWarFinishInform>(kQueued[0].get());
    ASSERT_NE(pkPose, nullptr);
    EXPECT_EQ(pkPose->GetObjectID(), 40u);
    EXPECT_TRUE(pkPose->GetWon());
    EXPECT_NE(NiCastTo<CmdWarPvpAskInform>(kQueued[1].get()), nullptr);
    const auto* pkStart = NiCastTo<CmdWarPvpStartInform>(kQueued[2].get());
    ASSERT_NE(pkStart, nullptr);
    EXPECT_EQ(pkStart->GetOpponentID(), 40u);
    EXPECT_EQ(pkStart->GetMilliseconds(), 60000u);
    EXPECT_FLOAT_EQ(pkStart->GetFlagPosition()[0], 10.0f);
    // No scene, so no ground: the flag keeps the received height.
    EXPECT_FLOAT_EQ(pkStart->GetFlagPosition()[2], 5.0f);
    EXPECT_NE(NiCastTo<CmdTvtCountLiveMemberInform>(kQueued[3].get()), nullptr);
    // A start at no finite place is refused.
    EXPECT_FALSE(Dispatch(25, 20, PayloadBuilder().U32(40).U32(0x7F800000).U32(0).U32(0).U32(1).U32(1).Get()));
}

TEST_F(WarProtocolTest, TeamMemberReportsKeepSixRecordsAndNeverReadPastThePayload)
{
    // Builds one 62-byte record: 4 bytes of head, 27 name units of 2 bytes each, then the 4-byte
    // id at 4 + 54 = 58. The id is 100 plus the index, so a record read from the wrong offset is
    // noticed.
    auto Entry = [](std::uint8_t ucIndex)
    {
        // A name filling its 27 UTF-16 units without a terminator, the object id at byte 58.
        PayloadBuilder kEntry;
        kEntry.U8(ucIndex).U8(1).U16(2);
        // The 27th unit wraps round to 'a' again. A reader that took it as part of the name would
        // return "...xyza" instead of the 26 letters expected below.
        for (int i = 0; i < 27; ++i)
            kEntry.U16('a' + i % 26);
        kEntry.U32(100u + ucIndex);
        return kEntry.Get();
    };
    ASSERT_EQ(Entry(0).size(), 62u);
    CAppPartySystem* pkParty = CAppPartySystem::GetInstance();
    // Empty, exactly full and past the limit. With 9 the payload really carries nine records, so
    // the message is valid and only the first six are kept.
    for (const std::uint8_t ucCount : {std::uint8_t(0), std::uint8_t(6), std::uint8_t(9)})
    {
        PayloadBuilder kMessage;
        kMessage.U32(9).U8(1).U8(ucCount);
        for (std::uint8_t i = 0; i < ucCount; ++i)
            kMessage.Append(Entry(i));
        ASSERT_TRUE(Dispatch(25, 58, kMessage.Get())) << int(ucCount);
        // The handler only posts a command; the opponent side is filled when that command runs, so
        // this has to come before the records are read.
        RunLane1();
        const CAppPartySystem::BattleSide& kSide = pkParty->GetOpponentSide();
        const std::int32_t iKept = ucCount < 6 ? ucCount : 6;
        EXPECT_EQ(kSide.m_iCount, iKept) << int(ucCount);
        EXPECT_EQ(kSide.m_iLiveCount, iKept) << int(ucCount);
        for (std::int32_t i = 0; i < iKept; ++i)
        {
            // The name stops at its field's last unit.
            EXPECT_EQ(kSide.m_akRecords[i].m_kName, "abcdefghijklmnopqrstuvwxyz") << i;
            EXPECT_EQ(kSide.m_akRecords[i].m_uiObjectID, 100u + i);
        }
    }
    // The count claims more records than the payload holds: refused, nothing posted.
    PayloadBuilder kShort;
    // Eight records would need 6 + 8 * 62 = 502 bytes, but only 130 are sent.
    kShort.U32(9).U8(1).U8(8).Append(Entry(0)).Append(Entry(1));
    EXPECT_FALSE(Dispatch(25, 58, kShort.Get()));
    EXPECT_EQ(Lane1(), 0u);
}

TEST_F(WarProtocolTest, EveryAnnouncementTakesExactAndLongBodiesAndRefusesShortOnes)
{
    // Each announcement's exact body; one byte less is refused without a command, extra bytes are ignored.
    struct Case
    {
        std::uint8_t ucSubtype;
        Bytes kBody;
    };
    const Case akCases[] = {
        {2, PayloadBuilder().U32(6001).Get()},
        {3, PayloadBuilder().U32(6001).U8(1).U8(0).Get()},
        {15, PayloadBuilder().U32(6001).U32(0).Get()},
        {20, PayloadBuilder().U32(6001).U32(0).U32(0).U32(0).U32(1).U32(5000).Get()},
        {21, PayloadBuilder().U32(6001).U32(0).Get()},
        {30, PayloadBuilder().U8(1).U32(5000).Get()},
        {55, PayloadBuilder().U32(6001).U32(0).Get()},
        {56, PayloadBuilder().U32(32).Text("a01_001", 7).U32(0).U32(0).U32(0).U32(0).U32(5000).U32(0).Get()},
        {58, PayloadBuilder().U32(32).U8(0).U8(1).Fill(62, 'm').Get()},
        {61, PayloadBuilder().U32(32).U32(0).Get()},
        {62, PayloadBuilder().U32(32).U32(6001).U32(4).Get()},
        {70, PayloadBuilder().U8(0).U32(0).Get()},
        {71, PayloadBuilder().U32(32).U16(3).Get()},
    };
    // On land these announcements all go to lane 1, where they can be counted. At sea some of them
    // would run inside the handler and leave the lane empty.
    CAppStageManager::GetInstance()->SetWorldType(eWorldLand);
    for (const Case& kCase : akCases)
    {
        // A copy is cut, because the exact body is still needed for the two dispatches that
        // follow.
        Bytes kShort = kCase.kBody;
        kShort.pop_back();
        EXPECT_FALSE(Dispatch(25, kCase.ucSubtype, kShort)) << int(kCase.ucSubtype);
        EXPECT_EQ(Lane1(), 0u) << int(kCase.ucSubtype);
        ASSERT_TRUE(Dispatch(25, kCase.ucSubtype, kCase.kBody)) << int(kCase.ucSubtype);
        Bytes kLong = kCase.kBody;
        kLong.insert(kLong.end(), 9, '\xFF');
        ASSERT_TRUE(Dispatch(25, kCase.ucSubtype, kLong)) << int(kCase.ucSubtype);
        // One command from the exact body and one from the long one. Taking them also leaves the
        // lane empty for the next case.
        EXPECT_EQ(TakeLane1().size(), 2u) << int(kCase.ucSubtype);
    }
    EXPECT_TRUE(m_kLog.empty());
}

TEST_F(WarProtocolTest, RequestsCarryTheChallengedAndTheRate)
{
    ASSERT_TRUE(m_pkLogin->ConnectLoginServer());
    // The requests go out over this connection and are read back at the other end, so the login
    // has to get this far before the first send.
    WaitState(2);
    CAppWarMsgProtocolManager* pkWar = CAppWarMsgProtocolManager::Get();
    ASSERT_NE(pkWar, nullptr);
    // The rate goes out as the raw bits of 0.25, not as a percentage; the scaling to percent
    // applies only to incoming notices.
    ASSERT_TRUE(pkWar->SendWarPvpRequest(3, 4, 0.25f));
    Expect(0, 25, 10, PayloadBuilder().U32(3).U32(4).U32(std::bit_cast<std::uint32_t>(0.25f)).Get());
    // In both answers the answer code comes before the ids, and the team answer carries one id
    // more than the duel's.
    ASSERT_TRUE(pkWar->SendWarPvpAnswer(0, 3, 4));
    Expect(0, 25, 13, PayloadBuilder().U32(0).U32(3).U32(4).Get());
    ASSERT_TRUE(pkWar->SendWarTvtAnswer(1, 5, 6, 7));
    Expect(0, 25, 53, PayloadBuilder().U32(1).U32(5).U32(6).U32(7).Get());
    ASSERT_TRUE(pkWar->SendSurrender());
    // A request without data still has a body of a single zero byte, as do the two team requests
    // below.
    Expect(0, 25, 25, {0});
    ASSERT_TRUE(pkWar->SendWarTvtCancel());
    Expect(0, 25, 59, {0});
    ASSERT_TRUE(pkWar->SendWarTvtSurrender());
    Expect(0, 25, 65, {0});
}
} // namespace
