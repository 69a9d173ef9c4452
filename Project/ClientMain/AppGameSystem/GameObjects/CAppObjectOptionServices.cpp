#include "CAppObjectOptionServices.h"

namespace
{
CAppObjectOptionServicesAbsent s_kAbsentOption;
CAppObjectOptionServices* s_pkOption = nullptr;
} // namespace

CAppObjectOptionServices& CAppObjectOptionServices::Get()
{
    return s_pkOption ? *s_pkOption : s_kAbsentOption;
}

void CAppObjectOptionServices::Set(CAppObjectOptionServices* pkServices)
{
    s_pkOption = pkServices;
}

bool CAppObjectOptionServices::IsInstalled()
{
    return s_pkOption != nullptr;
}
