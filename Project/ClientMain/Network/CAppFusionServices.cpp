/*
 * Keeps the single fusion services pointer, unowned and null until Set installs one.
 */
#include "CAppFusionServices.h"

namespace
{
CAppFusionServices* s_pkFusionServices = nullptr;
} // namespace

CAppFusionServices* CAppFusionServices::Get()
{
    return s_pkFusionServices;
}

void CAppFusionServices::Set(CAppFusionServices* pkServices)
{
    s_pkFusionServices = pkServices;
}
