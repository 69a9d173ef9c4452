/*
 * Keeps one file-local pointer to the box implementation: Set replaces it, and Get falls back to
 * the neutral object while it is null.
 */
#include "CAppItemUseBoxServices.h"

#include "AppLogOnce.h"
#include "CAppItemUseServicesNeutral.h"

namespace
{
CAppItemUseBoxServicesNeutral s_kNotInstalledBox;
CAppItemUseBoxServices* s_pkItemUseBox = nullptr;
} // namespace

CAppItemUseBoxServices::~CAppItemUseBoxServices() = default;

CAppItemUseBoxServices& CAppItemUseBoxServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemUseBox, s_kNotInstalledBox, s_bSaid,
                              "item use services are not installed: CAppItemUseBoxServices answers neutrally");
}

void CAppItemUseBoxServices::Set(CAppItemUseBoxServices* pkServices)
{
    // Only the address is stored, so the object must outlive its installation.
    s_pkItemUseBox = pkServices;
}

bool CAppItemUseBoxServices::IsInstalled()
{
    return s_pkItemUseBox != nullptr;
}
