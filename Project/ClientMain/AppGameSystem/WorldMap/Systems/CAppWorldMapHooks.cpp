#include "CAppWorldMapHooks.h"

namespace
{
CAppWorldMapHooks s_kDefaults;
CAppWorldMapHooks* s_pkHooks = nullptr;
} // namespace

CAppWorldMapHooks::~CAppWorldMapHooks() = default;

CAppWorldMapHooks& CAppWorldMapHooks::Get()
{
    return s_pkHooks ? *s_pkHooks : s_kDefaults;
}

void CAppWorldMapHooks::SetHooks(CAppWorldMapHooks* pkHooks)
{
    s_pkHooks = pkHooks;
}
