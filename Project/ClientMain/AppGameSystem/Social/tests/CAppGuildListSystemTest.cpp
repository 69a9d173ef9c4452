// The list of all guilds and the applicants: pages asked for one by one on the more-pages flag, no second request
// once loaded, grade texts, the applicants' introduction and scroll range, and counts past the payload.
#include "CAppGuildListSystem.h"

#include "CAppGuildCandidateSystem.h"
#include "CAppScalarData.h"
#include "CAppStructData.h"
#include "GuildFixture.h"

namespace
{
using namespace guildtest;

// A page is an 8-byte header of status, more-pages flag and count, followed by 100 bytes for each
// guild. The count is taken from the vector and is right by itself; a page that is too short is
// made by passing a smaller size.
Payload Page(std::uint16_t usMore, std::vector<std::pair<std::uint32_t, std::int32_t>> kGuilds)
{
    Payload kPage;
    kPage.U32(0).U16(usMore).U16(static_cast<std::uint16_t>(kGuilds.size()));
    for (const auto& [uiID, iGrade] : kGuilds)
        kPage.U32(uiID).Wide("G" + std::to_string(uiID), 19).U32(static_cast<std::uint32_t>(iGrade)).Wide("Boss", 27);
    return kPage;
}

// The stated count and the number of records are separate arguments, so a list can claim more
// applicants than it holds. Ids run from 300, which makes the applicant at position 2 number 302.
Payload Candidates(std::uint8_t ucCount, std::uint8_t ucRecords)
{
    Payload kList;
    kList.U32(0).U8(ucCount);
    for (std::uint32_t i = 0; i < ucRecords; ++i)
        kList.U32(300 + i).Wide("C" + std::to_string(i), 27).U8(10).U8(11).U32(2);
    return kList;
}

using CAppGuildListSystemTest = GuildFixture;

TEST_F(CAppGuildListSystemTest, PagesAreAskedForOneByOneAndALoadedListIsNotAskedAgain)
{
    CAppGuildListSystem* pkList = CAppGuildListSystem::GetInstance();
    pkList->RequestGuildList();
    EXPECT_EQ(m_kLog, CallLog{"send:GuildList"});
    const Payload kPages[] = {Page(1, {{1, 1}, {2, 0}}), Page(1, {{3, 6}}), Page(0, {{4, 5}})};
    for (const Payload& kPage : kPages)
        ASSERT_TRUE(pkList->LoadGuildListPage(kPage.Data(), kPage.Size()));
    // One request opens the list, and each of the two pages with the more-pages flag set triggers
    // another. The last page has the flag at 0 and asks for nothing.
    EXPECT_EQ(Count("send:GuildList"), 3u);
    ASSERT_EQ(pkList->GetCount(), 4);
    for (std::int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(pkList->GetGuildEntryAt(i)->m_uiGuildID, static_cast<std::uint32_t>(i + 1));
    const auto* pkData =
        static_cast<const CAppStructListData*>(CAppDataNameMap::GetInstance()->Find("DID_GUILDLISTDATA"));
    // Listed guilds count their grades from 1, unlike the own guild's: grade 1 shows as 5 and
    // grade 5 as 1. The values 0 and 6 lie outside that range and also show as 5.
    const char* const apcGrades[] = {"5", "5", "5", "1"};
    for (std::uint32_t i = 0; i < 4; ++i)
        EXPECT_STREQ(static_cast<const CAppStringData*>(pkData->GetAt(i)->GetMember(1))->GetText(), apcGrades[i]);
    m_kLog.clear();
    pkList->RequestGuildList();
    pkList->RequestGuildList();
    EXPECT_TRUE(m_kLog.empty());
    // A page with a status, or a count past its end, changes nothing.
    Payload kRefused = Page(1, {{9, 1}});
    // The page is rebuilt with status 1 in place of its first four bytes; the rest stays valid, so
    // only the status can be the reason for the refusal.
    kRefused = Payload().U32(1).Bytes(std::vector<char>(kRefused.Get().begin() + 4, kRefused.Get().end()));
    EXPECT_FALSE(pkList->LoadGuildListPage(kRefused.Data(), kRefused.Size()));
    const Payload kShort = Page(0, {{9, 1}, {10, 1}});
    // Only the last byte is cut off. The first record is still complete, but it must not be taken
    // either, so the count stays at 4.
    EXPECT_FALSE(pkList->LoadGuildListPage(kShort.Data(), kShort.Size() - 1));
    EXPECT_EQ(pkList->GetCount(), 4);
    // Clearing makes the next opening ask again.
    pkList->ClearGuildList();
    pkList->RequestGuildList();
    EXPECT_EQ(m_kLog, CallLog{"send:GuildList"});
}

TEST_F(CAppGuildListSystemTest, RemovingTheShownApplicantClearsTheIntroductionAndFifteenScrollTo3)
{
    CAppGuildCandidateSystem* pkCandidates = CAppGuildCandidateSystem::GetInstance();
    const Payload kList = Candidates(15, 15);
    ASSERT_TRUE(pkCandidates->LoadCandidateList(kList.Data(), kList.Size()));
    ASSERT_EQ(pkCandidates->GetCount(), 15);
    // The three values start out wrong on purpose, so the checks pass only if GetRange writes
    // them.
    std::uint32_t uiMin = 1;
    std::uint32_t uiMax = 0;
    std::uint32_t uiStep = 0;
    CAppDataNameMap::GetInstance()->Find("DID_GUILDCANDIDATESCROLLRANGE")->GetRange(uiMin, uiMax, uiStep);
    EXPECT_EQ(uiMin, 0u);
    // 15 applicants with a highest position of 3 means that twelve are visible at once.
    EXPECT_EQ(uiMax, 3u);

    // The request goes by position in the list, the answer and the removal by id: position 2 is
    // applicant 302.
    pkCandidates->RequestCandidateInfo(2);
    EXPECT_TRUE(Logged("send:InfoText|302"));
    pkCandidates->SetCandidateInfo(302, "let me in");
    EXPECT_EQ(m_kWindows.At("UID_GUILD_VIEW", "UID_GUILDCANDIDATE_INIFO").m_kText, "let me in");
    // Removing 301 moves 302 up one position. The shown applicant is remembered by id, so the
    // introduction stays until 302 itself goes.
    pkCandidates->RemoveCandidate(301);
    EXPECT_EQ(pkCandidates->GetInfoID(), 302);
    pkCandidates->RemoveCandidate(302);
    EXPECT_EQ(pkCandidates->GetInfoID(), -1);
    EXPECT_EQ(m_kWindows.At("UID_GUILD_VIEW", "UID_GUILDCANDIDATE_INIFO").m_kText, "");
    EXPECT_EQ(pkCandidates->GetCount(), 13);

    // The list is asked for once until cleared; a count past the payload takes nothing.
    m_kLog.clear();
    pkCandidates->RequestCandidateList();
    EXPECT_TRUE(m_kLog.empty());
    const Payload kShort = Candidates(3, 2);
    EXPECT_FALSE(pkCandidates->LoadCandidateList(kShort.Data(), kShort.Size()));
    EXPECT_EQ(pkCandidates->GetCount(), 13);
    pkCandidates->ClearCandidates();
    // The second call comes before an answer has arrived and must stay silent, so asking alone
    // marks the list as requested.
    pkCandidates->RequestCandidateList();
    pkCandidates->RequestCandidateList();
    EXPECT_EQ(m_kLog, CallLog{"send:CandidateList"});
}
} // namespace
