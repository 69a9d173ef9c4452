// CAppInventoryQuickSlotServices: what the inventory asks of the rest of the client about the quick-slot bar's links to
// its items. Every operation is pure: the client answers them with its inventory link of this topic
// (Links/CAppClientInventoryQuickSlotLinks), installed with the other inventory links at start-up; its start-up check
// names the topic when it is missing (GetMissingInventoryServices). While nothing is installed (a library's own test, a
// tool) the neutral CAppInventoryQuickSlotServicesNeutral answers and says so once in the debug log; tests derive their
// doubles from CAppInventoryQuickSlotServicesStub of the inventory test support. Main thread only.
#pragma once

#include <cstdint>

class CAppItemBase;

class CAppInventoryQuickSlotServices
{
public:
    virtual ~CAppInventoryQuickSlotServices();
    // The installed implementation, or the stand-in; never null.
    static CAppInventoryQuickSlotServices& Get();
    // Installs one (null restores the stand-in); the caller keeps ownership.
    static void Set(CAppInventoryQuickSlotServices* pkServices);
    static bool IsInstalled();

    // The bar re-reads its links (null: all of them); the item is going away.
    virtual void RefreshQuickSlots(const CAppItemBase* pkItem) = 0;
    virtual void OnItemGone(const CAppItemBase& kItem) = 0;
};
