/*
 * Runs the ship repair commands as a chain of checks over the selected ship, its cost, the
 * player's money and the merchant, ending in a protocol request or a message. The helpers in the
 * unnamed namespace hold the shared steps, and the Execute methods differ in which cost they use,
 * whether they ask first and which ids they send. A question box carries no ship or price forward:
 * its OK button starts another command, which reads the selection and the cost afresh. Nothing is
 * stored here between calls, so a missing manager or selection simply ends the command.
 */
#include "CmdShipService.h"

#include <cmath>
#include <string>

#include "AppObjectDefine.h"
#include "CAppCommandManager.h"
#include "CAppInventorySystem.h"
#include "CAppObjectBase.h"
#include "CAppShipData.h"
#include "CAppShipMsgProtocolManager.h"
#include "CAppShipStatusWindow.h"
#include "CAppStageManager.h"
#include "CAppStringTable.h"
#include "CAppTargetInfoSystem.h"
#include "ShipCommandTarget.h"
#include "UICommandTarget.h"

namespace
{
constexpr std::int32_t SERVICE_QUESTION_BOX = 1;
constexpr std::int32_t SERVICE_CENTRED = 1;

// The ship selected in the ship status window, or null when no slot with a ship is selected.
const CAppShipData* ServiceSelectedShip()
{
    const CAppShipStatusWindow* pkFleet = CAppShipStatusWindow::GetInstancePointer();
    const CAppShipData* pkShip = pkFleet ? pkFleet->GetCurrentShip() : nullptr;
    // A ship object may be present while its slot index is EMPTY_SLOT_INDEX, so a non-null pointer
    // alone is not enough. Callers can use the slot index of a returned ship in a request without
    // testing it again.
    return pkShip && pkShip->GetSlotIndex() != CAppShipData::EMPTY_SLOT_INDEX ? pkShip : nullptr;
}

// Up to the durability limit ((limit - current) / 10 + 5), the cost of a repair away from the port.
std::int64_t ServiceRepairCost(const CAppShipData& kShip)
{
    return kShip.GetRecoveryCost();
}

// Up to the maximum durability, the cost of a repair in the port.
std::int64_t ServicePortRepairCost(const CAppShipData& kShip)
{
    return kShip.GetRepairCost();
}

// Without a stage manager the answer is false, so the repair request then takes the cost and
// message used away from a port.
bool ServiceInPortWorld()
{
    const CAppStageManager* pkStages = CAppStageManager::GetInstancePointer();
    return pkStages && pkStages->IsPortWorld();
}

// The merchant target's second id and object id; -1 for both without a merchant target.
void ServiceMerchantIds(std::int32_t& iSecondID, std::int32_t& iObjectID)
{
    iSecondID = -1;
    iObjectID = -1;
    const CAppTargetInfoSystem* pkTargets = CAppTargetInfoSystem::GetInstancePointer();
    const CAppObjectBase* pkTarget = pkTargets ? pkTargets->GetTargetObject() : nullptr;
    // The ids are set to -1 before this test, so both early exits leave a defined pair for the
    // request.
    if (!pkTarget || pkTarget->GetObjectTableType() != obj_tbl_merchant)
        return;
    iSecondID = static_cast<std::int32_t>(pkTarget->GetSecondID());
    iObjectID = static_cast<std::int32_t>(pkTarget->GetObjectID());
}

void ServiceDispatch(const char* pcKey)
{
    if (ShipCommandTarget* pkTarget = ShipCommandTarget::Get())
        pkTarget->ShowMessage(pcKey, {});
}

// Into the open portrait dialog as the PORTTYPE key's text, else the plain key dispatched.
void ServiceMessage(const char* pcPortraitKey, const char* pcKey)
{
    // With no command target the message is dropped and the calling command carries on to its
    // normal end.
    ShipCommandTarget* pkTarget = ShipCommandTarget::Get();
    if (!pkTarget)
        return;
    if (pkTarget->IsPortraitOpen())
        pkTarget->SetPortraitText(pcPortraitKey, {});
    else
        pkTarget->ShowMessage(pcKey, {});
}

CAppShipMsgProtocolManager* ServiceShipProtocol()
{
    return CAppShipMsgProtocolManager::Get();
}

// Shared by both repair request commands. It tests cost first and money second, so a ship that
// needs nothing gets the full-durability message even when the player has no money.
void ServiceRequestRepair()
{
    const CAppShipData* pkShip = ServiceSelectedShip();
    if (!pkShip)
        return;
    const bool bPort = ServiceInPortWorld();
    const std::int64_t llCost = bPort ? ServicePortRepairCost(*pkShip) : ServiceRepairCost(*pkShip);
    if (llCost == 0)
    {
        ServiceMessage("PORTTYPE_FULLDUR", "MSG_FULLDUR");
        return;
    }
    // Exact money is enough: with a cost of 65, money of 65 passes and 64 is refused. Nothing is
    // deducted here.
    if (GetCommandMoney() < llCost)
    {
        ServiceMessage("PORTTYPE_NOMONEY_MSG", "NOMONEY_MSG");
        return;
    }
    std::int32_t iSecondID = -1, iObjectID = -1;
    ServiceMerchantIds(iSecondID, iObjectID);
    CAppShipMsgProtocolManager* pkShips = ServiceShipProtocol();
    if (!pkShips)
        return;
    // The world flag read once above picks both the cost and the request, so the amount checked
    // against the money belongs to the message that is sent.
    if (bPort)
        pkShips->SendShipRepairInPort(pkShip->GetSlotIndex(), iSecondID, iObjectID);
    else
        pkShips->SendShipRepair(pkShip->GetSlotIndex(), iSecondID, iObjectID);
}

// A two-button question with the cost in its text and the follow-up command on its OK button.
void ServiceAskWithCost(const char* pcTextKey, std::int64_t llCost, const char* pcFollowUp)
{
    UICommandTarget* pkUI = UICommandTarget::Get();
    if (!pkUI)
        return;
    CAppStringTable* pkStrings = CAppStringTable::GetInstancePointer();
    const std::string kCost = std::to_string(llCost);
    // The key itself is shown when there is no string table or no formatted text, so the question
    // still appears.
    const char* pcText = pkStrings ? pkStrings->FormatString(pcTextKey, kCost) : nullptr;
    const std::int32_t iBox =
        pkUI->ShowMessageBox(" ", pcText ? pcText : pcTextKey, SERVICE_QUESTION_BOX, SERVICE_CENTRED, false);
    const CAppCommandManager* pkCommands = CAppCommandManager::GetInstance();
    const std::int32_t iCommand = pkCommands ? pkCommands->GetCommandID(pcFollowUp) : -1;
    // The link needs both a box and a known command id. If the command name is not found, the box
    // stays up with no follow-up linked to its button.
    if (iBox >= 0 && iCommand >= 0)
        pkUI->LinkMessageBoxButton(iBox, true, iCommand, "");
}
} // namespace

