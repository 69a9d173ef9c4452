#include "CAppObjectOptionServices.h"

#include "AppLogOnce.h"

namespace
{
CAppObjectOptionServicesAbsent s_kAbsentOption;
CAppObjectOptionServices* s_pkOption = nullptr;
} // namespace

CAppObjectOptionServices& CAppObjectOptionServices::Get()
{
    // Nothing installed (a library's own test, a tool): the neutral stand-in answers, and says so once.
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkOption, s_kAbsentOption, s_bSaid,
                              "object option services are not installed: a neutral stand-in answers");
}

void CAppObjectOptionServices::Set(CAppObjectOptionServices* pkServices)
{
    s_pkOption = pkServices;
}

bool CAppObjectOptionServices::IsInstalled()
{
    return s_pkOption != nullptr;
}
