#include "CAppCombatServices.h"

namespace
{
// Without the client (tools, tests) there is no input controller or inventory to have deferred anything.
class CAppCombatServicesNeutral final : public CAppCombatServices
{
public:
    bool RunDeferredKey() override { return false; }
    bool RunDeferredWeaponSet() override { return false; }
};

CAppCombatServicesNeutral s_kNeutral;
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
