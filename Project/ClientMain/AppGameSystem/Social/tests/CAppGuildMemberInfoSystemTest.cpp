// The member list of the character data and the member info window: duplicates of online and offline members,
// the scroll range, the own record's and the master's records, grade order, the hand-over form and its checks,
// and member lists whose counts run past their payload.
#include "CAppGuildMemberInfoSystem.h"

#include "CAppGuildInfo.h"
#include "CAppScalarData.h"
#include "CAppStructData.h"
#include "GuildFixture.h"

namespace
{
using namespace guildtest;

// The two windows are addressed often below, so their form names get short aliases.
constexpr const char* INFO = CAppGuildMemberInfoSystem::INFO_FORM;
constexpr const char* MASTER = CAppGuildMemberInfoSystem::MASTER_FORM;

// Appends one 81-byte member record and returns the same payload for chaining. Land level 31, sea
// level 12 and group 7 are the same for all members.
Payload& AddMember(Payload& kPayload, std::uint32_t uiID, std::int32_t iGrade, const char* pcName,
                   std::uint8_t ucOnline)
{
    kPayload.U32(uiID).U32(static_cast<std::uint32_t>(iGrade)).Wide(pcName, 27).U8(31).U8(12).U32(1).U8(ucOnline);
    // Both whereabouts ids are derived from the member's id, 1000 and 2000 above it, so a mixed-up
    // field or member shows in the result: member 2 has 1002 and 2002.
    return kPayload.U32(1000 + uiID).U32(2000 + uiID).U32(7);
}

// Only the header, a status of 0 and the count; the caller has to add the records. A count that
// doesn't match them makes the list invalid, which one test does on purpose.
Payload MemberList(std::uint8_t ucCount)
{
    Payload kPayload;
    return kPayload.U32(0).U8(ucCount);
}

class CAppGuildMemberInfoSystemTest : public GuildFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, then the guild data and the two windows are prepared on top
        // of it.
        GuildFixture::SetUp();
        m_pkMembers = CAppGuildMemberInfoSystem::GetInstance();
        CAppGuildInfo* pkInfo = CAppGuildInfo::GetInstance();
        pkInfo->SetGuildID(71);
        // The player is the master here, which decides what the info window offers: the grade
        // combo box and expelling.
        pkInfo->SetMemberGrade(5);
        // Both forms are known to the fake windows but hidden, so the tests can tell whether a
        // call opens them.
        m_kWindows.m_kForms[INFO] = false;
        m_kWindows.m_kForms[MASTER] = false;
    }
    // A list of the master (the player, "Me", id 1) and an elite member ("Bo", id 2, online).
    void LoadTwo()
    {
        // The count must match the two AddMember calls below, or the whole list would be refused.
        Payload kList = MemberList(2);
        AddMember(kList, 1, 5, "Me", 1);
        AddMember(kList, 2, 2, "Bo", 1);
        // An ASSERT needs a function that returns void, and a failure ends only this helper; the
        // calling test goes on.
        ASSERT_TRUE(m_pkMembers->LoadMemberList(kList.Data(), kList.Size()));
    }

    CAppGuildMemberInfoSystem* m_pkMembers = nullptr;
};

