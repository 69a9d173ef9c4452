// The mail window's commands ("CID_MAIL..."): opening and closing the window, the lists' selection, opening,
// paging and deleting, sending and replying, taking attachments and the gelt amount dialog. Each runs one
// operation of CAppNoteSystemManager (nothing when it does not exist); those that act on a list use the current
// tab's list. Commands with an argument keep it from SetArgument. Every Execute returns 0. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "CAppCommandBase.h"

#define MAIL_COMMAND(classname)                                                                                        \
    class classname : public CAppCommandBase                                                                           \
    {                                                                                                                  \
        AppDeclareCommand(classname, CAppCommandBase) public : std::int32_t Execute() override;                        \
    };

#define MAIL_ARGUMENT_COMMAND(classname)                                                                               \
    class classname : public CAppCommandBase                                                                           \
    {                                                                                                                  \
        AppDeclareCommand(classname, CAppCommandBase) public : bool SetArgument(const char* pcArgument) override       \
        {                                                                                                              \
            m_kArgument = pcArgument ? pcArgument : "";                                                                \
            return true;                                                                                               \
        }                                                                                                              \
        std::int32_t Execute() override;                                                                               \
                                                                                                                       \
    private:                                                                                                           \
        std::string m_kArgument;                                                                                       \
    };

// In the port-war stage a box refuses; otherwise the window on the received tab.
MAIL_COMMAND(CmdMailUIOpen)
// The window on the send tab.
MAIL_COMMAND(CmdCommunityMailOpen)
MAIL_COMMAND(CmdMailUIClose)
// Argument 3: the window on the received tab.
MAIL_ARGUMENT_COMMAND(CmdOpenMail)
MAIL_COMMAND(CmdMailSend)
MAIL_COMMAND(CmdMailNoTitleName)
MAIL_COMMAND(CmdMailReturn)
// Argument: the row of the page.
MAIL_ARGUMENT_COMMAND(CmdMailListSelect)
MAIL_COMMAND(CmdMailOpen)
MAIL_COMMAND(CmdMailClose)
// Argument: the page; the received list asks the server, the sent list shows it.
MAIL_ARGUMENT_COMMAND(CmdMailRecvPageMove)
// Argument empty or "0": the selected letter; otherwise the letter in the reading view.
MAIL_ARGUMENT_COMMAND(CmdMailDelete)
// Argument "0": delete; otherwise cancel.
MAIL_ARGUMENT_COMMAND(CmdMailDeleteSend)
MAIL_COMMAND(CmdMailPostReceive)
MAIL_COMMAND(CmdMailItemArrayUse)
MAIL_COMMAND(CmdMail_CalaulatorOpen)
// Argument: the amount typed.
MAIL_ARGUMENT_COMMAND(CmdMail_CalaulatorOK)
MAIL_COMMAND(CmdMail_CalaulatorAll)
// Registered by the layouts' links; the window's radio buttons and scroll bars do the work.
MAIL_COMMAND(CmdMailTab)
MAIL_COMMAND(CmdMailScrollUp)
MAIL_COMMAND(CmdMailScrollDown)

#undef MAIL_COMMAND
#undef MAIL_ARGUMENT_COMMAND
