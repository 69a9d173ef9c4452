#include "CAppObjectEquipmentServices.h"

#include "AppLogOnce.h"

namespace
{
CAppObjectEquipmentServicesAbsent s_kAbsentEquipment;
CAppObjectEquipmentServices* s_pkEquipment = nullptr;
} // namespace

CAppObjectEquipmentServices& CAppObjectEquipmentServices::Get()
{
    // Nothing installed (a library's own test, a tool): the neutral stand-in answers, and says so once.
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkEquipment, s_kAbsentEquipment, s_bSaid,
                              "object equipment services are not installed: a neutral stand-in answers");
}

void CAppObjectEquipmentServices::Set(CAppObjectEquipmentServices* pkServices)
{
    s_pkEquipment = pkServices;
}

bool CAppObjectEquipmentServices::IsInstalled()
{
    return s_pkEquipment != nullptr;
}
