// The guild window's, upgrade and emblem commands against a recording social target: each reaches its guild
// operation with its parsed argument, the invitation answer's tokens arrive in their order, the flags take "1"
// only, the input boxes' send commands keep the typed text when fired; the guild window system's names are known
// only once it exists, after the start-up ids, in their order.
#include "CmdGuildWindow.h"
#include "CommandRun.h"
#include "SocialTargetStub.h"

#include "CAppCommandManager.h"
#include "CAppDataRegistry.h"
#include "CAppGuildSystem.h"
#include "RegisterAllCommands.h"
#include "SocialCommandTarget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using Lines = std::vector<std::string>;
using Op = SocialCommandTarget::GuildOperation;

// Builds the line for both the recorder and the expectations, so renumbering the operations does
// not break the comparisons.
std::string OpLine(Op eOperation)
{
    return "op " + std::to_string(static_cast<int>(eOperation));
}

// Stands in for the social target and turns each call into one line of text. A test compares the
// whole list, which checks the arguments, the order of the calls and that nothing else was called.
class RecordingGuild : public SocialTargetStub
{
public:
    void ToggleChatForm(ChatForm, bool) override { m_kCalls.push_back("chat form"); }
    void ToggleChatOptionWindow() override { m_kCalls.push_back("chat options"); }
    bool IsContextMenuOnTarget() override { return false; }
    void RunGuildOperation(GuildOperation eOperation) override { m_kCalls.push_back(OpLine(eOperation)); }
    void KeepGuildInputText() override { m_kCalls.push_back("keep"); }
    // The name is turned into a string directly, so it must not be null.
    void SendGuildInvite(const char* pcName) override { m_kCalls.push_back(std::string("invite ") + pcName); }
    // The line follows the parameters, with the answer ahead of the two names, whereas in the
    // command's argument text the answer comes last.
    void AnswerGuildInvitation(std::int32_t iFirstID, std::int32_t iSecondID, std::int32_t iAnswer,
                               const char* pcFirstName, const char* pcSecondName) override
    {
        m_kCalls.push_back("answer " + std::to_string(iFirstID) + "," + std::to_string(iSecondID) + "," +
                           std::to_string(iAnswer) + "," + pcFirstName + "," + pcSecondName);
    }
    // A bool is written as 1 or 0, here and in the other flag lines.
    void SetGuildDisbandLock(bool bLocked) override { m_kCalls.push_back("lock " + std::to_string(bLocked)); }
    void AnswerGuildCandidate(bool bAccept) override { m_kCalls.push_back("candidate " + std::to_string(bAccept)); }
    void AnswerGuildTransfer(std::int32_t iAnswer) override
    {
        m_kCalls.push_back("transfer " + std::to_string(iAnswer));
    }
    void ShowGuildEmblemWindow(bool bShow) override { m_kCalls.push_back("emblem window " + std::to_string(bShow)); }
    void SelectGuildEmblem(std::int32_t iEmblem) override { m_kCalls.push_back("emblem " + std::to_string(iEmblem)); }
    void UncheckGuildEmblemPage(std::int32_t iPage) override
    {
        m_kCalls.push_back("uncheck page " + std::to_string(iPage));
    }
    Lines m_kCalls;
};

class CmdGuildWindowTest : public ::testing::Test
{
protected:
    // Registers the start-up commands only. The tests that need the guild window's names add them
    // themselves, because the last test has to see them still unknown.
    void SetUp() override
    {
        CAppCommandManager::Create();
        RegisterAllCommands();
        SocialCommandTarget::Set(&m_kTarget);
    }
    // The target is a member of the fixture, so the global pointer to it is cleared before it goes
    // away.
    void TearDown() override
    {
        SocialCommandTarget::Set(nullptr);
        CAppCommandManager::DestroyInstance();
    }
    // Fires the command as a button does (argument first), then runs it; the calls of both steps.
    Lines Run(const char* pcName, const char* pcArgument)
    {
        return RunNamedCommand(pcName, pcArgument, m_kTarget.m_kCalls);
    }

    RecordingGuild m_kTarget;
};

