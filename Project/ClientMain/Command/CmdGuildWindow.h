// The guild window's commands and those of its upgrade and emblem boxes: founding, disbanding and leaving a guild,
// inviting a player and answering an invitation, asking to join and withdrawing the request, answering applicants,
// the notice, introduction and own member text editors, the leadership hand-over, the guild upgrade at the NPC and
// the emblem choice. Each runs one operation of the guild window system through SocialCommandTarget (nothing
// without an installed target), which makes the checks, opens the boxes and sends the guild requests.
//
// Arguments: a number is read with atoi and a null text is refused (the command keeps what it had); a command that
// never took its number does nothing. The send commands of the guild's input boxes keep the box's text when their
// button fires (their argument call), ahead of the box's own close link. Every Execute returns 0. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "CAppCommandBase.h"
#include "SocialCommandTarget.h"

// Runs one guild operation that takes nothing.
template <SocialCommandTarget::GuildOperation OPERATION> class CmdGuildOperation : public CAppCommandBase
{
public:
    std::int32_t Execute() override
    {
        if (SocialCommandTarget* pkTarget = SocialCommandTarget::Get())
            pkTarget->RunGuildOperation(OPERATION);
        return 0;
    }
};

// The same for a send command of a guild input box: its argument call keeps the box's text.
template <SocialCommandTarget::GuildOperation OPERATION> class CmdGuildInputSend : public CmdGuildOperation<OPERATION>
{
public:
    bool SetArgument(const char*) override
    {
        if (SocialCommandTarget* pkTarget = SocialCommandTarget::Get())
            pkTarget->KeepGuildInputText();
        return false;
    }
};

#define GUILD_OPERATION_COMMAND(classname, base, operation)                                                            \
    class classname : public base<SocialCommandTarget::GuildOperation::operation>                                      \
    {                                                                                                                  \
        AppDeclareCommand(classname, CAppCommandBase)                                                                  \
    };

// A command with one number: atoi of the argument, a null text refused.
class CmdGuildNumberCommand : public CAppCommandBase
{
public:
    bool SetArgument(const char* pcArgument) override;

protected:
    std::int32_t m_iValue = 0;
    bool m_bHasValue = false;
};

#define GUILD_NUMBER_COMMAND(classname)                                                                                \
    class classname : public CmdGuildNumberCommand                                                                     \
    {                                                                                                                  \
        AppDeclareCommand(classname, CAppCommandBase) public : std::int32_t Execute() override;                        \
    };

// "CID_OPENMAKEGUILDMSGBOX": the guild-name input box (with its checks inside an NPC dialog).
GUILD_OPERATION_COMMAND(CmdOpenMakeGuildMsgBox, CmdGuildOperation, eOpenCreateBox)
// "CID_SENDMAKEGUILD": the creation request for the typed name.
GUILD_OPERATION_COMMAND(CmdSendMakeGuild, CmdGuildInputSend, eSendCreate)
// "CID_OPENGUILDDISBANDMSGBOX": the leader's first disband question.
GUILD_OPERATION_COMMAND(CmdOpenGuildDisbandMsgBox, CmdGuildOperation, eOpenDisbandBox)
// "CID_OPENGUILDDISBANDCHECKMSGBOX": the input box for the disband key.
GUILD_OPERATION_COMMAND(CmdOpenGuildDisbandCheckMsgBox, CmdGuildOperation, eOpenDisbandCheckBox)
// "CID_SENDGUILDDISBAND": the disband request when the typed key matches.
GUILD_OPERATION_COMMAND(CmdSendGuildDisband, CmdGuildInputSend, eSendDisband)
// "CID_OPENGUILDINVITEMSGBOX": the name input box, within the member limit.
GUILD_OPERATION_COMMAND(CmdOpenGuildInviteMsgBox, CmdGuildOperation, eOpenInviteBox)
// "CID_CANCELGUILDJOINASK": the question whether to withdraw the join request.
GUILD_OPERATION_COMMAND(CmdCancelGuildJoinAsk, CmdGuildOperation, eOpenCancelJoinAskBox)
// "CID_SENDCANCELGUILDJOINASK": the withdrawal.
GUILD_OPERATION_COMMAND(CmdSendCancelGuildJoinAsk, CmdGuildOperation, eSendCancelJoinAsk)
// "CID_TOGGLEGUILDFORM": the guild window shown or hidden.
GUILD_OPERATION_COMMAND(CmdToggleGuildForm, CmdGuildOperation, eToggleGuildWindow)
// "CID_OPENGUILDJOINASKFORM": the join request form for the guild chosen in the guild list.
GUILD_OPERATION_COMMAND(CmdOpenGuildJoinAskForm, CmdGuildOperation, eOpenJoinAskForm)
// "CID_SENDGUILDJOINASK": the join request.
GUILD_OPERATION_COMMAND(CmdSendGuildJoinAsk, CmdGuildOperation, eSendJoinAsk)
// "CID_OPENLEAVEGUILDMSGBOX": the leave question.
GUILD_OPERATION_COMMAND(CmdOpenLeaveGuildMsgBox, CmdGuildOperation, eOpenLeaveBox)
// "CID_SENDLEAVEGUILD": the leave request.
GUILD_OPERATION_COMMAND(CmdSendLeaveGuild, CmdGuildOperation, eSendLeave)
// "CID_GUILDNOTICEEDITSTART" / "CID_SENDCHANGEGUILDNOTICE": the notice editor and its request.
GUILD_OPERATION_COMMAND(CmdGuildNoticeEditStart, CmdGuildOperation, eStartNoticeEdit)
GUILD_OPERATION_COMMAND(CmdSendChangeGuildNotiece, CmdGuildOperation, eSendNotice)
// "CID_GUILDINTRODUCEEDIT" / "CID_SENDGUILDINTRODUCEEDIT": the introduction editor and its request.
GUILD_OPERATION_COMMAND(CmdGuildIntroduceEdit, CmdGuildOperation, eStartIntroductionEdit)
GUILD_OPERATION_COMMAND(CmdSendGuildIntroduceEdit, CmdGuildOperation, eSendIntroduction)
// "CID_CHANGEMYINFO" / "CID_SENDCHANGEMYINFO": the own member text editor and its request (the guild member
// system registers these two names).
GUILD_OPERATION_COMMAND(CmdChangeMyGuildInfo, CmdGuildOperation, eStartMyInfoEdit)
GUILD_OPERATION_COMMAND(CmdSendChangeMyGuildInfo, CmdGuildOperation, eSendMyInfo)

