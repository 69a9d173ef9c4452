// The party battle commands byte for byte at a loopback server: the request and the answer with its value, the
// cancel before and after the start countdown, the surrender texts, and what the announcements do to the party
// system's battle state and the messages.
#include <bit>

#include "BattleCommandFixture.h"
#include "CAppActorHeadInfo.h"
#include "CAppBattleStartCountdown.h"
#include "CAppDevDataControlManager.h"
#include "CAppFrameTimer.h"
#include "CAppMapInfoTable.h"
#include "CAppNameColorTable.h"
#include "CmdDuel.h"
#include "CmdPartyBattle.h"
#include "TestFolder.h"

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace
{
constexpr std::int32_t OWN_PARTY = 31;
constexpr std::int32_t OTHER_PARTY = 32;

class CmdPartyBattleTest : public BattleCommandFixture
{
protected:
    void SetUp() override
    {
        BattleCommandFixture::SetUp();
        Party()->OnPartyInfo(0, static_cast<std::int32_t>(AVATAR_ID), OWN_PARTY);
        TakeMessages();
    }
    void TearDown() override
    {
        // The battle's start reads the current map from the map table, whose items go with the registries.
        CAppMapInfoTable::DestroyInstance();
        BattleCommandFixture::TearDown();
    }
    static CAppPartySystem* Party() { return CAppPartySystem::GetInstance(); }
    static const CAppTimeLimitBaseObject* Countdown()
    {
        return CAppTimeLimitObjectManager::GetInstance()->FindByName(CAppBattleStartCountdown::REGISTRY_NAME);
    }
    // A battle against the other party that started now, with a countdown of the seconds.
    static void Start(std::uint32_t uiMilliseconds)
    {
        CmdWarTvtStartInform kStart;
        kStart.Set(OTHER_PARTY, "a01_001x", 1.0f, 2.0f, 3.0f, 0, uiMilliseconds, 0.5f);
        kStart.Execute();
    }
};

TEST_F(CmdPartyBattleTest, TheStartRecordsTheBattleAndItsCountdown)
{
    Start(10000);
    EXPECT_TRUE(Party()->IsInPartyBattle());
    EXPECT_EQ(Party()->GetOpponentPartyID(), OTHER_PARTY);
    // The map code keeps seven characters.
    EXPECT_EQ(Party()->GetBattleRecord().m_kMapCode, "a01_001");
    EXPECT_FLOAT_EQ(Party()->GetBattleRecord().m_fDuration, 10.0f);
    EXPECT_FLOAT_EQ(Party()->GetBattleRecord().m_afCentre[0], 1.0f);
    ASSERT_NE(Countdown(), nullptr);
    EXPECT_EQ(NiCastTo<CAppBattleStartCountdown>(Countdown())->GetMode(), 0);
    EXPECT_EQ(CAppBattleMsgBoxSystem::GetInstance()->GetStakeState(), 1);
    EXPECT_FLOAT_EQ(CAppBattleMsgBoxSystem::GetInstance()->GetStakeRate(), 0.005f);
}

TEST_F(CmdPartyBattleTest, ACancelGoesOutOnlyWhileTheCountdownRunsAndAlwaysHidesTheView)
{
    Start(10000);
    Party()->ShowBattleView(true);
    EXPECT_TRUE(Run<CmdWarTvtCancelRequest>("1"));
    Expect(SERVER, 25, 59, Bytes{0});
    EXPECT_FALSE(Party()->IsBattleViewShown());
    EXPECT_TRUE(TakeMessages().empty());

    // Once the countdown has run out: the battle has begun, nothing goes out, the view still hides.
    Start(2000);
    Party()->ShowBattleView(true);
    CAppFrameTimer::GetGlobal().Advance(2.5);
    // A full second of frames reports the rate to the developer panel, made for it.
    CAppDevDataControlManager::DestroyInstance();
    EXPECT_TRUE(Run<CmdWarTvtCancelRequest>("1"));
    EXPECT_EQ(TakeMessages(), (nettest::CallLog{"msg:PARTYBATTLESTART"}));
    EXPECT_FALSE(Party()->IsBattleViewShown());
    // Another number only hides the view; a null text is refused.
    Party()->ShowBattleView(true);
    EXPECT_TRUE(Run<CmdWarTvtCancelRequest>("0"));
    EXPECT_FALSE(Party()->IsBattleViewShown());
    EXPECT_FALSE(Run<CmdWarTvtCancelRequest>(nullptr));
    ExpectNothingBefore();
}

TEST_F(CmdPartyBattleTest, TheRequestAsksALivingPlayerAndTheAnswerHandsBackItsValue)
{
    Target(*Npc(901));
    Run<CmdWarTvtAskRequest>();
    EXPECT_EQ(TakeMessages(), (nettest::CallLog{"msg:BATTLENOTACCEPT"}));
    ExpectNothingBefore();
    const CAppUserActor* pkLeader = Player(902, 92, "Leader");
    Target(*pkLeader);
    CAppBattleMsgBoxSystem::GetInstance()->SetStakeChoice(1, 2);
    Run<CmdWarTvtAskRequest>();
    EXPECT_EQ(TakeMessages(), (nettest::CallLog{"msg:PARTY_BATTLEAPPLY_MSG17|Leader|1.0"}));
    Expect(SERVER, 25, 50, PayloadBuilder().U32(92).U32(902).U32(std::bit_cast<std::uint32_t>(0.01f)).Get());

    // The challenger token missing (empty fields are skipped) or naming no one: refused.
    for (const char* pcRefused : {static_cast<const char*>(nullptr), "0,5", "0,5,,", "0,5,903,0.0"})
        EXPECT_FALSE(Run<CmdWarTvtAnswerRequest>(pcRefused)) << (pcRefused ? pcRefused : "null");
    ExpectNothingBefore();
    // (25, 53) {answer, second id, object id, value}.
    EXPECT_TRUE(Run<CmdWarTvtAnswerRequest>("0,5,902,0.0"));
    Expect(SERVER, 25, 53, PayloadBuilder().U32(0).U32(92).U32(902).U32(5).Get());
    EXPECT_EQ(TakeMessages(), (nettest::CallLog{"msg:PARTY_BATTLEAPPLY_MSG7|Leader"}));
    EXPECT_EQ(CAppBattleMsgBoxSystem::GetInstance()->GetStakeState(), 0);
    EXPECT_TRUE(Run<CmdWarTvtAnswerRequest>("1,6,902,0.5"));
    Expect(SERVER, 25, 53, PayloadBuilder().U32(1).U32(92).U32(902).U32(6).Get());
    EXPECT_EQ(TakeMessages(), (nettest::CallLog{"msg:PARTY_BATTLEAPPLY_MSG14|Leader"}));
    // Accepting while dead refuses.
    m_pkAvatar->SetStateFlags(OBJ_STATE_DEAD);
    EXPECT_TRUE(Run<CmdWarTvtAnswerRequest>("0,7,902,0.5"));
    Expect(SERVER, 25, 53, PayloadBuilder().U32(1).U32(92).U32(902).U32(7).Get());
    EXPECT_EQ(TakeMessages(), (nettest::CallLog{"msg:BATTLENOTSTATE"}));
}

TEST_F(CmdPartyBattleTest, OnlyTheExactSurrenderTextSurrenders)
{
    EXPECT_FALSE(Run<CmdWarTvtSurrenderRequest>(nullptr));
    for (const char* pcNothing : {"Yes", "No", "YSE"})
        EXPECT_TRUE(Run<CmdWarTvtSurrenderRequest>(pcNothing)) << pcNothing;
    ExpectNothingBefore();
    EXPECT_TRUE(Run<CmdWarTvtSurrenderRequest>("Yse"));
    Expect(SERVER, 25, 65, Bytes{0});
}

TEST_F(CmdPartyBattleTest, TheFinishNamesTheSideAndAlwaysEndsTheBattle)
{
    struct Case
    {
        std::int32_t iPartyID;
        std::uint32_t uiKind;
        nettest::CallLog kShown;
        bool bBanner;
    };
    const Case akCases[] = {
        {OWN_PARTY, 0, {"msg:BATTLEWINNERPARTYMSG2"}, true},
        {OTHER_PARTY, 0, {"msg:BATTLELOSEPARTYMSG2"}, true},
        {OWN_PARTY, 1, {"msg:MYPARTYBOSSCANCEL"}, false},
        {OTHER_PARTY, 1, {"msg:DISTPARTYBOSSCANCEL"}, false},
        // Neither side's party: the battle only ends.
        {77, 0, {}, false},
        {-1, 1, {}, false},
    };
    for (const Case& kCase : akCases)
    {
        Start(10000);
        ASSERT_NE(Countdown(), nullptr);
        CmdTvtFinishInform kFinish;
        kFinish.Set(kCase.iPartyID, kCase.uiKind);
        kFinish.Execute();
        EXPECT_EQ(TakeMessages(), kCase.kShown) << kCase.iPartyID << " " << kCase.uiKind;
        EXPECT_EQ(CAppTimeLimitObjectManager::GetInstance()->FindByName("TimeLimitObjWinLoseUISystem") != nullptr,
                  kCase.bBanner);
        EXPECT_FALSE(Party()->IsInPartyBattle());
        EXPECT_EQ(Party()->GetOpponentPartyID(), -1);
        EXPECT_TRUE(Party()->GetBattleRecord().m_kMapCode.empty());
        // Only a cancel takes the countdown away.
        EXPECT_EQ(Countdown() == nullptr, kCase.uiKind == 1);
        CAppTimeLimitObjectManager::GetInstance()->Clear();
    }
}

TEST_F(CmdPartyBattleTest, AMemberLeavingIsToldByReason)
{
    Player(910, 91, "Mate");
    struct Case
    {
        std::uint32_t uiMemberID;
        std::uint32_t uiReason;
        const char* pcShown; // null: nothing
    };
    const Case akCases[] = {
        {910, 0, "msg:PARTYMEMBEROUTMSG1|Mate"},
        {911, 0, "msg:PARTYMEMBEROUTMSG2"},
        {910, 1, "msg:PARTYMEMBEROUTMSG3|Mate"},
        {911, 1, "msg:PARTYMEMBEROUTMSG4"},
        {910, 2, "msg:PARTYMEMBEROUTMSG5|Mate"},
        {911, 2, "msg:PARTYMEMBEROUTMSG9"},
        {910, 3, "msg:PARTYMEMBEROUTMSG7|Mate"},
        {911, 3, "msg:PARTYMEMBEROUTMSG8"},
        {910, 4, "msg:PARTYMEMBEROUTMSG6|Mate"},
        {911, 4, "msg:PARTYMEMBEROUTMSG6"},
        {910, 5, nullptr},
    };
    Start(10000);
    for (const Case& kCase : akCases)
    {
        CmdTvtMemberOutInform kOut;
        kOut.Set(OWN_PARTY, kCase.uiMemberID, kCase.uiReason);
        kOut.Execute();
        EXPECT_EQ(TakeMessages(), kCase.pcShown ? nettest::CallLog{kCase.pcShown} : nettest::CallLog{})
            << kCase.uiMemberID << " " << kCase.uiReason;
    }
}

TEST_F(CmdPartyBattleTest, LineUpsKeepSixRecordsOfTheBodyTheyWereGiven)
{
    // Records of 62 bytes: class, face, level, the UTF-16 name filling its field, the object id at 58.
    std::vector<char> kBody(9 * CmdWarTvtMemberInform::RECORD_SIZE, 0);
    for (std::uint32_t i = 0; i < 9; ++i)
    {
        char* pcRecord = kBody.data() + i * CmdWarTvtMemberInform::RECORD_SIZE;
        pcRecord[0] = 2;
        for (std::uint32_t u = 0; u < 27; ++u)
            pcRecord[4 + 2 * u] = 'A';
        const std::uint32_t uiID = 500 + i;
        std::memcpy(pcRecord + 58, &uiID, 4);
    }
    struct Case
    {
        std::uint32_t uiCount;
        std::uint32_t uiBytes;
        bool bTaken;
        std::int32_t iKept;
    };
    const Case akCases[] = {
        {0, 0, true, 0},
        {6, 6 * 62, true, 6},
        {9, 9 * 62, true, 6},
        // Six records claimed, five and a half given.
        {6, 6 * 62 - 31, false, 0},
    };
    for (const Case& kCase : akCases)
    {
        CmdWarTvtMemberInform kMembers;
        EXPECT_EQ(kMembers.Set(OTHER_PARTY, 0, kCase.uiCount, kBody.data(), kCase.uiBytes), kCase.bTaken)
            << kCase.uiCount;
        if (!kCase.bTaken)
            continue;
        kMembers.Execute();
        const CAppPartySystem::BattleSide& kSide = Party()->GetOpponentSide();
        EXPECT_EQ(kSide.m_iCount, kCase.iKept);
        EXPECT_EQ(kSide.m_iLiveCount, kCase.iKept);
        if (kCase.iKept > 0)
        {
            EXPECT_EQ(kSide.m_akRecords[5].m_kName, std::string(26, 'A'));
            EXPECT_EQ(kSide.m_akRecords[5].m_uiObjectID, 505u);
        }
    }
    CmdTvtCountLiveMemberInform kLive;
    kLive.Set(OTHER_PARTY, 2);
    kLive.Execute();
    EXPECT_EQ(Party()->GetOpponentSide().m_iLiveCount, 2);
}

TEST_F(CmdPartyBattleTest, NameColoursShowTheDuelOpponentAndReturnToTheAlignment)
{
    // Every name colour distinct: entry i is (i / 25.5, 0, 0).
    TestFolder kFolder;
    std::string kText;
    for (std::int32_t i = 0; i < CAppNameColorTable::COLOR_COUNT; ++i)
        kText += std::string("[") + CAppNameColorTable::GetSectionName(i) + "]\r\nRGB=" + std::to_string(i * 10) +
                 ",0,0\r\n";
    kFolder.WriteFile("ColorTable.ini", kText);
    CAppNameColorTable& kColors = CAppNameColorTable::GetInstance();
    kColors.Load(kFolder.Path("ColorTable.ini").c_str());
    const NiColorA kAligned = kColors.GetColor(CAppObjectBase::GetAlignmentColorIndex(0));
    CAppUserActor* pkRival = Player(920, 92, "Rival");
    pkRival->CreateHeadInfo();
    const auto NameColor = [pkRival] { return pkRival->GetHeadInfo()->GetNameColor(); };

    // The duel's start shows the opponent in colour 1; its end pose takes the alignment's colour back.
    CmdWarPvpStartInform kStart;
    kStart.Set(920, 0.0f, 0.0f, 0.0f, 0, 1000);
    kStart.Execute();
    EXPECT_EQ(NameColor(), kColors.GetColor(1));
    CmdWarFinishInform kEnd;
    kEnd.Set(920, false);
    kEnd.Execute();
    EXPECT_EQ(NameColor(), kAligned);

    // A party battle: the avatar leaving refreshes every registered member of the line-ups.
    Start(10000);
    std::vector<char> kRecord(CmdWarTvtMemberInform::RECORD_SIZE, 0);
    const std::uint32_t uiID = 920;
    std::memcpy(kRecord.data() + 58, &uiID, 4);
    CmdWarTvtMemberInform kMembers;
    ASSERT_TRUE(kMembers.Set(OTHER_PARTY, 0, 1, kRecord.data(), static_cast<std::uint32_t>(kRecord.size())));
    kMembers.Execute();
    EXPECT_EQ(NameColor(), kColors.GetColor(1)) << "the opposing line-up shows its names in colour 1";
    CmdTvtMemberOutInform kOut;
    kOut.Set(OWN_PARTY, AVATAR_ID, 0);
    kOut.Execute();
    EXPECT_EQ(NameColor(), kAligned);
    // The end of the battle does the same.
    pkRival->GetHeadInfo()->SetNameColor(kColors.GetColor(1));
    CmdTvtFinishInform kFinish;
    kFinish.Set(OTHER_PARTY, 0);
    kFinish.Execute();
    EXPECT_EQ(NameColor(), kAligned);
    kColors.Load(nullptr);
}
} // namespace
