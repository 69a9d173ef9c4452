// The guild member window's, the applicant list's and the guild list's commands: registered only by their systems,
// after the start-up names and in the order the systems are made, and each reaching its operation on the social
// target with the row its argument chose.
#include "CmdGuildMember.h"
#include "CmdGuildWindow.h"
#include "SocialTargetStub.h"

#include "CAppCommandManager.h"
#include "CAppDataRegistry.h"
#include "CAppGuildCandidateSystem.h"
#include "CAppGuildListSystem.h"
#include "CAppGuildMemberInfoSystem.h"
#include "CAppGuildSystem.h"
#include "CAppStringTable.h"
#include "RegisterAllCommands.h"
#include "SocialCommandTarget.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace
{
const char* const s_apcMemberNames[] = {"CID_SELECTGUILDMEMBER",      "CID_SELECTGUILDPCINFO_CURGRADE",
                                        "CID_CHANGEGUILDMEMBERGRADE", "CID_SENDCHANGEGUILDMEMBERGRADE",
                                        "CID_SENDCHANGEGUILDMASTER",  "CID_SENDGUILDWHISPER",
                                        "CID_SENDGUILDMEMBERMAIL",    "CID_SENDGUILDINVITEPARTY",
                                        "CID_GUILDMEMBERKICKMSG",     "CID_SENDGUILDMEMBERKICK",
                                        "CID_CHANGEMYINFO",           "CID_SENDCHANGEMYINFO"};
const char* const s_apcListNames[] = {"CID_SENDREQUESTGUILDLIST", "CID_TOGGLEGUILDLIST", "CID_SELECTGUILDLIST",
                                      "CID_SHOWALLGUILDLIST"};

// Records each operation as "row <list> <row>" or "action <action>".
class RecordingSocial : public SocialTargetStub
{
public:
    void ToggleChatForm(ChatForm, bool) override { m_kCalls.push_back("chat form"); }
    void ToggleChatOptionWindow() override { m_kCalls.push_back("chat options"); }
    bool IsContextMenuOnTarget() override { return false; }
    void SelectGuildMemberRow(GuildMemberRows eList, std::int32_t iRow) override
    {
        m_kCalls.push_back("row " + std::to_string(int(eList)) + " " + std::to_string(iRow));
    }
    void RunGuildMemberAction(GuildMemberAction eAction) override
    {
        m_kCalls.push_back("action " + std::to_string(int(eAction)));
    }
    std::vector<std::string> m_kCalls;
};

class CmdGuildMemberTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pkManager = CAppCommandManager::Create();
        RegisterAllCommands();
        CAppDataRegistry::GetInstance();
        SocialCommandTarget::Set(&m_kSocial);
    }
    void TearDown() override
    {
        SocialCommandTarget::Set(nullptr);
        CAppGuildSystem::DestroyInstance();
        CAppDataRegistry::DestroyInstance();
        CAppStringTable::DestroyInstance();
        CAppCommandManager::DestroyInstance();
    }
    // The command of the name, given the argument (none: null) and run.
    std::vector<std::string> Run(const char* pcName, const char* pcArgument)
    {
        m_kSocial.m_kCalls.clear();
        std::unique_ptr<CAppCommandBase> spCommand(m_pkManager->CreateCommand(pcName));
        EXPECT_NE(nullptr, spCommand) << pcName;
        if (!spCommand)
            return {};
        if (pcArgument)
            spCommand->SetArgument(pcArgument);
        EXPECT_EQ(0, spCommand->Execute()) << pcName;
        return m_kSocial.m_kCalls;
    }

    CAppCommandManager* m_pkManager = nullptr;
    RecordingSocial m_kSocial;
};

