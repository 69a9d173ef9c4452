#include "CAppObjectNpcServices.h"

#include "AppLogOnce.h"

namespace
{
CAppObjectNpcServicesAbsent s_kAbsentNpc;
CAppObjectNpcServices* s_pkNpc = nullptr;
} // namespace

CAppObjectNpcServices& CAppObjectNpcServices::Get()
{
    if (s_pkNpc)
        return *s_pkNpc;
    // Nothing installed (a library's own test, a tool): the neutral stand-in answers, and says so once.
    static bool s_bSaid = false;
    WriteLogOnce(s_bSaid, "object npc services are not installed: a neutral stand-in answers");
    return s_kAbsentNpc;
}

void CAppObjectNpcServices::Set(CAppObjectNpcServices* pkServices)
{
    s_pkNpc = pkServices;
}

bool CAppObjectNpcServices::IsInstalled()
{
    return s_pkNpc != nullptr;
}
