// The guild-war family (80): the requests with their slots, the server-move answers written to the request-status
// and value slots, the notices, the records checked against their sizes and capacities before the guild-war
// system (a recording fake) gets them, and the forced join's debugger lines.
#include <string>
#include <vector>

#include "AppGameAccessors.h"
#include "CAppGuildWarMsgProtocolManager.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "LoginExchangeFixture.h"
#include "RecordingSocialServices.h"
#include "Win32Detail.h"

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace
{
// The debugger hook is a lambda without captures, so it cannot reach a fixture member; this
// function-local list gives it a place to write. The list outlives each test, which is why SetUp
// empties it.
std::vector<std::string>& DebugLines()
{
    static std::vector<std::string> s_kLines;
    return s_kLines;
}

class GuildWarProtocolTest : public LoginExchangeFixture
{
protected:
    // The recording fake is installed before a test dispatches anything, and the debug lines are
    // emptied before the hook goes in, so a test counts only its own lines.
    void SetUp() override
    {
        LoginExchangeFixture::SetUp();
        CAppGuildWarServices::Set(&m_kWar);
        m_pkWar = CAppGuildWarMsgProtocolManager::Get();
        ASSERT_NE(m_pkWar, nullptr);
        DebugLines().clear();
        // The setter hands back the hook that was active before; it is kept so that TearDown can
        // put it back.
        m_pfnOldHook = detail::SetOutputDebugStringHook([](const char* pc) { DebugLines().emplace_back(pc); });
        LoadStrings({"FAILURE\tfailure", "BATTLE_SERVER_DEAD\tserver dead", "GW_IMPOSSIBLE\timpossible"});
    }
    // The hook and the service pointer outlive the test, while m_kWar is destroyed with the
    // fixture. Both are therefore reset here, before the base teardown and before the members go.
    void TearDown() override
    {
        detail::SetOutputDebugStringHook(m_pfnOldHook);
        CAppGuildWarServices::Set(nullptr);
        LoginExchangeFixture::TearDown();
    }
    // A failed ASSERT_TRUE in this helper returns only from the helper; the calling test records
    // the failure but runs on.
    static void EnterStage(std::int32_t iStageID)
    {
        CAppStageBase* pkStage = new CAppStageBase;
        pkStage->SetStageID(iStageID);
        ASSERT_TRUE(CAppStageManager::GetInstance()->SetStage(pkStage));
    }

    // The log must stay declared above m_kWar: members are initialised in declaration order, and
    // the fake is constructed with this log.
    nettest::CallLog m_kLog;
    nettest::RecordingGuildWarServices m_kWar{m_kLog};
    CAppGuildWarMsgProtocolManager* m_pkWar = nullptr;
    detail::OutputDebugStringHook m_pfnOldHook = nullptr;
};

TEST_F(GuildWarProtocolTest, RequestsCarryTheirRecordsAndMarkTheirSlots)
{
    ASSERT_TRUE(m_pkLogin->ConnectLoginServer());
    WaitState(2);
    // Three chosen members: the territory, the count, the ids, zeros, the guild id at 104.
    const std::uint32_t auiThree[] = {11, 22, 33};
    ASSERT_TRUE(m_pkWar->SendGuildWarReservation(2, auiThree, 900));
    // The record has room for 24 ids, 96 bytes. Three ids use 12, so 84 filler bytes follow, and 8
    // + 12 + 84 puts the guild id at 104.
    Expect(0, 80, 1, PayloadBuilder().U32(2).U32(3).U32(11).U32(22).U32(33).Fill(84).U32(900).Get());
    // Thirty chosen: 24 are sent.
    std::vector<std::uint32_t> kThirty;
    PayloadBuilder kExpected;
    kExpected.U32(1).U32(24);
    // The ids run from 100 to 129, but only 100 to 123 are expected. The count field must say 24
    // as well, not 30, and the guild id follows at once because no slot is left to pad.
    for (std::uint32_t i = 0; i < 30; ++i)
    {
        kThirty.push_back(100 + i);
        if (i < 24)
            kExpected.U32(100 + i);
    }
    ASSERT_TRUE(m_pkWar->SendGuildWarReservation(1, kThirty, 900));
    Expect(0, 80, 1, kExpected.U32(900).Get());

    // The server choice marks slot 3 as awaited; the war server request slot 0; the leave agreement slot 1.
    SetSharedState(3, 0);
    ASSERT_TRUE(m_pkWar->SendSelectServer(0x1234, 1));
    // The 3 on the left is the slot, the 3 on the right the awaited state. The slot was set to 0
    // beforehand, so the state can only come from the request.
    EXPECT_EQ(GetSharedState(3), 3);
    Expect(0, 80, 60, PayloadBuilder().U32(0x1234).U32(1).Get());
    ASSERT_TRUE(m_pkWar->SendRequestWarServer());
    EXPECT_EQ(GetSharedState(0), 3);
    Expect(0, 80, 5, {0});
    ASSERT_TRUE(m_pkWar->SendMoveServerReady());
    EXPECT_EQ(GetSharedState(1), 3);
    Expect(0, 80, 7, {0});
    ASSERT_TRUE(m_pkWar->SendRequestTerritoryList(3));
    // The caller gives only the first value; the 1 and the 10 are added by the manager.
    Expect(0, 80, 50, PayloadBuilder().U32(3).U32(1).U32(10).Get());
    ASSERT_TRUE(m_pkWar->SendGuildWarCancel(2, 900));
    Expect(0, 80, 3, PayloadBuilder().U32(2).U32(900).Get());
    ASSERT_TRUE(m_pkWar->SendChangeTaxRate(1, 15));
    Expect(0, 80, 52, PayloadBuilder().U32(1).U32(15).Get());
    ASSERT_TRUE(m_pkWar->SendDrawoutTax(1, 5000));
    Expect(0, 80, 56, PayloadBuilder().U32(1).U32(5000).Get());
}

TEST_F(GuildWarProtocolTest, ServerMoveAnswersFillTheSlots)
{
    SetSharedState(0, 3);
    ASSERT_TRUE(Dispatch(80, 6, PayloadBuilder().U32(0).U32(0x0100007F).U16(7001).U8(9).Get()));
    // Request states and values are separate sets of slots: value slot 3 takes the address here,
    // while state slot 3 belongs to the server choice.
    EXPECT_EQ(GetSharedValue(3), 0x0100007F);
    EXPECT_EQ(GetSharedValue(4), 7001);
    EXPECT_EQ(GetSharedValue(5), 9);
    EXPECT_EQ(GetSharedState(0), 0);
    // A short address answer leaves the slots as they were.
    SetSharedState(0, 3);
    // This payload is 10 bytes, one short of the 11 in the full answer above, as the last byte is
    // left out.
    EXPECT_FALSE(Dispatch(80, 6, PayloadBuilder().U32(0).U32(1).U16(2).Get()));
    EXPECT_EQ(GetSharedState(0), 3);

    struct Case
    {
        std::uint8_t ucSubtype;
        std::uint32_t uiResult;
        std::int32_t iSlot;
        std::int32_t iExpected;
    };
    // Subtype 61 reduces its result to 0 or 1, so 5 is stored as 1, while subtype 8 stores the
    // result itself, so 4 stays 4.
    const Case akCases[] = {{61, 5, 3, 1}, {61, 0, 3, 0}, {8, 0, 1, 0}, {8, 4, 1, 4}};
    for (const Case& kCase : akCases)
    {
        // Each slot starts as awaited (3), a value no case expects, so a handler that wrote
        // nothing would fail the comparison.
        SetSharedState(kCase.iSlot, 3);
        ASSERT_TRUE(Dispatch(80, kCase.ucSubtype, PayloadBuilder().U32(kCase.uiResult).Get()));
        EXPECT_EQ(GetSharedState(kCase.iSlot), kCase.iExpected) << int(kCase.ucSubtype) << " " << kCase.uiResult;
    }
}

TEST_F(GuildWarProtocolTest, NoticesActByCodeAndPlace)
{
    // Code 0 outside the port war and code 9 do nothing.
    ASSERT_TRUE(Dispatch(80, 100, PayloadBuilder().U32(0).Get()));
    ASSERT_TRUE(Dispatch(80, 100, PayloadBuilder().U32(9).Get()));
    EXPECT_TRUE(m_kLog.empty());
    EXPECT_TRUE(m_kBoxes.m_kShown.empty());
    EXPECT_TRUE(DebugLines().empty());
    // On the war field code 0 sends the player home.
    EnterStage(eStagePortWar);
    // The same payload did nothing before the stage change, so the stage alone decides here.
    ASSERT_TRUE(Dispatch(80, 100, PayloadBuilder().U32(0).Get()));
    EXPECT_EQ(m_kLog, (nettest::CallLog{"WarpHome"}));
    EXPECT_EQ(DebugLines().size(), 1u);
    // Code 8: the box, then the battle server's end.
    ASSERT_TRUE(Dispatch(80, 100, PayloadBuilder().U32(8).Get()));
    ASSERT_TRUE(Dispatch(80, 100, PayloadBuilder().U32(5).Get()));
    // The log is not cleared between the codes, so WarpHome is still in it. Code 5 adds a box but
    // no call to the war system.
    EXPECT_EQ(m_kLog, (nettest::CallLog{"WarpHome", "OnBattleServerDead"}));
    EXPECT_EQ(m_kBoxes.Texts(), (std::vector<std::string>{"server dead", "impossible"}));
    // Two bytes cannot hold the four-byte code, so the notice is refused.
    EXPECT_FALSE(Dispatch(80, 100, {1, 0}));
}

TEST_F(GuildWarProtocolTest, TheForcedJoinOnlyWritesItsDebuggerLine)
{
    ASSERT_TRUE(Dispatch(80, 21, PayloadBuilder().U32(0).Get()));
    ASSERT_TRUE(Dispatch(80, 21, PayloadBuilder().U32(1).Get()));
    ASSERT_TRUE(Dispatch(80, 21, PayloadBuilder().U32(2).Get()));
    ASSERT_EQ(DebugLines().size(), 3u);
    EXPECT_EQ(DebugLines()[0], "_res_i_join_guildwar_by_force_G_U::OK\n");
    EXPECT_EQ(DebugLines()[1], "_res_i_join_guildwar_by_force_G_U::WAIT\n");
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test; the rest of the line is left open.
    EXPECT_EQ(DebugLines()[2].rfind("_res_direct_join_guildwar_G_U ", 0), 0u);
    EXPECT_TRUE(m_kLog.empty());
    EXPECT_TRUE(m_kBoxes.m_kShown.empty());
}

TEST_F(GuildWarProtocolTest, RecordsReachTheWarSystemOnlyWhenTheyFit)
{
    struct Case
    {
        std::uint8_t ucSubtype;
        std::uint32_t uiSize;
        const char* pcOperation;
    };
    // Each row gives a subtype, the exact size of its record and the operation it must reach.
    const Case akCases[] = {{2, 12, "OnReservationResult"},
                            {4, 4, "OnReservationCancelResult"},
                            {12, 72, "OnInstanceServerReservateInfo"},
                            {14, 64, "OnTerritoryInfo"},
                            {16, 20, "OnWarPhaseSync"},
                            {17, 16, "OnWarPhase"},
                            {31, 48, "OnWarEntrance"},
                            {32, 16, "OnRebirth"},
                            {33, 12, "OnResurrect"},
                            {34, 8, "OnPointEffect"},
                            {35, 40, "PrintMessage_ObtainScoreBy"},
                            {36, 32, "CallChangePointOwnerShip"},
                            {37, 84, "CallDie"},
                            {39, 88, "OnWarGuilds"},
                            {40, 1636, "OnWarResult"},
                            {51, 568, "OnTerritoryList"},
                            {53, 12, "OnTaxRateChanged"},
                            {55, 64, "OnTaxInfo"},
                            {57, 12, "OnTaxDrawout"},
                            {59, 16, "OnTaxRates"},
                            {63, 8, "OnReservationState"},
                            {64, 20, "OnHomeServer"}};
    for (const Case& kCase : akCases)
    {
        m_kLog.clear();
        // One byte less than the record must be refused before the fake is called. The full record
        // of zeros then passes, since its counts and territory are 0 and stay within the limits
        // tested below.
        EXPECT_FALSE(Dispatch(80, kCase.ucSubtype, Bytes(kCase.uiSize - 1, 0))) << int(kCase.ucSubtype);
        EXPECT_TRUE(m_kLog.empty()) << int(kCase.ucSubtype);
        ASSERT_TRUE(Dispatch(80, kCase.ucSubtype, Bytes(kCase.uiSize, 0))) << int(kCase.ucSubtype);
        EXPECT_EQ(m_kLog, (nettest::CallLog{std::string(kCase.pcOperation) + "|" + std::to_string(kCase.uiSize)}));
    }
    // The system's answer is the handler's.
    m_kWar.m_bAnswer = false;
    // The payload has the full 8 bytes for subtype 63, so the refusal can only come from the
    // fake's answer.
    EXPECT_FALSE(Dispatch(80, 63, PayloadBuilder().U32(4).U16(0).U16(0).Get()));
}

TEST_F(GuildWarProtocolTest, CountsBeyondTheRecordsCapacityAreDropped)
{
    m_kLog.clear();
    // The territory list holds ten names.
    Bytes kList(568, 0);
    // The count is the last four bytes of the 568, lowest byte first; the other three stay 0.
    // Eleven is one past the limit, ten just reaches it.
    kList[564] = 11;
    EXPECT_FALSE(Dispatch(80, 51, kList));
    kList[564] = 10;
    EXPECT_TRUE(Dispatch(80, 51, kList));
    // Each side of the war result holds 24 members; the count sits behind the names and member values.
    for (std::uint32_t uiCountAt : {4u + 40 + 672 + 96, 820u + 40 + 672 + 96})
    {
        Bytes kResult(1636, 'A'); // names without terminators fill their fields
        // Both counts, at 812 and 1628, need all four bytes written: the 'A' filling would
        // otherwise remain in the upper bytes and make the count huge.
        for (std::uint32_t uiAt : {4u + 40 + 672 + 96, 820u + 40 + 672 + 96})
            kResult[uiAt] = 24, kResult[uiAt + 1] = kResult[uiAt + 2] = kResult[uiAt + 3] = 0;
        EXPECT_TRUE(Dispatch(80, 40, kResult));
        // Only one side is raised to 25 in each round while the other stays at 24, so each side's
        // check is proved separately.
        kResult[uiCountAt] = 25;
        EXPECT_FALSE(Dispatch(80, 40, kResult)) << uiCountAt;
    }
    // The list appears once and the result once per round, so none of the refused records reached
    // the system.
    EXPECT_EQ(m_kLog, (nettest::CallLog{"OnTerritoryList|568", "OnWarResult|1636", "OnWarResult|1636"}));
    // Tax answers for no territory (4 and above) change nothing.
    m_kLog.clear();
    // The record has its full 12 bytes and the handler still reports success; it just does not
    // pass the answer on to the war system.
    EXPECT_TRUE(Dispatch(80, 53, PayloadBuilder().U32(4).U32(0).U32(20).Get()));
    EXPECT_TRUE(Dispatch(80, 57, PayloadBuilder().U32(7).U32(0).U32(20).Get()));
    EXPECT_TRUE(m_kLog.empty());
}
} // namespace
