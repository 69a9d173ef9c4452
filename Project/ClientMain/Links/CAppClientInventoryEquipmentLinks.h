// CAppClientInventoryEquipmentLinks: the client's answers to what the inventory asks about the parts worn by an actor,
// a preview ship and the dock window's ships (CAppInventoryEquipmentServices): through the player actors and the
// equipment appearance manager. The dock window's part list is not built yet: it answers through the list of
// unanswered services. Installed with the other inventory links (CAppClientInventoryLinks). Main thread only.
#pragma once

#include "CAppInventoryEquipmentServices.h"

class CAppClientInventoryEquipmentLinks final : public CAppInventoryEquipmentServices
{
public:
    // The actor takes off what it wears in an equipment slot.
    void TakeOffPart(uint32_t uiObjectID, int32_t iSlot) override;
    // Puts a part on a preview ship through the equipment appearance (its models); false when no model came.
    bool PutShipPart(CAppUserShip& kShip, int32_t iSlot, uint16_t usIndex) override;
    // The dock window forgets a ship part.
    void ForgetDockItem(const CAppItemBase& kItem) override;
};
