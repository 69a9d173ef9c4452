// The mail window's commands ("CID_MAIL..."): opening and closing the window, the lists' selection, opening,
// paging and deleting, sending and replying, taking attachments, the gelt amount dialog and the request notices. Each
// runs one operation of CAppNoteSystemManager (nothing when it does not exist); those that act on a list use the
// current tab's list. Commands with an argument keep it from SetArgument. Every Execute returns 0. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "CAppCommandBase.h"
#include "CAppNotice.h"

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
// Argument: a notice kind (a null text is refused and opens nothing): the kind's next waiting notice opens; kind 3
// (letters) also toggles the window on the received tab.
class CmdOpenMail : public CAppCommandBase
{
    AppDeclareCommand(CmdOpenMail, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    std::int32_t m_iKind = 0;
    bool m_bHasKind = false;
};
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
// Argument: the attachment's index (a null text is refused and takes nothing): the opened letter's items.
class CmdMailItemArrayUse : public CAppCommandBase
{
    AppDeclareCommand(CmdMailItemArrayUse, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;

private:
    std::int32_t m_iIndex = 0;
    bool m_bHasIndex = false;
};
MAIL_COMMAND(CmdMail_CalaulatorOpen)
// Argument: the amount typed; the argument call itself writes it (at most the player's money) into the send form's
// money field, and the run does nothing.
class CmdMail_CalaulatorOK : public CAppCommandBase
{
    AppDeclareCommand(CmdMail_CalaulatorOK, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override { return 0; }
};
MAIL_COMMAND(CmdMail_CalaulatorAll)
// Registered by the layouts' links; the window's radio buttons and scroll bars do the work.
MAIL_COMMAND(CmdMailTab)
MAIL_COMMAND(CmdMailScrollUp)
MAIL_COMMAND(CmdMailScrollDown)

// A notice for the request notices' queue of its kind; the command owns it until it runs. Built by name it holds
// none and does nothing.
class CmdAddMail : public CAppCommandBase
{
    AppDeclareCommand(CmdAddMail, CAppCommandBase)

        public : void SetNotice(std::unique_ptr<CAppNotice> pkNotice);
    std::int32_t Execute() override;

private:
    std::unique_ptr<CAppNotice> m_pkNotice;
};

#undef MAIL_COMMAND
#undef MAIL_ARGUMENT_COMMAND
