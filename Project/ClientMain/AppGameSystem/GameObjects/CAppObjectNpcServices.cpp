#include "CAppObjectNpcServices.h"

namespace
{
CAppObjectNpcServicesAbsent s_kAbsentNpc;
CAppObjectNpcServices* s_pkNpc = nullptr;
} // namespace

CAppObjectNpcServices& CAppObjectNpcServices::Get()
{
    return s_pkNpc ? *s_pkNpc : s_kAbsentNpc;
}

void CAppObjectNpcServices::Set(CAppObjectNpcServices* pkServices)
{
    s_pkNpc = pkServices;
}

bool CAppObjectNpcServices::IsInstalled()
{
    return s_pkNpc != nullptr;
}
