#include "CAppInventoryServices.h"

namespace
{
CAppInventoryServices s_kNeutralInventoryServices;
CAppInventoryServices* s_pkInventoryServices = &s_kNeutralInventoryServices;
} // namespace

CAppInventoryServices& CAppInventoryServices::Get()
{
    return *s_pkInventoryServices;
}

void CAppInventoryServices::Set(CAppInventoryServices* pkServices)
{
    s_pkInventoryServices = pkServices ? pkServices : &s_kNeutralInventoryServices;
}
