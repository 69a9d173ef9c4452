#include "CAppObjectPetServices.h"

#include "AppLogOnce.h"

namespace
{
CAppObjectPetServicesAbsent s_kAbsentPet;
CAppObjectPetServices* s_pkPet = nullptr;
} // namespace

CAppObjectPetServices& CAppObjectPetServices::Get()
{
    // Nothing installed (a library's own test, a tool): the neutral stand-in answers, and says so once.
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkPet, s_kAbsentPet, s_bSaid,
                              "object pet services are not installed: a neutral stand-in answers");
}

void CAppObjectPetServices::Set(CAppObjectPetServices* pkServices)
{
    s_pkPet = pkServices;
}

bool CAppObjectPetServices::IsInstalled()
{
    return s_pkPet != nullptr;
}