TEST_F(CmdGuildWindowTest, EachCommandReachesItsGuildOperationWithItsArgument)
{
    // Adds the names directly, without making the guild system or the data registry it is created
    // after.
    RegisterGuildWindowCommands();
    struct Case
    {
        const char* m_pcName;
        const char* m_pcArgument;
        Lines m_kCalls;
    };
    // Names and effects do not always agree: CID_SEND_SELECT_GUILD_EMBLEM only opens the confirm
    // box and CID_GUILD_EMBLEM_CONFIRMOPEN sends the emblem. In the same way CID_SENDGUILDUPGRADE
    // leads to the confirm step and CID_GUILD_UPGRADE_CONFIRMOK sends. An invitation with a name
    // goes out at once, while an empty or null one keeps the box's text and sends from there. The
    // emblem window opens for 7 as for 1, unlike the strict flags tested below.
    const Case akCases[] = {
        {"CID_OPENMAKEGUILDMSGBOX", "", {OpLine(Op::eOpenCreateBox)}},
        {"CID_SENDMAKEGUILD", "", {"keep", OpLine(Op::eSendCreate)}},
        {"CID_OPENGUILDDISBANDMSGBOX", "", {OpLine(Op::eOpenDisbandBox)}},
        {"CID_OPENGUILDDISBANDCHECKMSGBOX", "", {OpLine(Op::eOpenDisbandCheckBox)}},
        {"CID_SENDGUILDDISBAND", "", {"keep", OpLine(Op::eSendDisband)}},
        {"CID_OPENGUILDINVITEMSGBOX", "", {OpLine(Op::eOpenInviteBox)}},
        {"CID_SENDGUILDINVITE", "", {"keep", OpLine(Op::eSendInviteFromBox)}},
        {"CID_SENDGUILDINVITE", nullptr, {"keep", OpLine(Op::eSendInviteFromBox)}},
        {"CID_SENDGUILDINVITE", "Ann Lee", {"invite Ann Lee"}},
        {"CID_CANCELGUILDJOINASK", "", {OpLine(Op::eOpenCancelJoinAskBox)}},
        {"CID_SENDCANCELGUILDJOINASK", "", {OpLine(Op::eSendCancelJoinAsk)}},
        {"CID_TOGGLEGUILDFORM", "", {OpLine(Op::eToggleGuildWindow)}},
        {"CID_SETLOCKGUILDDISBAND", "0", {"lock 0"}},
        {"CID_GUILDUPGRADE", "", {OpLine(Op::eOpenUpgradeBox)}},
        {"CID_SENDGUILDUPGRADE", "", {OpLine(Op::eConfirmUpgrade)}},
        {"CID_OPENGUILDJOINASKFORM", "", {OpLine(Op::eOpenJoinAskForm)}},
        {"CID_SENDGUILDJOINASK", "", {OpLine(Op::eSendJoinAsk)}},
        {"CID_GUILDCANDIDATEANSWERMSG", "1", {"candidate 1"}},
        {"CID_OPENLEAVEGUILDMSGBOX", "", {OpLine(Op::eOpenLeaveBox)}},
        {"CID_SENDLEAVEGUILD", "", {OpLine(Op::eSendLeave)}},
        {"CID_SENDGUILDMEMBERINFOTEXT", "", {}},
        {"CID_GUILDNOTICEEDITSTART", "", {OpLine(Op::eStartNoticeEdit)}},
        {"CID_SENDCHANGEGUILDNOTICE", "", {OpLine(Op::eSendNotice)}},
        {"CID_ANSWERGUILDTRANSFER", "1", {"transfer 1"}},
        {"CID_ANSWERGUILDTRANSFER", "2", {"transfer 2"}},
        {"CID_GUILDINTRODUCEEDIT", "", {OpLine(Op::eStartIntroductionEdit)}},
        {"CID_SENDGUILDINTRODUCEEDIT", "", {OpLine(Op::eSendIntroduction)}},
        {"CID_GUILD_EMBLEM_TOGGLEUI", "1", {"emblem window 1"}},
        {"CID_GUILD_EMBLEM_TOGGLEUI", "0", {"emblem window 0"}},
        {"CID_GUILD_EMBLEM_TOGGLEUI", "7", {"emblem window 1"}},
        {"CID_GUILD_EMBLEM_SELECT", "37", {"emblem 37"}},
        {"CID_SEND_SELECT_GUILD_EMBLEM", "", {OpLine(Op::eOpenEmblemConfirmBox)}},
        {"CID_GUILD_EMBLEM_CONFIRMOPEN", "", {OpLine(Op::eSendEmblem)}},
        {"CID_GUILD_EMBLEM_CONFIRMCLOSE", "", {OpLine(Op::eCloseEmblemConfirmBox)}},
        {"CID_GUILD_EMBLEM_SELECT_FAIL", "3", {"uncheck page 3"}},
        {"CID_GUILD_UPGRADE_CONFIRMOK", "", {OpLine(Op::eSendUpgrade)}},
        {"CID_GUILD_UPGRADE_CONFIRMCANCEL", "", {OpLine(Op::eCloseUpgradeConfirmBox)}},
        // A null text is refused: the commands with a number never took one and do nothing.
        {"CID_ANSWERGUILDTRANSFER", nullptr, {}},
        {"CID_GUILD_EMBLEM_SELECT", nullptr, {}},
        {"CID_SETLOCKGUILDDISBAND", nullptr, {}},
    };
    // Null is printed as "(null)", because streaming a null text pointer is not allowed.
    for (const Case& kCase : akCases)
        EXPECT_EQ(Run(kCase.m_pcName, kCase.m_pcArgument), kCase.m_kCalls)
            << kCase.m_pcName << " " << (kCase.m_pcArgument ? kCase.m_pcArgument : "(null)");

    // The member text commands, which the guild member system registers, run the editor and its request.
    EXPECT_EQ((Lines{OpLine(Op::eStartMyInfoEdit)}),
              [this]
              {
                  // Made on the stack because its name is not among those registered here. The
                  // list returned holds this one call only because the last row of the loop left
                  // it empty.
                  CmdChangeMyGuildInfo kCommand;
                  kCommand.Execute();
                  return m_kTarget.m_kCalls;
              }());
    // Running a command directly does not clear the list, so the first command's line has to be
    // removed by hand.
    m_kTarget.m_kCalls.clear();
    CmdSendChangeMyGuildInfo kSend;
    kSend.Execute();
    EXPECT_EQ(m_kTarget.m_kCalls, (Lines{OpLine(Op::eSendMyInfo)}));
}

