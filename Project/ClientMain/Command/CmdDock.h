// The dock window's questions in front of the costly or destructive steps, and two buttons that do nothing. Each
// returns 0. The boxes are two-button boxes (a title of one blank, centred, modal) with the follow-up command on the
// left (OK) button; a money shortage is a one-button box "NOMONEY_MSG". The ship name is the dock panel's
// "DID_DOCK_SHIP_NAME", the build cost its build money; money and cost are compared as 64-bit whole numbers.
//
// CmdMBoxSendBuildShip ("CID_MBOXSENDDOCKBUILDSHIP"): with a ship in the dock that holds a part in slots 1-12,
// "BUILD_SHIP_MSG" with the cost when the money covers it ("CID_SENDDOCKBUILDSHIP" on OK), else "NOMONEY_MSG".
// CmdBuildShipBeforeLeaveDock ("CID_BUILDSHIPBEFORELEAVEDOCK"): the same question without the part check, with
// "CID_SENDDOCKBUILDSHIPANDLEAVEDOCK" on OK.
// CmdMBoxBuildShipBeforeLeaveDock ("CID_MBOXBUILDSHIPBEFORELEAVEDOCK"): "BUILDSHIP_BEFORE_LEAVEDOCK_MSG"; OK builds
// first ("CID_BUILDSHIPBEFORELEAVEDOCK"), the right button leaves at once ("CID_SENDDOCKTOTOWN").
// CmdMBoxInitDockShip ("CID_MBOXINITDOCKSHIP"): with parts, "INIT_SHIP_MSG" with the ship name ("CID_INITDOCKSHIP").
// CmdMBoxDisjointShip ("CID_MBOXDISJOINTSHIP"): "DISJOINTSHIP_MSG" with the ship name ("CID_SENDDISJOINTSHIP").
// CmdMBoxDestroyShip ("CID_MBOXDESTROYSHIP"): "DESTROYSHIP_MSG" with the ship name ("CID_DESTROYSHIP").
// CmdSendReleaseShip ("CID_SENDRELEALSESHIP", so spelled) and CmdSendChangeShipSlotPos ("CID_SENDCHANGESHIPSLOT"):
// nothing.
//
// Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"

#define DOCK_QUESTION_COMMAND(classname)                                                                               \
    class classname : public CAppCommandBase                                                                           \
    {                                                                                                                  \
        AppDeclareCommand(classname, CAppCommandBase) public : std::int32_t Execute() override;                        \
    };

DOCK_QUESTION_COMMAND(CmdMBoxSendBuildShip)
DOCK_QUESTION_COMMAND(CmdBuildShipBeforeLeaveDock)
DOCK_QUESTION_COMMAND(CmdMBoxBuildShipBeforeLeaveDock)
DOCK_QUESTION_COMMAND(CmdMBoxInitDockShip)
DOCK_QUESTION_COMMAND(CmdMBoxDisjointShip)
DOCK_QUESTION_COMMAND(CmdMBoxDestroyShip)

#undef DOCK_QUESTION_COMMAND

class CmdSendReleaseShip : public CAppCommandBase
{
    AppDeclareCommand(CmdSendReleaseShip, CAppCommandBase)

        public : std::int32_t Execute() override
    {
        return 0;
    }
};

class CmdSendChangeShipSlotPos : public CAppCommandBase
{
    AppDeclareCommand(CmdSendChangeShipSlotPos, CAppCommandBase)

        public : std::int32_t Execute() override
    {
        return 0;
    }
};
