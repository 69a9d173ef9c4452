/*
 * Connects handlers to game messages, chat lines and sounds through a replaceable pointer, with a
 * neutral object behind it so that callers need no null check.
 */
#include "CAppItemNetMessageServices.h"

#include "AppLogOnce.h"
#include "CAppItemNetServicesNeutral.h"

namespace
{
CAppItemNetMessageServicesNeutral s_kNotInstalledMessage;
// Null means not installed; Get and IsInstalled both depend on that meaning.
CAppItemNetMessageServices* s_pkItemNetMessage = nullptr;
} // namespace

CAppItemNetMessageServices::~CAppItemNetMessageServices() = default;

CAppItemNetMessageServices& CAppItemNetMessageServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemNetMessage, s_kNotInstalledMessage, s_bSaid,
                              "item family services are not installed: CAppItemNetMessageServices answers neutrally");
}

void CAppItemNetMessageServices::Set(CAppItemNetMessageServices* pkServices)
{
    s_pkItemNetMessage = pkServices;
}

bool CAppItemNetMessageServices::IsInstalled()
{
    return s_pkItemNetMessage != nullptr;
}
