/*
 * Keeps the current provider of the equipment operations in one file-local pointer and falls back
 * to a neutral object while it is null.
 */
#include "CAppInventoryEquipmentServices.h"

#include "AppLogOnce.h"
#include "CAppInventoryServicesNeutral.h"

namespace
{
CAppInventoryEquipmentServicesNeutral s_kNotInstalledEquipment;
CAppInventoryEquipmentServices* s_pkInventoryEquipment = nullptr;
} // namespace

CAppInventoryEquipmentServices::~CAppInventoryEquipmentServices() = default;

CAppInventoryEquipmentServices& CAppInventoryEquipmentServices::Get()
{
    static bool s_bSaid = false;
    // The choice is made on each call, so a reference kept from an earlier Get does not follow a
    // later Set.
    return InstalledOrStandIn(s_pkInventoryEquipment, s_kNotInstalledEquipment, s_bSaid,
                              "inventory services are not installed: CAppInventoryEquipmentServices answers neutrally");
}

void CAppInventoryEquipmentServices::Set(CAppInventoryEquipmentServices* pkServices)
{
    s_pkInventoryEquipment = pkServices;
}

bool CAppInventoryEquipmentServices::IsInstalled()
{
    return s_pkInventoryEquipment != nullptr;
}
