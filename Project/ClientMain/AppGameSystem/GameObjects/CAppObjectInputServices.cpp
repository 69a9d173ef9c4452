#include "CAppObjectInputServices.h"

#include "winuser_vk.h"
#include "winuser_wnd.h"

namespace
{
CAppObjectInputServicesAbsent s_kAbsentInput;
CAppObjectInputServices* s_pkInput = nullptr;
} // namespace

CAppObjectInputServices& CAppObjectInputServices::Get()
{
    return s_pkInput ? *s_pkInput : s_kAbsentInput;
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
