#include "CAppShipServices.h"

namespace
{
CAppShipServices s_kNeutral;
CAppShipServices* s_pkServices = nullptr;
} // namespace

void SetShipServices(CAppShipServices* pkServices)
{
    s_pkServices = pkServices;
}

CAppShipServices& GetShipServices()
{
    return s_pkServices ? *s_pkServices : s_kNeutral;
}
