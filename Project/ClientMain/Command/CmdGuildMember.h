// The commands of the guild member window, the applicant list and the guild list window. Each forwards to one
// operation of its window system through SocialCommandTarget, which checks, opens the boxes and sends the guild or
// party request; without an installed target nothing happens. Each returns 0.
//
// List selections (the chosen row, -1 for none, optionally ",DBCLICK"):
// "CID_SELECTGUILDMEMBER": the member of the row's information is asked for (it becomes the selected member when
// it arrives). "CID_SELECTGUILDPCINFO_CURGRADE": rows 0 to 4 choose the grade text of the leader, second master,
// special, elite or basic member. "CID_GUILDSELECTCANDIDATELIST": the applicant of the row's information is asked
// for. "CID_SELECTGUILDLIST": row -1 does nothing, else the guild of the row's information is asked for.
//
// No argument, on the selected member: "CID_CHANGEGUILDMEMBERGRADE" (the grade box or the leadership transfer
// form), "CID_SENDCHANGEGUILDMEMBERGRADE", "CID_SENDCHANGEGUILDMASTER", "CID_SENDGUILDWHISPER",
// "CID_SENDGUILDMEMBERMAIL", "CID_SENDGUILDINVITEPARTY", "CID_GUILDMEMBERKICKMSG", "CID_SENDGUILDMEMBERKICK".
// On the guild list: "CID_SENDREQUESTGUILDLIST", "CID_TOGGLEGUILDLIST", "CID_SHOWALLGUILDLIST".
//
// None of these is in the start-up table: the member list registers its ten names (followed by the two of its
// own-text editor), the applicant list its one and the guild list its four when each is created, through the
// registrations InstallGuildMemberCommandRegistration hands them. Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"
#include "CmdUISelChangeList.h"

#define GUILD_MEMBER_ROW_COMMAND(classname, name)                                                                      \
    class classname : public CmdUISelChangeList                                                                        \
    {                                                                                                                  \
        AppDeclareCommand(classname, CmdUISelChangeList) public : static constexpr const char* NAME = name;            \
        std::int32_t Execute() override;                                                                               \
    };

#define GUILD_MEMBER_COMMAND(classname, name)                                                                          \
    class classname : public CAppCommandBase                                                                           \
    {                                                                                                                  \
        AppDeclareCommand(classname, CAppCommandBase) public : static constexpr const char* NAME = name;               \
        std::int32_t Execute() override;                                                                               \
    };

// The member window.
GUILD_MEMBER_ROW_COMMAND(CmdSelectGuildMember, "CID_SELECTGUILDMEMBER")
GUILD_MEMBER_ROW_COMMAND(CmdSelectGuildPCInfoCurGrade, "CID_SELECTGUILDPCINFO_CURGRADE")
GUILD_MEMBER_COMMAND(CmdChangeGuildMemberGrade, "CID_CHANGEGUILDMEMBERGRADE")
GUILD_MEMBER_COMMAND(CmdSendChangeGuildMemberGrade, "CID_SENDCHANGEGUILDMEMBERGRADE")
GUILD_MEMBER_COMMAND(CmdSendChangeGuildMaster, "CID_SENDCHANGEGUILDMASTER")
GUILD_MEMBER_COMMAND(CmdSendGuildWhisper, "CID_SENDGUILDWHISPER")
GUILD_MEMBER_COMMAND(CmdSendGuildMail, "CID_SENDGUILDMEMBERMAIL")
GUILD_MEMBER_COMMAND(CmdSendGuildInveteParty, "CID_SENDGUILDINVITEPARTY")
GUILD_MEMBER_COMMAND(CmdGuildMemberKickMsg, "CID_GUILDMEMBERKICKMSG")
GUILD_MEMBER_COMMAND(CmdSendGuildMemberKick, "CID_SENDGUILDMEMBERKICK")
// The applicant list.
GUILD_MEMBER_ROW_COMMAND(CmdSelectGuildCandidateList, "CID_GUILDSELECTCANDIDATELIST")
// The guild list window.
GUILD_MEMBER_COMMAND(CmdSendRequestGuildList, "CID_SENDREQUESTGUILDLIST")
GUILD_MEMBER_COMMAND(CmdToggleGuildList, "CID_TOGGLEGUILDLIST")
GUILD_MEMBER_ROW_COMMAND(CmdSelectGuildList, "CID_SELECTGUILDLIST")
GUILD_MEMBER_COMMAND(CmdShowAllGuildList, "CID_SHOWALLGUILDLIST")

#undef GUILD_MEMBER_ROW_COMMAND
#undef GUILD_MEMBER_COMMAND

// The registrations the three systems run when they are created: the member list's ten names and then
// "CID_CHANGEMYINFO" and "CID_SENDCHANGEMYINFO", the applicant list's one, the guild list's four, each in that
// order. A name already known keeps its id; nothing is registered without a command manager.
void RegisterGuildMemberCommands();
void RegisterGuildCandidateCommands();
void RegisterGuildListCommands();
// Hands the three registrations to their systems (RegisterAllCommands does, before any system is made).
void InstallGuildMemberCommandRegistration();