// The inventory keeps money as a double, while prices are compared as integers, so 1234.9 counts
// as 1234.
std::int64_t GetCommandMoney()
{
    const CAppInventorySystem* pkInventory = CAppInventorySystem::GetInstancePointer();
    const double dMoney = pkInventory ? pkInventory->GetMoney() : 0.0;
    // Truncated to a whole number; a value outside the 64-bit range (or not a number) is clamped.
    if (std::isnan(dMoney))
        return 0;
    // 9.2e18 lies just under the 64-bit maximum of about 9.223e18, so each value that reaches the
    // cast fits. The NaN test has to come first, because NaN fails both comparisons and would
    // otherwise reach the cast.
    if (dMoney >= 9.2e18)
        return INT64_MAX;
    if (dMoney <= -9.2e18)
        return INT64_MIN;
    return static_cast<std::int64_t>(dMoney);
}

std::int32_t CmdPortShipRepair::Execute()
{
    ServiceRequestRepair();
    return 0;
}

std::int32_t CmdSendShipRepair::Execute()
{
    ServiceRequestRepair();
    return 0;
}

std::int32_t CmdRepairShipBtn::Execute()
{
    const CAppShipData* pkShip = ServiceSelectedShip();
    if (!pkShip)
        return 0;
    const std::int64_t llCost = ServiceRepairCost(*pkShip);
    // Only a positive cost opens the question; zero or less gives the full-durability message.
    if (llCost > 0)
        ServiceAskWithCost("SHIP_RECOVERY_MSG1", llCost, "CID_SENDSHIPREPAIR");
    else
        ServiceDispatch("MSG_FULLDUR");
    return 0;
}

std::int32_t CmdMBoxShipMaintenance::Execute()
{
    const CAppShipData* pkShip = ServiceSelectedShip();
    if (!pkShip)
        return 0;
    const std::int64_t llCost = ServicePortRepairCost(*pkShip);
    if (llCost > 0)
        ServiceAskWithCost("SHIP_RPRECOVERY_MSG1", llCost, "CID_SENDSHIPMAINTENANCE");
    else
        ServiceDispatch("MSG_FULLDUR");
    return 0;
}

std::int32_t CmdSendShipMaintenance::Execute()
{
    const CAppShipData* pkShip = ServiceSelectedShip();
    CAppShipMsgProtocolManager* pkShips = ServiceShipProtocol();
    // The cost is read again because the ship may have been repaired, or another one selected,
    // since the question was shown.
    if (!pkShip || !pkShips || ServicePortRepairCost(*pkShip) <= 0)
        return 0;
    std::int32_t iSecondID = -1, iObjectID = -1;
    ServiceMerchantIds(iSecondID, iObjectID);
    // The merchant's second id goes in both id fields.
    pkShips->SendShipRepairInPort(pkShip->GetSlotIndex(), iSecondID, iSecondID);
    return 0;
}

std::int32_t CmdSendRepairShipPort::Execute()
{
    const CAppShipData* pkShip = ServiceSelectedShip();
    if (!pkShip)
        return 0;
    if (ServicePortRepairCost(*pkShip) == 0)
    {
        ServiceDispatch("MSG_FULLDUR");
        return 0;
    }
    if (CAppShipMsgProtocolManager* pkShips = ServiceShipProtocol())
        pkShips->SendShipRepairInPort(pkShip->GetSlotIndex(), 0, 0);
    return 0;
}