TEST_F(CmdGuildWindowTest, TheFlagsAreOnForOneOnly)
{
    RegisterGuildWindowCommands();
    struct Case
    {
        const char* m_pcArgument;
        const char* m_pcFlag;
    };
    // "11" shows that the whole text counts and not its first character; "2" and "-1" show that
    // being non-zero is not enough; text without a number is off.
    const Case akCases[] = {{"1", "1"}, {"0", "0"}, {"2", "0"}, {"-1", "0"}, {"", "0"}, {"yes", "0"}, {"11", "0"}};
    for (const Case& kCase : akCases)
    {
        // Both commands are run with the same argument, so the lock and the applicant's answer are
        // held to one rule.
        EXPECT_EQ(Run("CID_SETLOCKGUILDDISBAND", kCase.m_pcArgument), Lines{std::string("lock ") + kCase.m_pcFlag})
            << kCase.m_pcArgument;
        EXPECT_EQ(Run("CID_GUILDCANDIDATEANSWERMSG", kCase.m_pcArgument),
                  Lines{std::string("candidate ") + kCase.m_pcFlag})
            << kCase.m_pcArgument;
    }
}

TEST_F(CmdGuildWindowTest, TheInvitationAnswerReadsItsFiveTokensInOrder)
{
    RegisterGuildWindowCommands();
    struct Case
    {
        const char* m_pcArgument;
        Lines m_kCalls;
    };
    // Only commas divide the text, so "Sea Dogs" keeps its space. In "11,22,,Sea Dogs,0" the empty
    // field is dropped and four tokens remain: "Sea Dogs" moves into the first name's place, "0"
    // into the second's, and no fifth is left for the answer. A first id that is no number does
    // not stop the answer, but a missing token does.
    const Case akCases[] = {
        // first id, second id, first name, second name, answer
        {"11,22,Ann,Sea Dogs,0", {"answer 11,22,0,Ann,Sea Dogs"}},
        {"11,22,Ann,Sea Dogs,1", {"answer 11,22,1,Ann,Sea Dogs"}},
        // Numbers the tokenizer's field does not hold stay -1.
        {"x,22,Ann,Sea Dogs,2", {"answer -1,22,2,Ann,Sea Dogs"}},
        // The tokenizer skips an empty field: the answer's token is missing and nothing is answered.
        {"11,22,,Sea Dogs,0", {}},
        {"11,22,Ann,Sea Dogs", {}},
        {"", {}},
        {nullptr, {}},
    };
    for (const Case& kCase : akCases)
        EXPECT_EQ(Run("CID_ANSWER_INVITEGUILD", kCase.m_pcArgument), kCase.m_kCalls)
            << (kCase.m_pcArgument ? kCase.m_pcArgument : "(null)");
}

