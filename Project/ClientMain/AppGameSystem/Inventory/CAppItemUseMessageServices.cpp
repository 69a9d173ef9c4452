/*
 * Holds the message topic's current implementation in one unsynchronised pointer, which Set
 * changes and both Get and IsInstalled read.
 */
#include "CAppItemUseMessageServices.h"

#include "AppLogOnce.h"
#include "CAppItemUseServicesNeutral.h"

namespace
{
CAppItemUseMessageServicesNeutral s_kNotInstalledMessage;
CAppItemUseMessageServices* s_pkItemUseMessage = nullptr;
} // namespace

CAppItemUseMessageServices::~CAppItemUseMessageServices() = default;

CAppItemUseMessageServices& CAppItemUseMessageServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemUseMessage, s_kNotInstalledMessage, s_bSaid,
                              "item use services are not installed: CAppItemUseMessageServices answers neutrally");
}

void CAppItemUseMessageServices::Set(CAppItemUseMessageServices* pkServices)
{
    // The previous object is neither deleted nor returned; whoever installed it must still release
    // it, after replacing it here.
    s_pkItemUseMessage = pkServices;
}

bool CAppItemUseMessageServices::IsInstalled()
{
    return s_pkItemUseMessage != nullptr;
}
