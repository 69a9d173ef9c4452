/*
 * Selects the object that answers for the target info panel and the pending act request: the
 * installed one, otherwise the file's own neutral instance.
 */
#include "CAppItemNetPanelServices.h"

#include "AppLogOnce.h"
#include "CAppItemNetServicesNeutral.h"

namespace
{
CAppItemNetPanelServicesNeutral s_kNotInstalledPanel;
CAppItemNetPanelServices* s_pkItemNetPanel = nullptr;
} // namespace

CAppItemNetPanelServices::~CAppItemNetPanelServices() = default;

CAppItemNetPanelServices& CAppItemNetPanelServices::Get()
{
    static bool s_bSaid = false;
    return InstalledOrStandIn(s_pkItemNetPanel, s_kNotInstalledPanel, s_bSaid,
                              "item family services are not installed: CAppItemNetPanelServices answers neutrally");
}

void CAppItemNetPanelServices::Set(CAppItemNetPanelServices* pkServices)
{
    // Takes effect from the next Get; a reference obtained earlier still points to the former
    // object.
    s_pkItemNetPanel = pkServices;
}

bool CAppItemNetPanelServices::IsInstalled()
{
    return s_pkItemNetPanel != nullptr;
}
