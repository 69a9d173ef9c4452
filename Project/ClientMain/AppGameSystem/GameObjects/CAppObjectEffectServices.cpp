#include "CAppObjectEffectServices.h"

namespace
{
CAppObjectEffectServicesAbsent s_kAbsentEffect;
CAppObjectEffectServices* s_pkEffect = nullptr;
} // namespace

CAppObjectEffectServices& CAppObjectEffectServices::Get()
{
    return s_pkEffect ? *s_pkEffect : s_kAbsentEffect;
}

void CAppObjectEffectServices::Set(CAppObjectEffectServices* pkServices)
{
    s_pkEffect = pkServices;
}

bool CAppObjectEffectServices::IsInstalled()
{
    return s_pkEffect != nullptr;
}
