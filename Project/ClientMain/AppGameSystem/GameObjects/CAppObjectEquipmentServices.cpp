#include "CAppObjectEquipmentServices.h"

#include "AppLogOnce.h"

namespace
{
CAppObjectEquipmentServicesAbsent s_kAbsentEquipment;
CAppObjectEquipmentServices* s_pkEquipment = nullptr;
} // namespace

CAppObjectEquipmentServices& CAppObjectEquipmentServices::Get()
{
    if (s_pkEquipment)
        return *s_pkEquipment;
    // Nothing installed (a library's own test, a tool): the neutral stand-in answers, and says so once.
    static bool s_bSaid = false;
    WriteLogOnce(s_bSaid, "object equipment services are not installed: a neutral stand-in answers");
    return s_kAbsentEquipment;
}

void CAppObjectEquipmentServices::Set(CAppObjectEquipmentServices* pkServices)
{
    s_pkEquipment = pkServices;
}

bool CAppObjectEquipmentServices::IsInstalled()
{
    return s_pkEquipment != nullptr;
}
