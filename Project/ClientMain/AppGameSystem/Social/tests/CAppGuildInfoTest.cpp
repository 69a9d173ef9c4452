// The own guild's data: the grade table with its texts and limits, the reset state, the filtered received texts,
// and the guild record of the character data with every field at its offset.
#include "CAppGuildInfo.h"

#include "CAppGuildCandidateSystem.h"
#include "CAppScalarData.h"
#include "GuildFixture.h"

namespace
{
using namespace guildtest;

class CAppGuildInfoTest : public GuildFixture
{
protected:
    // A guild record of 458 bytes with every field set.
    static Payload Record(std::int32_t iNoGuild, std::int32_t iMemberGrade)
    {
        Payload kRecord;
        // The first value is a flag: 0 means the character has a guild, anything else used here
        // means none. Then come the guild's id, the player's member id and the name. Wide fields
        // take two bytes a character, so these are 12 + 38 = 50 bytes.
        kRecord.U32(static_cast<std::uint32_t>(iNoGuild)).U32(71).U32(501).Wide("Tide", 19);
        // In order: guild grade, member grade, the player's points and the guild's points, 16
        // bytes that bring the record to 66.
        kRecord.U32(2).U32(static_cast<std::uint32_t>(iMemberGrade)).U32(33).U32(900);
        // The notice takes 258 bytes, the introduction 130 and the emblem 4, which makes 458 in
        // all. The emblem has its index in the upper 16 bits and its tab at the bottom, so
        // 0x00070002 is tab 2, index 7.
        kRecord.Wide("meet at the docks", 129).Wide("we sail", 65).U32(0x00070002u);
        return kRecord;
    }
};

TEST_F(CAppGuildInfoTest, GradesShowTheirTextAndAllowTheirMembers)
{
    struct Case
    {
        std::int32_t iGrade;
        const char* pcText;
        std::int32_t iLimit;
    };
    // Grades run from 0 to 4 but are shown as 5 down to 1, and each grade adds 20 members to the
    // first one's 40. Values on either side of the range give a blank text and a limit of 0.
    const Case akCases[] = {{0, "5", 40},  {1, "4", 60}, {2, "3", 80}, {3, "2", 100},
                            {4, "1", 120}, {5, " ", 0},  {-1, " ", 0}, {6, " ", 0}};
    CAppGuildInfo* pkInfo = CAppGuildInfo::GetInstance();
    for (const Case& kCase : akCases)
    {
        pkInfo->SetGrade(kCase.iGrade);
        EXPECT_EQ(pkInfo->GetGradeText(), kCase.pcText) << kCase.iGrade;
        EXPECT_EQ(pkInfo->GetMaxMember(), kCase.iLimit) << kCase.iGrade;
        // The limit is also published as a named data item, which must follow each SetGrade. The
        // instance is tested for null first, so a missing map ends in the assertion below and not
        // in a crash.
        const auto* pkItem = static_cast<const CAppNumericData*>(
            CAppDataNameMap::GetInstancePointer() ? CAppDataNameMap::GetInstancePointer()->Find("DID_GUILDMAXMEMBER")
                                                  : nullptr);
        ASSERT_NE(pkItem, nullptr);
        EXPECT_EQ(pkItem->GetInt(), kCase.iLimit) << kCase.iGrade;
    }
    // A later limit overrides the table's.
    pkInfo->SetGrade(1);
    // Grade 1 alone would give 60, so 77 can only come from this call.
    pkInfo->SetMaxMember(77);
    EXPECT_EQ(pkInfo->GetMaxMember(), 77);

    // The guild and the member grade are set to something else first, so the checks below show
    // that Reset really changes them.
    pkInfo->SetGuildID(5);
    pkInfo->SetMemberGrade(3);
    pkInfo->Reset();
    EXPECT_FALSE(pkInfo->HasGuild());
    // A member grade of 6 lies outside the range from applicant (0) to master (5), so a player
    // without a guild matches neither.
    EXPECT_EQ(pkInfo->GetMemberGrade(), 6);
    EXPECT_EQ(pkInfo->GetGradeText(), " ");
    EXPECT_EQ(pkInfo->GetMaxMember(), 0);
    EXPECT_TRUE(pkInfo->GetEmblem().IsNone());
    EXPECT_EQ(pkInfo->GetEmblem().GetTab(), 255);
    EXPECT_EQ(pkInfo->GetEmblem().GetIndex(), -1);
}

TEST_F(CAppGuildInfoTest, TextsWithAForbiddenWordShowTheFilterText)
{
    CAppGuildInfo* pkInfo = CAppGuildInfo::GetInstance();
    pkInfo->SetNotice("meet at the docks");
    EXPECT_EQ(pkInfo->GetNotice(), "meet at the docks");
    // The word is found whatever its case, and the whole text is replaced, not just the word.
    pkInfo->SetNotice("a BadWord here");
    EXPECT_EQ(pkInfo->GetNotice(), "(filtered)");
    pkInfo->SetIntro("badword");
    EXPECT_EQ(pkInfo->GetIntro(), "(filtered)");
}

TEST_F(CAppGuildInfoTest, TheGuildRecordFillsEveryFieldAndAsksForTheApplicants)
{
    // This is set before loading because the emblem and the guild's name are expected to reach the
    // head and the avatar at the end of the test.
    m_kWorld.m_bActor = true;
    const Payload kRecord = Record(0, 4);
    // A changed field width in Record would shift every later offset; this check catches it before
    // the values are compared.
    ASSERT_EQ(kRecord.Size(), 458u);
    ASSERT_TRUE(m_pkGuild->LoadGuildRecord(kRecord.Data(), kRecord.Size(), false));
    const CAppGuildInfo* pkInfo = CAppGuildInfo::GetInstance();
    EXPECT_EQ(pkInfo->GetGuildID(), 71);
    EXPECT_EQ(pkInfo->GetOwnMemberID(), 501);
    EXPECT_EQ(pkInfo->GetGuildName(), "Tide");
    EXPECT_EQ(pkInfo->GetGrade(), 2);
    EXPECT_EQ(pkInfo->GetGradeText(), "3");
    // The record carries no member limit. The 80 comes from the grade table, 40 + 2 * 20.
    EXPECT_EQ(pkInfo->GetMaxMember(), 80);
    EXPECT_EQ(pkInfo->GetMemberGrade(), 4);
    EXPECT_EQ(pkInfo->GetMyPoint(), 33);
    EXPECT_EQ(pkInfo->GetPoint(), 900);
    EXPECT_EQ(pkInfo->GetNotice(), "meet at the docks");
    EXPECT_EQ(pkInfo->GetIntro(), "we sail");
    EXPECT_EQ(pkInfo->GetEmblem().GetTab(), 2);
    EXPECT_EQ(pkInfo->GetEmblem().GetIndex(), 7);
    EXPECT_TRUE(pkInfo->IsLoaded());
    EXPECT_EQ(Count("send:CandidateList"), 1u);
    EXPECT_TRUE(Logged("head-emblem|" + std::to_string(0x00070002u)));
    EXPECT_TRUE(Logged("avatar-guild|2|Tide|" + std::to_string(0x00070002u)));
}

TEST_F(CAppGuildInfoTest, AnApplicantGetsNoNoticeAndTheSendBlockOnlyAsksForApplicants)
{
    const Payload kApplicant = Record(0, 0);
    // Member grade 0 marks an applicant, for whom the notice in the record is dropped while the
    // introduction is kept.
    ASSERT_TRUE(m_pkGuild->LoadGuildRecord(kApplicant.Data(), kApplicant.Size(), false));
    EXPECT_EQ(CAppGuildInfo::GetInstance()->GetNotice(), "");
    EXPECT_EQ(CAppGuildInfo::GetInstance()->GetIntro(), "we sail");

    // Under the send-block flag the record changes nothing; the applicant list is asked for again.
    CAppGuildCandidateSystem::GetInstance()->ClearCandidates();
    // Clearing the applicants above makes their list count as not asked for; without that, the
    // request expected below would not go out a second time.
    m_kLog.clear();
    const Payload kOther = Record(0, 5);
    // The name differs from the record's "Tide", so it shows whether the blocked record was
    // written.
    CAppGuildInfo::GetInstance()->SetGuildName("Kept");
    ASSERT_TRUE(m_pkGuild->LoadGuildRecord(kOther.Data(), kOther.Size(), true));
    EXPECT_EQ(CAppGuildInfo::GetInstance()->GetGuildName(), "Kept");
    EXPECT_EQ(m_kLog, CallLog{"send:CandidateList"});

    // No guild: loaded, nothing else; a short record is refused whole.
    const Payload kNone = Record(1, 5);
    // A record with the flag set drops the guild loaded earlier in this test, yet counts as
    // loaded.
    ASSERT_TRUE(m_pkGuild->LoadGuildRecord(kNone.Data(), kNone.Size(), false));
    EXPECT_FALSE(CAppGuildInfo::GetInstance()->HasGuild());
    EXPECT_TRUE(CAppGuildInfo::GetInstance()->IsLoaded());
    // One byte less than the 458 is enough to refuse the record.
    EXPECT_FALSE(m_pkGuild->LoadGuildRecord(kOther.Data(), 457, false));
}

TEST_F(CAppGuildInfoTest, TheCreateResultTakesTheTableLimitAndTheUpgradeTheMessagesLimit)
{
    Payload kCreate;
    // The message ends with a member limit of 99. The expected 60 is the table's limit for grade
    // 1, so that last byte must not be used on creation.
    kCreate.U32(0).U32(71).Wide("Tide", 19).U32(1).Wide("Me", 27).U32(10).U8(99);
    m_pkGuild->OnCreateResult(kCreate.Data(), kCreate.Size());
    const CAppGuildInfo* pkInfo = CAppGuildInfo::GetInstance();
    EXPECT_EQ(pkInfo->GetGuildID(), 71);
    EXPECT_EQ(pkInfo->GetMasterName(), "Me");
    // The result itself makes the founder master; no member list has been loaded at this point.
    EXPECT_EQ(pkInfo->GetMemberGrade(), 5);
    EXPECT_EQ(pkInfo->GetMaxMember(), 60);
    EXPECT_TRUE(Logged("npc:GUILD_SUCCESSMAKEGUILD"));
}
} // namespace
