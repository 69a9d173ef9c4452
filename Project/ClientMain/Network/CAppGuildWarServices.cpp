/*
 * Keeps the installed guild-war services pointer: null until Set stores one, replaced without
 * deleting the old.
 */
#include "CAppGuildWarServices.h"

namespace
{
CAppGuildWarServices* s_pkGuildWarServices = nullptr;
} // namespace

CAppGuildWarServices* CAppGuildWarServices::Get()
{
    return s_pkGuildWarServices;
}

void CAppGuildWarServices::Set(CAppGuildWarServices* pkServices)
{
    s_pkGuildWarServices = pkServices;
}
