#include "CAppObjectTargetServices.h"

#include "AppLogOnce.h"

namespace
{
CAppObjectTargetServicesAbsent s_kAbsentTargets;
CAppObjectTargetServices* s_pkTargets = nullptr;
} // namespace

CAppObjectTargetServices& CAppObjectTargetServices::Get()
{
    // Nothing installed (a library's own test, a tool): the neutral stand-in answers, and says so once.
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkTargets, s_kAbsentTargets, s_bSaid,
                              "object target services are not installed: a neutral stand-in answers");
}

void CAppObjectTargetServices::Set(CAppObjectTargetServices* pkServices)
{
    s_pkTargets = pkServices;
}

bool CAppObjectTargetServices::IsInstalled()
{
    return s_pkTargets != nullptr;
}
