#include "CAppPetServices.h"

namespace
{
CAppPetServices s_kNeutralPetServices;
CAppPetServices* s_pkPetServices = nullptr;
} // namespace

CAppPetServices::~CAppPetServices() = default;

CAppPetServices& CAppPetServices::Get()
{
    return s_pkPetServices ? *s_pkPetServices : s_kNeutralPetServices;
}

void CAppPetServices::Set(CAppPetServices* pkServices)
{
    s_pkPetServices = pkServices;
}
