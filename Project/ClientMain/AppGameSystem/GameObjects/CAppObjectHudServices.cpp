#include "CAppObjectHudServices.h"

#include "AppGameAccessors.h"
#include "AppLogOnce.h"

namespace
{
CAppObjectHudServicesAbsent s_kAbsentHud;
CAppObjectHudServices* s_pkHud = nullptr;
} // namespace

CAppObjectHudServices& CAppObjectHudServices::Get()
{
    // Nothing installed (a library's own test, a tool): the neutral stand-in answers, and says so once.
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkHud, s_kAbsentHud, s_bSaid,
                              "object hud services are not installed: a neutral stand-in answers");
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
