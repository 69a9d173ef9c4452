#include "CAppItemNetShipServices.h"

#include "AppLogOnce.h"
#include "CAppItemNetServicesNeutral.h"

namespace
{
CAppItemNetShipServicesNeutral s_kNotInstalledShip;
CAppItemNetShipServices* s_pkItemNetShip = nullptr;
} // namespace

CAppItemNetShipServices::~CAppItemNetShipServices() = default;

CAppItemNetShipServices& CAppItemNetShipServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemNetShip, s_kNotInstalledShip, s_bSaid,
                              "item family services are not installed: CAppItemNetShipServices answers neutrally");
}

void CAppItemNetShipServices::Set(CAppItemNetShipServices* pkServices)
{
    s_pkItemNetShip = pkServices;
}

bool CAppItemNetShipServices::IsInstalled()
{
    return s_pkItemNetShip != nullptr;
}
