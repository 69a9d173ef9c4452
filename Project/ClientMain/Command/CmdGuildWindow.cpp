/*
 * Turns the text arguments of the guild commands into calls on SocialCommandTarget, where the
 * guild work itself is done. SetArgument parses the text into members and Execute works from
 * those, so the argument has to be set before the command runs. The members survive Execute: a
 * second run without a new argument uses the same values again. Each Execute looks the target up
 * afresh and does nothing when there is none.
 */
#include "CmdGuildWindow.h"

#include <cstdlib>

#include "CAppCommandManager.h"
#include "CAppTokenizer.h"

bool CmdGuildNumberCommand::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    // Text that does not start with a number becomes 0 and still counts as a value: "1" stores 1,
    // "abc" stores 0, and both set m_bHasValue.
    m_iValue = std::atoi(pcArgument);
    m_bHasValue = true;
    return true;
}

bool CmdSendGuildInvite::SetArgument(const char* pcArgument)
{
    m_bHasName = pcArgument && *pcArgument;
    // A std::string must not be assigned from a null pointer, so a missing name is stored as an
    // empty string, which also drops the name of an earlier invitation.
    m_kName = m_bHasName ? pcArgument : "";
    // Fired from the invite box: its typed name must outlive the box's close link.
    if (!m_bHasName)
        if (SocialCommandTarget* pkTarget = SocialCommandTarget::Get())
            pkTarget->KeepGuildInputText();
    return true;
}

std::int32_t CmdSendGuildInvite::Execute()
{
    SocialCommandTarget* pkTarget = SocialCommandTarget::Get();
    if (!pkTarget)
        return 0;
    if (m_bHasName)
        pkTarget->SendGuildInvite(m_kName.c_str());
    else
        pkTarget->RunGuildOperation(SocialCommandTarget::GuildOperation::eSendInviteFromBox);
    return 0;
}

bool CmdAnswerInveteGuild::SetArgument(const char* pcArgument)
{
    if (!pcArgument)
        return false;
    CAppTokenizer kTokens(pcArgument);
    // Reset before parsing so that a short text cannot mix with numbers from an earlier
    // invitation. "12,34,Ann,Bob,1" fills the fields with 12, 34, Ann, Bob and 1; "12,34" leaves
    // the answer at -1.
    m_iFirstID = -1;
    m_iSecondID = -1;
    m_iAnswer = -1;
    if (!kTokens.NextToken(",").ToInt(m_iFirstID))
        m_iFirstID = -1;
    if (!kTokens.NextToken(",").ToInt(m_iSecondID))
        m_iSecondID = -1;
    m_kFirstName = kTokens.NextToken(",").GetText();
    m_kSecondName = kTokens.NextToken(",").GetText();
    if (!kTokens.NextToken(",").ToInt(m_iAnswer))
        m_iAnswer = -1;
    // By now the old fields are overwritten even when this returns false, so the test of m_iAnswer
    // in Execute is what stops a run after a refused text.
    return m_iAnswer >= 0;
}

std::int32_t CmdAnswerInveteGuild::Execute()
{
    // An answer that was not read (-1) is not sent: no answer byte stands for it.
    if (m_iAnswer < 0)
        return 0;
    if (SocialCommandTarget* pkTarget = SocialCommandTarget::Get())
        pkTarget->AnswerGuildInvitation(m_iFirstID, m_iSecondID, m_iAnswer, m_kFirstName.c_str(),
                                        m_kSecondName.c_str());
    return 0;
}

std::int32_t CmdSetLockGuildDisband::Execute()
{
    // m_iValue starts at 0, so without the m_bHasValue test a command that never got an argument
    // would switch the lock off.
    if (SocialCommandTarget* pkTarget = SocialCommandTarget::Get(); pkTarget && m_bHasValue)
        pkTarget->SetGuildDisbandLock(m_iValue == 1);
    return 0;
}

std::int32_t CmdGuildCandidateAnswerMsg::Execute()
{
    if (SocialCommandTarget* pkTarget = SocialCommandTarget::Get(); pkTarget && m_bHasValue)
        pkTarget->AnswerGuildCandidate(m_iValue == 1);
    return 0;
}

