#include "CAppPartyServices.h"

#include "AppLogOnce.h"

namespace
{
CAppPartyServicesAbsent s_kAbsentParty;
CAppPartyServices* s_pkPartyServices = nullptr;
} // namespace

CAppPartyServices& CAppPartyServices::Get()
{
    // Nothing installed (a library's own test, a tool): the neutral stand-in answers, and says so once.
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkPartyServices, s_kAbsentParty, s_bSaid,
                              "party services are not installed: a neutral stand-in answers");
}

void CAppPartyServices::Set(CAppPartyServices* pkServices)
{
    s_pkPartyServices = pkServices;
}

bool CAppPartyServices::IsInstalled()
{
    return s_pkPartyServices != nullptr;
}
