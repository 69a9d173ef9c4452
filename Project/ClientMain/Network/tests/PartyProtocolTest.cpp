// The party family: invitations by party state, the refusing option's automatic answer, the party's list at its
// count edges, results and outcomes as messages, loot rolls, member states kept by the party system, and its
// sends against the scripted loopback peer.
#include <algorithm>

#include "AppGameAccessors.h"
#include "CAppCommandQueue.h"
#include "CAppDataRegistry.h"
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
    EXPECT_EQ(pkParty->FindMember(7002)->GetName(), "Dee");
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
        {18, 9999, {"PCREFUSE_RECORD_MSG2  "}},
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
    const auto Bits = [](float fX) { return std::bit_cast<std::uint32_t>(fX); };
    // Status: u32 id, f32 HP, f32 MP, map (7), position, land level, sea level, ready, buff count, buffs.
    ASSERT_TRUE(Dispatch(11, 150,
                         PayloadBuilder()
                             .U32(7001)
                             .U32(Bits(55.0f))
                             .U32(Bits(12.0f))
                             .Text("T_001", 7)
                             .U32(Bits(1.0f))
                             .U32(Bits(2.0f))
                             .U32(Bits(3.0f))
                             .U8(4)
                             .U8(5)
                             .U8(1)
                             .U8(2)
                             .U8(1)
                             .U16(300)
                             .U8(2)
                             .U16(301)
                             .Get()));
    const CAppPartyMember* pkCid = pkParty->FindMember(7001);
    ASSERT_NE(pkCid, nullptr);
    EXPECT_FLOAT_EQ(pkCid->GetHPRate(), 55.0f);
    EXPECT_FLOAT_EQ(pkCid->GetMPRate(), 12.0f);
    EXPECT_EQ(pkCid->GetLevel(0), 4);
    EXPECT_EQ(pkCid->GetLevel(1), 5);
    EXPECT_EQ(pkCid->GetLevelText(), "4");
    EXPECT_EQ(pkCid->GetMapCode(), "T_001");
    EXPECT_FLOAT_EQ(pkCid->GetPosition()[2], 3.0f);
    EXPECT_TRUE(pkCid->IsBattleReady());
    ASSERT_EQ(pkCid->GetBuffs().size(), 2u);
    EXPECT_EQ(pkCid->GetBuffs()[1].m_usIndex, 301);

    // HP rate exactly 0: the death text and no buff records left.
    m_kServices.m_kMessages.clear();
    ASSERT_TRUE(Dispatch(11, 151, PayloadBuilder().U32(7001).U32(Bits(0.0f)).Get()));
    EXPECT_EQ(m_kServices.m_kMessages, std::vector<std::string>{"DEATH_MSG2 Cid"});
    EXPECT_TRUE(pkCid->GetBuffs().empty());
    ASSERT_TRUE(Dispatch(11, 154, PayloadBuilder().U32(7001).U32(1).U8(33).Get()));
    EXPECT_EQ(pkCid->GetLevel(1), 33);
    EXPECT_FLOAT_EQ(pkCid->GetHPRate(), 100.0f);
    ASSERT_TRUE(Dispatch(11, 160, PayloadBuilder().U32(7001).U32(Bits(0.25f)).Get()));
    EXPECT_FLOAT_EQ(pkCid->GetMPRate(), 0.25f);
    ASSERT_TRUE(Dispatch(11, 159, PayloadBuilder().U32(7001).Name("Cyd").Get()));
    EXPECT_EQ(pkCid->GetName(), "Cyd");
    ASSERT_TRUE(Dispatch(11, 158, PayloadBuilder().U32(7001).U32(9).Get()));
    EXPECT_EQ(pkCid->GetClass(), 9);
    // The own consent: set by its inform (on the main queue's next turn), turned back by a refused ready result,
    // kept by an accepted one. A member's inform shows on the member.
    ASSERT_TRUE(Dispatch(11, 157, PayloadBuilder().U32(OWN).U8(1).Get()));
    ASSERT_TRUE(Dispatch(11, 157, PayloadBuilder().U32(7001).U8(0).Get()));
    EXPECT_FALSE(pkParty->GetBattleCheckBox());
    EXPECT_TRUE(pkCid->IsBattleReady());
    CAppCommandQueue::GetInstance()->Swap();
    CAppCommandQueue::GetInstance()->ExecuteLane0();
    EXPECT_TRUE(pkParty->GetBattleCheckBox());
    EXPECT_TRUE(pkParty->GetSeaCheckBox());
    EXPECT_FALSE(pkCid->IsBattleReady());
    ASSERT_TRUE(Dispatch(11, 141, PayloadBuilder().U32(0).Get()));
    EXPECT_TRUE(pkParty->GetBattleCheckBox());
    ASSERT_TRUE(Dispatch(11, 141, PayloadBuilder().U32(4).Get()));
    EXPECT_FALSE(pkParty->GetBattleCheckBox());
    EXPECT_FALSE(pkParty->GetSeaCheckBox());
    // The leader changes and the loot division is announced with the mode's text.
    m_kServices.m_kMessages.clear();
    ASSERT_TRUE(Dispatch(11, 105, PayloadBuilder().U32(7001).Get()));
    ASSERT_TRUE(Dispatch(11, 122, PayloadBuilder().U32(1).Get()));
    EXPECT_EQ(pkParty->GetLeaderID(), 7001);
    EXPECT_EQ(pkParty->GetLootMode(), 1);
    EXPECT_EQ(m_kServices.m_kMessages,
              (std::vector<std::string>{"TRUST_SUCCESSMSG1 Cyd", "ROOTINGMETHOD_MSG2 DIVISION_RANDOM"}));
    // A NaN rate or a cut update changes nothing.
    EXPECT_FALSE(Dispatch(11, 151, PayloadBuilder().U32(7001).U32(0x7FC00000).Get()));
    EXPECT_FALSE(Dispatch(11, 152, PayloadBuilder().U32(7001).Text("T_002", 7).Get()));
    EXPECT_EQ(pkCid->GetMapCode(), "T_001");
}