std::int32_t CmdAnswerGuildTransfer::Execute()
{
    // The number is passed on unchanged. Since 0 is itself an answer, m_bHasValue keeps an unset
    // command from sending one.
    if (SocialCommandTarget* pkTarget = SocialCommandTarget::Get(); pkTarget && m_bHasValue)
        pkTarget->AnswerGuildTransfer(m_iValue);
    return 0;
}

std::int32_t CmdToggleGuildEmblem::Execute()
{
    if (SocialCommandTarget* pkTarget = SocialCommandTarget::Get(); pkTarget && m_bHasValue)
        pkTarget->ShowGuildEmblemWindow(m_iValue != 0);
    return 0;
}

std::int32_t CmdSelectGuildEmblem::Execute()
{
    if (SocialCommandTarget* pkTarget = SocialCommandTarget::Get(); pkTarget && m_bHasValue)
        pkTarget->SelectGuildEmblem(m_iValue);
    return 0;
}

std::int32_t CmdEmblemSelectFail::Execute()
{
    if (SocialCommandTarget* pkTarget = SocialCommandTarget::Get(); pkTarget && m_bHasValue)
        pkTarget->UncheckGuildEmblemPage(m_iValue);
    return 0;
}

void RegisterGuildWindowCommands()
{
    // The guild window is made again in each session: its names keep the ids the first making gave them.
    if (const CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
        pkCommands && pkCommands->GetCommandID("CID_OPENMAKEGUILDMSGBOX") >= 0)
        return;
    // The check above looks for this name alone and takes it as proof that the whole list is
    // registered. If it is renamed or removed here, the check has to change with it, or each later
    // call registers every command again.
    RegisterCommand("CID_OPENMAKEGUILDMSGBOX", new CmdOpenMakeGuildMsgBox);
    RegisterCommand("CID_SENDMAKEGUILD", new CmdSendMakeGuild);
    RegisterCommand("CID_OPENGUILDDISBANDMSGBOX", new CmdOpenGuildDisbandMsgBox);
    RegisterCommand("CID_OPENGUILDDISBANDCHECKMSGBOX", new CmdOpenGuildDisbandCheckMsgBox);
    RegisterCommand("CID_SENDGUILDDISBAND", new CmdSendGuildDisband);
    RegisterCommand("CID_OPENGUILDINVITEMSGBOX", new CmdOpenGuildInviteMsgBox);
    RegisterCommand("CID_SENDGUILDINVITE", new CmdSendGuildInvite);
    RegisterCommand("CID_CANCELGUILDJOINASK", new CmdCancelGuildJoinAsk);
    RegisterCommand("CID_SENDCANCELGUILDJOINASK", new CmdSendCancelGuildJoinAsk);
    RegisterCommand("CID_TOGGLEGUILDFORM", new CmdToggleGuildForm);
    RegisterCommand("CID_ANSWER_INVITEGUILD", new CmdAnswerInveteGuild);
    RegisterCommand("CID_SETLOCKGUILDDISBAND", new CmdSetLockGuildDisband);
    RegisterCommand("CID_GUILDUPGRADE", new CmdGuildUpgrade);
    RegisterCommand("CID_SENDGUILDUPGRADE", new CmdSendGuildUpgrade);
    RegisterCommand("CID_OPENGUILDJOINASKFORM", new CmdOpenGuildJoinAskForm);
    RegisterCommand("CID_SENDGUILDJOINASK", new CmdSendGuildJoinAsk);
    RegisterCommand("CID_GUILDCANDIDATEANSWERMSG", new CmdGuildCandidateAnswerMsg);
    RegisterCommand("CID_OPENLEAVEGUILDMSGBOX", new CmdOpenLeaveGuildMsgBox);
    RegisterCommand("CID_SENDLEAVEGUILD", new CmdSendLeaveGuild);
    RegisterCommand("CID_SENDGUILDMEMBERINFOTEXT", new CmdSendGuildMemberInfoText);
    RegisterCommand("CID_GUILDNOTICEEDITSTART", new CmdGuildNoticeEditStart);
    RegisterCommand("CID_SENDCHANGEGUILDNOTICE", new CmdSendChangeGuildNotiece);
    RegisterCommand("CID_ANSWERGUILDTRANSFER", new CmdAnswerGuildTransfer);
    RegisterCommand("CID_GUILDINTRODUCEEDIT", new CmdGuildIntroduceEdit);
    RegisterCommand("CID_SENDGUILDINTRODUCEEDIT", new CmdSendGuildIntroduceEdit);
}
