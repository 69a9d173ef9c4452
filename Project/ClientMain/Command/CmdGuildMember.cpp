/*
 * The commands of the guild member window, the applicant list and the guild list are thin shells
 * here: each passes a row or an action value to SocialCommandTarget through SelectRow or Run. The
 * second half registers them by name. InstallGuildMemberCommandRegistration gives three callbacks
 * to the window systems, and each callback adds its own group of prototypes to the command
 * manager. It has to run before those systems are created, or they have no callback to run.
 */
#include "CmdGuildMember.h"
#include "CmdGuildWindow.h"

#include "CAppCommandManager.h"
#include "CAppGuildCandidateSystem.h"
#include "CAppGuildListSystem.h"
#include "CAppGuildMemberInfoSystem.h"
#include "RegisterAllCommands.h"
#include "SocialCommandTarget.h"

namespace
{
using Rows = SocialCommandTarget::GuildMemberRows;
using Action = SocialCommandTarget::GuildMemberAction;

// The row is passed on unchecked, including -1 for a cleared selection; the list value tells the
// target which list the row belongs to. Returns 0 with or without a target.
std::int32_t SelectRow(Rows eList, std::int32_t iRow)
{
    if (SocialCommandTarget* pkTarget = SocialCommandTarget::Get())
        pkTarget->SelectGuildMemberRow(eList, iRow);
    return 0;
}

// Shared path of the commands without an argument. The target gets only the action value, so whom
// it concerns must come from the target's own state.
std::int32_t Run(Action eAction)
{
    if (SocialCommandTarget* pkTarget = SocialCommandTarget::Get())
        pkTarget->RunGuildMemberAction(eAction);
    return 0;
}

// Registers a prototype under a name not known yet; a system made again keeps the ids its first making gave.
void Add(CAppCommandManager& kCommands, const char* pcName, CAppCommandBase* pkPrototype)
{
    // A negative id means the name is still unknown. The caller has already allocated the
    // prototype by then, so for a known name the spare object is deleted here instead of leaking.
    if (kCommands.GetCommandID(pcName) < 0)
        RegisterCommand(pcName, pkPrototype);
    else
        delete pkPrototype;
}
} // namespace

std::int32_t CmdSelectGuildMember::Execute()
{
    // The index comes from the CmdUISelChangeList base, which takes the list's selection argument.
    return SelectRow(Rows::eMember, m_iSelectedIndex);
}

std::int32_t CmdSelectGuildPCInfoCurGrade::Execute()
{
    // The row here is a grade, not a member, which is why it travels under its own list value.
    return SelectRow(Rows::eMemberGrade, m_iSelectedIndex);
}

std::int32_t CmdChangeGuildMemberGrade::Execute()
{
    // Only opens the form; the change itself is sent by the separate commands below.
    return Run(Action::eOpenGradeChange);
}

std::int32_t CmdSendChangeGuildMemberGrade::Execute()
{
    return Run(Action::eSendGradeChange);
}

std::int32_t CmdSendChangeGuildMaster::Execute()
{
    return Run(Action::eSendMasterChange);
}

std::int32_t CmdSendGuildWhisper::Execute()
{
    return Run(Action::eWhisper);
}

std::int32_t CmdSendGuildMail::Execute()
{
    return Run(Action::eMail);
}

std::int32_t CmdSendGuildInveteParty::Execute()
{
    return Run(Action::eInviteToParty);
}

std::int32_t CmdGuildMemberKickMsg::Execute()
{
    // First of two steps: this opens the box, and CmdSendGuildMemberKick sends the request.
    return Run(Action::eOpenKickBox);
}

std::int32_t CmdSendGuildMemberKick::Execute()
{
    return Run(Action::eSendKick);
}

std::int32_t CmdSelectGuildCandidateList::Execute()
{
    // A cleared selection is passed on as -1 here, unlike in CmdSelectGuildList.
    return SelectRow(Rows::eCandidate, m_iSelectedIndex);
}

