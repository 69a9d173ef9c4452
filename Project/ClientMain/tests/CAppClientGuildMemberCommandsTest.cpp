// The guild member window's, the applicant list's and the guild list's commands through the client's social link
// and the real guild systems: names registered when the guild window is made, rows past the member list's end
// asking for nothing at 0, 6 and 9 members, each operation's effect on the requests and windows, and the mail
// button through the client's guild world link and mail window.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CAppClientGuildWorldLinks.h"
#include "CAppClientNoteLinks.h"
#include "CAppClientSocialCommandLinks.h"
#include "CAppCommandManager.h"
#include "CAppDataRegistry.h"
#include "CAppGuildCandidateSystem.h"
#include "CAppGuildInfo.h"
#include "CAppGuildListSystem.h"
#include "CAppGuildMemberInfoSystem.h"
#include "CAppGuildSystem.h"
#include "CAppNoteSystemManager.h"
#include "CAppStringTable.h"
#include "CAppUIManager.h"
#include "GuildTestFakes.h"
#include "RegisterAllCommands.h"
#include "SocialCommandTarget.h"
#include "UIEditBox.h"
#include "UIForm.h"
#include "UIIDRegistry.h"

namespace
{
using namespace guildtest;

class CAppClientGuildMemberCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pkCommands = CAppCommandManager::Create();
        RegisterAllCommands();
        CAppDataRegistry::GetInstance();
        std::string kSource;
        int iIndex = 1;
        for (const auto& [pcKey, pcText] :
             std::vector<std::pair<const char*, const char*>>{{"GUILD_LEADER", "Master"},
                                                              {"SECOND_GUILDMASTER", "Deputy"},
                                                              {"SPECIAL_GUILDMEMBER", "Special"},
                                                              {"ELITE_GUILDMEMBER", "Elite"},
                                                              {"BASIC_GUILDMEMBER", "Basic"}})
            kSource += std::to_string(iIndex++) + "\tNORMAL\t" + pcKey + "\t" + pcText + "\r\n";
        std::vector<std::uint8_t> kImage;
        ASSERT_TRUE(CAppStringTable::BuildFileImage(kSource.c_str(), kImage));
        ASSERT_TRUE(CAppStringTable::Get()->LoadFromMemory(kImage.data(), std::uint32_t(kImage.size())));
        CAppGuildRequests::Set(&m_kRequests);
        CAppGuildWorld::Set(&m_kWorld);
        CAppGuildWindows::Set(&m_kWindows);
        SocialCommandTarget::Set(&m_kLinks);
        CAppGuildSystem::GetInstance();
        CAppGuildInfo::GetInstance()->SetGuildID(71);
        CAppGuildInfo::GetInstance()->SetMemberGrade(5);
    }
    void TearDown() override
    {
        SocialCommandTarget::Set(nullptr);
        CAppGuildSystem::DestroyInstance();
        CAppGuildRequests::Set(nullptr);
        CAppGuildWorld::Set(nullptr);
        CAppGuildWindows::Set(nullptr);
        CAppDataRegistry::DestroyInstance();
        CAppStringTable::DestroyInstance();
        CAppCommandManager::DestroyInstance();
    }
    // The registered command of the name, given the argument (none: null) and run; what it logged.
    CallLog Run(const char* pcName, const char* pcArgument = nullptr)
    {
        m_kLog.clear();
        CAppCommandBase* pkCommand = m_pkCommands->CreateCommand(pcName);
        EXPECT_NE(nullptr, pkCommand) << pcName;
        if (!pkCommand)
            return {};
        if (pcArgument)
            pkCommand->SetArgument(pcArgument);
        pkCommand->Execute();
        delete pkCommand;
        return m_kLog;
    }
    static CAppGuildMember Member(std::uint32_t uiID, std::int32_t iGrade, const char* pcName)
    {
        CAppGuildMember kMember;
        kMember.m_uiID = uiID;
        kMember.m_iGrade = iGrade;
        kMember.m_kName = pcName;
        kMember.m_ucOnline = 1;
        kMember.m_iSecondID = 3000 + std::int32_t(uiID);
        kMember.m_iObjectID = 4000 + std::int32_t(uiID);
        return kMember;
    }

    CAppCommandManager* m_pkCommands = nullptr;
    CallLog m_kLog;
    FakeRequests m_kRequests{m_kLog};
    FakeWorld m_kWorld{m_kLog};
    FakeWindows m_kWindows{m_kLog};
    CAppClientSocialCommandLinks m_kLinks;
};

