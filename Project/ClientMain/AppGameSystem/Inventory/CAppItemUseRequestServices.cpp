/*
 * Gives the use requests one access point whose target can change; while none is set, the neutral
 * object drops them.
 */
#include "CAppItemUseRequestServices.h"

#include "AppLogOnce.h"
#include "CAppItemUseServicesNeutral.h"

namespace
{
CAppItemUseRequestServicesNeutral s_kNotInstalledRequest;
CAppItemUseRequestServices* s_pkItemUseRequest = nullptr;
} // namespace

CAppItemUseRequestServices::~CAppItemUseRequestServices() = default;

CAppItemUseRequestServices& CAppItemUseRequestServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemUseRequest, s_kNotInstalledRequest, s_bSaid,
                              "item use services are not installed: CAppItemUseRequestServices answers neutrally");
}

void CAppItemUseRequestServices::Set(CAppItemUseRequestServices* pkServices)
{
    s_pkItemUseRequest = pkServices;
}

bool CAppItemUseRequestServices::IsInstalled()
{
    // Tests the pointer itself, since Get returns a usable object in both cases and cannot reveal
    // an empty topic.
    return s_pkItemUseRequest != nullptr;
}
