#include "CAppObjectInputServices.h"

#include "AppLogOnce.h"
#include "winuser_vk.h"
#include "winuser_wnd.h"

namespace
{
CAppObjectInputServicesAbsent s_kAbsentInput;
CAppObjectInputServices* s_pkInput = nullptr;
} // namespace

CAppObjectInputServices& CAppObjectInputServices::Get()
{
    // Nothing installed (a library's own test, a tool): the neutral stand-in answers, and says so once.
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkInput, s_kAbsentInput, s_bSaid,
                              "object input services are not installed: a neutral stand-in answers");
}

void CAppObjectInputServices::Set(CAppObjectInputServices* pkServices)
{
    s_pkInput = pkServices;
}

bool CAppObjectInputServices::IsInstalled()
{
    return s_pkInput != nullptr;
}

bool CAppObjectInputServicesAbsent::IsShiftDown()
{
    return (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}
