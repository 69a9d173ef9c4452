#include "CAppObjectTargetServices.h"

#include "AppLogOnce.h"

namespace
{
CAppObjectTargetServicesAbsent s_kAbsentTargets;
CAppObjectTargetServices* s_pkTargets = nullptr;
} // namespace

CAppObjectTargetServices& CAppObjectTargetServices::Get()
{
    if (s_pkTargets)
        return *s_pkTargets;
    // Nothing installed (a library's own test, a tool): the neutral stand-in answers, and says so once.
    static bool s_bSaid = false;
    WriteLogOnce(s_bSaid, "object target services are not installed: a neutral stand-in answers");
    return s_kAbsentTargets;
}

void CAppObjectTargetServices::Set(CAppObjectTargetServices* pkServices)
{
    s_pkTargets = pkServices;
}

bool CAppObjectTargetServices::IsInstalled()
{
    return s_pkTargets != nullptr;
}
