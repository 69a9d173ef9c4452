#include "CAppCombatServices.h"

namespace
{
CAppCombatServices s_kNeutral;
CAppCombatServices* s_pkServices = &s_kNeutral;
} // namespace

CAppCombatServices::~CAppCombatServices() = default;

CAppCombatServices& GetCombatServices()
{
    return *s_pkServices;
}

void SetCombatServices(CAppCombatServices* pkServices)
{
    s_pkServices = pkServices ? pkServices : &s_kNeutral;
}
