/*
 * Keeps the switchable implementation for status questions: Get reads the pointer on each call, so
 * a Set takes effect from the next Get on.
 */
#include "CAppItemUseStatusServices.h"

#include "AppLogOnce.h"
#include "CAppItemUseServicesNeutral.h"

namespace
{
CAppItemUseStatusServicesNeutral s_kNotInstalledStatus;
CAppItemUseStatusServices* s_pkItemUseStatus = nullptr;
} // namespace

CAppItemUseStatusServices::~CAppItemUseStatusServices() = default;

CAppItemUseStatusServices& CAppItemUseStatusServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemUseStatus, s_kNotInstalledStatus, s_bSaid,
                              "item use services are not installed: CAppItemUseStatusServices answers neutrally");
}

void CAppItemUseStatusServices::Set(CAppItemUseStatusServices* pkServices)
{
    s_pkItemUseStatus = pkServices;
}

bool CAppItemUseStatusServices::IsInstalled()
{
    return s_pkItemUseStatus != nullptr;
}
