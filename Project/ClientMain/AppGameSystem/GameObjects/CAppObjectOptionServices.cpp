#include "CAppObjectOptionServices.h"

#include "AppLogOnce.h"

namespace
{
CAppObjectOptionServicesAbsent s_kAbsentOption;
CAppObjectOptionServices* s_pkOption = nullptr;
} // namespace

CAppObjectOptionServices& CAppObjectOptionServices::Get()
{
    if (s_pkOption)
        return *s_pkOption;
    // Nothing installed (a library's own test, a tool): the neutral stand-in answers, and says so once.
    static bool s_bSaid = false;
    WriteLogOnce(s_bSaid, "object option services are not installed: a neutral stand-in answers");
    return s_kAbsentOption;
}

void CAppObjectOptionServices::Set(CAppObjectOptionServices* pkServices)
{
    s_pkOption = pkServices;
}

bool CAppObjectOptionServices::IsInstalled()
{
    return s_pkOption != nullptr;
}
