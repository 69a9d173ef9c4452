#include "CAppObjectCombatServices.h"

#include "AppLogOnce.h"

namespace
{
CAppObjectCombatServicesAbsent s_kAbsentCombat;
CAppObjectCombatServices* s_pkCombat = nullptr;
} // namespace

CAppObjectCombatServices& CAppObjectCombatServices::Get()
{
    // Nothing installed (a library's own test, a tool): the neutral stand-in answers, and says so once.
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkCombat, s_kAbsentCombat, s_bSaid,
                              "object combat services are not installed: a neutral stand-in answers");
}

void CAppObjectCombatServices::Set(CAppObjectCombatServices* pkServices)
{
    s_pkCombat = pkServices;
}

bool CAppObjectCombatServices::IsInstalled()
{
    return s_pkCombat != nullptr;
}
