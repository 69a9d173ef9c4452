/*
 * Routes service window calls to the installed object, or to the neutral one, which reports every
 * service answer as taken.
 */
#include "CAppItemNetWindowServices.h"

#include "AppLogOnce.h"
#include "CAppItemNetServicesNeutral.h"

namespace
{
CAppItemNetWindowServicesNeutral s_kNotInstalledWindow;
CAppItemNetWindowServices* s_pkItemNetWindow = nullptr;
} // namespace

CAppItemNetWindowServices::~CAppItemNetWindowServices() = default;

CAppItemNetWindowServices& CAppItemNetWindowServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemNetWindow, s_kNotInstalledWindow, s_bSaid,
                              "item family services are not installed: CAppItemNetWindowServices answers neutrally");
}

void CAppItemNetWindowServices::Set(CAppItemNetWindowServices* pkServices)
{
    // Replaces any earlier object without deleting it; references already obtained from Get still
    // point to the old one.
    s_pkItemNetWindow = pkServices;
}

bool CAppItemNetWindowServices::IsInstalled()
{
    return s_pkItemNetWindow != nullptr;
}
