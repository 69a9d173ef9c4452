#include "CAppPartyServices.h"

namespace
{
CAppPartyServicesAbsent s_kAbsentParty;
CAppPartyServices* s_pkPartyServices = nullptr;
} // namespace

CAppPartyServices& CAppPartyServices::Get()
{
    return s_pkPartyServices ? *s_pkPartyServices : s_kAbsentParty;
}

void CAppPartyServices::Set(CAppPartyServices* pkServices)
{
    s_pkPartyServices = pkServices;
}

bool CAppPartyServices::IsInstalled()
{
    return s_pkPartyServices != nullptr;
}