TEST_F(CAppGuildMemberInfoSystemTest, AnOnlineMemberListedTwiceIsKeptOnceAnOfflineOneTwice)
{
    // Four records are sent and three are kept: the second "On" is dropped because that member is
    // online and already listed. Position 0 is therefore "On" and positions 1 and 2 are "Off".
    Payload kList = MemberList(4);
    AddMember(kList, 9, 1, "On", 1);
    AddMember(kList, 9, 1, "On", 1);
    AddMember(kList, 8, 0, "Off", 0);
    AddMember(kList, 8, 0, "Off", 0);
    ASSERT_TRUE(m_pkMembers->LoadMemberList(kList.Data(), kList.Size()));
    ASSERT_EQ(m_pkMembers->GetMemberCount(), 3);
    const CAppGuildMember* pkOn = m_pkMembers->GetMemberAt(0);
    EXPECT_EQ(pkOn->m_kName, "On");
    EXPECT_EQ(pkOn->m_ucLandLevel, 31);
    EXPECT_EQ(pkOn->m_ucSeaLevel, 12);
    EXPECT_EQ(pkOn->m_iSecondID, 1009);
    EXPECT_EQ(pkOn->m_iObjectID, 2009);
    EXPECT_EQ(pkOn->m_iGroup, 7);
    // Offline members have no whereabouts; the grade-0 member has no grade order, online state 1.
    EXPECT_EQ(m_pkMembers->GetMemberAt(1)->m_iSecondID, -1);
    const auto* pkList =
        static_cast<const CAppStructListData*>(CAppDataNameMap::GetInstance()->Find("DID_GUILDMEMBERLISTDATA"));
    // The list data is what the window shows. Both pointer and count are asserted first because
    // the entries are read by position right after.
    ASSERT_NE(pkList, nullptr);
    ASSERT_EQ(pkList->GetCount(), 3);
    // Member 0 of an entry is the sort value for the grade: grade 1 gives 5, while grade 0 gives
    // 0.
    const auto* pkOrder = static_cast<const CAppNumericData*>(pkList->GetAt(0)->GetMember(0));
    EXPECT_EQ(pkOrder->GetInt(), 5);
    EXPECT_EQ(static_cast<const CAppNumericData*>(pkList->GetAt(1)->GetMember(0))->GetInt(), 0);
    EXPECT_EQ(static_cast<const CAppNumericData*>(pkList->GetAt(1)->GetMember(6))->GetInt(), 1);
    // The shown online state is one above the payload's flag: online gives 2 and offline 1.
    EXPECT_EQ(static_cast<const CAppNumericData*>(pkList->GetAt(0)->GetMember(6))->GetInt(), 2);
}

TEST_F(CAppGuildMemberInfoSystemTest, TenMembersScrollFrom0To2)
{
    Payload kList = MemberList(10);
    for (std::uint32_t i = 0; i < 10; ++i)
        AddMember(kList, 10 + i, 1, "M", 0);
    ASSERT_TRUE(m_pkMembers->LoadMemberList(kList.Data(), kList.Size()));
    // The start values differ from the expected ones, so an untouched range would fail the checks.
    std::uint32_t uiMin = 1;
    std::uint32_t uiMax = 0;
    std::uint32_t uiStep = 0;
    CAppDataNameMap::GetInstance()->Find("DID_GUILDMEMBERDATARANGE")->GetRange(uiMin, uiMax, uiStep);
    EXPECT_EQ(uiMin, 0u);
    // Ten members less the eight visible rows leave 2 positions to scroll.
    EXPECT_EQ(static_cast<std::int32_t>(uiMax), 2);
    EXPECT_EQ(uiStep, 1u);
    // The ten members must go before the second list is loaded. The new one uses the same ids, and
    // offline members are not merged by id.
    m_pkMembers->ClearMembers();
    Payload kEight = MemberList(8);
    for (std::uint32_t i = 0; i < 8; ++i)
        AddMember(kEight, 10 + i, 1, "M", 0);
    ASSERT_TRUE(m_pkMembers->LoadMemberList(kEight.Data(), kEight.Size()));
    CAppDataNameMap::GetInstance()->Find("DID_GUILDMEMBERDATARANGE")->GetRange(uiMin, uiMax, uiStep);
    // Exactly eight members fill the window. The value is read as signed because a range below
    // zero is also accepted here, and unsigned it would look huge.
    EXPECT_LE(static_cast<std::int32_t>(uiMax), 0);
}

