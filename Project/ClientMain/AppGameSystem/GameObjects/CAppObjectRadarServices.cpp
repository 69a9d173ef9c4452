#include "CAppObjectRadarServices.h"

#include "AppLogOnce.h"

namespace
{
CAppObjectRadarServicesAbsent s_kAbsentRadar;
CAppObjectRadarServices* s_pkRadar = nullptr;
} // namespace

CAppObjectRadarServices& CAppObjectRadarServices::Get()
{
    // Nothing installed (a library's own test, a tool): the neutral stand-in answers, and says so once.
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkRadar, s_kAbsentRadar, s_bSaid,
                              "object radar services are not installed: a neutral stand-in answers");
}

void CAppObjectRadarServices::Set(CAppObjectRadarServices* pkServices)
{
    s_pkRadar = pkServices;
}

bool CAppObjectRadarServices::IsInstalled()
{
    return s_pkRadar != nullptr;
}
