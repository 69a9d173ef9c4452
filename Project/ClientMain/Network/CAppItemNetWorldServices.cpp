/*
 * Gives handlers the installed world object service, or a neutral one that changes no object and
 * accepts every actor part.
 */
#include "CAppItemNetWorldServices.h"

#include "AppLogOnce.h"
#include "CAppItemNetServicesNeutral.h"

namespace
{
CAppItemNetWorldServicesNeutral s_kNotInstalledWorld;
CAppItemNetWorldServices* s_pkItemNetWorld = nullptr;
} // namespace

CAppItemNetWorldServices::~CAppItemNetWorldServices() = default;

CAppItemNetWorldServices& CAppItemNetWorldServices::Get()
{
    static bool s_bSaid = false;
    // The pointer is read anew on each call, so a Set takes effect with the next Get.
    return InstalledOrStandIn(s_pkItemNetWorld, s_kNotInstalledWorld, s_bSaid,
                              "item family services are not installed: CAppItemNetWorldServices answers neutrally");
}

void CAppItemNetWorldServices::Set(CAppItemNetWorldServices* pkServices)
{
    s_pkItemNetWorld = pkServices;
}

bool CAppItemNetWorldServices::IsInstalled()
{
    return s_pkItemNetWorld != nullptr;
}
