// The guild family (27): the requests with their port-war guard and their text and name limits, the guild list's
// paging, the own guild's data as answers change it, the members and applicants, and the guild shown over other
// players. The guild systems are recording fakes; the requests go to a loopback server and are compared byte for
// byte.
#include <string>
#include <vector>

#include "CAppGuildInfo.h"
#include "CAppGuildMsgProtocolManager.h"
#include "CAppObjectRegistry.h"
#include "CAppStageBase.h"
#include "CAppStageManager.h"
#include "CAppUserActor.h"
#include "LoginExchangeFixture.h"
#include "RecordingSocialServices.h"

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace
{
constexpr std::uint32_t OWN_GUILD = 12;
constexpr std::uint32_t OWN_ID = 77;

Bytes Join(Bytes kA, const Bytes& kB)
{
    kA.insert(kA.end(), kB.begin(), kB.end());
    return kA;
}

// A guild summary record (108 bytes).
Bytes Summary(std::uint32_t uiGuild, std::uint32_t uiMemberGrade, const char* pcName, std::uint32_t uiGrade,
              const char* pcMaster, std::uint32_t uiPoints)
{
    return PayloadBuilder()
        .U32(uiGuild)
        .U32(uiMemberGrade)
        .Wide(pcName, 38)
        .U32(uiGrade)
        .Name(pcMaster)
        .U32(uiPoints)
        .Get();
}

// A member entry (81 bytes).
Bytes Member(std::uint32_t uiID, std::uint32_t uiGrade, const char* pcName, std::uint8_t ucOnline)
{
    return PayloadBuilder()
        .U32(uiID)
        .U32(uiGrade)
        .Name(pcName)
        .U8(30)
        .U8(12)
        .U32(2)
        .U8(ucOnline)
        .U32(101)
        .U32(102)
        .U32(103)
        .Get();
}

class GuildProtocolTest : public LoginExchangeFixture
{
protected:
    void SetUp() override
    {
        LoginExchangeFixture::SetUp();
        CAppChatGameServices::Set(&m_kMessages);
        CAppGuildServices::Set(&m_kGuild);
        m_pkGuild = CAppGuildMsgProtocolManager::Get();
        ASSERT_NE(m_pkGuild, nullptr);
        LoadStrings({"FAILURE\tfailure", "GW_NOTBREAKUP\tno breakup", "GW_NOTALTERATION\tno change",
                     "GW_NOTJOIN2\tno join", "GW_NOTWITHDRAWAL\tno leave", "GW_NOTINVITATION\tno invite",
                     "GW_NOTLEAVE\tno kick", "GW_NOTTRANSFER\tno transfer", "CHATTING_MSG_FILTERING\t(filtered)"});
        CAppGuildInfo* pkInfo = CAppGuildInfo::GetInstance();
        pkInfo->SetOwnMemberID(static_cast<std::int32_t>(OWN_ID));
    }
    void TearDown() override
    {
        CAppGuildServices::Set(nullptr);
        CAppChatGameServices::Set(nullptr);
        CAppGuildInfo::DestroyInstance();
        CAppObjectRegistry::DestroyInstance();
        LoginExchangeFixture::TearDown();
    }
    void Connect()
    {
        ASSERT_TRUE(m_pkLogin->ConnectLoginServer());
        WaitState(2);
    }
    void JoinOwnGuild()
    {
        CAppGuildInfo* pkInfo = CAppGuildInfo::GetInstance();
        pkInfo->SetGuildID(OWN_GUILD);
        pkInfo->SetGuildName("Tide");
        pkInfo->SetMemberGrade(5);
    }
    static void EnterStage(std::int32_t iStageID)
    {
        CAppStageBase* pkStage = new CAppStageBase;
        pkStage->SetStageID(iStageID);
        ASSERT_TRUE(CAppStageManager::GetInstance()->SetStage(pkStage));
    }
    // A request without a guard as the marker that nothing was sent before it.
    void ExpectNothingBefore(std::uint32_t uiMarker)
    {
        ASSERT_TRUE(m_pkGuild->SendRequestMemberInfoText(uiMarker));
        Expect(0, 27, 47, PayloadBuilder().U32(uiMarker).Get());
    }

    nettest::CallLog m_kLog;
    nettest::RecordingGameMessages m_kMessages{m_kLog};
    nettest::RecordingGuildServices m_kGuild{m_kLog};
    CAppGuildMsgProtocolManager* m_pkGuild = nullptr;
};

TEST_F(GuildProtocolTest, GuardedRequestsShowTheirBoxInThePortWarAndSendNothing)
{
    Connect();
    JoinOwnGuild();
    EnterStage(eStagePortWar);
    struct Guarded
    {
        const char* pcText;
        bool (*pfnSend)(CAppGuildMsgProtocolManager*);
    };
    const Guarded akGuarded[] = {
        {"no breakup", [](CAppGuildMsgProtocolManager* p) { return p->SendDissolveGuild(); }},
        {"no change", [](CAppGuildMsgProtocolManager* p) { return p->SendUpgradeGuild(3); }},
        {"no join", [](CAppGuildMsgProtocolManager* p) { return p->SendAnswerGuildCandidate(true, 5); }},
        {"no leave", [](CAppGuildMsgProtocolManager* p) { return p->SendLeaveGuild(); }},
        {"no invite", [](CAppGuildMsgProtocolManager* p) { return p->SendGuildInvite("Bob"); }},
        {"no kick", [](CAppGuildMsgProtocolManager* p) { return p->SendGuildMemberKick(5); }},
        {"no change", [](CAppGuildMsgProtocolManager* p) { return p->SendChangeGuildMemberGrade(3, 5); }},
        {"no transfer", [](CAppGuildMsgProtocolManager* p) { return p->SendChangeGuildMaster(5); }},
    };
    for (const Guarded& kCase : akGuarded)
    {
        m_kBoxes.m_kShown.clear();
        EXPECT_TRUE(kCase.pfnSend(m_pkGuild)) << kCase.pcText;
        ASSERT_EQ(m_kBoxes.m_kShown.size(), 1u) << kCase.pcText;
        EXPECT_EQ(m_kBoxes.m_kShown[0].m_kTitle, "failure");
        EXPECT_EQ(m_kBoxes.m_kShown[0].m_kText, kCase.pcText);
        EXPECT_TRUE(m_kBoxes.m_kShown[0].m_bModal);
    }
    // The unguarded requests still go out; nothing of the guarded ones went before them.
    ASSERT_TRUE(m_pkGuild->SendCancelGuildJoinAsk());
    Expect(0, 27, 35, PayloadBuilder().U32(OWN_ID).Get());
    ExpectNothingBefore(9);

    // Outside the port war the guarded requests are sent.
    EnterStage(eStageTown);
    m_kBoxes.m_kShown.clear();
    ASSERT_TRUE(m_pkGuild->SendDissolveGuild());
    Expect(0, 27, 3, PayloadBuilder().U32(OWN_GUILD).Get());
    ASSERT_TRUE(m_pkGuild->SendUpgradeGuild(3));
    Expect(0, 27, 12, PayloadBuilder().U32(OWN_GUILD).U8(3).Get());
    ASSERT_TRUE(m_pkGuild->SendChangeGuildMemberGrade(3, 5));
    Expect(0, 27, 51, PayloadBuilder().U32(5).U32(3).Get());
    EXPECT_TRUE(m_kBoxes.m_kShown.empty());
}

TEST_F(GuildProtocolTest, NamesAndTextsAreRefusedPastTheirLimits)
{
    Connect();
    JoinOwnGuild();
    // A guild name of 13 characters fills its 38-byte field; 14 is refused with its message.
    ASSERT_TRUE(m_pkGuild->SendCreateGuild("abcdefghijklm"));
    Expect(0, 27, 1, PayloadBuilder().Wide("abcdefghijklm", 38).Get());
    EXPECT_FALSE(m_pkGuild->SendCreateGuild("abcdefghijklmn"));
    EXPECT_FALSE(m_pkGuild->SendCreateGuild(""));
    EXPECT_FALSE(m_pkGuild->SendCreateGuild(nullptr));

    // An invited name of 26 characters is sent, 27 and an empty one are refused with their messages.
    const std::string k26(26, 'n');
    ASSERT_TRUE(m_pkGuild->SendGuildInvite(k26.c_str()));
    Expect(0, 27, 38, PayloadBuilder().Name(k26.c_str()).Get());
    EXPECT_FALSE(m_pkGuild->SendGuildInvite(std::string(27, 'n').c_str()));
    EXPECT_FALSE(m_pkGuild->SendGuildInvite(""));
    // An apostrophe travels as U+FEFE.
    ASSERT_TRUE(m_pkGuild->SendGuildInvite("O'Neil"));
    Bytes kName = PayloadBuilder().Name("O'Neil").Get();
    kName[2] = kName[3] = 0xFE;
    Expect(0, 27, 38, kName);

    // The notice: 128 characters are 262 bytes with the guild id and the terminator; 129 are refused.
    const std::string k128(128, 'x');
    ASSERT_TRUE(m_pkGuild->SendChangeGuildNotice(k128.c_str()));
    Expect(0, 27, 14, PayloadBuilder().U32(OWN_GUILD).Wide(k128.c_str(), 258).Get());
    EXPECT_FALSE(m_pkGuild->SendChangeGuildNotice(std::string(129, 'x').c_str()));
    EXPECT_FALSE(m_pkGuild->SendGuildJoinAsk(4, std::string(129, 'x').c_str()));
    EXPECT_FALSE(m_pkGuild->SendChangeMyInfoText(std::string(129, 'x').c_str()));
    EXPECT_FALSE(m_pkGuild->SendChangeGuildIntroduce(std::string(65, 'x').c_str()));
    ASSERT_TRUE(m_pkGuild->SendGuildJoinAsk(4, "hi"));
    Expect(0, 27, 22, PayloadBuilder().U32(4).Wide("hi", 6).Get());
    // The fixed fields: the own introduction 129 units, the guild's 65.
    ASSERT_TRUE(m_pkGuild->SendChangeMyInfoText("me"));
    Expect(0, 27, 49, PayloadBuilder().U32(OWN_ID).Wide("me", 258).Get());
    ASSERT_TRUE(m_pkGuild->SendChangeGuildIntroduce(std::string(64, 'i').c_str()));
    Expect(0, 27, 65, PayloadBuilder().U32(OWN_GUILD).Wide(std::string(64, 'i').c_str(), 130).Get());
    ExpectNothingBefore(1);

    EXPECT_EQ(m_kLog, (nettest::CallLog{"msg:GUILD_NAMELENGTH_MSG1", "msg:CHARCREATE_NAME_LENGTH_MSG",
                                        "msg:GUILD_INVITE_CHARNAME_MSG"}));
}

TEST_F(GuildProtocolTest, AnswersCarryThePendingAskAndTheRefusalMessage)
{
    Connect();
    // The transfer ask becomes the pending requester that the answer names.
    ASSERT_TRUE(Dispatch(27, 59, PayloadBuilder().U32(4242).Name("Ann").Get()));
    EXPECT_EQ(CAppGuildMsgProtocolManager::GetPendingTransferName(), "Ann");
    ASSERT_TRUE(m_pkGuild->SendAnswerGuildTransfer(true));
    Expect(0, 27, 60, PayloadBuilder().U32(4242).U8(1).Get());
    ASSERT_TRUE(Dispatch(27, 62, {1}));
    // A refused invitation shows its message with the guild's name before the answer goes.
    ASSERT_TRUE(m_pkGuild->SendAnswerGuildInvite(7, 8, 2, "Tide"));
    Expect(0, 27, 41, PayloadBuilder().U32(7).U32(8).U8(2).Get());
    ASSERT_TRUE(m_pkGuild->SendAnswerGuildInvite(7, 8, 0, "Tide"));
    Expect(0, 27, 41, PayloadBuilder().U32(7).U32(8).U8(0).Get());
    EXPECT_EQ(m_kLog, (nettest::CallLog{"ShowTransferAsk|Ann", "msg:GUILD_RECVREFUSEGUILDTRANSFER|Ann",
                                        "msg:JOINGUILD_FAIL_MSG2|Tide"}));
}

TEST_F(GuildProtocolTest, TheGuildListPagesOnAndRefusesCountsPastItsPayload)
{
    Connect();
    const Bytes kEntryA = PayloadBuilder().U32(1).Wide("Tide", 38).U32(2).Name("Ann").Get();
    // A name filling its whole field without a terminator is read within the field.
    const Bytes kEntryB = PayloadBuilder().U32(2).Wide("abcdefghijklmnopqrs", 38).U32(0).Name("Bob").Get();
    ASSERT_EQ(kEntryA.size(), 100u);
    ASSERT_TRUE(Dispatch(27, 6, Join(Join(PayloadBuilder().U32(0).U16(1).U16(2).Get(), kEntryA), kEntryB)));
    // More pages follow: the next one is asked for at once.
    Expect(0, 27, 5, {0});
    ASSERT_EQ(m_kGuild.m_kList.size(), 2u);
    EXPECT_EQ(m_kGuild.m_kList[0].m_kName, "Tide");
    EXPECT_EQ(m_kGuild.m_kList[0].m_iGrade, 2);
    EXPECT_EQ(m_kGuild.m_kList[0].m_kMaster, "Ann");
    EXPECT_EQ(m_kGuild.m_kList[1].m_kName, "abcdefghijklmnopqrs");
    EXPECT_EQ(m_kGuild.m_kList[1].m_kMaster, "Bob");

    // A count past the payload, a failed result and a short head add nothing; the last page asks no more.
    m_kGuild.m_kList.clear();
    EXPECT_FALSE(Dispatch(27, 6, Join(PayloadBuilder().U32(0).U16(1).U16(3).Get(), kEntryA)));
    EXPECT_FALSE(Dispatch(27, 6, Join(PayloadBuilder().U32(1).U16(1).U16(1).Get(), kEntryA)));
    EXPECT_FALSE(Dispatch(27, 6, PayloadBuilder().U32(0).U16(1).Get()));
    EXPECT_TRUE(m_kGuild.m_kList.empty());
    ASSERT_TRUE(Dispatch(27, 6, Join(PayloadBuilder().U32(0).U16(0).U16(1).Get(), kEntryA)));
    EXPECT_EQ(m_kGuild.m_kList.size(), 1u);
    ExpectNothingBefore(3);
}

TEST_F(GuildProtocolTest, AnAcceptedInvitationTakesTheGuildOnlyWithoutOne)
{
    const Bytes kAccepted = Join(PayloadBuilder().U8(0).U32(0).Get(), Summary(31, 1, "Reef", 3, "Cora", 900));
    // Already in a guild: nothing changes.
    JoinOwnGuild();
    ASSERT_TRUE(Dispatch(27, 43, kAccepted));
    EXPECT_EQ(CAppGuildInfo::GetInstance()->GetGuildID(), std::int32_t(OWN_GUILD));
    EXPECT_EQ(CAppGuildInfo::GetInstance()->GetGuildName(), "Tide");
    EXPECT_TRUE(m_kLog.empty());

    CAppGuildInfo::GetInstance()->Reset();
    ASSERT_TRUE(Dispatch(27, 43, kAccepted));
    CAppGuildInfo* pkInfo = CAppGuildInfo::GetInstance();
    EXPECT_EQ(pkInfo->GetGuildID(), 31);
    EXPECT_EQ(pkInfo->GetGuildName(), "Reef");
    EXPECT_EQ(pkInfo->GetMasterName(), "Cora");
    EXPECT_EQ(pkInfo->GetMemberGrade(), 1);
    EXPECT_EQ(pkInfo->GetGradeText(), "2");
    EXPECT_EQ(pkInfo->GetMaxMember(), 100);
    EXPECT_EQ(pkInfo->GetPoint(), 900);
    EXPECT_EQ(m_kLog, (nettest::CallLog{"msg:JOINGUILD_SUCCESS_MSG2|Reef", "RefreshGuildView", "RequestMemberList"}));

    // A refusal (1 or 2) only says so; a short summary is refused.
    m_kLog.clear();
    pkInfo->Reset();
    ASSERT_TRUE(Dispatch(27, 43, Join(PayloadBuilder().U8(2).U32(0).Get(), Summary(31, 1, "Reef", 3, "Cora", 0))));
    EXPECT_FALSE(pkInfo->HasGuild());
    EXPECT_FALSE(Dispatch(27, 43, PayloadBuilder().U8(0).U32(0).U32(31).Get()));
    EXPECT_EQ(m_kLog, (nettest::CallLog{"msg:JOINGUILD_FAIL_MSG2|Reef"}));
}

TEST_F(GuildProtocolTest, ExpellingThePlayerNamesTheGuildBeforeItsDataIsCleared)
{
    JoinOwnGuild();
    ASSERT_TRUE(Dispatch(27, 28, Member(501, 2, "Dan", 1)));
    ASSERT_NE(m_kGuild.FindMember(501), nullptr);
    EXPECT_EQ(m_kGuild.FindMember(501)->m_iSecondID, 101);
    m_kLog.clear();

    ASSERT_TRUE(Dispatch(27, 29, PayloadBuilder().U32(1).U32(OWN_ID).Get()));
    EXPECT_EQ(m_kLog, (nettest::CallLog{"HideGuildDisplay|77", "msg:CHAR_GUILD_PURGE_MSG3|Tide", "ClearMembers",
                                        "ClearCandidates", "RefreshGuildView"}));
    EXPECT_FALSE(CAppGuildInfo::GetInstance()->HasGuild());
    EXPECT_EQ(m_kGuild.FindMember(501), nullptr);
}

TEST_F(GuildProtocolTest, MembersLeaveJoinAndChangeByTheirIds)
{
    JoinOwnGuild();
    ASSERT_TRUE(Dispatch(27, 24, PayloadBuilder().U32(600).Name("Eve").U8(5).U8(6).U32(1).Get()));
    ASSERT_NE(m_kGuild.FindCandidate(600), nullptr);
    // The applicant becomes a member (offline: no whereabouts) and leaves the applicants.
    ASSERT_TRUE(Dispatch(27, 28, Member(600, 1, "Eve", 0)));
    EXPECT_EQ(m_kGuild.FindCandidate(600), nullptr);
    ASSERT_NE(m_kGuild.FindMember(600), nullptr);
    EXPECT_EQ(m_kGuild.FindMember(600)->m_iSecondID, -1);
    // Another member expelled: its message with its name, then it leaves the list.
    m_kLog.clear();
    m_kGuild.m_uiShownMember = 600;
    ASSERT_TRUE(Dispatch(27, 29, PayloadBuilder().U32(1).U32(600).Get()));
    EXPECT_EQ(m_kLog, (nettest::CallLog{"CloseMemberWindows", "msg:CHAR_GUILD_PURGE_MSG2|Eve", "RemoveMember|600",
                                        "HideGuildDisplay|600", "RemoveCandidate|600"}));
    // Unlisted ids: grade, class and value changes are refused.
    EXPECT_FALSE(Dispatch(27, 53, PayloadBuilder().U32(3).U32(600).Get()));
    EXPECT_FALSE(Dispatch(27, 156, PayloadBuilder().U32(600).U32(4).Get()));
    EXPECT_FALSE(Dispatch(27, 56, PayloadBuilder().U32(600).U32(0).U8(40).Get()));
    // The player's own member becoming master.
    ASSERT_TRUE(Dispatch(27, 28, Member(OWN_ID, 4, "Me", 1)));
    m_kLog.clear();
    LoadStrings({"GUILDLEADERTRUST_MSG5\t%s leads\t%s"});
    ASSERT_TRUE(Dispatch(27, 53, PayloadBuilder().U32(5).U32(OWN_ID).Get()));
    EXPECT_EQ(CAppGuildInfo::GetInstance()->GetMemberGrade(), 5);
    EXPECT_EQ(CAppGuildInfo::GetInstance()->GetMasterName(), "Me");
    EXPECT_EQ(m_kGuild.FindMember(OWN_ID)->m_iGrade, 5);
    ASSERT_FALSE(m_kBoxes.m_kShown.empty());
    EXPECT_EQ(m_kLog, (nettest::CallLog{"RefreshMemberList", "CloseMemberWindows", "RefreshGuildView"}));
    // A login of an unlisted member asks for the list and is refused; a listed one stores its whereabouts.
    m_kLog.clear();
    EXPECT_FALSE(Dispatch(27, 32, PayloadBuilder().U8(0).U8(1).U32(999).U32(1).U32(2).U32(3).Get()));
    ASSERT_TRUE(Dispatch(27, 32, PayloadBuilder().U8(0).U8(1).U32(OWN_ID).U32(1).U32(2).U32(3).Get()));
    EXPECT_EQ(m_kGuild.FindMember(OWN_ID)->m_iSecondID, 1);
    EXPECT_EQ(m_kGuild.FindMember(OWN_ID)->m_iObjectID, 2);
    EXPECT_EQ(m_kGuild.FindMember(OWN_ID)->m_iGroup, 3);
    EXPECT_EQ(m_kLog, (nettest::CallLog{"RequestMemberList", "RefreshMemberList"}));
}

TEST_F(GuildProtocolTest, ReceivedTextsAreFilteredAndKeptWithinTheirFields)
{
    JoinOwnGuild();
    ASSERT_TRUE(Dispatch(27, 16, PayloadBuilder().U32(0).Wide("meet at the docks", 36).Get()));
    EXPECT_EQ(CAppGuildInfo::GetInstance()->GetNotice(), "meet at the docks");
    ASSERT_TRUE(Dispatch(27, 16, PayloadBuilder().U32(0).Wide("you curse", 20).Get()));
    EXPECT_EQ(CAppGuildInfo::GetInstance()->GetNotice(), "(filtered)");
    // A text running to the payload's end without a terminator, and an odd last byte.
    Bytes kOpen = PayloadBuilder().U32(OWN_GUILD).Wide("abc", 6).Get();
    kOpen.push_back('z');
    ASSERT_TRUE(Dispatch(27, 67, kOpen));
    EXPECT_EQ(CAppGuildInfo::GetInstance()->GetIntro(), "abc");
    // Another guild's introduction change is not the own guild's.
    ASSERT_TRUE(Dispatch(27, 67, PayloadBuilder().U32(OWN_GUILD + 1).Wide("other", 12).Get()));
    EXPECT_EQ(CAppGuildInfo::GetInstance()->GetIntro(), "abc");
    // The emblem value's two selectors; the guild grade of the own guild only.
    ASSERT_TRUE(Dispatch(27, 19, PayloadBuilder().U32(0).U32(0).U32(0x00420009).Get()));
    EXPECT_EQ(CAppGuildInfo::GetInstance()->GetEmblem().GetTab(), 9);
    EXPECT_EQ(CAppGuildInfo::GetInstance()->GetEmblem().GetIndex(), 0x42);
    ASSERT_TRUE(Dispatch(27, 10, PayloadBuilder().U32(OWN_GUILD + 1).U32(4).Get()));
    EXPECT_EQ(CAppGuildInfo::GetInstance()->GetGradeText(), " ");
    ASSERT_TRUE(Dispatch(27, 10, PayloadBuilder().U32(OWN_GUILD).U32(4).Get()));
    EXPECT_EQ(CAppGuildInfo::GetInstance()->GetMaxMember(), 120);
}

TEST_F(GuildProtocolTest, ObjectGuildInfoWithoutAGuildShowsGradeFiveAndNoName)
{
    CAppUserActor* pkActor = new CAppUserActor(3001);
    CAppObjectRegistry::GetInstance()->Register(3001, pkActor);
    auto Info = [](std::uint32_t uiObject, const char* pcName, std::uint32_t uiGrade, std::uint32_t uiGuild)
    { return PayloadBuilder().U32(0).U32(uiObject).Wide(pcName, 38).U32(uiGrade).U32(uiGuild).U32(0x00030001).Get(); };
    ASSERT_TRUE(Dispatch(27, 68, Info(3001, "Tide", 2, OWN_GUILD)));
    EXPECT_EQ(pkActor->GetGuildName(), "Tide");
    EXPECT_EQ(pkActor->GetGuildID(), 2);
    ASSERT_TRUE(Dispatch(27, 68, Info(3001, "Tide", 2, 0)));
    EXPECT_EQ(pkActor->GetGuildName(), "");
    EXPECT_EQ(pkActor->GetGuildID(), 5);
    // No such object, or a short record: refused.
    EXPECT_FALSE(Dispatch(27, 68, Info(3002, "Tide", 2, OWN_GUILD)));
    EXPECT_FALSE(Dispatch(27, 68, PayloadBuilder().U32(0).U32(3001).Wide("Tide", 38).Get()));
    CAppObjectRegistry::GetInstance()->Unregister(3001);
    delete pkActor;
}

TEST_F(GuildProtocolTest, WithoutGuildSystemsTheirMessagesAreNotTaken)
{
    CAppGuildServices::Set(nullptr);
    EXPECT_FALSE(Dispatch(27, 4, PayloadBuilder().U32(0).Get()));
    EXPECT_FALSE(Dispatch(27, 29, PayloadBuilder().U32(1).U32(OWN_ID).Get()));
    // Subtypes that only register.
    for (std::uint8_t ucSubtype : {11, 15, 42, 52, 61, 66})
        EXPECT_TRUE(Dispatch(27, ucSubtype, {0})) << int(ucSubtype);
}
} // namespace
