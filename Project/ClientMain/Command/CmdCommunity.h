// The community window's commands ("UID_COMMUNITYVIEW": the friend list and the block list) and its boxes. They
// act on CAppCommunitySystem (made on first use); the window and the question boxes go through UICommandTarget,
// the name-input boxes through FriendCommandTarget, the sounds through ShellCommandTarget. Each returns 0.
//
// "CID_FRIENDOPEN": the window on the friend list (with the dialog sound), then "uiopen". "CID_FRIENDTOGGLE": closed
// when shown, else opened; then "uiclose" either way. "CID_FRIENDCLOSE": the window hidden with the dialog sound.
// "CID_FRIENDSELECTCOUNT" (list selection): the row of the shown list, -1 past its end.
// "CID_FRIENDADD" / "CID_USERCUTADD" (a name, may be empty): unless a box is open, a name-input box
// "FRIENDRECORD_MSG1" / "PCREFUSERECORD_MSG1" pre-filled with it; OK "CID_BUTTONMBFRIENDADD" /
// "CID_BUTTONMBUSERCUTADD", cancel "CID_BUTTONMBCANCEL".
// "CID_FRIENDADDTARGET": the current target's name kept and asked "FRIENDADDQUESTION_MSG"; nothing without a
// target.
// "CID_BUTTONMBFRIENDADD": the box's text (or the kept name) up to its first line break; the box closes; the
// friend request unless it is the player's own name ("FRIEND_ONESELF_NAME"). "CID_BUTTONMBUSERCUTADD": the same
// for the block list; its box closes through its own button.
// "CID_BUTTONFRIENDDELETE" / "CID_BUTTONUSERCUTDELETE": with a selected row, "FRIEND_DELETE_MSG1" with its name; OK
// "CID_FRIENDDELETE" / "CID_USERCUTDELETE", which send the deletion and close the box.
// "CID_BUTTONMBCANCEL": the open box closed and the kept name forgotten.
// "CID_WHISPER", "CID_SENDNOTE", "CID_FRIENDPARTYINVITE": a whisper to, a letter to, or a party invitation of the
// selected friend.
// "CID_FRIEND_ADDCONSENT", "CID_FRIEND_ADDREFUSAL", "CID_FRIEND_ADDCALCEL" (so spelled; the requester's name):
// every pending request of the name accepted, refused or dropped.
//
// Question boxes stand near the top of the screen, not modal. Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"
#include "CmdUISelChangeList.h"
#include "NiRefString.h"

#define COMMUNITY_COMMAND(classname)                                                                                   \
    class classname : public CAppCommandBase                                                                           \
    {                                                                                                                  \
        AppDeclareCommand(classname, CAppCommandBase) public : std::int32_t Execute() override;                        \
    };

// A command whose argument is a player's name, kept as given.
class CmdCommunityName : public CAppCommandBase
{
public:
    bool SetArgument(const char* pcArgument) override
    {
        m_kName = pcArgument ? pcArgument : "";
        return true;
    }
    const char* GetArgument() const override { return m_kName.GetText(); }

protected:
    const char* GetName() const { return m_kName.GetText() ? m_kName.GetText() : ""; }
    NiRefString m_kName;
};

#define COMMUNITY_NAME_COMMAND(classname)                                                                              \
    class classname : public CmdCommunityName                                                                          \
    {                                                                                                                  \
        AppDeclareCommand(classname, CAppCommandBase) public : std::int32_t Execute() override;                        \
    };

COMMUNITY_COMMAND(CmdFriendOpen)
COMMUNITY_COMMAND(CmdFriendToggle)
COMMUNITY_COMMAND(CmdFriendClose)
COMMUNITY_NAME_COMMAND(CmdFriendAdd)
COMMUNITY_COMMAND(CmdFriendAdd_TargetPlayer)
COMMUNITY_NAME_COMMAND(CmdButtonMBFriendAdd)
COMMUNITY_COMMAND(CmdButtonFriendDelete)
COMMUNITY_COMMAND(CmdFriendDelete)
COMMUNITY_NAME_COMMAND(CmdUserCutAdd)
COMMUNITY_NAME_COMMAND(CmdButtonMBCutAdd)
COMMUNITY_COMMAND(CmdButtonUserCutDelete)
COMMUNITY_COMMAND(CmdUserCutDelete)
COMMUNITY_COMMAND(CmdButtonMBCancel)
COMMUNITY_COMMAND(CmdWhisper)
COMMUNITY_COMMAND(CmdSendNote)
COMMUNITY_COMMAND(CmdFriendPartyInvite)

#undef COMMUNITY_COMMAND
#undef COMMUNITY_NAME_COMMAND

class CmdFriendSelectCount : public CmdUISelChangeList
{
    AppDeclareCommand(CmdFriendSelectCount, CmdUISelChangeList)

        public : std::int32_t Execute() override;
};
