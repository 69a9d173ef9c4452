/*
 * Routes equipment requests through one replaceable pointer, with a neutral object behind it, so
 * callers of Get need no null check.
 */
#include "CAppItemUseEquipmentServices.h"

#include "AppLogOnce.h"
#include "CAppItemUseServicesNeutral.h"

namespace
{
CAppItemUseEquipmentServicesNeutral s_kNotInstalledEquipment;
// Constant-initialised to null, so IsInstalled gives a valid answer even during the start-up of
// other static objects.
CAppItemUseEquipmentServices* s_pkItemUseEquipment = nullptr;
} // namespace

CAppItemUseEquipmentServices::~CAppItemUseEquipmentServices() = default;

CAppItemUseEquipmentServices& CAppItemUseEquipmentServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemUseEquipment, s_kNotInstalledEquipment, s_bSaid,
                              "item use services are not installed: CAppItemUseEquipmentServices answers neutrally");
}

void CAppItemUseEquipmentServices::Set(CAppItemUseEquipmentServices* pkServices)
{
    s_pkItemUseEquipment = pkServices;
}

bool CAppItemUseEquipmentServices::IsInstalled()
{
    return s_pkItemUseEquipment != nullptr;
}
