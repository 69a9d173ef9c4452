/*
 * Passes item changes on to the quick-slot bar through an object that is set from outside; while
 * none is set, Get returns one that does nothing.
 */
#include "CAppInventoryQuickSlotServices.h"

#include "AppLogOnce.h"
#include "CAppInventoryServicesNeutral.h"

namespace
{
CAppInventoryQuickSlotServicesNeutral s_kNotInstalledQuickSlot;
CAppInventoryQuickSlotServices* s_pkInventoryQuickSlot = nullptr;
} // namespace

CAppInventoryQuickSlotServices::~CAppInventoryQuickSlotServices() = default;

CAppInventoryQuickSlotServices& CAppInventoryQuickSlotServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkInventoryQuickSlot, s_kNotInstalledQuickSlot, s_bSaid,
                              "inventory services are not installed: CAppInventoryQuickSlotServices answers neutrally");
}

void CAppInventoryQuickSlotServices::Set(CAppInventoryQuickSlotServices* pkServices)
{
    // Passing null before the installed object is destroyed keeps Get from returning a dangling
    // reference.
    s_pkInventoryQuickSlot = pkServices;
}

bool CAppInventoryQuickSlotServices::IsInstalled()
{
    return s_pkInventoryQuickSlot != nullptr;
}
