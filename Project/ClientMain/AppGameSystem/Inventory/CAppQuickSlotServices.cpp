#include "CAppQuickSlotServices.h"

namespace
{
CAppQuickSlotServices s_kNeutralQuickSlotServices;
CAppQuickSlotServices* s_pkQuickSlotServices = &s_kNeutralQuickSlotServices;
} // namespace

CAppQuickSlotServices::~CAppQuickSlotServices() = default;

CAppQuickSlotServices& CAppQuickSlotServices::Get()
{
    return *s_pkQuickSlotServices;
}

void CAppQuickSlotServices::Set(CAppQuickSlotServices* pkServices)
{
    s_pkQuickSlotServices = pkServices ? pkServices : &s_kNeutralQuickSlotServices;
}
