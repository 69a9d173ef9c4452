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
// The dock window's commands act on CAppDockSystem when it exists and return 0:
// CmdUseDockInvenSlot ("CID_USEDOCKINVENSLOT", index) and CmdUseDockEquipSlot ("CID_USEDOCKEQUIPSLOT", position):
// an inventory icon used, a fitted part taken off. CmdSendDisjointShip ("CID_SENDDISJOINTSHIP"): every part off.
// CmdInitializeDockShip ("CID_INITDOCKSHIP"): the ship as it was. CmdSendDockBuildShip ("CID_SENDDOCKBUILDSHIP"):
// the build request; CmdSendDockBuildShipAndLeaveDock ("CID_SENDDOCKBUILDSHIPANDLEAVEDOCK") the build request, then
// "CID_SENDDOCKTOTOWN" posted. CmdRegistDockShip ("CID_REGISTDOCKSHIP"): the pending registration sent. CmdLeaveDock
// ("CID_LEAVEDOCK"): leaving, asking to build first when parts changed. CmdSendDockToTown ("CID_SENDDOCKTOTOWN"):
// the way to town. CmdDockWearPossibleBt ("CID_DOCKINVENWEARPOSSIBLE"): the wearable-only filter follows its box.
// CmdSelectDockShip ("CID_SELECTDOCKSHIP", ship slot): the owned-ship icon chosen shows that ship on the dock panel
// (a slot outside 0-9 does nothing).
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

#define DOCK_COMMAND(name)                                                                                             \
    class name : public CmdWindowArgument                                                                              \
    {                                                                                                                  \
        AppDeclareCommand(name, CmdWindowArgument) public : std::int32_t Execute() override;                           \
    };

DOCK_COMMAND(CmdUseDockInvenSlot)
DOCK_COMMAND(CmdUseDockEquipSlot)
DOCK_COMMAND(CmdSendDisjointShip)
DOCK_COMMAND(CmdInitializeDockShip)
DOCK_COMMAND(CmdSendDockBuildShip)
DOCK_COMMAND(CmdSendDockBuildShipAndLeaveDock)
DOCK_COMMAND(CmdRegistDockShip)
DOCK_COMMAND(CmdLeaveDock)
DOCK_COMMAND(CmdSendDockToTown)
DOCK_COMMAND(CmdDockWearPossibleBt)
DOCK_COMMAND(CmdSelectDockShip)

#undef DOCK_COMMAND
