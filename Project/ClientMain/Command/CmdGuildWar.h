// The guild war's commands: the windows opened and closed by class name (information, ranking, tax management),
// the reservation with its participant choice, entering the battlefield from the timer window or the join box
// with the admission checks in order (the first failing check is the one reported), the cancel and leave
// questions and requests, the reservation and join boxes, and the territory's tax rate and money. They drive the
// guild-war system, its windows and the territory data through SocialCommandTarget; without it they do nothing.
// The territory here is the one of the current map's code. A refusal is a "FAILURE" box (kind 0, position 1,
// modal) with the text of its key. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "CAppCommandBase.h"
#include "CmdUISelChangeList.h"

// A command whose argument is a guild-war window's class name, such as "CGWManageUI" (at most 255 characters
// kept); a missing text is refused.
class CmdGWFormCommand : public CAppCommandBase
{
    NiDeclareTypeRecord(CmdGWFormCommand, CAppCommandBase)

public:
    bool SetArgument(const char* pcArgument) override;
    const char* GetArgument() const override { return m_kFormName.c_str(); }

protected:
    std::string m_kFormName;
};

// A command whose argument is a message box id (atoi); a missing text is refused.
class CmdGWBoxCommand : public CAppCommandBase
{
    NiDeclareTypeRecord(CmdGWBoxCommand, CAppCommandBase)

public:
    bool SetArgument(const char* pcArgument) override;

protected:
    std::int32_t m_iBoxID = 0;
};

#define GUILD_WAR_COMMAND(classname)                                                                                   \
    class classname : public CAppCommandBase                                                                           \
    {                                                                                                                  \
        AppDeclareCommand(classname, CAppCommandBase) public : bool SetArgument(const char*) override { return true; } \
        std::int32_t Execute() override;                                                                               \
    };
#define GUILD_WAR_DERIVED_COMMAND(classname, basename)                                                                 \
    class classname : public basename                                                                                  \
    {                                                                                                                  \
        AppDeclareCommand(classname, basename) public : std::int32_t Execute() override;                               \
    };

// "CID_GW_OPEN_UI": information (kind 0) or ranking (kind 7) asked for the territory here; tax management (kind 6)
// for the leader of the owning guild. "CID_GW_CLOSE_UI": the window hidden (the result window in the port war
// stage also warps home).
GUILD_WAR_DERIVED_COMMAND(CmdGWOpenUI, CmdGWFormCommand)
GUILD_WAR_DERIVED_COMMAND(CmdGWCloseUI, CmdGWFormCommand)
// "CID_GW_INFO_REQUEST_JOIN": the reservation checks, then the request window.
GUILD_WAR_COMMAND(CmdGWInfoRequestJoin)
// "CID_GW_REQUEST_MEMBER_LIST_SETCURINDEX": the row's member toggled among the chosen.
GUILD_WAR_DERIVED_COMMAND(CmdGWRequestMemberListSetCur, CmdUISelChangeList)
// "CID_GW_REQUEST_ENTER": the reservation sent with the chosen participants.
GUILD_WAR_COMMAND(CmdGWRequestEnter)
// "CID_GW_TIMER_ENTER": the admission checks, then the timer window reset and hidden and the warp.
GUILD_WAR_COMMAND(CmdGWTimerEnter)
// "CID_GW_TIMER_CANCLE": the timer window reset and hidden and the cancel sent.
GUILD_WAR_COMMAND(CmdGWTimerCancle)
// "CID_GW_TIMER_EXIT": in the port war stage, the question whose OK leaves the battlefield.
GUILD_WAR_COMMAND(CmdGWTimerExit)
// "CID_GW_REALLY_LEAVE_BF": the cancel sent.
GUILD_WAR_COMMAND(CmdGWReallyLeaveBattleField)
// "CID_OK_GW_ENTER_MSGBOX": the box closed and "CID_GW_TIMER_ENTER" posted; "CID_CLOSE_GW_ENTER_MSGBOX": closed.
GUILD_WAR_DERIVED_COMMAND(CmdOKGWEnterMsgbox, CmdGWBoxCommand)
GUILD_WAR_DERIVED_COMMAND(CmdCancelGWEnterMsgBox, CmdGWBoxCommand)
// The reservation box: "CID_GW_OK_RESERVATECANCEL_OK" hides it, "CID_GW_OK_RESERVATECANCEL_CANCEL" asks again,
// "CID_GW_REALLY_RESERVATE_CANCEL" hides it and sends the cancel.
GUILD_WAR_COMMAND(CmdGWReservateClose)
GUILD_WAR_COMMAND(CmdGWReservateCancel)
GUILD_WAR_COMMAND(CmdGWReallyReservateCancel)
// The join box: "CID_GW_JOINCANCEL_OK" hides it, "CID_GW_JOINCANCEL_JOIN" enters after the admission checks,
// "CID_GW_JOINCANCEL_CANCEL" asks again, "CID_GW_REALLY_JOIN_CANCEL" hides it and sends the cancel.
GUILD_WAR_COMMAND(CmdGWJoinClose)
GUILD_WAR_COMMAND(CmdGWJoin)
GUILD_WAR_COMMAND(CmdGWJoinCancel)
GUILD_WAR_COMMAND(CmdGWReallyJoinCancel)
// "CID_UIINSTANCE_SERVER_RESERVATE_INFO": the reservation box (phase 0) or the join box (phase 1).
GUILD_WAR_COMMAND(CmdInstaceServerReservateInfo)
// "CID_GW_MANAGE_CHANGE_TAX_RATE": the amount dialog for the new rate; "CID_GW_MANAGE_SET_MAX_TAXRATE": the
// management window's new rate 10; "CID_GW_MANAGE_COLLECT_MONEY": the collected tax drawn out.
GUILD_WAR_COMMAND(CmdGWManageChangeTaxRate)
GUILD_WAR_COMMAND(CmdGWManageSetMaxTaxRate)
GUILD_WAR_COMMAND(CmdGWManageCollectMoney)

// "CID_GW_MANAGE_SET_TAXRATE": the typed rate (atoi; a missing text is refused) becomes the territory's new rate
// and is sent when it lies within 0 and the territory's maximum, else the refusal names the maximum.
class CmdGWManageSetTaxRate : public CAppCommandBase
{
    AppDeclareCommand(CmdGWManageSetTaxRate, CAppCommandBase)

        public : bool SetArgument(const char* pcArgument) override;
    std::int32_t Execute() override;
    std::int32_t GetRate() const { return m_iRate; }

private:
    std::int32_t m_iRate = 0;
};
