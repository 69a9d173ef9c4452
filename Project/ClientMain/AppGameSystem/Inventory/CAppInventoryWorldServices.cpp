/*
 * Gives the inventory one access point for questions about the world, backed by a replaceable
 * pointer and a neutral object for when that pointer is null.
 */
#include "CAppInventoryWorldServices.h"

#include "AppLogOnce.h"
#include "CAppInventoryServicesNeutral.h"

namespace
{
CAppInventoryWorldServicesNeutral s_kNotInstalledWorld;
CAppInventoryWorldServices* s_pkInventoryWorld = nullptr;
} // namespace

CAppInventoryWorldServices::~CAppInventoryWorldServices() = default;

CAppInventoryWorldServices& CAppInventoryWorldServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkInventoryWorld, s_kNotInstalledWorld, s_bSaid,
                              "inventory services are not installed: CAppInventoryWorldServices answers neutrally");
}

void CAppInventoryWorldServices::Set(CAppInventoryWorldServices* pkServices)
{
    s_pkInventoryWorld = pkServices;
}

bool CAppInventoryWorldServices::IsInstalled()
{
    // Tests the pointer itself, because Get returns an object either way.
    return s_pkInventoryWorld != nullptr;
}
