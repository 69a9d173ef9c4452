// The ship service commands of the repair merchant and the port: repairing the ship selected in the ship status
// window, servicing it in the port, and the two confirmation boxes in front of them. Each returns 0 and reports
// nothing through its result; the player sees the messages.
//
// The costs come from the selected ship's data: the repair cost (up to the durability limit) and the port repair
// cost (up to the maximum); 0 means the ship needs nothing. Money and costs are compared as 64-bit whole numbers.
// The merchant sent with a request is the current target when it is a merchant (object-table type 2): its second
// id and its object id, -1 for both without one. A message goes into the open NPC portrait dialog as the text of
// its "PORTTYPE_..." key, else to the game message dispatcher (ShipCommandTarget).
//
// CmdPortShipRepair ("CID_PORTSHIPREPAIR") and CmdSendShipRepair ("CID_SENDSHIPREPAIR"): the repair request. In a
// port world the port repair cost and (14, 82), elsewhere the repair cost and (14, 80). Nothing to repair:
// "PORTTYPE_FULLDUR" / "MSG_FULLDUR"; too little money: "PORTTYPE_NOMONEY_MSG" / "NOMONEY_MSG".
// CmdRepairShipBtn ("CID_RPAIRSHIPBUTTON"): asks "SHIP_RECOVERY_MSG1" with the repair cost, "CID_SENDSHIPREPAIR" on
// the box's OK button; "MSG_FULLDUR" when there is nothing to repair.
// CmdMBoxShipMaintenance ("CID_MBOXSHIPMAINTENANCE"): the same with the port repair cost, "SHIP_RPRECOVERY_MSG1" and
// "CID_SENDSHIPMAINTENANCE".
// CmdSendShipMaintenance ("CID_SENDSHIPMAINTENANCE"): with a port repair cost, (14, 82) with the merchant's second id
// in both id fields (-1 in both without one); no money check, no message.
// CmdSendRepairShipPort ("CID_SENDREAPIRSHIPPORT", so spelled): (14, 82) with 0 in both id fields, no money check;
// "MSG_FULLDUR" when there is nothing to repair.
//
// Without a selected ship every command does nothing. Main thread only.
#pragma once

#include <cstdint>

#include "CAppCommandBase.h"

#define SHIP_SERVICE_COMMAND(classname)                                                                                \
    class classname : public CAppCommandBase                                                                           \
    {                                                                                                                  \
        AppDeclareCommand(classname, CAppCommandBase) public : std::int32_t Execute() override;                        \
    };

SHIP_SERVICE_COMMAND(CmdPortShipRepair)
SHIP_SERVICE_COMMAND(CmdSendShipRepair)
SHIP_SERVICE_COMMAND(CmdRepairShipBtn)
SHIP_SERVICE_COMMAND(CmdSendRepairShipPort)
SHIP_SERVICE_COMMAND(CmdMBoxShipMaintenance)
SHIP_SERVICE_COMMAND(CmdSendShipMaintenance)

#undef SHIP_SERVICE_COMMAND

// The whole-number money of the inventory (0 without one); shared with the other commands that check a price.
std::int64_t GetCommandMoney();
