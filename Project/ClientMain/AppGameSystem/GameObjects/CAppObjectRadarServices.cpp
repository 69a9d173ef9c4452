#include "CAppObjectRadarServices.h"

namespace
{
CAppObjectRadarServicesAbsent s_kAbsentRadar;
CAppObjectRadarServices* s_pkRadar = nullptr;
} // namespace

CAppObjectRadarServices& CAppObjectRadarServices::Get()
{
    return s_pkRadar ? *s_pkRadar : s_kAbsentRadar;
}

void CAppObjectRadarServices::Set(CAppObjectRadarServices* pkServices)
{
    s_pkRadar = pkServices;
}

bool CAppObjectRadarServices::IsInstalled()
{
    return s_pkRadar != nullptr;
}
