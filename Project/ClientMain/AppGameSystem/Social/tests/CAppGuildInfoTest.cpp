// The own guild's data: the guild grade as the guild window shows it with its member limit, the emblem's two
// selectors, and the state of a player without a guild.
#include "CAppGuildInfo.h"

#include <gtest/gtest.h>

namespace
{
class CAppGuildInfoTest : public ::testing::Test
{
protected:
    void TearDown() override { CAppGuildInfo::DestroyInstance(); }
};

TEST_F(CAppGuildInfoTest, GuildGradesShowTheirRankAndAllowTheirMembers)
{
    struct Case
    {
        std::int32_t iGrade;
        const char* pcShown;
        std::int32_t iMembers;
    };
    const Case akCases[] = {{0, "5", 40},  {1, "4", 60}, {2, "3", 80}, {3, "2", 100},
                            {4, "1", 120}, {5, " ", 0},  {7, " ", 0},  {-1, " ", 0}};
    CAppGuildInfo* pkInfo = CAppGuildInfo::GetInstance();
    for (const Case& kCase : akCases)
    {
        pkInfo->SetGuildGrade(kCase.iGrade);
        EXPECT_EQ(pkInfo->GetGuildGradeText(), kCase.pcShown) << kCase.iGrade;
        EXPECT_EQ(pkInfo->GetMaxMember(), kCase.iMembers) << kCase.iGrade;
    }
}

TEST_F(CAppGuildInfoTest, ClearLeavesThePlayerWithoutAGuild)
{
    CAppGuildInfo* pkInfo = CAppGuildInfo::GetInstance();
    EXPECT_FALSE(pkInfo->HasGuild());
    EXPECT_EQ(pkInfo->GetMyMemberID(), CAppGuildInfo::NO_MEMBER_ID);
    pkInfo->SetMyMemberID(77);
    pkInfo->SetGuildID(12);
    pkInfo->SetGuildName("Tide");
    pkInfo->SetMemberGrade(5);
    pkInfo->SetGuildGrade(2);
    pkInfo->SetEmblem(0x01230007u);
    EXPECT_EQ(pkInfo->GetEmblemFirst(), 7);
    EXPECT_EQ(pkInfo->GetEmblemSecond(), 0x0123);
    pkInfo->Clear();
    EXPECT_EQ(pkInfo->GetGuildID(), CAppGuildInfo::NO_GUILD);
    EXPECT_EQ(pkInfo->GetMemberGrade(), 6);
    EXPECT_EQ(pkInfo->GetGuildGrade(), 5);
    EXPECT_EQ(pkInfo->GetMaxMember(), 0);
    EXPECT_TRUE(pkInfo->GetGuildName().empty());
    EXPECT_EQ(pkInfo->GetEmblemFirst(), 255);
    EXPECT_EQ(pkInfo->GetEmblemSecond(), 0xFFFF);
    EXPECT_EQ(pkInfo->GetMyMemberID(), 77u);
}
} // namespace
