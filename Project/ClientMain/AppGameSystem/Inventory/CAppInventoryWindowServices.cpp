/*
 * Routes the inventory's window requests to whichever implementation Set stored last, with Get
 * choosing between it and the neutral object.
 */
#include "CAppInventoryWindowServices.h"

#include "AppLogOnce.h"
#include "CAppInventoryServicesNeutral.h"

namespace
{
CAppInventoryWindowServicesNeutral s_kNotInstalledWindow;
CAppInventoryWindowServices* s_pkInventoryWindow = nullptr;
} // namespace

CAppInventoryWindowServices::~CAppInventoryWindowServices() = default;

CAppInventoryWindowServices& CAppInventoryWindowServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkInventoryWindow, s_kNotInstalledWindow, s_bSaid,
                              "inventory services are not installed: CAppInventoryWindowServices answers neutrally");
}

void CAppInventoryWindowServices::Set(CAppInventoryWindowServices* pkServices)
{
    // Only the address is stored, so an implementation must be replaced here before it is
    // destroyed.
    s_pkInventoryWindow = pkServices;
}

bool CAppInventoryWindowServices::IsInstalled()
{
    return s_pkInventoryWindow != nullptr;
}
