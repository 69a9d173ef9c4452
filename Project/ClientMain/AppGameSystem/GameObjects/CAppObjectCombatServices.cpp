#include "CAppObjectCombatServices.h"

namespace
{
CAppObjectCombatServicesAbsent s_kAbsentCombat;
CAppObjectCombatServices* s_pkCombat = nullptr;
} // namespace

CAppObjectCombatServices& CAppObjectCombatServices::Get()
{
    return s_pkCombat ? *s_pkCombat : s_kAbsentCombat;
}

void CAppObjectCombatServices::Set(CAppObjectCombatServices* pkServices)
{
    s_pkCombat = pkServices;
}

bool CAppObjectCombatServices::IsInstalled()
{
    return s_pkCombat != nullptr;
}
