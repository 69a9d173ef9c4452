// The commands of the port's crew hiring window and the dock's ship panel. The crew commands act on
// CAppCrewEmploySystem (the open command creates it, the others act only when it exists); each returns 0.
//
// CmdOpenCrewEmployUI ("CID_OPENCREWEMPLOYUI") and CmdCloseCrewEmployUI ("CID_CLOSECREWEMPLOYUI"): the window.
// CmdOpenCrewRepairUI / CmdCloseCrewRepairUI ("CID_OPENCREWREPAIRUI", "CID_CLOSECREWREPAIRUI"): the recovery view.
// CmdCrewSelect ("CID_CREWSELECT"): the list's chosen row selects that crew.
// CmdCrewEmploy ("CID_CREWEMPLOY"): the hire button: checks, then asks.
// CmdSendCrewEmploy ("CID_SENDCREWEMPLOY"): argument "crew,slot" from the hire question: the hire request; an
// argument that is not two numbers in range sends nothing.
// CmdCrewDismiss ("CID_CREWDISMISS"): the dismissal of the current ship's crew.
// CmdDockChangeComboBt ("CID_DOCKCHANGECOMBOBT"): the dock panel's next combo mode, when the panel exists.
// CmdSendDestroyShip ("CID_DESTROYSHIP"): the dock panel's selected ship is broken up (the destroy request).
//
// Main thread only.
#pragma once

#include "CmdStatusWindows.h"
#include "CmdUISelChangeList.h"

class CmdOpenCrewEmployUI : public CAppCommandBase
{
    AppDeclareCommand(CmdOpenCrewEmployUI, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdCloseCrewEmployUI : public CAppCommandBase
{
    AppDeclareCommand(CmdCloseCrewEmployUI, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdOpenCrewRepairUI : public CAppCommandBase
{
    AppDeclareCommand(CmdOpenCrewRepairUI, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdCloseCrewRepairUI : public CAppCommandBase
{
    AppDeclareCommand(CmdCloseCrewRepairUI, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdCrewSelect : public CmdUISelChangeList
{
    AppDeclareCommand(CmdCrewSelect, CmdUISelChangeList)

        public : std::int32_t Execute() override;
};

class CmdCrewEmploy : public CAppCommandBase
{
    AppDeclareCommand(CmdCrewEmploy, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdSendCrewEmploy : public CmdWindowArgument
{
    AppDeclareCommand(CmdSendCrewEmploy, CmdWindowArgument)

        public : std::int32_t Execute() override;
};

class CmdCrewDismiss : public CAppCommandBase
{
    AppDeclareCommand(CmdCrewDismiss, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdDockChangeComboBt : public CAppCommandBase
{
    AppDeclareCommand(CmdDockChangeComboBt, CAppCommandBase)

        public : std::int32_t Execute() override;
};

class CmdSendDestroyShip : public CAppCommandBase
{
    AppDeclareCommand(CmdSendDestroyShip, CAppCommandBase)

        public : std::int32_t Execute() override;
};
