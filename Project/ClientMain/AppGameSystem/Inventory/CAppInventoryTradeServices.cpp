/*
 * Keeps the one pointer through which trade requests leave the inventory: Set replaces it and Get
 * reads it on each call, so a change takes effect at once.
 */
#include "CAppInventoryTradeServices.h"

#include "AppLogOnce.h"
#include "CAppInventoryServicesNeutral.h"

namespace
{
CAppInventoryTradeServicesNeutral s_kNotInstalledTrade;
CAppInventoryTradeServices* s_pkInventoryTrade = nullptr;
} // namespace

CAppInventoryTradeServices::~CAppInventoryTradeServices() = default;

CAppInventoryTradeServices& CAppInventoryTradeServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkInventoryTrade, s_kNotInstalledTrade, s_bSaid,
                              "inventory services are not installed: CAppInventoryTradeServices answers neutrally");
}

void CAppInventoryTradeServices::Set(CAppInventoryTradeServices* pkServices)
{
    s_pkInventoryTrade = pkServices;
}

bool CAppInventoryTradeServices::IsInstalled()
{
    // The neutral object does not count as installed.
    return s_pkInventoryTrade != nullptr;
}
