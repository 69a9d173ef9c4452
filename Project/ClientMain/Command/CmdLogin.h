// The login front end's commands: what the login, server-group, world and character screens' buttons and lists
// run. Each drives CAppLoginSystem (or the character creation system); commands that need a state of the flow
// do nothing in any other. Main thread.
//
// CmdLogin ("CID_LOGIN"): connects to the login server; the wait box "PROCESSLOGIN", or "SERVER_FAIL_RECV"
//   under "FAILURE" when the connect is refused.
// CmdAlreadyUserPush ("CID_USERPUSH"): state 2, then the login again with the remembered account and password.
// CmdSetCurSelectGroup / CmdSetCurSelectWorld: a list row (index, ",DBCLICK" for a double click) selects a group
//   or world; a double click enters it.
// CmdSelectGroup / CmdSelectWorld (optional index): selects unless the index is 0xFFFF (or missing), then enters.
// CmdBackSelectGroup ("CID_BACKSELECTGROUP"): state 5.
// CmdGotoLoginState ("CID_GOTOLOGINSTATE"): back to the login screen (disconnects).
#pragma once

#include <cstdint>
#include <string>

#include "CmdUISelChangeList.h"

class CmdLogin : public CAppCommandBase
{
    AppDeclareCommand(CmdLogin, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdAlreadyUserPush : public CAppCommandBase
{
    AppDeclareCommand(CmdAlreadyUserPush, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdSetCurSelectGroup : public CmdUISelChangeList
{
    AppDeclareCommand(CmdSetCurSelectGroup, CmdUISelChangeList)

        public : std::int32_t Execute() override;
};

// A command whose optional argument is an index (0xFFFF when missing or not a number).
class CmdLoginIndexArgument : public CAppCommandBase
{
    NiDeclareTypeRecord(CmdLoginIndexArgument, CAppCommandBase)

public:
    bool SetArgument(const char* pcArgument) override;
    std::uint16_t GetIndex() const { return m_usIndex; }

protected:
    std::uint16_t m_usIndex = 0xFFFF;
};

class CmdSelectGroup : public CmdLoginIndexArgument
{
    AppDeclareCommand(CmdSelectGroup, CmdLoginIndexArgument)

        public : std::int32_t Execute() override;
};

class CmdBackSelectGroup : public CAppCommandBase
{
    AppDeclareCommand(CmdBackSelectGroup, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdSetCurSelectWorld : public CmdUISelChangeList
{
    AppDeclareCommand(CmdSetCurSelectWorld, CmdUISelChangeList)

        public : std::int32_t Execute() override;
};

class CmdSelectWorld : public CmdLoginIndexArgument
{
    AppDeclareCommand(CmdSelectWorld, CmdLoginIndexArgument)

        public : std::int32_t Execute() override;
};

class CmdGotoLoginState : public CAppCommandBase
{
    AppDeclareCommand(CmdGotoLoginState, CAppCommandBase)

        public : std::int32_t Execute() override;
};

// CmdSetCurSelectCharacter ("CID_SETCURSELECTCHARACTER"): the slot of a list row (or a picked character).
class CmdSetCurSelectCharacter : public CmdUISelChangeList
{
    AppDeclareCommand(CmdSetCurSelectCharacter, CmdUISelChangeList)

        public : std::int32_t Execute() override;
};

// CmdSelectCharacter ("CID_SELECTCHARACTER"): enters the game with the selected character.
class CmdSelectCharacter : public CAppCommandBase
{
    AppDeclareCommand(CmdSelectCharacter, CAppCommandBase)

        public : std::int32_t Execute() override;
};

// CmdDeleteCharacter ("CID_DELETECHARACTER", optional slot): selects the slot when one is given, then in state
// 14 with at least one character asks "MSG_CHECKDELCHAR", whose confirming button runs "CID_SENDDELETECHARACTER".
class CmdDeleteCharacter : public CmdLoginIndexArgument
{
    AppDeclareCommand(CmdDeleteCharacter, CmdLoginIndexArgument)

        public : std::int32_t Execute() override;
};

// CmdSendDeleteCharacter ("CID_SENDDELETECHARACTER"): in state 14, the delete request of the selected character.
class CmdSendDeleteCharacter : public CAppCommandBase
{
    AppDeclareCommand(CmdSendDeleteCharacter, CAppCommandBase)

        public : std::int32_t Execute() override;
};

// CmdGotoCreateCharacterState ("CID_GOTOCREATECHARACTER"): in state 14, state 16 with a free slot, else the box
// "ERR_NOEMPTYCHARSLOT".
class CmdGotoCreateCharacterState : public CAppCommandBase
{
    AppDeclareCommand(CmdGotoCreateCharacterState, CAppCommandBase)

        public : std::int32_t Execute() override;
};

// CmdGotoSelectCharacterState ("CID_GOTOSELECTCHARACTER"): in state 16, back to the selection (state 14).
class CmdGotoSelectCharacterState : public CAppCommandBase
{
    AppDeclareCommand(CmdGotoSelectCharacterState, CAppCommandBase)

        public : std::int32_t Execute() override;
};

// CmdInsertCharacter ("CID_INSERTCHARACTER", text): a non-empty text becomes the name item, then the creation
// system checks the name and sends the creation request.
class CmdInsertCharacter : public CAppCommandBase
{
    AppDeclareCommand(CmdInsertCharacter, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    std::string m_kName;
};
