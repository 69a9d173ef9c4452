/*
 * Holds the one pointer through which handlers reach buffs and skill states; Set replaces it, and
 * Get looks it up on every call.
 */
#include "CAppItemNetBuffServices.h"

#include "AppLogOnce.h"
#include "CAppItemNetServicesNeutral.h"

namespace
{
CAppItemNetBuffServicesNeutral s_kNotInstalledBuff;
CAppItemNetBuffServices* s_pkItemNetBuff = nullptr;
} // namespace

CAppItemNetBuffServices::~CAppItemNetBuffServices() = default;

CAppItemNetBuffServices& CAppItemNetBuffServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemNetBuff, s_kNotInstalledBuff, s_bSaid,
                              "item family services are not installed: CAppItemNetBuffServices answers neutrally");
}

void CAppItemNetBuffServices::Set(CAppItemNetBuffServices* pkServices)
{
    s_pkItemNetBuff = pkServices;
}

bool CAppItemNetBuffServices::IsInstalled()
{
    return s_pkItemNetBuff != nullptr;
}
