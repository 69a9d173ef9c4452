// The guild window's commands through the client's social link into the real guild window system (its UI, world
// and requests faked): the input boxes' typed texts still reach their requests when the box's close link has closed
// the box before the send command runs; the invitation answer, the hand-over answer, the disband lock and the
// emblem choice reach the system and its requests.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CAppClientSocialCommandLinks.h"
#include "CAppDataRegistry.h"
#include "CAppGuildInfo.h"
#include "CAppGuildMemberGrade.h"
#include "CAppGuildSystem.h"
#include "CAppStringTable.h"
#include "CAppWordFilter.h"
#include "CmdGuildWindow.h"
#include "GuildTestFakes.h"
#include "SocialCommandTarget.h"

namespace
{
using guildtest::CallLog;

class CAppClientGuildWindowCommandLinksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CAppDataRegistry::GetInstance();
        const char* const pcSource = "1\tNORMAL\tGUILD_DISSOLVE_KEY\tdissolve\r\n"
                                     "2\tNORMAL\tGUILD_DISSOLVE_MSG2\tType &<w>\tw=%s\r\n";
        std::vector<std::uint8_t> kImage;
        ASSERT_TRUE(CAppStringTable::BuildFileImage(pcSource, kImage));
        ASSERT_TRUE(CAppStringTable::Get()->LoadFromMemory(kImage.data(), static_cast<std::uint32_t>(kImage.size())));
        CAppWordFilter::CreateEmptyFilters();
        CAppGuildRequests::Set(&m_kRequests);
        CAppGuildWorld::Set(&m_kWorld);
        CAppGuildWindows::Set(&m_kWindows);
        m_pkGuild = CAppGuildSystem::GetInstance();
        SocialCommandTarget::Set(&m_kLinks);
    }
    void TearDown() override
    {
        SocialCommandTarget::Set(nullptr);
        CAppGuildSystem::DestroyInstance();
        CAppGuildRequests::Set(nullptr);
        CAppGuildWorld::Set(nullptr);
        CAppGuildWindows::Set(nullptr);
        CAppWordFilter::DestroyWordFilters();
        CAppDataRegistry::DestroyInstance();
        CAppStringTable::DestroyInstance();
    }
    template <class T> void Run(const char* pcArgument)
    {
        T kCommand;
        kCommand.SetArgument(pcArgument);
        kCommand.Execute();
    }
    // Opens an input box with the command, types the text into it, and fires the send command as the box's button
    // does: its argument call, then the box's close link, then the run.
    template <class OPEN, class SEND> void TypeAndSend(const char* pcText)
    {
        const std::size_t uiBoxes = m_kWindows.m_kBoxes.size();
        Run<OPEN>("");
        ASSERT_EQ(m_kWindows.m_kBoxes.size(), uiBoxes + 1) << pcText;
        const std::int32_t iBox = m_kWindows.m_kBoxes.rbegin()->first;
        ASSERT_TRUE(m_kWindows.m_kBoxes[iBox].m_bEdit);
        m_kWindows.m_kBoxes[iBox].m_kEdit = pcText;
        SEND kSend;
        kSend.SetArgument("");
        m_kWindows.CloseBox(iBox);
        kSend.Execute();
    }
    bool Logged(const std::string& kLine) const
    {
        return std::find(m_kLog.begin(), m_kLog.end(), kLine) != m_kLog.end();
    }

    CallLog m_kLog;
    guildtest::FakeRequests m_kRequests{m_kLog};
    guildtest::FakeWorld m_kWorld{m_kLog};
    guildtest::FakeWindows m_kWindows{m_kLog};
    CAppClientSocialCommandLinks m_kLinks;
    CAppGuildSystem* m_pkGuild = nullptr;
};

TEST_F(CAppClientGuildWindowCommandLinksTest, TheTypedTextsReachTheRequestsAfterTheBoxClosed)
{
    TypeAndSend<CmdOpenMakeGuildMsgBox, CmdSendMakeGuild>("Tide");
    EXPECT_EQ(std::count(m_kLog.begin(), m_kLog.end(), "send:Create|Tide"), 1);
    // The kept text is taken once.
    CmdSendMakeGuild().Execute();
    EXPECT_EQ(std::count(m_kLog.begin(), m_kLog.end(), "send:Create|Tide"), 1);

    CAppGuildInfo* pkInfo = CAppGuildInfo::GetInstance();
    pkInfo->SetGuildID(71);
    pkInfo->SetGrade(0);
    pkInfo->SetMemberGrade(eGUILD_MASTER);
    m_kLog.clear();
    TypeAndSend<CmdOpenGuildDisbandCheckMsgBox, CmdSendGuildDisband>("Dissolve");
    EXPECT_TRUE(Logged("msg:EDIT_MISS_MSG"));
    EXPECT_FALSE(Logged("send:Disband"));
    TypeAndSend<CmdOpenGuildDisbandCheckMsgBox, CmdSendGuildDisband>("dissolve");
    EXPECT_TRUE(Logged("send:Disband"));

    TypeAndSend<CmdOpenGuildInviteMsgBox, CmdSendGuildInvite>("Ann\r\n");
    EXPECT_TRUE(Logged("send:Invite|Ann"));

    // Without the argument call (nothing kept) the closed box gives nothing to send.
    m_kLog.clear();
    Run<CmdOpenMakeGuildMsgBox>("");
    m_kWindows.m_kBoxes.rbegin()->second.m_kEdit = "Reef";
    m_kWindows.CloseBox(m_kWindows.m_kBoxes.rbegin()->first);
    CmdSendMakeGuild().Execute();
    EXPECT_FALSE(Logged("send:Create|Reef"));
}

TEST_F(CAppClientGuildWindowCommandLinksTest, TheArgumentCommandsReachTheGuildSystem)
{
    Run<CmdAnswerInveteGuild>("11,22,Ann,Sea Dogs,1");
    EXPECT_TRUE(Logged("send:AnswerInvitation|11|22|1|Sea Dogs"));

    m_kLog.clear();
    Run<CmdAnswerGuildTransfer>("2");
    EXPECT_TRUE(m_kLog.empty());
    Run<CmdAnswerGuildTransfer>("0");
    EXPECT_EQ(m_kLog, (CallLog{"msg:GUILD_CONFIRMGUILDTRANSFER", "send:AnswerTransfer|0"}));

    Run<CmdSetLockGuildDisband>("1");
    EXPECT_TRUE(m_pkGuild->IsLocked());
    Run<CmdSetLockGuildDisband>("0");
    EXPECT_FALSE(m_pkGuild->IsLocked());

    Run<CmdSelectGuildEmblem>("37");
    EXPECT_EQ(m_pkGuild->GetSelectedEmblem(), 37);

    Run<CmdSendGuildInvite>("Bo");
    EXPECT_TRUE(Logged("send:Invite|Bo"));
}
} // namespace