// "CID_SENDGUILDINVITE": with a name argument the invitation of that player; without one (null or empty, the
// invite box's link) the name typed in the invite box, whose text the argument call keeps.
class CmdSendGuildInvite : public CAppCommandBase
{
    AppDeclareCommand(CmdSendGuildInvite, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    std::string m_kName;
    bool m_bHasName = false;
};

// "CID_ANSWER_INVITEGUILD": argument "first id,second id,first name,second name,answer" (the tokenizer skips empty
// fields; a number it does not accept stays -1). Answers the invitation with 0 (accept), 1 or 2 (refuse); with no
// answer read nothing is sent.
class CmdAnswerInveteGuild : public CAppCommandBase
{
    AppDeclareCommand(CmdAnswerInveteGuild, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    std::int32_t m_iAnswer = -1;
    std::int32_t m_iFirstID = -1;
    std::int32_t m_iSecondID = -1;
    std::string m_kFirstName;
    std::string m_kSecondName;
};

// "CID_SETLOCKGUILDDISBAND": the disband lock, on only for "1" (atoi of the argument equals 1).
GUILD_NUMBER_COMMAND(CmdSetLockGuildDisband)
// "CID_GUILDCANDIDATEANSWERMSG": the chosen applicant accepted for "1" (atoi equals 1), refused otherwise.
GUILD_NUMBER_COMMAND(CmdGuildCandidateAnswerMsg)
// "CID_ANSWERGUILDTRANSFER": the hand-over answer as given (0 accepts, 1 refuses, others do nothing).
GUILD_NUMBER_COMMAND(CmdAnswerGuildTransfer)

// "CID_SENDGUILDMEMBERINFOTEXT": a link target of the member text form that has no work: it does nothing.
class CmdSendGuildMemberInfoText : public CAppCommandBase
{
    AppDeclareCommand(CmdSendGuildMemberInfoText, CAppCommandBase) public : std::int32_t Execute() override
    {
        return 0;
    }
};

// Upgrade and emblem.
// "CID_GUILDUPGRADE": the upgrade offer at the guild NPC.
GUILD_OPERATION_COMMAND(CmdGuildUpgrade, CmdGuildOperation, eOpenUpgradeBox)
// "CID_SENDGUILDUPGRADE": the money and item check, then the confirmation box.
GUILD_OPERATION_COMMAND(CmdSendGuildUpgrade, CmdGuildOperation, eConfirmUpgrade)
// "CID_GUILD_UPGRADE_CONFIRMOK" / "CID_GUILD_UPGRADE_CONFIRMCANCEL": the upgrade request, or the box closed.
GUILD_OPERATION_COMMAND(CmdOKUpgradeConfirm, CmdGuildOperation, eSendUpgrade)
GUILD_OPERATION_COMMAND(CmdCancelUpgradeConfirm, CmdGuildOperation, eCloseUpgradeConfirmBox)
// "CID_SEND_SELECT_GUILD_EMBLEM": the cost confirmation of the chosen emblem.
GUILD_OPERATION_COMMAND(CmdSendSelectGuildEmblem, CmdGuildOperation, eOpenEmblemConfirmBox)
// "CID_GUILD_EMBLEM_CONFIRMOPEN" / "CID_GUILD_EMBLEM_CONFIRMCLOSE": the emblem request, or the box closed.
GUILD_OPERATION_COMMAND(CmdOKGuildEmblemConfirm, CmdGuildOperation, eSendEmblem)
GUILD_OPERATION_COMMAND(CmdCancelGuildEmblemConfirm, CmdGuildOperation, eCloseEmblemConfirmBox)
// "CID_GUILD_EMBLEM_TOGGLEUI": the emblem window shown (atoi not 0) or hidden.
GUILD_NUMBER_COMMAND(CmdToggleGuildEmblem)
// "CID_GUILD_EMBLEM_SELECT": the chosen emblem.
GUILD_NUMBER_COMMAND(CmdSelectGuildEmblem)
// "CID_GUILD_EMBLEM_SELECT_FAIL": the emblem page button of that index unchecked.
GUILD_NUMBER_COMMAND(CmdEmblemSelectFail)

#undef GUILD_OPERATION_COMMAND
#undef GUILD_NUMBER_COMMAND

// Registers the guild window system's 25 names in their order; the guild window system runs it when it is created.
void RegisterGuildWindowCommands();
