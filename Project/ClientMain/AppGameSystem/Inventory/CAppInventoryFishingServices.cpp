/*
 * Lets the inventory query and cancel fishing through an object installed at run time; with none
 * installed, Get hands out one that reports no fishing.
 */
#include "CAppInventoryFishingServices.h"

#include "AppLogOnce.h"
#include "CAppInventoryServicesNeutral.h"

namespace
{
CAppInventoryFishingServicesNeutral s_kNotInstalledFishing;
CAppInventoryFishingServices* s_pkInventoryFishing = nullptr;
} // namespace

CAppInventoryFishingServices::~CAppInventoryFishingServices() = default;

CAppInventoryFishingServices& CAppInventoryFishingServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkInventoryFishing, s_kNotInstalledFishing, s_bSaid,
                              "inventory services are not installed: CAppInventoryFishingServices answers neutrally");
}

void CAppInventoryFishingServices::Set(CAppInventoryFishingServices* pkServices)
{
    s_pkInventoryFishing = pkServices;
}

bool CAppInventoryFishingServices::IsInstalled()
{
    // This tests the pointer alone, so Get still works when it returns false.
    return s_pkInventoryFishing != nullptr;
}
