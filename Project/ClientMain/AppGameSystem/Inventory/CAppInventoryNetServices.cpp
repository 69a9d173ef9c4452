/*
 * Selects who carries out the inventory's network requests: the object last passed to Set or,
 * without one, a neutral object whose sends return false.
 */
#include "CAppInventoryNetServices.h"

#include "AppLogOnce.h"
#include "CAppInventoryServicesNeutral.h"

namespace
{
CAppInventoryNetServicesNeutral s_kNotInstalledNet;
CAppInventoryNetServices* s_pkInventoryNet = nullptr;
} // namespace

CAppInventoryNetServices::~CAppInventoryNetServices() = default;

CAppInventoryNetServices& CAppInventoryNetServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkInventoryNet, s_kNotInstalledNet, s_bSaid,
                              "inventory services are not installed: CAppInventoryNetServices answers neutrally");
}

void CAppInventoryNetServices::Set(CAppInventoryNetServices* pkServices)
{
    // Replacing the object affects the next Get; nothing is handed over from the former one.
    s_pkInventoryNet = pkServices;
}

bool CAppInventoryNetServices::IsInstalled()
{
    return s_pkInventoryNet != nullptr;
}
