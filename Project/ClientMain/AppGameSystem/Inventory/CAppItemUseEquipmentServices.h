// CAppItemUseEquipmentServices: what the inventory's item use asks of the inventory's own equipment moves and
// ammunition links. Every operation is pure: the client answers them with its item-use link of this topic
// (Links/CAppClientItemUseEquipmentLinks), installed with the other item-use links at start-up; its start-up check
// names the topic when it is missing (GetMissingItemUseServices). While nothing is installed (a library's own test, a
// tool) the neutral CAppItemUseEquipmentServicesNeutral answers and says so once in the debug log; tests derive their
// doubles from CAppItemUseEquipmentServicesStub of the inventory test support. Main thread only.
#pragma once

#include <cstdint>

class CAppItemUseEquipmentServices
{
public:
    virtual ~CAppItemUseEquipmentServices();
    // The installed implementation, or the stand-in; never null.
    static CAppItemUseEquipmentServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppItemUseEquipmentServices* pkServices);
    static bool IsInstalled();

    // The bag item equipped (in the target slot when one is given), ammunition linked, an equipment slot taken off
    // (activated when asked).
    virtual void EquipFromBag(uint16_t usBagSlot, int32_t iTarget) = 0;
    virtual void LinkAmmo(uint16_t usBagSlot, int32_t iTarget) = 0;
    virtual void UnequipSlot(int32_t iEquipSlot, bool bActivate) = 0;
};
