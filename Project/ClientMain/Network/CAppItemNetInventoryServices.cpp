/*
 * Gives the item handlers a single access point to the inventory, its links and cooldowns, backed
 * by one file-local pointer that Set writes and Get reads.
 */
#include "CAppItemNetInventoryServices.h"

#include "AppLogOnce.h"
#include "CAppItemNetServicesNeutral.h"

namespace
{
CAppItemNetInventoryServicesNeutral s_kNotInstalledInventory;
CAppItemNetInventoryServices* s_pkItemNetInventory = nullptr;
} // namespace

CAppItemNetInventoryServices::~CAppItemNetInventoryServices() = default;

CAppItemNetInventoryServices& CAppItemNetInventoryServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemNetInventory, s_kNotInstalledInventory, s_bSaid,
                              "item family services are not installed: CAppItemNetInventoryServices answers neutrally");
}

void CAppItemNetInventoryServices::Set(CAppItemNetInventoryServices* pkServices)
{
    s_pkItemNetInventory = pkServices;
}

bool CAppItemNetInventoryServices::IsInstalled()
{
    // Tests the pointer itself, because Get returns a usable object either way and cannot show
    // whether one was installed.
    return s_pkItemNetInventory != nullptr;
}