TEST_F(CAppClientGuildMemberCommandsTest, AMemberRowAsksForThatMemberOnlyWhileTheListHoldsIt)
{
    CAppGuildMemberInfoSystem* pkMembers = CAppGuildMemberInfoSystem::GetInstance();
    for (const std::int32_t iCount : {0, 6, 9})
    {
        pkMembers->ClearMembers();
        for (std::int32_t i = 0; i < iCount; ++i)
            pkMembers->AddMember(Member(100 + std::uint32_t(i), 1, ("M" + std::to_string(i)).c_str()));
        ASSERT_EQ(iCount, pkMembers->GetMemberCount());
        // The first row, the last of six, the first past six, the last of nine (past the eight visible rows).
        for (const std::int32_t iRow : {0, 5, 6, 8})
        {
            const CallLog kExpected =
                iRow < iCount ? CallLog{"send:InfoText|" + std::to_string(100 + iRow)} : CallLog{};
            EXPECT_EQ(kExpected, Run("CID_SELECTGUILDMEMBER", std::to_string(iRow).c_str()))
                << iCount << " members, row " << iRow;
        }
        // Nothing is selected before the server answers: the actions on the selected member do nothing.
        EXPECT_TRUE(Run("CID_SENDGUILDMEMBERKICK").empty()) << iCount;
        EXPECT_TRUE(Run("CID_SENDGUILDWHISPER").empty()) << iCount;
    }
}

TEST_F(CAppClientGuildMemberCommandsTest, TheMemberWindowsActionsReachTheSelectedMember)
{
    CAppGuildMemberInfoSystem* pkMembers = CAppGuildMemberInfoSystem::GetInstance();
    pkMembers->AddMember(Member(7, 2, "Bo"));
    pkMembers->ShowMemberInfo(7, "hello"); // the server's answer selects the member

    EXPECT_TRUE(Run("CID_SELECTGUILDPCINFO_CURGRADE", "3").empty());
    EXPECT_EQ("Elite", pkMembers->GetChosenGrade());
    // The member's own grade opens nothing; another grade asks first and then sends it.
    EXPECT_TRUE(Run("CID_CHANGEGUILDMEMBERGRADE").empty());
    Run("CID_SELECTGUILDPCINFO_CURGRADE", "1");
    EXPECT_EQ("Deputy", pkMembers->GetChosenGrade());
    ASSERT_EQ(1u, Run("CID_CHANGEGUILDMEMBERGRADE").size());
    ASSERT_NE(nullptr, m_kWindows.LastBox());
    EXPECT_EQ(CAppGuildWindows::Links({{"CID_SENDCHANGEGUILDMEMBERGRADE", ""}}), m_kWindows.LastBox()->m_kLeft);
    EXPECT_EQ(CallLog{"send:MemberGrade|4|7"}, Run("CID_SENDCHANGEGUILDMEMBERGRADE"));
    // A row past the five grades keeps the choice.
    Run("CID_SELECTGUILDPCINFO_CURGRADE", "5");
    EXPECT_EQ("Deputy", pkMembers->GetChosenGrade());

    EXPECT_EQ(CallLog{"whisper|Bo"}, Run("CID_SENDGUILDWHISPER"));
    EXPECT_EQ(CallLog{"mail|Bo"}, Run("CID_SENDGUILDMEMBERMAIL"));
    EXPECT_EQ((CallLog{"send:PartyMake|3007|4007", "msg:PARTY_PARTYMAKE|Bo"}), Run("CID_SENDGUILDINVITEPARTY"));
    ASSERT_EQ(1u, Run("CID_GUILDMEMBERKICKMSG").size());
    EXPECT_EQ(CAppGuildWindows::Links({{"CID_SENDGUILDMEMBERKICK", ""}}), m_kWindows.LastBox()->m_kLeft);
    EXPECT_EQ(CallLog{"send:Kick|7"}, Run("CID_SENDGUILDMEMBERKICK"));
}

