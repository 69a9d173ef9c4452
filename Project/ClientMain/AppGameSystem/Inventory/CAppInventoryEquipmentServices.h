// CAppInventoryEquipmentServices: what the inventory asks of the rest of the client about the parts worn by an actor, a
// preview ship and the dock window's ships. Every operation is pure: the client answers them with its inventory link of
// this topic (Links/CAppClientInventoryEquipmentLinks), installed with the other inventory links at start-up; its
// start-up check names the topic when it is missing (GetMissingInventoryServices). While nothing is installed (a
// library's own test, a tool) the neutral CAppInventoryEquipmentServicesNeutral answers and says so once in the debug
// log; tests derive their doubles from CAppInventoryEquipmentServicesStub of the inventory test support. Main thread
// only.
#pragma once

#include <cstdint>

class CAppItemBase;
class CAppUserShip;

class CAppInventoryEquipmentServices
{
public:
    virtual ~CAppInventoryEquipmentServices();
    // The installed implementation, or the stand-in; never null.
    static CAppInventoryEquipmentServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppInventoryEquipmentServices* pkServices);
    static bool IsInstalled();

    // The actor takes off what it wears in an equipment slot.
    virtual void TakeOffPart(uint32_t uiObjectID, int32_t iSlot) = 0;
    // Puts a part on a preview ship through the equipment appearance (its models); false when no model came.
    virtual bool PutShipPart(CAppUserShip& kShip, int32_t iSlot, uint16_t usIndex) = 0;
    // The dock window forgets a ship part.
    virtual void ForgetDockItem(const CAppItemBase& kItem) = 0;
};
