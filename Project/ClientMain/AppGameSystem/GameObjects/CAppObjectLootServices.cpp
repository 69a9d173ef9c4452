#include "CAppObjectLootServices.h"

namespace
{
CAppObjectLootServicesAbsent s_kAbsentLoot;
CAppObjectLootServices* s_pkLoot = nullptr;
} // namespace

CAppObjectLootServices& CAppObjectLootServices::Get()
{
    return s_pkLoot ? *s_pkLoot : s_kAbsentLoot;
}

void CAppObjectLootServices::Set(CAppObjectLootServices* pkServices)
{
    s_pkLoot = pkServices;
}

bool CAppObjectLootServices::IsInstalled()
{
    return s_pkLoot != nullptr;
}
