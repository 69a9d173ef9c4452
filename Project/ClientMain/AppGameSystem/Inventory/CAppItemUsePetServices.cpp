/*
 * Selects who answers the pet requests: the object last given to Set, or the neutral one after a
 * null.
 */
#include "CAppItemUsePetServices.h"

#include "AppLogOnce.h"
#include "CAppItemUseServicesNeutral.h"

namespace
{
CAppItemUsePetServicesNeutral s_kNotInstalledPet;
CAppItemUsePetServices* s_pkItemUsePet = nullptr;
} // namespace

CAppItemUsePetServices::~CAppItemUsePetServices() = default;

CAppItemUsePetServices& CAppItemUsePetServices::Get()
{
    // The flag belongs to this topic alone, so another topic's note does not silence this one.
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemUsePet, s_kNotInstalledPet, s_bSaid,
                              "item use services are not installed: CAppItemUsePetServices answers neutrally");
}

void CAppItemUsePetServices::Set(CAppItemUsePetServices* pkServices)
{
    s_pkItemUsePet = pkServices;
}

bool CAppItemUsePetServices::IsInstalled()
{
    return s_pkItemUsePet != nullptr;
}