// One scripted conversation of the party family; each row leaves the state it states.
TEST_F(PartyProtocolTest, PartyMessagesLeaveTheirStates)
{
    CAppPartySystem* pkParty = CAppPartySystem::GetInstance();
    const auto OwnRecord = [](std::uint8_t ucReady)
    { return PayloadBuilder().U32(OWN).U8(0).Name("Me").Fill(4).U8(1).U8(0).Fill(2).U8(ucReady).Get(); };

    // 20 listing only the local player: no member, only the land consent changes.
    pkParty->SetBattleCheckBoxes(true);
    ASSERT_TRUE(Dispatch(11, 20, PartyList(1, OwnRecord(0))));
    EXPECT_FALSE(pkParty->HasMembers());
    EXPECT_FALSE(pkParty->GetLandCheckBox());

    // A second 20 replaces every member and announces nobody.
    ASSERT_TRUE(
        Dispatch(11, 20, PartyList(2, PayloadBuilder().Append(Member(7001, "Cid")).Append(Member(7002, "Dee")).Get())));
    m_kServices.m_kMessages.clear();
    ASSERT_TRUE(Dispatch(11, 20, PartyList(1, Member(7003, "Eve"))));
    EXPECT_EQ(pkParty->GetMembers().size(), 1u);
    EXPECT_TRUE(pkParty->IsMember(7003));
    EXPECT_FALSE(pkParty->IsMember(7001));
    EXPECT_TRUE(m_kServices.m_kMessages.empty());

    // 122 mode 7: stored, its label is the "DIVISION" text alone.
    ASSERT_TRUE(Dispatch(11, 122, PayloadBuilder().U32(7).Get()));
    EXPECT_EQ(pkParty->GetLootMode(), 7);
    EXPECT_EQ(pkParty->GetLootLabel(), "DIVISION");

    // 21 twice for one id: the second replaces the first (one member).
    ASSERT_TRUE(Dispatch(11, 21, Member(7004, "Fay")));
    ASSERT_TRUE(Dispatch(11, 21, Member(7004, "Fay")));
    EXPECT_EQ(pkParty->GetMembers().size(), 2u);

    // 110 then 111: the member logs off and back on under a new id, keeping its state.
    ASSERT_TRUE(Dispatch(11, 110, PayloadBuilder().U32(7004).Get()));
    EXPECT_TRUE(pkParty->FindMember(7004)->IsOffline());
    ASSERT_TRUE(Dispatch(11, 154, PayloadBuilder().U32(7004).U32(0).U8(21).Get()));
    ASSERT_TRUE(Dispatch(11, 111, PayloadBuilder().Name("Fay").U32(8004).Get()));
    EXPECT_FALSE(pkParty->IsMember(7004));
    ASSERT_NE(pkParty->FindMember(8004), nullptr);
    EXPECT_FALSE(pkParty->FindMember(8004)->IsOffline());
    EXPECT_EQ(pkParty->FindMember(8004)->GetLevel(0), 21);
    EXPECT_EQ(pkParty->FindMember(8004)->GetMemberID(), 8004u);
    // A log-on re-keyed onto a present id replaces that member.
    ASSERT_TRUE(Dispatch(11, 111, PayloadBuilder().Name("Fay").U32(7003).Get()));
    EXPECT_EQ(pkParty->GetMembers().size(), 1u);
    EXPECT_EQ(pkParty->FindMember(7003)->GetName(), "Fay");

    // 11 code 18 with an absent object: the text with a blank.
    m_kServices.m_kMessages.clear();
    ASSERT_TRUE(Dispatch(11, 81, PayloadBuilder().U32(18).U32(9999).Get()));
    EXPECT_EQ(m_kServices.m_kMessages, std::vector<std::string>{"PCREFUSE_RECORD_MSG2  "});

    // Dismiss or change leader without a selection sends nothing.
    Connect();
    pkParty->SelectMember(-1);
    EXPECT_FALSE(pkParty->Dismiss());
    EXPECT_FALSE(pkParty->ChangeLeader());
    ExpectNothingMoreThan(0);

    // 134: the party ends.
    ASSERT_TRUE(Dispatch(11, 134, Bytes()));
    EXPECT_EQ(pkParty->GetPartyID(), -1);
    EXPECT_FALSE(pkParty->HasMembers());
}

