#include "CAppObjectPetServices.h"

#include "AppLogOnce.h"

namespace
{
CAppObjectPetServicesAbsent s_kAbsentPet;
CAppObjectPetServices* s_pkPet = nullptr;
} // namespace

CAppObjectPetServices& CAppObjectPetServices::Get()
{
    if (s_pkPet)
        return *s_pkPet;
    // Nothing installed (a library's own test, a tool): the neutral stand-in answers, and says so once.
    static bool s_bSaid = false;
    WriteLogOnce(s_bSaid, "object pet services are not installed: a neutral stand-in answers");
    return s_kAbsentPet;
}

void CAppObjectPetServices::Set(CAppObjectPetServices* pkServices)
{
    s_pkPet = pkServices;
}

bool CAppObjectPetServices::IsInstalled()
{
    return s_pkPet != nullptr;
}