TEST_F(CmdGuildMemberTest, TheNamesResolveOnlyOnceTheirSystemsAreMadeAndFollowTheStartUpNamesInCreationOrder)
{
    const std::int32_t iStartUp = std::int32_t(m_pkManager->GetPrototypeCount());
    for (const char* pcName : s_apcMemberNames)
        EXPECT_EQ(-1, m_pkManager->GetCommandID(pcName)) << pcName;
    EXPECT_EQ(-1, m_pkManager->GetCommandID("CID_GUILDSELECTCANDIDATELIST"));
    for (const char* pcName : s_apcListNames)
        EXPECT_EQ(-1, m_pkManager->GetCommandID(pcName)) << pcName;

    // The client makes the guild window, which makes the member list, the applicant list and the guild list.
    CAppGuildSystem::GetInstance();
    std::vector<const char*> kOrder(std::begin(s_apcMemberNames), std::end(s_apcMemberNames));
    kOrder.push_back("CID_GUILDSELECTCANDIDATELIST");
    kOrder.insert(kOrder.end(), std::begin(s_apcListNames), std::end(s_apcListNames));
    const std::int32_t iFirst = m_pkManager->GetCommandID(kOrder.front());
    EXPECT_GE(iFirst, iStartUp);
    for (std::size_t i = 0; i < kOrder.size(); ++i)
        EXPECT_EQ(iFirst + std::int32_t(i), m_pkManager->GetCommandID(kOrder[i])) << kOrder[i];

    // Each name makes its own class, the two of the member's own-text editor among them.
    std::unique_ptr<CAppCommandBase> spKick(m_pkManager->CreateCommand("CID_SENDGUILDMEMBERKICK"));
    EXPECT_TRUE(NiIsExactKindOf(CmdSendGuildMemberKick::ms_kTypeRecord, spKick.get()));
    std::unique_ptr<CAppCommandBase> spPick(m_pkManager->CreateCommand("CID_SELECTGUILDLIST"));
    EXPECT_TRUE(NiIsExactKindOf(CmdSelectGuildList::ms_kTypeRecord, spPick.get()));
    std::unique_ptr<CAppCommandBase> spMyInfo(m_pkManager->CreateCommand("CID_CHANGEMYINFO"));
    EXPECT_TRUE(NiIsExactKindOf(CmdChangeMyGuildInfo::ms_kTypeRecord, spMyInfo.get()));

    // Made again (a new session), the systems keep the ids the first making gave and add no name.
    const std::uint32_t uiCount = m_pkManager->GetPrototypeCount();
    CAppGuildSystem::DestroyInstance();
    CAppGuildSystem::GetInstance();
    EXPECT_EQ(uiCount, m_pkManager->GetPrototypeCount());
    EXPECT_EQ(iFirst, m_pkManager->GetCommandID(kOrder.front()));
}

TEST_F(CmdGuildMemberTest, EachCommandReachesItsOperationWithTheChosenRow)
{
    CAppGuildSystem::GetInstance();
    using Rows = SocialCommandTarget::GuildMemberRows;
    using Action = SocialCommandTarget::GuildMemberAction;
    const auto Row = [](Rows eList, std::int32_t iRow)
    { return std::vector<std::string>{"row " + std::to_string(int(eList)) + " " + std::to_string(iRow)}; };
    const auto Act = [](Action eAction) { return std::vector<std::string>{"action " + std::to_string(int(eAction))}; };
    struct Case
    {
        const char* pcName;
        const char* pcArgument;
        std::vector<std::string> kExpected;
    };
    const Case aCases[] = {
        {"CID_SELECTGUILDMEMBER", "5", Row(Rows::eMember, 5)},
        {"CID_SELECTGUILDMEMBER", "8,DBCLICK", Row(Rows::eMember, 8)},
        {"CID_SELECTGUILDMEMBER", "x", Row(Rows::eMember, -1)},
        {"CID_SELECTGUILDPCINFO_CURGRADE", "0", Row(Rows::eMemberGrade, 0)},
        {"CID_SELECTGUILDPCINFO_CURGRADE", "4", Row(Rows::eMemberGrade, 4)},
        {"CID_GUILDSELECTCANDIDATELIST", "11", Row(Rows::eCandidate, 11)},
        {"CID_SELECTGUILDLIST", "3,DBCLICK", Row(Rows::eGuild, 3)},
        // A cleared guild list selection asks for nothing.
        {"CID_SELECTGUILDLIST", "-1", {}},
        {"CID_SELECTGUILDLIST", "", {}},
        {"CID_CHANGEGUILDMEMBERGRADE", nullptr, Act(Action::eOpenGradeChange)},
        {"CID_SENDCHANGEGUILDMEMBERGRADE", nullptr, Act(Action::eSendGradeChange)},
        {"CID_SENDCHANGEGUILDMASTER", nullptr, Act(Action::eSendMasterChange)},
        {"CID_SENDGUILDWHISPER", nullptr, Act(Action::eWhisper)},
        {"CID_SENDGUILDMEMBERMAIL", nullptr, Act(Action::eMail)},
        {"CID_SENDGUILDINVITEPARTY", nullptr, Act(Action::eInviteToParty)},
        {"CID_GUILDMEMBERKICKMSG", nullptr, Act(Action::eOpenKickBox)},
        {"CID_SENDGUILDMEMBERKICK", nullptr, Act(Action::eSendKick)},
        // A box's link hands its argument text even to a command that takes none.
        {"CID_SENDGUILDMEMBERKICK", "7", Act(Action::eSendKick)},
        {"CID_SENDREQUESTGUILDLIST", nullptr, Act(Action::eRequestGuildList)},
        {"CID_TOGGLEGUILDLIST", nullptr, Act(Action::eToggleGuildList)},
        {"CID_SHOWALLGUILDLIST", nullptr, Act(Action::eShowAllGuilds)},
    };
    for (const Case& c : aCases)
        EXPECT_EQ(c.kExpected, Run(c.pcName, c.pcArgument)) << c.pcName << " " << (c.pcArgument ? c.pcArgument : "");

    // Without a target nothing is reached (and nothing breaks).
    SocialCommandTarget::Set(nullptr);
    EXPECT_TRUE(Run("CID_SELECTGUILDMEMBER", "2").empty());
    EXPECT_TRUE(Run("CID_TOGGLEGUILDLIST", nullptr).empty());
}
} // namespace