TEST_F(PartyProtocolTest, RequestsGoOutByteExact)
{
    Connect();
    CAppPartySystem* pkParty = CAppPartySystem::GetInstance();
    ASSERT_TRUE(pkParty->Invite(BOB, 77, 1));
    Expect(SERVER, 11, 10, PayloadBuilder().U32(77).U32(BOB).U8(1).Get());
    ASSERT_TRUE(pkParty->AnswerMakeRequest(0, 5, 6, 1));
    Expect(SERVER, 11, 13, PayloadBuilder().U8(0).U32(5).U32(6).U8(1).Get());
    ASSERT_TRUE(pkParty->AnswerInvite(1, 7, 8));
    Expect(SERVER, 11, 63, PayloadBuilder().U8(1).U32(7).U32(8).Get());
    pkParty->SelectMember(7001);
    ASSERT_TRUE(pkParty->ChangeLeader());
    Expect(SERVER, 11, 100, PayloadBuilder().U32(7001).Get());
    ASSERT_TRUE(pkParty->RequestLootDivision(3));
    Expect(SERVER, 11, 120, PayloadBuilder().U32(3).Get());
    ASSERT_TRUE(pkParty->Disband());
    Expect(SERVER, 11, 130, {0});
    pkParty->SetBattleCheckBoxes(false);
    ASSERT_TRUE(pkParty->SendBattleReady());
    Expect(SERVER, 11, 140, {0});
    // A tick in the land check box writes its item: the consent sent next is the box's.
    CAppDataRegistry::GetInstance()->Find("DID_AVATAR_LANDPVPCHECKBOX")->SetBoolValue(true);
    EXPECT_TRUE(pkParty->GetBattleCheckBox());
    ASSERT_TRUE(pkParty->SendBattleReady());
    Expect(SERVER, 11, 140, {1});
    ExpectNothingMoreThan(1);
}

