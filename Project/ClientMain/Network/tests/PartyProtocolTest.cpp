// The party family: invitations by party state, the refusing option's automatic answer, the party's list at its
// count edges, results and outcomes as messages, loot rolls, member states kept by the party system, and its
// sends against the scripted loopback peer.
#include "AppGameAccessors.h"
#include "CAppObjectRegistry.h"
#include "CAppUserActor.h"
#include "SocialProtocolFixture.h"

using nettest::Bytes;
using nettest::PayloadBuilder;

namespace partytest
{
constexpr std::uint32_t OWN = 2002;
constexpr std::uint32_t BOB = 6001;

Bytes Member(std::uint32_t uiID, const char* pcName)
{
    return PayloadBuilder().U32(uiID).U8(0).Name(pcName).Fill(4).U8(1).U8(0).Fill(2).U8(0).Get();
}

Bytes PartyList(std::uint8_t ucCount, const Bytes& kMembers)
{
    return PayloadBuilder().U32(0).U32(2).U32(55).U32(OWN).U8(ucCount).Append(kMembers).Get();
}

Bytes Request(std::uint32_t uiA, std::uint32_t uiB, const char* pcName, std::uint8_t ucFlag)
{
    return PayloadBuilder().U32(uiA).U32(uiB).Name(pcName).U8(ucFlag).U32(30000).U32(1).U32(2).U8(3).U8(4).Get();
}

class PartyProtocolTest : public SocialProtocolFixture
{
protected:
    void SetUp() override
    {
        SocialProtocolFixture::SetUp();
        SetAvatarObjectID(OWN);
        m_pkBob = new CAppUserActor(BOB);
        m_pkBob->SetName("Bob");
        CAppObjectRegistry::GetInstance()->Register(BOB, m_pkBob);
    }
    void TearDown() override
    {
        CAppObjectRegistry::GetInstance()->Unregister(BOB);
        delete m_pkBob;
        CAppObjectRegistry::DestroyInstance();
        SetAvatarObjectID(static_cast<std::uint32_t>(-1));
        SocialProtocolFixture::TearDown();
    }
    CAppUserActor* m_pkBob = nullptr;
};

TEST_F(PartyProtocolTest, AnInvitationMakesAPartyOrInvitesIntoTheOne)
{
    Connect();
    CAppPartySystem* pkParty = CAppPartySystem::GetInstance();
    ASSERT_TRUE(pkParty->Invite(BOB, 77, 0));
    Expect(SERVER, 11, 10, PayloadBuilder().U32(77).U32(BOB).U8(0).Get());
    EXPECT_EQ(m_kServices.m_kMessages, std::vector<std::string>{"PARTY_PARTYMAKE Bob"});

    // Inside a party: (11, 60) of 8 bytes, no message.
    ASSERT_TRUE(Dispatch(11, 20, PartyList(1, Member(7001, "Cid"))));
    m_kServices.m_kMessages.clear();
    ASSERT_TRUE(pkParty->Invite(BOB, 77, 0));
    Expect(SERVER, 11, 60, PayloadBuilder().U32(77).U32(BOB).Get());
    EXPECT_TRUE(m_kServices.m_kMessages.empty());
    // An unknown object is not invited.
    EXPECT_FALSE(pkParty->Invite(9999, 1, 0));
    ExpectNothingMoreThan(1);
}

TEST_F(PartyProtocolTest, TheRefusingOptionAnswersARequestAtOnce)
{
    Connect();
    // Off: the notice opens with the request, nothing is sent.
    ASSERT_TRUE(Dispatch(11, 11, Request(5, 6, "Ann", 1)));
    EXPECT_EQ(m_kServices.m_kCalls, std::vector<std::string>{"OpenRequestNotice 1 5 6 Ann"});
    ASSERT_TRUE(Dispatch(11, 62, PayloadBuilder().U32(0).Append(Request(7, 8, "Eve", 0)).Get()));
    EXPECT_EQ(m_kServices.m_kCalls.back(), "OpenRequestNotice 0 7 8 Eve");
    ExpectNothingMoreThan(1);

    // On: answered with 1, no notice.
    m_kServices.m_bPartyRefused = true;
    m_kServices.m_kCalls.clear();
    ASSERT_TRUE(Dispatch(11, 11, Request(5, 6, "Ann", 1)));
    Expect(SERVER, 11, 13, PayloadBuilder().U8(1).U32(5).U32(6).U8(1).Get());
    ASSERT_TRUE(Dispatch(11, 62, PayloadBuilder().U32(0).Append(Request(7, 8, "Eve", 0)).Get()));
    Expect(SERVER, 11, 63, PayloadBuilder().U8(1).U32(7).U32(8).Get());
    EXPECT_TRUE(m_kServices.m_kCalls.empty());
    // A request cut short is refused.
    const Bytes kRequest = Request(5, 6, "Ann", 1);
    EXPECT_FALSE(Dispatch(11, 11, Bytes(kRequest.begin(), kRequest.end() - 1)));
    ExpectNothingMoreThan(2);
}

TEST_F(PartyProtocolTest, ThePartyListIsCheckedAgainstItsPayload)
{
    CAppPartySystem* pkParty = CAppPartySystem::GetInstance();
    ASSERT_TRUE(Dispatch(11, 20, PartyList(0, {})));
    EXPECT_EQ(pkParty->GetPartyID(), 55);
    EXPECT_EQ(pkParty->GetLeaderID(), static_cast<std::int32_t>(OWN));
    EXPECT_EQ(pkParty->GetLootMode(), 2);
    EXPECT_FALSE(pkParty->HasMembers());
    EXPECT_TRUE(m_kServices.Called("OnJoinedParty"));

    // Counts past the payload (one record short, the largest count on one record): refused, nothing kept.
    const Bytes kTwo = PayloadBuilder().Append(Member(7001, "Cid")).Append(Member(7002, "Dee")).Get();
    for (const Bytes& kBad : {PartyList(3, kTwo), PartyList(255, Member(7001, "Cid")),
                              Bytes(kTwo.begin(), kTwo.begin() + 10)})
        EXPECT_FALSE(Dispatch(11, 20, kBad));
    EXPECT_FALSE(pkParty->HasMembers());
    ASSERT_TRUE(Dispatch(11, 20, PartyList(2, kTwo)));
    EXPECT_EQ(pkParty->GetMembers().size(), 2u);
    EXPECT_EQ(pkParty->FindMember(7002)->m_kName, "Dee");
}

TEST_F(PartyProtocolTest, ResultsAndOutcomesShowTheirMessages)
{
    const struct
    {
        std::uint32_t m_uiResult;
        std::uint32_t m_uiObject;
        std::vector<std::string> m_kShown;
    } akCases[] = {
        {0, 0, {}},
        {3, 9999, {"NOTEXISTENCE"}},
        {3, BOB, {}},
        {5, BOB, {"INVITE_ERRORMSG3 Bob"}},
        {5, 9999, {"ALREADY_JOINPARTY"}},
        {6, 0, {}},
        {11, 0, {"INVITE_ERRORMSG6"}},
        {12, 0, {"PMSG_NOPARTYBOSS"}},
        {17, 0, {}},
        {18, BOB, {"PCREFUSE_RECORD_MSG2 Bob"}},
        {23, 0, {"PARTY_CANT_DO_ANYTHING"}},
        {24, 0, {}},
    };
    for (const auto& kCase : akCases)
    {
        m_kServices.m_kMessages.clear();
        ASSERT_TRUE(Dispatch(11, 81, PayloadBuilder().U32(kCase.m_uiResult).U32(kCase.m_uiObject).Get()));
        EXPECT_EQ(m_kServices.m_kMessages, kCase.m_kShown) << kCase.m_uiResult << " " << kCase.m_uiObject;
    }
    // An accepted invitation names its outcome; with a name (15) or without one (14 with result 0).
    m_kServices.m_kMessages.clear();
    ASSERT_TRUE(Dispatch(11, 14, PayloadBuilder().U32(0).U8(1).U32(0).U32(BOB).Get()));
    ASSERT_TRUE(Dispatch(11, 15, PayloadBuilder().U8(0).U32(0).U32(0).Name("Ann").Get()));
    ASSERT_TRUE(Dispatch(11, 65, PayloadBuilder().U8(7).U32(0).U32(0).Name("Ann").Get()));
    EXPECT_EQ(m_kServices.m_kMessages, (std::vector<std::string>{"INVITE_ERRORMSG2", "INVITE_SUCCESSMSG1 Ann"}));
    EXPECT_FALSE(Dispatch(11, 15, PayloadBuilder().U8(0).U32(0).U32(0).Get()));
}

TEST_F(PartyProtocolTest, LootRollsShowTheirEventsByKind)
{
    const auto Roll = [](const char* pcCode, std::uint32_t uiKind)
    { return PayloadBuilder().Text("Ann", 27).Text(pcCode, 10).U32(6).U32(uiKind).Get(); };
    const struct
    {
        const char* m_pcCode;
        std::uint32_t m_uiKind;
        const char* m_pcShown;
    } akCases[] = {
        {"it01", 0, "LOOT_DICE_BIDMSG Ann item:it01"}, {"", 0, "LOOT_DICE_BIDMSG Ann"},
        {"it01", 1, "LOOT_DICE_GIVEUPMSG Ann item:it01"}, {"it01", 2, "LOOT_DICE_RESULTMSG Ann 6 item:it01"},
        {"it01", 3, "LOOT_DICE_GAINMSG Ann item:it01"}, {"it01", 4, "LOOT_DICE_DESTROY"},
        {"it01", 5, nullptr},
    };
    for (const auto& kCase : akCases)
    {
        m_kServices.m_kMessages.clear();
        ASSERT_TRUE(Dispatch(11, 163, Roll(kCase.m_pcCode, kCase.m_uiKind)));
        EXPECT_EQ(m_kServices.m_kMessages,
                  kCase.m_pcShown ? std::vector<std::string>{kCase.m_pcShown} : std::vector<std::string>{})
            << kCase.m_uiKind;
    }
    ASSERT_TRUE(Dispatch(11, 161, Bytes(40, 1)));
    EXPECT_EQ(m_kServices.m_kCalls.back(), "OpenLootDice 40");
}

TEST_F(PartyProtocolTest, MemberStatesAreKeptByThePartySystem)
{
    CAppPartySystem* pkParty = CAppPartySystem::GetInstance();
    ASSERT_TRUE(Dispatch(11, 20, PartyList(1, Member(7001, "Cid"))));
    const auto Position = [](float fX) { return std::bit_cast<std::uint32_t>(fX); };
    ASSERT_TRUE(Dispatch(11, 150,
                         PayloadBuilder()
                             .U32(7001)
                             .U32(Position(55.0f))
                             .U32(12)
                             .Text("T_001", 7)
                             .U32(Position(1.0f))
                             .U32(Position(2.0f))
                             .U32(Position(3.0f))
                             .U8(4)
                             .U8(5)
                             .U8(1)
                             .U8(1)
                             .Fill(6, 9)
                             .Get()));
    const CAppPartySystem::Member* pkCid = pkParty->FindMember(7001);
    ASSERT_NE(pkCid, nullptr);
    EXPECT_FLOAT_EQ(pkCid->m_fHPRate, 55.0f);
    EXPECT_EQ(pkCid->m_uiLevel, 12u);
    EXPECT_EQ(pkCid->m_kMapCode, "T_001");
    EXPECT_FLOAT_EQ(pkCid->m_afPosition[2], 3.0f);
    EXPECT_EQ(pkCid->m_ucReady, 1);
    EXPECT_EQ(pkCid->m_kBuffs.size(), 6u);

    m_kServices.m_kMessages.clear();
    ASSERT_TRUE(Dispatch(11, 151, PayloadBuilder().U32(7001).U32(Position(0.0f)).Get()));
    EXPECT_EQ(m_kServices.m_kMessages, std::vector<std::string>{"DEATH_MSG2 Cid"});
    ASSERT_TRUE(Dispatch(11, 154, PayloadBuilder().U32(7001).U32(1).U8(33).Get()));
    EXPECT_EQ(pkCid->m_aucGauges[1], 33);
    EXPECT_FLOAT_EQ(pkCid->m_fHPRate, 100.0f);
    ASSERT_TRUE(Dispatch(11, 160, PayloadBuilder().U32(7001).U32(30).Get()));
    EXPECT_EQ(pkCid->m_uiLevel, 30u);
    // The own ready flag: set by its inform, flipped by a successful ready result.
    ASSERT_TRUE(Dispatch(11, 157, PayloadBuilder().U32(OWN).U8(1).Get()));
    EXPECT_TRUE(pkParty->GetPvpCheck());
    ASSERT_TRUE(Dispatch(11, 141, PayloadBuilder().U32(0).Get()));
    EXPECT_FALSE(pkParty->GetPvpCheck());
    ASSERT_TRUE(Dispatch(11, 141, PayloadBuilder().U32(4).Get()));
    EXPECT_FALSE(pkParty->GetPvpCheck());
    // The leader changes and the loot division is announced.
    m_kServices.m_kMessages.clear();
    ASSERT_TRUE(Dispatch(11, 105, PayloadBuilder().U32(7001).Get()));
    ASSERT_TRUE(Dispatch(11, 122, PayloadBuilder().U32(1).Get()));
    EXPECT_EQ(pkParty->GetLeaderID(), 7001);
    EXPECT_EQ(pkParty->GetLootMode(), 1);
    EXPECT_EQ(m_kServices.m_kMessages,
              (std::vector<std::string>{"TRUST_SUCCESSMSG2 Cid", "ROOTINGMETHOD_MSG2 DIVISION_RANDOM"}));
    // A NaN rate or a cut update changes nothing.
    EXPECT_FALSE(Dispatch(11, 151, PayloadBuilder().U32(7001).U32(0x7FC00000).Get()));
    EXPECT_FALSE(Dispatch(11, 152, PayloadBuilder().U32(7001).Text("T_002", 7).Get()));
    EXPECT_EQ(pkCid->m_kMapCode, "T_001");
}
} // namespace partytest