TEST_F(CAppGuildMemberInfoSystemTest, CountsRunningPastThePayloadTakeNothing)
{
    // The header announces three members but only two follow. Neither of the two complete records
    // may be kept, which the count of 0 below shows.
    Payload kList = MemberList(3);
    AddMember(kList, 1, 1, "A", 0);
    AddMember(kList, 2, 1, "B", 0);
    EXPECT_FALSE(m_pkMembers->LoadMemberList(kList.Data(), kList.Size()));
    // Four bytes hold the status but not the count after it, so the size must be checked before
    // the count is read.
    EXPECT_FALSE(m_pkMembers->LoadMemberList(kList.Data(), 4));
    EXPECT_EQ(m_pkMembers->GetMemberCount(), 0);
    // A name filling its whole field is read within it.
    Payload kFull = MemberList(1);
    // 27 letters fill the name field and leave no terminator, so reading must stop at the field's
    // end and not run into the level bytes behind it.
    AddMember(kFull, 3, 1, std::string(27, 'n').c_str(), 0);
    ASSERT_TRUE(m_pkMembers->LoadMemberList(kFull.Data(), kFull.Size()));
    EXPECT_EQ(m_pkMembers->GetMemberAt(0)->m_kName, std::string(27, 'n'));
}

TEST_F(CAppGuildMemberInfoSystemTest, TheOwnAndTheMastersRecordsAreTakenAndShown)
{
    LoadTwo();
    // Nothing in SetUp gives the player's member id; loading the list takes it from the player's
    // own record, and the master's name from the grade 5 record. Both are "Me" here.
    EXPECT_EQ(CAppGuildInfo::GetInstance()->GetOwnMemberID(), 1);
    EXPECT_EQ(CAppGuildInfo::GetInstance()->GetMasterName(), "Me");

    // The master looking at the own record: the grade text, no combo box, expelling disabled.
    m_pkMembers->ShowMemberInfo(1, "hello");
    EXPECT_TRUE(m_kWindows.IsFormShown(INFO));
    // The own grade is plain text, since the master can't change it from here; the way to give it
    // up is the hand-over form.
    EXPECT_EQ(m_kWindows.At(INFO, "UID_GUILDPCINFO_MEMBERGRADE").m_kText, "Master");
    EXPECT_TRUE(m_kWindows.At(INFO, "UID_GUILDPCINFO_MEMBERGRADE").m_bShown);
    EXPECT_FALSE(m_kWindows.At(INFO, "UID_GUILDGRADE_SELECT_COMBOBOX").m_bShown);
    EXPECT_FALSE(m_kWindows.At(INFO, "UID_GUILDMEMBER_FORCEDLEAVE_BT").m_bEnabled);
    EXPECT_TRUE(m_kWindows.At(INFO, "UID_SELFINTRODUCTION_EDIT_CALL_BT").m_bShown);
    EXPECT_EQ(m_kWindows.At(INFO, "UID_GUILDPCINFO_INFOTEXT").m_kText, "hello");

    // Another member: the combo box and an enabled expel button.
    m_pkMembers->ShowMemberInfo(2, "");
    // For another member the two controls trade places: the grade text hides and the combo box
    // appears, preset to that member's grade.
    EXPECT_FALSE(m_kWindows.At(INFO, "UID_GUILDPCINFO_MEMBERGRADE").m_bShown);
    EXPECT_TRUE(m_kWindows.At(INFO, "UID_GUILDGRADE_SELECT_COMBOBOX").m_bShown);
    EXPECT_TRUE(m_kWindows.At(INFO, "UID_GUILDMEMBER_FORCEDLEAVE_BT").m_bEnabled);
    EXPECT_FALSE(m_kWindows.At(INFO, "UID_SELFINTRODUCTION_EDIT_CALL_BT").m_bShown);
    EXPECT_EQ(m_pkMembers->GetChosenGrade(), "Elite");
    EXPECT_EQ(m_pkMembers->GetSelectedMemberID(), 2);
    // Removing the shown member forgets it.
    m_pkMembers->RemoveMember(2);
    // The selection falls back to -1, so an expel request sent afterwards has no target and must
    // not go out for the removed member.
    EXPECT_EQ(m_pkMembers->GetSelectedMemberID(), -1);
    m_pkMembers->SendMemberKick();
    EXPECT_FALSE(Logged("send:Kick|2"));
}

