#include "CAppShipWindowHooks.h"

namespace
{
CAppShipWindowHooks s_kDefaultHooks;
CAppShipWindowHooks* s_pkHooks = &s_kDefaultHooks;
} // namespace

void CAppShipWindowHooks::SetHooks(CAppShipWindowHooks* pkHooks)
{
    s_pkHooks = pkHooks ? pkHooks : &s_kDefaultHooks;
}

CAppShipWindowHooks& CAppShipWindowHooks::Get()
{
    return *s_pkHooks;
}
