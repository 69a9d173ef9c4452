/*
 * Gives the inventory its way to messages, sounds and texts through an installed object, or
 * through a neutral one whose texts are the keys themselves.
 */
#include "CAppInventoryMessageServices.h"

#include "AppLogOnce.h"
#include "CAppInventoryServicesNeutral.h"

namespace
{
CAppInventoryMessageServicesNeutral s_kNotInstalledMessage;
CAppInventoryMessageServices* s_pkInventoryMessage = nullptr;
} // namespace

CAppInventoryMessageServices::~CAppInventoryMessageServices() = default;

CAppInventoryMessageServices& CAppInventoryMessageServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkInventoryMessage, s_kNotInstalledMessage, s_bSaid,
                              "inventory services are not installed: CAppInventoryMessageServices answers neutrally");
}

void CAppInventoryMessageServices::Set(CAppInventoryMessageServices* pkServices)
{
    // Only the address is stored, so the object must stay alive for as long as it is installed.
    s_pkInventoryMessage = pkServices;
}

bool CAppInventoryMessageServices::IsInstalled()
{
    return s_pkInventoryMessage != nullptr;
}
