#include "CAppObjectLootServices.h"

#include "AppLogOnce.h"

namespace
{
CAppObjectLootServicesAbsent s_kAbsentLoot;
CAppObjectLootServices* s_pkLoot = nullptr;
} // namespace

CAppObjectLootServices& CAppObjectLootServices::Get()
{
    if (s_pkLoot)
        return *s_pkLoot;
    // Nothing installed (a library's own test, a tool): the neutral stand-in answers, and says so once.
    static bool s_bSaid = false;
    WriteLogOnce(s_bSaid, "object loot services are not installed: a neutral stand-in answers");
    return s_kAbsentLoot;
}

void CAppObjectLootServices::Set(CAppObjectLootServices* pkServices)
{
    s_pkLoot = pkServices;
}

bool CAppObjectLootServices::IsInstalled()
{
    return s_pkLoot != nullptr;
}
