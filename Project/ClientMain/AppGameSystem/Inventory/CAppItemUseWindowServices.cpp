#include "CAppItemUseWindowServices.h"

#include "AppLogOnce.h"
#include "CAppItemUseServicesNeutral.h"

namespace
{
CAppItemUseWindowServicesNeutral s_kNotInstalledWindow;
CAppItemUseWindowServices* s_pkItemUseWindow = nullptr;
} // namespace

CAppItemUseWindowServices::~CAppItemUseWindowServices() = default;

CAppItemUseWindowServices& CAppItemUseWindowServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemUseWindow, s_kNotInstalledWindow, s_bSaid,
                              "item use services are not installed: CAppItemUseWindowServices answers neutrally");
}

void CAppItemUseWindowServices::Set(CAppItemUseWindowServices* pkServices)
{
    s_pkItemUseWindow = pkServices;
}

bool CAppItemUseWindowServices::IsInstalled()
{
    return s_pkItemUseWindow != nullptr;
}
