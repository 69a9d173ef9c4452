#include "CAppObjectHudServices.h"

#include "AppGameAccessors.h"

namespace
{
CAppObjectHudServicesAbsent s_kAbsentHud;
CAppObjectHudServices* s_pkHud = nullptr;
} // namespace

CAppObjectHudServices& CAppObjectHudServices::Get()
{
    return s_pkHud ? *s_pkHud : s_kAbsentHud;
}

void CAppObjectHudServices::Set(CAppObjectHudServices* pkServices)
{
    s_pkHud = pkServices;
}

bool CAppObjectHudServices::IsInstalled()
{
    return s_pkHud != nullptr;
}

void CAppObjectHudServicesAbsent::ShowRebirthMenu(bool bShow)
{
    ::ShowRebirthMenu(bShow);
}
