/*
 * Holds the one installed guild services pointer, null until Set is called, without owning it.
 */
#include "CAppGuildServices.h"

namespace
{
CAppGuildServices* s_pkGuildServices = nullptr;
} // namespace

CAppGuildServices* CAppGuildServices::Get()
{
    return s_pkGuildServices;
}

void CAppGuildServices::Set(CAppGuildServices* pkServices)
{
    s_pkGuildServices = pkServices;
}
