#include "CAppObjectNpcServices.h"

#include "AppLogOnce.h"

namespace
{
CAppObjectNpcServicesAbsent s_kAbsentNpc;
CAppObjectNpcServices* s_pkNpc = nullptr;
} // namespace

CAppObjectNpcServices& CAppObjectNpcServices::Get()
{
    // Nothing installed (a library's own test, a tool): the neutral stand-in answers, and says so once.
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkNpc, s_kAbsentNpc, s_bSaid,
                              "object npc services are not installed: a neutral stand-in answers");
}

void CAppObjectNpcServices::Set(CAppObjectNpcServices* pkServices)
{
    s_pkNpc = pkServices;
}

bool CAppObjectNpcServices::IsInstalled()
{
    return s_pkNpc != nullptr;
}
