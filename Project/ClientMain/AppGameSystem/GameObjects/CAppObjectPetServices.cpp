#include "CAppObjectPetServices.h"

namespace
{
CAppObjectPetServicesAbsent s_kAbsentPet;
CAppObjectPetServices* s_pkPet = nullptr;
} // namespace

CAppObjectPetServices& CAppObjectPetServices::Get()
{
    return s_pkPet ? *s_pkPet : s_kAbsentPet;
}

void CAppObjectPetServices::Set(CAppObjectPetServices* pkServices)
{
    s_pkPet = pkServices;
}

bool CAppObjectPetServices::IsInstalled()
{
    return s_pkPet != nullptr;
}