std::int32_t CmdSendRequestGuildList::Execute()
{
    return Run(Action::eRequestGuildList);
}

std::int32_t CmdToggleGuildList::Execute()
{
    return Run(Action::eToggleGuildList);
}

std::int32_t CmdSelectGuildList::Execute()
{
    // A cleared selection asks for nothing.
    if (m_iSelectedIndex == -1)
        return 0;
    return SelectRow(Rows::eGuild, m_iSelectedIndex);
}

std::int32_t CmdShowAllGuildList::Execute()
{
    return Run(Action::eShowAllGuilds);
}

// Can run more than once, because Add skips names that are already known. Without a command
// manager it returns before any prototype is allocated.
void RegisterGuildMemberCommands()
{
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    if (!pkCommands)
        return;
    // Each prototype is allocated in the call, and Add settles its ownership on both of its paths.
    // The order matters if ids are given out in order of registration, so new names belong at the
    // end.
    Add(*pkCommands, CmdSelectGuildMember::NAME, new CmdSelectGuildMember);
    Add(*pkCommands, CmdSelectGuildPCInfoCurGrade::NAME, new CmdSelectGuildPCInfoCurGrade);
    Add(*pkCommands, CmdChangeGuildMemberGrade::NAME, new CmdChangeGuildMemberGrade);
    Add(*pkCommands, CmdSendChangeGuildMemberGrade::NAME, new CmdSendChangeGuildMemberGrade);
    Add(*pkCommands, CmdSendChangeGuildMaster::NAME, new CmdSendChangeGuildMaster);
    Add(*pkCommands, CmdSendGuildWhisper::NAME, new CmdSendGuildWhisper);
    Add(*pkCommands, CmdSendGuildMail::NAME, new CmdSendGuildMail);
    Add(*pkCommands, CmdSendGuildInveteParty::NAME, new CmdSendGuildInveteParty);
    Add(*pkCommands, CmdGuildMemberKickMsg::NAME, new CmdGuildMemberKickMsg);
    Add(*pkCommands, CmdSendGuildMemberKick::NAME, new CmdSendGuildMemberKick);
    // The member's own-text editor of the member window, a command of the guild window family, after the ten;
    // until its classes are built the names run the logging placeholder.
    Add(*pkCommands, "CID_CHANGEMYINFO", new CmdChangeMyGuildInfo);
    // These two names are written out as literals, so the text must match what the window uses.
    Add(*pkCommands, "CID_SENDCHANGEMYINFO", new CmdSendChangeMyGuildInfo);
}

void RegisterGuildCandidateCommands()
{
    // The manager is tested first, so no prototype is created that nobody would take.
    if (CAppCommandManager* pkCommands = CAppCommandManager::GetInstance())
        Add(*pkCommands, CmdSelectGuildCandidateList::NAME, new CmdSelectGuildCandidateList);
}

void RegisterGuildListCommands()
{
    CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    if (!pkCommands)
        return;
    Add(*pkCommands, CmdSendRequestGuildList::NAME, new CmdSendRequestGuildList);
    Add(*pkCommands, CmdToggleGuildList::NAME, new CmdToggleGuildList);
    Add(*pkCommands, CmdSelectGuildList::NAME, new CmdSelectGuildList);
    Add(*pkCommands, CmdShowAllGuildList::NAME, new CmdShowAllGuildList);
}

void InstallGuildMemberCommandRegistration()
{
    // Only function addresses are stored here. No command object is created until a system runs
    // its callback, so this call needs no command manager yet.
    CAppGuildMemberInfoSystem::SetCommandRegistration(&RegisterGuildMemberCommands);
    CAppGuildCandidateSystem::SetCommandRegistration(&RegisterGuildCandidateCommands);
    CAppGuildListSystem::SetCommandRegistration(&RegisterGuildListCommands);
}