// Hostile payloads are dropped or bounded; nothing is read past them (ASan).
TEST_F(PartyProtocolTest, HostilePayloadsAreDroppedOrBounded)
{
    CAppPartySystem* pkParty = CAppPartySystem::GetInstance();
    const Bytes kThree =
        PayloadBuilder().Append(Member(7001, "Cid")).Append(Member(7002, "Dee")).Append(Member(7003, "Eve")).Get();
    EXPECT_FALSE(Dispatch(11, 20, PartyList(255, kThree)));
    EXPECT_FALSE(pkParty->HasMembers());
    ASSERT_TRUE(Dispatch(11, 20, PartyList(3, kThree)));
    // A buff for an unknown member changes nothing.
    ASSERT_TRUE(Dispatch(11, 153, PayloadBuilder().U32(9999).U8(1).U8(1).U16(5).Get()));
    EXPECT_EQ(pkParty->GetMembers().size(), 3u);
    // A name without its terminator fills its field and stops there.
    Bytes kOnline(54, 'A');
    const Bytes kID = PayloadBuilder().U32(8001).Get();
    kOnline.insert(kOnline.end(), kID.begin(), kID.end());
    ASSERT_TRUE(Dispatch(11, 111, kOnline));
    EXPECT_EQ(pkParty->GetMembers().size(), 3u);
    // A status whose buff count runs past the payload is dropped.
    const auto Bits = [](float fX) { return std::bit_cast<std::uint32_t>(fX); };
    const Bytes kStatus = PayloadBuilder()
                              .U32(7001)
                              .U32(Bits(1.0f))
                              .U32(Bits(1.0f))
                              .Text("T_001", 7)
                              .Fill(12)
                              .U8(1)
                              .U8(1)
                              .U8(0)
                              .U8(200)
                              .U8(1)
                              .U16(5)
                              .Get();
    EXPECT_FALSE(Dispatch(11, 150, kStatus));
    EXPECT_TRUE(pkParty->FindMember(7001)->GetMapCode().empty());
    EXPECT_FALSE(Dispatch(11, 156, PayloadBuilder().U32(7001).U16(1).Get()));
}
// Party battle line-ups: the leader's record in window slot 0 wherever it is listed, the others from slot 1 in
// list order, hidden slots past the count, never more than six records.
TEST_F(PartyProtocolTest, BattleLineUpsPutTheLeaderFirstAndStayWithinSixSlots)
{
    CAppPartySystem* pkParty = CAppPartySystem::GetInstance();
    ASSERT_TRUE(Dispatch(11, 20, PartyList(1, Member(7001, "Cid"))));
    CAppPartySystem::BattleRecord akRecords[7];
    for (std::uint32_t i = 0; i < 7; ++i)
    {
        akRecords[i].m_kName = "P" + std::to_string(i);
        akRecords[i].m_uiObjectID = 9000 + i;
    }
    const struct
    {
        std::int32_t m_iParty;
        std::int32_t m_iLeader;
        std::int32_t m_iCount;
        std::int32_t m_aiSlots[6];
    } akCases[] = {
        {55, 0, 3, {0, 1, 2, -1, -1, -1}},
        {55, 2, 3, {2, 0, 1, -1, -1, -1}},
        {55, 3, 7, {3, 0, 1, 2, 4, 5}},
        // The leader beyond the count: the records fill slots 1 to count, slot 0 stays empty.
        {55, 5, 3, {-1, 0, 1, 2, -1, -1}},
        {55, 9, 6, {-1, 0, 1, 2, 3, 4}},
        {77, 1, 2, {1, 0, -1, -1, -1, -1}},
    };
    for (const auto& kCase : akCases)
    {
        pkParty->SetBattleMembers(kCase.m_iParty, kCase.m_iLeader, kCase.m_iCount, akRecords);
        const CAppPartySystem::BattleSide& kSide =
            kCase.m_iParty == 55 ? pkParty->GetOwnSide() : pkParty->GetOpponentSide();
        EXPECT_EQ(kSide.m_iCount, std::min(kCase.m_iCount, 6));
        for (std::int32_t i = 0; i < 6; ++i)
            EXPECT_EQ(kSide.m_aiWindowSlots[i], kCase.m_aiSlots[i]) << kCase.m_iLeader << " " << i;
    }
    EXPECT_TRUE(pkParty->IsBattleViewShown());

    // The opposing side's objects count as opponents only while the battle runs.
    EXPECT_FALSE(pkParty->IsBattleOpponent(9001));
    pkParty->SetPartyBattle(true);
    EXPECT_TRUE(pkParty->IsBattleOpponent(9001));
    EXPECT_FALSE(pkParty->IsBattleOpponent(9002));

    // Duration 0 keeps the line-up view; a duration closes it once passed.
    CAppPartySystem::BattleArena kArena;
    kArena.m_fStartTime = 10.0f;
    pkParty->SetBattleRecord(kArena);
    pkParty->Update(1000.0f, 0.1f);
    EXPECT_TRUE(pkParty->IsBattleViewShown());
    kArena.m_fDuration = 5.0f;
    pkParty->SetBattleRecord(kArena);
    pkParty->Update(15.0f, 0.1f);
    EXPECT_TRUE(pkParty->IsBattleViewShown());
    pkParty->Update(15.5f, 0.1f);
    EXPECT_FALSE(pkParty->IsBattleViewShown());
    EXPECT_EQ(pkParty->GetBattleRecord().m_fDuration, 0.0f);

    pkParty->SetPartyBattle(false);
    EXPECT_FALSE(pkParty->IsInPartyBattle());
    EXPECT_EQ(pkParty->GetOpponentPartyID(), -1);
    EXPECT_EQ(pkParty->GetOpponentSide().m_iCount, 0);
    EXPECT_FLOAT_EQ(pkParty->GetBattleRecord().m_afCentre[0], 3.4028235e38f);
}
} // namespace partytest
