/*
 * Connects the inventory to the receiver of expiry notices through a replaceable pointer, with a
 * neutral object behind it that ignores them.
 */
#include "CAppInventoryExpiryServices.h"

#include "AppLogOnce.h"
#include "CAppInventoryServicesNeutral.h"

namespace
{
CAppInventoryExpiryServicesNeutral s_kNotInstalledExpiry;
CAppInventoryExpiryServices* s_pkInventoryExpiry = nullptr;
} // namespace

CAppInventoryExpiryServices::~CAppInventoryExpiryServices() = default;

CAppInventoryExpiryServices& CAppInventoryExpiryServices::Get()
{
    // Static, so the flag outlives the call and the missing-services message is not repeated on
    // each later Get.
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkInventoryExpiry, s_kNotInstalledExpiry, s_bSaid,
                              "inventory services are not installed: CAppInventoryExpiryServices answers neutrally");
}

void CAppInventoryExpiryServices::Set(CAppInventoryExpiryServices* pkServices)
{
    s_pkInventoryExpiry = pkServices;
}

bool CAppInventoryExpiryServices::IsInstalled()
{
    return s_pkInventoryExpiry != nullptr;
}
