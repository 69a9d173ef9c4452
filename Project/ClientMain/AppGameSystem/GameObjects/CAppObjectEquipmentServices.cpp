#include "CAppObjectEquipmentServices.h"

namespace
{
CAppObjectEquipmentServicesAbsent s_kAbsentEquipment;
CAppObjectEquipmentServices* s_pkEquipment = nullptr;
} // namespace

CAppObjectEquipmentServices& CAppObjectEquipmentServices::Get()
{
    return s_pkEquipment ? *s_pkEquipment : s_kAbsentEquipment;
}

void CAppObjectEquipmentServices::Set(CAppObjectEquipmentServices* pkServices)
{
    s_pkEquipment = pkServices;
}

bool CAppObjectEquipmentServices::IsInstalled()
{
    return s_pkEquipment != nullptr;
}