TEST_F(CmdGuildWindowTest, WithoutATargetNothingRuns)
{
    RegisterGuildWindowCommands();
    // Cleared after the registration, so the commands can still be made and only their target is
    // absent.
    SocialCommandTarget::Set(nullptr);
    // The argument has all five tokens the invitation answer needs, so for that command it is the
    // absent target, and not a short text, that keeps the list empty.
    for (const char* pcName : {"CID_SENDMAKEGUILD", "CID_SENDGUILDINVITE", "CID_ANSWER_INVITEGUILD",
                               "CID_GUILD_EMBLEM_SELECT", "CID_GUILDUPGRADE"})
        EXPECT_TRUE(Run(pcName, "1,2,a,b,0").empty()) << pcName;
}

TEST_F(CmdGuildWindowTest, TheGuildWindowsNamesFollowTheStartUpIdsOnceTheSystemExists)
{
    // The order is part of the test: each name must get the id after the one before it, so a
    // command added in the middle of the registration needs its name at the same place here.
    const char* const apcNames[] = {"CID_OPENMAKEGUILDMSGBOX",
                                    "CID_SENDMAKEGUILD",
                                    "CID_OPENGUILDDISBANDMSGBOX",
                                    "CID_OPENGUILDDISBANDCHECKMSGBOX",
                                    "CID_SENDGUILDDISBAND",
                                    "CID_OPENGUILDINVITEMSGBOX",
                                    "CID_SENDGUILDINVITE",
                                    "CID_CANCELGUILDJOINASK",
                                    "CID_SENDCANCELGUILDJOINASK",
                                    "CID_TOGGLEGUILDFORM",
                                    "CID_ANSWER_INVITEGUILD",
                                    "CID_SETLOCKGUILDDISBAND",
                                    "CID_GUILDUPGRADE",
                                    "CID_SENDGUILDUPGRADE",
                                    "CID_OPENGUILDJOINASKFORM",
                                    "CID_SENDGUILDJOINASK",
                                    "CID_GUILDCANDIDATEANSWERMSG",
                                    "CID_OPENLEAVEGUILDMSGBOX",
                                    "CID_SENDLEAVEGUILD",
                                    "CID_SENDGUILDMEMBERINFOTEXT",
                                    "CID_GUILDNOTICEEDITSTART",
                                    "CID_SENDCHANGEGUILDNOTICE",
                                    "CID_ANSWERGUILDTRANSFER",
                                    "CID_GUILDINTRODUCEEDIT",
                                    "CID_SENDGUILDINTRODUCEEDIT"};
    CAppCommandManager* pkManager = CAppCommandManager::GetInstance();
    // -1 is the answer for an unknown name, so the start-up registration must not have added any
    // of these.
    for (const char* pcName : apcNames)
        EXPECT_EQ(pkManager->GetCommandID(pcName), -1) << pcName;
    // The start-up ids: the table's, then the act family's and the quiz's.
    const auto iFirst = static_cast<std::int32_t>(pkManager->GetPrototypeCount());
    // Ids count up from zero without gaps, so the last start-up name has the prototype count less
    // one, and the count is the id the next registered name will get.
    EXPECT_EQ(pkManager->GetCommandID("CID_SUCCESSBONUSSKILL"), iFirst - 1);

    // The registry is made before the guild system and destroyed after it. This test does both
    // itself, since the fixture handles only the command manager.
    CAppDataRegistry::GetInstance();
    CAppGuildSystem::GetInstance();
    std::int32_t iID = iFirst;
    for (const char* pcName : apcNames)
    {
        EXPECT_EQ(pkManager->GetCommandID(pcName), iID) << pcName;
        // CreateCommand hands over a new object for each call, and the pointer deletes it at the
        // end of the pass.
        std::unique_ptr<CAppCommandBase> spCommand(pkManager->CreateCommand(pcName));
        ASSERT_NE(spCommand, nullptr) << pcName;
        // A known id is not enough: the name must make a command class of its own and not the
        // placeholder.
        EXPECT_EQ(NiCastTo<CmdNotBuilt>(spCommand.get()), nullptr) << pcName;
        ++iID;
    }
    CAppGuildSystem::DestroyInstance();
    CAppDataRegistry::DestroyInstance();
}
} // namespace
