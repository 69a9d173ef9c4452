#include "CAppObjectTargetServices.h"

namespace
{
CAppObjectTargetServicesAbsent s_kAbsentTargets;
CAppObjectTargetServices* s_pkTargets = nullptr;
} // namespace

CAppObjectTargetServices& CAppObjectTargetServices::Get()
{
    return s_pkTargets ? *s_pkTargets : s_kAbsentTargets;
}

void CAppObjectTargetServices::Set(CAppObjectTargetServices* pkServices)
{
    s_pkTargets = pkServices;
}

bool CAppObjectTargetServices::IsInstalled()
{
    return s_pkTargets != nullptr;
}
