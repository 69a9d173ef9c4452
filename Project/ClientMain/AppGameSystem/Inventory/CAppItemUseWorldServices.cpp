/*
 * Lets the world questions of item use be answered by an exchangeable object: Set swaps the
 * pointer, Get falls back to the neutral object on null.
 */
#include "CAppItemUseWorldServices.h"

#include "AppLogOnce.h"
#include "CAppItemUseServicesNeutral.h"

namespace
{
CAppItemUseWorldServicesNeutral s_kNotInstalledWorld;
CAppItemUseWorldServices* s_pkItemUseWorld = nullptr;
} // namespace

CAppItemUseWorldServices::~CAppItemUseWorldServices() = default;

CAppItemUseWorldServices& CAppItemUseWorldServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemUseWorld, s_kNotInstalledWorld, s_bSaid,
                              "item use services are not installed: CAppItemUseWorldServices answers neutrally");
}

void CAppItemUseWorldServices::Set(CAppItemUseWorldServices* pkServices)
{
    // Null is a valid argument and makes IsInstalled answer false again.
    s_pkItemUseWorld = pkServices;
}

bool CAppItemUseWorldServices::IsInstalled()
{
    return s_pkItemUseWorld != nullptr;
}