TEST_F(CAppClientGuildMemberCommandsTest, TheApplicantAndGuildListsAnswerTheirRows)
{
    CAppGuildCandidate kCandidate;
    kCandidate.m_uiID = 44;
    kCandidate.m_kName = "Cy";
    CAppGuildCandidateSystem::GetInstance()->AddCandidate(kCandidate);
    EXPECT_EQ(CallLog{"send:InfoText|44"}, Run("CID_GUILDSELECTCANDIDATELIST", "0"));
    EXPECT_TRUE(Run("CID_GUILDSELECTCANDIDATELIST", "1").empty());

    CAppGuildListEntry kGuild;
    kGuild.m_uiGuildID = 55;
    kGuild.m_kName = "Tide";
    CAppGuildListSystem::GetInstance()->AddGuildEntry(kGuild);
    EXPECT_EQ(CallLog{"send:GuildInfo|55"}, Run("CID_SELECTGUILDLIST", "0,DBCLICK"));
    EXPECT_TRUE(Run("CID_SELECTGUILDLIST", "-1").empty());
    EXPECT_TRUE(Run("CID_SHOWALLGUILDLIST").empty());

    EXPECT_EQ(CallLog{"send:GuildList"}, Run("CID_SENDREQUESTGUILDLIST"));
    CAppGuildListSystem::GetInstance()->MarkPageLoaded();
    EXPECT_TRUE(Run("CID_SENDREQUESTGUILDLIST").empty());

    // Shown, the window is placed at the top centre in the next update; hidden, it is not placed.
    m_kWindows.m_kForms[CAppGuildListSystem::FORM] = false;
    EXPECT_EQ(CallLog{"post-align:UID_GUILDLIST_VIEW,CENTER,TOP,0,10"}, Run("CID_TOGGLEGUILDLIST"));
    EXPECT_TRUE(m_kWindows.IsFormShown(CAppGuildListSystem::FORM));
    EXPECT_TRUE(Run("CID_TOGGLEGUILDLIST").empty());
    EXPECT_FALSE(m_kWindows.IsFormShown(CAppGuildListSystem::FORM));
}
TEST_F(CAppClientGuildMemberCommandsTest, TheMailButtonTogglesTheMailWindowAndAddressesItToTheMember)
{
    // The client's own world link and mail window on a mail form with its recipient box.
    CAppClientGuildWorldLinks kWorld;
    CAppGuildWorld::Set(&kWorld);
    NiRefPtr<UIForm> spMail = new UIForm;
    spMail->SetID(UIIDRegistry::GetInstance()->RegisterID("UID_MESSAGELIST_VIEW"));
    spMail->SetShow(false);
    NiRefPtr<UIEditBox> spName = new UIEditBox;
    spName->SetName("MAILUSERNAME");
    ASSERT_TRUE(spMail->AddChildNode(spName));
    ASSERT_TRUE(CAppUIManager::GetInstance()->AddForm(2, spMail));
    CAppClientNoteLinks::Create();

    CAppGuildMemberInfoSystem* pkMembers = CAppGuildMemberInfoSystem::GetInstance();
    pkMembers->AddMember(Member(7, 2, "Bo"));
    Run("CID_SENDGUILDMEMBERMAIL"); // no member selected yet: nothing opens
    EXPECT_FALSE(spMail->IsShow());
    pkMembers->ShowMemberInfo(7, "");
    Run("CID_SENDGUILDMEMBERMAIL");
    EXPECT_TRUE(spMail->IsShow());
    EXPECT_EQ(CAppNoteSystemManager::eTabSend, CAppNoteSystemManager::GetInstancePointer()->GetTab());
    EXPECT_STREQ("Bo", spName->GetText());
    // Open, the window closes (its send form cleared) and the member is still made the recipient.
    Run("CID_SENDGUILDMEMBERMAIL");
    EXPECT_FALSE(spMail->IsShow());
    EXPECT_STREQ("Bo", spName->GetText());

    CAppClientNoteLinks::Destroy();
    CAppGuildWorld::Set(&m_kWorld);
    CAppUIManager::DestroyInstance();
    UIIDRegistry::DestroyInstance();
}
} // namespace
