/*
 * Holds the one pointer behind Get, Set and IsInstalled; Set stores it without taking ownership,
 * so an installed object must stay alive until Set receives another one or null.
 */
#include "CAppItemUseSocialServices.h"

#include "AppLogOnce.h"
#include "CAppItemUseServicesNeutral.h"

namespace
{
CAppItemUseSocialServicesNeutral s_kNotInstalledSocial;
CAppItemUseSocialServices* s_pkItemUseSocial = nullptr;
} // namespace

CAppItemUseSocialServices::~CAppItemUseSocialServices() = default;

CAppItemUseSocialServices& CAppItemUseSocialServices::Get()
{
    // Static, so the once-only notice is remembered between calls.
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemUseSocial, s_kNotInstalledSocial, s_bSaid,
                              "item use services are not installed: CAppItemUseSocialServices answers neutrally");
}

void CAppItemUseSocialServices::Set(CAppItemUseSocialServices* pkServices)
{
    s_pkItemUseSocial = pkServices;
}

bool CAppItemUseSocialServices::IsInstalled()
{
    return s_pkItemUseSocial != nullptr;
}