TEST_F(CAppGuildMemberInfoSystemTest, ChoosingTheMastersGradeOpensTheHandOverFormAndItsChecksHold)
{
    LoadTwo();
    m_pkMembers->ShowMemberInfo(2, "");
    // Another grade: the confirmation box, then the request with that grade.
    m_pkMembers->SetChosenGrade(1);
    m_pkMembers->ChangeMemberGrade();
    // The box only links its left button to the command that sends the change; nothing is sent
    // until that command runs, here called directly.
    EXPECT_EQ(m_kWindows.LastBox()->m_kLeft, (CAppGuildWindows::Links{{"CID_SENDCHANGEGUILDMEMBERGRADE", ""}}));
    m_pkMembers->SendMemberGrade();
    // The combo box lists the grades from the top, so position 1 is grade 4 and position 0 is the
    // master's grade 5. The request gives the grade first, then the member's id.
    EXPECT_TRUE(Logged("send:MemberGrade|4|2"));

    // The master's grade: the hand-over form, unchecked.
    const std::size_t uiBoxes = m_kWindows.m_kBoxes.size();
    m_pkMembers->SetChosenGrade(0);
    m_pkMembers->ChangeMemberGrade();
    EXPECT_EQ(m_kWindows.m_kBoxes.size(), uiBoxes);
    EXPECT_TRUE(m_kWindows.IsFormShown(MASTER));
    EXPECT_FALSE(m_kWindows.At(MASTER, "UID_GUILDMASTER_AGREEMENT_CBT").m_bChecked);

    // The right word without the agreement, the agreement with a wrong word: refused.
    m_kWindows.At(MASTER, "UID_GUILDMASTER_CHAGNE_EDITBOX").m_kText = "handover";
    m_kLog.clear();
    m_pkMembers->SendChangeMaster();
    // The whole log is compared, so this also proves that no request was sent along with the
    // message.
    EXPECT_EQ(m_kLog, CallLog{"msg:GUILDLEADERTRUST_ACCEPT_MSG1"});
    m_kWindows.At(MASTER, "UID_GUILDMASTER_AGREEMENT_CBT").m_bChecked = true;
    // One letter is missing, so a check that accepted the beginning of the word would fail here.
    m_kWindows.At(MASTER, "UID_GUILDMASTER_CHAGNE_EDITBOX").m_kText = "handove";
    m_kLog.clear();
    m_pkMembers->SendChangeMaster();
    EXPECT_EQ(m_kLog, CallLog{"msg:GUILDLEADERTRUST_ACCEPT_MSG1"});
    m_kWindows.At(MASTER, "UID_GUILDMASTER_CHAGNE_EDITBOX").m_kText = "handover";
    m_kLog.clear();
    m_pkMembers->SendChangeMaster();
    // With both conditions met, the message names the new master, the request carries the member's
    // id and the form closes.
    EXPECT_EQ(m_kLog, (CallLog{"msg:GUILDTRANSFERASKMSG|Bo", "send:Master|2"}));
    EXPECT_FALSE(m_kWindows.IsFormShown(MASTER));
}

TEST_F(CAppGuildMemberInfoSystemTest, EverydayActionsReachTheChatThePartyAndTheMail)
{
    LoadTwo();
    // The actions below take no argument and work on the member shown in the info window, so one
    // has to be shown first.
    m_pkMembers->ShowMemberInfo(2, "");
    m_kLog.clear();
    m_pkMembers->WhisperMember();
    m_pkMembers->MailMember();
    m_pkMembers->InviteMemberToParty();
    // Without a party the invitation founds one; with a party the same call invites into it.
    m_kWorld.m_bParty = true;
    m_pkMembers->InviteMemberToParty();
    // With refusal set, the third call leaves only the message and sends nothing.
    m_kWorld.m_bRefused = true;
    m_pkMembers->InviteMemberToParty();
    // The party requests carry the member's two whereabouts ids from the list, 1000 + 2 and 2000 +
    // 2, and not the member id.
    EXPECT_EQ(m_kLog, (CallLog{"whisper|Bo", "mail|Bo", "send:PartyMake|1002|2002", "msg:PARTY_PARTYMAKE|Bo",
                               "send:PartyInvite|1002|2002", "msg:PCREFUSE_RECORD_MSG1|Bo"}));
}
} // namespace
