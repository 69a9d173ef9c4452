#include "CAppObjectLootServices.h"

#include "AppLogOnce.h"

namespace
{
CAppObjectLootServicesAbsent s_kAbsentLoot;
CAppObjectLootServices* s_pkLoot = nullptr;
} // namespace

CAppObjectLootServices& CAppObjectLootServices::Get()
{
    // Nothing installed (a library's own test, a tool): the neutral stand-in answers, and says so once.
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkLoot, s_kAbsentLoot, s_bSaid,
                              "object loot services are not installed: a neutral stand-in answers");
}

void CAppObjectLootServices::Set(CAppObjectLootServices* pkServices)
{
    s_pkLoot = pkServices;
}

bool CAppObjectLootServices::IsInstalled()
{
    return s_pkLoot != nullptr;
}
