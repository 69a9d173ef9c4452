/*
 * Holds the one pointer through which the avatar's ship is queried; Get falls back to a static
 * neutral object whenever that pointer is null, so callers can use the result without a null
 * check.
 */
#include "CAppSkillShipServices.h"

#include "AppLogOnce.h"
#include "CAppSkillServicesNeutral.h"

namespace
{
CAppSkillShipServicesNeutral s_kNotInstalledShip;
CAppSkillShipServices* s_pkSkillShip = nullptr;
} // namespace

CAppSkillShipServices::~CAppSkillShipServices() = default;

CAppSkillShipServices& CAppSkillShipServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkSkillShip, s_kNotInstalledShip, s_bSaid,
                              "skill services are not installed: CAppSkillShipServices answers neutrally");
}

void CAppSkillShipServices::Set(CAppSkillShipServices* pkServices)
{
    s_pkSkillShip = pkServices;
}

bool CAppSkillShipServices::IsInstalled()
{
    return s_pkSkillShip != nullptr;
}
