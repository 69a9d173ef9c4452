#include "CAppSceneHooks.h"

namespace
{
CAppSceneHooks s_kDefaults;
CAppSceneHooks* s_pkHooks = nullptr;
} // namespace

CAppSceneHooks::~CAppSceneHooks() = default;

CAppSceneHooks& CAppSceneHooks::Get()
{
    return s_pkHooks ? *s_pkHooks : s_kDefaults;
}

void CAppSceneHooks::SetHooks(CAppSceneHooks* pkHooks)
{
    s_pkHooks = pkHooks;
}
